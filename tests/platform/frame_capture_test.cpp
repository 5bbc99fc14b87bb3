// Runs with a real drawing context (the offscreen video driver in CI).

#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(FrameCapture, WritesThePresentedFrameAndKeepsTheWindowAspect) {
  TempGameDir dir;
  std::string path = dir.path() + "/frame2.png";
  ASSERT_TRUE(ScriptDriverStartText("2 capture " + path + "\n4 close\n"));
  DisplaySetMode(800, 600, 32, 60);
  WindowSetMode(1);
  WindowSetTitle("キャプチャ");
  ASSERT_EQ(KitStart(), 0);
  int frame = 0;
  while (MessageStep() == 0) {
    ScreenClear();
    // Frame 2 has a red square at (100, 50)-(200, 150).
    if (frame == 2) BoxDraw(100, 50, 200, 150, ColorToScreen(255, 0, 0), 1);
    ScreenPresent();
    frame++;
  }
  KitEnd();
  EXPECT_EQ(frame, 4);
  EXPECT_EQ(ScriptDriverCaptureFailures(), 0);
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  ASSERT_TRUE(PngReadFile(path.c_str(), &w, &h, &px));
  ASSERT_EQ(w, 800);
  ASSERT_EQ(h, 600);
  auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * w + x] & 0xFFFFFF; };
  EXPECT_EQ(at(100, 50), 0xFF0000u);
  EXPECT_EQ(at(199, 149), 0xFF0000u);
  EXPECT_EQ(at(200, 150), 0u);  // far edge exclusive
  EXPECT_EQ(at(99, 50), 0u);
  EXPECT_EQ(at(150, 49), 0u);   // the top of the screen is the top of the file
}

}  // namespace

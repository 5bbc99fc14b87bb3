// Runs with a real drawing context (the offscreen video driver in CI).

#include <gtest/gtest.h>

#include <string>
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
  EXPECT_EQ(at(150, 49), 0u);  // the top of the screen is the top of the file
}

// A capture that cannot be written, and one whose frame never comes, are
// both failures, still told after KitEnd (game-replay asks then) and
// forgotten when the next run starts.
TEST(FrameCapture, FailedCapturesAreToldAfterTheRun) {
  TempGameDir dir;
  const std::string good = dir.path() + "/good.png", late = dir.path() + "/late.png";
  ASSERT_TRUE(ScriptDriverStartText("2 capture /nonexistent/dir/x.png\n3 capture " + good +
                                    "\n9 capture " + late + "\n5 capture " + dir.path() +
                                    "/closing.png\n5 close\n"));
  ASSERT_EQ(KitStart(), 0);
  while (MessageStep() == 0) {
    ScreenClear();
    ScreenPresent();
  }
  KitEnd();
  EXPECT_TRUE(dir.Exists("good.png"));
  EXPECT_FALSE(dir.Exists("late.png"));
  EXPECT_FALSE(dir.Exists("closing.png"))
      << "a close at frame 5 ends the run before frame 5 is presented";
  ASSERT_EQ(ScriptDriverCaptureFailures(), 3);
  const std::vector<std::string>& lines = ScriptDriverCaptureFailureLines();
  auto has = [&](const std::string& line, const char* a, const char* b) {
    return line.find(a) != std::string::npos && line.find(b) != std::string::npos;
  };
  EXPECT_TRUE(has(lines[0], "frame 2 (/nonexistent/dir/x.png)", "cannot be written")) << lines[0];
  EXPECT_TRUE(has(lines[1], "frame 5 (", "closing.png): the run ended at frame 5")) << lines[1];
  EXPECT_TRUE(has(lines[2], "frame 9 (", "late.png): the run ended at frame 5")) << lines[2];

  ASSERT_TRUE(ScriptDriverStartText("1 close\n"));
  EXPECT_EQ(ScriptDriverCaptureFailures(), 0) << "a new run starts with none";
  ScriptDriverStop();
}

}  // namespace

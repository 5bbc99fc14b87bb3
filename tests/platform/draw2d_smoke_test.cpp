// The platform's test screen runs, shows every picture format and its
// Japanese lines, and ends when the window closes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/script_driver.h"
#include "platform/smoke_screen.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(SmokeScreen, ShowsEveryFormatAndText) {
  TempGameDir dir;
  std::string shot = dir.path() + "/smoke.png";
  ASSERT_TRUE(ScriptDriverStartText("3 capture " + shot + "\n5 close\n"));
  ASSERT_EQ(PlatformSmokeScreen(), 0);
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  ASSERT_TRUE(PngReadFile(shot.c_str(), &w, &h, &px));
  auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * w + x] & 0xFFFFFF; };
  // Each of the ten tiles loaded: its emblem's centre is not the checker behind it
  // and not the red frame of a failed load.
  for (int i = 0; i < 10; i++) {
    SCOPED_TRACE(i);
    uint32_t centre = at(10 + i * 78 + 20, 10 + 32);
    EXPECT_NE(centre, 0x5A5A5Au);
    EXPECT_NE(centre, 0xA0A0A0u);
    EXPECT_NE(at(10 + i * 78, 10), 0xFF0000u);
  }
  // The large outlined line: white letters and black edges in its band.
  int white = 0, black = 0;
  for (int y = 230; y < 266; y++) {
    for (int x = 10; x < 400; x++) {
      white += at(x, y) == 0xFFFFFF;
      black += at(x, y) == 0;
    }
  }
  EXPECT_GT(white, 500);
  EXPECT_GT(black, 500);
}

}  // namespace

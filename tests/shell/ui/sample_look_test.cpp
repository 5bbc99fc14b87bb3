// The sample game folder against the loaders, and the toolkit's look on it:
// every system, status and cursor picture loads with the size and cells its
// loader expects, without a single report; and one golden picture of a
// titled frame with formatted text, a gauge and an arrow, drawn for real.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "shell/config.h"
#include "shell/config_file.h"
#include "shell/error_log.h"
#include "shell/ui/cursor_graph.h"
#include "shell/ui/disp_frame.h"
#include "shell/ui/rich_string.h"
#include "shell/ui/system_graph.h"
#include "shell/ui/widgets.h"
#include "tests/support/golden_image.h"

namespace {

// The whole suite shares one started kit. Each test draws or loads against the sample game folder,
// so a load in one test can leave handles that a later test sees.
class SampleLook : public ::testing::Test {
 protected:
  // The setup works in this order: remember the working folder, move into the game data, choose a
  // virtual clock and no audio before KitStart, then apply the default configuration and the game
  // font. If KitStart does not return 0, the whole run aborts rather than running tests without a
  // kit.
  static void SetUpTestSuite() {
    char cwd[4096];
    // If getcwd fails, previous_ stays empty, and teardown then does not try to move back.
    if (getcwd(cwd, sizeof cwd)) previous_ = cwd;
    // The loaders use relative paths, so they resolve against GAME_DATA_DIR from here on.
    ASSERT_EQ(chdir(GAME_DATA_DIR), 0) << GAME_DATA_DIR;
    KitOptions o;
    o.virtualClock = true;
    o.noAudio = true;
    KitSetOptions(o);
    DisplaySetMode(800, 600, 32, 60);
    WindowSetMode(1);
    if (KitStart() != 0) std::abort();
    ConfigDefault();
    GameFontChange();
  }
  // The kit is ended first, then the configuration is reset, and only then does the run return to
  // the remembered folder. A failed chdir back aborts the run.
  static void TearDownTestSuite() {
    KitEnd();
    ConfigDefault();
    if (!previous_.empty() && chdir(previous_.c_str()) != 0) std::abort();
  }
  static std::string previous_;
};

std::string SampleLook::previous_;

// The width and height start at -1, so a size call that fills nothing fails both checks. The label
// in what names the failing table.
void ExpectSize(int image, int w, int h, const std::string& what) {
  int iw = -1, ih = -1;
  EXPECT_EQ(ImageGetSize(image, &iw, &ih), 0) << what;
  EXPECT_EQ(iw, w) << what;
  EXPECT_EQ(ih, h) << what;
}

TEST_F(SampleLook, SampleDataLoadsWithoutAReport) {
  // debugDisplay is lowered again at the end. Only EXPECT checks run in between, so that line is
  // always reached.
  GameConfig.debugDisplay = 1;
  ErrorLogClear();
  SystemGraphLoad();
  StatusGraphLoad();
  // An empty first log line means nothing was reported between ErrorLogClear and here.
  EXPECT_EQ(ErrorLog[0], std::string());
  for (int i = 0; i < SYSTEM_LETTER_COUNT; i++) ExpectSize(SystemGraph.letter[i], 32, 32, "letter");
  for (int i = 0; i < SYSTEM_FRAME_COUNT; i++) ExpectSize(SystemGraph.frame[i], 20, 20, "frame");
  for (int i = 0; i < SYSTEM_BALLOON_COUNT; i++)
    ExpectSize(SystemGraph.balloon[i], 20, 20, "balloon");
  for (int i = 0; i < SYSTEM_NUMBER_COUNT; i++) ExpectSize(SystemGraph.number[i], 32, 32, "number");
  // Titles are only checked for having loaded, because their sizes differ.
  for (int i = 0; i < SYSTEM_TITLE_COUNT; i++) EXPECT_NE(SystemGraph.title[i], -1);
  ExpectSize(SystemGraph.background, 800, 600, "background");
  for (int h : StatusGraph.pilot) ExpectSize(h, 64, 64, "pilot");
  for (int h : StatusGraph.vehicle) ExpectSize(h, 64, 64, "vehicle");
  for (int h : StatusGraph.infantry) ExpectSize(h, 64, 64, "infantry");
  // These arrays are indexed by cursor set. Sets 0 to 2 have 32-pixel cells and three as the last
  // pattern; set 3 has 16-pixel cells and five.
  const int cellSize[CURSOR_SET_COUNT] = {32, 32, 32, 16};
  const int lastPattern[CURSOR_SET_COUNT] = {3, 3, 3, 5};
  for (int n = 0; n < CURSOR_SET_COUNT; n++) {
    EXPECT_EQ(CursorGraph[n].cellCount, 4) << n;
    EXPECT_EQ(CursorGraph[n].lastPattern, lastPattern[n]) << n;
    // Checking cell 3 confirms that the fourth and last cell was cut at the expected size.
    ExpectSize(CursorGraph[n].cell[3], cellSize[n], cellSize[n], "cursor");
  }
  GameConfig.debugDisplay = 0;
}

TEST_F(SampleLook, TitledFrameWithTextGaugeAndArrow) {
  SystemGraphLoad();
  DrawSetTarget(DRAW_TARGET_BACK);
  DrawSetClip(0, 0, 800, 600);
  // The screen is cleared so the golden region holds only what this test draws.
  ScreenClear();

  DispFrame frame;
  DispFrameInit(frame);
  DispFrameSetTitle(frame, "見出し");
  DispFrameSet(frame, 40, 40, 200, 60);
  DispFrameJump(frame);
  DispFrameDraw(frame);

  RichString text;
  StringInit(text);
  StringSet(text, "@cr赤@cw白@b大@b/@l小@l/@s009");
  text.x = 50;
  text.y = 46;
  // StringDisp is expected to return 1 for this string of markup codes and letters.
  EXPECT_EQ(StringDisp(text), 1);
  // The gauge colour is full green and blue with no red.
  DispGaugeBar(60, 100, 52, 86, 80, 6, ColorToScreen(0, 255, 255));
  Direction arrow;
  DirectionSet(arrow, 170, 89, 1, 0, 16);
  DirectionDisp(arrow);
  // Only the rectangle {30, 14, 240, 96} is compared with the stored picture named titled_frame.
  EXPECT_TRUE(MatchesGoldenIn("tests/shell/ui/golden", "titled_frame", {30, 14, 240, 96}));
}

}  // namespace

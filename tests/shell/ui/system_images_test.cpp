// The image tables and the cursor sets, loaded from folders the tests make:
// missing icons reported with their paths, the number sheet cut into its
// cells, and cursor configurations good and damaged.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "shell/input_action.h"
#include "shell/ui/cursor_graph.h"
#include "shell/ui/system_graph.h"
#include "tests/shell/ui/ui_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

// Each test writes the files a loader needs into dir_, a fresh temporary game folder, before
// calling it.
class SystemImages : public UiTest {
 protected:
  TempGameDir dir_;
};

// Paths longer than 63 characters would be cut short by snprintf.
std::string Numbered(const char* pattern, int n) {
  char path[64];
  std::snprintf(path, sizeof path, pattern, n);
  return path;
}

// w starts at -1 and the call's result is ignored, so a handle whose size is not reported reads as
// -1.
int Width(int image) {
  int w = -1, h = -1;
  ImageGetSize(image, &w, &h);
  return w;
}

// Pilot 5 is left out, and infantry stops at 6 while the loader still asks for 7. These two gaps
// are the only reports: vehicle 86 loads and no vehicle is reported. The reported paths use
// backslashes.
TEST_F(SystemImages, AMissingIconIsReportedAndTheOthersLoad) {
  for (int i = 0; i < 29; i++) {
    if (i != 5) WriteBmp(dir_, Numbered("status/pilot/%04d.bmp", i), 8, 8);
  }
  for (int i = 0; i < 87; i++) WriteBmp(dir_, Numbered("status/vehicle/%04d.bmp", i), 8, 8);
  for (int i = 0; i < 7; i++) WriteBmp(dir_, Numbered("status/infantry/%04d.bmp", i), 8, 8);
  StatusGraphLoad();
  EXPECT_EQ(StatusGraph.pilot[5], -1);
  EXPECT_NE(StatusGraph.pilot[4], -1);
  EXPECT_NE(StatusGraph.pilot[28], -1);
  EXPECT_NE(StatusGraph.vehicle[86], -1);
  EXPECT_EQ(StatusGraph.infantry[7], -1);
  EXPECT_EQ(LogLines(),
            (std::vector<std::string>{
                "StatusGraphLoad パイロットアイコンstatus\\pilot\\0005.bmpのロードに失敗",
                "StatusGraphLoad 歩兵アイコンstatus\\infantry\\0007.bmpのロードに失敗"}));
}

TEST_F(SystemImages, SystemGraphLoadsWhatExistsWithoutReports) {
  // A 320-pixel-wide sheet holds ten 32-pixel cells a row.
  WriteBmp(dir_, "system/bmp/number/number.bmp", 320, 64);
  WriteBmp(dir_, "system/bmp/letter/0011.bmp", 32, 32);
  WriteBmp(dir_, "system/bmp/frame/frame15.bmp", 20, 20);
  WriteBmp(dir_, "system/bmp/baloon/baloon16.bmp", 20, 20);
  WriteBmp(dir_, "system/bmp/title/01.bmp", 300, 40);
  WriteBmp(dir_, "system/bmp/dummy.bmp", 800, 600);
  // Tables whose files are absent are left at -1 without a report. Only the cursor sets log, each
  // with two lines: the message, then the path.
  SystemGraphLoad();
  for (int i = 0; i < SYSTEM_NUMBER_COUNT; i++) EXPECT_EQ(Width(SystemGraph.number[i]), 32) << i;
  EXPECT_EQ(Width(SystemGraph.letter[11]), 32);
  EXPECT_EQ(SystemGraph.letter[10], -1);
  EXPECT_EQ(Width(SystemGraph.frame[15]), 20);
  EXPECT_EQ(SystemGraph.frame[0], -1);
  EXPECT_EQ(Width(SystemGraph.balloon[16]), 20);
  EXPECT_EQ(Width(SystemGraph.title[1]), 300);
  EXPECT_EQ(SystemGraph.title[0], -1);
  EXPECT_EQ(Width(SystemGraph.background), 800);
  // Only the cursor sets, which have no configuration here, are reported.
  std::vector<std::string> expected;
  for (int n = 0; n < 4; n++) {
    expected.push_back("LoadDispGraph マウスカーソル設定ファイルが見つからない");
    expected.push_back(Numbered("system\\mousecursor\\cursorconfig%02d.dat", n));
  }
  EXPECT_EQ(LogLines(), expected);

  // A width of 300 is less than 320, so no number cell is cut and every entry stays -1.
  WriteBmp(dir_, "system/bmp/number/number.bmp", 300, 64);  // too narrow for ten cells a row
  SystemGraphLoad();
  for (int i = 0; i < SYSTEM_NUMBER_COUNT; i++) EXPECT_EQ(SystemGraph.number[i], -1) << i;
}

// A cursor configuration: the caption line, the cell line, then the rest.
std::string Config(const std::string& cells, const std::vector<std::string>& rest) {
  // Every line of the configuration ends in CRLF, the last one included.
  std::string text = "カーソル\r\n" + cells + "\r\n";
  for (const std::string& l : rest) text += l + "\r\n";
  return text;
}

// The cells set 0 shows on successive frames (-1 when nothing is drawn).
std::vector<int> Shown(int frames) {
  std::vector<int> out;
  for (int f = 0; f < frames; f++) {
    DrawRecordClear();
    CursorGraphDisp(0, 5, 6);
    int cell = -1;
    for (const DrawCall& c : DrawRecordCalls()) {
      for (int k = 0; k < CursorGraph[0].cellCount; k++) {
        if (c.handle == CursorGraph[0].cell[k]) cell = k;
      }
    }
    out.push_back(cell);
  }
  return out;
}

// A pattern line gives a cell and a duration. Each pattern shows for its duration plus one frame,
// and the memo line is not counted, which is why the last pattern is 2. The sequence is cell 0
// (duration 2) three times, cell 1 (duration 0) once, cell 3 (duration 1) twice, and then it
// wraps.
TEST_F(SystemImages, CursorPatternsShowForTheirFramesPlusOne) {
  WriteBmp(dir_, "system/mousecursor/cursor00.bmp", 64, 16);
  dir_.Write("system/mousecursor/cursorconfig00.dat",
             Config("セル数 4 幅 16 高さ 16",
                    {"パターン 0 2", "メモ 1 1", "パターン 1 0", "パターン 3 1"}));
  LoadDispGraph();
  // A 64x16 picture with 16x16 cells yields exactly the 4 requested cells.
  const CursorGraphRecord& set = CursorGraph[0];
  EXPECT_EQ(set.cellCount, 4);
  EXPECT_EQ(set.lastPattern, 2);
  EXPECT_EQ(Width(set.cell[3]), 16);
  EXPECT_EQ(Shown(10), (std::vector<int>{0, 0, 0, 1, 3, 3, 0, 0, 0, 1}));
  DrawRecordClear();
  CursorGraphDisp(0, 5, 6);
  std::vector<DrawCall> draw = Calls("ImageDraw");
  ASSERT_EQ(draw.size(), 1u);
  EXPECT_EQ(draw[0].args, (std::vector<double>{5, 6, 1}));
  EXPECT_EQ(draw[0].blendMode, BLEND_NONE);
  // Only sets 1 to 3 had no configuration.
  EXPECT_EQ(LogLines().size(), 6u);
}

// The cell line loads with plain letters as labels, as with the labels in the earlier test. Cases
// where cells are cut keep only the patterns that name an existing cell; for example, 8 requested
// cells in a 64-pixel picture become 4. With no patterns, cell 0 still shows. A negative duration
// shows for one frame, as 0 does. If the cell line is bad or missing, or the cells don't fit,
// there are no cells and nothing is drawn.
TEST_F(SystemImages, DamagedCursorConfigurationsAreCutToWhatExists) {
  std::vector<std::string> manyPatterns;
  for (int i = 0; i < 40; i++) manyPatterns.push_back("パターン " + std::to_string(i % 2) + " 0");
  struct Case {
    const char* name;
    int pictureWidth, pictureHeight;
    std::string config;
    int cells, lastPattern;
    std::vector<int> shown;
  };
  const std::vector<Case> cases = {
      {"more cells than the picture holds",
       64,
       16,
       Config("n 8 w 16 h 16", {"パターン 5 0", "パターン 3 0"}),
       4,
       0,
       {3, 3}},
      {"more than 31 cells",
       40 * 8,
       8,
       Config("n 40 w 8 h 8", {"パターン 30 0", "パターン 31 0"}),
       31,
       0,
       {30, 30}},
      {"patterns naming no cell",
       64,
       16,
       Config("n 4 w 16 h 16", {"パターン -1 0", "パターン 4 0", "パターン 2 0"}),
       4,
       0,
       {2, 2}},
      {"more than 31 patterns", 32, 16, Config("n 2 w 16 h 16", manyPatterns), 2, 30, {0, 1, 0}},
      {"no patterns", 64, 16, Config("n 4 w 16 h 16", {}), 4, -1, {0, 0, 0}},
      {"cells taller than the picture",
       64,
       16,
       Config("n 4 w 16 h 17", {"パターン 0 0"}),
       0,
       -1,
       {-1, -1}},
      {"a cell line without numbers",
       64,
       16,
       Config("n four w 16 h 16", {"パターン 0 0"}),
       0,
       -1,
       {-1, -1}},
      {"a cell width of 0", 64, 16, Config("n 4 w 0 h 16", {}), 0, -1, {-1}},
      {"no cell line", 64, 16, "カーソル\r\n", 0, -1, {-1}},
      {"a negative duration",
       64,
       16,
       Config("n 4 w 16 h 16", {"パターン 1 -9", "パターン 2 0"}),
       4,
       1,
       {1, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBmp(dir_, "system/mousecursor/cursor00.bmp", c.pictureWidth, c.pictureHeight);
    dir_.Write("system/mousecursor/cursorconfig00.dat", c.config);
    // The load returns true in every case, even when no cell survives.
    ASSERT_TRUE(CursorGraphLoad(CursorGraph[0], "system\\mousecursor\\cursorconfig00.dat",
                                "system\\mousecursor\\cursor00.bmp"));
    EXPECT_EQ(CursorGraph[0].cellCount, c.cells);
    EXPECT_EQ(CursorGraph[0].lastPattern, c.lastPattern);
    EXPECT_EQ(Shown(static_cast<int>(c.shown.size())), c.shown);
  }
}

TEST_F(SystemImages, MissingCursorPictureOrConfiguration) {
  dir_.Write("system/mousecursor/cursorconfig01.dat", Config("n 4 w 16 h 16", {"パターン 0 0"}));
  LoadDispGraph();
  EXPECT_EQ(CursorGraph[1].cellCount, 0);
  EXPECT_EQ(CursorGraph[1].lastPattern, -1);  // the pattern names a cell that is not there
  // Set 1's missing picture is not reported; only the three missing configurations are.
  EXPECT_EQ(LogLines(), (std::vector<std::string>{
                            "LoadDispGraph マウスカーソル設定ファイルが見つからない",
                            "system\\mousecursor\\cursorconfig00.dat",
                            "LoadDispGraph マウスカーソル設定ファイルが見つからない",
                            "system\\mousecursor\\cursorconfig02.dat",
                            "LoadDispGraph マウスカーソル設定ファイルが見つからない",
                            "system\\mousecursor\\cursorconfig03.dat",
                        }));
  for (int n = -1; n <= 4; n++) CursorGraphDisp(n, 0, 0);  // empty or bad sets draw nothing
  EXPECT_TRUE(DrawRecordCalls().empty());
}

// Set 0's single pattern names cell 1, and set 2's names cell 0, so each draw can be traced to its
// set.
TEST_F(SystemImages, MouseCursorFollowsTheActiveMouse) {
  WriteBmp(dir_, "system/mousecursor/cursor00.bmp", 32, 16);
  WriteBmp(dir_, "system/mousecursor/cursor02.bmp", 32, 16);
  dir_.Write("system/mousecursor/cursorconfig00.dat", Config("n 2 w 16 h 16", {"パターン 1 5"}));
  dir_.Write("system/mousecursor/cursorconfig02.dat", Config("n 2 w 16 h 16", {"パターン 0 5"}));
  LoadDispGraph();
  MouseState.x = 321;
  MouseState.y = 123;
  MouseState.active = 0;
  // While the mouse is inactive, the cursor draws nothing.
  MouseCursorDisp();
  EXPECT_TRUE(DrawRecordCalls().empty());
  MouseState.active = 1;
  MouseCursorDisp();
  // The second draw, of set 2, comes from MouseCursorDispNum.
  MouseCursorDispNum(2);
  std::vector<DrawCall> draws = Calls("ImageDraw");
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].handle, CursorGraph[0].cell[1]);
  EXPECT_EQ(draws[0].args, (std::vector<double>{321, 123, 1}));
  EXPECT_EQ(draws[1].handle, CursorGraph[2].cell[0]);
}

}  // namespace

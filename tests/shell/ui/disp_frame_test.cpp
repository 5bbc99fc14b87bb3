// Window frames: opening from the centre in the Part's number of steps, the
// title plate once arrived, the scroll range and bar for a given content,
// scrolling by the wheel and the bar, ruled lines and the move loops.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/kit.h"
#include "shell/input_action.h"
#include "shell/ui/disp_frame.h"
#include "shell/ui/system_graph.h"
#include "tests/shell/ui/ui_test_support.h"

namespace {

class Frames : public UiTest {
 protected:
  // The system graphics are made before DispFrameInit so the tile handles in SystemGraph.frame,
  // which Tiles matches by handle, are in place for every test.
  void SetUp() override {
    UiTest::SetUp();
    MakeSystemGraph();
    DispFrameInit(frame_);
  }
  // Position and size as one vector, so a whole rectangle is checked in one EXPECT_EQ.
  static std::vector<double> Rect(const DispFrame& f) { return {f.x, f.y, f.w, f.h}; }
  // Corners (and cut lengths) of the pieces drawn with frame tile n.
  static std::vector<std::vector<double>> Tiles(int n) {
    std::vector<std::vector<double>> out;
    // A whole piece gives two numbers (x, y) and a cut piece six (x, y, then source x, y, width,
    // height), so the length alone tells them apart.
    for (const DrawCall& c : DrawRecordCalls()) {
      if (c.handle != SystemGraph.frame[n]) continue;
      if (c.name == "ImageDraw") out.push_back({c.args[0], c.args[1]});
      if (c.name == "ImageDrawPart")
        out.push_back({c.args[0], c.args[1], c.args[2], c.args[3], c.args[4], c.args[5]});
    }
    return out;
  }
  DispFrame frame_;
};

TEST_F(Frames, OpensFromItsCentreAndShowsThePlateOnArrival) {
  DispFrameSetTitle(frame_, "T");
  DispFrameSet(frame_, 200, 150, 400, 300);
  // The frame starts as a 20 x 20 square about the target's centre: 200 + 400 / 2 - 10 = 390 and
  // 150 + 300 / 2 - 10 = 290.
  EXPECT_EQ(Rect(frame_), (std::vector<double>{390, 290, 20, 20}));
  int steps = 0;
  std::vector<bool> visible, plate;
  // Each pass draws before it moves, so every recorded draw shows the frame before that pass's
  // move; the cap of 100 keeps a frame that never arrives from hanging the test.
  for (;;) {
    DrawRecordClear();
    DispFrameDraw(frame_);
    visible.push_back(!Tiles(FRAME_TILE_BACK).empty());
    plate.push_back(!Tiles(FRAME_PLATE_LEFT).empty());
    if (DispFrameMove(frame_) || steps > 100) break;
    steps++;
  }
  // steps counts the moves that did not arrive; adding the arriving move gives 19 drawn frames.
  EXPECT_EQ(steps + 1, 19);
  EXPECT_EQ(Rect(frame_), (std::vector<double>{200, 150, 400, 300}));
  // Invisible while 40 or less on both sides: the first two frames.
  EXPECT_FALSE(visible[0]);
  EXPECT_FALSE(visible[1]);
  EXPECT_TRUE(visible[2]);
  // No draw inside the loop shows the plate, even the last one, because each draw comes before the
  // move that reports arrival.
  EXPECT_EQ(std::count(plate.begin(), plate.end(), true), 0);
  // One draw after arrival shows the plate once.
  DrawRecordClear();
  DispFrameDraw(frame_);
  EXPECT_EQ(Tiles(FRAME_PLATE_LEFT).size(), 1u);
}

TEST_F(Frames, PanelOutlineAndTiles) {
  // The fractional position lands on whole pixels: 100.6 - 5 and 100.2 - 5 both give 95.
  DispFrameSet(frame_, 100.6f, 100.2f, 200, 100);
  DispFrameJump(frame_);
  DispFrameDraw(frame_);
  // The panel is the rectangle grown by 5: (95, 95)-(305, 205), tiled from the screen's grid.
  std::vector<std::vector<double>> tiles = Tiles(FRAME_TILE_BACK);
  ASSERT_FALSE(tiles.empty());
  // The first piece is the last 5 x 5 of a tile, taken from offset (15, 15), so the pieces after
  // it fall on the grid at 100.
  EXPECT_EQ(tiles[0], (std::vector<double>{95, 95, 15, 15, 5, 5}));
  std::vector<DrawCall> lines = Calls("LineDraw");
  // Eight lines draw the outline in three greys; the last is the inner foot, one pixel in from
  // each side and two above 205.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0].args, (std::vector<double>{95, 95, 305, 95, 1}));
  EXPECT_EQ(lines[0].color, ColorToScreen(250, 250, 250));
  EXPECT_EQ(lines[2].color, ColorToScreen(200, 200, 200));
  EXPECT_EQ(lines[7].args, (std::vector<double>{96, 203, 304, 203, 1}));
  EXPECT_EQ(lines[7].color, ColorToScreen(150, 150, 150));
  EXPECT_EQ(lines[0].blendMode, BLEND_NONE);

  // A vertically scrolled panel's tiles move up with the content.
  DrawRecordClear();
  DispFrameSetScroll(frame_, SCROLL_VERTICAL);
  // Set directly, so this draw already uses 7.9: the texture shifts by 7, giving offset (95 + 7)
  // mod 20 = 2 and 18 of that tile left.
  frame_.scrollPos = 7.9f;
  frame_.scrollMax = 100;
  DispFrameDraw(frame_);
  EXPECT_EQ(Tiles(FRAME_TILE_BACK)[0], (std::vector<double>{95, 95, 15, 2, 5, 18}));

  // A frame lying wholly off the screen on any side draws nothing at all.
  for (const std::vector<double>& off :
       std::vector<std::vector<double>>{{-300, 100}, {900, 100}, {100, -200}, {100, 700}}) {
    DrawRecordClear();
    DispFrameSet(frame_, static_cast<float>(off[0]), static_cast<float>(off[1]), 200, 100);
    DispFrameJump(frame_);
    DispFrameDraw(frame_);
    EXPECT_TRUE(DrawRecordCalls().empty()) << off[0] << ", " << off[1];
  }
}

TEST_F(Frames, TitlePlateReachesFifteenPastTheTitle) {
  GameConfig.fontMain = FontCreate("IPAGothic", 16, 6, FONT_TYPE_EDGE);
  ASSERT_NE(GameConfig.fontMain, -1);
  // Eleven letters of 9 pixels: 99 wide, so the plate ends at gx + 114.
  ASSERT_EQ(TextWidthFont("ABCDEFGHIJK", 11, GameConfig.fontMain), 99);
  DispFrameSetTitleColor(frame_, "ABCDEFGHIJK", ColorToScreen(255, 255, 0));
  DispFrameSet(frame_, 100, 200, 300, 100);
  DispFrameJump(frame_);
  DispFrameDraw(frame_);
  // The plate's left end sits at the panel corner 95, middle pieces follow every 20 pixels from
  // 115, and the right end is a cut piece whose width follows the title's.
  EXPECT_EQ(Tiles(FRAME_PLATE_LEFT), (std::vector<std::vector<double>>{{95, 177}}));
  EXPECT_EQ(Tiles(FRAME_PLATE_MIDDLE),
            (std::vector<std::vector<double>>{{115, 177}, {135, 177}, {155, 177}, {175, 177}}));
  EXPECT_EQ(Tiles(FRAME_PLATE_RIGHT), (std::vector<std::vector<double>>{{195, 177, 1, 0, 19, 20}}));
  std::vector<DrawCall> title = Calls("TextDrawFont");
  ASSERT_EQ(title.size(), 1u);
  // The title is drawn 7 right of the plate's left edge and 2 below its top.
  EXPECT_EQ(title[0].args, (std::vector<double>{102, 179}));
  EXPECT_EQ(title[0].color, ColorToScreen(255, 255, 0));
  EXPECT_EQ(title[0].handle, GameConfig.fontMain);

  DrawRecordClear();
  DispFrameSetTitle(frame_, "ABCDEFGHIJKL");  // 108: a whole middle piece more, 8 of the right end
  DispFrameDraw(frame_);
  EXPECT_EQ(Tiles(FRAME_PLATE_MIDDLE).size(), 5u);
  EXPECT_EQ(Tiles(FRAME_PLATE_RIGHT), (std::vector<std::vector<double>>{{215, 177, 12, 0, 8, 20}}));
  // Setting a title without a colour returns the title to white.
  EXPECT_EQ(Calls("TextDrawFont")[0].color, 0xFFFFFFFFu);
}

TEST_F(Frames, ATitleOfEightyBytesIsRefused) {
  // 79 bytes plus the terminator fit; at 80 the old title is kept and one error line is logged.
  DispFrameSetTitle(frame_, std::string(79, 'a').c_str());
  EXPECT_EQ(std::strlen(frame_.title), 79u);
  DispFrameSetTitle(frame_, std::string(80, 'b').c_str());
  EXPECT_EQ(frame_.title[0], 'a');
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"DispFrame タイトルが長すぎる\n"}));
}

TEST_F(Frames, ScrollRangeAndPositions) {
  DispFrameSet(frame_, 100, 100, 300, 200);
  DispFrameSetContent(frame_, 500);  // not scrolling: left alone
  EXPECT_EQ(frame_.scrollMax, 100);
  DispFrameSetScroll(frame_, SCROLL_VERTICAL);
  // Vertical scrolling takes the height 200 as the visible size, so the range is 500 - 200 = 300.
  DispFrameSetContent(frame_, 500);
  EXPECT_EQ(frame_.visibleSize, 200);
  EXPECT_EQ(frame_.scrollMax, 300);
  // Targets are clamped into 0 to scrollMax.
  DispFrameSetScrollPos(frame_, -50);
  EXPECT_EQ(frame_.scrollTarget, 0);
  DispFrameSetScrollPos(frame_, 1000);
  EXPECT_EQ(frame_.scrollTarget, 300);
  // ScrollBy starts from the current target: 300 - 120 = 180; the next two are clamped at 0 and
  // 300.
  DispFrameScrollBy(frame_, -120);
  EXPECT_EQ(frame_.scrollTarget, 180);
  DispFrameScrollBy(frame_, -500);
  EXPECT_EQ(frame_.scrollTarget, 0);
  DispFrameScrollBy(frame_, 500);
  EXPECT_EQ(frame_.scrollTarget, 300);
  // ScrollJump puts the position straight on the target.
  DispFrameScrollJump(frame_);
  EXPECT_EQ(frame_.scrollPos, 300);

  // Content shorter than the frame: nothing to scroll, never a negative position.
  DispFrameSetContent(frame_, 150);
  // Content 150 under a visible 200 gives a range of 0, and the position, which was at 300, is
  // pulled back to 0 with it.
  EXPECT_EQ(frame_.scrollMax, 0);
  EXPECT_EQ(frame_.scrollPos, 0);
  DispFrameSetScrollPos(frame_, 40);
  EXPECT_EQ(frame_.scrollTarget, 0);

  DispFrameSetScroll(frame_, SCROLL_HORIZONTAL);
  // Horizontal scrolling takes the width 300 as the visible size: 1000 - 300 = 700.
  DispFrameSetContent(frame_, 1000);
  EXPECT_EQ(frame_.visibleSize, 300);
  EXPECT_EQ(frame_.scrollMax, 700);
  // After the reset scrolling is off, and a position set then is held at 0.
  DispFrameScrollReset(frame_);
  EXPECT_EQ(frame_.scrollMode, SCROLL_NONE);
  DispFrameSetScrollPos(frame_, 50);
  EXPECT_EQ(frame_.scrollTarget, 0);
}

TEST_F(Frames, ScrollBarForContentOfFiveHundred) {
  DispFrameSet(frame_, 100, 100, 300, 200);
  DispFrameJump(frame_);
  DispFrameSetScroll(frame_, SCROLL_VERTICAL);
  DispFrameSetContent(frame_, 500);
  DispFrameDraw(frame_);
  // The track: 210 long from 95 at column 405, its end cut to meet 305.
  EXPECT_EQ(Tiles(FRAME_VTRACK_TOP), (std::vector<std::vector<double>>{{405, 95}}));
  // Nine whole middle pieces fill 115 to 295, and the bottom piece is cut to 10 so the track ends
  // at 305.
  EXPECT_EQ(Tiles(FRAME_VTRACK_MIDDLE).size(), 9u);
  EXPECT_EQ(Tiles(FRAME_VTRACK_BOTTOM),
            (std::vector<std::vector<double>>{{405, 295, 0, 10, 20, 10}}));
  // The knob: scale 210 / 500 = 0.42, 84 long.
  EXPECT_EQ(Tiles(FRAME_VKNOB_TOP), (std::vector<std::vector<double>>{{405, 95}}));
  // 20 + 20 + 20 + 4 + 20 = 84: the last middle piece is cut to 4 so the bottom lands at 159 and
  // the knob ends at 179.
  EXPECT_EQ(Tiles(FRAME_VKNOB_MIDDLE),
            (std::vector<std::vector<double>>{{405, 115}, {405, 135}, {405, 155, 0, 16, 20, 4}}));
  EXPECT_EQ(Tiles(FRAME_VKNOB_BOTTOM), (std::vector<std::vector<double>>{{405, 159}}));

  DrawRecordClear();
  // Position 150 moves the knob by 150 x 0.42 = 63: top 95 + 63 = 158, bottom 159 + 63 = 222.
  frame_.scrollPos = 150;
  DispFrameRightBar(frame_);
  EXPECT_EQ(Tiles(FRAME_VKNOB_TOP), (std::vector<std::vector<double>>{{405, 158}}));
  EXPECT_EQ(Tiles(FRAME_VKNOB_BOTTOM), (std::vector<std::vector<double>>{{405, 222}}));

  DrawRecordClear();
  DispFrameSetScroll(frame_, SCROLL_HORIZONTAL);
  DispFrameSetContent(frame_, 620);  // visible 300: scale 310 / 620 = 0.5, knob 150 long
  frame_.scrollPos = 100;
  // Position 100 at scale 0.5 moves the knob 50, from 95 to 145; its right end sits at 145 + 150 -
  // 20 = 275.
  DispFrameDraw(frame_);
  EXPECT_EQ(Tiles(FRAME_HTRACK_LEFT), (std::vector<std::vector<double>>{{95, 305}}));
  // The track runs along row 305 from 95, its right end cut to 10 at 395 so it stops at 405.
  EXPECT_EQ(Tiles(FRAME_HTRACK_RIGHT),
            (std::vector<std::vector<double>>{{395, 305, 10, 0, 10, 20}}));
  EXPECT_EQ(Tiles(FRAME_HKNOB_LEFT), (std::vector<std::vector<double>>{{145, 305}}));
  EXPECT_EQ(Tiles(FRAME_HKNOB_RIGHT), (std::vector<std::vector<double>>{{275, 305}}));

  DrawRecordClear();
  // With no range and no visible size both bars draw nothing and each logs one error line.
  frame_.scrollMax = 0;
  frame_.visibleSize = 0;
  DispFrameRightBar(frame_);
  DispFlameUnderBar(frame_);
  EXPECT_TRUE(DrawRecordCalls().empty());
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"DispFrameRightBar スクロールバーの最大値が０",
                                                  "DispFlameUnderBar スクロールバーの最大値が０"}));
}

TEST_F(Frames, WheelAndBarScrollUnderTheMouse) {
  RestartWithScript(
      "0 mouse 150 150 0\n"
      "1 wheel -1\n"
      "3 wheel -1\n"
      "5 wheel 1\n"
      "7 mouse 600 150 0\n"
      "8 wheel -1\n"
      "10 mouse 405 200 1\n"
      "12 mouse 405 200 0\n");
  DispFrameSet(frame_, 100, 100, 300, 200);
  DispFrameJump(frame_);
  DispFrameSetScroll(frame_, SCROLL_VERTICAL);
  DispFrameSetContent(frame_, 500);
  std::vector<float> targets, positions;
  // Each pass reads input, lets the frame scroll and presents; the loop ends early once
  // MessageStep reports nonzero.
  for (int f = 0; f < 14 && MessageStep() == 0; f++) {
    InputUpdate();
    DispFrameScrollUpdate(frame_);
    targets.push_back(frame_.scrollTarget);
    positions.push_back(frame_.scrollPos);
    ScreenPresent();
  }
  // 40 a notch toward the end, back by 40, nothing outside the frame, then
  // the knob centred on the pointer: (200 - 100) x 500 / 200 - 100.
  EXPECT_EQ(targets,
            (std::vector<float>{0, 40, 40, 80, 80, 40, 40, 40, 40, 40, 150, 150, 150, 150}));
  // The position covers a tenth of what remains each frame: 40 / 10 = 4, then 4 + (40 - 4) / 10 =
  // 7.6.
  EXPECT_EQ(positions[1], 4);  // a tenth of the way
  EXPECT_FLOAT_EQ(positions[2], 7.6f);
  EXPECT_EQ(InputState(ACTION_DECIDE), 0);
}

TEST_F(Frames, RuledLinesAcrossTheFrame) {
  DispFrameSet(frame_, 100, 100, 300, 200);
  DispFrameJump(frame_);
  DispFrameDrawLines(frame_, 70, 10);
  std::vector<double> ys;
  for (const DrawCall& c : Calls("LineDraw")) {
    ys.push_back(c.args[1]);
    // The clip's top is the panel's top, 95, five above the frame.
    EXPECT_EQ(c.clip[1], 95);
  }
  EXPECT_EQ(ys, (std::vector<double>{175, 255}));  // 100 + 80k - 5 below 300
  // Each line spans the frame's full width, 100 to 400.
  EXPECT_EQ(Calls("LineDraw")[0].args, (std::vector<double>{100, 175, 400, 175, 1}));

  DrawRecordClear();
  // 175 + 80 x 12 - 1000.5 = 134.5 gives the first line at 134; the call count shows that lines
  // scrolled past are skipped, not drawn and clipped away.
  frame_.scrollPos = 1000.5f;  // far down the content: only the lines in view
  DispFrameDrawLines(frame_, 70, 10);
  ys.clear();
  for (const DrawCall& c : Calls("LineDraw")) ys.push_back(c.args[1]);
  EXPECT_EQ(ys, (std::vector<double>{134, 214, 294}));
  EXPECT_LT(DrawRecordCalls().size(), 10u);

  DrawRecordClear();
  // A total spacing of 0 (0 + 0) or -5 (5 - 10) draws nothing.
  DispFrameDrawLines(frame_, 0, 0);
  DispFrameDrawLines(frame_, 5, -10);
  EXPECT_TRUE(DrawRecordCalls().empty());
  frame_.y = std::numeric_limits<float>::quiet_NaN();
  DispFrameDrawLines(frame_, 70, 10);  // ends

  DrawRecordClear();
  frame_.y = 100;
  // Of these three, only 150 draws a line; 100 and 300, the frame's top and bottom, draw none.
  DispFrameDrawLine(frame_, 100);
  DispFrameDrawLine(frame_, 300);
  DispFrameDrawLine(frame_, 150);
  ASSERT_EQ(Calls("LineDraw").size(), 1u);
  EXPECT_EQ(Calls("LineDraw")[0].args, (std::vector<double>{100, 150, 400, 150, 1}));
}

TEST_F(Frames, CloseAndMoveLoopEndSmallAtTheCentre) {
  RestartWithScript("");
  MakeSystemGraph();
  DispFrameSet(frame_, 200, 150, 400, 300);
  DispFrameMoveLoop(frame_);
  // Opening takes 19 presented frames, as in the stepping test above.
  EXPECT_EQ(KitFrameCount(), 19);
  DrawRecordClear();
  // Close sends the frame back toward its 20 x 20 centre square, which takes another 19 frames.
  DispFrameClose(frame_);
  DispFrameMoveLoop(frame_);
  EXPECT_EQ(KitFrameCount(), 19 + 19);
  EXPECT_EQ(Rect(frame_), (std::vector<double>{390, 290, 20, 20}));
  DrawRecordClear();
  DispFrameDraw(frame_);
  // At 20 x 20, below the 40 at which a frame becomes visible, nothing is drawn.
  EXPECT_TRUE(DrawRecordCalls().empty());

  // Two frames: the loop runs until the slower one has arrived.
  DispFrame small;
  DispFrameInit(small);
  DispFrameSet(small, 0, 0, 100, 60);
  DispFrameSet(frame_, 200, 150, 400, 300);
  DispFrameMoveLoop2(small, frame_);
  // The count grows by 19, the slower frame's opening.
  EXPECT_EQ(KitFrameCount(), 38 + 19);

  // A target that is not a number settles instead of running for ever.
  frame_.targetW = std::numeric_limits<float>::quiet_NaN();
  DispFrameMoveLoop(frame_);
  // The NaN loop stops within one presented frame.
  EXPECT_LE(KitFrameCount(), 38 + 19 + 1);
}

TEST_F(Frames, MissingTilesLeaveTheOutlineAlone) {
  ClearSystemGraph();  // every tile without a size
  DispFrameSetTitle(frame_, "T");
  DispFrameSet(frame_, 100, 100, 300, 200);
  DispFrameJump(frame_);
  DispFrameSetScroll(frame_, SCROLL_VERTICAL);
  // Content of 5000 still makes a scroll bar to draw, even with no tile sizes.
  DispFrameSetContent(frame_, 5000);
  DispFrameDraw(frame_);
  // No panel tiles: the only cut pieces are the bar's (column 405) and the plate's end (row 77).
  for (const DrawCall& c : Calls("ImageDrawPart"))
    EXPECT_TRUE(c.args[0] == 405 || c.args[1] == 77) << CallText(c);
  EXPECT_EQ(Calls("LineDraw").size(), 8u);
  // Fewer than 100 calls shows that tiles without a size do not make the tiling loops draw
  // endlessly.
  EXPECT_LT(DrawRecordCalls().size(), 100u);
}

TEST_F(Frames, ClipIsTheRectangleGrownByFive) {
  DispFrameSet(frame_, 10.5f, 20.5f, 100, 50);
  DispFrameJump(frame_);
  // The clip is cut to whole pixels: 10.5 - 5 gives 5, 10.5 + 100 + 5 gives 115, and 20.5 + 50 + 5
  // gives 75.
  DispFrameClip(frame_);
  // Any draw will do; it only carries the current clip into the record.
  ImageDraw(0, 0, SystemGraph.frame[0], 1);
  std::vector<DrawCall> d = Calls("ImageDraw");
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(std::vector<int>(d[0].clip, d[0].clip + 4), (std::vector<int>{5, 15, 115, 75}));
  // The clip is set back to the full screen so later draws are not cut off.
  DrawSetClip(0, 0, 800, 600);
}

}  // namespace

// The selection cursor: its glide (a fifth of the way, at least a pixel), the
// pulse of its fill, its outline and corner mark, and the buttons it follows.

#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics.h"
#include "shell/ui/cursor_graph.h"
#include "shell/ui/disp_frame.h"
#include "shell/ui/game_btn.h"
#include "shell/ui/select_cursor.h"
#include "tests/shell/ui/ui_test_support.h"

namespace {

// Each test starts with a fresh cursor. The selection set has one 16x16 cell and a single pattern,
// so its corner mark has one known handle.
class Cursor : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    SelectCursorInit(cursor_);
    CursorGraphRecord& mark = CursorGraph[CURSOR_SET_SELECT];
    mark.cellCount = 1;
    mark.cell[0] = MakeImage(16, 16);
    mark.pattern[0] = {0, 0};
    mark.lastPattern = 0;
  }
  // Rect returns the four values as doubles so they can be compared with vector<double>(4, to).
  static std::vector<double> Rect(const SelectCursor& c) { return {c.x, c.y, c.w, c.h}; }
  SelectCursor cursor_;
};

// Each frame moves a fifth of the remaining distance, but never less than a pixel. For 0 to 100
// that gives 20, then 20 + 16 = 36, then 36 + 12.8 = 48.8. From 0 to 3 a fifth is only 0.6, so the
// cursor moves a pixel a frame and arrives in 3 frames. From 0 to 0.5 a pixel would overshoot, so
// it lands on 0.5 in one frame. The 100-pixel drop from 300 to 200 also takes 19 frames. From 5 to
// 5 it is already there, so it takes 0 frames.
TEST_F(Cursor, GlidesAFifthOfTheWayAndAtLeastAPixel) {
  struct Case {
    float from, to;
    std::vector<float> steps;  // the first positions
    int framesToArrive;
  };
  const std::vector<Case> cases = {
      {0, 100, {20, 36, 48.8f}, 19},  // 14 fifths leave 4.4, then a pixel a frame
      {0, 3, {1, 2, 3}, 3},          {10, 7, {9, 8, 7}, 3}, {0, 0.5f, {0.5f}, 1},
      {300, 200, {280, 264}, 19},    {5, 5, {5}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
    SelectCursorInit(cursor_);
    SelectCursorSetRect(cursor_, c.from, c.from, c.from, c.from);
    // Jump puts the cursor on the first rectangle at once, so the glide starts from from.
    SelectCursorJump(cursor_);
    SelectCursorSetRect(cursor_, c.to, c.to, c.to, c.to);
    int frames = 0;
    // The loop is capped at 100 frames so a cursor that never arrives fails the count instead of
    // hanging.
    for (; frames < 100 && Rect(cursor_) != std::vector<double>(4, c.to); frames++) {
      SelectCursorDisp(cursor_);
      if (frames < static_cast<int>(c.steps.size())) {
        EXPECT_FLOAT_EQ(cursor_.x, c.steps[frames]) << "frame " << frames;
        // All four values start and end equal, so they must stay equal on every frame.
        EXPECT_EQ(Rect(cursor_), (std::vector<double>{cursor_.x, cursor_.x, cursor_.x, cursor_.x}));
      }
    }
    EXPECT_EQ(frames, c.framesToArrive);
  }
}

TEST_F(Cursor, PulsingFillBevelledOutlineAndCornerMark) {
  cursor_.margin = 2.5f;
  SelectCursorSetRect(cursor_, 100.7f, 50.2f, 50, 20);
  SelectCursorJump(cursor_);
  SelectCursorDisp(cursor_);
  // The box grown by the margin: (98.2, 47.7) and 55 x 25 more, each cut.
  std::vector<DrawCall> fill = Calls("BoxDraw");
  ASSERT_EQ(fill.size(), 1u);
  // The arguments are left, top, right and bottom: 98.2 → 98, 47.7 → 47, 98.2 + 55 = 153.2 → 153,
  // and 47.7 + 25 = 72.7 → 72, followed by 1.
  EXPECT_EQ(fill[0].args, (std::vector<double>{98, 47, 153, 72, 1}));
  EXPECT_EQ(fill[0].color, ColorToScreen(80, 160, 250));
  EXPECT_EQ(fill[0].blendMode, BLEND_ADD);
  // The fill strength is 6 times a counter. The counter is 40 on this first draw after Jump, so
  // the strength is 240.
  EXPECT_EQ(fill[0].blendParam, 240);
  std::vector<DrawCall> lines = Calls("LineDraw");
  // The outline is eight lines. The first is the top edge in white; later ones are greyer (200,
  // then 150) and unblended.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0].args, (std::vector<double>{98, 47, 153, 47, 1}));
  EXPECT_EQ(lines[0].color, 0xFFFFFFFFu);
  EXPECT_EQ(lines[2].color, ColorToScreen(200, 200, 200));
  EXPECT_EQ(lines[7].color, ColorToScreen(150, 150, 150));
  EXPECT_EQ(lines[7].blendMode, BLEND_NONE);
  // Set 3 of the mouse cursors with its centre on the top-left corner.
  std::vector<DrawCall> mark = CallsOf("ImageDraw", CursorGraph[CURSOR_SET_SELECT].cell[0]);
  ASSERT_EQ(mark.size(), 1u);
  // 98 - 8 = 90 and 47 - 8 = 39: half of the 16-pixel mark is taken off the grown box's corner.
  EXPECT_EQ(mark[0].args[0], 90);
  EXPECT_EQ(mark[0].args[1], 39);

  // The pulse counts down from 40 and starts again after 0.
  std::vector<int> strength;
  for (int i = 0; i < 41; i++) {
    DrawRecordClear();
    SelectCursorDisp(cursor_);
    strength.push_back(Calls("BoxDraw")[0].blendParam);
  }
  // The counter continues 39, 38 and so on: 39 × 6 = 234, then 1 × 6 = 6, then 0, and then back to
  // 40 × 6 = 240.
  EXPECT_EQ(strength[0], 234);
  EXPECT_EQ(strength[38], 6);
  EXPECT_EQ(strength[39], 0);
  EXPECT_EQ(strength[40], 240);

  // Another line colour darkens the same way along the lower edges.
  DrawRecordClear();
  // Each channel is scaled by 200/255 and then 150/255. For example, 102 becomes 80 and then 60,
  // while 255 becomes 200 and then 150.
  cursor_.lineColour = ColorToScreen(255, 0, 102);
  SelectCursorDisp(cursor_);
  lines = Calls("LineDraw");
  EXPECT_EQ(lines[0].color, ColorToScreen(255, 0, 102));
  EXPECT_EQ(lines[2].color, ColorToScreen(200, 0, 80));
  EXPECT_EQ(lines[7].color, ColorToScreen(150, 0, 60));
}

// No margin is set here, so the corners are those of the rectangle: x at 100 and 160, y at 50 and
// 80.
TEST_F(Cursor, MarkAtEachCorner) {
  SelectCursorSetRect(cursor_, 100, 50, 60, 30);
  SelectCursorJump(cursor_);
  const int own = MakeImage(32, 32);
  const std::vector<std::vector<int>> corners = {{100, 50}, {160, 50}, {100, 80}, {160, 80}};
  for (int corner = 0; corner < 4; corner++) {
    cursor_.corner = corner;
    // An image of -1 draws the set's mark, centred on the corner (corner minus 8).
    cursor_.image = -1;
    DrawRecordClear();
    SelectCursorDisp(cursor_);
    std::vector<DrawCall> set = CallsOf("ImageDraw", CursorGraph[CURSOR_SET_SELECT].cell[0]);
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].args, (std::vector<double>{double(corners[corner][0] - 8),
                                                double(corners[corner][1] - 8), 1}));

    // With an image of its own, the set's mark is not drawn. The image is drawn rotated at the
    // exact corner, with 0.5 and 0 as its next two arguments and no blending.
    cursor_.image = own;
    DrawRecordClear();
    SelectCursorDisp(cursor_);
    EXPECT_TRUE(CallsOf("ImageDraw", CursorGraph[CURSOR_SET_SELECT].cell[0]).empty());
    std::vector<DrawCall> image = CallsOf("ImageDrawRotated", own);
    ASSERT_EQ(image.size(), 1u);
    EXPECT_EQ(image[0].args[0], corners[corner][0]);
    EXPECT_EQ(image[0].args[1], corners[corner][1]);
    EXPECT_EQ(image[0].args[2], 0.5);
    EXPECT_EQ(image[0].args[3], 0);
    EXPECT_EQ(image[0].blendMode, BLEND_NONE);
  }
}

// A button still at (0, 0, 20, 20) counts as not placed. Neither it, the list head nor nullptr may
// move the target.
TEST_F(Cursor, FollowsPlacedButtonsOnly) {
  GameBtn* head = GameBtnInit();
  GameBtn* fresh = GameBtnAdd(head);
  GameBtn* placed = GameBtnAdd(head);
  DispFrame frame;
  DispFrameInit(frame);
  DispFrameSet(frame, 200, 100, 300, 200);
  DispFrameJump(frame);
  DispFrameSetScroll(frame, SCROLL_VERTICAL);
  DispFrameSetContent(frame, 500);
  // The scroll position is taken off the y: 100 + 60 - 40 = 120. The x is 200 + 10 = 210.
  frame.scrollPos = 40;
  placed->frame = &frame;
  placed->x = 10;
  placed->y = 60;
  placed->w = 120;
  placed->h = 30;

  SelectCursorSetRect(cursor_, 1, 2, 3, 4);
  SelectCursorSetBtn(cursor_, head);   // nothing selected
  SelectCursorSetBtn(cursor_, fresh);  // (0, 0, 20, 20): not placed yet
  SelectCursorSetBtn(cursor_, nullptr);
  EXPECT_EQ(
      std::vector<float>({cursor_.targetX, cursor_.targetY, cursor_.targetW, cursor_.targetH}),
      (std::vector<float>{1, 2, 3, 4}));
  SelectCursorSetBtn(cursor_, placed);
  EXPECT_EQ(
      std::vector<float>({cursor_.targetX, cursor_.targetY, cursor_.targetW, cursor_.targetH}),
      (std::vector<float>{210, 120, 120, 30}));
  // Moving x by a single pixel is enough for fresh to count as placed, even though it has no
  // frame.
  fresh->x = 1;
  SelectCursorSetBtn(cursor_, fresh);
  EXPECT_EQ(
      std::vector<float>({cursor_.targetX, cursor_.targetY, cursor_.targetW, cursor_.targetH}),
      (std::vector<float>{1, 0, 20, 20}));
  GameBtnDeleteAll(head);
  // No part of the test may have logged anything.
  EXPECT_TRUE(LogLines().empty());
}

}  // namespace

// The draw recorder, headless: every draw and text call is listed with its
// arguments and the state in force, and nothing else is.

#include <gtest/gtest.h>

#include "platform/draw_record.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/kit.h"
#include "platform/script_driver.h"

namespace {

class DrawRecord : public ::testing::Test {
 protected:
  // Each test starts a fresh headless kit with a virtual clock, so draws are recorded without a
  // real display.
  void SetUp() override {
    KitOptions o;
    o.headless = true;
    o.virtualClock = true;
    KitSetOptions(o);
    ASSERT_EQ(KitStart(), 0);
  }
  void TearDown() override {
    // Recording is stopped before KitEnd, which also covers tests whose assertions return early
    // while recording.
    DrawRecordStop();
    KitEnd();
  }
};

TEST_F(DrawRecord, ListsCallsWithArgumentsAndState) {
  int img = ImageMake(10, 10);
  int font = FontCreate("IPAGothic", 16, 6, FONT_TYPE_EDGE);
  ImageDraw(1, 1, img, 1);  // before the start: not listed
  DrawRecordStart();
  ImageDraw(5, 6, img, 1);
  // State changes are not listed themselves; they show up only in the fields of later calls.
  DrawSetBlend(BLEND_ALPHA, 128);
  DrawSetTint(10, 20, 30);
  DrawSetClip(1, 2, 300, 400);
  ImageDrawRotated(100, 200, 0.5, 1.25, img, 1, 1);
  BoxDraw(0, 0, 800, 600, ColorToScreen(1, 2, 3), 1);
  TextDrawFont(7, 8, "文字", ColorToScreen(255, 255, 255), font, ColorToScreen(0, 0, 0));
  TextDrawFormat(9, 10, ColorToScreen(255, 0, 0), "%d点", 42);
  DrawSetBlend(BLEND_NONE, 255);
  ScreenPresent();
  DrawRecordStop();
  LineDraw(0, 0, 1, 1, 0);  // after the stop: not listed

  const std::vector<DrawCall>& calls = DrawRecordCalls();
  // Five entries: ImageDraw, ImageDrawRotated, BoxDraw and the two text calls; the setters and
  // ScreenPresent add none.
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].name, "ImageDraw");
  EXPECT_EQ(calls[0].handle, img);
  EXPECT_EQ(calls[0].args, (std::vector<double>{5, 6, 1}));
  // The first draw came before the blend change, so it carries the default state: no blend and a
  // full-screen clip.
  EXPECT_EQ(calls[0].blendMode, BLEND_NONE);
  EXPECT_EQ(calls[0].clip[2], 800);

  EXPECT_EQ(calls[1].name, "ImageDrawRotated");
  EXPECT_EQ(calls[1].args, (std::vector<double>{100, 200, 0.5, 1.25, 1, 1}));
  EXPECT_EQ(calls[1].blendMode, BLEND_ALPHA);
  EXPECT_EQ(calls[1].blendParam, 128);
  EXPECT_EQ(calls[1].tint[0], 10);
  EXPECT_EQ(calls[1].tint[2], 30);
  EXPECT_EQ(calls[1].clip[0], 1);
  EXPECT_EQ(calls[1].clip[3], 400);

  EXPECT_EQ(calls[2].name, "BoxDraw");
  EXPECT_EQ(calls[2].handle, -1);
  EXPECT_EQ(calls[2].color, ColorToScreen(1, 2, 3));
  // Args hold the call's numbers in order, with colour and handle kept apart; shapes record a
  // handle of -1.
  EXPECT_EQ(calls[2].args, (std::vector<double>{0, 0, 800, 600, 1}));

  EXPECT_EQ(calls[3].name, "TextDrawFont");
  EXPECT_EQ(calls[3].handle, font);
  EXPECT_EQ(calls[3].text, "文字");  // Shift-JIS, as the game passed it
  EXPECT_EQ(calls[3].edgeColor, ColorToScreen(0, 0, 0));
  EXPECT_EQ(calls[4].name, "TextDrawFormat");
  // The text is stored after formatting, and only x and y are kept as arguments.
  EXPECT_EQ(calls[4].text, "42点");
  EXPECT_EQ(calls[4].args, (std::vector<double>{9, 10}));
  EXPECT_EQ(DrawRecordDropped(), 0);

  DrawRecordStart();  // a new start empties the list
  EXPECT_TRUE(DrawRecordCalls().empty());
}

TEST_F(DrawRecord, BadHandlesAndTargetsAreListedToo) {
  DrawRecordStart();
  // A draw with an unknown handle fails with -1, yet it is still listed.
  EXPECT_EQ(ImageDraw(0, 0, 12345, 1), -1);
  int canvas = ImageMake(8, 8, 1);
  ASSERT_EQ(DrawSetTarget(canvas), 0);
  PixelDraw(1, 1, ColorToScreen(255, 255, 255));
  DrawSetTarget(DRAW_TARGET_BACK);
  const std::vector<DrawCall>& calls = DrawRecordCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].handle, 12345);
  EXPECT_EQ(calls[1].target, canvas);
  // Setting a target resets the clip to that target's size, which is 8 here rather than the
  // screen's 800.
  EXPECT_EQ(calls[1].clip[2], 8);  // a new target's whole area
}

TEST_F(DrawRecord, AKitStartsWithTheDefaultState) {
  // State changed in one kit run must not carry over into the next start.
  DrawSetBlend(BLEND_ADD, 10);
  DrawSetTint(0, 0, 0);
  KitEnd();
  KitOptions o;
  o.headless = true;
  KitSetOptions(o);
  ASSERT_EQ(KitStart(), 0);
  DrawRecordStart();
  // After the restart, this call's recorded blend and tint show the defaults.
  PixelDraw(0, 0, 0);
  ASSERT_EQ(DrawRecordCalls().size(), 1u);
  EXPECT_EQ(DrawRecordCalls()[0].blendMode, BLEND_NONE);
  EXPECT_EQ(DrawRecordCalls()[0].tint[0], 255);
}

}  // namespace

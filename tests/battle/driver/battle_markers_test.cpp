/*
 * Tests the battle's marker helpers. Pulse colours depend on the colour index and on
 * BattleState.frame. The range circle draws an outer ellipse and an inner one whose size follows
 * the frame, and draws nothing behind the camera. The debug overlay draws nothing unless
 * GameConfig.debugDisplay is set, and its flag 7 hides the panels unless the panel lock holds
 * them. The draws are checked through the recorded DrawRecordCalls rather than through pixels.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battle/core/battle_panels.h"
#include "battle/core/battle_state.h"
#include "battle/driver/battle_markers.h"
#include "battle/mission/battle_clock.h"
#include "platform/draw3d.h"
#include "platform/draw_record.h"
#include "tests/battle/support/battle_world_fixture.h"

namespace {

class BattleMarkersTest : public BattleWorldTest {};

TEST_F(BattleMarkersTest, PulseTables) {
  struct Case {
    int frame, index;
    int r, g, b;
  } cases[] = {
      {0, 0, 255, 240, 240},  {20, 0, 255, 0, 0},     {10, 3, 120, 255, 255},
      {0, 6, 240, 0, 0},      {0, 11, 240, 240, 0},   {5, 12, 100, 150, 255},
      {5, 13, 255, 100, 150}, {5, 14, 255, 255, 255}, {5, -1, 255, 255, 255},
      {-7, 0, 255, 156, 156},  // a negative counter still pulses
  };
  // Out-of-table indices such as -1, and 99 below, come out white.
  for (const Case& c : cases) {
    BattleState.frame = c.frame;
    int r, g, b;
    PulseColorRGB(c.index, &r, &g, &b);
    EXPECT_EQ(r, c.r) << c.frame << " " << c.index;
    EXPECT_EQ(g, c.g) << c.frame << " " << c.index;
    EXPECT_EQ(b, c.b) << c.frame << " " << c.index;
  }
  BattleState.frame = 0;
  ColorF f;
  // The float form gives channels from 0 to 1, alpha 1, for the same index and frame.
  PulseColorF(&f, 1);
  EXPECT_NEAR(f.r, 0.99f, 1e-5f);
  EXPECT_EQ(f.g, 1.0f);
  EXPECT_EQ(f.a, 1.0f);
  BattleState.frame = 30;
  PulseColorF(&f, 2);
  EXPECT_EQ(f.r, 0.0f);
  EXPECT_EQ(f.b, 1.0f);
  PulseColorF(&f, 99);
  EXPECT_EQ(f.r, 1.0f);
  EXPECT_EQ(f.g, 1.0f);
}

TEST_F(BattleMarkersTest, RangeCircleOuterAndGrowingInnerRing) {
  CameraSetView(0, 1000, -1000, 0.785398f, 0, 0);  // looking down at the origin along +z
  auto ellipses = [] {
    std::vector<DrawCall> out;
    for (const DrawCall& c : DrawRecordCalls())
      if (c.name == "EllipseDraw") out.push_back(c);
    return out;
  };
  BattleState.frame = 50;
  DrawRecordStart();
  RangeCircleDisp(0, 0, 0, 300, 0);
  DrawRecordStop();
  std::vector<DrawCall> e = ellipses();
  ASSERT_EQ(e.size(), 2u);
  ASSERT_GE(e[0].args.size(), 4u);
  EXPECT_GT(e[0].args[2], 0.0);  // the outer radii
  // At frame 50 the inner radius is the outer one halved and truncated to an int. At frame 0 it is
  // 0, so its size follows the frame.
  EXPECT_EQ(e[1].args[2], static_cast<int>(e[0].args[2] * 0.5f));
  // Frame 0: the inner ring has no size yet.
  BattleState.frame = 0;
  DrawRecordStart();
  RangeCircleDisp(0, 0, 0, 300, 0);
  DrawRecordStop();
  e = ellipses();
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[1].args[2], 0.0);
  // Behind the camera: nothing at all.
  DrawRecordStart();
  // The camera sits at z -1000 looking along +z, so a point at z -5000 lies behind it.
  RangeCircleDisp(0, 1000, -5000, 300, 0);
  DrawRecordStop();
  EXPECT_TRUE(ellipses().empty());
}

TEST_F(BattleMarkersTest, TheDebugOverlayActsOnlyWithTheDebugDisplay) {
  GameConfig.debugDisplay = 0;
  BattleDebug.flags[2] = 1;
  DrawRecordStart();
  BattleDebugDisp();
  DrawRecordStop();
  EXPECT_TRUE(DrawRecordCalls().empty());
  GameConfig.debugDisplay = 1;
  DrawRecordStart();
  BattleDebugDisp();
  DrawRecordStop();
  ASSERT_FALSE(DrawRecordCalls().empty());
  // With the display on, flag 2's darkening box must come first among the overlay's draws.
  EXPECT_EQ(DrawRecordCalls()[0].name, "BoxDraw");  // flag 2 darkens the screen
}

// Flag 7 hides the panels through their shown flags, unless the panel lock
// (the tutorials') keeps them as they were set.
TEST_F(BattleMarkersTest, FlagSevenSwitchesThePanelsUnlessTheyAreLocked) {
  GameConfig.debugDisplay = 1;
  auto shown = [] {
    return std::vector<int>{MiniMapState.shown, MiniMapState.buttonsShown, UnitListPanel.shown,
                            FortListPanel.shown, BattleClock.shown};
  };
  BattleDebug.flags[7] = 1;
  BattleDebugDisp();
  EXPECT_EQ(shown(), std::vector<int>(5, 0));
  BattleDebug.flags[7] = 0;
  BattleDebugDisp();
  EXPECT_EQ(shown(), std::vector<int>(5, 1));
  BattleDebug.panelLock = 1;
  BattleDebug.flags[7] = 1;
  BattleDebugDisp();
  EXPECT_EQ(shown(), std::vector<int>(5, 1));
  // The lock and flag 7 are reset at the end, so a later debug pass in the same world starts
  // unlocked.
  BattleDebug.panelLock = 0;
  BattleDebug.flags[7] = 0;
}

}  // namespace

/*
 * Checks PointedUpdate, which turns the mouse position into what is pointed at (unit, fort,
 * object, ground or nothing) and writes it to the global PointedThing with its side, indices, cell
 * and marker position. The fixture aims the camera so the mouse falls on a chosen world point, and
 * Pick runs one update and returns the kind. Picking depends on the battle mode, the fog's visible
 * columns, a panel-hover hook, the clock's hovered speed and the modifier key. Indices from an
 * earlier pick stay in PointedThing when a later pick does not set them.
 */
#include <gtest/gtest.h>

#include "battle/core/battle_hooks.h"
#include "battle/core/battle_state.h"
#include "battle/mission/battle_clock.h"
#include "battle/mission/pointed_thing.h"
#include "battle/terrain/block_map.h"
#include "platform/draw3d.h"
#include "shell/input_action.h"
#include "tests/battle/support/map_builder.h"
#include "tests/battle/support/mission_world_fixture.h"

namespace {

// Read by the panel-hover hook installed in SetUp; a case sets it to 1 to put the mouse over a
// panel.
int g_panelHover = 0;

class PointedTest : public MissionWorldTest {
 protected:
  void SetUp() override {
    MissionWorldTest::SetUp();
    UnloadSystemSounds();
    g_panelHover = 0;
    // A captureless lambda, so it reads the global each time.
    BattleHooks.panelHover = [] { return g_panelHover; };
    CameraSetNearFar(20, 6000);
    BattleState.mode = MODE_FREE;
  }
  void TearDown() override {
    // Removes the hook that refers to this file's global, and releases the modifier key a case may
    // have left pressed.
    BattleHooksReset();
    InputAction[ACTION_MODIFIER].pressed = 0;
    MissionWorldTest::TearDown();
  }
  // The camera looks down at 45 degrees on a point from 1700 away and the
  // mouse stands on it.
  static void MouseOn(Vec3 t) {
    // 1200 up and 1200 back give a distance of about 1697 at a pitch of 0.785398 radians, which is
    // 45 degrees.
    CameraSetView(t.x, t.y + 1200.0f, t.z - 1200.0f, 0.785398f, 0.0f, 0.0f);
    const Vec3 s = WorldToScreen(t.x, t.y, t.z);
    // Adding 0.5 before the cast rounds to the nearest pixel for the non-negative coordinates used
    // here.
    MouseState.x = static_cast<int>(s.x + 0.5f);
    MouseState.y = static_cast<int>(s.y + 0.5f);
  }
  static void MouseOnColumn(int i, int k) { MouseOn(OnGround(i, k, 50.0f)); }
  static int Pick() {
    PointedUpdate();
    return PointedThing.kind;
  }
};

TEST_F(PointedTest, AtNightAHiddenEnemyIsGroundWhileAFortIsPickable) {
  // AllVisible(0) leaves every column unseen, so the enemy unit is hidden.
  MapBuilder(kMapMax, 2, kMapMax).Floor().AllVisible(0);
  PutUnit(3, 2, 10, 10);
  PutFort(1, 2, 5, 5);
  MouseOnColumn(10, 10);
  EXPECT_EQ(Pick(), POINTED_GROUND);
  // A ground pick reports the pointed column, here 10, 0, 10.
  EXPECT_EQ(PointedThing.cellX, 10);
  EXPECT_EQ(PointedThing.cellY, 0);
  EXPECT_EQ(PointedThing.cellZ, 10);
  // Seen through the own area, with no own unit near.
  BlockMap.visible[10][10] = 1;
  // Making column (10,10) visible is enough for the enemy to be picked.
  EXPECT_EQ(Pick(), POINTED_UNIT);
  EXPECT_EQ(PointedThing.unit, 3);
  EXPECT_EQ(PointedThing.side, 2);
  EXPECT_FLOAT_EQ(PointedThing.marker.x, UnitData[3].body.pos.x);
  MouseOn(OnGround(5, 5, 100.0f));
  // The fort is picked even though its column is unseen.
  EXPECT_EQ(Pick(), POINTED_FORT);
  EXPECT_EQ(PointedThing.fort, 1);
  EXPECT_EQ(PointedThing.side, 2);
  EXPECT_EQ(PointedThing.unit, 3);  // kept from before
}

TEST_F(PointedTest, WhatEachModeMayPoint) {
  PutUnit(0, 1, 10, 10);
  PutObject(0, 3, 4, 4, 0.0f);  // scenery without durability
  struct Case {
    int mode;
    // Expected kinds with the mouse on the unit and on the scenery object.
    int onUnit, onScenery;
  } cases[] = {
      {MODE_FREE, POINTED_UNIT, POINTED_GROUND},
      {MODE_TARGET, POINTED_UNIT, POINTED_GROUND},
      {MODE_SPECIAL_TARGET, POINTED_UNIT, POINTED_OBJECT},
      {MODE_BUILD_SITE, POINTED_GROUND, POINTED_GROUND},
      {MODE_EDITOR, POINTED_UNIT, POINTED_OBJECT},
      {MODE_ORGANIZE, POINTED_UNIT, POINTED_OBJECT},
      {MODE_MAP, POINTED_UNIT, POINTED_OBJECT},
      {MODE_CAMERA_DRAG, POINTED_NOTHING, POINTED_NOTHING},
      {MODE_CUT_IN, POINTED_NOTHING, POINTED_NOTHING},
      {MODE_MODAL, POINTED_NOTHING, POINTED_NOTHING},
      {MODE_SCENE, POINTED_NOTHING, POINTED_NOTHING},
  };
  // Only special-target, editor, organize and map modes point at the scenery. Build-site mode
  // points at ground even over a unit. Camera drag, cut-in, modal and scene modes point at
  // nothing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    BattleState.mode = c.mode;
    MouseOnColumn(10, 10);
    EXPECT_EQ(Pick(), c.onUnit);
    MouseOn(ObjectTable[0].pos);
    EXPECT_EQ(Pick(), c.onScenery);
  }
  // The screens that opened for a thing keep it.
  for (int mode : {MODE_COMMAND, MODE_OPERATION, MODE_STATUS, MODE_FORT_COMMAND}) {
    // Set by hand to a fort that does not stand on the map; these modes keep it whatever the mouse
    // is over.
    PointedThing.kind = POINTED_FORT;
    PointedThing.fort = 4;
    BattleState.mode = mode;
    MouseOnColumn(10, 10);
    EXPECT_EQ(Pick(), POINTED_FORT);
    EXPECT_EQ(PointedThing.fort, 4);
  }
}

TEST_F(PointedTest, PanelsTheClockAndTheDragKeyBlockThePicking) {
  PutUnit(2, 1, 10, 10);
  MouseOnColumn(10, 10);
  ASSERT_EQ(Pick(), POINTED_UNIT);
  g_panelHover = 1;
  // Over a panel nothing is pointed, yet the earlier unit index stays.
  EXPECT_EQ(Pick(), POINTED_NOTHING);
  EXPECT_EQ(PointedThing.unit, 2);
  g_panelHover = 0;
  // A hovered clock speed blocks picking; -1 means no speed is hovered.
  BattleClock.hoveredSpeed = 2;
  EXPECT_EQ(Pick(), POINTED_NOTHING);
  BattleClock.hoveredSpeed = -1;
  // The modifier key blocks picking in free mode.
  InputAction[ACTION_MODIFIER].pressed = 1;
  EXPECT_EQ(Pick(), POINTED_NOTHING);
  BattleState.mode = MODE_ORGANIZE;  // the organize screen picks while the key is held
  EXPECT_EQ(Pick(), POINTED_UNIT);
}

TEST_F(PointedTest, TheCursorSoundPlaysForANewUnitOrObjectButNotFromFortToFort) {
  PutUnit(0, 2, 6, 10);
  PutUnit(1, 2, 14, 10);
  PutFort(0, 2, 6, 4);
  PutFort(1, 3, 14, 4);
  PutObject(0, 1, 10, 16);
  // Mouse target, expected kind, and the running count of cursor sounds after the step.
  struct Step {
    Vec3 at;
    int kind, sounds;
  } steps[] = {
      {OnGround(6, 10, 50), POINTED_UNIT, 1},    {OnGround(6, 10, 50), POINTED_UNIT, 1},
      {OnGround(14, 10, 50), POINTED_UNIT, 2},   {OnGround(6, 4, 100), POINTED_FORT, 3},
      {OnGround(14, 4, 100), POINTED_FORT, 3},   {OnGround(10, 10, 0), POINTED_GROUND, 3},
      {OnGround(10, 16, 60), POINTED_OBJECT, 4}, {OnGround(10, 16, 60), POINTED_OBJECT, 4},
      {OnGround(6, 4, 100), POINTED_FORT, 5},
  };
  int n = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(n++);
    MouseOn(s.at);
    EXPECT_EQ(Pick(), s.kind);
    // A first unit, a different unit, unit to fort, ground to object and object to fort each add
    // one sound; the same thing again, fort to fort and a move onto ground add none.
    EXPECT_EQ(SoundsPlayed(1), s.sounds);
  }
}

TEST_F(PointedTest, TheGroundMarkerEasesTowardTheMouse) {
  MouseOnColumn(10, 10);
  EXPECT_EQ(Pick(), POINTED_GROUND);
  // The marker after the first pick, before it has eased.
  const Vec3 first = PointedThing.marker;
  // Sixty more updates let the marker close most of the way.
  for (int f = 0; f < 60; f++) Pick();
  const Vec3 last = PointedThing.marker;
  EXPECT_GT(last.x, first.x);
  EXPECT_NEAR(last.y, 250.0f, 0.01f);  // 150 above the ground at 100
  // Within 100 of 2100 on x and z, where the mouse points.
  EXPECT_NEAR(last.x, 2100.0f, 100.0f);
  EXPECT_NEAR(last.z, 2100.0f, 100.0f);
}

// Beyond the map's edge the clamped lookups would answer for the edge
// column and report ground in the air; the ray must go on to the floor
// level, where the marker stands 150 above 0.
TEST_F(PointedTest, BeyondTheMapEdgeIsNoGround) {
  MapBuilder(8, 2, 8).Floor();
  // A yaw of 1.570796, a quarter turn, with a shallow pitch of 0.2 aims the ray out past the edge
  // of the 8-column map.
  CameraSetView(900.0f, 400.0f, 900.0f, 0.2f, 1.570796f, 0.0f);
  MouseState.x = 400;
  MouseState.y = 300;
  // Every one of 80 eased frames must still report ground.
  for (int f = 0; f < 80; f++) EXPECT_EQ(Pick(), POINTED_GROUND);
  EXPECT_NEAR(PointedThing.marker.y, 150.0f, 0.01f);
  EXPECT_GT(PointedThing.marker.x, 1800.0f);
  // Column 8 lies one past the map's last column, 7.
  EXPECT_EQ(PointedThing.cellX, 8);
}

TEST_F(PointedTest, ClearLeavesNothingPointed) {
  MouseOnColumn(10, 10);
  Pick();
  PointedClear();
  EXPECT_EQ(PointedThing.kind, POINTED_NOTHING);
  // The marker and the cell indices are zeroed as well as the kind.
  EXPECT_EQ(PointedThing.marker.x, 0.0f);
  EXPECT_EQ(PointedThing.cellX, 0);
}

}  // namespace

/*
 * Drives the battle camera through CameraKeyInput and CameraUpdate on a flat 20-by-20 floor, then
 * reads the target and eased values left in CameraSlots[0] and CameraControl. Keys and the mouse
 * are faked through InputAction and MouseState. A frame is key input first and then the update, as
 * Frame does. The cases cover the free view, key steps per zoom and at the map edge, edge
 * scrolling, turn and zoom keys, shake strength, views that follow a unit or a fort, and the modes
 * that leave the camera alone.
 */
#include <gtest/gtest.h>

#include "battle/core/battle_state.h"
#include "battle/driver/battle_camera.h"
#include "battle/forts/fort.h"
#include "battle/mission/pointed_thing.h"
#include "battle/units/unit.h"
#include "shell/input_action.h"
#include "tests/battle/support/battle_world_fixture.h"
#include "tests/battle/support/map_builder.h"

namespace {

class CameraControlTest : public BattleWorldTest {
 protected:
  void SetUp() override {
    BattleWorldTest::SetUp();
    MapBuilder(20, 2, 20).Floor();
    // Clears every action so that no press from an earlier test carries into this one; TearDown
    // clears them again for the next test.
    for (InputActionRecord& a : InputAction) a.pressed = a.consumed = 0;
    MouseState.x = 400;
    MouseState.y = 300;
    CameraControl.lookAt = Vec3{2000, 0, 2000};
  }
  void TearDown() override {
    for (InputActionRecord& a : InputAction) a.pressed = a.consumed = 0;
    BattleWorldTest::TearDown();
  }
  static void Hold(int action, int on = 1) { InputAction[action].pressed = on; }
  static void Frame() {
    CameraKeyInput();
    CameraUpdate();
  }
};

TEST_F(CameraControlTest, TheFreeViewAtZoomFive) {
  Frame();
  const CameraSlot& s = CameraSlots[0];
  EXPECT_FLOAT_EQ(s.wantPitch, -0.6283184f - 0.1570796f);
  EXPECT_FLOAT_EQ(s.wantDist, 1500.0f);
  EXPECT_FLOAT_EQ(s.wantLookAt.y, 300.0f);  // the floor's top (100) + 200
  EXPECT_FLOAT_EQ(s.wantLookAt.x, 2000.0f);
  // The slot eases toward it: a fifth of the way, at least 1.
  EXPECT_FLOAT_EQ(s.dist, 600.0f + (1500.0f - 600.0f) * 0.2f);
}

TEST_F(CameraControlTest, KeysMoveByZoomAndAMoveOffTheMapIsDroppedWhole) {
  struct Case {
    int zoom;
    float step;
  } cases[] = {{0, 50}, {5, 75}, {10, 100}};
  for (const Case& c : cases) {
    CameraControl.lookAt = Vec3{2000, 0, 2000};
    CameraControl.zoom = c.zoom;
    CameraSlots[0].wantYaw = 0.0f;  // forward is +z
    Hold(ACTION_UP);
    CameraKeyInput();
    // The zoom keys are not held: zoom stays.
    EXPECT_EQ(CameraControl.zoom, c.zoom);
    CameraUpdate();
    EXPECT_NEAR(CameraControl.lookAt.z, 2000.0f + c.step, 1e-3f) << "zoom " << c.zoom;
    Hold(ACTION_UP, 0);
  }
  // At the +z edge (4200) a step of 100 would leave the map: no slide.
  CameraControl.lookAt = Vec3{2000, 0, 4150};
  Hold(ACTION_UP);
  Frame();
  EXPECT_FLOAT_EQ(CameraControl.lookAt.z, 4150.0f);
  EXPECT_FLOAT_EQ(CameraControl.lookAt.x, 2000.0f);
  // Other modes take no keys.
  BattleState.mode = MODE_COMMAND;
  CameraKeyInput();
  EXPECT_EQ(CameraControl.moveForward, 0);
}

TEST_F(CameraControlTest, EdgeScrollInTheTargetModesOnly) {
  BattleState.mode = MODE_TARGET;
  CameraSlots[0].yaw = 0.0f;
  MouseState.x = 400;
  MouseState.y = 80;
  CameraUpdate();
  // With the mouse at y 80 and yaw 0, one update moves the look-at point 12 along +z. At y 95 it
  // does not move, and in MODE_FREE the same y 80 does not scroll either.
  EXPECT_NEAR(CameraControl.lookAt.z, 2012.0f, 1e-3f);
  MouseState.y = 95;  // inside the box
  CameraUpdate();
  EXPECT_NEAR(CameraControl.lookAt.z, 2012.0f, 1e-3f);
  BattleState.mode = MODE_FREE;
  MouseState.y = 80;
  CameraUpdate();
  EXPECT_NEAR(CameraControl.lookAt.z, 2012.0f, 1e-3f);
}

TEST_F(CameraControlTest, TurnAndZoomKeys) {
  Hold(4);
  CameraKeyInput();
  EXPECT_NEAR(CameraControl.turn, 0.03141592f, 1e-6f);
  InputAction[4].consumed = 1;  // a consumed press does not turn
  CameraKeyInput();
  EXPECT_NEAR(CameraControl.turn, 0.03141592f, 1e-6f);
  Hold(6);
  for (int i = 0; i < 8; i++) CameraKeyInput();
  // The test expects eight held frames to leave zoom at 10.
  EXPECT_EQ(CameraControl.zoom, 10);
}

TEST_F(CameraControlTest, ShakesKeepTheLargerAndFadeWithDistance) {
  CameraSlots[0].eye = Vec3{0, 0, 0};
  // Side shakes keep the largest request, so 4, then 9, then 3 leaves 9.
  CameraShakeSide(4);
  CameraShakeSide(9);
  CameraShakeSide(3);
  EXPECT_EQ(CameraSlots[0].shakeSide, 9);
  // With the eye at the origin, a vertical shake of 10 at distance 1500 arrives as 5, while at
  // 3000 and 9000 it adds nothing.
  CameraShakeVerticalAt(10, 1500, 0, 0);
  EXPECT_EQ(CameraSlots[0].shakeVert, 5);
  CameraSlots[0].shakeVert = 0;
  CameraShakeVerticalAt(10, 3000, 0, 0);
  CameraShakeVerticalAt(10, 9000, 0, 0);
  EXPECT_EQ(CameraSlots[0].shakeVert, 0);
}

TEST_F(CameraControlTest, CloseViewsFollowOnlyWhatIsThere) {
  UnitData[4].state = UNIT_STAND;
  UnitData[4].body.pos = Vec3{1000, 100, 1000};
  UnitData[4].body.half = Vec3{50, 60, 50};
  UnitData[4].facing = 0.5f;
  PendingCommand.operation.index = 4;
  BattleState.mode = MODE_OPERATION;
  CameraUpdate();
  // In MODE_OPERATION the view targets the unit named by PendingCommand.operation.index: distance
  // 300, look-at height 160 (pos.y 100 plus half.y 60), and yaw equal to the unit's facing.
  EXPECT_FLOAT_EQ(CameraSlots[0].wantDist, 300.0f);
  EXPECT_FLOAT_EQ(CameraSlots[0].wantLookAt.y, 160.0f);
  EXPECT_FLOAT_EQ(CameraSlots[0].wantYaw, 0.5f);
  // The unit is gone: the view stays where it was.
  UnitData[4].state = 0;
  UnitData[4].body.pos = Vec3{0, 0, 0};
  CameraUpdate();
  // Once the unit is freed, the target keeps its last x of 1000 instead of following pos to 0.
  EXPECT_FLOAT_EQ(CameraSlots[0].wantLookAt.x, 1000.0f);
  // A fort that is not in use is not followed either.
  BattleState.mode = MODE_FORT_COMMAND;
  PointedThing.fort = 2;
  CameraUpdate();
  // Fort 2 is not in use, so the distance of 300 from the operation view remains.
  EXPECT_FLOAT_EQ(CameraSlots[0].wantDist, 300.0f);
  FortTable[2].inUse = 1;
  FortTable[2].pos = Vec3{3000, 100, 3000};
  CameraUpdate();
  // Once the fort is in use, its view uses distance 2000 and moves CameraControl.lookAt itself
  // onto the fort.
  EXPECT_FLOAT_EQ(CameraSlots[0].wantDist, 2000.0f);
  EXPECT_FLOAT_EQ(CameraControl.lookAt.x, 3000.0f);
}

TEST_F(CameraControlTest, ScenesSteerTheCameraThemselves) {
  CameraSlots[0].dist = 123.0f;
  for (int mode : {MODE_CUT_IN, MODE_MODAL, MODE_SCENE}) {
    BattleState.mode = mode;
    CameraUpdate();
    // In each of these modes CameraUpdate leaves the slot's distance at 123 rather than easing it.
    EXPECT_FLOAT_EQ(CameraSlots[0].dist, 123.0f);
  }
}

}  // namespace

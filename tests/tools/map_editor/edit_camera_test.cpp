// The editors' camera over a 10 x 10 map: the keys step the look-at point
// within the map, turn and zoom; the Space drags run their own loops under
// the scripted driver; the map editor's camera buttons.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/core/battle_state.h"
#include "battle/driver/battle_camera.h"
#include "battle/driver/battle_main.h"
#include "battle/terrain/block_map.h"
#include "platform/kit.h"
#include "shell/input_action.h"
#include "tests/shell/ui/ui_test_support.h"
#include "tools/kit/edit_key.h"
#include "tools/map_editor/edit_camera.h"

namespace {

class EditCamera : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    BattleInitOnce();
    BlockMap.maxX = BlockMap.maxZ = 9;
    BattleState.mode = MODE_EDITOR;
    BattleState.frame = 0;
    CameraControl.zoom = 10;
    CameraControl.lookAt = Vec3{1000, 0, 1700};
    CameraSlots[0].wantYaw = 0.0f;  // along +z
    Release();
  }
  void TearDown() override {
    Release();
    BattleInitOnce();
    UiTest::TearDown();
  }
  static void Release() {
    for (InputActionRecord& a : InputAction) a.pressed = a.consumed = 0;
  }
  static void Hold(int action) { InputAction[action].pressed = 1; }
  // Frames of the camera alone, the frame counter going on.
  static void Frames(int n) {
    for (int i = 0; i < n; i++) {
      EditCameraUpdate();
      BattleState.frame++;
    }
  }
};

TEST_F(EditCamera, KeysStepWithinTheMapAndNeverAreConsumed) {
  Hold(0);  // W
  Frames(1);
  EXPECT_FLOAT_EQ(CameraControl.lookAt.z, 1800) << "zoom 10: 100 a frame";
  Frames(2);
  EXPECT_FLOAT_EQ(CameraControl.lookAt.z, 2000) << "the map's far side is still inside";
  Frames(3);
  EXPECT_FLOAT_EQ(CameraControl.lookAt.z, 2000) << "a step past it is dropped whole";
  EXPECT_FLOAT_EQ(CameraControl.lookAt.x, 1000);
  EXPECT_EQ(InputState(0), 1);
  Release();
  // Left of the heading is -x; zoom 0 steps 50.
  CameraControl.zoom = 0;
  Hold(2);
  Frames(1);
  EXPECT_NEAR(CameraControl.lookAt.x, 950, 0.01);
  Release();
  // Q adds to the turn, E subtracts, every frame while held.
  CameraControl.turn = 0.0f;
  Hold(4);
  Frames(10);
  EXPECT_NEAR(CameraControl.turn, 0.3141592, 1e-5);
  Release();
  Hold(5);
  Frames(20);
  EXPECT_NEAR(CameraControl.turn, -0.3141592, 1e-5);
}

TEST_F(EditCamera, RZoomsOutOneStepEveryFifthFrame) {
  CameraControl.zoom = 0;
  Hold(6);
  Frames(45);  // frames 0..44
  EXPECT_EQ(CameraControl.zoom, 9);
  Frames(5);
  EXPECT_EQ(CameraControl.zoom, 10);
  Frames(20);
  EXPECT_EQ(CameraControl.zoom, 10);
  Release();
  Hold(7);
  Frames(6);
  EXPECT_EQ(CameraControl.zoom, 8);
}

struct DragCase {
  const char* what;
  int dy;  // the mouse's way down
  int zoom;
};

TEST_F(EditCamera, ATurnDragZoomsByThirtyPixelStepsAndTurnsByTheWaySideways) {
  const DragCase cases[] = {
      {"100 pixels down: three steps in", 100, 2},
      {"29 pixels change nothing", 29, 5},
      {"up zooms out, clamped at 10", -200, 10},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Space and the right button from frame 1; the mouse moves on frame 3
    // and the button lets go on frame 5.
    const std::string y = std::to_string(300 + c.dy);
    RestartWithScript("1 key down 57\n1 mouse 400 300 2\n3 mouse 500 " + y + " 2\n5 mouse 500 " +
                      y + " 0\n");
    CameraControl.zoom = 5;
    CameraControl.turn = 0.0f;
    for (int frame = 0; frame < 2; frame++) {
      MessageStep();
      EditKeyUpdate();
      EditCameraUpdate();
      ScreenPresent();
    }
    EXPECT_EQ(CameraControl.zoom, c.zoom);
    EXPECT_NEAR(CameraControl.turn, 100 * 0.002 * 3.141592, 1e-4);
    EXPECT_GE(KitFrameCount(), 5) << "the loop ran until the release";
  }
}

TEST_F(EditCamera, AMoveDragDragsTheGroundWithThePointerAndConsumesTheClick) {
  RestartWithScript(
      "1 key down 57\n1 mouse 400 300 1\n3 mouse 300 300 1\n5 key up 57\n9 mouse 300 300 0\n");
  for (int frame = 0; frame < 2; frame++) {
    MessageStep();
    EditKeyUpdate();
    EditCameraUpdate();
    ScreenPresent();
  }
  // Zoom 10 puts the eye 2500 away: 10 units a pixel. 100 pixels left with
  // the view along +z: the point goes 1000 toward +x (the ground follows the
  // pointer), past the map's side.
  EXPECT_NEAR(CameraControl.lookAt.x, 2000, 0.01);
  EXPECT_NEAR(CameraControl.lookAt.z, 1700, 0.01);
  EXPECT_EQ(InputState(9), 2) << "the button still held does not click the map";
}

TEST_F(EditCamera, TheButtonsUseTheTurnItselfAndAreNotBounded) {
  CameraControl.turn = 1.570796f;  // along +x
  CameraControl.lookAt = Vec3{1990, 0, 100};
  EditCameraButton(EDIT_CAMERA_FORWARD);
  EXPECT_NEAR(CameraControl.lookAt.x, 2040, 0.01);
  EditCameraButton(EDIT_CAMERA_LEFT);
  EXPECT_NEAR(CameraControl.lookAt.z, 150, 0.01) << "left of +x is +z";
  EditCameraButton(EDIT_CAMERA_BACK);
  EditCameraButton(EDIT_CAMERA_RIGHT);
  EXPECT_NEAR(CameraControl.lookAt.x, 1990, 0.01);
  EXPECT_NEAR(CameraControl.lookAt.z, 100, 0.01);
  CameraControl.turn = 3.13f;
  EditCameraButton(EDIT_CAMERA_TURN_RIGHT);
  EXPECT_NEAR(CameraControl.turn, 3.13 + 0.03141592, 1e-5) << "not normalised";
  EditCameraButton(EDIT_CAMERA_TURN_LEFT);
  CameraControl.zoom = 0;
  EditCameraButton(EDIT_CAMERA_NEARER);
  EXPECT_EQ(CameraControl.zoom, 0);
  EditCameraButton(EDIT_CAMERA_FARTHER);
  EXPECT_EQ(CameraControl.zoom, 1);
}

}  // namespace

// The editors' camera: the four directions, turn and zoom keys steer the
// battle camera's wanted view, and with Space held the mouse drags the map
// (left button) or turns and zooms the view (right button) in modal loops
// of their own.
#pragma once

// Once a frame, after EditKeyUpdate and before BattleUpdate.
void EditCameraUpdate();
// The modal drags; each returns once its buttons are released.
void EditCameraDragMove();
void EditCameraDragTurn();

// The map editor's eight camera buttons (turn and zoom by CameraControl's
// own turn, not bounded to the map).
enum : int {
  EDIT_CAMERA_FORWARD = 0,
  EDIT_CAMERA_BACK = 1,
  EDIT_CAMERA_LEFT = 2,
  EDIT_CAMERA_RIGHT = 3,
  EDIT_CAMERA_TURN_LEFT = 4,
  EDIT_CAMERA_TURN_RIGHT = 5,
  EDIT_CAMERA_NEARER = 6,
  EDIT_CAMERA_FARTHER = 7,
};
void EditCameraButton(int which);

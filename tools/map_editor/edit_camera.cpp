/*
 * Steers the editor camera. Once a frame, EditCameraUpdate moves CameraControl.lookAt along the
 * camera slot's wanted yaw with the four direction keys, changes CameraControl.turn with the turn
 * keys and changes CameraControl.zoom with the zoom keys. While Space (input 13) is held, input 9
 * or 10 starts one of two modal drags. Both drags run DragLoop, which keeps the battle updating
 * and drawing on its own until release. Each drag works from values captured when it began, so the
 * mouse offset is applied whole rather than added up frame by frame. EditCameraButton serves the
 * on-screen buttons and moves by CameraControl.turn, with no bound to the map.
 */
#include "tools/map_editor/edit_camera.h"

#include <cmath>

#include "battle/core/battle_state.h"
#include "battle/driver/battle_camera.h"
#include "battle/driver/battle_frame.h"
#include "battle/terrain/block_map.h"
#include "platform/graphics.h"
#include "platform/kit.h"
#include "shell/input_action.h"
#include "shell/math_util.h"
#include "tools/kit/edit_key.h"

namespace {

constexpr float kPi = 3.141592f;
constexpr float kHalfPi = 1.570796f;
constexpr float kTurnStep = 0.03141592f;

// An out-of-range CameraControl.slot falls back to slot 0, so reads of wantYaw and wantDist never
// index outside CameraSlots.
CameraSlot& Slot() {
  const int i = CameraControl.slot;
  return CameraSlots[i >= 0 && i < CAMERA_SLOTS ? i : 0];
}

// A key step of the look-at point, kept only when it stays over the map.
void KeyStep(float direction, float step) {
  Vec3 d;
  AngleToVector(&d, direction, 0.0f, step);
  const float x = CameraControl.lookAt.x + d.x, z = CameraControl.lookAt.z + d.z;
  // The bound is (maxX + 1) cells, which is the far edge of the last cell. A refused step leaves
  // all three coordinates unchanged, y included.
  const float xMax = static_cast<float>(BlockMap.maxX) * MAP_CELL_X + MAP_CELL_X;
  const float zMax = static_cast<float>(BlockMap.maxZ) * MAP_CELL_Z + MAP_CELL_Z;
  if (x < 0.0f || x > xMax || z < 0.0f || z > zMax) return;
  CameraControl.lookAt.x = x;
  CameraControl.lookAt.y += d.y;
  CameraControl.lookAt.z = z;
}

// The loop both drags share: the world runs and is drawn, with only the
// mouse cursor over it, until `button` or Space is let go; `step` moves the
// camera by the mouse's way from where the drag began.
template <typename Step>
void DragLoop(int button, Step step) {
  const int mx0 = MouseState.x, my0 = MouseState.y;
  while (MessageStep() == 0) {
    BattleState.mode = MODE_EDITOR;
    FrameBegin();
    EditKeyUpdate();
    BattleUpdate();
    // last is read before the step, so the release frame still moves the camera. A frame that
    // FrameSkipCheck skips continues past the break, so the loop ends only on a drawn frame.
    const bool last = InputState(button) == 0 || InputState(13) == 0;
    step(MouseState.x - mx0, MouseState.y - my0);
    if (FrameSkipCheck()) continue;
    ScreenClear();
    BattleDraw();
    BattleCursorDisp();
    FrameMeasure();
    ScreenPresent();
    ScreenLogClear();
    if (last) break;
  }
  // Inputs 9 and 10 are both consumed on leaving, whichever drag ran.
  InputConsume(9);
  InputConsume(10);
}

}  // namespace

void EditCameraUpdate() {
  // The step length grows with zoom: 50 units at zoom 0 and 100 at zoom 10.
  const float step = static_cast<float>(CameraControl.zoom) * 5.0f + 50.0f;
  const float yaw = Slot().wantYaw;
  if (InputState(0) >= 1) KeyStep(yaw, step);
  if (InputState(1) >= 1) KeyStep(yaw + kPi, step);
  if (InputState(2) >= 1) KeyStep(yaw - kHalfPi, step);
  if (InputState(3) >= 1) KeyStep(yaw + kHalfPi, step);
  // Turn keys act only when their state is exactly 1, while the direction keys above act on any
  // state of 1 or more.
  if (InputState(4) == 1) CameraControl.turn = AngleNormalize(CameraControl.turn + kTurnStep);
  if (InputState(5) == 1) CameraControl.turn = AngleNormalize(CameraControl.turn - kTurnStep);
  // Zoom keys are read only on every fifth battle frame.
  if (BattleState.frame % 5 == 0) {
    if (InputState(6) == 1)
      CameraControl.zoom =
          static_cast<int32_t>(Approach(static_cast<float>(CameraControl.zoom), 10, 1));
    if (InputState(7) == 1)
      CameraControl.zoom =
          static_cast<int32_t>(Approach(static_cast<float>(CameraControl.zoom), 0, 1));
  }
  if (InputState(13) >= 1 && InputState(9) >= 1) EditCameraDragMove();
  if (InputState(13) >= 1 && InputState(10) >= 1) EditCameraDragTurn();
}

void EditCameraDragMove() {
  const Vec3 start = CameraControl.lookAt;
  DragLoop(9, [start](int dx, int dy) {
    // The scale follows the slot's wanted distance: at wantDist 1000 each pixel moves 4 units.
    // Both vectors are rebuilt from the whole offset and added to start.
    const float scale = Slot().wantDist * 0.004f, a = Slot().wantYaw;
    Vec3 side, ahead;
    AngleToVector(&side, a - kHalfPi, 0.0f, static_cast<float>(dx) * scale);
    AngleToVector(&ahead, a, 0.0f, static_cast<float>(dy) * scale);
    CameraControl.lookAt =
        Vec3{start.x + side.x + ahead.x, start.y + side.y + ahead.y, start.z + side.z + ahead.z};
  });
}

void EditCameraDragTurn() {
  const float turn0 = CameraControl.turn;
  const int zoom0 = CameraControl.zoom;
  DragLoop(10, [turn0, zoom0](int dx, int dy) {
    // Each pixel turns the view by 0.002·pi radians, so a 500-pixel drag to the right turns it by
    // pi.
    CameraControl.turn = AngleNormalize(turn0 + static_cast<float>(dx) * 0.002f * kPi);
    // Every 30 pixels up one step out; the division cuts toward zero.
    CameraControl.zoom =
        static_cast<int32_t>(ClampValue(0.0f, static_cast<float>(zoom0 - dy / 30), 10.0f));
  });
}

void EditCameraButton(int which) {
  CameraControlRecord& c = CameraControl;
  // Moves 50 units along the given angle, with sin feeding x and cos feeding z.
  auto move = [&c](float turn, float sign) {
    c.lookAt.x += sign * std::sin(turn) * 50.0f;
    c.lookAt.z += sign * std::cos(turn) * 50.0f;
  };
  switch (which) {
    case EDIT_CAMERA_FORWARD: move(c.turn, 1.0f); break;
    case EDIT_CAMERA_BACK: move(c.turn, -1.0f); break;
    case EDIT_CAMERA_LEFT: move(c.turn - kHalfPi, 1.0f); break;
    case EDIT_CAMERA_RIGHT: move(c.turn + kHalfPi, 1.0f); break;
    // Unlike the keys, button turns are not normalized. Zoom is held to 0..10 only by the two
    // checks below.
    case EDIT_CAMERA_TURN_LEFT: c.turn -= kTurnStep; break;
    case EDIT_CAMERA_TURN_RIGHT: c.turn += kTurnStep; break;
    case EDIT_CAMERA_NEARER:
      if (c.zoom > 0) c.zoom--;
      break;
    case EDIT_CAMERA_FARTHER:
      if (c.zoom < 10) c.zoom++;
      break;
    default: break;
  }
}

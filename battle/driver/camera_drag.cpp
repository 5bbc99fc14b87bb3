// The camera drags: the decide button held drags the look-at point over the
// ground, the cancel button held turns and zooms, each in its own
// battle-view loop until the button is let go.

#include "battle/core/battle_state.h"
#include "battle/driver/battle_camera.h"
#include "battle/driver/battle_frame.h"
#include "shell/input_action.h"
#include "shell/math_util.h"

namespace {

bool Held(int action, int needsModifier) {
  if (InputState(action) < 1) return false;
  return !needsModifier || InputState(ACTION_MODIFIER) >= 1;
}

}  // namespace

void BattleCameraPan(int needsModifier) {
  const int x0 = MouseState.x, y0 = MouseState.y;
  const Vec3 start = CameraControl.lookAt;
  BattleViewLoop(MODE_CAMERA_DRAG, [&] {
    if (!Held(ACTION_DECIDE, needsModifier)) return true;
    const CameraSlot* slot = CameraActive();
    const float s = slot->wantDist * 0.004f;
    Vec3 side, ahead;
    AngleToVector(&side, slot->wantYaw - 1.570796f, 0.0f, (MouseState.x - x0) * s);
    AngleToVector(&ahead, slot->wantYaw, 0.0f, (MouseState.y - y0) * s);
    CameraControl.lookAt = Vec3{start.x + side.x + ahead.x, start.y, start.z + side.z + ahead.z};
    return false;
  });
}

void BattleCameraTurn(int needsModifier) {
  const int x0 = MouseState.x, y0 = MouseState.y;
  const float turn0 = CameraControl.turn;
  const int zoom0 = CameraControl.zoom;
  BattleViewLoop(MODE_CAMERA_DRAG, [&] {
    if (!Held(ACTION_CANCEL, needsModifier)) return true;
    CameraControl.turn = AngleNormalize(turn0 + (MouseState.x - x0) * 0.002f * 3.141592f);
    int zoom = zoom0 - (MouseState.y - y0) / 20;
    CameraControl.zoom = zoom < 0 ? 0 : zoom > 10 ? 10 : zoom;
    return false;
  });
}

// The player's steering of the battle camera: keys, wheel and screen edges
// move a look-at point on the ground, turn and zoom; the active slot eases
// toward the view the battle mode wants and hands it to the kit's camera.

#include <cmath>

#include "battle/core/battle_state.h"
#include "battle/driver/battle_camera.h"
#include "battle/forts/fort.h"
#include "battle/mission/pointed_thing.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "shell/input_action.h"
#include "shell/math_util.h"

namespace {

constexpr float kPi = 3.141592f;
constexpr float kHalfPi = 1.570796f;
// Each press of a turn action moves the turn by a hundredth of pi.
constexpr float kTurnStep = 0.03141592f;
constexpr float kCloseUpPitch = -0.31415921f;

// The modes where the move, turn and zoom actions are read and where CameraUpdate moves the
// look-at point by key.
bool KeyMoveMode(int mode) {
  return mode == MODE_FREE || mode == MODE_TARGET || mode == MODE_SPECIAL_TARGET ||
         mode == MODE_BUILD_SITE;
}

// The map spans 0..(maxX+1)*200 on x and 0..(maxZ+1)*200 on z; with maxX = 9, x may be 0..2000.
// Height is not checked.
bool InsideMap(const Vec3& p) {
  return p.x >= 0.0f && p.x <= BlockMap.maxX * 200.0f + 200.0f && p.z >= 0.0f &&
         p.z <= BlockMap.maxZ * 200.0f + 200.0f;
}

// A move of the look-at point, dropped whole when it would leave the map.
void MoveLookAt(float yaw, float length) {
  Vec3 step;
  AngleToVector(&step, yaw, 0.0f, length);
  Vec3 candidate{CameraControl.lookAt.x + step.x, CameraControl.lookAt.y + step.y,
                 CameraControl.lookAt.z + step.z};
  // Because the move is not clamped, the point stays still at the edge rather than sliding along
  // it.
  if (InsideMap(candidate)) CameraControl.lookAt = candidate;
}

// Keeps the stronger of the running shake and the new one, so a weak shake never cuts a strong one
// short.
void ShakeRaise(int32_t* counter, int strength) {
  if (strength > *counter) *counter = strength;
}

int ShakeAt(int strength, float x, float y, float z) {
  const Vec3 eye = CameraActive()->eye;
  float yaw, pitch, d;
  VectorToAngle(eye.x, eye.y, eye.z, x, y, z, &yaw, &pitch, &d);
  if (!std::isfinite(d)) return 0;
  // Strength falls off with distance from the eye: full at 0, half at 1500, none at 3000. The
  // result is negative beyond 3000 and never raises a counter that is 0 or more. A distance that
  // is not finite gives 0.
  return static_cast<int>(strength * (3000.0f - d) / 3000.0f);
}

void StartDrags(int mode) {
  if (mode == MODE_FREE) {
    // In free mode a drag starts only over the ground unless the modifier is held.
    if (PointedThing.kind != POINTED_GROUND && InputState(ACTION_MODIFIER) == 0) return;
    if (InputState(ACTION_DECIDE) >= 1) {
      BattleCameraPan(0);
    } else if (InputState(ACTION_CANCEL) >= 1) {
      BattleCameraTurn(0);
    }
  } else if (mode == MODE_TARGET || mode == MODE_SPECIAL_TARGET || mode == MODE_BUILD_SITE ||
             mode == 12) {
    if (InputState(ACTION_MODIFIER) == 0) return;
    if (InputState(ACTION_DECIDE) >= 1) {
      BattleCameraPan(1);
    } else if (InputState(ACTION_CANCEL) >= 1) {
      BattleCameraTurn(1);
    }
  }
}

// Where the active slot wants to be in this mode.
void WantedView(CameraSlot* slot, int mode) {
  CameraControlRecord& c = CameraControl;
  // The close-up looks at a point 200 to the side of the unit. The control's look-at point is
  // moved onto the unit, so the free view afterwards starts there.
  if (mode == MODE_COMMAND || mode == MODE_STATUS) {
    int u = PointedThing.unit;
    if (u >= 0 && u < UNIT_COUNT && UnitData[u].state >= 1) {
      const Vec3 p = UnitData[u].body.pos;
      Vec3 side;
      AngleToVector(&side, c.turn + kHalfPi, 0.0f, 200.0f);
      slot->wantLookAt = Vec3{p.x + side.x, p.y + side.y, p.z + side.z};
      slot->wantYaw = c.turn;
      slot->wantPitch = kCloseUpPitch;
      slot->wantDist = 500.0f;
      c.lookAt = p;
    }
    // Returns even when no unit is valid, which leaves the wanted view as it was.
    return;
  }
  if (mode == MODE_OPERATION) {
    int u = PendingCommand.operation.index;
    // Only a live unit is followed: a freed row's last position would hold
    // the camera at a place where nothing is.
    if (u >= 0 && u < UNIT_COUNT && UnitData[u].state > 0) {
      const UnitDataRecord& unit = UnitData[u];
      slot->wantLookAt = Vec3{unit.body.pos.x, unit.body.pos.y + unit.body.half.y, unit.body.pos.z};
      slot->wantYaw = unit.facing;
      slot->wantPitch = kCloseUpPitch;
      slot->wantDist = 300.0f;
      c.lookAt = unit.body.pos;
    }
    return;
  }
  if (mode == MODE_FORT_COMMAND) {
    int f = PointedThing.fort;
    // Likewise only a fort in use.
    if (f >= 0 && f < FORT_COUNT && FortTable[f].inUse > 0) {
      const Vec3 p = FortTable[f].pos;
      Vec3 side;
      AngleToVector(&side, c.turn + kHalfPi, 0.0f, 800.0f);
      slot->wantLookAt = Vec3{p.x + side.x, p.y + side.y, p.z + side.z};
      slot->wantYaw = c.turn;
      slot->wantPitch = -1.0995572f;
      slot->wantDist = 2000.0f;
      c.lookAt = p;
    }
    return;
  }
  // The free view looks 200 above the ground under the look-at point. Zoom 0..10 sets pitch from
  // -0.2pi to -0.3pi and distance from 500 to 2500; zoom 5 gives -0.25pi and 1500.
  slot->wantLookAt =
      Vec3{c.lookAt.x, BlockGroundHeight(c.lookAt.x, c.lookAt.y, c.lookAt.z) + 200.0f, c.lookAt.z};
  slot->wantYaw = c.turn;
  slot->wantPitch = -0.6283184f - c.zoom * 0.01f * kPi;
  slot->wantDist = c.zoom * 200.0f + 500.0f;
}

}  // namespace

void CameraControlInit() {
  CameraControl = CameraControlRecord{};
  // Starts at the middle of the 0..10 zoom range that the keys and the turn drag keep.
  CameraControl.zoom = 5;
}

void CameraKeyInput() {
  CameraControlRecord& c = CameraControl;
  // Clears the move flags on every call, so they stay off in modes that do not read keys.
  c.moveForward = c.moveBack = c.moveLeft = c.moveRight = 0;
  if (!KeyMoveMode(BattleState.mode)) return;
  c.moveForward = InputState(ACTION_UP) >= 1;
  c.moveBack = InputState(ACTION_DOWN) >= 1;
  c.moveLeft = InputState(ACTION_LEFT) >= 1;
  c.moveRight = InputState(ACTION_RIGHT) >= 1;
  // Turning steps only on the press (state 1), while zoom steps on every frame the action is held.
  if (InputState(4) == 1) c.turn = AngleNormalize(c.turn + kTurnStep);
  if (InputState(5) == 1) c.turn = AngleNormalize(c.turn - kTurnStep);
  if (InputState(6) >= 1 && c.zoom < 10) c.zoom++;
  if (InputState(7) >= 1 && c.zoom > 0) c.zoom--;
}

void CameraUpdate() {
  const int mode = BattleState.mode;
  // These modes leave the camera slot as it is: no drags, no easing, no view handed on.
  if (mode == MODE_CUT_IN || mode == MODE_MODAL || mode == MODE_SCENE) return;
  StartDrags(mode);
  CameraSlot* slot = CameraActive();
  CameraControlRecord& c = CameraControl;
  if (KeyMoveMode(mode)) {
    // The move step grows with zoom: 50 at zoom 0 and 100 at zoom 10.
    const float step = c.zoom * 5.0f + 50.0f;
    if (c.moveForward) MoveLookAt(slot->wantYaw, step);
    if (c.moveBack) MoveLookAt(slot->wantYaw + kPi, step);
    if (c.moveLeft) MoveLookAt(slot->wantYaw - kHalfPi, step);
    if (c.moveRight) MoveLookAt(slot->wantYaw + kHalfPi, step);
  }
  if (mode == MODE_TARGET || mode == MODE_SPECIAL_TARGET || mode == MODE_BUILD_SITE) {
    const int mx = MouseState.x, my = MouseState.y;
    // Outside the 120..680 by 90..510 box, the pointer pushes the view toward itself as seen from
    // the screen centre (400,300). The move is 0.6 of its distance beyond 200; a pointer at
    // (790,300) is 390 away and moves 114.
    if (mx < 120 || mx > 680 || my < 90 || my > 510) {
      float a, pitch, length;
      VectorToAngle(0.0f, 0.0f, 0.0f, static_cast<float>(mx - 400), 0.0f,
                    static_cast<float>(300 - my), &a, &pitch, &length);
      MoveLookAt(slot->yaw + a, (length - 200.0f) * 0.6f);
    }
  }
  // Modes whose view is set for them ease at 0.05 of the gap per frame, and the rest at 0.2.
  const bool slow = mode == MODE_COMMAND || mode == MODE_OPERATION || mode == MODE_STATUS ||
                    mode == MODE_ORGANIZE || mode == MODE_FORT_COMMAND || mode == MODE_MAP;
  const float rate = slow ? 0.05f : 0.2f;
  // The target is set before easing, so the slot moves toward this frame's wanted view;
  // CameraSlotView then passes the eased slot on.
  WantedView(slot, mode);
  slot->lookAt.x = ApproachRateMin(slot->lookAt.x, slot->wantLookAt.x, rate, 1.0f);
  slot->lookAt.y = ApproachRateMin(slot->lookAt.y, slot->wantLookAt.y, rate, 1.0f);
  slot->lookAt.z = ApproachRateMin(slot->lookAt.z, slot->wantLookAt.z, rate, 1.0f);
  slot->yaw = ApproachAngle(slot->yaw, slot->wantYaw, rate, 0.003141592f);
  slot->pitch = ApproachAngle(slot->pitch, slot->wantPitch, rate, 0.003141592f);
  // Any roll eases back to 0.
  slot->roll = ApproachAngle(slot->roll, 0.0f, rate, 0.01f);
  slot->dist = ApproachRateMin(slot->dist, slot->wantDist, rate, 1.0f);
  CameraSlotView(slot);
}

void CameraShakeSide(int strength) { ShakeRaise(&CameraActive()->shakeSide, strength); }
void CameraShakeVertical(int strength) { ShakeRaise(&CameraActive()->shakeVert, strength); }
void CameraShakeSideAt(int strength, float x, float y, float z) {
  CameraShakeSide(ShakeAt(strength, x, y, z));
}
void CameraShakeVerticalAt(int strength, float x, float y, float z) {
  CameraShakeVertical(ShakeAt(strength, x, y, z));
}

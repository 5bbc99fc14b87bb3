// The three camera slots, the shake that the camera updaters add to the eye,
// the view a slot gives, and the test that lets the world drawings skip what
// cannot be seen.

#include "battle/driver/battle_camera.h"

#include <cmath>

#include "platform/draw3d.h"
#include "shell/math_util.h"

CameraSlot CameraSlots[CAMERA_SLOTS];
CameraControlRecord CameraControl;

void CameraSlotInit(CameraSlot* slot) {
  slot->eye = Vec3{0, 0, 0};
  slot->lookAt = Vec3{0, 0, 100};
  slot->wantLookAt = Vec3{0, 0, 100};
  slot->yaw = slot->pitch = slot->roll = 0.0f;
  slot->dist = 600.0f;
  slot->wantYaw = slot->wantPitch = slot->wantRoll = 0.0f;
  slot->wantDist = 600.0f;
  slot->shakeSide = slot->shakeVert = 0;
}

void CameraInit() {
  for (CameraSlot& s : CameraSlots) CameraSlotInit(&s);
}

CameraSlot* CameraActive() {
  // Only set-up writes the index; a damaged one must not leave the table.
  int i = CameraControl.slot;
  return &CameraSlots[i >= 0 && i < CAMERA_SLOTS ? i : 0];
}

Vec3 CameraShakeOffset(CameraSlot* slot) {
  // Eight steps round a ring whose radius shrinks with the count left; the
  // remainder keeps the sign of the count, so a negative count gives no offset.
  static const int kRingX[8] = {1, 1, 1, 0, -1, -1, -1, 0};
  static const int kRingZ[8] = {1, 0, -1, -1, -1, 0, 1, 1};
  static const int kBob[8] = {2, 1, 0, -1, -2, -1, 0, 1};
  Vec3 offset{0, 0, 0};
  if (int s = slot->shakeSide; s != 0) {
    const int r = s % 8;
    if (r >= 0) {
      const float m = 1.5f * static_cast<float>(s);
      offset.x = m * static_cast<float>(kRingX[r]);
      offset.z = m * static_cast<float>(kRingZ[r]);
    }
    slot->shakeSide = static_cast<int32_t>(Approach(static_cast<float>(s), 0.0f, 1.0f));
  }
  if (int s = slot->shakeVert; s != 0) {
    const int r = s % 8;
    if (r >= 0) offset.y = static_cast<float>(s * kBob[r]);
    slot->shakeVert = static_cast<int32_t>(Approach(static_cast<float>(s), 0.0f, 1.0f));
  }
  return offset;
}

void CameraSlotView(CameraSlot* slot) {
  Vec3 back;
  AngleToVector(&back, slot->yaw, slot->pitch, slot->dist);
  slot->eye = Vec3{slot->lookAt.x - back.x, slot->lookAt.y - back.y, slot->lookAt.z - back.z};
  const Vec3 shake = CameraShakeOffset(slot);
  CameraSetView(slot->eye.x + shake.x, slot->eye.y + shake.y, slot->eye.z + shake.z, -slot->pitch,
                slot->yaw, slot->roll);
}

int WorldPosOnScreen(float x, float y, float z, float marginX, float marginY) {
  const Vec3 s = WorldToScreen(x, y, z);
  if (s.z < 0.98f) return 1;  // this near, anything may reach into the view
  // The projection puts points behind the eye beyond the far plane; they
  // count as near, like the points just in front of it.
  const Matrix view = CameraGetViewMatrix();
  const float eyeZ = x * view.m[0][2] + y * view.m[1][2] + z * view.m[2][2] + view.m[3][2];
  if (eyeZ <= 0.0f) return 1;
  if (s.z > 1.001f) return 0;
  return (-marginX < s.x && s.x < 800.0f + marginX && -marginY < s.y && s.y < 600.0f + marginY) ? 1
                                                                                                : 0;
}

int CameraSlotGlideTo(CameraSlot* slot, float x, float y, float z) {
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return 1;
  slot->wantLookAt = Vec3{x, y, z};
  float* look[3] = {&slot->lookAt.x, &slot->lookAt.y, &slot->lookAt.z};
  const float want[3] = {x, y, z};
  for (int a = 0; a < 3; a++) {
    // A look-at that is not a number could never arrive: it starts over at the point.
    if (!std::isfinite(*look[a])) *look[a] = want[a];
    const float before = *look[a];
    *look[a] = ApproachRateMin(*look[a], want[a], 0.2f, 30.0f);
    // Far out a step can be below the float's resolution: take the point.
    if (*look[a] == before) *look[a] = want[a];
  }
  slot->yaw = ApproachAngle(slot->yaw, slot->wantYaw, 0.2f, 0.0031416f);
  slot->pitch = ApproachAngle(slot->pitch, slot->wantPitch, 0.2f, 0.0031416f);
  slot->roll = ApproachAngle(slot->roll, 0.0f, 0.2f, 0.01f);
  slot->dist = ApproachRateMin(slot->dist, slot->wantDist, 0.2f, 1.0f);
  CameraSlotView(slot);
  return slot->lookAt.x == x && slot->lookAt.y == y && slot->lookAt.z == z ? 1 : 0;
}

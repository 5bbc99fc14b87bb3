// The battle cameras: three eased camera slots with their shakes, the
// player's camera steering over them, and the on-screen test of a point.
#pragma once

#include <cstdint>

#include "platform/draw3d.h"

constexpr int CAMERA_SLOTS = 3;

struct CameraSlot {
  Vec3 eye;  // derived each frame: lookAt - AngleToVector(yaw, pitch, dist)
  Vec3 lookAt;
  Vec3 wantLookAt;
  float yaw;    // about the vertical axis
  float pitch;  // negative looks down (the kit's view angle is its negation)
  float roll;   // eased back toward 0
  float dist;   // eye to lookAt
  float wantYaw, wantPitch;
  float wantRoll;  // where the scenes ease roll to; the player's camera keeps 0
  float wantDist;
  int32_t shakeSide;  // frames of sideways shake left, also its strength
  int32_t shakeVert;  // frames of vertical shake left, also its strength
};

// The player's steering of the battle camera.
struct CameraControlRecord {
  int32_t slot;  // the active CameraSlot; always 0 in battle
  Vec3 lookAt;   // y ignored in the free view (the ground is taken)
  float turn;    // view direction about the vertical axis, -pi..pi
  int32_t zoom;  // 0 nearest and flattest .. 10 farthest and steepest; 5 at set-up
  uint8_t moveForward, moveBack, moveLeft, moveRight;  // held this frame
};

extern CameraSlot CameraSlots[CAMERA_SLOTS];
extern CameraControlRecord CameraControl;

void CameraInit();
void CameraSlotInit(CameraSlot* slot);
// This frame's shake offset of the slot; steps both counters one toward 0.
Vec3 CameraShakeOffset(CameraSlot* slot);
// Puts the slot's eye behind its look-at by its angles and distance and sets
// the view from there, shaken by this frame's offset.
void CameraSlotView(CameraSlot* slot);
// One step of a scene camera gliding to look at (x, y, z) at its wanted
// angles and distance, its view set: 1 once the look-at is there (at once
// for a point that is not a number, which could never be reached), else 0.
int CameraSlotGlideTo(CameraSlot* slot, float x, float y, float z);
// 1 when a world point may be on screen under the current camera (points
// behind the eye count as on screen).
int WorldPosOnScreen(float x, float y, float z, float marginX, float marginY);
// The active slot.
CameraSlot* CameraActive();

// The player's camera control, once a frame from the battle update.
void CameraControlInit();
void CameraKeyInput();
void CameraUpdate();
void CameraShakeSide(int strength);
void CameraShakeVertical(int strength);
void CameraShakeSideAt(int strength, float x, float y, float z);
void CameraShakeVerticalAt(int strength, float x, float y, float z);
// The drag loops the camera control opens from inside the world update:
// pan with the decide action, turn and zoom with the cancel action, each in
// its own battle-view loop until the button is released. needsModifier: the
// target modes also need action 13 held.
void BattleCameraPan(int needsModifier);
void BattleCameraTurn(int needsModifier);

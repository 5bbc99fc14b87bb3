// Animation slots: the current and fading-out animation of a body part of a
// unit or squad, played by number or name with cross-fades, and the frames
// (joints) found by name.
#pragma once

#include <cstdint>

#include "platform/draw3d.h"

struct AnimState {
  int32_t anim;    // animation number in the model, -1 none
  int32_t attach;  // attach index of the model, -1 none
  uint8_t ease;  // 0: time runs at speed and jumps to loopTime at the end; 1: eases toward loopTime
  float time;
  float speed;     // time per frame, or the easing rate
  float loopTime;  // where the time jumps back to, or the easing target
  float blend;     // 0..1 handed to the model
  float
      blendSpeed;  // step by which the current animation's blend rises to 1; kept by AnimStateInit
};

void AnimStateInit(AnimState* state);
int MASetNum(int model, AnimState* cur, AnimState* prev, int anim, int ease, float speed,
             float loopTime, float blendSpeed);
int MASetName(int model, AnimState* cur, AnimState* prev, const char* name, int ease, float speed,
              float loopTime, float blendSpeed);
void MAUpdate(int model, AnimState* cur, AnimState* prev);
int MAReset(int model, AnimState* cur, AnimState* prev);
int MFGetNum(int model, const char* name);
Vec3 MFGetPos(int model, const char* name);
// Forgets the names looked up so far (their models are going); the unit
// table's reset and its deletion of the base models call it.
void AnimNameCacheClear();

// Target references: what an order, attack or special weapon points at (a
// point, a unit, a fort or an object by row), and the questions about it.
#pragma once

#include <cstdint>

#include "platform/draw3d.h"

enum : int {
  TARGET_NONE = 0,
  TARGET_POINT = 1,
  TARGET_UNIT = 2,
  TARGET_FORT = 3,
  TARGET_OBJECT = 4,
};

struct TargetRef {
  int32_t type;    // TARGET_*; any other value behaves as none
  Vec3 point;      // of a point target
  int32_t unit;    // UnitData row 0..100
  int32_t fort;    // fort row 0..10
  int32_t object;  // object row 0..100
};

void TargetClear(TargetRef* t);
void TargetSetPos(TargetRef* t, float x, float y, float z);
void TargetSetUnit(TargetRef* t, int index);
void TargetSetFort(TargetRef* t, int index);
void TargetSetObject(TargetRef* t, int index);
int TargetIsOn(const TargetRef* t);
Vec3 TargetGetPos(const TargetRef* t);
// Where an attack fired by the target starts (a unit's next muzzle).
Vec3 TargetGetAtkPos(const TargetRef* t);
float TargetGetDir(const TargetRef* t);
float TargetGetAng(const TargetRef* t);
int BlockLineOfSightTarget(float x, float y, float z, const TargetRef* target);
// 1 when the index field is in its range, else reported under name and 0.
int TargetCheckUnit(const TargetRef* t, const char* name);
int TargetCheckFort(const TargetRef* t, const char* name);
int TargetCheckObject(const TargetRef* t, const char* name);

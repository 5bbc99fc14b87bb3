/*
 * Builds and reads target references: either a point, or a row of the unit, fort or object table.
 * Each setter changes only the type and the one matching field, so the other fields keep old
 * values. Readers first check the row index against its table's count and report a bad index
 * through the error log. A row that is not live counts as absent, so positions fall back to the
 * origin and facings to 0.
 */
#include "battle/core/target_ref.h"

#include "battle/forts/battle_object.h"
#include "battle/forts/fort.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "shell/error_log.h"

namespace {

constexpr Vec3 kOrigin{0.0f, 0.0f, 0.0f};

// A row is live while its state is above 0; for forts the field is inUse.
bool UnitLive(int i) { return UnitData[i].state > 0; }
bool FortLive(int i) { return FortTable[i].inUse > 0; }
bool ObjectLive(int i) { return ObjectTable[i].state > 0; }

}  // namespace

void TargetClear(TargetRef* t) { *t = TargetRef{}; }

void TargetSetPos(TargetRef* t, float x, float y, float z) {
  t->type = TARGET_POINT;
  t->point = Vec3{x, y, z};
}

void TargetSetUnit(TargetRef* t, int index) {
  t->type = TARGET_UNIT;
  t->unit = index;
}

void TargetSetFort(TargetRef* t, int index) {
  t->type = TARGET_FORT;
  t->fort = index;
}

void TargetSetObject(TargetRef* t, int index) {
  t->type = TARGET_OBJECT;
  t->object = index;
}

// Gives 1 for an index in 0..UNIT_COUNT-1. Otherwise it reports the index with the caller's name
// and gives 0; the fort and object checks work the same way.
int TargetCheckUnit(const TargetRef* t, const char* name) {
  if (t->unit >= 0 && t->unit < UNIT_COUNT) return 1;
  ErrorReportFormat("%s 不正なユニット番号 %d", name, t->unit);
  return 0;
}

int TargetCheckFort(const TargetRef* t, const char* name) {
  if (t->fort >= 0 && t->fort < FORT_COUNT) return 1;
  ErrorReportFormat("%s 不正な拠点番号 %d", name, t->fort);
  return 0;
}

int TargetCheckObject(const TargetRef* t, const char* name) {
  if (t->object >= 0 && t->object < OBJECT_COUNT) return 1;
  ErrorReportFormat("%s 不正なオブジェクト番号 %d", name, t->object);
  return 0;
}

// A point is always on, and an unknown type never is. A row target is on only when its index
// passes the check and the row is live.
int TargetIsOn(const TargetRef* t) {
  switch (t->type) {
    case TARGET_POINT: return 1;
    case TARGET_UNIT: return TargetCheckUnit(t, "TargetIsOn") && UnitLive(t->unit) ? 1 : 0;
    case TARGET_FORT: return TargetCheckFort(t, "TargetIsOn") && FortLive(t->fort) ? 1 : 0;
    case TARGET_OBJECT: return TargetCheckObject(t, "TargetIsOn") && ObjectLive(t->object) ? 1 : 0;
    default: return 0;
  }
}

// The position of a target, or of the point its attacks start from.
static Vec3 TargetPosition(const TargetRef* t, const char* name, bool attackStart) {
  switch (t->type) {
    case TARGET_POINT: return t->point;
    case TARGET_UNIT:
      if (!TargetCheckUnit(t, name) || !UnitLive(t->unit)) return kOrigin;
      // Only units have a separate attack start, their muzzle. Forts and objects give the same
      // position for both readers.
      return attackStart ? UnitMuzzlePos(&UnitData[t->unit]) : UnitData[t->unit].body.pos;
    case TARGET_FORT:
      if (!TargetCheckFort(t, name) || !FortLive(t->fort)) return kOrigin;
      return FortTable[t->fort].pos;
    case TARGET_OBJECT:
      if (!TargetCheckObject(t, name) || !ObjectLive(t->object)) return kOrigin;
      return ObjectTable[t->object].pos;
    default: return kOrigin;
  }
}

Vec3 TargetGetPos(const TargetRef* t) { return TargetPosition(t, "TargetGetPos", false); }

Vec3 TargetGetAtkPos(const TargetRef* t) { return TargetPosition(t, "TargetGetAtkPos", true); }

float TargetGetDir(const TargetRef* t) {
  switch (t->type) {
    case TARGET_UNIT:
      if (!TargetCheckUnit(t, "TargetGetDir") || !UnitLive(t->unit)) return 0.0f;
      return UnitData[t->unit].facing;
    case TARGET_OBJECT:
      if (!TargetCheckObject(t, "TargetGetDir") || !ObjectLive(t->object)) return 0.0f;
      return ObjectTable[t->object].dir;
    default: return 0.0f;  // points, forts and nothing have no facing here
  }
}

// Does nothing but report a bad unit index, and gives 0 for every type.
float TargetGetAng(const TargetRef* t) {
  if (t->type == TARGET_UNIT) TargetCheckUnit(t, "TargetGetAng");
  return 0.0f;
}

// A target that is off gives 1 without any walk. Otherwise the walk runs to the target's position,
// with the last argument 0 only for forts.
int BlockLineOfSightTarget(float x, float y, float z, const TargetRef* target) {
  if (!TargetIsOn(target)) return 1;
  Vec3 end = TargetGetPos(target);
  return BlockLineOfSightWalk(x, y, z, end.x, end.y, end.z, target->type == TARGET_FORT ? 0 : 1);
}

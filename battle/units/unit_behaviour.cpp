// The order generator of the units the player does not steer. A unit looks
// around only on its own frame (frame counter modulo 101 equal to its row),
// so one frame pays for about one unit's search over every unit, fort and
// object; the cheap square test along X and Z comes before the line-of-sight
// walks.

#include "battle/units/unit_behaviour.h"

#include <cmath>

#include "battle/core/battle_state.h"
#include "battle/forts/battle_object.h"
#include "battle/forts/fort.h"
#include "battle/specials/special_weapon.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "battle/units/unit_order.h"
#include "shell/battle_tables.h"
#include "shell/math_util.h"

namespace {

constexpr int kSearchPeriod = 101;  // frames between two searches of one unit
constexpr float kReach = 2000.0f;   // half side of the square a unit looks into
constexpr int kSpecialSlots = 3;

int OwnFrame(const UnitDataRecord* unit) {
  return BattleState.frame % kSearchPeriod == unit->index;
}

int Near(const Vec3& a, const Vec3& b) {
  return AbsValue(a.x - b.x) < kReach && AbsValue(a.z - b.z) < kReach;
}

float Distance(const Vec3& a, const Vec3& b) {
  const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

int Sees(const Vec3& from, const Vec3& to) {
  return BlockLineOfSight(from.x, from.y, from.z, to.x, to.y, to.z) == 1;
}

int SeesTarget(const Vec3& from, const TargetRef& target) {
  return BlockLineOfSightTarget(from.x, from.y, from.z, &target) == 1;
}

// The enemy candidates one search looks at, in their order: units 0..100,
// forts 0..10, objects 0..100. fullSight also asks the line toward the unit
// as a target (the search does, the retarget does not).
struct Candidate {
  TargetRef target;
  Vec3 pos;
};

int UnitPasses(const UnitDataRecord* unit, int row, int fullSight, Candidate* out) {
  const UnitDataRecord& other = UnitData[row];
  if (other.state < 1 || other.hp <= 0.0f || other.side == unit->side) return 0;
  if (other.effectTimers[EFFECT_STEALTH] > 0) return 0;
  const Vec3 from = unit->body.pos;
  if (!Near(from, other.body.pos) || !Sees(from, other.body.pos)) return 0;
  TargetRef t{};
  TargetSetUnit(&t, row);
  if (fullSight && !SeesTarget(from, t)) return 0;
  *out = Candidate{t, other.body.pos};
  return 1;
}

int FortPasses(const UnitDataRecord* unit, int row, Candidate* out) {
  const FortRecord& fort = FortTable[row];
  if (fort.inUse <= 0 || fort.hp <= 0.0f || fort.side == unit->side) return 0;
  if (!Near(unit->body.pos, fort.pos)) return 0;
  TargetRef t{};
  TargetSetFort(&t, row);
  if (!SeesTarget(unit->body.pos, t)) return 0;
  *out = Candidate{t, fort.pos};
  return 1;
}

int ObjectPasses(const UnitDataRecord* unit, int row, Candidate* out) {
  const ObjectRecord& object = ObjectTable[row];
  if (object.state < 1 || object.hp <= 0.0f || object.active != 1 || object.side == unit->side)
    return 0;
  const Vec3 from = unit->body.pos;
  if (!Near(from, object.pos) || !Sees(from, object.pos)) return 0;
  TargetRef t{};
  TargetSetObject(&t, row);
  if (!SeesTarget(from, t)) return 0;
  *out = Candidate{t, object.pos};
  return 1;
}

// Calls visit on every passing candidate in order until it returns 1.
template <typename Visit>
void ForEachEnemy(const UnitDataRecord* unit, int fullSight, Visit visit) {
  Candidate c;
  for (int i = 0; i < UNIT_COUNT; i++)
    if (UnitPasses(unit, i, fullSight, &c) && visit(c)) return;
  for (int i = 0; i < FORT_COUNT; i++)
    if (FortPasses(unit, i, &c) && visit(c)) return;
  for (int i = 0; i < OBJECT_COUNT; i++)
    if (ObjectPasses(unit, i, &c) && visit(c)) return;
}

// A row outside its table counts as no target, without a report: the order
// that carried it is reported and dropped by the order check.
int RowInTable(const TargetRef& t) {
  switch (t.type) {
    case TARGET_UNIT: return t.unit >= 0 && t.unit < UNIT_COUNT;
    case TARGET_FORT: return t.fort >= 0 && t.fort < FORT_COUNT;
    case TARGET_OBJECT: return t.object >= 0 && t.object < OBJECT_COUNT;
    default: return 1;
  }
}

// The unit type's special weapons that may fire now, fired in column order.
void FireSpecials(UnitDataRecord* unit) {
  unit->specialTarget = unit->attackTarget;
  const int row = unit->statusRow;
  if (row < 0 || row >= UNIT_STATUS_COUNT) return;
  for (int k = 0; k < kSpecialSlots; k++) {
    const int number = UnitStatus[row].specials[k];
    if (number < 0 || number >= SPECIAL_STATUS_COUNT) continue;  // -1: the slot holds none
    if (SpecialUsable(unit, number) == 1) {
      unit->special = number;
      UnitSpecial(unit);
    }
  }
}

}  // namespace

int UnitSearchEnemy(UnitDataRecord* unit) {
  if (!OwnFrame(unit)) return 0;
  int found = 0;
  ForEachEnemy(unit, 1, [&](const Candidate& c) {
    UnitOrderSetAttack(unit, c.target);
    found = 1;
    return 1;
  });
  return found;
}

int UnitAttackRetarget(UnitDataRecord* unit) {
  if (!OwnFrame(unit) || unit->orders[0].kind != ORDER_ATTACK) return 0;
  float best = kReach;
  const TargetRef& current = unit->attackTarget;
  if (RowInTable(current) && TargetIsOn(&current) == 1)
    best = Distance(unit->body.pos, TargetGetPos(&current));
  int turned = 0;
  TargetRef* slot = &unit->orders[0].target;
  ForEachEnemy(unit, 0, [&](const Candidate& c) {
    const float d = Distance(unit->body.pos, c.pos);
    if (d < best) {
      best = d;
      switch (c.target.type) {
        case TARGET_UNIT: TargetSetUnit(slot, c.target.unit); break;
        case TARGET_FORT: TargetSetFort(slot, c.target.fort); break;
        default: TargetSetObject(slot, c.target.object); break;
      }
      turned = 1;
    }
    return 0;
  });
  return turned;
}

int UnitIdleStep(UnitDataRecord* unit) {
  if (!OwnFrame(unit)) return 0;
  for (int i = 0; i < FORT_COUNT; i++) {
    const FortRecord& fort = FortTable[i];
    if (fort.inUse > 0 && fort.side == unit->side && Near(unit->body.pos, fort.pos)) {
      UnitOrderClearAll(unit);
      UnitOrderAddFort(unit, i);
      return 1;
    }
  }
  return UnitSearchEnemy(unit);
}

int UnitOrderStep(UnitDataRecord* unit) {
  const int type = unit->aiType;
  if (type == AI_ROAM || type == AI_AMBUSH || type == AI_INVADE) FireSpecials(unit);
  switch (type) {
    case AI_ROAM:
      switch (unit->orders[0].kind) {
        case ORDER_NONE: return UnitIdleStep(unit);
        case ORDER_MOVE:
          return UnitSearchEnemy(unit);  // an enemy found stands in front of the move
        case ORDER_ATTACK: return UnitAttackRetarget(unit);
        case ORDER_WAIT:
          return UnitOrderDelete(unit, 0);  // a wait left over from an ambush ends at once
        default:
          return 0;  // forts, organizing, specials, building and objects are the driver's work
      }
    case AI_AMBUSH:
      if (unit->orders[0].kind != ORDER_WAIT) {
        UnitOrderSetWait(unit);
        return 0;
      }
      if (UnitSearchEnemy(unit)) {
        unit->aiType = AI_ROAM;  // the attack now stands in front of the wait
        return 1;
      }
      return 0;
    case AI_INVADE:
      if (unit->orders[0].kind == ORDER_NONE) unit->aiType = AI_ROAM;
      return 0;
    default: return 0;  // fleeing units (and unknown types) make no orders
  }
}

// A unit's values, computed on every call so that a squad that joins or
// dies and a timer that runs out change them at once. Everything is single
// precision and stored after each step, the timer factors in a fixed order,
// so a value comes out the same on every machine and in every replay.

#include "battle/units/unit_values.h"

#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "shell/battle_tables.h"

namespace {

enum Bonus { BONUS_ATTACK, BONUS_DEFENCE, BONUS_MOVE, BONUS_RANGE, BONUS_SIGHT, BONUS_BUILD };

constexpr float kSightAll = 128.0f;  // map cells: the whole map

// The unit's type. A row outside the table (only a damaged record has one)
// reads as row 0, the type a cleared unit names.
const UnitStatusRecord& TypeOf(const UnitDataRecord* unit) {
  const int row = unit->statusRow;
  return UnitStatus[row >= 0 && row < UNIT_STATUS_COUNT ? row : 0];
}

int Runs(const UnitDataRecord* unit, int timer) { return unit->effectTimers[timer] > 0; }

// The squad type of a live squad, or null for a free slot and for a squad
// whose row lies outside the infantry table (it adds nothing).
const InfantryStatusRecord* SquadType(const InfantryData& squad) {
  if (squad.state <= 0) return nullptr;
  if (squad.statusRow < 0 || squad.statusRow >= INFANTRY_STATUS_COUNT) return nullptr;
  return &InfantryStatus[squad.statusRow];
}

// 1 + the live squads' bonuses, added up in slot order.
float Factor(const UnitDataRecord* unit, Bonus bonus) {
  float f = 1.0f;
  for (const InfantryData& squad : unit->infantry)
    if (const InfantryStatusRecord* s = SquadType(squad)) f += s->bonus[bonus];
  return f;
}

float Scaled(float column, const UnitDataRecord* unit, Bonus bonus) {
  return column * Factor(unit, bonus);
}

}  // namespace

float UnitGetHpMax(const UnitDataRecord* unit) {
  float v = TypeOf(unit).hp;
  if (Runs(unit, EFFECT_HP_UP)) v = v * 1.5f;
  return v;
}

float UnitGetAttack(const UnitDataRecord* unit) {
  float v = Scaled(TypeOf(unit).attack, unit, BONUS_ATTACK);
  if (Runs(unit, EFFECT_ATTACK_UP)) v = v * 1.5f;
  if (Runs(unit, EFFECT_ATTACK_DOWN)) v = v * 0.9f;
  if (Runs(unit, EFFECT_SNIPE)) v = v * 1.2f;
  return v;
}

float UnitGetDefence(const UnitDataRecord* unit) {
  float v = Scaled(TypeOf(unit).defence, unit, BONUS_DEFENCE);
  if (Runs(unit, EFFECT_DEFENCE_UP)) v = v * 1.5f;
  if (Runs(unit, EFFECT_DEFENCE_UP2)) v = v * 2.0f;
  if (Runs(unit, EFFECT_DEFENCE_DOWN)) v = v * 0.95f;
  if (Runs(unit, EFFECT_DEFENCE_DOWN2)) v = v * 0.5f;
  return v;
}

float UnitGetMove(const UnitDataRecord* unit) {
  float v = Scaled(TypeOf(unit).move, unit, BONUS_MOVE);
  if (Runs(unit, EFFECT_MOVE_UP)) v = v * 1.5f;
  if (Runs(unit, EFFECT_MOVE_DOWN)) v = v * 0.85f;
  if (Runs(unit, EFFECT_STEALTH)) v = v * 1.5f;
  return v;
}

float UnitGetRange(const UnitDataRecord* unit) {
  float v = Scaled(TypeOf(unit).range, unit, BONUS_RANGE);
  if (Runs(unit, EFFECT_SNIPE)) v = v * 1.5f;
  return v;
}

float UnitGetSight(const UnitDataRecord* unit) {
  if (Runs(unit, EFFECT_SIGHT_ALL)) return kSightAll;
  float v = Scaled(TypeOf(unit).sight, unit, BONUS_SIGHT);
  if (Runs(unit, EFFECT_SNIPE)) v = v * 1.5f;
  return v;
}

float UnitGetBuild(const UnitDataRecord* unit) {
  return Scaled(TypeOf(unit).build, unit, BONUS_BUILD);
}

float UnitGetGroundRate(const UnitDataRecord* unit) {
  const Vec3 p = unit->body.pos;
  const int k = BlockGroundKind(p.x, p.y, p.z);
  if (k < 0 || k >= GROUND_KIND_COUNT) return 1.0f;
  float v = TypeOf(unit).groundRate[k];
  for (const InfantryData& squad : unit->infantry)
    if (const InfantryStatusRecord* s = SquadType(squad)) v += s->groundBonus[k];
  return v;
}

float UnitGetKindRate(const UnitDataRecord* unit, int kind) {
  if (kind < 0 || kind >= TARGET_KIND_COUNT) return 1.0f;
  float v = TypeOf(unit).kindRate[kind];
  for (const InfantryData& squad : unit->infantry)
    if (const InfantryStatusRecord* s = SquadType(squad)) v += s->kindBonus[kind];
  return v;
}

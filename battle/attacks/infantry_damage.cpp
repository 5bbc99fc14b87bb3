// Which squad an attack on a unit hits (the low slots, nearest the front,
// most often) and how much of the attack it takes: the same flank, height,
// kind and defence factors as a hit on the unit itself.

#include "battle/attacks/attack.h"
#include "battle/core/target_ref.h"
#include "battle/infantry/infantry.h"
#include "battle/units/unit.h"
#include "battle/units/unit_values.h"
#include "platform/random.h"
#include "shell/battle_tables.h"
#include "shell/math_util.h"

// Each squad with state above 0 adds its slot number plus one, so live squads in slots 0, 1 and 2
// give 1+2+3 = 6. A null unit or one with no live squad gives 0, which the pickers read as nothing
// to hit.
int InfantryHitWeight(const UnitDataRecord* unit) {
  if (!unit) return 0;
  int s = 0;
  for (int i = 0; i < UNIT_SQUADS; i++) s += unit->infantry[i].state > 0 ? i + 1 : 0;
  return s;
}

// The scan runs from the top slot down, and k counts the live squads met so far. The k-th live
// squad from the top takes r when r is at least s - k(k+1)/2, so lower slots get wider bands. With
// slots 0..2 live, s = 6: r of 5 or more picks slot 2, 3..4 picks slot 1, and 0..2 picks slot 0.
int InfantryPickHitAt(const UnitDataRecord* unit, int r) {
  const int s = InfantryHitWeight(unit);
  if (s == 0) return -1;
  int k = 0, lowest = -1;
  for (int i = UNIT_SQUADS - 1; i >= 0; i--) {
    if (unit->infantry[i].state <= 0) continue;
    k++;
    if (r >= s - k * (k + 1) / 2) return i;
    lowest = i;
  }
  // An r under every threshold falls through to the lowest live slot. For example, live slots 0
  // and 2 give s = 4, and r = 0 returns slot 0.
  return lowest;
}

int InfantryPickHit(const UnitDataRecord* unit) {
  const int s = InfantryHitWeight(unit);
  if (s == 0) return -1;
  return InfantryPickHitAt(unit, RandomUpTo(s));
}

// A null unit or attack, or a unit with no live squad, returns HIT_NONE and changes nothing.
int InfantryDamage(UnitDataRecord* unit, AtkDataRecord* attack) {
  if (!unit || !attack) return HIT_NONE;
  const int slot = InfantryPickHit(unit);
  if (slot < 0) return HIT_NONE;
  InfantryData& squad = unit->infantry[slot];

  const TargetRef& shooter = attack->shooter;
  const bool shooterOn = TargetIsOn(&shooter) == 1;
  const UnitDataRecord* shooterUnit =
      shooterOn && shooter.type == TARGET_UNIT ? &UnitData[shooter.unit] : nullptr;
  float dmg = attack->damage;
  if (shooterOn) {
    const bool boosted = shooterUnit && shooterUnit->effectTimers[EFFECT_STEALTH] > 0;
    const Vec3 at = unit->body.pos;
    const Vec3 from = TargetGetPos(&shooter);
    float yaw = 0;
    VectorToAngle(at.x, at.y, at.z, from.x, from.y, from.z, &yaw, nullptr, nullptr);
    // Hits from the flank and the rear do more.
    const float a = AbsValue(AngleDiff(unit->facing, yaw));
    // The flank factor grows with the angle between the unit's facing and the way to the shooter.
    // An angle of 1.0 adds 17%, or 34% when the shooter is under stealth.
    dmg = dmg * (a * (boosted ? 0.34f : 0.17f) + 1.0f);
    const float h = from.y - at.y;
    // A shooter 100 above the unit gives 1 + 100*0.01*0.1 = 1.1, or 1.2 boosted. The factor is
    // clamped to 0..3.
    dmg = dmg * ClampValue(0.0f, h * 0.01f * (boosted ? 0.2f : 0.1f) + 1.0f, 3.0f);
  }
  float def = UnitGetDefence(unit) * 0.3f * UnitGetGroundRate(unit);
  if (shooterUnit) {
    const int row = shooterUnit->statusRow;
    const int legs = UnitStatus[row >= 0 && row < UNIT_STATUS_COUNT ? row : 0].legKind;
    // The shooter's rate is always taken against LEG_INFANTRY, since the one hit is a squad. The
    // squad's defence instead uses the unit's rate against the shooter's leg kind.
    dmg = dmg * UnitGetKindRate(shooterUnit, LEG_INFANTRY);
    def = def * UnitGetKindRate(unit, legs);
  }
  const float loss = MaxValue(dmg - def, 0.0f);
  // With noDamage set, hp and flash stay as they are. The result still comes from the computed
  // loss, so HIT_DAMAGED can be returned with no hp lost.
  if (attack->noDamage == 0) {
    squad.hp = MaxValue(squad.hp - loss, 0.0f);
    squad.hitFlash = 3;
  }
  if (squad.hp <= 0.0f) return HIT_DESTROYED;
  return loss == 0.0f ? HIT_NO_DAMAGE : HIT_DAMAGED;
}

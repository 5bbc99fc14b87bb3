// How an attack hurts a unit (its reaction and push, the damage by the
// shooter's angle, height and stealth against the unit's defence on its
// ground and the rates between their leg kinds, the pilots' voices and the
// shooter's morale for a kill), and how a unit and its squads are repaired.

#include "battle/attacks/attack.h"
#include "battle/core/battle_state.h"
#include "battle/effects/effect_presets.h"
#include "battle/mission/battle_sound.h"
#include "battle/units/unit.h"
#include "battle/units/unit_timer.h"
#include "battle/units/unit_values.h"
#include "shell/battle_tables.h"
#include "shell/math_util.h"

namespace {

constexpr float kFlankRate = 0.17f;
constexpr float kHeightRate = 0.1f;
constexpr float kDefenceRate = 0.3f;
constexpr float kLowHp = 0.3f;
// The unit's hit flash is 60, while a squad's is 3 (see the infantry damage code).
constexpr int kHitFlash = 60;
constexpr int kKillMorale = 20;
constexpr int kGlow = 100;

const ColorF kRepairColour{0.5f, 1.0f, 0.5f, 1.0f};

// The leg kind of a unit's type; a row outside the table reads as row 0.
int LegKind(const UnitDataRecord* u) {
  const int row = u->statusRow;
  return UnitStatus[row >= 0 && row < UNIT_STATUS_COUNT ? row : 0].legKind;
}

// A pilot below 1 means the unit has no voice character, so nothing is played.
void Say(const UnitDataRecord* u, int voice) {
  if (u->pilot >= 1) VoicePlay(u->pilot, voice);
}

// Morale is capped at 100: 95 + 20 gives 100. Morale already at 100 or more is left as it is.
void MoraleAdd(UnitDataRecord* u, int n) {
  if (u->morale < 100) u->morale = u->morale + n < 100 ? u->morale + n : 100;
}

}  // namespace

int UnitDamage(UnitDataRecord* u, AtkDataRecord* a) {
  // The push is worked out first because the reaction below copies a->push into the unit's
  // velocity. Most push types also rewrite the attack's pushYaw.
  AtkGetPushVector(a, u->body.pos.x, u->body.pos.y, u->body.pos.z, u->facing);
  // Reaction 1 staggers the unit and 2 knocks it down. Any other value leaves its state and
  // velocity alone.
  if (a->reaction == 1 || a->reaction == 2) {
    u->state = a->reaction == 1 ? UNIT_STAGGER : UNIT_KNOCKED;
    u->body.vel = a->push;
    u->body.contactY = 0;
  }

  const bool byUnit = a->shooter.type == TARGET_UNIT && TargetIsOn(&a->shooter);
  const UnitDataRecord* shooter = byUnit ? &UnitData[a->shooter.unit] : nullptr;
  float d = a->damage;
  // The angle and height factors apply for any shooter that is on, but the stealth doubling and
  // kind rates only apply when the shooter is a unit.
  if (TargetIsOn(&a->shooter)) {
    const bool strong = shooter && shooter->effectTimers[EFFECT_STEALTH] > 0;
    const Vec3 s = TargetGetPos(&a->shooter);
    const Vec3 p = u->body.pos;
    float yaw = 0, pitch = 0, dist = 0;
    VectorToAngle(p.x, p.y, p.z, s.x, s.y, s.z, &yaw, &pitch, &dist);
    const float flank = AbsValue(AngleDiff(u->facing, yaw));
    d = d * (1.0f + flank * kFlankRate * (strong ? 2.0f : 1.0f));
    const float h = s.y - p.y;
    d = d * ClampValue(0.0f, 1.0f + h * 0.01f * kHeightRate * (strong ? 2.0f : 1.0f), 3.0f);
  }
  float e = UnitGetDefence(u) * kDefenceRate * UnitGetGroundRate(u);
  if (shooter) {
    d = d * UnitGetKindRate(shooter, LegKind(u));
    e = e * UnitGetKindRate(u, LegKind(shooter));
  }
  const float loss = d - e > 0 ? d - e : 0.0f;

  // The hp before the hit lets each threshold below fire only on the hit that crosses it.
  const float before = u->hp;
  if (!a->noDamage) {
    u->hp = u->hp - loss > 0 ? u->hp - loss : 0.0f;
    u->hitFlash = kHitFlash;
    MoraleAdd(u, 1);
  }

  const float low = kLowHp * u->hpMax;
  if (!a->noDamage && BattleState.mode == MODE_OPERATION &&
      PendingCommand.operation.index == u->index)
    Say(u, 13);
  // With hpMax 100 the line is at 30: a hit from 35 to 25 plays voice 8, and a later hit from 25
  // to 20 does not.
  if (u->hp < low && !(before < low)) Say(u, 8);
  // Only the hit that takes hp from above 0 down to 0 counts as a kill. Later hits on a unit at 0
  // still return HIT_DESTROYED, but give no voice and no morale.
  const bool killed = u->hp <= 0 && before > 0;
  if (killed) Say(u, 9);
  if (killed && shooter) {
    UnitDataRecord* killer = &UnitData[a->shooter.unit];
    MoraleAdd(killer, kKillMorale);
    Say(killer, 5);
  }

  if (u->hp <= 0) return HIT_DESTROYED;
  return loss == 0 ? HIT_NO_DAMAGE : HIT_DAMAGED;
}

void UnitRepair(UnitDataRecord* u, float rate) {
  if (u->hp < u->hpMax) {
    u->repairGlow = kGlow;
    // hp steps toward hpMax by hpMax*rate, so rate 0.1 with hpMax 200 adds up to 20 per call.
    u->hp = Approach(u->hp, u->hpMax, u->hpMax * rate);
    const Vec3 p = u->body.pos;
    for (int i = 0; i < 3; i++) {
      Vec3 r;
      RandVector(&r, u->body.half.y);
      EffectRepair(p.x + r.x, p.y + r.y, p.z + r.z, kRepairColour);
    }
    SEPlayPos(41, p.x, p.y, p.z);
  }
  // Squads are mended even when the unit's own hp is full, with no effect or sound. Squads with
  // state 0 or below are not brought back.
  for (InfantryData& squad : u->infantry) {
    if (squad.state <= 0 || squad.hp >= squad.hpMax) continue;
    squad.repairGlow = kGlow;
    squad.hp = Approach(squad.hp, squad.hpMax, squad.hpMax * rate);
  }
}

// A unit's main weapon: the cycle of aiming, a burst of shots at fixed
// intervals (only the first of a burst hurts, the rest are for show), the
// reload or, when the controller asked for it, the next burst at once; the
// shot itself from a muzzle, and the melee strike.

#include "battle/attacks/attack.h"
#include "battle/core/battle_state.h"
#include "battle/effects/effect_presets.h"
#include "battle/mission/battle_sound.h"
#include "battle/units/unit.h"
#include "battle/units/unit_state.h"
#include "battle/units/unit_values.h"
#include "shell/battle_tables.h"
#include "shell/math_util.h"

namespace {

constexpr float kShotSpeed = 60.0f;
constexpr float kShotSpread = 0.01f;
constexpr float kMeleeReach = 100.0f;
constexpr float kMeleePitch = 0.785398f;
constexpr float kMeleePush = 18.0f;
constexpr float kMeleeDamage = 5.0f;

bool CanFire(int s) {
  return s == UNIT_STAND || s == UNIT_WALK || s == UNIT_BACK || s == UNIT_DETOUR_A ||
         s == UNIT_DETOUR_B;
}

// One shot of the burst by the unit's firing layout.
void Volley(UnitDataRecord* u, int noDamage) {
  switch (UnitTypeOf(u).fireMode) {
    case FIRE_BOTH:
      UnitFire(u, 0, noDamage);
      UnitFire(u, 1, 0);
      break;
    case FIRE_ALTERNATE:
      if (u->fireToggle == 0) {
        UnitFire(u, 0, noDamage);
        u->fireToggle = 1;
      } else {
        UnitFire(u, 1, noDamage);
        u->fireToggle = 0;
      }
      break;
    default: UnitFire(u, 0, noDamage); break;
  }
}

void Burst(UnitDataRecord* u, const UnitParam& p) {
  // A burst begun under other timings (the player took or gave up control
  // in the middle of it) has d below 0 until it ends: no shot then.
  const int d = p.fireTime - u->actionTimer;
  if (d >= 0 && p.shotInterval > 0 && d / p.shotInterval < p.shots && d % p.shotInterval == 0)
    Volley(u, u->actionTimer == p.fireTime ? 0 : 1);
  if (u->actionTimer != 0) return;
  if (u->action == ACTION_FIRE) {
    u->action = ACTION_RELOAD;
    u->actionTimer = p.reloadTime;
  } else {
    u->action = ACTION_FIRE;
    u->actionTimer = p.fireTime + 1;
  }
}

}  // namespace

void UnitWeaponStep(UnitDataRecord* u, const UnitParam* p) {
  if (!CanFire(u->state)) {
    u->action = ACTION_IDLE;
    u->actionTimer = 0;
    return;
  }
  switch (u->action) {
    case ACTION_AIM:
      if (u->actionTimer == 0) {
        u->action = ACTION_FIRE;
        u->actionTimer = p->fireTime + 1;  // the first shot comes on the next step
      }
      break;
    case ACTION_FIRE:
    case ACTION_FIRE_AGAIN: Burst(u, *p); break;
    case ACTION_RELOAD:
      if (u->actionTimer == 0) u->action = ACTION_IDLE;
      break;
    default:
      u->action = ACTION_IDLE;
      u->actionTimer = 0;
      break;
  }
}

void UnitFire(UnitDataRecord* u, int m, int noDamage) {
  if (m < 0 || m > 1) return;
  const bool cannon = UnitTypeOf(u).weaponKind == WEAPON_CANNON;
  AtkDataRecord* a = cannon ? AtkSetCannon() : AtkSetMachinegun();
  if (!a) return;  // the table is full (reported); no shot, no flash
  const Vec3 muzzle = u->muzzle[m];
  AtkSetPos(a, muzzle.x, muzzle.y, muzzle.z, u->facing, 0.0f);
  AtkSetAim(a, &u->attackTarget, kShotSpeed, kShotSpread);
  TargetSetUnit(&a->shooter, u->index);
  a->side = u->side;
  a->damage = UnitGetAttack(u) * UnitGetGroundRate(u);
  a->noDamage = static_cast<uint8_t>(BattleState.mode == MODE_MODAL ? 1 : noDamage != 0);
  MAReset(u->model, &u->upperAnim, &u->upperAnimPrev);
  const Vec3 at = a->body.pos;
  const Vec3 base = u->muzzleBase[m];
  if (cannon) {
    EffectMuzzleFlashLarge(at.x, at.y, at.z, a->yaw, 0.0f);
    EffectCartridge(base.x, base.y, base.z, 0.2f, u->facing, 0.0f);
    SEPlayPos(33, at.x, at.y, at.z);
  } else {
    EffectMuzzleFlash(at.x, at.y, at.z, a->yaw, 0.0f);
    EffectCartridge(base.x, base.y, base.z, 0.1f, u->facing, 0.0f);
    SEPlayPos(32, at.x, at.y, at.z);
  }
}

void UnitMelee(UnitDataRecord* u) {
  AtkDataRecord* a = AtkSetMelee();
  if (!a) return;
  Vec3 ahead;
  AngleToVector(&ahead, u->facing, 0.0f, kMeleeReach);
  const Vec3 at{u->body.pos.x + ahead.x, u->body.pos.y + ahead.y, u->body.pos.z + ahead.z};
  AtkSetPos(a, at.x, at.y, at.z, u->facing, kMeleePitch);
  a->pushYaw = u->facing;
  a->pushPitch = kMeleePitch;
  a->pushPower = kMeleePush;
  TargetSetUnit(&a->shooter, u->index);
  a->side = u->side;
  a->damage = UnitGetAttack(u) * kMeleeDamage;
  a->noDamage = static_cast<uint8_t>(BattleState.mode == MODE_MODAL ? 1 : 0);
  SEPlayPos(1, at.x, at.y, at.z);
}

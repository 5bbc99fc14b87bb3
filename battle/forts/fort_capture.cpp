// What attacks and units do to a fort: damage that ends in a change of
// side, the player's first capture with its scene, card, morale and
// rewards, and repair by the units of its side.

#include "battle/attacks/attack.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/target_ref.h"
#include "battle/effects/effect_presets.h"
#include "battle/forts/fort.h"
#include "battle/mission/battle_clock.h"
#include "battle/mission/battle_sound.h"
#include "battle/units/unit.h"
#include "battle/units/unit_values.h"
#include "shell/math_util.h"

namespace {

constexpr int kHitFlashFrames = 60;
constexpr int kRepairGlowFrames = 100;
constexpr int kCaptureVoice = 6;
constexpr int kStructureKind = 4;  // the target kind of forts and objects
constexpr ColorF kRepairColour{0.5f, 1.0f, 0.5f, 1.0f};

// The shooting unit of an attack, or null.
UnitDataRecord* ShooterUnit(const AtkDataRecord* attack) {
  if (attack->shooter.type != TARGET_UNIT || !TargetIsOn(&attack->shooter)) return nullptr;
  return &UnitData[attack->shooter.unit];
}

}  // namespace

int FortDamage(FortRecord* fort, AtkDataRecord* attack) {
  FortHpMaxCheck(fort, "FortDamage");
  if (fort->hp <= 0.0f) return HIT_NONE;
  UnitDataRecord* shooter = ShooterUnit(attack);
  float power = attack->damage;
  if (shooter != nullptr) power *= UnitGetKindRate(shooter, kStructureKind);
  power = MaxValue(power, 0.0f);
  if (!attack->noDamage) {
    fort->hp = Approach(fort->hp, 0.0f, power);
    fort->hitFlash = kHitFlashFrames;
  }
  if (fort->hp > 0.0f) return HIT_DAMAGED;
  if (shooter != nullptr && shooter->pilot >= 1) VoicePlay(shooter->pilot, kCaptureVoice);
  // The capture gives the fort a quarter of its durability at once: the
  // result says it fell to this attack.
  FortCapture(fort, attack->side);
  return HIT_DESTROYED;
}

void FortCapture(FortRecord* fort, int side) {
  fort->side = side;
  fort->hp = fort->hpMax * 0.25f;
  if (side == 1 && !fort->capturedOnce) {
    // Marked first: nothing the scene or the card runs can start them again.
    fort->capturedOnce = 1;
    const Vec3 p = fort->pos;
    FortCameraScene(p.x, p.y, p.z);
    BattleHooks.cardControl();
    for (UnitDataRecord& u : UnitData) {
      if (u.state > 0 && u.side == 1) {
        u.morale = static_cast<int32_t>(Approach(static_cast<float>(u.morale), 100.0f, 30.0f));
      }
    }
  }
  if (side == 1) {
    // Paid once: a reward is cleared when it is paid.
    if (fort->captureFunds > 0) {
      CreditAdd(fort->captureFunds);
      fort->captureFunds = 0;
    }
    if (fort->captureSoldiers > 0) {
      SoldierAdd(fort->captureSoldiers);
      fort->captureSoldiers = 0;
    }
    if (fort->captureMedals > 0) {
      MedalAdd(fort->captureMedals);
      fort->captureMedals = 0;
    }
  }
  for (int d = 0; d < FORT_DOCKS; d++) {
    fort->dockUnitType[d] = -1;
    fort->dockProgress[d] = 0.0f;
  }
  fort->reinforcements = 0;
  fort->reinforceType = 0;
  fort->reinforceLevel = 1;
}

void FortRepair(FortRecord* fort, float amount) {
  if (!(fort->hp < fort->hpMax)) return;
  fort->hp = Approach(fort->hp, fort->hpMax, amount);
  fort->repairGlow = kRepairGlowFrames;
  const Vec3 p = fort->pos;
  for (int i = 0; i < 3; i++) {
    const float dx = RandSpread(200.0f);
    const float dz = RandSpread(200.0f);
    EffectRepair(p.x + dx, p.y + 200.0f, p.z + dz, kRepairColour);
  }
  SEPlayPos(41, p.x, p.y, p.z);
}

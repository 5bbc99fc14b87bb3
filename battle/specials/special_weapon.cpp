// Special weapons: whether a unit may fire one now (morale, target, reach,
// sight), and the firing: the pilot's line, the cut-in of the weapon's
// attack type, the effect on a unit, an area, a structure, the own side or
// the enemies around, the pull-back and the morale it costs.

#include "battle/specials/special_weapon.h"

#include <cmath>

#include "battle/attacks/attack.h"
#include "battle/core/target_ref.h"
#include "battle/driver/battle_camera.h"
#include "battle/driver/battle_markers.h"
#include "battle/effects/effect_presets.h"
#include "battle/forts/battle_object.h"
#include "battle/forts/fort.h"
#include "battle/infantry/infantry.h"
#include "battle/mission/battle_sound.h"
#include "battle/specials/special_scene.h"
#include "battle/specials/special_scene_run.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "battle/units/unit_timer.h"
#include "platform/sound.h"
#include "shell/battle_tables.h"
#include "shell/config.h"
#include "shell/error_log.h"
#include "shell/math_util.h"

namespace {

// Effect kinds.
enum : int {
  KIND_SINGLE = 0,
  KIND_KNOCK_DOWN = 1,
  KIND_SMALL_BLASTS = 2,
  KIND_BLAST = 3,
  KIND_THUNDER = 4,
  KIND_STRUCTURE = 5,
  KIND_MORALE_ALL = 6,
  KIND_DEFENCE_ALL = 7,
  KIND_HP_UP = 8,
  KIND_ATTACK_UP = 9,
  KIND_DEFENCE_AROUND = 10,
  KIND_MOVE_UP = 11,
  KIND_ENEMY_FIRST = 12,  // 12..17: the enemies around, timers 5..10
  KIND_ENEMY_LAST = 17,
  KIND_SIGHT_ALL = 18,
  KIND_SHIELD = 19,
  KIND_SNIPE = 20,
  KIND_STEALTH = 21,
  KIND_INFANTRY = 22,
};

constexpr float kPushPitch = 1.2566368f;
constexpr float kPushPower = 10.0f;
constexpr int kMoraleAll = 50;
constexpr int kOwnPulse = 12;
constexpr int kEnemyPulse = 13;
constexpr int kStatusSound = 81;

const ColorF kHitDebris{1.0f, 0.9f, 0.5f, 1.0f};
const ColorF kGrey{0.5f, 0.5f, 0.5f, 1.0f};
const ColorF kBlastRing{1.0f, 0.8f, 0.4f, 1.0f};
const ColorF kThunderRing{0.2f, 0.8f, 1.0f, 1.0f};

bool NeedsNoTarget(int kind) {
  return kind == SPECIAL_TARGET_AROUND || kind == SPECIAL_TARGET_SELF || kind == SPECIAL_TARGET_ALL;
}

bool Live(const UnitDataRecord& u) { return u.state >= 1; }

float Distance(Vec3 a, Vec3 b) {
  const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

float FlatDistance(Vec3 a, Vec3 b) {
  const float dx = b.x - a.x, dz = b.z - a.z;
  return std::sqrt(dx * dx + dz * dz);
}

int TimerFrames(const SpecialStatusRecord& r) { return static_cast<int>(r.power * 60.0f); }

// The damage record of a firing: special damage of the unit's side, fired
// by the unit along its facing. It stands where the unit stands, so that a
// push away from it (push type 2) throws the struck unit away from the
// firer and not away from the world's origin.
AtkDataRecord DamageRecord(const UnitDataRecord* unit) {
  AtkDataRecord a;
  AtkClear(&a);
  a.body.pos = unit->body.pos;
  a.kind = ATK_MACHINE_GUN;
  a.side = unit->side;
  a.yaw = unit->facing;
  TargetClear(&a.shooter);
  TargetSetUnit(&a.shooter, unit->index);
  return a;
}

void Hit(UnitDataRecord* victim, AtkDataRecord a, const SpecialStatusRecord& r) {
  a.damage = r.power;
  UnitDamage(victim, &a);
  a.damage = r.burstDamage;
  for (int i = 0; i < r.burstCount; i++) InfantryDamage(victim, &a);
}

// The blast at a struck unit or structure.
void StruckEffects(Vec3 p) {
  for (int i = 0; i < 3; i++) EffectDebris(p.x, p.y, p.z, kHitDebris);
  for (int i = 0; i < 3; i++) EffectFragment(p.x, p.y, p.z, kGrey);
  EffectExplosionLarge(p.x, p.y, p.z);
  CameraShakeSide(20);
  SEPlay(1);
}

// A: one unit; nothing at all when the target is no unit any more.
void SingleTarget(UnitDataRecord* unit, const SpecialStatusRecord& r) {
  if (SpecialCheckTargetUnit(unit) != 1) return;
  UnitDataRecord* t = &UnitData[unit->specialTarget.unit];
  AtkDataRecord a = DamageRecord(unit);
  if (r.effect == KIND_KNOCK_DOWN) {
    a.reaction = 2;
    a.pushType = 2;
    a.pushYaw = unit->facing;
    a.pushPitch = kPushPitch;
    a.pushPower = kPushPower;
  }
  Hit(t, a, r);
  StruckEffects(t->body.pos);
  SpecialScenes.after(unit);
}

// B: every live enemy within the radius of the centre, on the ground.
void Area(UnitDataRecord* unit, const SpecialStatusRecord& r) {
  const Vec3 c = SceneTargetPos(unit);
  AtkDataRecord a = DamageRecord(unit);
  if (r.effect != KIND_SMALL_BLASTS) {
    a.pushYaw = unit->facing;
    a.pushPitch = kPushPitch;
    a.pushPower = kPushPower;
  }
  for (UnitDataRecord& v : UnitData) {
    if (!Live(v) || v.side == unit->side) continue;
    if (FlatDistance(c, v.body.pos) <= r.areaRadius) Hit(&v, a, r);
  }
  switch (r.effect) {
    case KIND_SMALL_BLASTS:
      for (int i = 0; i < 6; i++) {
        const Vec3 p = SceneScatter(c, 600, 0);
        EffectExplosion(p.x, p.y, p.z);
      }
      SEPlay(1);
      break;
    case KIND_BLAST:
      EffectExplosionHuge(c.x, c.y, c.z);
      EffectRingLarge(c.x, c.y, c.z, kBlastRing);
      CameraShakeSide(40);
      SEPlay(3);
      break;
    default: {
      const float ground = BlockGroundHeight(c.x, c.y, c.z);
      EffectSparkLarge(c.x, ground, c.z, 0.0f);
      EffectRingLarge(c.x, c.y, c.z, kThunderRing);
      CameraShakeSide(40);
      SEPlay(3);
      break;
    }
  }
  SpecialScenes.after(unit);
}

// C: a fort's or an object's durability; a fort brought to nothing is taken
// once the camera has pulled back.
void Structure(UnitDataRecord* unit, const SpecialStatusRecord& r) {
  const TargetRef t = unit->specialTarget;
  const bool on = TargetIsOn(&t) != 0;
  FortRecord* fort = on && t.type == TARGET_FORT ? &FortTable[t.fort] : nullptr;
  ObjectRecord* object = on && t.type == TARGET_OBJECT ? &ObjectTable[t.object] : nullptr;
  if (fort) fort->hp = fort->hp - r.power > 0.0f ? fort->hp - r.power : 0.0f;
  if (object) object->hp = object->hp - r.power > 0.0f ? object->hp - r.power : 0.0f;
  StruckEffects(SceneTargetPos(unit));
  SpecialScenes.after(unit);
  // The pull-back ran frames of its own: the fort is asked again.
  if (fort && fort->inUse > 0 && fort->hp <= 0.0f) FortCapture(fort, unit->side);
}

// Three auras and a ring on every unit a status effect reaches.
void Marked(const UnitDataRecord& u, int pulse) {
  ColorF colour;
  PulseColorF(&colour, pulse);
  for (int i = 0; i < 3; i++) EffectUnitAura(u.index, colour);
  EffectRingLarge(u.body.pos.x, u.body.pos.y, u.body.pos.z, colour);
}

void SetTimer(UnitDataRecord& u, int timer, const SpecialStatusRecord& r, int pulse) {
  u.effectTimers[timer] = TimerFrames(r);
  Marked(u, pulse);
}

// 6 to 22: the own side, the unit itself or the enemies around it.
void Status(UnitDataRecord* unit, const SpecialStatusRecord& r) {
  const int kind = r.effect;
  const Vec3 at = unit->body.pos;
  switch (kind) {
    case KIND_MORALE_ALL:
    case KIND_DEFENCE_ALL:
      for (UnitDataRecord& u : UnitData) {
        if (&u == unit || !Live(u) || u.side != unit->side) continue;
        if (kind == KIND_MORALE_ALL) {
          u.morale = u.morale + kMoraleAll < 100 ? u.morale + kMoraleAll : 100;
          Marked(u, kOwnPulse);
        } else {
          SetTimer(u, EFFECT_DEFENCE_UP, r, kOwnPulse);
        }
      }
      break;
    case KIND_DEFENCE_AROUND:
      for (UnitDataRecord& u : UnitData) {
        if (Live(u) && u.side == unit->side && Distance(at, u.body.pos) <= r.areaRadius)
          SetTimer(u, EFFECT_DEFENCE_UP2, r, kOwnPulse);
      }
      break;
    case KIND_HP_UP: SetTimer(*unit, EFFECT_HP_UP, r, kOwnPulse); break;
    case KIND_ATTACK_UP: SetTimer(*unit, EFFECT_ATTACK_UP, r, kOwnPulse); break;
    case KIND_MOVE_UP: SetTimer(*unit, EFFECT_MOVE_UP, r, kOwnPulse); break;
    case KIND_SIGHT_ALL:
      unit->effectTimers[EFFECT_SIGHT_ALL] = TimerFrames(r);
      SetTimer(*unit, EFFECT_STUN, r, kOwnPulse);
      break;
    case KIND_SHIELD: SetTimer(*unit, EFFECT_SHIELD, r, kOwnPulse); break;
    case KIND_SNIPE: SetTimer(*unit, EFFECT_SNIPE, r, kOwnPulse); break;
    case KIND_STEALTH: SetTimer(*unit, EFFECT_STEALTH, r, kOwnPulse); break;
    case KIND_INFANTRY: {
      int free = 0;
      const int last = InfantrySlotMax(unit);
      for (int i = 0; i <= last; i++) free += unit->infantry[i].state == SQUAD_FREE;
      for (int i = 0; i < free; i++) {
        if (InfantrySet(unit, 0) < 0) break;
      }
      Marked(*unit, kOwnPulse);
      break;
    }
    default:  // the enemies around: attack, defence and move down, HP loss, stop
      for (UnitDataRecord& u : UnitData) {
        if (Live(u) && u.side != unit->side && Distance(at, u.body.pos) <= r.areaRadius)
          SetTimer(u, EFFECT_ATTACK_DOWN + (kind - KIND_ENEMY_FIRST), r, kEnemyPulse);
      }
      break;
  }
  SEPlay(kStatusSound);
  SpecialScenes.after(unit);
}

void ApplyEffect(UnitDataRecord* unit, const SpecialStatusRecord& r) {
  const int kind = r.effect;
  if (kind == KIND_SINGLE || kind == KIND_KNOCK_DOWN) {
    SingleTarget(unit, r);
  } else if (kind >= KIND_SMALL_BLASTS && kind <= KIND_THUNDER) {
    Area(unit, r);
  } else if (kind == KIND_STRUCTURE) {
    Structure(unit, r);
  } else if (kind >= KIND_MORALE_ALL && kind <= KIND_INFANTRY) {
    Status(unit, r);
  }
}

}  // namespace

int SpecialUsable(const UnitDataRecord* unit, int special) {
  if (special < 0 || special >= SPECIAL_STATUS_COUNT) return 0;
  const SpecialStatusRecord& r = SpecialStatus[special];
  if (r.moraleCost > unit->morale) return 0;
  if (NeedsNoTarget(r.target)) return 1;
  const TargetRef& t = unit->specialTarget;
  if (TargetIsOn(&t) == 0) return 0;
  switch (r.target) {
    case SPECIAL_TARGET_ENEMY:
    case SPECIAL_TARGET_FRIEND:
      if (t.type != TARGET_UNIT) return 0;
      break;
    case SPECIAL_TARGET_STRUCTURE:
      if (t.type != TARGET_FORT && t.type != TARGET_OBJECT) return 0;
      break;
    case SPECIAL_TARGET_AREA: break;
    default: return 0;
  }
  const Vec3 from = unit->body.pos, to = TargetGetPos(&t);
  if (Distance(from, to) > r.range) return 0;
  if (AbsValue(to.y - from.y) > r.heightRange) return 0;
  if (r.needsSight == 1 && BlockLineOfSightTarget(from.x, from.y, from.z, &t) == 0) return 0;
  return 1;
}

int UnitSpecial(UnitDataRecord* unit) {
  const int n = unit->special;
  if (n < 0 || n >= SPECIAL_STATUS_COUNT) {
    ErrorReportFormat("UnitSpecial 不正な特殊番号 %d", n);
    unit->special = -1;
    return 0;
  }
  const SpecialStatusRecord& r = SpecialStatus[n];
  if (NeedsNoTarget(r.target)) {
    TargetClear(&unit->specialTarget);
    TargetSetUnit(&unit->specialTarget, unit->index);
  }
  int voice = -1;
  if (r.hasVoice == 1) {
    voice = SoundLoad(r.voiceFile, 3, -1);
    if (voice == -1) {
      ErrorReportFormat("UnitSpecial ボイスのロードに失敗 %s", r.voiceFile);
    } else {
      SoundSetVolume(voice, GameConfig.voiceVolume);
      SoundPlay(voice, SOUND_PLAY_BACK);
    }
  }
  if (r.attackType >= 0 && r.attackType < SPECIAL_SCENE_TYPES)
    SpecialScenes.scene[r.attackType](unit);
  // The scene ran frames of its own; a row that is gone takes nothing more.
  if (unit->state != UNIT_FREE) ApplyEffect(unit, r);
  if (voice != -1) SoundDelete(voice);
  if (unit->state != UNIT_FREE) {
    const int left = unit->morale - r.moraleCost;
    unit->morale = left > 0 ? left : 0;
  }
  unit->special = -1;
  return 1;
}

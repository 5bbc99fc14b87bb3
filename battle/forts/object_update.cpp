// An object's step: burning down after its destruction, a turret's aim and
// firing cycle, a repair station's care of the units around it; and what
// attacks and units do to an object.

#include <cmath>

#include "battle/attacks/attack.h"
#include "battle/driver/battle_frame.h"
#include "battle/effects/effect_presets.h"
#include "battle/forts/battle_object.h"
#include "battle/forts/fort.h"
#include "battle/mission/battle_sound.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "battle/units/unit_timer.h"
#include "battle/units/unit_values.h"
#include "shell/battle_tables.h"
#include "shell/math_util.h"

namespace {

constexpr int kBurnSteps = 180;
constexpr int kBurnBlastEvery = 20;
constexpr int kFireCycle = 180;  // counter 0..180: 181 steps a cycle
constexpr int kAimState = 5701;
constexpr int kRepairInterval = 180;
constexpr int kHitFlashFrames = 3;
constexpr int kRepairGlowFrames = 100;
constexpr int kStructureKind = 4;
constexpr float kShotSpeed = 60.0f;
constexpr float kShotSpread = 0.01f;
constexpr ColorF kRepairColour{0.5f, 1.0f, 0.5f, 1.0f};

// The object type's row; a type a file or an editor damaged reads row 0.
const ObjectStatusRecord& StatusOf(const ObjectRecord* object) {
  const int t = object->type;
  return ObjectStatus[t >= 0 && t < OBJECT_STATUS_COUNT ? t : 0];
}

int ColumnOf(float v, int32_t highest) {
  const int top = highest < 0 ? 0 : (highest >= MAP_SIZE_X ? MAP_SIZE_X - 1 : highest);
  return static_cast<int>(ClampValue(0.0f, v * 0.005f, static_cast<float>(top)));
}

// Objects of side 0 take everything as a foe; neutral things are foes of both other sides.
bool Hostile(int own, int other) { return own == 0 || other != own; }

// The nearest candidate so far. Distances are those of VectorToAngle; the
// square of the plain distance only culls what cannot be nearer, with a
// margin far above the rounding of either, so the choice is the same as
// measuring every candidate.
struct NearestSearch {
  Vec3 from;
  float best;
  bool Nearer(const Vec3& p) {
    const double dx = static_cast<double>(p.x) - from.x, dy = static_cast<double>(p.y) - from.y,
                 dz = static_cast<double>(p.z) - from.z;
    const double limit = static_cast<double>(best) * 1.001 + 1.0;
    if (dx * dx + dy * dy + dz * dz > limit * limit) return false;
    float yaw = 0, pitch = 0, distance = 0;
    VectorToAngle(from.x, from.y, from.z, p.x, p.y, p.z, &yaw, &pitch, &distance);
    if (!(distance < best)) return false;
    best = distance;
    return true;
  }
};

void Burn(ObjectRecord* object) {
  const Vec3 p = object->pos;
  if (object->timer % kBurnBlastEvery == 0) {
    EffectExplosion(p.x, p.y, p.z);
    SEPlayPos(2, p.x, p.y, p.z);
  }
  if (object->timer == 0) {
    EffectExplosionLarge(p.x, p.y, p.z);
    SEPlayPos(3, p.x, p.y, p.z);
    ObjectDelete(object);
  }
}

void Aim(ObjectRecord* object, const ObjectStatusRecord& status) {
  if (!ObjectTargetSearch(object)) {
    object->fireState = 0;
    object->fireCounter = -1;
    return;
  }
  const Vec3 from = object->pos, to = TargetGetPos(&object->target);
  float yaw = 0, pitch = 0, distance = 0;
  VectorToAngle(from.x, from.y, from.z, to.x, to.y, to.z, &yaw, &pitch, &distance);
  object->dir = yaw;
  object->fireState = kAimState;
  object->fireCounter = WrapNext(object->fireCounter, kFireCycle);
  const int c = object->fireCounter;
  // A machine gun fires five shots 8 steps apart, a cannon one, at the start of each cycle.
  const bool fire =
      status.weaponKind == WEAPON_CANNON ? (c / 10 < 1 && c % 10 == 0) : (c / 8 < 5 && c % 8 == 0);
  if (fire) ObjectFire(object);
}

}  // namespace

int ObjectReachContains(const ObjectRecord* object, int reach, float x, float z) {
  const int ox = ColumnOf(object->pos.x, BlockMap.maxX),
            oz = ColumnOf(object->pos.z, BlockMap.maxZ);
  const int ux = ColumnOf(x, BlockMap.maxX), uz = ColumnOf(z, BlockMap.maxZ);
  return std::abs(ox - ux) <= reach && std::abs(oz - uz) <= reach ? 1 : 0;
}

int ObjectTargetSearch(ObjectRecord* object) {
  TargetClear(&object->target);
  const int side = object->side;
  NearestSearch search{object->pos, StatusOf(object).range * 200.0f};
  // Only what the turret can hurt: things with durability, finished objects.
  for (const UnitDataRecord& u : UnitData) {
    if (u.state <= 0 || !Hostile(side, u.side) || !(u.hpMax > 0.0f)) continue;
    if (search.Nearer(u.body.pos)) TargetSetUnit(&object->target, u.index);
  }
  for (const FortRecord& f : FortTable) {
    if (f.inUse <= 0 || !Hostile(side, f.side) || !(f.hpMax > 0.0f)) continue;
    if (search.Nearer(f.pos)) TargetSetFort(&object->target, f.index);
  }
  for (const ObjectRecord& o : ObjectTable) {
    if (&o == object || o.state <= 0 || !o.active || !Hostile(side, o.side) || !(o.hpMax > 0.0f))
      continue;
    if (search.Nearer(o.pos)) TargetSetObject(&object->target, o.index);
  }
  return object->target.type != TARGET_NONE ? 1 : 0;
}

int ObjectRepairUnits(ObjectRecord* object) {
  const int reach = StatusOf(object).repair;
  int repaired = 0;
  for (UnitDataRecord& u : UnitData) {
    if (u.state <= 0 || u.side != object->side || !(u.hp < u.hpMax)) continue;
    if (!ObjectReachContains(object, reach, u.body.pos.x, u.body.pos.z)) continue;
    UnitRepair(&u, u.side == 1 ? 0.005f : 0.0025f);
    repaired++;
  }
  return repaired;
}

void ObjectUpdateOne(ObjectRecord* object) {
  // Free rows and construction sites stand still.
  if (object->state == OBJECT_FREE || !object->active) return;
  object->timer = object->timer > 0 ? object->timer - 1 : 0;
  if (object->state == OBJECT_BURNING) {
    Burn(object);
    if (object->state == OBJECT_FREE) return;
  } else if (object->hpMax > 0.0f && object->hp <= 0.0f) {
    object->state = OBJECT_BURNING;
    object->timer = kBurnSteps;
  }
  const ObjectStatusRecord& status = StatusOf(object);
  if (status.attack >= 1.0f) Aim(object, status);
  if (status.repair >= 1) {
    object->supplyTicks++;
    if (object->supplyTicks >= kRepairInterval) {
      ObjectRepairUnits(object);
      object->supplyTicks = 0;
    }
  }
}

void ObjectUpdate() {
  const int repeat = BattlePassRepeat(PASS_OBJECT);
  for (int s = 0; s < repeat; s++) {
    for (ObjectRecord& o : ObjectTable) ObjectUpdateOne(&o);
  }
}

void ObjectFire(ObjectRecord* object) {
  const ObjectStatusRecord& status = StatusOf(object);
  const bool cannon = status.weaponKind == WEAPON_CANNON;
  AtkDataRecord* a = cannon ? AtkSetCannon() : AtkSetMachinegun();
  if (a == nullptr) return;
  TargetRef self;
  TargetClear(&self);
  TargetSetObject(&self, object->index);
  AtkSetShooter(a, &self);
  AtkSetAim(a, &object->target, kShotSpeed, kShotSpread);
  a->side = object->side;
  a->damage = status.attack;
  const Vec3 p = a->body.pos;
  if (cannon) {
    EffectMuzzleFlashLarge(p.x, p.y, p.z, a->yaw, a->pitch);
    EffectCartridge(p.x, p.y, p.z, 0.2f, a->yaw, a->pitch);
    SEPlayPos(33, p.x, p.y, p.z);
  } else {
    EffectMuzzleFlash(p.x, p.y, p.z, a->yaw, a->pitch);
    EffectCartridge(p.x, p.y, p.z, 0.1f, a->yaw, a->pitch);
    SEPlayPos(32, p.x, p.y, p.z);
  }
}

int ObjectDamage(ObjectRecord* object, AtkDataRecord* attack) {
  if (!(object->hpMax > 0.0f)) return HIT_NONE;
  float power = attack->damage;
  if (attack->shooter.type == TARGET_UNIT && TargetIsOn(&attack->shooter)) {
    power *= UnitGetKindRate(&UnitData[attack->shooter.unit], kStructureKind);
  }
  power = MaxValue(power - StatusOf(object).defence, 0.0f);
  if (!attack->noDamage) {
    object->hp = Approach(object->hp, 0.0f, power);
    object->hitFlash = kHitFlashFrames;
  }
  return object->hp > 0.0f ? HIT_DAMAGED : HIT_DESTROYED;
}

void ObjectRepair(ObjectRecord* object, float amount) {
  const Vec3 p = object->pos;
  for (int i = 0; i < 3; i++) {
    Vec3 off;
    RandVector(&off, object->half.y);
    EffectRepair(p.x + off.x, p.y + off.y, p.z + off.z, kRepairColour);
  }
  SEPlayPos(41, p.x, p.y, p.z);
  object->repairGlow = kRepairGlowFrames;
  if (object->active) {
    object->hp = Approach(object->hp, object->hpMax, amount);
    return;
  }
  object->buildProgress = Approach(object->buildProgress, object->buildTime, amount);
  if (object->buildProgress != object->buildTime) return;
  object->active = 1;
  // A site read from a map as not working stands at 0 until it is built; a
  // site a unit began keeps what attacks left of it (and burns if nothing).
  if (!object->begunByUnit && !(object->hp > 0.0f)) object->hp = object->hpMax;
}

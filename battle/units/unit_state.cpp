// The unit state machine: one step of every unit in use, after its
// controller has chosen what it wants. Timers, burning out and the rewards
// of a kill, knock-downs, staggers, held poses, melee and jumps move from
// state to state here; then the body gets its velocity, keeps clear of other
// units and of forts, moves against the terrain, makes its footsteps and
// turns. The weapon cycle is unit_weapon.cpp, the animations
// unit_anim_table.cpp.

#include "battle/units/unit_state.h"

#include <cmath>

#include "battle/core/battle_state.h"
#include "battle/driver/battle_camera.h"
#include "battle/driver/battle_frame.h"
#include "battle/effects/effect_presets.h"
#include "battle/forts/fort.h"
#include "battle/infantry/infantry.h"
#include "battle/mission/battle_clock.h"
#include "battle/mission/battle_sound.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "battle/units/unit_order.h"
#include "battle/units/unit_values.h"
#include "shell/battle_tables.h"
#include "shell/math_util.h"

namespace {

constexpr float kPi = 3.141592f;
constexpr float kTurnRate = 0.05f;
constexpr float kTurnMin = 0.0314159f;
constexpr int kBurnBlastPeriod = 20;  // a small blast every 20 steps while burning out
constexpr int kSceneWait = 40;        // a burnt-out unit waits for the end of a scene
constexpr int kMapMarker = 300;
constexpr float kPushSpeed = 3.0f;
constexpr float kUnitReach = 200.0f;  // half side of the box another unit must leave
constexpr float kFortReach = 400.0f;
constexpr float kLungeSpeed = 6.0f;
// Two units stacked exactly on one spot have no direction between them; each
// row is given one of its own, spread around the circle by the golden angle
// so that any number of stacked units part different ways.
constexpr float kGoldenAngle = 2.3999632f;

bool Walking(int s) {
  return s == UNIT_WALK || s == UNIT_BACK || s == UNIT_DETOUR_A || s == UNIT_DETOUR_B;
}

bool SceneMode() { return BattleState.mode == MODE_CUT_IN || BattleState.mode == MODE_MODAL; }

int TowardZero(int v) { return v > 0 ? v - 1 : v < 0 ? v + 1 : 0; }

// Yaw, pitch, distance and horizontal distance from a to b. A point straight
// above or below (or the same point) has no direction on the ground: the
// given yaw stands for it.
void Toward(Vec3 a, Vec3 b, float noDirection, float* yaw, float* pitch, float* dist,
            float* distXZ) {
  VectorToAngle(a.x, a.y, a.z, b.x, b.y, b.z, yaw, pitch, dist);
  const float dx = b.x - a.x, dz = b.z - a.z;
  *distXZ = std::sqrt(dx * dx + dz * dz);
  if (*distXZ == 0.0f) *yaw = noDirection;
}

bool DirectlyControlled(const UnitDataRecord* u) {
  return BattleState.mode == MODE_OPERATION && PendingCommand.operation.index == u->index;
}

// Burning out and the moment of destruction. False when the unit is gone.
bool Destruction(UnitDataRecord* u, const UnitParam& p) {
  const Vec3 at = u->body.pos;
  if (u->state == UNIT_DESTROYED) {
    if (u->stateTimer % kBurnBlastPeriod == 0) {
      EffectExplosion(at.x, at.y, at.z);
      SEPlayPos(2, at.x, at.y, at.z);
    }
    if (u->stateTimer != 0) return true;
    if (SceneMode()) {
      u->stateTimer = kSceneWait;  // the big blast waits until the scene is over
      return true;
    }
    EffectExplosionLarge(at.x, at.y, at.z);
    CameraShakeVerticalAt(40, at.x, at.y, at.z);
    CameraShakeSideAt(40, at.x, at.y, at.z);
    SEPlayPos(3, at.x, at.y, at.z);
    UnitDelete(u);
    return false;
  }
  if (u->hp > 0.0f) return true;
  u->state = UNIT_DESTROYED;
  u->stateTimer = p.deathTime;
  u->mapMarker = kMapMarker;
  if (u->side != 1) {
    // Paid once: the fields are emptied and the unit never enters here again.
    if (u->credit > 0) {
      CreditAdd(u->credit);
      u->credit = 0;
    }
    const int squads = InfantryCount(u);
    if (squads > 0) {
      SoldierAdd(squads);
      InfantryDeleteAll(u);
    }
    if (u->medal > 0) {
      MedalAdd(u->medal);
      u->medal = 0;
    }
  }
  return true;
}

void Reactions(UnitDataRecord* u, const UnitParam& p) {
  const bool ground = HitBoxOnGround(&u->body) == 1;
  switch (u->state) {
    case UNIT_KNOCKED:
      if (ground) {
        u->state = UNIT_LYING;
        u->stateTimer = p.lieTime;
      }
      break;
    case UNIT_LYING:
      if (u->stateTimer == 0) {
        u->state = UNIT_RISING;
        u->stateTimer = p.riseTime;
      }
      break;
    case UNIT_RISING:
      if (u->stateTimer == 0) u->state = UNIT_STAND;
      break;
    default: break;
  }
  if (u->state == UNIT_STAGGER) {
    if (!ground) {
      u->stateTimer = p.staggerTime;  // the stagger counts from the landing
    } else if (u->stateTimer == 0) {
      u->state = UNIT_STAND;
    }
  }
  if (u->state == UNIT_HELD && u->stateTimer == 0) u->state = UNIT_STAND;
}

void MeleeStep(UnitDataRecord* u, const UnitParam& p) {
  if (u->stateTimer != 0) return;
  switch (u->state) {
    case UNIT_MELEE_READY:
      u->state = UNIT_MELEE_STRIKE;
      u->stateTimer = p.meleeStrike;
      UnitMelee(u);
      break;
    case UNIT_MELEE_STRIKE:
      u->state = UNIT_MELEE_RECOVER;
      u->stateTimer = p.meleeRecover;
      break;
    case UNIT_MELEE_RECOVER: u->state = UNIT_STAND; break;
    default: break;
  }
}

void JumpStep(UnitDataRecord* u, const UnitParam& p) {
  switch (u->state) {
    case UNIT_JUMP_CROUCH:
      if (u->stateTimer == 0) {
        u->state = UNIT_JUMP_THRUST;
        Vec3 ahead;
        AngleToVector(&ahead, u->moveYaw, 0.0f, p.jumpReach);
        const Vec3 at{u->body.pos.x + ahead.x, u->body.pos.y + ahead.y, u->body.pos.z + ahead.z};
        const float h = BlockGroundHeight(at.x, at.y, at.z) + u->body.half.y;
        HitBoxJump(&u->body, (h - u->body.pos.y) * 0.015f + 15.0f);
      }
      break;
    case UNIT_JUMP_THRUST:
    case UNIT_JUMP_AIR:
      if (HitBoxOnGround(&u->body) == 1) {
        u->state = UNIT_JUMP_LAND;
        u->stateTimer = p.landTime;
      }
      break;
    case UNIT_JUMP_LAND:
      if (u->stateTimer == 0) u->state = UNIT_STAND;
      break;
    default: break;
  }
}

void Velocity(UnitDataRecord* u, const UnitParam& p) {
  HitBox* b = &u->body;
  switch (u->state) {
    case UNIT_WALK:
    case UNIT_DETOUR_A:
    case UNIT_DETOUR_B: HitBoxSetWalk(b, p.speed, u->moveYaw); break;
    case UNIT_BACK: HitBoxSetWalk(b, p.speed * 0.5f, u->moveYaw); break;
    case UNIT_JUMP_THRUST: HitBoxSetWalk(b, p.jumpSpeed, u->moveYaw); break;
    case UNIT_MELEE_STRIKE: HitBoxSetWalk(b, kLungeSpeed, u->moveYaw); break;
    case UNIT_HELD:
    case UNIT_MELEE_READY:
    case UNIT_MELEE_RECOVER: HitBoxStopXZ(b); break;
    default:
      if (HitBoxOnGround(b) == 1) HitBoxStopXZ(b);  // in the air the flight goes on
      break;
  }
  b->mode = HITBOX_WALK;
  const int s = u->state;
  b->wallTest = (s == UNIT_JUMP_THRUST || s == UNIT_JUMP_AIR || s == UNIT_HELD) ? 0 : 1;
}

// The push away from another unit at the same spot on the ground.
float SeparationYaw(const UnitDataRecord* u, const UnitDataRecord* other) {
  if (u->index > other->index) return AngleNormalize(static_cast<float>(u->index) * kGoldenAngle);
  return AngleNormalize(static_cast<float>(other->index) * kGoldenAngle + kPi);
}

void KeepClear(UnitDataRecord* u) {
  const Vec3 at = u->body.pos;
  for (const UnitDataRecord& other : UnitData) {
    if (&other == u || other.state == UNIT_FREE) continue;
    const Vec3 o = other.body.pos;
    if (!(AbsValue(o.x - at.x) < kUnitReach && AbsValue(o.y - at.y) < kUnitReach &&
          AbsValue(o.z - at.z) < kUnitReach))
      continue;
    float yaw;
    if (o.x == at.x && o.z == at.z) {
      yaw = SeparationYaw(u, &other);
    } else {
      float pitch, dist;
      VectorToAngle(o.x, o.y, o.z, at.x, at.y, at.z, &yaw, &pitch, &dist);
    }
    HitBoxSetWalk(&u->body, kPushSpeed, yaw);
  }
  for (const FortRecord& fort : FortTable) {
    if (fort.inUse <= 0) continue;
    const Vec3 f = fort.pos;
    if (!(AbsValue(f.x - at.x) < kFortReach && AbsValue(f.z - at.z) < kFortReach)) continue;
    float yaw, pitch, dist;
    VectorToAngle(f.x, f.y, f.z, at.x, at.y, at.z, &yaw, &pitch, &dist);
    HitBoxSetWalk(&u->body, kPushSpeed, yaw);
  }
}

void Landing(const Vec3& at) {
  EffectDust(at.x, at.y, at.z);
  EffectSmoke(at.x, at.y, at.z);
  SEPlayPos(71, at.x, at.y, at.z);
  CameraShakeVerticalAt(30, at.x, at.y, at.z);
}

// The footstep latch of the walk animation: a step is due once in each half
// of the cycle (the walk played backward has its feet at other times).
void StepLatch(UnitDataRecord* u) {
  const int t = static_cast<int>(u->lowerAnim.time);
  int& f = u->stepFlag;
  if (u->state == UNIT_BACK) {
    if ((t >= 0 && t <= 13) || (t >= 30 && t <= 43)) {
      if (f == 0) f = 1;
    } else if ((t >= 14 && t <= 29) || (t >= 44 && t <= 59)) {
      f = 0;
    }
    return;
  }
  if ((t >= 10 && t <= 29) || (t >= 40 && t <= 59)) {
    if (f == 0) f = 1;
  } else if ((t >= 0 && t <= 9) || (t >= 30 && t <= 39)) {
    f = 0;
  }
}

void Footsteps(UnitDataRecord* u, const UnitParam& p) {
  const int s = u->state;
  int i, j, k;
  const Vec3 at = u->body.pos;
  BlockWorldToCell(at.x, at.y, at.z, &i, &j, &k);
  const bool fogged = u->side != 1 && BlockMap.visible[i][k] == 0;
  if (fogged || UnitTypeOf(u).legKind == LEG_INFANTRY) {
    if (s != UNIT_HELD) u->stepFlag = 0;
    return;
  }
  if ((s == UNIT_LYING && u->stateTimer == p.lieTime) ||
      (s == UNIT_JUMP_LAND && u->stateTimer == p.landTime))
    Landing(at);
  if (s == UNIT_JUMP_CROUCH && u->stateTimer == 1) {
    EffectSmoke(at.x, at.y, at.z);
    SEPlayPos(61, at.x, at.y, at.z);
  }
  if (Walking(s)) {
    StepLatch(u);
    if (u->stepFlag == 1) {
      EffectDust(at.x, at.y, at.z);
      SEPlayPos(101, at.x, at.y, at.z);
      CameraShakeVerticalAt(10, at.x, at.y, at.z);
      u->stepFlag = 2;
    }
  } else if (s != UNIT_HELD) {
    u->stepFlag = 0;
  }
}

void Turning(UnitDataRecord* u) {
  u->upperYaw = ApproachAngle(u->upperYaw, u->facing, kTurnRate, kTurnMin);
  // Walking backward the legs face away from the motion.
  const float legs = u->state == UNIT_BACK ? AngleNormalize(u->moveYaw + kPi) : u->moveYaw;
  u->lowerYaw = ApproachAngle(u->lowerYaw, legs, kTurnRate, kTurnMin);
}

}  // namespace

const UnitStatusRecord& UnitTypeOf(const UnitDataRecord* unit) {
  const int row = unit->statusRow;
  return UnitStatus[row >= 0 && row < UNIT_STATUS_COUNT ? row : 0];
}

void UnitParamGet(UnitParam* p, const UnitDataRecord* u) {
  const UnitStatusRecord& type = UnitTypeOf(u);
  if (u->orders[0].kind == ORDER_NONE) {
    p->orderYaw = u->facing;
    p->orderPitch = p->orderDist = p->orderDistXZ = 0.0f;
  } else {
    Toward(u->body.pos, UnitOrderGetPos(u, 0), u->facing, &p->orderYaw, &p->orderPitch,
           &p->orderDist, &p->orderDistXZ);
  }
  p->arriveDist = 30.0f;
  p->speed = (UnitGetMove(u) * 0.05f + 0.8f) * UnitGetGroundRate(u);
  p->turnStep = 0.00942478f;
  p->jumpWindup = 60;
  p->jumpReach = 150.0f;
  p->jumpSpeed = 4.0f;
  p->maxStep = 10000.0f;
  p->landTime = 120;
  p->detourTime = 180;
  if (TargetIsOn(&u->attackTarget)) {
    float xz;
    Toward(u->body.pos, TargetGetPos(&u->attackTarget), u->facing, &p->targetYaw, &p->targetPitch,
           &p->targetDist, &xz);
  } else {
    p->targetYaw = u->facing;
    p->targetPitch = p->targetDist = 0.0f;
  }
  p->searchRadius = UnitGetRange(u) * 30.0f + 800.0f;
  p->aimTime = 120;
  p->fireTime = 120;
  p->reloadTime = 120;
  const bool cannon = type.weaponKind == WEAPON_CANNON;
  p->shots = !cannon ? 6 : type.fireMode == FIRE_ALTERNATE ? 2 : 1;
  p->shotInterval = cannon ? 20 : 8;
  p->meleeReady = 20;
  p->meleeStrike = 40;
  p->meleeRecover = 80;
  p->staggerTime = 60;
  p->lieTime = 120;
  p->riseTime = 120;
  p->deathTime = 180;
  p->gravity = 0.4f;
  if (DirectlyControlled(u)) {
    p->speed *= 2.0f;
    p->jumpWindup = 30;
    p->landTime = 60;
    p->aimTime = 30;
    p->fireTime = 60;
    p->reloadTime = 30;
  }
  if (BattleState.mode == MODE_MODAL) {
    p->speed = 6.0f;
    p->aimTime = 60;
    p->fireTime = 80;
    p->reloadTime = 60;
  }
}

void UnitStateUpdate(UnitDataRecord* u) {
  if (u->state == UNIT_FREE || u->effectTimers[EFFECT_STUN] > 0) return;
  UnitParam p;
  UnitParamGet(&p, u);
  u->body.gravity = -p.gravity;
  u->stateTimer = TowardZero(u->stateTimer);
  u->actionTimer = TowardZero(u->actionTimer);
  if (!Destruction(u, p)) return;
  Reactions(u, p);
  UnitWeaponStep(u, &p);
  MeleeStep(u, p);
  JumpStep(u, p);
  if (Walking(u->state) && u->stateTimer == 0)
    u->state = UNIT_STAND;  // not renewed by a controller
  Velocity(u, p);
  if (!SceneMode()) KeepClear(u);
  HitBoxMove(&u->body);
  Footsteps(u, p);
  Turning(u);
  UnitAnimStep(u, &p);
}

void UnitStateUpdateAll() {
  const int repeat = BattlePassRepeat(PASS_UNIT_STATE);
  for (int r = 0; r < repeat; r++) {
    // A scene started from inside the pass may change the mode: ask each row.
    for (UnitDataRecord& u : UnitData) {
      if (BattleState.mode == MODE_CUT_IN) {
        u.action = ACTION_IDLE;
        u.actionTimer = 0;
        UnitStateUpdate(&u);
      } else {
        UnitStateUpdate(&u);
        InfantryUpdateAll(&u);
      }
    }
  }
  for (UnitDataRecord& u : UnitData) {
    if (u.state <= 0) continue;
    if (u.hitFlash > 0) u.hitFlash--;
    if (u.repairGlow > 0) u.repairGlow--;
  }
}

// The unit state machine: stand, walk, jump, stagger, knock-down, melee,
// burning out, detours and held poses, the weapon cycle (aim, burst, reload,
// fire again), keep-clear pushes, footsteps and the animation tables.
#pragma once

#include <cstdint>

struct UnitDataRecord;

// One unit's timings, distances and directions for one step.
struct UnitParam {
  float orderYaw, orderPitch, orderDist;  // toward order entry 0
  float orderDistXZ;
  float arriveDist;      // 30
  float speed;           // walking speed per step
  float turnStep;        // turn per frame under direct control
  int32_t jumpWindup;    // 60
  float jumpReach;       // 150
  float jumpSpeed;       // 4
  float maxStep;         // 10000
  int32_t landTime;      // 120
  int32_t detourTime;    // 180
  float targetYaw, targetPitch, targetDist;  // toward attackTarget
  float searchRadius;    // range x 30 + 800
  int32_t aimTime;       // 120
  int32_t fireTime;      // 120
  int32_t reloadTime;    // 120
  int32_t shots;         // per burst
  int32_t shotInterval;  // frames between shots
  int32_t meleeReady, meleeStrike, meleeRecover;  // 20, 40, 80
  int32_t staggerTime;   // 60
  int32_t lieTime, riseTime;  // 120, 120
  int32_t deathTime;     // 180
  float gravity;         // 0.4; the body's gravity is minus this
};

void UnitParamGet(UnitParam* param, const UnitDataRecord* unit);
void UnitStateUpdateAll();
void UnitStateUpdate(UnitDataRecord* unit);
// One shot from muzzle m (0 right, 1 left).
void UnitFire(UnitDataRecord* unit, int m, int noDamage);
void UnitMelee(UnitDataRecord* unit);

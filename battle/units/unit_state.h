// The unit state machine: stand, walk, jump, stagger, knock-down, melee,
// burning out, detours and held poses, the weapon cycle (aim, burst, reload,
// fire again), keep-clear pushes, footsteps and the animation tables.
#pragma once

#include <cstdint>

struct UnitDataRecord;
struct UnitStatusRecord;

// One unit's timings, distances and directions for one step.
struct UnitParam {
  float orderYaw, orderPitch, orderDist;  // toward order entry 0
  float orderDistXZ;
  float arriveDist;                               // 30
  float speed;                                    // walking speed per step
  float turnStep;                                 // turn per frame under direct control
  int32_t jumpWindup;                             // 60
  float jumpReach;                                // 150
  float jumpSpeed;                                // 4
  float maxStep;                                  // 10000
  int32_t landTime;                               // 120
  int32_t detourTime;                             // 180
  float targetYaw, targetPitch, targetDist;       // toward attackTarget
  float searchRadius;                             // range x 30 + 800
  int32_t aimTime;                                // 120
  int32_t fireTime;                               // 120
  int32_t reloadTime;                             // 120
  int32_t shots;                                  // per burst
  int32_t shotInterval;                           // frames between shots
  int32_t meleeReady, meleeStrike, meleeRecover;  // 20, 40, 80
  int32_t staggerTime;                            // 60
  int32_t lieTime, riseTime;                      // 120, 120
  int32_t deathTime;                              // 180
  float gravity;                                  // 0.4; the body's gravity is minus this
};

void UnitParamGet(UnitParam* param, const UnitDataRecord* unit);
// The pass of every row, repeated as BattlePassRepeat(PASS_UNIT_STATE)
// says (the cut-in clears each unit's action first and leaves the squads
// alone); then, once a frame in every mode, the hit-flash and repair-glow
// frames of every live unit count down.
void UnitStateUpdateAll();
void UnitStateUpdate(UnitDataRecord* unit);
// One shot from muzzle m (0 right, 1 left): a machine-gun round or a
// cannon shell from the muzzle toward attackTarget, with its flash, spent
// case and sound. No shot when the attack table is full.
void UnitFire(UnitDataRecord* unit, int m, int noDamage);
// The melee strike's hit box 100 ahead of the unit.
void UnitMelee(UnitDataRecord* unit);

// The parts of one step that live in their own files.
// The unit's UnitStatus row; row 0 for a number outside the table (only a
// damaged record has one).
const UnitStatusRecord& UnitTypeOf(const UnitDataRecord* unit);
// The weapon action (aim, burst, reload, fire again) of one step.
void UnitWeaponStep(UnitDataRecord* unit, const UnitParam* param);
// The animations of both body halves chosen by state and action, then
// played one step.
void UnitAnimStep(UnitDataRecord* unit, const UnitParam* param);

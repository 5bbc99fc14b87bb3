// The unit table: the walking tanks of a battle, 101 rows of UnitData with
// their order queues and infantry squads, the shared base models, and the
// table's creation, placement and deletion.
#pragma once

#include <cstdint>

#include "battle/core/anim_slot.h"
#include "battle/core/hit_box.h"
#include "battle/core/target_ref.h"
#include "platform/draw3d.h"

constexpr int UNIT_COUNT = 101;
constexpr int UNIT_ORDERS = 16;
constexpr int UNIT_SQUADS = 8;
constexpr int UNIT_EFFECT_TIMERS = 16;
constexpr int UNIT_ACTION_WORK = 10;
constexpr int UNIT_ID_SIZE = 32;
constexpr int UNIT_VEHICLE_MODELS = 256;  // battle\vehicle\NNNN\NNNN.mv1
constexpr int UNIT_INFANTRY_MODELS = 65;  // battle\infantry\NNNN\NNNN.mv1

// Unit states.
enum : int {
  UNIT_FREE = 0,
  UNIT_STAND = 101,
  UNIT_WALK = 201,
  UNIT_JUMP_CROUCH = 401,
  UNIT_JUMP_THRUST = 402,
  UNIT_JUMP_AIR = 403,
  UNIT_JUMP_LAND = 404,
  UNIT_STAGGER = 1401,
  UNIT_KNOCKED = 1801,
  UNIT_LYING = 1802,
  UNIT_RISING = 1803,
  UNIT_DESTROYED = 2401,
  UNIT_BACK = 3001,
  UNIT_DETOUR_A = 3101,
  UNIT_DETOUR_B = 3201,
  UNIT_HELD = 3301,
  UNIT_MELEE_READY = 5801,
  UNIT_MELEE_STRIKE = 5802,
  UNIT_MELEE_RECOVER = 5803,
};

// Weapon actions.
enum : int {
  ACTION_IDLE = 0,
  ACTION_AIM = 5701,
  ACTION_FIRE = 5702,
  ACTION_FIRE_AGAIN = 5703,
  ACTION_RELOAD = 5704,
};

// Order kinds.
enum : int {
  ORDER_NONE = 0,
  ORDER_MOVE = 1,
  ORDER_ATTACK = 2,
  ORDER_FORT = 3,      // go to an own fort and repair it
  ORDER_ORGANIZE = 4,  // meet an own unit and organize
  ORDER_SPECIAL = 5,
  ORDER_BUILD = 6,
  ORDER_OBJECT = 7,  // work on an own object
  ORDER_WAIT = 8,
};

// Effect timers (frames), set by the special weapons.
enum : int {
  EFFECT_HP_UP = 0,          // maximum HP x 1.5
  EFFECT_ATTACK_UP = 1,      // attack x 1.5
  EFFECT_DEFENCE_UP = 2,     // defence x 1.5
  EFFECT_DEFENCE_UP2 = 3,    // defence x 2
  EFFECT_MOVE_UP = 4,        // move x 1.5
  EFFECT_ATTACK_DOWN = 5,    // attack x 0.9
  EFFECT_DEFENCE_DOWN = 6,   // defence x 0.95
  EFFECT_DEFENCE_DOWN2 = 7,  // defence x 0.5
  EFFECT_MOVE_DOWN = 8,      // move x 0.85
  EFFECT_HP_LOSS = 9,        // loses 10 HP every 60 steps
  EFFECT_STUN = 10,          // no state machine, no control, no AI, no commands
  EFFECT_SIGHT_ALL = 11,     // sight 128
  EFFECT_SHIELD = 12,        // shoots down enemy attacks within 600
  EFFECT_SNIPE = 13,         // attack x 1.2, range and sight x 1.5
  EFFECT_STEALTH = 14,       // move x 1.5, never targeted by the AI, stronger hits
};

struct UnitOrder {
  int32_t kind;  // ORDER_*
  TargetRef target;
};

// Infantry squad states.
enum : int {
  SQUAD_FREE = 0,
  SQUAD_STAND = 101,
  SQUAD_WALK = 201,
  SQUAD_RUN = 301,
  SQUAD_FALL = 2401,
  SQUAD_DEAD = 2402,
  SQUAD_CLIMB = 2901,
  SQUAD_FIRE = 5701,
};

// One infantry squad riding with a unit.
struct InfantryData {
  int32_t model;  // own model instance, -1 none
  AnimState anim, animPrev;
  int32_t owner;      // unit row, set when the unit is cleared
  int32_t slot;       // 0..7
  int32_t statusRow;  // InfantryStatus row, -1 none
  Vec3 scale;
  Vec3 drawOffset;
  float yaw;      // drawn direction
  int32_t state;  // SQUAD_*
  int32_t stateTimer;
  HitBox body;
  float facing;  // wanted direction
  Vec3 muzzle;
  float hp, hpMax;
  int32_t hitFlash;    // frames of the bar's white top line (3 on a hit)
  int32_t repairGlow;  // frames of the green glow (100 on a repair)
};

struct UnitDataRecord {
  char id[UNIT_ID_SIZE];  // "un%04d"; events and unit files match it as a prefix
  int32_t model;          // own model instance, -1 none
  AnimState lowerAnim, lowerAnimPrev;
  AnimState upperAnim, upperAnimPrev;
  int32_t index;       // the row's own number, kept by every clear
  int32_t statusRow;   // UnitStatus row
  int32_t side;        // 1 own, 2 enemy, 3 neutral
  int32_t playerSlot;  // 0 none, else the player's unit number drawn over it
  int32_t pilot;       // voice character 1..13; below 1 never speaks
  Vec3 scale;
  Vec3 drawOffset;                // from the unit type
  float upperYaw;                 // drawn, eased toward facing
  float lowerYaw;                 // drawn, eased toward moveYaw
  UnitOrder orders[UNIT_ORDERS];  // entry 0 is carried out
  int32_t aiType;                 // 0..3
  uint8_t autoMode;               // 1: an own unit whose orders the AI makes
  int32_t state;                  // UNIT_*; 0 = the row is free
  HitBox body;
  float facing;   // weapon direction
  float moveYaw;  // direction of travel
  int32_t stateTimer;
  int32_t stepFlag;    // footstep latch: 0 waiting, 1 due, 2 made
  int32_t detourSide;  // 1 or -1
  int32_t action;      // ACTION_*
  int32_t actionTimer;
  TargetRef attackTarget;
  TargetRef guardTarget;  // while repairing a fort: the enemy nearest to it
  Vec3 muzzle[2];         // right and left muzzle (world)
  Vec3 muzzleBase[2];     // right and left weapon base (world)
  int32_t fireToggle;     // alternate firing: 0 right next, 1 left
  int32_t meleeCooldown;
  int32_t special;  // SpecialStatus row ordered, -1 none
  int32_t morale;   // 0..100
  int32_t moraleTimer;
  TargetRef specialTarget;
  InfantryData infantry[UNIT_SQUADS];
  int32_t fortRepairTimer, objectWorkTimer, infantryRepairTimer, healTimer;
  int32_t buildType;  // ObjectStatus row to build
  Vec3 buildPoint;
  float hp, hpMax;
  int32_t hitFlash;       // frames of the HP bar's flash (60 on a hit)
  int32_t repairGlow;     // frames of the green glow (100 on a repair)
  int32_t mapMarker;      // frames the minimap marks the unit
  uint8_t face;           // 1: named unit, icon and bars like the player's
  uint8_t spotted;        // 1 once the fog pass has seen it
  int32_t credit, medal;  // paid to the player when destroyed
  int32_t effectTimers[UNIT_EFFECT_TIMERS];
  int32_t actionWork[UNIT_ACTION_WORK];  // the scenario's unit actions
};

extern UnitDataRecord UnitData[UNIT_COUNT];
extern int32_t UnitCursor;
extern int32_t UnitBaseVehicle[UNIT_VEHICLE_MODELS];
extern int32_t UnitBaseInfantry[UNIT_INFANTRY_MODELS];

void UnitInit();
int UnitBaseVehicleModelLoad(int n);
int UnitBaseInfantryModelLoad(int n);
void UnitDeleteAll();
void UnitClear(UnitDataRecord* unit);
// A standing unit of UnitStatus row at the origin, side 3, or null (bad row,
// full table; both reported).
UnitDataRecord* UnitSet(int statusRow);
// The unit's own instance of its type's vehicle model, made afresh (the old
// one deleted); -1 when the type names no model that loads.
void UnitModelRenew(UnitDataRecord* unit);
void UnitSetPos(UnitDataRecord* unit, float x, float y, float z);
void UnitHpInit(UnitDataRecord* unit);
void UnitDelete(UnitDataRecord* unit);
int UnitFreeCheck();
Vec3 UnitMuzzlePos(const UnitDataRecord* unit);

// Objects: structures of a map that can be built by units, fire at enemies,
// repair units around them, burn down and be repaired.
#pragma once

#include <cstdint>

#include "battle/core/target_ref.h"
#include "platform/draw3d.h"

struct AtkDataRecord;

constexpr int OBJECT_COUNT = 101;
constexpr int OBJECT_NAME_SIZE = 32;

enum : int {
  OBJECT_FREE = 0,
  OBJECT_STANDING = 101,
  OBJECT_BURNING = 2401,
};

struct ObjectRecord {
  int32_t model;  // own model instance, -1 none
  int32_t index;  // the row's own number, kept by every clear
  int32_t type;   // ObjectStatus row 0..255
  int32_t side;   // 1 own, 2 enemy, 3 neutral; 0 until the creator sets it
  char id[OBJECT_NAME_SIZE];
  Vec3 pos;
  Vec3 scale;
  Vec3 offset;
  Vec3 half;            // box for hit tests and picking; y also places the label
  int32_t state;        // OBJECT_*
  float dir;            // yaw, radians
  uint8_t active;       // 1 built and working; 0 a site or under repair
  int32_t timer;        // steps left while burning down
  int32_t fireState;    // 5701 while it holds a target
  int32_t fireCounter;  // 0..180 firing cycle, -1 before the first target
  TargetRef target;     // not cleared
  float hp;
  float hpMax;  // 0 or less: indestructible and never hit
  float buildProgress;
  float buildTime;
  int32_t supplyTicks;  // steps since the last repair pass
  int32_t hitFlash;
  int32_t repairGlow;
  // 1 for a site a unit began (ObjectBuildStart), which has its durability
  // from the start and keeps what attacks left of it when it is completed.
  // A site read from a map as not working stands at 0 instead and gets its
  // full durability on completion.
  uint8_t begunByUnit;
};

extern ObjectRecord ObjectTable[OBJECT_COUNT];
extern int32_t ObjectBaseModel[256];
extern int32_t ObjectCursor;  // the row ObjectSet used last

void ObjectInit();
int ObjectBaseModelLoad(int n);
void ObjectDeleteAll();
void ObjectClear(ObjectRecord* object);
// A new standing object of ObjectStatus row type, or null (bad type, table full).
ObjectRecord* ObjectSet(int type);
int ObjectFreeCheck();
// The object's own instance of its type's model, made afresh (the old one
// deleted), with the type's scale, offset and half size.
void ObjectModelRenew(ObjectRecord* object);
void ObjectBuildStart(ObjectRecord* object);
void ObjectDelete(ObjectRecord* object);
void ObjectDraw();
void ObjectLabelDraw();
// Once a frame: every object in use, game-speed times under the freeze rule.
void ObjectUpdate();
void ObjectUpdateOne(ObjectRecord* object);
void ObjectFire(ObjectRecord* object);
// 0 passed by (indestructible or down), 2 destroyed, 3 still standing.
int ObjectDamage(ObjectRecord* object, AtkDataRecord* attack);
void ObjectRepair(ObjectRecord* object, float amount);

// The turret's choice: the nearest hostile unit, fort or object strictly
// within its fire range (units before forts before objects when equally
// near), skipping what it cannot hurt and unfinished sites. 1 with the
// target set, 0 with it cleared.
int ObjectTargetSearch(ObjectRecord* object);
// One repair pass of a repair station: every live unit of its side below
// its maximum HP within the repair reach. The number of units repaired.
int ObjectRepairUnits(ObjectRecord* object);
// 1 when the column of (x, z) lies within reach columns of the object's on
// both axes (columns clamped to the map).
int ObjectReachContains(const ObjectRecord* object, int reach, float x, float z);

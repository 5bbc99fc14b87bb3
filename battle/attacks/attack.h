// The attack table: 101 attacks in flight (melee hit boxes and shells) with
// their hit tests against terrain, units, forts and objects, the hit log,
// hit effects and pushes; and the shot presets.
#pragma once

#include <cstdint>

#include "battle/core/hit_box.h"
#include "battle/core/target_ref.h"
#include "platform/draw3d.h"
#include "platform/graphics.h"

struct UnitDataRecord;
struct FortRecord;
struct ObjectRecord;

constexpr int ATK_COUNT = 101;
constexpr int ATK_HIT_LOG = 21;
// The longest hit stop an attack hands on (40 ms steps): a value from data
// beyond it must not freeze the game.
constexpr int ATK_HIT_STOP_MAX = 25;

enum : int {
  ATK_MELEE = 1,
  ATK_MACHINE_GUN = 101,  // also the damage of special weapons
  ATK_CANNON = 201,
};

// Hit results of every damage routine.
enum : int {
  HIT_NONE = 0,
  HIT_TERRAIN = 1,
  HIT_DESTROYED = 2,  // destroyed or captured
  HIT_DAMAGED = 3,
  HIT_NO_DAMAGE = 4,
};

struct AtkDataRecord {
  int32_t kind;  // ATK_*
  int32_t side;  // things of the same side are never hit
  int32_t life;  // steps left; 0 = free
  HitBox body;
  TargetRef shooter;
  TargetRef aim;
  int32_t delay;        // steps before the hit tests begin
  uint8_t hitsTerrain;  // 1: ends in solid terrain
  Vec3 scale;
  float yaw, pitch;
  float spin;       // roll of the look
  ColorF color;     // emissive colour of the look
  int32_t hitTest;  // 0 box overlap, 1 sphere; others hit nothing
  float damage;
  int32_t pushType;  // 0..5
  float pushYaw, pushPitch;
  float pushPower;
  Vec3 push;             // the push of the latest hit (the victim's new velocity)
  int32_t reaction;      // 0 none, 1 stagger, 2 knock-down
  int32_t hitEffect;     // 1 melee impact, 101 small, 201 large; others none
  int32_t hitSound;      // battle sound effect of a damaging hit, -1 none
  int32_t hitStop;       // hit stop requested by a damaging hit, -1 none (the cleared value)
  int32_t passThrough;   // 1: goes on after a hit
  uint8_t noDamage;      // 1: hits push and react but take no HP
  uint8_t hitsInfantry;  // 1: a hit on a unit with squads may go to a squad
  int32_t hitResult;     // highest HIT_* of this step
  TargetRef hitLog[ATK_HIT_LOG];
};

extern AtkDataRecord AtkData[ATK_COUNT];
extern int32_t AtkCursor;

void AtkInit();
void AtkClear(AtkDataRecord* a);
void AtkHitLogClear(AtkDataRecord* a);
// Stores a copy of the template; the stored row.
AtkDataRecord* AtkSet(const AtkDataRecord* templ);
void AtkUpdateAll();
void AtkUpdate(AtkDataRecord* a);
int AtkEndCheck(AtkDataRecord* a);
void AtkHitTerrain(AtkDataRecord* a);
void AtkHitMychr(AtkDataRecord* a);
void AtkHitFort(AtkDataRecord* a);
void AtkHitObject(AtkDataRecord* a);
void AtkHitEffect(AtkDataRecord* a, const TargetRef* target, int result);
int AtkGetPushVector(AtkDataRecord* a, float x, float y, float z, float facing);
void AtkDrawAll();
void AtkDraw(AtkDataRecord* a);
// The world matrix of an attack's look: a shell lies along its flight and
// rolls by its spin, any other look is a board turned toward the camera.
Matrix AtkDrawMatrix(const AtkDataRecord* a);

// What the hit tests hand a hit to. Filled with the real damage routines;
// a test may swap entries to record the calls and puts the table back with
// AtkVictimCallsReset.
struct AtkVictimCalls {
  int (*unitDamage)(UnitDataRecord* unit, AtkDataRecord* attack);
  int (*infantryCount)(const UnitDataRecord* unit);
  int (*infantryDamage)(UnitDataRecord* unit, AtkDataRecord* attack);
  int (*fortDamage)(FortRecord* fort, AtkDataRecord* attack);
  int (*objectDamage)(ObjectRecord* object, AtkDataRecord* attack);
};
extern AtkVictimCalls AtkVictims;
void AtkVictimCallsReset();

// Shot presets.
AtkDataRecord* AtkSetMelee();
AtkDataRecord* AtkSetMachinegun();
AtkDataRecord* AtkSetCannon();
void AtkSetPos(AtkDataRecord* a, float x, float y, float z, float yaw, float pitch);
void AtkSetShooter(AtkDataRecord* a, const TargetRef* shooter);
void AtkSetAim(AtkDataRecord* a, const TargetRef* aim, float speed, float spread);

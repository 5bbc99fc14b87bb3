// Until attacks and damage are built: shots are stored and fly, but hit
// nothing; units take no damage and are never repaired.

#include "battle/attack.h"
#include "battle/unit_timer.h"

// These are the attack table and its ring cursor that the attack calls below work on.
AtkDataRecord AtkData[ATK_COUNT];
int32_t AtkCursor;

// The record is value-initialised first, then given its defaults: damage 1, with hit effect and
// hit sound at -1 for none.
void AtkClear(AtkDataRecord* a) {
  *a = AtkDataRecord{};
  HitBoxInit(&a->body);
  a->body.mode = HITBOX_FREE;
  a->body.gravity = 0.0f;
  a->body.wallTest = 0;
  a->scale = Vec3{1, 1, 1};
  a->color = ColorF{1, 1, 1, 1};
  a->damage = 1.0f;
  a->hitEffect = -1;
  a->hitSound = -1;
  a->hitsInfantry = 1;
}
void AtkInit() {
  for (AtkDataRecord& a : AtkData) AtkClear(&a);
  AtkCursor = 0;
}
void AtkHitLogClear(AtkDataRecord* a) {
  for (TargetRef& t : a->hitLog) t = TargetRef{};
}
AtkDataRecord* AtkSet(const AtkDataRecord* templ) {
  // The cursor moves before the write, so after AtkInit the first shot lands in row 1. The row is
  // overwritten even if its attack is still live.
  AtkCursor = (AtkCursor + 1) % ATK_COUNT;
  AtkData[AtkCursor] = *templ;
  return &AtkData[AtkCursor];
}
// Updating and drawing do nothing, so a stored shot keeps its life and position and never hits
// anything.
void AtkUpdateAll() {}
void AtkUpdate(AtkDataRecord*) {}
// This returns 1 while life is above 0, which with no update is for as long as the row holds the
// shot.
int AtkEndCheck(AtkDataRecord* a) { return a->life > 0 ? 1 : 0; }
void AtkHitTerrain(AtkDataRecord*) {}
void AtkHitMychr(AtkDataRecord*) {}
void AtkHitFort(AtkDataRecord*) {}
void AtkHitObject(AtkDataRecord*) {}
void AtkHitEffect(AtkDataRecord*, const TargetRef*, int) {}
// This returns 0 and leaves a->push as it was.
int AtkGetPushVector(AtkDataRecord*, float, float, float, float) { return 0; }
void AtkDrawAll() {}
void AtkDraw(AtkDataRecord*) {}

// The returned row pointer refers into the table, and the next AtkSet that wraps round to that row
// replaces its contents.
static AtkDataRecord* StoreShot(int kind, int life) {
  AtkDataRecord t;
  AtkClear(&t);
  t.kind = kind;
  t.life = life;
  return AtkSet(&t);
}
AtkDataRecord* AtkSetMelee() { return StoreShot(ATK_MELEE, 40); }
AtkDataRecord* AtkSetMachinegun() { return StoreShot(ATK_MACHINE_GUN, 60); }
AtkDataRecord* AtkSetCannon() { return StoreShot(ATK_CANNON, 60); }
void AtkSetPos(AtkDataRecord* a, float x, float y, float z, float yaw, float pitch) {
  a->body.pos = Vec3{x, y, z};
  // The push angles are set equal to the flight angles, so a push along the stored angles follows
  // the line of flight.
  a->yaw = a->pushYaw = yaw;
  a->pitch = a->pushPitch = pitch;
}
void AtkSetShooter(AtkDataRecord* a, const TargetRef* shooter) { a->shooter = *shooter; }
void AtkSetAim(AtkDataRecord* a, const TargetRef* aim, float, float) { a->aim = *aim; }

void UnitTimerUpdateAll() {}
void UnitTimerUpdate(UnitDataRecord*) {}
// Every hit reports HIT_NO_DAMAGE and leaves the unit untouched.
int UnitDamage(UnitDataRecord*, AtkDataRecord*) { return HIT_NO_DAMAGE; }
void UnitRepair(UnitDataRecord*, float) {}

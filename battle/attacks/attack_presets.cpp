// The three kinds of shot units and objects fire (a melee hit box, a
// machine-gun round, a cannon shell), and their placing and aiming.

#include "battle/attacks/attack.h"
#include "platform/random.h"
#include "shell/math_util.h"

namespace {

constexpr float kPi = 3.141592f;
constexpr float kAimAhead = 1000.0f;  // where a shot without a live aim flies through

const ColorF kShellColour{1.0f, 0.9f, 0.5f, 1.0f};

// Sets the fields the machine gun and the cannon share. AtkClear first gives every field left
// alone its cleared value, such as hitStop -1. Each call draws a new spin, so each shell rolls
// differently.
AtkDataRecord ShellTemplate(int kind, Vec3 scale, int hitEffect, int hitSound) {
  AtkDataRecord t;
  AtkClear(&t);
  t.kind = kind;
  t.life = 60;
  t.body.half = Vec3{30, 30, 30};
  t.hitsTerrain = 1;
  t.scale = scale;
  t.spin = RandSpread(kPi);
  t.color = kShellColour;
  t.hitTest = 0;
  t.reaction = 0;
  t.pushType = 0;
  t.hitEffect = hitEffect;
  t.hitSound = hitSound;
  t.passThrough = 0;
  // A shell hitting a unit with squads may hit a squad instead. A melee box never does.
  t.hitsInfantry = 1;
  return t;
}

}  // namespace

// A 40-step box that ignores terrain and, with passThrough, goes on after a hit, so one swing may
// hit several targets and knock each down.
AtkDataRecord* AtkSetMelee() {
  AtkDataRecord t;
  AtkClear(&t);
  t.kind = ATK_MELEE;
  t.life = 40;
  t.body.half = Vec3{50, 50, 50};
  t.hitsTerrain = 0;
  t.hitTest = 0;
  t.reaction = 2;
  t.pushType = 0;
  t.hitEffect = 1;
  t.hitSound = 53;
  t.passThrough = 1;
  t.hitsInfantry = 0;
  // AtkSet stores a copy, so the local template may go out of scope. Callers place and aim the
  // returned row.
  return AtkSet(&t);
}

AtkDataRecord* AtkSetMachinegun() {
  const AtkDataRecord t = ShellTemplate(ATK_MACHINE_GUN, Vec3{0.1f, 0.5f, 0.1f}, 101, 51);
  return AtkSet(&t);
}

AtkDataRecord* AtkSetCannon() {
  const AtkDataRecord t = ShellTemplate(ATK_CANNON, Vec3{0.3f, 1.2f, 0.3f}, 201, 53);
  return AtkSet(&t);
}

void AtkSetPos(AtkDataRecord* a, float x, float y, float z, float yaw, float pitch) {
  // An attack placed by position has no shooter. Its push direction starts out as its flight
  // direction.
  TargetClear(&a->shooter);
  a->body.pos = Vec3{x, y, z};
  a->yaw = a->pushYaw = yaw;
  a->pitch = a->pushPitch = pitch;
}

void AtkSetShooter(AtkDataRecord* a, const TargetRef* shooter) {
  a->shooter = *shooter;
  a->body.pos = TargetGetAtkPos(shooter);
  a->yaw = a->pushYaw = TargetGetDir(shooter);
  a->pitch = a->pushPitch = TargetGetAng(shooter);
}

// Reads body.pos, and yaw and pitch when the aim is not live, so AtkSetPos or AtkSetShooter must
// come first.
void AtkSetAim(AtkDataRecord* a, const TargetRef* aim, float speed, float spread) {
  a->aim = *aim;
  const Vec3 from = a->body.pos;
  Vec3 to;
  if (TargetIsOn(aim)) {
    to = TargetGetPos(aim);
  } else {
    Vec3 ahead;
    // With no live aim, the shot aims kAimAhead units along its current heading, so it keeps that
    // heading but still gets the spread.
    AngleToVector(&ahead, a->yaw, a->pitch, kAimAhead);
    to = Vec3{from.x + ahead.x, from.y + ahead.y, from.z + ahead.z};
  }
  float yaw = 0, pitch = 0, dist = 0;
  VectorToAngle(from.x, from.y, from.z, to.x, to.y, to.z, &yaw, &pitch, &dist);
  yaw += RandSpread(spread);
  pitch += RandSpread(spread);
  a->yaw = a->pushYaw = yaw;
  a->pitch = a->pushPitch = pitch;
  // The velocity has length speed along the spread direction, which the push direction also takes.
  AngleToVector(&a->body.vel, yaw, pitch, speed);
}

// The shot presets and the placing and aiming of a stored shot.

#include <gtest/gtest.h>

#include <cmath>

#include "battle/attacks/attack.h"
#include "platform/random.h"
#include "shell/math_util.h"
#include "tests/battle/support/attack_world_fixture.h"

namespace {

using AtkPresetsTest = AttackWorldTest;

// Slightly below pi. It bounds every preset's spin.
constexpr float kPi = 3.141592f;

// One row per preset: the factory to call and the values it must store. The single half is checked
// on all three box axes, and only scale x and y and colour g and b are compared.
struct PresetCase {
  AtkDataRecord* (*make)();
  int kind, life;
  float half;
  int hitsTerrain;
  Vec3 scale;
  ColorF color;
  int reaction, hitEffect, hitSound, passThrough, hitsInfantry;
};

TEST_F(AtkPresetsTest, PresetsStoreTheirValues) {
  const PresetCase cases[] = {
      {AtkSetMelee, ATK_MELEE, 40, 50, 0, {1, 1, 1}, {1, 1, 1, 1}, 2, 1, 53, 1, 0},
      {AtkSetMachinegun,
       ATK_MACHINE_GUN,
       60,
       30,
       1,
       {0.1f, 0.5f, 0.1f},
       {1, 0.9f, 0.5f, 1},
       0,
       101,
       51,
       0,
       1},
      {AtkSetCannon,
       ATK_CANNON,
       60,
       30,
       1,
       {0.3f, 1.2f, 0.3f},
       {1, 0.9f, 0.5f, 1},
       0,
       201,
       53,
       0,
       1},
  };
  // Each factory call stores a new row in the table and returns a pointer to it.
  for (const PresetCase& c : cases) {
    AtkDataRecord* a = c.make();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->kind, c.kind);
    EXPECT_EQ(a->life, c.life) << c.kind;
    EXPECT_EQ(a->body.half.x, c.half) << c.kind;
    EXPECT_EQ(a->body.half.y, c.half) << c.kind;
    EXPECT_EQ(a->body.half.z, c.half) << c.kind;
    EXPECT_EQ(a->body.mode, HITBOX_FREE) << c.kind;
    EXPECT_EQ(a->hitsTerrain, c.hitsTerrain) << c.kind;
    EXPECT_EQ(a->scale.x, c.scale.x) << c.kind;
    EXPECT_EQ(a->scale.y, c.scale.y) << c.kind;
    EXPECT_EQ(a->color.g, c.color.g) << c.kind;
    EXPECT_EQ(a->color.b, c.color.b) << c.kind;
    EXPECT_EQ(a->hitTest, 0) << c.kind;
    EXPECT_EQ(a->reaction, c.reaction) << c.kind;
    EXPECT_EQ(a->pushType, 0) << c.kind;
    EXPECT_EQ(a->hitEffect, c.hitEffect) << c.kind;
    EXPECT_EQ(a->hitSound, c.hitSound) << c.kind;
    EXPECT_EQ(a->passThrough, c.passThrough) << c.kind;
    EXPECT_EQ(a->hitsInfantry, c.hitsInfantry) << c.kind;
    // Cleared values the presets keep.
    EXPECT_EQ(a->side, 0) << c.kind;
    EXPECT_EQ(a->damage, 1.0f) << c.kind;
    EXPECT_EQ(a->delay, 0) << c.kind;
    EXPECT_EQ(a->noDamage, 0) << c.kind;
    EXPECT_EQ(a->hitStop, -1) << c.kind;
    // Melee has no spin at all. The shells are only checked to lie within plus or minus kPi.
    if (c.kind == ATK_MELEE) {
      EXPECT_EQ(a->spin, 0.0f);
    }
    EXPECT_LE(std::fabs(a->spin), kPi) << c.kind;
  }
}

// With seed 21, two cannon shells fired from one point at one unit must draw different spin and
// different aim. The target lies straight ahead along +z at the same height, so the base yaw and
// pitch are 0. A spread of 0.01 therefore bounds each angle, with 1e-6 of slack for the float
// rounding.
TEST_F(AtkPresetsTest, TwoShellsAtOnePointGetTheirOwnSpinAndSpread) {
  RandomSeed(21);
  RecordUnits(HIT_DAMAGED, HIT_DAMAGED);
  UnitDataRecord* target = PutUnit(9, 2, Vec3{1000, 150, 3000});
  TargetRef aim;
  TargetClear(&aim);
  TargetSetUnit(&aim, target->index);
  AtkDataRecord* shots[2];
  for (AtkDataRecord*& s : shots) {
    s = AtkSetCannon();
    AtkSetPos(s, 1000, 150, 1000, 0, 0);
    AtkSetAim(s, &aim, 60, 0.01f);
  }
  EXPECT_NE(shots[0]->spin, shots[1]->spin);
  EXPECT_TRUE(shots[0]->yaw != shots[1]->yaw || shots[0]->pitch != shots[1]->pitch);
  for (AtkDataRecord* s : shots) {
    EXPECT_LE(std::fabs(s->yaw), 0.01f + 1e-6f);
    EXPECT_LE(std::fabs(s->pitch), 0.01f + 1e-6f);
  }
}

// A spread of 0 makes the aim exact. The yaw 2.0 and pitch 0.2 given to AtkSetPos are overwritten
// by the aim.
TEST_F(AtkPresetsTest, AimAtALiveTargetLaunchesTowardIt) {
  PutUnit(9, 2, Vec3{1300, 550, 1400});
  TargetRef aim;
  TargetClear(&aim);
  TargetSetUnit(&aim, 9);
  AtkDataRecord* a = AtkSetMachinegun();
  AtkSetPos(a, 1000, 150, 1000, 2.0f, 0.2f);
  AtkSetAim(a, &aim, 50, 0);
  // (300, 400, 400) away: yaw atan(300 / 400), pitch asin(400 / 640.3).
  EXPECT_NEAR(a->yaw, 0.643501f, 1e-5);
  EXPECT_NEAR(a->pitch, 0.674741f, 1e-5);
  EXPECT_EQ(a->pushYaw, a->yaw);
  EXPECT_EQ(a->pushPitch, a->pitch);
  EXPECT_NEAR(a->body.vel.x, 50 * 300 / 640.3124f, 1e-3);
  EXPECT_NEAR(a->body.vel.y, 50 * 400 / 640.3124f, 1e-3);
  EXPECT_NEAR(a->body.vel.z, 50 * 400 / 640.3124f, 1e-3);
  EXPECT_EQ(a->aim.type, TARGET_UNIT);
  EXPECT_EQ(a->aim.unit, 9);
}

// Row 40 holds no unit, so the aim falls back to the shell's own yaw 1.0 and pitch -0.25 plus the
// spread. Seeding 5 before both the reference draws and AtkSetAim makes the two RandSpread calls,
// yaw first and then pitch, match the ones AtkSetAim makes. The velocity is speed 60 along the
// final angles.
TEST_F(AtkPresetsTest, ShellAimedAtAGoneTargetFliesOnAlongItsOwnDirection) {
  TargetRef gone;
  TargetClear(&gone);
  TargetSetUnit(&gone, 40);  // a free row
  AtkDataRecord* a = AtkSetCannon();
  AtkSetPos(a, 1000, 150, 1000, 1.0f, -0.25f);
  RandomSeed(5);
  const float dy = RandSpread(0.01f);
  const float dp = RandSpread(0.01f);
  RandomSeed(5);
  AtkSetAim(a, &gone, 60, 0.01f);
  EXPECT_NEAR(a->yaw, 1.0f + dy, 1e-5);
  EXPECT_NEAR(a->pitch, -0.25f + dp, 1e-5);
  Vec3 want;
  AngleToVector(&want, a->yaw, a->pitch, 60);
  EXPECT_NEAR(a->body.vel.x, want.x, 1e-3);
  EXPECT_NEAR(a->body.vel.y, want.y, 1e-3);
  EXPECT_NEAR(a->body.vel.z, want.z, 1e-3);
}

// Given a shooter, the shot starts at the unit's first muzzle and takes the unit's facing, 0.8, as
// its yaw and push yaw, with pitch 0. A later AtkSetPos drops the shooter to TARGET_NONE and sets
// the position and all four angles itself.
TEST_F(AtkPresetsTest, PlacedByPositionOrByItsShooter) {
  UnitDataRecord* s = PutUnit(2, 1, Vec3{500, 150, 500}, 0.8f);
  s->muzzle[0] = Vec3{520, 190, 530};
  TargetRef ref;
  TargetClear(&ref);
  TargetSetUnit(&ref, 2);
  AtkDataRecord* a = AtkSetMachinegun();
  AtkSetShooter(a, &ref);
  EXPECT_EQ(a->shooter.type, TARGET_UNIT);
  EXPECT_EQ(a->body.pos.x, 520);
  EXPECT_EQ(a->body.pos.y, 190);
  EXPECT_EQ(a->yaw, 0.8f);
  EXPECT_EQ(a->pushYaw, 0.8f);
  EXPECT_EQ(a->pitch, 0.0f);

  AtkSetPos(a, 1, 2, 3, -0.5f, 0.25f);
  EXPECT_EQ(a->shooter.type, TARGET_NONE);
  EXPECT_EQ(a->body.pos.z, 3);
  EXPECT_EQ(a->yaw, -0.5f);
  EXPECT_EQ(a->pushYaw, -0.5f);
  EXPECT_EQ(a->pitch, 0.25f);
  EXPECT_EQ(a->pushPitch, 0.25f);
}

// A unit with four squads is hit 30 times by each kind. Every melee blow goes to the unit body:
// the count with the third argument 1 stays 0, the count with 0 reaches 30, and each blow is still
// alive after its hit. Every cannon shell ends on its hit, and at least one of the 30 goes to a
// squad.
TEST_F(AtkPresetsTest, MeleeNeverHitsSquadsNorStopsWhileShellsStopAndMay) {
  RecordUnits(HIT_DAMAGED, HIT_DAMAGED);
  UnitDataRecord* u = PutUnit(3, 2, Vec3{1000, 150, 1000});
  for (int slot = 0; slot < 4; slot++) PutSquad(u, slot, kSquadType);
  RandomSeed(8);
  for (int i = 0; i < 30; i++) {
    AtkDataRecord* m = AtkSetMelee();
    m->side = 1;
    AtkSetPos(m, 1000, 150, 1000, 0, 0);
    AtkUpdate(m);
    EXPECT_GT(m->life, 0);
  }
  EXPECT_EQ(CallCount(TARGET_UNIT, 3, 1), 0);
  EXPECT_EQ(CallCount(TARGET_UNIT, 3, 0), 30);
  for (int i = 0; i < 30; i++) {
    AtkDataRecord* c = AtkSetCannon();
    c->side = 1;
    AtkSetPos(c, 1000, 150, 1000, 0, 0);
    AtkUpdate(c);
    EXPECT_EQ(c->life, 0);
  }
  EXPECT_GT(CallCount(TARGET_UNIT, 3, 1), 0);
}

}  // namespace

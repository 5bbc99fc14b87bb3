// The attack table: storing, stepping and hit tests against terrain, units,
// forts and objects, the hit log, the sounds and hit stop of a hit, pushes
// and the look's matrix.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/attacks/attack.h"
#include "battle/core/battle_state.h"
#include "battle/driver/battle_camera.h"
#include "battle/driver/battle_frame.h"
#include "battle/mission/battle_sound.h"
#include "battle/terrain/block_map.h"
#include "platform/random.h"
#include "shell/config.h"
#include "shell/math_util.h"
#include "tests/battle/support/attack_world_fixture.h"
#include "tests/battle/support/map_builder.h"

namespace {

using AtkTableTest = AttackWorldTest;

constexpr float kPi = 3.141592f;

// Counts the hit log entries that TargetIsOn reports as set.
int LogCount(const AtkDataRecord* a) {
  int n = 0;
  for (const TargetRef& t : a->hitLog) n += TargetIsOn(&t);
  return n;
}

// AtkClear gives the defaults every preset starts from: a hit stop of -1, and -1 for the hit
// effect and the hit sound.
TEST_F(AtkTableTest, ClearedRowAsksForNoHitStopAndNoLook) {
  AtkDataRecord a;
  AtkClear(&a);
  EXPECT_EQ(a.life, 0);
  EXPECT_EQ(a.damage, 1.0f);
  EXPECT_EQ(a.hitStop, -1);
  EXPECT_EQ(a.hitEffect, -1);
  EXPECT_EQ(a.hitSound, -1);
  EXPECT_EQ(a.hitsInfantry, 1);
  EXPECT_EQ(a.body.mode, HITBOX_FREE);
  EXPECT_EQ(a.body.wallTest, 0);
  EXPECT_EQ(a.body.gravity, 0.0f);
  EXPECT_EQ(LogCount(&a), 0);
}

// The shell sits 20 from each enemy and on top of its own side's unit. A damage of 100 takes each
// enemy from 1000 to 900, and the own unit is spared. The hit ends the shell in the same step, so
// its z stays at 1000 despite a velocity of 60. 53 is the cannon preset's hit sound.
TEST_F(AtkTableTest, ShellOverlappingTwoEnemiesDamagesBothThenEnds) {
  UnitDataRecord* e1 = PutUnit(3, 2, Vec3{1000, 150, 1000});
  UnitDataRecord* e2 = PutUnit(7, 2, Vec3{1040, 150, 1000});
  UnitDataRecord* own = PutUnit(5, 1, Vec3{1020, 150, 1000});
  AtkDataRecord* a = AtkSetCannon();
  a->side = 1;
  a->damage = 100;
  AtkSetPos(a, 1020, 150, 1000, 0, 0);
  a->body.vel = Vec3{0, 0, 60};

  AtkUpdate(a);
  EXPECT_EQ(e1->hp, 900);
  EXPECT_EQ(e2->hp, 900);
  EXPECT_EQ(own->hp, 1000);
  EXPECT_EQ(a->hitResult, HIT_DAMAGED);
  EXPECT_EQ(a->life, 0);
  EXPECT_EQ(a->body.pos.z, 1000);  // ended before its move
  EXPECT_EQ(LogCount(a), 2);
  EXPECT_TRUE(Heard(53));
  AtkUpdate(a);  // an ended row does nothing
  EXPECT_EQ(e1->hp, 900);
}

// The facing runs from -1.2 up by 0.06 a step. Over the blow's life of 40 steps it sweeps up to
// about 1.2, passing the enemies at -0.6, 0 and 0.6.
TEST_F(AtkTableTest, MeleeSweepThroughThreeEnemiesHitsEachOnce) {
  // The shooter turns through a full arc; its blow, 200 ahead of it, rests
  // on each enemy for several steps.
  UnitDataRecord* shooter = PutUnit(0, 1, Vec3{3000, 150, 3000}, -1.2f);
  std::vector<UnitDataRecord*> enemies;
  int row = 10;
  for (float yaw : {-0.6f, 0.0f, 0.6f}) {
    Vec3 d;
    AngleToVector(&d, yaw, 0, 200);
    // Facing the shooter: the blow lands from ahead, at its plain damage.
    enemies.push_back(
        PutUnit(row++, 2, Vec3{3000 + d.x, 150, 3000 + d.z}, AngleNormalize(yaw + kPi)));
  }
  AtkDataRecord* a = AtkSetMelee();
  a->side = 1;
  a->damage = 50;
  TargetRef s;
  TargetClear(&s);
  TargetSetUnit(&s, 0);
  AtkSetShooter(a, &s);
  int steps = 0;
  while (a->life > 0) {
    AtkUpdate(a);
    shooter->facing += 0.06f;
    steps++;
  }
  EXPECT_EQ(steps, 40);
  // Each enemy loses 50 only once, although the blow overlaps it for several steps, because the
  // hit log holds it. The melee preset's reaction leaves each one knocked down.
  for (UnitDataRecord* e : enemies) {
    EXPECT_EQ(e->hp, 950) << e->index;
    EXPECT_EQ(e->state, UNIT_KNOCKED) << e->index;
  }
  EXPECT_EQ(LogCount(a), 3);
  EXPECT_TRUE(Heard(53));
}

TEST_F(AtkTableTest, ShellIntoWallFlashesThreeStepsBackAlongItsPath) {
  MapBuilder(16, 4, 16).Floor().Column(10, 5, 3);  // solid from x 2000, rows 0..2
  AtkDataRecord* a = AtkSetMachinegun();
  a->side = 1;
  // Moving 60 a step from x 1500, the shell reaches 2040 after 9 steps. It stops there, inside the
  // wall.
  AtkSetPos(a, 1500, 250, 1100, kPi / 2, 0);
  a->body.vel = Vec3{60, 0, 0};
  // The shell stops inside the wall at x 2040; an ear 5090 short of that
  // point hears only what plays 180 back along the flight.
  EyeAt(Vec3{2040 - 5090, 250, 1100});
  int steps = 0;
  while (a->life > 0 && steps < 60) {
    AtkUpdate(a);
    steps++;
  }
  EXPECT_EQ(a->body.pos.x, 2040);
  EXPECT_EQ(a->hitResult, HIT_TERRAIN);
  EXPECT_EQ(a->life, 0);
  // 52 is the terrain hit sound. 51, the machine gun's own hit sound, is never played.
  EXPECT_TRUE(Heard(52));
  EXPECT_FALSE(Heard(51));  // a wall is no damaging hit
}

// The shell starts inside the column but is never tested against it. The single step only ages it,
// to a life of 59.
TEST_F(AtkTableTest, ShellWithoutTerrainFlagFliesThroughWalls) {
  MapBuilder(16, 4, 16).Column(10, 5, 3);
  AtkDataRecord t = Attack(1, Vec3{2100, 250, 1100});
  t.hitsTerrain = 0;
  AtkDataRecord* a = Store(t);
  AtkUpdate(a);
  EXPECT_EQ(a->hitResult, HIT_NONE);
  EXPECT_EQ(a->life, 59);
}

// Each store takes the row after the cursor and wraps, so stores run through rows 1 to the last
// row and then row 0, filling the table without any log. One more store logs once and overwrites
// the row after the last one stored: row 1, whose damage 0 becomes 500. Row 2 keeps its 1.
TEST_F(AtkTableTest, FullTableReportsAndReplacesTheRowAfterTheLastStored) {
  AtkDataRecord t = Attack(1, Vec3{0, 0, 0});
  std::vector<int> rows;
  for (int i = 0; i < ATK_COUNT; i++) {
    t.damage = static_cast<float>(i);
    rows.push_back(static_cast<int>(Store(t) - AtkData));
  }
  EXPECT_EQ(rows.front(), 1);
  EXPECT_EQ(rows[99], 100);
  EXPECT_EQ(rows.back(), 0);
  EXPECT_TRUE(LogLines().empty());
  t.damage = 500;
  AtkDataRecord* extra = Store(t);
  EXPECT_EQ(extra - AtkData, 1);
  EXPECT_EQ(AtkData[1].damage, 500);
  EXPECT_EQ(AtkData[2].damage, 1);
  EXPECT_EQ(LogLines(), std::vector<std::string>{"AtkSet 攻撃数オーバー"});
}

// The next row and row 0 are both taken, so the store goes on to row 2 and moves the cursor there.
TEST_F(AtkTableTest, StoreTakesTheFirstFreeRowWhenTheNextIsBusy) {
  AtkDataRecord t = Attack(1, Vec3{0, 0, 0});
  AtkData[1] = t;  // busy
  AtkData[0] = t;
  EXPECT_EQ(Store(t) - AtkData, 2);
  EXPECT_EQ(AtkCursor, 2);
}

// One push type with its power, and the push vector and angles it must produce.
struct PushCase {
  int type;
  float power;
  Vec3 push;
  float pushYaw, pushPitch;
};

TEST_F(AtkTableTest, PushVectorByType) {
  // The attack at the origin, the victim at (300, 0, 400): yaw 0.6435, pitch
  // 0, distance 500; the shooter at (0, 0, 800); the victim faces 0.5.
  const PushCase cases[] = {
      {0, 10, {7.3846f, 4.7943f, 4.7416f}, 1.0f, 0.5f},
      {1, 10, {6, 0, 8}, 0.6435011f, 0},
      {2, 10, {5.2655f, 4.7943f, 7.0207f}, 0.6435011f, 0.5f},
      {3, 10, {5.2655f, 4.7943f, -7.0207f}, 2.4980915f, 0.5f},
      {4, 10, {-150, 0, -200}, 0.6435011f, 0},  // a pull of at most half the way
      {4, 0.2f, {-60, 0, -80}, 0.6435011f, 0},
      {5, 10, {-4.2074f, 4.7943f, -7.7015f}, 0.5f + kPi - 2 * kPi, 0.5f},
  };
  for (const PushCase& c : cases) {
    AtkDataRecord a = Attack(1, Vec3{0, 0, 0});
    a.pushType = c.type;
    a.pushPower = c.power;
    a.pushYaw = 1.0f;
    a.pushPitch = 0.5f;
    TargetSetPos(&a.shooter, 0, 0, 800);
    EXPECT_EQ(AtkGetPushVector(&a, 300, 0, 400, 0.5f), 1) << c.type;
    EXPECT_NEAR(a.push.x, c.push.x, 1e-3) << c.type;
    EXPECT_NEAR(a.push.y, c.push.y, 1e-3) << c.type;
    EXPECT_NEAR(a.push.z, c.push.z, 1e-3) << c.type;
    EXPECT_NEAR(a.pushYaw, c.pushYaw, 1e-5) << c.type;
    EXPECT_NEAR(a.pushPitch, c.pushPitch, 1e-5) << c.type;
  }
  EXPECT_TRUE(LogLines().empty());

  // An unknown type 6 returns 0, leaves the push as it was and logs one line.
  AtkDataRecord a = Attack(1, Vec3{0, 0, 0});
  a.pushType = 6;
  a.pushPower = 10;
  a.push = Vec3{1, 2, 3};
  EXPECT_EQ(AtkGetPushVector(&a, 300, 0, 400, 0.5f), 0);
  EXPECT_EQ(a.push.x, 1);
  EXPECT_EQ(a.push.z, 3);
  EXPECT_EQ(LogLines(), std::vector<std::string>{"AtkGetPushVector 未定義のpushtype"});
}

// With seed 1234, the 300 reference draws of RandomUpTo(2) <= 1 replay the one draw made by each
// hit, so every squad choice matches. Clearing the log before each hit lets the same unit be hit
// again.
TEST_F(AtkTableTest, SquadHitChanceFollowsTheDiceForAFixedSeed) {
  RecordUnits(HIT_DAMAGED, HIT_DAMAGED);
  UnitDataRecord* u = PutUnit(4, 2, Vec3{1000, 150, 1000});
  PutSquad(u, 0, kSquadType);
  PutSquad(u, 3, kSquadType);
  AtkDataRecord* a = Store(Attack(1, Vec3{1000, 150, 1000}));
  constexpr int kHits = 300;
  RandomSeed(1234);
  std::vector<int> want;
  for (int i = 0; i < kHits; i++) want.push_back(RandomUpTo(2) <= 1);
  RandomSeed(1234);
  for (int i = 0; i < kHits; i++) {
    AtkHitLogClear(a);
    AtkHitMychr(a);
  }
  ASSERT_EQ(Calls().size(), static_cast<size_t>(kHits));
  int squads = 0;
  for (int i = 0; i < kHits; i++) {
    EXPECT_EQ(Calls()[i].squad, want[i]) << i;
    squads += Calls()[i].squad;
  }
  EXPECT_GT(squads, kHits * 55 / 100);  // two in three
  EXPECT_LT(squads, kHits * 78 / 100);

  // Without squads, or for an attack that never hits squads, no die is cast.
  Calls().clear();
  a->hitsInfantry = 0;
  // Reading RandomNext after the hit gives the same value as straight after the seed, so no number
  // was drawn.
  RandomSeed(99);
  const uint32_t next = RandomNext();
  RandomSeed(99);
  AtkHitLogClear(a);
  AtkHitMychr(a);
  EXPECT_EQ(RandomNext(), next);
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_EQ(Calls()[0].squad, 0);
}

// There is one more unit than the log has entries. Filling the log still lets the last unit take
// its hit. After that the attack ends: the fort is never tested, and the move of 5 never happens.
// Only one overflow line is logged.
TEST_F(AtkTableTest, HitLogOverflowEndsTheAttackAndSkipsTheRestOfItsStep) {
  RecordUnits(HIT_DAMAGED, HIT_DAMAGED);
  RecordForts(HIT_DAMAGED);
  for (int i = 0; i < ATK_HIT_LOG + 1; i++) PutUnit(i, 2, Vec3{1000, 150, 1000});
  PutFort(2, 2, Vec3{1000, 150, 1000});
  AtkDataRecord t = Attack(1, Vec3{1000, 150, 1000});
  t.passThrough = 1;
  t.body.vel = Vec3{5, 0, 0};
  AtkDataRecord* a = Store(t);
  AtkUpdate(a);
  EXPECT_EQ(CallCount(TARGET_UNIT, ATK_HIT_LOG), 1);  // the 22nd unit took its hit
  EXPECT_EQ(CallCount(TARGET_FORT, 2), 0);
  EXPECT_EQ(a->life, 0);
  EXPECT_EQ(a->body.pos.x, 1000);
  EXPECT_EQ(LogLines(), std::vector<std::string>{"AtkHitMychr 命中ログオーバー"});
}

// The first step fills every log entry. Freeing unit 4 makes its entry free, so the fort can be
// logged in the second step without an overflow. The pass-through attack stays alive. One call
// more than the log size shows that no unit was hit a second time.
TEST_F(AtkTableTest, LogEntryOfAFreedUnitIsFreeAgain) {
  RecordUnits(HIT_DAMAGED, HIT_DAMAGED);
  RecordForts(HIT_DAMAGED);
  for (int i = 0; i < ATK_HIT_LOG; i++) PutUnit(i, 2, Vec3{1000, 150, 1000});
  AtkDataRecord t = Attack(1, Vec3{1000, 150, 1000});
  t.passThrough = 1;
  AtkDataRecord* a = Store(t);
  AtkUpdate(a);
  EXPECT_EQ(LogCount(a), ATK_HIT_LOG);
  UnitData[4].state = UNIT_FREE;  // its row freed: its entry may be taken again
  PutFort(1, 2, Vec3{1000, 150, 1000});
  AtkUpdate(a);
  EXPECT_EQ(CallCount(TARGET_FORT, 1), 1);
  EXPECT_GT(a->life, 0);
  EXPECT_TRUE(LogLines().empty());
  EXPECT_EQ(Calls().size(), static_cast<size_t>(ATK_HIT_LOG + 1));  // nobody hit twice
}

// A hit stop of -1 leaves the pending value. Any other value replaces it, even a smaller one such
// as 3 or 0 over 5, and is capped at ATK_HIT_STOP_MAX, even for 1 << 30.
TEST_F(AtkTableTest, HitStopOnlyFromAnAttackThatAsksAndCapped) {
  struct Case {
    int hitStop;
    int pending;
    int want;
  };
  const Case cases[] = {
      {-1, 5, 5},  // an ordinary hit leaves a heavier pending hit stop alone
      {3, 5, 3},
      {0, 5, 0},
      {ATK_HIT_STOP_MAX + 1, 0, ATK_HIT_STOP_MAX},
      {1 << 30, 0, ATK_HIT_STOP_MAX},
  };
  TargetRef p;
  TargetClear(&p);
  TargetSetPos(&p, 1000, 150, 1000);
  for (const Case& c : cases) {
    AtkDataRecord a = Attack(1, Vec3{1000, 150, 1000});
    a.hitStop = c.hitStop;
    FramePacing.hitStop = c.pending;
    AtkHitEffect(&a, &p, HIT_DAMAGED);
    EXPECT_EQ(FramePacing.hitStop, c.want) << c.hitStop;
    // Walls and harmless hits never ask for one.
    FramePacing.hitStop = c.pending;
    AtkHitEffect(&a, &p, HIT_TERRAIN);
    AtkHitEffect(&a, &p, HIT_NO_DAMAGE);
    EXPECT_EQ(FramePacing.hitStop, c.pending) << c.hitStop;
  }
}

// Damaging and destroying hits play the attack's own hit sound, and a harmless hit plays 21
// instead. With a hit sound of -1, or a result of HIT_NONE, no slot plays at all. An eye 6000 away
// hears nothing.
TEST_F(AtkTableTest, HitSoundsByResult) {
  TargetRef p;
  TargetClear(&p);
  TargetSetPos(&p, 1000, 150, 1000);
  AtkDataRecord a = Attack(1, Vec3{1000, 150, 1000});
  a.hitSound = 33;
  for (int r : {HIT_DESTROYED, HIT_DAMAGED}) {
    Hush();
    AtkHitEffect(&a, &p, r);
    EXPECT_TRUE(Heard(33)) << r;
    EXPECT_FALSE(Heard(21)) << r;
  }
  Hush();
  AtkHitEffect(&a, &p, HIT_NO_DAMAGE);
  EXPECT_TRUE(Heard(21));
  EXPECT_FALSE(Heard(33));
  Hush();
  a.hitSound = -1;
  AtkHitEffect(&a, &p, HIT_DAMAGED);
  AtkHitEffect(&a, &p, HIT_NONE);
  for (int n = 0; n < SE_SLOTS; n++) EXPECT_FALSE(Heard(n)) << n;
  // Out of hearing.
  EyeAt(Vec3{1000, 150, 7000});
  a.hitSound = 33;
  AtkHitEffect(&a, &p, HIT_DAMAGED);
  EXPECT_FALSE(Heard(33));
}

TEST_F(AtkTableTest, HarmlessShellPlaysTheBlockedSoundAndStillEnds) {
  UnitStatus[kType].defence = 1000;  // 300 after the rate: more than the shell's 1
  UnitDataRecord* e = PutUnit(3, 2, Vec3{1000, 150, 1000});
  AtkDataRecord* a = AtkSetMachinegun();
  a->side = 1;
  AtkSetPos(a, 1000, 150, 1000, 0, 0);
  AtkUpdate(a);
  EXPECT_EQ(e->hp, 1000);
  EXPECT_EQ(a->hitResult, HIT_NO_DAMAGE);
  EXPECT_EQ(a->life, 0);
  EXPECT_TRUE(Heard(21));
  EXPECT_FALSE(Heard(51));
}

// For its two delayed steps the shell still moves, 880 to 940 to 1000, ages from 60 to 58 and
// spins 0.3141592 each step. It makes no hit test. A spin of 3.0 + 0.628 passes pi and wraps to
// about -2.655. The third step makes the hit and ends the shell.
TEST_F(AtkTableTest, DelayedShellMovesSpinsAndAgesBeforeItsTestsBegin) {
  RecordUnits(HIT_DAMAGED, HIT_DAMAGED);
  PutUnit(3, 2, Vec3{1000, 150, 1000});
  AtkDataRecord t = Attack(1, Vec3{1000, 150, 880});
  t.delay = 2;
  t.spin = 3.0f;
  t.body.vel = Vec3{0, 0, 60};
  AtkDataRecord* a = Store(t);
  AtkUpdate(a);
  AtkUpdate(a);  // now at the unit, but still delayed
  EXPECT_EQ(a->body.pos.z, 1000);
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(a->delay, 0);
  EXPECT_EQ(a->life, 58);
  EXPECT_NEAR(a->spin, AngleNormalize(3.0f + 2 * 0.3141592f), 1e-5);
  EXPECT_LT(a->spin, 0.0f);  // wrapped past pi
  AtkUpdate(a);
  EXPECT_EQ(CallCount(TARGET_UNIT, 3), 1);
  EXPECT_EQ(a->life, 0);
}

// Own-side rows (unit 1, fort 1, object 0), free rows (unit 2, object 2) and the inactive object 1
// are never called. The units and the fort that are called return HIT_NONE and are not logged.
// Only object 3 returns damage, so the shell ends with HIT_DAMAGED and one log entry.
TEST_F(AtkTableTest, SkipsOwnSideFreeRowsAndThingsThatTookNothing) {
  RecordUnits(HIT_NONE, HIT_NONE);
  RecordForts(HIT_NONE);
  RecordObjects(HIT_DAMAGED);
  PutUnit(1, 1, Vec3{1000, 150, 1000});
  PutUnit(2, 2, Vec3{1000, 150, 1000})->state = UNIT_FREE;
  PutUnit(3, 2, Vec3{1000, 150, 1000});  // passed by (its routine says 0)
  PutFort(0, 2, Vec3{1000, 150, 1000});  // already down
  PutFort(1, 1, Vec3{1000, 150, 1000});
  PutObject(0, 1, Vec3{1000, 150, 1000}, Vec3{50, 50, 50});
  PutObject(1, 2, Vec3{1000, 150, 1000}, Vec3{50, 50, 50})->active = 0;
  PutObject(2, 2, Vec3{1000, 150, 1000}, Vec3{50, 50, 50})->state = OBJECT_FREE;
  PutObject(3, 2, Vec3{1000, 150, 1000}, Vec3{50, 50, 50});
  AtkDataRecord* a = Store(Attack(1, Vec3{1000, 150, 1000}));
  AtkUpdate(a);
  const std::vector<std::pair<int, int>> want = {
      {TARGET_UNIT, 3}, {TARGET_FORT, 0}, {TARGET_OBJECT, 3}};
  std::vector<std::pair<int, int>> got;
  for (const VictimCall& c : Calls()) got.push_back({c.type, c.row});
  EXPECT_EQ(got, want);
  EXPECT_EQ(a->hitResult, HIT_DAMAGED);
  EXPECT_EQ(a->life, 0);
  EXPECT_EQ(LogCount(a), 1);
}

// A hit test mode, a kind of target, and the target's offset along x from the attack.
struct ReachCase {
  int hitTest;
  int type;  // TARGET_UNIT, TARGET_FORT or TARGET_OBJECT
  float dx;
  bool hit;
};

TEST_F(AtkTableTest, BoxAndSphereReach) {
  // The attack's half size is 30; units 50; forts a box of 300 and a
  // sphere of 201.5; the object's box is (100, 50, 100).
  const ReachCase cases[] = {
      {0, TARGET_UNIT, 80, true},       {0, TARGET_UNIT, 80.5f, false},
      {1, TARGET_UNIT, 79.5f, true},    {1, TARGET_UNIT, 80, false},
      {0, TARGET_FORT, 329.5f, true},   {0, TARGET_FORT, 330, false},
      {1, TARGET_FORT, 231, true},      {1, TARGET_FORT, 231.5f, false},
      {0, TARGET_OBJECT, 130, true},    {0, TARGET_OBJECT, 130.5f, false},
      {1, TARGET_OBJECT, 129.5f, true}, {1, TARGET_OBJECT, 130, false},
      {2, TARGET_UNIT, 0, false},       {2, TARGET_FORT, 0, false},
      {-1, TARGET_OBJECT, 0, false},
  };
  for (const ReachCase& c : cases) {
    // Each case starts from a fresh world, and only the one victim is placed.
    BattleInitOnce();
    RecordUnits(HIT_DAMAGED, HIT_DAMAGED);
    RecordForts(HIT_DAMAGED);
    RecordObjects(HIT_DAMAGED);
    Calls().clear();
    const Vec3 at{2000 + c.dx, 150, 2000};
    if (c.type == TARGET_UNIT) PutUnit(0, 2, at);
    if (c.type == TARGET_FORT) PutFort(0, 2, at);
    if (c.type == TARGET_OBJECT) PutObject(0, 2, at, Vec3{100, 50, 100});
    AtkDataRecord t = Attack(1, Vec3{2000, 150, 2000});
    t.hitTest = c.hitTest;
    AtkDataRecord* a = Store(t);
    AtkUpdate(a);
    EXPECT_EQ(Calls().size(), c.hit ? 1u : 0u) << c.hitTest << " " << c.type << " " << c.dx;
  }
}

// The velocity is 1, so the x reached counts the steps. Free and modal modes step the table speed
// times, and speed 0 not at all. Cut-in and editor modes never step. Target mode steps only while
// inputWait is 0.
TEST_F(AtkTableTest, PassRepeatsByModeAndSpeed) {
  struct Case {
    int mode, speed, inputWait, steps;
  };
  const Case cases[] = {
      {MODE_FREE, 3, 0, 3},   {MODE_FREE, 0, 0, 0},   {MODE_MODAL, 2, 0, 2},
      {MODE_CUT_IN, 3, 0, 0}, {MODE_EDITOR, 1, 0, 0}, {MODE_TARGET, 2, 1, 0},
      {MODE_TARGET, 2, 0, 2},
  };
  for (const Case& c : cases) {
    // AtkInit empties the table for each case, so the stored attack starts from x 0.
    AtkInit();
    AtkDataRecord t = Attack(1, Vec3{0, 0, 0});
    t.body.vel = Vec3{1, 0, 0};
    AtkDataRecord* a = Store(t);
    BattleState.mode = c.mode;
    BattleState.speed = c.speed;
    GameConfig.inputWait = static_cast<unsigned char>(c.inputWait);
    AtkUpdateAll();
    EXPECT_EQ(a->body.pos.x, static_cast<float>(c.steps)) << c.mode << " " << c.speed;
  }
}

// The matrix carries the model's y axis onto the flight direction, in either sense, and its origin
// to the attack's position.
TEST_F(AtkTableTest, ShellLiesAlongItsFlightAndBoardsFaceTheCamera) {
  AtkDataRecord a = Attack(1, Vec3{100, 200, 300});
  a.scale = Vec3{1, 1, 1};
  a.yaw = 0.7f;
  a.pitch = 0.3f;
  a.spin = 1.1f;
  Vec3 flight;
  AngleToVector(&flight, a.yaw, a.pitch, 1);
  Matrix m = AtkDrawMatrix(&a);
  Vec3 axis = MatrixTransformVector(m, Vec3{0, 1, 0});  // the shell's length
  const float along = axis.x * flight.x + axis.y * flight.y + axis.z * flight.z;
  EXPECT_NEAR(std::fabs(along), 1.0f, 1e-5);
  Vec3 origin = MatrixTransformPoint(m, Vec3{0, 0, 0});
  EXPECT_NEAR(origin.x, 100, 1e-3);
  EXPECT_NEAR(origin.z, 300, 1e-3);

  // Kind 7 instead turns the model's z axis onto the camera's view direction.
  a.kind = 7;  // a board: its face turns with the camera, whatever the flight
  CameraSlot* cam = CameraActive();
  cam->yaw = -0.4f;
  cam->pitch = -0.5f;
  Vec3 view;
  AngleToVector(&view, cam->yaw, cam->pitch, 1);
  m = AtkDrawMatrix(&a);
  Vec3 normal = MatrixTransformVector(m, Vec3{0, 0, 1});
  const float facing = normal.x * view.x + normal.y * view.y + normal.z * view.z;
  EXPECT_NEAR(std::fabs(facing), 1.0f, 1e-5);
}

}  // namespace

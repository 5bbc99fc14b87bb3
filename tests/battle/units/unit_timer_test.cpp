// A unit's periodic work: morale, fort repair and object work of its
// order, squad repair and healing, effect timers, shooting down, burning.

#include <gtest/gtest.h>

#include "battle/attacks/attack.h"
#include "battle/core/battle_state.h"
#include "battle/units/unit_timer.h"
#include "shell/config.h"
#include "tests/battle/support/attack_world_fixture.h"

namespace {

// Puts the tested unit at (1000, 150, 1000) before each test; other units, forts and objects are
// placed relative to it.
class UnitTimerTest : public AttackWorldTest {
 protected:
  void SetUp() override {
    AttackWorldTest::SetUp();
    unit_ = PutUnit(0, 1, Vec3{1000, 150, 1000});
  }
  // Runs only this unit's timer update, once per step, with no mode or speed handling.
  void Steps(int n) {
    for (int i = 0; i < n; i++) UnitTimerUpdate(unit_);
  }
  // Uses only the first order slot. The target is cleared first, so a type other than fort or
  // object leaves the order with an empty target.
  void OrderOn(int kind, int type, int row) {
    unit_->orders[0].kind = kind;
    TargetClear(&unit_->orders[0].target);
    if (type == TARGET_FORT) TargetSetFort(&unit_->orders[0].target, row);
    if (type == TARGET_OBJECT) TargetSetObject(&unit_->orders[0].target, row);
  }
  UnitDataRecord* unit_ = nullptr;
};

// The morale timer adds 1 to morale every 600 steps, and morale stops at 100: 1800 more steps
// leave it at 100.
TEST_F(UnitTimerTest, MoraleRisesEvery600StepsUpTo100) {
  unit_->morale = 99;
  Steps(599);
  EXPECT_EQ(unit_->morale, 99);
  Steps(1);
  EXPECT_EQ(unit_->morale, 100);
  Steps(1800);
  EXPECT_EQ(unit_->morale, 100);
}

// The fort is 1100 away in x and z while the heights differ. Repair fires every 180 steps, so 360
// steps give two calls, each adding twice the type's build value. The reach lies between 1100 and
// 1300, and any attack target blocks repair.
TEST_F(UnitTimerTest, FortRepairWithinReachAndWithoutATarget) {
  RecordRepairs();
  PutFort(2, 1, Vec3{1000, 900, 2100});  // 1100 away on the ground
  OrderOn(ORDER_FORT, TARGET_FORT, 2);
  TargetSetUnit(&unit_->attackTarget, 5);
  PutUnit(5, 2, Vec3{0, 150, 0});
  Steps(400);
  EXPECT_TRUE(Calls().empty());  // it fights first

  TargetClear(&unit_->attackTarget);
  Steps(360);
  ASSERT_EQ(CallCount(TARGET_FORT, 2), 2);
  EXPECT_EQ(Calls()[0].value, 2 * UnitStatus[kType].build);

  Calls().clear();
  FortTable[2].pos.z = 2300;  // 1300 away
  Steps(400);
  EXPECT_TRUE(Calls().empty());

  // An order whose fort is gone (or names no fort) leads to no repair, even
  // for a unit standing at the origin its position falls back to.
  unit_->body.pos = Vec3{0, 150, 0};
  FortTable[2].inUse = 0;
  Steps(400);
  unit_->orders[0].target.type = TARGET_UNIT;
  unit_->orders[0].target.unit = 0;
  Steps(400);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(UnitTimerTest, ObjectWorkWithinReachEvenWithATarget) {
  RecordRepairs();
  // The offsets are 500 in x and 200 in z, so the distance is √290000 ≈ 538.5. Moving the object
  // to x 1700 gives √530000 ≈ 728, which is out of reach, so the reach lies between these two.
  PutObject(4, 1, Vec3{1500, 150, 1200}, Vec3{50, 50, 50});  // 538.5 away
  ObjectTable[4].active = 0;                                 // a site is worked on too
  OrderOn(ORDER_OBJECT, TARGET_OBJECT, 4);
  PutUnit(5, 2, Vec3{0, 150, 0});
  TargetSetUnit(&unit_->attackTarget, 5);
  Steps(179);
  EXPECT_TRUE(Calls().empty());
  Steps(1);
  // Unlike fort repair, object work goes ahead at step 180 even though the unit has an attack
  // target.
  ASSERT_EQ(CallCount(TARGET_OBJECT, 4), 1);
  EXPECT_EQ(Calls()[0].value, 2 * UnitStatus[kType].build);

  Calls().clear();
  ObjectTable[4].pos.x = 1700;  // 728 away
  Steps(400);
  EXPECT_TRUE(Calls().empty());
}

// Each 180 steps, every live squad with a positive repair value adds the unit's 1000 maximum HP ×
// repair × a side rate: 15 on side 1 and 5 on side 2. A squad with repair 0 adds nothing, and HP
// is capped at the maximum.
TEST_F(UnitTimerTest, SquadsRepairTheirUnitEvery180Steps) {
  InfantryStatus[kSquadType].repair = 5;
  InfantryStatus[kOtherSquadType].repair = 0;
  PutSquad(unit_, 1, kSquadType);
  PutSquad(unit_, 4, kOtherSquadType);
  unit_->infantry[6].statusRow = kSquadType;  // a free slot repairs nothing
  unit_->hp = 500;
  Steps(179);
  EXPECT_EQ(unit_->hp, 500);
  Steps(1);
  EXPECT_EQ(unit_->hp, 515);  // 1000 x 5 x 0.003
  unit_->side = 2;
  Steps(180);
  EXPECT_EQ(unit_->hp, 520);  // 1000 x 5 x 0.001
  unit_->hp = 999;
  Steps(180);
  EXPECT_EQ(unit_->hp, 1000);

  InfantryStatus[kSquadType].repair = -5;  // only positive values count
  unit_->hp = 500;
  Steps(720);
  EXPECT_EQ(unit_->hp, 500);
}

// Every 180 steps, 100 × heal × a side rate is added: 2 on side 1 and 1 on side 3. The squad
// already at 99 stops at 100.
TEST_F(UnitTimerTest, SquadsHealEachOtherEvery180Steps) {
  InfantryStatus[kSquadType].heal = 2;
  PutSquad(unit_, 0, kSquadType, 50);
  PutSquad(unit_, 3, kOtherSquadType, 99);
  Steps(180);
  EXPECT_EQ(unit_->infantry[0].hp, 52);  // 100 x 2 x 0.01
  EXPECT_EQ(unit_->infantry[3].hp, 100);
  unit_->side = 3;
  Steps(180);
  EXPECT_EQ(unit_->infantry[0].hp, 53);  // 100 x 2 x 0.005
}

// The timer drops by one each step, and 10 HP are lost whenever it reaches a multiple of 60 above
// zero: at 120 and at 60, but not at 0. From 5 HP with the timer at 61, the next step hits 60 and
// HP ends at 0, not -5.
TEST_F(UnitTimerTest, BurningLosesTenEveryMinuteOfItsTimerButNotAtZero) {
  unit_->effectTimers[EFFECT_HP_LOSS] = 125;
  Steps(4);
  EXPECT_EQ(unit_->hp, 1000);
  Steps(1);  // 120
  EXPECT_EQ(unit_->hp, 990);
  EXPECT_TRUE(Heard(51));
  Steps(59);
  EXPECT_EQ(unit_->hp, 990);
  Steps(1);  // 60
  EXPECT_EQ(unit_->hp, 980);
  Steps(60);  // 0
  EXPECT_EQ(unit_->hp, 980);
  EXPECT_EQ(unit_->effectTimers[EFFECT_HP_LOSS], 0);

  unit_->hp = 5;
  unit_->effectTimers[EFFECT_HP_LOSS] = 61;
  Steps(1);
  EXPECT_EQ(unit_->hp, 0);
}

// While the shield timer runs, the nearby enemy shell loses its life and sound 21 plays. The
// unit's own side's shell and the enemy shell 601 away along z keep their 60.
TEST_F(UnitTimerTest, ShieldedUnitShootsDownNearbyEnemyShells) {
  unit_->effectTimers[EFFECT_SHIELD] = 10;
  AtkDataRecord* near = Store(Attack(2, Vec3{1500, 700, 600}));
  AtkDataRecord* own = Store(Attack(1, Vec3{1100, 150, 1000}));
  AtkDataRecord* far = Store(Attack(2, Vec3{1000, 150, 1601}));
  Steps(1);
  EXPECT_EQ(near->life, 0);
  EXPECT_TRUE(Heard(21));
  EXPECT_EQ(own->life, 60);
  EXPECT_EQ(far->life, 60);

  // When the timer is 1, it reaches zero during this step, so the shell at the unit's own position
  // is left alone.
  unit_->effectTimers[EFFECT_SHIELD] = 1;  // runs out in this step
  AtkDataRecord* late = Store(Attack(2, Vec3{1000, 150, 1000}));
  Steps(1);
  EXPECT_EQ(late->life, 60);
}

// Timers fall by one per step and stop at 0. UnitTimerUpdateAll runs speed steps in free and
// operation modes, none in cut-in or modal, and in status mode only when inputWait is 0; speed 0
// runs none.
TEST_F(UnitTimerTest, EffectTimersRunDownAndThePassFollowsTheMode) {
  unit_->effectTimers[0] = 3;
  unit_->effectTimers[15] = 1;
  unit_->effectTimers[7] = 0;
  Steps(2);
  EXPECT_EQ(unit_->effectTimers[0], 1);
  EXPECT_EQ(unit_->effectTimers[15], 0);
  EXPECT_EQ(unit_->effectTimers[7], 0);

  struct Case {
    int mode, speed, inputWait, steps;
  };
  const Case cases[] = {
      {MODE_FREE, 3, 0, 3},  {MODE_OPERATION, 2, 0, 2}, {MODE_CUT_IN, 3, 0, 0},
      {MODE_MODAL, 3, 0, 0}, {MODE_STATUS, 2, 1, 0},    {MODE_STATUS, 2, 0, 2},
      {MODE_FREE, 0, 0, 0},
  };
  for (const Case& c : cases) {
    unit_->moraleTimer = 0;
    // Row 1 is freed on each pass so that the check below shows free rows are skipped.
    UnitData[1].state = UNIT_FREE;
    BattleState.mode = c.mode;
    BattleState.speed = c.speed;
    GameConfig.inputWait = static_cast<unsigned char>(c.inputWait);
    UnitTimerUpdateAll();
    EXPECT_EQ(unit_->moraleTimer, c.steps) << c.mode << " " << c.speed;
    EXPECT_EQ(UnitData[1].moraleTimer, 0);  // free rows do nothing
  }
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "battle/attacks/attack.h"
#include "battle/core/battle_state.h"
#include "battle/driver/battle_frame.h"
#include "battle/forts/fort.h"
#include "battle/infantry/infantry.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "battle/units/unit_control.h"
#include "battle/units/unit_order.h"
#include "battle/units/unit_state.h"
#include "shell/game_state.h"
#include "tests/battle/support/battle_harness.h"
#include "tests/battle/support/battle_world_fixture.h"
#include "tests/battle/support/map_builder.h"

namespace {

constexpr int kType = 20;

class UnitStateTest : public BattleWorldTest {
 protected:
  void SetUp() override {
    BattleWorldTest::SetUp();
    Start(BattleHarness::Options{});
  }
  void TearDown() override {
    h_.reset();
    BattleWorldTest::TearDown();
  }
  void Start(const BattleHarness::Options& o, const HarnessTypeDesc& type = {}) {
    h_.reset();
    h_ = std::make_unique<BattleHarness>(o);
    MapBuilder(16, 4, 16).Floor();
    h_->SetUnitType(kType, HarnessUnitType(type));
  }
  UnitDataRecord* Spawn(int side, float x, float z, float facing = 0.0f) {
    return h_->Spawn(kType, side, x, z, facing);
  }
  // One state step of every row, nothing else (no controller renews a walk
  // or starts a burst).
  static void StateStep(int n = 1) {
    for (int i = 0; i < n; i++) UnitStateUpdateAll();
  }
  std::unique_ptr<BattleHarness> h_;
};

struct Shot {
  int step;
  int muzzle;
  int noDamage;
};

// The shots a unit fires from the end of its aim, step by step: which row
// of the attack table each new attack took is not the point, its muzzle
// (by where it starts), its kind and its damage flag are.
std::vector<Shot> ShotsOf(UnitDataRecord* u, int steps, int* kind) {
  std::vector<Shot> shots;
  std::set<int> seen;
  for (int i = 0; i < ATK_COUNT; i++)
    if (AtkData[i].life > 0) seen.insert(i);
  for (int s = 1; s <= steps; s++) {
    UnitStateUpdateAll();
    for (int i = 0; i < ATK_COUNT; i++) {
      const AtkDataRecord& a = AtkData[i];
      if (a.life <= 0 || seen.count(i)) continue;
      seen.insert(i);
      *kind = a.kind;
      const int m = a.body.pos.x == u->muzzle[1].x ? 1 : 0;
      shots.push_back(Shot{s, m, a.noDamage});
      EXPECT_EQ(a.shooter.type, TARGET_UNIT);
      EXPECT_EQ(a.shooter.unit, u->index);
      EXPECT_EQ(a.side, u->side);
    }
  }
  return shots;
}

UnitDataRecord* Gunner(UnitDataRecord* u) {
  u->action = ACTION_AIM;
  u->actionTimer = 1;  // the aim ends on the first step
  TargetSetPos(&u->attackTarget, u->body.pos.x, u->body.pos.y, u->body.pos.z + 3000);
  u->muzzle[0] = Vec3{u->body.pos.x + 30, u->body.pos.y, u->body.pos.z};
  u->muzzle[1] = Vec3{u->body.pos.x - 30, u->body.pos.y, u->body.pos.z};
  return u;
}

TEST_F(UnitStateTest, BurstsFireByWeaponAndLayoutThenReload) {
  struct Case {
    int weapon, layout, kind;
    std::vector<Shot> shots;
  } cases[] = {
      // Six machine-gun rounds 8 steps apart from the step after the aim;
      // only the first hurts.
      {WEAPON_MACHINE_GUN,
       FIRE_SINGLE,
       ATK_MACHINE_GUN,
       {{2, 0, 0}, {10, 0, 1}, {18, 0, 1}, {26, 0, 1}, {34, 0, 1}, {42, 0, 1}}},
      {WEAPON_CANNON, FIRE_SINGLE, ATK_CANNON, {{2, 0, 0}}},
      // Both muzzles at once, both hurt.
      {WEAPON_CANNON, FIRE_BOTH, ATK_CANNON, {{2, 0, 0}, {2, 1, 0}}},
      // Right, then left 20 steps later.
      {WEAPON_CANNON, FIRE_ALTERNATE, ATK_CANNON, {{2, 0, 0}, {22, 1, 1}}},
  };
  for (const Case& c : cases) {
    HarnessTypeDesc type;
    type.weaponKind = c.weapon;
    type.fireMode = c.layout;
    Start(BattleHarness::Options{}, type);
    UnitDataRecord* u = Gunner(Spawn(1, 1000, 1000));
    int kind = -1;
    const std::vector<Shot> shots = ShotsOf(u, 121, &kind);
    ASSERT_EQ(shots.size(), c.shots.size()) << c.weapon << " " << c.layout;
    for (size_t i = 0; i < shots.size(); i++) {
      EXPECT_EQ(shots[i].step, c.shots[i].step) << c.layout << " shot " << i;
      EXPECT_EQ(shots[i].muzzle, c.shots[i].muzzle) << c.layout << " shot " << i;
      EXPECT_EQ(shots[i].noDamage, c.shots[i].noDamage) << c.layout << " shot " << i;
    }
    EXPECT_EQ(kind, c.kind);
    // The burst lasts 120 steps from its first shot, then the reload 120.
    EXPECT_EQ(u->action, ACTION_FIRE);
    StateStep();
    EXPECT_EQ(u->action, ACTION_RELOAD);
    EXPECT_EQ(u->actionTimer, 120);
    StateStep(119);
    EXPECT_EQ(u->action, ACTION_RELOAD);
    StateStep();
    EXPECT_EQ(u->action, ACTION_IDLE);
    EXPECT_EQ(u->fireToggle, 0);
  }
}

TEST_F(UnitStateTest, FireAgainChainsTheNextBurstWithoutReload) {
  UnitDataRecord* u = Gunner(Spawn(1, 1000, 1000));
  int kind = 0;
  std::vector<Shot> shots = ShotsOf(u, 50, &kind);
  u->action = ACTION_FIRE_AGAIN;  // what a controller does while fire is held
  const std::vector<Shot> more = ShotsOf(u, 72, &kind);
  EXPECT_EQ(u->action, ACTION_FIRE);  // the second burst, at once
  EXPECT_EQ(u->actionTimer, 121);
  shots.insert(shots.end(), more.begin(), more.end());
  const std::vector<Shot> second = ShotsOf(u, 41, &kind);
  ASSERT_EQ(shots.size(), 6u);
  ASSERT_EQ(second.size(), 6u);
  EXPECT_EQ(second[0].step, 1);
  EXPECT_EQ(second[0].noDamage, 0);  // a new burst's first round hurts again
  EXPECT_EQ(second[5].step, 41);
  StateStep(80);
  EXPECT_EQ(u->action, ACTION_RELOAD);  // no one asked again: this one reloads
}

TEST_F(UnitStateTest, KnockDownLiesAndRisesOnItsTimers) {
  UnitDataRecord* u = Spawn(1, 1000, 1000);
  StateStep();  // settles on the ground
  u->state = UNIT_KNOCKED;
  StateStep();
  EXPECT_EQ(u->state, UNIT_LYING);
  EXPECT_EQ(u->stateTimer, 120);
  StateStep(119);
  EXPECT_EQ(u->state, UNIT_LYING);
  StateStep();
  EXPECT_EQ(u->state, UNIT_RISING);
  EXPECT_EQ(u->stateTimer, 120);
  StateStep(119);
  EXPECT_EQ(u->state, UNIT_RISING);
  StateStep();
  EXPECT_EQ(u->state, UNIT_STAND);
  // A stagger in the air counts from the landing.
  u->state = UNIT_STAGGER;
  u->body.pos.y += 300;
  u->body.contactY = 0;
  int airborne = 0;
  for (; u->state == UNIT_STAGGER && airborne < 400; airborne++) StateStep();
  EXPECT_EQ(u->state, UNIT_STAND);
  EXPECT_GT(airborne, 60);
}

TEST_F(UnitStateTest, AnEnemyBurnsOutAndPaysItsRewardsOnce) {
  GameState.funds = 1000;
  GameState.medals = 5;
  GameState.soldiers = 10;
  UnitDataRecord* enemy = Spawn(2, 1000, 1000);
  UnitDataRecord* own = Spawn(1, 3000, 3000);
  for (UnitDataRecord* u : {enemy, own}) {
    u->credit = 500;
    u->medal = 2;
    u->hp = 0;
  }
  for (int slot : {0, 3, 5}) {
    enemy->infantry[slot].state = SQUAD_STAND;
    enemy->infantry[slot].statusRow = 0;
  }
  const int squads = InfantryCount(enemy);  // 3 once the squads are counted
  const int e = enemy->index, o = own->index;
  StateStep();
  EXPECT_EQ(enemy->state, UNIT_DESTROYED);
  EXPECT_EQ(enemy->stateTimer, 180);
  EXPECT_EQ(enemy->mapMarker, 300);
  EXPECT_EQ(GameState.funds, 1500);
  EXPECT_EQ(GameState.medals, 7);
  EXPECT_EQ(GameState.soldiers, 10 + squads);
  EXPECT_EQ(InfantryCount(enemy), 0);
  EXPECT_EQ(enemy->credit, 0);
  EXPECT_EQ(own->state, UNIT_DESTROYED);
  EXPECT_EQ(own->credit, 500);  // the player's own units pay nothing
  StateStep(179);
  EXPECT_EQ(UnitData[e].state, UNIT_DESTROYED);
  EXPECT_EQ(GameState.funds, 1500);
  StateStep();
  EXPECT_EQ(UnitData[e].state, UNIT_FREE);
  EXPECT_EQ(UnitData[o].state, UNIT_FREE);
  EXPECT_EQ(GameState.funds, 1500);
  EXPECT_EQ(GameState.medals, 7);
}

TEST_F(UnitStateTest, ABurntOutUnitWaitsForTheEndOfACutIn) {
  UnitDataRecord* u = Spawn(2, 1000, 1000);
  const int row = u->index;
  u->hp = 0;
  StateStep(180);
  ASSERT_EQ(u->stateTimer, 1);
  BattleState.mode = MODE_CUT_IN;
  StateStep();  // would have exploded
  EXPECT_EQ(u->state, UNIT_DESTROYED);
  EXPECT_EQ(u->stateTimer, 40);
  StateStep(100);  // 40-step waits for as long as the scene lasts
  EXPECT_EQ(u->state, UNIT_DESTROYED);
  BattleState.mode = MODE_FREE;
  StateStep(20);
  EXPECT_EQ(UnitData[row].state, UNIT_FREE);
}

TEST_F(UnitStateTest, ThePassRunsByModeAndSpeedAndFlashesCountDownEveryFrame) {
  struct Case {
    int mode;
    int inputWait;
    int steps;
  } cases[] = {
      {MODE_FREE, 0, 3},   {MODE_OPERATION, 0, 3}, {MODE_MODAL, 0, 3},  {MODE_TARGET, 0, 3},
      {MODE_TARGET, 1, 0}, {MODE_CUT_IN, 0, 1},    {MODE_EDITOR, 0, 0}, {MODE_SCENE, 0, 0},
  };
  for (const Case& c : cases) {
    Start(BattleHarness::Options{});
    UnitDataRecord* u = Spawn(1, 1000, 1000);
    u->stateTimer = 100;
    u->action = ACTION_AIM;
    u->actionTimer = 100;
    u->hitFlash = 60;
    u->repairGlow = 100;
    BattleState.speed = 3;
    BattleState.mode = c.mode;
    GameConfig.inputWait = static_cast<unsigned char>(c.inputWait);
    UnitStateUpdateAll();
    EXPECT_EQ(u->stateTimer, 100 - c.steps) << c.mode;
    EXPECT_EQ(u->hitFlash, 59) << c.mode;
    EXPECT_EQ(u->repairGlow, 99) << c.mode;
    if (c.mode == MODE_CUT_IN) {
      EXPECT_EQ(u->action, ACTION_IDLE);  // cleared before the step
    } else {
      EXPECT_EQ(u->actionTimer, 100 - c.steps) << c.mode;
    }
  }
  GameConfig.inputWait = 0;
}

TEST_F(UnitStateTest, AJumpUpTwoHundredTakesOffAtEighteenAndLandsOnTop) {
  MapBuilder(16, 4, 16).Floor().CliffX(8, 3);  // ground 100, from x = 1600 on 300
  UnitDataRecord* u = Spawn(1, 1300, 1000, 1.570796f);
  UnitOrderAddMove(u, 2200, 350, 1000);
  std::vector<int> states;
  float takeOffRise = 0;
  for (int f = 0; f < 1000 && u->orders[0].kind != ORDER_NONE; f++) {
    const float y = u->body.pos.y;
    h_->WorldStep();
    if (states.empty() || states.back() != u->state) {
      if (u->state == UNIT_JUMP_THRUST) takeOffRise = u->body.pos.y - y;
      states.push_back(u->state);
    }
  }
  const std::vector<int> want = {UNIT_WALK,  UNIT_JUMP_CROUCH, UNIT_JUMP_THRUST, UNIT_JUMP_LAND,
                                 UNIT_STAND, UNIT_WALK,        UNIT_STAND};
  EXPECT_EQ(states, want);
  // 200 x 0.015 + 15 = 18, less the first step's gravity.
  EXPECT_FLOAT_EQ(takeOffRise, 18.0f - 0.4f);
  EXPECT_FLOAT_EQ(u->body.pos.y, 350.0f);
  EXPECT_LT(std::fabs(u->body.pos.x - 2200), 30.0f);
}

TEST_F(UnitStateTest, UnitsPushEachOtherApartEvenFromTheSameSpot) {
  // Mend: units on exactly one spot were all pushed along yaw 0; with a wall
  // on that side they pushed into it together for ever. Now each takes a
  // way of its own.
  MapBuilder(16, 4, 16).Floor().Column(5, 6, 3);  // a wall from z = 1200 on
  UnitDataRecord* a = Spawn(1, 1100, 1150);
  UnitDataRecord* b = Spawn(1, 1100, 1150);
  UnitDataRecord* c = Spawn(2, 1100, 1150);
  StateStep(100);
  const UnitDataRecord* all[] = {a, b, c};
  for (int i = 0; i < 3; i++) {
    for (int j = i + 1; j < 3; j++) {
      const Vec3 p = all[i]->body.pos, q = all[j]->body.pos;
      EXPECT_GE(std::fmax(std::fabs(p.x - q.x), std::fabs(p.z - q.z)), 200.0f) << i << " " << j;
    }
  }
  const Vec3 rest = a->body.pos;
  StateStep(10);
  EXPECT_EQ(a->body.pos.x, rest.x);  // apart, they stand
  // Near but not on one spot: straight away from each other at 3 a step.
  Start(BattleHarness::Options{});
  UnitDataRecord* l = Spawn(1, 1000, 1000);
  UnitDataRecord* r = Spawn(1, 1100, 1000);
  StateStep();
  EXPECT_FLOAT_EQ(l->body.pos.x, 997.0f);
  EXPECT_FLOAT_EQ(r->body.pos.x, 1103.0f);
  EXPECT_FLOAT_EQ(l->body.pos.z, 1000.0f);
  // A fort within 400 on x and z pushes a unit away from it.
  h_->PutFort(0, 2, Vec3{2000, 100, 2000});
  UnitDataRecord* f = Spawn(1, 2000, 2300);
  StateStep();
  EXPECT_FLOAT_EQ(f->body.pos.z, 2303.0f);
}

TEST_F(UnitStateTest, AStunnedUnitIsFrozen) {
  UnitDataRecord* u = Spawn(2, 1000, 1000);
  UnitOrderAddMove(u, 3000, 0, 1000);
  u->state = UNIT_WALK;
  u->stateTimer = 10;
  u->action = ACTION_FIRE;
  u->actionTimer = 50;
  u->body.pos.y += 300;  // in the air
  u->body.contactY = 0;
  u->body.vel = Vec3{1, 2, 3};
  u->effectTimers[EFFECT_STUN] = 100;
  const UnitDataRecord before = *u;
  for (int i = 0; i < 30; i++) {
    UnitControlAll();
    UnitStateUpdateAll();
  }
  EXPECT_EQ(u->state, before.state);
  EXPECT_EQ(u->stateTimer, before.stateTimer);
  EXPECT_EQ(u->actionTimer, before.actionTimer);
  EXPECT_EQ(u->body.pos.y, before.body.pos.y);
  EXPECT_EQ(u->body.vel.y, before.body.vel.y);
  EXPECT_EQ(u->orders[0].kind, ORDER_MOVE);
  EXPECT_EQ(u->attackTarget.type, TARGET_NONE);
}

TEST_F(UnitStateTest, AWalkCycleMakesTwoFootstepsAtTenAndForty) {
  Start(BattleHarness::Options{.models = true});
  UnitDataRecord* own = Spawn(1, 600, 600, 1.570796f);
  UnitDataRecord* hidden = Spawn(2, 600, 2600, 1.570796f);
  UnitOrderAddMove(own, 3000, 0, 600);
  UnitOrderAddMove(hidden, 3000, 0, 2600);
  for (int i = 0; i < MAP_SIZE_X; i++) BlockMap.visible[i][13] = 0;  // the enemy walks in the fog
  std::vector<int> stepTimes;
  int hiddenSteps = 0;
  for (int f = 0; f < 120; f++) {
    const int before = own->stepFlag;
    const int t = static_cast<int>(own->lowerAnim.time);
    h_->WorldStep();
    if (own->stepFlag == 2 && before != 2) stepTimes.push_back(t);
    hiddenSteps += hidden->stepFlag != 0;
  }
  ASSERT_EQ(own->state, UNIT_WALK);
  EXPECT_EQ(stepTimes, (std::vector<int>{10, 40, 10, 40}));
  EXPECT_EQ(hiddenSteps, 0);
}

}  // namespace

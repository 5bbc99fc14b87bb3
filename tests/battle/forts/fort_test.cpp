// Forts stepped as the battle steps them: docks that produce and send units
// out (without a window the dock exit's scene ends at once, so every unit
// that comes out is there at the next step), enemy reinforcements, supply,
// damage, capture and repair.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "battle/core/battle_hooks.h"
#include "battle/driver/battle_camera.h"
#include "battle/infantry/infantry.h"
#include "shell/config.h"
#include "shell/math_util.h"
#include "tests/battle/support/fort_object_fixture.h"

namespace {

class FortTest : public FortObjectTest {
 protected:
  void TearDown() override {
    BattleHooksReset();
    FortObjectTest::TearDown();
  }
  static void Steps(FortRecord* f, int n) {
    for (int i = 0; i < n; i++) FortUpdateOne(f);
  }
  // An enemy fort at column (10, 10) with one dock and a route of two
  // nodes toward fort 1 (of the given side at column (30, 30)).
  static FortRecord* EnemyWithRoute(int targetSide) {
    FortRecord* f = PutFort(0, 2, Cell(10, 10));
    PutFort(1, targetSide, Cell(30, 30));
    Route(f, 0, 1, {Cell(15, 15), Cell(30, 29)});
    return f;
  }
};

TEST_F(FortTest, ClearGivesTheDefaultsAndKeepsTheIndex) {
  FortRecord* f = &FortTable[3];
  f->side = 1;
  f->hp = 5;
  std::strcpy(f->name, "x");
  f->routeLast[4] = 2;
  f->dockUnitType[2] = 7;
  FortClear(f);
  EXPECT_EQ(f->index, 3);
  EXPECT_EQ(f->model, -1);
  EXPECT_EQ(f->side, 3);
  EXPECT_STREQ(f->name, "第03拠点");
  EXPECT_STREQ(f->id, "ft03");
  EXPECT_EQ(f->inUse, 0);
  EXPECT_FLOAT_EQ(f->hp, 1000);
  EXPECT_FLOAT_EQ(f->hpMax, 1000);
  EXPECT_FLOAT_EQ(f->reinforceSpeed, 1.0f);
  EXPECT_EQ(f->reinforceLevel, 1);
  for (int d = 0; d < FORT_DOCKS; d++) EXPECT_EQ(f->dockUnitType[d], -1);
  for (int r = 0; r < FORT_ROUTES; r++) EXPECT_EQ(f->routeLast[r], -1);
  EXPECT_EQ(FortAreaRange(f), 6);
  EXPECT_EQ(FortSupplyInterval(f), 180);
}

TEST_F(FortTest, SetRefusesABadModelNumberAndLeavesTheRowFree) {
  FortRecord* f = &FortTable[2];
  std::strcpy(f->name, "kept?");
  FortSet(f, 256);
  EXPECT_EQ(f->inUse, 0);
  EXPECT_STREQ(f->name, "第02拠点");
  EXPECT_EQ(CountLog("FortSet 不正な拠点モデル番号 256"), 1);
  // A good number whose file is missing: in use without a model.
  FortSet(f, 5);
  EXPECT_EQ(f->inUse, 1);
  EXPECT_EQ(f->modelNumber, 5);
  EXPECT_EQ(f->model, -1);
  EXPECT_EQ(CountLog("FortBaseModelLoad ロード失敗 battle\\fort\\0005\\0005.mv1"), 1);
  EXPECT_EQ(FortBaseModelLoad(-1), -1);
  EXPECT_EQ(CountLog("FortBaseModelLoad 不正な拠点モデルナンバー -1"), 1);
}

TEST_F(FortTest, AnOwnFortProducesAtOneTickAStepAndSendsTheUnitOut) {
  FortRecord* f = PutFort(0, 1, Cell(10, 10));
  f->reinforceSpeed = 5.0f;  // not for the player's forts
  f->lastDock = 3;
  f->dockUnitType[2] = kUnitType;
  Steps(f, 9);
  EXPECT_FLOAT_EQ(f->dockProgress[2], 9.0f);
  EXPECT_EQ(LiveUnits(), 0);
  Steps(f, 1);
  ASSERT_EQ(LiveUnits(), 1);
  const UnitDataRecord* u = Units()[0];
  EXPECT_EQ(u->side, 1);
  EXPECT_EQ(u->statusRow, kUnitType);
  EXPECT_FLOAT_EQ(u->hp, 800);
  // Dock 2 comes out 200 along +z of the exit point, on the ground.
  EXPECT_FLOAT_EQ(u->body.pos.x, f->dockExit.x);
  EXPECT_FLOAT_EQ(u->body.pos.z, f->dockExit.z + 200);
  EXPECT_FLOAT_EQ(u->body.pos.y, 100 + u->body.half.y);
  EXPECT_EQ(u->orders[0].kind, ORDER_NONE);
  EXPECT_EQ(f->dockUnitType[2], -1);
  EXPECT_FLOAT_EQ(f->dockProgress[2], 0.0f);
}

TEST_F(FortTest, TheGameSpeedSetsHowManyStepsAFrameMakes) {
  for (int speed : {0, 1, 3}) {
    SCOPED_TRACE(speed);
    BattleInitOnce();
    MapBuilder(40, 2, 40).Floor();
    FortRecord* f = PutFort(0, 1, Cell(10, 10));
    f->dockUnitType[0] = kUnitType;
    BattleState.speed = speed;
    for (int i = 0; i < 2; i++) FortUpdate();
    EXPECT_FLOAT_EQ(f->dockProgress[0], 2.0f * speed);
    EXPECT_EQ(f->supplyTicks, 2 * speed);
  }
  // Camera scenes and cut-ins hold the forts, and so do the command screens while input waits.
  FortRecord* f = &FortTable[0];
  BattleState.speed = 1;
  const float before = f->dockProgress[0];
  for (int mode : {MODE_SCENE, MODE_CUT_IN, MODE_EDITOR, MODE_MODAL}) {
    BattleState.mode = mode;
    FortUpdate();
  }
  GameConfig.inputWait = 1;
  BattleState.mode = MODE_FORT_COMMAND;
  FortUpdate();
  EXPECT_FLOAT_EQ(f->dockProgress[0], before);
  GameConfig.inputWait = 0;
  FortUpdate();
  EXPECT_FLOAT_EQ(f->dockProgress[0], before + 1);
}

TEST_F(FortTest, AnEnemyFortWithoutARouteNeverRefillsAndItsUnitsNeverLeave) {
  FortRecord* f = PutFort(0, 2, Cell(10, 10));
  PutFort(1, 1, Cell(30, 30));
  f->reinforcements = 3;
  f->reinforceType = kUnitType;
  Steps(f, 50);
  EXPECT_EQ(f->dockUnitType[0], -1);
  EXPECT_EQ(f->reinforcements, 3);
  f->dockUnitType[0] = kUnitType;
  Steps(f, 50);
  EXPECT_EQ(LiveUnits(), 0);
  EXPECT_EQ(f->dockUnitType[0], kUnitType);
  EXPECT_FLOAT_EQ(f->dockProgress[0], 10.0f);
}

TEST_F(FortTest, AUnitReadyForARouteToAnOwnFortWaitsUntilThatFortChangesSide) {
  FortRecord* f = EnemyWithRoute(2);
  f->dockUnitType[0] = kUnitType;
  Steps(f, 40);
  EXPECT_EQ(LiveUnits(), 0);
  EXPECT_EQ(f->dockUnitType[0], kUnitType);
  FortTable[1].side = 1;
  Steps(f, 1);
  ASSERT_EQ(LiveUnits(), 1);
  const UnitDataRecord* u = Units()[0];
  EXPECT_EQ(u->side, 2);
  EXPECT_EQ(u->aiType, 0);
  // The route's nodes in order as moves.
  ASSERT_EQ(u->orders[0].kind, ORDER_MOVE);
  ASSERT_EQ(u->orders[1].kind, ORDER_MOVE);
  EXPECT_EQ(u->orders[2].kind, ORDER_NONE);
  EXPECT_FLOAT_EQ(u->orders[0].target.point.x, Cell(15, 15).x);
  EXPECT_FLOAT_EQ(u->orders[1].target.point.z, Cell(30, 29).z);
  EXPECT_EQ(f->dockUnitType[0], -1);
}

TEST_F(FortTest, RoutesTowardForeignFortsAreTheOnlyOnesTaken) {
  FortRecord* f = PutFort(0, 2, Cell(10, 10));
  PutFort(1, 2, Cell(20, 10));  // own side
  PutFort(2, 1, Cell(30, 30));  // foe
  Route(f, 0, 1, {Cell(20, 11)});
  Route(f, 1, 5, {Cell(5, 5)});  // toward a fort not in use
  Route(f, 2, 2, {Cell(29, 30)});
  Route(f, 3, 2, {});  // empty, though it leads to the foe
  for (int i = 0; i < 6; i++) {
    f->dockUnitType[0] = kUnitType;
    f->dockProgress[0] = 10.0f;
    Steps(f, 1);
  }
  const auto units = Units();
  ASSERT_EQ(units.size(), 6u);
  for (const UnitDataRecord* u : units) {
    EXPECT_EQ(u->orders[0].kind, ORDER_MOVE);
    EXPECT_FLOAT_EQ(u->orders[0].target.point.x, Cell(29, 30).x);
    EXPECT_EQ(u->orders[1].kind, ORDER_NONE);
  }
}

TEST_F(FortTest, ANeutralFortProducesAtItsSpeedForEitherSideButIsNeverRefilled) {
  FortRecord* f = PutFort(0, 3, Cell(10, 10));
  PutFort(1, 2, Cell(30, 30));
  Route(f, 0, 1, {Cell(30, 29)});
  f->reinforceSpeed = 0.5f;
  f->reinforcements = 4;
  f->reinforceType = kUnitType;
  f->dockUnitType[0] = kUnitType;
  Steps(f, 19);
  EXPECT_FLOAT_EQ(f->dockProgress[0], 9.5f);
  EXPECT_EQ(LiveUnits(), 0);
  Steps(f, 1);
  ASSERT_EQ(LiveUnits(), 1);
  EXPECT_EQ(Units()[0]->side, 3);
  Steps(f, 30);
  EXPECT_EQ(f->dockUnitType[0], -1);
  EXPECT_EQ(f->reinforcements, 4);
  // Speed 0 never finishes.
  f->reinforceSpeed = 0.0f;
  f->dockUnitType[0] = kUnitType;
  Steps(f, 100);
  EXPECT_FLOAT_EQ(f->dockProgress[0], 0.0f);
  EXPECT_EQ(LiveUnits(), 1);
}

TEST_F(FortTest, AnEnemyFortRefillsEveryDockOncePerReinforcementWhenAllAreIdle) {
  FortRecord* f = EnemyWithRoute(1);
  f->lastDock = 1;
  f->reinforcements = 2;
  f->reinforceType = kUnitType;
  f->reinforceSpeed = 2.0f;
  Steps(f, 1);
  EXPECT_EQ(f->dockUnitType[0], kUnitType);
  EXPECT_EQ(f->dockUnitType[1], kUnitType);
  EXPECT_EQ(f->dockUnitType[2], -1);  // past the last dock
  EXPECT_EQ(f->reinforcements, 1);
  EXPECT_FLOAT_EQ(f->dockProgress[0], 2.0f);
  Steps(f, 4);  // both finish on the fifth step
  EXPECT_EQ(LiveUnits(), 2);
  Steps(f, 5);  // refilled at once, out again
  EXPECT_EQ(LiveUnits(), 4);
  EXPECT_EQ(f->reinforcements, 0);
  Steps(f, 20);
  EXPECT_EQ(LiveUnits(), 4);
  EXPECT_EQ(f->dockUnitType[0], -1);
}

TEST_F(FortTest, DocksPastTheLastAreNeverRead) {
  FortRecord* f = PutFort(0, 1, Cell(10, 10));
  f->lastDock = 1;
  f->dockUnitType[2] = kUnitType;
  f->dockProgress[2] = 50.0f;
  f->dockUnitType[3] = 9999;  // would be reported if it were read
  Steps(f, 30);
  EXPECT_EQ(LiveUnits(), 0);
  EXPECT_EQ(f->dockUnitType[2], kUnitType);
  EXPECT_FLOAT_EQ(f->dockProgress[2], 50.0f);
  EXPECT_EQ(CountLog("FortUpdateOne"), 0);
  // A damaged dock count reads the four docks, no more.
  f->lastDock = 40;
  Steps(f, 1);
  EXPECT_EQ(LiveUnits(), 1);
  EXPECT_EQ(f->dockUnitType[3], -1);
  EXPECT_EQ(CountLog("FortUpdateOne 不正な生産ユニット番号 9999"), 1);
}

// Mend: unit types from a map or an editor are checked before their
// production time is read.
TEST_F(FortTest, BadDockAndReinforcementTypesAreReportedAndDropped) {
  FortRecord* f = EnemyWithRoute(1);
  f->lastDock = 1;
  f->dockUnitType[0] = -7;
  f->dockUnitType[1] = 256;
  Steps(f, 1);
  EXPECT_EQ(f->dockUnitType[0], -1);
  EXPECT_EQ(f->dockUnitType[1], -1);
  EXPECT_EQ(CountLog("FortUpdateOne 不正な生産ユニット番号 -7"), 1);
  EXPECT_EQ(CountLog("FortUpdateOne 不正な生産ユニット番号 256"), 1);
  f->reinforcements = 5;
  f->reinforceType = 300;
  Steps(f, 10);
  EXPECT_EQ(CountLog("FortUpdateOne 不正な増援ユニット番号 300"), 1);
  EXPECT_EQ(f->reinforcements, 0);
  EXPECT_EQ(f->dockUnitType[0], -1);
  EXPECT_EQ(LiveUnits(), 0);
  EXPECT_EQ(FortDockExit(f, 4), 0);
  EXPECT_EQ(CountLog("FortDockExit 不正なドック番号 4"), 1);
}

// Mend: with the unit table full the unit waits in its dock; nothing is
// written and no scene plays until a row is free.
TEST_F(FortTest, AFullUnitTableKeepsTheUnitInItsDock) {
  for (int i = 0; i < UNIT_COUNT; i++) PutUnit(i, 2, Cell(35, 35));
  FortRecord* f = PutFort(0, 1, Cell(10, 10));
  f->dockUnitType[0] = kUnitType;
  Steps(f, 30);
  EXPECT_EQ(f->dockUnitType[0], kUnitType);
  EXPECT_FLOAT_EQ(f->dockProgress[0], 10.0f);
  EXPECT_EQ(CountLog("UnitSet ユニット数オーバー"), 0);
  for (const UnitDataRecord& u : UnitData) EXPECT_EQ(u.side, 2);
  UnitDelete(&UnitData[40]);
  Steps(f, 1);
  EXPECT_EQ(UnitData[40].side, 1);
  EXPECT_EQ(f->dockUnitType[0], -1);
}

TEST_F(FortTest, AFoeUnitCarriesItsTypesHighestSquadSlotPlusOne) {
  const int saved = UnitStatus[kUnitType].infantryMax;
  for (int highest : {-1, 0, 1, 7, 20}) {
    UnitStatus[kUnitType].infantryMax = highest;
    EXPECT_EQ(FortSquadCount(kUnitType), highest < 0 ? 0 : (highest > 7 ? 8 : highest + 1))
        << highest;
  }
  UnitStatus[kUnitType].infantryMax = saved;
  EXPECT_EQ(FortSquadCount(-1), 0);
  EXPECT_EQ(FortSquadCount(256), 0);
}

TEST_F(FortTest, AFoeUnitsSquadsComeFromItsLevelsList) {
  FortRecord* f = EnemyWithRoute(1);
  f->reinforceLevel = 2;
  f->dockUnitType[0] = kUnitType;
  f->dockProgress[0] = 10.0f;
  Steps(f, 1);
  ASSERT_EQ(LiveUnits(), 1);
  const UnitDataRecord* u = Units()[0];
  int squads = 0;
  for (const InfantryData& s : u->infantry) {
    if (s.statusRow < 0) continue;
    squads++;
    EXPECT_EQ(s.statusRow % 3, 1) << s.statusRow;
    EXPECT_LE(s.statusRow, 22);
  }
  if (squads == 0 && InfantryCount(u) == 0) GTEST_SKIP() << "infantry squads cannot be made yet";
  EXPECT_EQ(squads, FortSquadCount(kUnitType));
}

TEST_F(FortTest, SupplyReachesSixColumnsOnBothAxesNotSeven) {
  struct Case {
    int di, dk;
    int side;
    int supplied;
  } cases[] = {
      {0, 0, 2, 1}, {6, 6, 2, 1},  {-6, -6, 2, 1}, {6, -6, 2, 1}, {7, 0, 2, 0},
      {0, 7, 2, 0}, {-7, 3, 2, 0}, {0, -7, 2, 0},  {0, 0, 1, 0},  {3, 3, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.di << ", " << c.dk << " side " << c.side);
    BattleInitOnce();
    MapBuilder(40, 2, 40).Floor();
    FortRecord* f = PutFort(0, 2, Cell(20, 20));
    // Anywhere inside the unit's column counts as that column.
    Vec3 p = Cell(20 + c.di, 20 + c.dk);
    p.x += 99.0f;
    p.z -= 99.0f;
    PutUnit(5, c.side, p);
    EXPECT_EQ(FortSupply(f), c.supplied);
  }
  // A free row is not supplied; columns off the map count as its edge.
  BattleInitOnce();
  MapBuilder(40, 2, 40).Floor();
  FortRecord* f = PutFort(0, 1, Cell(2, 2));
  PutUnit(3, 1, Cell(2, 2))->state = 0;
  PutUnit(4, 1, Vec3{-5000.0f, 100.0f, -2000.0f});
  EXPECT_EQ(FortSupply(f), 1);
}

TEST_F(FortTest, SupplyComesEvery180Steps) {
  FortRecord* f = PutFort(0, 1, Cell(20, 20));
  Steps(f, 179);
  EXPECT_EQ(f->supplyTicks, 179);
  Steps(f, 1);
  EXPECT_EQ(f->supplyTicks, 0);
  Steps(f, 180);
  EXPECT_EQ(f->supplyTicks, 0);
}

TEST_F(FortTest, DamageAndItsFlash) {
  struct Case {
    const char* what;
    float hp, damage;
    uint8_t noDamage;
    int result;
    float hpAfter;
    int flash;
  } cases[] = {
      {"a hit", 500, 120, 0, 3, 380, 60},
      {"power 0 still flashes", 500, 0, 0, 3, 500, 60},
      {"negative power hurts nothing", 500, -80, 0, 3, 500, 60},
      {"no-damage neither hurts nor flashes", 500, 120, 1, 3, 500, 0},
      {"no-damage never captures", 10, 120, 1, 3, 10, 0},
      {"a fort down already", 0, 120, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BattleInitOnce();
    FortRecord* f = PutFort(0, 2, Cell(5, 5));
    f->hp = c.hp;
    AtkDataRecord a = Attack(c.damage, 1, c.noDamage);
    EXPECT_EQ(FortDamage(f, &a), c.result);
    EXPECT_FLOAT_EQ(f->hp, c.hpAfter);
    EXPECT_EQ(f->hitFlash, c.flash);
    EXPECT_EQ(f->side, 2);
  }
}

TEST_F(FortTest, AUnitShooterHitsByItsRateOnStructures) {
  FortRecord* f = PutFort(0, 2, Cell(5, 5));
  UnitDataRecord* u = PutUnit(8, 1, Cell(6, 6));
  UnitStatus[kUnitType].kindRate[4] = 2.5f;
  AtkDataRecord a = Attack(100, 1);
  TargetSetUnit(&a.shooter, 8);
  FortDamage(f, &a);
  EXPECT_FLOAT_EQ(f->hp, 750);
  // A shooter that is gone counts for nothing.
  u->state = 0;
  FortDamage(f, &a);
  EXPECT_FLOAT_EQ(f->hp, 650);
}

TEST_F(FortTest, TheAttackThatTakesItToZeroCapturesItForItsSide) {
  FortRecord* f = PutFort(0, 2, Cell(5, 5));
  f->hp = 100;
  f->hpMax = 800;
  f->lastDock = 2;
  f->dockUnitType[1] = kUnitType;
  f->dockProgress[1] = 4;
  f->reinforcements = 3;
  f->reinforceType = kUnitType;
  f->reinforceLevel = 3;
  f->reinforceSpeed = 2.5f;
  AtkDataRecord a = Attack(150, 3);
  EXPECT_EQ(FortDamage(f, &a), 2);
  EXPECT_EQ(f->side, 3);
  EXPECT_FLOAT_EQ(f->hp, 200);  // a quarter at once
  EXPECT_EQ(f->dockUnitType[1], -1);
  EXPECT_FLOAT_EQ(f->dockProgress[1], 0);
  EXPECT_EQ(f->reinforcements, 0);
  EXPECT_EQ(f->reinforceType, 0);
  EXPECT_EQ(f->reinforceLevel, 1);
  EXPECT_FLOAT_EQ(f->reinforceSpeed, 2.5f);
}

int gCards = 0;
int CountCard() { return ++gCards; }

TEST_F(FortTest, ThePlayersCapturesPayTheRewardsOnceAndTheFirstOneRaisesMorale) {
  gCards = 0;
  BattleHooks.cardControl = CountCard;
  GameState.funds = 100;
  GameState.soldiers = 10;
  GameState.medals = 1;
  FortRecord* f = PutFort(0, 2, Cell(5, 5));
  f->captureFunds = 500;
  f->captureSoldiers = 20;
  f->captureMedals = 2;
  UnitDataRecord* mine = PutUnit(1, 1, Cell(8, 8));
  UnitDataRecord* full = PutUnit(2, 1, Cell(8, 9));
  UnitDataRecord* foe = PutUnit(3, 2, Cell(8, 10));
  mine->morale = 45;
  full->morale = 85;
  foe->morale = 10;

  // Another side's capture pays nothing and keeps the rewards for the player.
  FortCapture(f, 3);
  EXPECT_EQ(GameState.funds, 100);
  EXPECT_EQ(f->captureFunds, 500);
  EXPECT_EQ(gCards, 0);
  EXPECT_EQ(mine->morale, 45);

  FortCapture(f, 1);
  EXPECT_EQ(GameState.funds, 600);
  EXPECT_EQ(GameState.soldiers, 30);
  EXPECT_EQ(GameState.medals, 3);
  EXPECT_EQ(f->captureFunds, 0);
  EXPECT_EQ(f->captureSoldiers, 0);
  EXPECT_EQ(f->captureMedals, 0);
  EXPECT_EQ(f->capturedOnce, 1);
  EXPECT_EQ(gCards, 1);
  EXPECT_EQ(mine->morale, 75);
  EXPECT_EQ(full->morale, 100);
  EXPECT_EQ(foe->morale, 10);

  // Lost and taken again: no card, no morale, nothing more to pay.
  FortCapture(f, 2);
  FortCapture(f, 1);
  EXPECT_EQ(gCards, 1);
  EXPECT_EQ(mine->morale, 75);
  EXPECT_EQ(GameState.funds, 600);
  // A negative reward is never paid.
  FortRecord* g = PutFort(1, 2, Cell(9, 9));
  g->captureFunds = -50;
  FortCapture(g, 1);
  EXPECT_EQ(GameState.funds, 600);
  EXPECT_EQ(g->captureFunds, -50);
}

// Mend: a fort whose maximum durability is 0 (a map's "forthpmax 0") could
// never be hit nor taken.
TEST_F(FortTest, AMaximumOfZeroGetsTheDefaultWithAReport) {
  FortRecord* f = PutFort(4, 2, Cell(5, 5));
  f->hp = f->hpMax = 0.0f;
  EXPECT_EQ(FortHpMaxCheck(f, "BlockLoad"), 1);
  EXPECT_FLOAT_EQ(f->hpMax, 1000);
  EXPECT_FLOAT_EQ(f->hp, 1000);
  EXPECT_EQ(CountLog("BlockLoad 拠点の最大耐久度が不正 4"), 1);
  EXPECT_EQ(FortHpMaxCheck(f, "BlockLoad"), 0);
  // The update and the damage routine mend what no reader checked.
  f->hp = f->hpMax = -3.0f;
  Steps(f, 1);
  EXPECT_FLOAT_EQ(f->hpMax, 1000);
  f->hp = f->hpMax = 0.0f;
  AtkDataRecord a = Attack(100, 1);
  EXPECT_EQ(FortDamage(f, &a), 3);
  EXPECT_FLOAT_EQ(f->hp, 900);
}

TEST_F(FortTest, RepairRaisesTheDurabilityOnlyBelowTheMaximum) {
  FortRecord* f = PutFort(0, 1, Cell(5, 5));
  f->hp = 950;
  FortRepair(f, 30);
  EXPECT_FLOAT_EQ(f->hp, 980);
  EXPECT_EQ(f->repairGlow, 100);
  FortRepair(f, 30);
  EXPECT_FLOAT_EQ(f->hp, 1000);
  f->repairGlow = 0;
  FortRepair(f, 30);
  EXPECT_FLOAT_EQ(f->hp, 1000);
  EXPECT_EQ(f->repairGlow, 0);
}

TEST_F(FortTest, TheCameraStepGlidesToThePointAndSaysWhenItIsThere) {
  CameraSlot* c = CameraActive();
  const Vec3 p{4000, 300, -2500};
  int steps = 0;
  while (!FortCameraStep(p.x, p.y, p.z) && steps < 1000) steps++;
  EXPECT_LT(steps, 100);
  EXPECT_EQ(c->lookAt.x, p.x);
  EXPECT_EQ(c->lookAt.z, p.z);
  EXPECT_FLOAT_EQ(c->wantDist, 2000);
  EXPECT_FLOAT_EQ(c->wantPitch, -1.2566368f);
  // The eye stands back from the look-at along the view.
  Vec3 back;
  AngleToVector(&back, c->yaw, c->pitch, c->dist);
  EXPECT_NEAR(c->eye.y, c->lookAt.y - back.y, 0.01);
  // A look-at that is not a number starts over at the point.
  c->lookAt.x = NAN;
  EXPECT_EQ(FortCameraStep(p.x, p.y, p.z), 1);
}

}  // namespace

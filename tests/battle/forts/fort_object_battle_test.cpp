// Forts and objects over a stretch of battle, frame by frame at game speed
// 2: an enemy fort refills its docks and sends its units along its routes,
// the player's turret takes them under fire, the player's units take a
// neutral fort and bring down an enemy building, which burns and vanishes.
// The hits are dealt here as the attack pass would deal them.

#include <gtest/gtest.h>

#include "battle/core/battle_hooks.h"
#include "tests/battle/support/fort_object_fixture.h"

namespace {

class FortObjectBattleTest : public FortObjectTest {
 protected:
  void TearDown() override {
    BattleHooksReset();
    FortObjectTest::TearDown();
  }
  static void Frame() {
    FortUpdate();
    ObjectUpdate();
    BattleState.frame++;
  }
  // A hit of one of the player's units, as the attack pass hands it over.
  static AtkDataRecord PlayerHit(float damage) {
    AtkDataRecord a = Attack(damage, 1);
    TargetSetUnit(&a.shooter, 0);
    return a;
  }
  // Shots of an object aimed at a unit or a fort.
  static int Shots(int object, int type, int index) {
    int n = 0;
    for (const AtkDataRecord& a : AtkData) {
      if (a.life <= 0 || a.shooter.type != TARGET_OBJECT || a.shooter.object != object ||
          a.aim.type != type)
        continue;
      n += (type == TARGET_UNIT ? a.aim.unit : a.aim.fort) == index ? 1 : 0;
    }
    return n;
  }
};

TEST_F(FortObjectBattleTest, FortsProduceTurretsFireFortsChangeSidesAndBuildingsBurnDown) {
  BattleState.speed = 2;
  GameState.funds = 0;
  // The player's fort, an enemy fort with two docks and two routes toward
  // it, and a neutral fort holding a reward.
  FortRecord* home = PutFort(0, 1, Cell(5, 5));
  FortRecord* enemy = PutFort(1, 2, Cell(30, 30));
  FortRecord* neutral = PutFort(2, 3, Cell(30, 5));
  enemy->lastDock = 1;
  enemy->dockExit = Cell(28, 30);
  enemy->reinforcements = 2;
  enemy->reinforceType = kUnitType;
  enemy->reinforceSpeed = 1.0f;
  Route(enemy, 0, 0, {Cell(25, 25), Cell(15, 15), Cell(6, 6)});
  Route(enemy, 1, 0, {Cell(30, 20), Cell(10, 8)});
  neutral->captureFunds = 1200;
  // The player's first unit and his turret near the enemy's docks.
  PutUnit(0, 1, Cell(29, 8));
  ObjectRecord* turret = PutObject(kTurretType, 1, Cell(27, 26));
  ObjectRecord* store = PutObject(kBuildingType, 2, Cell(33, 33));

  // Frame 5 (step 10): both docks finish and their units set out.
  for (int f = 0; f < 5; f++) Frame();
  std::vector<UnitDataRecord*> foes;
  for (UnitDataRecord* u : Units()) {
    if (u->side == 2) foes.push_back(u);
  }
  ASSERT_EQ(foes.size(), 2u);
  for (UnitDataRecord* u : foes) {
    EXPECT_EQ(u->orders[0].kind, ORDER_MOVE);
    const Vec3 last =
        u->orders[2].kind == ORDER_MOVE ? u->orders[2].target.point : u->orders[1].target.point;
    EXPECT_TRUE(last.x == Cell(6, 6).x || last.x == Cell(10, 8).x) << last.x;
  }
  EXPECT_EQ(enemy->reinforcements, 1);

  // The turret has been firing on the enemy fort (its first shot at counter
  // 8, frame 4); it turns on the nearest unit the moment it is out and
  // fires on at counters 16, 24, 32 and 0, 8 of the next cycle.
  for (int f = 0; f < 90; f++) Frame();
  EXPECT_EQ(turret->fireState, 5701);
  ASSERT_EQ(turret->target.type, TARGET_UNIT);
  EXPECT_EQ(turret->target.unit, foes[1]->index);
  EXPECT_EQ(Shots(turret->index, TARGET_UNIT, foes[1]->index), 5);
  EXPECT_EQ(Shots(turret->index, TARGET_FORT, enemy->index), 1);
  EXPECT_EQ(Units().size(), 5u);  // the second refill's two, and the player's unit

  // The player's unit takes the neutral fort: it changes side and pays.
  for (int hit = 0; hit < 9; hit++) {
    AtkDataRecord a = PlayerHit(100);
    EXPECT_EQ(FortDamage(neutral, &a), 3);
  }
  AtkDataRecord last = PlayerHit(100);
  EXPECT_EQ(FortDamage(neutral, &last), 2);
  EXPECT_EQ(neutral->side, 1);
  EXPECT_EQ(neutral->capturedOnce, 1);
  EXPECT_EQ(GameState.funds, 1200);

  // The enemy store is brought down, burns 180 steps and is gone.
  AtkDataRecord blow = PlayerHit(600);
  EXPECT_EQ(ObjectDamage(store, &blow), 2);
  Frame();
  EXPECT_EQ(store->state, OBJECT_BURNING);
  for (int f = 0; f < 89; f++) Frame();
  EXPECT_EQ(store->state, OBJECT_BURNING);
  Frame();
  EXPECT_EQ(store->state, OBJECT_FREE);
  EXPECT_EQ(home->side, 1);
  EXPECT_EQ(turret->state, OBJECT_STANDING);
}

}  // namespace

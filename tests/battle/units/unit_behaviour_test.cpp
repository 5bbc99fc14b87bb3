#include "battle/units/unit_behaviour.h"

#include <gtest/gtest.h>

#include "battle/core/battle_state.h"
#include "battle/forts/battle_object.h"
#include "battle/forts/fort.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "battle/units/unit_order.h"
#include "tests/battle/support/battle_world_fixture.h"

namespace {

constexpr int kSearcher = 10;  // searches on frames 10, 111, 212 ...

class UnitBehaviourTest : public BattleWorldTest {
 protected:
  // A standing unit of the side at the point.
  static UnitDataRecord* Put(int row, int side, float x, float z, float y = 50) {
    UnitDataRecord* u = &UnitData[row];
    u->state = UNIT_STAND;
    u->side = side;
    u->hp = 1000;
    u->body.pos = Vec3{x, y, z};
    u->body.half = Vec3{60, 40, 60};
    return u;
  }
  static UnitDataRecord* Searcher() { return Put(kSearcher, 2, 10000, 10000); }
  static void OwnFrame(int k = 0) { BattleState.frame = kSearcher + 101 * k; }
  static void OtherFrame() { BattleState.frame = kSearcher + 1; }
  static FortRecord* PutFort(int row, int side, float x, float z) {
    FortRecord* f = &FortTable[row];
    f->inUse = 1;
    f->side = side;
    f->hp = f->hpMax = 500;
    f->pos = Vec3{x, 0, z};
    return f;
  }
  static ObjectRecord* PutObject(int row, int side, float x, float z) {
    ObjectRecord* o = &ObjectTable[row];
    o->state = OBJECT_STANDING;
    o->side = side;
    o->active = 1;
    o->hp = o->hpMax = 100;
    o->pos = Vec3{x, 0, z};
    return o;
  }
};

TEST_F(UnitBehaviourTest, SearchLooksIntoASquareOnItsOwnFrame) {
  struct Case {
    float dx, dz, dy;
    int found;
  } cases[] = {
      {1999, 1999, 0, 1}, {-1999, -1999, 0, 1}, {2000, 0, 0, 0},
      {0, -2000, 0, 0},   {1999, 2000, 0, 0},   {0, 0, 5000, 1},  // height is not compared
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dz << ", " << c.dy);
    ResetWorld();
    UnitDataRecord* s = Searcher();
    Put(40, 1, 10000 + c.dx, 10000 + c.dz, 50 + c.dy);
    OtherFrame();
    EXPECT_EQ(UnitSearchEnemy(s), 0);
    EXPECT_EQ(s->orders[0].kind, ORDER_NONE);
    OwnFrame(3);
    EXPECT_EQ(UnitSearchEnemy(s), c.found);
    EXPECT_EQ(s->orders[0].kind, c.found ? ORDER_ATTACK : ORDER_NONE);
    if (c.found) {
      EXPECT_EQ(s->orders[0].target.unit, 40);
    }
  }
}

TEST_F(UnitBehaviourTest, SearchSkipsWhatCannotBeAttacked) {
  UnitDataRecord* s = Searcher();
  OwnFrame();
  Put(1, 2, 10100, 10000);                                     // own side
  Put(2, 1, 10100, 10000)->hp = 0;                             // a wreck
  Put(3, 1, 10100, 10000)->effectTimers[EFFECT_STEALTH] = 30;  // stealthy
  Put(4, 3, 10100, 10000)->state = UNIT_FREE;                  // a free row
  PutFort(0, 1, 10100, 10000)->hp = 0;
  PutFort(1, 2, 10100, 10000);
  PutObject(0, 1, 10100, 10000)->active = 0;
  PutObject(1, 1, 10100, 10000)->hp = 0;
  PutObject(2, 3, 10100, 10000)->state = OBJECT_FREE;
  EXPECT_EQ(UnitSearchEnemy(s), 0);

  // Units before forts before objects, the lower row first, however near.
  PutObject(5, 1, 10010, 10000);
  EXPECT_EQ(UnitSearchEnemy(s), 1);
  EXPECT_EQ(s->orders[0].target.type, TARGET_OBJECT);
  EXPECT_EQ(s->orders[0].target.object, 5);
  PutFort(6, 3, 10500, 10000);
  EXPECT_EQ(UnitSearchEnemy(s), 1);
  EXPECT_EQ(s->orders[0].target.type, TARGET_FORT);
  Put(60, 1, 11500, 10000);
  Put(30, 3, 11900, 10000);
  EXPECT_EQ(UnitSearchEnemy(s), 1);
  EXPECT_EQ(s->orders[0].target.type, TARGET_UNIT);
  EXPECT_EQ(s->orders[0].target.unit, 30);
  EXPECT_EQ(UnitOrderGetLast(s), 0);  // one attack, retargeted in place
}

TEST_F(UnitBehaviourTest, RetargetTurnsToTheNearest) {
  UnitDataRecord* s = Searcher();
  Put(3, 1, 11800, 10000);
  Put(9, 1, 10000, 10900);
  PutFort(2, 1, 10000, 8500);
  OwnFrame();
  ASSERT_EQ(UnitSearchEnemy(s), 1);
  EXPECT_EQ(s->orders[0].target.unit, 3);  // the lower row, not the nearer one
  s->attackTarget = s->orders[0].target;

  OtherFrame();
  EXPECT_EQ(UnitAttackRetarget(s), 0);
  OwnFrame(1);
  EXPECT_EQ(UnitAttackRetarget(s), 1);
  EXPECT_EQ(s->orders[0].target.type, TARGET_UNIT);
  EXPECT_EQ(s->orders[0].target.unit, 9);
  s->attackTarget = s->orders[0].target;

  // The current target keeps its place against one just as near.
  Put(5, 1, 10900, 10000);
  OwnFrame(2);
  EXPECT_EQ(UnitAttackRetarget(s), 0);
  EXPECT_EQ(s->orders[0].target.unit, 9);

  // A nearer fort wins over units; a stealthy unit never does.
  PutFort(2, 1, 10000, 9500);
  Put(7, 1, 10050, 10000)->effectTimers[EFFECT_STEALTH] = 1;
  OwnFrame(3);
  EXPECT_EQ(UnitAttackRetarget(s), 1);
  EXPECT_EQ(s->orders[0].target.type, TARGET_FORT);
  EXPECT_EQ(s->orders[0].target.fort, 2);
  EXPECT_EQ(s->orders[0].target.unit, 9);  // only the type and the index change
}

TEST_F(UnitBehaviourTest, RetargetBeatsTwoThousandWithoutALiveTarget) {
  UnitDataRecord* s = Searcher();
  TargetRef gone{};
  TargetSetUnit(&gone, 70);  // a free row
  UnitOrderAddAttack(s, gone);
  s->attackTarget = gone;
  Put(20, 1, 11500, 11500);  // in the square, 2121 away
  OwnFrame();
  EXPECT_EQ(UnitAttackRetarget(s), 0);
  Put(21, 1, 11400, 11400);  // 1980 away
  EXPECT_EQ(UnitAttackRetarget(s), 1);
  EXPECT_EQ(s->orders[0].target.unit, 21);
  // Only an attack in front is retargeted.
  UnitOrderSetWait(s);
  EXPECT_EQ(UnitAttackRetarget(s), 0);
  EXPECT_EQ(s->orders[0].kind, ORDER_WAIT);
}

// A cube column three cells high between the searcher and an enemy.
TEST_F(UnitBehaviourTest, AWallHidesAnEnemy) {
  BlockMap.maxX = BlockMap.maxZ = 40;
  BlockMap.maxY = 4;
  UnitDataRecord* s = Put(kSearcher, 2, 300, 300);
  Put(40, 1, 1500, 300);
  for (int y = 0; y < 3; y++) BlockMap.shape[4][y][1] = SHAPE_CUBE;  // x 800..1000
  OwnFrame();
  EXPECT_EQ(UnitSearchEnemy(s), 0);
  TargetRef far{};
  TargetSetPos(&far, 300, 50, 5000);  // 4700 away: any enemy seen is nearer
  UnitOrderAddAttack(s, far);
  s->attackTarget = far;
  EXPECT_EQ(UnitAttackRetarget(s), 0);
  for (int y = 0; y < 3; y++) BlockMap.shape[4][y][1] = SHAPE_EMPTY;
  EXPECT_EQ(UnitAttackRetarget(s), 1);
}

TEST_F(UnitBehaviourTest, AmbusherWaitsThenAttacksAndRoams) {
  UnitDataRecord* s = Searcher();
  s->aiType = AI_AMBUSH;
  UnitOrderAddMove(s, 1, 2, 3);
  OtherFrame();
  UnitOrderStep(s);
  EXPECT_EQ(s->orders[0].kind, ORDER_WAIT);
  EXPECT_EQ(s->orders[1].kind, ORDER_MOVE);
  // Nobody in reach: it keeps one wait however often it steps.
  OwnFrame();
  UnitOrderStep(s);
  UnitOrderStep(s);
  EXPECT_EQ(UnitOrderGetLast(s), 1);
  EXPECT_EQ(s->aiType, AI_AMBUSH);

  Put(40, 1, 11000, 10000);
  OtherFrame();
  UnitOrderStep(s);
  EXPECT_EQ(s->aiType, AI_AMBUSH);  // it only looks on its own frame
  OwnFrame(1);
  UnitOrderStep(s);
  EXPECT_EQ(s->aiType, AI_ROAM);
  EXPECT_EQ(s->orders[0].kind, ORDER_ATTACK);
  EXPECT_EQ(s->orders[1].kind, ORDER_WAIT);
  EXPECT_EQ(s->orders[2].kind, ORDER_MOVE);

  // The enemy dies: the check drops the attack, the left-over wait goes at
  // once, and the move it was waiting on comes back.
  UnitData[40].hp = 0;
  UnitOrderCheck(s);
  OtherFrame();
  UnitOrderStep(s);
  EXPECT_EQ(s->orders[0].kind, ORDER_MOVE);
  EXPECT_EQ(UnitOrderGetLast(s), 0);
}

TEST_F(UnitBehaviourTest, InvaderMarchesWithoutLookingThenRoams) {
  UnitDataRecord* s = Searcher();
  s->aiType = AI_INVADE;
  UnitOrderAddMove(s, 1, 2, 3);
  Put(40, 1, 10500, 10000);
  OwnFrame();
  UnitOrderStep(s);
  EXPECT_EQ(s->orders[0].kind, ORDER_MOVE);
  EXPECT_EQ(s->aiType, AI_INVADE);
  UnitOrderDelete(s, 0);  // arrived
  UnitOrderStep(s);
  EXPECT_EQ(s->aiType, AI_ROAM);
  EXPECT_EQ(s->orders[0].kind, ORDER_NONE);  // the change takes this step
  OwnFrame(1);
  UnitOrderStep(s);
  EXPECT_EQ(s->orders[0].kind, ORDER_ATTACK);
}

TEST_F(UnitBehaviourTest, RoamerByItsFrontOrder) {
  UnitDataRecord* s = Searcher();
  Put(40, 1, 10500, 10000);
  OwnFrame();
  // Moving: an enemy found stands in front of the move.
  UnitOrderAddMove(s, 1, 2, 3);
  EXPECT_EQ(UnitOrderStep(s), 1);
  EXPECT_EQ(s->orders[0].kind, ORDER_ATTACK);
  EXPECT_EQ(s->orders[1].kind, ORDER_MOVE);
  // A wait ends at once, on any frame.
  OtherFrame();
  UnitOrderSetWait(s);
  UnitOrderStep(s);
  EXPECT_EQ(s->orders[0].kind, ORDER_ATTACK);
  // The driver's own orders are left alone.
  UnitOrderClearAll(s);
  UnitOrderAddFort(s, 0);
  OwnFrame(1);
  EXPECT_EQ(UnitOrderStep(s), 0);
  EXPECT_EQ(UnitOrderGetLast(s), 0);
  EXPECT_EQ(s->orders[0].kind, ORDER_FORT);
}

TEST_F(UnitBehaviourTest, IdleRoamerGoesToANearOwnFortFirst) {
  UnitDataRecord* s = Searcher();
  Put(40, 1, 10500, 10000);
  PutFort(5, 2, 8001, 11999);   // undamaged, in the square
  PutFort(3, 2, 12000, 10000);  // just outside it
  PutFort(1, 1, 10000, 10000);  // an enemy fort
  OtherFrame();
  EXPECT_EQ(UnitIdleStep(s), 0);
  OwnFrame();
  EXPECT_EQ(UnitOrderStep(s), 1);
  EXPECT_EQ(s->orders[0].kind, ORDER_FORT);
  EXPECT_EQ(s->orders[0].target.fort, 5);
  EXPECT_EQ(UnitOrderGetLast(s), 0);
  // Without an own fort near it searches on the same frame.
  UnitOrderClearAll(s);
  FortTable[5].inUse = 0;
  EXPECT_EQ(UnitIdleStep(s), 1);
  EXPECT_EQ(s->orders[0].kind, ORDER_ATTACK);
  EXPECT_EQ(s->orders[0].target.type, TARGET_UNIT);
}

TEST_F(UnitBehaviourTest, FleeingUnitsAndUnknownTypesMakeNoOrders) {
  for (int type : {int{AI_FLEE}, 4, -1}) {
    SCOPED_TRACE(type);
    ResetWorld();
    UnitDataRecord* s = Searcher();
    s->aiType = type;
    Put(40, 1, 10500, 10000);
    TargetSetUnit(&s->attackTarget, 40);
    OwnFrame();
    EXPECT_EQ(UnitOrderStep(s), 0);
    EXPECT_EQ(s->orders[0].kind, ORDER_NONE);
    EXPECT_EQ(s->specialTarget.type, TARGET_NONE);  // no special weapons either
    EXPECT_EQ(s->aiType, type);
  }
  // The other types aim their special weapons where they shoot.
  for (int type : {int{AI_ROAM}, int{AI_AMBUSH}, int{AI_INVADE}}) {
    ResetWorld();
    UnitDataRecord* s = Searcher();
    s->aiType = type;
    TargetSetUnit(&s->attackTarget, 40);
    OtherFrame();
    UnitOrderStep(s);
    EXPECT_EQ(s->specialTarget.type, TARGET_UNIT) << type;
    EXPECT_EQ(s->specialTarget.unit, 40) << type;
  }
}

}  // namespace

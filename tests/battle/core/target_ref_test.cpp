/*
 * Tests target references, which name a unit, fort or object by row index or hold a plain point,
 * and the queries that read them against the world tables. Each query looks up the referenced row
 * when it is called, so the answer follows whatever the row holds now, and a target whose row is
 * freed answers as missing with zeros. A bad index is logged under the name of the query that read
 * it, and that query gives the missing-target answer. Line of sight toward a target treats forts
 * as obstacles only when the target is not itself a fort.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/core/target_ref.h"
#include "battle/forts/battle_object.h"
#include "battle/forts/fort.h"
#include "battle/units/unit.h"
#include "tests/battle/support/battle_world_fixture.h"
#include "tests/battle/support/map_builder.h"

namespace {

class TargetRefTest : public BattleWorldTest {};

// Units map LIVE, DYING and FREED to standing, destroyed and 0; objects to standing, burning and
// 0; forts only have in use or not, so DYING is in use.
enum Life { LIVE, DYING, FREED };

// A unit, fort or object at row 3 in the given life, facing 1.25 at (10, 20, 30).
TargetRef Place(int type, Life life) {
  // Row 3 of the chosen table is written first, then the reference is pointed at it; the unit's
  // first muzzle is set apart from its position so the attack position can be told from it.
  TargetRef t{};
  const Vec3 p{10, 20, 30};
  switch (type) {
    case TARGET_UNIT:
      UnitData[3].state = life == LIVE ? UNIT_STAND : life == DYING ? UNIT_DESTROYED : 0;
      UnitData[3].body.pos = p;
      UnitData[3].facing = 1.25f;
      UnitData[3].muzzle[0] = Vec3{11, 21, 31};
      TargetSetUnit(&t, 3);
      break;
    case TARGET_FORT:
      FortTable[3].inUse = life == FREED ? 0 : 1;
      FortTable[3].pos = p;
      FortTable[3].dir = 1.25f;
      TargetSetFort(&t, 3);
      break;
    case TARGET_OBJECT:
      ObjectTable[3].state = life == LIVE ? OBJECT_STANDING : life == DYING ? OBJECT_BURNING : 0;
      ObjectTable[3].pos = p;
      ObjectTable[3].dir = 1.25f;
      TargetSetObject(&t, 3);
      break;
  }
  return t;
}

TEST_F(TargetRefTest, KindByLifeTable) {
  struct Case {
    int type;
    Life life;
    int on;
    float x;     // TargetGetPos().x
    float atkX;  // TargetGetAtkPos().x: a unit's muzzle, else the position
    float dir;   // TargetGetDir()
  } cases[] = {
      {TARGET_UNIT, LIVE, 1, 10, 11, 1.25f},
      {TARGET_UNIT, DYING, 1, 10, 11, 1.25f},
      {TARGET_UNIT, FREED, 0, 0, 0, 0},
      {TARGET_FORT, LIVE, 1, 10, 10, 0},  // forts answer no facing
      {TARGET_FORT, FREED, 0, 0, 0, 0},
      {TARGET_OBJECT, LIVE, 1, 10, 10, 1.25f},
      {TARGET_OBJECT, DYING, 1, 10, 10, 1.25f},
      {TARGET_OBJECT, FREED, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // The world is reset for each case, so no row left by an earlier case counts.
    ResetWorld();
    TargetRef t = Place(c.type, c.life);
    SCOPED_TRACE(testing::Message() << "type " << c.type << " life " << c.life);
    EXPECT_EQ(TargetIsOn(&t), c.on);
    EXPECT_EQ(TargetGetPos(&t).x, c.x);
    EXPECT_EQ(TargetGetAtkPos(&t).x, c.atkX);
    EXPECT_EQ(TargetGetDir(&t), c.dir);
    // None of these kinds answers an angle.
    EXPECT_EQ(TargetGetAng(&t), 0.0f);
  }
  EXPECT_TRUE(LogLines().empty());
}

TEST_F(TargetRefTest, AReusedRowAnswersForItsNewOccupant) {
  // The reference keeps only the row number, so freeing and refilling row 3 changes what it
  // answers.
  TargetRef t = Place(TARGET_UNIT, LIVE);
  UnitData[3].state = 0;
  EXPECT_EQ(TargetIsOn(&t), 0);
  UnitData[3].state = UNIT_STAND;
  UnitData[3].body.pos = Vec3{-40, 0, 7};
  EXPECT_EQ(TargetIsOn(&t), 1);
  EXPECT_EQ(TargetGetPos(&t).x, -40.0f);
}

TEST_F(TargetRefTest, PointsNothingAndUnknownTypes) {
  TargetRef t{};
  EXPECT_EQ(TargetIsOn(&t), 0);
  TargetSetPos(&t, 1, 2, 3);
  EXPECT_EQ(TargetIsOn(&t), 1);
  EXPECT_EQ(TargetGetPos(&t).z, 3.0f);
  EXPECT_EQ(TargetGetAtkPos(&t).y, 2.0f);
  EXPECT_EQ(TargetGetDir(&t), 0.0f);
  // Type 9 is no kind, so it answers off and a zero position even with a point stored.
  t.type = 9;
  EXPECT_EQ(TargetIsOn(&t), 0);
  EXPECT_EQ(TargetGetPos(&t).z, 0.0f);
  TargetClear(&t);
  EXPECT_EQ(t.type, 0);
  EXPECT_TRUE(LogLines().empty());
}

TEST_F(TargetRefTest, SettersKeepTheOtherFields) {
  TargetRef t{};
  TargetSetPos(&t, 5, 6, 7);
  Place(TARGET_UNIT, LIVE);
  // Pointing at a unit keeps the stored point but reads the unit's row from now on.
  TargetSetUnit(&t, 3);
  EXPECT_EQ(t.point.x, 5.0f);
  EXPECT_EQ(TargetGetPos(&t).x, 10.0f);     // the unit's position, not the old point
  EXPECT_EQ(TargetGetAtkPos(&t).x, 11.0f);  // its muzzle
}

TEST_F(TargetRefTest, BadIndicesAreReportedByTheAskingCall) {
  // Each query checks the index of the kinds it reads and reports it under
  // its own name; the answer is that of a missing target.
  struct Query {
    const char* name;
    float (*ask)(const TargetRef*);
    bool unit, fort, object;  // the kinds it checks
  } queries[] = {
      {"TargetIsOn", [](const TargetRef* t) { return static_cast<float>(TargetIsOn(t)); }, true,
       true, true},
      {"TargetGetPos", [](const TargetRef* t) { return TargetGetPos(t).x; }, true, true, true},
      {"TargetGetAtkPos", [](const TargetRef* t) { return TargetGetAtkPos(t).y; }, true, true,
       true},
      {"TargetGetDir", [](const TargetRef* t) { return TargetGetDir(t); }, true, false, true},
      {"TargetGetAng", [](const TargetRef* t) { return TargetGetAng(t); }, true, false, false},
  };
  // Units accept rows up to 100 and forts up to 10, so 101, 11 and negative numbers are out of
  // range.
  struct Kind {
    int type;
    int index;
    const char* message;
  } kinds[] = {
      {TARGET_UNIT, 101, "不正なユニット番号 101"},
      {TARGET_UNIT, -1, "不正なユニット番号 -1"},
      {TARGET_FORT, 11, "不正な拠点番号 11"},
      {TARGET_FORT, -3, "不正な拠点番号 -3"},
      {TARGET_OBJECT, 101, "不正なオブジェクト番号 101"},
      {TARGET_OBJECT, -1, "不正なオブジェクト番号 -1"},
  };
  // Live rows everywhere, so that only the index can make an answer 0.
  for (int type : {TARGET_UNIT, TARGET_FORT, TARGET_OBJECT}) Place(type, LIVE);
  for (const Query& q : queries) {
    for (const Kind& k : kinds) {
      SCOPED_TRACE(testing::Message() << q.name << " type " << k.type << " index " << k.index);
      ErrorLogClear();
      TargetRef t{};
      t.type = k.type;
      // All three index fields get the bad value, so whichever one the type selects is bad.
      t.unit = t.fort = t.object = k.index;
      t.point = Vec3{5, 5, 5};
      EXPECT_EQ(q.ask(&t), 0.0f);
      // TargetGetDir does not check forts and TargetGetAng checks only units, so those pairs must
      // log nothing.
      const bool checks = k.type == TARGET_UNIT   ? q.unit
                          : k.type == TARGET_FORT ? q.fort
                                                  : q.object;
      if (checks) {
        EXPECT_EQ(LogLines(), std::vector<std::string>{std::string(q.name) + " " + k.message});
      } else {
        EXPECT_TRUE(LogLines().empty());
      }
    }
  }
}

TEST_F(TargetRefTest, TheLastRowsAreGoodAndOnlyTheKindsFieldIsChecked) {
  TargetRef t{};
  // The last valid rows: 100 for units and objects, 10 for forts.
  t.unit = 100;
  t.fort = 10;
  t.object = 100;
  EXPECT_EQ(TargetCheckUnit(&t, "Caller"), 1);
  EXPECT_EQ(TargetCheckFort(&t, "Caller"), 1);
  EXPECT_EQ(TargetCheckObject(&t, "Caller"), 1);
  UnitData[100].state = UNIT_STAND;
  t.type = TARGET_UNIT;
  t.fort = t.object = 999;  // other kinds' fields are never read
  EXPECT_EQ(TargetIsOn(&t), 1);
  EXPECT_TRUE(LogLines().empty());
}

// A live fort beside the line blocks sight toward a unit but never toward a
// fort; a target that is not on never blocks.
TEST_F(TargetRefTest, SightTowardAFortPassesEveryFort) {
  // No walls; fort 0 stands at x 2000 on the line from x 200 to 3800 at y 50, z 500.
  MapBuilder(20, 2, 4);
  FortTable[0].inUse = 1;
  FortTable[0].pos = Vec3{2000, 50, 500};  // on the line, between the ends
  FortTable[1].inUse = 1;
  FortTable[1].pos = Vec3{3800, 50, 500};
  UnitData[5].state = UNIT_STAND;
  UnitData[5].body.pos = Vec3{3800, 50, 500};
  TargetRef fort{}, unit{}, gone{};
  TargetSetFort(&fort, 1);
  TargetSetUnit(&unit, 5);
  TargetSetUnit(&gone, 6);
  EXPECT_EQ(BlockLineOfSightTarget(200, 50, 500, &fort), 1);
  EXPECT_EQ(BlockLineOfSightTarget(200, 50, 500, &unit), 0);
  // Unit 6 is not standing, so the target is not on and nothing blocks.
  EXPECT_EQ(BlockLineOfSightTarget(200, 50, 500, &gone), 1);
  // The wall column spans x 2000 to 2200 at z 400 to 600; fort 0 is freed, so only the wall can
  // block.
  MapBuilder(20, 2, 4).Column(10, 2, 2);  // a wall blocks both
  FortTable[0].inUse = 0;
  EXPECT_EQ(BlockLineOfSightTarget(200, 50, 500, &fort), 0);
}

}  // namespace

/*
 * Tests the target reference, which points at a unit, a fort, an object or a bare point. Place
 * fills slot 3 of the chosen table in a live, dying or freed state and then points a reference at
 * it. The tests read the reference back through its queries: whether it is on, its position,
 * facing, angle and attack position. A bad index must make each asking call log exactly one
 * message that names that call; LogLines reads those messages back.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/battle_object.h"
#include "battle/fort.h"
#include "battle/target_ref.h"
#include "battle/unit.h"
#include "tests/battle/support/battle_world_fixture.h"

namespace {

class TargetRefTest : public BattleWorldTest {};

// FREED is state 0 for units and objects and inUse 0 for forts; forts have no dying state.
enum Life { LIVE, DYING, FREED };

// A unit, fort or object at row 3 in the given life, facing 1.25 at (10, 20, 30).
TargetRef Place(int type, Life life) {
  TargetRef t{};
  const Vec3 p{10, 20, 30};
  switch (type) {
    case TARGET_UNIT:
      UnitData[3].state = life == LIVE ? UNIT_STAND : life == DYING ? UNIT_DESTROYED : 0;
      UnitData[3].body.pos = p;
      UnitData[3].facing = 1.25f;
      // The muzzle is set only so that TargetGetAtkPos can be told apart from the position.
      UnitData[3].muzzle[0] = Vec3{11, 21, 31};
      TargetSetUnit(&t, 3);
      break;
    case TARGET_FORT:
      // Both LIVE and DYING count as in use for a fort.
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
    float x;    // TargetGetPos().x
    float dir;  // TargetGetDir()
  } cases[] = {
      {TARGET_UNIT, LIVE, 1, 10, 1.25f},   {TARGET_UNIT, DYING, 1, 10, 1.25f},
      {TARGET_UNIT, FREED, 0, 0, 0},       {TARGET_FORT, LIVE, 1, 10, 0},  // forts answer no facing
      {TARGET_FORT, FREED, 0, 0, 0},       {TARGET_OBJECT, LIVE, 1, 10, 1.25f},
      {TARGET_OBJECT, DYING, 1, 10, 1.25f}, {TARGET_OBJECT, FREED, 0, 0, 0},
  };
  for (const Case& c : cases) {
    BattleInitOnce();
    TargetRef t = Place(c.type, c.life);
    SCOPED_TRACE(testing::Message() << "type " << c.type << " life " << c.life);
    EXPECT_EQ(TargetIsOn(&t), c.on);
    EXPECT_EQ(TargetGetPos(&t).x, c.x);
    EXPECT_EQ(TargetGetDir(&t), c.dir);
    // The angle is 0 for every kind and state.
    EXPECT_EQ(TargetGetAng(&t), 0.0f);
  }
  // None of these cases logs anything.
  EXPECT_TRUE(LogLines().empty());
}

TEST_F(TargetRefTest, PointsNothingAndUnknownTypes) {
  TargetRef t{};
  EXPECT_EQ(TargetIsOn(&t), 0);
  // A bare point counts as on; its position and its attack position are both the point itself, and
  // its facing is 0.
  TargetSetPos(&t, 1, 2, 3);
  EXPECT_EQ(TargetIsOn(&t), 1);
  EXPECT_EQ(TargetGetPos(&t).z, 3.0f);
  EXPECT_EQ(TargetGetAtkPos(&t).y, 2.0f);
  EXPECT_EQ(TargetGetDir(&t), 0.0f);
  // Type 9 is none of the known kinds: the reference reads as off with a zero position, and
  // nothing is logged, as the final check shows.
  t.type = 9;
  EXPECT_EQ(TargetIsOn(&t), 0);
  EXPECT_EQ(TargetGetPos(&t).z, 0.0f);
  TargetClear(&t);
  EXPECT_EQ(t.type, 0);
  EXPECT_TRUE(LogLines().empty());
}

TEST_F(TargetRefTest, SettersKeepTheOtherFields) {
  TargetRef t{};
  // The point is set first; the unit setter that follows changes only the type and index, so
  // t.point keeps 5, 6, 7.
  TargetSetPos(&t, 5, 6, 7);
  Place(TARGET_UNIT, LIVE);
  TargetSetUnit(&t, 3);
  EXPECT_EQ(t.point.x, 5.0f);
  EXPECT_EQ(TargetGetPos(&t).x, 10.0f);     // the unit's position, not the old point
  EXPECT_EQ(TargetGetAtkPos(&t).x, 11.0f);  // its muzzle
}

TEST_F(TargetRefTest, BadIndicesAreReportedByTheAskingCall) {
  struct Case {
    int type;
    int index;
    const char* message;
  } cases[] = {
      {TARGET_UNIT, 101, "TargetIsOn 不正なユニット番号 101"},
      {TARGET_UNIT, -1, "TargetIsOn 不正なユニット番号 -1"},
      {TARGET_FORT, 11, "TargetIsOn 不正な拠点番号 11"},
      {TARGET_OBJECT, 101, "TargetIsOn 不正なオブジェクト番号 101"},
  };
  // Each case clears the log first, so exactly one line must come from the single TargetIsOn call.
  for (const Case& c : cases) {
    ErrorLogClear();
    TargetRef t{};
    t.type = c.type;
    // All three index fields take the bad value, so the check reads it whichever kind the type
    // selects.
    t.unit = t.fort = t.object = c.index;
    EXPECT_EQ(TargetIsOn(&t), 0);
    ASSERT_EQ(LogLines().size(), 1u);
    EXPECT_EQ(LogLines()[0], c.message);
  }
  ErrorLogClear();
  TargetRef t{};
  // Unit 200 is out of range: position, angle and attack position each return zero and each logs
  // its own line.
  TargetSetUnit(&t, 200);
  EXPECT_EQ(TargetGetPos(&t).x, 0.0f);
  EXPECT_EQ(TargetGetAng(&t), 0.0f);
  EXPECT_EQ(TargetGetAtkPos(&t).x, 0.0f);
  TargetSetFort(&t, 12);
  // The fort's facing query logs nothing for index 12, so the log holds only the three unit lines.
  EXPECT_EQ(TargetGetDir(&t), 0.0f);  // forts are not even checked for a facing
  std::vector<std::string> lines = LogLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "TargetGetPos 不正なユニット番号 200");
  EXPECT_EQ(lines[1], "TargetGetAng 不正なユニット番号 200");
  EXPECT_EQ(lines[2], "TargetGetAtkPos 不正なユニット番号 200");
}

}  // namespace

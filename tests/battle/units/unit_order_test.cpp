/*
 * Tests the unit order queue, a fixed array of UNIT_ORDERS slots per unit. Add calls fill it from
 * the back, Set calls put orders at the front, Delete and the Clear calls empty it, and GetLast,
 * GetFree and GetPos read it. A randomized test runs the real queue beside a plain-list model and
 * compares the two after every call. Table and edge tests pin down full-queue replacement, gap
 * closing, special-order rules, positions by kind and which front orders UnitOrderCheck keeps.
 * Refused calls are counted through the fixture's LogLines, so most tests also assert how many
 * reports appeared.
 */
#include "battle/units/unit_order.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "battle/forts/battle_object.h"
#include "battle/forts/fort.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "tests/battle/support/battle_world_fixture.h"

namespace {

class UnitOrderTest : public BattleWorldTest {
 protected:
  // Makes row `row` a standing side-1 unit at x 1000, z 2000; PositionByKind expects these
  // coordinates back for slots that fall back to the unit's own position.
  UnitDataRecord* Unit(int row = 0) {
    UnitDataRecord* u = &UnitData[row];
    u->state = UNIT_STAND;
    u->side = 1;
    u->body.pos = Vec3{1000, 50, 2000};
    return u;
  }
};

// Compares every field of two TargetRefs, so an order built by the model can be matched against
// the order the queue stored.
bool SameTarget(const TargetRef& a, const TargetRef& b) {
  return a.type == b.type && a.point.x == b.point.x && a.point.y == b.point.y &&
         a.point.z == b.point.z && a.unit == b.unit && a.fort == b.fort && a.object == b.object;
}

// Built through TargetSetUnit, the same way the Add and Set calls store a unit target, so
// SameTarget can match them field for field.
TargetRef UnitTarget(int row) {
  TargetRef t{};
  TargetSetUnit(&t, row);
  return t;
}

// The queue as a plain list: at most 16 orders, nothing behind them.
struct ModelQueue {
  std::vector<UnitOrder> orders;
  // On a full queue the new order overwrites the last slot rather than being dropped;
  // FullQueueEdges shows the 17th move replacing the 16th.
  void Append(UnitOrder o) {
    if (orders.size() == UNIT_ORDERS) orders.back() = o;
    else orders.push_back(o);
  }
  // A front insert on a full queue pushes the order in slot 15 off the end.
  void Front(UnitOrder o) {
    orders.insert(orders.begin(), o);
    if (orders.size() > UNIT_ORDERS) orders.pop_back();
  }
};

// Empty when the queue holds the model's orders and nothing behind them
// (packed: every slot behind the queue is a cleared slot), else what differs.
std::string Differs(const UnitDataRecord* unit, const ModelQueue& model) {
  // GetLast must be n-1, so -1 when empty. GetFree is n while there is room, else UNIT_ORDERS-1,
  // the slot the next Add overwrites. Example: 3 orders give last 2 and free 3; 16 orders give
  // last 15 and free 15.
  const int n = static_cast<int>(model.orders.size());
  if (UnitOrderGetLast(unit) != n - 1) return "last " + std::to_string(UnitOrderGetLast(unit));
  if (UnitOrderGetFree(unit) != (n < UNIT_ORDERS ? n : UNIT_ORDERS - 1))
    return "free " + std::to_string(UnitOrderGetFree(unit));
  for (int i = 0; i < UNIT_ORDERS; i++) {
    const UnitOrder want = i < n ? model.orders[i] : UnitOrder{};
    if (unit->orders[i].kind != want.kind || !SameTarget(unit->orders[i].target, want.target))
      return "slot " + std::to_string(i) + " kind " + std::to_string(unit->orders[i].kind);
  }
  return "";
}

// 4000 steps over 12 ops, where ops 10 and 11 both fall to the delete branch. `bad` counts the
// calls expected to be refused and logged.
TEST_F(UnitOrderTest, RandomOperationsMatchAListCappedAtSixteen) {
  UnitDataRecord* u = Unit();
  // Case 4 expects ORDER_BUILD to carry this point as its target.
  u->buildPoint = Vec3{7, 8, 9};
  ModelQueue model;
  // A fixed seed makes a failure repeat at the same step number.
  std::mt19937 dice(20240611);
  // Returns 0 to n-1 by modulo.
  auto roll = [&](int n) { return static_cast<int>(dice() % static_cast<unsigned>(n)); };
  int bad = 0;
  for (int step = 0; step < 4000; step++) {
    const int op = roll(12);
    // One draw serves as unit, object and point value, and as a fort row through % FORT_COUNT.
    const int row = roll(UNIT_COUNT);
    UnitOrder o{};
    switch (op) {
      case 0:
        UnitOrderAddMove(u, float(row), 2, 3);
        o.kind = ORDER_MOVE;
        TargetSetPos(&o.target, float(row), 2, 3);
        model.Append(o);
        break;
      case 1:
        UnitOrderAddAttack(u, UnitTarget(row));
        o = UnitOrder{ORDER_ATTACK, UnitTarget(row)};
        model.Append(o);
        break;
      case 2:
        UnitOrderAddFort(u, row % FORT_COUNT);
        o.kind = ORDER_FORT;
        TargetSetFort(&o.target, row % FORT_COUNT);
        model.Append(o);
        break;
      case 3:
        UnitOrderAddOrganize(u, row);
        o = UnitOrder{ORDER_ORGANIZE, UnitTarget(row)};
        model.Append(o);
        break;
      case 4:
        UnitOrderAddBuild(u);
        o.kind = ORDER_BUILD;
        TargetSetPos(&o.target, 7, 8, 9);
        model.Append(o);
        break;
      case 5:
        UnitOrderAddObject(u, row);
        o.kind = ORDER_OBJECT;
        TargetSetObject(&o.target, row);
        model.Append(o);
        break;
      case 6:
        UnitOrderSetWait(u);
        // The model pushes a wait to the front every time, even when one is already there.
        model.Front(UnitOrder{ORDER_WAIT, TargetRef{}});
        break;
      case 7:
        UnitOrderSetObject(u, row);
        o.kind = ORDER_OBJECT;
        TargetSetObject(&o.target, row);
        model.Front(o);
        break;
      case 8:
        UnitOrderSetAttack(u, UnitTarget(row));
        // An attack already at the front only gets its target replaced; otherwise a new attack
        // goes in front.
        if (!model.orders.empty() && model.orders[0].kind == ORDER_ATTACK)
          model.orders[0].target = UnitTarget(row);
        else model.Front(UnitOrder{ORDER_ATTACK, UnitTarget(row)});
        break;
      case 9: {
        // The special order needs a special target that is on.
        const bool on = roll(2) == 0;
        TargetClear(&u->specialTarget);
        if (on) TargetSetPos(&u->specialTarget, 1, 1, 1);
        // With the special target cleared the call returns 0, logs one report and leaves the queue
        // as it was.
        ASSERT_EQ(UnitOrderSetSpecial(u), on ? 1 : 0);
        if (!on) bad++;
        else if (!model.orders.empty() && model.orders[0].kind == ORDER_SPECIAL)
          model.orders[0] = UnitOrder{ORDER_SPECIAL, {}};
        else model.Front(UnitOrder{ORDER_SPECIAL, TargetRef{}});
        break;
      }
      default: {
        // Deletes, a few with indices outside the queue's 16 slots.
        const int slot = roll(20) - 2;
        const int ok = slot >= 0 && slot < UNIT_ORDERS;
        ASSERT_EQ(UnitOrderDelete(u, slot), ok);
        if (!ok) bad++;
        else if (slot < static_cast<int>(model.orders.size()))
          model.orders.erase(model.orders.begin() + slot);
        break;
      }
    }
    const std::string diff = Differs(u, model);
    ASSERT_EQ(diff, "") << "step " << step << " op " << op;
    // About one step in 200 empties both queues, so the run keeps passing through empty as well as
    // full.
    if (roll(200) == 0) {
      UnitOrderClearAll(u);
      model.orders.clear();
    }
  }
  // Every refused call left one report and nothing else did (the log keeps the last 30).
  const std::vector<std::string> lines = LogLines();
  // The log is capped at ERROR_LOG_LINES, so the expected count is the smaller of bad and that
  // cap.
  EXPECT_EQ(lines.size(), static_cast<size_t>(bad < ERROR_LOG_LINES ? bad : ERROR_LOG_LINES));
  for (const std::string& line : lines)
    EXPECT_TRUE(line.rfind("UnitOrderDelete 不正なユニット命令位置 ", 0) == 0 ||
                line == "UnitOrderSetSpecial 特殊ターゲットが設定されていない")
        << line;
}

TEST_F(UnitOrderTest, FullQueueEdges) {
  UnitDataRecord* u = Unit();
  EXPECT_EQ(UnitOrderGetLast(u), -1);
  EXPECT_EQ(UnitOrderGetFree(u), 0);
  // Seventeen adds: x runs 0 to 16, one more than the slots hold.
  for (int i = 0; i < 17; i++) UnitOrderAddMove(u, float(i), 0, 0);
  EXPECT_EQ(UnitOrderGetLast(u), 15);
  EXPECT_EQ(UnitOrderGetFree(u), 15);
  EXPECT_EQ(u->orders[15].target.point.x, 16.0f);  // the 17th replaced the 16th
  EXPECT_EQ(u->orders[14].target.point.x, 14.0f);

  UnitOrderSetWait(u);
  EXPECT_EQ(u->orders[0].kind, ORDER_WAIT);
  EXPECT_TRUE(SameTarget(u->orders[0].target, TargetRef{}));
  EXPECT_EQ(u->orders[1].target.point.x, 0.0f);    // the former slot 0
  EXPECT_EQ(u->orders[15].target.point.x, 14.0f);  // the 16th is lost

  UnitOrderSetAttack(u, UnitTarget(4));
  UnitOrderSetAttack(u, UnitTarget(9));
  EXPECT_EQ(u->orders[0].kind, ORDER_ATTACK);
  EXPECT_EQ(u->orders[0].target.unit, 9);
  EXPECT_EQ(u->orders[1].kind, ORDER_WAIT);  // moved back once, not twice
  EXPECT_TRUE(LogLines().empty());
}

// Two out-of-range deletes are refused and logged; a valid delete shifts the later orders up and
// leaves a cleared ORDER_NONE slot. ClearAt on slot 99 adds no report, as the size-2 assert shows.
TEST_F(UnitOrderTest, DeleteClosesTheGapAndRefusesBadSlots) {
  UnitDataRecord* u = Unit();
  for (int i = 0; i < 3; i++) UnitOrderAddMove(u, float(i + 1), 0, 0);
  EXPECT_EQ(UnitOrderDelete(u, 16), 0);
  EXPECT_EQ(UnitOrderDelete(u, -1), 0);
  EXPECT_EQ(UnitOrderGetLast(u), 2);
  EXPECT_EQ(UnitOrderDelete(u, 0), 1);
  EXPECT_EQ(UnitOrderGetLast(u), 1);
  EXPECT_EQ(u->orders[0].target.point.x, 2.0f);
  EXPECT_EQ(u->orders[1].target.point.x, 3.0f);
  EXPECT_EQ(u->orders[2].kind, ORDER_NONE);
  UnitOrderClearAt(u, 99);  // no slot there: nothing happens
  const std::vector<std::string> lines = LogLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "UnitOrderDelete 不正なユニット命令位置 16");
  EXPECT_EQ(lines[1], "UnitOrderDelete 不正なユニット命令位置 -1");
}

TEST_F(UnitOrderTest, SpecialNeedsATargetAndNeverStacks) {
  UnitDataRecord* u = Unit();
  UnitOrderAddMove(u, 1, 0, 0);
  // Refused without a special target: one report, and the move stays alone.
  EXPECT_EQ(UnitOrderSetSpecial(u), 0);
  EXPECT_EQ(UnitOrderGetLast(u), 0);
  // Row 5 is made a standing unit before it becomes the special target.
  UnitData[5].state = UNIT_STAND;
  TargetSetUnit(&u->specialTarget, 5);
  EXPECT_EQ(UnitOrderSetSpecial(u), 1);
  // The second success replaces the front special instead of stacking, so the last index is 1, not
  // 2.
  EXPECT_EQ(UnitOrderSetSpecial(u), 1);
  EXPECT_EQ(u->orders[0].kind, ORDER_SPECIAL);
  EXPECT_EQ(u->orders[0].target.type, TARGET_NONE);  // it aims with the unit's special target
  EXPECT_EQ(u->orders[1].kind, ORDER_MOVE);
  EXPECT_EQ(UnitOrderGetLast(u), 1);
  ASSERT_EQ(LogLines().size(), 1u);
  EXPECT_EQ(LogLines()[0], "UnitOrderSetSpecial 特殊ターゲットが設定されていない");
}

TEST_F(UnitOrderTest, PositionByKind) {
  UnitDataRecord* u = Unit();
  UnitData[5].state = UNIT_STAND;
  UnitData[5].body.pos = Vec3{55, 0, 0};
  FortTable[2].inUse = 1;
  FortTable[2].pos = Vec3{22, 0, 0};
  ObjectTable[3].state = OBJECT_STANDING;
  ObjectTable[3].pos = Vec3{33, 0, 0};
  u->buildPoint = Vec3{66, 0, 0};
  TargetSetPos(&u->specialTarget, 44, 0, 0);
  UnitOrderAddMove(u, 11, 0, 0);
  UnitOrderAddAttack(u, UnitTarget(5));
  UnitOrderAddFort(u, 2);
  UnitOrderAddOrganize(u, 5);
  UnitOrderAddBuild(u);
  UnitOrderAddObject(u, 3);
  UnitOrderAddAttack(u, UnitTarget(6));  // a free row: not on
  // Written directly, because the calls above only append and none appends these kinds.
  u->orders[7].kind = ORDER_SPECIAL;
  u->orders[8].kind = ORDER_WAIT;
  u->orders[9].kind = 12;  // no such kind
  // Traced per slot: move gives its point 11; attack and organize on unit 5 give 55; fort 2 gives
  // 22; build gives buildPoint 66; object 3 gives 33; attack on free row 6 gives 0; special gives
  // specialTarget 44; wait and the empty slot 10 give the unit's own x 1000; unknown kind 12 gives
  // 0.
  const float want[] = {11, 55, 22, 55, 66, 33, 0, 44, 1000, 0, 1000};
  for (int i = 0; i < 11; i++) EXPECT_EQ(UnitOrderGetPos(u, i).x, want[i]) << "slot " << i;
  // Slot -1 also gives the unit's own position.
  EXPECT_EQ(UnitOrderGetPos(u, -1).z, 2000.0f);
  TargetClear(&u->specialTarget);
  // With the special target cleared the position is 0, and no report is written.
  EXPECT_EQ(UnitOrderGetPos(u, 7).x, 0.0f);
  EXPECT_TRUE(LogLines().empty());
  EXPECT_EQ(UnitOrderGetPos(u, 16).x, 0.0f);
  ASSERT_EQ(LogLines().size(), 1u);
  EXPECT_EQ(LogLines()[0], "UnitOrderGetPos 不正なユニット命令位置 16");
}

// --- the check ---------------------------------------------------------------

// Unit 0 is on side 1. Rows 5 (unit), 2 (fort) and 3 (object) are live
// enemies unless a case changes them; row 6 of each table is free.
void World() {
  UnitDataRecord& e = UnitData[5];
  e.state = UNIT_STAND;
  e.side = 2;
  e.hp = 100;
  FortRecord& f = FortTable[2];
  f.inUse = 1;
  f.side = 2;
  f.hp = f.hpMax = 500;
  ObjectRecord& o = ObjectTable[3];
  o.state = OBJECT_STANDING;
  o.side = 2;
  o.active = 1;
  o.hp = 50;
  o.hpMax = 100;
  // The site cases set buildProgress against this buildTime: 29 keeps the order and 30 drops it.
  o.buildTime = 30;
}

// Writes slot 0 directly and puts one row value into all three row fields, so it works for any
// target type. A special order's target goes into specialTarget, and its own target stays empty.
void Give(UnitDataRecord* u, int kind, int type, int row) {
  u->orders[0].kind = kind;
  TargetRef* t = kind == ORDER_SPECIAL ? &u->specialTarget : &u->orders[0].target;
  t->type = type;
  t->unit = t->fort = t->object = row;
}

void OwnUnit() { UnitData[5].side = 1; }
void OwnFort() { FortTable[2].side = 1; }
void OwnObject() { ObjectTable[3].side = 1; }
void OwnSite(float progress) {
  OwnObject();
  ObjectTable[3].active = 0;
  ObjectTable[3].buildProgress = progress;
}

// For each case: reset, build the world, apply the change, put the order in slot 0 and a move
// behind it. Kept means slot 0 is unchanged and last is 1. Dropped means the move has moved up and
// last is 0.
TEST_F(UnitOrderTest, CheckTableByKind) {
  struct Case {
    const char* name;
    int kind, type, row;
    void (*change)();  // to the world above, or null
    bool kept;
  } cases[] = {
      {"move", ORDER_MOVE, TARGET_POINT, 0, nullptr, true},
      {"build", ORDER_BUILD, TARGET_POINT, 0, nullptr, true},
      {"wait", ORDER_WAIT, TARGET_NONE, 0, nullptr, true},
      {"attack enemy unit", ORDER_ATTACK, TARGET_UNIT, 5, nullptr, true},
      {"attack wreck", ORDER_ATTACK, TARGET_UNIT, 5, [] { UnitData[5].hp = 0; }, false},
      {"attack own unit", ORDER_ATTACK, TARGET_UNIT, 5, OwnUnit, false},
      {"attack stealthy unit", ORDER_ATTACK, TARGET_UNIT, 5,
       [] { UnitData[5].effectTimers[EFFECT_STEALTH] = 1; }, false},
      {"attack free row", ORDER_ATTACK, TARGET_UNIT, 6, nullptr, false},
      {"attack enemy fort", ORDER_ATTACK, TARGET_FORT, 2, nullptr, true},
      {"attack own fort", ORDER_ATTACK, TARGET_FORT, 2, OwnFort, false},
      {"attack gone fort", ORDER_ATTACK, TARGET_FORT, 6, nullptr, false},
      {"attack enemy object", ORDER_ATTACK, TARGET_OBJECT, 3, nullptr, true},
      {"attack wrecked object", ORDER_ATTACK, TARGET_OBJECT, 3, [] { ObjectTable[3].hp = 0; },
       false},
      {"attack object site", ORDER_ATTACK, TARGET_OBJECT, 3, [] { ObjectTable[3].active = 0; },
       false},
      {"attack own object", ORDER_ATTACK, TARGET_OBJECT, 3, OwnObject, false},
      {"attack point", ORDER_ATTACK, TARGET_POINT, 0, nullptr, true},
      {"attack nothing", ORDER_ATTACK, TARGET_NONE, 0, nullptr, false},
      {"repair own fort", ORDER_FORT, TARGET_FORT, 2, OwnFort, true},
      {"repair enemy fort", ORDER_FORT, TARGET_FORT, 2, nullptr, false},
      {"repair gone fort", ORDER_FORT, TARGET_FORT, 6, nullptr, false},
      {"meet own unit", ORDER_ORGANIZE, TARGET_UNIT, 5, OwnUnit, true},
      {"meet wreck", ORDER_ORGANIZE, TARGET_UNIT, 5, [] { UnitData[5].hp = 0; }, false},
      {"meet free row", ORDER_ORGANIZE, TARGET_UNIT, 6, nullptr, false},
      {"special on target", ORDER_SPECIAL, TARGET_UNIT, 5, nullptr, true},
      {"special lost target", ORDER_SPECIAL, TARGET_UNIT, 6, nullptr, false},
      {"work on damaged own object", ORDER_OBJECT, TARGET_OBJECT, 3, OwnObject, true},
      {"work on whole own object", ORDER_OBJECT, TARGET_OBJECT, 3,
       [] {
         OwnObject();
         ObjectTable[3].hp = 100;
       },
       false},
      {"work on unfinished site", ORDER_OBJECT, TARGET_OBJECT, 3, [] { OwnSite(29); }, true},
      {"work on finished site", ORDER_OBJECT, TARGET_OBJECT, 3, [] { OwnSite(30); }, false},
      {"work on enemy object", ORDER_OBJECT, TARGET_OBJECT, 3, nullptr, false},
      {"work on a unit", ORDER_OBJECT, TARGET_UNIT, 5, OwnUnit, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetWorld();
    World();
    if (c.change) c.change();
    UnitDataRecord* u = Unit();
    // A nonzero special makes the reset visible: a dropped special order sets it to -1 and clears
    // specialTarget.
    u->special = 7;
    Give(u, c.kind, c.type, c.row);
    UnitOrderAddMove(u, 9, 9, 9);  // the order behind moves up when slot 0 goes
    const UnitOrder before = u->orders[0];
    UnitOrderCheck(u);
    if (c.kept) {
      EXPECT_EQ(u->orders[0].kind, before.kind);
      EXPECT_TRUE(SameTarget(u->orders[0].target, before.target));
      EXPECT_EQ(UnitOrderGetLast(u), 1);
    } else {
      EXPECT_EQ(u->orders[0].kind, ORDER_MOVE);
      EXPECT_EQ(u->orders[0].target.point.x, 9.0f);
      EXPECT_EQ(UnitOrderGetLast(u), 0);
    }
    if (c.kind == ORDER_SPECIAL) {
      EXPECT_EQ(u->special, c.kept ? 7 : -1);
      EXPECT_EQ(u->specialTarget.type, c.kept ? TARGET_UNIT : TARGET_NONE);
    }
  }
  // No case writes a report, though several refer to free rows.
  EXPECT_TRUE(LogLines().empty());
}

// A dead fort does not just drop the attack; it turns into a move to a point short of the fort.
TEST_F(UnitOrderTest, AttackOnFallenFortBecomesMoveShortOfIt) {
  World();
  FortRecord& f = FortTable[2];
  f.pos = Vec3{400, 300, 400};
  f.hp = 0;
  UnitDataRecord* u = Unit();
  u->body.pos = Vec3{1400, 800, 400};  // along +x, above the fort
  u->body.half.y = 40;
  TargetRef t{};
  TargetSetFort(&t, 2);
  UnitOrderAddAttack(u, t);
  UnitOrderCheck(u);
  ASSERT_EQ(u->orders[0].kind, ORDER_MOVE);
  EXPECT_EQ(u->orders[0].target.type, TARGET_POINT);
  // 600 along the slanted line, so a little less across the ground.
  const float across = 600.0f * std::cos(std::atan2(500.0f, 1000.0f));
  const Vec3 p = u->orders[0].target.point;
  EXPECT_NEAR(p.x, 400.0f + across, 0.01f);
  EXPECT_NEAR(p.z, 400.0f, 0.01f);
  EXPECT_EQ(
      p.y,
      BlockGroundHeight(p.x, 300.0f + 600.0f * std::sin(std::atan2(500.0f, 1000.0f)), p.z) + 40.0f);
  UnitOrderCheck(u);  // a move is kept
  EXPECT_EQ(u->orders[0].kind, ORDER_MOVE);
}

// Both attacks point at dead units, but one check removes only the front order, so the second dead
// attack waits for the next call.
TEST_F(UnitOrderTest, TwoDeadTargetsGoOneCallEach) {
  World();
  UnitData[6] = UnitData[5];
  UnitData[5].hp = 0;
  UnitData[6].hp = 0;
  UnitDataRecord* u = Unit();
  UnitOrderAddAttack(u, UnitTarget(5));
  UnitOrderAddAttack(u, UnitTarget(6));
  UnitOrderAddMove(u, 9, 9, 9);
  UnitOrderCheck(u);
  EXPECT_EQ(UnitOrderGetLast(u), 1);
  EXPECT_EQ(u->orders[0].target.unit, 6);
  UnitOrderCheck(u);
  EXPECT_EQ(UnitOrderGetLast(u), 0);
  EXPECT_EQ(u->orders[0].kind, ORDER_MOVE);
}

TEST_F(UnitOrderTest, BadRowsAreReportedOncePerOrder) {
  UnitDataRecord* u = Unit();
  // Row 500 is outside the unit table; the rows below are likewise impossible fort, object and
  // unit rows, plus an unknown kind.
  Give(u, ORDER_ATTACK, TARGET_UNIT, 500);
  u->orders[1].kind = ORDER_FORT;
  u->orders[1].target.type = TARGET_FORT;
  u->orders[1].target.fort = 40;
  u->orders[2].kind = ORDER_MOVE;
  u->orders[2].target.type = TARGET_OBJECT;  // a move toward an object row that cannot exist
  u->orders[2].target.object = -3;
  u->orders[3].kind = ORDER_SPECIAL;
  u->special = 4;
  u->specialTarget.type = TARGET_UNIT;
  u->specialTarget.unit = 101;
  u->orders[4].kind = 12;
  UnitOrderAddMove(u, 9, 9, 9);
  // The route drawing and the unit driver ask for positions every frame.
  for (int frame = 0; frame < 5; frame++)
    for (int i = 0; i < 5; i++) EXPECT_EQ(UnitOrderGetPos(u, i).x, 0.0f);
  EXPECT_TRUE(LogLines().empty());
  // Six checks clear the five bad orders one by one and leave only the move. The GetPos after each
  // check adds nothing to the log.
  for (int step = 0; step < 6; step++) {
    UnitOrderCheck(u);
    UnitOrderGetPos(u, 0);
  }
  EXPECT_EQ(UnitOrderGetLast(u), 0);
  EXPECT_EQ(u->orders[0].target.point.x, 9.0f);
  // The dropped special order resets u->special to -1.
  EXPECT_EQ(u->special, -1);
  const std::vector<std::string> want = {
      // first call: slots 0, 1 and 2 after each drop; then the orders that moved up
      "UnitOrderCheck 不正なユニット番号 500", "UnitOrderCheck 不正なオブジェクト番号 -3",
      "UnitOrderCheck 不正なユニット命令 12", "UnitOrderCheck 不正な拠点番号 40",
      "UnitOrderCheck 不正なユニット番号 101"};
  EXPECT_EQ(LogLines(), want);
}

}  // namespace

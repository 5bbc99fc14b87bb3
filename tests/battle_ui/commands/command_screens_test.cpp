// The command-mode screens as the battle driver opens them, over a battle
// world built in code, headless under the scripted driver. The mouse is
// aimed at world points through the real picking: every turn the test
// moves the pointer onto the screen position of what it wants to point at,
// so the clicks go through the same picking a player's do.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/battle_wiring.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/battle_state.h"
#include "battle/driver/battle_camera.h"
#include "battle/driver/battle_main.h"
#include "battle/forts/battle_object.h"
#include "battle/forts/fort.h"
#include "battle/mission/pointed_thing.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "battle/units/unit_order.h"
#include "battle_ui/commands/battle_range.h"
#include "battle_ui/commands/battle_special.h"
#include "battle_ui/commands/battle_status.h"
#include "battle_ui/commands/battle_target.h"
#include "battle_ui/commands/battle_target_build.h"
#include "platform/draw3d.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "shell/battle_tables.h"
#include "shell/bgm_sound.h"
#include "shell/input_action.h"
#include "tests/battle/support/battle_harness.h"
#include "tests/battle/support/battle_world_fixture.h"
#include "tests/battle/support/map_builder.h"

namespace {

constexpr int kType = 34;
constexpr int kLeftShift = 42, kRightShift = 54, kBackSpace = 14;

// What the pointer does from a turn on: aims at a world point (re-aimed
// every turn as the camera moves) with these mouse buttons held.
struct Pointer {
  std::function<Vec3()> at;
  int buttons = 0;
};

std::map<int, Pointer> gPointer;                         // from turn -> pointer
std::map<int, std::vector<std::pair<bool, int>>> gKeys;  // turn -> key down/up
std::function<void(int)> gAtTurn;
int gTurn = 0;

void Turn() {
  const int next = gTurn + 1;
  // The events land on the next frame, which the next turn's input step reads.
  const int64_t frame = KitFrameCount() + 1;
  auto p = gPointer.upper_bound(next);
  if (p != gPointer.begin()) {
    --p;
    const Vec3 w = p->second.at();
    const Vec3 s = WorldToScreen(w.x, w.y, w.z);
    ScriptEvent e;
    e.frame = frame;
    e.kind = ScriptEvent::Mouse;
    e.a = static_cast<int>(std::lround(s.x));
    e.b = static_cast<int>(std::lround(s.y));
    e.c = p->second.buttons;
    ScriptDriverAdd(e);
  }
  auto k = gKeys.find(next);
  if (k != gKeys.end()) {
    for (const auto& [down, code] : k->second) {
      ScriptEvent e;
      e.frame = frame;
      e.kind = down ? ScriptEvent::KeyDown : ScriptEvent::KeyUp;
      e.a = code;
      ScriptDriverAdd(e);
    }
  }
  if (gAtTurn) gAtTurn(gTurn);
  gTurn++;
}

class CommandScreenTest : public BattleWorldTest {
 protected:
  void SetUp() override {
    BattleWorldTest::SetUp();
    BattleInitWired();
    h_ = std::make_unique<BattleHarness>();
    MapBuilder(40, 4, 40).Floor();
    h_->SetUnitType(kType, HarnessUnitType());
    for (int i = 0; i < SYSTEM_SOUND_COUNT; i++) {
      savedSounds_[i] = SystemSound[i];
      SystemSound[i] = -1;  // every system sound played leaves a line in the log
    }
    InputDefaults();
    gPointer.clear();
    gKeys.clear();
    gAtTurn = nullptr;
    gTurn = 0;
    BattleHooks.miniMapUpdate = Turn;
  }
  void TearDown() override {
    gAtTurn = nullptr;
    for (int i = 0; i < SYSTEM_SOUND_COUNT; i++) SystemSound[i] = savedSounds_[i];
    BattleHooksReset();
    h_.reset();
    BattleWorldTest::TearDown();
  }
  // The kit under the scripted driver, the player's unit at (2000, 2000).
  void Start() {
    std::string error;
    ASSERT_TRUE(h_->StartScript("0 mouse 400 300 0\n2000 close\n", &error)) << error;
    unit_ = h_->Spawn(kType, 1, 2000, 2000);
    ASSERT_NE(unit_, nullptr);
    // The camera settles over the unit first, so that the pointer's aim,
    // worked out a turn ahead, holds.
    CameraControl.lookAt = unit_->body.pos;
    BattleHooks.miniMapUpdate = [] {};
    for (int i = 0; i < 90; i++) h_->Frame();
    BattleHooks.miniMapUpdate = Turn;
    ErrorLogClear();
  }
  static Vec3 Ground(float x, float z) { return Vec3{x, BlockGroundHeight(x, 1000, z), z}; }
  // Points at p from turn `from`, presses the left button at `from + 8`
  // and lets go two turns later; then points at p without a button.
  static void ClickAt(int from, const std::function<Vec3()>& p) {
    gPointer[from] = Pointer{p, 0};
    gPointer[from + 8] = Pointer{p, 1};
    gPointer[from + 10] = Pointer{p, 0};
  }
  static void Key(int turn, int code, int hold = 2) {
    gKeys[turn].push_back({true, code});
    gKeys[turn + hold].push_back({false, code});
  }
  static int Sounds(int n) {
    int count = 0;
    const std::string line = "SSEPlay ロードされていないシステム効果音 ssenum:" + std::to_string(n);
    for (const std::string& l : LogLines()) count += l == line;
    return count;
  }
  std::unique_ptr<BattleHarness> h_;
  UnitDataRecord* unit_ = nullptr;
  int savedSounds_[SYSTEM_SOUND_COUNT];
};

TEST_F(CommandScreenTest, ThreeGroundClicksAndAShiftedEnemyGiveFourOrdersAndEnd) {
  Start();
  UnitDataRecord* enemy = h_->Spawn(kType, 2, 2600, 2300);
  ClickAt(0, [] { return Ground(2300, 2000); });
  ClickAt(20, [] { return Ground(2300, 2300); });
  ClickAt(40, [] { return Ground(2000, 2300); });
  Key(55, kLeftShift, 30);
  ClickAt(60, [enemy] { return enemy->body.pos; });
  gPointer[90] = Pointer{[] { return Ground(1800, 1800); }, 0};
  EXPECT_EQ(BattleTarget(unit_->index), 1);
  EXPECT_LT(gTurn, 75) << "the fourth order ends the visit though Shift is held";
  ASSERT_EQ(UnitOrderGetLast(unit_), 3);
  const int kinds[] = {ORDER_MOVE, ORDER_MOVE, ORDER_MOVE, ORDER_ATTACK};
  for (int i = 0; i < 4; i++) EXPECT_EQ(unit_->orders[i].kind, kinds[i]) << i;
  EXPECT_EQ(unit_->orders[3].target.type, TARGET_UNIT);
  EXPECT_EQ(unit_->orders[3].target.unit, enemy->index);
  // The first move goes where it was clicked, within a step of the picking ray.
  EXPECT_NEAR(unit_->orders[0].target.point.x, 2300, 150);
  EXPECT_NEAR(unit_->orders[0].target.point.z, 2000, 150);
  EXPECT_EQ(Sounds(2), 4);
  EXPECT_EQ(BattleState.mode, MODE_TARGET);
}

TEST_F(CommandScreenTest, AClickOnTheUnitItselfQueuesItsOrganizeAndKeepsItsOrders) {
  Start();
  UnitOrderAddMove(unit_, 3000, unit_->body.pos.y, 3000);
  for (int& u : OrganizeQueue.unit) u = -1;
  ClickAt(0, [this] { return unit_->body.pos; });
  EXPECT_EQ(BattleTarget(unit_->index), 1);
  EXPECT_EQ(OrganizeQueue.unit[0], unit_->index);
  EXPECT_EQ(OrganizeQueue.target[0], unit_->index);
  ASSERT_EQ(UnitOrderGetLast(unit_), 0);
  EXPECT_EQ(unit_->orders[0].kind, ORDER_MOVE);
  EXPECT_NEAR(unit_->orders[0].target.point.x, 3000, 0.01);
}

TEST_F(CommandScreenTest, ActionFifteenUndoesTheVisitThenASecondClosesWithNothing) {
  Start();
  UnitOrderAddMove(unit_, 3000, unit_->body.pos.y, 3000);
  ClickAt(0, [] { return Ground(2300, 2000); });
  ClickAt(20, [] { return Ground(2300, 2300); });
  Key(40, kRightShift);
  int ordersAfterUndo = -1;
  gAtTurn = [&](int turn) {
    if (turn == 44) ordersAfterUndo = UnitOrderGetLast(unit_);
  };
  Key(50, kRightShift);
  EXPECT_EQ(BattleTarget(unit_->index), 0);
  EXPECT_EQ(ordersAfterUndo, 0) << "the undo keeps the screen open";
  EXPECT_GE(gTurn, 50);
  EXPECT_LT(gTurn, 60);
  ASSERT_EQ(UnitOrderGetLast(unit_), 0);
  EXPECT_NEAR(unit_->orders[0].target.point.x, 3000, 0.01)
      << "the orders of the visit's start are back";
  EXPECT_EQ(Sounds(3), 2);
}

TEST_F(CommandScreenTest, APointBehindKeepOutShowsCursorSixAndARefusal) {
  Start();
  for (int x = 13; x < 40; x++)
    for (int z = 0; z < 40; z++)
      BlockMap.keepout[x][z] = 1;  // keep-out from x 2600 on (cells of 200)
  ClickAt(0, [] { return Ground(3200, 2000); });
  Key(25, kBackSpace);
  int cursor = -1;
  gAtTurn = [&](int turn) {
    if (turn == 20) cursor = BattleState.cursorKind;
  };
  EXPECT_EQ(BattleTarget(unit_->index), 0);
  EXPECT_EQ(cursor, 6);
  EXPECT_EQ(UnitOrderGetLast(unit_), -1);
  EXPECT_EQ(Sounds(3), 2) << "the refused click, then the cancel";
  EXPECT_EQ(Sounds(2), 0);
}

TEST_F(CommandScreenTest, AScreenEndsWhenItsUnitDiesOrAnotherIsAskedFor) {
  struct Case {
    const char* what;
    std::function<int(int)> screen;
    std::function<void(UnitDataRecord*)> at10;
  } cases[] = {
      {"target: the unit destroyed", BattleTarget, [](UnitDataRecord* u) { u->hp = 0; }},
      {"target: the row freed", BattleTarget, [](UnitDataRecord* u) { UnitDelete(u); }},
      {"target: another target asked for", BattleTarget,
       [](UnitDataRecord*) { BattleState.targetRequest = 1; }},
      {"special: the unit destroyed", BattleSpecial, [](UnitDataRecord* u) { u->hp = 0; }},
      {"build: the row freed", BattleTargetBuild, [](UnitDataRecord* u) { UnitDelete(u); }},
      {"range: the unit destroyed", BattleRange, [](UnitDataRecord* u) { u->hp = 0; }},
      {"range: an event action waits", BattleRange, [](UnitDataRecord*) { EventDeferred.on = 1; }},
  };
  for (const Case& c : cases) {
    if (&c != cases) {
      TearDown();
      SetUp();
    }
    Start();
    unit_->special = 0;
    unit_->buildType = 0;
    UnitDataRecord* u = unit_;
    gAtTurn = [&c, u](int turn) {
      if (turn == 10) c.at10(u);
    };
    EXPECT_EQ(c.screen(u->index), 0) << c.what;
    EXPECT_EQ(gTurn, 11) << c.what;
    EventDeferred.on = 0;
    BattleState.targetRequest = 0;
  }
}

TEST_F(CommandScreenTest, ADeadOrBadUnitIsReportedAndNothingIsShown) {
  Start();
  const int64_t frames = KitFrameCount();
  UnitDataRecord* dead = h_->Spawn(kType, 1, 2500, 2500);
  dead->hp = 0;
  struct Case {
    const char* name;
    std::function<int(int)> screen;
  } screens[] = {{"BattleTarget", BattleTarget},
                 {"BattleSpecial", BattleSpecial},
                 {"BattleTargetBuild", BattleTargetBuild},
                 {"BattleRange", BattleRange}};
  for (const Case& s : screens) {
    for (int bad : {-1, 101, dead->index, 99}) {
      ErrorLogClear();
      EXPECT_EQ(s.screen(bad), 0);
      EXPECT_EQ(LogLines(), std::vector<std::string>{std::string(s.name) + " 不正なユニット番号 " +
                                                     std::to_string(bad)})
          << s.name << " " << bad;
    }
  }
  // A special or build number outside its table.
  for (int bad : {-1, 256}) {
    ErrorLogClear();
    unit_->special = bad;
    EXPECT_EQ(BattleSpecial(unit_->index), 0);
    EXPECT_EQ(LogLines(),
              std::vector<std::string>{"BattleSpecial 不正な特殊攻撃番号 " + std::to_string(bad)});
    ErrorLogClear();
    unit_->buildType = bad;
    EXPECT_EQ(BattleTargetBuild(unit_->index), 0);
    EXPECT_EQ(LogLines(), std::vector<std::string>{"BattleTargetBuild 不正なオブジェクト番号 " +
                                                   std::to_string(bad)});
  }
  EXPECT_EQ(KitFrameCount(), frames);
}

// Which targets each kind of special accepts, on PointedThing as the picking
// leaves it.
TEST(SpecialTargetTable, WhatEachTargetKindAccepts) {
  const PointedThingRecord saved = PointedThing;
  struct Pointed {
    int kind, side, unit;
  };
  const Pointed nothing{POINTED_NOTHING, 0, -1}, ground{POINTED_GROUND, 0, -1},
      self{POINTED_UNIT, 1, 5}, friendUnit{POINTED_UNIT, 1, 6}, enemy{POINTED_UNIT, 2, 7},
      ownFort{POINTED_FORT, 1, -1}, enemyFort{POINTED_FORT, 2, -1},
      enemyObject{POINTED_OBJECT, 3, -1};
  const Pointed all[] = {nothing, ground, self, friendUnit, enemy, ownFort, enemyFort, enemyObject};
  // Rows: target kinds 0..7; columns: the pointed things above.
  const int expected[8][8] = {
      {0, 0, 0, 0, 1, 0, 0, 0},  // enemy
      {0, 0, 1, 1, 0, 0, 0, 0},  // friend, itself included
      {0, 1, 1, 1, 1, 1, 1, 1},  // area: anything
      {1, 1, 1, 1, 1, 1, 1, 1},  // around
      {0, 0, 1, 0, 0, 0, 0, 0},  // itself
      {1, 1, 1, 1, 1, 1, 1, 1},  // all
      {0, 0, 0, 0, 0, 0, 1, 1},  // an enemy structure
      {0, 0, 0, 0, 0, 0, 0, 0},  // no such kind
  };
  for (int kind = 0; kind < 8; kind++) {
    for (int i = 0; i < 8; i++) {
      PointedThing.kind = all[i].kind;
      PointedThing.side = all[i].side;
      PointedThing.unit = all[i].unit;
      EXPECT_EQ(SpecialTargetAllowed(kind, 5, 1), expected[kind][i])
          << "kind " << kind << " pointed " << i;
    }
  }
  PointedThing = saved;
}

TEST_F(CommandScreenTest, ASpecialOnAnEnemyQueuesTheSpecialOrder) {
  Start();
  UnitDataRecord* enemy = h_->Spawn(kType, 2, 2500, 2200);
  SpecialStatusRecord shot{};
  std::snprintf(shot.name, sizeof shot.name, "shot");
  shot.target = SPECIAL_TARGET_ENEMY;
  shot.moraleCost = 200;  // more than any unit has: the AI never fires it
  shot.range = 2000;
  shot.heightRange = 1000;
  h_->SetSpecial(200, shot);
  unit_->special = 200;
  unit_->morale = 10;
  ClickAt(0, [] { return Ground(2300, 1800); });  // the ground: refused
  ClickAt(20, [enemy] { return enemy->body.pos; });
  EXPECT_EQ(BattleSpecial(unit_->index), 1);
  EXPECT_EQ(unit_->specialTarget.type, TARGET_UNIT);
  EXPECT_EQ(unit_->specialTarget.unit, enemy->index);
  EXPECT_EQ(unit_->orders[0].kind, ORDER_SPECIAL);
  EXPECT_EQ(Sounds(3), 1);
  EXPECT_EQ(Sounds(2), 1);
  // Unaffordable: the world carries the order but the special never fires.
  h_->Run(60, nullptr, nullptr, true);
  EXPECT_GE(unit_->morale, 10) << "nothing spent";
}

TEST_F(CommandScreenTest, ASpecialAroundTheUnitTakesAClickAtNothing) {
  Start();
  SpecialStatusRecord burst{};
  burst.target = SPECIAL_TARGET_AROUND;
  burst.areaRadius = 500;
  h_->SetSpecial(201, burst);
  unit_->special = 201;
  TargetClear(&unit_->specialTarget);
  // Over a panel the picking points at nothing.
  BattleHooks.panelHover = [] { return 1; };
  ClickAt(0, [] { return Ground(2300, 2000); });
  int pointed = -1;
  gAtTurn = [&](int turn) {
    if (turn == 6) pointed = PointedThing.kind;
  };
  EXPECT_EQ(BattleSpecial(unit_->index), 1);
  EXPECT_EQ(pointed, POINTED_NOTHING);
  EXPECT_EQ(unit_->orders[0].kind, ORDER_SPECIAL);
  EXPECT_EQ(static_cast<int>(LogLines().size()), Sounds(2)) << "no report beside the decide sound";
}

TEST_F(CommandScreenTest, ABuildSiteOnKeepOutIsRefusedAndAGoodOneOrdersTheBuild) {
  Start();
  ObjectStatusRecord tower{};
  tower.model = 3;  // no model in the test folder: the ghost is left out, the screen works
  tower.size = Vec3{100, 150, 100};
  tower.scale = Vec3{1, 1, 1};
  h_->SetObjectType(40, tower);
  unit_->buildType = 40;
  for (int x = 13; x < 40; x++)
    for (int z = 0; z < 40; z++)
      BlockMap.keepout[x][z] = 1;  // keep-out from x 2600 on (cells of 200)
  ClickAt(0, [] { return Ground(3200, 2000); });
  ClickAt(20, [] { return Ground(1700, 1800); });
  EXPECT_EQ(BattleTargetBuild(unit_->index), 1);
  EXPECT_EQ(Sounds(3), 1) << "the keep-out column refused";
  ASSERT_EQ(UnitOrderGetLast(unit_), 0);
  EXPECT_EQ(unit_->orders[0].kind, ORDER_BUILD);
  EXPECT_LT(unit_->buildPoint.x, 2600);
  EXPECT_NEAR(unit_->buildPoint.y, BlockGroundHeight(1700, 1000, 1800) + 150, 0.5);
}

TEST_F(CommandScreenTest, TheRangeViewTakesTheClosingPressBeforeTheWorld) {
  Start();
  UnitDataRecord* enemy = h_->Spawn(kType, 2, 2400, 2000);
  // The press lands on the enemy; were it left for the world, the picking
  // would take it as a click on that unit.
  ClickAt(0, [enemy] { return enemy->body.pos; });
  int stateAfter = -1;
  EXPECT_EQ(BattleRange(enemy->index), 0);
  stateAfter = InputState(ACTION_DECIDE);
  EXPECT_EQ(gTurn, 9);
  EXPECT_EQ(stateAfter, 2) << "the decide press was used by the view";
  EXPECT_EQ(BattleState.targetRequest, 0);
  EXPECT_EQ(BattleState.commandRequest, 0);
  EXPECT_EQ(Sounds(3), 1);
}

}  // namespace

namespace {

TEST_F(CommandScreenTest, TheStatusWindowOpensShowsAndClosesAndAnotherUnitsStatusClosesIt) {
  Start();
  int modeSeen = -1, closingTurns = 0;
  bool asked = false;
  gAtTurn = [&](int turn) {
    if (turn == 5) modeSeen = BattleState.mode;
    if (turn == 40) {
      PendingCommand.status.on = 1;  // a number key asked for another unit's status
      asked = true;
    }
    if (asked && turn > 40) closingTurns++;
  };
  EXPECT_EQ(BattleStatus(unit_->index), 1);
  EXPECT_EQ(modeSeen, MODE_STATUS);
  EXPECT_EQ(PendingCommand.status.index, unit_->index);
  EXPECT_GT(closingTurns, 5) << "the window shrinks before the screen leaves";
  EXPECT_EQ(PendingCommand.status.on, 1) << "left for the driver to serve";
  PendingCommand.status.on = 0;
  // A dead unit's window closes by itself; a press closes it with sound 3.
  gAtTurn = [&](int turn) {
    if (turn == 30) unit_->hp = 0;
  };
  gTurn = 0;
  EXPECT_EQ(BattleStatus(unit_->index), 1);
  EXPECT_LT(gTurn, 80);
  EXPECT_EQ(Sounds(3), 0);
}

}  // namespace

/*
 * Tests how the battle driver turns clicks into menus and serves its pending requests, and how
 * BattleMain ends for each result. SetUp swaps every BattleHooks menu for a lambda that logs one
 * line to gLog, so a test reads what was opened, and in what order, from gLog. A click is made by
 * setting PointedThing and pressing an InputAction. BattleClickDispatch consumes the press, and
 * the menus appear only when BattleServeRequests runs. System sounds are read back from the error
 * log, and RunBattle plays a whole headless battle whose result the minimap hook sets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/core/battle_hooks.h"
#include "battle/core/battle_state.h"
#include "battle/driver/battle_main.h"
#include "battle/forts/fort.h"
#include "battle/mission/pointed_thing.h"
#include "battle/units/unit.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "shell/bgm_sound.h"
#include "shell/campaign_tables.h"
#include "shell/game_state.h"
#include "shell/input_action.h"
#include "tests/battle/support/battle_world_fixture.h"

namespace {

// What the driver opened and played, in order: "target 3", "sound 2" ...
std::vector<std::string> gLog;

void Note(const std::string& s) { gLog.push_back(s); }

class BattleDriverTest : public BattleWorldTest {
 protected:
  void SetUp() override {
    BattleWorldTest::SetUp();
    gLog.clear();
    for (int& s : SystemSound) s = -1;  // every system sound is then reported by number
    BattleHooks.target = [](int u) {
      Note("target " + std::to_string(u));
      return 1;
    };
    // The fake command menu leaves two requests pending, and the click table expects both to open
    // in the same BattleServeRequests pass, right after "command 7".
    BattleHooks.command = [](int u) {
      Note("command " + std::to_string(u));
      // A command menu that asks for direct control and a status view.
      PendingCommand.operation = PendingRequest{1, u};
      PendingCommand.status = PendingRequest{1, u};
      return 0;
    };
    BattleHooks.organize = [](int u, int t) {
      Note("organize " + std::to_string(u) + "," + std::to_string(t));
      return 0;
    };
    BattleHooks.special = [](int u) {
      Note("special " + std::to_string(u));
      return 0;
    };
    BattleHooks.operation = [](int u) {
      // The speed is logged because the served-order test sets BattleState.speed to 3 yet expects
      // "speed 1" here: by the time the operation view opens, the speed has been set to 1.
      Note("operation " + std::to_string(u) + " speed " + std::to_string(BattleState.speed));
      return 0;
    };
    BattleHooks.range = [](int u) {
      Note("range " + std::to_string(u));
      return 0;
    };
    BattleHooks.status = [](int u) {
      Note("status " + std::to_string(u));
      return 0;
    };
    BattleHooks.fortCommand = [](int f) {
      Note("fort " + std::to_string(f));
      return 0;
    };
    BattleHooks.targetBuild = [](int u) {
      Note("build " + std::to_string(u));
      return 0;
    };
    BattleHooks.map = [] {
      Note("map");
      return 0;
    };
    BattleHooks.overallCommand = [] {
      Note("overall");
      return 0;
    };
    BattleHooks.blackOut = [] {
      Note("blackout");
      return 0;
    };
    // Presses are cleared in both SetUp and TearDown, so a press left by one test is never
    // dispatched in the next.
    for (InputActionRecord& a : InputAction) a.pressed = a.consumed = 0;
  }
  void TearDown() override {
    BattleHooksReset();
    for (InputActionRecord& a : InputAction) a.pressed = a.consumed = 0;
    BattleWorldTest::TearDown();
  }
  // The system sounds played, in order, from the log lines of the unloaded sounds.
  static std::vector<int> Sounds() {
    std::vector<int> out;
    const std::string key = "ssenum:";
    for (const std::string& line : LogLines()) {
      auto at = line.find(key);
      // std::stoi reads the digits right after the key and stops at the first non-digit.
      if (at != std::string::npos) out.push_back(std::stoi(line.substr(at + key.size())));
    }
    return out;
  }
};

// Unit and fort get the same index, so one call serves any case, whichever kind it points at.
void Point(int kind, int index) {
  PointedThing.kind = kind;
  PointedThing.unit = PointedThing.fort = index;
}

TEST_F(BattleDriverTest, ClickDispatchTable) {
  struct Case {
    int action;
    int kind;  // POINTED_*
    int side;  // of the unit or fort
    int autoMode, stunned;
    const char* opened;  // what the served requests open ("" nothing)
    int sound;           // a system sound played by the click itself, 0 none
  } cases[] = {
      {ACTION_DECIDE, POINTED_UNIT, 1, 0, 0, "target 7", 0},
      {ACTION_DECIDE, POINTED_UNIT, 1, 1, 0, "range 7", 0},
      {ACTION_DECIDE, POINTED_UNIT, 1, 0, 1, "", 3},
      {ACTION_DECIDE, POINTED_UNIT, 2, 0, 0, "range 7", 0},
      {ACTION_DECIDE, POINTED_FORT, 2, 0, 0, "fort 7", 0},
      {ACTION_DECIDE, POINTED_GROUND, 0, 0, 0, "", 0},
      {ACTION_DECIDE, POINTED_OBJECT, 0, 0, 0, "", 0},
      {ACTION_CANCEL, POINTED_UNIT, 1, 0, 0, "command 7", 0},
      {ACTION_CANCEL, POINTED_UNIT, 1, 1, 0, "status 7", 0},
      {ACTION_CANCEL, POINTED_UNIT, 1, 0, 1, "", 3},
      {ACTION_CANCEL, POINTED_UNIT, 3, 0, 0, "status 7", 0},
      {ACTION_CANCEL, POINTED_FORT, 1, 0, 0, "fort 7", 0},
      {ACTION_CANCEL, POINTED_FORT, 2, 0, 0, "", 0},
      {ACTION_MENU, POINTED_GROUND, 0, 0, 0, "overall", 0},
      {ACTION_MENU, POINTED_UNIT, 1, 0, 0, "organize 7,7", 0},
      {ACTION_MENU, POINTED_UNIT, 2, 0, 0, "status 7", 0},
      {ACTION_MENU, POINTED_FORT, 1, 0, 0, "fort 7", 0},
      {ACTION_MENU, POINTED_FORT, 2, 0, 0, "", 0},
      {12, POINTED_NOTHING, 0, 0, 0, "map", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "action " << c.action << " kind " << c.kind << " side " << c.side << " auto "
                 << c.autoMode << " stunned " << c.stunned);
    // Each case starts from a fresh world, so the unit's timers and the fort's owner from the case
    // before cannot leak in.
    ResetWorld();
    gLog.clear();
    UnitData[7].state = UNIT_STAND;
    UnitData[7].side = c.side;
    UnitData[7].autoMode = static_cast<uint8_t>(c.autoMode);
    // A stun timer of 60 makes the unit stunned. The table expects such clicks to play only sound
    // 3 and open nothing.
    UnitData[7].effectTimers[EFFECT_STUN] = c.stunned ? 60 : 0;
    FortTable[7].inUse = 1;
    FortTable[7].side = c.side;
    Point(c.kind, 7);
    InputAction[c.action].pressed = 1;
    BattleClickDispatch();
    EXPECT_EQ(InputAction[c.action].consumed, 1);
    // The click's sounds are taken before the log is cleared and the requests are served, so a
    // sound played while serving is not counted as the click's.
    const std::vector<int> clickSounds = Sounds();
    ErrorLogClear();
    BattleServeRequests();
    InputAction[c.action].pressed = InputAction[c.action].consumed = 0;
    std::string opened;
    for (const std::string& s : gLog) opened += (opened.empty() ? "" : " | ") + s;
    // Only the plain decide click on one's own manual, unstunned unit, the one that opens
    // "target", must set keepCamera.
    if (c.action == ACTION_DECIDE && c.kind == POINTED_UNIT && c.side == 1 && !c.autoMode &&
        !c.stunned) {
      EXPECT_EQ(BattleState.keepCamera, 1);
    }
    if (c.sound) {
      EXPECT_EQ(clickSounds, std::vector<int>{c.sound});
    } else {
      EXPECT_TRUE(clickSounds.empty());
    }
    // "command 7" also opens what the fake menu asked for, later in the order.
    if (std::string(c.opened) == "command 7") {
      EXPECT_EQ(opened, "command 7 | operation 7 speed 1 | status 7");
    } else {
      EXPECT_EQ(opened, c.opened);
    }
  }
}

// Every kind of request is queued at once. A single pass must open them in the driver's fixed
// order and play nine system sounds, one for each request except the organize one.
TEST_F(BattleDriverTest, RequestsAreServedInTheirFixedOrderEachAnnounced) {
  BattleState.speed = 3;
  BattleState.targetRequest = 1;
  BattleState.targetUnit = 1;
  PendingCommand.special = PendingRequest{1, 2};
  PendingCommand.operation = PendingRequest{1, 3};
  PendingCommand.range = PendingRequest{1, 4};
  PendingCommand.status = PendingRequest{1, 5};
  PendingCommand.fortCommand = PendingRequest{1, 6};
  PendingCommand.buildSite = PendingRequest{1, 7};
  PendingCommand.map = 1;
  PendingCommand.overallCommand = 1;
  // Two organize entries are queued. The first pass serves only the first one, the second pass
  // serves the other, and a third pass finds nothing left.
  BattleOrganizeSet(8, 9);
  BattleOrganizeSet(10, 10);
  BattleServeRequests();
  const std::vector<std::string> want = {
      "target 1", "organize 8,9", "special 2", "operation 3 speed 1",
      "range 4",  "status 5",     "fort 6",    "build 7",
      "map",      "overall"};
  EXPECT_EQ(gLog, want);
  std::vector<int> sounds = Sounds();
  EXPECT_EQ(sounds.size(), 9u);  // every served request but the organize queue
  // One organize request a turn.
  gLog.clear();
  BattleServeRequests();
  EXPECT_EQ(gLog, std::vector<std::string>{"organize 10,10"});
  gLog.clear();
  BattleServeRequests();
  EXPECT_TRUE(gLog.empty());
}

// The 33rd set is refused with a single error line. Serving then drains the 32 entries one per
// pass, first in first out, from 0,0 to 31,31.
TEST_F(BattleDriverTest, TheOrganizeQueueHoldsThirtyTwo) {
  for (int i = 0; i < 33; i++) BattleOrganizeSet(i, i);
  std::vector<std::string> lines = LogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "BattleOrganizeSet 編成番号エラー");
  for (int i = 0; i < 33; i++) BattleServeRequests();
  ASSERT_EQ(gLog.size(), 32u);
  EXPECT_EQ(gLog.front(), "organize 0,0");
  EXPECT_EQ(gLog.back(), "organize 31,31");
}

// Runs BattleMain under the scripted driver; the battle's result is set as
// the loop starts (the minimap is made right before it).
int gStartResult;
// The script is parsed before KitStart, and any parse error is reported through `error`. The
// minimap hook is replaced so that gStartResult becomes BattleState.result as the loop starts.
int RunBattle(const std::string& script, int frames) {
  InputDefaults();
  KitOptions options;
  options.headless = true;
  KitSetOptions(options);
  std::string error;
  EXPECT_TRUE(ScriptDriverStartText(script, frames, &error)) << error;
  EXPECT_EQ(KitStart(), 0);
  BattleHooks.miniMapMake = [] { BattleState.result = gStartResult; };
  const int result = BattleMain();
  KitEnd();
  return result;
}

// Only result 1 adds the mission reward to the funds. Results 2 to 4 end with the blackout, while
// 1 and the closed window (0) do not. Result 2 stays 2 when the script presses key 28 alone, and
// turns into 4 when key 203 is pressed first.
TEST_F(BattleDriverTest, TheEndByResult) {
  struct Case {
    int set;
    const char* script;
    int result;
    int fundsGained;
    bool blackout;
  } cases[] = {
      {1, "", 1, 2000, false},
      {2, "30 key down 28\n32 key up 28\n", 2, 0, true},                                  // no
      {2, "30 key down 203\n32 key up 203\n40 key down 28\n42 key up 28\n", 4, 0, true},  // yes
      {3, "", 3, 0, true},
      {4, "", 4, 0, true},
      {0, "5 close\n", 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "result " << c.set);
    ResetWorld();
    gLog.clear();
    GameState.mission = 0;
    MissionStatus[0].reward = 2000;
    GameState.funds = 100;
    for (int& m : GameState.morale) m = 50;
    gStartResult = c.set;
    EXPECT_EQ(RunBattle(c.script, 300), c.result);
    EXPECT_EQ(GameState.funds, 100 + c.fundsGained);
    // Morale is zeroed for every result, the closed window included.
    for (int m : GameState.morale) EXPECT_EQ(m, 0);
    EXPECT_EQ(!gLog.empty() && gLog.back() == "blackout", c.blackout);
  }
}

}  // namespace

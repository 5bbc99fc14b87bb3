/*
 * Tests the mission event actions: each test fills a row of EventTable through the fixture's
 * Action helper, fires it with EventAct, and checks what it leaves in BattleState, BattleClock,
 * UnitData, the event and request tables, the error log, and a list of hook calls. The fixture
 * swaps every screen hook in BattleHooks for a lambda that appends a name to g_calls, so screen
 * actions are checked by their order without drawing anything. EventBattleTest instead writes
 * event files into a temporary game folder and drives BattleMain through RunScriptFrames,
 * restoring the mission and game state it changes.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "battle/core/battle_hooks.h"
#include "battle/core/battle_state.h"
#include "battle/driver/battle_camera.h"
#include "battle/driver/battle_main.h"
#include "battle/effects/effect.h"
#include "battle/mission/battle_clock.h"
#include "battle/mission/mission_event.h"
#include "shell/campaign_tables.h"
#include "shell/game_state.h"
#include "tests/battle/support/mission_world_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// Names of hook calls in the order they were made; cleared in every SetUp, so each test sees only
// its own calls.
std::vector<std::string> g_calls;

// Appends one name and returns 0, which every replaced hook hands back to its caller.
int Record(const char* what) {
  g_calls.push_back(what);
  return 0;
}

class EventActionTest : public MissionWorldTest {
 protected:
  void SetUp() override {
    MissionWorldTest::SetUp();
    g_calls.clear();
    // The hooks are set after the base SetUp so they replace whatever it installed; the scenario
    // hook keeps its path so a test can tell which file was asked for.
    BattleHooks.scenario = [](const char* path) {
      return Record((std::string("scenario ") + path).c_str());
    };
    // A non-zero capture records "requestDisp" and zero records "requestDisp 0", so the expected
    // list also shows which form was used.
    BattleHooks.requestDisp = [](int capture) {
      return Record(capture ? "requestDisp" : "requestDisp 0");
    };
    BattleHooks.cardTitle = [] { return Record("cardTitle"); };
    BattleHooks.cardStart = [] { return Record("cardStart"); };
    BattleHooks.cardCompleted = [] { return Record("cardCompleted"); };
    BattleHooks.cardFailed = [] { return Record("cardFailed"); };
    BattleHooks.blackIn = [] { return Record("blackIn"); };
    BattleHooks.blackOut = [] { return Record("blackOut"); };
  }
  void TearDown() override {
    // Hooks are reset before the base TearDown so no later test calls lambdas that still write to
    // g_calls.
    BattleHooksReset();
    MissionWorldTest::TearDown();
  }
  // Event n, on, acting with these values and strings.
  static EventRecord& Action(int n, int action, std::vector<int> values = {}, const char* s0 = "",
                             const char* s1 = "") {
    // EventClear runs first so fields set by an earlier test cannot leak in; the event is on with
    // COND_NONE, so only an explicit EventAct fires it. Values past the given vector keep what
    // EventClear set, and callers pass no more values than actValues holds; snprintf cuts each
    // string to fit EVENT_STRING_SIZE and always terminates it.
    EventRecord& e = EventTable[n];
    EventClear(&e);
    e.on = 1;
    e.condition = COND_NONE;
    e.action = action;
    for (size_t i = 0; i < values.size(); i++) e.actValues[i] = values[i];
    std::snprintf(e.actStrings[0], EVENT_STRING_SIZE, "%s", s0);
    std::snprintf(e.actStrings[1], EVENT_STRING_SIZE, "%s", s1);
    return e;
  }
  static void Act(int action, const std::vector<int>& values = {}, const char* s0 = "",
                  const char* s1 = "") {
    // Every call reuses event 0 and overwrites the previous one, so each Act fires a fresh event
    // exactly once.
    Action(0, action, values, s0, s1);
    EventAct(0);
  }
};

TEST_F(EventActionTest, TheTimeLimitCountsHoursAndMinutesOfBattleTime) {
  // One minute is 300 ticks and an hour 18000: {1, 30} gives 90 * 300 = 27000. {200000, 0} would
  // be 3.6e9, past an int, so it is held at INT_MAX; negative, INT_MIN or unset values give 0.
  struct Case {
    std::vector<int> values;
    int ticks;
  } cases[] = {{{1, 30}, 27000},
               {{0, 0}, 0},
               {{-1, -1}, 0},
               {{}, 0},
               {{0, 1}, 300},
               {{200000, 0}, INT_MAX},
               {{INT_MAX, INT_MAX}, INT_MAX},
               {{INT_MIN, 0}, 0}};
  for (const Case& c : cases) {
    Act(ACT_TIME_LIMIT, c.values);
    EXPECT_EQ(BattleState.timeLimit, c.ticks);
  }
}

TEST_F(EventActionTest, TheClockWrapsAnyTimeIntoTheDay) {
  // Minutes are hour * 60 + minute folded into one day: 18:30 is 1110, 25:00 wraps to 60, 0:-30
  // becomes 1440 - 30 = 1410, and an event with no values reads 1379.
  struct Case {
    std::vector<int> values;
    int minutes;
  } cases[] = {
      {{18, 30}, 1110}, {{}, 1379}, {{25, 0}, 60}, {{0, -30}, 1410}, {{INT_MAX, INT_MAX}, -1}};
  for (const Case& c : cases) {
    Act(ACT_CLOCK, c.values);
    EXPECT_GE(BattleClock.now, 0);
    EXPECT_LE(BattleClock.now, 1439);
    // A minutes value of -1 marks a case, such as INT_MAX, whose exact result is not pinned; only
    // the 0..1439 range is checked for it.
    if (c.minutes >= 0) {
      EXPECT_EQ(BattleClock.now, c.minutes);
    }
  }
}

// The string is a prefix, so "ab" reaches ab01 and ab02 but not xab. Morale stays in 0..100: 10 -
// 30 gives 0, 50 + 50 gives 100, and INT_MAX or INT_MIN land on the ends without wrapping.
TEST_F(EventActionTest, MoraleIsClampedAndReachesEveryUnitOfThePrefix) {
  PutUnit(1, 1, 1, 1, "ab01")->morale = 10;
  PutUnit(2, 1, 2, 1, "ab02")->morale = 80;
  PutUnit(3, 1, 3, 1, "xab")->morale = 50;
  Act(ACT_MORALE, {-30}, "ab");
  EXPECT_EQ(UnitData[1].morale, 0);
  EXPECT_EQ(UnitData[2].morale, 50);
  EXPECT_EQ(UnitData[3].morale, 50);
  Act(ACT_MORALE, {50}, "ab");
  EXPECT_EQ(UnitData[1].morale, 50);
  EXPECT_EQ(UnitData[2].morale, 100);
  Act(ACT_MORALE, {INT_MAX}, "x");
  EXPECT_EQ(UnitData[3].morale, 100);
  Act(ACT_MORALE, {INT_MIN}, "x");
  EXPECT_EQ(UnitData[3].morale, 0);
}

// A value outside what each action accepts leaves the previous behaviour or weather in place
// instead of storing it.
TEST_F(EventActionTest, BehaviourAndWeatherTakeOnlyTheirOwnValues) {
  PutUnit(1, 2, 1, 1, "e01");
  PutUnit(2, 2, 1, 1, "e02");
  Act(ACT_BEHAVIOUR, {2}, "e");
  EXPECT_EQ(UnitData[1].aiType, 2);
  EXPECT_EQ(UnitData[2].aiType, 2);
  Act(ACT_BEHAVIOUR, {-1}, "e");  // an unknown word
  EXPECT_EQ(UnitData[1].aiType, 2);
  Act(ACT_WEATHER, {WEATHER_SNOW});
  EXPECT_EQ(BattleClock.weather, WEATHER_SNOW);
  Act(ACT_WEATHER, {-1});
  EXPECT_EQ(BattleClock.weather, WEATHER_SNOW);
  Act(ACT_WEATHER, {3});
  EXPECT_EQ(BattleClock.weather, WEATHER_SNOW);
}

// Only the first unit whose id has the prefix is replaced; ab02 stays. With UnitCursor at 9 the
// new unit is expected in slot 10. Its id is cut to 31 characters, it keeps x and z, facing,
// moveYaw, credit, medal and face, but gets fresh hp and morale from its type, and the change
// shakes the camera and starts effects.
TEST_F(EventActionTest, UnitChangeReplacesTheFirstMatchOnly) {
  UnitDataRecord* first = PutUnit(2, 2, 5, 5, "ab01");
  first->facing = 1.0f;
  first->moveYaw = 1.5f;
  first->credit = 300;
  first->medal = 2;
  first->face = 1;
  first->morale = 70;
  const Vec3 at = first->body.pos;
  PutUnit(4, 2, 6, 6, "ab02");
  UnitCursor = 9;
  Act(ACT_UNIT_CHANGE, {kOtherType}, "ab", "boss_with_a_name_longer_than_the_field");
  EXPECT_EQ(UnitData[2].state, UNIT_FREE);
  EXPECT_STREQ(UnitData[4].id, "ab02");
  const UnitDataRecord& boss = UnitData[10];
  ASSERT_EQ(boss.state, UNIT_STAND);
  EXPECT_STREQ(boss.id, "boss_with_a_name_longer_than_th");
  EXPECT_EQ(boss.statusRow, kOtherType);
  EXPECT_EQ(boss.side, 2);
  EXPECT_FLOAT_EQ(boss.hp, 1200.0f);
  EXPECT_FLOAT_EQ(boss.hpMax, 1200.0f);
  EXPECT_FLOAT_EQ(boss.body.pos.x, at.x);
  EXPECT_FLOAT_EQ(boss.body.pos.z, at.z);
  EXPECT_FLOAT_EQ(boss.body.pos.y, 180.0f);  // on the ground by its own size
  EXPECT_FLOAT_EQ(boss.facing, 1.0f);
  EXPECT_FLOAT_EQ(boss.moveYaw, 1.5f);
  EXPECT_EQ(boss.credit, 300);
  EXPECT_EQ(boss.medal, 2);
  EXPECT_EQ(boss.face, 1);
  EXPECT_EQ(boss.morale, 0);  // what UnitSet gives
  EXPECT_GT(CameraActive()->shakeVert, 0);
  int effects = 0;
  for (const EffectDataRecord& e : EffectData) effects += e.life > 0 ? 1 : 0;
  EXPECT_GT(effects, 0);
}

// With every slot taken, UnitSet logs its overflow once and the old unit is not freed, so no unit
// is lost, yet the event still counts as fired. After slot 50 is freed, an invalid type logs its
// own error and the free slot stays free.
TEST_F(EventActionTest, UnitChangeWithNoNewUnitLeavesEveryUnitAlone) {
  for (int u = 0; u < UNIT_COUNT; u++) {
    char id[8];
    std::snprintf(id, sizeof id, "ab%02d", u % 100);
    PutUnit(u, 2, u % 20, u / 20, id);
  }
  Act(ACT_UNIT_CHANGE, {kType}, "ab", "boss");
  EXPECT_EQ(LogCount("UnitSet ユニット数オーバー"), 1);
  for (int u = 0; u < UNIT_COUNT; u++) ASSERT_EQ(UnitData[u].state, UNIT_STAND) << u;
  EXPECT_STREQ(UnitData[0].id, "ab00");
  EXPECT_EQ(EventTable[0].fired, 1);
  UnitDelete(&UnitData[50]);
  Act(ACT_UNIT_CHANGE, {-1}, "ab", "boss");  // an unset unit type
  EXPECT_EQ(LogCount("UnitSet 不正なユニットステータスナンバー"), 1);
  EXPECT_STREQ(UnitData[0].id, "ab00");
  EXPECT_EQ(UnitData[50].state, UNIT_FREE);
}

TEST_F(EventActionTest, UnitsAddedToAFullTableChangeNoRow) {
  TempGameDir dir;
  // The unit file uses CRLF line ends and places a unit of a valid type; only the full table keeps
  // it out.
  dir.Write("more.uni", "number " + std::to_string(kType) + "\r\nid new\r\npos 100 0 100\r\n");
  for (int u = 0; u < UNIT_COUNT; u++) {
    char id[8];
    std::snprintf(id, sizeof id, "ab%02d", u % 100);
    PutUnit(u, 2, u % 20, u / 20, id);
  }
  // Both the immediate read and the staged read must refuse the unit, and each path logs its own
  // overflow message exactly once.
  for (int staged : {0, 1}) {  // read at once, and placed with the entrance scene
    SCOPED_TRACE(staged);
    Act(ACT_UNITS, {staged}, "more.uni");
    for (int u = 0; u < UNIT_COUNT; u++) {
      ASSERT_EQ(UnitData[u].state, UNIT_STAND) << u;
      ASSERT_STRNE(UnitData[u].id, "new") << u;
    }
  }
  EXPECT_EQ(LogCount("UnitSet ユニット数オーバー"), 1);
  EXPECT_EQ(LogCount("UnitLoadAct ユニット数オーバー"), 1);
}

TEST_F(EventActionTest, SwitchesSkipUnsetValuesAndRowsBeyondTheirTables) {
  // -1 is skipped and 300 lies past the event table, which ends at 255; the valid numbers around
  // them are still switched.
  Act(ACT_EVENT_ON, {3, -1, 300, 255, 7});
  for (int n : {3, 7, 255}) EXPECT_EQ(EventTable[n].on, 1) << n;
  EXPECT_EQ(EventTable[1].on, 0);
  Act(ACT_EVENT_OFF, {7, -1});
  EXPECT_EQ(EventTable[7].on, 0);
  EXPECT_EQ(EventTable[3].on, 1);
  Act(ACT_REQUEST_ON, {0, 10, 11, -1, 4});
  for (int n : {0, 4, 10}) EXPECT_EQ(RequestTable[n].on, 1) << n;
  EXPECT_EQ(RequestTable[1].on, 0);
  Act(ACT_REQUEST_OFF, {10, 99});
  EXPECT_EQ(RequestTable[10].on, 0);
  EXPECT_EQ(RequestTable[0].on, 1);
  // Naming itself has no lasting effect: an event is off after it acts.
  Act(ACT_EVENT_ON, {0});
  EXPECT_EQ(EventTable[0].on, 0);
  EXPECT_EQ(EventTable[0].fired, 1);
}

TEST_F(EventActionTest, AnEventActsOnceAndOnlyWhileOn) {
  Action(5, ACT_VICTORY);
  EventAct(5);
  EXPECT_EQ(BattleState.result, 1);
  EXPECT_EQ(EventTable[5].fired, 1);
  EXPECT_EQ(EventTable[5].on, 0);
  BattleState.result = 0;
  // A second EventAct on an event that is now off changes nothing, and fired stays 1 rather than
  // counting up.
  EventAct(5);
  EXPECT_EQ(BattleState.result, 0);
  EXPECT_EQ(EventTable[5].fired, 1);
  // Numbers outside 0..255 are refused with a logged error that carries the number.
  EventAct(256);
  EventAct(-1);
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"EventAct 不正なイベントナンバー 256",
                                                  "EventAct 不正なイベントナンバー -1"}));
  Act(ACT_DEFEAT);
  EXPECT_EQ(BattleState.result, 2);
}

TEST_F(EventActionTest, ScreensAreCalledThroughTheHooks) {
  Act(ACT_SCENARIO, {}, "scenario\\script\\m01.sce");
  // An empty scenario path, the title card, ACT_NONE and the unknown actions -1 and 77 reach no
  // hook, so the list holds only seven calls.
  Act(ACT_SCENARIO, {}, "");  // unset: nothing to play
  Act(ACT_REQUEST_SHOW);
  Act(ACT_CARD_TITLE);  // the title card belongs to the progress loop
  Act(ACT_CARD_START);
  Act(ACT_CARD_COMPLETED);
  Act(ACT_CARD_FAILED);
  Act(ACT_BLACK_IN);
  Act(ACT_BLACK_OUT);
  Act(ACT_NONE);
  Act(-1);
  Act(77);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"scenario scenario\\script\\m01.sce", "requestDisp",
                                               "cardStart", "cardCompleted", "cardFailed",
                                               "blackIn", "blackOut"}));
}

TEST_F(EventActionTest, MapsAndUnitFilesAreAskedForAndUnitsCanBeCleared) {
  // The map and unit readers answer for their files; the events are spent.
  Act(ACT_MAP, {}, "battle\\map\\none.blo");
  EXPECT_EQ(EventTable[0].fired, 1);
  Act(ACT_UNITS, {1}, "battle\\map\\none.uni");
  EXPECT_EQ(EventTable[0].fired, 1);
  Act(ACT_UNITS, {0}, "battle\\map\\none.uni");
  PutUnit(3, 1, 1, 1);
  PutUnit(90, 2, 1, 1);
  // Units of both sides are freed, so every slot is expected free.
  Act(ACT_UNITS_CLEAR);
  for (const UnitDataRecord& u : UnitData) ASSERT_EQ(u.state, UNIT_FREE);
}

TEST_F(EventActionTest, PhasesRunTheirEventsInNumberOrder) {
  auto phase = [](int n, int condition, const std::vector<int>& switchOn) -> EventRecord& {
    EventRecord& e = Action(n, ACT_EVENT_ON, switchOn);
    e.condition = condition;
    return e;
  };
  // Event 2 switches on event 9 during the start pass; because 9 comes later in number order, it
  // is reached and fires in the same pass, while event 4 stays off and never runs.
  phase(2, COND_BEFORE_START, {9});
  phase(9, COND_BEFORE_START, {}).on = 0;  // switched on by event 2, then run
  phase(4, COND_BEFORE_START, {}).on = 0;  // off: not run
  phase(5, COND_AFTER_VICTORY, {});
  phase(6, COND_AFTER_DEFEAT, {});
  phase(7, COND_EVENT_AND, {});
  EventRunStart();
  EXPECT_EQ(EventTable[2].fired, 1);
  EXPECT_EQ(EventTable[9].fired, 1);
  EXPECT_EQ(EventTable[4].fired, 0);
  EXPECT_EQ(EventTable[5].fired + EventTable[6].fired + EventTable[7].fired, 0);
  EventRunVictory();
  EXPECT_EQ(EventTable[5].fired, 1);
  EXPECT_EQ(EventTable[6].fired, 0);
  EventRunDefeat();
  EXPECT_EQ(EventTable[6].fired, 1);
  EXPECT_EQ(EventTable[7].fired, 0);
  for (int n : {2, 5, 6, 9}) EXPECT_EQ(EventTable[n].on, 0);
}

TEST_F(EventActionTest, TheRetreatCameraArrivesExactly) {
  CameraSlot* s = CameraActive();
  s->yaw = 2.0f;
  s->wantYaw = 0.5f;
  s->roll = 0.3f;
  int steps = 0;
  while (RetreatCameraStep(3000.0f, 150.0f, -2000.0f) == 0 && steps < 1000) steps++;
  EXPECT_LT(steps, 100);
  EXPECT_EQ(s->lookAt.x, 3000.0f);
  EXPECT_EQ(s->lookAt.z, -2000.0f);
  // Only the look-at point decides; the angles ease on meanwhile.
  EXPECT_NEAR(s->yaw, 0.5f, 0.05f);
  EXPECT_NEAR(s->roll, 0.0f, 0.05f);
  // A NaN target ends the move at once instead of stepping for ever.
  EXPECT_EQ(RetreatCameraStep(std::nanf(""), 0.0f, 0.0f), 1);
}

TEST_F(EventActionTest, ThreeUnitsOfOnePrefixRetreatOneSceneAfterTheOther) {
  PutUnit(1, 1, 3, 3, "fp01");
  PutUnit(2, 2, 10, 10, "e01");
  PutUnit(5, 1, 6, 3, "fp02");
  PutUnit(8, 1, 15, 12, "fp03");
  const Vec3 last = UnitData[8].body.pos;
  // The world runs under the scenes: the other side's unit walks on (its
  // state machine steps; a frozen world would hold it where it was).
  const Vec3 walker = UnitData[2].body.pos;
  UnitData[2].state = UNIT_WALK;
  UnitData[2].stateTimer = 10;
  // A facing of about pi/2 makes the walker move along +x, which the check on walked.x expects.
  UnitData[2].facing = UnitData[2].moveYaw = 1.570796f;
  int frames = -1;
  Vec3 walked{};
  // The retreat scenes run their own frames inside Act, so the frame count is the change in
  // BattleState.frame across the call: at least 40 frames per unit and under 140, here 120 to 419
  // for three units.
  RunScriptFrames("", 3000, [&](int frame) {
    if (frame != 0) return;
    const int before = BattleState.frame;
    Act(ACT_RETREAT, {}, "fp");
    frames = BattleState.frame - before;
    walked = UnitData[2].body.pos;
  });
  EXPECT_GT(walked.x, walker.x + 5.0f);
  for (int u : {1, 5, 8}) EXPECT_EQ(UnitData[u].state, UNIT_FREE) << u;
  EXPECT_NE(UnitData[2].state, UNIT_FREE);
  EXPECT_GE(frames, 3 * 40);
  EXPECT_LT(frames, 3 * 40 + 3 * 100);
  EXPECT_EQ(CameraActive()->lookAt.x, last.x);
  EXPECT_EQ(CameraActive()->lookAt.z, last.z);
  EXPECT_EQ(BattleState.mode, MODE_MODAL);
  EXPECT_EQ(LogCount("UnitRetreat"), 0);
  UnitRetreat(101);
  EXPECT_EQ(LogCount("UnitRetreat 不正なユニット番号 101"), 1);
}

TEST_F(EventActionTest, ClosingTheWindowEndsTheRetreatScenesAtOnce) {
  PutUnit(1, 1, 3, 3, "fp01");
  PutUnit(5, 1, 6, 3, "fp02");
  int frames = -1;
  // The script closes the window at frame 5, so all scenes must end within 6 frames, yet both
  // units are still removed.
  RunScriptFrames("5 close\n", 3000, [&](int frame) {
    if (frame != 0) return;
    const int before = BattleState.frame;
    Act(ACT_RETREAT, {}, "fp");
    frames = BattleState.frame - before;
  });
  EXPECT_LE(frames, 6);
  EXPECT_EQ(UnitData[1].state, UNIT_FREE);
  EXPECT_EQ(UnitData[5].state, UNIT_FREE);
}

// A whole battle from its event file: set-up before the start, a victory
// that waits for the end of its frame, the after-victory events and the
// reward; and a defeat the player does not retry.
class EventBattleTest : public EventActionTest {
 protected:
  void SetUp() override {
    EventActionTest::SetUp();
    // MissionStatus[7] and GameState are saved before being changed, and TearDown puts them back
    // so later tests see the values they started with.
    savedMission_ = MissionStatus[7];
    savedState_ = GameState;
    GameState.mission = 7;
    GameState.funds = 100;
    MissionStatus[7].reward = 2500;
  }
  void TearDown() override {
    MissionStatus[7] = savedMission_;
    GameState = savedState_;
    EventActionTest::TearDown();
  }
  TempGameDir dir_;
  MissionStatusRecord savedMission_;
  GameStateRecord savedState_;
};

TEST_F(EventBattleTest, AVictoryRunsTheAfterVictoryEventsAndPays) {
  // Event and rule files are named by the mission number 7. Funds go from 100 to 100 + 2500 =
  // 2600, the 0:01 time limit becomes 300 ticks, the BGM path gains ".ogg", and the after-defeat
  // event 7 never fires.
  dir_.Write("status/event/0007e.csv",
             "0,1,開始前,,,,,現在時刻,9,0\n"
             "1,1,開始前,,,,,制限時間,0,1\n"
             "2,1,開始前,,,,,BGM再生,bgm\\none\n"
             "3,1,開始前,,,,,ブラックイン\n"
             "4,1,なし,,,,,作戦開始\n"
             "5,1,所属全滅,敵軍,,,,勝利,,,,,30\n"
             "6,1,勝利後,,,,,作戦完了\n"
             "7,1,敗北後,,,,,作戦失敗\n");
  dir_.Write("status/event/0007r.csv", "0,1,勝利条件,敵の全滅\n");
  int result = -1;
  RunScriptFrames("", 600, [&](int frame) {
    if (frame == 0) result = BattleMain();
  });
  EXPECT_EQ(result, BATTLE_VICTORY);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"blackIn", "cardCompleted"}));
  EXPECT_EQ(LogCount("PlayBgm bgm\\none.ogg"), 1);
  EXPECT_EQ(BattleState.timeLimit, 300);
  EXPECT_EQ(BattleState.ticks, 30);  // the victory waited 30 frames
  EXPECT_EQ(GameState.funds, 2600);
  EXPECT_EQ(EventTable[7].fired, 0);
  EXPECT_EQ(RequestTable[0].on, 1);
}

TEST_F(EventBattleTest, ATimeUpDefeatRunsTheAfterDefeatEvents) {
  dir_.Write("status/event/0007e.csv",
             "0,1,開始前,,,,,制限時間,0,1\n"
             "1,1,タイムアップ,,,,,敗北\n"
             "2,1,敗北後,,,,,作戦失敗\n"
             "3,1,勝利後,,,,,作戦完了\n");
  dir_.Write("status/event/0007r.csv", "");
  // Back Space answers the retry question with its initial no.
  std::string script;
  // Key 14 goes down every 4 frames from frame 320 and up two frames later, so each retry question
  // is answered with its initial no; the battle ends when the 300-tick limit runs out, and funds
  // stay at 100.
  for (int f = 320; f < 900; f += 4)
    script += std::to_string(f) + " key down 14\n" + std::to_string(f + 2) + " key up 14\n";
  int result = -1;
  RunScriptFrames(script, 1200, [&](int frame) {
    if (frame == 0) result = BattleMain();
  });
  EXPECT_EQ(result, BATTLE_DEFEAT);
  EXPECT_EQ(BattleState.ticks, 300);
  EXPECT_EQ(EventTable[2].fired, 1);
  EXPECT_EQ(EventTable[3].fired, 0);
  EXPECT_EQ(GameState.funds, 100);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"cardFailed", "blackOut"}));
}

}  // namespace

/*
 * Drives the mission event system on a world built in code. EventConditionTest is checked for
 * every condition kind against units, forts, objects, the clock and choices that the fixture
 * places. EventLoad is then fed CSV files written to a temporary game folder. Finally EventCheck
 * is stepped frame by frame to pin down ordering, delays and deferred actions. All state lives in
 * globals (EventTable, RequestTable, EventDeferred, BattleState, BattleClock, GameState), so each
 * case resets what it reads before setting its own values; screen actions wait in EventDeferred
 * until the frame's end, which the tests play by hand.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "battle/core/battle_state.h"
#include "battle/mission/battle_clock.h"
#include "battle/mission/battle_fog.h"
#include "battle/mission/mission_event.h"
#include "battle/terrain/block_map.h"
#include "shell/game_state.h"
#include "tests/battle/support/map_builder.h"
#include "tests/battle/support/mission_world_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// Adds record builders on top of the mission world; every helper writes straight into the global
// EventTable, so a record index must lie inside that table.
class MissionEventTest : public MissionWorldTest {
 protected:
  void SetUp() override {
    MissionWorldTest::SetUp();
    // Every choice slot starts at -1, so a choice condition only matches values that a case writes
    // itself.
    for (int& c : GameState.choice) c = -1;
  }
  // Event n switched on with a condition and an action, all else cleared.
  static EventRecord& Event(int n, int condition, int action = ACT_NONE, int delay = 0) {
    EventRecord& e = EventTable[n];
    // Clearing first keeps the values, strings and fired flag of an earlier case from leaking into
    // the new record.
    EventClear(&e);
    e.on = 1;
    e.condition = condition;
    e.action = action;
    e.delay = delay;
    return e;
  }
  // Copies v into the first condition values in order; slots past v.size() keep what EventClear
  // left, which the cases that set no values rely on reading as unset; v must not be longer than
  // condValues.
  static void Values(EventRecord& e, std::vector<int> v) {
    for (size_t i = 0; i < v.size(); i++) e.condValues[i] = v[i];
  }
  static void Name(EventRecord& e, const char* name) {
    // snprintf cuts the name to fit EVENT_STRING_SIZE and always ends it with a zero; only the
    // first condition string is set.
    std::snprintf(e.condStrings[0], EVENT_STRING_SIZE, "%s", name);
  }
};

// --- conditions ---------------------------------------------------------------

struct ConditionCase {
  // Label printed when the case fails.
  const char* what;
  // Runs after the world and event 0 are reset, and turns event 0 into the case's condition.
  std::function<void(EventRecord&)> setUp;
  // Value EventConditionTest must return: 1 for true, 0 for false.
  int expected;
};

TEST_F(MissionEventTest, EveryConditionOnAWorldBuiltInCode) {
  // A side, then two pairs of bounds: 5,7,5,7 is the square of columns 5 to 7 on both axes,
  // inclusive, since a unit at (7,5) is inside and one at (8,5) is not.
  const auto rect = [](EventRecord& e, int side) { Values(e, {side, 5, 7, 5, 7}); };
  const ConditionCase cases[] = {
      {"off",
       [](EventRecord& e) {
         // Once switched off, even an AND with no values, which is otherwise always true, answers
         // 0.
         e.on = 0;
         e.condition = COND_EVENT_AND;
       },
       0},
      {"none", [](EventRecord& e) { e.condition = COND_NONE; }, 0},
      {"before start is a phase", [](EventRecord& e) { e.condition = COND_BEFORE_START; }, 0},
      {"unread", [](EventRecord& e) { e.condition = -1; }, 0},
      {"unknown code", [](EventRecord& e) { e.condition = 99; }, 0},
      {"event fired",
       [](EventRecord& e) {
         e.condition = COND_EVENT;
         Values(e, {9});
         // The named event counts once its fired flag is nonzero.
         EventTable[9].fired = 1;
       },
       1},
      {"event not fired",
       [](EventRecord& e) {
         e.condition = COND_EVENT;
         Values(e, {9});
       },
       0},
      {"event out of range",
       [](EventRecord& e) {
         e.condition = COND_EVENT;
         // 300 lies past the event table, so it answers 0 instead of reading beyond it.
         Values(e, {300});
       },
       0},
      {"AND without values", [](EventRecord& e) { e.condition = COND_EVENT_AND; }, 1},
      {"AND one missing",
       [](EventRecord& e) {
         e.condition = COND_EVENT_AND;
         Values(e, {9, -1, 10});
         // Any nonzero fired value counts, but event 10 has not fired, so the AND fails.
         EventTable[9].fired = 2;
       },
       0},
      {"AND all fired, unset and out of range skipped",
       [](EventRecord& e) {
         e.condition = COND_EVENT_AND;
         // -1 and 256 are skipped rather than failing the AND, which leaves only 9 and 10 to
         // decide.
         Values(e, {9, -1, 256, 10});
         EventTable[9].fired = EventTable[10].fired = 1;
       },
       1},
      {"OR none",
       [](EventRecord& e) {
         e.condition = COND_EVENT_OR;
         // Unlike AND, an OR with nothing valid to check is false.
         Values(e, {-1, 300});
       },
       0},
      {"OR one",
       [](EventRecord& e) {
         e.condition = COND_EVENT_OR;
         Values(e, {9, 10});
         EventTable[10].fired = 1;
       },
       1},
      {"side enters at the corner",
       [&](EventRecord& e) {
         e.condition = COND_SIDE_ENTER;
         rect(e, 2);
         // PutUnit takes the table row, the side, then the two column indices; (7,5) is a corner
         // of the square.
         PutUnit(4, 2, 7, 5);
       },
       1},
      {"side outside",
       [&](EventRecord& e) {
         e.condition = COND_SIDE_ENTER;
         rect(e, 2);
         PutUnit(4, 2, 8, 5);
       },
       0},
      {"other side inside",
       [&](EventRecord& e) {
         e.condition = COND_SIDE_ENTER;
         rect(e, 2);
         // A side 1 unit inside the square does not satisfy an entry by side 2.
         PutUnit(4, 1, 6, 6);
       },
       0},
      {"unset side never enters",
       [&](EventRecord& e) {
         e.condition = COND_SIDE_ENTER;
         rect(e, -1);
         // Even a unit whose side is -1 does not match a condition side of -1, so unset never acts
         // as a wildcard.
         PutUnit(4, 1, 6, 6)->side = -1;
       },
       0},
      {"side that never had units is wiped",
       [](EventRecord& e) {
         e.condition = COND_SIDE_WIPED;
         // With no unit of side 2 at all, the side counts as wiped.
         Values(e, {2});
       },
       1},
      {"a destroyed unit still stands",
       [](EventRecord& e) {
         e.condition = COND_SIDE_WIPED;
         Values(e, {2});
         // A unit in the destroyed state still keeps its side from counting as wiped.
         PutUnit(0, 2, 1, 1)->state = UNIT_DESTROYED;
       },
       0},
      {"unset side is never wiped", [](EventRecord& e) { e.condition = COND_SIDE_WIPED; }, 0},
      {"all captured without forts",
       [](EventRecord& e) {
         e.condition = COND_SIDE_ALL_FORTS;
         // No fort at all counts as every fort captured.
         Values(e, {1});
       },
       1},
      {"all captured",
       [](EventRecord& e) {
         e.condition = COND_SIDE_ALL_FORTS;
         Values(e, {1});
         PutFort(0, 1, 1, 1);
         PutFort(3, 1, 5, 5);
       },
       1},
      {"one fort left",
       [](EventRecord& e) {
         e.condition = COND_SIDE_ALL_FORTS;
         Values(e, {1});
         PutFort(0, 1, 1, 1);
         // One fort still held by side 2 makes the condition false.
         PutFort(3, 2, 5, 5);
       },
       0},
      {"unset side captures nothing", [](EventRecord& e) { e.condition = COND_SIDE_ALL_FORTS; }, 0},
      {"unit destroyed",
       [](EventRecord& e) {
         e.condition = COND_UNIT_DOWN;
         // Names match as prefixes: boss matches the id boss01.
         Name(e, "boss");
         PutUnit(2, 2, 1, 1, "boss01")->hp = 0;
       },
       1},
      {"unit alive",
       [](EventRecord& e) {
         e.condition = COND_UNIT_DOWN;
         Name(e, "boss");
         PutUnit(2, 2, 1, 1, "boss");
       },
       0},
      {"unit removed",
       [](EventRecord& e) {
         e.condition = COND_UNIT_DOWN;
         Name(e, "boss");
         UnitDataRecord* u = PutUnit(2, 2, 1, 1, "boss");
         u->hp = 0;
         // After UnitDelete no unit carries the name, and a name that finds no unit is not down.
         UnitDelete(u);
       },
       0},
      {"unit enters",
       [&](EventRecord& e) {
         e.condition = COND_UNIT_ENTER;
         // Side -1 leaves only the named unit and the square to decide.
         rect(e, -1);
         Name(e, "fp");
         PutUnit(1, 1, 5, 7, "fp02");
       },
       1},
      {"another unit enters",
       [&](EventRecord& e) {
         e.condition = COND_UNIT_ENTER;
         rect(e, -1);
         Name(e, "fp");
         // e01 does not begin with fp, so the unit inside the square does not count.
         PutUnit(1, 1, 5, 7, "e01");
       },
       0},
      {"fort taken",
       [](EventRecord& e) {
         e.condition = COND_FORT_SIDE;
         Name(e, "ft");
         Values(e, {1});
         // Fort ft00 begins with ft and is held by side 1, the wanted side.
         PutFort(2, 1, 1, 1, "ft00");
       },
       1},
      {"fort not taken",
       [](EventRecord& e) {
         e.condition = COND_FORT_SIDE;
         Name(e, "ft");
         Values(e, {1});
         PutFort(2, 2, 1, 1, "ft00");
       },
       0},
      {"missing fort with unset side",
       [](EventRecord& e) {
         e.condition = COND_FORT_SIDE;
         // With neither a matching fort nor a side given, the condition stays false.
         Name(e, "ft");
       },
       0},
      {"object broken",
       [](EventRecord& e) {
         e.condition = COND_OBJECT_DOWN;
         Name(e, "gate");
         // An hp below zero counts as broken.
         PutObject(7, 2, 1, 1, 500, "gate")->hp = -5;
       },
       1},
      {"object standing",
       [](EventRecord& e) {
         e.condition = COND_OBJECT_DOWN;
         Name(e, "gate");
         PutObject(7, 2, 1, 1, 500, "gate");
       },
       0},
      {"time",
       [](EventRecord& e) {
         e.condition = COND_TIME;
         // Hour 10 and minute 5 make 10*60+5 = 605 minutes, equal to the clock; at 606 the
         // condition no longer holds, so the match is exact.
         Values(e, {10, 5});
         BattleClock.now = 605;
       },
       1},
      {"other time",
       [](EventRecord& e) {
         e.condition = COND_TIME;
         Values(e, {10, 5});
         BattleClock.now = 606;
       },
       0},
      {"time up without a limit",
       [](EventRecord& e) {
         e.condition = COND_TIME_UP;
         // With no time limit set, even 2^30 ticks never count as time up.
         BattleState.ticks = 1 << 30;
       },
       0},
      {"time not yet up",
       [](EventRecord& e) {
         e.condition = COND_TIME_UP;
         BattleState.timeLimit = 27000;
         // One tick short of the limit is not yet time up; the next case shows that the limit tick
         // itself is.
         BattleState.ticks = 26999;
       },
       0},
      {"time up",
       [](EventRecord& e) {
         e.condition = COND_TIME_UP;
         BattleState.timeLimit = 27000;
         BattleState.ticks = 27000;
       },
       1},
      {"choice",
       [](EventRecord& e) {
         e.condition = COND_CHOICE;
         Values(e, {3, 2});
         // Slot 3 must hold choice 2.
         GameState.choice[3] = 2;
       },
       1},
      {"other choice",
       [](EventRecord& e) {
         e.condition = COND_CHOICE;
         Values(e, {3, 2});
         GameState.choice[3] = 1;
       },
       0},
      {"choice slot out of range",
       [](EventRecord& e) {
         e.condition = COND_CHOICE;
         // The wanted value -1 equals what every unset slot holds, so a 0 here shows that neither
         // this slot nor an unset wanted value produces a match.
         Values(e, {11, -1});
       },
       0},
      {"unset choice slot", [](EventRecord& e) { e.condition = COND_CHOICE; }, 0},
  };
  for (const ConditionCase& c : cases) {
    // Each case starts from an empty world, a floor map and unset choices, because cases place
    // units, forts and choices that would otherwise carry over.
    ResetWorld();
    MapBuilder(kMapMax, 2, kMapMax).Floor();
    for (int& v : GameState.choice) v = -1;
    // Event 0 is rebuilt with no condition; the case then sets what it needs.
    EventRecord& e = Event(0, COND_NONE);
    c.setUp(e);
    EXPECT_EQ(EventConditionTest(&e), c.expected) << c.what;
  }
  // A null record answers 0.
  EXPECT_EQ(EventConditionTest(nullptr), 0);
}

TEST_F(MissionEventTest, TheClockConditionReadsTheMinutesOfTheUpdate) {
  EventRecord& e = Event(0, COND_TIME);
  Values(e, {10, 5});
  // The display clock starts at 10:00.
  TimeDispSet(10, 0);
  // At 300 ticks a minute, 1500 ticks move the clock from 10:00 to 10:05, the time the condition
  // wants.
  BattleState.ticks = 5 * 300;
  // The condition reads the clock value, not the ticks, so before the update it still sees 10:00.
  EXPECT_EQ(EventConditionTest(&e), 0);
  TimeDispUpdate();  // no frame drawn: the update alone moves the clock
  EXPECT_EQ(EventConditionTest(&e), 1);
}

TEST_F(MissionEventTest, PrefixesPickTheFirstRowInTableOrder) {
  // Rows 3, 5 and 7 hold the ids abc (alive), ab and ab01 (both at 0 hp); lookups scan from row 0
  // and stop at the first id that begins with the name.
  PutUnit(3, 2, 1, 1, "abc")->hp = 100;
  PutUnit(5, 2, 1, 1, "ab")->hp = 0;
  PutUnit(7, 2, 1, 1, "ab01")->hp = 0;
  EXPECT_EQ(EventUnitDead("ab"), 0);  // row 3 decides
  // ab0 passes over abc and the shorter ab and stops at ab01, which is down.
  EXPECT_EQ(EventUnitDead("ab0"), 1);
  EXPECT_EQ(EventUnitDead("abcd"), -1);  // longer than every id
  // The name must start the id: b appears in every id but begins none.
  EXPECT_EQ(EventUnitDead("b"), -1);
  EXPECT_EQ(EventUnitDead(""), 0);  // an empty name matches the first unit
  // State 0 frees row 3, so ab in row 5 now decides.
  UnitData[3].state = 0;
  EXPECT_EQ(EventUnitDead("ab"), 1);
  // -1 means no fort bears the name.
  EXPECT_EQ(EventFortSide("ft"), -1);
  PutFort(4, 3, 1, 1, "ft01");
  PutFort(2, 2, 1, 1, "ft02");
  // Row 2 comes before row 4 in the table, so its side 2 answers.
  EXPECT_EQ(EventFortSide("ft"), 2);
  FortTable[2].inUse = 0;
  // With row 2 out of use, the scan reaches row 4 and its side 3.
  EXPECT_EQ(EventFortSide("ft"), 3);
  EXPECT_EQ(EventObjectBroken("x"), -1);
  // A full-length id without its end zero is read within its field.
  UnitDataRecord* u = PutUnit(0, 1, 1, 1);
  // Fills the whole id field with z and leaves no end zero.
  std::memset(u->id, 'z', sizeof u->id);
  // The prefix zzz matches the unterminated field; a 40-character name cannot fit inside it and
  // does not match.
  EXPECT_EQ(EventNameMatch(u->id, UNIT_ID_SIZE, "zzz"), 1);
  EXPECT_EQ(EventNameMatch(u->id, UNIT_ID_SIZE, std::string(40, 'z').c_str()), 0);
}

TEST_F(MissionEventTest, AFortIsSightedAtNightOnlyWhenItsColumnIsSeen) {
  MapBuilder(kMapMax, 2, kMapMax).Floor();
  // A side 2 fort at column (12,12).
  PutFort(0, 2, 12, 12, "ft00");
  EventRecord& e = Event(0, COND_FORT_SEEN);
  Name(e, "ft");
  // 1200 minutes is 20:00, a night hour for the fog.
  BattleClock.now = 1200;
  FogUpdate();
  // No side 1 unit stands anywhere, so the fort's column is unseen.
  EXPECT_EQ(EventConditionTest(&e), 0);
  PutUnit(0, 1, 9, 9);  // sight 4: columns 5..13
  FogUpdate();
  // After the fog update the unit's sight covers column 12, so the fort is seen.
  EXPECT_EQ(EventConditionTest(&e), 1);
  Name(e, "none");
  // No fort begins with none.
  EXPECT_EQ(EventConditionTest(&e), 0);
}

// --- the loader -----------------------------------------------------------------

class EventLoadTest : public MissionEventTest {
 protected:
  // Temporary game folder that receives the CSV files each case writes before EventLoad reads
  // them.
  TempGameDir dir_;
};

TEST_F(EventLoadTest, ReadsEveryKindOfCell) {
  // Event file for mission 7, named with the four-digit number and e. It has a header row, CRLF
  // line ends and thirteen columns: number, on, condition, four values, action, four values,
  // delay. The last row adds two extra cells.
  dir_.Write("status/event/0007e.csv",
             "番号,オン,条件,値1,値2,値3,値4,行動,値1,値2,値3,値4,遅延\r\n"
             "0,1,開始前,,,,,マップ,battle\\map\\m0007\r\n"
             "1,1,開始前,,,,,ユニット,battle\\map\\m0007,1\r\n"
             "2,0,所属範囲進入,敵軍,3_5,10_12,,天候,雪,,,,120\r\n"
             "3,1,ユニット進入,fp00,1_2,3_4,,士気増減,fp,-30\r\n"
             "4,1,イベントAND,1,,3,,イベントオン,5,,7\r\n"
             "5,1,拠点制圧,ft01,自軍,,,ユニット変更,e0,boss,12\r\n"
             "6,1,時刻指定,18,30,,,行動変化,e,侵略型\r\n"
             "7,1,選択肢,2,1,,,BGM再生,bgm\\battle01\r\n"
             "8,1,タイムアップ,,,,,敗北,,,,,0,extra,cells\r\n");
  // Condition-text file for the same mission, with the columns number, on, kind and text, and
  // plain LF line ends.
  dir_.Write("status/event/0007r.csv",
             "番号,オン,種類,文\r\n"
             "0,1,勝利条件,敵を全滅させる\r\n"
             "1,1,敗北条件,味方の全滅\r\n"
             "2,0,その他,時間切れ\r\n");
  // 0 is a clean load; neither the extra cells nor the request kind that is not listed produce a
  // report.
  EXPECT_EQ(EventLoad(7), 0);
  EXPECT_EQ(LogLines(), std::vector<std::string>{});
  const EventRecord* e = EventTable;
  EXPECT_EQ(e[0].condition, COND_BEFORE_START);
  EXPECT_EQ(e[0].action, ACT_MAP);
  // A map path gets .blo appended.
  EXPECT_STREQ(e[0].actStrings[0], "battle\\map\\m0007.blo");
  // A units path gets .uni appended.
  EXPECT_STREQ(e[1].actStrings[0], "battle\\map\\m0007.uni");
  EXPECT_EQ(e[1].actValues[0], 1);
  EXPECT_EQ(e[2].on, 0);
  EXPECT_EQ(e[2].condition, COND_SIDE_ENTER);
  // The side word becomes 2, and each a_b cell splits into two values: 3_5 gives 3,5 and 10_12
  // gives 10,12; the sixth slot stays -1.
  EXPECT_EQ(std::vector<int>(e[2].condValues, e[2].condValues + 6),
            (std::vector<int>{2, 3, 5, 10, 12, -1}));
  EXPECT_EQ(e[2].actValues[0], 2);
  // Column 13 is the delay.
  EXPECT_EQ(e[2].delay, 120);
  EXPECT_STREQ(e[3].condStrings[0], "fp00");
  // The name fills the string, so the side slot stays -1 and the two pairs fill slots 1 to 4.
  EXPECT_EQ(std::vector<int>(e[3].condValues, e[3].condValues + 5),
            (std::vector<int>{-1, 1, 2, 3, 4}));
  EXPECT_STREQ(e[3].actStrings[0], "fp");
  EXPECT_EQ(e[3].actValues[0], -30);
  // Empty cells read as -1, among both condition and action values.
  EXPECT_EQ(std::vector<int>(e[4].condValues, e[4].condValues + 5),
            (std::vector<int>{1, -1, 3, -1, -1}));
  EXPECT_EQ(std::vector<int>(e[4].actValues, e[4].actValues + 4), (std::vector<int>{5, -1, 7, -1}));
  EXPECT_STREQ(e[5].condStrings[0], "ft01");
  EXPECT_EQ(e[5].condValues[0], 1);
  // For this action the second cell lands in the second string and the third cell in the first
  // value.
  EXPECT_STREQ(e[5].actStrings[1], "boss");
  EXPECT_EQ(e[5].actValues[0], 12);
  // 18 and 30 read as hour and minute: 18*60+30 = 1110.
  EXPECT_EQ(e[6].condValues[0] * 60 + e[6].condValues[1], 1110);
  EXPECT_EQ(e[6].actValues[0], 2);
  EXPECT_EQ(e[7].condValues[1], 1);
  // A music path gets .ogg appended.
  EXPECT_STREQ(e[7].actStrings[0], "bgm\\battle01.ogg");
  EXPECT_EQ(e[8].action, ACT_DEFEAT);
  EXPECT_EQ(e[9].condition, -1);  // never in the file
  // Each record carries its own number even when no row fills it.
  EXPECT_EQ(e[9].number, 9);
  EXPECT_EQ(RequestTable[0].on, 1);
  EXPECT_EQ(RequestTable[1].kind, 1);
  EXPECT_EQ(RequestTable[2].kind, 0);  // an unknown kind changes nothing
  EXPECT_TRUE(StringIsSet(RequestTable[0].text));
  // Every text that is read is laid out to a width of 380.
  EXPECT_EQ(RequestTable[0].text.maxWidth, 380);
  // Row 3 never appears, so its text stays unset.
  EXPECT_FALSE(StringIsSet(RequestTable[3].text));
}

TEST_F(EventLoadTest, ReportsBadCellsAndKeepsBadWordsInert) {
  // No header row here, so the line numbers in the reports match the file's lines one to one.
  dir_.Write("status/event/0003e.csv",
             "300,1,開始前\n"
             "1,1,謎の条件,,,,,謎の行動\n"
             "2,x,所属全滅,味方\n"
             "3,1,拠点制圧,ft,同盟\n"
             "4,1,なし,,,,,天候,嵐\n"
             "5,1,所属範囲進入,自軍,7,1_a\n"
             "6,1,なし,,,,,シナリオ,..\\..\\secret\n"
             "7,1,イベント,abc\n"
             "8,1,なし,,,,,行動変化,e,突撃型\n"
             "-2,1\n");
  dir_.Write("status/event/0003r.csv", "11,1,勝利条件\n");
  EventLoad(3);
  // Reports name the 1-based line and column; a bad row number is reported once per cell, so the
  // three-cell row 300 gives three lines.
  const std::vector<std::string> expected = {
      "EventStringScan 不正なイベントナンバー 300", "EventStringScan 不正なイベントナンバー 300",
      "EventStringScan 不正なイベントナンバー 300", "EventLoad データエラー 2行 3列 謎の条件",
      "EventLoad データエラー 2行 8列 謎の行動",    "EventLoad データエラー 3行 2列 x",
      "EventLoad データエラー 3行 4列 味方",        "EventLoad データエラー 4行 5列 同盟",
      "EventLoad データエラー 5行 9列 嵐",
  };
  const std::vector<std::string> lines = LogLines();
  // Only the leading reports are pinned in order; the rest are counted below.
  ASSERT_GE(lines.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + expected.size()), expected);
  EXPECT_EQ(LogCount("StringSlash "), 1);  // "7" does not split
  EXPECT_EQ(LogCount("StringNumber"), 1);  // "a"
  // A path with .. parts is refused and its string is left empty.
  EXPECT_EQ(LogCount("EventLoad 不正なパス 7行 9列"), 1);
  EXPECT_EQ(LogCount("EventLoad データエラー 8行 4列 abc"), 1);
  EXPECT_EQ(LogCount("EventLoad データエラー 9行 10列 突撃型"), 1);
  // The -2 row has two cells, so it gives two reports.
  EXPECT_EQ(LogCount("EventStringScan 不正なイベントナンバー -2"), 2);
  // The request table has no row 11, and the three-cell row gives one report per cell.
  EXPECT_EQ(LogCount("RequestStringScan 不正な条件ナンバー 11"), 3);
  const EventRecord* e = EventTable;
  // Words that are not listed leave both condition and action unset.
  EXPECT_EQ(e[1].condition, -1);
  EXPECT_EQ(e[1].action, -1);
  // The bad on flag x leaves the event off.
  EXPECT_EQ(e[2].on, 0);
  // A side of no list: never an instant end.
  EXPECT_EQ(e[2].condValues[0], -1);
  // Switched on by hand; with its side unset, a wipe check that is true for a side without units
  // stays false.
  EventTable[2].on = 1;
  EXPECT_EQ(EventConditionTest(&EventTable[2]), 0);
  EXPECT_EQ(EventConditionTest(&EventTable[3]), 0);  // fort "ft" is missing too
  // A weather word that is not listed leaves the value at -1.
  EXPECT_EQ(e[4].actValues[0], -1);
  // Slot 0 is side 1. The cell 7 fails to split and gives 0,0, and 1_a gives 1, then 0 for the
  // non-number, so failed parses read 0, not -1.
  EXPECT_EQ(std::vector<int>(e[5].condValues, e[5].condValues + 5),
            (std::vector<int>{1, 0, 0, 1, 0}));
  EXPECT_STREQ(e[6].actStrings[0], "");
  // abc reads as 0, which names event 0 rather than staying unset.
  EXPECT_EQ(e[7].condValues[0], 0);
}

// An event with a side or weather of no list is inert as a whole: with an
// always-true condition it still never acts, never counts as fired, takes
// no frame's one action and satisfies no event condition; nor does it run
// in a phase.
TEST_F(EventLoadTest, AnUnknownSideOrWeatherMakesTheWholeEventInert) {
  // Clear weather to start, so a weather change can be seen.
  BattleClock.weather = WEATHER_CLEAR;
  // Rows 0 to 3 each carry a side, fort side or weather word that is not listed; row 4 waits on
  // any of them; row 5 is always true with a listed weather word.
  dir_.Write("status/event/0004e.csv",
             "0,1,所属全滅,味方,,,,勝利\n"
             "1,1,イベントAND,,,,,天候,嵐\n"
             "2,1,拠点制圧,ft,同盟,,,敗北\n"
             "3,1,開始前,,,,,天候,霧\n"
             "4,1,イベントOR,0,1,2,3\n"
             "5,1,イベントAND,,,,,天候,雨\n");
  dir_.Write("status/event/0004r.csv", "");
  EventLoad(4);
  // The loader marks the four bad rows inert and leaves row 5 alone.
  for (int n = 0; n <= 3; n++) EXPECT_EQ(EventTable[n].inert, 1) << n;
  EXPECT_EQ(EventTable[5].inert, 0);
  // The start phase skips row 3 even though its condition is the start phase.
  EventRunStart();
  EXPECT_EQ(EventTable[3].fired, 0);
  EventCheck();  // 1 is always true but inert: 5 takes the frame's action
  EXPECT_EQ(EventTable[5].fired, 1);
  // The weather of row 5 acts at once, with no deferral.
  EXPECT_EQ(BattleClock.weather, WEATHER_RAIN);
  for (int frame = 0; frame < 3; frame++) EventCheck();
  // Over three more frames no inert row fires, so the OR in row 4 over them never turns true.
  for (int n = 0; n <= 4; n++) EXPECT_EQ(EventTable[n].fired, 0) << n;
  // The victory in row 0 and the defeat in row 2 were never queued.
  EXPECT_EQ(EventDeferred.on, 0);
  // Calling EventAct directly is refused as well: the record stays on and unfired, and nothing
  // changes.
  EventAct(1);
  EXPECT_EQ(EventTable[1].fired, 0);
  EXPECT_EQ(EventTable[1].on, 1);
  EXPECT_EQ(BattleClock.weather, WEATHER_RAIN);
  EXPECT_EQ(BattleState.result, 0);
}

TEST_F(EventLoadTest, AMissingFileLeavesEverythingOffAndTheTextsUnread) {
  // Set beforehand to show that the load clears the table even when the file fails to open.
  EventTable[4].on = 1;
  dir_.Write("status/event/0009r.csv", "0,1,勝利条件,文\n");
  // The event file for mission 9 is absent; the number is padded to four digits, 0009.
  EventLoad(9);
  EXPECT_EQ(LogLines(),
            std::vector<std::string>{"EventLoad ファイルオープン失敗 status\\event\\0009e.csv"});
  EXPECT_EQ(EventTable[4].on, 0);
  // The condition-text file exists but is not read once the event file fails.
  EXPECT_EQ(RequestTable[0].on, 0);
  ErrorLogClear();
  // Mission 100 has only its event file.
  dir_.Write("status/event/0100e.csv", "0,1,開始前\n");
  EventLoad(100);
  EXPECT_EQ(LogLines(),
            std::vector<std::string>{"EventLoad ファイルオープン失敗 status\\event\\0100r.csv"});
  // Events still load when only the condition-text file fails.
  EXPECT_EQ(EventTable[0].condition, COND_BEFORE_START);
}

TEST_F(EventLoadTest, ARepeatedRowOverwritesOnlyItsCellsAndLongTextsAreCut) {
  // 80 characters, longer than a condition string can hold.
  const std::string longName(80, 'n');
  // Row 5 appears twice; the second copy has only three cells.
  dir_.Write("status/event/0001e.csv", "5,1,ユニット撃破," + longName +
                                           ",,,,勝利,,,,,30\n"
                                           "5,0,ユニット撃破\n");
  dir_.Write("status/event/0001r.csv", "");
  EventLoad(1);
  EXPECT_EQ(LogLines(), std::vector<std::string>{});
  // The on cell of the second row wins.
  EXPECT_EQ(EventTable[5].on, 0);
  // Cells the second row lacks keep the values of the first row.
  EXPECT_EQ(EventTable[5].action, ACT_VICTORY);
  EXPECT_EQ(EventTable[5].delay, 30);
  // The name is cut to 63 characters without a report.
  EXPECT_EQ(std::string(EventTable[5].condStrings[0]), longName.substr(0, 63));
}

// --- the check once a frame -------------------------------------------------------

TEST_F(MissionEventTest, AtMostOneEventActsAFrameTheLowestFirst) {
  // Event 0 waits for three true frames; events 1 and 2 are true at once.
  Event(0, COND_EVENT_AND, ACT_NONE, 3);
  Event(1, COND_EVENT_AND);
  Event(2, COND_EVENT_AND);
  EventCheck();
  EXPECT_EQ(EventTable[0].delay, 2);  // counted before the one that acted
  EXPECT_EQ(EventTable[1].fired, 1);
  // Acting switches an event off.
  EXPECT_EQ(EventTable[1].on, 0);
  // Only one event acts per frame, so event 2 waits.
  EXPECT_EQ(EventTable[2].fired, 0);
  EventCheck();
  EXPECT_EQ(EventTable[2].fired, 1);
  EXPECT_EQ(EventTable[0].delay, 1);
  EventCheck();
  EXPECT_EQ(EventTable[0].fired, 1);
  // The delay reaches 0 on the third true frame, and the event acts on that same frame.
  EXPECT_EQ(EventTable[0].delay, 0);
}

TEST_F(MissionEventTest, ADelayCountsTrueFramesOnly) {
  // True only while choice slot 0 holds 1.
  EventRecord& e = Event(0, COND_CHOICE, ACT_NONE, 120);
  Values(e, {0, 1});
  int actedAt = -1;
  // Runs until the event fires; frames 0, 2, … 238 are the 120 true frames, and the false odd
  // frames leave the count where it is.
  for (int frame = 0; frame < 400 && actedAt < 0; frame++) {
    GameState.choice[0] = frame % 2 == 0 ? 1 : 0;
    EventCheck();
    if (e.fired) actedAt = frame;
  }
  EXPECT_EQ(actedAt, 238);  // the 120th even frame
}

TEST_F(MissionEventTest, NothingCountsWhileADeferredActionWaitsOrTheWorldIsHeld) {
  // Victory is a screen action, so event 0 queues it in EventDeferred instead of acting.
  Event(0, COND_EVENT_AND, ACT_VICTORY);
  Event(1, COND_EVENT_AND, ACT_NONE, 5);
  EventCheck();
  EXPECT_EQ(EventDeferred.on, 1);
  EXPECT_EQ(EventDeferred.event, 0);
  EXPECT_EQ(EventTable[0].fired, 0);  // it acts after the frame
  // Event 1 comes after the event that acted, so its delay is not counted this frame.
  EXPECT_EQ(EventTable[1].delay, 5);
  EventCheck();
  // While the deferred action waits, no delay counts.
  EXPECT_EQ(EventTable[1].delay, 5);
  // Plays the frame's end by hand: clear the queue, then run the queued event.
  EventDeferred.on = 0;
  EventAct(EventDeferred.event);
  // Victory sets result 1.
  EXPECT_EQ(BattleState.result, 1);
  // Cut-in, modal, editor and scene modes hold the world, so delays stay put.
  for (int mode : {MODE_CUT_IN, MODE_MODAL, MODE_EDITOR, MODE_SCENE}) {
    BattleState.mode = mode;
    EventCheck();
    EXPECT_EQ(EventTable[1].delay, 5);
  }
  BattleState.mode = MODE_COMMAND;
  EventCheck();
  // In command mode counting resumes, from 5 to 4.
  EXPECT_EQ(EventTable[1].delay, 4);
}

TEST_F(MissionEventTest, TheScreenActionsWaitForTheFrameAndTheOthersActAtOnce) {
  // The action code and whether it must wait in EventDeferred.
  struct Case {
    int action;
    bool deferred;
  } cases[] = {{ACT_VICTORY, true},
               {ACT_DEFEAT, true},
               {ACT_SCENARIO, true},
               {ACT_REQUEST_SHOW, true},
               {ACT_CARD_START, true},
               {ACT_CARD_COMPLETED, true},
               {ACT_CARD_FAILED, true},
               {ACT_BLACK_IN, false},
               {ACT_CARD_TITLE, false},
               {ACT_TIME_LIMIT, false},
               {-1, false}};
  for (const Case& c : cases) {
    // A deferred case leaves the queue on, which would hold the next case's check, so it is
    // cleared first.
    EventDeferred.on = 0;
    // Rebuilding event 4 clears the fired flag left by the previous case.
    Event(4, COND_EVENT_AND, c.action);
    EventCheck();
    EXPECT_EQ(EventDeferred.on, c.deferred ? 1 : 0) << c.action;
    // Deferred actions have not fired yet; immediate ones have, including the unknown -1.
    EXPECT_EQ(EventTable[4].fired, c.deferred ? 0 : 1) << c.action;
  }
}

}  // namespace

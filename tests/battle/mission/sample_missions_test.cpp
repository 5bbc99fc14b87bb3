// The sample campaign's missions in the sample game folder: every mission
// the progress table reaches has its event and condition-text files, they
// read without a report, every file their actions load is there, every
// event and condition text they name exists, and together they use every
// condition and every action of the event tables. On its own battlefield
// each mission names only units, forts and objects that stand there, and
// every one of its events acts without a report.

#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "battle/forts/battle_object.h"
#include "battle/forts/fort.h"
#include "battle/mission/mission_event.h"
#include "battle/terrain/map_file.h"
#include "battle/units/unit.h"
#include "model/model.h"
#include "platform/file.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "shell/battle_tables.h"
#include "shell/campaign_tables.h"
#include "shell/game_state.h"
#include "shell/progress_table.h"
#include "tests/battle/support/battle_world_fixture.h"

namespace {

// Runs with the working directory set to the sample game folder so relative game paths resolve,
// and restores the previous directory afterwards.
class SampleMissions : public BattleWorldTest {
 protected:
  void SetUp() override {
    BattleWorldTest::SetUp();
    char cwd[4096];
    // The current directory is saved so that TearDown can return to it.
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    previous_ = cwd;
    ASSERT_EQ(chdir(GAMEDATA_DIR), 0) << GAMEDATA_DIR;
  }
  void TearDown() override {
    EXPECT_EQ(chdir(previous_.c_str()), 0);
    BattleWorldTest::TearDown();
  }
  // The missions the progress table's 次ミッションへ steps select, each
  // followed later by a battle step.
  static std::vector<int> ReachedMissions() {
    std::vector<int> missions;
    // If the progress table fails to load, the list stays empty, and the exact comparison below
    // reports it.
    if (GameProgressInit() != 1) return missions;
    for (int s = 0; s < PROGRESS_STEP_COUNT; s++) {
      if (ProgressTable[s].type != PROGRESS_NEXT_MISSION) continue;
      // Scans forward from a next-mission step until a none step or the table's end. The first
      // battle step found adds the mission in value[0], so a next-mission step with no later
      // battle adds nothing.
      for (int t = s + 1; t < PROGRESS_STEP_COUNT && ProgressTable[t].type != PROGRESS_NONE; t++) {
        if (ProgressTable[t].type == PROGRESS_BATTLE) {
          missions.push_back(ProgressTable[s].value[0]);
          break;
        }
      }
    }
    return missions;
  }
  static bool Opens(const char* path) {
    const int h = FileOpen(path);
    // Both 0 and -1 count as a failed open; the handle is closed only after a successful one.
    if (h == 0 || h == -1) return false;
    FileClose(h);
    return true;
  }
  std::string previous_;
};

// The loader leaves both condition and action at -1 for numbers no row fills, so either one being
// set marks a row that was read.
bool Read(const EventRecord& e) { return e.condition != -1 || e.action != -1; }

TEST_F(SampleMissions, EveryReachedMissionReadsCleanlyAndNamesOnlyWhatExists) {
  const std::vector<int> missions = ReachedMissions();
  // The sample campaign must reach exactly missions 0, 1 and 2, in this order.
  ASSERT_EQ(missions, (std::vector<int>{0, 1, 2}))
      << "a new game plays missions 0, 1 and 2 in turn";
  for (int m : missions) {
    SCOPED_TRACE("mission " + std::to_string(m));
    // Each mission's reports are checked on their own.
    ErrorLogClear();
    EXPECT_EQ(EventLoad(m), 0);
    EXPECT_EQ(LogLines(), std::vector<std::string>{});

    bool victory = false, defeat = false, map = false, units = false;
    int texts = 0;
    // A text counts as set when its lastIndex is 0 or more.
    for (const RequestRecord& r : RequestTable) texts += r.text.lastIndex >= 0 ? 1 : 0;
    EXPECT_GE(texts, 2) << "a victory and a defeat condition to show";
    for (const EventRecord& e : EventTable) {
      if (!Read(e)) continue;
      SCOPED_TRACE("event " + std::to_string(e.number));
      // A row that was read but has a field left unset holds a word that was not recognized.
      EXPECT_NE(e.condition, -1);
      EXPECT_NE(e.action, -1);
      switch (e.action) {
        case ACT_MAP:
        case ACT_UNITS:
        case ACT_SCENARIO:
        // These actions name a file whose extension the loader appended, and it must open from the
        // game folder.
        case ACT_BGM_PLAY: EXPECT_TRUE(Opens(e.actStrings[0])) << e.actStrings[0]; break;
        case ACT_REQUEST_ON:
        case ACT_REQUEST_OFF:
          for (int v : e.actValues) {
            // Empty cells read -1 and are skipped.
            if (v >= 0) {
              EXPECT_GE(RequestTable[v].text.lastIndex, 0) << "condition text " << v;
            }
          }
          break;
        default: break;
      }
      if (e.action == ACT_EVENT_ON || e.action == ACT_EVENT_OFF) {
        for (int v : e.actValues) {
          if (v >= 0) {
            // The range check runs first, so EventTable is only indexed inside the table.
            EXPECT_TRUE(v < EVENT_COUNT && Read(EventTable[v])) << "switches event " << v;
          }
        }
      }
      if (e.condition == COND_EVENT || e.condition == COND_EVENT_AND ||
          e.condition == COND_EVENT_OR) {
        // The first four condition values are event numbers.
        for (int i = 0; i < 4; i++) {
          const int v = e.condValues[i];
          if (v >= 0) {
            EXPECT_TRUE(v < EVENT_COUNT && Read(EventTable[v])) << "waits for event " << v;
          }
        }
      }
      // Only a start-phase event that is switched on sets up the battlefield.
      const bool start = e.on && e.condition == COND_BEFORE_START;
      victory |= e.action == ACT_VICTORY;
      defeat |= e.action == ACT_DEFEAT;
      map |= start && e.action == ACT_MAP;
      units |= start && e.action == ACT_UNITS;
    }
    EXPECT_TRUE(map && units) << "the battlefield and its units are set up before the start";
    EXPECT_TRUE(victory && defeat) << "the mission can be won and lost";
  }
}

// A map's site (an object read as not working) is drawn black with an
// empty bar until units build it: the sample maps hold none, so every
// structure shows as what it is.
TEST_F(SampleMissions, EveryObjectOfTheSampleMapsStandsBuilt) {
  for (const char* map : {"battle\\map\\m00.blo", "battle\\map\\m01.blo", "battle\\map\\m02.blo"}) {
    SCOPED_TRACE(map);
    // BlockLoad returns 1 once the map file is read.
    ASSERT_EQ(BlockLoad(map), 1);
    int objects = 0;
    for (const ObjectRecord& o : ObjectTable) {
      // Free slots hold no object.
      if (o.state == OBJECT_FREE) continue;
      objects++;
      // A built object is active and at full hp.
      EXPECT_EQ(o.active, 1) << o.id;
      EXPECT_FLOAT_EQ(o.hp, o.hpMax) << o.id;
    }
    // More than five objects, so the checks ran on a real map.
    EXPECT_GT(objects, 5);
  }
}

TEST_F(SampleMissions, TogetherTheyUseEveryConditionAndEveryAction) {
  std::set<int> conditions, actions;
  // EventLoad refills the table for each mission, so only the union of the sets covers all
  // missions.
  for (int m : ReachedMissions()) {
    EventLoad(m);
    for (const EventRecord& e : EventTable) {
      if (!Read(e)) continue;
      conditions.insert(e.condition);
      actions.insert(e.action);
    }
  }
  const std::set<int> allConditions = {
      COND_NONE,      COND_BEFORE_START, COND_AFTER_VICTORY, COND_AFTER_DEFEAT, COND_EVENT,
      COND_EVENT_AND, COND_EVENT_OR,     COND_SIDE_ENTER,    COND_SIDE_WIPED,   COND_SIDE_ALL_FORTS,
      COND_UNIT_DOWN, COND_UNIT_ENTER,   COND_FORT_SIDE,     COND_FORT_SEEN,    COND_OBJECT_DOWN,
      COND_TIME,      COND_TIME_UP,      COND_CHOICE};
  const std::set<int> allActions = {
      ACT_NONE,         ACT_VICTORY,     ACT_DEFEAT,     ACT_SCENARIO,       ACT_MAP,
      ACT_UNITS,        ACT_UNITS_CLEAR, ACT_BGM_PLAY,   ACT_BGM_STOP,       ACT_CLOCK,
      ACT_TIME_LIMIT,   ACT_WEATHER,     ACT_MORALE,     ACT_BEHAVIOUR,      ACT_RETREAT,
      ACT_UNIT_CHANGE,  ACT_EVENT_ON,    ACT_EVENT_OFF,  ACT_REQUEST_ON,     ACT_REQUEST_OFF,
      ACT_REQUEST_SHOW, ACT_CARD_TITLE,  ACT_CARD_START, ACT_CARD_COMPLETED, ACT_CARD_FAILED,
      ACT_BLACK_IN,     ACT_BLACK_OUT};
  std::vector<int> missingConditions, missingActions;
  // Lists what no mission uses; the lists print as numbers on failure.
  for (int c : allConditions)
    if (!conditions.count(c)) missingConditions.push_back(c);
  for (int a : allActions)
    if (!actions.count(a)) missingActions.push_back(a);
  EXPECT_EQ(missingConditions, std::vector<int>{});
  EXPECT_EQ(missingActions, std::vector<int>{});
}

int Count(int side) {
  int n = 0;
  // Live units of a side; state 0 marks a free slot.
  for (const UnitDataRecord& u : UnitData) n += u.state != 0 && u.side == side;
  return n;
}

// True if a live unit's id begins with name, reading at most UNIT_ID_SIZE characters of the id.
bool UnitThere(const char* name) {
  for (const UnitDataRecord& u : UnitData)
    if (u.state != 0 && EventNameMatch(u.id, UNIT_ID_SIZE, name)) return true;
  return false;
}

TEST_F(SampleMissions, OnItsBattlefieldEveryEventNamesWhatStandsThereAndActsWithoutAReport) {
  for (int m : ReachedMissions()) {
    SCOPED_TRACE("mission " + std::to_string(m));
    // A battle step's world, headless: the kit under a script with no input.
    KitOptions o;
    o.headless = true;
    o.noAudio = true;
    KitSetOptions(o);
    ASSERT_TRUE(ScriptDriverStartText("", 20000));
    // KitStart returns 0 on success.
    ASSERT_EQ(KitStart(), 0);
    ModelSystemInit();
    // Each status table must load before the battle is set up.
    for (auto load : {BlockStatusInit, UnitStatusInit, SpecialStatusInit, InfantryStatusInit,
                      ObjectStatusInit, PromotionStatusInit, MissionStatusInit}) {
      ASSERT_EQ(load(), 1);
    }
    GameStateReset();
    // Unset choices, so no choice condition matches by chance.
    for (int& c : GameState.choice) c = -1;
    BattleInitOnce();
    BattleSetUp();
    ErrorLogClear();
    EventLoad(m);
    // The start phase runs the start events, which load the map and the units the counts below
    // look for.
    EventRunStart();
    EXPECT_EQ(LogLines(), std::vector<std::string>{}) << "the start";
    // At least two side 1 units and five side 2 units stand after the start.
    EXPECT_GE(Count(1), 2);
    EXPECT_GE(Count(2), 5);

    for (const EventRecord& e : EventTable) {
      if (!Read(e)) continue;
      SCOPED_TRACE("event " + std::to_string(e.number));
      const char* c = e.condStrings[0];
      // Name conditions must find something on this battlefield: a unit by prefix, or a fort or
      // object whose lookup does not return -1.
      switch (e.condition) {
        case COND_UNIT_DOWN:
        case COND_UNIT_ENTER: EXPECT_TRUE(UnitThere(c)) << c; break;
        case COND_FORT_SIDE:
        case COND_FORT_SEEN: EXPECT_NE(EventFortSide(c), -1) << c; break;
        case COND_OBJECT_DOWN: EXPECT_NE(EventObjectBroken(c), -1) << c; break;
        default: break;
      }
      // Actions that address units by the first action string need such a unit to stand.
      if (e.action == ACT_MORALE || e.action == ACT_BEHAVIOUR || e.action == ACT_RETREAT ||
          e.action == ACT_UNIT_CHANGE) {
        EXPECT_TRUE(UnitThere(e.actStrings[0])) << e.actStrings[0];
      }
    }

    // Every event left acts once, in number order, then the two endings.
    for (int n = 0; n < EVENT_COUNT; n++) {
      EventRecord& e = EventTable[n];
      // Phase events are skipped: the start phase already ran, and victory and defeat run after
      // the loop.
      if (!Read(e) || e.condition == COND_BEFORE_START || e.condition == COND_AFTER_VICTORY ||
          e.condition == COND_AFTER_DEFEAT) {
        continue;
      }
      SCOPED_TRACE("event " + std::to_string(n));
      const int enemies = Count(2);
      // For a unit change the second action string is the new id; it is copied before the event
      // acts.
      const std::string newId = e.actStrings[1];
      // Forced on, so rows the file leaves off, or that an earlier event-off action switched off,
      // are acted as well.
      e.on = 1;
      // EventAct runs the action directly, without the condition, delay or deferral of the frame
      // check.
      EventAct(n);
      EXPECT_EQ(e.fired, 1);
      if (e.action == ACT_UNITS) {
        EXPECT_GT(Count(2), enemies) << "reinforcements";
      }
      if (e.action == ACT_UNIT_CHANGE) {
        EXPECT_TRUE(UnitThere(newId.c_str())) << newId;
      }
    }
    // The two ending phases run last and must also leave no report.
    EventRunVictory();
    EventRunDefeat();
    EXPECT_EQ(LogLines(), std::vector<std::string>{});

    // Shuts this mission's world down before the next iteration starts the kit again.
    BattleTearDown();
    BattleInitOnce();
    ModelSystemTerm();
    KitEnd();
  }
}

}  // namespace

// The tutorial battles on the sample game folder, headless under the
// scripted driver with every screen real but the scenario player, which
// records the scripts asked for. Each tutorial is walked to its end: the
// next button is pressed with the mouse and the decide key where a step
// waits for it, and where a step waits for a fight, a building or a fort
// the world is poked once a frame instead. Also: the again button, the
// tutorial click rules, a closed window, and the two mended faults (a
// respawn whose file lacks the watched id, a fort that can never be
// repaired as far as a step waits for).

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/battle_wiring.h"
#include "app/game_hooks.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/battle_state.h"
#include "battle/driver/battle_main.h"
#include "battle/forts/battle_object.h"
#include "battle/forts/fort.h"
#include "battle/mission/pointed_thing.h"
#include "battle/units/unit.h"
#include "battle_ui/training/tutorial_frame.h"
#include "battle_ui/training_menu.h"
#include "battle_ui/tutorial_battle.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "shell/error_log.h"
#include "shell/game_state.h"
#include "shell/input_action.h"
#include "shell/ui/game_startup.h"
#include "tests/shell/shell_test_support.h"

namespace fs = std::filesystem;

namespace {

// What a step of a walk does: press the next button (no poke), or poke the
// world once a frame until the step moves on by itself.
using Poke = std::function<void()>;
struct Drive {
  int step;
  Poke poke;
};

struct Walk {
  int result = -1;
  std::vector<std::string> scripts;  // in the order asked for
  std::vector<int> stepsSeen;        // each step once, in order
  int frames = 0;
};

Walk* gWalk = nullptr;
const std::vector<Drive>* gDrives = nullptr;
int gLastStep = -1;
int64_t gPressedAt = -1;
void (*gRealUnitListUpdate)() = nullptr;
std::function<void(const std::string&)> gOnScript;

int RecordScript(const char* path) {
  gWalk->scripts.push_back(path);
  if (gOnScript) gOnScript(path);
  return 0;
}

void Event(int64_t frame, ScriptEvent::Kind kind, int a = 0, int b = 0, int c = 0) {
  ScriptEvent e;
  e.frame = frame;
  e.kind = kind;
  e.a = a;
  e.b = b;
  e.c = c;
  ScriptDriverAdd(e);
}

// The mouse onto the button, then a press of decide (Enter) once it is hovered.
void PressAt(int x) {
  const int64_t f = KitFrameCount();
  Event(f + 1, ScriptEvent::Mouse, x + 40, TUTORIAL_BUTTON_Y + 16, 0);
  Event(f + 3, ScriptEvent::KeyDown, 28);
  Event(f + 5, ScriptEvent::KeyUp, 28);
  Event(f + 6, ScriptEvent::Mouse, 10, 10, 0);
}

// Once a battle frame, through the unit list's update.
void DriveFrame() {
  if (gRealUnitListUpdate) gRealUnitListUpdate();
  gWalk->frames++;
  const int step = Tutorial.step;
  if (step != gLastStep) {
    gLastStep = step;
    gWalk->stepsSeen.push_back(step);
    gPressedAt = -1;
  }
  for (const Drive& d : *gDrives) {
    if (d.step != step) continue;
    if (d.poke) {
      d.poke();
    } else if (Tutorial.next.shown && (gPressedAt < 0 || KitFrameCount() > gPressedAt + 30)) {
      gPressedAt = KitFrameCount();
      PressAt(TUTORIAL_NEXT_X);
    }
  }
}

class TutorialBattles : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    before_ = fs::current_path();
    fs::current_path(GAMEDATA_DIR);
  }
  void TearDown() override {
    gOnScript = nullptr;
    fs::current_path(before_);
    ReportingTest::TearDown();
  }

  // The tutorial under the driver; frameLimit closes the window.
  Walk Run(int (*tutorial)(), const std::vector<Drive>& drives, int frameLimit = 40000) {
    Walk walk;
    gWalk = &walk;
    gDrives = &drives;
    gLastStep = -1;
    gPressedAt = -1;
    KitOptions o;
    o.headless = true;
    o.noAudio = true;
    KitSetOptions(o);
    std::string error;
    EXPECT_TRUE(ScriptDriverStartText("", frameLimit, &error)) << error;
    EXPECT_EQ(KitStart(), 0);
    InputDefaults();
    DataTablesLoad();
    BattleInitWired();
    BattleHooks.scenario = RecordScript;
    gRealUnitListUpdate = BattleHooks.unitListUpdate;
    BattleHooks.unitListUpdate = DriveFrame;
    walk.result = tutorial();
    BattleHooksReset();
    KitEnd();
    gWalk = nullptr;
    return walk;
  }

  fs::path before_;
};

std::vector<std::string> Scripts(std::initializer_list<const char*> names) {
  std::vector<std::string> v;
  for (const char* n : names) v.push_back(std::string("scenario\\script\\t\\") + n + ".sce");
  return v;
}

Drive Next(int step) { return {step, nullptr}; }

// The window of the conditions that opens after t0209 waits for a press.
void CloseConditionsAfter(const char* script) {
  gOnScript = [script](const std::string& path) {
    if (path.find(script) == std::string::npos) return;
    Event(KitFrameCount() + 20, ScriptEvent::KeyDown, 28);
    Event(KitFrameCount() + 22, ScriptEvent::KeyUp, 28);
  };
}

void KillSide(int side) {
  for (UnitDataRecord& u : UnitData)
    if (u.state > 0 && u.side == side) UnitDelete(&u);
}

// A finished object of the type in a free row (once).
void BuildObject(int type) {
  for (const ObjectRecord& o : ObjectTable)
    if (o.state > 0 && o.type == type) return;
  for (ObjectRecord& o : ObjectTable) {
    if (o.state != OBJECT_FREE) continue;
    o.state = OBJECT_STANDING;
    o.active = 1;
    o.type = type;
    o.hp = o.hpMax = 200;
    return;
  }
}

TEST_F(TutorialBattles, BasicRunsToItsEndThroughEveryScriptAndBothMaps) {
  const Walk w = Run(TutorialBasic, {Next(3), Next(7), Next(11), Next(14), Next(17),
                                     Drive{22, [] { KillSide(2); }}});
  EXPECT_EQ(w.result, 1);
  EXPECT_EQ(w.scripts, Scripts({"t0100", "t0101", "t0102", "t0103", "t0104", "t0105", "t0106",
                                "t0107", "t0108", "t0109", "t0110", "t0111", "t0112"}));
  std::vector<int> all;  // step 0 has moved on before the first world update
  for (int s = 1; s <= 23; s++) all.push_back(s);
  EXPECT_EQ(w.stepsSeen, all);
  EXPECT_EQ(BattleState.tutorial, 1);
}

TEST_F(TutorialBattles, FortRunsToItsEndAndAFortThatCannotReachTheGoalEndsByTheNextButton) {
  int hiddenAt27 = 0;
  CloseConditionsAfter("t0209");
  const Walk w = Run(TutorialFort, {Next(3), Next(6),
                                    Drive{10,
                                          [] {
                                            if (FortRecord* f = TutorialFindFort("ft00"))
                                              f->dockUnitType[0] = 3;
                                          }},
                                    Drive{24,
                                          [] {
                                            if (FortRecord* f = TutorialFindFort("ft01"))
                                              f->side = 1;
                                          }},
                                    Drive{27, [&] {
                                            // Its maximum below the durability the step waits for,
                                            // and the button hidden once: the step shows it again
                                            // for the player.
                                            FortRecord* f = TutorialFindFort("ft00");
                                            ASSERT_NE(f, nullptr);
                                            if (f->hpMax >= 550) {
                                              f->hpMax = 520;
                                              Tutorial.next.shown = 0;
                                              hiddenAt27++;
                                            }
                                            f->hp = 520;
                                            if (Tutorial.next.shown && gPressedAt < 0) {
                                              gPressedAt = KitFrameCount();
                                              PressAt(TUTORIAL_NEXT_X);
                                            }
                                          }}});
  EXPECT_EQ(w.result, 1);
  EXPECT_EQ(hiddenAt27, 1);
  EXPECT_EQ(w.scripts, Scripts({"t0200", "t0201", "t0202", "t0203", "t0204", "t0205", "t0206",
                                "t0207", "t0208", "t0209", "t0210", "t0211", "t0212", "t0213",
                                "t0214", "t0217", "t0219"}));
}

TEST_F(TutorialBattles, FortLosingTheFreeBattleAlsoLeadsToTheClosingScript) {
  CloseConditionsAfter("t0209");
  const Walk w = Run(TutorialFort, {Next(3), Next(6), Next(10), Drive{24, [] { KillSide(1); }},
                                    Drive{27, [] {
                                            if (FortRecord* f = TutorialFindFort("ft00"))
                                              f->hp = 600;
                                          }}});
  EXPECT_EQ(w.result, 1);
  ASSERT_GE(w.scripts.size(), 17u);
  EXPECT_EQ(w.scripts[13], Scripts({"t0215"})[0]);
  EXPECT_EQ(w.scripts[14], Scripts({"t0214"})[0]);
  EXPECT_EQ(w.scripts[15], Scripts({"t0217"})[0]);
  EXPECT_EQ(w.scripts[16], Scripts({"t0218"})[0]) << "repaired to 550 or more";
}

TEST_F(TutorialBattles, BuildCountsOnlyFinishedObjectsAndRunsToItsEnd) {
  const Walk w =
      Run(TutorialBuild, {Drive{1, [] { BuildObject(62); }}, Drive{3, [] { BuildObject(63); }},
                          Drive{5, [] { BuildObject(64); }},
                          Drive{7,
                                [] {
                                  for (ObjectRecord& o : ObjectTable)
                                    if (o.state > 0 && o.type == 62) o.hp = 100;
                                }},
                          Drive{9, [] { KillSide(2); }}});
  EXPECT_EQ(w.result, 1);
  EXPECT_EQ(w.scripts, Scripts({"t0300", "t0301", "t0302", "t0303", "t0304", "t0305", "t0306",
                                "t0307", "t0308", "t0309", "t0311"}));
}

TEST_F(TutorialBattles, OperationRunsToItsEndWhenTheBattleIsLost) {
  const Walk w = Run(TutorialOperation, {Next(1), Next(3), Next(6), Drive{8, [] { KillSide(1); }}});
  EXPECT_EQ(w.result, 1);
  EXPECT_EQ(w.scripts, Scripts({"t0400", "t0401", "t0402", "t0403", "t0405", "t0407", "t0408"}));
}

TEST_F(TutorialBattles, TacticsFightsEveryBattleToItsEndWonOrLost) {
  const Walk w = Run(TutorialTactics,
                     {Drive{1, [] { KillSide(1); }}, Drive{3, [] { KillSide(2); }},
                      Drive{6, [] { KillSide(2); }}, Drive{8, [] { GameState.soldiers = 58; }}});
  EXPECT_EQ(w.result, 1);
  EXPECT_EQ(w.scripts, Scripts({"t0500", "t0501", "t0503", "t0504", "t0505", "t0506", "t0508",
                                "t0509", "t0510", "t0512", "t0513", "t0514", "t0515"}));
  EXPECT_FALSE(Tutorial.next.shown || Tutorial.again.shown) << "no buttons in this one";
}

TEST_F(TutorialBattles, KeyboardEndsByTheNextButtonAndItsAgainButtonPlaysTheKeySummary) {
  int frames = 0;
  const Walk w =
      Run(TutorialKeyboard,
          {Drive{1, [&] {
                   if (frames++ == 0) {
                     PressAt(TUTORIAL_AGAIN_X);
                   } else if (frames > 30 && gWalk->scripts.size() == 2 && gPressedAt < 0) {
                     gPressedAt = KitFrameCount();
                     PressAt(TUTORIAL_NEXT_X);
                   }
                 }}});
  EXPECT_EQ(w.result, 1);
  EXPECT_EQ(w.scripts, Scripts({"t0600", "t0601", "t0602"}));
}

TEST_F(TutorialBattles, AgainReplaysTheLastScriptAlsoFromALaterStep) {
  // t0103 plays at step 6 and step 7 waits for the next button: the again
  // button there plays t0103 once more.
  int pressed = 0;
  const Walk w = Run(TutorialBasic,
                     {Next(3), Drive{7,
                                     [&] {
                                       if (pressed++ == 0) PressAt(TUTORIAL_AGAIN_X);
                                     }}},
                     1500);
  EXPECT_EQ(w.result, 0) << "closed by the frame limit";
  ASSERT_EQ(w.scripts.size(), 5u);
  EXPECT_EQ(w.scripts[3], Scripts({"t0103"})[0]);
  EXPECT_EQ(w.scripts[4], Scripts({"t0103"})[0]) << "again, a step after it was played";
  EXPECT_EQ(Tutorial.step, 7) << "again does not move the steps on";
}

TEST_F(TutorialBattles, AClosedWindowEndsEveryTutorialWithZero) {
  for (int (*t)() : {TutorialBasic, TutorialFort, TutorialBuild, TutorialOperation, TutorialTactics,
                     TutorialKeyboard}) {
    const Walk w = Run(t, {}, 120);
    EXPECT_EQ(w.result, 0);
    EXPECT_FALSE(w.scripts.empty()) << "the first script was asked for";
  }
}

TEST_F(TutorialBattles, ARespawnWhoseFileLacksTheWatchedIdLoadsItOnceAndReports) {
  // Without the stop, a file without the id would bring its units back
  // every few frames until the unit table was full.
  struct Case {
    const char* id;
    const char* file;
    int ownUnits, enemyUnits;
    bool stopped;
  } cases[] = {
      {"e00", "battle\\map\\t0100_01.uni", 1, 0, true},   // only fp00 in it
      {"e00", "battle\\map\\t0100_02.uni", 0, 2, false},  // e00 and e01
      {"fp00", "battle\\map\\t0100_01.uni", 1, 0, false},
  };
  for (const Case& c : cases) {
    ErrorLogClear();
    KitOptions o;
    o.headless = true;
    o.noAudio = true;
    KitSetOptions(o);
    ASSERT_TRUE(ScriptDriverStartText("", 1000));
    ASSERT_EQ(KitStart(), 0);
    DataTablesLoad();
    BattleInitWired();
    BattleSetUp();
    TutorialRecord t{};
    for (int f = 0; f < 100; f++) TutorialRespawn(t, c.id, 10, c.file, false);
    int own = 0, enemy = 0;
    for (const UnitDataRecord& u : UnitData) {
      if (u.state <= 0) continue;
      (u.side == 1 ? own : enemy)++;
    }
    EXPECT_EQ(own, c.ownUnits) << c.file << " " << c.id;
    EXPECT_EQ(enemy, c.enemyUnits) << c.file << " " << c.id;
    EXPECT_EQ(t.respawnStopped, c.stopped ? 1 : 0) << c.file << " " << c.id;
    bool reported = false;
    for (const std::string& l : LogLines()) reported = reported || l.find("TutorialRespawn") == 0;
    EXPECT_EQ(reported, c.stopped);
    // A new step watches again.
    TutorialNext(t);
    EXPECT_EQ(t.respawnStopped, 0);
    BattleTearDown();
    BattleHooksReset();
    KitEnd();
  }
}

// --- the menu -------------------------------------------------------------------

// The menu under a script; the scenario player records. The frame the
// menu returned in.
int64_t MenuRun(const std::string& script, Walk* walk) {
  gWalk = walk;
  KitOptions o;
  o.headless = true;
  o.noAudio = true;
  KitSetOptions(o);
  std::string error;
  EXPECT_TRUE(ScriptDriverStartText(script, 3000, &error)) << error;
  EXPECT_EQ(KitStart(), 0);
  InputDefaults();
  DataTablesLoad();
  BattleInitWired();
  BattleHooks.scenario = RecordScript;
  walk->result = TutorialMenu();
  const int64_t at = KitFrameCount();
  BattleHooksReset();
  KitEnd();
  gWalk = nullptr;
  return at;
}

TEST_F(TutorialBattles, TheMenuComesBackAfterTheIntermissionScriptAndCancelLeavesIt) {
  // The first Down selects the first row and moves on to the second: six
  // reach the intermission's row.
  std::string script;
  int f = 200;
  for (int n = 0; n < 6; n++, f += 6)
    script += std::to_string(f) + " key down 208\n" + std::to_string(f + 2) + " key up 208\n";
  script += std::to_string(f) + " key down 28\n" + std::to_string(f + 2) + " key up 28\n";
  script += "600 key down 14\n602 key up 14\n2000 close\n";
  Walk w;
  const int64_t returned = MenuRun(script, &w);
  EXPECT_EQ(w.result, 1);
  EXPECT_EQ(w.scripts, Scripts({"t0700"}));
  EXPECT_GT(returned, 600) << "the menu was shown again after the script";
  EXPECT_LT(returned, 2000) << "and left by the cancel action";
}

TEST_F(TutorialBattles, ClosingTheWindowAtTheMenuStartsNothing) {
  Walk w;
  MenuRun("150 close\n", &w);
  EXPECT_EQ(w.result, 1);
  EXPECT_TRUE(w.scripts.empty());
}

// --- the click rules ------------------------------------------------------------

TEST(TutorialClickRules, FortsAndTheGroundAnswerTheTutorialRules) {
  struct Case {
    int tutorial, side, action;
    int pointed;
    int fortOpened, overall;
  } cases[] = {
      {1, 2, ACTION_DECIDE, POINTED_FORT, 0, 0},  // an enemy fort: nothing
      {1, 1, ACTION_DECIDE, POINTED_FORT, 1, 0},
      {1, 2, ACTION_CANCEL, POINTED_FORT, 1, 0},  // any fort opens by cancel
      {1, 3, ACTION_CANCEL, POINTED_FORT, 1, 0},
      {1, 0, ACTION_MENU, POINTED_GROUND, 0, 0},  // no overall menu
      {0, 2, ACTION_DECIDE, POINTED_FORT, 1, 0},  // the battle's own rules
      {0, 2, ACTION_CANCEL, POINTED_FORT, 0, 0},
      {0, 0, ACTION_MENU, POINTED_GROUND, 0, 1},
  };
  for (const Case& c : cases) {
    BattleInitOnce();
    BattleState.tutorial = static_cast<uint8_t>(c.tutorial);
    FortTable[2].inUse = 1;
    FortTable[2].side = c.side;
    PointedThing.kind = c.pointed;
    PointedThing.fort = 2;
    InputAction[c.action].pressed = 1;
    InputAction[c.action].consumed = 0;
    BattleClickDispatch();
    InputAction[c.action].pressed = 0;
    EXPECT_EQ(PendingCommand.fortCommand.on, c.fortOpened)
        << c.tutorial << " " << c.side << " " << c.action;
    EXPECT_EQ(PendingCommand.overallCommand, c.overall) << c.tutorial << " " << c.action;
  }
  BattleInitOnce();
}

TEST(TutorialClickRules, TheOverallRequestIsNeverServedInATutorial) {
  BattleInitOnce();
  int opened = 0;
  static int* gOpened = nullptr;
  gOpened = &opened;
  BattleHooks.overallCommand = [] {
    (*gOpened)++;
    return 0;
  };
  BattleState.tutorial = 1;
  PendingCommand.overallCommand = 1;
  BattleServeRequests();
  EXPECT_EQ(opened, 0);
  BattleState.tutorial = 0;
  BattleServeRequests();
  EXPECT_EQ(opened, 1);
  BattleHooksReset();
  BattleInitOnce();
}

TEST(TutorialProgress, TheProgressTablesTutorialStepStartsTheFirstTutorial) {
  GameHooksReset();
  EXPECT_EQ(GameHooks.tutorialBasic, &TutorialBasic);
}

}  // namespace

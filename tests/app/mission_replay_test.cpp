// The first mission played from a new game under game-replay scripts, with
// every module real: the title, the first story scene, the tutorial
// question, the title card and the battle, which sets itself up from the
// mission's event files. One script wins it and the progress moves on; the
// other withdraws, loses, answers the retry question yes and the same
// mission starts again. One more goes on into the second mission and wins
// it by the player's orders. The scripts (tests/app/*.replay) are the ones
// game-replay runs by hand; here they run headless on the virtual clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/battle_wiring.h"
#include "app/game_hooks.h"
#include "app/game_main.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/battle_state.h"
#include "battle/driver/battle_main.h"
#include "battle/forts/battle_object.h"
#include "battle/forts/fort.h"
#include "battle/infantry/infantry.h"
#include "battle/mission/mission_event.h"
#include "battle/specials/special_scene.h"
#include "battle/units/unit.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "shell/config.h"
#include "shell/game_state.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// One visit of a command screen: which, for whom, what it returned and
// the orders the unit had when it closed.
enum { SCREEN_TARGET, SCREEN_SPECIAL, SCREEN_BUILD };
struct Command {
  int screen = -1, unit = -1, slot = 0, result = -1;  // slot: the player's unit number
  int orders[4] = {};                                 // the first four order kinds
  int attackTargetType = 0;                           // of the last attack order given
  int attackTargetSide = 0;                           // the side of the unit it aims at
  std::string attackFort;                             // the id of the fort it aims at
  int buildType = -1;
  int special = -1;     // the special weapon it has ordered
  float farthestX = 0;  // the unit's most eastern position so far
};

// A special weapon fired: by whom, which, at what, and the morale before
// its cost was paid and in the next frame.
struct Firing {
  int slot = 0, special = -1;
  int targetType = 0, targetSide = 0;
  float targetHpBefore = 0, targetHpAfter = 0;  // as its scene began, after its effect
  int moraleBefore = -1, moraleAfter = -1;
};

struct Battle {
  int mission = -1;
  int result = -1;
  int fired[EVENT_COUNT] = {};       // each event's count when the battle ended
  int ownLeft = -1, enemyLeft = -1;  // in the battle's last frame
  int medals = 0;                    // when it ended
  // In the battle's last frame: the squads of the unit numbered 1, the own
  // fort's docks, the soldiers and the funds.
  int firstSquads = -1;
  int fortDock[FORT_DOCKS] = {-1, -1, -1, -1};
  int soldiers = 0, funds = 0;
  std::vector<Command> commands;
  std::vector<Firing> firings;
  std::vector<std::vector<Command>> mapOrders;  // each map screen visit: the own units' orders
  int fortSide[FORT_COUNT] = {};                // in the battle's last frame
  float farthestX[3] = {};  // the most eastern position of the units numbered 1 and 2
  int ownSandbags = 0, ownSandbagsMost = 0;
};

struct Played {
  std::vector<int> steps;
  std::vector<int64_t> stepFrames;  // the frame each step began in
  std::vector<Battle> battles;
  int funds = 0;
  int maps = 0, menus = 0;  // map screens and overall menus opened
  int organizes = 0, fortCommands = 0;
  GameStateRecord atMission1{};  // the game state as mission 1's battle was called
  bool reachedMission1 = false;
  bool saved = false;         // the first save slot was written
  bool playMission1 = false;  // mission 1's battle is played, not only reached
};

Played* gPlayed = nullptr;
Battle gNow;
int gFiringUnit = -1;  // whose cost is paid before the next frame
int (*gRealMap)() = nullptr;
int (*gRealMenu)() = nullptr;
int (*gRealOrganize)(int, int) = nullptr;
int (*gRealFortCommand)(int) = nullptr;
void (*gRealUnitList)() = nullptr;

// Once a battle frame (the unit list's update, which then runs): the units
// and own sandbags on the field and how far east the party went.
void Watch() {
  gRealUnitList();
  if (gFiringUnit >= 0 && !gNow.firings.empty()) {
    gNow.firings.back().moraleAfter = UnitData[gFiringUnit].morale;
    gFiringUnit = -1;
  }
  gNow.ownLeft = gNow.enemyLeft = 0;
  for (int n = 0; n < UNIT_COUNT; n++) {
    const UnitDataRecord& u = UnitData[n];
    if (u.state <= 0) continue;
    if (u.side == 1) gNow.ownLeft++;
    if (u.side == 2) gNow.enemyLeft++;
    const int slot = u.playerSlot;
    if (u.side == 1 && slot == 1) gNow.firstSquads = InfantryCount(&u);
    if (u.side == 1 && (slot == 1 || slot == 2))
      gNow.farthestX[slot] = std::max(gNow.farthestX[slot], u.body.pos.x);
  }
  for (int d = 0; d < FORT_DOCKS; d++) gNow.fortDock[d] = FortTable[0].dockUnitType[d];
  for (int f = 0; f < FORT_COUNT; f++) gNow.fortSide[f] = FortTable[f].side;
  gNow.soldiers = GameState.soldiers;
  gNow.funds = GameState.funds;
  gNow.ownSandbags = 0;
  for (const ObjectRecord& o : ObjectTable)
    if (o.state == OBJECT_STANDING && o.side == 1 && o.type == 0) gNow.ownSandbags++;
  if (gNow.ownSandbags > gNow.ownSandbagsMost) gNow.ownSandbagsMost = gNow.ownSandbags;
}

int SideOf(const TargetRef& t) {
  return t.type == TARGET_UNIT && t.unit >= 0 && t.unit < UNIT_COUNT ? UnitData[t.unit].side : 0;
}

Command Seen(int screen, int unit, int result) {
  Command c;
  c.screen = screen;
  c.unit = unit;
  c.result = result;
  if (unit < 0 || unit >= UNIT_COUNT) return c;
  const UnitDataRecord& u = UnitData[unit];
  c.slot = u.playerSlot;
  for (int n = 0; n < 4; n++) {
    c.orders[n] = u.orders[n].kind;
    if (u.orders[n].kind == ORDER_ATTACK) {
      const TargetRef& t = u.orders[n].target;
      c.attackTargetType = t.type;
      c.attackTargetSide = SideOf(t);
      if (t.type == TARGET_FORT && t.fort >= 0 && t.fort < FORT_COUNT)
        c.attackFort = FortTable[t.fort].id;
    }
  }
  c.buildType = u.buildType;
  c.special = u.special;
  if (c.slot == 1 || c.slot == 2) c.farthestX = gNow.farthestX[c.slot];
  return c;
}

float SpecialTargetHp(const UnitDataRecord& u) {
  const TargetRef& t = u.specialTarget;
  return t.type == TARGET_UNIT && t.unit >= 0 && t.unit < UNIT_COUNT ? UnitData[t.unit].hp : 0;
}

// Every cut-in scene is watched as it begins, and the pull-back after the
// effect, before the morale is paid.
SpecialSceneCalls gRealScenes;
template <int Type>
void WatchedScene(UnitDataRecord* u) {
  Firing f;
  f.slot = u->playerSlot;
  f.special = u->special;
  f.targetType = u->specialTarget.type;
  f.targetSide = SideOf(u->specialTarget);
  f.targetHpBefore = SpecialTargetHp(*u);
  f.moraleBefore = u->morale;
  gNow.firings.push_back(f);
  gRealScenes.scene[Type](u);
}
void WatchedAfter(UnitDataRecord* u) {
  gRealScenes.after(u);
  if (gNow.firings.empty()) return;
  gNow.firings.back().targetHpAfter = SpecialTargetHp(*u);
  gFiringUnit = u->index;
}
template <int... Type>
void WatchScenes(std::integer_sequence<int, Type...>) {
  gRealScenes = SpecialScenes;
  ((SpecialScenes.scene[Type] = WatchedScene<Type>), ...);
  SpecialScenes.after = WatchedAfter;
}

int (*gRealTarget)(int) = nullptr;
int (*gRealSpecial)(int) = nullptr;
int (*gRealBuild)(int) = nullptr;

int WatchedBattle() {
  if (GameState.mission == 1 && !gPlayed->playMission1) {
    // Far enough: the walk ends as mission 1 is sortied into.
    gPlayed->atMission1 = GameState;
    gPlayed->reachedMission1 = true;
    ScriptEvent close;
    close.frame = KitFrameCount() + 1;
    close.kind = ScriptEvent::Close;
    ScriptDriverAdd(close);
    return BATTLE_TITLE;
  }
  gNow = Battle{};
  gFiringUnit = -1;
  gNow.mission = GameState.mission;
  gNow.result = BattleMain();
  // The event tables stay until the next set-up.
  for (int n = 0; n < EVENT_COUNT; n++) gNow.fired[n] = EventTable[n].fired;
  gNow.medals = GameState.medals;
  gPlayed->battles.push_back(gNow);
  return gNow.result;
}

void CopyGameFolder(const std::string& from, const std::string& to) {
  for (const fs::directory_entry& e : fs::directory_iterator(from)) {
    if (e.path().filename() == "save") continue;
    fs::copy(e.path(), fs::path(to) / e.path().filename(), fs::copy_options::recursive);
  }
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The game from its start under the script, every module real; only the
// battle is watched.
Played Play(const std::string& scriptPath, bool playMission1 = false) {
  Played played;
  played.playMission1 = playMission1;
  gPlayed = &played;
  TempGameDir dir;
  CopyGameFolder(GAMEDATA_DIR, dir.path());
  const std::string script = ReadText(scriptPath);
  EXPECT_FALSE(script.empty()) << scriptPath;

  GameHooksReset();
  GameHooks.battleInitOnce = [] {
    BattleInitWired();
    WatchScenes(std::make_integer_sequence<int, SPECIAL_SCENE_TYPES>{});
    gRealUnitList = BattleHooks.unitListUpdate;
    BattleHooks.unitListUpdate = Watch;
    gRealMap = BattleHooks.map;
    gRealMenu = BattleHooks.overallCommand;
    BattleHooks.map = [] {
      gPlayed->maps++;
      const int r = gRealMap();
      std::vector<Command> own;
      for (int slot = 1; slot <= 3; slot++)
        for (int n = 0; n < UNIT_COUNT; n++)
          if (UnitData[n].state > 0 && UnitData[n].side == 1 && UnitData[n].playerSlot == slot)
            own.push_back(Seen(-1, n, r));
      gNow.mapOrders.push_back(own);
      return r;
    };
    BattleHooks.overallCommand = [] {
      gPlayed->menus++;
      return gRealMenu();
    };
    gRealOrganize = BattleHooks.organize;
    gRealFortCommand = BattleHooks.fortCommand;
    BattleHooks.organize = [](int unit, int target) {
      gPlayed->organizes++;
      return gRealOrganize(unit, target);
    };
    BattleHooks.fortCommand = [](int fort) {
      gPlayed->fortCommands++;
      return gRealFortCommand(fort);
    };
    gRealTarget = BattleHooks.target;
    gRealSpecial = BattleHooks.special;
    gRealBuild = BattleHooks.targetBuild;
    BattleHooks.target = [](int unit) {
      const int r = gRealTarget(unit);
      gNow.commands.push_back(Seen(SCREEN_TARGET, unit, r));
      return r;
    };
    BattleHooks.special = [](int unit) {
      const int r = gRealSpecial(unit);
      gNow.commands.push_back(Seen(SCREEN_SPECIAL, unit, r));
      return r;
    };
    BattleHooks.targetBuild = [](int unit) {
      const int r = gRealBuild(unit);
      gNow.commands.push_back(Seen(SCREEN_BUILD, unit, r));
      return r;
    };
  };
  GameHooks.battleMain = WatchedBattle;
  GameHooks.stepBegin = [](int step, int) {
    gPlayed->steps.push_back(step);
    gPlayed->stepFrames.push_back(KitFrameCount());
  };
  KitOptions o;
  o.headless = true;
  o.noAudio = true;
  KitSetOptions(o);
  std::string error;
  EXPECT_TRUE(ScriptDriverStartText(script, -1, &error)) << error;
  EXPECT_EQ(GameMain(), 0);
  played.funds = GameState.funds;
  played.saved = dir.Exists("save/savedata00.sav");
  GameHooksReset();
  SpecialSceneCallsReset();
  ConfigDefault();
  gPlayed = nullptr;
  return played;
}

// The events before the start set the battle up: map, units, clock, limit,
// weather, music, fade, opening scene and start card.
bool SetUpFromItsFiles(const Battle& b) {
  for (int n = 0; n <= 8; n++)
    if (b.fired[n] != 1) return false;
  return true;
}

constexpr int kStartFunds = 5000;
constexpr int kMission0Reward = 2000;
constexpr int kStartSoldiers = 120;

TEST(MissionReplay, HoldingTheFordWinsAndTheProgressMovesOn) {
  const Played p = Play(SCRIPT_DIR "/mission0_victory.replay");
  ASSERT_EQ(p.battles.size(), 1u);
  const Battle& b = p.battles[0];
  EXPECT_EQ(b.mission, 0);
  EXPECT_EQ(b.result, BATTLE_VICTORY);
  EXPECT_TRUE(SetUpFromItsFiles(b));
  EXPECT_EQ(b.fired[17], 1) << "the question was asked";
  EXPECT_EQ(b.fired[18], 0) << "and the answer was to hold";
  EXPECT_EQ(b.fired[23], 1) << "the enemy withdrew at 6:08";
  EXPECT_EQ(b.fired[10], 1) << "won by the enemy's wipe-out";
  EXPECT_EQ(b.fired[20], 1) << "the completed card";
  EXPECT_EQ(b.ownLeft, 2);
  EXPECT_EQ(b.enemyLeft, 0);
  // Promotion, intermission and the save question after the battle.
  EXPECT_EQ(p.steps, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}))
      << ::testing::PrintToString(p.stepFrames);
  EXPECT_FALSE(p.reachedMission1);
  EXPECT_EQ(p.funds, kStartFunds + kMission0Reward);
}

TEST(MissionReplay, FallingBackLosesAndTheRetryPlaysTheMissionAgain) {
  const Played p = Play(SCRIPT_DIR "/mission0_retry.replay");
  ASSERT_EQ(p.battles.size(), 2u);
  const Battle& lost = p.battles[0];
  EXPECT_EQ(lost.mission, 0);
  EXPECT_EQ(lost.result, BATTLE_RETRY);
  EXPECT_EQ(lost.fired[18], 1) << "the own units retreated";
  EXPECT_EQ(lost.fired[11], 1) << "lost by the own units' wipe-out";
  EXPECT_EQ(lost.fired[21], 1) << "the failed card";
  EXPECT_EQ(lost.ownLeft, 0);

  // The same step again: the mission set itself up anew, its units back
  // and the last battle's answer not taken for this one's.
  const Battle& again = p.battles[1];
  EXPECT_EQ(again.mission, 0);
  EXPECT_EQ(again.result, 0) << "the window closed while it ran";
  EXPECT_TRUE(SetUpFromItsFiles(again));
  EXPECT_EQ(again.fired[18], 0);
  EXPECT_EQ(again.ownLeft, 2);
  EXPECT_EQ(again.enemyLeft, 5);
  EXPECT_EQ(p.steps, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 6}));
  EXPECT_EQ(p.funds, kStartFunds);
}

TEST(MissionReplay, TheMapScreenAndTheOverallMenusRetryAndTitle) {
  const Played p = Play(SCRIPT_DIR "/mission0_screens.replay");
  EXPECT_EQ(p.maps, 1);
  EXPECT_EQ(p.menus, 2);
  ASSERT_EQ(p.battles.size(), 2u);
  EXPECT_EQ(p.battles[0].result, BATTLE_RETRY);
  EXPECT_TRUE(SetUpFromItsFiles(p.battles[0]));
  EXPECT_EQ(p.battles[0].ownLeft, 2) << "the map screen gave no order and the world stood still";
  EXPECT_EQ(p.battles[1].result, BATTLE_TITLE);
  EXPECT_TRUE(SetUpFromItsFiles(p.battles[1]));
  EXPECT_EQ(p.steps, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 6})) << "and then the title";
}

// In the first battle the first unit's infantry is organized (two squads
// bought, one of them dismissed) and the own fort starts a unit in its
// first dock, the second dock's production being discarded.
TEST(MissionReplay, TheOrganizeScreenAndTheFortCommandInTheFirstBattle) {
  const Played p = Play(SCRIPT_DIR "/mission0_organize.replay");
  EXPECT_EQ(p.organizes, 1);
  EXPECT_EQ(p.fortCommands, 1);
  ASSERT_EQ(p.battles.size(), 1u);
  const Battle& b = p.battles[0];
  EXPECT_EQ(b.result, 0) << "the window closed while it ran";
  EXPECT_EQ(b.firstSquads, 1) << "two bought, one dismissed";
  EXPECT_EQ(b.soldiers, kStartSoldiers - 2) << "a dismissed squad's soldier is not given back";
  constexpr int kGarm = 3, kGarmPrice = 800, kBorgPrice = 1200;
  EXPECT_EQ(b.fortDock[0], kGarm);
  EXPECT_EQ(b.fortDock[1], -1) << "discarded";
  EXPECT_EQ(b.funds, kStartFunds - kGarmPrice - kBorgPrice) << "the discarded price stays spent";
}

// The first mission won by the player's own orders: unit 1 builds sandbags
// from its command menu; unit 2 gets a route of two points to the ford
// and, with Shift held, an enemy to attack, three orders in one visit that
// a cancel ends and keeps; then unit 1 picks its lance from the command
// menu and an enemy on the ford for it, walks into reach and fires.
TEST(MissionReplay, TheFirstMissionIsWonByThePlayersOrders) {
  const Played p = Play(SCRIPT_DIR "/mission0_orders.replay");
  ASSERT_EQ(p.battles.size(), 1u);
  const Battle& b = p.battles[0];
  EXPECT_EQ(b.result, BATTLE_VICTORY);
  EXPECT_EQ(b.fired[18], 0) << "the ford was held";
  EXPECT_EQ(b.fired[24], 1) << "and holding it raised the morale";
  EXPECT_EQ(b.fired[10], 1);
  EXPECT_EQ(b.ownLeft, 2);
  EXPECT_EQ(b.enemyLeft, 0);

  ASSERT_EQ(b.commands.size(), 3u) << "a build site, order targets, a special's target";
  const Command& build = b.commands[0];
  EXPECT_EQ(build.screen, SCREEN_BUILD);
  EXPECT_EQ(build.slot, 1);
  EXPECT_EQ(build.result, 1);
  EXPECT_EQ(build.buildType, 0) << "sandbags";
  EXPECT_EQ(build.orders[0], ORDER_BUILD);
  EXPECT_EQ(b.ownSandbagsMost, 3) << "the two of the map and the one built";
  EXPECT_EQ(p.funds, kStartFunds + kMission0Reward - 200) << "the sandbags' price paid";

  const Command& route = b.commands[1];
  EXPECT_EQ(route.screen, SCREEN_TARGET);
  EXPECT_EQ(route.slot, 2);
  EXPECT_EQ(route.result, 1) << "the cancel kept the orders";
  EXPECT_EQ(std::vector<int>(route.orders, route.orders + 4),
            (std::vector<int>{ORDER_MOVE, ORDER_MOVE, ORDER_ATTACK, ORDER_NONE}));
  EXPECT_EQ(route.attackTargetType, TARGET_UNIT);
  EXPECT_EQ(route.attackTargetSide, 2);
  // The river starts at column 17 (x 3400); the party stood at columns 6 and 7.
  EXPECT_GT(b.farthestX[2], 3400.0f) << "unit 2 walked its route to the ford";
  EXPECT_LT(b.commands[2].farthestX, 3000.0f) << "unit 1 stayed on its own bank to build";
  EXPECT_LT(b.farthestX[1], 3400.0f) << "and walked only to the water to fire";

  constexpr int kLance = 0, kLanceCost = 50;
  const Command& special = b.commands[2];
  EXPECT_EQ(special.screen, SCREEN_SPECIAL);
  EXPECT_EQ(special.slot, 1);
  EXPECT_EQ(special.result, 1);
  EXPECT_EQ(special.special, kLance);
  EXPECT_EQ(special.orders[0], ORDER_SPECIAL);
  ASSERT_EQ(b.firings.size(), 1u) << "only the player's special was fired";
  const Firing& f = b.firings[0];
  EXPECT_EQ(f.slot, 1);
  EXPECT_EQ(f.special, kLance);
  EXPECT_EQ(f.targetType, TARGET_UNIT);
  EXPECT_EQ(f.targetSide, 2);
  EXPECT_GE(f.moraleBefore, kLanceCost);
  EXPECT_EQ(f.moraleAfter, f.moraleBefore - kLanceCost) << "its cost paid from the morale";
  EXPECT_LT(f.targetHpAfter, f.targetHpBefore) << "the lance struck the enemy chosen";
}

// After the won first mission the intermission is walked through: a talk,
// a promotion, a development, a training, ten soldiers, two references
// read, a save, a load of that save and the sortie into mission 1.
TEST(MissionReplay, TheIntermissionAfterTheFirstMissionIsWalkedThrough) {
  const Played p = Play(SCRIPT_DIR "/mission0_intermission.replay");
  ASSERT_EQ(p.battles.size(), 1u);
  EXPECT_EQ(p.battles[0].result, BATTLE_VICTORY);
  // The loaded game runs its intermission again, then the story goes on.
  EXPECT_EQ(p.steps,
            (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 8, 9, 10, 100, 101, 102, 103, 104}))
      << ::testing::PrintToString(p.stepFrames);
  ASSERT_TRUE(p.reachedMission1);
  const GameStateRecord& g = p.atMission1;
  EXPECT_EQ(g.speekSeen[0], 1) << "talked";
  EXPECT_EQ(g.speekSeen[3], 0);
  EXPECT_EQ(g.promotionLevel[0], 2) << "promoted once more after the battle's promotion";
  EXPECT_EQ(g.unitType[0], 12);
  EXPECT_EQ(g.developLevel[0], 1) << "developed";
  EXPECT_EQ(g.developFlag[3], 0);
  EXPECT_EQ(g.developFlag[7], 1);
  EXPECT_EQ(g.trainingLevel[0], 1) << "trained";
  EXPECT_EQ(g.trainingFlag[0], 0);
  EXPECT_EQ(g.trainingFlag[24], 1);
  EXPECT_EQ(g.soldiers, 120 + 10) << "replenished";
  EXPECT_EQ(g.funds, kStartFunds + kMission0Reward - 1500 - 500 - 300);
  EXPECT_EQ(g.medals, p.battles[0].medals - 2);
  for (int r = 0; r < REFERENCE_STATUS_COUNT; r++) {
    if (g.referenceAvail[r]) {
      EXPECT_EQ(g.referenceNew[r], 0) << "the sortie marked every available one read " << r;
    }
  }
  EXPECT_EQ(g.referenceAvail[12], 0) << "opened and closed in mission 0";
  EXPECT_EQ(g.mission, 1);
  EXPECT_TRUE(p.saved) << "the save slot was written";
}

// The second mission from a new game: the first one won as in
// mission0_victory.replay, the intermission left by its sortie, and then
// every order given on the map screen. The party takes the neutral hut
// outpost first, then marches along the north edge of the forest and takes
// the fortress.
TEST(MissionReplay, TheSecondMissionIsWonByThePlayersOrders) {
  const Played p = Play(SCRIPT_DIR "/mission1_orders.replay", true);
  ASSERT_EQ(p.battles.size(), 2u);
  EXPECT_EQ(p.battles[0].result, BATTLE_VICTORY);
  const Battle& b = p.battles[1];
  EXPECT_EQ(b.mission, 1);
  EXPECT_EQ(b.result, BATTLE_VICTORY);
  EXPECT_TRUE(SetUpFromItsFiles(b));
  EXPECT_EQ(b.fired[10], 1) << "won by taking the fortress";
  EXPECT_EQ(b.fired[12], 0) << "within the time limit";
  EXPECT_EQ(b.fired[20], 1) << "the completed card";
  constexpr int kFortress = 1, kHut = 3;
  EXPECT_EQ(b.fortSide[kFortress], 1);
  EXPECT_EQ(b.fortSide[kHut], 1) << "the hut outpost was taken on the way";
  EXPECT_GE(b.ownLeft, 1);
  // Then the promotion, and the intermission after it stands when the window closes.
  EXPECT_EQ(p.steps,
            (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 100, 101, 102, 103, 104, 105, 106}))
      << ::testing::PrintToString(p.stepFrames);

  ASSERT_EQ(b.mapOrders.size(), 2u) << "two visits of the map screen";
  const std::vector<int> toTheHut{ORDER_MOVE, ORDER_ATTACK, ORDER_NONE, ORDER_NONE};
  const std::vector<int> toTheFortress{ORDER_MOVE, ORDER_MOVE, ORDER_MOVE, ORDER_ATTACK};
  for (int visit = 0; visit < 2; visit++) {
    ASSERT_EQ(b.mapOrders[visit].size(), 3u) << visit;
    for (const Command& c : b.mapOrders[visit]) {
      EXPECT_EQ(std::vector<int>(c.orders, c.orders + 4), visit == 0 ? toTheHut : toTheFortress)
          << "visit " << visit << " unit " << c.slot;
      EXPECT_EQ(c.attackTargetType, TARGET_FORT);
      EXPECT_EQ(c.attackFort, visit == 0 ? "ft03" : "ft01")
          << "visit " << visit << " unit " << c.slot;
    }
  }
}

}  // namespace

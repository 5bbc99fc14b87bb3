// The battle demo as its program runs it, with the real screens behind the
// battle's hooks, headless in the sample game folder: O takes direct
// control of the first own tank, the player drives it forward and the end
// button gives the battle back to automatic command. Under game-replay, O
// and Escape work whichever loop runs (the demo's own, direct control, a
// cut-in).

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/battle_wiring.h"
#include "app/replay.h"
#include "app/replay_screens.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/battle_panels.h"
#include "battle/core/battle_state.h"
#include "battle/demo/battle_demo.h"
#include "battle/driver/battle_main.h"
#include "battle/units/unit.h"
#include "model/model_handle.h"
#include "shell/input_action.h"
#include "shell/ui/game_startup.h"
#include "tests/battle/support/battle_harness.h"

namespace {

namespace fs = std::filesystem;

std::vector<int> gModes;   // the battle mode at each drawn frame
std::vector<int> gDriven;  // the unit under direct control then, -1 none

void Look() {
  gModes.push_back(BattleState.mode);
  gDriven.push_back(BattleState.mode == MODE_OPERATION ? PendingCommand.operation.index : -1);
}

TEST(BattleDemoWired, TheOKeyDrivesTheFirstOwnTankUntilTheEndButton) {
  const fs::path before = fs::current_path();
  fs::current_path(GAMEDATA_DIR);
  gModes.clear();
  gDriven.clear();
  {
    BattleHooksWire();
    BattleHarness h({.seed = 5, .speed = 1});
    ASSERT_TRUE(
        h.StartScript("0 mouse 400 300 0\n"               // the mouse off the turning edges
                      "5 key down 24\n7 key up 24\n"      // O: take control
                      "10 key down 17\n40 key up 17\n"    // W: forward
                      "100 key down 54\n110 key up 54\n"  // the end button, slid in by then
                      ));
    BattleHooks.miniMapUpdate = Look;
    InputDefaults();
    ModelSystemInit();
    DataTablesLoad();
    BattleDemoWorldMake();
    // No specials meanwhile: their cut-ins would take the scripted keys.
    for (UnitDataRecord& u : UnitData) u.morale = 0;
    const int unit = BattleDemoControlUnit();
    ASSERT_GE(unit, 0);
    const Vec3 start = UnitData[unit].body.pos;
    h.Run(30, [&](int) {
      BattleState.mode = MODE_FREE;  // as the demo's battle-view loop sets it each frame
      int own, enemy;
      BattleDemoTurn(&own, &enemy);
    });
    const Vec3 end = UnitData[unit].body.pos;
    BattleTearDown();
    ModelSystemTerm();
    BattleHooksReset();

    int driven = 0;
    for (size_t f = 0; f < gModes.size(); f++) {
      if (gModes[f] != MODE_OPERATION) continue;
      driven++;
      EXPECT_EQ(gDriven[f], unit) << "frame " << f;
    }
    // From the O key to the end button, then automatic command again.
    EXPECT_GE(driven, 90);
    EXPECT_LE(driven, 110);
    ASSERT_FALSE(gModes.empty());
    EXPECT_EQ(gModes.back(), MODE_FREE);
    const float dx = end.x - start.x, dz = end.z - start.z;
    EXPECT_GT(dx * dx + dz * dz, 50.0f * 50.0f) << "the tank was driven forward";
  }
  fs::current_path(before);
}

// The panels the program's top wires in: the demo's own tanks show in the
// unit list (cards for the two numbered ones, chips for the escorts) and the
// number key 2 opens the order targets of the second.
int gTargeted = -1;
TEST(BattleDemoWired, TheOwnTanksShowInTheUnitListAndANumberKeyPicksOne) {
  const fs::path before = fs::current_path();
  fs::current_path(GAMEDATA_DIR);
  {
    BattleHooksWire();
    gTargeted = -1;
    BattleHooks.target = [](int unit) {
      gTargeted = unit;
      return 0;
    };
    BattleHarness h({.seed = 5, .speed = 1});
    ASSERT_TRUE(h.StartScript("0 mouse 400 300 0\n30 key down 3\n32 key up 3\n"));
    InputDefaults();
    ModelSystemInit();
    DataTablesLoad();
    BattleDemoWorldMake();
    for (UnitDataRecord& u : UnitData) u.morale = 0;  // no cut-ins meanwhile
    int second = -1;
    for (const UnitDataRecord& u : UnitData)
      if (u.state > 0 && u.playerSlot == 2) second = u.index;
    ASSERT_GE(second, 0);
    h.Run(60, [&](int) {
      BattleState.mode = MODE_FREE;
      TapHoldUpdate();  // as the battle loop does after its input step
      int own, enemy;
      BattleDemoTurn(&own, &enemy);
      BattleHooks.unitListDraw();
    });
    int cards = 0, chips = 0;
    for (int r = 0; r < UNIT_COUNT; r++) {
      if (!UnitListPanel.rowUsed[r]) continue;
      (UnitData[r].playerSlot > 0 ? cards : chips)++;
    }
    EXPECT_EQ(cards, 2);
    EXPECT_EQ(chips, 2);
    EXPECT_EQ(gTargeted, second)
        << "the number key opened no order targets for the tank numbered 2";
    EXPECT_NE(MiniMapState.image, -1) << "the minimap has its picture";
    BattleTearDown();
    ModelSystemTerm();
    BattleHooksReset();
  }
  fs::current_path(before);
}

// The demo under game-replay, each battle frame looked at (in every loop):
// with calm sides (quietMorale) no special interrupts the scripted keys.
bool gQuiet = false;
void LookAndCalm() {
  if (gQuiet)
    for (UnitDataRecord& u : UnitData) u.morale = 0;
  Look();
}
int WatchedDemo() {
  BattleHooksWire();
  BattleHooks.miniMapUpdate = LookAndCalm;
  return BattleDemoScreen();
}
constexpr ReplayScreen kWatched[] = {{"battle-demo", WatchedDemo}};

// The exit code of game-replay over the demo with this script; captures
// that never came are named on standard error.
int ReplayDemo(const std::string& script, std::string* err) {
  const fs::path scriptFile = fs::temp_directory_path() / "battle_demo_keys.replay";
  {
    std::FILE* f = std::fopen(scriptFile.c_str(), "wb");
    std::fputs(script.c_str(), f);
    std::fclose(f);
  }
  std::vector<std::string> args = {"game-replay", "--screen", "battle-demo", GAMEDATA_DIR,
                                   scriptFile.string()};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  gModes.clear();
  gDriven.clear();
  testing::internal::CaptureStderr();
  const int code = ReplayMain(static_cast<int>(argv.size()), argv.data(), kWatched);
  *err = testing::internal::GetCapturedStderr();
  fs::remove(scriptFile);
  return code;
}

// O takes direct control and Escape, pressed while it runs its own loop,
// ends the demo there: the capture long after never comes.
TEST(BattleDemoReplay, OTakesControlAndEscapeEndsTheDemoFromDirectControl) {
  gQuiet = true;
  std::string err;
  const int code = ReplayDemo(
      "0 mouse 400 300 0\n5 key down 24\n7 key up 24\n40 key down 1\n42 key up 1\n400 capture never.png\n",
      &err);
  EXPECT_EQ(code, 3) << err;
  EXPECT_NE(err.find("never.png"), std::string::npos) << err;
  int driven = 0;
  for (int m : gModes) driven += m == MODE_OPERATION;
  EXPECT_GE(driven, 25);
  EXPECT_LT(gModes.size(), 60u) << "the demo ran on after Escape";
}

// At full morale the specials play their cut-ins back to back: Escape in
// the middle of one ends the demo at once.
TEST(BattleDemoReplay, EscapeEndsTheDemoInTheMiddleOfACutIn) {
  gQuiet = false;
  std::string err;
  const int code =
      ReplayDemo("0 mouse 400 300 0\n30 key down 1\n32 key up 1\n400 capture never.png\n", &err);
  EXPECT_EQ(code, 3) << err;
  ASSERT_GE(gModes.size(), 30u);
  EXPECT_LT(gModes.size(), 50u) << "the demo ran on after Escape";
  EXPECT_EQ(gModes[29], MODE_CUT_IN) << "Escape came during a cut-in";
}

}  // namespace

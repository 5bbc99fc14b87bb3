// The battle demo as its program runs it, with the real screens behind the
// battle's hooks, headless in the sample game folder: O takes direct
// control of the first own tank, the player drives it forward and the end
// button gives the battle back to automatic command.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "app/battle_wiring.h"
#include "battle/core/battle_hooks.h"
#include "battle/driver/battle_main.h"
#include "battle/core/battle_state.h"
#include "battle/demo/battle_demo.h"
#include "battle/units/unit.h"
#include "model/model_handle.h"
#include "shell/input_action.h"
#include "shell/ui/game_startup.h"
#include "tests/battle/support/battle_harness.h"

namespace {

namespace fs = std::filesystem;

std::vector<int> gModes;  // the battle mode at each drawn frame
std::vector<int> gDriven; // the unit under direct control then, -1 none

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
    ASSERT_TRUE(h.StartScript(
        "0 mouse 400 300 0\n"              // the mouse off the turning edges
        "5 key down 24\n7 key up 24\n"     // O: take control
        "10 key down 17\n40 key up 17\n"   // W: forward
        "100 key down 54\n110 key up 54\n" // the end button, slid in by then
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

}  // namespace

// Every cut-in played whole on the sample game folder's walking tanks and
// data, headless: the sample special weapons of the nine attack types
// fired by a unit, with their voices, joints and animations; each scene
// runs its full length and nothing is missing from the models.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/core/battle_state.h"
#include "battle/core/target_ref.h"
#include "battle/driver/battle_main.h"
#include "battle/specials/special_weapon.h"
#include "battle/units/unit.h"
#include "model/model_handle.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "shell/battle_tables.h"
#include "shell/error_log.h"
#include "shell/input_action.h"
#include "tests/battle/support/battle_world_fixture.h"
#include "tests/battle/support/map_builder.h"

namespace {

namespace fs = std::filesystem;

// Fires each sample special through UnitSpecial on a headless kit with a virtual clock, and
// measures each scene by the kit's frame counter. Set-up enters GAMEDATA_DIR and saves the unit
// and special tables before loading the sample rows into them. It then starts the kit, models and
// battle in that order on a 40 by 40 floor. Tear-down undoes these steps in reverse and restores
// the tables and the working directory.
class SampleSpecialTest : public BattleWorldTest {
 protected:
  void SetUp() override {
    BattleWorldTest::SetUp();
    // The old working directory is kept so tear-down can return to it.
    before_ = fs::current_path();
    fs::current_path(GAMEDATA_DIR);
    units_.assign(UnitStatus, UnitStatus + UNIT_STATUS_COUNT);
    specials_.assign(SpecialStatus, SpecialStatus + SPECIAL_STATUS_COUNT);
    UnitStatusInit();
    SpecialStatusInit();
    InputDefaults();
    KitOptions o;
    o.headless = true;
    o.virtualClock = true;
    KitSetOptions(o);
    // An empty script presses nothing, so every scene runs its full length.
    ScriptDriverStart({});
    ASSERT_EQ(KitStart(), 0);
    ModelSystemInit();
    BattleInitOnce();
    BattleSetUp();
    MapBuilder(40, 4, 40).Floor();
    ErrorLogClear();
  }
  void TearDown() override {
    BattleTearDown();
    ModelSystemTerm();
    KitEnd();
    std::copy(units_.begin(), units_.end(), UnitStatus);
    std::copy(specials_.begin(), specials_.end(), SpecialStatus);
    fs::current_path(before_);
    BattleWorldTest::TearDown();
  }
  fs::path before_;
  std::vector<UnitStatusRecord> units_;
  std::vector<SpecialStatusRecord> specials_;
};

// The units stand 1000 apart along z. For the fight, 161 frames are the walk-in at 5 a frame to
// within 200, followed by the 260-frame strike. Every case also adds the 120-frame pull-back.
TEST_F(SampleSpecialTest, EveryAttackTypePlaysWholeOnTheSampleTanks) {
  struct Case {
    const char* name;
    int special;
    bool atUnit;  // else at a point
    int frames;   // the scene's, then the pull-back's 120
  } cases[] = {
      {"fight", 4, true, 161 + 260}, {"valcan", 5, true, 260}, {"canon", 26, true, 240},
      {"grenade", 7, false, 260},    {"rifle", 20, true, 450}, {"cluster", 2, false, 540},
      {"thunder", 12, true, 540},    {"combo", 23, true, 582}, {"shield", 8, true, 180},
  };
  UnitDataRecord* u = UnitSet(0);
  UnitDataRecord* e = UnitSet(3);
  ASSERT_NE(u, nullptr);
  ASSERT_NE(e, nullptr);
  u->side = 1;
  e->side = 2;
  UnitSetPos(u, 2000, 1000, 2000);
  UnitSetPos(e, 2000, 1000, 3000);
  e->hp = e->hpMax = 1e9f;  // it stands through every strike
  for (const Case& c : cases) {
    u->morale = 100;
    u->special = c.special;
    TargetClear(&u->specialTarget);
    // Point cases aim at (2400, 150, 3500) rather than at the enemy.
    if (c.atUnit) {
      TargetSetUnit(&u->specialTarget, e->index);
    } else {
      TargetSetPos(&u->specialTarget, 2400, 150, 3500);
    }
    const int64_t start = KitFrameCount();
    UnitSpecial(u);
    EXPECT_EQ(KitFrameCount() - start, c.frames + 120) << c.name;
    // Each firing pays its row's morale cost once, from 100.
    EXPECT_EQ(u->morale, 100 - SpecialStatus[c.special].moraleCost) << c.name;
    EXPECT_EQ(LogLines(), std::vector<std::string>{}) << c.name;
    // The log is cleared after the check, so one case's lines cannot fail the next case.
    ErrorLogClear();
    // Both units return to their first spots, standing, with zeroed effect timers, so each case
    // starts as the first one did.
    UnitSetPos(u, 2000, 1000, 2000);
    u->state = UNIT_STAND;
    for (int32_t& t : u->effectTimers) t = 0;
    for (int32_t& t : e->effectTimers) t = 0;
    e->state = UNIT_STAND;
    UnitSetPos(e, 2000, 1000, 3000);
  }
}

}  // namespace

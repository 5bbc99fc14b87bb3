// The battle demo's world in the sample game folder, stepped without
// drawing: the two sides meet and fight, and the same seed plays the same
// battle frame by frame.

#include <gtest/gtest.h>

#include <filesystem>

#include "battle/core/battle_state.h"
#include "battle/demo/battle_demo.h"
#include "battle/driver/battle_main.h"
#include "battle/specials/special_scene.h"
#include "battle/units/unit.h"
#include "model/model_handle.h"
#include "shell/ui/game_startup.h"
#include "tests/battle/support/battle_harness.h"

namespace {

namespace fs = std::filesystem;

std::vector<int> gFirers;  // the units whose special played its scene

void RecordScene(UnitDataRecord* unit) { gFirers.push_back(unit->index); }

struct DemoRun {
  WorldDigest start, end;
  std::vector<uint64_t> hashes;  // one a frame
  int lostHp = 0;                // units of either side that were hit
};

DemoRun PlayDemo(uint32_t seed, int frames) {
  DemoRun run;
  const fs::path before = fs::current_path();
  fs::current_path(GAMEDATA_DIR);
  {
    BattleHarness h({.seed = seed, .speed = 1});
    EXPECT_TRUE(h.StartScript(""));
    ModelSystemInit();
    DataTablesLoad();
    BattleDemoWorldMake();
    run.start = h.Digest();
    h.Run(frames, [&](int) {
      BattleState.mode = MODE_FREE;  // as the demo's battle-view loop sets it each frame
      int own, enemy;
      BattleDemoTurn(&own, &enemy);
      run.hashes.push_back(h.Digest().Hash());
    });
    run.end = h.Digest();
    for (const UnitDataRecord& u : UnitData)
      if (u.state > 0 && u.hp < u.hpMax) run.lostHp++;
    BattleTearDown();
    ModelSystemTerm();
  }
  fs::current_path(before);
  return run;
}

TEST(BattleDemo, TheSidesMeetFightAndPlayTheSameFromTheSameSeed) {
  const DemoRun a = PlayDemo(7, 1300);
  const int fighting =
      a.lostHp + (a.start.UnitsOf(1) + a.start.UnitsOf(2) - a.end.UnitsOf(1) - a.end.UnitsOf(2));
  EXPECT_GT(fighting, 0) << "nobody was hit in 1300 frames:\n" << a.end.Text();
  const DemoRun b = PlayDemo(7, 1300);
  ASSERT_EQ(a.hashes.size(), b.hashes.size());
  for (size_t f = 0; f < a.hashes.size(); f++)
    ASSERT_EQ(a.hashes[f], b.hashes[f]) << "the runs part at frame " << f;
  EXPECT_EQ(DigestDiff(a.end, b.end), "");
}

TEST(BattleDemo, AnAutomaticTankFiresASpecialWithItsScene) {
  // The scenes are recorded instead of played: each would run a few
  // hundred frames of its own.
  gFirers.clear();
  for (auto& scene : SpecialScenes.scene) scene = RecordScene;
  SpecialScenes.after = RecordScene;
  PlayDemo(7, 1500);
  SpecialSceneCallsReset();
  ASSERT_FALSE(gFirers.empty()) << "no special fired in 1500 frames";
}

}  // namespace

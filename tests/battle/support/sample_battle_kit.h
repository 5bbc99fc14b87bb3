// The fixture of the tests that play on the sample game folder (the build's
// gamedata/): the folder is the working folder for the test's length, and
// StartKit brings up the kit on the offscreen driver under a script with the
// tables, a new game's roster and the battle's set-up, as a battle step has
// them. Only for the GL test program, which names the folder (GAMEDATA_DIR).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "battle/driver/battle_main.h"
#include "model/model.h"
#include "platform/draw3d.h"
#include "platform/graphics.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "shell/battle_tables.h"
#include "shell/error_log.h"
#include "shell/game_state.h"
#include "tests/shell/shell_test_support.h"

class SampleBattleKit : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    previous_ = cwd;
    ASSERT_EQ(chdir(GAMEDATA_DIR), 0);
  }
  void TearDown() override {
    if (started_) {
      BattleTearDown();
      BattleInitOnce();
      ModelSystemTerm();
      KitEnd();
    }
    ASSERT_EQ(chdir(previous_.c_str()), 0);
    ReportingTest::TearDown();
  }
  void StartKit(const std::string& script, int64_t frameLimit = 5000) {
    KitOptions o;
    o.noAudio = true;
    KitSetOptions(o);
    DisplaySetMode(800, 600, 32, 60);
    WindowSetMode(1);
    std::string error;
    ASSERT_TRUE(ScriptDriverStartText(script, frameLimit, &error)) << error;
    ASSERT_EQ(KitStart(), 0);
    started_ = true;
    ModelSystemInit();
    for (auto load : {BlockStatusInit, UnitStatusInit, SpecialStatusInit, InfantryStatusInit,
                      ObjectStatusInit, PromotionStatusInit}) {
      ASSERT_EQ(load(), 1);
    }
    GameStateReset();
    BattleInitOnce();
    BattleSetUp();
    CameraSetNearFar(20, 6000);
    ErrorLogClear();
  }
  // A picture written beside the build's game folder, for a person to look at.
  static std::string Picture(const std::string& name) {
    return std::string(GAMEDATA_DIR) + "/../" + name + ".png";
  }

 private:
  std::string previous_;
  bool started_ = false;
};

// The fixture of the battle's tests: the whole battle world reset to its
// start values before each test (as at program start), with the error log
// kept so that a test can read the reports.
#pragma once

#include "battle/driver/battle_main.h"
#include "tests/shell/shell_test_support.h"

class BattleWorldTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    ResetWorld();
  }
  // The world as at program start. The start-up's own reports (a test
  // folder has no weather table) are not the test's.
  static void ResetWorld() {
    BattleInitOnce();
    ErrorLogClear();
  }
  void TearDown() override {
    BattleInitOnce();
    ReportingTest::TearDown();
  }
};

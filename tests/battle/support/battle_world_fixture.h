// The fixture of the battle's tests: the whole battle world reset to its
// start values before each test (as at program start), with the error log
// kept so that a test can read the reports.
#pragma once

#include "battle/battle_main.h"
#include "tests/shell/shell_test_support.h"

class BattleWorldTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    BattleInitOnce();
  }
  void TearDown() override {
    BattleInitOnce();
    ReportingTest::TearDown();
  }
};

// Helpers of the shell's tests: a headless kit run under a script of input
// events, and a fixture that keeps the error log.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/script_driver.h"
#include "shell/config.h"
#include "shell/error_log.h"

// body(frame) runs once a frame between MessageStep and ScreenPresent; an
// event of frame k in the script is seen throughout frame k.
template <typename F>
void RunScriptFrames(const std::string& script, int frames, F body) {
  KitOptions options;
  options.headless = true;
  KitSetOptions(options);
  std::string error;
  ASSERT_TRUE(ScriptDriverStartText(script, frames, &error)) << error;
  ASSERT_EQ(KitStart(), 0);
  for (int f = 0; f < frames && MessageStep() == 0; f++) {
    body(f);
    ScreenPresent();
  }
  KitEnd();
}

// Default settings with the debug display on, so that reports are kept, and
// an empty log; both put back afterwards.
class ReportingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ConfigDefault();
    GameConfig.debugDisplay = 1;
    ErrorLogClear();
  }
  void TearDown() override {
    ErrorLogClear();
    ConfigDefault();
  }
  static std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    for (int i = 0; i < ERROR_LOG_LINES && ErrorLog[i][0]; i++) lines.push_back(ErrorLog[i]);
    return lines;
  }
};

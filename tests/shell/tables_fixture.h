// Fixtures of the data-table tests: CSV files written into a fresh game
// folder the way the game's files are (Shift-JIS, CR LF). Plain literals of
// the tests are Shift-JIS already, like the game's own.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/shell/shell_test_support.h"
#include "tests/support/temp_dir.h"

class TableTest : public ReportingTest {
 protected:
  // Lines into status\<name>, each ended by CR LF.
  void WriteTable(const std::string& name, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    dir_.Write("status/" + name, text);
  }
  void RemoveTable(const std::string& name) {
    std::filesystem::remove(dir_.path() + "/status/" + name);
  }

  TempGameDir dir_;
};

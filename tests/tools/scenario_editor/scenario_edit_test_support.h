// Helpers of the scenario editor's tests: a page record as one line of the
// fields a script carries, a script read back page by page into those
// lines, and the small pictures and sounds the scripts name.
#pragma once

#include <string>
#include <vector>

#include "story/scenario_page.h"
#include "tests/story/story_test_support.h"

// Everything of the page that a script sets and keeps from page to page or
// gives one page (the BGM command, spent by the writer after each page, is
// left out), one field after the other.
std::string PageFields(const ScenarioPage& page);

class ScenarioEditTest : public StoryTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The script at the game path read by the page reader (in editor mode or
  // as the player reads it) to its end: the fields of every page.
  static std::vector<std::string> ReadPages(const char* gamePath, bool editorMode);
};

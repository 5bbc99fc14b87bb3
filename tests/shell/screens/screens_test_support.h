// Helpers of the save, load and settings screens' tests: save files made
// byte by byte the way the format reads (independent of the game's writer),
// states with a distinct value in every saved field, a headless kit in a
// fresh game folder, and what the dialogs showed.
#pragma once

#include <string>
#include <vector>

#include "shell/game_state.h"
#include "tests/shell/ui/ui_test_support.h"
#include "tests/support/temp_dir.h"

// One field: every character followed by a zero byte, then '@'.
std::string SaveFieldBytes(const std::string& text);
std::string SaveBytes(const std::vector<int>& fields);
// The 713 saved values of a state in file order.
std::vector<int> SaveFieldsOf(const GameStateRecord& g);
// Every saved field given a value inside its limits that differs from its
// neighbours' (flags a pattern of 0 and 1), moved by seed; the reference
// flags a pattern of their own.
void StateFillDistinct(GameStateRecord* g, int seed);
// Every field, the unsaved reference flags included.
bool SameState(const GameStateRecord& a, const GameStateRecord& b);

// Key down at frame and up at the next.
std::string Press(int frame, int key);
// count presses, one every gap frames from frame on.
std::string Presses(int frame, int count, int gap, int key);

class ScreenTest : public UiTest {
 protected:
  // The tables the saves and the slot list read, emptied: no promotion,
  // development or training types, no missions' members, no conversations,
  // no reference entries, an empty progress table.
  void SetUp() override;
  // The kit again under the script, with the first-start settings (the
  // debug display on, the fake fonts), the system images made in memory
  // (no frame tiles, so the panels stay cheap to record), pilot icons, no
  // system sounds (each play leaves a log line) and an empty log.
  void Start(const std::string& script, int frameLimit);
  // The single letters drawn so far, in order: what the formatted texts of
  // the dialogs and labels showed, letter by letter.
  static std::string Letters();
  static bool Shown(const std::string& text) { return Letters().find(text) != std::string::npos; }
  // Whole texts drawn in one call (the slot list, the titles, ON and OFF).
  static std::vector<DrawCall> TextCalls(const std::string& text);
  std::string SlotPath(int slot) const;
  void WriteSlot(int slot, const std::vector<int>& fields) const;

  TempGameDir dir_;
};

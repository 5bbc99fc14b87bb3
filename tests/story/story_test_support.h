// Helpers of the story's tests: scripts written into a fresh game folder
// and opened as the player opens them, small pictures and sounds for the
// lines that load files, and the calls the battle view was told of.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/shell/ui/ui_test_support.h"
#include "tests/support/temp_dir.h"

// A script of the given pages: the banner, "scenariostart ", the body
// (lines ended by "\n", Shift-JIS literals), "scenarioend " and the totals
// line, with CR LF line ends.
std::string ScriptText(const std::string& body, bool withEnd = true);
// "\n" to CR LF, nothing else.
std::string CrLf(const std::string& text);

class StoryTest : public UiTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the script at scenario\test.sce, resets the player (both page
  // records zeroed first, so that two runs compare byte for byte) and opens it.
  void Open(const std::string& script);
  // Resets the player and clears the pages' bytes.
  static void Fresh();
  // One PageLoad into the player's page.
  static void Load();

  void WriteImage(const std::string& rel, int w, int h, unsigned int argb = 0xFF808080) const;
  void WriteSound(const std::string& rel, int frames = 2205) const;
  // A short Ogg Vorbis track (BGM).
  void WriteTrack(const std::string& rel) const;
  // The pieces, marks and sound every scene loads, so that none is reported.
  void WriteBaseAssets() const;
  // Restarts the kit under the input script and enters the game folder
  // again (stopping the kit leaves it).
  void Restart(const std::string& input, int frameLimit = 2000);
  // Restarts the kit under the input script, writes the scenario script at
  // scenario\test.sce and plays it: the frames presented.
  int64_t Play(const std::string& script, const std::string& input, int frameLimit = 2000);

  // Calls told to PageBattleViewObserver since SetUp: "name value".
  static std::vector<std::string> BattleCalls();
  static void ClearBattleCalls();

  std::unique_ptr<TempGameDir> dir_;
};

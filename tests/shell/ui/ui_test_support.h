// Helpers of the menu toolkit's tests: a headless kit with a virtual clock
// and the draw recorder on, system images made in memory with the sizes the
// loaders give them, fake font handles, and filters over the recorded calls.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/draw_record.h"
#include "tests/shell/shell_test_support.h"

// Font handles the toolkit hands on to the recorder unchanged.
constexpr int kFontMain = 1601, kFontLarge = 3201, kFontSmall = 1201;

class UiTest : public ReportingTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A w x h image of one colour.
  static int MakeImage(int w, int h, unsigned int argb = 0xFFFFFFFF);
  // Every SystemGraph image made fresh: 32 x 32 letters, 20 x 20 frame and
  // balloon tiles, 32 x 32 number pieces, an 800 x 600 background.
  static void MakeSystemGraph();
  // Every SystemGraph handle -1 (nothing deleted).
  static void ClearSystemGraph();

  // Starts the kit again under the scripted driver (images made before are
  // gone, SystemGraph is cleared).
  static void RestartWithScript(const std::string& script, int frameLimit = -1);

  // Every system sound unloaded, so that each SSEPlay leaves a line in the log.
  static void UnloadSystemSounds();
  // System sound n played so far, counted by those lines.
  static int SoundsPlayed(int n);

  static std::vector<DrawCall> Calls(const std::string& name);
  static std::vector<DrawCall> CallsOf(const std::string& name, int handle);
};

class TempGameDir;
// A w x h BMP of one colour at a path inside the folder (folders made).
void WriteBmp(const TempGameDir& dir, const std::string& relPath, int w, int h,
              unsigned int argb = 0xFF808080);

// "name(a, b, ...)" of a call, for readable comparisons of whole lists.
std::string CallText(const DrawCall& call);

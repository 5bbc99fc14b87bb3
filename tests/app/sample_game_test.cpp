// The game on the sample game folder, plain and packed into archives: the
// logo, the title and a new game that walks the sample progress table to
// the end screen. The modules that wait for the player are fakes; the
// title's own screens and the mission card are real. Both folders must
// give the same walk, the same game state and the same drawing, call for
// call.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_hooks.h"
#include "app/game_main.h"
#include "app/title_screen.h"
#include "platform/draw_record.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "shell/config.h"
#include "shell/game_state.h"
#include "shell/progress_table.h"
#include "tests/app/app_fakes.h"
#include "tests/app/app_script.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct GameWalk {
  int result = -2;
  std::vector<int> steps;
  std::vector<std::string> trace;
  std::vector<DrawCall> calls;
  int funds = 0, mission = -1, unitType0 = -1, level0 = -1;
};

std::string DrawText(const DrawCall& c, int handle);

// Handles differ from kit run to kit run; each stands as the number of
// handles first seen before it.
std::vector<std::string> DrawTexts(const std::vector<DrawCall>& calls) {
  std::map<int, int> order;
  std::vector<std::string> texts;
  for (const DrawCall& c : calls) {
    int handle = -1;
    if (c.handle != -1)
      handle = order.emplace(c.handle, static_cast<int>(order.size())).first->second;
    texts.push_back(DrawText(c, handle));
  }
  return texts;
}

std::string DrawText(const DrawCall& c, int handle) {
  std::ostringstream s;
  s << c.name << " " << handle << " [";
  for (double a : c.args) s << a << " ";
  s << "] " << c.text << " " << c.blendMode << "/" << c.blendParam << " " << c.tint[0] << ","
    << c.tint[1] << "," << c.tint[2] << " " << c.color;
  return s.str();
}

// The folder copied without save\, so that each run is a first start.
void CopyGameFolder(const std::string& from, const std::string& to) {
  for (const fs::directory_entry& e : fs::directory_iterator(from)) {
    if (e.path().filename() == "save") continue;
    fs::copy(e.path(), fs::path(to) / e.path().filename(), fs::copy_options::recursive);
  }
}

std::vector<int>* gSteps = nullptr;

GameWalk RunNewGame(const std::string& folder) {
  GameWalk walk;
  TempGameDir dir;
  CopyGameFolder(folder, dir.path());

  // Through the logo by its time, a key on the title, new game on the menu.
  const int title = kFadeFrames + LOGO_FRAMES + kFadeFrames;
  const int pressKey = title + kFadeFrames + 5;
  std::string script = Keys(pressKey, {KEY_SPACE}) + Keys(pressKey + 6, {KEY_LEFT, KEY_RETURN});

  FakeHooksInstallInteractive();
  gSteps = &walk.steps;
  Fake.onStep = [](int step, int type) {
    gSteps->push_back(step);
    if (type != PROGRESS_TRIAL_END) return;
    // The end screen is shown; the window closes while it stands.
    ScriptEvent close;
    close.frame = KitFrameCount() + kFadeFrames + 20;
    close.kind = ScriptEvent::Close;
    ScriptDriverAdd(close);
  };
  KitOptions o;
  o.headless = true;
  o.noAudio = true;
  KitSetOptions(o);
  std::string error;
  EXPECT_TRUE(ScriptDriverStartText(script, 5000, &error)) << error;
  DrawRecordStart();
  walk.result = GameMain();
  DrawRecordStop();
  walk.calls = DrawRecordCalls();
  DrawRecordClear();
  walk.trace = FakeTrace;
  walk.funds = GameState.funds;
  walk.mission = GameState.mission;
  walk.unitType0 = GameState.unitType[0];
  walk.level0 = GameState.promotionLevel[0];
  GameHooksReset();
  Fake = FakeAnswers{};
  gSteps = nullptr;
  ConfigDefault();
  return walk;
}

bool DrewImageAt(const GameWalk& walk, const char* name, double x, double y) {
  return std::any_of(walk.calls.begin(), walk.calls.end(), [&](const DrawCall& c) {
    return c.name == name && c.handle != -1 && c.args.size() >= 2 && c.args[0] == x &&
           c.args[1] == y;
  });
}

TEST(SampleGame, NewGameWalksToTheEndScreenFromPlainAndPackedFolders) {
  ASSERT_TRUE(fs::exists(GAMEDATA_DIR "/status")) << GAMEDATA_DIR;
  ASSERT_TRUE(fs::exists(GAMEDATA_PACKED_DIR "/status.vrx")) << GAMEDATA_PACKED_DIR;
  for (const fs::directory_entry& e : fs::directory_iterator(GAMEDATA_PACKED_DIR)) {
    ASSERT_FALSE(e.is_directory()) << "packed folder still holds " << e.path();
  }

  GameWalk plain = RunNewGame(GAMEDATA_DIR);
  GameWalk packed = RunNewGame(GAMEDATA_PACKED_DIR);

  EXPECT_EQ(plain.result, 0);
  // No choice was made, so the branch takes route 100, through missions 1
  // and 2, to the end screen.
  std::vector<int> walked{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  for (int s = 100; s <= 115; s++) walked.push_back(s);
  EXPECT_EQ(plain.steps, walked);
  EXPECT_EQ(plain.funds, 5000);
  EXPECT_EQ(plain.mission, 2);
  EXPECT_EQ(plain.level0, 1);     // promoted once
  EXPECT_EQ(plain.unitType0, 5);  // member 0's level-1 unit type
  EXPECT_NE(
      std::find(plain.trace.begin(), plain.trace.end(), "scenario scenario\\script\\op01.sce"),
      plain.trace.end());

  EXPECT_EQ(packed.result, plain.result);
  EXPECT_EQ(packed.steps, plain.steps);
  EXPECT_EQ(packed.trace, plain.trace);
  EXPECT_EQ(packed.funds, plain.funds);
  EXPECT_EQ(packed.unitType0, plain.unitType0);

  // The pictures came out of the archives: the full-screen pictures, the
  // prompt and all five title buttons were drawn with images.
  EXPECT_TRUE(DrewImageAt(packed, "ImageDraw", 0, 0));
  EXPECT_TRUE(DrewImageAt(packed, "ImageDrawRotated", 300, 450));
  for (int x : {100, 180, 260, 340, 420})
    EXPECT_TRUE(DrewImageAt(packed, "ImageDraw", x, 400)) << x;
  std::vector<std::string> plainDraws = DrawTexts(plain.calls),
                           packedDraws = DrawTexts(packed.calls);
  ASSERT_EQ(packedDraws.size(), plainDraws.size());
  for (size_t i = 0; i < plainDraws.size(); i++) {
    ASSERT_EQ(packedDraws[i], plainDraws[i]) << "first difference at call " << i;
  }
}

}  // namespace

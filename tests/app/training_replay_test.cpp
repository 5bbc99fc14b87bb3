// Each lesson of the training menu played from the title under its
// game-replay script (tests/app/tutorial_*.replay), every module real:
// the title, the menu, the tutorial battle with its scripts played by the
// scenario player, and the way back to the title. Each lesson must end
// with its last script and the result 1.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/battle_wiring.h"
#include "app/game_hooks.h"
#include "app/game_main.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/battle_state.h"
#include "battle_ui/training/tutorial_frame.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "shell/config.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct Lesson {
  std::vector<std::string> scripts;  // played, in order
  int64_t endedAt = -1;              // the frame of the last script
  int result = -1;
  int64_t frames = 0;
};

Lesson* gLesson = nullptr;
int (*gRealScenario)(const char*) = nullptr;

int WatchedScenario(const char* path) {
  gLesson->scripts.push_back(path);
  gLesson->endedAt = KitFrameCount();
  return gRealScenario(path);
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

Lesson Play(const std::string& name) {
  Lesson lesson;
  gLesson = &lesson;
  TempGameDir dir;
  for (const fs::directory_entry& e : fs::directory_iterator(GAMEDATA_DIR)) {
    if (e.path().filename() == "save") continue;
    fs::copy(e.path(), fs::path(dir.path()) / e.path().filename(), fs::copy_options::recursive);
  }
  GameHooksReset();
  GameHooks.battleInitOnce = [] {
    BattleInitWired();
    gRealScenario = BattleHooks.scenario;
    BattleHooks.scenario = WatchedScenario;
  };
  KitOptions o;
  o.headless = true;
  o.noAudio = true;
  KitSetOptions(o);
  std::string error;
  const std::string script = ReadText(std::string(SCRIPT_DIR) + "/tutorial_" + name + ".replay");
  EXPECT_FALSE(script.empty()) << name;
  EXPECT_TRUE(ScriptDriverStartText(script, -1, &error)) << error;
  EXPECT_EQ(GameMain(), 0);
  lesson.result = BattleState.result;
  lesson.frames = KitFrameCount();
  GameHooksReset();
  ConfigDefault();
  gLesson = nullptr;
  return lesson;
}

class TrainingReplay : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(TrainingReplay, TheLessonIsFinishedWithItsLastScript) {
  const Lesson l = Play(GetParam().first);
  ASSERT_FALSE(l.scripts.empty());
  EXPECT_EQ(l.scripts.back(), std::string("scenario\\script\\t\\") + GetParam().second + ".sce")
      << ::testing::PrintToString(l.scripts);
  EXPECT_EQ(l.result, 1);
  EXPECT_EQ(BattleState.tutorial, 1) << "the result is the tutorial's";
  std::printf("%s: last script at frame %lld of %lld\n", GetParam().first,
              static_cast<long long>(l.endedAt), static_cast<long long>(l.frames));
}

INSTANTIATE_TEST_SUITE_P(
    Lessons, TrainingReplay,
    ::testing::Values(std::make_pair("basic", "t0112"), std::make_pair("fort", "t0219"),
                      std::make_pair("build", "t0311"), std::make_pair("operation", "t0408"),
                      std::make_pair("tactics", "t0515"), std::make_pair("keyboard", "t0602")),
    [](const auto& info) { return std::string(info.param.first); });

}  // namespace

// game-tools: its command line (help, unknown names, misuse), each tool
// reached through the title's dispatch after the game's start-up, and a
// batch converter run in a folder without sources.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/game_hooks.h"
#include "app/tool_command.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "shell/config.h"
#include "tests/app/app_fakes.h"
#include "tests/support/temp_dir.h"

namespace {

int ToolsRun(std::vector<std::string> args, std::string* out = nullptr,
             std::string* err = nullptr) {
  args.insert(args.begin(), "game-tools");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int r = ToolsMain(static_cast<int>(argv.size()), argv.data());
  std::string o = testing::internal::GetCapturedStdout(),
              e = testing::internal::GetCapturedStderr();
  if (out) *out = o;
  if (err) *err = e;
  return r;
}

class GameTools : public ::testing::Test {
 protected:
  void TearDown() override {
    GameHooksReset();
    Fake = FakeAnswers{};
    KitEnd();
    ConfigDefault();
  }
};

TEST_F(GameTools, HelpListsTheSixTools) {
  std::string out;
  EXPECT_EQ(ToolsRun({"--help"}, &out), 0);
  for (const char* name : {"map-editor", "text-convert", "scenario-edit", "scenario-test",
                           "book-convert", "voice-assign"}) {
    EXPECT_NE(out.find(std::string("  ") + name + " "), std::string::npos) << name;
  }
}

struct MisuseCase {
  std::vector<std::string> args;
  const char* says;
};

TEST_F(GameTools, MisuseExitsWithTwoAndSaysWhy) {
  const MisuseCase cases[] = {
      {{"map-edit"}, "no tool named map-edit"},
      {{}, "name a tool"},
      {{"--batch", "map-editor"}, "--batch is for the converters, not map-editor"},
      {{"--fast", "text-convert"}, "unknown option --fast"},
      {{"text-convert", "book-convert"}, "one tool at a time: book-convert"},
      {{"--data", "/no/such/folder", "text-convert"}, "cannot enter /no/such/folder"},
  };
  for (const MisuseCase& c : cases) {
    SCOPED_TRACE(c.says);
    std::string err;
    EXPECT_EQ(ToolsRun(c.args, nullptr, &err), 2);
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
  }
}

TEST_F(GameTools, EachToolRunsOnceAfterTheStartUpAndTheProgramEnds) {
  const std::pair<const char*, const char*> expected[] = {
      {"map-editor", "map edit"},         {"text-convert", "text convert"},
      {"scenario-edit", "scenario edit"}, {"scenario-test", "scenario test"},
      {"book-convert", "book convert"},   {"voice-assign", "voice add"},
  };
  for (const auto& [name, trace] : expected) {
    SCOPED_TRACE(name);
    TempGameDir dir;
    FakeHooksInstall();
    KitOptions o;
    o.headless = true;
    o.virtualClock = true;
    o.noAudio = true;
    KitSetOptions(o);
    const ToolEntry* tool = ToolFind(name);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(ToolRun(*tool), 0);
    EXPECT_FALSE(KitIsStarted());
    // The start-up as the game runs it, then the tool alone: no title, no step.
    ASSERT_GE(FakeTrace.size(), 4u);
    EXPECT_EQ(FakeTrace[0], "battle init");
    EXPECT_EQ(FakeTrace.back(), trace);
    EXPECT_EQ(std::count(FakeTrace.begin(), FakeTrace.end(), std::string(trace)), 1);
    EXPECT_TRUE(dir.Exists("save/saveconfig.dat"));
  }
}

TEST_F(GameTools, ABatchConverterInAFolderWithoutSourcesEndsInOrder) {
  TempGameDir dir;
  TempGameDir elsewhere;  // entered last: --data must take the run back to dir
  std::string out, err;
  EXPECT_EQ(ToolsRun({"--batch", "--data", dir.path(), "text-convert"}, &out, &err), 0) << err;
  EXPECT_TRUE(dir.Exists("save/saveconfig.dat"));
  EXPECT_FALSE(KitIsStarted());
}

}  // namespace

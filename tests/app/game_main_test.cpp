// The whole program headless in a small game folder, the module calls
// replaced by fakes: the start-up's settings file and its failure, the
// title's dispatch through new game, load, training and end, and a window
// closed at any point ending the program cleanly.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "app/game_hooks.h"
#include "app/game_main.h"
#include "app/title_screen.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "shell/config.h"
#include "shell/config_file.h"
#include "shell/progress_table.h"
#include "shell/ui/system_graph.h"
#include "tests/app/app_fakes.h"
#include "tests/app/app_script.h"
#include "tests/support/temp_dir.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

class GameRun : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeHooksInstall();
    dir_.Write("status/gameprogress.csv", "0,初期設定,100,20,3\n1,戦闘\n2,セーブ\n3,体験版終了\n");
  }
  void TearDown() override {
    GameHooksReset();
    Fake = FakeAnswers{};
    KitEnd();  // only drops the options when the kit did not start
    ConfigDefault();
  }

  static void Options(bool failStart) {
    KitOptions o;
    o.headless = true;
    o.noAudio = true;
    o.failStart = failStart;
    KitSetOptions(o);
  }

  TempGameDir dir_;
};

TEST_F(GameRun, FirstStartWritesTheSettingsBeforeTheWindowOpens) {
  ProgressTable[0].type = 99;
  SystemGraph.title[0] = 12345;
  Options(true);
  EXPECT_EQ(GameMain(), -1);
  // The window never opened, yet the file is there, with the defaults.
  ASSERT_TRUE(dir_.Exists("save/saveconfig.dat"));
  std::vector<std::string> lines = Lines(dir_.Read("save/saveconfig.dat"));
  ASSERT_EQ(lines.size(), static_cast<size_t>(CONFIG_FILE_LINES));
  EXPECT_EQ(lines[0], "1");   // window
  EXPECT_EQ(lines[2], "30");  // BGM volume
  // Nothing after the failed start ran: no tables, images or modules.
  EXPECT_EQ(KitIsStarted(), 0);
  EXPECT_EQ(ProgressTable[0].type, 99);
  EXPECT_EQ(SystemGraph.title[0], 12345);
  EXPECT_TRUE(FakeTrace.empty());
  ProgressTable[0] = ProgressStep{};
  SystemGraph.title[0] = -1;
}

TEST_F(GameRun, StartUpReadsTheSettingsAndWritesThemBack) {
  std::string text;
  Options(true);
  ASSERT_EQ(GameMain(), -1);  // a first file from the defaults
  std::vector<std::string> lines = Lines(dir_.Read("save/saveconfig.dat"));
  lines[0] = "0";   // full screen
  lines[2] = "7";   // BGM volume
  lines[3] = "99";  // SE volume past its maximum
  for (const std::string& l : lines) text += l + "\r\n";
  dir_.Write("save/saveconfig.dat", text);
  ConfigDefault();
  Options(true);
  ASSERT_EQ(GameMain(), -1);
  EXPECT_EQ(GameConfig.windowMode, 0);
  lines = Lines(dir_.Read("save/saveconfig.dat"));
  ASSERT_EQ(lines.size(), static_cast<size_t>(CONFIG_FILE_LINES));
  EXPECT_EQ(lines[0], "0");
  EXPECT_EQ(lines[2], "7");
  EXPECT_EQ(lines[3], "50");  // held within its range and written so
}

// Scripts one title after another: the title fades in, the press-key
// screen takes a key, the menu takes the keys given (the last one decides),
// and the title fades out. Module calls cost no frames.
struct TitleScript {
  std::string text;
  int frame =
      kFadeFrames + LOGO_FRAMES + kFadeFrames;  // the first title, after the logo ran its time

  void Title(std::initializer_list<int> menuKeys) {
    const int pressKey = frame + kFadeFrames + 5;
    text += Keys(pressKey, {KEY_SPACE});
    const int menu = pressKey + 1 + 5;
    text += Keys(menu, menuKeys);
    const int decided = menu + 6 * (static_cast<int>(menuKeys.size()) - 1);
    frame = decided + 1 + kFadeFrames;
  }
};

TEST_F(GameRun, TitleDispatchesEveryChoice) {
  TitleScript s;
  s.Title({KEY_RIGHT, KEY_RETURN});                                   // load, but nothing is loaded
  s.Title({KEY_LEFT, KEY_RETURN});                                    // new game
  s.Title({KEY_RIGHT, KEY_RETURN});                                   // load step 1
  s.Title({KEY_RIGHT, KEY_RIGHT, KEY_RETURN});                        // training
  s.Title({KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RETURN});  // end
  Options(false);
  std::string error;
  ASSERT_TRUE(ScriptDriverStartText(s.text, s.frame + 100, &error)) << error;
  Fake.load = {0, 1};
  Fake.loadedStep = 1;
  EXPECT_EQ(GameMain(), 0);
  EXPECT_EQ(KitIsStarted(), 0);
  const std::string save = "confirm セーブしますか？ 1";
  const std::vector<std::string> walkFromOne = {"step 1 type 1",  "battle", "step 2 type 6", save,
                                                "step 3 type 13", "end"};
  std::vector<std::string> expected = {"battle init", "scenario reset", "backlog clear",
                                       "load funds=0", "step 0 type 9"};
  expected.insert(expected.end(), walkFromOne.begin(), walkFromOne.end());
  // Every title starts from a new game: the funds of the last walk are gone.
  expected.push_back("load funds=0");
  expected.insert(expected.end(), walkFromOne.begin(), walkFromOne.end());
  expected.push_back("training");
  expected.push_back("end");
  EXPECT_EQ(FakeTrace, expected);
}

struct CloseCase {
  const char* name;
  int closeAt;    // frame of the close, or -1: while step 1 runs
  size_t traced;  // calls traced by then
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

constexpr int kFirstTitle = 2 * kFadeFrames + LOGO_FRAMES;

const CloseCase kCloseCases[] = {
    {"DuringTheLogo", 50, 3},
    {"DuringTheLogosFadeOut", kFadeFrames + LOGO_FRAMES + 10, 3},
    {"DuringTheTitlesFadeIn", kFirstTitle + 10, 3},
    {"DuringThePressKeyScreen", kFirstTitle + kFadeFrames + 3, 3},
    {"DuringTheMenu", kFirstTitle + kFadeFrames + 8, 3},
    {"DuringAStep", -1, 6},
};

class GameClose : public GameRun, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(GameClose, EndsTheProgramCleanly) {
  const CloseCase& c = GetParam();
  TitleScript s;
  s.Title({KEY_LEFT, KEY_RETURN});
  if (c.closeAt >= 0) s.text += std::to_string(c.closeAt) + " close\n";
  Fake.onStep = [](int step, int) {
    if (step != 1) return;
    ScriptEvent close;
    close.frame = KitFrameCount();
    close.kind = ScriptEvent::Close;
    ScriptDriverAdd(close);
  };
  Options(false);
  std::string error;
  ASSERT_TRUE(ScriptDriverStartText(s.text, s.frame + 2000, &error)) << error;
  EXPECT_EQ(GameMain(), 0);
  EXPECT_EQ(KitIsStarted(), 0);
  // The three start-up calls; a step that sees the close runs out, and nothing follows it.
  ASSERT_EQ(FakeTrace.size(), c.traced) << ::testing::PrintToString(FakeTrace);
  if (c.closeAt < 0) {
    EXPECT_EQ(FakeTrace.back(), "battle");
  }
}

INSTANTIATE_TEST_SUITE_P(App, GameClose, ::testing::ValuesIn(kCloseCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

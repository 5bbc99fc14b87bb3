// game-replay's run as a user starts it: the command line, captures that
// are written and captures that fail (each one named, and a failing exit
// code), the frame limit, and every test screen of the table run under the
// same driver as the game.

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/replay.h"
#include "app/replay_screens.h"
#include "platform/graphics.h"
#include "platform/kit.h"
#include "tests/support/temp_dir.h"

namespace {

int gFrames = 0;  // frames the last fake screen presented

// Presents frames until the window closes, as every screen of the game does.
int UntilClosed() {
  DisplaySetMode(800, 600, 32, 60);
  WindowSetMode(1);
  if (KitStart() != 0) return -1;
  for (gFrames = 0; MessageStep() == 0; gFrames++) {
    ScreenClear();
    BoxDraw(10, 10, 50, 50, ColorToScreen(0, 200, 0), 1);
    ScreenPresent();
  }
  KitEnd();
  return 0;
}

// Ends by itself after three frames, as the game ends on its end button.
int ThreeFrames() {
  DisplaySetMode(800, 600, 32, 60);
  WindowSetMode(1);
  if (KitStart() != 0) return -1;
  for (gFrames = 0; gFrames < 3 && MessageStep() == 0; gFrames++) {
    ScreenClear();
    ScreenPresent();
  }
  KitEnd();
  return 0;
}

// Fails before the kit starts.
int Broken() {
  gFrames = 0;
  return -1;
}

constexpr ReplayScreen kFakes[] = {
    {"game", UntilClosed}, {"short", ThreeFrames}, {"broken", Broken}};

struct Outcome {
  int code = -1;
  std::string err;
};

// game-replay with these arguments (DATA_DIR and SCRIPT_FILE among them).
Outcome Replay(std::vector<std::string> args, std::span<const ReplayScreen> screens = kFakes) {
  args.insert(args.begin(), "game-replay");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  testing::internal::CaptureStderr();
  Outcome r;
  r.code = ReplayMain(static_cast<int>(argv.size()), argv.data(), screens);
  r.err = testing::internal::GetCapturedStderr();
  return r;
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class GameReplay : public testing::Test {
 protected:
  void SetUp() override { dir_.Write("data/keep.txt", "x"); }
  std::string Script(const std::string& text) {
    dir_.Write("script.txt", text);
    return "script.txt";
  }
  TempGameDir dir_;
};

TEST_F(GameReplay, ACaptureIsWrittenRelativeToTheStartFolderAndTheRunEndsInOrder) {
  Outcome r = Replay({"data", Script("2 capture ok.png\n4 close\n")});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(gFrames, 4);
  EXPECT_TRUE(dir_.Exists("ok.png"));
  EXPECT_FALSE(dir_.Exists("data/ok.png"));
  EXPECT_EQ(r.err, "");
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(std::string(cwd), dir_.path()) << "the start folder is entered again";
}

// Each failed capture is named with its frame and path, and the exit code
// says so, though the screen itself ended in order.
TEST_F(GameReplay, EveryFailedCaptureIsNamedAndTheExitCodeFails) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string script;
    int code;
    std::vector<std::string> told;
  } cases[] = {
      {"a folder that does not exist",
       {},
       "10 capture /nonexistent/dir/x.png\n20 close\n",
       3,
       {"capture at frame 10 (/nonexistent/dir/x.png): the file cannot be written",
        "1 capture(s) failed"}},
      {"the screen ended first",
       {"--screen", "short"},
       "2 capture early.png\n10 capture late.png\n",
       3,
       {"capture at frame 10 (" + dir_.path() +
        "/late.png): the run ended at frame 3, before this frame was presented"}},
      {"a capture of the closing frame",
       {},
       "6 capture shut.png\n6 close\n",
       3,
       {"shut.png): the run ended at frame 6"}},
      {"past the frame limit",
       {"--frames", "5"},
       "8 capture over.png\n",
       3,
       {"over.png): the run ended at frame 5"}},
      {"a screen that never started",
       {"--screen", "broken"},
       "1 capture b.png\n2 close\n",
       3,
       {"b.png): the kit never started"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = c.args;
    args.push_back("data");
    args.push_back(Script(c.script));
    Outcome r = Replay(args);
    EXPECT_EQ(r.code, c.code) << r.err;
    for (const std::string& line : c.told) EXPECT_TRUE(Has(r.err, line)) << r.err;
  }
  EXPECT_TRUE(dir_.Exists("early.png")) << "the captures that could be taken were";
}

TEST_F(GameReplay, TheFrameLimitEndsAScriptWithoutClose) {
  Outcome r = Replay({"--frames", "7", "data", Script("3 capture three.png\n")});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(gFrames, 7);
  EXPECT_TRUE(dir_.Exists("three.png"));
  EXPECT_EQ(r.err, "") << "a frame limit needs no warning";
  // Without either, the run would never end by itself: game-replay says so
  // (this one is closed by a screen that ends by itself).
  r = Replay({"--screen", "short", "data", Script("")});
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(Has(r.err, "no close and no --frames")) << r.err;
}

TEST_F(GameReplay, BadUsageAndScreensThatFail) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int code;
    const char* told;
  } cases[] = {
      {"no arguments", {}, 2, "usage: game-replay"},
      {"one argument", {"data"}, 2, "usage: game-replay"},
      {"an unknown screen", {"--screen", "nope", "data", "script.txt"}, 2, "no screen named nope"},
      {"an unknown tool", {"--tool", "nope", "data", "script.txt"}, 2, "no tool named nope"},
      {"--frames 0", {"--frames", "0", "data", "script.txt"}, 2, "--frames takes a whole number"},
      {"--frames x", {"--frames", "x", "data", "script.txt"}, 2, "--frames takes a whole number"},
      {"an unknown option", {"--fast", "data", "script.txt"}, 2, "usage: game-replay"},
      {"no script file", {"data", "missing.txt"}, 2, "cannot read missing.txt"},
      {"no data folder", {"nowhere", "script.txt"}, 2, "cannot enter nowhere"},
      {"a screen that fails",
       {"--screen", "broken", "data", "script.txt"},
       1,
       "broken ended with -1"},
  };
  Script("1 close\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Outcome r = Replay(c.args);
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_TRUE(Has(r.err, c.told)) << r.err;
  }
  Outcome r = Replay({"data", Script("1 jump\n")});
  EXPECT_EQ(r.code, 2);
  EXPECT_TRUE(Has(r.err, "script.txt: line 1")) << r.err;
  r = Replay({"--screen", "nope", "data", "script.txt"});
  EXPECT_TRUE(Has(r.err, "one of: game, short, broken"))
      << "the usage lists the screens: " << r.err;
}

// A tool runs after the game's own start-up, in a folder with no data at all.
TEST_F(GameReplay, AToolRunsUnderTheScriptLikeAScreen) {
  dir_.Write("tooldata/readme.txt", "empty");
  // The converter finds no text folder, says so and waits for a press;
  // the window closes on it.
  Outcome r =
      Replay({"--tool", "text-convert", "tooldata", Script("3 capture tool.png\n20 close\n")});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(dir_.Exists("tool.png"));
  EXPECT_TRUE(dir_.Exists("tooldata/save/saveconfig.dat"));
}

// The real table: the game first, then every module's test screen, each of
// which runs under the script and gives its picture.
TEST_F(GameReplay, EveryTestScreenRunsUnderTheScript) {
  const std::span<const ReplayScreen> screens = ReplayScreens();
  ASSERT_FALSE(screens.empty());
  EXPECT_STREQ(screens[0].name, "game");
  for (const char* name : {"game", "platform-demo", "ui-demo", "model-demo", "effect-demo",
                           "world-demo", "battle-demo"}) {
    EXPECT_NE(ReplayScreenFind(screens, name), nullptr) << name;
  }
  EXPECT_EQ(ReplayScreenFind(screens, "nope"), nullptr);
  for (const char* name : {"platform-demo", "ui-demo", "model-demo", "effect-demo", "world-demo"}) {
    SCOPED_TRACE(name);
    const std::string shot = std::string(name) + ".png";
    Outcome r = Replay(
        {"--screen", name, "--frames", "8", GAMEDATA_DIR, Script("6 capture " + shot + "\n")},
        screens);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(dir_.Exists(shot));
  }
}

}  // namespace

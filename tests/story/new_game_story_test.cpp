// A new game from the title on the sample game folder with the real
// scenario player: the first story scene plays with its faces, balloons,
// choice and music, the answer taken is stored, the progress loop goes on to
// the next step, and the branch later plays the scene the answer chose.
// The other screens that wait for the player are the app tests' fakes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/game_hooks.h"
#include "app/game_main.h"
#include "app/title_screen.h"
#include "platform/draw_record.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "shell/bgm_sound.h"
#include "shell/config.h"
#include "shell/game_state.h"
#include "shell/progress_table.h"
#include "story/page_battle_view.h"
#include "story/page_reader.h"
#include "story/scenario_player.h"
#include "tests/app/app_fakes.h"
#include "tests/app/app_script.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct Seen {
  std::vector<int> steps;
  std::set<std::string> bgm;  // BGM playing while pages were read
  std::set<int> windowTypes;  // of the pages read in the first scene
  int facesAtOnce = 0;        // most faces loaded on one page of the first scene
  int choiceAfterScene = -2;  // GameState.choice[0] when the next step began
  int moraleAfterScene = -1;  // member 0's morale then
} gSeen;

// Told of every page the reader reads (through the battle-view seam).
void OnBattleCall(const char* call, int mode) {
  if (std::string(call) != "CameraActionRun" || mode != CAMERA_ACTION_START) return;
  if (BgmName[0]) gSeen.bgm.insert(BgmName);
  if (gSeen.steps.empty() || gSeen.steps.back() != 3) return;
  gSeen.windowTypes.insert(ScenarioCurrentPage.windowType);
  int faces = 0;
  for (const PageFace& f : ScenarioCurrentPage.face) faces += f.image != -1 ? 1 : 0;
  gSeen.facesAtOnce = std::max(gSeen.facesAtOnce, faces);
}

void CopyGameFolder(const std::string& from, const std::string& to) {
  for (const fs::directory_entry& e : fs::directory_iterator(from)) {
    if (e.path().filename() == "save") continue;
    fs::copy(e.path(), fs::path(to) / e.path().filename(), fs::copy_options::recursive);
  }
}

TEST(NewGameStory, TheFirstSceneIsPlayedAndTheLoopGoesOn) {
  ASSERT_TRUE(fs::exists(GAMEDATA_DIR "/scenario/script/op01.sce")) << GAMEDATA_DIR;
  TempGameDir dir;
  CopyGameFolder(GAMEDATA_DIR, dir.path());

  // Through the logo, a key on the title, new game; then over and over two
  // downs and a decide: the downs pick the last answer of a choice, the
  // decides complete and turn the pages (and close the morale window).
  const int title = kFadeFrames + LOGO_FRAMES + kFadeFrames;
  const int pressKey = title + kFadeFrames + 5;
  std::string script = Keys(pressKey, {KEY_SPACE}) + Keys(pressKey + 6, {KEY_LEFT, KEY_RETURN});
  for (int f = pressKey + 60; f < 6000; f += 24)
    script += Keys(f, {KEY_DOWN, KEY_DOWN, KEY_RETURN});

  gSeen = Seen{};
  FakeHooksInstallInteractive();
  GameHooks.scenario = Scenario;
  PageBattleViewObserver = OnBattleCall;
  Fake.onStep = [](int step, int type) {
    gSeen.steps.push_back(step);
    if (step == 4) {
      gSeen.choiceAfterScene = GameState.choice[0];
      gSeen.moraleAfterScene = GameState.morale[0];
    }
    if (type != PROGRESS_TO_TITLE) return;
    ScriptEvent close;
    close.frame = KitFrameCount() + 10;
    close.kind = ScriptEvent::Close;
    ScriptDriverAdd(close);
  };
  KitOptions o;
  o.headless = true;
  o.noAudio = true;
  KitSetOptions(o);
  std::string error;
  ASSERT_TRUE(ScriptDriverStartText(script, 8000, &error)) << error;
  DrawRecordStart();
  const int result = GameMain();
  DrawRecordStop();
  // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): DrawRecordClear empties it.
  const std::vector<DrawCall> calls = DrawRecordCalls();
  DrawRecordClear();
  GameHooksReset();
  Fake = FakeAnswers{};
  PageBattleViewObserver = nullptr;
  ConfigDefault();

  EXPECT_EQ(result, 0);
  // The second answer of op01 leads the branch to step 200 (route B).
  EXPECT_EQ(gSeen.steps, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 200, 201}));
  EXPECT_EQ(gSeen.choiceAfterScene, 1);
  EXPECT_EQ(gSeen.moraleAfterScene, 10);
  EXPECT_TRUE(gSeen.bgm.count("bgm\\story01.ogg"));
  EXPECT_TRUE(gSeen.bgm.count("bgm\\story02.ogg")) << "route B was played";
  EXPECT_EQ(gSeen.windowTypes,
            (std::set<int>{WINDOW_BAND, WINDOW_BALLOON, WINDOW_ANGER, WINDOW_THOUGHT}));
  EXPECT_GE(gSeen.facesAtOnce, 3);

  // Faces were drawn turned and mirrored; balloon pieces and the choice's
  // framed answers (400 wide, centred) were drawn.
  bool mirroredFace = false, answers = false;
  int pieces = 0;
  for (const DrawCall& c : calls) {
    if (c.name == "ImageDrawRotatedF" && c.args.size() == 6 && c.args[5] == 1) mirroredFace = true;
    if (c.name == "ImageDrawPart" && c.handle != -1) pieces++;
    if (c.name == "BoxDraw" && c.args.size() == 5 && c.args[0] == 200 && c.args[2] == 600 &&
        c.args[4] == 0)
      answers = true;
  }
  EXPECT_TRUE(mirroredFace);
  EXPECT_GT(pieces, 100);
  EXPECT_TRUE(answers);
}

}  // namespace

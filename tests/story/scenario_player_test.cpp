// The scenario player under scripted input, counted in presented frames: a
// decide press completes a page and the next one goes on, autoclick pages
// ignore the player, auto mode waits the auto wait, CTRL fast-forwards only
// while the window is shown, a script that does not open draws nothing;
// the morale window, the backlog's voice and the in-scene menu.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "platform/sound.h"
#include "shell/battle_tables.h"
#include "shell/bgm_sound.h"
#include "shell/config.h"
#include "shell/game_state.h"
#include "story/backlog.h"
#include "story/page_draw.h"
#include "story/page_reader.h"
#include "story/scenario_player.h"
#include "tests/story/story_test_support.h"

namespace {

// The key held for two frames from `frame`.
std::string Press(int frame, int key) {
  return std::to_string(frame) + " key down " + std::to_string(key) + "\n" +
         std::to_string(frame + 2) + " key up " + std::to_string(key) + "\n";
}

std::string Hold(int from, int to, int key) {
  return std::to_string(from) + " key down " + std::to_string(key) + "\n" + std::to_string(to) +
         " key up " + std::to_string(key) + "\n";
}

class Player : public StoryTest {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    WriteBaseAssets();
    UnloadSystemSounds();
    BacklogClear();
  }
  void TearDown() override {
    StopBgmNow();
    StoryTest::TearDown();
  }
  // Pages of one text each, then a closing page without a window.
  static std::string Pages(const std::vector<std::string>& mains,
                           const std::string& pageOneExtra = "") {
    std::string body = "next page:1\n";
    for (size_t i = 0; i < mains.size(); i++) {
      body += "main " + mains[i] + "\n";
      if (i == 0) body += pageOneExtra;
      body += "next page:" + std::to_string(i + 2) + "\n";
    }
    return ScriptText(body + "next page:" + std::to_string(mains.size() + 2) + "\n");
  }
};

TEST_F(Player, TheFirstDecideCompletesAPageTheSecondGoesOn) {
  GameConfig.messageSpeed = 0;  // a letter every 10 frames: five letters take 50
  const std::string input =
      Press(5, KEY_RETURN) + Press(11, KEY_RETURN) + Press(17, KEY_RETURN) + Press(23, KEY_RETURN);
  EXPECT_EQ(Play(Pages({"あいうえお", "かきくけこ"}), input), 23);
  EXPECT_TRUE(ScenarioReader.ended);
  EXPECT_EQ(ScenarioPlayState.pageIndex, 3);
  EXPECT_EQ(ScenarioPlayState.backlogNewest, 1);
  EXPECT_EQ(LogLines(), std::vector<std::string>{});
  // Everything the scene held is released; the script is closed.
  EXPECT_EQ(ScenarioReader.script, 0);
  EXPECT_EQ(ScenarioReader.windowImage[0], -1);
  EXPECT_EQ(ScenarioReader.baseSound, -1);
}

TEST_F(Player, AnAutoclickPageIgnoresThePlayerUntilItsFrames) {
  GameConfig.messageSpeed = 10;
  const std::string presses = Press(10, KEY_RETURN) + Press(50, KEY_RETURN) +
                              Press(100, KEY_RETURN) + Press(115, KEY_SPACE);
  // A finished page goes on in the frame its counter reaches 120.
  EXPECT_EQ(Play(Pages({"abc"}, "autoclick 120\n"), presses), 119);
  EXPECT_TRUE(ScenarioPlayState.windowShown) << "the window key is not read on autoclick pages";
  // One still revealing its text is completed then and goes on in the next frame.
  GameConfig.messageSpeed = 0;
  EXPECT_EQ(Play(Pages({"abcdefghijklmnopqrst"}, "autoclick 120\n"), presses), 120);
}

TEST_F(Player, AutoModeWaitsTheAutoWaitOnFinishedPages) {
  GameConfig.messageSpeed = 10;  // a letter a frame: three letters are shown whole by frame 3
  GameConfig.autoWait = 0;
  EXPECT_EQ(Play(Pages({"abc"}), Press(0, KEY_LSHIFT)), 4)
      << "auto wait 0: the first finished frame";
  GameConfig.autoWait = 1;
  EXPECT_EQ(Play(Pages({"abc"}), Press(0, KEY_LSHIFT)), 4 + 59);
}

TEST_F(Player, CtrlFastForwardsOnlyWhileTheWindowIsShown) {
  GameConfig.messageSpeed = 10;
  // Shown: every third frame a page goes on (each is shown whole by then).
  EXPECT_EQ(Play(Pages({"a", "b", "c"}), Hold(0, 100, KEY_LCONTROL)), 8);
  EXPECT_EQ(Play(Pages({"a", "b", "c"}), Hold(0, 100, KEY_RCONTROL)), 8);

  // Hidden (space at frame 0): CTRL does nothing; decide only shows the window again.
  const std::string input = Press(0, KEY_SPACE) + Hold(2, 60, KEY_LCONTROL) + Press(70, KEY_RETURN);
  EXPECT_EQ(Play(Pages({"a", "b", "c"}), input, 90), 90);
  EXPECT_EQ(ScenarioPlayState.pageIndex, 1);
  EXPECT_TRUE(ScenarioPlayState.windowShown);
}

TEST_F(Player, AScriptThatDoesNotOpenIsReportedAndDrawsNothing) {
  Restart("", 100);
  const int64_t before = KitFrameCount();
  EXPECT_EQ(Scenario("scenario\\none.sce"), 0);
  EXPECT_EQ(KitFrameCount(), before);
  EXPECT_TRUE(DrawRecordCalls().empty());
  EXPECT_EQ(LogLines(),
            std::vector<std::string>{"Scenario シナリオファイルのロードに失敗 scenario\\none.sce"});
  EXPECT_EQ(ScenarioReader.windowImage[2], -1) << "the base images are released again";
  EXPECT_EQ(ScenarioReader.faceEffectImage[1], -1);
}

TEST_F(Player, MissingBaseAssetsAreReportedOneByOne) {
  std::filesystem::remove(std::filesystem::path(dir_->path()) /
                          "scenario/bmp/window/ghwindow07.bmp");
  std::filesystem::remove(std::filesystem::path(dir_->path()) /
                          "scenario/bmp/faceeffect/ghfaceeffect03.bmp");
  std::filesystem::remove(std::filesystem::path(dir_->path()) / "scenario/wav/shscenario00.wav");
  ScenarioReset();
  ScenarioBaseLoad();
  EXPECT_EQ(
      LogLines(),
      (std::vector<std::string>{
          "ScenarioBaseLoad ウィンドウ画像ロード失敗 scenario\\bmp\\window\\ghwindow07.bmp",
          "ScenarioBaseLoad フェイスエフェクト画像ロード失敗 scenario\\bmp\\faceeffect\\ghfaceeffect03.bmp",
          "ScenarioBaseLoad 効果音ロード失敗 scenario\\wav\\shscenario00.wav"}));
  EXPECT_EQ(ScenarioReader.windowImage[7], -1);
  EXPECT_NE(ScenarioReader.windowImage[8], -1);
  ScenarioBaseFree();
  EXPECT_EQ(ScenarioReader.windowImage[8], -1);
}

// The morale window of a page: one step a frame, the morale held at 100.
class Morale : public Player {
 protected:
  void SetUp() override {
    Player::SetUp();
    GameStateReset();
    GameState.unitType[3] = 7;
    std::snprintf(UnitStatus[7].pilotName, sizeof UnitStatus[7].pilotName, "カイ");
    UnitStatus[7].pilotIcon = 0;
  }
  void TearDown() override {
    UnitStatus[7].pilotName[0] = '\0';
    GameStateReset();
    Player::TearDown();
  }
  static std::vector<int> GaugeWidths() {
    std::vector<int> widths;
    for (const DrawCall& c : Calls("BoxDraw")) {
      if (c.color == ColorToScreen(255, 255, 120))
        widths.push_back(static_cast<int>(c.args[2] - c.args[0]));
    }
    return widths;
  }
};

TEST_F(Morale, ThirtyUpAtNinetyEndsAtOneHundredAfterThirtyFrames) {
  GameState.morale[3] = 90;
  ScenarioCurrentPage.moraleMember = 3;
  ScenarioCurrentPage.moraleAmount = 30;
  Restart(Hold(0, 400, KEY_RETURN), 400);
  EXPECT_EQ(MoraleChange(), 1);
  EXPECT_EQ(GameState.morale[3], 100);
  const std::vector<int> widths = GaugeWidths();
  ASSERT_EQ(widths.size(), 30u) << "the window closes on the first decide after the count";
  EXPECT_EQ(widths[0], 91);
  EXPECT_EQ(widths[9], 100);
  EXPECT_EQ(widths[29], 100);
  EXPECT_EQ(SoundsPlayed(SSE_CURSOR), 30);
  bool message = false;
  for (const DrawCall& c : Calls("TextDrawFont"))
    message = message || c.text == "昇";  // "…上昇しました"
  EXPECT_TRUE(message);
}

TEST_F(Morale, ADropStopsAtZero) {
  GameState.morale[3] = 5;
  ScenarioCurrentPage.moraleMember = 3;
  ScenarioCurrentPage.moraleAmount = -20;
  Restart(Hold(0, 400, KEY_RETURN), 400);
  MoraleChange();
  EXPECT_EQ(GameState.morale[3], 0);
  EXPECT_EQ(GaugeWidths().size(), 20u);
}

TEST_F(Morale, AMemberOrUnitTypeOutOfRangeShowsNothing) {
  Restart("", 100);
  ScenarioCurrentPage.moraleMember = 16;
  ScenarioCurrentPage.moraleAmount = 10;
  EXPECT_EQ(MoraleChange(), 1);
  GameState.unitType[3] = UNIT_STATUS_COUNT;
  ScenarioCurrentPage.moraleMember = 3;
  EXPECT_EQ(MoraleChange(), 1);
  EXPECT_EQ(KitFrameCount(), 0);
  EXPECT_EQ(LogLines(),
            (std::vector<std::string>{"MoraleChange 不正な隊員番号 16",
                                      "MoraleChange 不正なユニットステータスナンバー 256"}));
}

// The page with a morale change shows the window when it goes on.
TEST_F(Morale, APageWithAMoraleChangeShowsItWhenItGoesOn) {
  GameConfig.messageSpeed = 10;
  GameState.morale[3] = 0;
  const std::string input = Press(10, KEY_RETURN) + Hold(20, 200, KEY_RETURN);
  Play(Pages({"a"}, "morale 3 5\n"), input, 300);
  EXPECT_EQ(GameState.morale[3], 5);
  EXPECT_TRUE(ScenarioReader.ended);
}

// Entry 0 stands at y 60 + 15 + 10 with its hover band 15 lower; entry 1,
// with a name, 68 further down. A click on an entry plays its voice again.
TEST_F(Player, TheBacklogKeepsOneReplayedVoiceUntilTheNextOrTheSceneEnds) {
  WriteSound("scenario/wav/v1.wav", 22050);
  WriteSound("scenario/wav/v2.wav", 22050);
  GameConfig.mouseOn = 1;
  auto click = [](int frame, int y) {
    return std::to_string(frame) + " mouse 300 " + std::to_string(y) + " 0\n" +
           std::to_string(frame + 2) + " mouse 300 " + std::to_string(y) + " 1\n" +
           std::to_string(frame + 4) + " mouse 300 " + std::to_string(y) + " 0\n";
  };
  BacklogPush("one", "", "scenario\\wav\\v1.wav");
  BacklogPush("two", "カイ", "scenario\\wav\\v2.wav");

  Restart(click(60, 110) + Press(80, KEY_BACK), 300);
  EXPECT_EQ(BacklogView(), 1);
  const int first = BacklogReplayVoice();
  ASSERT_NE(first, -1);
  EXPECT_NE(SoundIsPlaying(first), -1) << "a replayed voice plays on after the backlog closes";
  const int64_t frames = KitFrameCount();
  EXPECT_LT(frames, 150) << "cancel closes the backlog";

  DrawRecordClear();
  ScriptEvent e;
  std::string error;
  std::vector<ScriptEvent> more;
  ASSERT_TRUE(ScriptParse(
      click(static_cast<int>(frames) + 60, 180) + Press(static_cast<int>(frames) + 80, KEY_BACK),
      &more, &error))
      << error;
  for (const ScriptEvent& m : more) ScriptDriverAdd(m);
  BacklogView();
  const int second = BacklogReplayVoice();
  ASSERT_NE(second, -1);
  EXPECT_NE(second, first);
  EXPECT_EQ(SoundIsPlaying(first), -1) << "the voice played before is released";
  // Both entries are drawn, each with the voice mark, the name of the second.
  int marks = 0;
  for (const DrawCall& c : Calls("ImageDrawRotated"))
    marks += c.args.size() > 2 && c.args[2] == 0.5 ? 1 : 0;
  EXPECT_GT(marks, 0);
  bool name = false;
  for (const DrawCall& c : Calls("TextDrawFont")) name = name || c.text == "カイ";
  EXPECT_TRUE(name);

  // The end of a scene releases it.
  Play(Pages({"a"}), "", 10);
  EXPECT_EQ(BacklogReplayVoice(), -1);
}

struct MenuCase {
  const char* what;
  int downs;  // from "return"
  bool windowShown, autoMode, skipMode;
};

class PlayerMenu : public Player, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(PlayerMenu, EachButtonSetsTheWindowAndTheModes) {
  const MenuCase& c = GetParam();
  GameConfig.messageSpeed = 10;
  GameConfig.mouseOn = 0;
  GameConfig.autoWait = 10;
  std::string input = Press(5, KEY_BACK);
  for (int i = 0; i < c.downs; i++) input += Press(60 + 6 * i, KEY_DOWN);
  input += Press(100, KEY_RETURN);
  Play(Pages({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}), input, 160);
  EXPECT_EQ(ScenarioPlayState.windowShown, c.windowShown);
  EXPECT_EQ(ScenarioPlayState.autoMode, c.autoMode);
  EXPECT_EQ(ScenarioPlayState.skipMode, c.skipMode);
  if (c.skipMode) {
    EXPECT_TRUE(ScenarioReader.ended) << "skip mode goes on every third frame";
  } else {
    EXPECT_EQ(ScenarioPlayState.pageIndex, 1);
  }
  bool label = false;
  for (const DrawCall& call : Calls("TextDrawFont"))
    label = label || call.text == "ゲ";  // "ゲームに戻る"
  EXPECT_TRUE(label);
}

INSTANTIATE_TEST_SUITE_P(Buttons, PlayerMenu,
                         ::testing::Values(MenuCase{"return", 0, true, false, false},
                                           MenuCase{"window", 1, false, false, false},
                                           MenuCase{"auto", 2, true, true, false},
                                           MenuCase{"skip", 3, true, false, true}),
                         [](const ::testing::TestParamInfo<MenuCase>& i) {
                           return std::string(i.param.what);
                         });

}  // namespace

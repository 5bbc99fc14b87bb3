// The intermission's screens under the scripted driver in a fresh game
// folder: the main menu's ways out (a refused or a cancelled load, a
// sortie, a mission with no row), a conversation chosen, the sounds of a
// question's answers, and the reference texts as the room reads them.
//
// The main screen fades in for 32 frames before its loop; its buttons have
// no pictures here, so each is the 20 x 20 box at its place and the mouse
// picks it. Dialogs get 40 frames to open, a fade out and in 32 each.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/input.h"
#include "platform/kit.h"
#include "shell/bgm_sound.h"
#include "shell/campaign_tables.h"
#include "shell/error_log.h"
#include "shell/game_state.h"
#include "story/intermission/intermission_kit.h"
#include "story/intermission/intermission_screens.h"
#include "story/intermission_menu.h"
#include "tests/shell/screens/screens_test_support.h"

namespace {

constexpr int kLimit = 1500;

std::string Click(int frame, int x, int y) {
  const std::string at = " mouse " + std::to_string(x) + " " + std::to_string(y);
  return std::to_string(frame) + at + " 0\n" + std::to_string(frame + 2) + at + " 1\n" +
         std::to_string(frame + 4) + at + " 0\n";
}

// The buttons' corners plus 5.
constexpr int kSortieX = 45, kSortieY = 31, kLoadX = 105, kLoadY = 250, kTitleX = 165,
              kTitleY = 245;

class IntermissionScreens : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    std::memset(&GameState, 0, sizeof GameState);
    GameState.mission = 0;
    ReferenceStatus[0].open[0] = 0;
    ReferenceStatus[1].open[0] = 5;
  }
  // Yes on a question that starts on no.
  static std::string Yes(int frame) {
    return Press(frame, KEY_LEFT) + Press(frame + 10, KEY_RETURN);
  }
};

TEST_F(IntermissionScreens, ALoadLeftWithoutLoadingReturnsToTheMenu) {
  // Load, yes; the load screen left with cancel; then title, yes.
  Start(Click(40, kLoadX, kLoadY) + Yes(90) + Press(260, KEY_BACK) + Click(420, kTitleX, kTitleY) +
            Yes(470),
        kLimit);
  GameState.referenceNew[0] = 1;
  EXPECT_EQ(Intermission(), INTERMISSION_TITLE);
  EXPECT_LT(KitFrameCount(), kLimit) << "left by the title button";
  EXPECT_TRUE(Shown("ロードを行いますか？")) << "asked before loading";
  EXPECT_FALSE(TextCalls("ロード").empty()) << "the load screen was shown";
  EXPECT_EQ(GameState.referenceAvail[0], 1) << "opened in mission 0";
  EXPECT_EQ(GameState.referenceAvail[1], 0);
  EXPECT_EQ(GameState.referenceNew[0], 1) << "only a sortie marks references read";
}

TEST_F(IntermissionScreens, ASortieAnsweredNoStaysAndYesClearsTheNewFlags) {
  // Sortie, no (the initial answer); sortie again, yes.
  Start(Click(40, kSortieX, kSortieY) + Press(90, KEY_RETURN) + Click(140, kSortieX + 1, kSortieY) +
            Yes(190),
        kLimit);
  GameState.referenceNew[0] = 1;
  GameState.referenceNew[1] = 1;
  EXPECT_EQ(Intermission(), INTERMISSION_SORTIE);
  EXPECT_LT(KitFrameCount(), kLimit);
  EXPECT_EQ(GameState.referenceNew[0], 0) << "available: read";
  EXPECT_EQ(GameState.referenceNew[1], 1) << "not available: still new";
  EXPECT_EQ(BgmName[0], '\0') << "the music stopped";
}

TEST_F(IntermissionScreens, AMissionWithoutARowGoesBackToTheTitle) {
  Start(Presses(20, 10, 10, KEY_RETURN), kLimit);
  GameState.mission = MISSION_STATUS_COUNT;
  GameState.referenceNew[0] = 1;
  GameState.referenceAvail[0] = 1;
  EXPECT_EQ(Intermission(), INTERMISSION_TITLE) << "not taken as a confirmed sortie";
  EXPECT_TRUE(Shown("不正なミッションナンバー"));
  EXPECT_EQ(GameState.referenceNew[0], 1);
}

TEST_F(IntermissionScreens, AChosenConversationIsSeenBeforeItPlaysAndASeenOneIsRefused) {
  for (int i : {0, 1}) {
    SpeekStatus[i].mission = 0;
    SpeekStatus[i].after = -1;
    std::strcpy(SpeekStatus[i].script,
                i == 0 ? "intermission\\speek\\a.sce" : "intermission\\speek\\b.sce");
  }
  GameState.speekSeen[0] = 1;
  // The first row (seen) refused; the second taken (rows at y 80 and 160).
  Start(Click(100, 400, 115) + Click(120, 400, 195), kLimit);
  char path[SPEEK_PATH_SIZE] = "";
  EXPECT_EQ(SpeekSelectScreen(path), 1);
  EXPECT_STREQ(path, "intermission\\speek\\b.sce");
  EXPECT_EQ(GameState.speekSeen[1], 1) << "marked before the scene is played";
  EXPECT_EQ(SoundsPlayed(3), 1) << "the seen row";

  GameState.mission = 4;  // nothing offered
  Start(Presses(40, 10, 10, KEY_RETURN), kLimit);
  EXPECT_EQ(SpeekSelectScreen(path), 0);
  EXPECT_TRUE(Shown("会話可能な相手がいません"));
}

TEST_F(IntermissionScreens, OnlyNoAnswersAQuestionWithTheDecideSound) {
  // The question alone: yes centred at (260, 330), no at (460, 330).
  struct Case {
    int x, answer, yesRuns, decideSounds;
  } cases[] = {{260, 1, 1, 0}, {460, 0, 0, 1}};
  for (const Case& c : cases) {
    Start(Click(60, c.x, 330), kLimit);
    int ran = 0;
    EXPECT_EQ(
        IntermissionConfirm(CONFIRM_NO_PANEL, "test", 336, "question", nullptr, [&ran] { ran++; }),
        c.answer)
        << c.x;
    EXPECT_LT(KitFrameCount(), kLimit) << c.x;
    EXPECT_EQ(ran, c.yesRuns) << c.x;
    EXPECT_EQ(SoundsPlayed(2), c.decideSounds) << c.x;
    EXPECT_EQ(SoundsPlayed(3), 0) << c.x;
  }
}

// --- reference texts ---------------------------------------------------------------------

class ReferenceTexts : public IntermissionScreens {
 protected:
  void Entry(const std::string& body) {
    std::strcpy(ReferenceStatus[3].textFile, "intermission\\reference\\t.txt");
    dir_.Write("intermission/reference/t.txt", body);
  }
  static std::string Lines(int count) {
    std::string out;
    for (int i = 0; i < count; i++) out += "line " + std::to_string(i) + "\r\n";
    return out;
  }
  ReferenceView& View() {
    static ReferenceView view;
    ReferenceViewReset(view);
    return view;
  }
};

TEST_F(ReferenceTexts, ATextWithoutPictureStartsTenPixelsDownAndEmptyLinesAddSpace) {
  Start("", kLimit);
  ReferenceView& v = View();
  Entry("first\r\n\r\nsecond\r\n");
  ASSERT_EQ(ReferenceSet(v, 3), 1);
  EXPECT_EQ(v.image, -1);
  ASSERT_EQ(v.lines, 2);
  EXPECT_EQ(v.offset[0], 10);
  EXPECT_EQ(v.offset[1], 10 + v.line[0].height + 7 + 20);
  EXPECT_EQ(LogLines(), std::vector<std::string>{});
  ReferenceViewFree(v);
}

TEST_F(ReferenceTexts, APictureGoesAboveTheTextAndABadGraphLineMeansNone) {
  Start(Presses(20, 20, 10, KEY_RETURN), kLimit);
  WriteBmp(dir_, "intermission/reference/p.bmp", 120, 90);
  ReferenceView& v = View();
  Entry("graph intermission\\reference\\p.bmp\r\ntext\r\n");
  ASSERT_EQ(ReferenceSet(v, 3), 1);
  EXPECT_NE(v.image, -1);
  EXPECT_EQ(v.imageH, 90);
  ASSERT_EQ(v.lines, 1);
  EXPECT_EQ(v.offset[0], 100);

  Entry("graph \r\ntext\r\n");  // no path
  ASSERT_EQ(ReferenceSet(v, 3), 1);
  EXPECT_EQ(v.image, -1) << "and the earlier picture was freed";
  EXPECT_TRUE(Shown("graph指定が間違っている"));
  EXPECT_EQ(v.offset[0], 10);

  Entry("graph intermission\\reference\\none.bmp\r\ntext\r\n");
  ErrorLogClear();
  ASSERT_EQ(ReferenceSet(v, 3), 1);
  EXPECT_EQ(v.image, -1);
  EXPECT_EQ(LogLines(),
            std::vector<std::string>{
                "ReferenceSet 画像ファイルロード失敗 intermission\\reference\\none.bmp"});
  ReferenceViewFree(v);
}

TEST_F(ReferenceTexts, SixtyFourLinesAreHeldAndTheSixtyFifthIsReported) {
  Start("", kLimit);
  ReferenceView& v = View();
  Entry(Lines(64));
  ASSERT_EQ(ReferenceSet(v, 3), 1);
  EXPECT_EQ(v.lines, 64);
  EXPECT_EQ(LogLines(), std::vector<std::string>{});
  Entry(Lines(65) + "\r\n");
  ASSERT_EQ(ReferenceSet(v, 3), 1);
  EXPECT_EQ(v.lines, 64);
  EXPECT_EQ(LogLines(), std::vector<std::string>{"ReferenceSet 本文の行数が多すぎる"});

  ErrorLogClear();
  EXPECT_EQ(ReferenceSet(v, 256), 0);
  EXPECT_EQ(ReferenceSet(v, 4), 0) << "no file";
  EXPECT_EQ(LogLines().size(), 2u);
  ReferenceViewFree(v);
}

TEST_F(ReferenceTexts, TheRoomHeadsEachRunOfACategoryAndOpeningAnEntryTurnsItWhite) {
  const int categories[3] = {1, 3, 1};
  const char* titles[3] = {"A", "B", "C"};
  for (int r = 0; r < 3; r++) {
    ReferenceStatus[r].category = categories[r];
    std::strcpy(ReferenceStatus[r].title, titles[r]);
    GameState.referenceAvail[r] = 1;
    GameState.referenceNew[r] = r == 0 ? 1 : 0;
  }
  std::strcpy(ReferenceStatus[0].textFile, "intermission\\reference\\a.txt");
  dir_.Write("intermission/reference/a.txt", "text\r\n");
  // The list frame's content starts at (20, 80): heading at 0, the first entry at 20.
  Start(Click(90, 50, 110) + Press(130, KEY_BACK), kLimit);
  EXPECT_EQ(ReferenceRoom(), 1);
  EXPECT_LT(KitFrameCount(), kLimit);
  EXPECT_TRUE(Shown("部隊名A地名B部隊名C")) << "three headings in row order";
  EXPECT_EQ(GameState.referenceNew[0], 0);
  const std::vector<DrawCall> a = TextCalls("A");
  ASSERT_FALSE(a.empty());
  EXPECT_NE(a.front().color, a.back().color) << "red while new";
  EXPECT_EQ(a.back().color, TextCalls("B").back().color) << "then as the others";
  EXPECT_TRUE(Shown("text")) << "the entry's text";
}

}  // namespace

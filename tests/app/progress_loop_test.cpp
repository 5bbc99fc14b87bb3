// The game-progress loop over small progress tables, every step handler a
// fake: which steps run in which order, what each handler is asked, where
// the loop leaves for the title with which report, and what the steps
// change in the game state.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_hooks.h"
#include "app/progress_loop.h"
#include "battle/driver/battle_main.h"
#include "platform/draw_record.h"
#include "platform/image_write.h"
#include "platform/kit.h"
#include "shell/campaign_tables.h"
#include "shell/game_state.h"
#include "shell/progress_table.h"
#include "shell/ui/system_graph.h"
#include "tests/app/app_fakes.h"
#include "tests/shell/shell_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

// One row to write into the shared progress table: index is the slot in ProgressTable, type the
// step type, text goes into text[0] and v0..v2 into value[0..2]; fields left out stay empty or
// zero.
struct Row {
  int index;
  int type;
  const char* text = "";
  int v0 = 0, v1 = 0, v2 = 0;
};

// Fixture shared by every test here: each test starts from a cleared progress table, promotion
// table and game state, with the fake step handlers installed and a headless kit running on a
// virtual clock.
class ProgressLoop : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    // An 800x600 opaque black bitmap is written under back/ in the temporary game directory;
    // BlackStepsPresentNothing expects a background of width 800, the width written here.
    std::vector<uint32_t> black(800 * 600, 0xFF000000u);
    std::filesystem::create_directories(dir_.path() + "/back");
    ASSERT_TRUE(
        BmpWriteFile((dir_.path() + "/back/black.bmp").c_str(), 800, 600, black.data(), 24));
    KitOptions o;
    o.headless = true;
    o.virtualClock = true;
    o.noAudio = true;
    KitSetOptions(o);
    ASSERT_EQ(KitStart(), 0);
    SystemGraph.background = -1;
    // The tables and game state are globals, so rows or values written by an earlier test would
    // otherwise leak into the next one.
    for (ProgressStep& s : ProgressTable) s = ProgressStep{};
    for (PromotionStatusRecord& p : PromotionStatus) p = PromotionStatusRecord{};
    GameState = GameStateRecord{};
    // A choice of -1 stands for no choice made; BranchWithNoChoiceMade relies on choice[0]
    // starting at this value.
    for (int& c : GameState.choice) c = -1;
    FakeHooksInstall();
  }
  // Undoes SetUp in reverse: real hooks back, queued fake answers dropped, kit stopped, and the
  // background handle cleared again so no image handle outlives the kit.
  void TearDown() override {
    GameHooksReset();
    Fake = FakeAnswers{};
    KitEnd();
    SystemGraph.background = -1;
    ReportingTest::TearDown();
  }

  // Writes only the listed rows and leaves every other slot as it is, so a test builds a sparse
  // table such as rows 5, 100 and 200. snprintf truncates a text longer than text[0] and always
  // terminates it.
  static void Table(const std::vector<Row>& rows) {
    for (const Row& r : rows) {
      ProgressStep& s = ProgressTable[r.index];
      s.type = r.type;
      snprintf(s.text[0], sizeof s.text[0], "%s", r.text);
      s.value[0] = r.v0;
      s.value[1] = r.v1;
      s.value[2] = r.v2;
    }
  }

  TempGameDir dir_;
};

// Exact trace lines the fake confirm records for the save and tutorial questions; the expected
// traces must match them byte for byte.
const char kSaveQuestion[] = "confirm セーブしますか？ 1";
const char kTutorialQuestion[] =
    "confirm 操作説明を行いますか？@n（タイトル画面の「訓練」でも同じ説明を見ることができます） 1";

// One run of the loop: rows to load, the starting step, the value put in choice[0], the answers
// each fake handler hands out in order, the step the fake intermission reports as loaded, and the
// expected trace, log lines and final step.
struct LoopCase {
  const char* name;
  std::vector<Row> rows;
  int start = 0;
  int choice = -1;
  std::vector<int> battle, intermission, confirm, tutorial;
  int loadedStep = 0;
  std::vector<std::string> trace;  // what the loop did, in order
  std::vector<std::string> log;    // its reports
  int stepAtTitle;                 // GameState.step when it left
};

// Lets gtest print a failing case by its name rather than as raw bytes.
void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

// Builds the trace line the fake records when the loop enters a step; for example S(0, 6) gives
// "step 0 type 6". In the cases below the second number is the numeric value of the row's type,
// such as 6 for the PROGRESS_SAVE row.
std::string S(int step, int type) {
  return "step " + std::to_string(step) + " type " + std::to_string(type);
}

// Fields follow LoopCase order: name, rows, start, choice, battle, intermission, confirm,
// tutorial, loadedStep, trace, log, stepAtTitle. For example, battle answers {4, 4, 1} rerun step
// 0 twice and then move on to step 1. Answers 2 and 3 leave for the title at step 0 with no log
// line, while 0 and 5 log an undefined return value. Steps outside 0..255, whether given as the
// start, reached by walking past row 255, or reported as loaded (300), are logged and end the loop
// at that number.
const LoopCase kLoopCases[] = {
    {"SaveResumesAfterTheSaveStep",
     {{0, PROGRESS_SAVE}, {1, PROGRESS_TO_TITLE}},
     0,
     -1,
     {},
     {},
     {1},
     {},
     0,
     {S(0, 6), kSaveQuestion, "save at 1", S(1, 12)},
     {},
     1},
    {"SaveDeclinedStillMovesOn",
     {{0, PROGRESS_SAVE}, {1, PROGRESS_TO_TITLE}},
     0,
     -1,
     {},
     {},
     {0},
     {},
     0,
     {S(0, 6), kSaveQuestion, S(1, 12)},
     {},
     1},
    {"BattleRetryRunsTheSameStep",
     {{0, PROGRESS_BATTLE}, {1, PROGRESS_TO_TITLE}},
     0,
     -1,
     {4, 4, 1},
     {},
     {},
     {},
     0,
     {S(0, 1), "battle", S(0, 1), "battle", S(0, 1), "battle", S(1, 12)},
     {},
     1},
    {"BattleDefeatGoesToTheTitle",
     {{0, PROGRESS_BATTLE}, {1, PROGRESS_TO_TITLE}},
     0,
     -1,
     {2},
     {},
     {},
     {},
     0,
     {S(0, 1), "battle"},
     {},
     0},
    {"BattleBackToTitle",
     {{0, PROGRESS_BATTLE}, {1, PROGRESS_TO_TITLE}},
     0,
     -1,
     {3},
     {},
     {},
     {},
     0,
     {S(0, 1), "battle"},
     {},
     0},
    {"BattleClosedWindowIsNoResult",
     {{0, PROGRESS_BATTLE}, {1, PROGRESS_TO_TITLE}},
     0,
     -1,
     {0},
     {},
     {},
     {},
     0,
     {S(0, 1), "battle"},
     {"Main Battleから未定義の返り値"},
     0},
    {"BattleUnknownResult",
     {{0, PROGRESS_BATTLE}, {1, PROGRESS_TO_TITLE}},
     0,
     -1,
     {5},
     {},
     {},
     {},
     0,
     {S(0, 1), "battle"},
     {"Main Battleから未定義の返り値"},
     0},
    {"IntermissionSortie",
     {{0, PROGRESS_INTERMISSION}, {1, PROGRESS_TO_TITLE}},
     0,
     -1,
     {},
     {0},
     {},
     {},
     0,
     {S(0, 2), "intermission", S(1, 12)},
     {},
     1},
    {"IntermissionLoadedRunsTheLoadedStep",
     {{0, PROGRESS_INTERMISSION}, {1, PROGRESS_TRIAL_END}, {7, PROGRESS_TO_TITLE}},
     0,
     -1,
     {},
     {1},
     {},
     {},
     7,
     {S(0, 2), "intermission", S(7, 12)},
     {},
     7},
    {"IntermissionBackToTitle",
     {{0, PROGRESS_INTERMISSION}, {1, PROGRESS_TO_TITLE}},
     0,
     -1,
     {},
     {2},
     {},
     {},
     0,
     {S(0, 2), "intermission"},
     {},
     0},
    {"IntermissionOtherResult",
     {{0, PROGRESS_INTERMISSION}, {1, PROGRESS_TO_TITLE}},
     0,
     -1,
     {},
     {-1},
     {},
     {},
     0,
     {S(0, 2), "intermission"},
     {},
     0},
    {"BranchOnChoiceZero",
     {{5, PROGRESS_BRANCH}, {100, PROGRESS_TO_TITLE}, {200, PROGRESS_TO_TITLE}},
     5,
     0,
     {},
     {},
     {},
     {},
     0,
     {S(5, 11), S(100, 12)},
     {},
     100},
    {"BranchOnChoiceOne",
     {{5, PROGRESS_BRANCH}, {100, PROGRESS_TO_TITLE}, {200, PROGRESS_TO_TITLE}},
     5,
     1,
     {},
     {},
     {},
     {},
     0,
     {S(5, 11), S(200, 12)},
     {},
     200},
    {"BranchOnAnyOtherChoice",
     {{5, PROGRESS_BRANCH}, {100, PROGRESS_TO_TITLE}, {200, PROGRESS_TO_TITLE}},
     5,
     7,
     {},
     {},
     {},
     {},
     0,
     {S(5, 11), S(100, 12)},
     {"16話の選択結果が異常"},
     100},
    {"BranchWithNoChoiceMade",
     {{5, PROGRESS_BRANCH}, {100, PROGRESS_TO_TITLE}, {200, PROGRESS_TO_TITLE}},
     5,
     -1,
     {},
     {},
     {},
     {},
     0,
     {S(5, 11), S(100, 12)},
     {"16話の選択結果が異常"},
     100},
    {"TutorialTakenAndFinished",
     {{0, PROGRESS_TUTORIAL}, {1, PROGRESS_TO_TITLE}},
     0,
     -1,
     {},
     {},
     {1},
     {1},
     0,
     {S(0, 8), kTutorialQuestion, "tutorial", S(1, 12)},
     {},
     1},
    {"TutorialDeclined",
     {{0, PROGRESS_TUTORIAL}, {1, PROGRESS_TO_TITLE}},
     0,
     -1,
     {},
     {},
     {0},
     {},
     0,
     {S(0, 8), kTutorialQuestion, S(1, 12)},
     {},
     1},
    {"TutorialPlayedAgain",
     {{0, PROGRESS_TUTORIAL}, {1, PROGRESS_TO_TITLE}},
     0,
     -1,
     {},
     {},
     {1, 1},
     {4, 2},
     0,
     {S(0, 8), kTutorialQuestion, "tutorial", S(0, 8), kTutorialQuestion, "tutorial", S(1, 12)},
     {},
     1},
    {"TutorialBackToTitle",
     {{0, PROGRESS_TUTORIAL}, {1, PROGRESS_TO_TITLE}},
     0,
     -1,
     {},
     {},
     {1},
     {3},
     0,
     {S(0, 8), kTutorialQuestion, "tutorial"},
     {},
     0},
    {"ScenarioCardAndEndScreen",
     {{0, PROGRESS_SCENARIO, "scenario\\script\\op01.sce"},
      {1, PROGRESS_MISSION_TITLE, "back\\m01.bmp"},
      {2, PROGRESS_MOVIE, "movie\\op.mpg"},
      {3, PROGRESS_TRIAL_END},
      {4, PROGRESS_TO_TITLE}},
     0,
     -1,
     {},
     {},
     {},
     {},
     0,
     {S(0, 3), "scenario scenario\\script\\op01.sce", S(1, 10), "card back\\m01.bmp", S(2, 4),
      S(3, 13), "end"},
     {},
     3},
    {"EmptyRowIsATypeError",
     {{0, PROGRESS_INITIAL, "", 1, 2, 3}},
     0,
     -1,
     {},
     {},
     {},
     {},
     0,
     {S(0, 9), S(1, 0)},
     {"ゲーム進行タイプエラー 1 0"},
     1},
    {"UnknownTypeIsATypeError",
     {{3, 14}},
     3,
     -1,
     {},
     {},
     {},
     {},
     0,
     {S(3, 14)},
     {"ゲーム進行タイプエラー 3 14"},
     3},
    {"StepAboveTheTable",
     {},
     256,
     -1,
     {},
     {},
     {},
     {},
     0,
     {},
     {"Main 不正なゲーム進行番号　256"},
     256},
    {"StepBelowTheTable", {}, -1, -1, {}, {}, {}, {}, 0, {}, {"Main 不正なゲーム進行番号　-1"}, -1},
    {"LastRowWalksOffTheTable",
     {{255, PROGRESS_NEXT_MISSION}},
     255,
     -1,
     {},
     {},
     {},
     {},
     0,
     {S(255, 5)},
     {"Main 不正なゲーム進行番号　256"},
     256},
    {"LoadedStepOutOfRange",
     {{0, PROGRESS_INTERMISSION}},
     0,
     -1,
     {},
     {1},
     {},
     {},
     300,
     {S(0, 2), "intermission"},
     {"Main 不正なゲーム進行番号　300"},
     300},
};

// Joins the fixture with a LoopCase parameter, so each case gets a fresh SetUp and TearDown.
class ProgressLoopCases : public ProgressLoop, public ::testing::WithParamInterface<LoopCase> {};

// Loads one case, runs the loop until it returns, and compares what the fakes recorded with what
// the case expects.
TEST_P(ProgressLoopCases, WalksTheTable) {
  const LoopCase& c = GetParam();
  Table(c.rows);
  GameState.step = c.start;
  GameState.choice[0] = c.choice;
  Fake.battle.assign(c.battle.begin(), c.battle.end());
  Fake.intermission.assign(c.intermission.begin(), c.intermission.end());
  Fake.confirm.assign(c.confirm.begin(), c.confirm.end());
  Fake.tutorial.assign(c.tutorial.begin(), c.tutorial.end());
  Fake.loadedStep = c.loadedStep;
  GameProgressLoop();
  EXPECT_EQ(FakeTrace, c.trace);
  EXPECT_EQ(LogLines(), c.log);
  EXPECT_EQ(GameState.step, c.stepAtTitle);
  // Every queued answer must be used up, so a case also fails when the loop asks a handler fewer
  // times than the case expects.
  EXPECT_TRUE(Fake.battle.empty() && Fake.intermission.empty() && Fake.confirm.empty() &&
              Fake.tutorial.empty())
      << "answers left unused";
}

// Names each instantiated test after its case name, for example
// Steps/ProgressLoopCases.WalksTheTable/BattleDefeatGoesToTheTitle.
INSTANTIATE_TEST_SUITE_P(Steps, ProgressLoopCases, ::testing::ValuesIn(kLoopCases),
                         [](const auto& info) { return std::string(info.param.name); });

// PROGRESS_INITIAL copies value[0..2] into funds, soldiers and medals. PROGRESS_NEXT_MISSION
// accepts 7, 100 and 0 but logs and skips 101 and -1, so the last accepted value, 0, is the
// mission left at the end.
TEST_F(ProgressLoop, StepsSetResourcesAndMission) {
  Table({{0, PROGRESS_INITIAL, "", 5000, 120, 3},
         {1, PROGRESS_NEXT_MISSION, "", 7},
         {2, PROGRESS_NEXT_MISSION, "", 101},
         {3, PROGRESS_NEXT_MISSION, "", -1},
         {4, PROGRESS_NEXT_MISSION, "", 100},
         {5, PROGRESS_NEXT_MISSION, "", 0},
         {6, PROGRESS_TO_TITLE}});
  // Starting value that the accepted mission rows must overwrite.
  GameState.mission = 3;
  GameProgressLoop();
  EXPECT_EQ(GameState.funds, 5000);
  EXPECT_EQ(GameState.soldiers, 120);
  EXPECT_EQ(GameState.medals, 3);
  EXPECT_EQ(GameState.mission, 0);
  EXPECT_EQ(GameState.step, 6);
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"Main 不正なミッション番号 101",
                                                  "Main 不正なミッション番号 -1"}));

  // The bad rows leave the mission as it was.
  for (ProgressStep& s : ProgressTable) s = ProgressStep{};
  // 42 is accepted, then 1000 is rejected; the mission must still read 42.
  Table({{0, PROGRESS_NEXT_MISSION, "", 42},
         {1, PROGRESS_NEXT_MISSION, "", 1000},
         {2, PROGRESS_TO_TITLE}});
  // The first run left step at 6, so the second run has to restart from row 0.
  GameState.step = 0;
  GameProgressLoop();
  EXPECT_EQ(GameState.mission, 42);
}

// A lost attempt that earned funds and medals, spent soldiers and changed
// morale, a choice and a flag is undone by the retry; the won attempt keeps
// what it earned.
TEST_F(ProgressLoop, ARetryStartsAgainFromTheGameStateBeforeTheBattle) {
  Table({{0, PROGRESS_BATTLE}, {1, PROGRESS_TO_TITLE}});
  GameState.funds = 7000;
  GameState.soldiers = 50;
  GameState.medals = 2;
  GameState.morale[3] = 40;
  GameState.choice[2] = 1;
  // The hook lambda captures nothing, so it reaches the list of recorded states through a static.
  // The clear keeps entries from a repeated run of this test out of the count.
  static std::vector<GameStateRecord> seen;
  seen.clear();
  GameHooks.battleMain = [] {
    seen.push_back(GameState);
    GameState.funds += 800;
    GameState.soldiers -= 10;
    GameState.medals += 1;
    GameState.morale[3] = 0;
    GameState.choice[2] = 0;
    GameState.developFlag[5] = 1;
    // The first call reports a retry and the second a victory, so the loop is expected to call the
    // battle handler exactly twice.
    return seen.size() == 1 ? static_cast<int>(BATTLE_RETRY) : static_cast<int>(BATTLE_VICTORY);
  };
  GameProgressLoop();
  ASSERT_EQ(seen.size(), 2u);
  // The second call must see every value from before the first attempt, including step 0 and the
  // untouched developFlag[5].
  const GameStateRecord& again = seen[1];
  EXPECT_EQ(again.funds, 7000);
  EXPECT_EQ(again.soldiers, 50);
  EXPECT_EQ(again.medals, 2);
  EXPECT_EQ(again.morale[3], 40);
  EXPECT_EQ(again.choice[2], 1);
  EXPECT_EQ(again.developFlag[5], 0);
  EXPECT_EQ(again.step, 0);
  // The winning attempt's change stays: 7000 plus 800 gives 7800, and the loop has moved on to
  // step 1.
  EXPECT_EQ(GameState.funds, 7800);
  EXPECT_EQ(GameState.step, 1);
}

// Member 3 may rise to level 2; the table holds levels 0..3.
struct PromotionCase {
  // member is written into each promotion row's value[0], maxLevel is given to every member,
  // promotions is the number of promotion rows in a row, and endLevel is the level expected
  // afterwards.
  const char* name;
  int member;
  int maxLevel;
  int startLevel;
  int promotions;
  int endLevel;
  std::vector<std::string> log;
};

void PrintTo(const PromotionCase& c, std::ostream* os) { *os << c.name; }

// In StopsAtTheTablesLastLevel the first of three steps raises level 2 to 3; the other two log at
// level 3 and change nothing. Members 16 and -1 are rejected with a log line and no one is raised.
const PromotionCase kPromotionCases[] = {
    {"RisesOneLevelPerStep", 3, 3, 0, 2, 2, {}},
    {"StopsAtTheMembersMaximum", 3, 2, 0, 3, 2, {"Main 昇進できない隊員 3 階級 2"}},
    {"StopsAtTheTablesLastLevel",
     3,
     9,
     2,
     3,
     3,
     {"Main 昇進できない隊員 3 階級 3", "Main 昇進できない隊員 3 階級 3"}},
    {"MemberWithNoPromotion", 3, 0, 0, 1, 0, {"Main 昇進できない隊員 3 階級 0"}},
    {"BrokenLevelIsLeftAlone",
     3,
     3,
     2147483647,
     1,
     2147483647,
     {"Main 昇進できない隊員 3 階級 2147483647"}},
    {"MemberAboveTheRoster", 16, 3, 0, 1, 0, {"Main 不正な隊員番号 16"}},
    {"MemberBelowTheRoster", -1, 3, 0, 1, 0, {"Main 不正な隊員番号 -1"}},
};

class ProgressPromotion : public ProgressLoop,
                          public ::testing::WithParamInterface<PromotionCase> {};

TEST_P(ProgressPromotion, RaisesOnlyWithinTheLimits) {
  const PromotionCase& c = GetParam();
  // Each member's per-level unit type and value encode member and level, so a raise can be traced
  // to both: member 3 at level 2 gets unit type 32 and value 302. The -5 marks a field the loop
  // never wrote.
  for (int m = 0; m < ROSTER_MEMBER_COUNT; m++) {
    PromotionStatus[m].maxLevel = c.maxLevel;
    for (int l = 0; l < LEVEL_COUNT; l++) {
      PromotionStatus[m].unitType[l] = 10 * m + l;
      PromotionStatus[m].value[l] = 100 * m + l;
    }
    GameState.unitType[m] = GameState.promotionValue[m] = -5;
  }
  // A member outside the roster cannot be indexed, so those cases check member 0 instead, which
  // must stay unchanged.
  const int m = c.member >= 0 && c.member < ROSTER_MEMBER_COUNT ? c.member : 0;
  GameState.promotionLevel[m] = c.startLevel;
  // Rows 0 to promotions-1 each promote the same member, and the title row comes right after them,
  // so the loop should stop at step promotions.
  for (int i = 0; i < c.promotions; i++) Table({{i, PROGRESS_PROMOTION, "", c.member}});
  Table({{c.promotions, PROGRESS_TO_TITLE}});
  GameProgressLoop();
  EXPECT_EQ(GameState.step, c.promotions);
  EXPECT_EQ(GameState.promotionLevel[m], c.endLevel);
  // Unit type and promotion value change only when the level actually rose; otherwise both keep
  // the -5 marker.
  const bool raised = c.endLevel != c.startLevel;
  EXPECT_EQ(GameState.unitType[m], raised ? 10 * m + c.endLevel : -5);
  EXPECT_EQ(GameState.promotionValue[m], raised ? 100 * m + c.endLevel : -5);
  for (int other = 0; other < ROSTER_MEMBER_COUNT; other++) {
    if (other == m) continue;
    EXPECT_EQ(GameState.promotionLevel[other], 0) << other;
    EXPECT_EQ(GameState.unitType[other], -5) << other;
  }
  EXPECT_EQ(LogLines(), c.log);
}

INSTANTIATE_TEST_SUITE_P(Steps, ProgressPromotion, ::testing::ValuesIn(kPromotionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A movie, a save and a tutorial leave the buffer black for the next
// screen's fade and show nothing themselves; the questions are asked over it.
TEST_F(ProgressLoop, BlackStepsPresentNothing) {
  Table({{0, PROGRESS_MOVIE}, {1, PROGRESS_SAVE}, {2, PROGRESS_TUTORIAL}, {3, PROGRESS_TO_TITLE}});
  int questionsOverBlack = 0;
  // The fake calls this on entering each step; it counts the steps that find a background image
  // already set by the step before.
  Fake.onStep = [&](int, int) {
    if (SystemGraph.background != -1) questionsOverBlack++;
  };
  // Records the draw calls made during the run, so the number of image draws can be counted below.
  DrawRecordStart();
  GameProgressLoop();
  DrawRecordStop();
  // No frame may be presented at all; the steps only draw into the buffer.
  EXPECT_EQ(KitFrameCount(), 0);
  ASSERT_NE(SystemGraph.background, -1);
  int w = 0, h = 0;
  ImageGetSize(SystemGraph.background, &w, &h);
  EXPECT_EQ(w, 800);
  int drawn = 0;
  for (const DrawCall& call : DrawRecordCalls()) drawn += call.name == "ImageDraw" ? 1 : 0;
  EXPECT_EQ(drawn, 3);               // once for each of the three steps
  EXPECT_EQ(questionsOverBlack, 3);  // the buffer was black at steps 1, 2 and 3
  EXPECT_EQ(GameState.step, 3);
}

}  // namespace

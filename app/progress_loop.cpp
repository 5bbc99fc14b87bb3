#include "app/progress_loop.h"

#include <algorithm>

#include "app/game_hooks.h"
#include "battle/driver/battle_main.h"
#include "platform/kit.h"
#include "shell/campaign_tables.h"
#include "shell/error_log.h"
#include "shell/game_state.h"
#include "shell/ui/back_buffer.h"
#include "story/intermission_menu.h"

namespace {

// A battle step of the tutorial answers like a battle.
constexpr int kTutorialTitle = BATTLE_TITLE;
constexpr int kTutorialRetry = BATTLE_RETRY;

constexpr int kBranchLow = 100;   // the branch step's goal for choice 0 (and anything unexpected)
constexpr int kBranchHigh = 200;  // for choice 1

// The screens after a movie, a save or a tutorial question fade in from
// black, and the questions stand on black: the buffer is left black and the
// back buffer drawn with it, without presenting.
void BlackBuffer() {
  BufferLoad("back\\black.bmp");
  ScreenClear();
  BufferDisp();
}

int BattleStep() {
  // A retry goes back to just before the battle: what the lost attempt
  // earned or spent (funds, soldiers, medals, morale, choices) is undone, so
  // that nobody gains by losing.
  const GameStateRecord before = GameState;
  int r = GameHooks.battleMain();
  switch (r) {
    case BATTLE_VICTORY: return STEP_NEXT;
    case BATTLE_DEFEAT:
    case BATTLE_TITLE: return STEP_TITLE;
    case BATTLE_RETRY: GameState = before; return STEP_STAY;
    default: ErrorReport("Main Battleから未定義の返り値"); return STEP_TITLE;
  }
}

int IntermissionStep() {
  switch (GameHooks.intermission()) {
    case INTERMISSION_SORTIE: return STEP_NEXT;
    case INTERMISSION_LOADED: return STEP_STAY;  // the loaded game's own step runs next
    default: return STEP_TITLE;
  }
}

int NextMissionStep(const ProgressStep& row) {
  int mission = row.value[0];
  if (mission < 0 || mission >= MISSION_STATUS_COUNT) {
    ErrorReportFormat("Main 不正なミッション番号 %d", mission);
  } else {
    GameState.mission = mission;
  }
  return STEP_NEXT;
}

int SaveStep() {
  // Advanced before the save, so that the saved game resumes after this step.
  GameState.step++;
  BlackBuffer();
  if (GameHooks.confirmDialog("セーブしますか？", 1) == 1) GameHooks.saveScreen();
  return STEP_STAY;
}

// One level up, and the unit type and promotion value of the new level.
// The level never passes the member's own maximum nor the table's last level.
int PromotionStep(const ProgressStep& row) {
  int m = row.value[0];
  if (m < 0 || m >= ROSTER_MEMBER_COUNT) {
    ErrorReportFormat("Main 不正な隊員番号 %d", m);
    return STEP_NEXT;
  }
  const PromotionStatusRecord& p = PromotionStatus[m];
  int top = std::clamp(p.maxLevel, 0, LEVEL_COUNT - 1);
  int level = GameState.promotionLevel[m];
  if (level < -1 || level >= top) {
    ErrorReportFormat("Main 昇進できない隊員 %d 階級 %d", m, level);
    return STEP_NEXT;
  }
  level++;
  GameState.promotionLevel[m] = level;
  GameState.unitType[m] = p.unitType[level];
  GameState.promotionValue[m] = p.value[level];
  return STEP_NEXT;
}

int TutorialStep() {
  BlackBuffer();
  if (GameHooks.confirmDialog(
          "操作説明を行いますか？@n（タイトル画面の「訓練」でも同じ説明を見ることができます）",
          1) != 1) {
    return STEP_NEXT;
  }
  int r = GameHooks.tutorialBasic();
  if (r == kTutorialTitle) return STEP_TITLE;
  if (r == kTutorialRetry) return STEP_STAY;
  return STEP_NEXT;
}

int BranchStep() {
  int c = GameState.choice[0];
  if (c == 1) {
    GameState.step = kBranchHigh;
  } else {
    if (c != 0) ErrorReport("16話の選択結果が異常");
    GameState.step = kBranchLow;
  }
  return STEP_STAY;
}

}  // namespace

int ProgressStepRun(const ProgressStep& row) {
  switch (row.type) {
    case PROGRESS_BATTLE: return BattleStep();
    case PROGRESS_INTERMISSION: return IntermissionStep();
    case PROGRESS_SCENARIO: GameHooks.scenario(row.text[0]); return STEP_NEXT;
    case PROGRESS_MOVIE:
      BlackBuffer();  // no movie is played
      return STEP_NEXT;
    case PROGRESS_NEXT_MISSION: return NextMissionStep(row);
    case PROGRESS_SAVE: return SaveStep();
    case PROGRESS_PROMOTION: return PromotionStep(row);
    case PROGRESS_TUTORIAL: return TutorialStep();
    case PROGRESS_INITIAL:
      GameState.funds = row.value[0];
      GameState.soldiers = row.value[1];
      GameState.medals = row.value[2];
      return STEP_NEXT;
    case PROGRESS_MISSION_TITLE: GameHooks.spDispTitle(row.text[0]); return STEP_NEXT;
    case PROGRESS_BRANCH: return BranchStep();
    case PROGRESS_TO_TITLE: return STEP_TITLE;
    case PROGRESS_TRIAL_END: GameHooks.endScreen(); return STEP_TITLE;
    default:
      ErrorReportFormat("ゲーム進行タイプエラー %d %d", GameState.step, row.type);
      return STEP_TITLE;
  }
}

void GameProgressLoop() {
  while (MessageStep() == 0) {
    int s = GameState.step;
    if (s < 0 || s >= PROGRESS_STEP_COUNT) {
      ErrorReportFormat("Main 不正なゲーム進行番号　%d", s);
      return;
    }
    if (GameHooks.stepBegin) GameHooks.stepBegin(s, ProgressTable[s].type);
    int outcome = ProgressStepRun(ProgressTable[s]);
    if (outcome == STEP_TITLE) return;
    if (outcome == STEP_NEXT) GameState.step++;
  }
}

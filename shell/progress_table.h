// The game-progress table: the story as a list of steps, walked by the
// progress loop from the current step of the game state. Read once at
// start-up from status\gameprogress.csv.
#pragma once

#include "shell/file_scan.h"

constexpr int PROGRESS_STEP_COUNT = 256;
constexpr int PROGRESS_TEXT_SIZE = 64;

// Step types; 0 is a row the file never set.
enum : int {
  PROGRESS_NONE = 0,
  PROGRESS_BATTLE = 1,          // 戦闘
  PROGRESS_INTERMISSION = 2,    // インターミッション
  PROGRESS_SCENARIO = 3,        // シナリオ: text[0] scenario\script\<cell>.sce
  PROGRESS_MOVIE = 4,           // ムービー: text[0] movie\<cell>.mpg (never played)
  PROGRESS_NEXT_MISSION = 5,    // 次ミッションへ: value[0] the mission
  PROGRESS_SAVE = 6,            // セーブ
  PROGRESS_PROMOTION = 7,       // 昇進: value[0] the roster member
  PROGRESS_TUTORIAL = 8,        // チュートリアル
  PROGRESS_INITIAL = 9,         // 初期設定: value[0..2] funds, soldiers, medals
  PROGRESS_MISSION_TITLE = 10,  // 作戦タイトル: text[0] back\<cell>.bmp
  PROGRESS_BRANCH = 11,         // 分岐: to step 100 or 200 by the first choice result
  PROGRESS_TO_TITLE = 12,       // タイトルへ
  PROGRESS_TRIAL_END = 13,      // 体験版終了
};

struct ProgressStep {
  int type;                          // PROGRESS_*
  char text[3][PROGRESS_TEXT_SIZE];  // text[0] by type; the others stay empty
  int value[9];                      // value[0..2] by type; the others stay 0
};

extern ProgressStep ProgressTable[PROGRESS_STEP_COUNT];

// Every row empty (type 0), then status\gameprogress.csv. 1 when the file
// was read, 0 when it could not be opened.
int GameProgressInit();
void GameProgressStringScan(FileScanRecord& record, int& row);

/*
 * Fills the 256 rows of ProgressTable from status\gameprogress.csv through the shared table
 * loader. GameProgressInit empties every row, then hands GameProgressStringScan to TableLoad as
 * the handler for each cell. Column 1 sets the step type by keyword; columns 2 to 4 act on the
 * type already in the row and do nothing while it is still 0.
 */
#include "shell/progress_table.h"

#include "shell/campaign_tables.h"
#include "shell/table_loader.h"

ProgressStep ProgressTable[PROGRESS_STEP_COUNT];

namespace {

// Numbered from 1, as the step types are.
const char* const kStepTypes[] = {
    "戦闘",      "インターミッション", "シナリオ", "ムービー",     "次ミッションへ", "セーブ",
    "昇進",      "チュートリアル",     "初期設定", "作戦タイトル", "分岐",           "タイトルへ",
    "体験版終了"};

void StepText(const FileScanRecord& r, const char* parser, ProgressStep& s) {
  switch (s.type) {
    case PROGRESS_SCENARIO:
      TablePath(r, parser, "scenario\\script\\", ".sce", s.text[0], PROGRESS_TEXT_SIZE);
      break;
    case PROGRESS_MOVIE:
      TablePath(r, parser, "movie\\", ".mpg", s.text[0], PROGRESS_TEXT_SIZE);
      break;
    case PROGRESS_MISSION_TITLE:
      TablePath(r, parser, "back\\", ".bmp", s.text[0], PROGRESS_TEXT_SIZE);
      break;
    case PROGRESS_NEXT_MISSION:
      // The mission number is passed with the range 0..MISSION_STATUS_COUNT - 1 before value[0]
      // takes it.
      TableIndexSet(r, parser, TableInt(r), 0, MISSION_STATUS_COUNT - 1, false, &s.value[0]);
      break;
    case PROGRESS_PROMOTION:
      TableIndexSet(r, parser, TableInt(r), 0, ROSTER_MEMBER_COUNT - 1, false, &s.value[0]);
      break;
    case PROGRESS_INITIAL: s.value[0] = TableInt(r); break;
    default: break;
  }
}

}  // namespace

void GameProgressStringScan(FileScanRecord& r, int& row) {
  const char* parser = "GameProgressStringScan";
  if (!TableRowCell(r, row, PROGRESS_STEP_COUNT, parser, "不正なゲーム進行ナンバー")) return;
  ProgressStep& s = ProgressTable[row];
  switch (r.cellColumn) {
    case 1: {
      int type = s.type - 1;
      // TableKeyword indexes kStepTypes from 0 while step types count from 1, so the type is
      // shifted down before the lookup and back up after it.
      if (TableKeyword(r, kStepTypes, 13, &type)) s.type = type + 1;
      // A row still at type 0 after its type cell is reported.
      if (s.type == PROGRESS_NONE) FileScanError(r);
      break;
    }
    case 2: StepText(r, parser, s); break;
    case 3:
      if (s.type == PROGRESS_INITIAL) s.value[1] = TableInt(r);
      break;
    case 4:
      if (s.type == PROGRESS_INITIAL) s.value[2] = TableInt(r);
      break;
    default: break;
  }
}

int GameProgressInit() {
  for (ProgressStep& s : ProgressTable) s = ProgressStep{};
  return TableLoad("status\\gameprogress.csv", "GameProgressInit", GameProgressStringScan);
}

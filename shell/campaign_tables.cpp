/*
 * Fills the six story tables from CSV files under status\. Each Init resets every row to defaults,
 * then TableLoad calls the table's parser once per cell. The parser checks the row with
 * TableRowCell and stores the cell by column. Index cells are range-checked against the table they
 * name; some fields also take -1 and some do not. Development and training rows share one parser
 * body and differ only in which table their type cells must index.
 */
#include "shell/campaign_tables.h"

#include <cstdio>

#include "shell/battle_tables.h"
#include "shell/table_loader.h"

MissionStatusRecord MissionStatus[MISSION_STATUS_COUNT];
SpeekStatusRecord SpeekStatus[SPEEK_STATUS_COUNT];
ReferenceStatusRecord ReferenceStatus[REFERENCE_STATUS_COUNT];
PromotionStatusRecord PromotionStatus[PROMOTION_STATUS_COUNT];
DevelopStatusRecord DevelopStatus[DEVELOP_STATUS_COUNT];
TrainingStatusRecord TrainingStatus[TRAINING_STATUS_COUNT];

namespace {

// The order must stay in step with REFERENCE_*. The call that uses the list passes its length of 8
// by hand.
const char* const kReferenceCategories[] = {"国家・団体", "部隊名", "戦争・事件",       "地名",
                                            "人物",       "響家",   "歩行戦車（LEGS）", "その他"};

// The noneAllowed flag decides whether -1 is accepted alongside 0..rows-1.
void Index(const FileScanRecord& r, const char* parser, int rows, bool noneAllowed, int* field) {
  TableIndexSet(r, parser, TableInt(r), 0, rows - 1, noneAllowed, field);
}

}  // namespace

// --- missions ----------------------------------------------------------------------

void MissionStringScan(FileScanRecord& r, int& row) {
  const char* parser = "MissionStringScan";
  if (!TableRowCell(r, row, MISSION_STATUS_COUNT, parser, "不正なミッションステータスナンバー"))
    return;
  MissionStatusRecord& m = MissionStatus[row];
  int c = r.cellColumn;
  // Columns 4..13 fill the ten member slots in order, and -1 leaves a slot empty.
  if (c >= 4 && c <= 13) {
    Index(r, parser, ROSTER_MEMBER_COUNT, true, &m.members[c - 4]);
    return;
  }
  // Columns 14..23 list the members offered for promotion in the same way.
  if (c >= 14 && c <= 23) {
    Index(r, parser, ROSTER_MEMBER_COUNT, true, &m.promotable[c - 14]);
    return;
  }
  switch (c) {
    case 1: m.episode = TableInt(r); break;
    case 2: TableText(r, m.name, sizeof m.name); break;
    // The picture number is stored without a range check. Per the header, a value below 0 selects
    // the screen's own picture.
    case 3: m.backPicture = TableInt(r); break;
    case 24: m.reward = TableInt(r); break;
    default: break;
  }
}

int MissionStatusInit() {
  for (int i = 0; i < MISSION_STATUS_COUNT; i++) {
    MissionStatusRecord& m = MissionStatus[i];
    m = MissionStatusRecord{};
    std::snprintf(m.name, sizeof m.name, "作戦名未設定%d", i);
    // The default episode is one more than the row, so row 0 is episode 1.
    m.episode = i + 1;
    for (int& v : m.members) v = -1;
    m.reward = 1000;
  }
  return TableLoad("status\\missionstatus.csv", "MissionStatusInit", MissionStringScan);
}

// --- conversations -----------------------------------------------------------------

void SpeekStringScan(FileScanRecord& r, int& row) {
  const char* parser = "SpeekStringScan";
  if (!TableRowCell(r, row, SPEEK_STATUS_COUNT, parser, "不正な会話ステータスナンバー")) return;
  SpeekStatusRecord& s = SpeekStatus[row];
  switch (r.cellColumn) {
    case 1: TableText(r, s.title, sizeof s.title); break;
    // A partner icon must name an icon; -1 is refused.
    case 2: Index(r, parser, PILOT_ICON_COUNT, false, &s.partnerIcon); break;
    // The cell becomes intermission\speek\<cell>.sce.
    case 3: TablePath(r, parser, "intermission\\speek\\", ".sce", s.script, sizeof s.script); break;
    case 4: Index(r, parser, MISSION_STATUS_COUNT, true, &s.mission); break;
    // The row named here must be seen first; -1 means no prerequisite.
    case 5: Index(r, parser, SPEEK_STATUS_COUNT, true, &s.after); break;
    default: break;
  }
}

int SpeekStatusInit() {
  for (int i = 0; i < SPEEK_STATUS_COUNT; i++) {
    SpeekStatusRecord& s = SpeekStatus[i];
    s = SpeekStatusRecord{};
    std::snprintf(s.title, sizeof s.title, "会話タイトル未設定%d", i);
    std::snprintf(s.script, sizeof s.script, "会話ファイル名未設定%d", i);
    s.mission = -1;
    s.after = -1;
  }
  return TableLoad("status\\speekstatus.csv", "SpeekStatusInit", SpeekStringScan);
}

// --- reference room ------------------------------------------------------------------

void ReferenceStringScan(FileScanRecord& r, int& row) {
  const char* parser = "ReferenceStringScan";
  if (!TableRowCell(r, row, REFERENCE_STATUS_COUNT, parser, "不正な資料ステータスナンバー")) return;
  ReferenceStatusRecord& e = ReferenceStatus[row];
  switch (r.cellColumn) {
    case 1:
      TablePath(r, parser, "intermission\\reference\\", ".txt", e.textFile, sizeof e.textFile);
      break;
    // The 8 must match the number of words in kReferenceCategories.
    case 2: TableKeyword(r, kReferenceCategories, 8, &e.category); break;
    case 3: TableText(r, e.title, sizeof e.title); break;
    case 5: e.open[0] = TableInt(r); break;
    case 6: e.open[1] = TableInt(r); break;
    case 7: e.close[0] = TableInt(r); break;
    case 8: e.close[1] = TableInt(r); break;
    default: break;
  }
}

int ReferenceStatusInit() {
  for (int i = 0; i < REFERENCE_STATUS_COUNT; i++) {
    ReferenceStatusRecord& e = ReferenceStatus[i];
    e = ReferenceStatusRecord{};
    std::snprintf(e.title, sizeof e.title, "資料タイトル未設定%d", i);
    std::snprintf(e.textFile, sizeof e.textFile, "資料ファイル名未設定%d", i);
    e.open[0] = e.open[1] = -1;
    e.close[0] = e.close[1] = -1;
  }
  return TableLoad("status\\referencestatus.csv", "ReferenceStatusInit", ReferenceStringScan);
}

// --- promotion, development and training ------------------------------------------------

void PromotionStringScan(FileScanRecord& r, int& row) {
  const char* parser = "PromotionStringScan";
  if (!TableRowCell(r, row, PROMOTION_STATUS_COUNT, parser, "不正な昇進ステータスナンバー")) return;
  PromotionStatusRecord& p = PromotionStatus[row];
  int c = r.cellColumn;
  // The three ranges do not overlap, so separate ifs act like a switch.
  if (c == 2) Index(r, parser, LEVEL_COUNT, false, &p.maxLevel);
  // Columns 3..6 name the unit type at levels 0..3, and each must be a real row.
  if (c >= 3 && c <= 6) Index(r, parser, UNIT_STATUS_COUNT, false, &p.unitType[c - 3]);
  // Columns 7..9 fill medalCost[0..2]. medalCost[3] keeps the default of 1 set by Init.
  if (c >= 7 && c <= 9) p.medalCost[c - 7] = TableInt(r);
}

int PromotionStatusInit() {
  for (PromotionStatusRecord& p : PromotionStatus) {
    p = PromotionStatusRecord{};
    for (int& m : p.medalCost) m = 1;
  }
  return TableLoad("status\\promotionstatus.csv", "PromotionStatusInit", PromotionStringScan);
}

namespace {

// Development and training rows differ only in the table their types name.
void LevelLineScan(const FileScanRecord& r, const char* parser, DevelopStatusRecord& d,
                   int typeRows) {
  // Column 2 gives the top level, columns 3..5 give the types of levels 0..2, and columns 6..7
  // give the costs from levels 0 and 1. type[3] and cost[2..3] stay at the zero that Init set.
  int c = r.cellColumn;
  if (c == 2) Index(r, parser, LEVEL_COUNT, false, &d.maxLevel);
  if (c >= 3 && c <= 5)
    Index(r, parser, typeRows, true, &d.type[c - 3]);  // -1: the level provides nothing
  if (c >= 6 && c <= 7) d.cost[c - 6] = TableInt(r);
}

}  // namespace

void DevelopStringScan(FileScanRecord& r, int& row) {
  const char* parser = "DevelopStringScan";
  if (!TableRowCell(r, row, DEVELOP_STATUS_COUNT, parser, "不正な開発ステータスナンバー")) return;
  // Development types must be UnitStatus rows.
  LevelLineScan(r, parser, DevelopStatus[row], UNIT_STATUS_COUNT);
}

void TrainingStringScan(FileScanRecord& r, int& row) {
  const char* parser = "TrainingStringScan";
  if (!TableRowCell(r, row, TRAINING_STATUS_COUNT, parser, "不正な訓練ステータスナンバー")) return;
  // Training types must be InfantryStatus rows.
  LevelLineScan(r, parser, TrainingStatus[row], INFANTRY_STATUS_COUNT);
}

int DevelopStatusInit() {
  // Rows the file lacks stay all zero: top level 0 and type row 0 at each level.
  for (DevelopStatusRecord& d : DevelopStatus) d = DevelopStatusRecord{};
  return TableLoad("status\\developstatus.csv", "DevelopStatusInit", DevelopStringScan);
}

int TrainingStatusInit() {
  for (TrainingStatusRecord& t : TrainingStatus) t = TrainingStatusRecord{};
  return TableLoad("status\\trainingstatus.csv", "TrainingStatusInit", TrainingStringScan);
}

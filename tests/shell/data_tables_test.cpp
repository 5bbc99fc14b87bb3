// The loading pattern all twelve status\ tables share, run over each of
// them: a missing file, header lines, the first and last rows, rows past the
// end, and the refilled defaults. The path check their path cells go through.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/battle_tables.h"
#include "shell/campaign_tables.h"
#include "shell/path_check.h"
#include "shell/progress_table.h"
#include "tests/shell/tables_fixture.h"

namespace {

struct TableCase {
  const char* file;
  const char* loader;
  int (*init)();
  int rows;
  const char* rangeReport;  // the out-of-range report without its number
  int column;               // a column whose field probe() reads back
  const char* cell;         // what the test writes there
  std::string expected;     // probe() after reading it
  std::string (*probe)(int row);
};

void PrintTo(const TableCase& t, std::ostream* os) { *os << t.loader; }

std::string Num(int v) { return std::to_string(v); }

const TableCase kTables[] = {
    {"blockstatus.csv", "BlockStatusInit", BlockStatusInit, BLOCK_STATUS_COUNT,
     "BlockStringScan 不正なブロックナンバー", 1, "岩盤", "岩盤",
     [](int r) { return std::string(BlockStatus[r].name); }},
    {"unitstatus.csv", "UnitStatusInit", UnitStatusInit, UNIT_STATUS_COUNT,
     "UnitStringScan 不正なユニットステータスナンバー", 1, "カイ・ソウマ", "カイ・ソウマ",
     [](int r) { return std::string(UnitStatus[r].pilotName); }},
    {"specialstatus.csv", "SpecialStatusInit", SpecialStatusInit, SPECIAL_STATUS_COUNT,
     "SpecialStringScan 不正な特殊武装ナンバー", 1, "雷槍", "雷槍",
     [](int r) { return std::string(SpecialStatus[r].name); }},
    {"infantrystatus.csv", "InfantryStatusInit", InfantryStatusInit, INFANTRY_STATUS_COUNT,
     "InfantryStringScan 不正な歩兵ステータスナンバー", 1, "工兵", "工兵",
     [](int r) { return std::string(InfantryStatus[r].name); }},
    {"objectstatus.csv", "ObjectStatusInit", ObjectStatusInit, OBJECT_STATUS_COUNT,
     "ObjectStringScan 不正なオブジェクトステータスナンバー", 1, "砲台", "砲台",
     [](int r) { return std::string(ObjectStatus[r].name); }},
    {"missionstatus.csv", "MissionStatusInit", MissionStatusInit, MISSION_STATUS_COUNT,
     "MissionStringScan 不正なミッションステータスナンバー", 1, "7", "7",
     [](int r) { return Num(MissionStatus[r].episode); }},
    {"speekstatus.csv", "SpeekStatusInit", SpeekStatusInit, SPEEK_STATUS_COUNT,
     "SpeekStringScan 不正な会話ステータスナンバー", 1, "整備班の噂", "整備班の噂",
     [](int r) { return std::string(SpeekStatus[r].title); }},
    {"referencestatus.csv", "ReferenceStatusInit", ReferenceStatusInit, REFERENCE_STATUS_COUNT,
     "ReferenceStringScan 不正な資料ステータスナンバー", 3, "北方連邦", "北方連邦",
     [](int r) { return std::string(ReferenceStatus[r].title); }},
    {"promotionstatus.csv", "PromotionStatusInit", PromotionStatusInit, PROMOTION_STATUS_COUNT,
     "PromotionStringScan 不正な昇進ステータスナンバー", 2, "2", "2",
     [](int r) { return Num(PromotionStatus[r].maxLevel); }},
    {"developstatus.csv", "DevelopStatusInit", DevelopStatusInit, DEVELOP_STATUS_COUNT,
     "DevelopStringScan 不正な開発ステータスナンバー", 2, "3", "3",
     [](int r) { return Num(DevelopStatus[r].maxLevel); }},
    {"trainingstatus.csv", "TrainingStatusInit", TrainingStatusInit, TRAINING_STATUS_COUNT,
     "TrainingStringScan 不正な訓練ステータスナンバー", 2, "1", "1",
     [](int r) { return Num(TrainingStatus[r].maxLevel); }},
    {"gameprogress.csv", "GameProgressInit", GameProgressInit, PROGRESS_STEP_COUNT,
     "GameProgressStringScan 不正なゲーム進行ナンバー", 1, "タイトルへ", "12",
     [](int r) { return Num(ProgressTable[r].type); }},
};

class EveryTable : public TableTest, public ::testing::WithParamInterface<TableCase> {
 protected:
  // "row,x,x,...,cell" with the cell in the case's column; the columns
  // before it hold texts or are not read.
  static std::string Line(const TableCase& t, const std::string& row) {
    std::string line = row;
    for (int c = 1; c < t.column; c++) line += ",";
    return line + "," + t.cell;
  }
};

TEST_P(EveryTable, MissingFileKeepsTheDefaultsAndSaysSo) {
  const TableCase& t = GetParam();
  EXPECT_EQ(t.init(), 0);
  std::string first = t.probe(0), last = t.probe(t.rows - 1);
  EXPECT_EQ(LogLines(), std::vector<std::string>{std::string(t.loader) +
                                                 " ファイルオープン失敗 status\\" + t.file});

  // A file sets row 0; once it is gone again, row 0 has its default back.
  WriteTable(t.file, {Line(t, "0")});
  EXPECT_EQ(t.init(), 1);
  EXPECT_EQ(t.probe(0), t.expected);
  RemoveTable(t.file);
  EXPECT_EQ(t.init(), 0);
  EXPECT_EQ(t.probe(0), first);
  EXPECT_EQ(t.probe(t.rows - 1), last);
}

TEST_P(EveryTable, HeaderIgnoredFirstAndLastReadRowPastTheEndReportedPerCell) {
  const TableCase& t = GetParam();
  RemoveTable(t.file);
  t.init();
  std::string untouched = t.probe(1);
  ErrorLogClear();

  WriteTable(t.file, {
                         Line(t, "番号"),  // a header: column 0 is text
                         Line(t, "0"),
                         Line(t, "-1"),  // -1 is no row at all
                         Line(t, std::to_string(t.rows - 1)),
                         std::to_string(t.rows) + ",a,b",  // one past the end: three cells
                         "",
                     });
  EXPECT_EQ(t.init(), 1);
  EXPECT_EQ(t.probe(0), t.expected);
  EXPECT_EQ(t.probe(t.rows - 1), t.expected);
  EXPECT_EQ(t.probe(1), untouched);
  std::string past = std::string(t.rangeReport) + " " + std::to_string(t.rows);
  EXPECT_EQ(LogLines(), std::vector<std::string>(3, past));
}

// Column 0 is read up to its first non-digit; other negative rows and
// numbers far past int are out of range, never a wrapped index.
TEST_P(EveryTable, RowNumbersAreReadLikeIntegers) {
  const TableCase& t = GetParam();
  WriteTable(t.file, {Line(t, "1.9"), Line(t, "-7"), Line(t, "99999999999999999999")});
  EXPECT_EQ(t.init(), 1);
  EXPECT_EQ(t.probe(1), t.expected);
  std::vector<std::string> log = LogLines();
  ASSERT_EQ(log.size(), 2u * (t.column + 1));
  EXPECT_EQ(log.front(), std::string(t.rangeReport) + " -7");
  EXPECT_EQ(log.back(), std::string(t.rangeReport) + " 2147483647");
}

INSTANTIATE_TEST_SUITE_P(Tables, EveryTable, ::testing::ValuesIn(kTables),
                         [](const ::testing::TestParamInfo<TableCase>& info) {
                           return std::string(info.param.loader);
                         });

TEST(PathCellIsSafe, RefusesWhatCouldLeaveTheFolder) {
  struct Case {
    const char* cell;
    bool safe;
  } cases[] = {
      {"op01", true},
      {"", true},
      {"t\\tutorial_01", true},
      {"会話\\表示", true},  // 0x5C as the second byte of 表
      {"name.v2", true},
      {"..", false},
      {"..\\save\\saveconfig", false},
      {"a\\..\\..\\b", false},
      {"a..b", false},
      {"C:\\windows\\x", false},
      {"c:x", false},
      {"file:stream", false},
      {"\\root", false},
      {"/etc/passwd", false},
  };
  for (const Case& c : cases) EXPECT_EQ(PathCellIsSafe(c.cell), c.safe) << c.cell;
  EXPECT_FALSE(PathCellIsSafe(nullptr));
}

TEST(PathNameIsSafe, RefusesAnyFolderInTheName) {
  struct Case {
    const char* name;
    bool safe;
  } cases[] = {
      {"op01", true},   {"ソウマ", true},  // 0x5C as the second byte of ソ
      {"表示", true},   {"", false},      {"a\\b", false}, {"a/b", false},
      {"..\\x", false}, {"..", false},    {"c:x", false},
  };
  for (const Case& c : cases) EXPECT_EQ(PathNameIsSafe(c.name), c.safe) << c.name;
  EXPECT_FALSE(PathNameIsSafe(nullptr));
}

}  // namespace

/*
 * Tests FileScan, the cell reader behind the table loaders. A record is set up by FileScan,
 * optionally named with FileScanSetName for its messages, then FileScanNext is called on an open
 * handle, returning 0 with one cell in the record and 1 at the end. The cases cover line endings,
 * quotes, Shift-JIS trail bytes, the 299-byte cut and its message, numbers read through
 * FileScanNumber, failed opens, and random bytes checked against a small reference splitter.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/sjis.h"
#include "shell/config.h"
#include "shell/error_log.h"
#include "shell/file_scan.h"
#include "tests/shell/shell_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

// One cell as the scanner reports it: zero-based line and column plus the cell's bytes.
struct Cell {
  int line, column;
  std::string text;
  bool operator==(const Cell&) const = default;
};

// Lets gtest print cells readably when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Cell& c) {
  return os << "(" << c.line << "," << c.column << ",\"" << c.text << "\")";
}

std::string Sjis(const char8_t* utf8) { return Utf8ToSjis(U8(utf8)); }

class FileScanTest : public ReportingTest {
 protected:
  // Every cell of the bytes as a file, read the way a table loader reads it.
  std::vector<Cell> Scan(const std::string& bytes, const char* name = "TestLoad") {
    dir_.Write("status/scan.csv", bytes);
    int handle = FileOpen("status\\scan.csv");
    EXPECT_NE(handle, 0);
    FileScanRecord record;
    // Filling the record with 0x7F means the scan cannot depend on a zeroed record: FileScan has
    // to set whatever FileScanNext reads.
    std::memset(&record, 0x7F, sizeof record);
    FileScan(record);
    if (name) FileScanSetName(record, name);
    std::vector<Cell> cells;
    // The 100000-cell cap stops a scanner that never reports the end from looping forever.
    while (FileScanNext(handle, record) == 0 && cells.size() < 100000) {
      // The cell has to keep its terminating zero inside FILE_SCAN_CELL_SIZE bytes, whatever the
      // input.
      EXPECT_LT(std::strlen(record.cell), static_cast<size_t>(FILE_SCAN_CELL_SIZE));
      cells.push_back({record.cellLine, record.cellColumn, record.cell});
    }
    EXPECT_EQ(FileScanNext(handle, record), 1) << "the end stays the end";
    FileClose(handle);
    return cells;
  }

  TempGameDir dir_;
};

TEST_F(FileScanTest, CellsOfEveryKindOfLine) {
  const std::string hyou = Sjis(u8"表");  // 95 5C
  const std::string so = Sjis(u8"ソ");    // 83 5C
  const std::string a299(299, 'A');
  const std::string tooLong = Sjis(u8"TestLoad CVSセル内容が長すぎる 1行 1列");
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<Cell> cells;
    std::vector<std::string> messages;
  } cases[] = {
      {"CR LF lines", "a,b\r\nc,d\r\n", {{0, 0, "a"}, {0, 1, "b"}, {1, 0, "c"}, {1, 1, "d"}}, {}},
      {"LF lines and empty cells",
       ",x,\n\n,\n",
       {{0, 0, ""}, {0, 1, "x"}, {0, 2, ""}, {1, 0, ""}, {2, 0, ""}, {2, 1, ""}},
       {}},
      {"quotes and carriage returns are dropped, commas still split",
       "a,\"b,c\"\n\"q\"\"\"r\rs\n",
       {{0, 0, "a"}, {0, 1, "b"}, {0, 2, "c"}, {1, 0, "qrs"}},
       {}},
      {"last line without a line feed",
       "a,b\nc,d",
       {{0, 0, "a"}, {0, 1, "b"}, {1, 0, "c"}, {1, 1, "d"}},
       {}},
      {"last line ending in a comma", "x,", {{0, 0, "x"}, {0, 1, ""}}, {}},
      {"a stray carriage return after the last line feed", "x\n\r", {{0, 0, "x"}}, {}},
      {"empty file", "", {}, {}},
      {"Shift-JIS with 0x5C trail bytes",
       hyou + "," + so + so + "\n" + so + ",z\n",
       {{0, 0, hyou}, {0, 1, so + so}, {1, 0, so}, {1, 1, "z"}},
       {}},
      {"0xFF is a byte, not the end", "\xFF,\xFF\xFF\n", {{0, 0, "\xFF"}, {0, 1, "\xFF\xFF"}}, {}},
      {"299 bytes fit", a299 + ",z\n", {{0, 0, a299}, {0, 1, "z"}}, {}},
      {"300 bytes and more are cut and the rest skipped",
       std::string(310, 'B') + ",z\nw\n",
       {{0, 0, std::string(299, 'B')}, {0, 1, "z"}, {1, 0, "w"}},
       {tooLong}},
      {"an overlong cell at the end of a line",
       "x\ny," + std::string(300, 'C') + "\nw\n",
       {{0, 0, "x"}, {1, 0, "y"}, {1, 1, std::string(299, 'C')}, {2, 0, "w"}},
       {Sjis(u8"TestLoad CVSセル内容が長すぎる 2行 2列")}},
      {"an overlong cell at the end of the file",
       std::string(305, 'F'),
       {{0, 0, std::string(299, 'F')}},
       {tooLong}},
      {"the cut never splits a character",
       std::string(298, 'D') + hyou + "E,z\n",
       {{0, 0, std::string(298, 'D')}, {0, 1, "z"}},
       {tooLong}},
      {"a whole character before the cut stays",
       std::string(297, 'D') + hyou + "EEE\n",
       {{0, 0, std::string(297, 'D') + hyou}},
       {tooLong}},
  };
  // The log is cleared for each case, so each case's messages are checked on their own.
  for (const Case& c : cases) {
    ErrorLogClear();
    EXPECT_EQ(Scan(c.bytes), c.cells) << c.what;
    EXPECT_EQ(LogLines(), c.messages) << c.what;
  }
}

TEST_F(FileScanTest, NumbersAndBadData) {
  // Both "abc" and the empty cell read as 0, and each one logs a data error.
  dir_.Write("n.csv", "12.5,abc,-3\n,7\n");
  int handle = FileOpen("n.csv");
  ASSERT_NE(handle, 0);
  FileScanRecord record;
  FileScan(record);
  std::vector<float> values;
  while (FileScanNext(handle, record) == 0) values.push_back(FileScanNumber(record));
  FileClose(handle);
  EXPECT_EQ(values, (std::vector<float>{12.5f, 0, -3, 0, 7}));
  // The scanner's own name until a reader sets its own; 1-based positions.
  EXPECT_EQ(LogLines(), (std::vector<std::string>{Sjis(u8"FileScan データエラー 1行 2列 abc"),
                                                  Sjis(u8"FileScan データエラー 2行 1列 ")}));
}

TEST_F(FileScanTest, AFailedOpenIsAnEmptyFile) {
  FileScanRecord record;
  FileScan(record);
  // A failed open, handle 0 and handle -1 all end the scan at once, just like an empty file.
  EXPECT_EQ(FileScanNext(FileOpen("status\\missing.csv"), record), 1);
  EXPECT_EQ(FileScanNext(0, record), 1);
  EXPECT_EQ(FileScanNext(-1, record), 1);
}

// Damaged files: whatever the bytes, each cell is what lies between two
// separators with carriage returns and quotes taken out, cut to 299 bytes.
TEST_F(FileScanTest, RandomBytesSplitLikeTheTextSays) {
  // Turned off so the many overlong-cell reports are not kept, since this test compares cells
  // only.
  GameConfig.debugDisplay = 0;
  // A fixed seed makes every round repeat exactly when a failure is investigated.
  std::mt19937 random(12345);
  const char others[] = {'\r', '"', 'a', '\x5C', '\x81', '\x95', '\xFF', '\0'};
  for (int round = 0; round < 60; round++) {
    // Every third round has few separators, so that overlong cells turn up.
    unsigned separators = round % 3 == 0 ? 3 : 150;
    std::string bytes;
    int size = static_cast<int>(random() % 2000);
    for (int i = 0; i < size; i++) {
      unsigned r = random() % 1000;
      // With separators at 3, r of 0 gives a comma and r of 1 or 2 a line feed; with 150, the
      // rates are 75 each in 1000.
      bytes += r < separators / 2 ? ',' : r < separators ? '\n' : others[random() % sizeof others];
    }
    std::vector<Cell> expected;
    std::string cell;
    int line = 0, column = 0;
    auto close = [&](bool lineEnds) {
      // Only cells of 300 bytes or more are cut, and SjisCutLength keeps the cut off the middle of
      // a two-byte character.
      if (cell.size() >= 300) cell.resize(SjisCutLength(cell, 299));
      expected.push_back({line, column, cell});
      cell.clear();
      if (lineEnds) {
        line++;
        column = 0;
      } else {
        column++;
      }
    };
    for (char b : bytes) {
      if (b == '\n') close(true);
      else if (b == ',') close(false);
      else if (b != '\r' && b != '"') cell += b;
    }
    // A final line without a line feed only becomes cells if it holds text or already has a comma,
    // so "x,\n"-less "x," gives an empty second cell while "x\n\r" adds nothing.
    if (!cell.empty() || column > 0) close(true);
    // Cells hold no zero byte: compare up to the first one.
    for (Cell& c : expected) c.text = c.text.c_str();
    EXPECT_EQ(Scan(bytes), expected) << "round " << round;
  }
}

}  // namespace

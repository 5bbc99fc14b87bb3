/*
 * Runs a status table's CSV file through FileScan, handing each cell to the table's own parser
 * together with a running row number, and supplies the conversions those parsers use. TableRowCell
 * runs first for each cell: it updates the row in column 0 and turns away cells of skipped or
 * out-of-range rows. The other helpers turn the cell into an int, float, flag, text, keyword
 * number, split numbers, a checked index or a checked path, each held to what its field can take.
 */
#include "shell/table_loader.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/file.h"
#include "platform/sjis.h"
#include "shell/error_log.h"
#include "shell/math_util.h"
#include "shell/path_check.h"

namespace {

// Copies at most size - 1 bytes, cut by SjisCutLength on a character boundary; a size of 0 or less
// leaves the target untouched.
void CopyCut(char* to, int size, const char* from) {
  if (size <= 0) return;
  size_t n = SjisCutLength(from, static_cast<size_t>(size - 1));
  std::memcpy(to, from, n);
  to[n] = '\0';
}

void ReportCell(const FileScanRecord& record, const char* parserName, const char* words) {
  ErrorReportFormat("%s %s %d行 %d列 %s", parserName, words, record.cellLine + 1,
                    record.cellColumn + 1, record.cell);
}

}  // namespace

int TableNumberToInt(double value) {
  if (std::isnan(value)) return 0;
  // Out-of-range values stick to the ends: 3e9 gives INT_MAX, while -2.7 is cut toward zero to -2.
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(value);
}

float TableNumberToFloat(double value) {
  if (std::isnan(value)) return 0;
  if (value < -FLT_MAX) return -FLT_MAX;
  if (value > FLT_MAX) return FLT_MAX;
  return static_cast<float>(value);
}

int TableLoad(const char* path, const char* loaderName, TableCellParser parse) {
  int handle = FileOpen(path);
  if (handle == 0 || handle == -1) {
    ErrorReportFormat("%s ファイルオープン失敗 %s", loaderName, path);
    return 0;
  }
  FileScanRecord record;
  FileScan(record);
  FileScanSetName(record, loaderName);
  // Starts at -1, so a cell reached before any column-0 number is skipped by TableRowCell without
  // a report.
  int row = -1;
  while (FileScanNext(handle, record) == 0) parse(record, row);
  FileClose(handle);
  return 1;
}

bool TableRowCell(const FileScanRecord& record, int& row, int rows, const char* parserName,
                  const char* rangeWords) {
  if (record.cellColumn == 0) {
    if (StringIsNumber(record.cell)) {
      long v = std::strtol(record.cell, nullptr, 10);
      // strtol returns long, which is held to int here: "12" gives row 12, and a too-long number
      // gives INT_MAX.
      row = v < INT_MIN ? INT_MIN : (v > INT_MAX ? INT_MAX : static_cast<int>(v));
    } else {
      row = -1;
    }
  }
  // -1 marks a skipped line and is not reported; only real numbers outside 0..rows - 1 are.
  if (row == -1) return false;
  if (row < 0 || row >= rows) {
    ErrorReportFormat("%s %s %d", parserName, rangeWords, row);
    return false;
  }
  return true;
}

int TableInt(const FileScanRecord& record) { return TableNumberToInt(FileScanNumber(record)); }

float TableFloat(const FileScanRecord& record) {
  return TableNumberToFloat(FileScanNumber(record));
}

float TablePercent(const FileScanRecord& record) {
  // Percent cells are scaled before the float limits apply: 150 becomes 1.5.
  return TableNumberToFloat(static_cast<double>(FileScanNumber(record)) * 0.01);
}

int TableFlag(const FileScanRecord& record) { return FileScanNumber(record) != 0 ? 1 : 0; }

void TableText(const FileScanRecord& record, char* field, int size) {
  CopyCut(field, size, record.cell);
}

bool TableKeyword(const FileScanRecord& record, const char* const* words, int count, int* field) {
  for (int i = 0; i < count; i++) {
    if (std::strcmp(record.cell, words[i]) == 0) {
      *field = i;
      return true;
    }
  }
  return false;
}

bool TableSlash(const FileScanRecord& record, int parts, float* out) {
  // Four parts always fit, the most any split here gives.
  char part[4][STRING_SLASH_PART_SIZE];
  bool split = false;
  if (parts == 2) split = StringSlash2(record.cell, part[0], part[1]);
  if (parts == 3) split = StringSlash3(record.cell, part[0], part[1], part[2]);
  if (parts == 4) split = StringSlash4(record.cell, part[0], part[1], part[2], part[3]);
  if (!split) return false;
  for (int i = 0; i < parts; i++) out[i] = TableNumberToFloat(StringNumber(part[i]));
  return true;
}

bool TableIndexSet(const FileScanRecord& record, const char* parserName, int value, int low,
                   int high, bool noneAllowed, int* field) {
  // With low 0 and high 9, a value of -1 is stored only when noneAllowed; 10 is reported and
  // leaves the field as it was.
  if ((value == -1 && noneAllowed) || (value >= low && value <= high)) {
    *field = value;
    return true;
  }
  ReportCell(record, parserName, "範囲外の番号");
  return false;
}

bool TablePath(const FileScanRecord& record, const char* parserName, const char* prefix,
               const char* suffix, char* field, int size) {
  char path[FILE_SCAN_CELL_SIZE + 128];
  std::snprintf(path, sizeof path, "%s%s%s", prefix, record.cell, suffix);
  // The joined path is checked too: a prefix taken from an earlier cell
  // could end in a '.' that the cell's first '.' completes.
  if (!PathCellIsSafe(record.cell) || !PathCellIsSafe(path)) {
    ReportCell(record, parserName, "不正なパス");
    return false;
  }
  // The stored path may be cut to size - 1 bytes after both checks have passed.
  CopyCut(field, size, path);
  return true;
}

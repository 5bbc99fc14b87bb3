#include "shell/file_scan.h"

#include <cstring>

#include "platform/file.h"
#include "platform/sjis.h"
#include "shell/error_log.h"
#include "shell/math_util.h"

namespace {

void CopyCut(char* to, int size, const char* from) {
  size_t n = SjisCutLength(from, static_cast<size_t>(size - 1));
  std::memcpy(to, from, n);
  to[n] = '\0';
}

// Hands out the cell that ends here; the byte that ended it (',' or a line
// feed, or the end of the file) moves the position on.
int Deliver(FileScanRecord& record, const char* text, size_t length, bool lineEnds) {
  std::memcpy(record.cell, text, length);
  record.cell[length] = '\0';
  record.cellColumn = record.column;
  if (lineEnds) {
    record.column = 0;
    record.line++;
  } else {
    record.column++;
  }
  return 0;
}

}  // namespace

void FileScan(FileScanRecord& record) {
  record.line = 0;
  record.column = 0;
  record.cell[0] = '\0';
  record.cellLine = 0;
  record.cellColumn = 0;
  FileScanSetName(record, "FileScan");
}

void FileScanSetName(FileScanRecord& record, const char* name) {
  CopyCut(record.name, FILE_SCAN_NAME_SIZE, name ? name : "");
}

int FileScanNext(int handle, FileScanRecord& record) {
  char buffer[FILE_SCAN_CELL_SIZE];
  size_t length = 0;
  record.cellLine = record.line;
  for (;;) {
    int c = FileReadChar(handle);
    if (c < 0) break;  // -1 is the end, never the byte 0xFF
    if (c == '\n') return Deliver(record, buffer, length, true);
    if (c == '\r' || c == '"') continue;
    if (c == ',') return Deliver(record, buffer, length, false);
    buffer[length++] = static_cast<char>(c);
    if (length < sizeof buffer) continue;

    ErrorReportFormat("%s CVSセル内容が長すぎる %d行 %d列", record.name, record.line + 1,
                      record.column + 1);
    length = SjisCutLength(std::string_view(buffer, length), sizeof buffer - 1);
    for (;;) {
      c = FileReadChar(handle);
      if (c < 0 || c == '\n') return Deliver(record, buffer, length, true);
      if (c == ',') return Deliver(record, buffer, length, false);
    }
  }
  // The end of the file closes a line that no line feed closed (a stray
  // carriage return after the last line feed makes no cell).
  if (length > 0 || record.column > 0) return Deliver(record, buffer, length, true);
  return 1;
}

void FileScanError(const FileScanRecord& record) {
  ErrorReportFormat("%s データエラー %d行 %d列 %s", record.name, record.cellLine + 1,
                    record.cellColumn + 1, record.cell);
}

float FileScanNumber(const FileScanRecord& record) {
  if (StringIsNumber(record.cell)) return StringNumber(record.cell);
  FileScanError(record);
  return 0;
}

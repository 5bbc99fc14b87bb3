// The CSV scanner of the data tables, the battle's event and weather files
// and the voice tables.
//
// The text is Shift-JIS. ',' ends a cell, a line feed ends a cell and its
// line, carriage returns and double quotes are dropped wherever they stand
// (so quotes neither group nor escape), every other byte belongs to the cell.
// The last cell of a file that does not end with a line feed is delivered too.
// A cell of 300 bytes or more is reported, cut to its first 299 bytes on a
// character boundary, and the rest of it up to the next ',' or line end is
// skipped, so the cells after it keep their columns.
#pragma once

constexpr int FILE_SCAN_CELL_SIZE = 300;  // at most 299 bytes and the zero
constexpr int FILE_SCAN_NAME_SIZE = 100;

struct FileScanRecord {
  int line;                        // 0-based line the scanner is in
  int column;                      // 0-based column of the next cell in its line
  char cell[FILE_SCAN_CELL_SIZE];  // the cell just read, zero-terminated
  int cellLine;                    // 0-based line of the cell just read
  int cellColumn;                  // 0-based column of the cell just read
  char name[FILE_SCAN_NAME_SIZE];  // first word of the scanner's messages
};

// Starts a scan: position 0, empty cell, name "FileScan".
void FileScan(FileScanRecord& record);
// The reader's own name for the messages (cut to 99 bytes).
void FileScanSetName(FileScanRecord& record, const char* name);
// Reads the next cell of an open file: 0 with cell, cellLine and cellColumn
// set, 1 at the end of the file.
int FileScanNext(int handle, FileScanRecord& record);
// Reports the cell just read as bad data, with its 1-based line and column.
void FileScanError(const FileScanRecord& record);
// The cell as a number; 0 after FileScanError when it is not one.
float FileScanNumber(const FileScanRecord& record);

// The loading pattern that every status\ table shares, and the conversions
// of its cells.
//
// A loader fills its table with defaults, then hands every cell of its CSV
// file to its row parser. Column 0 gives the row number (a text there, or
// -1, makes the scanner skip the rest of the line); a number outside the
// table is reported once for every cell of its line and skipped; every other
// cell fills one field of its row. A later line with the same row number
// overwrites the fields it gives; a row the file never mentions keeps its
// defaults.
//
// Nothing read from a file is trusted: numbers are held within int and to
// finite floats, texts are cut on a character boundary, and a number that
// indexes another table is stored only when it names one of its rows (or -1
// where -1 means none), else reported and the field keeps its value.
#pragma once

#include "shell/file_scan.h"

// Parses one cell; `row` is the parser's running row, -1 before the first
// line and on lines that are skipped.
using TableCellParser = void (*)(FileScanRecord& record, int& row);

// Reads the table's file cell by cell through the parser. 1 when the file
// was read; 0, with "<loaderName> ファイルオープン失敗 <path>", when it
// cannot be opened (the defaults then stay).
int TableLoad(const char* path, const char* loaderName, TableCellParser parse);

// The first step of every parser. In column 0 it takes the row number (the
// digits up to the first other byte when the cell is a number, else -1).
// True when the cell belongs to a row of the table (0..rows - 1); a row out
// of range is reported as "<parserName> <rangeWords> <row>".
bool TableRowCell(const FileScanRecord& record, int& row, int rows, const char* parserName,
                  const char* rangeWords);

// --- cells ------------------------------------------------------------------

// A number cut toward zero; a cell that is not a number is reported and gives 0.
int TableInt(const FileScanRecord& record);
float TableFloat(const FileScanRecord& record);
// Percent columns: the cell x 0.01.
float TablePercent(const FileScanRecord& record);
// 1 when the number is not 0.
int TableFlag(const FileScanRecord& record);
// The cell as text, cut to size - 1 bytes.
void TableText(const FileScanRecord& record, char* field, int size);
// The number of the keyword the cell equals exactly; false, with the field
// unchanged, when it equals none.
bool TableKeyword(const FileScanRecord& record, const char* const* words, int count, int* field);
// Splits a cell of `parts` numbers joined by '_' (2, 3 or 4) into out. False,
// with out unchanged, when the split fails; a part that is not a number
// gives 0.
bool TableSlash(const FileScanRecord& record, int parts, float* out);
// value into field when it lies in low..high (or is -1 and noneAllowed);
// else "<parserName> 範囲外の番号 <line>行 <column>列 <cell>" and the field
// keeps its value.
bool TableIndexSet(const FileScanRecord& record, const char* parserName, int value, int low,
                   int high, bool noneAllowed, int* field);
// prefix + cell + suffix into field (cut to size - 1) when the cell is a safe
// path part (PathCellIsSafe); else "<parserName> 不正なパス <line>行
// <column>列 <cell>" and the field keeps its value.
bool TablePath(const FileScanRecord& record, const char* parserName, const char* prefix,
               const char* suffix, char* field, int size);

// Numbers from cells kept within the field's type: NaN gives 0, the rest is
// held at the ends of int (cut toward zero) or at the largest finite float.
int TableNumberToInt(double value);
float TableNumberToFloat(double value);

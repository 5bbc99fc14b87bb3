// The four animated mouse-cursor sets of system\mousecursor\: set 0 is the
// mouse pointer, set 3 marks the corner of the selection box, sets 1 and 2
// serve other screens.
//
// Set n is the picture cursorNN.bmp (its cells side by side in one row) and
// the Shift-JIS text cursorconfigNN.dat:
//   line 1      a caption, not read
//   line 2      three label-and-number pairs: cell count, cell width, cell height
//   line 3 on   "パターン CELL FRAMES" lines, shown in order, each for FRAMES + 1
//               frames; lines with another first word are ignored
// The file is not trusted: cells are cut to what the picture holds and to
// CURSOR_CELL_MAX, patterns naming a cell that does not exist are dropped,
// and at most CURSOR_PATTERN_MAX are kept. A set without patterns shows
// cell 0.
#pragma once

constexpr int CURSOR_SET_COUNT = 4;
constexpr int CURSOR_CELL_MAX = 31;
constexpr int CURSOR_PATTERN_MAX = 31;
constexpr int CURSOR_LINE_SIZE = 100;  // at most 99 bytes of a line are read

enum : int { CURSOR_SET_POINTER = 0, CURSOR_SET_SELECT = 3 };

struct CursorPattern {
  int cell;    // 0..cellCount - 1
  int frames;  // shown for frames + 1 frames
};

struct CursorGraphRecord {
  int cellCount;              // cells loaded, 0 when the set is empty
  int cell[CURSOR_CELL_MAX];  // image handles
  CursorPattern pattern[CURSOR_PATTERN_MAX];
  int lastPattern;  // index of the last pattern, -1 none
  int current;      // the pattern shown now
  int timer;        // frames it has been shown
};

extern CursorGraphRecord CursorGraph[CURSOR_SET_COUNT];

// Loads the four sets (with the system images). A configuration file that
// cannot be opened reports "LoadDispGraph マウスカーソル設定ファイルが見つからない"
// and then its path; that set stays empty.
void LoadDispGraph();
// Reads one set from its configuration and picture (game paths). The set is
// emptied first; false when the configuration cannot be opened.
bool CursorGraphLoad(CursorGraphRecord& set, const char* configPath, const char* picturePath);

// Set n with its top-left corner at (x, y), opaque, tint white, using the
// cell's transparency; the animation moves on one frame. Nothing for a bad
// set number or an empty set.
void CursorGraphDisp(int n, int x, int y);
// Set 0 at the mouse position while the mouse is active: every menu frame
// calls it before presenting.
void MouseCursorDisp();
// Set n at the mouse position.
void MouseCursorDispNum(int n);

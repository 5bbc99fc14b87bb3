#include "shell/ui/cursor_graph.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/file.h"
#include "platform/graphics.h"
#include "shell/error_log.h"
#include "shell/input_action.h"
#include "shell/math_util.h"

// Indexed by set number; set 0 is the pointer and set 3 the selection corner.
CursorGraphRecord CursorGraph[CURSOR_SET_COUNT];

namespace {

// Longer showings are held here, so the frame timer can never overflow.
constexpr int kPatternFramesMax = 1 << 24;

// Blank-separated words of a line (Shift-JIS trail bytes are never blanks).
int SplitWords(char* line, char** words, int max) {
  int n = 0;
  char* p = line;
  while (*p && n < max) {
    while (*p == ' ' || *p == '\t') p++;
    if (!*p) break;
    words[n++] = p;
    while (*p && *p != ' ' && *p != '\t') p++;
    // Ends the word in place and steps past the blank, so the next scan starts after it; the words
    // point into line.
    if (*p) *p++ = '\0';
  }
  return n;
}

// The leading decimal number of a word, as the %d of the file's format reads
// it, held within int. False when the word does not start with one.
bool WordNumber(const char* word, int* value) {
  const char* p = word;
  if (*p == '+' || *p == '-') p++;
  if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
  // Reading starts at word, not p, so the sign is kept; values beyond int are clamped, for example
  // "99999999999" gives INT_MAX.
  long long v = std::strtoll(word, nullptr, 10);
  *value = v < INT_MIN ? INT_MIN : (v > INT_MAX ? INT_MAX : static_cast<int>(v));
  return true;
}

void CursorGraphClear(CursorGraphRecord& set) {
  set.cellCount = 0;
  for (int& h : set.cell) h = -1;
  for (CursorPattern& p : set.pattern) p = {0, 0};
  set.lastPattern = -1;
  set.current = 0;
  set.timer = 0;
}

// Cells of the picture: at most the count asked for, the cells that fit in
// its width, and CURSOR_CELL_MAX.
void LoadCells(CursorGraphRecord& set, const char* picturePath, int count, int cellW, int cellH) {
  if (count <= 0 || cellW <= 0 || cellH <= 0) return;
  int whole = ImageLoad(picturePath, 0);
  int w = 0, h = 0;
  bool sized = whole != -1 && ImageGetSize(whole, &w, &h) == 0;
  // The whole picture is loaded only to learn its size, then deleted at once.
  ImageDelete(whole);
  if (!sized || cellH > h) return;
  if (count > w / cellW) count = w / cellW;
  if (count > CURSOR_CELL_MAX) count = CURSOR_CELL_MAX;
  if (count <= 0) return;
  if (ImageLoadDiv(picturePath, count, count, 1, cellW, cellH, set.cell, 0) == 0)
    set.cellCount = count;
}

}  // namespace

bool CursorGraphLoad(CursorGraphRecord& set, const char* configPath, const char* picturePath) {
  CursorGraphClear(set);
  int file = FileOpen(configPath);
  // Both 0 and -1 are treated as a failed open.
  if (file == 0 || file == -1) return false;
  char line[CURSOR_LINE_SIZE];
  char* words[8];
  int lineNumber = 0;
  int patterns = 0;
  while (FileReadLine(line, sizeof line, file) == 0) {
    lineNumber++;
    // The caption line is skipped before splitting.
    if (lineNumber == 1) continue;
    int n = SplitWords(line, words, 8);
    if (lineNumber == 2) {
      int count = 0, cellW = 0, cellH = 0;
      if (n >= 6 && WordNumber(words[1], &count) && WordNumber(words[3], &cellW) &&
          WordNumber(words[5], &cellH)) {
        LoadCells(set, picturePath, count, cellW, cellH);
      }
      continue;
    }
    int cell = 0, frames = 0;
    if (n < 3 || std::strcmp(words[0], "パターン") != 0) continue;
    if (!WordNumber(words[1], &cell) || !WordNumber(words[2], &frames)) continue;
    // Patterns are checked after the cells are loaded, so a pattern that names a cell past
    // cellCount is dropped; after CURSOR_PATTERN_MAX patterns, later lines are ignored.
    if (cell < 0 || cell >= set.cellCount || patterns >= CURSOR_PATTERN_MAX) continue;
    set.pattern[patterns].cell = cell;
    set.pattern[patterns].frames =
        frames < 0 ? 0 : (frames > kPatternFramesMax ? kPatternFramesMax : frames);
    patterns++;
  }
  FileClose(file);
  // A file without any valid pattern leaves lastPattern at -1.
  set.lastPattern = patterns - 1;
  return true;
}

void LoadDispGraph() {
  char config[64], picture[64];
  for (int n = 0; n < CURSOR_SET_COUNT; n++) {
    // The paths are numbered 00 to 03 by %02d.
    std::snprintf(config, sizeof config, "system\\mousecursor\\cursorconfig%02d.dat", n);
    std::snprintf(picture, sizeof picture, "system\\mousecursor\\cursor%02d.bmp", n);
    if (!CursorGraphLoad(CursorGraph[n], config, picture)) {
      ErrorReport("LoadDispGraph マウスカーソル設定ファイルが見つからない");
      ErrorReport(config);
    }
  }
}

void CursorGraphDisp(int n, int x, int y) {
  if (n < 0 || n >= CURSOR_SET_COUNT) return;
  CursorGraphRecord& set = CursorGraph[n];
  if (set.cellCount <= 0) return;
  // With no patterns, lastPattern is -1; the check below puts current back into range, so pattern
  // 0, which the clear left as cell 0, is shown.
  set.current = static_cast<int>(
      ClampValue(0, static_cast<float>(set.current), static_cast<float>(set.lastPattern)));
  if (set.current < 0 || set.current >= CURSOR_PATTERN_MAX) set.current = 0;
  const CursorPattern& p = set.pattern[set.current];
  DrawSetBlend(BLEND_NONE, 255);
  DrawSetTint(255, 255, 255);
  if (p.cell >= 0 && p.cell < set.cellCount) ImageDraw(x, y, set.cell[p.cell], 1);
  // The timer is reset if it is out of range, so the increment below can never overflow.
  if (set.timer < 0 || set.timer > kPatternFramesMax) set.timer = 0;
  set.timer++;
  // The pattern moves on only once timer exceeds frames; for example, frames 2 counts 1, 2, 3 and
  // moves on at 3, so the cell is shown for 3 frames.
  if (set.timer > p.frames) {
    set.current = WrapNext(set.current, set.lastPattern);
    set.timer = 0;
  }
}

void MouseCursorDisp() {
  if (MouseIsActive()) CursorGraphDisp(CURSOR_SET_POINTER, MouseState.x, MouseState.y);
}

void MouseCursorDispNum(int n) { CursorGraphDisp(n, MouseState.x, MouseState.y); }

/*
 * Keeps the page's main text as a rich string of letter cells (ScenarioCurrentPage.mainLayout) and
 * edits it cell by cell. MainCellInsert, MainIconInsert and MainCellDelete change the cells, and
 * MainReload turns them back into the page's markup of size, colour, line-break and icon codes.
 * MainReload also checks that the markup reads back as the same number of letters, then rebuilds
 * the layout from it. MainTextEdit runs the modal editor: each frame it takes typed text, finds a
 * fired button or a held letter key, applies it through Act, updates the mouse selection and
 * draws. Most edits end in MainReload, so mainText and the layout stay in step.
 */
#include "tools/scenario_editor/main_text_edit.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "platform/sjis.h"
#include "shell/error_log.h"
#include "shell/input_action.h"
#include "shell/math_util.h"
#include "shell/ui/back_buffer.h"
#include "shell/ui/cursor_graph.h"
#include "shell/ui/rich_string.h"
#include "tools/kit/edit_btn.h"
#include "tools/kit/edit_clipboard.h"
#include "tools/kit/edit_io.h"
#include "tools/kit/edit_key.h"
#include "tools/kit/input_entry.h"
#include "tools/scenario_editor/page_write.h"
#include "tools/scenario_editor/sub_editor_frame.h"

namespace {

struct MainColour {
  int r, g, b;
  const char* code;
};
// Indexed by colour index 0..7: the colour a cell carries and the markup code MainReload writes
// when the colour changes.
constexpr MainColour kColours[MAIN_COLOUR_COUNT] = {
    {255, 255, 255, "@cw"}, {255, 100, 100, "@cr"}, {100, 255, 100, "@cg"}, {100, 100, 255, "@cb"},
    {100, 255, 255, "@cc"}, {255, 100, 255, "@cm"}, {255, 255, 100, "@cy"}, {100, 100, 100, "@ck"},
};

// Spaces and any '@' that is not an icon are stored as these two-byte wide letters, so typed text
// cannot start a markup code.
constexpr char kWideBlank[] = "　";
constexpr char kWideAt[] = "＠";

RichString& Layout() { return ScenarioCurrentPage.mainLayout; }

// An icon cell holds '@' plus three digits, exactly four bytes, as MainCellInsert and
// MainIconInsert build it.
bool IsIcon(const RichStringCell& c) { return c.text[0] == '@' && std::strlen(c.text) == 4; }

// The size is clamped between small and big; the colour index goes through MainColourOf, where an
// out-of-range index becomes index 0 (white).
void CellSet(RichStringCell& c, const char* text, size_t len, int size, int colour) {
  StringCellClear(c);
  std::memcpy(c.text, text, len);
  c.text[len] = '\0';
  c.size = static_cast<unsigned char>(ClampValue(RICH_SIZE_SMALL, size, RICH_SIZE_BIG));
  c.colour = MainColourOf(colour);
}

// Room for one more letter at p: cells p..299 move up one place.
void CellOpen(int p) {
  // The cell at MAIN_CELL_LIMIT - 1 is overwritten, so the inserters check MainLetterCount before
  // opening room.
  RichString& rs = Layout();
  for (int k = MAIN_CELL_LIMIT - 1; k > p; k--) rs.cell[k] = rs.cell[k - 1];
}

void ReportFull() { ErrorReport("MainCellInsert 文字数が多すぎる"); }

unsigned char U(char c) { return static_cast<unsigned char>(c); }

}  // namespace

unsigned int MainColourOf(int index) {
  if (index < 0 || index >= MAIN_COLOUR_COUNT) index = 0;
  return ColorToScreen(kColours[index].r, kColours[index].g, kColours[index].b);
}

// Reverse lookup by comparing screen colours; it returns -1 for a colour none of the eight
// produce, and MainReload then writes no colour code for that cell.
int MainColourIndex(unsigned int colour) {
  for (int i = 0; i < MAIN_COLOUR_COUNT; i++) {
    if (MainColourOf(i) == colour) return i;
  }
  return -1;
}

// The letters are the leading cells with non-empty text, up to MAIN_CELL_LIMIT; the first empty
// cell ends the text.
int MainLetterCount() {
  const RichString& rs = Layout();
  int n = 0;
  while (n < MAIN_CELL_LIMIT && rs.cell[n].text[0] != '\0') n++;
  return n;
}

// Walks the cells starting from normal size and white and emits a code only where a cell differs
// from the current state. For example, a big red cell after white normal text gives "@b@cr"
// followed by the letter.
int MainReload() {
  ScenarioPage& page = ScenarioCurrentPage;
  RichString& rs = Layout();
  std::string text;
  int size = RICH_SIZE_NORMAL;
  int colour = 0;
  bool fits = true;
  auto add = [&](std::string_view piece) {
    // Once one piece does not fit, nothing more is added, so the markup never exceeds
    // SCRIPT_MAIN_TEXT_MAX bytes.
    if (text.size() + piece.size() > SCRIPT_MAIN_TEXT_MAX) fits = false;
    if (fits) text += piece;
  };
  const int n = MainLetterCount();
  for (int k = 0; k < n && fits; k++) {
    const RichStringCell& c = rs.cell[k];
    if (c.size == RICH_SIZE_SMALL && size != RICH_SIZE_SMALL) {
      add("@l");
      size = RICH_SIZE_SMALL;
    }
    if (c.size != RICH_SIZE_SMALL && size == RICH_SIZE_SMALL) {
      add("@l/");
      size = RICH_SIZE_NORMAL;
    }
    if (c.size == RICH_SIZE_BIG && size != RICH_SIZE_BIG) {
      add("@b");
      size = RICH_SIZE_BIG;
    }
    if (c.size != RICH_SIZE_BIG && size == RICH_SIZE_BIG) {
      add("@b/");
      size = RICH_SIZE_NORMAL;
    }
    // Icons are drawn in their own colours whatever the text's colour is.
    const int ci = IsIcon(c) ? -1 : MainColourIndex(c.colour);
    if (ci >= 0 && ci != colour) {
      add(kColours[ci].code);
      colour = ci;
    }
    // The break code goes just before the letter that starts the new line.
    if (c.lineBreak) add("@n");
    if (IsIcon(c)) {
      // An icon is written as "@s" and its three digits.
      add("@s");
      add(std::string_view(c.text + 1, 3));
    } else {
      add(c.text);
    }
  }
  // The reader lays out a limited number of letters and codes and lines:
  // the markup must come back as the same letters.
  static RichString check;
  // The markup is laid out again into a separate rich string of the same width; it is accepted
  // only when that layout ends with exactly n letters.
  if (fits) {
    StringInit(check);
    check.maxWidth = rs.maxWidth;
    StringSet(check, text.c_str());
    fits = check.lastIndex + 1 == n;
  }
  // On failure the layout is rebuilt from the old mainText, dropping the cell edits made since the
  // last successful reload, and 0 is returned. Position and width are saved around StringInit so
  // they survive it.
  if (!fits) {
    ErrorReport("MainReload 本文が長すぎる");
    const int x = rs.x, y = rs.y, maxWidth = rs.maxWidth;
    StringInit(rs);
    rs.maxWidth = maxWidth;
    StringSet(rs, page.mainText);
    rs.x = x;
    rs.y = y;
    return 0;
  }
  // On success the markup is copied with its terminator and the layout is rebuilt from it, so the
  // cells match what the reader lays out.
  std::memcpy(page.mainText, text.c_str(), text.size() + 1);
  const int x = rs.x, y = rs.y, maxWidth = rs.maxWidth;
  StringInit(rs);
  rs.maxWidth = maxWidth;
  StringSet(rs, page.mainText);
  rs.x = x;
  rs.y = y;
  return 1;
}

// Deletes an inclusive range after ordering it and clamping both ends to the cell array, shifts
// the later cells down and clears the freed tail. Example: deleting 2..4 moves cell 5 to 2 and
// returns 3.
int MainCellDelete(int first, int last) {
  if (first > last) std::swap(first, last);
  first = static_cast<int>(ClampValue(0, first, RICH_CELL_COUNT - 1));
  last = static_cast<int>(ClampValue(0, last, RICH_CELL_COUNT - 1));
  RichString& rs = Layout();
  const int count = last - first + 1;
  // The last cell is emptied first, so what shifts in behind the text is an empty cell.
  StringCellClear(rs.cell[RICH_CELL_COUNT - 1]);
  rs.cell[RICH_CELL_COUNT - 1].text[0] = '\0';
  for (int k = first; k + count < RICH_CELL_COUNT; k++) rs.cell[k] = rs.cell[k + count];
  for (int k = RICH_CELL_COUNT - count; k < RICH_CELL_COUNT; k++) {
    if (k >= first) StringCellClear(rs.cell[k]);
  }
  return count;
}

// Splits the text into letters (two bytes for a Shift-JIS lead byte with a trail byte) and inserts
// them from position on. A newline sets lineBreak on the next letter instead of taking a cell, and
// control bytes and a lone lead byte are dropped. The return value is the number of cells
// inserted, which callers add to the cursor.
int MainCellInsert(int position, const char* text, int size, int colour, bool iconCodes) {
  if (!text) return 0;
  RichString& rs = Layout();
  int p = static_cast<int>(ClampValue(0, position, MainLetterCount()));
  int inserted = 0;
  bool lineBreak = false;
  const size_t len = std::strlen(text);
  for (size_t i = 0; i < len;) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const size_t step = SjisIsLead(c) && i + 1 < len ? 2 : 1;
    const char* letter = text + i;
    size_t letterLen = step;
    i += step;
    if (c == '\n') {
      lineBreak = true;
      continue;
    }
    // With iconCodes, '@' followed by three digits becomes one four-byte icon cell: "ab@012" gives
    // a, b and the icon @012.
    const bool icon = iconCodes && c == '@' && i + 3 <= len && std::isdigit(U(text[i])) &&
                      std::isdigit(U(text[i + 1])) && std::isdigit(U(text[i + 2]));
    if (icon) {
      letterLen = 4;
      i += 3;
    }
    if (step == 1 && c < 0x20) continue;
    if (step == 1 && SjisIsLead(c)) continue;  // a lead byte at the very end
    if (c == ' ') {
      letter = kWideBlank;
      letterLen = 2;
    } else if (c == '@' && !icon) {
      letter = kWideAt;
      letterLen = 2;
    }
    // Stops at the limit with an error report; the letters already inserted stay.
    if (MainLetterCount() >= MAIN_CELL_LIMIT) {
      ReportFull();
      break;
    }
    CellOpen(p);
    CellSet(rs.cell[p], letter, letterLen, size,
            icon ? 0 : colour);  // icons have their own colours
    rs.cell[p].lineBreak = lineBreak ? 1 : 0;
    lineBreak = false;
    p++;
    inserted++;
  }
  return inserted;
}

// The icon number is clamped to 0..999 and written as '@' plus three digits, so 7 becomes "@007".
int MainIconInsert(int position, int icon, int size, int colour) {
  if (MainLetterCount() >= MAIN_CELL_LIMIT) {
    ReportFull();
    return 0;
  }
  const int p = static_cast<int>(ClampValue(0, position, MainLetterCount()));
  char text[8];
  std::snprintf(text, sizeof text, "@%03d", static_cast<int>(ClampValue(0, icon, 999)));
  CellOpen(p);
  CellSet(Layout().cell[p], text, 4, size, colour);
  return 1;
}

// Returns the first cell in 0..last whose box, shifted by the text's screen origin (x, y),
// strictly contains the mouse; otherwise it returns fallback, so a click beside the text keeps the
// old position.
int MainCellAt(int fallback, int last, int x, int y) {
  const RichString& rs = Layout();
  if (last > RICH_CELL_COUNT - 1) last = RICH_CELL_COUNT - 1;
  const int mx = MouseState.x, my = MouseState.y;
  for (int k = 0; k <= last; k++) {
    const RichStringCell& c = rs.cell[k];
    if (c.x + x < mx && mx < c.x + x + c.w && c.y + y < my && my < c.y + y + c.h) return k;
  }
  return fallback;
}

// --- the editor -----------------------------------------------------------------

namespace {

constexpr int kButtonCount = 24;
constexpr int kTextX = 30, kTextY = 300;
constexpr int kEntryX = 30, kEntryY = 280;
constexpr int kEntryBytes = 100;
constexpr int kClipBytes = 400;
// The caret shows for 20 of every 30 frames.
constexpr int kBlinkFrames = 30, kBlinkShown = 20;

enum : int {
  BTN_DONE = 0,
  BTN_TYPE = 1,
  BTN_UP = 2,
  BTN_DOWN = 3,
  BTN_LEFT = 4,
  BTN_RIGHT = 5,
  BTN_BACK = 6,
  BTN_DEL = 7,
  BTN_BREAK = 8,
  BTN_UNBREAK = 9,
  BTN_COPY = 10,
  BTN_PASTE = 11,
  BTN_NORMAL = 12,
  BTN_BIG = 13,
  BTN_SMALL = 14,
  BTN_COLOUR = 15,  // 15..22 by colour index
  BTN_ICON = 23,
};

struct MainButtonRow {
  const char* label;
  int x, y;
  int key, modifier;
  const char* help;
};

// "Big" and "blue" both took Shift+B and grey's help named Shift+G (green's
// key): big keeps B, blue moves to U, and grey's help names its key K.
constexpr MainButtonRow kButtons[kButtonCount] = {
    {"決定", 100, 40, KEY_RETURN, -1, "（ENTER）"},
    {"入力開始", 100, 80, -1, -1, "（いずれかの文字キー）"},
    {"↑", 120, 100, KEY_UP, -1, "（↑）"},
    {"↓", 120, 140, KEY_DOWN, -1, "（↓）"},
    {"←", 100, 120, 203, -1, "（←）"},
    {"→", 140, 120, 205, -1, "（→）"},
    {"Back", 200, 100, KEY_BACK, -1, "（BackSpace）"},
    {"Del", 250, 100, KEY_DELETE, -1, "（Delete）"},
    {"改行", 200, 120, 30, KEY_LCONTROL, "（左CTRL+Ａ）"},
    {"解除", 250, 120, 32, KEY_LCONTROL, "（左CTRL+Ｄ）"},
    {"copy", 200, 140, 46, KEY_LCONTROL, "（左CTRL+Ｃ）"},
    {"paste", 250, 140, 47, KEY_LCONTROL, "（左CTRL+∨）"},
    {"標準文字", 100, 160, 49, KEY_LSHIFT, "（左SHIFT+Ｎ）"},
    {"倍角文字", 100, 180, 48, KEY_LSHIFT, "（左SHIFT+Ｂ）"},
    {"縮小文字", 100, 200, 38, KEY_LSHIFT, "（左SHIFT+Ｌ）"},
    {"ホワイト", 300, 40, 17, KEY_LSHIFT, "（左SHIFT+Ｗ）"},
    {"レッド", 300, 60, 19, KEY_LSHIFT, "（左SHIFT+Ｒ）"},
    {"グリーン", 300, 80, 34, KEY_LSHIFT, "（左SHIFT+Ｇ）"},
    {"ブルー", 300, 100, 22, KEY_LSHIFT, "（左SHIFT+Ｕ）"},
    {"シアン", 300, 120, 46, KEY_LSHIFT, "（左SHIFT+Ｃ）"},
    {"マゼンダ", 300, 140, 50, KEY_LSHIFT, "（左SHIFT+Ｍ）"},
    {"イエロー", 300, 160, 21, KEY_LSHIFT, "（左SHIFT+Ｙ）"},
    {"グレー", 300, 180, 37, KEY_LSHIFT, "（左SHIFT+Ｋ）"},
    {"特殊文字", 300, 200, -1, -1, ""},
};

enum : int { SELECT_NONE = 0, SELECT_DRAGGING = 1, SELECT_DONE = 2 };

// One editor session's state, reset on each MainTextEdit call. anchor and end hold the selection
// in drag order, while Low and High give it in index order; size and colour are what new letters
// get.
struct MainEditState {
  EditBtn button[kButtonCount];
  int cursor = 0;
  int select = SELECT_NONE;
  int anchor = 0, end = 0;
  int size = RICH_SIZE_NORMAL;
  int colour = 0;
  int blink = 0;
  bool done = false;
  std::string typing;  // text typed this frame by the key that starts the typing

  bool HasSelection() const { return select != SELECT_NONE; }
  int Low() const { return anchor < end ? anchor : end; }
  int High() const { return anchor < end ? end : anchor; }
};

// True when a digit or letter key is down without left Ctrl or left Shift, which leaves those
// combinations to the button shortcuts.
bool TypingKeyHeld() {
  char keys[256];
  KeyboardGetState(keys);
  if (keys[KEY_LCONTROL] || keys[KEY_LSHIFT]) return false;
  for (int k = KEY_1; k <= KEY_0; k++) {
    if (keys[k]) return true;
  }
  // The letter rows Q..P, A..L and Z..M.
  static constexpr int kRows[][2] = {{0x10, 0x19}, {0x1E, 0x26}, {0x2C, 0x32}};
  for (const auto& row : kRows) {
    for (int k = row[0]; k <= row[1]; k++) {
      if (keys[k]) return true;
    }
  }
  return false;
}

// Everything typed since the last take.
std::string TypedTake() {
  std::string all;
  char piece[256];
  while (InputTakeText(piece, sizeof piece) > 0) all += piece;
  return all;
}

// Deletes the selection (its lower end becomes the insertion point) or
// leaves the cursor: where the next letters go.
int MakeRoom(MainEditState& s) {
  if (!s.HasSelection()) return s.cursor;
  MainCellDelete(s.Low(), s.High());
  return s.Low();
}

void InsertText(MainEditState& s, const char* text, bool iconCodes = false) {
  const int at = MakeRoom(s);
  s.cursor = at + MainCellInsert(at, text, s.size, s.colour, iconCodes);
}

// Moves to the nearest earlier (up) or later (down) cell whose horizontal span covers the cursor
// cell's x; when there is none, it goes to 0 or to n.
void CursorLine(MainEditState& s, int n, bool up) {
  const RichString& rs = Layout();
  const int cx = rs.cell[s.cursor].x;
  int found = up ? 0 : n;
  if (up) {
    for (int k = s.cursor - 1; k >= 0; k--) {
      if (rs.cell[k].x <= cx && cx < rs.cell[k].x + rs.cell[k].w) {
        found = k;
        break;
      }
    }
  } else {
    for (int k = s.cursor + 1; k <= n; k++) {
      if (rs.cell[k].x <= cx && cx < rs.cell[k].x + rs.cell[k].w) {
        found = k;
        break;
      }
    }
  }
  s.cursor = found;
}

void Act(MainEditState& s, int b, int n) {
  RichString& rs = Layout();
  if (b == BTN_DONE) {
    MainReload();
    s.done = true;
  } else if (b == BTN_TYPE) {
    // The letters of the key that started the typing are the first ones.
    char typed[kEntryBytes + 1] = {};
    // The typed text is cut at a letter boundary to fit kEntryBytes before the entry opens with
    // it.
    std::memcpy(typed, s.typing.data(), SjisCutLength(s.typing, kEntryBytes));
    if (EditIo.textEntryString(kEntryX, kEntryY, kEntryBytes, typed, 1) == 1) {
      typed[kEntryBytes] = '\0';
      InsertText(s, typed);
      s.select = SELECT_NONE;
      MainReload();
    }
    s.button[BTN_DONE].held = 1;
    InputConsume(9);
  } else if (b == BTN_UP || b == BTN_DOWN) {
    CursorLine(s, n, b == BTN_UP);
    s.select = SELECT_NONE;
  } else if (b == BTN_LEFT || b == BTN_RIGHT) {
    // The clamp keeps Left at 0 and Right at n in place.
    s.cursor += b == BTN_LEFT ? -1 : 1;
    s.cursor = static_cast<int>(ClampValue(0, s.cursor, n));
    s.select = SELECT_NONE;
  } else if (b == BTN_BACK) {
    // Backspace at position 0 does nothing, even when there is a selection.
    if (s.cursor > 0) {
      if (s.HasSelection()) {
        s.cursor = MakeRoom(s);
      } else {
        s.cursor--;
        MainCellDelete(s.cursor, s.cursor);
      }
      MainReload();
    }
    s.select = SELECT_NONE;
  } else if (b == BTN_DEL) {
    if (s.HasSelection()) {
      s.cursor = MakeRoom(s);
    } else if (s.cursor < n) {
      MainCellDelete(s.cursor, s.cursor);
    }
    s.select = SELECT_NONE;
    MainReload();
  } else if (b == BTN_BREAK) {
    // The break marks the cell at the cursor, so that letter starts the new line.
    if (s.cursor < n) rs.cell[s.cursor].lineBreak = 1;
    s.select = SELECT_NONE;
    MainReload();
  } else if (b == BTN_UNBREAK) {
    const int lo = s.HasSelection() ? s.Low() : s.cursor;
    const int hi = s.HasSelection() ? s.High() : s.cursor;
    // Clears the breaks on every selected cell, or on the cursor cell alone.
    for (int k = lo; k <= hi && k < RICH_CELL_COUNT; k++) rs.cell[k].lineBreak = 0;
    s.select = SELECT_NONE;
    MainReload();
  } else if (b == BTN_COPY) {
    if (s.HasSelection()) {
      std::string joined;
      // An icon goes as its cell's text ('@' and its number), which a
      // paste makes an icon again.
      for (int k = s.Low(); k <= s.High() && k < n; k++) {
        // The joined text stops before a cell that would pass kClipBytes, so only whole letters
        // are copied.
        if (joined.size() + std::strlen(rs.cell[k].text) > kClipBytes) break;
        joined += rs.cell[k].text;
      }
      ClipBoardCopy(joined.c_str());
    }
    s.select = SELECT_NONE;
    MainReload();
  } else if (b == BTN_PASTE) {
    char pasted[kClipBytes] = {};
    if (ClipBoardPaste(pasted, kClipBytes) == 1) InsertText(s, pasted, true);
    s.select = SELECT_NONE;
    MainReload();
  } else if (b == BTN_NORMAL || b == BTN_BIG || b == BTN_SMALL) {
    s.size = b == BTN_NORMAL ? RICH_SIZE_NORMAL : b == BTN_BIG ? RICH_SIZE_BIG : RICH_SIZE_SMALL;
    // Only a finished selection is restyled; without one, the new size applies to letters added
    // later.
    if (s.select == SELECT_DONE) {
      for (int k = s.Low(); k <= s.High() && k < n; k++)
        rs.cell[k].size = static_cast<unsigned char>(s.size);
      s.select = SELECT_NONE;
      MainReload();
    }
  } else if (b >= BTN_COLOUR && b < BTN_COLOUR + MAIN_COLOUR_COUNT) {
    s.colour = b - BTN_COLOUR;
    if (s.select == SELECT_DONE) {
      for (int k = s.Low(); k <= s.High() && k < n; k++) rs.cell[k].colour = MainColourOf(s.colour);
      s.select = SELECT_NONE;
      MainReload();
    }
  } else if (b == BTN_ICON) {
    const EditBtn& btn = s.button[BTN_ICON];
    // The entry starts at -1, outside 0..MAIN_ICON_MAX.
    const int icon = InputNum(btn.x, btn.y, btn.width, btn.height, 0, MAIN_ICON_MAX, "", "", -1);
    // A cancelled entry inserts nothing.
    if (icon >= 0) s.cursor += MainIconInsert(s.cursor, icon, s.size, 0);
    s.select = SELECT_NONE;
    MainReload();
  }
}

// Three-state selection. A press sets the cursor and anchor and starts dragging; while dragging,
// end follows the mouse, and on release a drag that ends on the anchor cell becomes no selection.
// Once a selection is done, the next press places the cursor and drops the selection.
void MouseSelect(MainEditState& s, int n) {
  if (s.select == SELECT_NONE) {
    if (InputState(9) == 1) {
      s.cursor = MainCellAt(s.cursor, n, kTextX, kTextY);
      s.anchor = s.end = s.cursor;
      s.select = SELECT_DRAGGING;
      InputConsume(9);
    }
  } else if (s.select == SELECT_DRAGGING) {
    s.end = MainCellAt(s.end, n, kTextX, kTextY);
    if (InputState(9) == 0) s.select = s.end == s.anchor ? SELECT_NONE : SELECT_DONE;
  } else if (InputState(9) == 1) {
    s.cursor = MainCellAt(s.cursor, n, kTextX, kTextY);
    s.select = SELECT_NONE;
    InputConsume(9);
  }
}

void Outline(const EditBtn& b, unsigned int colour) {
  BoxDraw(b.x, b.y, b.x + b.width, b.y + b.height, colour, 0);
}

// Draws the back buffer under a dark veil, the text at (30, 300) in a red frame, the blinking
// caret or selection, the markup rows from y 500, the buttons, and outlines on the current size
// and colour buttons.
void Draw(MainEditState& s, int n) {
  RichString& rs = Layout();
  const unsigned white = ColorToScreen(255, 255, 255);
  ScreenClear();
  BufferDisp();
  DrawSetBlend(BLEND_ALPHA, 120);
  BoxDraw(0, 0, 800, 600, ColorToScreen(0, 0, 0), 1);
  DrawSetBlend(BLEND_NONE, 255);
  rs.x = kTextX;
  rs.y = kTextY;
  StringShowAll(rs);
  StringDisp(rs);
  DrawSetBlend(BLEND_NONE, 255);
  BoxDraw(kTextX - 5, kTextY - 5, kTextX + rs.width + 5, kTextY + rs.height + 5,
          ColorToScreen(255, 0, 0), 0);
  s.blink = WrapNext(s.blink, kBlinkFrames);
  if (s.blink < kBlinkShown) {
    DrawSetBlend(BLEND_ADD, 255);
    const int lo = s.HasSelection() ? s.Low() : s.cursor;
    const int hi = s.HasSelection() ? s.High() : s.cursor;
    for (int k = lo; k <= hi && k <= n; k++) {
      const RichStringCell& c = rs.cell[k];
      // The cell after the last letter has no box: show the caret as a bar.
      const int w = c.w > 0 ? c.w : 2, h = c.h > 0 ? c.h : 18;
      BoxDraw(kTextX + c.x, kTextY + c.y, kTextX + c.x + w, kTextY + c.y + h, white, 1);
    }
    DrawSetBlend(BLEND_NONE, 255);
  }
  // The markup as the page keeps it.
  std::string_view markup(ScenarioCurrentPage.mainText);
  // The markup is cut to at most 301 bytes and split into rows of up to 80 bytes, each cut at a
  // Shift-JIS letter boundary.
  markup = markup.substr(0, SjisCutLength(markup, 301));
  for (int row = 0; !markup.empty(); row++) {
    const size_t cut = SjisCutLength(markup, 80);
    const std::string line(markup.substr(0, cut));
    TextDraw(30, 500 + row * 20, line.c_str(), white);
    markup.remove_prefix(cut);
  }
  for (const EditBtn& b : s.button) EditBtnDisp(b, -1);
  DrawSetBlend(BLEND_NONE, 255);
  const int sizeButton = s.size == RICH_SIZE_BIG     ? BTN_BIG
                         : s.size == RICH_SIZE_SMALL ? BTN_SMALL
                                                     : BTN_NORMAL;
  Outline(s.button[sizeButton], white);
  Outline(s.button[BTN_COLOUR + s.colour], white);
  MouseCursorDisp();
  SubEditorHelpBalloon(s.button, kButtonCount);
  ErrorLogDisp();
  ScreenPresent();
}

}  // namespace

void MainTextEdit() {
  static MainEditState s;
  // The static state is reset, so each session starts with the cursor at 0, no selection, normal
  // size and white.
  s = MainEditState();
  for (int i = 0; i < kButtonCount; i++) {
    const MainButtonRow& row = kButtons[i];
    EditTextBtnSet(s.button[i], row.label, row.x, row.y);
    s.button[i].key = row.key;
    s.button[i].modifier = row.modifier;
    EditBtnHelpSet(s.button[i], row.help);
  }
  TypedTake();  // typed before the editor opened: not for its text
  while (!s.done) {
    if (MessageStep() != 0) break;
    // Only this frame's typing can belong to a letter key that is down now.
    const std::string typed = TypedTake();
    const int n = MainLetterCount();
    s.cursor = static_cast<int>(ClampValue(0, s.cursor, n));
    EditKeyUpdate();
    int b = -1;
    for (int i = 0; i < kButtonCount; i++) {
      EditBtnUpdate(s.button[i], -1);
      if (b < 0 && s.button[i].fired) b = i;
    }
    s.typing.clear();
    // A held letter key overrides any fired button and opens the entry with this frame's typing.
    if (TypingKeyHeld()) {
      b = BTN_TYPE;
      s.typing = typed;
    }
    Act(s, b, n);
    const int after = MainLetterCount();
    // Clamped again because Act may have deleted cells.
    s.cursor = static_cast<int>(ClampValue(0, s.cursor, after));
    MouseSelect(s, after);
    // Action 10 reloads the markup and leaves, as done does.
    if (InputState(10) == 1) {
      InputConsume(10);
      MainReload();
      s.done = true;
    }
    Draw(s, after);
  }
  InputConsume(9);
  for (EditBtn& b : s.button) EditBtnFree(b);
}

/*
 * Turns a text with text codes into a fixed array of letter cells and draws them. ReadLetters
 * walks the bytes once, filling cells with the size and colour the codes set. StringSet then
 * breaks the cells into lines and gives each its x and y, and StringCenter may shift the lines
 * afterwards. StringDisp draws the cells in order each frame and reveals the hidden ones one at a
 * time.
 */
#include "shell/ui/rich_string.h"

#include <cstring>

#include "platform/font.h"
#include "platform/graphics.h"
#include "shell/config.h"
#include "shell/error_log.h"
#include "shell/math_util.h"
#include "shell/ui/system_graph.h"
#include "shell/ui/widgets.h"

namespace {

unsigned int White() { return ColorToScreen(255, 255, 255); }

// The letter box by size: single-byte width, two-byte (and icon) width, height.
struct LetterBox {
  int narrow, wide, h;
};
// Indexed by RICH_SIZE_*, so a big two-byte letter is 32 x 32 and a small single-byte one 5 x 12.
constexpr LetterBox kLetterBox[3] = {{5, 10, 12}, {8, 16, 18}, {16, 32, 32}};

int SizeIndex(int size) {
  return size < RICH_SIZE_SMALL ? RICH_SIZE_SMALL : (size > RICH_SIZE_BIG ? RICH_SIZE_BIG : size);
}

int FontOfSize(int size) {
  switch (SizeIndex(size)) {
    case RICH_SIZE_SMALL: return GameConfig.fontSmall;
    case RICH_SIZE_BIG: return GameConfig.fontLarge;
    default: return GameConfig.fontMain;
  }
}

// An unknown letter answers false and leaves the colour alone, so @cz keeps the colour already in
// force.
bool ColourOfLetter(unsigned char c, unsigned int* colour) {
  switch (c) {
    case 'b': *colour = ColorToScreen(100, 100, 255); return true;
    case 'c': *colour = ColorToScreen(100, 255, 255); return true;
    case 'g': *colour = ColorToScreen(100, 255, 100); return true;
    case 'k': *colour = ColorToScreen(100, 100, 100); return true;
    case 'm': *colour = ColorToScreen(255, 100, 255); return true;
    case 'r': *colour = ColorToScreen(255, 100, 100); return true;
    case 'w': *colour = ColorToScreen(255, 255, 255); return true;
    case 'y': *colour = ColorToScreen(255, 255, 100); return true;
    default: return false;
  }
}

// Fills a cell with a letter or an icon; its lineBreak flag is kept.
void PutCell(RichStringCell& c, const unsigned char* bytes, int count, bool wide, int size,
             unsigned int colour) {
  std::memcpy(c.text, bytes, static_cast<size_t>(count));
  c.text[count] = '\0';
  const LetterBox& box = kLetterBox[SizeIndex(size)];
  c.w = wide ? box.wide : box.narrow;
  c.h = box.h;
  c.size = static_cast<unsigned char>(size);
  c.colour = colour;
}

// Reads the text into cells; the number of letters made.
int ReadLetters(RichString& rs, const unsigned char* p, size_t len) {
  int size = RICH_SIZE_NORMAL;
  unsigned int colour = White();
  int letters = 0;
  size_t i = 0;
  // Letters stop at 300, so cell[300] never gets text and always marks the end. Steps count codes
  // too, so a text of 301 codes stops reading without making a letter.
  for (int steps = 0; i < len && letters < RICH_LETTER_MAX && steps < RICH_STEP_MAX; steps++) {
    const unsigned char c = p[i];
    if (IsSjisLead(c)) {
      if (i + 1 >= len) break;  // a lead byte without its second byte
      PutCell(rs.cell[letters++], p + i, 2, true, size, colour);
      i += 2;
      continue;
    }
    if (c != '@') {
      PutCell(rs.cell[letters++], p + i, 1, false, size, colour);
      i += 1;
      continue;
    }
    const unsigned char code = i + 1 < len ? p[i + 1] : 0;
    switch (code) {
      case 'b':
      case 'l':
        if (i + 2 < len && p[i + 2] == '/') {
          size = RICH_SIZE_NORMAL;
          i += 3;
        } else {
          size = code == 'b' ? RICH_SIZE_BIG : RICH_SIZE_SMALL;
          i += 2;
        }
        break;
      case 'c':
        if (i + 2 >= len) return letters;  // cut off: dropped
        ColourOfLetter(p[i + 2], &colour);
        i += 3;
        break;
      case 'n':
        // The break marks the cell the next letter will fill, and PutCell keeps the flag. With no
        // letter after it, the flag lands on the empty end cell, which StringSet still lays out,
        // so a trailing @n adds a line.
        rs.cell[letters].lineBreak = 1;
        i += 2;
        break;
      case 's': {
        if (i + 4 >= len) return letters;  // cut off: dropped
        // The cell keeps '@' and the three characters after 's': @s007 becomes @007, which is
        // category '0', number 07.
        const unsigned char icon[4] = {'@', p[i + 2], p[i + 3], p[i + 4]};
        PutCell(rs.cell[letters++], icon, 4, true, size, White());
        i += 5;
        break;
      }
      default:
        i += 1;  // only the '@' goes; the byte after it is read as usual
        break;
    }
  }
  return letters;
}

// Starts a new line; false (with the report) when that would be the 31st.
bool NextLine(int& line, int& runX) {
  if (line + 1 >= RICH_LINE_MAX) {
    ErrorReport("StringSet 本文行数が多すぎる");
    return false;
  }
  line++;
  runX = 0;
  return true;
}

// The icon's letter number, -1 when the two characters are not digits.
int IconNumber(const RichStringCell& c) {
  const char a = c.text[2], b = c.text[3];
  if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
  return (a - '0') * 10 + (b - '0');
}

}  // namespace

void StringCellClear(RichStringCell& cell) {
  std::memset(cell.text, 0, sizeof cell.text);
  cell.x = cell.y = 0;
  cell.w = cell.h = 0;
  cell.colour = White();
  cell.size = RICH_SIZE_NORMAL;
  cell.lineBreak = 0;
  cell.shown = 1;
  cell.alpha = 255;
  cell.line = 0;
}

void StringInit(RichString& rs) {
  for (RichStringCell& c : rs.cell) StringCellClear(c);
  rs.x = rs.y = 0;
  rs.width = rs.height = 0;
  rs.maxWidth = RICH_MAX_WIDTH;
  rs.lastIndex = 0;
  rs.lastLine = 0;
  rs.revealTimer = 0;
  rs.allShown = 1;
}

void StringSet(RichString& rs, const char* text) {
  for (RichStringCell& c : rs.cell) StringCellClear(c);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : "");
  const int letters = ReadLetters(rs, p, std::strlen(reinterpret_cast<const char*>(p)));
  // -1 for an empty text. StringDisp never matches that index and stops at the empty cell instead.
  rs.lastIndex = letters - 1;

  // Lines: the letters and the empty cell after them, left to right.
  int lineHeight[RICH_LINE_MAX] = {};
  int line = 0, runX = 0, width = 0, placed = 0;
  // k runs to letters inclusive, so the empty end cell is placed too and still adds its 2-pixel
  // gap: "AB" at normal size puts A at 0 and B at 10, for a width of 22.
  for (int k = 0; k <= letters; k++) {
    RichStringCell& c = rs.cell[k];
    if (c.lineBreak && !NextLine(line, runX)) break;
    // Each letter takes its width plus a 2-pixel gap. Once any line wraps, the text's width is
    // reported as the full maxWidth.
    if (runX + c.w + 2 > rs.maxWidth) {
      if (!NextLine(line, runX)) break;
      width = rs.maxWidth;
    }
    c.x = runX;
    runX += c.w + 2;
    if (width < runX) width = runX;
    // Lines after the first get 4 pixels of leading on top of their tallest letter.
    const int need = line == 0 ? c.h : c.h + 4;
    if (lineHeight[line] < need) lineHeight[line] = need;
    c.line = static_cast<unsigned char>(line);
    placed = k + 1;
  }
  // Rows: the letters of a line stand on its common bottom.
  int bottom[RICH_LINE_MAX];
  int sum = 0;
  for (int j = 0; j <= line; j++) {
    sum += lineHeight[j];
    bottom[j] = sum;
  }
  // Each cell's y is its line's bottom minus its height: on a first line holding a normal letter
  // (18) and a small one (12), the small letter sits at y 6.
  for (int k = 0; k < placed; k++) rs.cell[k].y = bottom[rs.cell[k].line] - rs.cell[k].h;
  rs.lastLine = line;
  rs.width = width;
  rs.height = sum;
}

void StringCenter(RichString& rs) {
  const int last = rs.lastIndex < RICH_CELL_COUNT - 1 ? rs.lastIndex : RICH_CELL_COUNT - 1;
  for (int j = 0; j <= rs.lastLine && j < RICH_LINE_MAX; j++) {
    int right = 0;
    for (int k = 0; k <= last; k++) {
      const RichStringCell& c = rs.cell[k];
      if (c.line == j && right < c.x + c.w) right = c.x + c.w;
    }
    // The halves are taken separately: a width of 100 and a line ending at 61 give a shift of 50 -
    // 30 = 20.
    const int shift = rs.width / 2 - right / 2;
    for (int k = 0; k <= last; k++) {
      if (rs.cell[k].line == j) rs.cell[k].x += shift;
    }
  }
}

void StringHideAll(RichString& rs) {
  for (RichStringCell& c : rs.cell) {
    c.shown = 0;
    c.alpha = 0;
  }
  rs.allShown = 0;
}

void StringShowAll(RichString& rs) {
  for (RichStringCell& c : rs.cell) {
    c.shown = 1;
    c.alpha = 255;
  }
  rs.allShown = 1;
}

int StringDisp(RichString& rs) {
  DrawSetTint(255, 255, 255);
  // Speeds outside 0..10 are held there, so a letter is revealed every
  // frame at worst and every 10 frames at best.
  const int speed = GameConfig.messageSpeed < 0
                        ? 0
                        : (GameConfig.messageSpeed > 10 ? 10 : GameConfig.messageSpeed);
  const int wait = 10 - speed;
  // The first empty cell or the first hidden one ends the pass. So at most one letter is revealed
  // per frame, and it is first drawn in the next frame.
  for (int k = 0; k < RICH_CELL_COUNT; k++) {
    RichStringCell& c = rs.cell[k];
    if (c.text[0] == '\0') {
      rs.allShown = 1;
      return 1;
    }
    if (!c.shown) {
      if (++rs.revealTimer >= wait) {
        c.shown = 1;
        rs.revealTimer = 0;
      }
      return 0;
    }
    DrawSetBlend(BLEND_ALPHA, c.alpha);
    const int x = rs.x + c.x, y = rs.y + c.y;
    if (c.text[0] != '@') {
      TextDrawFont(x, y, c.text, c.colour, FontOfSize(c.size), ColorToScreen(0, 0, 0));
    } else if (c.text[1] == '0') {
      const int n = IconNumber(c);
      if (n < 0 || n >= SYSTEM_LETTER_COUNT) {
        ErrorReport("StringDisp 不正なletternum");
      } else {
        static constexpr int kOffset[3] = {6, 8, 16};
        static constexpr double kScale[3] = {0.375, 0.5, 1.0};
        const int s = SizeIndex(c.size);
        ImageDrawRotated(x + kOffset[s], y + kOffset[s], kScale[s], 0, SystemGraph.letter[n], 1);
      }
    }
    c.alpha = static_cast<unsigned char>(Approach(c.alpha, 255, 20));
    if (k == rs.lastIndex) {
      rs.allShown = 1;
      return 1;
    }
  }
  rs.allShown = 1;
  return 1;
}

void StringDispXY(int x, int y, const char* text) {
  RichString rs;
  StringInit(rs);
  StringSet(rs, text);
  rs.x = x;
  rs.y = y;
  StringDisp(rs);
}

// Only the first cell is checked, so a text made of nothing but codes, such as @n, counts as not
// set.
bool StringIsSet(const RichString& rs) { return rs.cell[0].text[0] != '\0'; }

namespace {

// The band behind the hint line; the text's top.
int HintBand(const RichString& rs) {
  // The text's bottom sits at 590. The band is drawn first, from x 0 to 800 and from 2 above the
  // text to 4 below it, and it leaves alpha 120 blending on.
  const int y = 590 - rs.height;
  DrawSetBlend(BLEND_ALPHA, 120);
  BoxDraw(0, y - 2, 800, y + rs.height + 4, ColorToScreen(0, 0, 0), 1);
  return y;
}

}  // namespace

int HintDisp(RichString& rs) {
  if (!GameConfig.hintOn) return 0;
  if (!StringIsSet(rs)) return 1;
  rs.y = HintBand(rs);
  rs.x = 400 - rs.width / 2;
  return StringDisp(rs);
}

int HintDispScroll(RichString& rs, int& counter) {
  if (!GameConfig.hintOn) return 0;
  if (!StringIsSet(rs)) return 1;
  rs.y = HintBand(rs);
  // The period is 800, or the width plus an 80-pixel gap when that is longer. With a width of 1000
  // and counter 300, the copies start at -300 and at 780, so the text flows back in from the
  // right.
  const int period = rs.width + 80 > 800 ? rs.width + 80 : 800;
  counter = WrapNext(counter, period);
  rs.x = -counter;
  int result = StringDisp(rs);
  if (period - counter < 800) {
    rs.x = period - counter;
    result = StringDisp(rs);
  }
  return result;
}

int HintBalloonDisp(RichString& rs, int px, int py) {
  if (!GameConfig.hintOn) return 0;
  const float left = static_cast<float>(px - rs.width / 2);
  // The balloon is held 20 pixels from either side. For py below 300 it goes 40 pixels below the
  // point, otherwise above it: py 100 with height 20 gives y 160.
  const int x = static_cast<int>(ClampValue(20, left, static_cast<float>(780 - rs.width)));
  const int y = py < 300 ? py + rs.height + 40 : py - 40 - rs.height;
  DrawSetTint(255, 255, 255);
  DrawSetBlend(BLEND_ALPHA, 180);
  BalloonDisp(x, y, rs.width, rs.height, px, py);
  rs.x = x;
  rs.y = y;
  return StringDisp(rs);
}

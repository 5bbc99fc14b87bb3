// Formatted text: a Shift-JIS text with the game's text codes, laid out once
// into letter cells (StringSet) and drawn every frame (StringDisp), revealed
// letter by letter at the player's message speed after StringHideAll.
//
// Text codes:
//   @n          line break
//   @b  @b/     big letters (fontLarge) on, back to normal size
//   @l  @l/     small letters (fontSmall) on, back to normal size
//   @cX         colour X: b c g k m r w y (another letter keeps the colour)
//   @sCNN       icon: category C, number NN; category '0' with 00..11 is
//               the letter icon NN of SystemGraph, another category is blank
// An '@' before anything else is dropped and the byte after it shown. A
// code cut off by the end of the text, or a lead byte without its second
// byte, is dropped: the layout never reads past the end.
//
// Also the hint line at the foot of the screen, its scrolling form, and the
// hint balloon of the editors.
#pragma once

constexpr int RICH_CELL_COUNT = 301;  // 300 letters; the cell after the last one stays empty
constexpr int RICH_LETTER_MAX = 300;
constexpr int RICH_STEP_MAX = 301;  // letters and codes read from one text
constexpr int RICH_LINE_MAX = 30;
constexpr int RICH_MAX_WIDTH = 720;  // wrapping width after StringInit
constexpr int RICH_CELL_TEXT_SIZE = 5;

enum : int { RICH_SIZE_SMALL = 0, RICH_SIZE_NORMAL = 1, RICH_SIZE_BIG = 2 };

// One letter cell: a single-byte letter, a two-byte letter, or an icon ('@'
// and the three characters after "@s"); empty text ends the laid-out text.
struct RichStringCell {
  char text[RICH_CELL_TEXT_SIZE];
  int x, y;                 // top-left, relative to the text's top-left corner
  int w, h;                 // the letter's box: 5/10 x 12, 8/16 x 18, 16/32 x 32 by size
  unsigned int colour;      // ColorToScreen
  unsigned char size;       // RICH_SIZE_*
  unsigned char lineBreak;  // 0/1: a line break stands before this letter
  unsigned char shown;      // 0/1: revealed
  unsigned char alpha;      // opacity now; moves toward 255 by 20 a frame once shown
  unsigned char line;       // 0..RICH_LINE_MAX - 1
};

// Owned by its user (a button, a window, a page); StringInit once before
// the first StringSet.
struct RichString {
  RichStringCell cell[RICH_CELL_COUNT];
  int x, y;           // screen position, set by the caller before drawing
  int width, height;  // size of the laid-out text
  int maxWidth;       // wrapping width, set by the caller before StringSet
  int lastIndex;      // last letter cell, -1 for an empty text
  int lastLine;
  int revealTimer;  // frames since the last letter was revealed
  unsigned char allShown;
};

void StringCellClear(RichStringCell& cell);
void StringInit(RichString& rs);
// Lays the text out (null counts as empty). x, y, maxWidth, revealTimer and
// allShown are left as they were. A 31st line is refused with
// "StringSet 本文行数が多すぎる"; the letters placed so far keep their places.
void StringSet(RichString& rs, const char* text);
// Centres every line within the text's width.
void StringCenter(RichString& rs);
void StringHideAll(RichString& rs);
void StringShowAll(RichString& rs);
// Draws the shown letters at (rs.x, rs.y) with alpha blending (left on
// afterwards) and reveals the next hidden one once 10 - messageSpeed frames
// have passed. 1 once the whole text is shown, else 0. An icon number
// outside 00..11 reports "StringDisp 不正なletternum" and is skipped.
int StringDisp(RichString& rs);
// A one-off text at (x, y), shown at once.
void StringDispXY(int x, int y, const char* text);
bool StringIsSet(const RichString& rs);

// The hint line at the foot of the screen: 0 while hintOn is 0, 1 for an
// empty text, else StringDisp's result.
int HintDisp(RichString& rs);
// The hint line running to the left; the caller keeps counter (from 0)
// from frame to frame. Results as HintDisp.
int HintDispScroll(RichString& rs, int& counter);
// The text in a speech balloon pointing at (px, py): 0 while hintOn is 0,
// else StringDisp's result.
int HintBalloonDisp(RichString& rs, int px, int py);

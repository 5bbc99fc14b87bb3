// The selection cursor: a pulsing box with a bevelled outline that glides to
// the current button, with a mark at one of its corners (the animated cursor
// set 3, or an image of the screen's own at half size). The screen sets
// image, corner and margin directly, points the cursor at its current
// button each frame and draws it.
#pragma once

struct GameBtn;

enum : int {
  SELECT_CORNER_TOP_LEFT = 0,
  SELECT_CORNER_TOP_RIGHT = 1,
  SELECT_CORNER_BOTTOM_LEFT = 2,
  SELECT_CORNER_BOTTOM_RIGHT = 3,
};

constexpr int SELECT_CURSOR_PULSE = 40;

struct SelectCursor {
  int image;         // the corner mark; -1: the animated cursor set 3
  int corner;        // SELECT_CORNER_*
  float x, y, w, h;  // the box on the screen now
  float targetX, targetY, targetW, targetH;
  float margin;             // grows the box on every side
  unsigned int fillColour;  // the pulsing fill, (80, 160, 250)
  unsigned int lineColour;  // the outline, white
  int pulse;                // 40 down to 0, over and over
};

void SelectCursorInit(SelectCursor& cursor);
void SelectCursorSetRect(SelectCursor& cursor, float x, float y, float w, float h);
// The target becomes the button's screen rectangle. Nothing for a head
// (nothing selected) or a button still at (0, 0) with the fresh 20 x 20
// size, which is not placed yet.
void SelectCursorSetBtn(SelectCursor& cursor, const GameBtn* button);
// The box takes its target at once.
void SelectCursorJump(SelectCursor& cursor);
// Glides a fifth of the way (at least a pixel) toward the target on each
// side, then draws: the fill added at the pulse's strength, the outline,
// the corner mark.
void SelectCursorDisp(SelectCursor& cursor);

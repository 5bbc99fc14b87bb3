/*
 * A selection box that glides toward a target rectangle. SelectCursorSetRect or SelectCursorSetBtn
 * set the target, and SelectCursorJump snaps to it. SelectCursorDisp, called each frame, moves the
 * current rectangle one step closer, then draws a pulsing additive fill, a bevelled outline and a
 * corner mark.
 */
#include "shell/ui/select_cursor.h"

#include "platform/graphics.h"
#include "shell/math_util.h"
#include "shell/ui/cursor_graph.h"
#include "shell/ui/draw_helpers.h"
#include "shell/ui/game_btn.h"

namespace {

// The colour as a grey tint of that strength would show it: the outline's
// lower edges are the line colour darkened, as the frames' are.
unsigned int Darkened(unsigned int colour, int tint) {
  // Each channel is scaled by tint/255 and rounded, and alpha is kept: 255 at tint 200 gives
  // (51000 + 127) / 255 = 200.
  const auto channel = [&](int shift) {
    return ((colour >> shift & 0xFFu) * static_cast<unsigned>(tint) + 127) / 255;
  };
  return (colour & 0xFF000000u) | channel(16) << 16 | channel(8) << 8 | channel(0);
}

}  // namespace

void SelectCursorInit(SelectCursor& cursor) {
  cursor.image = -1;
  cursor.corner = SELECT_CORNER_TOP_LEFT;
  cursor.x = cursor.y = cursor.w = cursor.h = 0;
  cursor.targetX = cursor.targetY = cursor.targetW = cursor.targetH = 0;
  cursor.margin = 0;
  cursor.fillColour = ColorToScreen(80, 160, 250);
  cursor.lineColour = ColorToScreen(255, 255, 255);
  cursor.pulse = 0;
}

void SelectCursorSetRect(SelectCursor& cursor, float x, float y, float w, float h) {
  cursor.targetX = x;
  cursor.targetY = y;
  cursor.targetW = w;
  cursor.targetH = h;
}

void SelectCursorSetBtn(SelectCursor& cursor, const GameBtn* button) {
  // No button, or a list head (which has no prev), leaves the target as it was.
  if (!button || !button->prev) return;
  int x = 0, y = 0, w = 0, h = 0;
  GameBtnGetXYWH(button, &x, &y, &w, &h);
  // A button whose screen rectangle is exactly 0, 0, 20 x 20 also leaves the target unchanged.
  if (x == 0 && y == 0 && w == GAME_BTN_DEFAULT_SIZE && h == GAME_BTN_DEFAULT_SIZE) return;
  SelectCursorSetRect(cursor, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                      static_cast<float>(h));
}

void SelectCursorJump(SelectCursor& cursor) {
  cursor.x = cursor.targetX;
  cursor.y = cursor.targetY;
  cursor.w = cursor.targetW;
  cursor.h = cursor.targetH;
}

void SelectCursorDisp(SelectCursor& cursor) {
  cursor.x = ApproachRateMin(cursor.x, cursor.targetX, 0.2f, 1);
  cursor.y = ApproachRateMin(cursor.y, cursor.targetY, 0.2f, 1);
  cursor.w = ApproachRateMin(cursor.w, cursor.targetW, 0.2f, 1);
  cursor.h = ApproachRateMin(cursor.h, cursor.targetH, 0.2f, 1);
  // The pulse steps down within its period, and pulse times 6 gives the fill's additive strength.
  cursor.pulse = WrapPrev(cursor.pulse, SELECT_CURSOR_PULSE);

  // The margin widens every side: x 100, w 50 and margin 4 give x1 96 and x2 154.
  const float left = cursor.x - cursor.margin, top = cursor.y - cursor.margin;
  const int x1 = UiTrunc(left), y1 = UiTrunc(top);
  const int x2 = UiTrunc(left + (2 * cursor.margin + cursor.w)),
            y2 = UiTrunc(top + (2 * cursor.margin + cursor.h));

  DrawSetTint(255, 255, 255);
  DrawSetBlend(BLEND_ADD, cursor.pulse * 6);
  BoxDraw(x1, y1, x2, y2, cursor.fillColour, 1);
  DrawSetBlend(BLEND_NONE, 255);
  BevelOutlineDraw(x1, y1, x2, y2, cursor.lineColour, Darkened(cursor.lineColour, 200),
                   Darkened(cursor.lineColour, 150));

  const bool right =
      cursor.corner == SELECT_CORNER_TOP_RIGHT || cursor.corner == SELECT_CORNER_BOTTOM_RIGHT;
  const bool bottom =
      cursor.corner == SELECT_CORNER_BOTTOM_LEFT || cursor.corner == SELECT_CORNER_BOTTOM_RIGHT;
  // The mark sits on the chosen corner. It is either the cursor graph shifted 8 up and left, or
  // the cursor's own image at half size.
  const int px = right ? x2 : x1, py = bottom ? y2 : y1;
  if (cursor.image == -1) {
    CursorGraphDisp(CURSOR_SET_SELECT, px - 8, py - 8);
  } else {
    DrawSetBlend(BLEND_NONE, 255);
    DrawSetTint(255, 255, 255);
    ImageDrawRotated(px, py, 0.5, 0, cursor.image, 1);
  }
}

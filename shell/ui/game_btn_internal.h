// What the button list's files share: screen rectangles and visibility in
// the frame, worked out the same way for drawing, selecting and the cursor.
#pragma once

#include <cstdint>

#include "shell/ui/game_btn.h"

struct BtnRect {
  int x, y, w, h;
};

// v held within int.
int BtnClampInt(int64_t v);
// The rectangle on the screen now, through the frame's place and scroll.
BtnRect BtnScreenRect(const GameBtn& b);
// At least partly inside the frame's visible window (the screen without one).
bool BtnVisible(const GameBtn& b);

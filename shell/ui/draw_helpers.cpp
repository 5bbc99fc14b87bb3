/*
 * Cuts floating-point coordinates to pixels and draws the two-pixel bevelled outline as eight
 * lines.
 */
#include "shell/ui/draw_helpers.h"

#include <cmath>

#include "platform/graphics.h"

int UiTrunc(double v) {
  if (std::isnan(v)) return 0;
  // Any comparison with NaN is false, so it is caught first. The ±1e8 limits keep the cast to int
  // defined.
  if (v < -1e8) return -100000000;
  if (v > 1e8) return 100000000;
  return static_cast<int>(v);
}

void BevelOutlineDraw(int x1, int y1, int x2, int y2, unsigned int top, unsigned int side,
                      unsigned int bottom) {
  // Lines leave out their last pixel, like the far edges of boxes.
  LineDraw(x1, y1, x2, y1, top);
  LineDraw(x1 + 1, y1 + 1, x2 - 1, y1 + 1, top);
  LineDraw(x1, y1, x1, y2, side);
  LineDraw(x1 + 1, y1 + 1, x1 + 1, y2 - 1, side);
  LineDraw(x2 - 1, y1, x2 - 1, y2, side);
  LineDraw(x2 - 2, y1 + 1, x2 - 2, y2 - 1, side);
  LineDraw(x1, y2 - 1, x2, y2 - 1, bottom);
  LineDraw(x1 + 1, y2 - 2, x2 - 1, y2 - 2, bottom);
}

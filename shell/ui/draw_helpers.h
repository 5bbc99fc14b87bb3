// Small pieces shared by the toolkit's drawing: float coordinates cut to
// pixels, and the two-pixel bevelled outline of window frames and the
// selection box.
#pragma once

// A coordinate computed in floating point, cut toward zero. Values beyond any
// draw target (or not numbers at all) are held at a far edge, so bad sizes
// never overflow an int.
int UiTrunc(double v);

// A two-pixel outline of the box [x1, x2) x [y1, y2): the top edge and the
// line inside it in top, the left and right edges and their inner lines in
// side, the bottom edge and its inner line in bottom (drawn in that order,
// so the lower edges win at the corners). Uses the blend and tint in force.
void BevelOutlineDraw(int x1, int y1, int x2, int y2, unsigned int top, unsigned int side,
                      unsigned int bottom);

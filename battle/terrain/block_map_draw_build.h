// What the two roads of the map draw share: the polygons of a cell in a
// given colour, the colour of a cell's faces in a given mode and frame, and
// which cells change colour from frame to frame.
#pragma once

#include <cstdint>

#include "battle/terrain/block_map_draw.h"

namespace block_draw_detail {

// The maxima as indices of the grids (a record written by hand may hold any value).
int MaxX();
int MaxY();
int MaxZ();

// v mod m in 0..m - 1, also for a negative v.
inline int PosMod(int v, int m) {
  const int r = v % m;
  return r < 0 ? r + m : r;
}

// Battle modes in which keep-out columns blink: order targets, special
// target, build site and the editor view.
bool KeepOutBlinkMode(int mode);
// Keep-out columns are red in the first 30 frames of every 40 while they blink.
inline bool KeepOutBlinkOn(int mode, int frame) {
  return KeepOutBlinkMode(mode) && PosMod(frame, 40) < 30;
}

uint32_t FaceColorAt(int x, int y, int z, int mode, int frame);

enum : int {
  CELL_STEADY = 0,    // the colour changes only with the fog, the area or the highlight
  CELL_KEEP_OUT = 1,  // blinks red in the blink modes
  CELL_PULSING = 2,   // a highlight that pulses every frame
};
int CellColourKind(int x, int y, int z);

// The cell's polygons with `colour` as their diffuse colour (area rims on
// top, bottom and slope faces on it). Cell indices must lie in the grid.
int CellPolygons(int x, int y, int z, uint32_t colour, BlockPolygon out[BLOCK_CELL_POLYGONS_MAX]);

// The buffered road (block_map_draw_batch.cpp).
void BatchDraw();
void BatchRelease();
BlockMapDrawInfo BatchInfo();

}  // namespace block_draw_detail

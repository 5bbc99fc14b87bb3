// Battle terrain built in code for tests and benchmarks.
//
// A MapBuilder resets the block map as a map load does (BlockBaseGhDelete:
// loaded block images are deleted, every cell and column reset) and sets
// its maxima; each
// method then writes BlockMap directly and returns the builder, so a world
// reads as one chain:
//
//   MapBuilder(16, 4, 16).Floor().Column(5, 5, 3).Ramp(6, 1, 5, SLOPE_RISE_MINUS_X).KeepOutStrip(8,
//   0, 8, 16);
//
// Indices are cells: i the column along x, j the row (level) along y, k the
// depth along z; a cell spans x 200i..200i + 200, y 100j..100j + 100,
// z 200k..200k + 200. Cells and columns outside the 129 x 9 x 129 grid are
// skipped, so a shape drawn over the edge is cut, never written out of bounds.
// The builder holds no state of its own: several may write one map in turn.
//
// Free helpers give world points of cells and columns, fill BlockStatus rows
// and write block images into a test's game folder.
#pragma once

#include <cstdint>
#include <functional>

#include "battle/terrain/block_map.h"
#include "battle/terrain/block_slopes.h"
#include "platform/draw3d.h"

class TempGameDir;

class MapBuilder {
 public:
  // An empty map of (maxX + 1) x (maxY + 1) x (maxZ + 1) cells (maxima
  // clamped into 0..128, 0..8, 0..128); 8, 2, 8 is the reset map.
  explicit MapBuilder(int maxX = 8, int maxY = 2, int maxZ = 8);

  // One cell: shape code (written as given, so a test may store a damaged
  // code above 15), block number and texture turn.
  MapBuilder& Cell(int i, int j, int k, int shape, int stnum = 0, int turn = 0);
  // Every cell of the box between two corners (inclusive, either order).
  MapBuilder& Fill(int i0, int j0, int k0, int i1, int j1, int k1, int shape, int stnum = 0);
  // Row 0 of the whole map as cubes: ground at height 100 everywhere.
  MapBuilder& Floor(int stnum = 0);
  // Cubes in rows fromRow..fromRow + rows - 1 of column (i, k).
  MapBuilder& Column(int i, int k, int rows, int stnum = 0, int fromRow = 0);
  // A ramp (shape 2..5) in cell (i, j, k) rising toward `rise`.
  MapBuilder& Ramp(int i, int j, int k, int rise, int stnum = 0);
  // Keep-out flag of one column, or of every column of a rectangle.
  MapBuilder& KeepOut(int i, int k, int on = 1);
  MapBuilder& KeepOutStrip(int i0, int k0, int i1, int k1);
  // A cliff: every column from i = edge on (+x side) solid in rows
  // 0..rows - 1, so the ground steps up by 100 x rows at x = 200 x edge.
  MapBuilder& CliffX(int edge, int rows, int stnum = 0);
  // The same across z: columns from k = edge on.
  MapBuilder& CliffZ(int edge, int rows, int stnum = 0);
  // A height field: column (i, k) gets rowsAt(i, k) cubes from row 0 (the
  // ground at 100 x rows). With slopes, the cell on top of a column next to
  // a higher one becomes the ramp or corner that climbs to it (one higher
  // side: a ramp; two sides meeting at a corner: an inner corner; only a
  // higher diagonal: an outer corner), as the map editor shapes hills; a
  // column no single slope can join to its neighbours (a dip between higher
  // sides, a saddle, a neighbour two rows up) is first raised a row, until
  // none is left, so the surface has no step anywhere.
  MapBuilder& Heights(const std::function<int(int, int)>& rowsAt, bool slopes = true,
                      int stnum = 0);
  // Visibility of every column (the fog of war's grid).
  MapBuilder& AllVisible(int on);

  // The full-size map for benchmarks and wide tests: 129 x 9 x 129 cells of
  // rolling hills, 1 to 8 rows high with ramps and corners on every rise
  // (Heights with slopes), block numbers 0..4 by row, no keep-out. One
  // continuous surface: the ground never steps.
  static void FullSloped();
};

// World points: the centre of a cell; the centre of a column at height y;
// the point lift above the ground of a column (BlockGroundHeight taken from
// above the map, so the top surface of the column).
Vec3 CellCentre(int i, int j, int k);
Vec3 ColumnPoint(int i, int k, float y);
Vec3 OnGround(int i, int k, float lift = 0.0f);

// BlockStatus row `row` with this ground kind and these image numbers (the
// other fields as the table's defaults have them); BlockStatusClear sets
// every row to ground kind 0 and images 0.
void BlockStatusRowSet(int row, int groundKind, int topImage = 0, int sideImage = 0);
void BlockStatusClear();

// battle/block/NNNN.bmp (4 x 4 of one colour) in the test's game folder.
bool WriteBlockImage(const TempGameDir& dir, int number, uint32_t argb = 0xFF808080u);

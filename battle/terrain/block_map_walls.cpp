// The four wall searches: the face of the nearest wall on one side of a
// point, along its row of cells. Cubes, invisible solids and keep-out
// columns are walls; a slope ends the search with no wall, because it is
// climbed. A point that already stands in a wall gets the face where that
// wall begins behind it, so a box pushed into a wall is put back out.

#include "battle/terrain/block_map.h"
#include "battle/terrain/block_map_cells.h"

using namespace block_map_detail;

namespace {

// The cells of the search line: column q of the point's row along x, or
// depth q along z.
struct Line {
  bool alongX;
  int i, j, k;
  int Shape(int q) const {
    return alongX ? block_map_detail::Shape(q, j, k) : block_map_detail::Shape(i, j, q);
  }
  bool KeepOut(int q) const {
    return (alongX ? BlockMap.keepout[q][k] : BlockMap.keepout[i][q]) != 0;
  }
};

Line LineOf(float x, float y, float z, bool alongX, int* start, int* max) {
  Cell c = CellOf(x, y, z);
  *start = alongX ? c.i : c.k;
  *max = alongX ? MaxX() : MaxZ();
  return Line{alongX, c.i, c.j, c.k};
}

static_assert(MAP_CELL_X == MAP_CELL_Z, "one face spacing serves both axes");
float Face(int q) { return MAP_CELL_X * static_cast<float>(q); }

float WallPlus(float x, float y, float z, bool alongX) {
  int start, max;
  Line line = LineOf(x, y, z, alongX, &start, &max);
  const float none = Face(max + 1);
  if (line.Shape(start) == SHAPE_EMPTY && !line.KeepOut(start)) {
    for (int q = start; q <= max; q++) {
      int s = line.Shape(q);
      if (line.KeepOut(q) || IsSolidShape(s)) return Face(q);
      if (IsSlopeShape(s)) return none;
    }
    return none;
  }
  for (int q = start; q >= 0; q--) {
    if (line.KeepOut(q)) continue;
    int s = line.Shape(q);
    if (s == SHAPE_EMPTY) return Face(q + 1);
    if (IsSlopeShape(s)) return none;
  }
  return none;
}

float WallMinus(float x, float y, float z, bool alongX) {
  int start, max;
  Line line = LineOf(x, y, z, alongX, &start, &max);
  const float none = 0.0f;
  if (line.Shape(start) == SHAPE_EMPTY && !line.KeepOut(start)) {
    for (int q = start; q >= 0; q--) {
      int s = line.Shape(q);
      if (line.KeepOut(q) || IsSolidShape(s)) return Face(q + 1);
      if (IsSlopeShape(s)) return none;
    }
    return none;
  }
  for (int q = start; q <= max; q++) {
    if (line.KeepOut(q)) continue;
    int s = line.Shape(q);
    if (s == SHAPE_EMPTY) return Face(q);
    if (IsSlopeShape(s)) return none;
  }
  return none;
}

}  // namespace

float BlockWallXPlus(float x, float y, float z) { return WallPlus(x, y, z, true); }
float BlockWallXMinus(float x, float y, float z) { return WallMinus(x, y, z, true); }
float BlockWallZPlus(float x, float y, float z) { return WallPlus(x, y, z, false); }
float BlockWallZMinus(float x, float y, float z) { return WallMinus(x, y, z, false); }

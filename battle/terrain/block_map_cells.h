// What the block map's query files share: the maxima as safe indices, the
// shape of a cell as the queries see it, and the cell of a world point.
#pragma once

#include "battle/terrain/block_map.h"
#include "shell/math_util.h"

namespace block_map_detail {

// The maxima as the grids can hold them: a record written by hand (or by a
// damaged map) never makes a query read outside its arrays.
inline int MaxX() {
  return BlockMap.maxX < 0 ? 0 : (BlockMap.maxX >= MAP_SIZE_X ? MAP_SIZE_X - 1 : BlockMap.maxX);
}
inline int MaxY() {
  return BlockMap.maxY < 0 ? 0 : (BlockMap.maxY >= MAP_SIZE_Y ? MAP_SIZE_Y - 1 : BlockMap.maxY);
}
inline int MaxZ() {
  return BlockMap.maxZ < 0 ? 0 : (BlockMap.maxZ >= MAP_SIZE_Z ? MAP_SIZE_Z - 1 : BlockMap.maxZ);
}

// Codes above 15 are no shape at all: the cell counts as empty.
inline int Shape(int i, int j, int k) {
  int s = BlockMap.shape[i][j][k];
  return s > SHAPE_HIDDEN_B ? SHAPE_EMPTY : s;
}
inline bool IsSolidShape(int s) {
  return s == SHAPE_CUBE || s == SHAPE_HIDDEN_A || s == SHAPE_HIDDEN_B;
}
inline bool IsSlopeShape(int s) { return s >= SHAPE_RAMP_FIRST && s <= SHAPE_SLOPE_LAST; }

// The product clamped into 0..max (ClampValue takes a value that is not a
// number to max), then cut: always an index of the grid.
inline int CellIndex(float product, int max) {
  return static_cast<int>(ClampValue(0.0f, product, static_cast<float>(max)));
}

struct Cell {
  int i, j, k;
};

inline Cell CellOf(float x, float y, float z) {
  return Cell{CellIndex(x * 0.005f, MaxX()), CellIndex(y * 0.01f, MaxY()),
              CellIndex(z * 0.005f, MaxZ())};
}

}  // namespace block_map_detail

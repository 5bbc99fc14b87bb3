// Ramps and corners fitted to a height field: how a map made as rows of
// cubes per column (the sample maps, the tests' terrain) gets ground that
// never steps. A column that no single slope can join to its neighbours is
// raised a row; then every top next to a higher neighbour takes the slope
// that climbs to it. Heights are given column by column, column (i, k) at
// i x nz + k; a neighbour off the field counts as level.
#pragma once

// The slope shapes by where they rise (ramps) or where they are high or
// low (corners), as the block map numbers them.
enum BlockSlope : int {
  SLOPE_RISE_MINUS_Z = 2,
  SLOPE_RISE_MINUS_X = 3,
  SLOPE_RISE_PLUS_Z = 4,
  SLOPE_RISE_PLUS_X = 5,
  SLOPE_OUTER_HIGH_MX_MZ = 6,
  SLOPE_OUTER_HIGH_MX_PZ = 7,
  SLOPE_OUTER_HIGH_PX_PZ = 8,
  SLOPE_OUTER_HIGH_PX_MZ = 9,
  SLOPE_INNER_LOW_PX_PZ = 10,
  SLOPE_INNER_LOW_PX_MZ = 11,
  SLOPE_INNER_LOW_MX_MZ = 12,
  SLOPE_INNER_LOW_MX_PZ = 13,
};

// Raises the columns below `top` rows that no slope can shape until every
// one can take one (heights only grow, so it ends).
void BlockSlopesRaise(int* rows, int nx, int nz, int top);
// The shape on top of column (i, k): SHAPE_EMPTY when nothing around is
// higher, a slope, or SHAPE_CUBE where no slope fits (a dip between higher
// sides, left after BlockSlopesRaise only at the top row).
int BlockSlopeOnTop(const int* rows, int nx, int nz, int i, int k);

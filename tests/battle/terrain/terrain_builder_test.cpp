// The test map builder: what it writes, that it never writes outside the
// grid, and that its full sloped map is one continuous surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "battle/terrain/block_map.h"
#include "tests/battle/support/map_builder.h"

namespace {

// Builder arguments are cell indices: Column(i, k, height, stnum) fills rows 0 to height - 1,
// Ramp(i, j, k, shape, stnum) sets one cell, and Cell stores its shape and turn as given.
TEST(TerrainBuilder, WritesCellsColumnsStripsAndCliffsWithinTheGrid) {
  MapBuilder map(12, 3, 10);
  EXPECT_EQ(BlockMap.maxX, 12);
  EXPECT_EQ(BlockMap.maxY, 3);
  EXPECT_EQ(BlockMap.maxZ, 10);
  map.Floor(4)
      .Column(2, 3, 2, 7)
      .Ramp(5, 1, 5, SLOPE_RISE_PLUS_Z, 9)
      .KeepOutStrip(8, 9, 6, 2)
      .Cell(1, 1, 1, 200, 3, 6);
  // The floor fills the maxima inclusive, up to i 12 and k 10, and stops there.
  EXPECT_EQ(BlockMap.shape[12][0][10], SHAPE_CUBE);
  EXPECT_EQ(BlockMap.stnum[12][0][10], 4);
  EXPECT_EQ(BlockMap.shape[13][0][10], SHAPE_EMPTY) << "the floor stays in the map";
  EXPECT_EQ(BlockMap.shape[2][1][3], SHAPE_CUBE);
  EXPECT_EQ(BlockMap.shape[2][2][3], SHAPE_EMPTY);
  EXPECT_EQ(BlockMap.stnum[2][0][3], 7);
  EXPECT_EQ(BlockMap.shape[5][1][5], SLOPE_RISE_PLUS_Z);
  EXPECT_EQ(BlockMap.stnum[5][1][5], 9);
  EXPECT_EQ(BlockMap.keepout[6][2] + BlockMap.keepout[8][9] + BlockMap.keepout[7][5], 3);
  EXPECT_EQ(BlockMap.keepout[5][2] + BlockMap.keepout[9][9] + BlockMap.keepout[7][10], 0);
  EXPECT_EQ(BlockMap.shape[1][1][1], 200) << "damaged codes are stored as given";
  EXPECT_EQ(BlockMap.turn[1][1][1], 6);

  // Maxima are clamped, 500 and 200 to 128 and -4 to 0, while Fill and KeepOutStrip clip their
  // corners to the grid, whose rows reach 8 even when maxY is 0.
  MapBuilder(500, -4, 200)
      .Fill(-10, -10, -10, 300, 30, 300, SHAPE_CUBE)
      .KeepOutStrip(-5, -5, 500, 500);
  EXPECT_EQ(BlockMap.maxX, 128);
  EXPECT_EQ(BlockMap.maxY, 0);
  EXPECT_EQ(BlockMap.maxZ, 128);
  EXPECT_EQ(BlockMap.shape[128][8][128], SHAPE_CUBE);
  EXPECT_EQ(BlockMap.keepout[128][128], 1);

  // Cells are 200 wide and 100 high: CliffX(4, 2) raises cells 4 and on by two rows, so x 700
  // stands at 0 and x 900 at 200, and CliffZ(8, 3) gives 300 at z 1700.
  MapBuilder(10, 4, 10).CliffX(4, 2).CliffZ(8, 3);
  EXPECT_EQ(BlockGroundHeight(700, 500, 300), 0.0f);
  EXPECT_EQ(BlockGroundHeight(900, 500, 300), 200.0f);
  EXPECT_EQ(BlockGroundHeight(300, 500, 1700), 300.0f);
  // OnGround(5, 1, 40) sits 40 above the 200 ground of column 5, and CellCentre gives (i*200+100,
  // j*100+50, k*200+100).
  EXPECT_EQ(OnGround(5, 1, 40).y, 240.0f);
  EXPECT_EQ(CellCentre(1, 2, 3).x, 300.0f);
  EXPECT_EQ(CellCentre(1, 2, 3).y, 250.0f);
  EXPECT_EQ(CellCentre(1, 2, 3).z, 700.0f);
}

// Heights gives the ground rows of each column; row 1 of the plateau is a cube, and each lower
// neighbour gets the slope that climbs toward it.
TEST(TerrainBuilder, HeightsShapeEveryRiseIntoTheSlopeThatClimbsIt) {
  // A one-row plateau in columns 3..5 x 3..5 on a flat map.
  MapBuilder(8, 3, 8).Heights(
      [](int i, int k) { return (i >= 3 && i <= 5 && k >= 3 && k <= 5) ? 2 : 1; });
  EXPECT_EQ(BlockMap.shape[4][1][4], SHAPE_CUBE);
  EXPECT_EQ(BlockMap.shape[2][1][4], SLOPE_RISE_PLUS_X);
  EXPECT_EQ(BlockMap.shape[6][1][4], SLOPE_RISE_MINUS_X);
  EXPECT_EQ(BlockMap.shape[4][1][2], SLOPE_RISE_PLUS_Z);
  EXPECT_EQ(BlockMap.shape[4][1][6], SLOPE_RISE_MINUS_Z);
  EXPECT_EQ(BlockMap.shape[2][1][2], SLOPE_OUTER_HIGH_PX_PZ);
  EXPECT_EQ(BlockMap.shape[6][1][6], SLOPE_OUTER_HIGH_MX_MZ);
  EXPECT_EQ(BlockMap.shape[2][1][6], SLOPE_OUTER_HIGH_PX_MZ);
  EXPECT_EQ(BlockMap.shape[6][1][2], SLOPE_OUTER_HIGH_MX_PZ);
  EXPECT_EQ(BlockMap.shape[1][1][4], SHAPE_EMPTY);
  // A pit of one column: every side higher gives a cube.
  MapBuilder(8, 3, 8).Heights([](int i, int k) { return (i == 4 && k == 4) ? 1 : 2; });
  EXPECT_EQ(BlockMap.shape[4][1][4], SHAPE_CUBE);
  // An inner corner where two higher sides meet.
  MapBuilder(8, 3, 8).Heights([](int i, int k) { return (i <= 3 || k <= 3) ? 2 : 1; });
  EXPECT_EQ(BlockMap.shape[4][1][4], SLOPE_INNER_LOW_PX_PZ);
}

// The full sloped map is one continuous surface: walking 5 units anywhere
// changes the ground by at most 2.5 (slopes rise 100 over 200).
TEST(TerrainBuilder, FullSlopedMapIsOneContinuousSurface) {
  MapBuilder::FullSloped();
  EXPECT_EQ(BlockMap.maxX, 128);
  EXPECT_EQ(BlockMap.maxY, 8);
  EXPECT_EQ(BlockMap.maxZ, 128);
  int jumps = 0, slopes = 0;
  // Every third line of cells, 37 units in so the walk stays off cell edges, is crossed in steps
  // of 5 along x and along z up to 25800, which is 129 * 200.
  for (int line = 0; line < 129; line += 3) {
    float across = line * 200.0f + 37.0f;
    float lastX = BlockGroundHeight(0, 2000, across), lastZ = BlockGroundHeight(across, 2000, 0);
    for (float t = 5; t < 25800; t += 5) {
      float gx = BlockGroundHeight(t, 2000, across), gz = BlockGroundHeight(across, 2000, t);
      // At 100 over 200 a step of 5 changes the ground by 2.5, and 1e-3 allows for rounding.
      if (std::fabs(gx - lastX) > 2.5f + 1e-3f || std::fabs(gz - lastZ) > 2.5f + 1e-3f) jumps++;
      lastX = gx;
      lastZ = gz;
    }
  }
  EXPECT_EQ(jumps, 0);
  float lowest = 1e9f, highest = 0;
  for (int i = 0; i < 129; i++) {
    for (int k = 0; k < 129; k++) {
      float g = OnGround(i, k).y;
      lowest = std::min(lowest, g);
      highest = std::max(highest, g);
      // With ground at 250, rows is 2: row 1 must be a cube, and row 2 is the top cell, counted as
      // a slope for codes 2 to 13.
      int rows = static_cast<int>(g / 100);
      ASSERT_EQ(BlockMap.shape[i][rows - 1][k], SHAPE_CUBE);
      int top = BlockMap.shape[i][rows][k];
      slopes += top >= 2 && top <= 13;
    }
  }
  // Every column stands at least one row high and no higher than 850.
  EXPECT_GE(lowest, 100.0f);
  EXPECT_LE(highest, 850.0f);
  EXPECT_GT(highest - lowest, 500.0f) << "hills, not a plain";
  EXPECT_GT(slopes, 2000) << "rises all over the map";
}

}  // namespace

// The block map's column and row queries: solidity, ground, slope and
// ceiling heights, ground kind, cells, the four wall searches, the check of
// a read map and the block images.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "battle/forts/fort.h"
#include "battle/terrain/block_map.h"
#include "platform/sjis.h"
#include "shell/battle_tables.h"
#include "tests/battle/support/map_builder.h"
#include "tests/shell/shell_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

// Every test starts from a freshly reset map, an empty block status table and a fresh fort state.
// The base class runs first on setup and last on teardown, so its own steps frame the fixture's.
class BlockMapTest : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    BlockMapInit();
    BlockStatusClear();
    FortInit();
  }
  // Deleting the block images here keeps any handle loaded by one test from leaking into the next.
  // As the image test shows, this also resets the map.
  void TearDown() override {
    BlockBaseGhDelete();
    BlockStatusClear();
    ReportingTest::TearDown();
  }
};

// NaN and infinity feed the clamping in BlockWorldToCell, which must turn them into valid indices
// rather than cast them.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// The builder's arguments are the map maxima, so 128 is the last valid index in each horizontal
// direction and 8 the last row. The writes below land on the grid's far corner to prove the reset
// clears the whole array.
TEST_F(BlockMapTest, ResetMapIsEmptyNineByThreeByNine) {
  // Scribble over cells beyond the reset maxima too: the reset clears the whole grid.
  MapBuilder(128, 8, 128)
      .Fill(0, 0, 0, 128, 8, 128, SHAPE_CUBE, 7)
      .KeepOutStrip(0, 0, 128, 128)
      .AllVisible(0);
  BlockMap.turn[128][8][128] = 3;
  BlockMap.highlight[50][4][60] = 4;
  BlockMap.area[100][100] = 2;
  BlockMap.images[500] = 12345;
  BlockMapInit();
  EXPECT_EQ(BlockMap.maxX, 8);
  EXPECT_EQ(BlockMap.maxY, 2);
  EXPECT_EQ(BlockMap.maxZ, 8);
  EXPECT_EQ(BlockMap.images[0], -1);
  EXPECT_EQ(BlockMap.images[500], -1);
  EXPECT_EQ(BlockMap.shape[128][8][128], 0);
  EXPECT_EQ(BlockMap.stnum[128][8][128], 0);
  EXPECT_EQ(BlockMap.turn[128][8][128], 0);
  EXPECT_EQ(BlockMap.highlight[50][4][60], 0);
  EXPECT_EQ(BlockMap.keepout[128][128], 0);
  EXPECT_EQ(BlockMap.visible[128][128], 1);
  EXPECT_EQ(BlockMap.area[100][100], 0);
  // The points lie outside the 9 by 3 by 9 reset map on both sides; each one is clamped into an
  // empty cell.
  for (float x : {-500.0f, 0.0f, 900.0f, 1799.0f, 5000.0f}) {
    for (float y : {-50.0f, 0.0f, 150.0f, 1000.0f}) {
      EXPECT_EQ(BlockGroundHeight(x, y, x), 0.0f);
      EXPECT_EQ(BlockCeilingHeight(x, y, x), BLOCK_NO_CEILING);
      // With no wall, the plus searches report the map's far face, (maxX + 1) * 200 = 9 * 200 =
      // 1800. The minus searches report the near face, 0.
      EXPECT_EQ(BlockWallXPlus(x, y, x), 1800.0f);
      EXPECT_EQ(BlockWallXMinus(x, y, x), 0.0f);
      EXPECT_EQ(BlockWallZPlus(x, y, x), 1800.0f);
      EXPECT_EQ(BlockWallZMinus(x, y, x), 0.0f);
      EXPECT_EQ(BlockIsSolid(x, y, x), 0);
      EXPECT_EQ(BlockGroundKind(x, y, x), 0);
    }
  }
}

// Cells are 200 wide and 100 high. Each index is floor(coordinate / size), clamped to [0, max];
// for example, (1000, 300, 2400) gives 1000 / 200 = 5, 300 / 100 = 3 and 2400 / 200 = 12.
TEST_F(BlockMapTest, CellOfAPointIsClampedIntoTheMap) {
  MapBuilder(10, 4, 12);
  struct Row {
    float x, y, z;
    int i, j, k;
  } rows[] = {
      {0, 0, 0, 0, 0, 0},
      {199.9f, 99.9f, 199.9f, 0, 0, 0},
      {200, 100, 200, 1, 1, 1},  // each cell owns its low face
      {1000, 300, 2400, 5, 3, 12},
      {2199, 499, 2599, 10, 4, 12},
      {2200, 500, 2600, 10, 4, 12},  // past the far faces: the edge cell
      {-1, -1, -1, 0, 0, 0},
      {-1e9f, 1e9f, 1e30f, 0, 4, 12},
      {kNaN, kNaN, kNaN, 10, 4, 12},  // not a number: the highest index, never an undefined cast
      {kInf, -kInf, kInf, 10, 0, 12},
  };
  for (const Row& r : rows) {
    // The outputs start at -9, so an index the call failed to write shows up as a mismatch.
    int i = -9, j = -9, k = -9;
    BlockWorldToCell(r.x, r.y, r.z, &i, &j, &k);
    EXPECT_EQ(i, r.i) << r.x;
    EXPECT_EQ(j, r.j) << r.y;
    EXPECT_EQ(k, r.k) << r.z;
  }
  // Every face of the full map falls into the cell above it.
  MapBuilder(128, 8, 128);
  // Rows repeat 0 to 8 via q % 9, so y never goes past the top row (maxY = 8), while x and z sweep
  // every low face up to 128 * 200.
  for (int q = 0; q <= 128; q++) {
    int i, j, k;
    BlockWorldToCell(200.0f * q, 100.0f * (q % 9), 200.0f * q, &i, &j, &k);
    EXPECT_EQ(i, q);
    EXPECT_EQ(j, q % 9);
    EXPECT_EQ(k, q);
  }
}

// Ground is the top of the highest solid run at or below the point. Ceiling is the underside of a
// solid found above a free cell, or BLOCK_NO_CEILING.
TEST_F(BlockMapTest, CubesGroundCeilingAndGroundCell) {
  // Column (1, 1): cube in row 0. Column (2, 2): cubes in rows 1-2 over an
  // empty row 0. Column (3, 3): solid up to the top (rows 0-2). Column (4, 4):
  // a ramp in row 1 over a cube, a cube on top of the ramp in row 2.
  MapBuilder(8, 2, 8)
      .Column(1, 1, 1)
      .Column(2, 2, 2, 0, 1)
      .Column(3, 3, 3)
      .Column(4, 4, 1)
      .Ramp(4, 1, 4, SLOPE_RISE_PLUS_X)
      .Cell(4, 2, 4, SHAPE_CUBE)
      .Column(6, 6, 2);
  struct Row {
    const char* what;
    Vec3 p;
    float ground, ceiling;
    int cellRow;
  } rows[] = {
      {"30 above a row-0 cube", ColumnPoint(1, 1, 130), 100, BLOCK_NO_CEILING, 0},
      {"inside the row-0 cube", ColumnPoint(1, 1, 50), 100, BLOCK_NO_CEILING, 0},
      {"above the top row over a cube in row 0", ColumnPoint(1, 1, 5000), 100, BLOCK_NO_CEILING, 0},
      {"under a hanging run", ColumnPoint(2, 2, 50), 0, 100, 0},
      // A run solid up to the top row reports ground row 0.
      {"inside a hanging run", ColumnPoint(2, 2, 150), 300, 100, 0},
      {"on top of a hanging run, clamped into its top row", ColumnPoint(2, 2, 700), 300, 100, 0},
      {"inside a column solid to the top", ColumnPoint(3, 3, 150), 300, BLOCK_NO_CEILING, 0},
      {"under a ramp: its surface, slopes are ground", ColumnPoint(4, 4, 50), 150, BLOCK_NO_CEILING,
       0},
      {"inside the top of a two-row column", ColumnPoint(6, 6, 150), 200, BLOCK_NO_CEILING, 1},
      {"inside the bottom of a two-row column", ColumnPoint(6, 6, 50), 200, BLOCK_NO_CEILING, 1},
      {"above a two-row column", ColumnPoint(6, 6, 250), 200, BLOCK_NO_CEILING, 1},
  };
  // The cell row reported for the ground is the row holding the block whose top is the ground.
  for (const Row& r : rows) {
    EXPECT_EQ(BlockGroundHeight(r.p.x, r.p.y, r.p.z), r.ground) << r.what;
    EXPECT_EQ(BlockCeilingHeight(r.p.x, r.p.y, r.p.z), r.ceiling) << r.what;
    int i = -1, j = -1, k = -1;
    BlockGroundCell(r.p.x, r.p.y, r.p.z, &i, &j, &k);
    EXPECT_EQ(j, r.cellRow) << r.what;
  }
  // The hanging run is a ceiling only over free cells; a ramp under a point is one too.
  MapBuilder(8, 2, 8).Ramp(5, 1, 5, SLOPE_RISE_MINUS_Z);
  // Point (1100, 50, 1100) is in empty cell (5, 0, 5) under the ramp in row 1, so the ramp's
  // bottom at y = 100 is its ceiling.
  EXPECT_EQ(BlockCeilingHeight(1100, 50, 1100), 100.0f);
  int i, j, k;
  // From free row 2, the ground cell found is the ramp in row 1. From row 0 beneath the ramp, the
  // empty column itself answers with row 0.
  BlockGroundCell(1100, 250, 1100, &i, &j, &k);
  EXPECT_EQ(i, 5);
  EXPECT_EQ(j, 1);
  EXPECT_EQ(k, 5);
  BlockGroundCell(1100, 50, 1100, &i, &j, &k);
  EXPECT_EQ(j, 0) << "an empty column below the point";

  // A point above the top row over a cube in row maxY is clamped into it: solid.
  MapBuilder(8, 2, 8)
      .Cell(6, 2, 6, SHAPE_CUBE)
      .Cell(7, 2, 7, SHAPE_HIDDEN_A)
      .Cell(7, 2, 6, SHAPE_HIDDEN_B);
  // 1300 / 200 = 6 and 1500 / 200 = 7, and y = 900 clamps to row 2, so these probe the three row-2
  // solids. y = 150 falls in empty row 1.
  EXPECT_EQ(BlockIsSolid(1300, 900, 1300), 1);
  EXPECT_EQ(BlockIsSolid(1500, 900, 1500), 1) << "invisible solids answer 1";
  EXPECT_EQ(BlockIsSolid(1500, 900, 1300), 1);
  EXPECT_EQ(BlockIsSolid(1300, 150, 1300), 0);
}

// Surface heights above the cell bottom at the four corners of every slope.
TEST_F(BlockMapTest, SlopeSurfacesAtCornersSamplesAndSplitLines) {
  // The slope cell (2, 1, 3) spans x 400 to 600, y 100 to 200 and z 600 to 800 over the floor. The
  // helper subtracts the cell bottom so heights read 0 to 100.
  MapBuilder(8, 2, 8).Floor();
  struct Corners {
    int shape;
    float h00, h20, h02, h22;  // (u, v) = (0, 0), (200, 0), (0, 200), (200, 200)
  } corners[] = {
      {2, 100, 100, 0, 0},    {3, 100, 0, 100, 0},    {4, 0, 0, 100, 100},
      {5, 0, 100, 0, 100},    {6, 100, 0, 0, 0},      {7, 0, 0, 100, 0},
      {8, 0, 0, 0, 100},      {9, 0, 100, 0, 0},      {10, 100, 100, 100, 0},
      {11, 100, 0, 100, 100}, {12, 0, 100, 100, 100}, {13, 100, 100, 0, 100},
  };
  for (const Corners& c : corners) {
    BlockMap.shape[2][1][3] = static_cast<uint8_t>(c.shape);
    auto at = [](float u, float v) {
      return BlockSlopeHeight(400 + u, 0, 600 + v, 2, 1, 3) - 100.0f;
    };
    EXPECT_EQ(at(0, 0), c.h00) << "shape " << c.shape;
    EXPECT_EQ(at(200, 0), c.h20) << "shape " << c.shape;
    EXPECT_EQ(at(0, 200), c.h02) << "shape " << c.shape;
    EXPECT_EQ(at(200, 200), c.h22) << "shape " << c.shape;
  }
  // The plain ramps are linear; for example, shape 2 falls as 100 * (1 - v / 200), giving 0.25 at
  // v = 199.5, and shape 4 rises as v / 2, giving 38.5 at v = 77. At (80, 80), shape 6 reads 100 *
  // (1 - 80 / 200) = 60.
  struct Sample {
    int shape;
    float u, v, height;
  } samples[] = {
      {6, 50, 150, 25},
      {10, 50, 150, 75},
      {2, 30, 0, 100},
      {2, 30, 199.5f, 0.25f},
      {3, 20, 77, 90},
      {4, 20, 77, 38.5f},
      {5, 20, 77, 10},
      {7, 50, 50, 25},
      {8, 50, 150, 25},
      {9, 150, 150, 25},
      {11, 150, 150, 75},
      {12, 50, 150, 75},
      {13, 50, 50, 75},
      // On the split lines both ramps agree.
      {6, 80, 80, 60},
      {8, 80, 80, 40},
      {10, 80, 80, 60},
      {12, 80, 80, 40},
      {7, 60, 140, 70},
      {9, 60, 140, 30},
      {11, 60, 140, 70},
      {13, 60, 140, 30},
  };
  for (const Sample& s : samples) {
    BlockMap.shape[2][1][3] = static_cast<uint8_t>(s.shape);
    float x = 400 + s.u, z = 600 + s.v;
    float want = 100 + s.height;
    EXPECT_FLOAT_EQ(BlockSlopeHeight(x, 0, z, 2, 1, 3), want)
        << "shape " << s.shape << " at " << s.u << "," << s.v;
    // The ground query must find the slope surface whether the point is inside the slope cell, in
    // the free cell above it, or clamped down from above the map.
    EXPECT_FLOAT_EQ(BlockGroundHeight(x, 110, z), want)
        << "from inside the slope cell, shape " << s.shape;
    EXPECT_FLOAT_EQ(BlockGroundHeight(x, 280, z), want)
        << "from the free cell above, shape " << s.shape;
    EXPECT_FLOAT_EQ(BlockGroundHeight(x, 5000, z), want) << "from above the map, shape " << s.shape;
  }
}

// For each slope shape, a grid of points checks that a height counts as solid exactly when it is
// at or below the surface. BlockIsSolid then returns the shape code itself, not just 1.
TEST_F(BlockMapTest, SlopeCellIsSolidExactlyAtOrBelowItsGround) {
  MapBuilder(8, 2, 8).Floor();
  for (int shape = 2; shape <= 13; shape++) {
    BlockMap.shape[2][1][3] = static_cast<uint8_t>(shape);
    int mismatches = 0;
    for (float u = 0.5f; u < 200; u += 13.25f) {
      for (float v = 0.25f; v < 200; v += 11.5f) {
        float x = 400 + u, z = 600 + v;
        float g = BlockGroundHeight(x, 150, z);
        ASSERT_GE(g, 100.0f);
        ASSERT_LE(g, 200.0f);
        // The probes cover the cell bottom, just under the surface, on it, the next float above
        // it, and just under the cell top.
        for (float y : {100.0f, g - 0.5f, g, std::nextafter(g, 1e9f), g + 0.5f, 199.9f}) {
          // Probes outside the slope's row are skipped; for example, g - 0.5 is 99.5 when the
          // surface sits at the cell bottom.
          if (y < 100 || y >= 200) continue;
          int want = y <= g ? shape : 0;
          if (BlockIsSolid(x, y, z) != want) mismatches++;
        }
      }
    }
    EXPECT_EQ(mismatches, 0) << "shape " << shape;
  }
}

TEST_F(BlockMapTest, GroundKindOfTheBlockUnderThePoint) {
  // Block numbers index the status table, which maps each number to a ground kind. Block 0 is a
  // valid entry.
  BlockStatusRowSet(3, GROUND_DESERT);
  BlockStatusRowSet(4, GROUND_SNOW);
  BlockStatusRowSet(2, GROUND_WATER);
  BlockStatusRowSet(0, GROUND_EARTH);
  // Column (2, 2) is two rows of block 4, and its bottom cell is then overwritten with block 2.
  // The kind comes from the top block of the run, not from the cell holding the point.
  MapBuilder(8, 2, 8)
      .Column(1, 1, 1, 3)
      .Column(2, 2, 2, 4)
      .Cell(2, 0, 2, SHAPE_CUBE, 2)
      .Cell(3, 0, 3, SHAPE_HIDDEN_A, 3)
      .Column(4, 4, 3, 4)
      .Ramp(5, 0, 5, SLOPE_RISE_PLUS_Z, 2)
      .Cell(6, 0, 6, SHAPE_CUBE, 0)
      .Cell(6, 0, 7, SHAPE_CUBE, 0);
  BlockMap.stnum[6][0][6] = 9000;  // a number past the table: no kind
  struct Row {
    const char* what;
    Vec3 p;
    int kind;
  } rows[] = {
      {"above a cube", ColumnPoint(1, 1, 250), GROUND_DESERT},
      {"inside a cube", ColumnPoint(1, 1, 50), GROUND_DESERT},
      {"inside the bottom of a run: its top block", ColumnPoint(2, 2, 50), GROUND_SNOW},
      {"above an invisible solid", ColumnPoint(3, 3, 150), 0},
      {"a run solid to the top", ColumnPoint(4, 4, 50), 0},
      {"above a ramp", ColumnPoint(5, 5, 250), GROUND_WATER},
      {"an empty column", ColumnPoint(7, 7, 50), 0},
      {"a cube of block 0", ColumnPoint(6, 7, 50), GROUND_EARTH},
      {"a block number past the table", ColumnPoint(6, 6, 150), 0},
  };
  for (const Row& r : rows) EXPECT_EQ(BlockGroundKind(r.p.x, r.p.y, r.p.z), r.kind) << r.what;
}

// One wall case along x; the same case is run mirrored onto z.
struct WallCase {
  const char* what;
  std::vector<int> cubes;     // columns i with a cube in row 1
  std::vector<int> ramps;     // columns with a ramp in row 1
  std::vector<int> keepouts;  // keep-out columns
  float x;                    // the point, in row 1 at the middle depth
  // These are the expected results of the plus and minus searches from the point.
  float plus, minus;
};

// The maxima are 16, 2 and 16, with a floor in row 0. Each feature goes in row 1 on the line at
// depth index 8, which the depth 1700 (1700 / 200 = 8) used below falls on.
void BuildWallCase(const WallCase& c, bool alongX) {
  MapBuilder map(16, 2, 16);
  map.Floor();
  for (int q : c.cubes) alongX ? map.Cell(q, 1, 8, SHAPE_CUBE) : map.Cell(8, 1, q, SHAPE_CUBE);
  for (int q : c.ramps)
    alongX ? map.Ramp(q, 1, 8, SLOPE_RISE_PLUS_X) : map.Ramp(8, 1, q, SLOPE_RISE_PLUS_Z);
  for (int q : c.keepouts) alongX ? map.KeepOut(q, 8) : map.KeepOut(8, q);
}

TEST_F(BlockMapTest, WallSearchesOnBothAxes) {
  // With maximum 16, the far face is (16 + 1) * 200 = 3400, the result of a plus search that finds
  // no wall. A minus search with no wall gives 0.
  const float none = 200 * 16 + 200;
  // A wall is the face of a cube or keep-out cell nearest the point, such as the low face 12 * 200
  // = 2400 and the high face 6 * 200 = 1200. Inside a run, plus returns the run's low face and
  // minus its high face; a ramp anywhere on that side cancels the wall.
  const WallCase cases[] = {
      {"open row", {}, {}, {}, 1700, none, 0},
      {"a cube on each side", {5, 12}, {}, {}, 1700, 2400, 1200},
      {"a ramp two columns on, a cube behind it: no wall", {12}, {10}, {}, 1700, none, 0},
      {"a ramp behind: no wall that way either", {}, {6}, {}, 1700, none, 0},
      {"a keep-out strip stands as a wall", {}, {}, {3, 4, 11, 12}, 1700, 2200, 1000},
      {"inside a solid run: the far free faces", {5, 6, 7}, {}, {}, 1250, 1000, 1600},
      {"inside a keep-out strip over free cells", {}, {}, {5, 6, 7}, 1250, 1000, 1600},
      {"inside a run reaching the map's edge", {0, 1, 2}, {}, {}, 250, none, 600},
      {"inside a run that ends at a ramp: no wall", {5, 6}, {7}, {}, 1100, 1000, 0},
      {"inside a ramp cell: no wall", {5, 12}, {8}, {}, 1700, none, 0},
      {"a point outside the map is measured from the edge cell", {5}, {}, {}, -5000, 1000, 0},
      {"past the far edge: the edge cell", {12}, {}, {}, 90000, none, 2600},
  };
  for (const WallCase& c : cases) {
    BuildWallCase(c, true);
    EXPECT_EQ(BlockWallXPlus(c.x, 150, 1700), c.plus) << c.what;
    EXPECT_EQ(BlockWallXMinus(c.x, 150, 1700), c.minus) << c.what;
    BuildWallCase(c, false);
    EXPECT_EQ(BlockWallZPlus(1700, 150, c.x), c.plus) << c.what << " (z)";
    EXPECT_EQ(BlockWallZMinus(1700, 150, c.x), c.minus) << c.what << " (z)";
  }
}

TEST_F(BlockMapTest, DamagedCellsCountAsEmptyAndTheCheckMendsThemOnce) {
  // Cell takes an optional block number and turn. Shape codes 200 and 16 and turns 7 and 5 are out
  // of range.
  MapBuilder(8, 2, 8)
      .Floor()
      .Cell(2, 2, 2, 200)
      .Cell(3, 0, 3, 16, 0, 7)
      .Cell(4, 0, 4, SHAPE_CUBE, 0, 5);
  BlockMap.stnum[5][0][5] = 777;
  // Before any check the queries already take the codes as empty.
  EXPECT_EQ(BlockIsSolid(500, 250, 500), 0);
  EXPECT_EQ(BlockGroundHeight(500, 250, 500), 100.0f);
  EXPECT_EQ(BlockCeilingHeight(500, 150, 500), BLOCK_NO_CEILING);
  EXPECT_EQ(BlockGroundHeight(700, 50, 700), 0.0f) << "a row-0 code 16 is no floor";
  // BlockCellShape answers 0 for an invalid code and for indices outside the map.
  EXPECT_EQ(BlockCellShape(2, 2, 2), 0);
  EXPECT_EQ(BlockCellShape(-1, 0, 0), 0);
  EXPECT_EQ(BlockCellShape(4, 0, 4), SHAPE_CUBE);
  EXPECT_EQ(BlockCellShape(4, 9, 4), 0);

  // The check rewrites the bad values in place and reports the count in a single log line. The
  // turns 7 and 5 come out as 3 and 1, their values mod 4.
  EXPECT_EQ(BlockMapCheck(), 4);
  EXPECT_EQ(BlockMap.shape[2][2][2], 0);
  EXPECT_EQ(BlockMap.shape[3][0][3], 0);
  EXPECT_EQ(BlockMap.turn[3][0][3], 3);
  EXPECT_EQ(BlockMap.turn[4][0][4], 1);
  EXPECT_EQ(BlockMap.shape[4][0][4], SHAPE_CUBE);
  EXPECT_EQ(BlockMap.stnum[5][0][5], 0);
  ASSERT_EQ(LogLines().size(), 1u);
  EXPECT_EQ(LogLines()[0], Utf8ToSjis(U8(u8"BlockMapCheck 不正なブロックデータ 4 個を修正")));
  EXPECT_EQ(BlockMapCheck(), 0) << "a sound map is left alone";
  EXPECT_EQ(LogLines().size(), 1u);

  // Maxima a hand-made record got wrong are clamped, and until then the queries stay in the grid.
  BlockMap.maxX = 500;
  BlockMap.maxY = -3;
  BlockMap.maxZ = 129;
  EXPECT_EQ(BlockWallXPlus(100, 50, 100), 129 * 200.0f);
  EXPECT_EQ(BlockGroundHeight(100, 5000, 100), 100.0f);
  // Three corrections are made, one for each bad maximum, clamped to 128, 0 and 128.
  EXPECT_EQ(BlockMapCheck(), 3);
  EXPECT_EQ(BlockMap.maxX, 128);
  EXPECT_EQ(BlockMap.maxY, 0);
  EXPECT_EQ(BlockMap.maxZ, 128);
}

// Image numbers 0 to 500 are accepted. A first load returns 1, while a repeat load or an
// out-of-range number returns 0 and leaves the stored handle unchanged.
TEST_F(BlockMapTest, BlockImagesLoadOnceAndGoWithTheMap) {
  TempGameDir dir;
  ASSERT_TRUE(WriteBlockImage(dir, 0));
  ASSERT_TRUE(WriteBlockImage(dir, 7, 0xFF00FF00u));
  ASSERT_TRUE(WriteBlockImage(dir, 500));
  EXPECT_EQ(BlockBaseGhLoad(7), 1);
  int seven = BlockMap.images[7];
  EXPECT_NE(seven, -1);
  EXPECT_EQ(BlockBaseGhLoad(7), 0) << "already loaded";
  EXPECT_EQ(BlockMap.images[7], seven);
  EXPECT_EQ(BlockBaseGhLoad(0), 1);
  EXPECT_EQ(BlockBaseGhLoad(500), 1);
  EXPECT_EQ(BlockBaseGhLoad(-1), 0);
  EXPECT_EQ(BlockBaseGhLoad(501), 0);
  EXPECT_TRUE(LogLines().empty()) << "a bad number is refused without a report";

  // Number 3 has no file, so the load fails, the slot stays -1, and the failure is logged with the
  // expected path.
  EXPECT_EQ(BlockBaseGhLoad(3), 0);
  EXPECT_EQ(BlockMap.images[3], -1);
  ASSERT_EQ(LogLines().size(), 1u);
  EXPECT_EQ(LogLines()[0],
            Utf8ToSjis(U8(u8"BlockBaseGhLoad ブロック画像ロード失敗 battle\\block\\0003.bmp")));

  // Image numbers from the table reach the handles only through BlockImageGet.
  EXPECT_EQ(BlockImageGet(7), seven);
  EXPECT_EQ(BlockImageGet(3), -1);
  EXPECT_EQ(BlockImageGet(501), -1);
  EXPECT_EQ(BlockImageGet(-5), -1);
  EXPECT_EQ(BlockImageGet(1 << 30), -1);

  int w = 0, h = 0;
  // ImageGetSize returns 0 for a live handle; the written image is 4 pixels wide.
  EXPECT_EQ(ImageGetSize(seven, &w, &h), 0);
  EXPECT_EQ(w, 4);
  MapBuilder(20, 5, 20).Floor();
  EXPECT_NE(ImageGetSize(seven, &w, &h), 0)
      << "a new test map deletes the images as a map load does";
  ASSERT_EQ(BlockBaseGhLoad(7), 1);
  seven = BlockMap.images[7];
  ASSERT_EQ(BlockBaseGhLoad(500), 1);
  // Deleting clears every slot back to -1, frees the images so their handles stop resolving, and
  // resets the map to its 8, 2, 8 maxima.
  BlockBaseGhDelete();
  EXPECT_EQ(BlockMap.images[7], -1);
  EXPECT_EQ(BlockMap.images[500], -1);
  EXPECT_NE(ImageGetSize(seven, &w, &h), 0) << "the image itself is deleted";
  EXPECT_EQ(BlockMap.maxX, 8) << "and the map is reset";
  EXPECT_EQ(BlockMap.shape[3][0][3], 0);
}

}  // namespace

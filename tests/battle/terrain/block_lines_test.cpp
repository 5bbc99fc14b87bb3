// Lines across the block map: sight through terrain and past forts, and
// walks across keep-out columns and off the map.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "battle/forts/fort.h"
#include "battle/terrain/block_map.h"
#include "shell/math_util.h"
#include "tests/battle/support/map_builder.h"

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

class BlockLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BlockMapInit();
    FortInit();
  }
  void TearDown() override {
    FortInit();
    BlockMapInit();
  }
  static void LiveFort(int n, Vec3 pos) {
    FortTable[n].inUse = 1;
    FortTable[n].pos = pos;
  }
};

// The sight walk step by step from the first point as the game has always
// walked it, without any stop: the answer inside the map must not change.
int PlainSight(float x1, float y1, float z1, float x2, float y2, float z2) {
  if (x1 == x2 && y1 == y2 && z1 == z2) return 1;
  float yaw, pitch, distance;
  VectorToAngle(x1, y1, z1, x2, y2, z2, &yaw, &pitch, &distance);
  Vec3 step;
  AngleToVector(&step, yaw, pitch, 200);
  int n = static_cast<int>(distance * 0.005f);
  Vec3 p{x1, y1, z1};
  for (int s = 0; s < n; s++) {
    p.x += step.x;
    p.y += step.y;
    p.z += step.z;
    if (BlockIsSolid(p.x, p.y, p.z) > 0) return 0;
    for (const FortRecord& f : FortTable) {
      if (f.inUse && AbsValue(p.x - f.pos.x) < 300 && AbsValue(p.y - f.pos.y) < 300 &&
          AbsValue(p.z - f.pos.z) < 300)
        return 0;
    }
  }
  return 1;
}

int PlainWalk(float x1, float y1, float z1, float x2, float y2, float z2) {
  if (x1 == x2 && y1 == y2 && z1 == z2) return 1;
  float yaw, pitch, distance;
  VectorToAngle(x1, y1, z1, x2, y2, z2, &yaw, &pitch, &distance);
  Vec3 step;
  AngleToVector(&step, yaw, 0, 200);
  int n = static_cast<int>(distance * 0.005f);
  Vec3 p{x1, y1, z1};
  for (int s = 0; s < n; s++) {
    p.x += step.x;
    p.z += step.z;
    int i = static_cast<int>(p.x * 0.005f), k = static_cast<int>(p.z * 0.005f);
    if (i < 0 || i > BlockMap.maxX || k < 0 || k > BlockMap.maxZ) return 0;
    if (BlockMap.keepout[i][k]) return 0;
  }
  return 1;
}

TEST_F(BlockLinesTest, SightStepsOfTwoHundredFromTheStart) {
  // A cube in row 1 of column (5, 4): x 1000..1200.
  MapBuilder(16, 2, 8).Floor().Cell(5, 1, 4, SHAPE_CUBE);
  const float y = 150, z = 900;
  struct Row {
    const char* what;
    float x1, x2;
    int seen;
  } rows[] = {
      {"the same point, even inside the cube", 1100, 1100, 1},
      {"399 long: one test point, 200 on; the cube only under the last 199", 650, 1049, 1},
      {"a test point in the cube", 850, 1249, 0},
      {"400 long: the end point itself is tested", 700, 1100, 0},
      {"the start inside the cube is never tested", 1100, 1500, 1},
      {"shorter than a step: nothing tested", 1100, 1299, 1},
      {"through the cube from the far side", 1900, 300, 0},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(BlockLineOfSight(r.x1, y, z, r.x2, y, z), r.seen) << r.what;
    EXPECT_EQ(PlainSight(r.x1, y, z, r.x2, y, z), r.seen) << r.what;
  }
  // Over the cube and under a ramp's surface.
  EXPECT_EQ(BlockLineOfSight(300, 250, z, 1900, 250, z), 1);
  MapBuilder(16, 2, 8).Floor().Ramp(5, 1, 4, SLOPE_RISE_PLUS_X);
  EXPECT_EQ(BlockLineOfSight(600, 140, z, 1400, 140, z), 1)
      << "test points at x 800, 1000 (surface 100), 1200";
  EXPECT_EQ(BlockLineOfSight(700, 180, z, 1500, 180, z), 1) << "x 1100: surface 150 under the line";
  EXPECT_EQ(BlockLineOfSight(700, 130, z, 1500, 130, z), 0) << "x 1100: surface 150 over the line";
}

TEST_F(BlockLinesTest, LiveFortsBlockWithinThreeHundredOnEveryAxis) {
  MapBuilder(16, 2, 16).Floor();
  const Vec3 a{300, 150, 1700}, b{3100, 150, 1700};  // test points every 200 on x from 500 to 3100
  ASSERT_EQ(BlockLineOfSight(a.x, a.y, a.z, b.x, b.y, b.z), 1);
  struct Row {
    const char* what;
    Vec3 fort;
    int inUse, seen;
  } rows[] = {
      {"on the line", {1700, 150, 1700}, 1, 0},
      {"299 off on z and y", {1700, 449, 1999}, 1, 0},
      {"300 off on z", {1700, 150, 2000}, 1, 1},
      {"300 off on y", {1700, 450, 1700}, 1, 1},
      {"between two test points, 100 from each", {1800, 150, 1700}, 1, 0},
      {"beyond the end, 299 from the last test point", {3399, 150, 1700}, 1, 0},
      {"not in use", {1700, 150, 1700}, 0, 1},
      {"behind the start", {0, 150, 1700}, 1, 1},
  };
  for (const Row& r : rows) {
    FortInit();
    LiveFort(10, r.fort);
    FortTable[10].inUse = r.inUse;
    EXPECT_EQ(BlockLineOfSight(a.x, a.y, a.z, b.x, b.y, b.z), r.seen) << r.what;
  }
}

TEST_F(BlockLinesTest, WalksStopAtKeepOutAndTheMapEdge) {
  MapBuilder(16, 2, 16).Floor().KeepOutStrip(8, 0, 8, 16);  // x 1600..1800
  const float z = 1500, y = 150;
  struct Row {
    const char* what;
    float x1, z1, x2, z2;
    int walkable;
  } rows[] = {
      {"the same point inside the strip", 1700, z, 1700, z, 1},
      {"across the strip", 1000, z, 2500, z, 0},
      {"into the strip", 1000, z, 1650, z, 0},
      {"the strip beyond the last whole step", 1100, z, 1650, z, 1},  // steps at 1300, 1500
      {"starting in the strip, out in one step", 1700, z, 1950, z, 1},
      {"along the strip's side", 1500, 100, 1500, 3300, 1},
      {"off the map's far edge", 3000, z, 3500, z, 0},
      {"just onto the far edge column", 3000, z, 3399, z, 1},
      {"a point between -200 and 0 counts as column 0", 150, z, -190, z, 1},
      {"to -200 and beyond: off the map", 150, z, -250, z, 0},
      {"a start far off the map", -1e9f, z, 100, z, 0},
      {"an end far off the map", 100, z, 1e9f, z, 0},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(BlockLineWalkable(r.x1, y, r.z1, r.x2, y, r.z2), r.walkable) << r.what;
    EXPECT_EQ(PlainWalk(r.x1, y, r.z1, r.x2, y, r.z2), r.walkable) << r.what;
  }
  EXPECT_EQ(BlockLineWalkable(100, 0, z, 100, 1e6f, z), 0)
      << "straight up: flat steps along +z run off the map";
  EXPECT_EQ(BlockLineWalkable(100, 0, z, 100, 500, z), 1) << "500 up: two steps of 200 along +z";
  EXPECT_EQ(BlockLineWalkable(1500, 0, z, 1500, 500, z), 1);
  EXPECT_EQ(BlockLineWalkable(1700, 0, 100, 1700, 300, 100), 0)
      << "steps along +z inside the strip";
}

TEST_F(BlockLinesTest, FarAndBrokenPointsCostAFewStepsAndNeverAWrongCast) {
  MapBuilder(16, 2, 16).Floor().Cell(5, 1, 4, SHAPE_CUBE);
  // A fort far beyond the map on the line: a plain walk would reach it after
  // five million steps; beyond the map box nothing is tested.
  LiveFort(3, {1e9f, 150, 900});
  EXPECT_EQ(BlockLineOfSight(1500, 150, 900, 1e9f, 150, 900), 1);
  EXPECT_EQ(BlockLineOfSight(100, 150, 900, 1e9f, 150, 900), 0)
      << "the cube on the way still blocks";
  // From far away the steps before the map are skipped, those in it are tested.
  EXPECT_EQ(BlockLineOfSight(-1e9f, 150, 900, 3000, 150, 900), 0);
  EXPECT_EQ(BlockLineOfSight(-1e9f, 150, 900, 700, 150, 900), 1) << "ends before the cube";
  EXPECT_EQ(BlockLineOfSight(-1e9f, 150, 900, -2e9f, 150, 900), 1) << "never near the map";
  // Straight down from 1e7 + 150: the last test point is the end, in row 1.
  EXPECT_EQ(BlockLineOfSight(1500, 1e7f + 150, 900, 1500, 150, 900), 1) << "beside the cube";
  EXPECT_EQ(BlockLineOfSight(1100, 1e7f + 150, 900, 1100, 150, 900), 0) << "onto the cube";
  EXPECT_EQ(BlockLineOfSight(1100, 150, 900, 1100, 3e38f, 900), 1) << "up from the cube's side";
  // Within 400 of the map box points are still tested against the edge cells.
  MapBuilder(16, 2, 16).Floor().Cell(16, 2, 8, SHAPE_CUBE);
  EXPECT_EQ(BlockLineOfSight(3300, 500, 500, 3300, 500, 2900), 0)
      << "above the map, over a top-row cube";
  EXPECT_EQ(BlockLineOfSight(3700, 250, 500, 3700, 250, 2900), 0)
      << "beside the map, 300 out, level with it";
  EXPECT_EQ(BlockLineOfSight(4000, 250, 500, 4000, 250, 2900), 1)
      << "beyond the margin nothing is tested";

  EXPECT_EQ(BlockLineOfSight(100, 150, 900, 100, kNaN, 900), 0);
  EXPECT_EQ(BlockLineOfSight(100, 150, 900, 100, kInf, 900), 1) << "up into the sky";
  EXPECT_EQ(BlockLineOfSight(100, 150, 900, 100, -kInf, 900), 0) << "down into the floor";
  for (float bad : {kNaN, kInf, -kInf}) {
    EXPECT_EQ(BlockLineOfSight(bad, 150, 900, 100, 150, 900), 0);
    EXPECT_EQ(BlockLineWalkable(bad, 150, 900, 100, 150, 900), 0);
    EXPECT_EQ(BlockLineWalkable(100, 150, 900, bad, 150, 900), 0);
    EXPECT_EQ(BlockLineWalkable(100, 150, 900, 100, 150, bad), 0);
  }
}

// Lines whose points lie in the map box give exactly the plain walk's answer.
TEST_F(BlockLinesTest, InMapAnswersMatchThePlainWalkOnTheFullSlopedMap) {
  MapBuilder::FullSloped();
  // A river across the map and a few scattered posts.
  for (int k = 0; k < 129; k++) BlockMap.keepout[60 + k % 2][k] = 1;
  for (int q = 0; q < 40; q++) BlockMap.keepout[20 + q % 7][20 + q * 2] = 1;
  LiveFort(0, {5000, 600, 5000});
  LiveFort(4, {20000, 500, 12000});
  std::mt19937 random(7);
  std::uniform_real_distribution<float> across(0.0f, 129 * 200.0f), up(0.0f, 900.0f);
  int seen = 0, walkable = 0;
  for (int n = 0; n < 3000; n++) {
    float x1 = across(random), y1 = up(random), z1 = across(random);
    // Short and long lines alike.
    float reach = n % 3 == 0 ? 3000.0f : 30000.0f;
    float x2 = ClampValue(0, x1 + (across(random) / 25800 - 0.5f) * reach, 25800);
    float z2 = ClampValue(0, z1 + (across(random) / 25800 - 0.5f) * reach, 25800);
    float y2 = up(random);
    int s = BlockLineOfSight(x1, y1, z1, x2, y2, z2);
    ASSERT_EQ(s, PlainSight(x1, y1, z1, x2, y2, z2))
        << x1 << "," << y1 << "," << z1 << " to " << x2 << "," << y2 << "," << z2;
    int w = BlockLineWalkable(x1, y1, z1, x2, y2, z2);
    ASSERT_EQ(w, PlainWalk(x1, y1, z1, x2, y2, z2)) << x1 << "," << z1 << " to " << x2 << "," << z2;
    seen += s;
    walkable += w;
  }
  // Both answers occur often enough for the comparison to mean something.
  EXPECT_GT(seen, 300);
  EXPECT_LT(seen, 2700);
  EXPECT_GT(walkable, 300);
  EXPECT_LT(walkable, 2700);
}

}  // namespace

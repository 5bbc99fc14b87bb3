// The terrain editing of the map editor on a small 10 x 4 x 10 map with a
// cube floor: the slope rules of the free placement, square placement, box
// painting, keep-out boxes, size changes, the column copy and paste, the
// mouse input of the terrain modes and the highlight.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "battle/mission/pointed_thing.h"
#include "battle/terrain/block_map.h"
#include "shell/input_action.h"
#include "tools/map_editor/block_edit.h"
#include "tools/map_editor/map_edit_state.h"

namespace {

class BlockEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    BlockMapInit();
    BlockMap.maxX = 9;
    BlockMap.maxY = 3;
    BlockMap.maxZ = 9;
    for (int x = 0; x < MAP_SIZE_X; x++)
      for (int z = 0; z < MAP_SIZE_Z; z++) BlockMap.shape[x][0][z] = SHAPE_CUBE;
    std::memset(&s_, 0, sizeof s_);
    s_.mode = MAP_EDIT_BLOCK;
    for (InputActionRecord& a : InputAction) a.pressed = a.consumed = 0;
  }
  void TearDown() override {
    for (InputActionRecord& a : InputAction) a.pressed = a.consumed = 0;
    BlockMapInit();
  }
  static int Shape(int x, int y, int z) { return BlockMap.shape[x][y][z]; }
  // The shapes of the 3 x 3 cells around (x, z) at height y, rows from +z
  // down to -z as on a keypad.
  static std::string Around(int x, int y, int z) {
    std::string out;
    for (int dz = 1; dz >= -1; dz--) {
      for (int dx = -1; dx <= 1; dx++) out += std::to_string(Shape(x + dx, y, z + dz)) + " ";
      out += "/ ";
    }
    return out;
  }
  // The mouse over a cell, one action pressed (or held after use).
  static void Point(int x, int y, int z) {
    PointedThing.cellX = x, PointedThing.cellY = y, PointedThing.cellZ = z;
  }
  static void Press(int action, int state = 1) {
    InputAction[action].pressed = state > 0;
    InputAction[action].consumed = state == 2;
  }
  MapEditState s_;
};

TEST_F(BlockEdit, ALoneCubeGetsRampsOnItsSidesAndOuterCornersOnItsDiagonals) {
  BlockMap.stnum[5][1][6] = 9;
  BlockPlaceFree(5, 1, 5, 4, 2);
  // Keypad 7 8 9 / 4 5 6 / 1 2 3: ramps 2, 5, 3, 4 rise toward the cube,
  // corners 9, 6, 8, 7 are high at the corner touching it.
  EXPECT_EQ(Around(5, 1, 5), "9 2 6 / 5 1 3 / 8 4 7 / ");
  EXPECT_EQ(BlockMap.stnum[5][1][5], 4);
  EXPECT_EQ(BlockMap.turn[5][1][5], 2);
  EXPECT_EQ(BlockMap.stnum[5][1][6], 9) << "neighbours keep their numbers";
  EXPECT_EQ(Around(5, 0, 5), "1 1 1 / 1 1 1 / 1 1 1 / ") << "the floor under all nine";
  EXPECT_EQ(Around(5, 2, 5), "0 0 0 / 0 0 0 / 0 0 0 / ");
}

TEST_F(BlockEdit, TheSlopeRulesMeetTheCubesAlreadyThere) {
  struct Case {
    const char* what;
    int cubes[2][2];  // x, z of the first and second cube at y 1
    int x, z;         // around this cell
    const char* want;
  };
  const Case cases[] = {
      {"a cube two cells along x fills the ramp between",
       {{3, 5}, {5, 5}},
       4,
       5,
       "2 6 2 / 1 1 1 / 4 7 4 / "},
      {"diagonal cubes make the cells touching both inner corners",
       {{5, 5}, {6, 6}},
       6,
       5,
       "13 1 3 / 1 11 7 / 4 7 0 / "},
      {"cubes side by side leave straight runs of ramps beside them",
       {{5, 5}, {6, 5}},
       5,
       5,
       "9 2 2 / 5 1 1 / 8 4 4 / "},
      {"beside the map's edge the outside counts as a cube",
       {{1, 5}, {-1, -1}},
       1,
       5,
       "9 2 6 / 1 1 3 / 8 4 7 / "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    for (const auto& cube : c.cubes) {
      if (cube[0] >= 0) BlockPlaceFree(cube[0], 1, cube[1], 0, 0);
    }
    EXPECT_EQ(Around(c.x, 1, c.z), c.want);
  }
  // At the corner of the map only the neighbours inside it are shaped.
  SetUp();
  BlockPlaceFree(0, 1, 0, 0, 0);
  EXPECT_EQ(Shape(0, 1, 0), SHAPE_CUBE);
  EXPECT_EQ(Shape(1, 1, 0), 10) << "the outside beside it: the inner corner high on -x and -z";
  EXPECT_EQ(Shape(0, 1, 1), 10);
  EXPECT_EQ(Shape(1, 1, 1), 6);
}

TEST_F(BlockEdit, AClickOnASlopePutsTheCubeInTheSlopesOwnCell) {
  s_.placementType = 1;
  BlockPlaceFree(5, 1, 5, 0, 0);
  ASSERT_EQ(Shape(6, 1, 5), 3);
  BlockClickPlace(s_, 6, 1, 5);
  EXPECT_EQ(Shape(6, 1, 5), SHAPE_CUBE);
  EXPECT_EQ(Shape(6, 2, 5), SHAPE_EMPTY);
  EXPECT_EQ(Shape(7, 1, 5), 3) << "the new cube shapes its own neighbours";
  // A click on a cube stacks the next one on top, shaping the level above.
  BlockClickPlace(s_, 5, 1, 5);
  EXPECT_EQ(Shape(5, 2, 5), SHAPE_CUBE);
  EXPECT_EQ(Around(5, 2, 5), "9 2 6 / 5 1 3 / 8 4 7 / ");
  EXPECT_EQ(Shape(4, 1, 4), SHAPE_CUBE) << "columns under new slopes are filled";
}

TEST_F(BlockEdit, TheFloorLayerAndSquarePlacementShapeNoNeighbours) {
  BlockMap.shape[5][0][5] = BlockMap.shape[6][0][5] = SHAPE_EMPTY;
  BlockPlaceFree(5, 0, 5, 3, 1);
  EXPECT_EQ(Shape(5, 0, 5), SHAPE_CUBE);
  EXPECT_EQ(BlockMap.stnum[5][0][5], 3);
  EXPECT_EQ(Shape(6, 0, 5), SHAPE_EMPTY);
  EXPECT_EQ(Around(5, 1, 5), "0 0 0 / 0 0 0 / 0 0 0 / ");
  // Square placement on the floor: a cube on top of it, nothing around.
  s_.placementType = 0;
  s_.blockNumber = 2;
  BlockClickPlace(s_, 5, 0, 5);
  EXPECT_EQ(Around(5, 1, 5), "0 0 0 / 0 1 0 / 0 0 0 / ");
  EXPECT_EQ(BlockMap.stnum[5][1][5], 2);
  // A full column: the cube replaces the cell clicked.
  for (int y = 1; y <= 3; y++) BlockMap.shape[2][y][2] = SHAPE_CUBE;
  BlockClickPlace(s_, 2, 2, 2);
  EXPECT_EQ(BlockMap.stnum[2][2][2], 2);
}

TEST_F(BlockEdit, BoxesPaintNumbersAndKeepOutWithoutTouchingShapes) {
  BlockMap.shape[1][2][1] = 7;
  uint8_t before[MAP_SIZE_X][MAP_SIZE_Y][MAP_SIZE_Z];
  std::memcpy(before, BlockMap.shape, sizeof before);
  BlockBoxSetNumber(2, 3, 2, 0, 1, 1, 12, 3);  // corners in any order
  EXPECT_EQ(std::memcmp(before, BlockMap.shape, sizeof before), 0);
  int painted = 0;
  for (int x = 0; x <= 9; x++)
    for (int y = 0; y <= 3; y++)
      for (int z = 0; z <= 9; z++) painted += BlockMap.stnum[x][y][z] == 12;
  EXPECT_EQ(painted, 3 * 3 * 2) << "air cells too";
  EXPECT_EQ(BlockMap.turn[0][3][2], 3);
  EXPECT_EQ(BlockMap.stnum[0][0][1], 0);
  KeepOutBoxSet(4, 6, 2, 5, 7);
  EXPECT_EQ(BlockMap.keepout[3][5] + BlockMap.keepout[2][6] + BlockMap.keepout[4][5], 3);
  EXPECT_EQ(BlockMap.keepout[4][6], 1) << "any non-zero value sets 1";
  KeepOutBoxSet(3, 5, 3, 6, 0);
  EXPECT_EQ(BlockMap.keepout[3][5] + BlockMap.keepout[3][6], 0);
  EXPECT_EQ(BlockMap.keepout[2][5], 1);
}

TEST_F(BlockEdit, ShrinkingKeepsTheCellsOutsideAndGrowingFillsTheFloor) {
  BlockMap.shape[9][2][9] = SHAPE_CUBE;
  BlockMap.shape[9][0][3] = SHAPE_EMPTY;
  MapSizeStep(0, -1);
  EXPECT_EQ(BlockMap.maxX, 8);
  MapSizeStep(0, -1);
  EXPECT_EQ(BlockMap.maxX, 8) << "x stops at 8";
  EXPECT_EQ(BlockMap.shape[9][0][3], SHAPE_EMPTY) << "outside the map nothing is filled";
  MapSizeStep(0, 1);
  EXPECT_EQ(BlockMap.maxX, 9);
  EXPECT_EQ(BlockMap.shape[9][2][9], SHAPE_CUBE) << "the old terrain comes back";
  EXPECT_EQ(BlockMap.shape[9][0][3], SHAPE_CUBE) << "with its floor filled";
  MapSizeStep(1, -1);
  MapSizeStep(1, -1);
  EXPECT_EQ(BlockMap.maxY, 2);
  for (int i = 0; i < 10; i++) MapSizeStep(1, 1);
  EXPECT_EQ(BlockMap.maxY, 8);
  BlockMap.maxZ = 127;
  MapSizeStep(2, 1);
  MapSizeStep(2, 1);
  EXPECT_EQ(BlockMap.maxZ, 128);
  EXPECT_EQ(BlockMap.shape[9][0][128], SHAPE_CUBE);
}

TEST_F(BlockEdit, TheColumnBufferHoldsAndPastesAllNineLevels) {
  BlockMap.shape[2][7][2] = 5;  // above the map's top
  BlockMap.stnum[2][7][2] = 44;
  BlockMap.turn[2][1][2] = 2;
  BlockColumnCopy(s_, 2, 2);
  BlockMap.shape[4][1][4] = SHAPE_CUBE;
  BlockColumnPaste(s_, 4, 4);
  for (int y = 0; y < MAP_SIZE_Y; y++) {
    SCOPED_TRACE(y);
    EXPECT_EQ(BlockMap.shape[4][y][4], BlockMap.shape[2][y][2]);
    EXPECT_EQ(BlockMap.stnum[4][y][4], BlockMap.stnum[2][y][2]);
    EXPECT_EQ(BlockMap.turn[4][y][4], BlockMap.turn[2][y][2]);
  }
  EXPECT_EQ(BlockMap.shape[4][7][4], 5);
}

TEST_F(BlockEdit, TheMouseButtonsOfTheBlockModes) {
  // Right click empties the cell, never the floor; the slopes around stay.
  BlockPlaceFree(5, 1, 5, 0, 0);
  Point(5, 1, 5);
  Press(10);
  BlockEditInput(s_);
  EXPECT_EQ(Shape(5, 1, 5), SHAPE_EMPTY);
  EXPECT_EQ(Shape(6, 1, 5), 3);
  EXPECT_EQ(InputState(10), 2) << "consumed";
  Point(5, 0, 5);
  Press(10);
  BlockEditInput(s_);
  EXPECT_EQ(Shape(5, 0, 5), SHAPE_CUBE);
  Press(10, 0);
  // Middle click picks the number; the wheel steps it round 0..500.
  BlockMap.stnum[5][0][5] = 17;
  Press(8);
  BlockEditInput(s_);
  EXPECT_EQ(s_.blockNumber, 17);
  Press(8, 0);
  s_.blockNumber = 500;
  Press(11);
  BlockEditInput(s_);
  EXPECT_EQ(s_.blockNumber, 0);
  Press(11, 0);
  Press(12);
  BlockEditInput(s_);
  EXPECT_EQ(s_.blockNumber, 500);
  Press(12, 0);
  // In mode 3 the right button does nothing; a left drag paints a box.
  s_.mode = MAP_EDIT_STNUM;
  s_.blockNumber = 3;
  Point(1, 1, 1);
  Press(10);
  BlockEditInput(s_);
  EXPECT_EQ(InputState(10), 1);
  Press(10, 0);
  Point(2, 0, 2);
  Press(9);
  BlockEditInput(s_);
  EXPECT_EQ(s_.dragState, MAP_DRAG_LEFT);
  Point(3, 1, 4);
  Press(9, 2);
  BlockEditInput(s_);
  Press(9, 0);
  BlockEditInput(s_);
  EXPECT_EQ(s_.dragState, MAP_DRAG_NONE);
  EXPECT_EQ(BlockMap.stnum[2][0][2], 3);
  EXPECT_EQ(BlockMap.stnum[3][1][4], 3);
  EXPECT_EQ(BlockMap.stnum[4][1][4], 0);
  // Mode 4: a right drag clears what a left drag set.
  s_.mode = MAP_EDIT_KEEPOUT;
  for (int button : {9, 10}) {
    Point(1, 0, 1);
    Press(button);
    BlockEditInput(s_);
    Point(3, 2, 2);
    Press(button, 2);
    BlockEditInput(s_);
    Press(button, 0);
    BlockEditInput(s_);
    EXPECT_EQ(BlockMap.keepout[2][2], button == 9 ? 1 : 0);
  }
}

TEST_F(BlockEdit, TheHighlightShowsTheCellTheColumnOrTheBox) {
  s_.mode = MAP_EDIT_STNUM;
  s_.dragState = MAP_DRAG_LEFT;
  s_.dragStart[0] = 3, s_.dragStart[1] = 2, s_.dragStart[2] = 1;
  s_.dragEnd[0] = 1, s_.dragEnd[1] = 1, s_.dragEnd[2] = 1;
  BlockMap.highlight[9][3][9] = 4;
  BlockHighlightWrite(s_, 5, 0, 5);
  EXPECT_EQ(BlockMap.highlight[5][0][5], 4);
  EXPECT_EQ(BlockMap.highlight[2][1][1], 3);
  EXPECT_EQ(BlockMap.highlight[2][0][1], 0);
  EXPECT_EQ(BlockMap.highlight[9][3][9], 0);
  s_.mode = MAP_EDIT_KEEPOUT;
  BlockHighlightWrite(s_, 5, 0, 5);
  EXPECT_EQ(BlockMap.highlight[5][3][5], 4) << "the whole column";
  EXPECT_EQ(BlockMap.highlight[2][0][1], 3) << "the rectangle at every height";
  s_.mode = MAP_EDIT_UNIT;
  BlockHighlightWrite(s_, 5, 0, 5);
  int lit = 0;
  for (int x = 0; x <= 9; x++)
    for (int y = 0; y <= 3; y++)
      for (int z = 0; z <= 9; z++) lit += BlockMap.highlight[x][y][z];
  EXPECT_EQ(lit, 0);
}

}  // namespace

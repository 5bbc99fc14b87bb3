/*
 * Edits BlockMap's block grid for the map editor: placing cubes and shaping slopes around them,
 * setting block numbers and turns over a dragged box, marking keep-out columns, resizing the map
 * and copying whole columns. BlockEditInput reads the pointed cell once a frame and dispatches on
 * the mode. Drags keep their start, end and button in MapEditState across frames until the button
 * goes up. BlockHighlightWrite fills the highlight grid from the same state for drawing, and
 * EditBoxDraw outlines a box of cells in world units. Map maxima are clamped to the grid sizes
 * before they are used as indices.
 */
#include "tools/map_editor/block_edit.h"

#include <cstring>

#include "battle/mission/pointed_thing.h"
#include "platform/draw3d.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "shell/battle_tables.h"
#include "shell/bgm_sound.h"
#include "shell/input_action.h"
#include "shell/math_util.h"

namespace {

// The C and V scan codes, tested with KeyIsDown rather than through actions 15 and 16.
constexpr int kKeyC = 46;
constexpr int kKeyV = 47;
constexpr int kBlockNumbers = BLOCK_STATUS_COUNT;  // 0..500

// The maxima as indices of the grids: a loaded map may hold anything.
int MaxOf(int value, int size) { return value < 0 ? 0 : (value >= size ? size - 1 : value); }
// MaxOf(-3, 10) gives 0 and MaxOf(12, 10) gives 9, so each maximum is a valid last index.
int MaxX() { return MaxOf(BlockMap.maxX, MAP_SIZE_X); }
int MaxY() { return MaxOf(BlockMap.maxY, MAP_SIZE_Y); }
int MaxZ() { return MaxOf(BlockMap.maxZ, MAP_SIZE_Z); }

// InMap stops at the map's maxima (inclusive); InGrid covers the whole array.
bool InMap(int x, int y, int z) {
  return x >= 0 && x <= MaxX() && y >= 0 && y <= MaxY() && z >= 0 && z <= MaxZ();
}
bool InGrid(int x, int y, int z) {
  return x >= 0 && x < MAP_SIZE_X && y >= 0 && y < MAP_SIZE_Y && z >= 0 && z < MAP_SIZE_Z;
}

void Sort(int& a, int& b) {
  if (a > b) SwapInt(a, b);
}

// Both images a block number is drawn with.
void BlockImagesLoad(int number) {
  // Numbers outside the status table load nothing.
  if (number < 0 || number >= BLOCK_STATUS_COUNT) return;
  BlockBaseGhLoad(BlockStatus[number].topImage);
  BlockBaseGhLoad(BlockStatus[number].sideImage);
}

// The shape an open or sloped cell takes with the new cube on side d, by
// the first rule that holds: cubes on both cross sides or opposite fill it,
// a second cube beside it makes the inner corner, else the ramp.
int SideShape(int x, int y, int z, int d) {
  // Kinds are read in the same layer y; cells outside the map count as solid, so at the map edge
  // the outside acts as a cube.
  auto k = [y](int i, int j) { return BlockCellKind(i, y, j); };
  const bool vertical = d == 8 || d == 2;  // the cube lies along z
  // plusA and minusA are the two neighbours across the direction the cube lies in.
  const bool plusA = vertical ? k(x + 1, z) == 1 : k(x, z + 1) == 1;
  const bool minusA = vertical ? k(x - 1, z) == 1 : k(x, z - 1) == 1;
  bool opposite = false;
  int plusShape = 0, minusShape = 0, ramp = 0;
  // Example: for d 8 with a cube at x + 1 only, the cell takes shape 13; with neither cross side
  // solid and z + 1 not solid it takes the ramp 2.
  switch (d) {
    case 8:
      opposite = k(x, z + 1) == 1;
      plusShape = 13, minusShape = 10, ramp = 2;
      break;
    case 2:
      opposite = k(x, z - 1) == 1;
      plusShape = 12, minusShape = 11, ramp = 4;
      break;
    case 6:
      opposite = k(x + 1, z) == 1;
      plusShape = 11, minusShape = 10, ramp = 3;
      break;
    default:  // 4
      opposite = k(x - 1, z) == 1;
      plusShape = 12, minusShape = 13, ramp = 5;
      break;
  }
  if ((plusA && minusA) || opposite) return SHAPE_CUBE;
  if (plusA) return plusShape;
  if (minusA) return minusShape;
  return ramp;
}

// The outer corner rising toward a cube that lies diagonally in direction d.
int CornerShape(int d) {
  // Any d other than 7, 9 and 3 takes the shape for 1; BlockSlopeSet calls it only for the four
  // diagonals.
  switch (d) {
    case 7: return 9;
    case 9: return 6;
    case 3: return 7;
    default:  // 1
      return 8;
  }
}

// The cell under the mouse, as the picking left it (always inside the map,
// but a test or a damaged record may say otherwise).
bool PointedCell(int* x, int* y, int* z) {
  *x = PointedThing.cellX, *y = PointedThing.cellY, *z = PointedThing.cellZ;
  // A cell outside the map ends the frame's block editing in BlockEditInput.
  return InMap(*x, *y, *z);
}

// Middle click, C, V and the wheel: the same in modes 2 and 3.
void NumberAndColumnInput(MapEditState& s, int x, int y, int z) {
  // C and V act on every frame they are held, each time on the column under the pointer.
  if (KeyIsDown(kKeyC)) BlockColumnCopy(s, x, z);
  if (KeyIsDown(kKeyV)) BlockColumnPaste(s, x, z);
  // Right click clears only the pointed cell's shape, in block mode only; layer 0 is never
  // emptied, and the number and turn stay.
  if (s.mode == MAP_EDIT_BLOCK && InputState(10) == 1) {
    InputConsume(10);
    if (y > 0) {
      BlockMap.shape[x][y][z] = SHAPE_EMPTY;
      SSEPlay(3);
    }
  }
  if (InputState(8) == 1) {
    // Middle click picks the number under the pointer, clamped to 0 to kBlockNumbers - 1.
    s.blockNumber = MaxOf(BlockMap.stnum[x][y][z], kBlockNumbers);
    SSEPlay(1);
    InputConsume(8);
  }
  if (InputState(11) == 1) {
    s.blockNumber = WrapNext(s.blockNumber, kBlockNumbers - 1);
    // Each wheel step loads the new number's images at once.
    BlockImagesLoad(s.blockNumber);
    SSEPlay(1);
    InputConsume(11);
  }
  if (InputState(12) == 1) {
    s.blockNumber = WrapPrev(s.blockNumber, kBlockNumbers - 1);
    BlockImagesLoad(s.blockNumber);
    SSEPlay(1);
    InputConsume(12);
  }
}

// A drag of one button: start on the press, end while held. True while the
// drag took the frame.
bool DragStep(MapEditState& s, int action, int state, int x, int y, int z) {
  const int a = InputState(action);
  // A new press (state 1) starts a drag only when none is under way; it consumes the action and
  // records the start cell.
  if (a == 1 && s.dragState == MAP_DRAG_NONE) {
    s.dragStart[0] = x, s.dragStart[1] = y, s.dragStart[2] = z;
    s.dragState = state;
    InputConsume(action);
    return true;
  }
  // While this button is held (state 2), the end follows the pointer; a true result makes
  // BlockEditInput skip the rest of the frame, so no second drag can start.
  if (a == 2 && s.dragState == state) {
    s.dragEnd[0] = x, s.dragEnd[1] = y, s.dragEnd[2] = z;
    return true;
  }
  return false;
}

// Whether the drag has just ended with its button up.
bool DragEnded(const MapEditState& s, int action, int state) {
  // Only this button's drag ends, once its action reads 0.
  return InputState(action) == 0 && s.dragState == state;
}

}  // namespace

int BlockCellKind(int x, int y, int z) {
  // Beyond the maxima sideways or below layer 0 counts as solid; above the top counts as open.
  if (x < 0 || x > MaxX() || z < 0 || z > MaxZ() || y < 0) return BLOCK_KIND_SOLID;
  if (y > MaxY()) return BLOCK_KIND_OPEN;
  const int shape = BlockMap.shape[x][y][z];
  if (shape == SHAPE_CUBE) return BLOCK_KIND_SOLID;
  // Every shape from the first ramp to the last slope counts as a slope.
  if (shape >= SHAPE_RAMP_FIRST && shape <= SHAPE_SLOPE_LAST) return BLOCK_KIND_SLOPE;
  return BLOCK_KIND_OPEN;
}

// Fills the cells under y with cubes down to layer 0; y itself is left alone.
void BlockFillBelow(int x, int y, int z) {
  if (!InGrid(x, 0, z)) return;
  // A y above the grid starts the fill at the top layer, MAP_SIZE_Y - 1.
  if (y > MAP_SIZE_Y) y = MAP_SIZE_Y;
  for (int j = y - 1; j >= 0; j--) BlockMap.shape[x][j][z] = SHAPE_CUBE;
}

void BlockSetCube(int x, int y, int z) {
  if (!InGrid(x, y, z)) return;
  BlockMap.shape[x][y][z] = SHAPE_CUBE;
  BlockFillBelow(x, y, z);
}

void BlockSlopeSet(int x, int y, int z, int d) {
  if (!InGrid(x, y, z)) return;
  // The column below is filled first, so every slope stands on cubes; the cell's own kind is read
  // afterwards and is not changed by the fill.
  BlockFillBelow(x, y, z);
  const int kind = BlockCellKind(x, y, z);
  // d 5 is the cell itself; cross sides reshape open or sloped cells, while diagonals shape only
  // open cells, so a slope a side gave is kept.
  if (d == 5) {
    BlockMap.shape[x][y][z] = SHAPE_CUBE;
  } else if (d == 8 || d == 2 || d == 6 || d == 4) {
    if (kind != BLOCK_KIND_SOLID)
      BlockMap.shape[x][y][z] = static_cast<uint8_t>(SideShape(x, y, z, d));
  } else if (d == 7 || d == 9 || d == 3 || d == 1) {
    if (kind == BLOCK_KIND_OPEN) BlockMap.shape[x][y][z] = static_cast<uint8_t>(CornerShape(d));
  }
}

void BlockPlaceFree(int x, int y, int z, int number, int turn) {
  if (!InMap(x, y, z)) return;
  const uint16_t n = static_cast<uint16_t>(MaxOf(number, kBlockNumbers));
  const uint8_t t = static_cast<uint8_t>(turn & 3);
  // Layer 0 takes a floor cube and shapes no neighbours.
  if (y == 0) {
    BlockMap.shape[x][0][z] = SHAPE_CUBE;
    BlockMap.stnum[x][0][z] = n;
    BlockMap.turn[x][0][z] = t;
    return;
  }
  // A cube put on a slope takes the slope's place.
  if (BlockCellKind(x, y - 1, z) == BLOCK_KIND_SLOPE) y--;
  // Example: a cube placed at y 3 over a ramp at y 2 lands at y 2. Number and turn are set first;
  // BlockSlopeSet with 5 then makes the cube and fills below.
  BlockMap.stnum[x][y][z] = n;
  BlockMap.turn[x][y][z] = t;
  BlockSlopeSet(x, y, z, 5);
  // Sides first, so a corner cell a side has already shaped keeps its slope.
  const int maxX = MaxX(), maxZ = MaxZ();
  // Neighbours beyond the maxima are skipped; the out-of-map cells SideShape reads count as solid.
  if (z < maxZ) BlockSlopeSet(x, y, z + 1, 8);
  if (z > 0) BlockSlopeSet(x, y, z - 1, 2);
  if (x < maxX) BlockSlopeSet(x + 1, y, z, 6);
  if (x > 0) BlockSlopeSet(x - 1, y, z, 4);
  if (x > 0 && z < maxZ) BlockSlopeSet(x - 1, y, z + 1, 7);
  if (x < maxX && z < maxZ) BlockSlopeSet(x + 1, y, z + 1, 9);
  if (x < maxX && z > 0) BlockSlopeSet(x + 1, y, z - 1, 3);
  if (x > 0 && z > 0) BlockSlopeSet(x - 1, y, z - 1, 1);
}

void BlockBoxSetNumber(int x1, int y1, int z1, int x2, int y2, int z2, int number, int turn) {
  // Corners may come in any order; the box is then clamped to the whole grid, not to the map
  // maxima.
  Sort(x1, x2), Sort(y1, y2), Sort(z1, z2);
  const uint16_t n = static_cast<uint16_t>(MaxOf(number, kBlockNumbers));
  // The turn keeps its low two bits: 5 becomes 1.
  const uint8_t t = static_cast<uint8_t>(turn & 3);
  for (int x = x1 < 0 ? 0 : x1; x <= x2 && x < MAP_SIZE_X; x++) {
    for (int y = y1 < 0 ? 0 : y1; y <= y2 && y < MAP_SIZE_Y; y++) {
      for (int z = z1 < 0 ? 0 : z1; z <= z2 && z < MAP_SIZE_Z; z++) {
        BlockMap.stnum[x][y][z] = n;
        BlockMap.turn[x][y][z] = t;
      }
    }
  }
}

// The box covers whole columns; any nonzero value marks 1.
void KeepOutBoxSet(int x1, int z1, int x2, int z2, int value) {
  Sort(x1, x2), Sort(z1, z2);
  for (int x = x1 < 0 ? 0 : x1; x <= x2 && x < MAP_SIZE_X; x++) {
    for (int z = z1 < 0 ? 0 : z1; z <= z2 && z < MAP_SIZE_Z; z++)
      BlockMap.keepout[x][z] = value != 0 ? 1 : 0;
  }
}

void MapSizeFillFloor() {
  const int maxX = MaxX(), maxZ = MaxZ();
  for (int x = 0; x <= maxX; x++) {
    for (int z = 0; z <= maxZ; z++) {
      // Only empty floor cells are filled, so after a resize cells newly inside the map get a
      // floor and existing shapes stay.
      if (BlockMap.shape[x][0][z] == SHAPE_EMPTY) BlockMap.shape[x][0][z] = SHAPE_CUBE;
    }
  }
}

void MapSizeStep(int axis, int step) {
  // Axis 0 is x, 1 is y and any other z; only the sign of step counts, moving the maximum by one
  // within 2 to 8 for the height and 8 to 128 across.
  int32_t* max = axis == 0 ? &BlockMap.maxX : axis == 1 ? &BlockMap.maxY : &BlockMap.maxZ;
  const int low = axis == 1 ? 2 : 8, high = axis == 1 ? 8 : 128;
  *max = static_cast<int32_t>(ClampValue(static_cast<float>(low),
                                         static_cast<float>(*max + (step < 0 ? -1 : 1)),
                                         static_cast<float>(high)));
  MapSizeFillFloor();
}

void BlockColumnCopy(MapEditState& s, int x, int z) {
  if (!InGrid(x, 0, z)) return;
  // Every layer of the grid is copied, not only those up to maxY.
  for (int y = 0; y < MAP_SIZE_Y; y++) {
    s.column[y] =
        MapEditColumnCell{BlockMap.shape[x][y][z], BlockMap.stnum[x][y][z], BlockMap.turn[x][y][z]};
  }
}

void BlockColumnPaste(const MapEditState& s, int x, int z) {
  if (!InGrid(x, 0, z)) return;
  // The paste overwrites the whole column, layer 0 and the layers above maxY included.
  for (int y = 0; y < MAP_SIZE_Y; y++) {
    BlockMap.shape[x][y][z] = s.column[y].shape;
    BlockMap.stnum[x][y][z] = s.column[y].stnum;
    BlockMap.turn[x][y][z] = s.column[y].turn;
  }
}

void BlockHighlightWrite(const MapEditState& s, int cx, int cy, int cz) {
  int x1 = s.dragStart[0], y1 = s.dragStart[1], z1 = s.dragStart[2];
  int x2 = s.dragEnd[0], y2 = s.dragEnd[1], z2 = s.dragEnd[2];
  Sort(x1, x2), Sort(y1, y2), Sort(z1, z2);
  const bool drag = s.dragState != MAP_DRAG_NONE;
  const int maxX = MaxX(), maxY = MaxY(), maxZ = MaxZ();
  // Rewritten for every cell within the maxima each frame: 4 marks the pointed cell, 3 the dragged
  // box.
  for (int x = 0; x <= maxX; x++) {
    for (int y = 0; y <= maxY; y++) {
      uint8_t* row = BlockMap.highlight[x][y];
      if (s.mode != MAP_EDIT_BLOCK && s.mode != MAP_EDIT_STNUM && s.mode != MAP_EDIT_KEEPOUT) {
        // Modes without highlights clear the row.
        std::memset(row, 0, static_cast<size_t>(maxZ) + 1);
        continue;
      }
      for (int z = 0; z <= maxZ; z++) {
        uint8_t h = 0;
        if (s.mode == MAP_EDIT_KEEPOUT) {
          // Keep-out ignores y: the pointed column and the dragged columns are marked in every
          // layer.
          if (x == cx && z == cz) h = 4;
          else if (drag && x >= x1 && x <= x2 && z >= z1 && z <= z2) h = 3;
        } else if (x == cx && y == cy && z == cz) {
          h = 4;
        } else if (s.mode == MAP_EDIT_STNUM && drag && x >= x1 && x <= x2 && y >= y1 && y <= y2 &&
                   z >= z1 && z <= z2) {
          // The drag box shows only in the number mode; block mode marks just the pointed cell.
          h = 3;
        }
        row[z] = h;
      }
    }
  }
}

void EditBoxDraw(int x1, int y1, int z1, int x2, int y2, int z2, unsigned int colour) {
  // Lighting off, depth test and write on, culling off; these settings are not restored
  // afterwards.
  LightingSet(0);
  ZBufferSetUse(1);
  ZBufferSetWrite(1);
  DrawSetCulling(0);
  // Cell indices become world units: x from x1 * MAP_CELL_X to (x2 + 1) * MAP_CELL_X, so x1 equal
  // to x2 outlines one cell. The corners are not sorted here.
  const float ax = static_cast<float>(x1) * MAP_CELL_X,
              bx = static_cast<float>(x2 + 1) * MAP_CELL_X;
  const float ay = static_cast<float>(y1) * MAP_CELL_Y,
              by = static_cast<float>(y2 + 1) * MAP_CELL_Y;
  const float az = static_cast<float>(z1) * MAP_CELL_Z,
              bz = static_cast<float>(z2 + 1) * MAP_CELL_Z;
  // Corners 0 to 3 form the bottom ring and 4 to 7 the top ring in the same order, so corner i
  // stands under corner 4 + i.
  const Vec3 c[8] = {{ax, ay, az}, {bx, ay, az}, {bx, ay, bz}, {ax, ay, bz},
                     {ax, by, az}, {bx, by, az}, {bx, by, bz}, {ax, by, bz}};
  for (int i = 0; i < 4; i++) {
    LineDraw3D(c[i], c[(i + 1) % 4], colour);          // bottom
    LineDraw3D(c[4 + i], c[4 + (i + 1) % 4], colour);  // top
    LineDraw3D(c[i], c[4 + i], colour);                // upright
  }
}

void BlockClickPlace(MapEditState& s, int x, int y, int z) {
  if (!InMap(x, y, z)) return;
  // On top of what stands there: the first empty cell up the column.
  int target = y;
  // Example: pointing at y 1 in a column with cubes at 0 to 2 places at y 3; a column full up to
  // maxY keeps the pointed cell.
  for (int j = y; j <= MaxY(); j++) {
    if (BlockMap.shape[x][j][z] == SHAPE_EMPTY) {
      target = j;
      break;
    }
  }
  BlockImagesLoad(s.blockNumber);
  // Type 0 sets a plain cube and the cubes under it; any other type also shapes the slopes around
  // it.
  if (s.placementType == 0) {
    // The number and turn go in first, because BlockSetCube sets only the shape.
    BlockMap.stnum[x][target][z] = static_cast<uint16_t>(MaxOf(s.blockNumber, kBlockNumbers));
    BlockMap.turn[x][target][z] = static_cast<uint8_t>(s.blockTurn & 3);
    BlockSetCube(x, target, z);
  } else {
    BlockPlaceFree(x, target, z, s.blockNumber, s.blockTurn);
  }
}

void BlockEditInput(MapEditState& s) {
  int x, y, z;
  // With the pointer off the map nothing runs, and a drag under way keeps its last end.
  if (!PointedCell(&x, &y, &z)) return;
  switch (s.mode) {
    case MAP_EDIT_BLOCK:
      if (InputState(9) == 1) {
        SSEPlay(2);
        InputConsume(9);
        BlockClickPlace(s, x, y, z);
      }
      NumberAndColumnInput(s, x, y, z);
      break;
    case MAP_EDIT_STNUM:
      // A frame taken by the drag skips the end check and the number and column input.
      if (DragStep(s, 9, MAP_DRAG_LEFT, x, y, z)) break;
      if (DragEnded(s, 9, MAP_DRAG_LEFT)) {
        // The images are loaded before the box takes the number.
        BlockImagesLoad(s.blockNumber);
        BlockBoxSetNumber(s.dragStart[0], s.dragStart[1], s.dragStart[2], s.dragEnd[0],
                          s.dragEnd[1], s.dragEnd[2], s.blockNumber, s.blockTurn);
        s.dragState = MAP_DRAG_NONE;
      }
      NumberAndColumnInput(s, x, y, z);
      break;
    case MAP_EDIT_KEEPOUT:
      if (DragStep(s, 9, MAP_DRAG_LEFT, x, y, z)) break;
      if (DragEnded(s, 9, MAP_DRAG_LEFT)) {
        KeepOutBoxSet(s.dragStart[0], s.dragStart[2], s.dragEnd[0], s.dragEnd[2], 1);
        s.dragState = MAP_DRAG_NONE;
      }
      // A right drag clears keep-out over its box.
      if (DragStep(s, 10, MAP_DRAG_RIGHT, x, y, z)) break;
      if (DragEnded(s, 10, MAP_DRAG_RIGHT)) {
        KeepOutBoxSet(s.dragStart[0], s.dragStart[2], s.dragEnd[0], s.dragEnd[2], 0);
        s.dragState = MAP_DRAG_NONE;
      }
      break;
    // Other modes take no block input.
    default: break;
  }
}

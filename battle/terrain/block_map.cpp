// The block map record, its block images, and the column queries: solidity,
// ground, slope and ceiling heights, ground kind, the cell of a point and
// its ground cell.

#include "battle/terrain/block_map.h"

#include <cstdio>

#include "battle/terrain/block_map_cells.h"
#include "platform/graphics.h"
#include "shell/battle_tables.h"
#include "shell/error_log.h"

using namespace block_map_detail;

// Holds the one battle terrain record and answers column questions about it. BlockMapInit empties
// the map. Block images are loaded one number at a time and deleted all together, which also
// re-initialises the map. BlockMapCheck repairs bad bytes after a map is read. Each height,
// ceiling, ground-kind and cell query maps the point to a cell through CellOf. It then walks that
// cell's column down from a free cell or up from a filled one, using MaxY as the top.
BlockMapRecord BlockMap;

// --- record and images ---------------------------------------------------------

void BlockMapInit() {
  // -1 marks a handle that is not loaded; the image loading and deleting below test for it.
  for (int32_t& image : BlockMap.images) image = -1;
  for (int i = 0; i < MAP_SIZE_X; i++) {
    for (int j = 0; j < MAP_SIZE_Y; j++) {
      for (int k = 0; k < MAP_SIZE_Z; k++) {
        BlockMap.shape[i][j][k] = 0;
        BlockMap.stnum[i][j][k] = 0;
        BlockMap.turn[i][j][k] = 0;
        BlockMap.highlight[i][j][k] = 0;
      }
    }
    for (int k = 0; k < MAP_SIZE_Z; k++) {
      BlockMap.keepout[i][k] = 0;
      BlockMap.visible[i][k] = 1;
      BlockMap.area[i][k] = 0;
    }
  }
  BlockMap.maxX = 8;
  BlockMap.maxY = 2;
  BlockMap.maxZ = 8;
}

int BlockBaseGhLoad(int number) {
  if (number < 0 || number >= BLOCK_IMAGES) return 0;
  // An image that is already loaded is kept and reports 0, so one number never gets a second
  // handle.
  if (BlockMap.images[number] != -1) return 0;
  char path[32];
  // Number 7 gives battle\block\0007.bmp; the highest number, 500, still fits four digits, well
  // within 32 characters.
  std::snprintf(path, sizeof path, "battle\\block\\%04d.bmp", number);
  int handle = ImageLoad(path, 0);
  if (handle == -1) {
    ErrorReportFormat("BlockBaseGhLoad ブロック画像ロード失敗 %s", path);
    return 0;
  }
  BlockMap.images[number] = handle;
  return 1;
}

void BlockBaseGhDelete() {
  for (int32_t image : BlockMap.images) {
    if (image != -1) ImageDelete(image);
  }
  // Re-initialising also sets every handle back to -1, so a later load of the same number is not
  // refused as already loaded.
  BlockMapInit();
}

int BlockImageGet(int number) {
  if (number < 0 || number >= BLOCK_IMAGES) return -1;
  return BlockMap.images[number];
}

int BlockMapCheck() {
  int mended = 0;
  auto clampMax = [&mended](int32_t& max, int size) {
    if (max < 0 || max >= size) {
      // A negative maximum becomes 0 and one too large becomes size - 1. For example, maxY 12 with
      // size 9 becomes 8. Each clamped axis counts once in the total.
      max = max < 0 ? 0 : size - 1;
      mended++;
    }
  };
  clampMax(BlockMap.maxX, MAP_SIZE_X);
  clampMax(BlockMap.maxY, MAP_SIZE_Y);
  clampMax(BlockMap.maxZ, MAP_SIZE_Z);
  for (int i = 0; i < MAP_SIZE_X; i++) {
    for (int j = 0; j < MAP_SIZE_Y; j++) {
      for (int k = 0; k < MAP_SIZE_Z; k++) {
        bool bad = false;
        if (BlockMap.shape[i][j][k] > SHAPE_HIDDEN_B) {
          BlockMap.shape[i][j][k] = SHAPE_EMPTY;
          bad = true;
        }
        if (BlockMap.turn[i][j][k] > 3) {
          BlockMap.turn[i][j][k] &= 3;
          bad = true;
        }
        if (BlockMap.stnum[i][j][k] >= BLOCK_STATUS_COUNT) {
          BlockMap.stnum[i][j][k] = 0;
          bad = true;
        }
        // A cell counts once, however many of its fields were repaired.
        if (bad) mended++;
      }
    }
  }
  if (mended > 0) ErrorReportFormat("BlockMapCheck 不正なブロックデータ %d 個を修正", mended);
  return mended;
}

int BlockCellShape(int i, int j, int k) {
  if (i < 0 || i >= MAP_SIZE_X || j < 0 || j >= MAP_SIZE_Y || k < 0 || k >= MAP_SIZE_Z)
    return SHAPE_EMPTY;
  return Shape(i, j, k);
}

// --- heights ---------------------------------------------------------------------

namespace {

// Twice the surface height above the cell bottom at offsets (u, v) from the
// cell's low corner. The corners take one of their two ramps: 6, 8, 10 and
// 12 split along u = v, 7, 9, 11 and 13 along u + v = 200.
float SlopeSurface(int shape, float u, float v) {
  // The height is doubled so that u and v, running 0..200 across the cell, map straight onto it.
  // For example, shape 2 at v = 50 gives 150, which is a real height of 75.
  switch (shape) {
    case 2: return 200.0f - v;
    case 3: return 200.0f - u;
    case 4: return v;
    case 5: return u;
    case 6: return u > v ? 200.0f - u : 200.0f - v;
    case 7: return u + v > 200.0f ? 200.0f - u : v;
    case 8: return u > v ? v : u;
    case 9: return u + v > 200.0f ? 200.0f - v : u;
    case 10: return u > v ? 200.0f - v : 200.0f - u;
    case 11: return u + v > 200.0f ? v : 200.0f - u;
    case 12: return u > v ? u : v;
    case 13: return u + v > 200.0f ? u : 200.0f - v;
    case SHAPE_EMPTY: return 0.0f;
    default: return 200.0f;  // not a slope: its top
  }
}

float SlopeAt(int shape, float x, float z, int i, int j, int k) {
  float u = x - MAP_CELL_X * static_cast<float>(i);
  float v = z - MAP_CELL_Z * static_cast<float>(k);
  // Halves the doubled surface and adds the row's bottom: row 2 with surface 150 gives 200 + 75 =
  // 275.
  return MAP_CELL_Y * static_cast<float>(j) + SlopeSurface(shape, u, v) * 0.5f;
}

int GroundKindOf(int i, int j, int k) {
  int row = BlockMap.stnum[i][j][k];
  // A block number past the status table has no row, so it reads as ground kind 0.
  if (row >= BLOCK_STATUS_COUNT) return 0;
  return BlockStatus[row].groundKind;
}

}  // namespace

int BlockIsSolid(float x, float y, float z) {
  Cell c = CellOf(x, y, z);
  int s = Shape(c.i, c.j, c.k);
  // An empty cell returns 0 (free) and a cube returns its code 1, both with no height test.
  if (s == SHAPE_EMPTY || s == SHAPE_CUBE) return s;
  if (s == SHAPE_HIDDEN_A || s == SHAPE_HIDDEN_B) return 1;
  // The point's own cell is the slope, so the ground height there is its surface.
  return y <= SlopeAt(s, x, z, c.i, c.j, c.k) ? s : 0;
}

float BlockGroundHeight(float x, float y, float z) {
  Cell c = CellOf(x, y, z);
  if (Shape(c.i, c.j, c.k) == SHAPE_EMPTY) {
    for (int r = c.j; r >= 0; r--) {
      int s = Shape(c.i, r, c.k);
      // A solid row's ground is its top, the bottom of the row above: a solid in row 2 gives 300.
      if (IsSolidShape(s)) return MAP_CELL_Y * static_cast<float>(r + 1);
      if (IsSlopeShape(s)) return SlopeAt(s, x, z, c.i, r, c.k);
    }
    return 0.0f;
  }
  int maxY = MaxY();
  for (int r = c.j; r <= maxY; r++) {
    int s = Shape(c.i, r, c.k);
    // Inside filled cells, the ground is the bottom of the first empty row going up: row 4 empty
    // gives 400.
    if (s == SHAPE_EMPTY) return MAP_CELL_Y * static_cast<float>(r);
    if (IsSlopeShape(s)) return SlopeAt(s, x, z, c.i, r, c.k);
  }
  // A column filled up to MaxY reports the top face of row MaxY.
  return MAP_CELL_Y * static_cast<float>(maxY + 1);
}

float BlockSlopeHeight(float x, float, float z, int i, int j, int k) {
  if (i < 0 || i >= MAP_SIZE_X || j < 0 || j >= MAP_SIZE_Y || k < 0 || k >= MAP_SIZE_Z)
    return MAP_CELL_Y * static_cast<float>(j);
  return SlopeAt(Shape(i, j, k), x, z, i, j, k);
}

float BlockCeilingHeight(float x, float y, float z) {
  Cell c = CellOf(x, y, z);
  if (Shape(c.i, c.j, c.k) == SHAPE_EMPTY) {
    int maxY = MaxY();
    for (int r = c.j; r <= maxY; r++) {
      if (Shape(c.i, r, c.k) != SHAPE_EMPTY) return MAP_CELL_Y * static_cast<float>(r);
    }
    return BLOCK_NO_CEILING;
  }
  for (int r = c.j; r >= 0; r--) {
    // Going down through a filled run, the first empty row ends it, and its top is where the run
    // begins: row 1 empty gives 200.
    if (Shape(c.i, r, c.k) == SHAPE_EMPTY) return MAP_CELL_Y * static_cast<float>(r + 1);
  }
  return BLOCK_NO_CEILING;
}

// --- ground kind and cells -----------------------------------------------------------

int BlockGroundKind(float x, float y, float z) {
  Cell c = CellOf(x, y, z);
  if (Shape(c.i, c.j, c.k) == SHAPE_EMPTY) {
    for (int r = c.j; r >= 0; r--) {
      int s = Shape(c.i, r, c.k);
      // Ground on an invisible solid has no kind, even when its status row names one.
      if (s == SHAPE_HIDDEN_A || s == SHAPE_HIDDEN_B) return 0;
      if (s != SHAPE_EMPTY) return GroundKindOf(c.i, r, c.k);
    }
    return 0;
  }
  int maxY = MaxY();
  for (int r = c.j; r <= maxY; r++) {
    if (Shape(c.i, r, c.k) != SHAPE_EMPTY) continue;
    int top = Shape(c.i, r - 1, c.k);  // r > c.j >= 0: the top of the run holding the point
    if (top == SHAPE_HIDDEN_A || top == SHAPE_HIDDEN_B) return 0;
    return GroundKindOf(c.i, r - 1, c.k);
  }
  return 0;
}

void BlockWorldToCell(float x, float y, float z, int* i, int* j, int* k) {
  Cell c = CellOf(x, y, z);
  // Each output pointer may be null; that axis is then simply not written.
  if (i) *i = c.i;
  if (j) *j = c.j;
  if (k) *k = c.k;
}

void BlockGroundCell(float x, float y, float z, int* i, int* j, int* k) {
  Cell c = CellOf(x, y, z);
  int row = 0;
  if (Shape(c.i, c.j, c.k) == SHAPE_EMPTY) {
    for (int r = c.j; r >= 0; r--) {
      if (Shape(c.i, r, c.k) != SHAPE_EMPTY) {
        row = r;
        break;
      }
    }
  } else {
    // A column solid from the point up to the top reports row 0.
    int maxY = MaxY();
    for (int r = c.j; r <= maxY; r++) {
      if (Shape(c.i, r, c.k) == SHAPE_EMPTY) {
        // r is above c.j here, so r - 1 is at least the point's own row.
        row = r - 1;
        break;
      }
    }
  }
  if (i) *i = c.i;
  if (j) *j = row;
  if (k) *k = c.k;
}

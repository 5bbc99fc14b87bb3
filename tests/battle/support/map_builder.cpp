/*
 * Builds battle terrain by writing straight into the global BlockMap and BlockStatus tables, and
 * writes block images for tests. The constructor clears the map and sets its maxima; every other
 * MapBuilder method writes cells through Put, which drops any cell outside the fixed grid, and
 * returns the builder so calls chain. Fill underlies Floor, Column and the cliffs, and Heights
 * builds its columns with Column before it places slope cells on top of them. The point helpers
 * turn cell indices into world coordinates, and OnGround asks the terrain for a column's top
 * surface.
 */
#include "tests/battle/support/map_builder.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <utility>
#include <vector>

#include "platform/image_write.h"
#include "shell/battle_tables.h"
#include "tests/support/temp_dir.h"

namespace {

// Checks against the fixed grid size, not the builder's maxima, so a cell past maxX, maxY or maxZ
// but inside the grid is still written.
bool InGrid(int i, int j, int k) {
  return i >= 0 && i < MAP_SIZE_X && j >= 0 && j < MAP_SIZE_Y && k >= 0 && k < MAP_SIZE_Z;
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Shape is narrowed to a byte and stnum to 16 bits as the table stores them; the texture turn is
// left as it was.
void Put(int i, int j, int k, int shape, int stnum) {
  if (!InGrid(i, j, k)) return;
  BlockMap.shape[i][j][k] = static_cast<uint8_t>(shape);
  BlockMap.stnum[i][j][k] = static_cast<uint16_t>(stnum);
}

}  // namespace

MapBuilder::MapBuilder(int maxX, int maxY, int maxZ) {
  BlockBaseGhDelete();
  // Negative maxima become 0, and larger ones become the grid's last index.
  BlockMap.maxX = Clamp(maxX, 0, MAP_SIZE_X - 1);
  BlockMap.maxY = Clamp(maxY, 0, MAP_SIZE_Y - 1);
  BlockMap.maxZ = Clamp(maxZ, 0, MAP_SIZE_Z - 1);
}

MapBuilder& MapBuilder::Cell(int i, int j, int k, int shape, int stnum, int turn) {
  // Checked here as well as in Put because the turn write below has no guard of its own.
  if (!InGrid(i, j, k)) return *this;
  Put(i, j, k, shape, stnum);
  BlockMap.turn[i][j][k] = static_cast<uint8_t>(turn);
  return *this;
}

MapBuilder& MapBuilder::Fill(int i0, int j0, int k0, int i1, int j1, int k1, int shape, int stnum) {
  // Sorting each corner pair lets callers give the box in either order: Fill(5, 0, 0, 2, 0, 0,
  // ...) fills i 2..5.
  if (i0 > i1) std::swap(i0, i1);
  if (j0 > j1) std::swap(j0, j1);
  if (k0 > k1) std::swap(k0, k1);
  for (int i = i0; i <= i1; i++)
    for (int j = j0; j <= j1; j++)
      for (int k = k0; k <= k1; k++) Put(i, j, k, shape, stnum);
  return *this;
}

MapBuilder& MapBuilder::Floor(int stnum) {
  return Fill(0, 0, 0, BlockMap.maxX, 0, BlockMap.maxZ, SHAPE_CUBE, stnum);
}

MapBuilder& MapBuilder::Column(int i, int k, int rows, int stnum, int fromRow) {
  // Without this guard, rows 0 with fromRow 0 would reach Fill as rows 0..-1, and the swap there
  // would still fill row 0.
  if (rows <= 0) return *this;
  return Fill(i, fromRow, k, i, fromRow + rows - 1, k, SHAPE_CUBE, stnum);
}

MapBuilder& MapBuilder::Ramp(int i, int j, int k, int rise, int stnum) {
  // The rise value is stored as the shape code itself, unchecked.
  Put(i, j, k, rise, stnum);
  return *this;
}

MapBuilder& MapBuilder::KeepOut(int i, int k, int on) {
  // j is passed as 0 only so that InGrid checks i and k.
  if (InGrid(i, 0, k)) BlockMap.keepout[i][k] = static_cast<uint8_t>(on);
  return *this;
}

MapBuilder& MapBuilder::KeepOutStrip(int i0, int k0, int i1, int k1) {
  if (i0 > i1) std::swap(i0, i1);
  if (k0 > k1) std::swap(k0, k1);
  for (int i = i0; i <= i1; i++)
    for (int k = k0; k <= k1; k++) KeepOut(i, k, 1);
  return *this;
}

MapBuilder& MapBuilder::CliffX(int edge, int rows, int stnum) {
  if (rows <= 0) return *this;
  // CliffX(10, 2) makes columns 10..maxX solid in rows 0 and 1 across the whole z range.
  return Fill(edge, 0, 0, BlockMap.maxX, rows - 1, BlockMap.maxZ, SHAPE_CUBE, stnum);
}

MapBuilder& MapBuilder::CliffZ(int edge, int rows, int stnum) {
  if (rows <= 0) return *this;
  return Fill(0, 0, edge, BlockMap.maxX, rows - 1, BlockMap.maxZ, SHAPE_CUBE, stnum);
}

MapBuilder& MapBuilder::Heights(const std::function<int(int, int)>& rowsAt, bool slopes,
                                int stnum) {
  // top is one past the highest row index: the most cubes a column can hold.
  const int nx = BlockMap.maxX + 1, nz = BlockMap.maxZ + 1, top = BlockMap.maxY + 1;
  std::vector<int> rows(static_cast<size_t>(nx) * nz);
  for (int i = 0; i < nx; i++)
    for (int k = 0; k < nz; k++)
      rows[static_cast<size_t>(i) * nz + k] = Clamp(rowsAt(i, k), 0, top);
  // BlockSlopesRaise may change the heights before any cube is placed, so the columns are built
  // from its result.
  if (slopes) BlockSlopesRaise(rows.data(), nx, nz, top);
  for (int i = 0; i < nx; i++)
    for (int k = 0; k < nz; k++) Column(i, k, rows[static_cast<size_t>(i) * nz + k], stnum);
  if (!slopes) return *this;
  for (int i = 0; i < nx; i++) {
    for (int k = 0; k < nz; k++) {
      const int h = rows[static_cast<size_t>(i) * nz + k];
      // The slope goes in row h, just above the column's top cube; with maxY 2, top is 3, and a
      // column of 3 rows fills 0..2 and leaves no row above.
      if (h >= top) continue;
      const int s = BlockSlopeOnTop(rows.data(), nx, nz, i, k);
      if (s != SHAPE_EMPTY) Put(i, h, k, s, stnum);
    }
  }
  return *this;
}

MapBuilder& MapBuilder::AllVisible(int on) {
  // Every entry of the visibility grid is set, including those beyond the maxima.
  for (auto& row : BlockMap.visible)
    for (uint8_t& v : row) v = static_cast<uint8_t>(on);
  return *this;
}

void MapBuilder::FullSloped() {
  // Constructing at full size resets the whole map before the heights are laid.
  MapBuilder map(MAP_SIZE_X - 1, MAP_SIZE_Y - 1, MAP_SIZE_Z - 1);
  // Gentle enough that neighbours (diagonals included) differ by at most one row.
  map.Heights([](int i, int k) {
    // Ranges from about 0.2 to 7.8 before the clamp; at i = 0, k = 0 it is 4 + 1.4 cos 0.7 ≈ 5.07,
    // which rounds to 5 rows.
    double h = 4.0 + 2.4 * std::sin(i * 0.19) + 1.4 * std::cos(k * 0.23 + 0.7);
    return Clamp(static_cast<int>(std::lround(h)), 1, 7);
  });
  // Block numbers are set after the slopes are placed, so ramp cells also take their row's number
  // j % 5: row 7 gets 2.
  for (int i = 0; i < MAP_SIZE_X; i++)
    for (int j = 0; j < MAP_SIZE_Y; j++)
      for (int k = 0; k < MAP_SIZE_Z; k++)
        if (BlockMap.shape[i][j][k] != SHAPE_EMPTY)
          BlockMap.stnum[i][j][k] = static_cast<uint16_t>(j % 5);
}

Vec3 CellCentre(int i, int j, int k) {
  return Vec3{MAP_CELL_X * (i + 0.5f), MAP_CELL_Y * (j + 0.5f), MAP_CELL_Z * (k + 0.5f)};
}

Vec3 ColumnPoint(int i, int k, float y) {
  return Vec3{MAP_CELL_X * (i + 0.5f), y, MAP_CELL_Z * (k + 0.5f)};
}

Vec3 OnGround(int i, int k, float lift) {
  // Starts 50 above the highest row, so that the ground query begins above every cell of the
  // column.
  Vec3 p = ColumnPoint(i, k, MAP_CELL_Y * (BlockMap.maxY + 1) + 50.0f);
  p.y = BlockGroundHeight(p.x, p.y, p.z) + lift;
  return p;
}

void BlockStatusRowSet(int row, int groundKind, int topImage, int sideImage) {
  if (row < 0 || row >= BLOCK_STATUS_COUNT) return;
  BlockStatus[row].groundKind = groundKind;
  BlockStatus[row].topImage = topImage;
  BlockStatus[row].sideImage = sideImage;
}

void BlockStatusClear() {
  for (BlockStatusRecord& row : BlockStatus) row = BlockStatusRecord{};
}

bool WriteBlockImage(const TempGameDir& dir, int number, uint32_t argb) {
  char rel[40];
  // Number 7 gives battle/block/0007.bmp.
  std::snprintf(rel, sizeof rel, "battle/block/%04d.bmp", number);
  std::filesystem::path path = std::filesystem::path(dir.path()) / rel;
  std::error_code ec;
  // The error_code overload keeps a failure here from throwing; what is returned is the result of
  // the write below.
  std::filesystem::create_directories(path.parent_path(), ec);
  uint32_t pixels[16];
  for (uint32_t& p : pixels) p = argb;
  return BmpWriteFile(path.string().c_str(), 4, 4, pixels, 24);
}

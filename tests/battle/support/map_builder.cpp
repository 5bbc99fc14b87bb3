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

bool InGrid(int i, int j, int k) {
  return i >= 0 && i < MAP_SIZE_X && j >= 0 && j < MAP_SIZE_Y && k >= 0 && k < MAP_SIZE_Z;
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

void Put(int i, int j, int k, int shape, int stnum) {
  if (!InGrid(i, j, k)) return;
  BlockMap.shape[i][j][k] = static_cast<uint8_t>(shape);
  BlockMap.stnum[i][j][k] = static_cast<uint16_t>(stnum);
}

// The slope on top of a column of `h` rows whose neighbours have the heights
// given (a neighbour off the map counts as level); 0 when nothing is higher
// or the rise cannot be shaped, SHAPE_CUBE for a dip between higher sides.
int SlopeOnTop(int h, int mx, int px, int mz, int pz, int mxmz, int mxpz, int pxpz, int pxmz) {
  bool hmx = mx > h, hpx = px > h, hmz = mz > h, hpz = pz > h;
  int edges = hmx + hpx + hmz + hpz;
  if (edges == 1) {
    if (hmz) return RISE_MINUS_Z;
    if (hmx) return RISE_MINUS_X;
    if (hpz) return RISE_PLUS_Z;
    return RISE_PLUS_X;
  }
  if (edges == 2) {
    if (hmx && hmz) return INNER_LOW_PX_PZ;
    if (hmx && hpz) return INNER_LOW_PX_MZ;
    if (hpx && hpz) return INNER_LOW_MX_MZ;
    if (hpx && hmz) return INNER_LOW_MX_PZ;
    return SHAPE_CUBE;  // opposite sides
  }
  if (edges > 2) return SHAPE_CUBE;
  int diagonals = (mxmz > h) + (mxpz > h) + (pxpz > h) + (pxmz > h);
  if (diagonals != 1) return diagonals == 0 ? SHAPE_EMPTY : SHAPE_CUBE;
  if (mxmz > h) return OUTER_HIGH_MX_MZ;
  if (mxpz > h) return OUTER_HIGH_MX_PZ;
  if (pxpz > h) return OUTER_HIGH_PX_PZ;
  return OUTER_HIGH_PX_MZ;
}

// Whether the top of a column of `h` rows cannot take one ramp or corner
// that meets all its neighbours: a dip between higher sides, a saddle, a
// higher corner on the low side of its slope, or a neighbour two rows up.
bool NeedsRaise(int h, int mx, int px, int mz, int pz, int mxmz, int mxpz, int pxpz, int pxmz) {
  for (int n : {mx, px, mz, pz, mxmz, mxpz, pxpz, pxmz}) {
    if (n > h + 1) return true;
  }
  bool hmx = mx > h, hpx = px > h, hmz = mz > h, hpz = pz > h;
  bool dmm = mxmz > h, dmp = mxpz > h, dpp = pxpz > h, dpm = pxmz > h;
  int edges = hmx + hpx + hmz + hpz;
  if (edges >= 3 || (hmx && hpx) || (hmz && hpz)) return true;
  if (edges == 2) {
    // An inner corner is low at one corner only: that diagonal must not be higher.
    if (hmx && hmz) return dpp;
    if (hmx && hpz) return dpm;
    if (hpx && hpz) return dmm;
    return dmp;
  }
  if (edges == 1) {
    // A ramp is low along its far edge: neither diagonal there may be higher.
    if (hmx) return dpm || dpp;
    if (hpx) return dmm || dmp;
    if (hmz) return dmp || dpp;
    return dmm || dpm;
  }
  return dmm + dmp + dpp + dpm > 1;
}

}  // namespace

MapBuilder::MapBuilder(int maxX, int maxY, int maxZ) {
  BlockBaseGhDelete();
  BlockMap.maxX = Clamp(maxX, 0, MAP_SIZE_X - 1);
  BlockMap.maxY = Clamp(maxY, 0, MAP_SIZE_Y - 1);
  BlockMap.maxZ = Clamp(maxZ, 0, MAP_SIZE_Z - 1);
}

MapBuilder& MapBuilder::Cell(int i, int j, int k, int shape, int stnum, int turn) {
  if (!InGrid(i, j, k)) return *this;
  Put(i, j, k, shape, stnum);
  BlockMap.turn[i][j][k] = static_cast<uint8_t>(turn);
  return *this;
}

MapBuilder& MapBuilder::Fill(int i0, int j0, int k0, int i1, int j1, int k1, int shape, int stnum) {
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
  if (rows <= 0) return *this;
  return Fill(i, fromRow, k, i, fromRow + rows - 1, k, SHAPE_CUBE, stnum);
}

MapBuilder& MapBuilder::Ramp(int i, int j, int k, int rise, int stnum) {
  Put(i, j, k, rise, stnum);
  return *this;
}

MapBuilder& MapBuilder::KeepOut(int i, int k, int on) {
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
  return Fill(edge, 0, 0, BlockMap.maxX, rows - 1, BlockMap.maxZ, SHAPE_CUBE, stnum);
}

MapBuilder& MapBuilder::CliffZ(int edge, int rows, int stnum) {
  if (rows <= 0) return *this;
  return Fill(0, 0, edge, BlockMap.maxX, rows - 1, BlockMap.maxZ, SHAPE_CUBE, stnum);
}

MapBuilder& MapBuilder::Heights(const std::function<int(int, int)>& rowsAt, bool slopes, int stnum) {
  const int nx = BlockMap.maxX + 1, nz = BlockMap.maxZ + 1, top = BlockMap.maxY + 1;
  std::vector<int> rows(static_cast<size_t>(nx) * nz);
  for (int i = 0; i < nx; i++)
    for (int k = 0; k < nz; k++) rows[static_cast<size_t>(i) * nz + k] = Clamp(rowsAt(i, k), 0, top);
  auto rowsAround = [&](int i, int k, int di, int dk) {
    int a = i + di, b = k + dk;
    const int h = rows[static_cast<size_t>(i) * nz + k];
    return (a < 0 || a >= nx || b < 0 || b >= nz) ? h : rows[static_cast<size_t>(a) * nz + b];
  };
  // Raise what no slope can shape until every top can take one; heights
  // only grow, so this ends.
  for (bool changed = slopes; changed;) {
    changed = false;
    for (int i = 0; i < nx; i++) {
      for (int k = 0; k < nz; k++) {
        int& h = rows[static_cast<size_t>(i) * nz + k];
        if (h >= top) continue;
        auto at = [&](int di, int dk) { return rowsAround(i, k, di, dk); };
        if (NeedsRaise(h, at(-1, 0), at(1, 0), at(0, -1), at(0, 1), at(-1, -1), at(-1, 1), at(1, 1), at(1, -1))) {
          h++;
          changed = true;
        }
      }
    }
  }
  for (int i = 0; i < nx; i++)
    for (int k = 0; k < nz; k++) Column(i, k, rows[static_cast<size_t>(i) * nz + k], stnum);
  if (!slopes) return *this;
  for (int i = 0; i < nx; i++) {
    for (int k = 0; k < nz; k++) {
      const int h = rows[static_cast<size_t>(i) * nz + k];
      if (h >= top) continue;
      auto at = [&](int di, int dk) { return rowsAround(i, k, di, dk); };
      int s = SlopeOnTop(h, at(-1, 0), at(1, 0), at(0, -1), at(0, 1), at(-1, -1), at(-1, 1), at(1, 1), at(1, -1));
      if (s != SHAPE_EMPTY) Put(i, h, k, s, stnum);
    }
  }
  return *this;
}

MapBuilder& MapBuilder::AllVisible(int on) {
  for (auto& row : BlockMap.visible)
    for (uint8_t& v : row) v = static_cast<uint8_t>(on);
  return *this;
}

void MapBuilder::FullSloped() {
  MapBuilder map(MAP_SIZE_X - 1, MAP_SIZE_Y - 1, MAP_SIZE_Z - 1);
  // Gentle enough that neighbours (diagonals included) differ by at most one row.
  map.Heights([](int i, int k) {
    double h = 4.0 + 2.4 * std::sin(i * 0.19) + 1.4 * std::cos(k * 0.23 + 0.7);
    return Clamp(static_cast<int>(std::lround(h)), 1, 7);
  });
  for (int i = 0; i < MAP_SIZE_X; i++)
    for (int j = 0; j < MAP_SIZE_Y; j++)
      for (int k = 0; k < MAP_SIZE_Z; k++)
        if (BlockMap.shape[i][j][k] != SHAPE_EMPTY) BlockMap.stnum[i][j][k] = static_cast<uint16_t>(j % 5);
}

Vec3 CellCentre(int i, int j, int k) {
  return Vec3{MAP_CELL_X * (i + 0.5f), MAP_CELL_Y * (j + 0.5f), MAP_CELL_Z * (k + 0.5f)};
}

Vec3 ColumnPoint(int i, int k, float y) { return Vec3{MAP_CELL_X * (i + 0.5f), y, MAP_CELL_Z * (k + 0.5f)}; }

Vec3 OnGround(int i, int k, float lift) {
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
  std::snprintf(rel, sizeof rel, "battle/block/%04d.bmp", number);
  std::filesystem::path path = std::filesystem::path(dir.path()) / rel;
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  uint32_t pixels[16];
  for (uint32_t& p : pixels) p = argb;
  return BmpWriteFile(path.string().c_str(), 4, 4, pixels, 24);
}

#include "battle/terrain/block_slopes.h"

#include <initializer_list>

#include "battle/terrain/block_map.h"

namespace {

// The heights around column (i, k): the four sides, then the four corners.
struct Around {
  int h, mx, px, mz, pz, mxmz, mxpz, pxpz, pxmz;
};

Around AroundOf(const int* rows, int nx, int nz, int i, int k) {
  const int h = rows[i * nz + k];
  auto at = [&](int di, int dk) {
    const int a = i + di, b = k + dk;
    return a < 0 || a >= nx || b < 0 || b >= nz ? h : rows[a * nz + b];
  };
  return Around{h,          at(-1, 0), at(1, 0), at(0, -1), at(0, 1),
                at(-1, -1), at(-1, 1), at(1, 1), at(1, -1)};
}

// Whether the top cannot take one ramp or corner that meets all its
// neighbours: a dip between higher sides, a saddle, a higher corner on the
// low side of its slope, or a neighbour two rows up.
bool NeedsRaise(const Around& a) {
  for (int n : {a.mx, a.px, a.mz, a.pz, a.mxmz, a.mxpz, a.pxpz, a.pxmz}) {
    if (n > a.h + 1) return true;
  }
  const bool hmx = a.mx > a.h, hpx = a.px > a.h, hmz = a.mz > a.h, hpz = a.pz > a.h;
  const bool dmm = a.mxmz > a.h, dmp = a.mxpz > a.h, dpp = a.pxpz > a.h, dpm = a.pxmz > a.h;
  const int edges = hmx + hpx + hmz + hpz;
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

void BlockSlopesRaise(int* rows, int nx, int nz, int top) {
  for (bool changed = true; changed;) {
    changed = false;
    for (int i = 0; i < nx; i++) {
      for (int k = 0; k < nz; k++) {
        int& h = rows[i * nz + k];
        if (h >= top || !NeedsRaise(AroundOf(rows, nx, nz, i, k))) continue;
        h++;
        changed = true;
      }
    }
  }
}

int BlockSlopeOnTop(const int* rows, int nx, int nz, int i, int k) {
  const Around a = AroundOf(rows, nx, nz, i, k);
  const bool hmx = a.mx > a.h, hpx = a.px > a.h, hmz = a.mz > a.h, hpz = a.pz > a.h;
  const int edges = hmx + hpx + hmz + hpz;
  if (edges == 1) {
    if (hmz) return SLOPE_RISE_MINUS_Z;
    if (hmx) return SLOPE_RISE_MINUS_X;
    if (hpz) return SLOPE_RISE_PLUS_Z;
    return SLOPE_RISE_PLUS_X;
  }
  if (edges == 2) {
    if (hmx && hmz) return SLOPE_INNER_LOW_PX_PZ;
    if (hmx && hpz) return SLOPE_INNER_LOW_PX_MZ;
    if (hpx && hpz) return SLOPE_INNER_LOW_MX_MZ;
    if (hpx && hmz) return SLOPE_INNER_LOW_MX_PZ;
    return SHAPE_CUBE;  // opposite sides
  }
  if (edges > 2) return SHAPE_CUBE;
  const int diagonals = (a.mxmz > a.h) + (a.mxpz > a.h) + (a.pxpz > a.h) + (a.pxmz > a.h);
  if (diagonals != 1) return diagonals == 0 ? SHAPE_EMPTY : SHAPE_CUBE;
  if (a.mxmz > a.h) return SLOPE_OUTER_HIGH_MX_MZ;
  if (a.mxpz > a.h) return SLOPE_OUTER_HIGH_MX_PZ;
  if (a.pxpz > a.h) return SLOPE_OUTER_HIGH_PX_PZ;
  return SLOPE_OUTER_HIGH_PX_MZ;
}

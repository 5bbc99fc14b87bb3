// Lines across the map: sight (terrain and forts block it) and walks
// (keep-out columns and the map's edge stop them), both in 200-unit steps
// from the first point.

#include <cmath>
#include <cstdint>
#include <utility>

#include "battle/forts/fort.h"
#include "battle/terrain/block_map.h"
#include "battle/terrain/block_map_cells.h"

using namespace block_map_detail;

namespace {

constexpr float kStep = 200.0f;
// Sight is tested only this far beyond the map box: it covers the 300 a
// fort blocks around itself, and beyond it nothing stands.
constexpr double kSightMargin = 400.0;
// More steps than a line can take inside the grown map box (its diagonal
// is under 200 steps): a guard against rounding, never reached.
constexpr int64_t kBoxStepCap = 4096;

bool Finite(float a, float b, float c) {
  return std::isfinite(a) && std::isfinite(b) && std::isfinite(c);
}

// The whole steps of a distance, kept in a double: no cast of a huge or
// infinite distance to an integer.
double WholeSteps(float distance) { return std::trunc(static_cast<double>(distance * 0.005f)); }

bool NearLiveFort(const Vec3& p) {
  for (const FortRecord& fort : FortTable) {
    if (!fort.inUse) continue;
    if (AbsValue(p.x - fort.pos.x) < 300.0f && AbsValue(p.y - fort.pos.y) < 300.0f &&
        AbsValue(p.z - fort.pos.z) < 300.0f)
      return true;
  }
  return false;
}

// The steps s in [first, last] (1 <= s <= n) at which start + s x step
// lies within the map box grown by the margin; false when there is none.
bool StepsInSightBox(const Vec3& start, const Vec3& step, double n, double* first, double* last) {
  const double p[3] = {start.x, start.y, start.z};
  const double d[3] = {step.x, step.y, step.z};
  const double hi[3] = {MAP_CELL_X * (MaxX() + 1.0) + kSightMargin,
                        MAP_CELL_Y * (MaxY() + 1.0) + kSightMargin,
                        MAP_CELL_Z * (MaxZ() + 1.0) + kSightMargin};
  double tA = 1.0, tB = n;
  for (int a = 0; a < 3; a++) {
    if (d[a] == 0.0) {
      if (p[a] < -kSightMargin || p[a] > hi[a]) return false;
      continue;
    }
    double t1 = (-kSightMargin - p[a]) / d[a];
    double t2 = (hi[a] - p[a]) / d[a];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tA) tA = t1;
    if (t2 < tB) tB = t2;
  }
  if (tA > tB) return false;
  *first = std::ceil(tA);
  *last = std::floor(tB);
  return *first <= *last;
}

}  // namespace

int BlockLineOfSight(float x1, float y1, float z1, float x2, float y2, float z2) {
  return BlockLineOfSightWalk(x1, y1, z1, x2, y2, z2, 1);
}

int BlockLineOfSightWalk(float x1, float y1, float z1, float x2, float y2, float z2,
                         int checkForts) {
  if (x1 == x2 && y1 == y2 && z1 == z2) return 1;
  float yaw, pitch, distance;
  VectorToAngle(x1, y1, z1, x2, y2, z2, &yaw, &pitch, &distance);
  Vec3 step;
  AngleToVector(&step, yaw, pitch, kStep);
  if (!Finite(x1, y1, z1) || !Finite(step.x, step.y, step.z) || std::isnan(distance)) return 0;
  double first, last;
  if (!StepsInSightBox(Vec3{x1, y1, z1}, step, WholeSteps(distance), &first, &last)) return 1;
  // From a start near the map the point is advanced step by step; from far
  // away it is put at the step before the box first.
  Vec3 p{x1, y1, z1};
  if (first > 1.0) {
    double before = first - 1.0;
    p = Vec3{static_cast<float>(x1 + before * step.x), static_cast<float>(y1 + before * step.y),
             static_cast<float>(z1 + before * step.z)};
  }
  const int64_t count =
      last - first + 1.0 < kBoxStepCap ? static_cast<int64_t>(last - first) + 1 : kBoxStepCap;
  for (int64_t s = 0; s < count; s++) {
    p.x += step.x;
    p.y += step.y;
    p.z += step.z;
    if (BlockIsSolid(p.x, p.y, p.z) > 0) return 0;
    if (checkForts && NearLiveFort(p)) return 0;
  }
  return 1;
}

int BlockLineWalkable(float x1, float y1, float z1, float x2, float y2, float z2) {
  if (x1 == x2 && y1 == y2 && z1 == z2) return 1;
  float yaw, pitch, distance;
  VectorToAngle(x1, y1, z1, x2, y2, z2, &yaw, &pitch, &distance);
  Vec3 step;
  AngleToVector(&step, yaw, 0.0f, kStep);
  // A point that is not a number walks nowhere.
  if (std::isnan(distance)) return 0;
  const double n = WholeSteps(distance);
  const float endX = static_cast<float>(MaxX() + 1), endZ = static_cast<float>(MaxZ() + 1);
  Vec3 p{x1, y1, z1};
  // Every step moves 200 across the map, so a walk leaves it within a few
  // hundred steps whatever its length.
  for (int64_t s = 0; static_cast<double>(s) < n; s++) {
    p.x += step.x;
    p.z += step.z;
    float fx = p.x * 0.005f, fz = p.z * 0.005f;
    // Cut toward zero: -1 < f < max + 1 is exactly a column 0..max.
    if (!(fx > -1.0f && fx < endX && fz > -1.0f && fz < endZ)) return 0;
    if (BlockMap.keepout[static_cast<int>(fx)][static_cast<int>(fz)]) return 0;
  }
  return 1;
}

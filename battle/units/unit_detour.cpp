// The ground ahead of a walking unit: jumps up (and, away from the end of a
// route, down) steps of 100 or more, and detours around what blocks the
// straight walk or the line of sight. A detour goes around the destination
// on the circle through the unit, toward the nearer side from which the way
// is free; it lasts while the way stays blocked, then runs out by its timer.

#include <cmath>

#include "battle/core/target_ref.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "battle/units/unit_control.h"
#include "battle/units/unit_state.h"
#include "shell/math_util.h"

namespace {

constexpr float kPi = 3.141592f;
constexpr int kTries = 10;  // points tried on each side, 18 degrees apart
constexpr float kMinJump = 100.0f;

bool Walking(int s) {
  return s == UNIT_WALK || s == UNIT_BACK || s == UNIT_DETOUR_A || s == UNIT_DETOUR_B;
}

Vec3 Ahead(const UnitDataRecord* u, float length) {
  Vec3 v;
  AngleToVector(&v, u->moveYaw, 0.0f, length);
  return Vec3{u->body.pos.x + v.x, u->body.pos.y + v.y, u->body.pos.z + v.z};
}

// clear(point): 1 when the way from the point to the goal is free. lift:
// each tried point stands on the ground (a line of sight starts from there).
template <typename Clear>
void Detour(UnitDataRecord* u, const UnitParam* p, Vec3 goal, bool lift, Clear clear) {
  const int s = u->state;
  if (s == UNIT_STAND || s == UNIT_WALK) {
    if (clear(u->body.pos)) return;
    float yaw, pitch, dist;
    VectorToAngle(goal.x, goal.y, goal.z, u->body.pos.x, u->body.pos.y, u->body.pos.z, &yaw, &pitch,
                  &dist);
    const float dx = u->body.pos.x - goal.x, dz = u->body.pos.z - goal.z;
    const float radius = std::sqrt(dx * dx + dz * dz);
    for (int i = 0; i < kTries; i++) {
      const float a = static_cast<float>(i) * 0.1f * kPi;
      for (int sign = 1; sign >= -1; sign -= 2) {
        if (i == 0 && sign < 0) continue;  // the same point as the plus side
        Vec3 v;
        AngleToVector(&v, yaw + static_cast<float>(sign) * a, 0.0f, radius);
        Vec3 at{goal.x + v.x, goal.y + v.y, goal.z + v.z};
        if (lift) at.y = BlockGroundHeight(at.x, at.y, at.z) + u->body.half.y;
        if (clear(at)) {
          u->state = sign > 0 ? UNIT_DETOUR_A : UNIT_DETOUR_B;
          u->stateTimer = p->detourTime;
          return;
        }
      }
    }
    u->state = u->detourSide == 1 ? UNIT_DETOUR_A : UNIT_DETOUR_B;
    u->stateTimer = p->detourTime;
    return;
  }
  if (s != UNIT_DETOUR_A && s != UNIT_DETOUR_B) return;
  if (clear(u->body.pos)) return;  // free again: the timer runs out
  u->stateTimer = p->detourTime;
  const Vec3 at = Ahead(u, p->jumpReach);
  const float ground = BlockGroundHeight(at.x, at.y, at.z) + u->body.half.y;
  if (AbsValue(ground - u->body.pos.y) > p->maxStep) {
    // Too high a wall this way round: the other way.
    if (s == UNIT_DETOUR_A && u->detourSide == 1) {
      u->state = UNIT_DETOUR_B;
      u->detourSide = -1;
    } else {
      u->state = UNIT_DETOUR_A;
      u->detourSide = 1;
    }
  }
}

}  // namespace

int UnitJumpCheck(UnitDataRecord* u, const UnitParam* p) {
  if (!Walking(u->state)) return 0;
  const Vec3 at = Ahead(u, p->jumpReach);
  int i, j, k;
  BlockWorldToCell(at.x, at.y, at.z, &i, &j, &k);
  if (BlockMap.keepout[i][k] == 1) return 0;
  const float h = BlockGroundHeight(at.x, at.y, at.z) + u->body.half.y;
  if (!(p->orderDistXZ > p->jumpReach || h > u->body.pos.y)) return 0;
  const float dh = AbsValue(u->body.pos.y - h);
  if (dh < kMinJump || dh > p->maxStep) return 0;
  u->state = UNIT_JUMP_CROUCH;
  u->stateTimer = p->jumpWindup;
  return 1;
}

void UnitDetourCheck(UnitDataRecord* u, const UnitParam* p, float x, float y, float z) {
  Detour(u, p, Vec3{x, y, z}, false,
         [&](Vec3 from) { return BlockLineWalkable(from.x, from.y, from.z, x, y, z) == 1; });
}

void UnitSightDetourCheck(UnitDataRecord* u, const UnitParam* p) {
  const TargetRef* t = &u->attackTarget;
  if (t->type == TARGET_FORT || !TargetIsOn(t)) return;
  Detour(u, p, TargetGetPos(t), true,
         [&](Vec3 from) { return BlockLineOfSightTarget(from.x, from.y, from.z, t) == 1; });
}

// Box bodies: the axis-aligned box of every moving thing that touches the
// terrain (units, infantry squads, attacks), with its velocity, movement mode
// and contact flags, and the one-step move against the block map.
#pragma once

#include <cstdint>

#include "platform/draw3d.h"

enum : int {
  HITBOX_STILL = 0,   // does not move at all
  HITBOX_FREE = 1,    // moves by its velocity, no terrain, no gravity
  HITBOX_WALK = 2,    // stops at walls, follows the ground, falls, lands
  HITBOX_FLOAT = 3,   // stops at walls, ceiling and ground, no gravity
  HITBOX_BOUNCE = 4,  // bounces off walls, ceiling and ground, then rests
};

struct HitBox {
  Vec3 pos;          // centre
  Vec3 vel;          // movement per world step
  Vec3 half;         // half sizes
  int32_t mode;      // HITBOX_*
  float gravity;     // added to vel.y while airborne (walk, bounce)
  float friction;    // kept for the owner; the move does not apply it
  float vmax;        // vel.y is kept within -vmax..vmax after gravity
  uint8_t wallTest;  // 1: horizontal moves are tested against the terrain
  int32_t contactX;  // this step's wall on x: 1 on +x, -1 on -x, 0 none
  int32_t contactY;  // -1 on the ground, 1 at the ceiling, 0 airborne; steers the next step
  int32_t contactZ;
  uint8_t bounced;  // bounce mode: 1 when it bounced off ground or ceiling this step
};

void HitBoxInit(HitBox* box);
void HitBoxStopXZ(HitBox* box);
void HitBoxSetWalk(HitBox* box, float speed, float yaw);
void HitBoxStopY(HitBox* box);
void HitBoxJump(HitBox* box, float speed);
int HitBoxOnGround(const HitBox* box);
// One world step: wall stops (walk, float) or bounces (bounce) on x and z
// with wallTest, the horizontal move, then by mode gravity, ground
// following, landing and the ceiling, judged from the height the step
// began at, and the vertical move. A mode outside 0..4 moves like free.
void HitBoxMove(HitBox* box);
// 1 when the boxes overlap or touch (|a - b| <= a.half + b.half on each axis).
int HitBoxOverlap(const HitBox* a, const HitBox* b);
// Debug display: the twelve edges as red lines.
void HitBoxDraw(const HitBox* box);

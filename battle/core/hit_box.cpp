// Box bodies: velocity setters, the one-step move against the block map,
// the overlap test and the debug draw.

#include "battle/core/hit_box.h"

#include <cmath>

#include "battle/terrain/block_map.h"
#include "shell/math_util.h"

void HitBoxInit(HitBox* box) {
  if (!box) return;
  *box = HitBox{};
  box->mode = HITBOX_WALK;
  box->gravity = -0.5f;
  box->friction = 0.1f;
  box->vmax = 30.0f;
  box->wallTest = 1;
}

void HitBoxStopXZ(HitBox* box) {
  if (!box) return;
  box->vel.x = 0.0f;
  box->vel.z = 0.0f;
}

void HitBoxSetWalk(HitBox* box, float speed, float yaw) {
  if (!box) return;
  box->vel.x = std::sin(yaw) * speed;
  box->vel.z = std::cos(yaw) * speed;
}

void HitBoxStopY(HitBox* box) {
  if (box) box->vel.y = 0.0f;
}

void HitBoxJump(HitBox* box, float speed) {
  if (!box) return;
  box->vel.y = speed;
  box->contactY = 0;
}

int HitBoxOnGround(const HitBox* box) { return box && box->contactY == -1 ? 1 : 0; }

namespace {

// Walk and float: a move that would reach the nearest wall face stops at it.
// Each query is made at the centre as the tests before it left it; the
// reach is measured from where the step began.
void WallStop(HitBox* b, const Vec3& p, const Vec3& v, const Vec3& h) {
  if (v.x > 0.0f) {
    float w = BlockWallXPlus(b->pos.x, b->pos.y, b->pos.z);
    if (p.x + v.x + h.x >= w) {
      b->pos.x = w - h.x;
      b->vel.x = 0.0f;
      b->contactX = 1;
    }
  }
  if (v.x < 0.0f) {
    float w = BlockWallXMinus(b->pos.x, b->pos.y, b->pos.z);
    if (p.x + v.x - h.x <= w) {
      b->pos.x = w + h.x;
      b->vel.x = 0.0f;
      b->contactX = -1;
    }
  }
  if (v.z > 0.0f) {
    float w = BlockWallZPlus(b->pos.x, b->pos.y, b->pos.z);
    if (p.z + v.z + h.z >= w) {
      b->pos.z = w - h.z;
      b->vel.z = 0.0f;
      b->contactZ = 1;
    }
  }
  if (v.z < 0.0f) {
    float w = BlockWallZMinus(b->pos.x, b->pos.y, b->pos.z);
    if (p.z + v.z - h.z <= w) {
      b->pos.z = w + h.z;
      b->vel.z = 0.0f;
      b->contactZ = -1;
    }
  }
}

// Bounce: the leading face moved on one axis only; only cubes and invisible
// solids (solidity exactly 1) throw the box back, slopes do not.
void WallBounce(HitBox* b, const Vec3& p, const Vec3& v, const Vec3& h) {
  if (v.x > 0.0f && BlockIsSolid(p.x + h.x + v.x, p.y, p.z) == 1) {
    b->vel.x *= -0.8f;
    b->contactX = 1;
  }
  if (v.x < 0.0f && BlockIsSolid(p.x - h.x + v.x, p.y, p.z) == 1) {
    b->vel.x *= -0.8f;
    b->contactX = -1;
  }
  if (v.z > 0.0f && BlockIsSolid(p.x, p.y, p.z + h.z + v.z) == 1) {
    b->vel.z *= -0.8f;
    b->contactZ = 1;
  }
  if (v.z < 0.0f && BlockIsSolid(p.x, p.y, p.z - h.z + v.z) == 1) {
    b->vel.z *= -0.8f;
    b->contactZ = -1;
  }
}

void Land(HitBox* b, float ground) {
  b->vel.y = 0.0f;
  b->pos.y = ground + b->half.y;
  b->contactY = -1;
}

// A standing box (walk and bounce) follows ramps and small drops; when the
// ground falls away by more than this step's horizontal speed plus 10 it
// hops off with 3 upward.
void StandingStep(HitBox* b, float y, float ground) {
  if (y - b->half.y - AbsValue(b->vel.x) - AbsValue(b->vel.z) - 10.0f > ground) {
    b->vel.y = 3.0f;
    b->contactY = 0;
  } else {
    Land(b, ground);
  }
}

void Fall(HitBox* b) {
  b->vel.y += b->gravity;
  b->vel.y = ClampValue(-b->vmax, b->vel.y, b->vmax);
}

}  // namespace

void HitBoxMove(HitBox* box) {
  if (!box || box->mode == HITBOX_STILL) return;
  const Vec3 p = box->pos, v = box->vel, h = box->half;
  const int mode = box->mode;
  const bool terrain = mode == HITBOX_WALK || mode == HITBOX_FLOAT || mode == HITBOX_BOUNCE;
  box->contactX = 0;
  box->contactZ = 0;
  if (box->wallTest == 1) {
    if (mode == HITBOX_WALK || mode == HITBOX_FLOAT) WallStop(box, p, v, h);
    if (mode == HITBOX_BOUNCE) WallBounce(box, p, v, h);
  }
  box->pos.x += box->vel.x;
  box->pos.z += box->vel.z;
  if (terrain) {
    // The height has not moved yet: landing and ceilings are judged from it.
    const float y = box->pos.y;
    const float ground = BlockGroundHeight(box->pos.x, y, box->pos.z);
    const float ceiling = BlockCeilingHeight(box->pos.x, y, box->pos.z);
    if (mode == HITBOX_WALK) {
      if (box->contactY < 0) {
        StandingStep(box, y, ground);
      } else {
        Fall(box);
        if (box->vel.y > 0.0f && y + box->vel.y + h.y >= ceiling) {
          box->pos.y = ceiling - h.y;
          box->vel.y = 0.0f;
          box->contactY = 1;
        } else {
          box->contactY = 0;
        }
        if (box->vel.y <= 0.0f && y - h.y <= ground) Land(box, ground);
      }
    } else if (mode == HITBOX_FLOAT) {
      box->contactY = 0;
      if (v.y > 0.0f && y + v.y + h.y >= ceiling) {
        box->vel.y = 0.0f;
        box->pos.y = ceiling - h.y;
        box->contactY = 1;
      }
      if (v.y <= 0.0f && y - h.y <= ground) Land(box, ground);
    } else {
      box->bounced = 0;
      if (box->contactY < 0) {
        StandingStep(box, y, ground);
      } else {
        Fall(box);
        if (box->vel.y > 0.0f && y + box->vel.y + h.y >= ceiling) {
          box->vel.y = -box->vel.y;
          box->contactY = 1;
          box->bounced = 1;
        }
        if (box->vel.y <= 0.0f && y - h.y <= ground) {
          if (AbsValue(box->vel.y) > 6.0f) {
            box->vel.y *= -0.6f;
            box->vel.x *= 0.6f;
            box->vel.z *= 0.6f;
            box->bounced = 1;
          } else {
            Land(box, ground);
          }
        }
      }
    }
  }
  box->pos.y += box->vel.y;
}

int HitBoxOverlap(const HitBox* a, const HitBox* b) {
  if (!a || !b) return 0;
  if (AbsValue(a->pos.x - b->pos.x) > a->half.x + b->half.x) return 0;
  if (AbsValue(a->pos.y - b->pos.y) > a->half.y + b->half.y) return 0;
  if (AbsValue(a->pos.z - b->pos.z) > a->half.z + b->half.z) return 0;
  return 1;
}

void HitBoxDraw(const HitBox* box) {
  if (!box) return;
  LightingSet(0);
  ZBufferSetUse(1);
  ZBufferSetWrite(1);
  DrawSetCulling(0);
  const unsigned int red = ColorToScreen(255, 0, 0);
  const Vec3 lo{box->pos.x - box->half.x, box->pos.y - box->half.y, box->pos.z - box->half.z};
  const Vec3 hi{box->pos.x + box->half.x, box->pos.y + box->half.y, box->pos.z + box->half.z};
  // Corner c has x from bit 0, y from bit 1, z from bit 2; an edge joins two
  // corners that differ in one bit.
  auto corner = [&](int c) {
    return Vec3{(c & 1) ? hi.x : lo.x, (c & 2) ? hi.y : lo.y, (c & 4) ? hi.z : lo.z};
  };
  for (int c = 0; c < 8; c++) {
    for (int bit = 1; bit < 8; bit <<= 1) {
      if (!(c & bit)) LineDraw3D(corner(c), corner(c | bit), red);
    }
  }
}

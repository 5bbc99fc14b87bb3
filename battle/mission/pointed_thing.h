// Mouse picking: what the mouse points at in the world (a unit, fort, object
// or ground cell), found once a frame, with its marker.
#pragma once

#include <cstdint>

#include "platform/draw3d.h"

enum : int {
  POINTED_NOTHING = 0,
  POINTED_GROUND = 1,
  POINTED_UNIT = 2,
  POINTED_FORT = 3,
  POINTED_OBJECT = 4,
};

struct PointedThingRecord {
  int32_t kind;  // POINTED_*
  int32_t unit;  // the last unit pointed at (kept when the kind changes)
  int32_t fort;
  int32_t object;
  int32_t side;                 // of the thing pointed at
  Vec3 marker;                  // where its sign is drawn (eased toward the mouse on the ground)
  int32_t cellX, cellY, cellZ;  // the block cell under the mouse
};

extern PointedThingRecord PointedThing;

void PointedClear();
void PointedUpdate();
void PointedDraw();

// Until the terrain is built: an empty flat map at height 0 with no walls.

#include "battle/block_map.h"
#include "battle/hit_box.h"

// Every block query answers as for an open floor at height 0 with walls only at the map's edges,
// and every line of sight or walk comes back clear. HitBoxMove only adds the velocity to the
// position, with no gravity, friction or collision. Nothing here sets contactY to -1, so
// HitBoxOnGround gives 0 unless other code sets it. BlockMapInit should run before the wall
// queries, since they read maxX and maxZ.
BlockMapRecord BlockMap;

void BlockMapInit() {
  // -1 marks every image slot as holding no image.
  for (int32_t& h : BlockMap.images) h = -1;
  BlockMap.maxX = 8;
  BlockMap.maxY = 2;
  BlockMap.maxZ = 8;
}
int BlockBaseGhLoad(int) { return 0; }
void BlockBaseGhDelete() { BlockMapInit(); }
int BlockIsSolid(float, float, float) { return 0; }
float BlockGroundHeight(float, float, float) { return 0.0f; }
// The height rises 100 per j step, so j 3 gives 300.
float BlockSlopeHeight(float, float, float, int, int j, int) { return 100.0f * j; }
float BlockCeilingHeight(float, float, float) { return BLOCK_NO_CEILING; }
// The edge lies one cell past the last one, at 200 per cell: maxX 8 gives 1800.
float BlockWallXPlus(float, float, float) { return 200.0f * BlockMap.maxX + 200.0f; }
float BlockWallXMinus(float, float, float) { return 0.0f; }
float BlockWallZPlus(float, float, float) { return 200.0f * BlockMap.maxZ + 200.0f; }
float BlockWallZMinus(float, float, float) { return 0.0f; }
int BlockGroundKind(float, float, float) { return 0; }
void BlockWorldToCell(float, float, float, int* i, int* j, int* k) { *i = *j = *k = 0; }
void BlockGroundCell(float, float, float, int* i, int* j, int* k) { *i = *j = *k = 0; }
int BlockLineOfSight(float, float, float, float, float, float) { return 1; }
int BlockLineOfSightWalk(float, float, float, float, float, float, int) { return 1; }
int BlockLineWalkable(float, float, float, float, float, float) { return 1; }

void HitBoxInit(HitBox* box) {
  *box = HitBox{};
  // These fields are set after the whole box is value-initialized, so every other field starts at
  // zero.
  box->mode = HITBOX_WALK;
  box->gravity = -0.5f;
  box->friction = 0.1f;
  box->vmax = 30.0f;
  box->wallTest = 1;
}
void HitBoxStopXZ(HitBox* box) { box->vel.x = box->vel.z = 0.0f; }
// The walk speed and direction are ignored here, so only the velocity set elsewhere moves a box.
void HitBoxSetWalk(HitBox*, float, float) {}
void HitBoxStopY(HitBox* box) { box->vel.y = 0.0f; }
void HitBoxJump(HitBox* box, float speed) {
  box->vel.y = speed;
  box->contactY = 0;
}
int HitBoxOnGround(const HitBox* box) { return box->contactY == -1 ? 1 : 0; }
void HitBoxMove(HitBox* box) {
  // A still box keeps its position whatever its velocity; every other mode moves by the full
  // velocity each call.
  if (box->mode == HITBOX_STILL) return;
  box->pos.x += box->vel.x;
  box->pos.y += box->vel.y;
  box->pos.z += box->vel.z;
}
int HitBoxOverlap(const HitBox*, const HitBox*) { return 0; }
void HitBoxDraw(const HitBox*) {}

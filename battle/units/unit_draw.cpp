// The unit models on screen: shadow, glow, the upper body turned about its
// joint toward the weapon's direction, and the weapon points read from the
// muzzle joints of the pose just drawn.
//
// The weapon points are where shots start, so they are part of the world:
// one routine reads them, from the same pose the draw uses, and a unit the
// player cannot see or that is off screen fires from its body instead.
// UnitWeaponPointsUpdate gives a frame that is not drawn the same points a
// drawn one would have.

#include "battle/units/unit_draw.h"
#include "battle/driver/battle_camera.h"
#include "battle/driver/battle_frame.h"
#include "battle/driver/battle_markers.h"
#include "battle/effects/effect.h"
#include "battle/infantry/infantry.h"
#include "battle/mission/pointed_thing.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "model/model.h"
#include "shell/battle_tables.h"
#include "shell/math_util.h"

namespace {

constexpr float kHalfTurn = 3.141592f;
const char kUpperBody[] = "upperbody_Joint";

const UnitStatusRecord* TypeOf(const UnitDataRecord* unit) {
  const int row = unit->statusRow;
  return row >= 0 && row < UNIT_STATUS_COUNT ? &UnitStatus[row] : nullptr;
}

void WeaponPointsAtBody(UnitDataRecord* unit) {
  for (int m = 0; m < 2; m++) unit->muzzle[m] = unit->muzzleBase[m] = unit->body.pos;
}

bool OnScreen(const UnitDataRecord* unit) {
  const Vec3& p = unit->body.pos;
  return WorldPosOnScreen(p.x, p.y, p.z, 120, 120) == 1;
}

Matrix WorldMatrix(const UnitDataRecord* u) {
  Matrix m = MatrixScale(u->scale.x, u->scale.y, u->scale.z);
  m = MatrixMultiply(m, MatrixTranslate(u->drawOffset.x, u->drawOffset.y, u->drawOffset.z));
  m = MatrixMultiply(m, MatrixRotateY(u->lowerYaw + kHalfTurn));
  return MatrixMultiply(m, MatrixTranslate(u->body.pos.x, u->body.pos.y, u->body.pos.z));
}

// The drawn pose: the world matrix, and while the weapon is in use the upper
// body turned about its own joint by the difference of the two yaws. The
// frame given a matrix of its own, or -1.
int PoseSet(UnitDataRecord* u) {
  int frame = -1;
  if (u->action > 0) {
    frame = MFGetNum(u->model, kUpperBody);
    if (frame >= 0) {
      Matrix local = ModelFrameLocalMatrix(u->model, frame);
      const Vec3 t{local.m[3][0], local.m[3][1], local.m[3][2]};
      local.m[3][0] = local.m[3][1] = local.m[3][2] = 0.0f;
      local = MatrixMultiply(local, MatrixRotateY(AngleDiff(u->lowerYaw, u->upperYaw)));
      local = MatrixMultiply(local, MatrixTranslate(t.x, t.y, t.z));
      ModelFrameSetUserMatrix(u->model, frame, local);
    }
  }
  ModelSetMatrix(u->model, WorldMatrix(u));
  return frame;
}

// The turn is for this pose only.
void PoseClear(UnitDataRecord* u, int frame) {
  if (frame >= 0) ModelFrameClearUserMatrix(u->model, frame);
}

// A joint's world position; the body's for a model without it, so that no
// shot starts at the world's origin.
Vec3 JointOrBody(const UnitDataRecord* u, const char* name) {
  const int frame = MFGetNum(u->model, name);
  return frame >= 0 ? ModelFramePosition(u->model, frame) : u->body.pos;
}

void WeaponPointsRead(UnitDataRecord* u) {
  const UnitStatusRecord* type = TypeOf(u);
  // A row the unit file or an editor damaged fires like a single gun.
  const int mode = type ? type->fireMode : FIRE_SINGLE;
  if (mode != FIRE_SINGLE && mode != FIRE_BOTH && mode != FIRE_ALTERNATE) return;
  u->muzzle[0] = JointOrBody(u, "mainweapon_3_XP_Joint");
  u->muzzleBase[0] = JointOrBody(u, "mainweapon_2_XP_Joint");
  if (mode == FIRE_SINGLE) return;
  u->muzzle[1] = JointOrBody(u, "mainweapon_3_XM_Joint");
  u->muzzleBase[1] = JointOrBody(u, "mainweapon_2_XM_Joint");
}

ColorF Glow(const UnitDataRecord* u) {
  if (u->repairGlow > 0) return ColorF{0, static_cast<float>(u->repairGlow) * 0.01f, 0, 1};
  if (PointedThing.kind == POINTED_UNIT && PointedThing.unit == u->index && u->side >= 1 &&
      u->side <= 3) {
    ColorF c{};
    PulseColorF(&c, 8 + u->side);
    return c;
  }
  return ColorF{0, 0, 0, 1};
}

// The unit's draw; `keep`: its model is kept for the instanced draw that
// UnitDrawAll flushes once every unit and squad is kept.
void DrawUnit(UnitDataRecord* u, bool keep) {
  if (u->state == UNIT_FREE) return;
  if (!OnScreen(u)) {
    WeaponPointsAtBody(u);
    return;
  }
  const UnitStatusRecord* type = TypeOf(u);
  ShadowDraw(u->body.pos.x, u->body.pos.y, u->body.pos.z, type ? type->shadowSize : 0.0f);
  LightingSet(1);
  if (u->model < 0) {
    WeaponPointsAtBody(u);
    return;
  }
  ModelSetEmissiveScale(u->model, Glow(u));
  const int frame = PoseSet(u);
  if (keep) {
    ModelDrawInstanced(u->model);
  } else {
    ModelDraw(u->model);
  }
  WeaponPointsRead(u);
  PoseClear(u, frame);
}

}  // namespace

int UnitIsVisible(const UnitDataRecord* unit) {
  if (unit->side == 1) return 1;
  int i = 0, j = 0, k = 0;
  BlockWorldToCell(unit->body.pos.x, unit->body.pos.y, unit->body.pos.z, &i, &j, &k);
  return BlockMap.visible[i][k] ? 1 : 0;
}

void UnitWeaponPointsUpdate(UnitDataRecord* unit) {
  if (unit->state == UNIT_FREE) return;
  if (unit->model < 0 || !UnitIsVisible(unit) || !OnScreen(unit)) {
    WeaponPointsAtBody(unit);
    return;
  }
  const int frame = PoseSet(unit);
  WeaponPointsRead(unit);
  PoseClear(unit, frame);
}

void UnitDraw(UnitDataRecord* u) { DrawUnit(u, false); }

void UnitDrawAll() {
  // A battle shows a hundred tanks and eight hundred squads of a score of
  // models: they are kept with their poses and drawn together, each list of
  // a model once for all its copies, then the shadows under them.
  for (UnitDataRecord& u : UnitData) {
    if (u.state == UNIT_FREE) continue;
    if (!UnitIsVisible(&u)) {
      WeaponPointsAtBody(&u);
      continue;
    }
    DrawUnit(&u, true);
    InfantryKeepAll(&u);
  }
  ModelInstancedFlush();
  BattleDrawPartMark(DRAW_PART_SHADOWS);
  ModelBatchFlush();  // the shadows
}

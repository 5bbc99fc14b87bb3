// Mouse picking: a ray from the mouse into the world, walked in steps of
// about 80 units, finds the first unit, object, fort or patch of ground it
// meets; the battle loop's clicks and the command screens act on it. Enemy
// and neutral things hidden by the fog of war cannot be pointed at; forts
// always can.

#include "battle/mission/pointed_thing.h"

#include "battle/core/battle_hooks.h"
#include "battle/core/battle_state.h"
#include "battle/driver/battle_camera.h"
#include "battle/effects/effect.h"
#include "battle/forts/battle_object.h"
#include "battle/forts/fort.h"
#include "battle/mission/battle_clock.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "model/model.h"
#include "shell/bgm_sound.h"
#include "shell/input_action.h"
#include "shell/math_util.h"

PointedThingRecord PointedThing;

namespace {

constexpr int kRaySteps = 100;
constexpr float kRayDepth = 0.8f;  // the step: near plane to this depth
constexpr float kReach = 50.0f;    // added to a thing's half sizes
constexpr float kGroundLift = 150.0f;
constexpr float kFortHalfXZ = 300.0f, kFortHalfY = 200.0f;
constexpr float kPi = 3.141592f;

// What may be pointed at this frame.
struct Switches {
  bool units = true, forts = true, objects = true;
  bool bareObjects = true;  // objects without durability (scenery)
};

// The record as the frame found it, for the sounds.
struct Before {
  int kind, unit, object;
};

bool VisibleColumn(int i, int k) { return BlockMap.visible[i][k] != 0; }

bool VisibleAt(const Vec3& p) {
  int i, k;
  BlockWorldToCell(p.x, p.y, p.z, &i, nullptr, &k);
  return VisibleColumn(i, k);
}

bool Near(const Vec3& thing, const Vec3& half, const Vec3& p, float reachY) {
  return AbsValue(thing.x - p.x) < half.x + kReach && AbsValue(thing.y - p.y) < half.y + reachY &&
         AbsValue(thing.z - p.z) < half.z + kReach;
}

// The clamped lookups of the terrain answer for the nearest edge cell, so a
// point beyond the map's edges or above its top would meet phantom ground.
bool InsideMap(const Vec3& p) {
  return p.x >= 0.0f && p.x < (BlockMap.maxX + 1) * MAP_CELL_X && p.z >= 0.0f &&
         p.z < (BlockMap.maxZ + 1) * MAP_CELL_Z && p.y < (BlockMap.maxY + 1) * MAP_CELL_Y;
}

// The first live unit near p. Near the ray point itself a hidden unit is
// judged by its own column; on the ground, by the column under the mouse.
int FindUnit(const Vec3& p, float reachY, const int* column) {
  for (int u = 0; u < UNIT_COUNT; u++) {
    const UnitDataRecord& unit = UnitData[u];
    if (unit.state <= 0 || !Near(unit.body.pos, unit.body.half, p, reachY)) continue;
    if (unit.side != 1 &&
        !(column ? VisibleColumn(column[0], column[1]) : VisibleAt(unit.body.pos)))
      continue;
    return u;
  }
  return -1;
}

int FindObject(const Vec3& p, float reachY, const int* column, const Switches& on) {
  for (int o = 0; o < OBJECT_COUNT; o++) {
    const ObjectRecord& object = ObjectTable[o];
    if (object.state <= 0 || object.active != 1) continue;
    if (!on.bareObjects && !(object.hpMax >= 1.0f)) continue;
    if (!Near(object.pos, object.half, p, reachY)) continue;
    if (object.side != 1 && !(column ? VisibleColumn(column[0], column[1]) : VisibleAt(object.pos)))
      continue;
    return o;
  }
  return -1;
}

int FindFort(const Vec3& q) {
  for (int f = 0; f < FORT_COUNT; f++) {
    const FortRecord& fort = FortTable[f];
    if (fort.inUse == 0) continue;
    if (AbsValue(fort.pos.x - q.x) < kFortHalfXZ && AbsValue(fort.pos.y - q.y) < kFortHalfY &&
        AbsValue(fort.pos.z - q.z) < kFortHalfXZ)
      return f;
  }
  return -1;
}

void GroundCellOf(const Vec3& p, int* i, int* j, int* k) {
  PointedThingRecord& pt = PointedThing;
  BlockGroundCell(p.x, p.y, p.z, i, j, k);
  pt.cellX = *i, pt.cellY = *j, pt.cellZ = *k;
}

void PickUnit(int u, const Before& before) {
  PointedThingRecord& pt = PointedThing;
  if (!(before.kind == POINTED_UNIT && before.unit == u)) SSEPlay(SSE_CURSOR);
  pt.kind = POINTED_UNIT;
  pt.unit = u;
  pt.side = UnitData[u].side;
  pt.marker = UnitData[u].body.pos;
}

void PickObject(int o, const Before& before) {
  PointedThingRecord& pt = PointedThing;
  if (!(before.kind == POINTED_OBJECT && before.object == o)) SSEPlay(SSE_CURSOR);
  pt.kind = POINTED_OBJECT;
  pt.object = o;
  pt.side = ObjectTable[o].side;
  pt.marker = ObjectTable[o].pos;
}

void PickFort(int f, const Before& before) {
  PointedThingRecord& pt = PointedThing;
  // Moving from one fort to the next is silent.
  if (before.kind != POINTED_FORT) SSEPlay(SSE_CURSOR);
  pt.kind = POINTED_FORT;
  pt.fort = f;
  pt.side = FortTable[f].side;
  pt.marker = FortTable[f].pos;
}

void EaseMarker(float x, float y, float z) {
  Vec3& m = PointedThing.marker;
  m.x = ApproachRateMin(m.x, x, 0.2f, 1.0f);
  m.y = ApproachRateMin(m.y, y, 0.2f, 1.0f);
  m.z = ApproachRateMin(m.z, z, 0.2f, 1.0f);
}

// One step of the ray; true when it found its thing.
bool RayStep(const Vec3& p, const Switches& on, const Before& before, int mode) {
  PointedThingRecord& pt = PointedThing;
  int i, j, k;
  if (on.units) {
    const int u = FindUnit(p, kReach, nullptr);
    if (u >= 0) {
      const Vec3& at = UnitData[u].body.pos;
      GroundCellOf(at, &i, &j, &k);
      PickUnit(u, before);
      return true;
    }
  }
  if (on.objects) {
    const int o = FindObject(p, kReach, nullptr, on);
    if (o >= 0) {
      const Vec3& at = ObjectTable[o].pos;
      GroundCellOf(at, &i, &j, &k);
      PickObject(o, before);
      return true;
    }
  }
  if (InsideMap(p) && BlockIsSolid(p.x, p.y, p.z) > 0) {
    if (mode == MODE_EDITOR) {
      BlockWorldToCell(p.x, p.y, p.z, &i, &j, &k);
      pt.cellX = i, pt.cellY = j, pt.cellZ = k;
    } else {
      GroundCellOf(p, &i, &j, &k);
    }
    const int column[2] = {i, k};
    const Vec3 q{p.x, BlockGroundHeight(p.x, p.y, p.z) + kGroundLift, p.z};
    if (on.units) {
      const int u = FindUnit(q, kGroundLift, column);
      if (u >= 0) {
        PickUnit(u, before);
        return true;
      }
    }
    if (on.forts) {
      const int f = FindFort(q);
      if (f >= 0) {
        PickFort(f, before);
        return true;
      }
    }
    if (on.objects) {
      const int o = FindObject(q, kGroundLift, column, on);
      if (o >= 0) {
        PickObject(o, before);
        return true;
      }
    }
    pt.kind = POINTED_GROUND;
    EaseMarker(q.x, q.y, q.z);
    return true;
  }
  if (p.y <= 0.0f) {
    // Below the floor beyond the terrain: ground for now, but a later step
    // may still meet something.
    pt.kind = POINTED_GROUND;
    BlockWorldToCell(p.x, p.y, p.z, &i, &j, &k);
    pt.cellX = i, pt.cellY = j, pt.cellZ = k;
    EaseMarker(p.x, kGroundLift, p.z);
  }
  return false;
}

int FrameMod100() {
  const int r = BattleState.frame % 100;
  return r < 0 ? r + 100 : r;
}

void MarkerDraw(int model, int image, ColorF emissive, const Matrix& m) {
  if (model == -1) return;
  const ColorF black{0, 0, 0, 1};
  ModelTextureSetGraph(model, 0, image, 1);
  ModelSetDepthTest(model, 1);
  ModelSetDepthWrite(model, 0);
  ModelMaterialSetBlendMode(model, 0, 1);
  ModelMaterialSetBlendParam(model, 0, 255);
  ModelMaterialSetSpecular(model, 0, black);
  ModelMaterialSetDiffuse(model, 0, black);
  ModelMaterialSetAmbient(model, 0, black);
  ModelMaterialSetEmissive(model, 0, emissive);
  ModelSetMatrix(model, m);
  ModelDraw(model);
}

ColorF SideColour(int side, float v) {
  switch (side) {
    case 1: return ColorF{v, v, 1, 1};
    case 2: return ColorF{1, v, v, 1};
    case 3: return ColorF{v, 1, v, 1};
    default: return ColorF{1, 1, 1, 1};
  }
}

// The ring over a unit, fort or object: flat on the ground, or standing
// toward the camera in direct control.
void RingDraw(const Vec3& at, float scale, float spin, float v) {
  const PointedThingRecord& pt = PointedThing;
  Matrix m = MatrixScale(scale, scale, scale);
  m = MatrixMultiply(m, MatrixRotateZ(spin));
  if (BattleState.mode == MODE_OPERATION) {
    m = MatrixMultiply(m, MatrixRotateY(CameraActive()->yaw));
  } else {
    m = MatrixMultiply(m, MatrixRotateX(1.570796f));
  }
  m = MatrixMultiply(m, MatrixTranslate(at.x, at.y, at.z));
  MarkerDraw(EffectBase.models[0], BattleDispImages[0], SideColour(pt.side, v), m);
}

}  // namespace

void PointedClear() {
  PointedThingRecord& pt = PointedThing;
  pt.kind = pt.unit = pt.fort = pt.object = pt.side = 0;
  pt.marker = Vec3{0, 0, 0};
  pt.cellX = pt.cellY = pt.cellZ = 0;
}

void PointedUpdate() {
  PointedThingRecord& pt = PointedThing;
  const Before before{pt.kind, pt.unit, pt.object};
  if (BattleHooks.panelHover()) {
    pt.kind = POINTED_NOTHING;
    return;
  }
  Switches on;
  const int mode = BattleState.mode;
  switch (mode) {
    case MODE_COMMAND:
    case MODE_OPERATION:
    case MODE_STATUS:
    case MODE_FORT_COMMAND:
      // The screen keeps the thing it opened for.
      return;
    case MODE_FREE:
    case MODE_TARGET:
    case MODE_SPECIAL_TARGET:
    case MODE_BUILD_SITE:
    case MODE_EDITOR:
      if (BattleClock.hoveredSpeed >= 0 || InputState(ACTION_MODIFIER) != 0) {
        pt.kind = POINTED_NOTHING;
        return;
      }
      if (mode == MODE_FREE || mode == MODE_TARGET) on.bareObjects = false;
      if (mode == MODE_BUILD_SITE) on.units = on.forts = on.objects = false;
      break;
    case MODE_ORGANIZE:
    case MODE_MAP: break;
    default: pt.kind = POINTED_NOTHING; return;
  }
  const float mx = static_cast<float>(MouseState.x), my = static_cast<float>(MouseState.y);
  const Vec3 p0 = ScreenToWorld(mx, my, 0.0f);
  const Vec3 p1 = ScreenToWorld(mx, my, kRayDepth);
  const Vec3 step{p1.x - p0.x, p1.y - p0.y, p1.z - p0.z};
  Vec3 p = p0;
  for (int n = 0; n < kRaySteps; n++) {
    p = Vec3{p.x + step.x, p.y + step.y, p.z + step.z};
    if (RayStep(p, on, before, mode)) return;
  }
}

void PointedDraw() {
  const int mode = BattleState.mode;
  if (mode == MODE_CUT_IN || mode == MODE_MODAL) return;
  const PointedThingRecord& pt = PointedThing;
  const int t = 100 - FrameMod100();
  const float v = t * 0.01f;
  const float spin = t * 0.02f * kPi;
  const bool close = mode == MODE_OPERATION;
  const Vec3& at = pt.marker;
  LightingSet(1);
  switch (pt.kind) {
    case POINTED_GROUND: {
      Matrix m = MatrixScale(0.3f, 0.5f, 0.3f);
      m = MatrixMultiply(m, MatrixRotateY(spin));
      m = MatrixMultiply(m, MatrixRotateX(kPi));
      m = MatrixMultiply(m, MatrixTranslate(at.x, at.y, at.z));
      MarkerDraw(EffectBase.models[6], EffectBase.images[9], ColorF{v, 1, 1, 1}, m);
      ShadowDraw(at.x, at.y, at.z, 0.5f);
      ModelBatchFlush();
      break;
    }
    case POINTED_UNIT:
    case POINTED_OBJECT: RingDraw(at, close ? 1.5f : 2.0f, spin, v); break;
    case POINTED_FORT:
      RingDraw(Vec3{at.x, at.y + 100.0f, at.z}, close ? 3.0f : 5.0f, spin, v);
      break;
    default: break;
  }
}

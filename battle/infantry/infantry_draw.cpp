// Squads on screen: shadows, the models with their fade, glow and turn, the
// muzzle point read back from the model, and the HP bars.

#include "battle/driver/battle_camera.h"
#include "battle/driver/battle_markers.h"
#include "battle/effects/effect.h"
#include "battle/infantry/infantry.h"
#include "battle/mission/pointed_thing.h"
#include "battle/units/unit.h"
#include "model/model.h"
#include "platform/draw3d.h"
#include "platform/graphics.h"
#include "shell/math_util.h"

namespace {

constexpr float kPi = 3.141592f;
constexpr const char* kMuzzleJoint = "weapon_3_Joint";

const UnitDataRecord* OwnerOf(const InfantryData* squad) {
  if (squad->owner < 0 || squad->owner >= UNIT_COUNT) return nullptr;
  return &UnitData[squad->owner];
}

int OwnerSide(const InfantryData* squad) {
  const UnitDataRecord* unit = OwnerOf(squad);
  return unit ? unit->side : 0;
}

// A squad off screen is not drawn; its flashes start from its body.
bool OnScreen(InfantryData* squad) {
  const Vec3 p = squad->body.pos;
  if (WorldPosOnScreen(p.x, p.y, p.z, 50, 50) != 0) return true;
  squad->muzzle = p;
  return false;
}

void DrawShadow(const InfantryData* squad) {
  const Vec3 p = squad->body.pos;
  ShadowDraw(p.x, p.y, p.z, 0.15f);
}

// The instance's fade, glow and placement for this draw.
void PrepareModel(InfantryData* squad) {
  const int model = squad->model;
  if (squad->state == SQUAD_DEAD)
    ModelSetOpacity(model, Approach(ModelGetOpacity(model), 0.0f, 0.02f));
  ColorF glow{0, 0, 0, 1};
  if (squad->repairGlow > 0) {
    glow = ColorF{0, static_cast<float>(squad->repairGlow) * 0.01f, 0, 1};
    squad->repairGlow -= 1;
  } else if (PointedThing.kind == POINTED_UNIT && PointedThing.unit == squad->owner) {
    const int side = OwnerSide(squad);
    PulseColorF(&glow, side == 1 ? 9 : side == 2 ? 10 : 11);
  }
  ModelSetEmissiveScale(model, glow);
  const Vec3 s = squad->scale, o = squad->drawOffset, p = squad->body.pos;
  Matrix m = MatrixMultiply(MatrixScale(s.x, s.y, s.z), MatrixTranslate(o.x, o.y, o.z));
  m = MatrixMultiply(m, MatrixRotateY(squad->yaw + kPi));
  m = MatrixMultiply(m, MatrixTranslate(p.x, p.y, p.z));
  ModelSetMatrix(model, m);
}

// After the draw: where its flashes start.
void ReadMuzzle(InfantryData* squad) {
  squad->muzzle = squad->model == -1 ? squad->body.pos : MFGetPos(squad->model, kMuzzleJoint);
}

// Screen coordinates of points far off to the side stay within int.
int ScreenInt(float v) { return static_cast<int>(ClampValue(-100000.0f, v, 100000.0f)); }

unsigned int SideColour(int side) {
  switch (side) {
    case 1: return ColorToScreen(0, 255, 255);
    case 2: return ColorToScreen(255, 0, 160);
    case 3: return ColorToScreen(160, 255, 0);
    default: return ColorToScreen(255, 255, 255);
  }
}

}  // namespace

void InfantryDraw(InfantryData* squad) {
  if (!squad || squad->state == SQUAD_FREE || !OnScreen(squad)) return;
  DrawShadow(squad);
  if (squad->model != -1) {
    LightingSet(1);
    PrepareModel(squad);
    ModelDraw(squad->model);
  }
  ReadMuzzle(squad);
}

namespace {

// The unit's squads; `keep`: their models are kept for the instanced draw
// (ModelInstancedFlush), else drawn at once as one group.
void DrawSquads(UnitDataRecord* unit, bool keep) {
  if (!unit) return;
  bool shown[UNIT_SQUADS];
  for (int i = 0; i < UNIT_SQUADS; i++) {
    InfantryData* squad = &unit->infantry[i];
    shown[i] = squad->state != SQUAD_FREE && OnScreen(squad);
    if (shown[i]) DrawShadow(squad);
  }
  // The models after all the shadows, drawn as one group: squads of one
  // model share each mesh's states instead of setting them one by one.
  int models[UNIT_SQUADS];
  int n = 0;
  for (int i = 0; i < UNIT_SQUADS; i++) {
    InfantryData* squad = &unit->infantry[i];
    if (!shown[i] || squad->model == -1) continue;
    PrepareModel(squad);
    models[n++] = squad->model;
  }
  if (n > 0) {
    LightingSet(1);
    if (keep) {
      for (int i = 0; i < n; i++) ModelDrawInstanced(models[i]);
    } else {
      ModelDrawGroup(models, n);
    }
  }
  for (int i = 0; i < UNIT_SQUADS; i++) {
    if (shown[i]) ReadMuzzle(&unit->infantry[i]);
  }
}

}  // namespace

void InfantryDrawAll(UnitDataRecord* unit) { DrawSquads(unit, false); }
void InfantryKeepAll(UnitDataRecord* unit) { DrawSquads(unit, true); }

void InfantryDisp(InfantryData* squad) {
  if (!squad || squad->state == SQUAD_FREE) return;
  const Vec3 p = squad->body.pos;
  if (WorldPosOnScreen(p.x, p.y, p.z, 120, 120) == 0) return;
  const Vec3 at = WorldToScreen(p.x, p.y + squad->body.half.y + 20.0f, p.z);
  const int x = ScreenInt(at.x) - 10, y = ScreenInt(at.y) - 20;
  DrawSetBlend(BLEND_NONE, 255);
  DrawSetTint(255, 255, 255);
  if (squad->hp > 0.0f && squad->hpMax >= 1.0f) {
    const int w = static_cast<int>(ClampValue(0.0f, squad->hp * 20.0f / squad->hpMax, 20.0f));
    BoxDraw(x + w, y, x + 20, y + 2, ColorToScreen(0, 0, 0), 1);
    BoxDraw(x, y, x + w, y + 2, SideColour(OwnerSide(squad)), 1);
    if (squad->hitFlash > 0) LineDraw(x, y, x + 20, y, ColorToScreen(255, 255, 255));
  }
  if (squad->hitFlash > 0) squad->hitFlash -= 1;
  if (squad->hitFlash < 0) squad->hitFlash += 1;
}

void InfantryDispAll(UnitDataRecord* unit) {
  if (!unit) return;
  for (InfantryData& squad : unit->infantry) InfantryDisp(&squad);
}

// Objects on screen: the models (black while a site, green after a repair)
// of the objects the player may see, and their durability or build bars.

#include "battle/core/battle_state.h"
#include "battle/driver/battle_camera.h"
#include "battle/forts/battle_object.h"
#include "battle/terrain/block_map.h"
#include "model/model.h"
#include "platform/draw3d.h"
#include "platform/graphics.h"
#include "shell/math_util.h"

namespace {

// Index into BattleDispImages of the plate drawn behind each object's bar.
constexpr int kLabelImage = 37;  // BattleDispImages: the label's plate
constexpr ColorF kWhite{1, 1, 1, 1};
constexpr ColorF kBlack{0, 0, 0, 1};

// Turns a world coordinate into a fog column at 200 units a column, clamped to 0..highest, with
// highest itself held under MAP_SIZE_X; for example v = 1050 gives 5.25, truncated to column 5,
// and any negative v gives 0.
int ColumnOf(float v, int32_t highest) {
  const int top = highest < 0 ? 0 : (highest >= MAP_SIZE_X ? MAP_SIZE_X - 1 : highest);
  return static_cast<int>(ClampValue(0.0f, v * 0.005f, static_cast<float>(top)));
}

// The player sees his own objects, and the others where the fog is lifted.
bool Seen(const ObjectRecord& o) {
  if (o.side == 1) return true;
  return BlockMap.visible[ColumnOf(o.pos.x, BlockMap.maxX)][ColumnOf(o.pos.z, BlockMap.maxZ)] != 0;
}

bool OnScreen(const ObjectRecord& o) {
  return o.state > 0 && WorldPosOnScreen(o.pos.x, o.pos.y, o.pos.z, 120.0f, 120.0f);
}

// A site (inactive) always gets a yellow bar whatever its side; sides 1 to 3 get their own colours
// and any other side white.
unsigned int BarColour(const ObjectRecord& o) {
  if (!o.active) return ColorToScreen(255, 255, 0);
  switch (o.side) {
    case 1: return ColorToScreen(0, 255, 255);
    case 2: return ColorToScreen(255, 0, 160);
    case 3: return ColorToScreen(160, 255, 0);
    default: return ColorToScreen(255, 255, 255);
  }
}

void ObjectDrawOne(ObjectRecord& o) {
  if (!OnScreen(o)) return;
  LightingSet(1);
  // Green glow scaled by repairGlow: 100 gives full green, and it fades by one per frame the
  // object is drawn, so it does not count down while the object is off screen.
  if (o.repairGlow >= 1) {
    ModelSetEmissiveScale(o.model,
                          ColorF{0.0f, static_cast<float>(o.repairGlow) * 0.01f, 0.0f, 1.0f});
    ModelSetDiffuseScale(o.model, kWhite);
    ModelSetAmbientScale(o.model, kBlack);
    o.repairGlow--;
  } else {
    ModelSetEmissiveScale(o.model, kBlack);
    // A site stands black until it is built.
    ModelSetDiffuseScale(o.model, o.active ? kWhite : kBlack);
    ModelSetAmbientScale(o.model, o.active ? kWhite : kBlack);
  }
  // Offset is applied before the turn so it rotates with the object; the extra pi turns the model
  // to face dir.
  Matrix m = MatrixMultiply(MatrixScale(o.scale.x, o.scale.y, o.scale.z),
                            MatrixTranslate(o.offset.x, o.offset.y, o.offset.z));
  m = MatrixMultiply(m, MatrixRotateY(o.dir + 3.141592f));
  m = MatrixMultiply(m, MatrixTranslate(o.pos.x, o.pos.y, o.pos.z));
  ModelSetMatrix(o.model, m);
  ModelDraw(o.model);
}

// Clamped to 0..1; a zero whole gives NaN or infinity, and NaN fails both tests and falls to 0.
float Share(float value, float whole) {
  const float s = value / whole;
  return s > 0.0f ? (s < 1.0f ? s : 1.0f) : 0.0f;
}

void ObjectLabelDrawOne(const ObjectRecord& o) {
  if (!OnScreen(o)) return;
  const Vec3 s = WorldToScreen(o.pos.x, o.pos.y + o.half.y + 100.0f, o.pos.z);
  const int sx = static_cast<int>(s.x), sy = static_cast<int>(s.y);
  DrawSetBlend(BLEND_NONE, 255);
  DrawSetTint(255, 255, 255);
  // Objects with hpMax below 1 (or NaN) get neither plate nor bar; those with buildTime below 1
  // get the plate only.
  if (!(o.hpMax >= 1.0f)) return;
  ImageDraw(sx - 45, sy - 14, BattleDispImages[kLabelImage], 1);
  if (!(o.buildTime >= 1.0f)) return;
  const float share = o.active ? Share(o.hp, o.hpMax) : Share(o.buildProgress, o.buildTime);
  // 40-pixel bar centred on sx; for example hp 30 of 120 gives share 0.25, so fill is 10 pixels.
  const int x = sx - 20, y = sy, fill = static_cast<int>(40.0f * share);
  BoxDraw(x, y, x + fill, y + 4, BarColour(o), 1);
  BoxDraw(x + fill, y, x + 40, y + 4, ColorToScreen(0, 0, 0), 1);
  if (o.hitFlash > 0) BoxDraw(x, y, x + 40, y + 4, ColorToScreen(255, 255, 255), 1);
}

}  // namespace

void ObjectDraw() {
  for (ObjectRecord& o : ObjectTable) {
    if (Seen(o)) ObjectDrawOne(o);
  }
}

// Labels are skipped in cut-in and modal modes, yet hitFlash counts down on every call, seen or
// not, so a flash lasts that many label passes.
void ObjectLabelDraw() {
  const int mode = BattleState.mode;
  if (mode != MODE_CUT_IN && mode != MODE_MODAL) {
    for (const ObjectRecord& o : ObjectTable) {
      if (Seen(o)) ObjectLabelDrawOne(o);
    }
  }
  for (ObjectRecord& o : ObjectTable) {
    if (o.hitFlash > 0) o.hitFlash--;
  }
}

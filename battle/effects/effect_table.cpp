// The effect table: 501 rows stored through the presets, stepped at game
// speed in every battle mode, and the effect images and models the battle
// loads once.

#include <cstdio>

#include "battle/driver/battle_frame.h"
#include "battle/effects/effect.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "model/model.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "shell/error_log.h"
#include "shell/math_util.h"

EffectBaseRecord EffectBase;
EffectDataRecord EffectData[EFFECT_COUNT];
int32_t EffectCursor = -1;

namespace {

// The whole part of a float as an int, kept inside the int's range.
int32_t WholePart(float v) {
  if (!(v > -2.0e9f)) return v != v ? 0 : -2000000000;
  if (v > 2.0e9f) return 2000000000;
  return static_cast<int32_t>(v);
}

void Add(Vec3* a, Vec3 b) {
  a->x += b.x;
  a->y += b.y;
  a->z += b.z;
}

bool Bounces(int type) { return type == 301 || type == 901 || type == 1101 || type == 1201; }
bool Follows(int type) { return type == 401 || type == 501 || type == 601 || type == 1001; }

// The unit a following or circling row is tied to: its record, or null when
// the row ties to none; *gone is set when the unit's row is free.
const UnitDataRecord* TiedUnit(const EffectDataRecord& e, bool* gone) {
  *gone = false;
  if (e.unit < 0 || e.unit >= UNIT_COUNT) return nullptr;
  const UnitDataRecord& u = UnitData[e.unit];
  if (u.state <= 0) {
    *gone = true;
    return nullptr;
  }
  return &u;
}

}  // namespace

void EffectInit() {
  for (int32_t& h : EffectBase.images) h = -1;
  for (int32_t& h : EffectBase.models) h = -1;
  EffectBase.loaded = 0;
  for (EffectDataRecord& e : EffectData) EffectClear(&e);
  EffectCursor = -1;
}

int EffectBaseLoad() {
  if (EffectBase.loaded) {
    ErrorReport("EffectBaseLoad すでにロードされている");
    return 0;
  }
  char path[64];
  // A missing picture or model never stops a battle: its slot stays -1 and
  // the effects that use it draw without it.
  for (int i = 0; i < EFFECT_IMAGES; i++) {
    std::snprintf(path, sizeof path, "battle\\effect\\graph\\%04d.bmp", i);
    EffectBase.images[i] = ImageLoad(path, 0);
    if (EffectBase.images[i] == -1) ErrorReportFormat("EffectBaseLoad ロード失敗 %s", path);
  }
  for (int i = 0; i < EFFECT_MODELS; i++) {
    std::snprintf(path, sizeof path, "battle\\effect\\model\\%04d.mv1", i);
    EffectBase.models[i] = ModelFileLoad(path);
    if (EffectBase.models[i] == -1) ErrorReportFormat("EffectBaseLoad ロード失敗 %s", path);
  }
  EffectBase.loaded = 1;
  return 1;
}

int EffectBaseDelete() {
  if (!EffectBase.loaded) {
    ErrorReport("EffectBaseDelete ロードされていない");
    return 0;
  }
  for (int32_t h : EffectBase.images) {
    if (h != -1) ImageDelete(h);
  }
  for (int32_t h : EffectBase.models) {
    if (h != -1) ModelDelete(h);
  }
  EffectInit();
  return 1;
}

void EffectClear(EffectDataRecord* t) {
  *t = EffectDataRecord{};
  t->life = 0;
  t->lifeTotal = 30;
  t->type = 0;
  t->scale = Vec3{1, 1, 1};
  t->alpha = 0;
  t->alphaMax = 255;
  t->fadeIn = 10;
  t->fadeOut = 10;
  t->color = ColorF{1, 1, 1, 1};
  t->color2 = ColorF{0, 0, 0, 1};
  t->unit = -1;
}

int EffectSet(const EffectDataRecord* t) {
  EffectCursor = WrapNext(EffectCursor, EFFECT_COUNT - 1);
  if (EffectData[EffectCursor].life != 0) {
    int free = -1;
    for (int i = 0; i < EFFECT_COUNT && free < 0; i++) {
      if (EffectData[i].life == 0) free = i;
    }
    if (free >= 0) {
      EffectCursor = free;
    } else {
      // Full: the newest effect takes the place of the row after the last
      // one stored, so a stream of effects overwrites the rows in turn.
      ErrorReport("EffectSet エフェクト数オーバー");
    }
  }
  EffectDataRecord& e = EffectData[EffectCursor];
  e = *t;
  e.lifeTotal = e.life;
  e.alphaMax = e.alpha;
  if (e.fadeIn > 0) e.alpha = 0;
  if (e.fadeIn + e.fadeOut > static_cast<float>(e.life))
    e.life = WholePart(e.fadeIn + e.fadeOut + 5);
  return EffectCursor;
}

void EffectBounce(EffectDataRecord* e, int hitX, int hitY, int hitZ) {
  if (hitX) e->vel.x = -e->vel.x * 0.8f;
  if (hitY) {
    // A piece at rest on the ground keeps hopping until its life ends.
    e->vel.y = AbsValue(e->vel.y) > 5 ? -e->vel.y * 0.8f : 5.0f;
    e->vel.x *= 0.8f;
    e->vel.z *= 0.8f;
  }
  if (hitZ) e->vel.z = -e->vel.z * 0.8f;
  if ((hitX || hitY || hitZ) && (e->type == 901 || e->type == 1101)) {
    const int axis = RandomUpTo(2);
    const float spin = RandSpread(0.6283184f);
    e->rotVel = Vec3{axis == 0 ? spin : 0.0f, axis == 1 ? spin : 0.0f, axis == 2 ? spin : 0.0f};
    e->vel.x += RandSpread(1.0f);
    e->vel.z += RandSpread(1.0f);
  }
}

void EffectUpdate(int row) {
  if (row < 0 || row >= EFFECT_COUNT) return;
  EffectDataRecord& e = EffectData[row];
  if (e.life == 0) return;
  if (Bounces(e.type)) {
    const Vec3 p = e.pos, v = e.vel;
    EffectBounce(&e, BlockIsSolid(p.x + v.x, p.y, p.z) > 0, BlockIsSolid(p.x, p.y + v.y, p.z) > 0,
                 BlockIsSolid(p.x, p.y, p.z + v.z) > 0);
  }
  if (e.type == 301) {
    float yaw = 0, pitch = 0, distance = 0;
    VectorToAngle(0, 0, 0, e.vel.x, e.vel.y, e.vel.z, &yaw, &pitch, &distance);
    e.rot = Vec3{pitch, yaw, 0};
  }
  if (Follows(e.type) || e.type == 1401) {
    bool gone = false;
    const UnitDataRecord* u = TiedUnit(e, &gone);
    if (gone) {
      e.life = 0;
      return;
    }
    if (u != nullptr && e.type == 1401) {
      Vec3 around;
      AngleToVector(&around, e.rot.x, e.rot.y, 3 * u->body.half.y);
      e.pos = u->body.pos;
      Add(&e.pos, around);
    } else if (u != nullptr) {
      e.pos = u->body.pos;
    }
  }
  Add(&e.vel, e.acc);
  Add(&e.pos, e.vel);
  Add(&e.scaleVel, e.scaleAcc);
  Add(&e.scale, e.scaleVel);
  Add(&e.rotVel, e.rotAcc);
  Add(&e.rot, e.rotVel);
  if (e.fadeIn > 0 && static_cast<float>(e.life) >= static_cast<float>(e.lifeTotal) - e.fadeIn) {
    e.alpha = Approach(e.alpha, e.alphaMax, e.alphaMax / e.fadeIn);
  }
  if (e.fadeOut > 0 && static_cast<float>(e.life) <= e.fadeOut) {
    e.alpha = Approach(e.alpha, 0, e.alphaMax / e.fadeOut);
  }
  e.life = WholePart(Approach(static_cast<float>(e.life), 0, 1));
}

void EffectUpdateAll() {
  const int steps = BattlePassRepeat(PASS_EFFECT);
  for (int s = 0; s < steps; s++) {
    for (int row = 0; row < EFFECT_COUNT; row++) EffectUpdate(row);
  }
}

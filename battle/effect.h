// The effect table: 501 visual effects (puffs, flashes, sparks, debris,
// rings, rays ...), each drawn with an effect image on an effect model by
// its type; fire-and-forget, stored only through the presets. And the
// ground shadows.
#pragma once

#include <cstdint>

#include "platform/draw3d.h"
#include "platform/graphics.h"

constexpr int EFFECT_COUNT = 501;
constexpr int EFFECT_IMAGES = 13;   // battle\effect\graph\NNNN.bmp
constexpr int EFFECT_MODELS = 10;   // battle\effect\model\NNNN.mv1

struct EffectBaseRecord {
  int32_t images[EFFECT_IMAGES];
  int32_t models[EFFECT_MODELS];
  uint8_t loaded;
};

struct EffectDataRecord {
  int32_t life;       // steps left; 0 = free
  int32_t lifeTotal;  // the life given when stored
  int32_t type;       // type code: image, model, blend, orientation, motion
  Vec3 pos, vel, acc;
  Vec3 scale, scaleVel, scaleAcc;
  Vec3 rot, rotVel, rotAcc;
  float alpha;        // 0..255; in a template the peak
  float alphaMax;     // the peak, from the template's alpha
  float fadeIn;       // frames, 0 none
  float fadeOut;      // frames, 0 none
  ColorF color;       // emissive colour of the model, colour of a ray
  ColorF color2;      // specular colour of the model
  int32_t unit;       // UnitData row followed or circled, -1 none
};

extern EffectBaseRecord EffectBase;
extern EffectDataRecord EffectData[EFFECT_COUNT];
extern int32_t EffectCursor;

void EffectInit();
int EffectBaseLoad();
int EffectBaseDelete();
void EffectClear(EffectDataRecord* templ);
int EffectSet(const EffectDataRecord* templ);
void EffectUpdateAll();
void EffectUpdate(int row);
void EffectDrawAll();
void EffectDraw(int row);
void EffectDrawRay(int row);
void ShadowDraw(float x, float y, float z, float size);
void ShadowDrawColor(float x, float y, float z, float size, int blendMode, int blendParam, ColorF colour);

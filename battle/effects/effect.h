// The effect table: 501 visual effects (puffs, flashes, sparks, debris,
// rings, rays ...), each drawn with an effect image on an effect model by
// its type; fire-and-forget, stored only through the presets. And the
// ground shadows.
#pragma once

#include <cstdint>

#include "platform/draw3d.h"
#include "platform/graphics.h"

constexpr int EFFECT_COUNT = 501;
constexpr int EFFECT_IMAGES = 13;  // battle\effect\graph\NNNN.bmp
constexpr int EFFECT_MODELS = 10;  // battle\effect\model\NNNN.mv1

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
  float alpha;     // 0..255; in a template the peak
  float alphaMax;  // the peak, from the template's alpha
  float fadeIn;    // frames, 0 none
  float fadeOut;   // frames, 0 none
  ColorF color;    // emissive colour of the model, colour of a ray
  ColorF color2;   // specular colour of the model
  int32_t unit;    // UnitData row followed or circled, -1 none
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
// Shadows are kept in the model batch; whoever draws them flushes it
// (ModelBatchFlush) before the frame is shown.
void ShadowDraw(float x, float y, float z, float size);
void ShadowDrawColor(float x, float y, float z, float size, int blendMode, int blendParam,
                     ColorF colour);

// What a type code fixes for the draw (every unknown code draws as the
// last row of the type table).
enum : int {
  EFFECT_FACE_CAMERA = 0,  // turned toward the camera
  EFFECT_UPRIGHT = 1,      // stands vertical, turns about y toward the camera
  EFFECT_OWN_ROTATION = 2,
  EFFECT_DIRECTED = 3,  // along its yaw and pitch, spun about that line
  EFFECT_DEBRIS = 4,
  EFFECT_RAY = 5,  // two wedges drawn as triangles
};
enum : int { EFFECT_OFFSET_NONE = 0, EFFECT_OFFSET_UP = 1, EFFECT_OFFSET_BACK = 2 };
struct EffectLook {
  int32_t image;  // EffectBase.images index, -1 none (rays)
  int32_t model;  // EffectBase.models index, -1 none (rays)
  int32_t blend;  // 1 alpha, 2 additive
  int32_t depthTest;
  int32_t orientation;  // EFFECT_FACE_CAMERA ...
  int32_t preOffset;    // EFFECT_OFFSET_*
};
EffectLook EffectLookOf(int type);

// The rebound of a bouncing piece that would enter a solid cell along the
// axes that hit this step (the update's first step, after the terrain was
// asked).
void EffectBounce(EffectDataRecord* effect, int hitX, int hitY, int hitZ);

// Rain and snow: 101 drops that fall around the camera and are thrown up
// again one by one as they pass below the ground.

#include "battle/core/battle_state.h"
#include "battle/driver/battle_camera.h"
#include "battle/effects/effect.h"
#include "battle/mission/battle_clock.h"
#include "model/model.h"
#include "platform/random.h"
#include "shell/math_util.h"

namespace {

constexpr float kRainFall = 60.0f;
constexpr float kSnowFall = 20.0f;
constexpr float kDropAbove = 500.0f;  // over the eye
constexpr int kDropReach = 5000;
constexpr float kDropYawSpread = 1.2566369f;
constexpr float kDropPitchSpread = 0.3141592f;

enum : int { DISP_RAIN = 32, DISP_SNOW = 33 };

void DropRespawn(WeatherDrop& d, int kind) {
  const int n = RandomUpTo(kDropReach);
  const float c = n * 0.0005f + 0.75f;
  d.colour = ColorF{c, c, c, 1};
  // One draw after the other: the order of the dice is part of the battle.
  const float yaw = RandSpread(kDropYawSpread);
  const float pitch = RandSpread(kDropPitchSpread) + kDropPitchSpread;
  Vec3 offset;
  AngleToVector(&offset, yaw, pitch, static_cast<float>(n));
  const Vec3 eye = CameraActive()->eye;
  d.pos = Vec3{eye.x + offset.x, eye.y + offset.y + kDropAbove, eye.z + offset.z};
  d.kind = kind;
}

}  // namespace

void WeatherUpdate() {
  const int weather = BattleClock.weather;
  if (weather != WEATHER_CLEAR && weather != WEATHER_RAIN && weather != WEATHER_SNOW) return;
  for (WeatherDrop& d : BattleClock.drops) {
    if (weather == WEATHER_CLEAR) {
      d.kind = 0;
      continue;
    }
    d.pos.y -= weather == WEATHER_RAIN ? kRainFall : kSnowFall;
    if (d.pos.y >= 0) continue;
    // Not always this drop: the cursor goes round in step with the loop.
    int& cursor = BattleClock.dropCursor;
    if (cursor < 0 || cursor >= WEATHER_DROPS) cursor = 0;
    DropRespawn(BattleClock.drops[cursor], weather);
    cursor = WrapNext(cursor, WEATHER_DROPS - 1);
  }
}

void WeatherDraw() {
  const int model = EffectBase.models[0];
  if (model == -1) return;
  const CameraSlot* cam = CameraActive();
  const ColorF black{0, 0, 0, 1};
  LightingSet(1);
  ModelSetDepthTest(model, 1);
  ModelSetDepthWrite(model, 0);
  ModelMaterialSetBlendMode(model, 0, BLEND_ALPHA);
  ModelMaterialSetBlendParam(model, 0, 255);
  ModelMaterialSetSpecular(model, 0, black);
  ModelMaterialSetDiffuse(model, 0, black);
  ModelMaterialSetAmbient(model, 0, black);
  for (const WeatherDrop& d : BattleClock.drops) {
    if (d.kind <= 0) continue;
    const bool snow = d.kind == WEATHER_SNOW;
    const int image = BattleDispImages[snow ? DISP_SNOW : DISP_RAIN];
    if (image == -1) continue;
    ModelTextureSetGraph(model, 0, image, 1);
    ModelMaterialSetEmissive(model, 0, d.colour);
    // Streaks stand upright and turn toward the camera; flakes face it.
    Matrix m = snow ? MatrixScale(0.1f, 0.1f, 0.1f) : MatrixScale(0.15f, 1.0f, 0.15f);
    m = MatrixMultiply(m, MatrixRotateZ(0));
    m = MatrixMultiply(m, MatrixRotateX(snow ? -cam->pitch : 0.0f));
    m = MatrixMultiply(m, MatrixRotateY(cam->yaw));
    m = MatrixMultiply(m, MatrixTranslate(d.pos.x, d.pos.y, d.pos.z));
    ModelSetMatrix(model, m);
    ModelDraw(model);
  }
  // The effect model is shared: give back what the other draws expect.
  ModelSetDepthWrite(model, 1);
  ModelTextureSetGraph(model, 0, -1, 0);
}

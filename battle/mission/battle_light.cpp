// The light and the sky by the time of day and the weather.

#include "battle/core/battle_state.h"
#include "battle/driver/battle_camera.h"
#include "battle/mission/battle_clock.h"
#include "platform/draw3d.h"
#include "platform/graphics.h"
#include "shell/math_util.h"

namespace {

constexpr int kSkyBands = 60;
constexpr int kSkyBandHeight = 10;

// Columns of a weather's five colours in the weather table.
int Column(int first) { return first + 5 * WeatherTableRow(); }

ColorF Colour(const double rgb[3]) {
  return ColorF{static_cast<float>(rgb[0]), static_cast<float>(rgb[1]), static_cast<float>(rgb[2]),
                1.0f};
}

// A sky component from the file, whatever it holds, as a byte.
int Byte(double v) {
  if (!(v > 0)) return 0;  // also not a number
  if (v > 255) return 255;
  return static_cast<int>(v);
}

}  // namespace

void LightUpdate() {
  Vec3 dir;
  if (BattleState.mode == MODE_EDITOR) {
    // The editor lights what the camera looks at, at any hour.
    const CameraSlot* c = CameraActive();
    AngleToVector(&dir, c->yaw, c->pitch, 1);
    LightSetDirection(dir.x, dir.y, dir.z);
    LightSetDiffuse(ColorF{1, 1, 1, 1});
    LightSetSpecular(ColorF{0.5f, 0.5f, 0.5f, 1});
    LightSetAmbient(ColorF{0.3f, 0.3f, 0.3f, 1});
    return;
  }
  float yaw = 0, pitch = 0;
  SunAngleNow(&yaw, &pitch);
  AngleToVector(&dir, yaw, pitch, 1);
  LightSetDirection(dir.x, dir.y, dir.z);
  double rgb[3];
  WeatherColourNow(Column(1), rgb);
  LightSetDiffuse(Colour(rgb));
  WeatherColourNow(Column(2), rgb);
  LightSetAmbient(Colour(rgb));
  WeatherColourNow(Column(3), rgb);
  LightSetSpecular(Colour(rgb));
}

void SkyDraw() {
  double top[3], bottom[3];
  WeatherColourNow(Column(4), top);
  WeatherColourNow(Column(5), bottom);
  DrawSetBlend(BLEND_NONE, 255);
  DrawSetTint(255, 255, 255);
  // Bands of one colour go as one box: the same pixels, and on a software
  // renderer a box's shaded blocks cost alike however tall it is.
  int from = 0;
  unsigned int colour = 0;
  for (int i = 0; i <= kSkyBands; i++) {
    unsigned int c = 0;
    if (i < kSkyBands) {
      int rgb[3];
      for (int k = 0; k < 3; k++) rgb[k] = Byte(top[k] + (bottom[k] - top[k]) * i / kSkyBands);
      c = ColorToScreen(rgb[0], rgb[1], rgb[2]);
      if (i == 0 || c == colour) {
        colour = c;
        continue;
      }
    }
    BoxDraw(0, kSkyBandHeight * from, 800, kSkyBandHeight * i, colour, 1);
    from = i;
    colour = c;
  }
}

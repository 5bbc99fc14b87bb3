// The light and the sky by the hour and the weather, and the rain and snow
// drops around the camera.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "battle/core/battle_state.h"
#include "battle/driver/battle_camera.h"
#include "battle/mission/battle_clock.h"
#include "platform/device3d.h"
#include "platform/draw3d.h"
#include "platform/draw_record.h"
#include "platform/random.h"
#include "shell/math_util.h"
#include "tests/battle/support/battle_world_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

class BattleLightTest : public BattleWorldTest {
 protected:
  void SetUp() override {
    BattleWorldTest::SetUp();
    for (auto& column : BattleClock.weatherTable)
      for (auto& hour : column)
        for (float& c : hour) c = 0;
    TimeDispLoad();  // the sun tables; the file is missing in the empty folder
    ErrorLogClear();
    LightSetEnable(1);
  }
  TempGameDir dir_;
  static void Set(int column, int hour, float r, float g, float b) {
    float* c = BattleClock.weatherTable[column - 1][hour];
    c[0] = r;
    c[1] = g;
    c[2] = b;
  }
  static DeviceLight Light() {
    LightsApply();
    DeviceLight l{};
    EXPECT_EQ(DeviceGetLight(0, &l), 1);
    return l;
  }
};

#define EXPECT_RGB(colour, wr, wg, wb)    \
  do {                                    \
    EXPECT_NEAR((colour).r, (wr), 1e-5f); \
    EXPECT_NEAR((colour).g, (wg), 1e-5f); \
    EXPECT_NEAR((colour).b, (wb), 1e-5f); \
  } while (0)

// At 23:30 the light lies halfway between the rows of hours 23 and 24; at
// 00:00 row 0 counts alone.
TEST_F(BattleLightTest, LightIsInterpolatedBetweenHourRows) {
  for (int w = 0; w < 3; w++) {
    Set(1 + 5 * w, 23, 0.2f, 0.4f, 0.6f);
    Set(1 + 5 * w, 24, 0.4f + w, 0.8f, 1.0f);
    Set(1 + 5 * w, 0, 0.9f, 0.8f, 0.7f + w);
    Set(1 + 5 * w, 1, 0.1f, 0.1f, 0.1f);
    Set(2 + 5 * w, 23, 0.1f, 0.1f, 0.1f);
    Set(2 + 5 * w, 24, 0.3f, 0.3f, 0.3f + w);
    Set(3 + 5 * w, 23, 1, 1, 1);
    Set(3 + 5 * w, 24, 0, 0, w);
  }
  struct Case {
    int weather, row;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {9, 2}, {-4, 0}};  // an unknown weather reads an end row
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weather);
    BattleClock.weather = c.weather;
    TimeDispSet(23, 30);
    LightUpdate();
    DeviceLight l = Light();
    EXPECT_RGB(l.diffuse, 0.3f + c.row * 0.5f, 0.6f, 0.8f);
    EXPECT_RGB(l.ambient, 0.2f, 0.2f, 0.2f + c.row * 0.5f);
    EXPECT_RGB(l.specular, 0.5f, 0.5f, 0.5f + c.row * 0.5f);
    Vec3 want;
    AngleToVector(&want, 23.5f * 3.141592f / 12, -0.785398f, 1);
    EXPECT_NEAR(l.direction.x, want.x, 1e-4f);
    EXPECT_NEAR(l.direction.y, want.y, 1e-4f);
    EXPECT_NEAR(l.direction.z, want.z, 1e-4f);
    TimeDispSet(0, 0);
    LightUpdate();
    EXPECT_RGB(Light().diffuse, 0.9f, 0.8f, 0.7f + c.row);
  }
}

TEST_F(BattleLightTest, TheEditorLightsAlongTheCamera) {
  Set(1, 12, 0, 0, 0);
  CameraActive()->yaw = 1.0f;
  CameraActive()->pitch = -0.5f;
  BattleState.mode = MODE_EDITOR;
  LightUpdate();
  DeviceLight l = Light();
  EXPECT_RGB(l.diffuse, 1, 1, 1);
  EXPECT_RGB(l.specular, 0.5f, 0.5f, 0.5f);
  EXPECT_RGB(l.ambient, 0.3f, 0.3f, 0.3f);
  Vec3 want;
  AngleToVector(&want, 1.0f, -0.5f, 1);
  EXPECT_NEAR(l.direction.x, want.x, 1e-5f);
  EXPECT_NEAR(l.direction.y, want.y, 1e-5f);
}

// 60 bands of 800 x 10 from the top colour to the bottom one (bands of one
// colour in one box); dusk dims the sky toward the next row.
TEST_F(BattleLightTest, SkyBandsRunFromTopToBottom) {
  Set(4, 18, 0, 60, 120);
  Set(5, 18, 120, 180, 240);
  Set(4, 19, 0, 0, 0);
  Set(5, 19, 0, 0, 40);
  struct Case {
    int h, m, band;
    int r, g, b;
  } cases[] = {{18, 0, 0, 0, 60, 120}, {18, 0, 30, 60, 120, 180}, {18, 0, 59, 118, 178, 238},
               {18, 30, 0, 0, 30, 60}, {18, 30, 59, 59, 89, 138}, {19, 0, 59, 0, 0, 39}};
  for (const Case& c : cases) {
    TimeDispSet(c.h, c.m);
    DrawSetBlend(BLEND_ALPHA, 10);
    DrawSetTint(1, 2, 3);
    DrawRecordStart();
    SkyDraw();
    DrawRecordStop();
    // Boxes from the top down, edge to edge; bands of one colour share a box.
    const std::vector<DrawCall>& calls = DrawRecordCalls();
    ASSERT_FALSE(calls.empty());
    double y = 0;
    const DrawCall* band = nullptr;
    for (const DrawCall& box : calls) {
      ASSERT_EQ(box.name, "BoxDraw");
      ASSERT_EQ(box.args.size(), 5u);
      EXPECT_EQ(box.args[0], 0);
      EXPECT_EQ(box.args[1], y);
      EXPECT_EQ(box.args[2], 800);
      EXPECT_EQ(box.args[4], 1);
      EXPECT_EQ(box.blendMode, BLEND_NONE);
      EXPECT_EQ(box.tint[0], 255);
      if (box.args[1] <= 10.0 * c.band && box.args[3] >= 10.0 * c.band + 10) band = &box;
      y = box.args[3];
    }
    EXPECT_EQ(y, 600);
    ASSERT_NE(band, nullptr) << c.h << ":" << c.m << " band " << c.band;
    EXPECT_EQ(band->color, ColorToScreen(c.r, c.g, c.b)) << c.h << ":" << c.m << " band " << c.band;
  }
  // A sky of one colour is one box.
  TimeDispSet(19, 30);
  Set(4, 19, 10, 20, 30);
  Set(5, 19, 10, 20, 30);
  Set(4, 20, 10, 20, 30);
  Set(5, 20, 10, 20, 30);
  DrawRecordStart();
  SkyDraw();
  DrawRecordStop();
  ASSERT_EQ(DrawRecordCalls().size(), 1u);
  EXPECT_EQ(DrawRecordCalls()[0].args, (std::vector<double>{0, 0, 800, 600, 1}));
  DrawSetBlend(BLEND_NONE, 255);
  DrawSetTint(255, 255, 255);
}

TEST_F(BattleLightTest, SkyColoursOutsideTheBytesAreHeldToThem) {
  Set(4, 12, 300, -5, FLT_MAX);
  Set(5, 12, 300, -5, -FLT_MAX);
  Set(4, 13, 300, -5, -FLT_MAX);
  Set(5, 13, 300, -5, FLT_MAX);
  TimeDispSet(12, 30);
  DrawRecordStart();
  SkyDraw();
  DrawRecordStop();
  for (const DrawCall& c : DrawRecordCalls()) {
    EXPECT_EQ(c.color >> 16 & 255, 255u);
    EXPECT_EQ(c.color >> 8 & 255, 0u);
  }
}

class WeatherDropTest : public BattleWorldTest {
 protected:
  void SetUp() override {
    BattleWorldTest::SetUp();
    CameraActive()->eye = Vec3{1000, 800, -2000};
    RandomSeed(5);
  }
};

// All drops start at height 0, so the first frame of rain throws every one
// up around the eye.
TEST_F(WeatherDropTest, RainFillsTheSkyInItsFirstFrameAndFalls) {
  BattleClock.weather = WEATHER_RAIN;
  WeatherUpdate();
  const Vec3 eye = CameraActive()->eye;
  for (const WeatherDrop& d : BattleClock.drops) {
    EXPECT_EQ(d.kind, WEATHER_RAIN);
    float yaw = 0, pitch = 0, dist = 0;
    VectorToAngle(eye.x, eye.y + 500, eye.z, d.pos.x, d.pos.y, d.pos.z, &yaw, &pitch, &dist);
    EXPECT_LE(dist, 5000.5f);
    if (dist > 1) {
      EXPECT_LE(std::fabs(yaw), 1.2566369f + 1e-4f);
      EXPECT_GE(pitch, -1e-4f);
      EXPECT_LE(pitch, 0.6283184f + 1e-4f);
    }
    EXPECT_NEAR(d.colour.r, 0.75f + dist * 0.0005f, 1e-3f);
    EXPECT_EQ(d.colour.g, d.colour.r);
    EXPECT_EQ(d.colour.a, 1);
  }
  EXPECT_EQ(BattleClock.dropCursor, 0) << "round once";
  std::vector<float> heights;
  for (const WeatherDrop& d : BattleClock.drops) heights.push_back(d.pos.y);
  WeatherUpdate();
  for (int i = 0; i < WEATHER_DROPS; i++)
    EXPECT_FLOAT_EQ(BattleClock.drops[i].pos.y, heights[i] - 60);
  BattleClock.weather = WEATHER_SNOW;
  WeatherUpdate();
  for (int i = 0; i < WEATHER_DROPS; i++) {
    EXPECT_FLOAT_EQ(BattleClock.drops[i].pos.y, heights[i] - 80);
    EXPECT_EQ(BattleClock.drops[i].kind, WEATHER_RAIN)
        << "a drop changes kind when it is thrown up again";
  }
  // An unknown weather leaves everything as it is; clear weather ends the drops.
  BattleClock.weather = 7;
  WeatherUpdate();
  EXPECT_FLOAT_EQ(BattleClock.drops[3].pos.y, heights[3] - 80);
  EXPECT_EQ(BattleClock.drops[3].kind, WEATHER_RAIN);
  BattleClock.weather = WEATHER_CLEAR;
  WeatherUpdate();
  for (const WeatherDrop& d : BattleClock.drops) EXPECT_EQ(d.kind, 0);
}

// A drop that passes below 0 renews the drop at the cursor, not itself.
TEST_F(WeatherDropTest, TheCursorPicksTheDropToRenew) {
  for (WeatherDrop& d : BattleClock.drops)
    d = WeatherDrop{WEATHER_SNOW, Vec3{0, 1000, 0}, ColorF{1, 1, 1, 1}};
  BattleClock.drops[50].pos.y = 10;
  BattleClock.dropCursor = 7;
  BattleClock.weather = WEATHER_SNOW;
  WeatherUpdate();
  EXPECT_FLOAT_EQ(BattleClock.drops[50].pos.y, -10) << "keeps falling until the cursor comes";
  EXPECT_GT(BattleClock.drops[7].pos.y, 1000);
  EXPECT_FLOAT_EQ(BattleClock.drops[8].pos.y, 980);
  EXPECT_EQ(BattleClock.dropCursor, 8);
  BattleClock.dropCursor = 100;
  WeatherUpdate();  // drop 50 is still below: drop 100 is renewed and the cursor wraps
  EXPECT_EQ(BattleClock.dropCursor, 0);
  EXPECT_GT(BattleClock.drops[100].pos.y, 900);
}

TEST_F(WeatherDropTest, TheSameSeedGivesTheSameDrops) {
  std::vector<float> runs[2];
  for (auto& run : runs) {
    ResetWorld();
    CameraActive()->eye = Vec3{0, 0, 0};
    RandomSeed(77);
    BattleClock.weather = WEATHER_SNOW;
    for (int f = 0; f < 200; f++) WeatherUpdate();
    for (const WeatherDrop& d : BattleClock.drops) {
      run.push_back(d.pos.x);
      run.push_back(d.pos.y);
      run.push_back(d.pos.z);
    }
  }
  EXPECT_EQ(runs[0], runs[1]);
}

}  // namespace

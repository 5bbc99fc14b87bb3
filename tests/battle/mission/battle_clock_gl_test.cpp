// The clock HUD, the sky and the rain and snow drawn into a real frame on
// the offscreen driver. Each scene is also written as a picture beside the
// build's game folder (build/<preset>/battle_clock_*.png) for a person to
// look at.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "battle/core/battle_state.h"
#include "battle/driver/battle_camera.h"
#include "battle/effects/effect.h"
#include "battle/mission/battle_clock.h"
#include "model/model.h"
#include "model/model_handle.h"
#include "model/mv1_writer.h"
#include "platform/device3d.h"
#include "platform/draw3d.h"
#include "platform/graphics.h"
#include "platform/image_write.h"
#include "platform/kit.h"
#include "platform/random.h"
#include "platform/script_driver.h"
#include "shell/game_state.h"
#include "shell/ui/system_graph.h"
#include "tests/battle/support/battle_world_fixture.h"
#include "tests/support/golden_image.h"
#include "tests/support/temp_dir.h"

namespace {

int Brightness(uint32_t c) {
  return static_cast<int>((c >> 16 & 255) + (c >> 8 & 255) + (c & 255));
}

template <typename F>
int Picture(int w, int h, F f) {
  std::vector<uint32_t> px;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) px.push_back(f(x, y));
  return ImageFromPixels(w, h, px.data());
}

class ClockFrameTest : public BattleWorldTest {
 protected:
  static void SetUpTestSuite() {
    KitOptions o;
    o.virtualClock = true;
    o.noAudio = true;
    KitSetOptions(o);
    DisplaySetMode(800, 600, 32, 60);
    WindowSetMode(1);
    if (KitStart() != 0) std::abort();
    ModelSystemInit();
  }
  static void TearDownTestSuite() {
    ModelSystemTerm();
    KitEnd();
  }

  void SetUp() override {
    BattleWorldTest::SetUp();
    saved_ = SystemGraph;
    // The sample game folder's number sheet and letter icons.
    const std::string data = GAMEDATA_DIR;
    ASSERT_EQ(ImageLoadDiv((data + "/system/bmp/number/number.bmp").c_str(), SYSTEM_NUMBER_COUNT,
                           10, 2, 32, 32, SystemGraph.number),
              0);
    for (int n : {9, 10}) {
      char name[64];
      std::snprintf(name, sizeof name, "/system/bmp/letter/%04d.bmp", n);
      SystemGraph.letter[n] = ImageLoad((data + name).c_str());
      ASSERT_NE(SystemGraph.letter[n], -1);
    }
    MakeDispImages();
    ASSERT_NO_FATAL_FAILURE(MakeDropModel());
    FillWeatherTable();

    GameState.funds = 4200;
    GameState.soldiers = 36;
    GameState.medals = 2;
    TimeDispInit();
    CameraSlot* cam = CameraActive();
    cam->eye = Vec3{0, 300, -1000};
    cam->yaw = 0;
    cam->pitch = -0.15f;
    RandomSeed(3);
  }
  void TearDown() override {
    ModelDelete(EffectBase.models[0]);
    EffectBase.models[0] = -1;
    for (int32_t& h : BattleDispImages) {
      ImageDelete(h);
      h = -1;
    }
    for (int h : SystemGraph.number) ImageDelete(h);
    for (int h : SystemGraph.letter) ImageDelete(h);
    SystemGraph = saved_;
    BattleWorldTest::TearDown();
  }

  static void MakeDispImages() {
    // Time-of-day icons: a yellow sun at noon, orange at dawn and dusk, a pale moon at night.
    const uint32_t iconColour[4] = {0xFFFFE040u, 0xFF8080C0u, 0xFFFF9040u, 0xFFFF6020u};
    for (int k = 0; k < 4; k++) {
      BattleDispImages[28 + k] = Picture(32, 32, [&](int x, int y) {
        int dx = x - 16, dy = y - 16;
        return dx * dx + dy * dy < 120 ? iconColour[k] : 0u;
      });
    }
    // Speed buttons: a grey plate with k white bars (a square for stop).
    for (int k = 0; k < 4; k++) {
      BattleDispImages[38 + k] = Picture(32, 16, [&](int x, int y) {
        bool edge = x == 0 || y == 0 || x == 31 || y == 15;
        bool mark = k == 0 ? (x >= 12 && x < 20 && y >= 4 && y < 12)
                           : (y >= 4 && y < 12 && x >= 6 && (x - 6) % 7 < 4 && (x - 6) / 7 < k);
        return edge ? 0xFF202020u : mark ? 0xFFFFFFFFu : 0xFF607080u;
      });
    }
    // Rain: a soft vertical streak; snow: a round flake.
    BattleDispImages[32] = Picture(16, 64, [](int x, int) {
      int d = std::abs(2 * x - 15);
      return d < 6 ? (static_cast<uint32_t>(220 - d * 30) << 24 | 0xC0D0FFu) : 0u;
    });
    BattleDispImages[33] = Picture(32, 32, [](int x, int y) {
      int dx = x - 16, dy = y - 16, r = dx * dx + dy * dy;
      return r < 200 ? (static_cast<uint32_t>(255 - r) << 24 | 0xFFFFFFu) : 0u;
    });
  }

  // Effect model 0: a textured square of 200 x 200 facing -z.
  void MakeDropModel() {
    Mv1ModelDesc model;
    model.frames.resize(1);
    Mv1FrameDesc& f = model.frames[0];
    f.name = "drop";
    f.positions = {Vec3{-100, -100, 0}, Vec3{100, -100, 0}, Vec3{100, 100, 0}, Vec3{-100, 100, 0}};
    f.normals = {Vec3{0, 0, -1}};
    Mv1MaterialDesc material;
    material.name = "drop";
    material.diffuseLayers.push_back(Mv1LayerDesc{0, 0});
    model.materials.push_back(material);
    Mv1TextureDesc texture;
    texture.name = "drop";
    texture.colourPath = "drop.bmp";
    model.textures.push_back(texture);
    Mv1MeshDesc mesh;
    mesh.frame = 0;
    mesh.material = 0;
    mesh.uvSetCount = 1;
    mesh.cullMode = 0;
    const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    Mv1TriangleListDesc list;
    for (int i = 0; i < 4; i++) {
      Mv1MeshVertexDesc v;
      v.position = i;
      v.normal = 0;
      v.uv = {uv[i][0], uv[i][1]};
      mesh.vertices.push_back(v);
      list.vertices.push_back(i);
    }
    list.indices = {0, 1, 2, 0, 2, 3};
    mesh.lists.push_back(list);
    model.meshes.push_back(mesh);
    std::string file = Mv1Write(model);
    ASSERT_FALSE(file.empty());
    dir_.Write("effect/0000.mv1", file);
    std::vector<uint32_t> white(16 * 16, 0xFFFFFFFFu);
    ASSERT_TRUE(BmpWriteFile((dir_.path() + "/effect/drop.bmp").c_str(), 16, 16, white.data(), 24));
    EffectBase.models[0] = ModelFileLoad("effect\\0000.mv1");
    ASSERT_NE(EffectBase.models[0], -1);
  }

  static void SetColour(int column, int hour, float r, float g, float b) {
    float* c = BattleClock.weatherTable[column - 1][hour];
    c[0] = r;
    c[1] = g;
    c[2] = b;
  }
  // A day: bright blue at noon, orange and purple at dusk, dark at night;
  // rain and snow greyer.
  static void FillWeatherTable() {
    for (int h = 0; h < WEATHER_HOURS; h++) {
      const float day = h >= 7 && h <= 16                          ? 1.0f
                        : (h == 17 || h == 18 || h == 5 || h == 6) ? 0.5f
                                                                   : 0.1f;
      for (int w = 0; w < 3; w++) {
        const float grey = w == 0 ? 1.0f : 0.75f;
        SetColour(1 + 5 * w, h, day * grey, day * grey, day * grey);
        SetColour(2 + 5 * w, h, 0.3f * day, 0.3f * day, 0.3f * day);
        SetColour(3 + 5 * w, h, 0.5f * day, 0.5f * day, 0.5f * day);
        if (day == 1.0f) {
          SetColour(4 + 5 * w, h, 40 * grey, 110 * grey, 230 * grey);
          SetColour(5 + 5 * w, h, 170 * grey, 210 * grey, 250 * grey);
        } else if (day == 0.5f) {
          SetColour(4 + 5 * w, h, 70 * grey, 40 * grey, 120 * grey);
          SetColour(5 + 5 * w, h, 250 * grey, 140 * grey, 60 * grey);
        } else {
          SetColour(4 + 5 * w, h, 5, 5, 20);
          SetColour(5 + 5 * w, h, 20, 25, 50);
        }
      }
    }
    TimeDispLoad();  // only for the sun: no weather.csv in the test's folder
  }

  // Runs the clock and the weather for some frames (the HUD drawn in the
  // last 20 of them), then draws one frame: sky, drops, HUD. Its pixels.
  static std::vector<uint32_t> RunAndDraw(int frames, const std::string& picture) {
    for (int f = 0; f < frames; f++) {
      BattleState.frame++;
      BattleState.ticks += BattleState.speed;
      TimeDispUpdate();
      LightUpdate();
      WeatherUpdate();
      // The HUD slides in over the last frames drawn.
      if (frames - f <= 20) {
        ScreenClear();
        TimeDispDraw();
      }
    }
    ScreenClear();
    SkyDraw();
    const CameraSlot* cam = CameraActive();
    CameraSetNearFar(20, 6000);
    CameraSetView(cam->eye.x, cam->eye.y, cam->eye.z, -cam->pitch, cam->yaw, 0);
    LightUpdate();
    WeatherDraw();
    TimeDispDraw();
    std::vector<uint32_t> px = ScreenPixels();
    const std::string path = std::string(GAMEDATA_DIR) + "/../battle_clock_" + picture + ".png";
    EXPECT_TRUE(PngWriteFile(path.c_str(), 800, 600, px.data()));
    ScreenPresent();
    return px;
  }

  SystemGraphRecord saved_;
  TempGameDir dir_;
};

uint32_t At(const std::vector<uint32_t>& px, int x, int y) {
  return px[static_cast<size_t>(y) * 800 + x] & 0xFFFFFF;
}

// Pixels of the 3D view (below the HUD, left of it) that are not the sky's band colour.
int DropPixels(const std::vector<uint32_t>& px) {
  int n = 0;
  for (int y = 160; y < 600; y++)
    for (int x = 0; x < 800; x++)
      if (At(px, x, y) != At(px, 0, y)) n++;
  return n;
}

TEST_F(ClockFrameTest, NoonRainAndTheHud) {
  TimeDispSet(12, 0);
  BattleState.timeLimit = 30000;
  BattleClock.weather = WEATHER_RAIN;
  CreditAdd(300);
  std::vector<uint32_t> px = RunAndDraw(100, "noon_rain");
  // The sky runs from its top colour to its bottom one (the rain row's).
  EXPECT_EQ(At(px, 10, 2), (30u << 16) | (82u << 8) | 172u);
  EXPECT_GT(Brightness(At(px, 10, 595)), Brightness(At(px, 10, 2)));
  EXPECT_GT(DropPixels(px), 200) << "rain falls in front of the camera";
  // The HUD has slid in: something is drawn where the digits and buttons are.
  int hud = 0;
  for (int y = 5; y < 60; y++)
    for (int x = 645; x < 795; x++)
      if (At(px, x, y) != At(px, 10, y)) hud++;
  EXPECT_GT(hud, 1500);
  EXPECT_EQ(BattleClock.x, 795);
}

float LightDiffuse() {
  LightsApply();
  DeviceLight l{};
  DeviceGetLight(0, &l);
  return l.diffuse.r;
}

TEST_F(ClockFrameTest, DuskDimsTheLightAndTheSkyAndSnowFalls) {
  TimeDispSet(16, 0);
  BattleClock.weather = WEATHER_SNOW;
  std::vector<uint32_t> before = RunAndDraw(20, "afternoon_snow");
  const float dayLight = LightDiffuse();
  // Speed 3 for 15000 frames: 45000 ticks, two and a half hours.
  BattleState.speed = 3;
  std::vector<uint32_t> dusk = RunAndDraw(15000, "dusk_snow");
  EXPECT_EQ(BattleClock.now, 18 * 60 + 30);
  EXPECT_LT(Brightness(At(dusk, 10, 2)), Brightness(At(before, 10, 2)) / 2);
  EXPECT_NEAR(dayLight, 0.75f, 1e-5f);
  EXPECT_NEAR(LightDiffuse(), 0.3f * 0.75f, 1e-5f);
  EXPECT_GT(DropPixels(before), 50) << "snow falls";
  EXPECT_GT(DropPixels(dusk), 50);
  BattleClock.weather = WEATHER_CLEAR;
  EXPECT_EQ(DropPixels(RunAndDraw(1, "dusk_clear")), 0) << "no drops once the weather clears";
}

}  // namespace

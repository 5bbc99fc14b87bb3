// Effects drawn on the offscreen driver: the full table draws in a handful
// of GPU draw commands, one per group of shared model, image and blending
// and one for all rays, and looks as it does drawn row by row.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "battle/driver/battle_camera.h"
#include "battle/effects/effect.h"
#include "battle/effects/effect_presets.h"
#include "model/model.h"
#include "model/model_handle.h"
#include "platform/device3d.h"
#include "platform/draw3d.h"
#include "platform/graphics.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "shell/math_util.h"
#include "tests/battle/support/battle_world_fixture.h"
#include "tests/battle/support/effect_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

class EffectDrawFrame : public BattleWorldTest {
 protected:
  static void SetUpTestSuite() {
    KitOptions o;
    o.virtualClock = true;
    o.noAudio = true;
    KitSetOptions(o);
    DisplaySetMode(800, 600, 32, 60);
    WindowSetMode(1);
    if (KitStart() != 0) std::abort();
  }
  static void TearDownTestSuite() { KitEnd(); }
  void SetUp() override {
    BattleWorldTest::SetUp();
    ModelSystemInit();
    ASSERT_TRUE(EffectAssetsWrite(dir_.path()));
    ASSERT_EQ(EffectBaseLoad(), 1);
    CameraSetNearFar(20, 6000);
    LightSetDirectional(0.3f, -0.7f, 0.4f);
    CameraSlot* cam = CameraActive();
    cam->yaw = 0.3f;
    cam->pitch = -0.4f;
    Vec3 toward;
    AngleToVector(&toward, cam->yaw, cam->pitch, 1800);
    CameraSetView(1000 - toward.x, 100 - toward.y, 1000 - toward.z, -cam->pitch, cam->yaw, 0);
  }
  void TearDown() override {
    EffectBaseDelete();
    EXPECT_EQ(ModelBaseHandleCount(), 0);
    ModelSystemTerm();
    BattleWorldTest::TearDown();
  }
  // The picture and the GPU draw commands of one way of drawing the table.
  static std::vector<uint32_t> Picture(bool wholeTable, int64_t* drawCalls) {
    DrawSetBlend(0, 255);
    ScreenClear();
    BoxDraw(0, 0, 800, 600, ColorToScreen(40, 50, 70), 1);
    DrawBatchFlush();
    const int64_t before = DeviceStatsGet().drawCalls;
    if (wholeTable) {
      EffectDrawAll();
    } else {
      for (int row = 0; row < EFFECT_COUNT; row++) EffectDraw(row);
    }
    // What is still batched goes to the card before the count is read.
    DrawSetBlend(0, 255);
    BoxDraw(0, 0, 1, 1, ColorToScreen(40, 50, 70), 1);
    DrawBatchFlush();
    *drawCalls = DeviceStatsGet().drawCalls - before;
    std::vector<uint32_t> px;
    EXPECT_TRUE(ScreenReadPixels(&px));
    return px;
  }
  static int Diff(uint32_t a, uint32_t b) {
    int d = 0;
    for (int s = 0; s < 24; s += 8)
      d = std::max(d, std::abs(static_cast<int>(a >> s & 255) - static_cast<int>(b >> s & 255)));
    return d;
  }
  TempGameDir dir_;
};

TEST_F(EffectDrawFrame, AFullTableTakesOneDrawCommandAGroupAndLooksAsDrawnRowByRow) {
  // Black smoke first (drawn over by the rest either way), then additive
  // fire, flashes, sparks, streaks and rays, whose order does not matter.
  for (int i = 0; i < 120; i++) EffectSmokeBlack(600 + 8.0f * static_cast<float>(i), 100, 1000);
  for (int i = 0; EffectData[EFFECT_COUNT - 1].life == 0; i++) {
    const float x = 500 + static_cast<float>(i % 12) * 90,
                z = 800 + static_cast<float>(i / 12) * 90;
    switch (i % 4) {
      case 0: EffectSpark(x, 150, z, 0.1f * static_cast<float>(i), 0.6f); break;
      case 1: EffectRay(x, 100, z, -1, 1, ColorF{0.5f, 0.4f, 0.3f, 1}); break;
      case 2: EffectStreak(x, 200, z, 0.3f); break;
      default: EffectWarpSpark(x, 120, z, ColorF{0.3f, 1, 0.5f, 1}); break;
    }
  }
  // A few steps so that they have grown and faded in.
  for (int step = 0; step < 6; step++) EffectUpdateAll();
  int64_t rowByRow = 0, table = 0;
  const std::vector<uint32_t> one = Picture(false, &rowByRow);
  const std::vector<uint32_t> all = Picture(true, &table);
  // Smoke, spark, streak and warp spark groups, and the rays.
  EXPECT_EQ(table, 5);
  EXPECT_GT(rowByRow, 400);
  int lit = 0, differing = 0;
  for (size_t p = 0; p < one.size(); p++) {
    lit += Diff(one[p], 0xFF283246u) > 20 ? 1 : 0;
    differing += Diff(one[p], all[p]) > 8 ? 1 : 0;
  }
  EXPECT_GT(lit, 20000) << "the effects are on screen";
  EXPECT_LE(differing, lit / 100) << "of " << lit << " pixels";
}

}  // namespace

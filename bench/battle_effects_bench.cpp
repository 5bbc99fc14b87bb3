// The effect table with all 501 rows live, a mix of the large explosions
// (black smoke and fire puffs, flashes, rays), smoke, sparks, debris and
// fragments: one world step of the whole table (EffectUpdateAll at speed
// 1), and one frame of EffectDrawAll on the card, against the same rows
// drawn one by one with EffectDraw. Counters: GPU draw commands and draws
// a frame. Run with SDL_VIDEODRIVER=offscreen where there is no display;
// draw times are the submission up to the last draw command (llvmpipe
// fills the pixels on the calling thread). With BATTLE_EFFECTS_BENCH_HEADLESS=1
// the kit starts without a drawing context, so the draw times are the
// effect draw's, the batch's and the device's bookkeeping alone.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "battle/core/battle_state.h"
#include "battle/driver/battle_camera.h"
#include "battle/driver/battle_main.h"
#include "battle/effects/effect.h"
#include "battle/effects/effect_presets.h"
#include "bench/bench_kit.h"
#include "model/model.h"
#include "model/model_handle.h"
#include "platform/device3d.h"
#include "platform/draw3d.h"
#include "platform/graphics.h"
#include "platform/kit.h"
#include "shell/math_util.h"
#include "tests/battle/support/effect_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

// Fills the table, in the order a battle might: every tenth spot a large
// explosion, the others smoke, sparks and pieces, until all 501 rows live.
void FillTable() {
  // Every row free, the loaded images and models kept.
  for (EffectDataRecord& e : EffectData) EffectClear(&e);
  EffectCursor = -1;
  const ColorF grey{0.6f, 0.6f, 0.6f, 1};
  for (int i = 0; EffectData[EFFECT_COUNT - 1].life == 0; i++) {
    const float x = 200 + static_cast<float>(i % 16) * 100,
                z = 300 + static_cast<float>(i / 16 % 16) * 100;
    switch (i % 10) {
      case 0: EffectExplosionLarge(x, 100, z); break;
      case 1: EffectExplosion(x, 100, z); break;
      case 2:
      case 3: EffectSmoke(x, 0, z); break;
      case 4: EffectHitSmoke(x, 120, z, 0.3f, 0.2f); break;
      case 5:
      case 6: EffectSpark(x, 120, z, 0.1f * static_cast<float>(i), 0.5f); break;
      case 7: EffectDebris(x, 120, z, grey); break;
      case 8: EffectFragment(x, 120, z, grey); break;
      default: EffectSmokeBlack(x, 150, z); break;
    }
  }
  // A few steps in, then long lives so that nothing ends while it is timed.
  BattleState.speed = 1;
  for (int s = 0; s < 8; s++) EffectUpdateAll();
  for (EffectDataRecord& e : EffectData) {
    if (e.life == 0) e.life = 1;
    e.life += 1000000;
    e.lifeTotal = e.life;
  }
}

void BM_EffectUpdateFullTable(benchmark::State& state) {
  BattleInitOnce();
  FillTable();
  std::vector<EffectDataRecord> snapshot(EffectData, EffectData + EFFECT_COUNT);
  int steps = 0;
  for (auto _ : state) {
    EffectUpdateAll();
    benchmark::DoNotOptimize(EffectData[7].pos);
    // Now and then back to the start, so the pieces stay near the ground.
    if (++steps == 200) {
      state.PauseTiming();
      std::memcpy(EffectData, snapshot.data(), sizeof EffectData);
      steps = 0;
      state.ResumeTiming();
    }
  }
  int live = 0;
  for (const EffectDataRecord& e : EffectData) live += e.life != 0 ? 1 : 0;
  state.counters["rows"] = live;
}
BENCHMARK(BM_EffectUpdateFullTable)->Unit(benchmark::kMicrosecond);

struct Scene {
  Scene() {
    const char* headless = std::getenv("BATTLE_EFFECTS_BENCH_HEADLESS");
    ok = BenchKitStart(headless != nullptr && headless[0] == '1');
    ModelSystemInit();
    ok = ok && EffectAssetsWrite(folder.path());
    BattleInitOnce();
    ok = ok && EffectBaseLoad() == 1;
    CameraSetNearFar(20, 6000);
    LightSetDirectional(0.3f, -0.7f, 0.4f);
    CameraSlot* cam = CameraActive();
    cam->yaw = 0.3f;
    cam->pitch = -0.45f;
    Vec3 toward;
    AngleToVector(&toward, cam->yaw, cam->pitch, 2200);
    CameraSetView(1000 - toward.x, 100 - toward.y, 1000 - toward.z, -cam->pitch, cam->yaw, 0);
  }
  ~Scene() {
    EffectBaseDelete();
    ModelSystemTerm();
    KitEnd();
  }
  TempGameDir folder;  // the effect files, removed with the scene
  bool ok = false;
};

Scene& S() {
  static Scene s;
  return s;
}

void DrawFrame(bool batched) {
  if (batched) {
    EffectDrawAll();
  } else {
    for (int row = 0; row < EFFECT_COUNT; row++) EffectDraw(row);
  }
  DrawBatchFlush();
  // What the 3D side still holds is sent with the next 2D draw.
  DrawSetBlend(0, 255);
  BoxDraw(0, 0, 1, 1, 0, 1);
  DrawBatchFlush();
}

void BM_EffectDrawFullTable(benchmark::State& state) {
  const bool batched = state.range(0) == 0;
  if (!S().ok) {
    state.SkipWithError("no drawing context or no effect files");
    return;
  }
  FillTable();
  DrawFrame(batched);  // programs built outside the timing
  ScreenPresent();
  const DeviceStats before = DeviceStatsGet();
  for (auto _ : state) {
    ScreenClear();
    const double start = BenchSeconds();
    DrawFrame(batched);
    state.SetIterationTime(BenchSeconds() - start);
    ScreenPresent();
  }
  const DeviceStats after = DeviceStatsGet();
  const double frames = static_cast<double>(state.iterations());
  state.counters["draw_calls"] = static_cast<double>(after.drawCalls - before.drawCalls) / frames;
  state.counters["draws"] = static_cast<double>(after.draws - before.draws) / frames;
  state.counters["triangles"] = static_cast<double>(after.primitives - before.primitives) / frames;
}
// 0: EffectDrawAll (batched), 1: EffectDraw row by row.
BENCHMARK(BM_EffectDrawFullTable)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

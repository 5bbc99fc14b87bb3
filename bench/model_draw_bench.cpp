// What a frame of model drawing costs the CPU: 200 instances of a skinned
// model of about 2,000 triangles, each playing its animation at its own
// time, placed and drawn with ModelDraw every frame; the lists skinned on
// the card (four-bone lists from buffers, bone registers uploaded) or on the
// processor (the same model with free-bones lists). Counters: GPU draw
// commands, draws and constant uploads a frame. Run with
// SDL_VIDEODRIVER=offscreen where there is no display; times are the
// submission up to the last draw command, not the GPU's own work (but
// llvmpipe runs vertex shaders on the calling thread). With
// MODEL_DRAW_BENCH_HEADLESS=1 the kit starts without a drawing context, so
// the times are the model draw's and the device's bookkeeping alone.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_kit.h"
#include "model/model.h"
#include "model/mv1_writer.h"
#include "platform/device3d.h"
#include "platform/draw3d.h"
#include "platform/graphics.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "tests/model/model_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kInstances = 200;

struct Scene {
  Scene() {
    const char* headless = std::getenv("MODEL_DRAW_BENCH_HEADLESS");
    ok = BenchKitStart(headless != nullptr && headless[0] == '1');
    ModelSystemInit();
    CameraSetNearFar(20, 6000);
    CameraSetView(0, 500, -1300, 0.35f, 0, 0);
    std::vector<uint32_t> px(64 * 64);
    for (int i = 0; i < 64 * 64; i++)
      px[i] = (i % 64 / 8 + i / 64 / 8) % 2 ? 0xFF808080u : 0xFFC0C0C0u;
    ok = ok && PngWriteFile((fs::path(folder.path()) / "hull.png").c_str(), 64, 64, px.data());
    for (int road = 0; road < 2; road++) {
      Mv1ModelDesc grid = FixtureSkinnedGrid(2000);
      if (road == 1) {
        // Free bones: always skinned on the processor.
        for (Mv1TriangleListDesc& l : grid.meshes[0].lists) {
          l.kind = 3;
          l.maxBonesPerVertex = 4;
          l.bones.clear();
        }
      }
      const std::string path =
          (fs::path(folder.path()) / ("grid" + std::to_string(road) + ".mv1")).string();
      std::ofstream(path, std::ios::binary) << Mv1Write(grid);
      const int first = ModelFileLoad(path.c_str());
      ok = ok && first >= 0;
      for (int i = 0; i < kInstances && first >= 0; i++) {
        const int h = i == 0 ? first : ModelDuplicate(first);
        instances[road].push_back(h);
        slots[road].push_back(ModelAnimAttach(h, 0, -1, 0));
      }
    }
  }
  ~Scene() {
    ModelSystemTerm();
    KitEnd();
  }
  TempGameDir folder;  // the model files, removed with the scene
  bool ok = false;
  std::vector<int> instances[2], slots[2];
};

Scene& S() {
  static Scene s;
  return s;
}

// One frame: every instance at its own time of the walk, twenty across and
// ten deep.
void DrawAll(int road, int frame) {
  const std::vector<int>& in = S().instances[road];
  for (int i = 0; i < static_cast<int>(in.size()); i++) {
    ModelAnimSetTime(in[i], S().slots[road][i], static_cast<float>((frame + 7 * i) % 60));
    ModelSetMatrix(in[i], MatrixTranslate(static_cast<float>(i % 20) * 110 - 1100, 0,
                                          static_cast<float>(i / 20) * 150));
    ModelDraw(in[i]);
  }
  DrawBatchFlush();
}

void BM_SkinnedModels(benchmark::State& state) {
  const int road = static_cast<int>(state.range(0));
  if (!S().ok) {
    state.SkipWithError("no drawing context or no models");
    return;
  }
  int frame = 0;
  DrawAll(road, frame++);  // programs built outside the timing
  ScreenPresent();
  const DeviceStats before = DeviceStatsGet();
  for (auto _ : state) {
    ScreenClear();
    const double start = BenchSeconds();
    DrawAll(road, frame++);
    state.SetIterationTime(BenchSeconds() - start);
    ScreenPresent();
  }
  const DeviceStats after = DeviceStatsGet();
  const double frames = static_cast<double>(state.iterations());
  state.counters["draw_calls"] = static_cast<double>(after.drawCalls - before.drawCalls) / frames;
  state.counters["draws"] = static_cast<double>(after.draws - before.draws) / frames;
  state.counters["triangles"] = static_cast<double>(after.primitives - before.primitives) / frames;
  state.counters["uploads"] =
      static_cast<double>(after.constantUploads - before.constantUploads) / frames;
}
// 0: on the card, 1: on the processor.
BENCHMARK(BM_SkinnedModels)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

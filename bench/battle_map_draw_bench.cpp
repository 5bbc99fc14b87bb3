// The battle map drawn on the full 129 x 9 x 129 sloped map, looked at by
// the battle camera at zoom 5 (the start of a battle) and 10 (the farthest):
//
// - Submission: BlockMapDraw on a kit without a drawing context, so the
//   time is the map draw's own work (watching the map for changes, the kit's
//   states, the draw calls) without the GL driver. Counters: draws a frame
//   and triangles a frame.
// - Frame: a whole frame on the offscreen driver (clear, map, present);
//   map_ms is BlockMapDraw alone, which on llvmpipe includes the vertex work
//   the driver does on the calling thread; fps the frames a second; GPU draw
//   commands a frame.
// - Fog: 16 columns change sight every frame (units walking at night).
// - Rebuild: a change of the map's cells, so every buffer is built again.
//
// Arguments: the camera's zoom; the cell-by-cell road (the view test of
// every cell and one draw a face) is measured beside the buffers.

#include <benchmark/benchmark.h>

#include <vector>

#include "battle/core/battle_state.h"
#include "battle/terrain/block_map.h"
#include "battle/terrain/block_map_draw.h"
#include "bench/bench_kit.h"
#include "platform/device3d.h"
#include "platform/draw3d.h"
#include "platform/graphics.h"
#include "platform/kit.h"
#include "shell/math_util.h"
#include "tests/battle/support/map_builder.h"
#include "tests/battle/support/world_scene.h"

namespace {

// The world on a started kit: the sloped map with a keep-out river, its
// block images, the battle camera over the map's middle.
struct World {
  explicit World(bool headless, int zoom) {
    ok = BenchKitStart(headless);
    MapBuilder::FullSloped();
    for (int z = 0; z < MAP_SIZE_Z; z++) BlockMap.keepout[64][z] = BlockMap.keepout[65][z] = 1;
    images = SampleBlocksMake();
    BlockMapDrawInvalidate();
    BattleState.mode = MODE_FREE;
    CameraSetNearFar(20, 6000);
    const float pitch = -0.6283184f - zoom * 0.01f * 3.141592f, dist = zoom * 200.0f + 500.0f;
    Vec3 look{64.5f * 200, 0, 64.5f * 200};
    look.y = BlockGroundHeight(look.x, 2000, look.z) + 200;
    Vec3 v;
    AngleToVector(&v, 0.0f, pitch, dist);
    CameraSetView(look.x - v.x, look.y - v.y, look.z - v.z, -pitch, 0.0f, 0.0f);
    LightSetDirectional(0.3f, -0.8f, 0.5f);
  }
  ~World() {
    BlockMapDrawInvalidate();
    SampleBlocksDelete(images);
    KitEnd();
  }
  bool ok = false;
  std::vector<int> images;
};

void Counters(benchmark::State& state, const DeviceStats& before, bool gpu) {
  const DeviceStats after = DeviceStatsGet();
  const double frames = static_cast<double>(state.iterations());
  state.counters["draws"] = static_cast<double>(after.draws - before.draws) / frames;
  state.counters["triangles"] = static_cast<double>(after.primitives - before.primitives) / frames;
  if (gpu)
    state.counters["gpu_draw_calls"] =
        static_cast<double>(after.drawCalls - before.drawCalls) / frames;
}

void BM_MapSubmission(benchmark::State& state, bool buffered) {
  World w(true, static_cast<int>(state.range(0)));
  BlockMapDrawSetBatched(buffered);
  BlockMapDraw();  // the buffers built outside the timing
  const DeviceStats before = DeviceStatsGet();
  for (auto _ : state) {
    const double start = BenchSeconds();
    BattleState.frame++;
    BlockMapDraw();
    state.SetIterationTime(BenchSeconds() - start);
  }
  Counters(state, before, false);
  BlockMapDrawSetBatched(1);
}
BENCHMARK_CAPTURE(BM_MapSubmission, buffers, true)
    ->Arg(5)
    ->Arg(10)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MapSubmission, cell_by_cell, false)
    ->Arg(5)
    ->Arg(10)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_MapFrame(benchmark::State& state, bool buffered) {
  World w(false, static_cast<int>(state.range(0)));
  if (!w.ok) {
    state.SkipWithError("no drawing context");
    return;
  }
  BlockMapDrawSetBatched(buffered);
  ScreenClear();
  BlockMapDraw();  // buffers, textures and programs made outside the timing
  ScreenPresent();
  const DeviceStats before = DeviceStatsGet();
  double map = 0, all = 0;
  for (auto _ : state) {
    const double start = BenchSeconds();
    BattleState.frame++;
    ScreenClear();
    const double mapStart = BenchSeconds();
    BlockMapDraw();
    DrawBatchFlush();
    map += BenchSeconds() - mapStart;
    ScreenPresent();
    const double t = BenchSeconds() - start;
    all += t;
    state.SetIterationTime(t);
  }
  Counters(state, before, true);
  const double frames = static_cast<double>(state.iterations());
  state.counters["map_ms"] = map / frames * 1000.0;
  state.counters["fps"] = frames / all;
  BlockMapDrawSetBatched(1);
}
BENCHMARK_CAPTURE(BM_MapFrame, buffers, true)
    ->Arg(5)
    ->Arg(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MapFrame, cell_by_cell, false)
    ->Arg(5)
    ->Arg(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Night: sixteen columns along the edge of a sight square change each frame.
void BM_MapFogMoves(benchmark::State& state) {
  World w(true, 5);
  BlockMapDraw();
  int step = 0;
  for (auto _ : state) {
    const int x = 40 + step % 40;
    for (int k = 0; k < 16; k++) BlockMap.visible[x][50 + k] ^= 1;
    step++;
    const double start = BenchSeconds();
    BlockMapDraw();
    state.SetIterationTime(BenchSeconds() - start);
  }
  state.counters["columns_recoloured"] = 16;
}
BENCHMARK(BM_MapFogMoves)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A cell changes (the editor, a map load): every buffer is built again.
void BM_MapRebuild(benchmark::State& state) {
  World w(true, 5);
  BlockMapDraw();
  for (auto _ : state) {
    BlockMap.turn[10][0][10] ^= 1;
    const double start = BenchSeconds();
    BlockMapDraw();
    state.SetIterationTime(BenchSeconds() - start);
  }
  const BlockMapDrawInfo info = BlockMapDrawInfoGet();
  state.counters["buffers"] = info.groups;
  state.counters["triangles"] = info.triangles;
}
BENCHMARK(BM_MapRebuild)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

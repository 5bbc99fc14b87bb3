// The battle view's panels in the sample game folder.
//
// BM_MiniMapMake: the minimap's picture of the full 129 x 9 x 129 sloped map
// (goal: under 5 ms).
// BM_PanelsFrame: one frame of every panel of the battle view (minimap,
// unit list, fort list, notice list: their updates and draws) with the
// tables full: 101 tanks of twelve (or three) types (ten numbered own cards, fifty own
// chips, the rest enemies, all with squads, some low on HP and flashing)
// and 11 forts of four docks, all producing. Counters: panels_ms (processor
// time of the updates and draws, up to their batch's hand-over to the GPU),
// gpu_draws (GPU draw commands of the panels) and vertices; goal under
// 0.5 ms and 40 draws. On the offscreen driver and, for
// the processor time alone, on a kit without a drawing context.

#include <benchmark/benchmark.h>

#include "battle/forts/fort.h"
#include "battle/units/unit.h"
#include "battle_ui/minimap/minimap.h"
#include "platform/device3d.h"
#include "platform/draw_record.h"
#include "platform/graphics.h"
#include "platform/kit.h"
#include "tests/battle_ui/support/panels_world.h"

namespace {

double ThreadSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_MiniMapMake(benchmark::State& state) {
  PanelWorld world(true, 12);
  if (!world.ok) {
    state.SkipWithError("the kit did not start");
    return;
  }
  for (auto _ : state) MiniMapMake();
  int w = 0, h = 0;
  ImageGetSize(MiniMapState.image, &w, &h);
  state.counters["width"] = w;
  state.counters["height"] = h;
}
BENCHMARK(BM_MiniMapMake)->Unit(benchmark::kMillisecond);

void PanelsFrame(benchmark::State& state, bool headless) {
  PanelWorld world(headless, static_cast<int>(state.range(0)));
  if (!world.ok) {
    state.SkipWithError("the kit did not start");
    return;
  }
  double seconds = 0;
  int64_t draws = 0, vertices = 0, frames = 0, units = 0, forts = 0;
  for (auto _ : state) {
    ScreenClear();
    // What the clear left in the batch goes first, so that only the panels count.
    ScreenPresent();
    ScreenClear();
    const DrawStats s0 = DrawStatsGet();
    const double t0 = ThreadSeconds();
    PanelWorld::Frame();
    // The panels' last batch goes to the GPU here, not in the present.
    DrawBatchFlush();
    seconds += ThreadSeconds() - t0;
    const DrawStats s1 = DrawStatsGet();
    ScreenPresent();
    draws += s1.drawCalls - s0.drawCalls;
    vertices += s1.vertices - s0.vertices;
    frames++;
  }
  for (const UnitDataRecord& u : UnitData) units += u.state > 0;
  for (const FortRecord& f : FortTable) forts += f.inUse > 0;
  state.counters["panels_ms"] = seconds * 1000 / static_cast<double>(frames);
  state.counters["gpu_draws"] = static_cast<double>(draws) / static_cast<double>(frames);
  state.counters["vertices"] = static_cast<double>(vertices) / static_cast<double>(frames);
  state.counters["units"] = static_cast<double>(units);
  state.counters["forts"] = static_cast<double>(forts);
}

void BM_PanelsFrame(benchmark::State& state) { PanelsFrame(state, false); }
void BM_PanelsFrameHeadless(benchmark::State& state) { PanelsFrame(state, true); }
// The argument: how many unit types (each with its own pilot and vehicle
// icon) the tanks and the docks are of. 12 is every sample type, 3 a
// mission's mix.
BENCHMARK(BM_PanelsFrame)->Unit(benchmark::kMillisecond)->Iterations(200)->Arg(12)->Arg(3);
BENCHMARK(BM_PanelsFrameHeadless)->Unit(benchmark::kMillisecond)->Arg(12);

}  // namespace

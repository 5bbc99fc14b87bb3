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

#include <filesystem>

#include "battle/core/battle_panels.h"
#include "battle/core/battle_state.h"
#include "battle/driver/battle_camera.h"
#include "battle/driver/battle_frame.h"
#include "battle/driver/battle_main.h"
#include "battle/forts/fort.h"
#include "battle/infantry/infantry.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "battle_ui/lists/fort_list.h"
#include "battle_ui/lists/notice_list.h"
#include "battle_ui/lists/unit_list.h"
#include "battle_ui/minimap/minimap.h"
#include "bench/bench_kit.h"
#include "model/model_handle.h"
#include "platform/device3d.h"
#include "platform/draw_record.h"
#include "platform/graphics.h"
#include "platform/kit.h"
#include "shell/battle_tables.h"
#include "shell/config_file.h"
#include "shell/input_action.h"
#include "shell/ui/game_startup.h"
#include "shell/ui/system_graph.h"
#include "tests/battle/support/map_builder.h"

namespace {

namespace fs = std::filesystem;

double ThreadSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct PanelWorld {
  PanelWorld(bool headless, int types) {
    before = fs::current_path();
    fs::current_path(GAMEDATA_DIR);
    ok = BenchKitStart(headless);
    if (!ok) return;
    ModelSystemInit();
    GameFontChange();
    DrawDefaults();
    SystemGraphLoad();
    StatusGraphLoad();
    DataTablesLoad();
    InputDefaults();
    BattleInitOnce();
    BattleSetUp();
    MapBuilder::FullSloped();
    UnitListReset();
    FortListReset();
    NoticeListReset();
    MiniMapReset();
    MiniMapMake();
    const float mid = 64.5f * 200.0f;
    for (int i = 0; i < UNIT_COUNT; i++) {
      UnitDataRecord* u = UnitSet(i % types);
      if (!u) break;
      UnitSetPos(u, mid - 5000 + (i % 10) * 1000.0f, 2000, mid - 5000 + (i / 10) * 1000.0f);
      u->side = i < 60 ? 1 : 2;
      u->playerSlot = i < 10 ? i + 1 : 0;
      for (int s = 0; s < 3; s++) InfantrySet(u, s);
      UnitHpInit(u);
      if (i % 7 == 0) u->hp = u->hpMax * 0.2f;
      if (i % 5 == 0) u->hitFlash = 60;
      if (i % 9 == 0) u->repairGlow = 100;
      u->mapMarker = 1 << 30;  // blinking throughout
    }
    for (int f = 0; f < FORT_COUNT; f++) {
      FortRecord& r = FortTable[f];
      r.inUse = 1;
      r.side = 1 + f % 3;
      r.pos = Vec3{1000.0f + f * 2000.0f, 500, 1000.0f + f * 2000.0f};
      r.lastDock = 3;
      r.hp = 500;
      r.hpMax = 1000;
      for (int d = 0; d < FORT_DOCKS; d++) {
        r.dockUnitType[d] = (f + d) % types;
        r.dockProgress[d] = 100;
      }
    }
    BattleState.mode = MODE_FREE;
    CameraControl.lookAt = Vec3{mid, 0, mid};
    for (int i = 0; i < 30; i++) BattleUpdate();  // the camera and the panels settle
    for (int i = 0; i < 100; i++) Frame();
  }
  ~PanelWorld() {
    if (!ok) return;
    MiniMapFree();
    BattleTearDown();
    ModelSystemTerm();
    KitEnd();
    fs::current_path(before);
  }
  static void Frame() {
    BattleState.frame++;
    MiniMapUpdate();
    UnitListUpdate();
    FortListUpdate();
    UnitHotKey();
    NoticeListUpdate();
    NoticeListDraw();
    MiniMapDraw();
    UnitListDraw();
    FortListDraw();
  }
  fs::path before;
  bool ok = false;
};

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

// A whole battle frame with every table full, in the sample game folder:
// the full 129 x 9 x 129 sloped map, 101 sample tanks (both sides in
// contact across the middle) with 8 squads each, the attack table kept full
// of shells and the effect table full of smoke and explosions, at 22:00
// (fog of war), game speed 3, the camera over the front at zoom 5, after
// one frame drawn (the first builds the map's buffers).
//
// Counters (processor time of the game's thread): update_ms (BattleUpdate:
// the world passes three times, fog, picking, events) and draw_ms
// (BattleDraw: submission of the map, units, squads, forts, effects,
// attacks, overlays and HUD) of one frame, GPU draw commands a frame, and
// map_builds, how often the map's buffers were built again meanwhile; on a
// kit without a drawing context (the game's own CPU time) and on the
// offscreen driver (where llvmpipe's vertex work lands on the calling
// thread too; with the tables full a frame there takes many seconds on the
// software rasteriser, so it runs two frames). BM_BattleDrawParts* split
// the draw into its 3D parts: <part>_ms, <part>_draws (draws asked of the
// device) and, on the offscreen driver, <part>_gpu (GPU draw commands),
// <part>_frags (fragment shader runs) and <part>_card_ms (the wall time
// until the card had finished the part). On the offscreen driver a whole
// frame also gives frame_wall_ms (update, draw and the card's work),
// slowest_ms and frags_px, its fragments over the screen's pixels.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "battle/attacks/attack.h"
#include "battle/core/battle_state.h"
#include "battle/driver/battle_camera.h"
#include "battle/driver/battle_frame.h"
#include "battle/driver/battle_main.h"
#include "battle/effects/effect.h"
#include "battle/effects/effect_presets.h"
#include "battle/forts/battle_object.h"
#include "battle/forts/fort.h"
#include "battle/infantry/infantry.h"
#include "battle/mission/battle_clock.h"
#include "battle/mission/pointed_thing.h"
#include "battle/terrain/block_map.h"
#include "battle/terrain/block_map_draw.h"
#include "battle/units/unit.h"
#include "battle/units/unit_draw.h"
#include "battle/units/unit_order.h"
#include "bench/bench_kit.h"
#include "model/model_handle.h"
#include "platform/card_count.h"
#include "platform/device3d.h"
#include "platform/draw_record.h"
#include "platform/kit.h"
#include "platform/random.h"
#include "shell/battle_tables.h"
#include "shell/math_util.h"
#include "shell/ui/game_startup.h"
#include "shell/ui/system_graph.h"
#include "tests/battle/support/map_builder.h"

namespace {

namespace fs = std::filesystem;

constexpr float kFront = 64.5f * 200.0f;

// The processor time of this thread: what the game spends on a frame, apart
// from the time other programs on a shared machine take from it.
double ThreadSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct FullBattle {
  explicit FullBattle(bool headless) {
    before = fs::current_path();
    fs::current_path(GAMEDATA_DIR);
    ok = BenchKitStart(headless);
    if (!ok) return;
    RandomSeed(11);
    ModelSystemInit();
    DrawDefaults();
    SystemGraphLoad();
    DataTablesLoad();
    BattleInitOnce();
    BattleSetUp();
    MapBuilder::FullSloped();
    for (int row = 0; row < 5; row++) {
      BlockBaseGhLoad(BlockStatus[row].topImage);
      BlockBaseGhLoad(BlockStatus[row].sideImage);
    }
    for (int row = 0; row < 12; row++) UnitStatus[row].infantryMax = 7;
    // Two fronts of tanks facing each other across the middle of the map.
    for (int i = 0; i < UNIT_COUNT; i++) {
      const int side = i % 2 ? 2 : 1;
      const float x = kFront - 1500 + (i / 2) % 10 * 300.0f;
      const float z =
          kFront + (side == 1 ? -400.0f : 400.0f) - (i / 20) * 250.0f * (side == 1 ? 1 : -1);
      UnitDataRecord* u = UnitSet(i % 12);
      if (!u) break;
      UnitSetPos(u, x, 2000, z);
      u->side = side;
      u->autoMode = 1;
      u->facing = u->moveYaw = u->lowerYaw = u->upperYaw = side == 1 ? 0.0f : 3.141592f;
      for (int s = 0; s < UNIT_SQUADS; s++) InfantrySet(u, side == 1 ? s % 4 : 4 + s % 4);
      UnitHpInit(u);
      u->hp = u->hpMax = u->hpMax * 50;  // nobody falls while the benchmark runs
    }
    TimeDispSet(22, 0);
    BattleState.speed = 3;
    BattleState.mode = MODE_FREE;
    CameraControl.lookAt = Vec3{kFront, 0, kFront};
    CameraControl.zoom = 5;
    for (int i = 0; i < 30; i++) BattleUpdate();  // the camera settles
    // A battle's first frame builds the map's buffers and each model's
    // merged meshes once: that is loading, not a frame's work.
    TablesFill();
    ScreenClear();
    BattleDraw();
    ScreenPresent();
  }
  ~FullBattle() {
    if (!ok) return;
    BattleTearDown();
    BlockMapDrawInvalidate();
    ModelSystemTerm();
    KitEnd();
    fs::current_path(before);
  }
  // Tops the attack and effect tables up to full.
  static void TablesFill() {
    for (AtkDataRecord& a : AtkData) {
      if (a.life > 0) continue;
      AtkDataRecord* shot = AtkSetMachinegun();
      AtkSetPos(shot, kFront + RandSpread(1500), 400, kFront + RandSpread(500), RandSpread(3.14f),
                0);
      shot->life = 30;
      shot->body.vel = Vec3{0, 0, 5};
    }
    for (const EffectDataRecord& e : EffectData) {
      if (e.life > 0) continue;
      EffectSmoke(kFront + RandSpread(1500), 300, kFront + RandSpread(500));
    }
  }
  fs::path before;
  bool ok = false;
};

void Frame(benchmark::State& state, bool headless) {
  FullBattle world(headless);
  if (!world.ok) {
    state.SkipWithError("the kit did not start");
    return;
  }
  double update = 0, draw = 0, fragments = 0, wall = 0, slowest = 0;
  int64_t calls = 0, frames = 0, squads = 0;
  const int64_t builds = BlockMapDrawInfoGet().fullBuilds;
  for (auto _ : state) {
    FullBattle::TablesFill();
    if (!headless) CardCountBegin();
    const double w0 = BenchSeconds();
    const DeviceStats s0 = DeviceStatsGet();
    const double t0 = ThreadSeconds();
    BattleUpdate();
    const double t1 = ThreadSeconds();
    ScreenClear();
    BattleDraw();
    const double t2 = ThreadSeconds();
    ScreenPresent();
    const DeviceStats s1 = DeviceStatsGet();
    if (!headless) fragments += static_cast<double>(CardCountEnd().fragments);
    const double w1 = BenchSeconds() - w0;
    wall += w1;
    if (w1 > slowest) slowest = w1;
    update += t1 - t0;
    draw += t2 - t1;
    calls += s1.drawCalls - s0.drawCalls;
    frames++;
  }
  for (const UnitDataRecord& u : UnitData) squads += InfantryCount(&u);
  state.counters["update_ms"] = update * 1000 / static_cast<double>(frames);
  state.counters["draw_ms"] = draw * 1000 / static_cast<double>(frames);
  state.counters["gpu_draws"] = static_cast<double>(calls) / static_cast<double>(frames);
  state.counters["map_builds"] = static_cast<double>(BlockMapDrawInfoGet().fullBuilds - builds);
  if (!headless) {
    state.counters["frame_wall_ms"] = wall * 1000 / static_cast<double>(frames);
    state.counters["slowest_ms"] = slowest * 1000;
    state.counters["frags_px"] = fragments / static_cast<double>(frames) / (800.0 * 600.0);
  }
  state.counters["squads"] = static_cast<double>(squads);
  int effects = 0, attacks = 0;
  for (const EffectDataRecord& e : EffectData) effects += e.life > 0;
  for (const AtkDataRecord& a : AtkData) attacks += a.life > 0;
  state.counters["effects"] = effects;
  state.counters["attacks"] = attacks;
}

// The 3D parts of BattleDraw one by one, each with its submission time and
// the draws it asks of the device (one a device draw from buffers; draws
// from memory with one state share a GPU draw on a context), to show where
// a frame's budget goes.
void Parts(benchmark::State& state, bool headless) {
  FullBattle world(headless);
  if (!world.ok) {
    state.SkipWithError("the kit did not start");
    return;
  }
  struct Part {
    const char* name;
    void (*draw)();
    double seconds;
    int64_t draws, calls;
    double fragments = 0, cardMs = 0;
  };
  Part parts[] = {{"sky", SkyDraw, 0, 0, 0},        {"map", BlockMapDraw, 0, 0, 0},
                  {"units", UnitDrawAll, 0, 0, 0},  {"forts", FortDraw, 0, 0, 0},
                  {"objects", ObjectDraw, 0, 0, 0}, {"effects", EffectDrawAll, 0, 0, 0},
                  {"attacks", AtkDrawAll, 0, 0, 0}, {"weather", WeatherDraw, 0, 0, 0},
                  {"signs", UnitDispAll, 0, 0, 0},  {"pointed", PointedDraw, 0, 0, 0}};
  int64_t frames = 0;
  for (auto _ : state) {
    FullBattle::TablesFill();
    BattleUpdate();
    ScreenClear();
    for (Part& p : parts) {
      if (!headless) CardCountBegin();
      const DeviceStats s0 = DeviceStatsGet();
      const double t0 = ThreadSeconds();
      p.draw();
      DrawBatchFlush();
      const double t1 = ThreadSeconds();
      const DeviceStats s1 = DeviceStatsGet();
      if (!headless) {
        const CardCounts c = CardCountEnd();
        p.fragments += static_cast<double>(c.fragments);
        p.cardMs += c.ms;
      }
      p.seconds += t1 - t0;
      p.draws += s1.draws - s0.draws;
      p.calls += s1.drawCalls - s0.drawCalls;
    }
    ScreenPresent();
    frames++;
  }
  const double n = static_cast<double>(frames);
  for (const Part& p : parts) {
    state.counters[std::string(p.name) + "_ms"] = p.seconds * 1000 / n;
    state.counters[std::string(p.name) + "_draws"] = static_cast<double>(p.draws) / n;
    if (headless) continue;
    state.counters[std::string(p.name) + "_gpu"] = static_cast<double>(p.calls) / n;
    state.counters[std::string(p.name) + "_frags"] = p.fragments / n;
    state.counters[std::string(p.name) + "_card_ms"] = p.cardMs / n;
  }
}

void BM_BattleFrameNoContext(benchmark::State& state) { Frame(state, true); }
void BM_BattleDrawPartsNoContext(benchmark::State& state) { Parts(state, true); }
void BM_BattleDrawPartsOffscreen(benchmark::State& state) { Parts(state, false); }
void BM_BattleFrameOffscreen(benchmark::State& state) { Frame(state, false); }

BENCHMARK(BM_BattleFrameNoContext)->Iterations(120)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleFrameOffscreen)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleDrawPartsNoContext)->Iterations(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BattleDrawPartsOffscreen)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// What opening the intermission's main screen costs when the progress loop
// reaches it (the campaign tables read, the references of the mission
// opened, the background, mark and twenty button pictures loaded, the first
// frame drawn and presented; the fade-in, a fixed 32 frames of animation,
// left out), and what one frame of the open screen costs the CPU up to the
// flush of its batches (the present, which waits for the GPU, left out)
// with its GPU draw calls. Run with SDL_VIDEODRIVER=offscreen where there is no
// display.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/bench_kit.h"
#include "platform/draw_record.h"
#include "platform/kit.h"
#include "platform/src/kit_internal.h"
#include "shell/campaign_tables.h"
#include "shell/config_file.h"
#include "shell/error_log.h"
#include "shell/game_state.h"
#include "shell/ui/cursor_graph.h"
#include "shell/ui/game_btn.h"
#include "shell/ui/game_startup.h"
#include "shell/ui/system_graph.h"
#include "story/intermission/intermission_screens.h"

namespace fs = std::filesystem;

namespace {

struct Game {
  Game() {
    before = fs::current_path();
    fs::current_path(GAMEDATA_DIR);
    ok = BenchKitStart();
    if (!ok) return;
    DrawDefaults();
    GameFontChange();
    SystemGraphLoad();
    DataTablesLoad();
    GameState.mission = 0;
    GameState.funds = 7000;
    GameState.soldiers = 120;
    GameState.medals = 3;
  }
  ~Game() {
    KitEnd();
    fs::current_path(before);
  }
  fs::path before;
  bool ok = false;
};

Game& G() {
  static Game g;
  return g;
}

void BM_IntermissionOpen(benchmark::State& state) {
  if (!G().ok) {
    state.SkipWithError("no drawing context");
    return;
  }
  for (auto _ : state) {
    const double start = BenchSeconds();
    MissionStatusInit();
    SpeekStatusInit();
    ReferenceStatusInit();
    PromotionStatusInit();
    DevelopStatusInit();
    TrainingStatusInit();
    IntermissionReferenceUpdate(GameState.mission);
    IntermissionMenuView view;
    IntermissionMenuOpen(view, GameState.mission);
    IntermissionMenuDraw(view);
    ScreenPresent();
    state.SetIterationTime(BenchSeconds() - start);
    IntermissionMenuClose(view);
  }
}
BENCHMARK(BM_IntermissionOpen)->UseManualTime()->Unit(benchmark::kMillisecond);

// The sortie button chosen, so that the mark and the hint line are drawn too.
void BM_IntermissionFrame(benchmark::State& state) {
  if (!G().ok) {
    state.SkipWithError("no drawing context");
    return;
  }
  IntermissionMenuView view;
  IntermissionMenuOpen(view, GameState.mission);
  view.current = view.head ? view.head->next : nullptr;
  IntermissionMenuDraw(view);  // glyphs and textures made outside the timing
  ScreenPresent();
  const DrawStats before = DrawStatsGet();
  for (auto _ : state) {
    const double start = BenchSeconds();
    IntermissionMenuDraw(view);
    ErrorLogDisp();
    MouseCursorDisp();
    Graphics2DFlushInternal();
    state.SetIterationTime(BenchSeconds() - start);
    ScreenPresent();
  }
  const DrawStats after = DrawStatsGet();
  const double frames = static_cast<double>(state.iterations());
  state.counters["draw_calls"] = static_cast<double>(after.drawCalls - before.drawCalls) / frames;
  IntermissionMenuClose(view);
}
BENCHMARK(BM_IntermissionFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

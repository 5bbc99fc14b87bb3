// The battle of sample mission 0 as a player sees it: a new game played
// under tests/app/mission0_victory.replay (story scene, title card, the
// battle won by holding the ford, the intermission after it) on the
// offscreen driver, in a copy of the build's sample game folder.
//
// Only the frames that draw the battle count. Their time is the wall time
// from the start of one battle draw to the start of the next (update,
// draw, the card's work and the present); fps is battle frames over their
// summed time, slowest_ms the longest of them. Every eighth battle frame
// is instead counted part by part (each part of BattleDraw waited for and
// counted by the card's queries), and is left out of the timings, since
// waiting for the card between parts costs time of its own. Per part:
// <part>_frags (fragment shader runs a counted frame), <part>_draws (GPU
// draw commands) and <part>_ms (until the card had finished it). frags_px
// is a counted frame's fragments over the screen's 800 x 600 pixels (mean),
// frags_px_max the highest; <part>_verts its vertex shader runs;
// slowest_at the kit frame the slowest frame started at, over_200ms how
// many frames took longer than 200 ms (every frame over 50 ms is named on standard error with
// the shader programs built in it); programs_built the programs built while the battle was drawn,
// slowest_programs those of the slowest frame; won is 1 when the battle
// ended in victory, as the script plays it (the world ran as it should). cores is the renderer's
// thread count as LP_NUM_THREADS gives it (0: not set, so llvmpipe took
// one a processor). MISSION_BENCH_FRAMES=N closes the window at frame N
// for a shorter run (the battle starts at about frame 1400, and is won at
// about frame 4710).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_hooks.h"
#include "app/game_main.h"
#include "battle/driver/battle_frame.h"
#include "battle/driver/battle_main.h"
#include "bench/bench_kit.h"
#include "platform/card_count.h"
#include "platform/device3d.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "shell/config.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCountEvery = 8;
constexpr double kScreenPixels = 800.0 * 600.0;
const char* const kPartNames[DRAW_PART_COUNT] = {
    "sky", "map", "units", "shadows", "forts", "effects", "attacks", "weather", "signs", "panels"};

struct Watch {
  int64_t lastFrame = -1;  // kit frame of the last battle draw's start
  double lastStart = 0;
  bool lastCounted = false;
  bool counting = false;
  bool first = false;  // the battle's first frame is being counted
  double frameMs = 0, firstMs = 0;
  int64_t framePrograms = 0, firstPrograms = 0;
  int battleFrames = 0;
  int part = -1;
  // Timed frames.
  int64_t timed = 0;
  double timedSeconds = 0, slowest = 0;
  int64_t slowestFrame = -1, over200 = 0;
  // Shader programs built while the battle was drawn (each costs the
  // frame that first needs it), and those of the slowest frame.
  int64_t lastPrograms = 0, battlePrograms = 0, slowestPrograms = 0;
  // Counted frames.
  int64_t counted = 0;
  CardCounts parts[DRAW_PART_COUNT];
  double framePixels = 0, framePixelsMax = 0, frameFragments = 0;
  int result = 0;
};

Watch* gWatch = nullptr;

void PartEnds(Watch& w) {
  if (w.part < 0) return;
  const CardCounts c = CardCountEnd();
  const int part = w.part;
  w.part = -1;
  w.frameMs += c.ms;
  if (w.first) return;
  CardCounts& p = w.parts[part];
  p.fragments += c.fragments;
  p.vertices += c.vertices;
  p.samples += c.samples;
  p.drawCalls += c.drawCalls;
  p.ms += c.ms;
  w.frameFragments += static_cast<double>(c.fragments);
}

void OnPart(int part) {
  Watch& w = *gWatch;
  if (part == DRAW_PART_SKY) {
    const double now = BenchSeconds();
    const int64_t frame = KitFrameCount();
    // A frame in between that drew no battle (a cut-in, a menu) breaks the run.
    const int64_t programs = DeviceStatsGet().programs;
    const int64_t built = w.lastFrame >= 0 ? programs - w.lastPrograms : 0;
    w.lastPrograms = programs;
    w.battlePrograms += built;
    if (w.lastFrame >= 0 && frame == w.lastFrame + 1 && !w.lastCounted) {
      const double t = now - w.lastStart;
      if (t > 0.05 || built > 0) {
        std::fprintf(stderr, "mission_battle_bench: frame %lld took %.0f ms, %lld programs built\n",
                     static_cast<long long>(w.lastFrame), t * 1000, static_cast<long long>(built));
      }
      w.timed++;
      w.timedSeconds += t;
      if (t > w.slowest) {
        w.slowest = t;
        w.slowestFrame = w.lastFrame;
        w.slowestPrograms = built;
      }
      if (t > 0.2) w.over200++;
    }
    w.lastFrame = frame;
    w.lastStart = now;
    // The first battle frame is counted too: what it costs the card, part by
    // part, and the programs it builds.
    w.first = w.battleFrames == 0;
    w.counting = w.first || w.battleFrames % kCountEvery == kCountEvery - 1;
    w.battleFrames++;
    w.frameMs = 0;
    w.framePrograms = DeviceStatsGet().programs;
    w.lastCounted = w.counting;
    w.frameFragments = 0;
  }
  if (!w.counting) return;
  PartEnds(w);
  if (part == DRAW_PART_COUNT) {
    if (w.first) {
      w.firstMs = w.frameMs;
      w.firstPrograms = DeviceStatsGet().programs - w.framePrograms;
      w.first = w.counting = false;
      return;  // its figures would weigh one frame of the battle's opening in the means
    }
    w.counted++;
    const double px = w.frameFragments / kScreenPixels;
    w.framePixels += px;
    w.framePixelsMax = std::max(w.framePixelsMax, px);
    w.counting = false;
    return;
  }
  w.part = part;
  CardCountBegin();
}

int WatchedBattle() {
  gWatch->result = BattleMain();
  return gWatch->result;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void BM_Mission0Battle(benchmark::State& state) {
  std::string script = ReadText(GAME_SOURCE_DIR "/tests/app/mission0_victory.replay");
  std::vector<ScriptEvent> events;
  std::string error;
  if (!ScriptParse(script, &events, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  // The captures are the test's, not the benchmark's.
  std::erase_if(events, [](const ScriptEvent& e) { return e.kind == ScriptEvent::Capture; });
  const char* framesText = std::getenv("MISSION_BENCH_FRAMES");
  const int64_t frames = framesText ? std::atoll(framesText) : -1;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Watch w;
  for (auto _ : state) {
    w = Watch{};
    gWatch = &w;
    TempGameDir dir;
    for (const fs::directory_entry& e : fs::directory_iterator(GAMEDATA_DIR)) {
      if (e.path().filename() == "save") continue;
      fs::copy(e.path(), fs::path(dir.path()) / e.path().filename(), fs::copy_options::recursive);
    }
    GameHooksReset();
    GameHooks.battleMain = WatchedBattle;
    BattleDrawPartHook = OnPart;
    KitOptions o;
    o.noAudio = true;
    KitSetOptions(o);
    ScriptDriverStart(events, frames);
    GameMain();
    BattleDrawPartHook = nullptr;
    GameHooksReset();
    ConfigDefault();
    gWatch = nullptr;
  }
  const double timed = static_cast<double>(std::max<int64_t>(w.timed, 1));
  const double counted = static_cast<double>(std::max<int64_t>(w.counted, 1));
  state.counters["fps"] = w.timedSeconds > 0 ? static_cast<double>(w.timed) / w.timedSeconds : 0;
  state.counters["frame_ms"] = w.timedSeconds * 1000 / timed;
  state.counters["slowest_ms"] = w.slowest * 1000;
  state.counters["slowest_at"] = static_cast<double>(w.slowestFrame);
  state.counters["over_200ms"] = static_cast<double>(w.over200);
  state.counters["first_ms"] = w.firstMs;
  state.counters["first_programs"] = static_cast<double>(w.firstPrograms);
  state.counters["programs_built"] = static_cast<double>(w.battlePrograms);
  state.counters["slowest_programs"] = static_cast<double>(w.slowestPrograms);
  state.counters["battle_frames"] = w.battleFrames;
  state.counters["counted_frames"] = static_cast<double>(w.counted);
  state.counters["frags_px"] = w.framePixels / counted;
  state.counters["frags_px_max"] = w.framePixelsMax;
  state.counters["won"] = w.result == BATTLE_VICTORY ? 1 : 0;
  const char* cores = std::getenv("LP_NUM_THREADS");
  state.counters["cores"] = cores ? std::atoi(cores) : 0;
  for (int i = 0; i < DRAW_PART_COUNT; i++) {
    const CardCounts& p = w.parts[i];
    const std::string name = kPartNames[i];
    state.counters[name + "_frags"] = static_cast<double>(p.fragments) / counted;
    state.counters[name + "_draws"] = static_cast<double>(p.drawCalls) / counted;
    state.counters[name + "_verts"] = static_cast<double>(p.vertices) / counted;
    state.counters[name + "_ms"] = p.ms / counted;
  }
}

BENCHMARK(BM_Mission0Battle)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

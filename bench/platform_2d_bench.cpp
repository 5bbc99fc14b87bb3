// What a frame of 2D drawing costs the CPU, and how many GPU draw calls it
// takes: 2,000 textured sprites, 400 Japanese letters in the outlined font,
// and a menu-like frame. Run with SDL_VIDEODRIVER=offscreen where there is
// no display. Times are the submission (the draw calls and the batch flush),
// not the GPU's own work, which the present after each frame absorbs.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "bench/bench_kit.h"
#include "platform/draw_record.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "platform/src/kit_internal.h"

namespace {

// One kit for the whole program.
struct Kit2D {
  Kit2D() {
    ok = BenchKitStart();
    DrawSetFilter(1);
    std::vector<uint32_t> px(32 * 32);
    for (int i = 0; i < 32 * 32; i++) px[i] = (i % 32 + i / 32) % 8 < 6 ? 0xFF40A0E0u : 0x00000000u;
    sprite = ImageFromPixels(32, 32, px.data());
    font = FontCreate("ＭＳ 明朝", 16, 6, FONT_TYPE_EDGE, -1, -1, 0, -1);
  }
  ~Kit2D() { KitEnd(); }
  bool ok = false;
  int sprite = -1, font = -1;
};

Kit2D& K() {
  static Kit2D k;
  return k;
}

// Runs `draw` as one frame per iteration and times it up to the flush.
template <typename F>
void Frames(benchmark::State& state, F draw) {
  if (!K().ok) {
    state.SkipWithError("no drawing context");
    return;
  }
  draw();  // glyphs and textures made outside the timing
  ScreenPresent();
  DrawStats before = DrawStatsGet();
  double flush = 0;
  for (auto _ : state) {
    ScreenClear();
    double start = BenchSeconds();
    draw();
    double drawn = BenchSeconds();
    Graphics2DFlushInternal();
    double end = BenchSeconds();
    flush += end - drawn;
    state.SetIterationTime(end - start);
    ScreenPresent();
  }
  DrawStats after = DrawStatsGet();
  double frames = static_cast<double>(state.iterations());
  state.counters["draw_calls"] = static_cast<double>(after.drawCalls - before.drawCalls) / frames;
  state.counters["vertices"] = static_cast<double>(after.vertices - before.vertices) / frames;
  state.counters["flush_ms"] = flush * 1000 / frames;
}

void BM_Sprites2000(benchmark::State& state) {
  Frames(state, [] {
    DrawSetBlend(BLEND_ALPHA, 255);
    for (int i = 0; i < 2000; i++) ImageDraw((i * 37) % 768, (i * 53) % 568, K().sprite, 1);
    DrawSetBlend(BLEND_NONE, 255);
  });
}
BENCHMARK(BM_Sprites2000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_JapaneseLetters400(benchmark::State& state) {
  // 20 lines of 20 letters, kanji and kana mixed.
  const char* line = "蒼鉄演舞の部隊は前線へ進出せよ。補給を";
  Frames(state, [line] {
    for (int i = 0; i < 20; i++)
      TextDrawFont(10, 10 + i * 20, line, ColorToScreen(255, 255, 255), K().font);
  });
}
BENCHMARK(BM_JapaneseLetters400)->UseManualTime()->Unit(benchmark::kMillisecond);

// A menu screen: background picture, a window of frame pieces, ten buttons
// with labels, a gliding cursor, a hint line and the mouse cursor.
void BM_MenuFrame(benchmark::State& state) {
  static int background = -1, pieces[9], button = -1, cursor = -1;
  if (background == -1) {
    std::vector<uint32_t> px(800 * 600, 0xFF203040u);
    background = ImageFromPixels(800, 600, px.data());
    std::vector<uint32_t> frame(48 * 48, 0xC0808080u);
    int whole = ImageFromPixels(48, 48, frame.data());
    for (int& p : pieces) p = whole;  // stands in for nine cells of one sheet
    std::vector<uint32_t> b(200 * 32, 0xFF506070u);
    button = ImageFromPixels(200, 32, b.data());
    std::vector<uint32_t> c(32 * 32, 0xFFFFFFFFu);
    cursor = ImageFromPixels(32, 32, c.data());
  }
  Frames(state, [] {
    DrawSetBlend(BLEND_NONE, 255);
    ImageDraw(0, 0, background, 0);
    DrawSetBlend(BLEND_ALPHA, 200);
    for (int y = 0; y < 8; y++)
      for (int x = 0; x < 6; x++)
        ImageDraw(200 + x * 48, 80 + y * 48, pieces[(y % 3) * 3 + x % 3], 1);
    DrawSetBlend(BLEND_NONE, 255);
    for (int i = 0; i < 10; i++) ImageDraw(240, 100 + i * 36, button, 1);
    for (int i = 0; i < 10; i++)
      TextDrawFont(256, 106 + i * 36, "ボタン項目", ColorToScreen(255, 255, 255), K().font);
    DrawSetBlend(BLEND_ADD, 96);
    BoxDraw(236, 96 + 3 * 36, 444, 136 + 3 * 36, ColorToScreen(255, 255, 200), 1);
    DrawSetBlend(BLEND_NONE, 255);
    TextDrawFont(10, 570, "決定でゲームを始めます。取消で戻ります。", ColorToScreen(255, 255, 0),
                 K().font);
    ImageDraw(400, 300, cursor, 1);
  });
}
BENCHMARK(BM_MenuFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

// The text converter on a source of about 1 MB (some 24,000 lines: pages of
// two faces, narration, continued lines and comments), on the headless kit
// whose clock stands still, so no progress frame after the first is shown
// (as in a batch run, which presents none). The goal is under 100 ms.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/bench_kit.h"
#include "platform/image_write.h"
#include "platform/sjis.h"
#include "tests/support/temp_dir.h"
#include "tools/converters/convert_common.h"
#include "tools/text_convert.h"

namespace {

std::string Source(size_t size) {
  std::string s =
      "convertmode 0\r\nnameconvert カイ kai\r\nnameconvert ユイ yui\r\nback hangar\r\n";
  const char* lines[] = {"【カイ】前方に敵影。数は三、こちらに気づいていない。\r\n",
                         "回り込んで側面を突く。@n準備はいいか。\r\n",
                         "【ユイ】了解しました。脚部の駆動系、問題ありません。\r\n",
                         "// ここで砲声\r\n",
                         "【】霧が川面を流れていく。遠くで砲声が響いた。\r\n",
                         "\r\n"};
  for (size_t i = 0; s.size() < size; i++) s += lines[i % 6];
  return s;
}

void NoMessage(const char*) {}

void BM_TextConvert1MB(benchmark::State& state) {
  TempGameDir dir;
  dir.Write("scenario/text/big.txt", Source(1 << 20));
  const std::vector<uint32_t> face(240 * 360, 0xFF808080u);
  for (const char* name : {"kai", "yui"}) {
    BmpWriteFile((dir.path() + "/scenario/face/" + name + ".bmp").c_str(), 240, 360, face.data(),
                 24);
  }
  if (!BenchKitStart(true)) {
    state.SkipWithError("the kit did not start");
    return;
  }
  ConvertMessageShow = NoMessage;
  ConvertReportShow = NoMessage;
  for (auto _ : state) TextConvertFile("scenario\\text\\big.txt");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (1 << 20));
  KitEnd();
}
BENCHMARK(BM_TextConvert1MB)->Unit(benchmark::kMillisecond);

}  // namespace

// Reading a skinned model of about 10,000 triangles with one animation from
// memory (the target is under 5 ms a read in the release build).

#include <benchmark/benchmark.h>

#include "model/model_base.h"
#include "model/mv1_reader.h"
#include "model/mv1_writer.h"
#include "tests/model/model_fixtures.h"

static void BM_ModelFileRead(benchmark::State& state) {
  ModelSystemInit();
  std::string file = Mv1Write(FixtureSkinnedGrid(static_cast<int>(state.range(0))));
  ModelLoadRecord load{file.data(), file.size(), "grid.mv1", "grid", "/bench"};
  int triangles = 0;
  for (auto _ : state) {
    int handle = ModelFileRead(load);
    if (handle == -1) {
      state.SkipWithError(ModelFileReadLastError());
      break;
    }
    const ModelBase* base = ModelBaseGet(handle);
    triangles = 0;
    for (int i = 0; i < base->meshCount; i++) triangles += base->meshes[i].triangleCount;
    benchmark::DoNotOptimize(base);
    ModelBaseDelete(handle);
  }
  state.counters["triangles"] = triangles;
  state.counters["file_bytes"] = static_cast<double>(file.size());
  ModelSystemTerm();
}
BENCHMARK(BM_ModelFileRead)->Arg(10000)->Unit(benchmark::kMillisecond);

// LZ decoding beside memcpy of the same bytes, and whole folders read
// through their archive beside the same files read plainly.

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "archive/lz.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t kSampleSize = 8 << 20;

// Kinds of data the game packs: CSV-like text, binary records (model-like
// floats and indices), long runs, and noise (already-packed images, sound).
Bytes Sample(int kind) {
  std::mt19937 gen(1234);
  Bytes b;
  b.reserve(kSampleSize);
  switch (kind) {
    case 0: {
      static const char* words[] = {"1,", "unit,", "200_100_50,", "0.5,", "歩兵,", "\r\n", "battle\\map\\", "-1,"};
      while (b.size() < kSampleSize) {
        const char* w = words[gen() % 8];
        b.insert(b.end(), w, w + std::strlen(w));
      }
      break;
    }
    case 1: {
      while (b.size() < kSampleSize) {
        float f[6] = {static_cast<float>(gen() % 1000) / 10.0f, 1.0f, 0.0f, static_cast<float>(gen() % 64), 0.5f, 0.25f};
        uint16_t idx[4] = {static_cast<uint16_t>(b.size() / 64), static_cast<uint16_t>(b.size() / 64 + 1), 0, 7};
        const uint8_t* p = reinterpret_cast<const uint8_t*>(f);
        b.insert(b.end(), p, p + sizeof f);
        p = reinterpret_cast<const uint8_t*>(idx);
        b.insert(b.end(), p, p + sizeof idx);
      }
      break;
    }
    case 2:
      while (b.size() < kSampleSize) b.insert(b.end(), 1 + gen() % 3000, static_cast<uint8_t>(gen() % 4));
      break;
    default:
      while (b.size() < kSampleSize) b.push_back(static_cast<uint8_t>(gen()));
      break;
  }
  b.resize(kSampleSize);
  return b;
}

const char* kKindNames[] = {"text", "records", "runs", "noise"};

void BM_LzDecode(benchmark::State& state) {
  Bytes data = Sample(static_cast<int>(state.range(0)));
  Bytes block = LzEncode(data.data(), data.size());
  Bytes out(data.size());
  for (auto _ : state) {
    int64_t n = LzDecode(block.data(), block.size(), out.data(), out.size());
    benchmark::DoNotOptimize(n);
    benchmark::ClobberMemory();
  }
  if (out != data) state.SkipWithError("decoded bytes differ");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
  state.SetLabel(std::string(kKindNames[state.range(0)]) + ", packed to " +
                 std::to_string(block.size() * 100 / data.size()) + "%");
}
BENCHMARK(BM_LzDecode)->DenseRange(0, 3);

void BM_Memcpy(benchmark::State& state) {
  Bytes data = Sample(3);
  Bytes out(data.size());
  for (auto _ : state) {
    std::memcpy(out.data(), data.data(), data.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_Memcpy);

void BM_LzEncode(benchmark::State& state) {
  Bytes data = Sample(static_cast<int>(state.range(0)));
  data.resize(1 << 20);
  for (auto _ : state) benchmark::DoNotOptimize(LzEncode(data.data(), data.size()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
  state.SetLabel(kKindNames[state.range(0)]);
}
BENCHMARK(BM_LzEncode)->DenseRange(0, 3);

}  // namespace

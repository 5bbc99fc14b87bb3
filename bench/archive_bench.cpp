// LZ decoding beside memcpy and beside zlib's inflate of the same bytes,
// and whole folders read through their archive beside the same files read
// plainly.

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "archive/archive_key.h"
#include "archive/archive_layer.h"
#include "archive/archive_writer.h"
#include "archive/lz.h"
#include "tests/support/temp_dir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// 8 << 20 is 8,388,608 bytes, so each sample is 8 MiB.
constexpr size_t kSampleSize = 8 << 20;

// Kinds of data the game packs: CSV-like text, binary records (model-like
// floats and indices), long runs, and noise (already-packed images, sound).
Bytes Sample(int kind) {
  // The seed is fixed, so every run and every benchmark gets the same bytes for a given kind.
  std::mt19937 gen(1234);
  Bytes b;
  b.reserve(kSampleSize);
  switch (kind) {
    case 0: {
      static const char* words[] = {"1,",    "unit,", "200_100_50,",   "0.5,",
                                    "歩兵,", "\r\n",  "battle\\map\\", "-1,"};
      while (b.size() < kSampleSize) {
        const char* w = words[gen() % 8];
        b.insert(b.end(), w, w + std::strlen(w));
      }
      break;
    }
    case 1: {
      while (b.size() < kSampleSize) {
        // Each record is 6 floats and 4 uint16 indices, 32 bytes. The first two indices come from
        // the current size divided by 64 and wrap at 16 bits.
        float f[6] = {static_cast<float>(gen() % 1000) / 10.0f, 1.0f, 0.0f,
                      static_cast<float>(gen() % 64),           0.5f, 0.25f};
        uint16_t idx[4] = {static_cast<uint16_t>(b.size() / 64),
                           static_cast<uint16_t>(b.size() / 64 + 1), 0, 7};
        const uint8_t* p = reinterpret_cast<const uint8_t*>(f);
        b.insert(b.end(), p, p + sizeof f);
        p = reinterpret_cast<const uint8_t*>(idx);
        b.insert(b.end(), p, p + sizeof idx);
      }
      break;
    }
    case 2:
      while (b.size() < kSampleSize)
        b.insert(b.end(), 1 + gen() % 3000, static_cast<uint8_t>(gen() % 4));
      break;
    default:
      while (b.size() < kSampleSize) b.push_back(static_cast<uint8_t>(gen()));
      break;
  }
  // The last insert can run past the size, so resize trims every kind to exactly kSampleSize.
  b.resize(kSampleSize);
  return b;
}

// Indexed by the benchmark argument 0 to 3, in the order of Sample's kinds.
const char* kKindNames[] = {"text", "records", "runs", "noise"};

void BM_LzDecode(benchmark::State& state) {
  Bytes data = Sample(static_cast<int>(state.range(0)));
  // Encoding runs once, outside the timed loop, so only decoding is measured.
  Bytes block = LzEncode(data.data(), data.size());
  Bytes out(data.size());
  for (auto _ : state) {
    int64_t n = LzDecode(block.data(), block.size(), out.data(), out.size());
    benchmark::DoNotOptimize(n);
    benchmark::ClobberMemory();
  }
  // The output is checked once after the loop, and a mismatch marks the run as failed.
  if (out != data) state.SkipWithError("decoded bytes differ");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(data.size()));
  // The packed size is shown as a whole percent of the sample: a 2 MiB block from 8 MiB reads 25%.
  state.SetLabel(std::string(kKindNames[state.range(0)]) + ", packed to " +
                 std::to_string(block.size() * 100 / data.size()) + "%");
}
BENCHMARK(BM_LzDecode)->DenseRange(0, 3);

void BM_Memcpy(benchmark::State& state) {
  // The noise sample is the byte source for the plain copy.
  Bytes data = Sample(3);
  Bytes out(data.size());
  for (auto _ : state) {
    std::memcpy(out.data(), data.data(), data.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_Memcpy);

// zlib (default level) on the same samples: a yardstick for the decoder.
void BM_ZlibInflate(benchmark::State& state) {
  Bytes data = Sample(static_cast<int>(state.range(0)));
  // compressBound leaves room for the worst case. compress2 then lowers packedSize to the real
  // length, which the loop passes to uncompress.
  uLongf packedSize = compressBound(data.size());
  Bytes packed(packedSize);
  if (compress2(packed.data(), &packedSize, data.data(), data.size(), Z_DEFAULT_COMPRESSION) !=
      Z_OK) {
    state.SkipWithError("compress2 failed");
    return;
  }
  Bytes out(data.size());
  for (auto _ : state) {
    // n is reset to the output's capacity before each call, because uncompress writes the produced
    // length back into it.
    uLongf n = out.size();
    benchmark::DoNotOptimize(uncompress(out.data(), &n, packed.data(), packedSize));
    benchmark::ClobberMemory();
  }
  if (out != data) state.SkipWithError("inflated bytes differ");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(data.size()));
  state.SetLabel(std::string(kKindNames[state.range(0)]) + ", packed to " +
                 std::to_string(packedSize * 100 / data.size()) + "%");
}
BENCHMARK(BM_ZlibInflate)->DenseRange(0, 3);

void BM_LzEncode(benchmark::State& state) {
  Bytes data = Sample(static_cast<int>(state.range(0)));
  // Encoding is timed on the first 1 MiB only.
  data.resize(1 << 20);
  for (auto _ : state) benchmark::DoNotOptimize(LzEncode(data.data(), data.size()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(data.size()));
  state.SetLabel(kKindNames[state.range(0)]);
}
BENCHMARK(BM_LzEncode)->DenseRange(0, 3);

// --- whole folders through the file layer ------------------------------------------

// Three game folders with the same 300 files under data\: plain, packed
// into data.vrx, and stored in data.vrx. Removed at exit.
struct Folders {
  TempGameDir dir;
  // Set from dir, which is declared, and so built, before it.
  std::string base = dir.path();
  std::vector<std::string> names;  // game paths
  size_t bytes = 0;

  Folders() {
    std::mt19937 gen(5);
    std::vector<ArchiveTreeEntry> tree;
    for (int i = 0; i < 300; i++) {
      ArchiveTreeEntry e;
      // The files spread over six folders, sub0 to sub5. The kind cycles with i, and each size is
      // between 1024 and 61023 bytes.
      e.path = "sub" + std::to_string(i % 6) + "\\f" + std::to_string(i) + ".dat";
      Bytes b = Sample(i % 4);
      b.resize(1024 + gen() % 60000);
      e.bytes.assign(b.begin(), b.end());
      bytes += e.bytes.size();
      // Game paths use backslashes under data, while host paths use slashes under the folder for
      // that copy.
      names.push_back("data\\" + e.path);
      std::string host = base + "/plain/data/sub" + std::to_string(i % 6);
      std::filesystem::create_directories(host);
      std::ofstream(host + "/f" + std::to_string(i) + ".dat", std::ios::binary) << e.bytes;
      tree.push_back(std::move(e));
    }
    // The same tree is built twice: once packed when packing makes it smaller, and once stored.
    for (auto [folder, pack] : {std::pair{"packed", ArchivePack::kPackWhenSmaller},
                                std::pair{"stored", ArchivePack::kStore}}) {
      ArchiveBuildOptions options;
      options.key = kArchiveDefaultKey;
      options.pack = pack;
      std::vector<uint8_t> image;
      std::string error;
      ArchiveBuild(tree, options, &image, &error);
      std::filesystem::create_directories(base + "/" + folder);
      std::ofstream(base + "/" + folder + "/data.vrx", std::ios::binary)
          .write(reinterpret_cast<const char*>(image.data()),
                 static_cast<std::streamsize>(image.size()));
    }
    // The archive layer is set up once, with the default key and extension, and installed as file
    // access. The destructor undoes this in reverse order.
    ArchiveSetExtension("vrx");
    ArchiveSetKey(kArchiveDefaultKey);
    ArchivePathLayerStart();
    FileAccessSet(&ArchivePathTable());
  }
  ~Folders() {
    FileAccessSet(nullptr);
    ArchivePathLayerEnd();
  }
};

Folders& TheFolders() {
  // Built on the first ReadFolder call, before its timed loop, and shared by the three folder
  // benchmarks; destroyed at program exit.
  static Folders f;
  return f;
}

void ReadFolder(benchmark::State& state, const char* which) {
  Folders& f = TheFolders();
  // The working directory picks which of the three copies the same game paths open.
  if (chdir((f.base + "/" + which).c_str()) != 0) state.SkipWithError("no folder");
  std::string contents;
  size_t total = 0;
  for (auto _ : state) {
    for (const std::string& name : f.names) {
      if (!FileReadAll(name.c_str(), &contents)) state.SkipWithError("a file did not open");
      total += contents.size();
    }
  }
  // Every iteration reads all 300 files, so the total must be f.bytes times the iteration count.
  if (total != f.bytes * state.iterations()) state.SkipWithError("sizes differ");
  state.SetBytesProcessed(static_cast<int64_t>(total));
  // A rate counter: files read per second.
  state.counters["files/s"] = benchmark::Counter(
      static_cast<double>(f.names.size() * state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ReadFolderPlain(benchmark::State& state) { ReadFolder(state, "plain"); }
void BM_ReadFolderArchivePacked(benchmark::State& state) { ReadFolder(state, "packed"); }
void BM_ReadFolderArchiveStored(benchmark::State& state) { ReadFolder(state, "stored"); }
BENCHMARK(BM_ReadFolderPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFolderArchivePacked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFolderArchiveStored)->Unit(benchmark::kMillisecond);

}  // namespace

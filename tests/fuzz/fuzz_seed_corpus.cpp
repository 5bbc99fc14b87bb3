// Linked into every libFuzzer target: libFuzzer never calls a target's
// FuzzSeeds, so before it reads its corpus the seeds are written into the
// first folder named on its command line, and every run starts from them.
//
//   target [flags] CORPUS_DIR [more dirs]

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern "C" __attribute__((weak)) void FuzzSeeds(std::vector<std::string>* seeds);

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  if (!FuzzSeeds) return 0;
  std::filesystem::path corpus;
  for (int i = 1; i < *argc && corpus.empty(); i++) {
    std::error_code ec;
    if ((*argv)[i][0] != '-' && std::filesystem::is_directory((*argv)[i], ec)) corpus = (*argv)[i];
  }
  if (corpus.empty()) return 0;
  std::vector<std::string> seeds;
  FuzzSeeds(&seeds);
  for (size_t i = 0; i < seeds.size(); i++) {
    char name[32];
    std::snprintf(name, sizeof name, "seed-%03zu", i);
    std::ofstream out(corpus / name, std::ios::binary | std::ios::trunc);
    out.write(seeds[i].data(), static_cast<std::streamsize>(seeds[i].size()));
    if (!out) {
      std::fprintf(stderr, "cannot write the seed %s\n", (corpus / name).c_str());
      return 1;
    }
  }
  return 0;
}

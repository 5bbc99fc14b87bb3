// Stands in for libFuzzer where it is not available (GCC builds): feeds the
// target its seed inputs and then a fixed number of deterministic mutations
// of them, so the same inputs run on every machine.
//
//   target [-runs=N] [seed files...]

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Seeds a target may provide in code (weak: none by default).
extern "C" __attribute__((weak)) void FuzzSeeds(std::vector<std::string>* seeds);

int main(int argc, char** argv) {
  long runs = 1000;
  std::vector<std::string> seeds;
  for (int i = 1; i < argc; i++) {
    if (std::strncmp(argv[i], "-runs=", 6) == 0) {
      runs = std::strtol(argv[i] + 6, nullptr, 10);
    } else if (argv[i][0] != '-') {
      std::ifstream in(argv[i], std::ios::binary);
      std::stringstream s;
      s << in.rdbuf();
      seeds.push_back(s.str());
    }
  }
  if (FuzzSeeds) FuzzSeeds(&seeds);
  if (seeds.empty()) seeds.push_back(std::string());
  for (const std::string& s : seeds)
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  std::mt19937 gen(12345);
  for (long r = 0; r < runs; r++) {
    std::string in = seeds[gen() % seeds.size()];
    int edits = 1 + static_cast<int>(gen() % 8);
    for (int e = 0; e < edits; e++) {
      switch (gen() % 5) {
        case 0:  // flip a byte
          if (!in.empty()) in[gen() % in.size()] = static_cast<char>(gen());
          break;
        case 1:  // cut the tail
          if (!in.empty()) in.resize(gen() % in.size());
          break;
        case 2:  // insert bytes
          in.insert(in.empty() ? 0 : gen() % in.size(),
                    std::string(1 + gen() % 8, static_cast<char>(gen())));
          break;
        case 3:  // a boundary value in a 32-bit word
          if (in.size() >= 4) {
            static const uint32_t kValues[] = {0,          1,      0x7FFFFFFF, 0x80000000,
                                               0xFFFFFFFF, 0xFFFF, 0x10000};
            uint32_t v = kValues[gen() % 7];
            std::memcpy(&in[gen() % (in.size() - 3)], &v, 4);
          }
          break;
        case 4:  // duplicate a slice
          if (in.size() > 2) {
            size_t a = gen() % in.size(), n = 1 + gen() % (in.size() - a);
            in.insert(gen() % in.size(), in.substr(a, n));
          }
          break;
      }
    }
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(in.data()), in.size());
  }
  std::printf("%ld runs over %zu seeds\n", runs, seeds.size());
  return 0;
}

// The first byte chooses: even, the rest is an LzBlock decoded into a
// buffer of the size it announces, which must give what the byte-by-byte
// decoder gives; odd, the rest is data packed and unpacked again, which must
// give it back.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "archive/lz.h"
#include "tests/archive/lz_reference.h"

namespace {
constexpr size_t kMaxOutput = size_t{1} << 20;
constexpr size_t kGuard = 64;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  std::vector<uint8_t> in(data + 1, data + size);  // exactly sized, so overreads show
  if (mode & 1) {
    LzEncodeOptions options;
    options.escape = (mode & 2) ? (mode >> 2) * 4 : -1;
    options.searchDepth = 1 + (mode >> 4);
    std::vector<uint8_t> block = LzEncode(in.data(), in.size(), options);
    std::vector<uint8_t> out(in.size());
    if (LzDecode(block.data(), block.size(), out.data(), out.size()) !=
            static_cast<int64_t>(in.size()) ||
        out != in)
      std::abort();
    return 0;
  }
  int64_t announced = LzDecodedSize(in.data(), in.size());
  if (announced < 0) {
    uint8_t none;
    if (LzDecode(in.data(), in.size(), &none, 1) != -1) std::abort();
    return 0;
  }
  // One buffer for every run (a fresh one per run costs more than the
  // decoding); a guard band after the capacity shows writes past it.
  static std::vector<uint8_t> out(kMaxOutput + kGuard), expect(kMaxOutput);
  size_t capacity = std::min(static_cast<size_t>(announced), kMaxOutput);
  std::memset(out.data() + capacity, 0xA5, kGuard);
  int64_t r = LzDecode(in.data(), in.size(), out.data(), capacity);
  if (r != -1 && r != announced) std::abort();
  for (size_t i = 0; i < kGuard; i++)
    if (out[capacity + i] != 0xA5) std::abort();
  if (LzDecodeReference(in.data(), in.size(), expect.data(), capacity) != r) std::abort();
  if (r > 0 && std::memcmp(out.data(), expect.data(), static_cast<size_t>(r)) != 0) std::abort();
  return 0;
}

extern "C" void FuzzSeeds(std::vector<std::string>* seeds) {
  std::string text;
  for (int i = 0; i < 300; i++) text += "unit,fort,1_2_3," + std::to_string(i % 17) + "\r\n";
  std::string noise;
  uint32_t x = 1;
  for (int i = 0; i < 2000; i++)
    noise.push_back(static_cast<char>((x = x * 1103515245u + 12345u) >> 24));
  for (const std::string* s : {&text, &noise}) {
    std::vector<uint8_t> block = LzEncode(reinterpret_cast<const uint8_t*>(s->data()), s->size());
    seeds->push_back(std::string(1, '\0') + std::string(block.begin(), block.end()));
    seeds->push_back(std::string(1, '\x01') + *s);
  }
  seeds->push_back(std::string(1, '\0') + std::string("\x08\0\0\0\x0f\0\0\0\x10"
                                                      "ABC\x10\x08\x02",
                                                      15));
}

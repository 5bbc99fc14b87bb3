#include "platform/random.h"

#include <random>

namespace {
std::mt19937& Generator() {
  static std::mt19937 gen(5489u);
  return gen;
}
}  // namespace

void RandomSeed(uint32_t seed) { Generator().seed(seed); }

uint32_t RandomNext() { return static_cast<uint32_t>(Generator()()); }

int RandomUpTo(int n) {
  if (n < 0) return 0;
  uint64_t out = RandomNext();
  return static_cast<int>((out * (static_cast<uint64_t>(n) + 1)) >> 32);
}

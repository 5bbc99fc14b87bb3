/*
 * Wraps one process-wide Mersenne Twister seeded with 5489, counts the draws since the last seed,
 * and maps a draw onto an inclusive range.
 */
#include "platform/random.h"

#include <random>

namespace {
std::mt19937& Generator() {
  static std::mt19937 gen(5489u);
  return gen;
}
uint64_t gDraws = 0;
}  // namespace

void RandomSeed(uint32_t seed) {
  Generator().seed(seed);
  gDraws = 0;
}

uint32_t RandomNext() {
  gDraws++;
  return static_cast<uint32_t>(Generator()());
}

uint64_t RandomDrawCount() { return gDraws; }

int RandomUpTo(int n) {
  if (n < 0) return 0;
  uint64_t out = RandomNext();
  // Scales the 32-bit draw onto 0..n inclusive without a modulo. For n = 1, draws below 2^31 give
  // 0 and the rest give 1.
  return static_cast<int>((out * (static_cast<uint64_t>(n) + 1)) >> 32);
}

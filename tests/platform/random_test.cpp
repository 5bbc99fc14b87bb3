/*
 * Checks the shared generator. Seeding with 5489 reproduces the reference MT19937 outputs,
 * RandomUpTo(n) maps one draw into 0..n by multiply and shift, and RandomDrawCount counts draws
 * since the last seed.
 */
#include <gtest/gtest.h>

#include "platform/random.h"

namespace {

// The reference MT19937 (init_genrand(5489)) begins with these outputs.
const uint32_t kReference5489[] = {3499211612u, 581869302u, 3890346734u, 3586334585u, 545404204u};

TEST(Random, MatchesTheReferenceGenerator) {
  RandomSeed(5489u);
  for (uint32_t want : kReference5489) EXPECT_EQ(RandomNext(), want);
  RandomSeed(5489u);
  // 9999 draws, so the next call gives the 10000th output.
  for (int i = 1; i < 10000; i++) RandomNext();
  EXPECT_EQ(RandomNext(), 4123659995u);  // the 10000th output
}

TEST(Random, UpToScalesTheOutputInto0ToN) {
  RandomSeed(5489u);
  for (uint32_t out : kReference5489) {
    // The draw times n + 1, shifted right by 32. The first reference output, 3499211612, gives 81.
    EXPECT_EQ(RandomUpTo(99), static_cast<int>((static_cast<uint64_t>(out) * 100) >> 32));
  }
  RandomSeed(1u);
  for (int i = 0; i < 1000; i++) {
    int v = RandomUpTo(5);
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 5);
  }
  EXPECT_EQ(RandomUpTo(0), 0);
  EXPECT_EQ(RandomUpTo(-3), 0);
}

TEST(Random, DrawCountIsThePositionSinceTheLastSeed) {
  RandomSeed(7u);
  EXPECT_EQ(RandomDrawCount(), 0u);
  RandomNext();
  RandomUpTo(9);
  RandomUpTo(-1);  // answers 0 without drawing
  EXPECT_EQ(RandomDrawCount(), 2u);
  const uint32_t third = RandomNext();
  RandomSeed(7u);
  EXPECT_EQ(RandomDrawCount(), 0u);
  RandomNext();
  RandomNext();
  EXPECT_EQ(RandomNext(), third);  // the same position gives the same output
  EXPECT_EQ(RandomDrawCount(), 3u);
}

}  // namespace

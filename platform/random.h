// The game's one random generator: MT19937.
#pragma once

#include <cstdint>

// An integer 0..n: (next output x (n + 1)) >> 32 in 64 bits. n below 0 gives 0.
int RandomUpTo(int n);
// Seeds the generator (KitStart seeds it from the millisecond clock, or with
// 0 under the scripted driver).
void RandomSeed(uint32_t seed);
// The next raw 32-bit output.
uint32_t RandomNext();
// Outputs drawn since the generator was last seeded: its position in the
// sequence of that seed (what replays and world digests compare).
uint64_t RandomDrawCount();

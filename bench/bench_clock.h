// The benchmarks' wall clock for manual timings.
#pragma once

#include <time.h>

// <chrono> does not build with the game's CP932 literals; the POSIX clock does.
inline double BenchSeconds() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

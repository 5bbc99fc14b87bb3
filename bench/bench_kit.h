// What the benchmarks share: their wall clock for manual timings and the
// kit started the same way for each of them.
#pragma once

#include <stdlib.h>
#include <time.h>

#include "platform/kit.h"
#include "platform/script_driver.h"

// <chrono> does not build with the game's CP932 literals; the POSIX clock does.
inline double BenchSeconds() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The kit on the virtual clock in an 800 x 600 screen, on the offscreen and
// dummy drivers unless the caller chose others; headless starts it without
// a drawing context. True when it started.
inline bool BenchKitStart(bool headless = false) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  KitOptions o;
  o.virtualClock = true;
  o.headless = headless;
  KitSetOptions(o);
  DisplaySetMode(800, 600, 32, 60);
  return KitStart() == 0;
}

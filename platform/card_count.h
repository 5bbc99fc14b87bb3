// What the graphics card did for a stretch of drawing: vertices and
// fragments its shaders ran for, samples that passed the depth test, and
// the wall time until it had finished. For benchmarks and measurements:
// each end waits for the card (glFinish), which a game frame never should.
#pragma once

#include <cstdint>

struct CardCounts {
  int64_t vertices = 0;    // vertex shader runs
  int64_t fragments = 0;   // fragment shader runs (a driver may count whole pixel blocks)
  int64_t samples = 0;     // samples that passed the depth test and were written
  int64_t primitives = 0;  // primitives after clipping
  int64_t drawCalls = 0;   // GPU draw commands of the 3D device and the 2D layer
  double ms = 0;           // wall time from the start until the card finished
};

// Whether the context counts shader runs (pipeline statistics); without it
// only samples, draw calls and times are filled.
bool CardCountHasStatistics();
// Starts a count: flushes what the 2D and 3D layers hold, waits for the
// card and starts its queries. Counts do not nest; a second start first
// ends the running one (its figures are lost).
void CardCountBegin();
// Flushes, waits for the card and returns what it did since CardCountBegin
// (all zero without a drawing context or without a start).
CardCounts CardCountEnd();

// A list of the 2D draws and text calls made while recording is on, for
// tests that run headless and check what a screen drew.
//
// Every image draw, shape and text call appends one DrawCall, with or
// without a drawing context; the draw itself is unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DrawCall {
  std::string name;  // the function, e.g. "ImageDrawRotated", "BoxDraw", "TextDrawFont"
  int handle = -1;   // the image or font handle (-1: none, or the default font)
  std::vector<double>
      args;                // every other numeric argument in call order (colours and text excluded)
  unsigned color = 0;      // shapes and text
  unsigned edgeColor = 0;  // text
  std::string text;        // Shift-JIS, after formatting
  // The draw state in force.
  int blendMode = 0, blendParam = 255;
  int tint[3] = {255, 255, 255};
  int clip[4] = {0, 0, 800, 600};
  int target = -2;
};

// Clears the list and starts recording.
void DrawRecordStart();
// Stops recording; the list stays until the next start or clear.
void DrawRecordStop();
bool DrawRecordIsOn();
void DrawRecordClear();
// At most 1 << 20 calls are kept; later ones are counted only.
const std::vector<DrawCall>& DrawRecordCalls();
int64_t DrawRecordDropped();

// What the 2D layer sent to the GPU since the kit started (benchmarks).
struct DrawStats {
  int64_t drawCalls = 0;  // GPU draw commands
  int64_t vertices = 0;
};
DrawStats DrawStatsGet();
void DrawStatsReset();

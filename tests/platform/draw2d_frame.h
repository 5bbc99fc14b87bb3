// A drawing context for rendered-frame tests: the kit runs with a window on
// the offscreen driver for the whole test binary, and each test starts from
// a black screen with the default draw state.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/graphics.h"

class FrameTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
};

// Max of the per-channel differences of two RGB colours.
int ColourDiff(uint32_t a, uint32_t b);

// An image of w x h pixels made by f(x, y) -> ARGB.
template <typename F>
int MakeImage(int w, int h, F f) {
  std::vector<uint32_t> px;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) px.push_back(f(x, y));
  return ImageFromPixels(w, h, px.data());
}

#define EXPECT_COLOUR_NEAR(got, want, tol)    \
  EXPECT_LE(ColourDiff((got), (want)), (tol)) \
      << std::hex << "got " << ((got)&0xFFFFFF) << " want " << ((want)&0xFFFFFF) << std::dec

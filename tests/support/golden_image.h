// Golden pictures for rendered-frame tests: a region of the back buffer is
// compared with a small text picture kept in the source tree, each channel
// within a tolerance, with a count of pixels allowed past it.
// GAME_UPDATE_GOLDENS=1 in the environment rewrites the goldens instead.
//
// A golden file: "golden W H", then one line per colour ("S RRGGBB", S a
// printable symbol), then H rows of W symbols. Colours are quantised when a
// region has more than the symbols can name.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

struct GoldenRegion {
  int x, y, w, h;
};

// The golden `name` in `folder` (a folder of the source tree, relative to
// its root, e.g. "tests/platform/golden").
::testing::AssertionResult MatchesGoldenIn(const std::string& folder, const std::string& name,
                                           GoldenRegion region, int tolerance = 8,
                                           int allowedPastTolerance = 0);

// The back buffer's pixel (ARGB) as it is now.
uint32_t ScreenPixel(int x, int y);
// The back buffer's pixels now, 800 x 600.
std::vector<uint32_t> ScreenPixels();

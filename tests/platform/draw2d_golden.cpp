/*
 * Points the shared golden-image check at this directory's pictures, passing both tolerances
 * through unchanged.
 */
#include "tests/platform/draw2d_golden.h"

::testing::AssertionResult MatchesGolden(const std::string& name, GoldenRegion region,
                                         int tolerance, int allowedPastTolerance) {
  return MatchesGoldenIn("tests/platform/golden", name, region, tolerance, allowedPastTolerance);
}

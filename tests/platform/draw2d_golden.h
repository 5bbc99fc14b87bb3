// Golden pictures of the platform's rendered-frame tests, kept under
// tests/platform/golden/ (see tests/support/golden_image.h).
#pragma once

#include <string>

#include "tests/support/golden_image.h"

::testing::AssertionResult MatchesGolden(const std::string& name, GoldenRegion region,
                                         int tolerance = 8, int allowedPastTolerance = 0);

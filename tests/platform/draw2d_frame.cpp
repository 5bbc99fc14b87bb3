/*
 * Prepares the kit for rendered-frame tests and resets the draw state before each test; ColourDiff
 * compares two colours by their largest channel gap.
 */
#include "tests/platform/draw2d_frame.h"

#include <algorithm>
#include <cstdlib>

#include "platform/graphics.h"
#include "platform/kit.h"
#include "platform/script_driver.h"

void FrameTest::SetUpTestSuite() {
  if (KitIsStarted()) return;
  KitOptions o;
  o.virtualClock = true;
  KitSetOptions(o);
  DisplaySetMode(800, 600, 32, 60);
  WindowSetMode(1);
  // A failed start aborts the whole process.
  if (KitStart() != 0) std::abort();
}

void FrameTest::TearDownTestSuite() { KitEnd(); }

void FrameTest::SetUp() {
  DrawSetTarget(DRAW_TARGET_BACK);
  DrawSetBlend(BLEND_NONE, 255);
  DrawSetTint(255, 255, 255);
  DrawSetClip(0, 0, 800, 600);
  DrawSetFilter(0);
  ScreenClear();
}

int ColourDiff(uint32_t a, uint32_t b) {
  int d = 0;
  for (int s = 0; s < 24; s += 8) {
    // Alpha is ignored: 0xFF102030 against 0x00122A30 gives 10, from the green channel.
    d = std::max(d, std::abs(static_cast<int>((a >> s) & 255) - static_cast<int>((b >> s) & 255)));
  }
  return d;
}

// The card's counters on a real context (llvmpipe offscreen): what a
// stretch of drawing cost, as the benchmarks read it.

#include <gtest/gtest.h>

#include "platform/card_count.h"
#include "platform/graphics.h"
#include "tests/platform/draw2d_frame.h"

namespace {

using CardCount = FrameTest;

TEST_F(CardCount, CountsWhatTheCardDidBetweenBeginAndEnd) {
  struct Case {
    int x0, y0, x1, y1;
    int64_t pixels;
  } cases[] = {{0, 0, 800, 600, 800 * 600}, {0, 0, 16, 16, 256}, {100, 40, 108, 44, 32}};
  for (const Case& c : cases) {
    CardCountBegin();
    BoxDraw(c.x0, c.y0, c.x1, c.y1, ColorToScreen(200, 10, 10), 1);
    const CardCounts n = CardCountEnd();
    EXPECT_EQ(n.samples, c.pixels) << c.x1 << " x " << c.y1;
    EXPECT_EQ(n.drawCalls, 1);
    EXPECT_GE(n.ms, 0.0);
    if (!CardCountHasStatistics()) continue;
    // A driver may shade whole blocks of pixels: never fewer than covered.
    EXPECT_GE(n.fragments, c.pixels);
    EXPECT_LE(n.fragments, 2 * c.pixels + 64);
    EXPECT_GE(n.vertices, 4);
    EXPECT_GE(n.primitives, 2);
  }
}

TEST_F(CardCount, AnEndWithoutABeginCountsNothingAndABeginStartsOver) {
  CardCounts n = CardCountEnd();
  EXPECT_EQ(n.samples, 0);
  EXPECT_EQ(n.fragments, 0);
  EXPECT_EQ(n.drawCalls, 0);
  CardCountBegin();
  BoxDraw(0, 0, 800, 600, ColorToScreen(1, 2, 3), 1);
  CardCountBegin();
  BoxDraw(0, 0, 16, 16, ColorToScreen(1, 2, 3), 1);
  n = CardCountEnd();
  EXPECT_EQ(n.samples, 256);
  EXPECT_EQ(n.drawCalls, 1);
  EXPECT_EQ(CardCountEnd().samples, 0) << "the count ended";
}

}  // namespace

// The battle view's panels on a drawing context (llvmpipe offscreen) with the
// tables full: icons, signs and number pieces share one texture with the
// boxes and text, so a frame of every panel takes a few GPU draw calls
// whatever the mix of unit types.

#include <gtest/gtest.h>

#include "platform/device3d.h"
#include "platform/draw_record.h"
#include "platform/kit.h"
#include "tests/battle_ui/support/panels_world.h"

namespace {

TEST(PanelsFrame, EveryPanelWithTheTablesFullTakesAFewDrawCalls) {
  for (int types : {12, 3}) {
    PanelWorld world(false, types);
    ASSERT_TRUE(world.ok);
    ScreenClear();
    ScreenPresent();
    ScreenClear();
    const DrawStats before = DrawStatsGet();
    PanelWorld::Frame();
    DrawBatchFlush();
    const DrawStats after = DrawStatsGet();
    // Every panel drew (the count is no sign of a panel left out).
    EXPECT_GT(after.vertices - before.vertices, 2000) << types;
    EXPECT_LE(after.drawCalls - before.drawCalls, 4) << types;
    ScreenPresent();
  }
}

}  // namespace

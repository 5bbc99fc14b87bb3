// The block map drawn into a real frame on the offscreen driver: the
// buffered road and the cell-by-cell road give one picture of a hilly map
// with fog, areas, a blinking keep-out strip and highlights, in a draw call
// a block image. The pictures are written beside the build's game folder
// (build/<preset>/world_draw_*.png) for a person to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "battle/core/battle_state.h"
#include "battle/terrain/block_map.h"
#include "battle/terrain/block_map_draw.h"
#include "platform/device3d.h"
#include "platform/draw3d.h"
#include "platform/graphics.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "tests/battle/support/battle_world_fixture.h"
#include "tests/battle/support/map_builder.h"
#include "tests/battle/support/world_scene.h"
#include "tests/support/golden_image.h"

namespace {

class MapFrameTest : public BattleWorldTest {
 protected:
  static void SetUpTestSuite() {
    KitOptions o;
    o.virtualClock = true;
    o.noAudio = true;
    KitSetOptions(o);
    DisplaySetMode(800, 600, 32, 60);
    WindowSetMode(1);
    if (KitStart() != 0) std::abort();
  }
  static void TearDownTestSuite() { KitEnd(); }

  void SetUp() override {
    BattleWorldTest::SetUp();
    SampleHillsBuild(15, 15);
    images_ = SampleBlocksMake();
    BlockMapDrawInvalidate();
    CameraSetNearFar(20, 6000);
    // From above the -z edge, the whole map in view and within the far plane.
    CameraSetView(1600, 2300, -700, 0.62f, 0.0f, 0.0f);
    LightSetDirectional(0.35f, -0.8f, 0.45f);
    LightSetAmbient(ColorF{0.35f, 0.35f, 0.35f, 1});
  }
  void TearDown() override {
    BlockMapDrawSetBatched(1);
    BlockMapDrawInvalidate();
    SampleBlocksDelete(images_);
    BattleWorldTest::TearDown();
  }

  static std::vector<uint32_t> Draw(int batched, const char* picture) {
    BlockMapDrawSetBatched(batched);
    ScreenClear();
    BlockMapDraw();
    DrawSetBlend(BLEND_NONE, 255);
    std::vector<uint32_t> px = ScreenPixels();
    const std::string path = std::string(GAMEDATA_DIR) + "/../world_draw_" + picture + ".png";
    EXPECT_TRUE(PngWriteFile(path.c_str(), 800, 600, px.data()));
    ScreenPresent();
    return px;
  }

  std::vector<int> images_;
};

// The highest filled row of a column.
int TopRow(int x, int z) {
  for (int y = MAP_SIZE_Y - 1; y > 0; y--)
    if (BlockMap.shape[x][y][z] != SHAPE_EMPTY) return y;
  return 0;
}

int ChannelDiff(uint32_t a, uint32_t b) {
  int d = 0;
  for (int s = 0; s < 24; s += 8) {
    const int x = static_cast<int>((a >> s) & 255) - static_cast<int>((b >> s) & 255);
    d = std::max(d, std::abs(x));
  }
  return d;
}

TEST_F(MapFrameTest, BothRoadsDrawOnePictureInADrawCallAnImage) {
  // Fog over the west, the player's area and the enemy's, a keep-out
  // strip blinking red while a target is picked, a grey and a pulsing highlight.
  for (int x = 0; x < 5; x++)
    for (int z = 0; z <= 15; z++) BlockMap.visible[x][z] = 0;
  for (int x = 6; x < 10; x++)
    for (int z = 2; z < 6; z++) BlockMap.area[x][z] = 1;
  for (int x = 11; x < 15; x++)
    for (int z = 9; z < 13; z++) BlockMap.area[x][z] = 2;
  for (int z = 0; z <= 15; z++) BlockMap.keepout[8][z] = 1;
  BlockMap.highlight[12][TopRow(12, 3)][3] = 1;
  BlockMap.highlight[3][TopRow(3, 12)][12] = 5;
  BattleState.mode = MODE_TARGET;
  BattleState.frame = 12;  // keep-out red, the highlight half lit

  const std::vector<uint32_t> byCell = Draw(0, "cells");
  DeviceStatsReset();
  const std::vector<uint32_t> buffered = Draw(1, "buffers");
  const DeviceStats stats = DeviceStatsGet();
  const BlockMapDrawInfo info = BlockMapDrawInfoGet();
  EXPECT_EQ(info.pulsingCells, 1);
  EXPECT_GE(info.keepOutGroups, 2) << "the strip's tops and sides";
  EXPECT_EQ(stats.drawCalls, info.groups + 1) << "a draw an image, and the pulsing cell's";
  EXPECT_GE(info.groups, 6);

  int lit = 0, red = 0, differ = 0;
  for (size_t i = 0; i < byCell.size(); i++) {
    const uint32_t c = byCell[i];
    lit += (c & 0xFFFFFF) != 0;
    red += (c >> 16 & 255) > 150 && (c >> 8 & 255) < 60 && (c & 255) < 60;
    differ += ChannelDiff(c, buffered[i]) > 8;
  }
  EXPECT_GT(lit, 200000) << "the map fills most of the screen";
  EXPECT_GT(red, 500) << "the keep-out strip";
  EXPECT_LE(differ, 50) << "pixels that differ between the roads";

  // The grey frames of the blink: again one picture.
  BattleState.frame = 35;
  const std::vector<uint32_t> greyCells = Draw(0, "cells_grey");
  const std::vector<uint32_t> greyBuffers = Draw(1, "buffers_grey");
  differ = red = 0;
  for (size_t i = 0; i < greyCells.size(); i++) {
    differ += ChannelDiff(greyCells[i], greyBuffers[i]) > 8;
    const uint32_t c = greyBuffers[i];
    red += (c >> 16 & 255) > 150 && (c >> 8 & 255) < 60 && (c & 255) < 60;
  }
  EXPECT_LE(differ, 50);
  EXPECT_LT(red, 100);
}

}  // namespace

/*
 * Paints ten 16 x 16 block pictures in memory and builds hilly test maps that use them.
 * SampleBlocksMake puts the pictures into image slots 1..10 of the block map and points block
 * table rows 0..4 at them, so it must run after the map is built. SampleBlocksDelete frees the
 * handles it returned and empties those slots. SampleHillsBuild shapes the heights through
 * MapBuilder and then gives each filled cell a block number from its row.
 */
#include "tests/battle/support/world_scene.h"

#include <cmath>
#include <cstdint>

#include "battle/terrain/block_map.h"
#include "platform/graphics.h"
#include "shell/battle_tables.h"
#include "tests/battle/support/map_builder.h"

namespace {

// A fixed speckle in 0..255 for a pixel of picture n (no random numbers: the
// pictures are the same in every run).
int Speckle(int n, int x, int y) {
  // Mixes the picture number and the pixel's coordinates into one word; the shifts and the
  // multiply spread its bits so that neighbouring pixels differ. Only the low 8 bits are returned,
  // hence 0..255.
  uint32_t h = static_cast<uint32_t>(n * 7919 + x * 131 + y * 977);
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<int>(h & 255);
}

uint32_t Shade(int r, int g, int b, int d) {
  // Adds d to one channel and clamps to 0..255: r 70 with d -20 gives 50, and r 245 with d +20
  // gives 255.
  auto c = [d](int v) { return v + d < 0 ? 0 : (v + d > 255 ? 255 : v + d); };
  // Alpha is always 255, and the channels are packed as 0xAARRGGBB.
  return 0xFF000000u | static_cast<uint32_t>(c(r)) << 16 | static_cast<uint32_t>(c(g)) << 8 |
         static_cast<uint32_t>(c(b));
}

}  // namespace

std::vector<int> SampleBlocksMake() {
  // Top and side colours of each row; the sides carry a band of the top along their upper edge.
  const int top[5][3] = {
      {70, 140, 60}, {120, 90, 55}, {125, 125, 130}, {200, 180, 120}, {235, 240, 245}};
  const int side[5][3] = {
      {110, 85, 55}, {95, 70, 45}, {100, 100, 105}, {175, 150, 95}, {150, 150, 160}};
  std::vector<int> images;
  for (int row = 0; row < 5; row++) {
    for (int s = 0; s < 2; s++) {
      uint32_t px[16 * 16];
      for (int y = 0; y < 16; y++) {
        for (int x = 0; x < 16; x++) {
          // Speckle / 8 is 0..31, so d is a brightness offset of -16..15.
          const int d = Speckle(row * 2 + s, x, y) / 8 - 16;
          // s 0 paints the top picture, s 1 the side; the side's first three pixel rows take the
          // top colour, which gives the band along its upper edge.
          const int* c = s == 0 || y < 3 ? top[row] : side[row];
          // Courses of stone on the sides.
          const int course =
              s == 1 && y >= 3 && (y % 5 == 0 || (x + (y / 5) * 8) % 16 == 0) ? -30 : 0;
          // Mortar lines darken by 30: each row where y % 5 == 0, and a joint where x + (y / 5) *
          // 8 is a multiple of 16, so the joints shift by 8 from one course to the next (x 0 for y
          // 3..4, x 8 for y 5..9).
          px[y * 16 + x] = Shade(c[0], c[1], c[2], d + course);
        }
      }
      const int handle = ImageFromPixels(16, 16, px);
      // Block row r uses slots 1 + 2r (top) and 2 + 2r (side): row 0 gets 1 and 2, row 4 gets 9
      // and 10.
      BlockMap.images[1 + row * 2 + s] = handle;
      images.push_back(handle);
    }
    // Rows 1 and 2 both take the road ground kind; only rows 0, 3 and 4 differ.
    BlockStatusRowSet(row,
                      row == 0   ? GROUND_EARTH
                      : row == 3 ? GROUND_DESERT
                      : row == 4 ? GROUND_SNOW
                                 : GROUND_ROAD,
                      1 + row * 2, 2 + row * 2);
    BlockStatus[row].topColour = ColorToVertex(60, 60, 60, 255);
    BlockStatus[row].sideColour = ColorToVertex(30, 30, 30, 255);
  }
  return images;
}

void SampleBlocksDelete(const std::vector<int>& images) {
  for (int h : images) ImageDelete(h);
  // Empties slots 1..10 whatever handles were passed, so slots filled by anything else are cleared
  // too.
  for (int n = 1; n <= 10; n++) BlockMap.images[n] = -1;
}

void SampleHillsBuild(int maxX, int maxZ) {
  MapBuilder map(maxX, 6, maxZ);
  map.Heights([](int i, int k) {
    // h stays within -0.1..5.3. Rounded, it is clamped to 1..5 rows; at (0, 0) h is 2.6 + 1.1 *
    // cos 0.5 ≈ 3.57, which gives 4 rows.
    const double h = 2.6 + 1.6 * std::sin(i * 0.33) + 1.1 * std::cos(k * 0.41 + 0.5);
    const int rows = static_cast<int>(std::lround(h));
    return rows < 1 ? 1 : (rows > 5 ? 5 : rows);
  });
  // Each loop is bounded by both the requested size and the map array size, so a larger maxX or
  // maxZ stops at the array edge.
  for (int i = 0; i <= maxX && i < MAP_SIZE_X; i++)
    for (int j = 0; j < MAP_SIZE_Y; j++)
      for (int k = 0; k <= maxZ && k < MAP_SIZE_Z; k++)
        if (BlockMap.shape[i][j][k] != SHAPE_EMPTY)
          BlockMap.stnum[i][j][k] = static_cast<uint16_t>(j % 5);
}

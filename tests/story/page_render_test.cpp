// Two pages drawn for real and compared with golden pictures: the bottom
// band's soft upper edge over a grey screen, and a balloon under its
// speaker's face with the tail between them. The window pieces are plain
// test pieces (a colour per kind, the outer side lighter), so the picture
// shows which piece went where. No text is drawn (its look is the font's).

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/graphics.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "shell/config.h"
#include "story/page_draw.h"
#include "story/page_reader.h"
#include "tests/support/golden_image.h"

namespace {

constexpr char kGoldens[] = "tests/story/golden";

// A 20 x 20 piece of one colour whose outer sides (by the piece's place in
// the frame order) are lighter.
int TestPiece(int k, uint32_t colour, uint32_t outer) {
  const bool top = k <= 2, bottom = k >= 5, left = k == 0 || k == 3 || k == 5,
             right = k == 2 || k == 4 || k == 7;
  std::vector<uint32_t> px(400);
  for (int y = 0; y < 20; y++) {
    for (int x = 0; x < 20; x++) {
      const bool edge =
          (top && y < 4) || (bottom && y >= 16) || (left && x < 4) || (right && x >= 16);
      px[y * 20 + x] = edge ? outer : colour;
    }
  }
  return ImageFromPixels(20, 20, px.data());
}

class PageRender : public ::testing::Test {
 protected:
  void SetUp() override {
    KitOptions o;
    o.virtualClock = true;
    o.noAudio = true;
    KitSetOptions(o);
    DisplaySetMode(800, 600, 32, 60);
    WindowSetMode(1);
    if (KitStart() != 0) std::abort();
    ConfigDefault();
    ScenarioReset();
    const uint32_t kinds[5][2] = {{0xFF30A030, 0xFFB0FFB0},   // balloon 02-09: green
                                  {0xFFA03030, 0xFFFFB0B0},   // anger 10-17: red
                                  {0xFF3030A0, 0xFFB0B0FF},   // thought 18-25: blue
                                  {0xFFA0A030, 0xFFFFFFB0},   // speech tails 26-33: yellow
                                  {0xFF30A0A0, 0xFFB0FFFF}};  // thought tails 34-41: cyan
    for (int set = 0; set < 5; set++) {
      for (int k = 0; k < 8; k++)
        ScenarioReader.windowImage[2 + set * 8 + k] = TestPiece(k, kinds[set][0], kinds[set][1]);
    }
    ScenarioPlayState.pageIndex = 1;
    ScreenClear();
    DrawSetBlend(BLEND_NONE, 255);
    DrawSetTint(255, 255, 255);
    BoxDraw(0, 0, 800, 600, ColorToScreen(128, 128, 128), 1);
  }
  void TearDown() override {
    ScenarioReset();
    KitEnd();
    ConfigDefault();
  }
  static void Layout(ScenarioPage& p, int type, int w, int h) {
    p.windowType = type;
    p.mainText[0] = 'x';
    p.mainLayout.width = w;
    p.mainLayout.height = h;
    MessageWindowPlace(p);
  }
};

TEST_F(PageRender, TheBandHasASoftUpperEdge) {
  ScenarioPage& p = ScenarioCurrentPage;
  Layout(p, WINDOW_BAND, 300, 18);
  MessageWindowDraw(p);
  EXPECT_TRUE(MatchesGoldenIn(kGoldens, "band", {0, 470, 12, 60}));
}

TEST_F(PageRender, ABalloonPointsAtItsSpeakersFace) {
  ScenarioPage& p = ScenarioCurrentPage;
  // A face of 100 x 160 with a dark brow across its top and chin.
  std::vector<uint32_t> face(100 * 160, 0xFFD8A878);
  for (int y = 0; y < 160; y++) {
    for (int x = 0; x < 100; x++) {
      if (y < 20 || y >= 150) face[y * 100 + x] = 0xFF604020;
    }
  }
  PageFace& f = p.face[0];
  f.image = ImageFromPixels(100, 160, face.data());
  f.halfW = 50;
  f.halfH = 80;
  f.x = f.targetX = 400;
  f.y = f.targetY = 380;
  p.speaker = 0;
  Layout(p, WINDOW_BALLOON, 72, 18);
  ASSERT_EQ(p.mainLayout.x, 364);
  ASSERT_EQ(p.mainLayout.y, 511);
  PageFacesDraw(p);
  MessageWindowDraw(p);
  EXPECT_TRUE(MatchesGoldenIn(kGoldens, "balloon_face", {336, 440, 148, 116}));
}

}  // namespace

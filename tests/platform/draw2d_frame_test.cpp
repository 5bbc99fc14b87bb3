// Rendered frames of the 2D layer on a real context (llvmpipe offscreen):
// blending, tint, clip, turning and mirroring, quads, parts, shapes, draw
// targets, screen copies and batching. Each scene is held against a small
// golden and its key pixels are also checked by value.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/device3d.h"
#include "platform/draw_record.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "tests/platform/draw2d_frame.h"
#include "tests/platform/draw2d_golden.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00, kWhite = 0xFFFFFFFF;

// 16 x 8: a green band over the top two rows; below it blue on the left,
// red on the right. Every turn and flip moves the colours somewhere else.
int MakeMarker() {
  return MakeImage(16, 8, [](int x, int y) { return y < 2 ? kGreen : x < 8 ? kBlue : kRed; });
}

using Draw2D = FrameTest;

TEST_F(Draw2D, BlendModesMixAsTheyShould) {
  const uint32_t grey = ColorToScreen(100, 100, 100);
  BoxDraw(0, 0, 96, 32, grey, 1);
  // Half-transparent white, drawn with its alpha.
  int half = MakeImage(16, 16, [](int, int) { return 0x80FFFFFFu; });
  const int modes[3][2] = {{BLEND_NONE, 255}, {BLEND_ALPHA, 128}, {BLEND_ADD, 128}};
  for (int i = 0; i < 3; i++) {
    DrawSetBlend(modes[i][0], modes[i][1]);
    BoxDraw(i * 32, 0, i * 32 + 16, 16, kRed, 1);
    ImageDraw(i * 32, 16, half, 1);
    ImageDraw(i * 32 + 16, 16, half, 0);  // without its alpha
  }
  DrawSetBlend(BLEND_NONE, 255);
  // Solid red: opaque, then half over grey, then half added to grey.
  EXPECT_COLOUR_NEAR(ScreenPixel(8, 8), 0xFF0000u, 0);
  EXPECT_COLOUR_NEAR(ScreenPixel(40, 8), ColorToScreen(178, 50, 50), 2);
  EXPECT_COLOUR_NEAR(ScreenPixel(72, 8), ColorToScreen(228, 100, 100), 2);
  // The image's alpha counts in every mode, times the blend's a.
  EXPECT_COLOUR_NEAR(ScreenPixel(8, 24), ColorToScreen(178, 178, 178), 2);
  EXPECT_COLOUR_NEAR(ScreenPixel(24, 24), 0xFFFFFFu, 0);
  EXPECT_COLOUR_NEAR(ScreenPixel(40, 24), ColorToScreen(139, 139, 139), 2);
  EXPECT_COLOUR_NEAR(ScreenPixel(56, 24), ColorToScreen(178, 178, 178), 2);
  EXPECT_COLOUR_NEAR(ScreenPixel(72, 24), ColorToScreen(164, 164, 164), 2);
  EXPECT_COLOUR_NEAR(ScreenPixel(88, 24), ColorToScreen(228, 228, 228), 2);
  EXPECT_COLOUR_NEAR(ScreenPixel(24, 8), grey, 0);  // untouched
  EXPECT_TRUE(MatchesGolden("blend_modes", {0, 0, 96, 32}));
  ImageDelete(half);
}

TEST_F(Draw2D, TintMultipliesImagesShapesAndText) {
  int white = MakeImage(8, 8, [](int, int) { return kWhite; });
  DrawSetTint(255, 128, 0);
  ImageDraw(0, 0, white, 0);
  BoxDraw(8, 0, 16, 8, ColorToScreen(200, 200, 200), 1);
  DrawSetTint(255, 255, 255);
  ImageDraw(16, 0, white, 0);
  EXPECT_COLOUR_NEAR(ScreenPixel(4, 4), ColorToScreen(255, 128, 0), 1);
  EXPECT_COLOUR_NEAR(ScreenPixel(12, 4), ColorToScreen(200, 100, 0), 1);
  EXPECT_COLOUR_NEAR(ScreenPixel(20, 4), 0xFFFFFFu, 0);
  ImageDelete(white);
}

TEST_F(Draw2D, ClipKeepsDrawingInsideItsBox) {
  int marker = MakeMarker();
  DrawSetClip(10, 10, 20, 20);
  BoxDraw(0, 0, 40, 40, kWhite, 1);
  ImageDraw(14, 16, marker, 0);  // hangs out of the clip's bottom-right corner
  DrawSetClip(0, 0, 800, 600);
  BoxDraw(30, 0, 32, 2, kGreen, 1);  // drawn again everywhere
  EXPECT_COLOUR_NEAR(ScreenPixel(10, 10), 0xFFFFFFu, 0);
  EXPECT_COLOUR_NEAR(ScreenPixel(19, 12), 0xFFFFFFu, 0);
  EXPECT_EQ(ScreenPixel(9, 15) & 0xFFFFFF, 0u);
  EXPECT_EQ(ScreenPixel(20, 15) & 0xFFFFFF, 0u);  // the far edge is outside
  EXPECT_EQ(ScreenPixel(15, 20) & 0xFFFFFF, 0u);
  EXPECT_COLOUR_NEAR(ScreenPixel(15, 16), kGreen, 0);  // the image inside the clip
  EXPECT_COLOUR_NEAR(ScreenPixel(15, 19), kBlue, 0);
  EXPECT_EQ(ScreenPixel(21, 17) & 0xFFFFFF, 0u);  // and beyond it
  EXPECT_EQ(ScreenPixel(15, 21) & 0xFFFFFF, 0u);
  EXPECT_COLOUR_NEAR(ScreenPixel(31, 1), 0x00FF00u, 0);
  EXPECT_TRUE(MatchesGolden("clip", {0, 0, 40, 32}));
  ImageDelete(marker);
}

TEST_F(Draw2D, PositiveAnglesTurnClockwiseAndMirrorFlipsLeftAndRight) {
  int marker = MakeMarker();
  // Upright, mirrored, a quarter turn, and mirrored with a quarter turn; centres 24 apart.
  ImageDrawRotated(12, 12, 1.0, 0.0, marker, 0, 0);
  ImageDrawRotated(36, 12, 1.0, 0.0, marker, 0, 1);
  ImageDrawRotated(60, 12, 1.0, M_PI / 2, marker, 0, 0);
  ImageDrawRotated(84, 12, 1.0, M_PI / 2, marker, 0, 1);
  // Upright: blue left, red right, green on top.
  EXPECT_COLOUR_NEAR(ScreenPixel(6, 14), kBlue, 0);
  EXPECT_COLOUR_NEAR(ScreenPixel(17, 14), kRed, 0);
  EXPECT_COLOUR_NEAR(ScreenPixel(12, 8), kGreen, 0);
  // Mirrored: red left, blue right, green still on top.
  EXPECT_COLOUR_NEAR(ScreenPixel(30, 14), kRed, 0);
  EXPECT_COLOUR_NEAR(ScreenPixel(41, 14), kBlue, 0);
  EXPECT_COLOUR_NEAR(ScreenPixel(36, 8), kGreen, 0);
  // Clockwise quarter turn: the right end (red) goes down, the top (green) goes right.
  EXPECT_COLOUR_NEAR(ScreenPixel(58, 18), kRed, 0);
  EXPECT_COLOUR_NEAR(ScreenPixel(58, 6), kBlue, 0);
  EXPECT_COLOUR_NEAR(ScreenPixel(63, 12), kGreen, 0);
  // Mirrored, then turned: red goes up.
  EXPECT_COLOUR_NEAR(ScreenPixel(82, 6), kRed, 0);
  EXPECT_COLOUR_NEAR(ScreenPixel(82, 18), kBlue, 0);
  // A turn about a point of the image: its top-left corner pinned at (100, 4).
  ImageDrawPivot(100, 4, 0, 0, 1.0, M_PI / 2, marker, 0);
  EXPECT_COLOUR_NEAR(ScreenPixel(99, 6), kGreen, 0);  // the top band now lies just left of the pin
  EXPECT_COLOUR_NEAR(ScreenPixel(95, 16), kRed, 0);
  EXPECT_TRUE(MatchesGolden("rotate_mirror", {0, 0, 104, 24}));
  ImageDelete(marker);
}

TEST_F(Draw2D, QuadsPartsAndStretchesPlaceTheRightTexels) {
  int marker = MakeMarker();
  // Corners TL, TR, BR, BL to a square turned upside down: top-left goes to the bottom-right.
  ImageDrawQuad(32, 16, 0, 16, 0, 0, 32, 0, marker, 0);
  EXPECT_COLOUR_NEAR(ScreenPixel(28, 14), kGreen, 0);
  EXPECT_COLOUR_NEAR(ScreenPixel(4, 4), kRed, 0);
  EXPECT_COLOUR_NEAR(ScreenPixel(28, 4), kBlue, 0);
  // The right half of the image only, at (40, 0).
  ImageDrawPart(40, 0, 8, 2, 8, 6, marker, 0);
  EXPECT_COLOUR_NEAR(ScreenPixel(40, 0), kRed, 0);
  EXPECT_COLOUR_NEAR(ScreenPixel(47, 5), kRed, 0);
  EXPECT_EQ(ScreenPixel(48, 0) & 0xFFFFFF, 0u);
  EXPECT_EQ(ScreenPixel(40, 6) & 0xFFFFFF, 0u);
  // A part hanging over the image's edge draws only what exists, in place.
  ImageDrawPart(56, 0, 12, 0, 8, 8, marker, 0);
  EXPECT_COLOUR_NEAR(ScreenPixel(59, 4), kRed, 0);
  EXPECT_EQ(ScreenPixel(60, 4) & 0xFFFFFF, 0u);
  ImageDrawStretch(64, 0, 96, 16, marker, 0);
  EXPECT_COLOUR_NEAR(ScreenPixel(64, 15), kBlue, 0);
  EXPECT_COLOUR_NEAR(ScreenPixel(95, 15), kRed, 0);
  EXPECT_COLOUR_NEAR(ScreenPixel(80, 2), kGreen, 0);
  EXPECT_TRUE(MatchesGolden("quad_part", {0, 0, 96, 16}));
  ImageDelete(marker);
}

TEST_F(Draw2D, CellsOfASheetNeverShowTheirNeighbours) {
  TempGameDir dir;
  // Two 4 x 4 cells side by side: red, then blue.
  std::vector<uint32_t> sheet(8 * 4);
  for (int i = 0; i < 32; i++) sheet[i] = i % 8 < 4 ? kRed : kBlue;
  ASSERT_TRUE(PngWriteFile((dir.path() + "/sheet.png").c_str(), 8, 4, sheet.data()));
  int cells[2];
  ASSERT_EQ(ImageLoadDiv("sheet.png", 2, 2, 1, 4, 4, cells), 0);
  DrawSetFilter(1);
  // Stretched, turned and at a fraction of a pixel, with bilinear filtering.
  ImageDrawStretch(0, 0, 40, 40, cells[0], 0);
  ImageDrawRotatedF(70.5f, 20.25f, 7.0, 0.3, cells[0], 0);
  ImageDrawPart(100, 0, 0, 0, 2, 4, cells[1], 0);
  ImageDrawStretch(110, 0, 150, 40, cells[1], 0);
  std::vector<uint32_t> px = ScreenPixels();
  for (int y = 0; y < 40; y++) {
    for (int x = 0; x < 100; x++)
      EXPECT_EQ(px[static_cast<size_t>(y) * 800 + x] & 0xFF, 0u) << x << "," << y;
    for (int x = 110; x < 150; x++)
      EXPECT_EQ(px[static_cast<size_t>(y) * 800 + x] & 0xFF0000, 0u) << x << "," << y;
  }
  ImageDelete(cells[0]);
  ImageDelete(cells[1]);
}

TEST_F(Draw2D, ShapesLeaveOutTheirFarEdge) {
  BoxDraw(2, 2, 12, 9, kWhite, 0);
  BoxDraw(14, 2, 24, 9, kRed, 1);
  LineDraw(2, 12, 12, 12, kGreen);
  LineDraw(14, 12, 14, 20, kGreen);
  LineDraw(16, 12, 24, 20, kBlue, 3);
  EllipseDraw(34, 8, 6, 4, kWhite, 0);
  EllipseDraw(34, 18, 5, 2, kRed, 1);
  TriangleDraw(44, 2, 52, 2, 44, 12, kBlue, 1);
  TriangleDraw(44, 14, 52, 14, 48, 21, kWhite, 0);
  PixelDraw(55, 3, kGreen);
  // Outline: edges on x1 and x2 - 1, nothing inside or at x2.
  EXPECT_COLOUR_NEAR(ScreenPixel(2, 2), 0xFFFFFFu, 0);
  EXPECT_COLOUR_NEAR(ScreenPixel(11, 8), 0xFFFFFFu, 0);
  EXPECT_COLOUR_NEAR(ScreenPixel(11, 5), 0xFFFFFFu, 0);
  EXPECT_EQ(ScreenPixel(12, 5) & 0xFFFFFF, 0u);
  EXPECT_EQ(ScreenPixel(5, 9) & 0xFFFFFF, 0u);
  EXPECT_EQ(ScreenPixel(6, 5) & 0xFFFFFF, 0u);
  // Filled: x1..x2 - 1 by y1..y2 - 1.
  EXPECT_COLOUR_NEAR(ScreenPixel(14, 2), 0xFF0000u, 0);
  EXPECT_COLOUR_NEAR(ScreenPixel(23, 8), 0xFF0000u, 0);
  EXPECT_EQ(ScreenPixel(24, 8) & 0xFFFFFF, 0u);
  EXPECT_EQ(ScreenPixel(23, 9) & 0xFFFFFF, 0u);
  // Lines stop before their end point.
  EXPECT_COLOUR_NEAR(ScreenPixel(2, 12), 0x00FF00u, 0);
  EXPECT_COLOUR_NEAR(ScreenPixel(11, 12), 0x00FF00u, 0);
  EXPECT_EQ(ScreenPixel(12, 12) & 0xFFFFFF, 0u);
  EXPECT_COLOUR_NEAR(ScreenPixel(14, 19), 0x00FF00u, 0);
  EXPECT_EQ(ScreenPixel(14, 20) & 0xFFFFFF, 0u);
  EXPECT_COLOUR_NEAR(ScreenPixel(55, 3), 0x00FF00u, 0);
  EXPECT_EQ(ScreenPixel(56, 3) & 0xFFFFFF, 0u);
  EXPECT_TRUE(MatchesGolden("shapes", {0, 0, 60, 24}, 8, 4));
}

TEST_F(Draw2D, ImagesAsTargetsAndScreenCopies) {
  int canvas = ImageMake(32, 16, 1);
  ASSERT_EQ(DrawSetTarget(canvas), 0);
  BoxDraw(0, 0, 16, 16, kRed, 1);
  BoxDraw(30, 0, 40, 4, kGreen, 1);  // clipped to the canvas
  ASSERT_EQ(DrawSetTarget(DRAW_TARGET_BACK), 0);
  EXPECT_EQ(DrawSetTarget(ImageMake(4, 4, 0)), -1);  // not made as a target
  BoxDraw(0, 0, 64, 16, kBlue, 1);
  ImageDraw(0, 0, canvas, 1);  // the canvas's untouched half is transparent
  EXPECT_COLOUR_NEAR(ScreenPixel(2, 2), 0xFF0000u, 0);
  EXPECT_COLOUR_NEAR(ScreenPixel(20, 8), 0x0000FFu, 0);
  EXPECT_COLOUR_NEAR(ScreenPixel(31, 2), 0x00FF00u, 0);
  int w = 0, h = 0;
  std::vector<uint32_t> px(32 * 16);
  ASSERT_TRUE(ImageReadPixels(canvas, &w, &h, px.data(), 32 * 16));
  EXPECT_EQ(px[0], 0xFFFF0000u);   // drawn
  EXPECT_EQ(px[5 * 32 + 20], 0u);  // never drawn: transparent black
  EXPECT_EQ(px[31], 0xFF00FF00u);

  // A copy of the screen is opaque and of its rectangle exactly.
  int copy = ImageMake(20, 10);
  ASSERT_EQ(ScreenCopyToImage(10, 0, 30, 10, copy), 0);
  ScreenClear();
  ImageDraw(100, 50, copy, 1);
  EXPECT_COLOUR_NEAR(ScreenPixel(100, 50), 0xFF0000u, 0);  // from (10, 0)
  EXPECT_COLOUR_NEAR(ScreenPixel(110, 55), 0x0000FFu, 0);  // from (20, 5)
  EXPECT_COLOUR_NEAR(ScreenPixel(119, 51), 0x0000FFu, 0);
  EXPECT_EQ(ScreenPixel(120, 50) & 0xFFFFFF, 0u);
  EXPECT_EQ(ScreenPixel(100, 60) & 0xFFFFFF, 0u);
  ImageDelete(canvas);
  ImageDelete(copy);
}

TEST_F(Draw2D, DrawsOfOneTextureAndStateShareOneGpuCall) {
  int a = MakeMarker();
  int b = MakeMarker();
  int font = FontCreate("IPAGothic", 16, 1, FONT_TYPE_EDGE);
  ScreenPixels();  // flush what came before
  DrawStats before = DrawStatsGet();
  for (int i = 0; i < 300; i++) ImageDraw(i % 700, (i * 7) % 500, a, 1);
  ScreenPixels();
  EXPECT_EQ(DrawStatsGet().drawCalls - before.drawCalls, 1);
  // Shapes and text share the atlas, so they batch together too.
  before = DrawStatsGet();
  for (int i = 0; i < 20; i++) {
    BoxDraw(0, i * 10, 100, i * 10 + 8, kBlue, 1);
    TextDrawFont(4, i * 10, "ABC", kWhite, font);
    LineDraw(0, i * 10, 100, i * 10, kRed);
  }
  ScreenPixels();
  EXPECT_EQ(DrawStatsGet().drawCalls - before.drawCalls, 1);
  // Another texture or blend mode ends a batch; the blend's strength does not.
  before = DrawStatsGet();
  ImageDraw(0, 0, a, 1);
  ImageDraw(0, 0, b, 1);
  DrawSetBlend(BLEND_ALPHA, 100);
  ImageDraw(0, 0, b, 1);
  DrawSetBlend(BLEND_ALPHA, 200);
  ImageDraw(0, 0, b, 1);
  DrawSetBlend(BLEND_ADD, 200);
  ImageDraw(0, 0, b, 1);
  ScreenPixels();
  EXPECT_EQ(DrawStatsGet().drawCalls - before.drawCalls, 3);
  FontDelete(font);
  ImageDelete(a);
  ImageDelete(b);
}

// How many pixels of two screens differ by more than `tolerance` in a channel.
int PixelsApart(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int tolerance) {
  int n = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); i++) n += ColourDiff(a[i], b[i]) > tolerance;
  return n;
}

int GpuCallsOf(const std::function<void()>& draw) {
  DrawBatchFlush();  // what came before
  const DrawStats before = DrawStatsGet();
  draw();
  DrawBatchFlush();
  return static_cast<int>(DrawStatsGet().drawCalls - before.drawCalls);
}

TEST_F(Draw2D, ImagesJoinedToTheAtlasDrawTheirOwnPixelsAndBatchWithShapesAndText) {
  TempGameDir dir;
  // A sheet too wide to go in whole, of ten 30 x 4 cells: red, half-transparent
  // blue, then grey ones; a marker; a gradient of odd size.
  std::vector<uint32_t> sheet(300 * 4, 0xFF808080u);
  for (int i = 0; i < 1200; i++) {
    if (i % 300 < 30) sheet[i] = kRed;
    if (i % 300 >= 30 && i % 300 < 60) sheet[i] = 0x800000FFu;
  }
  ASSERT_TRUE(PngWriteFile((dir.path() + "/sheet.png").c_str(), 300, 4, sheet.data()));
  int cells[10];
  ASSERT_EQ(ImageLoadDiv("sheet.png", 10, 10, 1, 30, 4, cells), 0);
  const int marker = MakeMarker();
  const int gradient = MakeImage(5, 3, [](int x, int y) {
    return 0xC0000000u | static_cast<uint32_t>(x * 60) << 16 | static_cast<uint32_t>(y * 120) << 8;
  });
  const int images[4] = {cells[0], cells[1], marker, gradient};
  const auto scene = [&] {
    for (int filter = 0; filter < 2; filter++) {
      DrawSetFilter(filter);
      const int y = filter * 70;
      ImageDrawStretch(0, y, 40, y + 40, cells[0], 1);
      ImageDrawRotatedF(70.5f, y + 20.25f, 3.0, 0.3, marker, 1);
      ImageDrawPart(100, y, 1, 0, 3, 3, cells[1], 1);
      ImageDrawPart(104, y, 28, 0, 6, 4, cells[0], 1);  // past its right edge: cut there
      ImageDrawStretch(110, y, 150, y + 40, cells[1], 1);
      ImageDrawRotatedF(180.25f, y + 20.5f, 4.5, -1.1, gradient, 1, 1);
      ImageDrawQuadF(210, y, 260, y + 5, 250, y + 40, 205, y + 30, gradient, 0);
      ImageDraw(270, y, marker, 0);
    }
    DrawSetFilter(0);
  };
  int w = 0, h = 0;
  std::vector<uint32_t> own(120), joined(120);
  ASSERT_TRUE(ImageReadPixels(cells[1], &w, &h, own.data(), 120));
  scene();
  const std::vector<uint32_t> alone = ScreenPixels();
  ScreenClear();

  EXPECT_EQ(ImageJoinAtlas(images, 4), 4);
  scene();
  // Unfiltered, the very same pixels; filtered, the weights of neighbouring
  // texels may round the other way at another place in a larger texture.
  const std::vector<uint32_t> together = ScreenPixels();
  EXPECT_EQ(PixelsApart(together, alone, 1), 0);
  const std::vector<uint32_t> top(together.begin(), together.begin() + 70 * 800);
  EXPECT_EQ(PixelsApart(top, alone, 0), 0);
  // What image code sees stays as it was.
  ASSERT_TRUE(ImageReadPixels(cells[1], &w, &h, joined.data(), 120));
  EXPECT_EQ(w, 30);
  EXPECT_EQ(h, 4);
  EXPECT_EQ(joined, own);
  // Icons among boxes, outlines and text: one GPU call.
  const int font = FontCreate("IPAGothic", 16, 1, FONT_TYPE_EDGE);
  EXPECT_EQ(GpuCallsOf([&] {
              for (int i = 0; i < 12; i++) {
                BoxDraw(0, i * 20, 100, i * 20 + 18, kBlue, 1);
                ImageDraw(4, i * 20, images[i % 4], 1);
                BoxDraw(0, i * 20, 100, i * 20 + 18, kWhite, 0);
                TextDrawFont(24, i * 20, "ABC", kWhite, font);
              }
            }),
            1);
  FontDelete(font);
  for (int cell : cells) ImageDelete(cell);
  ImageDelete(marker);
  ImageDelete(gradient);
}

TEST_F(Draw2D, TheAtlasKeepsOutTargetsAndCopiesAndGivesBackTheRoomOfDeletedImages) {
  const int canvas = ImageMake(8, 8, 1);
  const int copy = ImageMake(8, 8);
  ASSERT_EQ(ScreenCopyToImage(0, 0, 8, 8, copy), 0);
  const int wide = ImageMake(300, 4);
  const int none[5] = {canvas, copy, wide, -1, 12345};
  EXPECT_EQ(ImageJoinAtlas(none, 5), 0);
  EXPECT_EQ(ImageJoinAtlas(nullptr, 3), 0);
  ImageDelete(canvas);
  ImageDelete(copy);
  ImageDelete(wide);

  // A joined image copied into from the screen shows the copy.
  int icon = MakeImage(8, 8, [](int, int) { return kWhite; });
  ASSERT_EQ(ImageJoinAtlas(&icon, 1), 1);
  ImageDraw(0, 0, icon, 0);
  BoxDraw(100, 0, 108, 8, kRed, 1);
  ASSERT_EQ(ScreenCopyToImage(100, 0, 108, 8, icon), 0);
  ImageDraw(200, 0, icon, 0);
  EXPECT_COLOUR_NEAR(ScreenPixel(4, 4), kWhite, 0);
  EXPECT_COLOUR_NEAR(ScreenPixel(204, 4), kRed, 0);
  ImageDelete(icon);

  // The largest images, joined and deleted one after another, each find room
  // (and so batch with the boxes) long after the pages would be full.
  const std::vector<uint32_t> px(256 * 256, kBlue);
  for (int i = 0; i < 160; i++) {
    int big = ImageFromPixels(256, 256, px.data());
    ASSERT_EQ(ImageJoinAtlas(&big, 1), 1);
    ASSERT_EQ(GpuCallsOf([&] {
                BoxDraw(0, 0, 10, 10, kWhite, 1);
                ImageDraw(300, 300, big, 0);
                BoxDraw(0, 0, 4, 4, kWhite, 1);
              }),
              1)
        << i;
    ImageDelete(big);
  }
  EXPECT_COLOUR_NEAR(ScreenPixel(555, 555), kBlue, 0);
}

TEST_F(Draw2D, JoinedImagesComeBackAfterASwitchOfScreenMode) {
  int marker = MakeMarker();
  ASSERT_EQ(ImageJoinAtlas(&marker, 1), 1);
  ImageDraw(0, 0, marker, 0);
  ScreenPixels();
  WindowSetMode(0);
  WindowSetMode(1);
  EXPECT_EQ(GpuCallsOf([&] {
              BoxDraw(40, 0, 50, 10, kWhite, 1);
              ImageDraw(0, 0, marker, 0);
            }),
            1);
  EXPECT_COLOUR_NEAR(ScreenPixel(12, 5), kRed, 0);
  EXPECT_COLOUR_NEAR(ScreenPixel(4, 5), kBlue, 0);
  ImageDelete(marker);
}

TEST_F(Draw2D, TranslucentOutlinesCoverEachRimPixelOnce) {
  const uint32_t grey = ColorToScreen(100, 100, 100);
  BoxDraw(0, 0, 64, 32, grey, 1);
  DrawSetBlend(BLEND_ALPHA, 128);
  BoxDraw(2, 2, 20, 12, kRed, 0);
  DrawSetClip(30, 0, 40, 30);
  BoxDraw(25, 4, 50, 20, kRed, 0);  // its left and right sides clipped off
  DrawSetClip(0, 0, 800, 600);
  DrawSetBlend(BLEND_NONE, 255);
  const uint32_t once = ColorToScreen(178, 50, 50);
  const int rim[][2] = {{2, 2},   {19, 2}, {19, 11}, {2, 11}, {10, 2},
                        {10, 11}, {2, 7},  {19, 7},  {30, 4}, {39, 19}};
  for (const auto& p : rim)
    EXPECT_COLOUR_NEAR(ScreenPixel(p[0], p[1]), once, 2) << p[0] << "," << p[1];
  const int off[][2] = {{3, 3}, {18, 10}, {20, 7}, {10, 12}, {1, 1}, {31, 10}, {29, 10}, {40, 4}};
  for (const auto& p : off)
    EXPECT_COLOUR_NEAR(ScreenPixel(p[0], p[1]), grey, 0) << p[0] << "," << p[1];
}

TEST_F(Draw2D, AnImageDeletedBeforeTheFlushIsStillDrawnFirst) {
  int marker = MakeMarker();
  ImageDraw(0, 0, marker, 0);
  ImageDelete(marker);
  int other = MakeImage(16, 8, [](int, int) { return kWhite; });  // may take the freed GL name
  ImageDraw(20, 0, other, 0);
  EXPECT_COLOUR_NEAR(ScreenPixel(12, 5), kRed, 0);
  EXPECT_COLOUR_NEAR(ScreenPixel(24, 5), kWhite, 0);
  ImageDelete(other);
}

TEST_F(Draw2D, ImagesSurviveASwitchOfScreenModeAndReloadWorks) {
  int marker = MakeMarker();
  WindowSetMode(0);
  WindowSetMode(1);
  // The game reloads after a switch; the old handle may still be drawn meanwhile.
  int again = MakeMarker();
  ImageDraw(0, 0, marker, 0);
  ImageDraw(20, 0, again, 0);
  EXPECT_COLOUR_NEAR(ScreenPixel(12, 5), kRed, 0);
  EXPECT_COLOUR_NEAR(ScreenPixel(32, 5), kRed, 0);
  ImageDelete(marker);
  ImageDelete(again);
}

}  // namespace

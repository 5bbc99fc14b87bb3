// Rendered frames of the kit's 3D draws on a real context (llvmpipe
// offscreen): lighting as the fixed-function pipeline lights, culling of
// counter-clockwise faces, the depth buffer, the 2D blend and tint on 3D
// triangles, textures, fog, lines and cones, and the order of 2D and 3D
// draws. Key pixels are checked by value, a scene against a golden.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/device3d.h"
#include "platform/draw3d.h"
#include "platform/graphics.h"
#include "platform/kit.h"
#include "platform/src/device3d_internal.h"
#include "tests/platform/draw2d_frame.h"
#include "tests/platform/draw2d_golden.h"
#include "tests/platform/draw3d_scene.h"

namespace {

class Draw3DFrame : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    Scene3DReset();
  }
};

// Lit = emissive 0.1 + ambient 0.5 x light ambient 0.3 + vertex diffuse x
// light diffuse 1 x (normal . direction toward the light).
TEST_F(Draw3DFrame, LightingAddsEmissiveAmbientAndLambertDiffuse) {
  struct Case {
    const char* what;
    Vec3 direction;  // where the light goes
    float lambert;
  };
  const Case cases[] = {
      {"straight on", {0, 0, 1}, 1.0f},
      {"at 60 degrees", {0, -0.8660254f, 0.5f}, 0.5f},
      {"from behind", {0, 0, -1}, 0.0f},
  };
  const uint32_t diffuse = ColorToVertex(200, 100, 50, 255);
  for (const Case& c : cases) {
    ScreenClear();
    LightSetDirectional(c.direction.x, c.direction.y, c.direction.z);
    std::vector<Vertex3D> q = FacingQuad(Vec3{0, 0, 200}, 100, diffuse, 0);
    ASSERT_EQ(TrianglesDraw3D(q.data(), 2, IMAGE_NONE, 0), 0);
    const float base = 0.1f + 0.5f * 0.3f;
    auto channel = [&](int v) {
      return static_cast<int>(std::lround(std::fmin(1.0f, base + v / 255.0f * c.lambert) * 255));
    };
    EXPECT_COLOUR_NEAR(ScreenPixel(400, 300),
                       ColorToScreen(channel(200), channel(100), channel(50)), 2)
        << c.what;
  }
}

TEST_F(Draw3DFrame, LightingOffDrawsTheVertexColoursAndTheirBlend) {
  LightingSet(0);
  std::vector<Vertex3D> q = FacingQuad(Vec3{0, 0, 200}, 100, ColorToVertex(255, 0, 0, 255), 0);
  // The right edge blue (colour bytes are b, g, r, a): colours blend across the face.
  for (int i : {1, 2, 4}) {
    q[i].dif[0] = 255;
    q[i].dif[2] = 0;
  }
  TrianglesDraw3D(q.data(), 2, IMAGE_NONE, 0);
  // The face spans x 140 .. 660 on screen.
  const uint32_t left = ScreenPixel(145, 300), mid = ScreenPixel(400, 300),
                 right = ScreenPixel(655, 300);
  EXPECT_GT((left >> 16) & 255, 245u);
  EXPECT_LT(left & 255, 10u);
  EXPECT_GT(right & 255, 245u);
  EXPECT_COLOUR_NEAR(mid, ColorToScreen(128, 0, 127), 6);
}

TEST_F(Draw3DFrame, CullingDropsCounterClockwiseFacesAsSeenOnScreen) {
  LightingSet(0);
  const uint32_t white = ColorToVertex(255, 255, 255, 255);
  // Left: clockwise on screen; right: the same triangle wound the other way.
  Vertex3D cw[3] = {V(-120, -40, 300, white), V(-80, 40, 300, white), V(-40, -40, 300, white)};
  Vertex3D ccw[3] = {V(40, -40, 300, white), V(120, -40, 300, white), V(80, 40, 300, white)};
  struct Case {
    int culling;
    bool left, right;
  };
  const Case cases[] = {{0, true, true}, {1, true, false}, {2, false, true}};
  for (const Case& c : cases) {
    ScreenClear();
    DrawSetCulling(c.culling);
    TrianglesDraw3D(cw, 1, IMAGE_NONE, 0);
    TrianglesDraw3D(ccw, 1, IMAGE_NONE, 0);
    const Vec3 l = WorldToScreen(-80, -10, 300), r = WorldToScreen(80, -10, 300);
    EXPECT_EQ(ScreenPixel(static_cast<int>(l.x), static_cast<int>(l.y)) & 0xFFFFFF,
              c.left ? 0xFFFFFFu : 0u)
        << "culling " << c.culling;
    EXPECT_EQ(ScreenPixel(static_cast<int>(r.x), static_cast<int>(r.y)) & 0xFFFFFF,
              c.right ? 0xFFFFFFu : 0u)
        << "culling " << c.culling;
  }
}

TEST_F(Draw3DFrame, TheDepthBufferKeepsTheNearerFaceWhenUsed) {
  LightingSet(0);
  std::vector<Vertex3D> nearRed = FacingQuad(Vec3{0, 0, 200}, 50, ColorToVertex(255, 0, 0, 255), 0);
  std::vector<Vertex3D> farBlue =
      FacingQuad(Vec3{0, 0, 400}, 200, ColorToVertex(0, 0, 255, 255), 0);
  struct Case {
    int use, write;
    uint32_t centre;
  };
  // Without writes the far face has no depth to fail against.
  const Case cases[] = {{1, 1, 0xFF0000u}, {0, 0, 0x0000FFu}, {1, 0, 0x0000FFu}};
  for (const Case& c : cases) {
    ScreenClear();
    ZBufferSetUse(c.use);
    ZBufferSetWrite(c.write);
    TrianglesDraw3D(nearRed.data(), 2, IMAGE_NONE, 0);
    TrianglesDraw3D(farBlue.data(), 2, IMAGE_NONE, 0);
    EXPECT_EQ(ScreenPixel(400, 300) & 0xFFFFFF, c.centre)
        << "use " << c.use << " write " << c.write;
    EXPECT_EQ(ScreenPixel(400, 150) & 0xFFFFFF, 0x0000FFu);  // only the far face reaches here
  }
}

TEST_F(Draw3DFrame, TheTwoDBlendAndTintApplyToTriangles) {
  LightingSet(0);
  const uint32_t grey = ColorToScreen(100, 100, 100);
  std::vector<Vertex3D> q = FacingQuad(Vec3{0, 0, 200}, 100, ColorToVertex(255, 255, 255, 255), 0);
  struct Case {
    const char* what;
    int mode, param, tint[3];
    uint32_t want;
  };
  const Case cases[] = {
      {"opaque", BLEND_NONE, 255, {255, 255, 255}, 0xFFFFFFu},
      {"half alpha", BLEND_ALPHA, 128, {255, 255, 255}, ColorToScreen(178, 178, 178)},
      {"half additive", BLEND_ADD, 128, {255, 255, 255}, ColorToScreen(228, 228, 228)},
      {"tinted additive", BLEND_ADD, 255, {255, 0, 128}, ColorToScreen(255, 100, 228)},
      {"tinted opaque", BLEND_NONE, 100, {0, 255, 0}, ColorToScreen(0, 255, 0)},
  };
  for (const Case& c : cases) {
    ScreenClear();
    DrawSetBlend(BLEND_NONE, 255);
    DrawSetTint(255, 255, 255);
    BoxDraw(0, 0, 800, 600, grey, 1);
    DrawSetBlend(c.mode, c.param);
    DrawSetTint(c.tint[0], c.tint[1], c.tint[2]);
    TrianglesDraw3D(q.data(), 2, IMAGE_NONE, 0);
    EXPECT_COLOUR_NEAR(ScreenPixel(400, 300), c.want, 2) << c.what;
    EXPECT_COLOUR_NEAR(ScreenPixel(10, 10), grey, 0) << c.what;
  }
  DrawSetBlend(BLEND_NONE, 255);
  DrawSetTint(255, 255, 255);
}

TEST_F(Draw3DFrame, AdditiveRaysFadeToNothingAtTheirTips) {
  // The battle's rays: lighting off, additive, alpha 255 at the centre and 0 at the tips.
  LightingSet(0);
  ZBufferSetUse(1);
  ZBufferSetWrite(0);
  DrawSetBlend(BLEND_ADD, 255);
  Vertex3D ray[3] = {V(0, -60, 200, ColorToVertex(255, 128, 0, 255)),
                     V(-60, 60, 200, ColorToVertex(255, 128, 0, 0)),
                     V(60, 60, 200, ColorToVertex(255, 128, 0, 0))};
  TrianglesDraw3D(ray, 1, IMAGE_NONE, 0);
  DrawSetBlend(BLEND_NONE, 255);
  const Vec3 start = WorldToScreen(0, -55, 200), tipSide = WorldToScreen(0, 55, 200);
  const uint32_t nearStart = ScreenPixel(static_cast<int>(start.x), static_cast<int>(start.y));
  const uint32_t nearTips = ScreenPixel(static_cast<int>(tipSide.x), static_cast<int>(tipSide.y));
  EXPECT_GT((nearStart >> 16) & 255, 220u);
  EXPECT_LT((nearTips >> 16) & 255, 40u);
}

TEST_F(Draw3DFrame, ImagesAreSampledByUVAndTheirAlphaCountsWithTrans) {
  LightingSet(0);
  // 2 x 2: red, green / blue, transparent.
  const uint32_t px[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x00FFFFFFu};
  int image = ImageFromPixels(2, 2, px);
  std::vector<Vertex3D> q = FacingQuad(Vec3{0, 0, 200}, 100, ColorToVertex(255, 255, 255, 255), 0);
  DrawSetBlend(BLEND_NONE, 255);
  BoxDraw(0, 0, 800, 600, ColorToScreen(50, 50, 50), 1);
  ASSERT_EQ(TrianglesDraw3D(q.data(), 2, image, 1), 0);
  // Top-left of the face is u, v = 0, 0.
  EXPECT_COLOUR_NEAR(ScreenPixel(330, 230), 0xFF0000u, 0);
  EXPECT_COLOUR_NEAR(ScreenPixel(470, 230), 0x00FF00u, 0);
  EXPECT_COLOUR_NEAR(ScreenPixel(330, 370), 0x0000FFu, 0);
  EXPECT_COLOUR_NEAR(ScreenPixel(470, 370), ColorToScreen(50, 50, 50), 0);  // its alpha is 0
  ScreenClear();
  TrianglesDraw3D(q.data(), 2, image, 0);  // drawn opaque
  EXPECT_COLOUR_NEAR(ScreenPixel(470, 370), 0xFFFFFFu, 0);
  ImageDelete(image);
}

TEST_F(Draw3DFrame, LinearFogMixesTowardItsColourWithDistance) {
  LightingSet(0);
  FogSetMode(FOG_LINEAR);
  FogSetColor(0, 0, 255);
  FogSetRange(100, 500);
  struct Case {
    float z;
    int blue;
  };
  const Case cases[] = {{100, 0}, {300, 128}, {500, 255}};
  for (const Case& c : cases) {
    ScreenClear();
    std::vector<Vertex3D> q =
        FacingQuad(Vec3{0, 0, c.z}, c.z * 0.3f, ColorToVertex(255, 255, 255, 255), 0);
    TrianglesDraw3D(q.data(), 2, IMAGE_NONE, 0);
    const uint32_t p = ScreenPixel(400, 300);
    EXPECT_NEAR(static_cast<int>((p >> 16) & 255), 255 - c.blue, 3) << c.z;
    EXPECT_EQ(p & 255, 255u) << c.z;
  }
}

TEST_F(Draw3DFrame, TwoDAndThreeDDrawsLandInCallOrder) {
  LightingSet(0);
  std::vector<Vertex3D> q = FacingQuad(Vec3{0, 0, 200}, 100, ColorToVertex(0, 255, 0, 255), 0);
  BoxDraw(300, 200, 500, 400, ColorToScreen(255, 0, 0), 1);  // under the face
  TrianglesDraw3D(q.data(), 2, IMAGE_NONE, 0);
  BoxDraw(390, 290, 410, 310, ColorToScreen(0, 0, 255), 1);  // over it
  TrianglesDraw3D(q.data(), 1, IMAGE_NONE, 0);               // over the box again, in part
  BoxDraw(0, 0, 10, 10, ColorToScreen(255, 255, 0), 1);
  // The face's diagonal runs through the box; the second draw covers the part above it.
  EXPECT_COLOUR_NEAR(ScreenPixel(405, 295), 0x00FF00u, 0);
  EXPECT_COLOUR_NEAR(ScreenPixel(395, 305), 0x0000FFu, 0);
  EXPECT_COLOUR_NEAR(ScreenPixel(5, 5), 0xFFFF00u, 0);
  EXPECT_COLOUR_NEAR(ScreenPixel(460, 300), 0x00FF00u, 0);
}

TEST_F(Draw3DFrame, LinesAreNeverLitAndConesShowTheirLitSides) {
  // Lighting stays on: the line keeps its colour anyway.
  // At y -0.29 the line runs through the middle of row 300.
  LineDraw3D(Vec3{-100, -0.29f, 300}, Vec3{100, -0.29f, 300}, ColorToScreen(255, 255, 0));
  EXPECT_COLOUR_NEAR(ScreenPixel(400, 300), 0xFFFF00u, 0);
  ScreenClear();
  // A cone lying across the view, tip to the right; the light comes from the eye.
  LightSetDirectional(0, 0, 1);
  DrawSetCulling(1);
  ZBufferSetUse(1);
  ZBufferSetWrite(1);
  ASSERT_EQ(
      ConeDraw3D(Vec3{100, 0, 300}, Vec3{-100, 0, 300}, 60, 16, ColorToScreen(255, 255, 255), 0, 1),
      0);
  const uint32_t centre = ScreenPixel(400, 300);
  EXPECT_GT(centre & 255, 150u);  // its side faces the eye and the light
  EXPECT_EQ(ScreenPixel(400, 100) & 0xFFFFFF, 0u);
  // Edges only.
  ScreenClear();
  ConeDraw3D(Vec3{100, 0, 300}, Vec3{-100, 0, 300}, 60, 16, ColorToScreen(0, 255, 255), 0, 0);
  const Vec3 tip = WorldToScreen(100, 0, 300);
  EXPECT_COLOUR_NEAR(ScreenPixel(static_cast<int>(tip.x) - 1, static_cast<int>(tip.y)), 0x00FFFFu,
                     40);
  EXPECT_EQ(ConeDraw3D(Vec3{0, 0, 0}, Vec3{0, 0, 0}, 10, 8, 0, 0, 1), -1);
  EXPECT_EQ(ConeDraw3D(Vec3{0, 1, 0}, Vec3{0, 0, 0}, 10, 2, 0, 0, 1), -1);
}

TEST_F(Draw3DFrame, AFewBlocksLookAsTheyDid) {
  DrawSetFilter(1);
  Scene3DBlocks();
  EXPECT_TRUE(MatchesGolden("draw3d_blocks", {310, 180, 180, 150}, 8, 40));
}

// The same triangles in the same order give the same pixels from a vertex
// buffer, one draw an image, as face by face from memory.
TEST_F(Draw3DFrame, BlocksFromABufferLookAsBlocksDrawnFaceByFace) {
  DrawSetFilter(1);
  Scene3DBlocks(false);
  const std::vector<uint32_t> byFace = ScreenPixels();
  ScreenClear();
  Scene3DReset();
  DrawSetFilter(1);
  DeviceStatsReset();
  Scene3DBlocks(true);
  EXPECT_EQ(DeviceStatsGet().drawCalls, 2) << "one draw for the tops, one for the sides";
  const std::vector<uint32_t> fromBuffer = ScreenPixels();
  ASSERT_EQ(byFace.size(), fromBuffer.size());
  int lit = 0, differ = 0;
  for (size_t i = 0; i < byFace.size(); i++) {
    lit += (byFace[i] & 0xFFFFFF) != 0;
    differ += ColourDiff(byFace[i], fromBuffer[i]) > 0;
  }
  EXPECT_GT(lit, 10000);
  EXPECT_EQ(differ, 0);
}

}  // namespace

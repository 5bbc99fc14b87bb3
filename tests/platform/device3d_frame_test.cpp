// Rendered frames of the device on a real context, as the model draw uses
// it: the shader slots against the fixed road, skinning with 4 and 8
// weights from the bone registers, the outline slot, normal and specular
// maps, the texture factor, point and spot lights, the texture-stage
// operations of the processor road with its extra coordinate sets, the
// alpha test, and a build of every kind of slot.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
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

// A model-buffer vertex of a rigid list with one UV set (stride 64 + 16).
struct RigidVertex {
  // Offsets: position 0, normal 12, diffuse 24, specular 28, UV set 32. The trailing floats are
  // never written apart from the memset, and they pad the struct to the 80-byte stride used for
  // drawing.
  float pos[3], normal[3];
  uint32_t diffuse, specular;
  float uv[4];
  float unused[8];
};
// Buffers uses sizeof(Vertex) as the stream stride, so these asserts keep each struct's size equal
// to the stride it is drawn with.
static_assert(sizeof(RigidVertex) == 80, "kind 0, one UV set");
// Rigid with a normal map (stride 56 + 16).
struct MappedVertex {
  // Offsets: tangent 12, binormal 24, normal 36, colours 48 and 52, UV set 56.
  float pos[3], tangent[3], binormal[3], normal[3];
  uint32_t diffuse, specular;
  float uv[4];
};
static_assert(sizeof(MappedVertex) == 72, "kind 0 with a normal map, one UV set");
// Four bones (stride 52 + 16) and eight (72 + 16).
struct Bones4Vertex {
  float pos[3];
  // Bone bytes are register offsets from 94, three registers per bone, so 3 selects bone 1 and 15
  // bone 5. Weights start at byte 16.
  uint8_t bones[4];
  float weights[4];
  float normal[3];
  uint32_t diffuse, specular;
  float uv[4];
};
static_assert(sizeof(Bones4Vertex) == 68, "kind 1, one UV set");
struct Bones8Vertex {
  // Eight bone bytes push the weights to byte 20, the normal to 52 and the UV set to 72.
  float pos[3];
  uint8_t bones[8];
  float weights[8];
  float normal[3];
  uint32_t diffuse, specular;
  float uv[4];
};
static_assert(sizeof(Bones8Vertex) == 88, "kind 2, one UV set");

// The square's corners: top-left, top-right, bottom-right, bottom-left.
constexpr float kCorner[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
// Two triangles, 0-1-2 and 0-2-3, cover the square with the corners in kCorner order.
constexpr uint16_t kQuad[6] = {0, 1, 2, 0, 2, 3};

// Three four-float rows of an identity 3×4 matrix (zero translation), one row per vertex constant
// register.
const float kIdentityRows[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
// Two rows that pass u and v through unchanged.
const float kTexRows[8] = {1, 0, 0, 0, 0, 1, 0, 0};

class Device3DFrame : public FrameTest {
 protected:
  // Every test starts from a reset scene with one directional light. SetUp loads two
  // texture-transform rows at register 88 and bone 0 as identity at registers 94..96, so vertices
  // whose bone bytes are zero stay in place.
  void SetUp() override {
    FrameTest::SetUp();
    Scene3DReset();
    LightSetDirectional(0, 0, 1);  // from the eye
    ShaderConstBanksSelect(5);
    ShaderConstSet(DEVICE_CONST_VERTEX, 2, 88, kTexRows, 2);
    ShaderConstSet(DEVICE_CONST_VERTEX, 2, 94, kIdentityRows, 3);
    // Depth testing and culling are off, so the square draws whatever its depth or winding.
    DeviceSetZEnable(0);
    DeviceSetCullMode(DEVICE_CULL_NONE);
  }
  // Releases every buffer any Buffers call made during the test, including those replaced by later
  // calls.
  void TearDown() override {
    for (int b : buffers_) DeviceObjectRelease(b);
  }

  // A buffer pair for a square of `half` at (x, 0, 200) facing the eye.
  template <typename Vertex, typename Fill>
  void Buffers(float half, Fill fill, float x = 0) {
    // Zeroing the vertices leaves specular, tangents, bones and weights at 0 unless fill sets
    // them. fill runs last, so it overrides the defaults.
    Vertex v[4];
    std::memset(v, 0, sizeof v);
    for (int i = 0; i < 4; i++) {
      v[i].pos[0] = x + kCorner[i][0] * half;
      v[i].pos[1] = kCorner[i][1] * half;
      v[i].pos[2] = 200;
      // The normal points back along -z, toward the eye and against the light's (0, 0, 1)
      // direction, so the face is fully lit.
      v[i].normal[2] = -1;
      // The UVs run 0..1 with v downward: the top-left corner (-1, 1) gets (0, 0) and the
      // bottom-right (1, -1) gets (1, 1).
      v[i].uv[0] = (kCorner[i][0] + 1) / 2;
      v[i].uv[1] = (1 - kCorner[i][1]) / 2;
      v[i].uv[2] = v[i].uv[3] = 1;
      fill(i, &v[i]);
    }
    // Each call overwrites vb_ and ib_. The older handles stay in buffers_ for TearDown.
    vb_ = VertexBufferCreate(sizeof v, 0, 0);
    ib_ = IndexBufferCreate(sizeof kQuad, 0);
    ASSERT_EQ(VertexBufferUpdate(vb_, 0, v, sizeof v), 0);
    ASSERT_EQ(IndexBufferUpdate(ib_, 0, kQuad, sizeof kQuad), 0);
    buffers_.push_back(vb_);
    buffers_.push_back(ib_);
    stride_ = sizeof(Vertex);
    // Keeps a copy so DrawFixed can draw the same vertices from memory. memory_ holds four
    // vertices of up to 128 bytes.
    std::memcpy(memory_, v, sizeof v);
  }

  // Selects the slots and draws the square from its buffers.
  void DrawSlots(int vs, int ps, int normalMap, int kind) {
    // Selects the vertex and pixel slots by number and binds the declaration for the normal map
    // flag and list kind. It then draws 4 vertices as 2 triangles from index 0.
    ASSERT_EQ(VertexShaderSelect(vs), 0) << vs;
    ASSERT_EQ(PixelShaderSelect(ps), 0) << ps;
    VertexDeclSelect(normalMap, kind, 1);
    DeviceSetStreamSource(vb_, stride_);
    DeviceSetIndices(ib_);
    ASSERT_EQ(DeviceDrawIndexed(DEVICE_PRIM_TRIANGLELIST, 0, 4, 0, 2), 0);
  }

  // The same square from memory on the fixed road (rigid vertices only).
  void DrawFixed() {
    // -1 deselects both shaders, which puts the draw on the fixed road.
    VertexShaderSelect(-1);
    PixelShaderSelect(-1);
    DeviceSetVertexFormat(DeviceVertexFormatCode(1, 1, 1, 1, 4));
    DeviceSetWorldMatrix(MatrixIdentity());
    // Uses stride_ and memory_ from the last Buffers call, so the fixed and shader draws see
    // identical vertices.
    ASSERT_EQ(DeviceDrawIndexedUP(DEVICE_PRIM_TRIANGLELIST, 0, 4, 2, kQuad, memory_, stride_), 0);
  }

  // Stage 0 as the model's mesh draw sets it: texture x diffuse.
  void Stages(int texture, uint32_t alphaFactor = 0xFFFFFFFFu) {
    // Colour and alpha both multiply the texture by the diffuse colour. alphaFactor defaults to
    // opaque white, and a lower alpha in its top byte fades shader-road pixels.
    DeviceDrawState r{};
    r.alphaFactor = alphaFactor;
    r.stageCount = 1;
    r.stages[0] = {texture,
                   DEVICE_TOP_MODULATE,
                   DEVICE_TA_TEXTURE,
                   DEVICE_TA_DIFFUSE,
                   DEVICE_TOP_MODULATE,
                   DEVICE_TA_TEXTURE,
                   DEVICE_TA_DIFFUSE,
                   0,
                   DEVICE_TA_CURRENT};
    DrawStateApply(r, 0, 1);
  }

  int vb_ = 0, ib_ = 0, stride_ = 0;
  uint8_t memory_[4 * 128] = {};
  std::vector<int> buffers_;
};

// The pixel at the centre of the 800×600 screen, which every full-size square covers.
uint32_t Centre() { return ScreenPixel(400, 300); }

TEST_F(Device3DFrame, ShaderSlotsLightARigidListAsTheFixedRoadDoes) {
  struct Case {
    const char* what;
    int vertexDiffuse, vertexSpecular, specular;
    ColorF matSpecular;
  };
  const Case cases[] = {
      {"material colours", 0, 0, 0, {0, 0, 0, 1}},
      {"vertex diffuse", 1, 0, 0, {0, 0, 0, 1}},
      {"highlights from the material", 0, 0, 1, {1, 0.5f, 0, 1}},
      {"highlights from the vertices", 1, 1, 1, {0, 0, 0, 1}},
  };
  Buffers<RigidVertex>(100, [](int, RigidVertex* v) {
    v->diffuse = ColorToVertex(40, 160, 220, 255);
    v->specular = ColorToVertex(0, 120, 255, 255);
  });
  for (const Case& c : cases) {
    const Material m{
        {0.6f, 0.3f, 0.9f, 1}, {0.5f, 0.5f, 0.5f, 1}, c.matSpecular, {0.1f, 0, 0.05f, 1}, 10};
    // Pushes the scene's lights, fog and alpha test to the device on every case, before the case's
    // own material and sources.
    LightsApply();
    FogApply();
    AlphaTestApply();
    DeviceSetMaterial(m);
    DeviceSetLighting(1);
    DeviceSetSpecular(c.specular);
    DeviceSetDiffuseSource(c.vertexDiffuse);
    DeviceSetSpecularSource(c.vertexSpecular);
    Stages(-1);
    ScreenClear();
    DrawFixed();
    const uint32_t fixed = Centre();
    ScreenClear();
    // Slot digits: vertex diffuse 4, vertex specular 2, highlights 1. For example, "highlights
    // from the vertices" gives 4 + 2 + 1 = 7 for both slots.
    const int digits = c.vertexDiffuse * 4 + c.vertexSpecular * 2 + c.specular;
    DrawSlots(DeviceVertexShaderBaseIndex() + digits, DevicePixelShaderBaseIndex() + digits, 0, 0);
    // The fixed result must not be black, or matching it would prove nothing.
    EXPECT_NE(fixed & 0xFFFFFF, 0u) << c.what;
    // Shader slots must match the fixed road within 2 per channel.
    EXPECT_COLOUR_NEAR(Centre(), fixed, 2) << c.what;
  }
}

TEST_F(Device3DFrame, BoneRegistersMoveSkinnedVertices) {
  // Left corners follow bone 0 (in place), right corners bone 1 (moved
  // right by 30); with 8 weights the right corners take half of bone 5,
  // which moves 60.
  const float bone1[12] = {1, 0, 0, 30, 0, 1, 0, 0, 0, 0, 1, 0};
  const float bone5[12] = {1, 0, 0, 60, 0, 1, 0, 0, 0, 0, 1, 0};
  ShaderConstSet(DEVICE_CONST_VERTEX, 2, 94 + 3, bone1, 3);
  ShaderConstSet(DEVICE_CONST_VERTEX, 2, 94 + 15, bone5, 3);
  DeviceSetMaterial(Material{{1, 1, 1, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, 0});
  Stages(-1);
  const uint32_t white = ColorToVertex(255, 255, 255, 255);
  // Unlit slots with vertex colours; the square spans screen x 270 .. 530.
  const int unlit = 4 + 2;
  auto right = [](int i) { return i == 1 || i == 2; };
  Buffers<Bones4Vertex>(50, [&](int i, Bones4Vertex* v) {
    // The right corners use bone byte 3, bone 1, so the right edge moves from 50 to 80. The left
    // corners keep byte 0, the identity bone.
    v->bones[0] = right(i) ? 3 : 0;
    v->weights[0] = 1;
    v->diffuse = white;
  });
  // Adding 8192 to the vertex slot picks the four-bone kind; the pixel slot is unchanged.
  DrawSlots(8192 + unlit, unlit, 0, 1);
  const int moved = static_cast<int>(WorldToScreen(80, 0, 200).x);
  EXPECT_EQ(ScreenPixel(moved - 4, 300) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(ScreenPixel(moved + 4, 300) & 0xFFFFFF, 0u);
  // Just left of the unmoved left edge stays black, so bone 0 did not shift anything.
  EXPECT_EQ(ScreenPixel(static_cast<int>(WorldToScreen(-50, 0, 200).x) - 4, 300) & 0xFFFFFF, 0u);

  ScreenClear();
  Buffers<Bones8Vertex>(50, [&](int i, Bones8Vertex* v) {
    // The right corners split 0.5 on the identity bone and 0.5 on bone 5: 0.5 × 0 + 0.5 × 60 = 30,
    // the same edge at x 80 as the four-bone draw.
    v->weights[0] = right(i) ? 0.5f : 1.0f;
    v->bones[6] = right(i) ? 15 : 0;  // the seventh weight
    v->weights[6] = right(i) ? 0.5f : 0.0f;
    v->diffuse = white;
  });
  // Adding 16384 picks the eight-bone kind.
  DrawSlots(16384 + unlit, unlit, 0, 2);
  EXPECT_EQ(ScreenPixel(moved - 4, 300) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(ScreenPixel(moved + 4, 300) & 0xFFFFFF, 0u);
}

TEST_F(Device3DFrame, TheOutlineSlotPushesThePositionsOutAlongTheNormals) {
  // Normals point out through each corner, (±1, ±1, 0), so the outline slot pushes every corner
  // outward.
  Buffers<RigidVertex>(50, [](int i, RigidVertex* v) {
    v->normal[0] = kCorner[i][0];
    v->normal[1] = kCorner[i][1];
    v->normal[2] = 0;
  });
  const float width[4] = {20, 20, 20, 20};
  // Register 42 holds the push width of 20.
  ShaderConstSet(DEVICE_CONST_VERTEX, 2, 42, width, 1);
  DeviceSetMaterial(Material{{1, 0, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0});
  Stages(-1);
  // Slot 49152 is the outline slot, drawn with pixel slot 0 and a red material.
  DrawSlots(49152, 0, 0, 0);
  const int edge = static_cast<int>(WorldToScreen(50, 0, 200).x);
  const int pushed = static_cast<int>(WorldToScreen(70, 0, 200).x);
  EXPECT_EQ(Centre() & 0xFFFFFF, 0xFF0000u);
  // Inside the square's own edge is red, and beyond the pushed edge is black, so the push is
  // bounded.
  EXPECT_EQ(ScreenPixel(edge + 4, 300) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(ScreenPixel(pushed + 4, 300) & 0xFFFFFF, 0u);
}

TEST_F(Device3DFrame, NormalMapsTurnTheNormalPixelByPixel) {
  // Tangent +x, binormal +y: a map texel (0.5, 0.5, 1) keeps the normal, (1, 0.5, 0.5) turns it to
  // +x.
  Buffers<MappedVertex>(100, [](int, MappedVertex* v) {
    v->tangent[0] = 1;
    v->binormal[1] = 1;
    v->diffuse = ColorToVertex(255, 255, 255, 255);
  });
  // As the comment above reads these texels, flat gives (0.5, 0.5, 1), which keeps the normal, and
  // sideways gives (1, 0.5, 0.5), which turns it to +x.
  const uint32_t flat = 0xFF8080FFu, sideways = 0xFFFF8080u;
  const int flatMap = ImageFromPixels(1, 1, &flat), sideMap = ImageFromPixels(1, 1, &sideways);
  LightsApply();
  DeviceSetMaterial(Material{{1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, 0});
  DeviceSetDiffuseSource(1);
  // Lit, a normal map, vertex diffuse.
  const int vs = DeviceVertexShaderBaseIndex() + 2048 + 4,
            ps = DevicePixelShaderBaseIndex() + 216 + 4;
  Stages(-1);
  DeviceSetTexture(1, flatMap);
  DrawSlots(vs, ps, 1, 0);
  const uint32_t straight = Centre();
  EXPECT_GT(straight & 255, 250u);  // 0.15 ambient + full diffuse
  ScreenClear();
  DeviceSetTexture(1, sideMap);
  DrawSlots(vs, ps, 1, 0);
  // Turned to +x, the normal is perpendicular to the light, so only ambient is left: 0.5 × 0.3 =
  // 0.15, and 0.15 × 255 ≈ 38.
  EXPECT_COLOUR_NEAR(Centre(), ColorToScreen(38, 38, 38), 3);  // ambient alone: 0.5 x 0.3
  ImageDelete(flatMap);
  ImageDelete(sideMap);
}

// Colours are lit per vertex, so the squares that measure a light are small.
TEST_F(Device3DFrame, HighlightsAreAddedAndTheSpecularMapScalesThem) {
  // A 10-unit square, because colours are lit per vertex and only a small square keeps the
  // highlight near its peak.
  Buffers<RigidVertex>(10, [](int, RigidVertex*) {});
  LightsApply();  // specular 0.5 from the eye: n . h = 1 at the centre
  DeviceSetMaterial(Material{{0, 0, 0, 1}, {0, 0, 0, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}, 10});
  DeviceSetDiffuseSource(0);
  DeviceSetSpecularSource(0);
  const uint32_t half = 0xFF808080u, black = 0xFF000000u;
  const int halfMap = ImageFromPixels(1, 1, &half), blackMap = ImageFromPixels(1, 1, &black);
  Stages(-1);
  DrawSlots(DeviceVertexShaderBaseIndex() + 1, DevicePixelShaderBaseIndex() + 1, 0, 0);
  // White material specular times the light's 0.5 gives 128.
  EXPECT_COLOUR_NEAR(Centre(), ColorToScreen(128, 128, 128), 3);
  // 864 adds the specular map on stage 2. A half-grey map scales 128 to 64, and a black map
  // removes the highlight.
  const int mapped = DevicePixelShaderBaseIndex() + 864 + 1;
  struct Case {
    int map;
    int want;
  };
  for (const Case& c : {Case{halfMap, 64}, Case{blackMap, 0}}) {
    ScreenClear();
    DeviceSetTexture(2, c.map);
    DrawSlots(DeviceVertexShaderBaseIndex() + 1, mapped, 0, 0);
    EXPECT_COLOUR_NEAR(Centre(), ColorToScreen(c.want, c.want, c.want), 3);
  }
  ImageDelete(halfMap);
  ImageDelete(blackMap);
}

TEST_F(Device3DFrame, TheAlphaFactorFadesTheShaderRoadsPixels) {
  Buffers<RigidVertex>(100,
                       [](int, RigidVertex* v) { v->diffuse = ColorToVertex(255, 255, 255, 255); });
  DrawSetBlend(BLEND_NONE, 255);
  // Fills the screen with blue 200 so the fade has something to blend over.
  BoxDraw(0, 0, 800, 600, ColorToScreen(0, 0, 200), 1);
  // Factor alpha 0x7F ≈ 0.498. White then blends to 255 × 0.498 ≈ 127 on red and green, and blue
  // gives 127 + 200 × 0.502 ≈ 228.
  Stages(-1, 0x7FFFFFFFu);
  DeviceSetAlphaBlend(1);
  DeviceSetBlendFactors(DEVICE_BLEND_SRCALPHA, DEVICE_BLEND_INVSRCALPHA);
  DrawSlots(4 + 2, 4 + 2, 0, 0);
  EXPECT_COLOUR_NEAR(Centre(), ColorToScreen(127, 127, 228), 2);
  // Outside the square the background must be unchanged.
  EXPECT_COLOUR_NEAR(ScreenPixel(5, 5), ColorToScreen(0, 0, 200), 0);
}

TEST_F(Device3DFrame, PointAndSpotLightsFadeWithDistanceAndCone) {
  DeviceSetMaterial(Material{{1, 1, 1, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, 0});
  DeviceSetLighting(1);
  DeviceSetDiffuseSource(1);
  // Light 0 is off, so only the point light in slot 1 contributes.
  DeviceLightEnable(0, 0);
  Stages(-1);
  DeviceLight point{};
  point.type = DEVICE_LIGHT_POINT;
  point.diffuse = ColorF{1, 1, 1, 1};
  point.position = Vec3{0, 0, 100};  // 100 in front of the square at the centre
  point.range = 1000;
  point.attenuation0 = 0;
  DeviceLightEnable(1, 1);
  struct Case {
    const char* what;
    float x, attenuation1;
    int want;
  };
  // With attenuation0 0, the factor is 1 / (attenuation1 × d), where d is 100 on axis. 0.005 gives
  // 2, which saturates to 255, and 0.02 gives 0.5, about 128.
  const Case cases[] = {
      {"saturated: 1 / (0.005 x 100) = 2", 0, 0.005f, 255},
      {"half: 1 / (0.02 x 100)", 0, 0.02f, 128},
      // 141 away and aslant: 1 / (0.02 x 141) x 100 / 141.
      {"aside", 100, 0.02f, 64},
  };
  const uint32_t white = ColorToVertex(255, 255, 255, 255);
  for (const Case& c : cases) {
    ScreenClear();
    point.attenuation1 = c.attenuation1;
    DeviceSetLight(1, point);
    // A 2-unit square, so the vertex-lit value at its centre matches the light at that point.
    Buffers<RigidVertex>(
        2, [&](int, RigidVertex* v) { v->diffuse = white; }, c.x);
    DrawFixed();
    const Vec3 at = WorldToScreen(c.x, 0, 200);
    EXPECT_COLOUR_NEAR(ScreenPixel(static_cast<int>(at.x), static_cast<int>(at.y)),
                       ColorToScreen(c.want, c.want, c.want), 4)
        << c.what;
  }
  // A spot straight at the square: full inside its inner cone, nothing outside the outer one.
  DeviceLight spot = point;
  spot.type = DEVICE_LIGHT_SPOT;
  // attenuation0 1 and attenuation1 0 remove distance falloff, leaving only the cone.
  spot.attenuation0 = 1;
  spot.attenuation1 = 0;
  spot.direction = Vec3{0, 0, 1};
  // Inner and outer cone angles of 0.4 and 0.6, which are half angles of 0.2 and 0.3.
  spot.theta = 0.4f;
  spot.phi = 0.6f;
  spot.falloff = 1;
  DeviceSetLight(1, spot);
  // atan(60 / 100) ≈ 0.54 lies outside the outer half angle, so that square stays black. On the
  // axis it is fully lit.
  for (float x : {0.0f, 60.0f}) {  // atan(60 / 100) is past the outer half angle 0.3
    ScreenClear();
    Buffers<RigidVertex>(
        5, [&](int, RigidVertex* v) { v->diffuse = white; }, x);
    DrawFixed();
    const Vec3 at = WorldToScreen(x, 0, 200);
    EXPECT_COLOUR_NEAR(ScreenPixel(static_cast<int>(at.x), static_cast<int>(at.y)),
                       x == 0 ? 0xFFFFFFu : 0u, 1)
        << x;
  }
}

// The processor road's stage operations with diffuse (102, 51, 204), a
// texture (128, 128, 64, alpha 128) and the factor (255, 255, 255, alpha 64).
TEST_F(Device3DFrame, StageOperationsCombineTheirArguments) {
  // As the comment above the test reads it, the texel is (128, 128, 64) with alpha 128. The factor
  // is white with alpha 64.
  const uint32_t texel = 0x80808040u;
  const int image = ImageFromPixels(1, 1, &texel);
  Buffers<RigidVertex>(100,
                       [](int, RigidVertex* v) { v->diffuse = ColorToVertex(102, 51, 204, 255); });
  DeviceSetLighting(0);
  DeviceSetTextureFactor(0x40FFFFFFu);
  DeviceSetTexture(0, image);
  DeviceSetTexture(1, image);
  struct Stage {
    int colorOp, arg1, arg2, arg0, result;
  };
  struct Case {
    const char* what;
    Stage s0, s1;
    int r, g, b;
  };
  // C and CUR name the same argument; X is the temporary register.
  constexpr int T = DEVICE_TA_TEXTURE, D = DEVICE_TA_DIFFUSE, F = DEVICE_TA_TFACTOR,
                C = DEVICE_TA_CURRENT, X = DEVICE_TA_TEMP, CUR = DEVICE_TA_CURRENT;
  const Stage none{DEVICE_TOP_DISABLE, T, C, C, CUR};
  // Worked values: modulate 128/255 × 102 ≈ 51, add 64 + 204 clamps to 255, subtract 64 − 204
  // clamps to 0. A texture-alpha blend gives 0.502 × 128 + 0.498 × 102 ≈ 115, and the lerp gives
  // 0.502 × 102 + 0.498 × 255 ≈ 178. Complement gives 255 − 102 = 153. Through the temporary
  // register, stage 0 stores the texture and stage 1 adds the diffuse colour, so the result equals
  // plain add.
  const Case cases[] = {
      {"modulate", {DEVICE_TOP_MODULATE, T, D, C, CUR}, none, 51, 26, 51},
      {"modulate 2x", {DEVICE_TOP_MODULATE2X, T, D, C, CUR}, none, 102, 51, 102},
      {"add", {DEVICE_TOP_ADD, T, D, C, CUR}, none, 230, 179, 255},
      {"subtract", {DEVICE_TOP_SUBTRACT, T, D, C, CUR}, none, 26, 77, 0},
      {"add signed", {DEVICE_TOP_ADDSIGNED, T, D, C, CUR}, none, 103, 52, 141},
      {"select the second", {DEVICE_TOP_SELECTARG2, T, D, C, CUR}, none, 102, 51, 204},
      {"blend by the texture's alpha",
       {DEVICE_TOP_BLENDTEXTUREALPHA, T, D, C, CUR},
       none,
       115,
       90,
       134},
      {"blend toward white by the factor's alpha",
       {DEVICE_TOP_BLENDFACTORALPHA, D, F, C, CUR},
       none,
       217,
       204,
       242},
      {"lerp by the texture's alpha",
       {DEVICE_TOP_LERP, D, F, T | DEVICE_TA_ALPHAREPLICATE, CUR},
       none,
       178,
       153,
       229},
      {"complement",
       {DEVICE_TOP_SELECTARG1, D | DEVICE_TA_COMPLEMENT, C, C, CUR},
       none,
       153,
       204,
       51},
      {"through the temporary register",
       {DEVICE_TOP_SELECTARG1, T, C, C, X},
       {DEVICE_TOP_ADD, X, D, C, CUR},
       230,
       179,
       255},
      {"a disabled first stage passes the diffuse colour", none, none, 102, 51, 204},
  };
  for (const Case& c : cases) {
    const Stage st[2] = {c.s0, c.s1};
    for (int i = 0; i < 2; i++) {
      DeviceSetStageColorOp(i, st[i].colorOp, st[i].arg1, st[i].arg2);
      // Alpha passes the diffuse alpha, which is 255, so the colour checks are unaffected by
      // alpha.
      DeviceSetStageAlphaOp(i, DEVICE_TOP_SELECTARG1, D, C);
      DeviceSetStageArg0(i, st[i].arg0, C);
      DeviceSetStageResult(i, st[i].result);
    }
    // Disabling stage 2 ends the chain after two stages.
    DeviceSetStageColorOp(2, DEVICE_TOP_DISABLE, T, C);
    ScreenClear();
    DrawFixed();
    EXPECT_COLOUR_NEAR(Centre(), ColorToScreen(c.r, c.g, c.b), 2) << c.what;
  }
  // Alpha through blending over black: texture alpha x the factor's alpha.
  DeviceSetStageColorOp(0, DEVICE_TOP_SELECTARG1, F, C);
  DeviceSetStageAlphaOp(0, DEVICE_TOP_MODULATE, T, F);
  DeviceSetStageColorOp(1, DEVICE_TOP_DISABLE, T, C);
  DeviceSetAlphaBlend(1);
  DeviceSetBlendFactors(DEVICE_BLEND_SRCALPHA, DEVICE_BLEND_INVSRCALPHA);
  ScreenClear();
  DrawFixed();
  // The colour is the white factor and the alpha is 0.502 × 0.251 ≈ 0.126. Over black that gives
  // 255 × 0.126 ≈ 32.
  EXPECT_COLOUR_NEAR(Centre(), ColorToScreen(32, 32, 32), 2);
  ImageDelete(image);
}

TEST_F(Device3DFrame, StagesSampleTheCoordinateSetTheyAreGiven) {
  // The processor road's vertices: n UV sets and two more; a ramp read at set 1.
  struct SoftVertex {
    float pos[3], normal[3];
    uint32_t diffuse, specular;
    // Three UV sets of four floats each. Only set 1 gets coordinates; sets 0 and 2 stay zero.
    float uv[3][4];
  };
  const uint32_t ramp[4] = {0xFF000000u, 0xFF555555u, 0xFFAAAAAAu, 0xFFFFFFFFu};
  const int rampImage = ImageFromPixels(4, 1, ramp);
  SoftVertex v[4] = {};
  for (int i = 0; i < 4; i++) {
    v[i].pos[0] = kCorner[i][0] * 100;
    v[i].pos[1] = kCorner[i][1] * 100;
    v[i].pos[2] = 200;
    v[i].diffuse = ColorToVertex(255, 128, 0, 255);
    // u = 0.6 falls in the third of the four ramp texels, 0xAA = 170. Reading set 0 instead would
    // sample the black end.
    v[i].uv[1][0] = v[i].uv[1][1] = 0.6f;  // the third band
  }
  DeviceSetLighting(0);
  VertexShaderSelect(-1);
  PixelShaderSelect(-1);
  DeviceSetVertexFormat(DeviceVertexFormatCode(1, 1, 1, 3, 4));
  // Stage 0 has no texture. The expected value needs it to yield the diffuse colour unchanged.
  DeviceSetTexture(0, -1);
  DeviceSetStageColorOp(0, DEVICE_TOP_MODULATE, DEVICE_TA_TEXTURE, DEVICE_TA_DIFFUSE);
  DeviceSetStageAlphaOp(0, DEVICE_TOP_SELECTARG1, DEVICE_TA_DIFFUSE, DEVICE_TA_CURRENT);
  DeviceSetTexture(1, rampImage);
  DeviceSetStageTexCoordIndex(1, 1);
  DeviceSetStageColorOp(1, DEVICE_TOP_MODULATE, DEVICE_TA_TEXTURE, DEVICE_TA_CURRENT);
  DeviceSetStageAlphaOp(1, DEVICE_TOP_SELECTARG1, DEVICE_TA_CURRENT, DEVICE_TA_CURRENT);
  SamplerSetAddress(1, DEVICE_ADDRESS_CLAMP, DEVICE_ADDRESS_CLAMP, DEVICE_ADDRESS_CLAMP);
  DeviceSetStageColorOp(2, DEVICE_TOP_DISABLE, DEVICE_TA_TEXTURE, DEVICE_TA_CURRENT);
  ASSERT_EQ(DeviceDrawIndexedUP(DEVICE_PRIM_TRIANGLELIST, 0, 4, 2, kQuad, v, sizeof(SoftVertex)),
            0);
  // 170/255 × (255, 128, 0) ≈ (170, 85, 0).
  EXPECT_COLOUR_NEAR(Centre(), ColorToScreen(170, 85, 0), 2);
  ImageDelete(rampImage);
}

TEST_F(Device3DFrame, TheAlphaTestDropsPixelsByTheirAlpha) {
  Buffers<RigidVertex>(100,
                       [](int, RigidVertex* v) { v->diffuse = ColorToVertex(255, 255, 255, 150); });
  DeviceSetLighting(0);
  Stages(-1);
  struct Case {
    int cmp, ref;
    bool drawn;
  };
  // The vertex alpha is 150. GREATER passes only a reference below 150, EQUAL passes at exactly
  // 150, and LESS fails at 150.
  const Case cases[] = {{DEVICE_CMP_GREATER, 149, true}, {DEVICE_CMP_GREATER, 150, false},
                        {DEVICE_CMP_EQUAL, 150, true},   {DEVICE_CMP_LESS, 150, false},
                        {DEVICE_CMP_ALWAYS, 255, true},  {DEVICE_CMP_NEVER, 0, false}};
  for (const Case& c : cases) {
    ScreenClear();
    DeviceSetAlphaTest(c.cmp, c.ref);
    DrawFixed();
    EXPECT_EQ(Centre() & 0xFFFFFF, c.drawn ? 0xFFFFFFu : 0u) << c.cmp << " " << c.ref;
  }
}

TEST_F(Device3DFrame, FillShadeAndBiasStatesDoNotReachTheTwoDLayer) {
  Buffers<RigidVertex>(100, [](int i, RigidVertex* v) {
    v->diffuse = i == 0 ? ColorToVertex(255, 0, 0, 255) : ColorToVertex(0, 0, 255, 255);
  });
  DeviceSetLighting(0);
  Stages(-1);
  // Flat shading takes the first corner's colour (top-left: red).
  DeviceSetShadeMode(DEVICE_SHADE_FLAT);
  DrawFixed();
  // (420, 250) lies inside the square, in the triangle 0-1-2 whose first corner is red.
  EXPECT_COLOUR_NEAR(ScreenPixel(420, 250), 0xFF0000u, 0);
  // Wireframe: the inside stays empty.
  ScreenClear();
  DeviceSetShadeMode(DEVICE_SHADE_GOURAUD);
  DeviceSetFillMode(DEVICE_FILL_WIREFRAME);
  // Depth bias is set along with wireframe, so the 2D draws below run with this state still
  // active.
  DeviceSetDepthBias(4);
  DrawFixed();
  EXPECT_EQ(ScreenPixel(420, 250) & 0xFFFFFF, 0u);
  // The 2D layer still fills, without depth or culling from the 3D draw.
  BoxDraw(400, 280, 440, 320, ColorToScreen(0, 255, 0), 1);
  TriangleDraw(500, 100, 540, 100, 520, 140, ColorToScreen(255, 255, 0), 1);
  EXPECT_COLOUR_NEAR(ScreenPixel(420, 300), 0x00FF00u, 0);
  EXPECT_COLOUR_NEAR(ScreenPixel(520, 110), 0xFFFF00u, 0);
}

TEST_F(Device3DFrame, EveryKindOfSlotBuildsAndDraws) {
  // White from every slot: emissive white when lit, white vertices unlit,
  // a white outline, white fog.
  DeviceSetMaterial(Material{{1, 1, 1, 1}, {0, 0, 0, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, 4});
  DeviceSetFog(DEVICE_FOG_LINEAR, 0xFFFFFF, 0, 1000, 0.001f);
  DeviceLight l{};
  l.type = DEVICE_LIGHT_POINT;
  l.diffuse = l.specular = ColorF{1, 1, 1, 1};
  l.range = 1000;
  l.attenuation0 = 1;
  l.phi = 1;
  l.theta = 0.5f;
  l.direction = Vec3{0, 0, 1};
  // All three light slots hold the same point light, with cone fields also set.
  for (int i = 0; i < 3; i++) {
    DeviceSetLight(i, l);
    DeviceLightEnable(i, 1);
  }
  Stages(-1);
  struct Variant {
    int vs, ps, normalMap, kind;
  };
  std::vector<Variant> variants;
  for (int top = 0; top < 3; top++) {
    for (int kind = 0; kind < 3; kind++)
      variants.push_back({top * 24576 + kind * 8192, top == 1 ? 1728 : 0, 0, kind});
  }
  const int lit = 24576 + 4096;
  // Fog variants 1..3 in steps of 512 on a lit slot.
  for (int fog = 1; fog < 4; fog++) variants.push_back({lit + fog * 512, 1728 + 432, 0, 0});
  for (int type = 1; type < 4; type++) {
    // Light types 1..3 placed at the offsets for each of the three lights.
    variants.push_back({lit + type * 128 + type * 32 + type * 8, 1728 + 432 + 72 + 24 + 8, 0, 0});
  }
  variants.push_back({lit + 7 + 3 * 128, 1728 + 432 + 2 * 72 + 7 + 864, 0, 0});
  // The normal-map variants add 2048 and 216 as in the earlier tests, here with the four- and
  // eight-bone kinds.
  variants.push_back({lit + 2048 + 8192 + 3 * 128, 1728 + 432 + 216 + 2 * 72, 1, 1});
  variants.push_back({lit + 2048 + 16384 + 2 * 128 + 1, 1728 + 432 + 216 + 72 + 1 + 864, 1, 2});
  const uint32_t up = 0xFF8080FFu;
  const int map = ImageFromPixels(1, 1, &up);
  DeviceSetTexture(1, map);
  DeviceSetTexture(2, map);
  const float bones[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
  // Bone 0 at registers 94..96 is identity. Zero bone bytes with weight 1 therefore leave the
  // square in place.
  ShaderConstSet(DEVICE_CONST_VERTEX, 2, 94, bones, 3);
  for (const Variant& v : variants) {
    ScreenClear();
    // The layout is built from the UV offset backward: specular at −4, diffuse at −8, the normal
    // at −20, and the binormal and tangent in the 24 bytes before the normal.
    const int uvOffset = VertexDeclUvOffset(v.normalMap, v.kind);
    // One vertex layout of the list's kind, white everywhere it has colours.
    std::vector<uint8_t> bytes(static_cast<size_t>(4) * (uvOffset + 16));
    const int stride = uvOffset + 16;
    for (int i = 0; i < 4; i++) {
      uint8_t* p = &bytes[static_cast<size_t>(i) * stride];
      const float pos[3] = {kCorner[i][0] * 100, kCorner[i][1] * 100, 200};
      std::memcpy(p, pos, 12);
      if (v.kind > 0) {
        const float one = 1.0f;
        // The first weight follows the 12 position bytes and 4 bone bytes (kind 1) or 8 bone bytes
        // (kind 2).
        std::memcpy(p + (v.kind == 1 ? 16 : 20), &one, 4);
      }
      const int normalAt = uvOffset - 20;
      const float normal[3] = {0, 0, -1};
      std::memcpy(p + normalAt, normal, 12);
      if (v.normalMap) {
        const float t[3] = {1, 0, 0}, b[3] = {0, 1, 0};
        std::memcpy(p + normalAt - 24, t, 12);
        std::memcpy(p + normalAt - 12, b, 12);
      }
      const uint32_t white = 0xFFFFFFFFu;
      std::memcpy(p + uvOffset - 8, &white, 4);
      std::memcpy(p + uvOffset - 4, &white, 4);
    }
    const int vb = VertexBufferCreate(static_cast<int>(bytes.size()), 0, 0);
    const int ib = IndexBufferCreate(sizeof kQuad, 0);
    VertexBufferUpdate(vb, 0, bytes.data(), static_cast<int>(bytes.size()));
    IndexBufferUpdate(ib, 0, kQuad, sizeof kQuad);
    ASSERT_EQ(VertexShaderSelect(v.vs), 0);
    ASSERT_EQ(PixelShaderSelect(v.ps), 0);
    VertexDeclSelect(v.normalMap, v.kind, 1);
    DeviceSetStreamSource(vb, stride);
    DeviceSetIndices(ib);
    DeviceDrawIndexed(DEVICE_PRIM_TRIANGLELIST, 0, 4, 0, 2);
    // The blue channel must exceed 200 for every slot pair.
    EXPECT_GT(Centre() & 255, 200u) << "vertex slot " << v.vs << " pixel slot " << v.ps;
    // Released here rather than through buffers_, one pair per variant.
    DeviceObjectRelease(vb);
    DeviceObjectRelease(ib);
  }
  ImageDelete(map);
}

}  // namespace

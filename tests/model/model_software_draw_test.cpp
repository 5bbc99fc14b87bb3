// The processor road: skinning by the bone weights, the toon lighting of
// both toon kinds (with normals renormalised under a scaling matrix), the
// texture stages with the alpha-factor stage, and outlines (their width on
// screen, none at width 0, from memory for free bones).

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "model/model_draw.h"
#include "tests/model/model_draw_env.h"
#include "tests/model/model_draw_fixtures.h"
#include "tests/model/model_fixtures.h"

namespace {

class ModelSoftwareDraw : public ModelDrawTest {
 protected:
  // A board of toon kind `kind`, white, lit by one directional light going
  // +z (straight onto its face) of the given colours, leaning by `lean`
  // radians toward +x. It is drawn 20 times its size, so its normals must
  // be brought back to unit length to light as they should.
  int ToonBoard(int kind, ColorF lightDiffuse, ColorF lightAmbient = ColorF{0, 0, 0, 1},
                float lean = 0.0f) {
    Mv1ModelDesc board = FixtureBoard(ColorF{1, 1, 1, 1});
    Mv1MaterialDesc& m = board.materials[0];
    m.shading = true;
    m.shadeKind = kind;
    m.ambient = ColorF{0, 0, 0, 1};
    m.shadeWords = {-1, -1, 2, 1, 0, 0};  // no outline
    LightSetDirectional(std::sin(lean), 0, std::cos(lean));
    LightSetDiffuse(lightDiffuse);
    LightSetAmbient(lightAmbient);
    LightSetSpecular(ColorF{0, 0, 0, 1});
    const int h = Load(board);
    EXPECT_GE(h, 0);
    ModelSetMatrix(h, MatrixScale(20, 20, 20));
    return h;
  }
  static const float* Record(const TriangleList& list, int v) {
    return reinterpret_cast<const float*>(static_cast<const uint8_t*>(list.softwareVertices) +
                                          static_cast<size_t>(v) * SoftwareVertexStride(list));
  }
  static uint32_t Word(const float* record, int at) {
    uint32_t w;
    std::memcpy(&w, record + at, 4);
    return w;
  }
};

// The arm with a toon material: every list goes the processor road.
Mv1ModelDesc ToonArm() {
  Mv1ModelDesc arm = FixtureTwoBoneArm();
  arm.materials[0].shading = true;
  arm.materials[0].shadeKind = 2;
  arm.materials[0].shadeWords = {-1, -1, 2, 1, 0, 0};
  return arm;
}

Vec3 Mid(Vec3 a, Vec3 b) { return Vec3{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2}; }

TEST_F(ModelSoftwareDraw, VerticesFollowTheirBonesByTheirWeights) {
  const int h = Load(ToonArm());
  ASSERT_GE(h, 0);
  ModelFrameSetUserMatrix(h, 1, MatrixRotateZ(0.7f));
  ModelFrameSetUserMatrix(h, 2, MatrixMultiply(MatrixRotateZ(-0.4f), MatrixTranslate(4, 0, 0)));
  const auto calls = RecordDraw(h);
  ASSERT_EQ(Named(calls, "DeviceDrawIndexedUP").size(), 4u);
  const ModelInstance* in = In(h);
  const InstanceFrame& skin = in->frames[3];
  const Matrix4x3 &b0 = *skin.boneMatrices[0], &b1 = *skin.boneMatrices[1];
  const ModelFrame& frame = *skin.baseFrame;
  for (int i = 0; i < in->base->triangleListCount; i++) {
    const TriangleList& l = in->base->triangleLists[i];
    if (l.kind == TRIANGLE_LIST_RIGID) continue;
    SCOPED_TRACE(l.kind);
    ASSERT_NE(l.softwareVertices, nullptr);
    for (int v = 0; v < l.vertexCount; v++) {
      const int position =
          ModelMeshVertexAt(*l.mesh, static_cast<int>(l.vertexIndices[v]))->position;
      const Vec3 p = *ModelFramePosition(frame, position);
      // Ring 0 follows bone 0 alone, ring 2 bone 1, ring 1 weighs both by half.
      const int ring = position / 4;
      const Vec3 want = ring == 0 ? Matrix4x3TransformPoint(b0, p)
                        : ring == 2
                            ? Matrix4x3TransformPoint(b1, p)
                            : Mid(Matrix4x3TransformPoint(b0, p), Matrix4x3TransformPoint(b1, p));
      const float* got = Record(l, v);
      if (ring != 1) {
        EXPECT_EQ(got[0], want.x) << v;
        EXPECT_EQ(got[1], want.y) << v;
      } else {
        // The file keeps weights in 16 bits.
        EXPECT_NEAR(got[0], want.x, 1e-4f) << v;
        EXPECT_NEAR(got[1], want.y, 1e-4f) << v;
      }
      EXPECT_NEAR(got[2], want.z, 1e-4f) << v;
    }
  }
  // Skinned vertices are in world space: the world matrix is the identity.
  const std::vector<Device3DCall> world = Named(calls, "DeviceSetWorldMatrix");
  ASSERT_FALSE(world.empty());
  const Matrix identity = MatrixIdentity();
  EXPECT_EQ(world.back().values, std::vector<float>(&identity.m[0][0], &identity.m[0][0] + 16));
}

TEST_F(ModelSoftwareDraw, ToonKindOneTakesTheHueOfTheLightAtFullValue) {
  struct Case {
    const char* what;
    ColorF diffuse, ambient;
    uint32_t colour;
    float ramp;
  } cases[] = {
      {"pure red", {1, 0, 0, 1}, {0, 0, 0, 1}, 0xFFFF0000u, 1.0f},
      {"grey", {0.5f, 0.5f, 0.5f, 1}, {0, 0, 0, 1}, 0xFFFFFFFFu, 0.5f},
      // (0.8, 0.4, 0.2): saturation 0.75, the middle a third of the way up.
      {"orange with ambient", {0.7f, 0.3f, 0.1f, 1}, {0.1f, 0.1f, 0.1f, 1}, 0xFFFF7F3Fu, 0.8f},
      {"dark", {0, 0, 0, 1}, {0, 0, 0, 1}, 0xFFFFFFFFu, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int h = ToonBoard(1, c.diffuse, c.ambient);
    RecordDraw(h);
    const TriangleList& l = In(h)->base->triangleLists[0];
    for (int v = 0; v < l.vertexCount; v++) {
      const float* r = Record(l, v);
      const uint32_t got = Word(r, 6);
      for (int s = 0; s < 32; s += 8)
        EXPECT_NEAR(static_cast<int>(got >> s & 255), static_cast<int>(c.colour >> s & 255), 1);
      EXPECT_NEAR(r[8 + 4], c.ramp, 1e-5f);
      EXPECT_NEAR(r[8 + 5], c.ramp, 1e-5f);
    }
    ModelDelete(h);
  }
}

TEST_F(ModelSoftwareDraw, ToonKindTwoShadesByTheRampAndColoursByTheLight) {
  // The light leans 60 degrees off the face's normal: intensity 0.5.
  const int h = ToonBoard(2, ColorF{0.5f, 0.25f, 1.0f, 1}, ColorF{0, 0, 0, 1}, std::acos(0.5f));
  RecordDraw(h);
  const TriangleList& l = In(h)->base->triangleLists[0];
  for (int v = 0; v < l.vertexCount; v++) {
    const float* r = Record(l, v);
    // 255 x the light's colour, kept below 255.
    EXPECT_EQ(Word(r, 6), 0xFF7F3FFEu) << v;
    EXPECT_NEAR(r[8 + 4], 0.5f, 1e-5f);
    EXPECT_NEAR(r[8 + 8], 0.5f, 1e-5f);
  }
}

TEST_F(ModelSoftwareDraw, StagesShadeByTheRampsAndTheAlphaFactorComesLast) {
  struct Case {
    const char* what;
    int kind, blendMode;
    float opacity;
    int factorStage;  // -1: none
    int factorColourOp, factorAlphaOp;
  } cases[] = {
      {"kind 1 opaque", 1, 1, 1.0f, -1, 0, 0},
      {"kind 1 at half opacity", 1, 1, 0.5f, 4, DEVICE_TOP_SELECTARG1, DEVICE_TOP_MODULATE},
      {"kind 2 at half opacity", 2, 1, 0.5f, 3, DEVICE_TOP_SELECTARG1, DEVICE_TOP_MODULATE},
      {"kind 2, mode 11", 2, 11, 0.5f, 3, DEVICE_TOP_BLENDFACTORALPHA, DEVICE_TOP_SELECTARG1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int h = ToonBoard(c.kind, ColorF{1, 1, 1, 1});
    ModelMaterialSetBlendMode(h, 0, c.blendMode);
    ModelSetOpacity(h, c.opacity);
    const auto calls = RecordDraw(h);
    ASSERT_EQ(Named(calls, "DeviceDrawIndexedUP").size(), 1u);
    // The last operations each stage got before the draw.
    std::vector<std::vector<double>> colour(DEVICE_STAGES), alpha(DEVICE_STAGES),
        result(DEVICE_STAGES);
    for (const Device3DCall& call : calls) {
      if (call.name == "DeviceDrawIndexedUP") break;
      if (call.name == "DeviceSetStageColorOp") colour[static_cast<int>(call.args[0])] = call.args;
      if (call.name == "DeviceSetStageAlphaOp") alpha[static_cast<int>(call.args[0])] = call.args;
      if (call.name == "DeviceSetStageResult") result[static_cast<int>(call.args[0])] = call.args;
    }
    EXPECT_EQ(colour[0],
              (std::vector<double>{0, DEVICE_TOP_MODULATE, DEVICE_TA_TEXTURE, DEVICE_TA_DIFFUSE}));
    // Ramp mode 2: the diffuse ramp multiplies.
    EXPECT_EQ(colour[1],
              (std::vector<double>{1, DEVICE_TOP_MODULATE, DEVICE_TA_TEXTURE, DEVICE_TA_CURRENT}));
    if (c.kind == 1) {
      // The shaded colour waits in the temporary register for the highlight.
      EXPECT_EQ(result[1], (std::vector<double>{1, DEVICE_TA_TEMP}));
      EXPECT_EQ(colour[3],
                (std::vector<double>{3, DEVICE_TOP_ADD, DEVICE_TA_TEMP, DEVICE_TA_CURRENT}));
    } else {
      EXPECT_EQ(colour[2],
                (std::vector<double>{2, DEVICE_TOP_ADD, DEVICE_TA_CURRENT, DEVICE_TA_SPECULAR}));
    }
    const int last = c.factorStage >= 0 ? c.factorStage : c.kind == 1 ? 3 : 2;
    if (c.factorStage >= 0) {
      EXPECT_EQ(colour[last][1], c.factorColourOp);
      EXPECT_EQ(alpha[last][1], c.factorAlphaOp);
      EXPECT_EQ(c.factorAlphaOp == DEVICE_TOP_MODULATE ? alpha[last][3] : colour[last][3],
                DEVICE_TA_TFACTOR);
    }
    ASSERT_FALSE(colour[last + 1].empty());
    EXPECT_EQ(colour[last + 1][1], DEVICE_TOP_DISABLE) << "the stage after the last is off";
    ModelDelete(h);
  }
}

// The outline width handed to the outline slot (register 42) of a draw.
float OutlineRegister(const std::vector<Device3DCall>& calls) {
  for (const Device3DCall& c : calls) {
    if (c.name == "ShaderConstSet" && c.args[2] == 42) return c.values[0];
  }
  return -1.0f;
}

TEST_F(ModelSoftwareDraw, OutlinesKeepTheirWidthOnScreenFromAfar) {
  struct Case {
    const char* what;
    float width, minimum, z;
    float pixels;  // -1: the width stays as the model gives it
  } cases[] = {
      {"near", 1.0f, 0.0f, 0.0f, -1.0f},
      {"far", 1.0f, 0.0f, 5000.0f, 1.125f},
      {"far with a minimum of 3", 1.0f, 3.0f, 5000.0f, 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mv1ModelDesc cube = FixtureTexturedCube();
    std::memcpy(&cube.materials[0].shadeWords[4], &c.width, 4);
    std::memcpy(&cube.materials[0].shadeWords[5], &c.minimum, 4);
    const int h = Load(cube);
    ASSERT_GE(h, 0);
    // The cube's frame sits 10 units up in the model.
    ModelSetMatrix(h, MatrixMultiply(MatrixScale(10, 10, 10), MatrixTranslate(0, -100, c.z)));
    const float width = OutlineRegister(RecordDraw(h));
    if (c.pixels < 0) {
      EXPECT_EQ(width, c.width);
    } else {
      const Vec3 p = ModelFramePosition(h, 0);
      const Vec3 a = WorldToScreen(p.x, p.y, p.z), b = WorldToScreen(p.x + width, p.y, p.z);
      EXPECT_NEAR(std::fabs(b.x - a.x), c.pixels, 0.01f);
    }
    ModelDelete(h);
  }
}

TEST_F(ModelSoftwareDraw, AnOutlineOfWidthAndMinimumZeroIsNotDrawn) {
  Mv1ModelDesc cube = FixtureTexturedCube();
  cube.materials[0].shadeWords[4] = cube.materials[0].shadeWords[5] = 0;
  const int h = Load(cube);
  ASSERT_GE(h, 0);
  const auto calls = RecordDraw(h);
  EXPECT_EQ(Draws(calls), 1) << "the body alone";
  EXPECT_EQ(OutlineRegister(calls), -1.0f);
  EXPECT_EQ(Named(calls, "DeviceSetLighting").back().args, std::vector<double>{1});
}

TEST_F(ModelSoftwareDraw, FreeBonesDrawTheirOutlineFromMemoryPushedAlongTheNormals) {
  Mv1ModelDesc arm = FixtureTwoBoneArm();
  arm.materials[0].shading = true;
  arm.materials[0].shadeKind = 1;
  const float width = 0.25f;
  std::memcpy(&arm.materials[0].shadeWords[4], &width, 4);
  arm.materials[0].shadeColour = ColorF{1, 0.5f, 0, 1};
  const int h = Load(arm);
  ASSERT_GE(h, 0);
  ModelSetMatrix(h, MatrixScale(10, 10, 10));
  const auto calls = RecordDraw(h);
  const TriangleList* loose = nullptr;
  for (int i = 0; i < In(h)->base->triangleListCount; i++) {
    if (In(h)->base->triangleLists[i].kind == TRIANGLE_LIST_FREE_BONES)
      loose = &In(h)->base->triangleLists[i];
  }
  ASSERT_NE(loose, nullptr);
  ASSERT_NE(loose->outlineVertices, nullptr);
  // Bodies: marker, 4, 8 and free bones from memory; outlines: the three
  // buffered lists from buffers, the free bones from memory with 16-byte vertices.
  const std::vector<Device3DCall> fromMemory = Named(calls, "DeviceDrawIndexedUP");
  ASSERT_EQ(fromMemory.size(), 5u);
  EXPECT_EQ(Named(calls, "DeviceDrawIndexed").size(), 3u);
  const Device3DCall& outline = fromMemory.back();
  EXPECT_EQ(outline.args[2], loose->vertexCount);
  EXPECT_EQ(outline.args[3], loose->filteredIndexCount / 3);
  EXPECT_EQ(outline.args.back(), 16);
  const float drawn = OutlineRegister(calls);
  for (int v = 0; v < loose->vertexCount; v++) {
    const float* body = Record(*loose, v);
    const float* o = reinterpret_cast<const float*>(
        static_cast<const uint8_t*>(loose->outlineVertices) + 16 * v);
    for (int i = 0; i < 3; i++) EXPECT_NEAR(o[i], body[i] + drawn * body[3 + i], 1e-4f) << v;
    EXPECT_EQ(Word(o, 3), 0xFFFF7F00u);
  }
}

}  // namespace

// What the draw of a mesh asks of the device, read from its record: the
// blending of every blend mode, the alpha factor from the blend parameter
// and the opacity, highlights and their shader digits, the kit's digits in
// the slot indices, textures with their samplers, bone registers in each
// list's bone order, and the processor road of free bones and toon
// materials.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/model/model_draw_env.h"
#include "tests/model/model_draw_fixtures.h"
#include "tests/model/model_fixtures.h"

namespace {

// Boards are loaded with a 20x scale. The load is checked with EXPECT, so a failed load still
// returns its negative handle to the test.
class ModelMeshDraw : public ModelDrawTest {
 protected:
  int LoadBoard(ColorF diffuse = ColorF{1, 1, 1, 1}) {
    int h = Load(FixtureBoard(diffuse));
    EXPECT_GE(h, 0);
    ModelSetMatrix(h, MatrixScale(20, 20, 20));
    return h;
  }
};

// Checked case by case, modes 0, 3 and 15 leave blending off, and only mode 1 keeps the mesh out
// of the translucent pass, even though it blends. Before(calls, 0, name) gives the arguments of
// the named call made before the first draw of the record.
TEST_F(ModelMeshDraw, EveryBlendModeSetsItsBlendingAndItsPass) {
  const int h = LoadBoard();
  struct Case {
    int mode;
    int blendOn, source, destination;
    int translucent;
  } cases[] = {
      {0, 0, 0, 0, 1},
      {1, 1, DEVICE_BLEND_SRCALPHA, DEVICE_BLEND_INVSRCALPHA, 0},
      {2, 1, DEVICE_BLEND_SRCALPHA, DEVICE_BLEND_ONE, 1},
      {3, 0, 0, 0, 1},
      {4, 1, DEVICE_BLEND_ZERO, DEVICE_BLEND_SRCCOLOR, 1},
      {10, 1, DEVICE_BLEND_SRCALPHA, DEVICE_BLEND_INVSRCALPHA, 1},
      {11, 1, DEVICE_BLEND_ZERO, DEVICE_BLEND_SRCCOLOR, 1},
      {14, 1, DEVICE_BLEND_ONE, DEVICE_BLEND_ZERO, 1},
      {15, 0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ASSERT_EQ(ModelMaterialSetBlendMode(h, 0, c.mode), 0);
    const auto calls = RecordDraw(h);
    ASSERT_EQ(Draws(calls), 1);
    EXPECT_EQ(Before(calls, 0, "DeviceSetAlphaBlend"),
              std::vector<double>{static_cast<double>(c.blendOn)});
    // Blend factors and the blend operation are only checked where blending is on.
    if (c.blendOn) {
      EXPECT_EQ(
          Before(calls, 0, "DeviceSetBlendFactors"),
          (std::vector<double>{static_cast<double>(c.source), static_cast<double>(c.destination)}));
      EXPECT_EQ(Before(calls, 0, "DeviceSetBlendOp"), std::vector<double>{DEVICE_BLENDOP_ADD});
    }
    EXPECT_EQ(ModelMeshIsTranslucent(h, 0), c.translucent);
  }
}

// The alpha is the parameter times the opacity, cut to an integer: 255 x 0.5 = 127.5 gives 127,
// and 200 x 0.25 gives 50. The colour bytes stay white in every case.
TEST_F(ModelMeshDraw, TheAlphaFactorIsTheBlendParameterTimesTheOpacity) {
  const int h = LoadBoard();
  struct Case {
    int param;
    float opacity;
    uint32_t alpha;
  } cases[] = {{255, 1.0f, 255}, {255, 0.5f, 127}, {128, 1.0f, 128},
               {200, 0.25f, 50}, {0, 1.0f, 0},     {255, 0.0f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.param << " x " << c.opacity);
    ModelMaterialSetBlendParam(h, 0, c.param);
    ModelSetOpacity(h, c.opacity);
    const auto calls = RecordDraw(h);
    const std::vector<double> factor = Before(calls, 0, "DeviceSetTextureFactor");
    ASSERT_EQ(factor.size(), 1u);
    // The texture factor is one 32-bit word, with the alpha in its top byte and the colour in the
    // low three bytes.
    const auto word = static_cast<uint32_t>(factor[0]);
    EXPECT_EQ(word >> 24, c.alpha);
    EXPECT_EQ(word & 0xFFFFFFu, 0xFFFFFFu);
  }
}

// A specular colour as faint as 0.000005 in red counts as black, but 0.01 in blue alone turns
// highlights on. Vertex specular turns them on even with a black colour.
TEST_F(ModelMeshDraw, HighlightsNeedASpecularColourOrVertexSpecular) {
  struct Case {
    const char* what;
    ColorF specular;
    bool vertexSpecular;
    int on;
  } cases[] = {
      {"black", {0, 0, 0, 1}, false, 0},
      {"black but very faint", {0.000005f, 0, 0, 1}, false, 0},
      {"grey", {0.5f, 0.5f, 0.5f, 1}, false, 1},
      {"blue only", {0, 0, 0.01f, 1}, false, 1},
      {"black with vertex specular", {0, 0, 0, 1}, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mv1ModelDesc board = FixtureBoard(ColorF{1, 1, 1, 1});
    board.materials[0].specular = c.specular;
    board.meshes[0].useVertexSpecular = c.vertexSpecular;
    const int h = Load(board);
    ASSERT_GE(h, 0);
    const auto calls = RecordDraw(h);
    ASSERT_EQ(Draws(calls), 1);
    EXPECT_EQ(Before(calls, 0, "DeviceSetSpecular"),
              std::vector<double>{static_cast<double>(c.on)});
    const std::vector<double> vs = Before(calls, 0, "VertexShaderSelect");
    const std::vector<double> ps = Before(calls, 0, "PixelShaderSelect");
    ASSERT_EQ(vs.size(), 1u);
    ASSERT_EQ(ps.size(), 1u);
    // The lowest digit of both shader slot indices is the highlight switch; the next binary digit
    // of the vertex slot is the vertex specular flag.
    EXPECT_EQ(static_cast<int>(vs[0]) % 2, c.on);
    EXPECT_EQ(static_cast<int>(ps[0]) % 2, c.on);
    // The specular digit of the colour source follows the vertex flag alone.
    EXPECT_EQ(static_cast<int>(vs[0]) / 2 % 2, c.vertexSpecular ? 1 : 0);
    // Each case deletes its model, so the next one loads a fresh board.
    ModelDelete(h);
  }
}

// The vertex slot index is read as mixed-radix digits: v / 24576 is lighting, v / 4096 % 2 any
// light, v / 512 % 4 fog (3 linear, 1 exponential), v / 128 % 4 the kind of light 0, and v / 2 % 4
// the colour source, 3 when lighting is off. In the pixel slot, p / 1728 % 2 is lighting, and p /
// 72 % 3 is 2 for a directional light 0.
TEST_F(ModelMeshDraw, TheKitsLightsFogAndLightingChooseTheSlotOfEveryModelDrawnAfter) {
  const int h = LoadBoard();
  struct Case {
    const char* what;
    std::function<void()> change;
    int lit, anyLight, fog, light0, vertexColours;
  } cases[] = {
      {"start-up state", [] {}, 1, 1, 0, DEVICE_LIGHT_DIRECTIONAL, 0},
      {"linear fog", [] { FogSetMode(FOG_LINEAR); }, 1, 1, 3, DEVICE_LIGHT_DIRECTIONAL, 0},
      {"exponential fog", [] { FogSetMode(FOG_EXP); }, 1, 1, 1, DEVICE_LIGHT_DIRECTIONAL, 0},
      {"the light off", [] { LightSetEnable(0); }, 1, 0, 0, DEVICE_LIGHT_OFF, 0},
      {"lighting off", [] { LightingSet(0); }, 0, 1, 0, DEVICE_LIGHT_DIRECTIONAL, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The kit is reset before each change, so each case differs from the start-up state by its own
    // change alone.
    Scene3DDefaults();
    c.change();
    const auto calls = RecordDraw(h);
    const std::vector<double> vs = Before(calls, 0, "VertexShaderSelect");
    const std::vector<double> ps = Before(calls, 0, "PixelShaderSelect");
    ASSERT_EQ(vs.size(), 1u);
    ASSERT_EQ(ps.size(), 1u);
    const int v = static_cast<int>(vs[0]), p = static_cast<int>(ps[0]);
    EXPECT_EQ(v / 24576, c.lit);
    EXPECT_EQ(v / 4096 % 2, c.anyLight);
    EXPECT_EQ(v / 512 % 4, c.fog);
    EXPECT_EQ(v / 128 % 4, c.light0);
    EXPECT_EQ(v / 2 % 4, c.vertexColours ? 3 : 0);
    EXPECT_EQ(p / 1728 % 2, c.lit);
    EXPECT_EQ(p / 72 % 3, c.light0 == DEVICE_LIGHT_DIRECTIONAL ? 2 : 0);
  }
}

// Each colour is the material's times the instance scale. Diffuse 0.8, 0.6, 0.4 times 0.5 gives
// 0.4, 0.3, 0.2. Emissive 0.2 times 2, 0 and 1 gives 0.4, 0 and 0.2. Of the 17 material values,
// diffuse is 0 to 3 and emissive 12 to 15.
TEST_F(ModelMeshDraw, MaterialColoursAreScaledByTheInstance) {
  Mv1ModelDesc board = FixtureBoard(ColorF{0.8f, 0.6f, 0.4f, 1});
  board.materials[0].emissive = ColorF{0.2f, 0.2f, 0.2f, 1};
  const int h = Load(board);
  ASSERT_GE(h, 0);
  ModelSetDiffuseScale(h, ColorF{0.5f, 0.5f, 0.5f, 1});
  ModelSetEmissiveScale(h, ColorF{2, 0, 1, 1});
  const std::vector<float> m = ValuesBefore(RecordDraw(h), 0, "DeviceSetMaterial");
  ASSERT_EQ(m.size(), 17u);
  const float want[8] = {0.4f, 0.3f, 0.2f, 1, 0.4f, 0, 0.2f, 1};
  for (int i = 0; i < 4; i++) {
    EXPECT_FLOAT_EQ(m[i], want[i]) << "diffuse " << i;
    EXPECT_FLOAT_EQ(m[12 + i], want[4 + i]) << "emissive " << i;
  }
}

// Every draw binds stage 0. The sampler gets the texture's U and V address modes with W clamped.
// Filter mode 0 gives point filtering without mips, 1 linear without mips, and 2 anisotropic
// minification with linear magnification and mips.
TEST_F(ModelMeshDraw, TexturesBindToTheirStagesWithTheirSamplers) {
  WritePicture("model/tex/paint.png", 8, 8, Filled(8, 8, 0xFF336699u));
  const int picture = ImageFromPixels(4, 4, Filled(4, 4, 0xFFFFFFFFu).data());
  struct Case {
    const char* what;
    int filterMode, addressU, addressV;
    bool withoutLayer, bound;
    int minFilter, magFilter, mipFilter;
  } cases[] = {
      {"nearest", 0, 1, 3, false, false, DEVICE_FILTER_POINT, DEVICE_FILTER_POINT,
       DEVICE_FILTER_NONE},
      {"bilinear", 1, 2, 1, false, false, DEVICE_FILTER_LINEAR, DEVICE_FILTER_LINEAR,
       DEVICE_FILTER_NONE},
      {"anisotropic", 2, 3, 3, false, false, DEVICE_FILTER_ANISOTROPIC, DEVICE_FILTER_LINEAR,
       DEVICE_FILTER_LINEAR},
      {"a bound picture", 0, 1, 1, false, true, DEVICE_FILTER_POINT, DEVICE_FILTER_POINT,
       DEVICE_FILTER_NONE},
      {"no diffuse layer", 0, 1, 1, true, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Mv1ModelDesc cube = FixturePlainCube();
    cube.textures[0].filterMode = c.filterMode;
    cube.textures[0].addressU = c.addressU;
    cube.textures[0].addressV = c.addressV;
    if (c.withoutLayer) cube.materials[0].diffuseLayers.clear();
    const int h = Load(cube);
    ASSERT_GE(h, 0);
    // A picture set on the texture is bound in place of the base's own graph.
    if (c.bound) ModelTextureSetGraph(h, 0, picture, 0);
    const auto calls = RecordDraw(h);
    ASSERT_EQ(Draws(calls), 1);
    const std::vector<double> texture = Before(calls, 0, "DeviceSetTexture");
    ASSERT_EQ(texture.size(), 2u);
    EXPECT_EQ(texture[0], 0);
    // With no diffuse layer, the white 8 x 8 default is bound instead of the base texture.
    if (c.withoutLayer) {
      int w = 0, hh = 0;
      EXPECT_EQ(ImageGetSize(static_cast<int>(texture[1]), &w, &hh), 0);
      EXPECT_EQ(w, 8) << "the white default";
      EXPECT_NE(texture[1], In(h)->base->textures[0].graph);
    } else {
      EXPECT_EQ(texture[1], c.bound ? picture : In(h)->base->textures[0].graph);
      EXPECT_EQ(Before(calls, 0, "SamplerSetAddress"),
                (std::vector<double>{0, static_cast<double>(c.addressU),
                                     static_cast<double>(c.addressV), DEVICE_ADDRESS_CLAMP}));
      EXPECT_EQ(Before(calls, 0, "SamplerSetFilter"),
                (std::vector<double>{0, static_cast<double>(c.minFilter),
                                     static_cast<double>(c.magFilter),
                                     static_cast<double>(c.mipFilter)}));
    }
    ModelDelete(h);
  }
  ImageDelete(picture);
}

// The bone registers of a draw: the rows of each matrix in order.
std::vector<float> Rows(const std::vector<const Matrix4x3*>& matrices) {
  std::vector<float> out;
  for (const Matrix4x3* m : matrices) out.insert(out.end(), &m->m[0][0], &m->m[0][0] + 12);
  return out;
}

// The two user matrices bend the elbow so the bone matrices differ. The marker draw uses the
// forearm's world matrix (kind digit 0). The four-bone list takes the skin's bone matrices in
// order 0, 1, and the eight-bone list in order 1, 0; all start at register 94.
TEST_F(ModelMeshDraw, BoneRegistersFollowEachListsBoneOrder) {
  const int h = Load(FixtureTwoBoneArm());
  ASSERT_GE(h, 0);
  // Bend the elbow so that the two bones differ.
  ModelFrameSetUserMatrix(h, 1, MatrixRotateZ(0.7f));
  ModelFrameSetUserMatrix(h, 2, MatrixMultiply(MatrixRotateZ(-0.4f), MatrixTranslate(4, 0, 0)));
  const auto calls = RecordDraw(h);
  const ModelInstance* in = In(h);
  const InstanceFrame& skin = in->frames[3];
  const InstanceFrame& forearm = in->frames[2];
  // The marker, the four-bone list, the eight-bone list from buffers; the
  // free-bones list from memory.
  ASSERT_EQ(Named(calls, "DeviceDrawIndexed").size(), 3u);
  ASSERT_EQ(Named(calls, "DeviceDrawIndexedUP").size(), 1u);
  struct Expect {
    int kindDigit;
    std::vector<float> registers;
  } expect[] = {
      {0, Rows({&forearm.worldMatrix})},
      {1, Rows({skin.boneMatrices[0], skin.boneMatrices[1]})},
      {2, Rows({skin.boneMatrices[1], skin.boneMatrices[0]})},
  };
  // Unless the two orders give different registers, the order check would prove nothing.
  EXPECT_NE(expect[1].registers, expect[2].registers);
  for (int d = 0; d < 3; d++) {
    SCOPED_TRACE(d);
    const std::vector<double> vs = Before(calls, d, "VertexShaderSelect");
    ASSERT_EQ(vs.size(), 1u);
    // The kind of list is the vertex slot digit v / 8192 % 3.
    EXPECT_EQ(static_cast<int>(vs[0]) / 8192 % 3, expect[d].kindDigit);
    const std::vector<double> set = Before(calls, d, "ShaderConstSet");
    ASSERT_EQ(set.size(), 4u);
    EXPECT_EQ(set, (std::vector<double>{DEVICE_CONST_VERTEX, 2, 94,
                                        static_cast<double>(expect[d].registers.size() / 4)}));
    EXPECT_EQ(ValuesBefore(calls, d, "ShaderConstSet"), expect[d].registers);
  }
}

// A root, `bones` bone frames under it, and a skin frame of one four-bone
// list that uses them all, each vertex following one bone.
Mv1ModelDesc ManyBones(int bones) {
  // Frame 0 is the root, frames 1 to `bones` are the bones, and the last frame is the skin. Bone b
  // is moved to x = b and gets one triangle at indices 3b to 3b + 2, with corners (0,0,0), (0,1,0)
  // and (0,1,1), each fully weighted to b. All vertices share one normal.
  Mv1ModelDesc model;
  model.frames.resize(2 + static_cast<size_t>(bones));
  model.frames[0].name = "root";
  Mv1FrameDesc& skin = model.frames[1 + static_cast<size_t>(bones)];
  skin.name = "skin";
  skin.parent = 0;
  skin.weightsPerVertex = 1;
  Mv1MeshDesc mesh;
  mesh.frame = 1 + bones;
  mesh.material = 0;
  Mv1TriangleListDesc list;
  list.kind = 1;
  for (int b = 0; b < bones; b++) {
    Mv1FrameDesc& f = model.frames[1 + static_cast<size_t>(b)];
    f.name = "bone" + std::to_string(b);
    f.parent = 0;
    f.translate = Vec3{static_cast<float>(b), 0, 0};
    model.skinBones.push_back(Mv1SkinBoneDesc{1 + b, Matrix4x3Identity(), 0, {}});
    skin.boneUse.push_back(b);
    list.bones.push_back(b);
    for (int c = 0; c < 3; c++) {
      skin.positions.push_back(Vec3{0, static_cast<float>(c), static_cast<float>(c == 2)});
      skin.weights.push_back({{b, 1.0f}});
      mesh.vertices.push_back(Mv1MeshVertexDesc{3 * b + c, 0, 0xFFFFFFFF, 0, false, {}});
      list.vertices.push_back(3 * b + c);
      list.indices.push_back(3 * b + c);
    }
  }
  skin.normals = {Vec3{0, 0, -1}};
  Mv1MaterialDesc material;
  material.name = "skin";
  model.materials.push_back(material);
  mesh.lists.push_back(list);
  model.meshes.push_back(mesh);
  return model;
}

// Three registers per bone from 94 gives 162 registers, ending at 255, the device's last. Register
// 255 is row 2 of the last bone, (0, 0, 1, 0). Register 253 is row 0, whose fourth value is the
// frame's x of 53.
TEST_F(ModelMeshDraw, AListOf54BonesFillsRegisters94To255) {
  const int h = Load(ManyBones(TRIANGLE_LIST_BONES_MAX));
  ASSERT_GE(h, 0);
  const auto calls = RecordDraw(h);
  ASSERT_EQ(Named(calls, "DeviceDrawIndexed").size(), 1u);
  EXPECT_EQ(Before(calls, 0, "ShaderConstSet"),
            (std::vector<double>{DEVICE_CONST_VERTEX, 2, 94, 162}));
  EXPECT_EQ(94 + 162, DEVICE_VS_REGISTERS);
  float last[4];
  ShaderConstGet(DEVICE_CONST_VERTEX, 255, last);
  // Row 2 of the last bone's matrix: the frame at x = 53 leaves z alone.
  EXPECT_EQ(last[2], 1.0f);
  EXPECT_EQ(last[3], 0.0f);
  ShaderConstGet(DEVICE_CONST_VERTEX, 253, last);
  EXPECT_EQ(last[3], 53.0f);
}

// A draw from buffers is DeviceDrawIndexed; a draw from memory, the processor road, is
// DeviceDrawIndexedUP. The arm's free-bones list goes by memory, and its other three draws by
// buffers.
TEST_F(ModelMeshDraw, ToonMaterialsAndFreeBonesTakeTheProcessorRoad) {
  struct Case {
    const char* what;
    Mv1ModelDesc model;
    int fromBuffers, fromMemory;
  } cases[] = {
      {"a plain cube", FixturePlainCube(), 1, 0},
      {"the arm (free bones)", FixtureTwoBoneArm(), 3, 1},
      // The body from memory; its outline from the buffers.
      {"a toon cube", FixtureTexturedCube(), 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int h = Load(c.model);
    ASSERT_GE(h, 0);
    const auto calls = RecordDraw(h);
    EXPECT_EQ(Named(calls, "DeviceDrawIndexed").size(), static_cast<size_t>(c.fromBuffers));
    EXPECT_EQ(Named(calls, "DeviceDrawIndexedUP").size(), static_cast<size_t>(c.fromMemory));
    ModelDelete(h);
  }
}

// A pixel slot of at least 13824 was asked for, and changed being false marks it refused; the body
// is then drawn first from memory, with lighting and specular off.
TEST_F(ModelMeshDraw, AToonBodyIsDrawnFromMemoryAndItsOutlineFromTheFilteredTriangles) {
  const int h = Load(FixtureTexturedCube());
  ASSERT_GE(h, 0);
  const auto calls = RecordDraw(h);
  ASSERT_EQ(Draws(calls), 2);
  // The toon pixel slot was asked for and refused; the body went from memory.
  const std::vector<Device3DCall> ps = Named(calls, "PixelShaderSelect");
  ASSERT_FALSE(ps.empty());
  EXPECT_GE(ps[0].args[0], 13824);
  EXPECT_FALSE(ps[0].changed);
  const auto first = std::find_if(calls.begin(), calls.end(), [](const Device3DCall& c) {
    return c.name == "DeviceDrawIndexed" || c.name == "DeviceDrawIndexedUP";
  });
  ASSERT_NE(first, calls.end());
  EXPECT_EQ(first->name, "DeviceDrawIndexedUP");
  EXPECT_EQ(Before(calls, 0, "DeviceSetLighting"), std::vector<double>{0});
  EXPECT_EQ(Before(calls, 0, "DeviceSetSpecular"), std::vector<double>{0});
  // The outline: the outline slot, front faces culled, the 10 triangles
  // whose corners all pass the filter (face 5's are left out), which follow
  // the list's 36 indices.
  const std::vector<double> vs = Before(calls, 1, "VertexShaderSelect");
  ASSERT_EQ(vs.size(), 1u);
  EXPECT_EQ(static_cast<int>(vs[0]) / 24576, 2);
  EXPECT_EQ(Before(calls, 1, "DeviceSetCullMode"), std::vector<double>{DEVICE_CULL_CW});
  const std::vector<Device3DCall> draws = Named(calls, "DeviceDrawIndexed");
  ASSERT_EQ(draws.size(), 1u);
  const TriangleList& list = In(h)->base->triangleLists[0];
  EXPECT_EQ(draws[0].args,
            (std::vector<double>{DEVICE_PRIM_TRIANGLELIST, static_cast<double>(list.firstVertex),
                                 24, static_cast<double>(list.firstIndex + 36), 10}));
  // Lighting comes back after the outline.
  EXPECT_EQ(Named(calls, "DeviceSetLighting").back().args, std::vector<double>{1});
}

}  // namespace

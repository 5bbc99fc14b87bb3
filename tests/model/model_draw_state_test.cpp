// Change bits (which setters mark what, and only on a real change) and the
// draw state combined down the frame tree.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "tests/model/model_fixtures.h"
#include "tests/model/model_runtime_env.h"

namespace {

// FixtureFrameTree: meshes 0 root, 1 gun, 2 hidden, 3 underHidden, 4 second;
// material 0 ("hull") on meshes 0 and 2, material 1 ("gun") on 1, 3 and 4.
class ModelChangeBits : public ModelRuntimeTest {
 protected:
  // What a draw does to the derived state: matrices current, every dirty
  // frame and mesh propagated, every bit clear.
  static void Settle(ModelInstance* in) {
    // A draw's settling done by hand: matrices first, then every frame is combined, then only the
    // meshes whose draw bits are still set. Frames come before meshes because a mesh takes its
    // frame's effective state as its starting point (the OnlyTheDirtyPartIsCombined test shows
    // that directly).
    ModelUpdateMatrices(in);
    for (int i = 0; i < in->base->frameCount; i++) ModelDrawStatePropagate(&in->frames[i], nullptr);
    for (int i = 0; i < in->base->meshCount; i++) {
      if (ChangeBitIsSet(MeshDrawBits(in->meshes[i])))
        ModelDrawStatePropagate(nullptr, &in->meshes[i]);
    }
  }
  // Collects the indices of frames with a set change bit, from the matrix bits when matrix is true
  // and from the draw bits otherwise, so they can be compared with a case's expected sets.
  static std::set<int> DirtyFrames(const ModelInstance& in, bool matrix) {
    std::set<int> out;
    for (int i = 0; i < in.base->frameCount; i++) {
      if (ChangeBitIsSet(matrix ? FrameMatrixBits(in.frames[i]) : FrameDrawBits(in.frames[i])))
        out.insert(i);
    }
    return out;
  }
  static std::set<int> DirtyMeshes(const ModelInstance& in) {
    std::set<int> out;
    for (int i = 0; i < in.base->meshCount; i++) {
      if (ChangeBitIsSet(MeshDrawBits(in.meshes[i]))) out.insert(i);
    }
    return out;
  }
  // The size is given in bytes and scanned as 32-bit words; any non-zero word means some bit is
  // still marked.
  static bool AllClear(const uint32_t* area, int bytes) {
    for (int w = 0; w < bytes / 4; w++) {
      if (area[w] != 0) return false;
    }
    return true;
  }
};

// FixtureFrameTree has eight frames and five meshes. Frame 0 is a top frame whose subtree is
// frames 0 to 5. The turret (1) holds the gun (2) and the fixed frame (5). The hidden frame (3)
// holds frame 4. Frame 6 is a second top frame with child 7.
const std::set<int> kAllFrames = {0, 1, 2, 3, 4, 5, 6, 7}, kAllMeshes = {0, 1, 2, 3, 4}, kNone = {};

// Each case starts on a fresh instance, applies prepare, settles until every bit is clear, and
// then applies change. An equal value marks nothing, judged against the current value and not the
// default: "back to the identity" marks all frames after a move. A zero whose sign differs counts
// as a change.
TEST_F(ModelChangeBits, AnEqualValueMarksNothingAndAChangeMarksExactlyItsBits) {
  WriteModel(FixtureFrameTree(), "model/m.mv1");
  const Matrix moved = MatrixTranslate(1, 0, 0);
  // m[0][1] is a zero of a translation matrix, so this matrix equals moved as floats and differs
  // only in the sign of that zero.
  Matrix movedNegativeZero = moved;
  movedNegativeZero.m[0][1] = -0.0f;
  const ColorF half{0.5f, 0.5f, 0.5f, 1}, white{1, 1, 1, 1}, zero{0, 0, 0, 1},
      negativeZero{-0.0f, 0, 0, 1};
  using Op = std::function<void(int)>;
  const Op nothing = [](int) {};
  // instanceMatrix and instanceDraw expect the instance-level bit. The three index sets expect
  // exactly which frames or meshes are dirty. rejudged expects which meshes lose translucentValid.
  struct Case {
    const char* what;
    Op prepare, change;
    bool instanceMatrix;
    std::set<int> matrixFrames;
    bool instanceDraw;
    std::set<int> drawFrames, drawMeshes;
    std::set<int> rejudged;  // meshes whose translucency is judged again
  } cases[] = {
      {"identity world matrix on a fresh instance", nothing,
       [](int h) { ModelSetMatrix(h, MatrixIdentity()); }, false, kNone, false, kNone, kNone,
       kNone},
      {"a world matrix", nothing, [&](int h) { ModelSetMatrix(h, moved); }, true, kAllFrames, false,
       kNone, kNone, kNone},
      {"the same world matrix", [&](int h) { ModelSetMatrix(h, moved); },
       [&](int h) { ModelSetMatrix(h, moved); }, false, kNone, false, kNone, kNone, kNone},
      {"a world matrix differing in a zero's sign", [&](int h) { ModelSetMatrix(h, moved); },
       [&](int h) { ModelSetMatrix(h, movedNegativeZero); }, true, kAllFrames, false, kNone, kNone,
       kNone},
      {"back to the identity", [&](int h) { ModelSetMatrix(h, moved); },
       [](int h) { ModelSetMatrix(h, MatrixIdentity()); }, true, kAllFrames, false, kNone, kNone,
       kNone},
      {"a user matrix on the turret",
       nothing,
       [&](int h) { ModelFrameSetUserMatrix(h, 1, moved); },
       false,
       {1, 2, 5},
       false,
       kNone,
       kNone,
       kNone},
      {"the same user matrix again",
       [&](int h) { ModelFrameSetUserMatrix(h, 1, moved); },
       [&](int h) { ModelFrameSetUserMatrix(h, 1, moved); },
       false,
       {1, 2, 5},
       false,
       kNone,
       kNone,
       kNone},
      {"a user matrix on the root",
       nothing,
       [&](int h) { ModelFrameSetUserMatrix(h, 0, moved); },
       false,
       {0, 1, 2, 3, 4, 5},
       false,
       kNone,
       kNone,
       kNone},
      {"a user matrix on a leaf",
       nothing,
       [&](int h) { ModelFrameSetUserMatrix(h, 7, moved); },
       false,
       {7},
       false,
       kNone,
       kNone,
       kNone},
      {"clearing a user matrix",
       [&](int h) { ModelFrameSetUserMatrix(h, 1, moved); },
       [](int h) { ModelFrameClearUserMatrix(h, 1); },
       false,
       {1, 2, 5},
       false,
       kNone,
       kNone,
       kNone},
      {"clearing where none is set", nothing, [](int h) { ModelFrameClearUserMatrix(h, 1); }, false,
       kNone, false, kNone, kNone, kNone},
      {"a white diffuse scale on a fresh instance", nothing,
       [&](int h) { ModelSetDiffuseScale(h, white); }, false, kNone, false, kNone, kNone, kNone},
      {"a diffuse scale", nothing, [&](int h) { ModelSetDiffuseScale(h, half); }, false, kNone,
       true, kAllFrames, kAllMeshes, kNone},
      {"the same diffuse scale", [&](int h) { ModelSetDiffuseScale(h, half); },
       [&](int h) { ModelSetDiffuseScale(h, half); }, false, kNone, false, kNone, kNone, kNone},
      {"a scale differing in a zero's sign", [&](int h) { ModelSetDiffuseScale(h, zero); },
       [&](int h) { ModelSetDiffuseScale(h, negativeZero); }, false, kNone, true, kAllFrames,
       kAllMeshes, kNone},
      {"an ambient scale", nothing, [&](int h) { ModelSetAmbientScale(h, half); }, false, kNone,
       true, kAllFrames, kAllMeshes, kNone},
      {"an emissive scale", nothing, [&](int h) { ModelSetEmissiveScale(h, half); }, false, kNone,
       true, kAllFrames, kAllMeshes, kNone},
      {"opacity 1 on a fresh instance", nothing, [](int h) { ModelSetOpacity(h, 1.0f); }, false,
       kNone, false, kNone, kNone, kNone},
      {"opacity above 1, kept at 1", nothing, [](int h) { ModelSetOpacity(h, 1.5f); }, false, kNone,
       false, kNone, kNone, kNone},
      {"an opacity", nothing, [](int h) { ModelSetOpacity(h, 0.5f); }, false, kNone, true,
       kAllFrames, kAllMeshes, kNone},
      {"the same opacity", [](int h) { ModelSetOpacity(h, 0.5f); },
       [](int h) { ModelSetOpacity(h, 0.5f); }, false, kNone, false, kNone, kNone, kNone},
      {"a material's own colour again", nothing,
       [](int h) {
         // Expected to mark nothing: white must equal material 1's diffuse in the fixture, so the
         // setter finds no change.
         ModelMaterialSetDiffuse(h, 1, ColorF{1, 1, 1, 1});
       },
       false, kNone, false, kNone, kNone, kNone},
      {"a material colour",
       nothing,
       [&](int h) { ModelMaterialSetDiffuse(h, 1, half); },
       false,
       kNone,
       false,
       kNone,
       {1, 3, 4},
       {1, 3, 4}},
      {"a material's ambient colour",
       nothing,
       [&](int h) { ModelMaterialSetAmbient(h, 0, white); },
       false,
       kNone,
       false,
       kNone,
       {0, 2},
       {0, 2}},
      {"a material's specular colour",
       nothing,
       [&](int h) { ModelMaterialSetSpecular(h, 0, half); },
       false,
       kNone,
       false,
       kNone,
       {0, 2},
       {0, 2}},
      {"a material's emissive colour",
       nothing,
       [&](int h) { ModelMaterialSetEmissive(h, 1, half); },
       false,
       kNone,
       false,
       kNone,
       {1, 3, 4},
       {1, 3, 4}},
      {"a material's current blend mode",
       nothing,
       [](int h) { ModelMaterialSetBlendMode(h, 0, 1); },
       false,
       kNone,
       false,
       kNone,
       {0, 2},
       {0, 2}},
      {"a material's current blend parameter",
       nothing,
       [](int h) { ModelMaterialSetBlendParam(h, 1, 255); },
       false,
       kNone,
       false,
       kNone,
       {1, 3, 4},
       {1, 3, 4}},
      {"depth flags", nothing,
       [](int h) {
         // Depth flags are expected to touch no matrix, draw or translucency bit at all; they act
         // as render states at draw time.
         ModelSetDepthTest(h, 0);
         ModelSetDepthWrite(h, 0);
       },
       false, kNone, false, kNone, kNone, kNone},
  };
  for (const Case& c : cases) {
    int h = ModelFileLoad("model\\m.mv1");
    ASSERT_NE(h, -1);
    ModelInstance* in = In(h);
    // Prepare and then settle, so the change is measured from a clean start; the two ASSERTs below
    // stop the case if anything stayed marked.
    c.prepare(h);
    Settle(in);
    ASSERT_TRUE(AllClear(in->matrixBits, in->matrixBitsSize)) << c.what;
    ASSERT_TRUE(AllClear(in->drawBits, in->drawBitsSize)) << c.what;
    // Every judgement is made valid by hand, so a cleared flag after the change can only mean the
    // change asked for a new judgement.
    for (int i = 0; i < in->base->meshCount; i++) in->meshes[i].translucentValid = 1;
    c.change(h);
    EXPECT_EQ(InstanceBitIsSet(in->matrixBits), c.instanceMatrix) << c.what;
    EXPECT_EQ(DirtyFrames(*in, true), c.matrixFrames) << c.what;
    // matricesValid must drop to 0 as soon as any matrix bit is set, on the instance or on a
    // frame, and stay 1 when none is.
    EXPECT_EQ(in->matricesValid, c.instanceMatrix || !c.matrixFrames.empty() ? 0 : 1) << c.what;
    EXPECT_EQ(InstanceBitIsSet(in->drawBits), c.instanceDraw) << c.what;
    EXPECT_EQ(DirtyFrames(*in, false), c.drawFrames) << c.what;
    EXPECT_EQ(DirtyMeshes(*in), c.drawMeshes) << c.what;
    std::set<int> rejudged;
    for (int i = 0; i < in->base->meshCount; i++) {
      if (!in->meshes[i].translucentValid) rejudged.insert(i);
    }
    EXPECT_EQ(rejudged, c.rejudged) << c.what;
    ModelDelete(h);
  }
}

// Setting writes 0xF0 into the first word and 0x3 into the next. The next word is then zeroed by
// hand, and a second set leaves it zero, because 0x10 is still set in the first word and setting
// stops there. Clearing removes both words of the run and leaves the word after it alone.
TEST(ModelChangeBitOps, SettingStopsAtASetBitAndClearingTakesTheWholeRun) {
  uint32_t area[3] = {0, 0, 0};
  const uint32_t masks[2] = {0xF0, 0x3};
  ChangeBitDescriptor frame{0, masks, 2, 0x10};
  ChangeBitDescriptor mesh{1, nullptr, 1, 0x2};
  ChangeBitsSet({area, &frame});
  EXPECT_EQ(area[0], 0xF0u);
  EXPECT_EQ(area[1], 0x3u);
  area[1] = 0;
  ChangeBitsSet({area, &frame});
  EXPECT_EQ(area[1], 0u) << "a set own bit stands for everything below it";
  ChangeBitsSet({area + 1, &mesh});
  EXPECT_EQ(area[1], 0x2u);
  EXPECT_TRUE(ChangeBitIsSet({area + 1, &mesh}));
  area[2] = 0xFFFFFFFF;
  ChangeBitsClear({area, &frame});
  EXPECT_EQ(area[0], 0u);
  EXPECT_EQ(area[1], 0u);
  EXPECT_EQ(area[2], 0xFFFFFFFFu) << "words past the run stay";
}

// Each setter returns 1 on a change and 0 on an equal value. anyScale stays 1 while any of the
// four colour scales differs from white, and opacity never affects it. With a bit handle, only a
// change writes the handle's mask into its word.
TEST(ModelDrawStateSetters, AnyScaleFollowsAllFourScales) {
  ModelDrawState s{};
  for (float* v : {s.diffuseScale, s.ambientScale, s.specularScale, s.emissiveScale})
    v[0] = v[1] = v[2] = v[3] = 1;
  s.opacity = 1;
  EXPECT_EQ(DrawStateSetEmissiveScale(&s, nullptr, ColorF{2, 2, 2, 1}), 1);
  EXPECT_EQ(s.anyScale, 1);
  // Setting diffuse back to white still reports a change, yet anyScale stays 1 because emissive is
  // still (2,2,2,1).
  EXPECT_EQ(DrawStateSetDiffuseScale(&s, nullptr, ColorF{0.5f, 1, 1, 1}), 1);
  EXPECT_EQ(DrawStateSetDiffuseScale(&s, nullptr, ColorF{1, 1, 1, 1}), 1);
  EXPECT_EQ(s.anyScale, 1) << "the emissive scale is still not white";
  EXPECT_EQ(DrawStateSetEmissiveScale(&s, nullptr, ColorF{1, 1, 1, 1}), 1);
  EXPECT_EQ(s.anyScale, 0);
  EXPECT_EQ(DrawStateSetAmbientScale(&s, nullptr, ColorF{1, 1, 1, 1}), 0);
  EXPECT_EQ(DrawStateSetOpacity(&s, nullptr, 1.0f), 0);
  // From 1.0 to -0.0 is a change, and so is -0.0 to 0.0.
  EXPECT_EQ(DrawStateSetOpacity(&s, nullptr, -0.0f), 1);
  EXPECT_EQ(DrawStateSetOpacity(&s, nullptr, 0.0f), 1) << "0.0 and -0.0 differ";
  EXPECT_EQ(s.anyScale, 0) << "opacity is no colour scale";
  uint32_t word = 0;
  ChangeBitDescriptor d{0, nullptr, 1, 0x8};
  ChangeBitHandle bits{&word, &d};
  // Opacity is already 0.0 here, so nothing changes and the word stays 0.
  EXPECT_EQ(DrawStateSetOpacity(&s, &bits, 0.0f), 0);
  EXPECT_EQ(word, 0u);
  EXPECT_EQ(DrawStateSetOpacity(&s, &bits, 0.5f), 1);
  EXPECT_EQ(word, 0x8u) << "a change sets the given bits";
}

class ModelDrawStates : public ModelChangeBits {
 protected:
  // Writes straight into a state without a setter, so anyScale has to be set by hand; a setter
  // would work it out itself.
  static void Own(ModelDrawState* s, ColorF diffuse, float opacity) {
    s->diffuseScale[0] = diffuse.r;
    s->diffuseScale[1] = diffuse.g;
    s->diffuseScale[2] = diffuse.b;
    s->diffuseScale[3] = diffuse.a;
    s->anyScale = 1;
    s->opacity = opacity;
  }
  // An empty diffuse list means no scale is expected (anyScale 0) and the components go unchecked.
  // Otherwise exactly four values are compared exactly.
  static void ExpectState(const ModelDrawState& s, int visible,
                          std::initializer_list<float> diffuse, float opacity,
                          const std::string& what) {
    EXPECT_EQ(s.visible, visible) << what;
    EXPECT_EQ(s.opacity, opacity) << what;
    if (diffuse.size() == 0) {
      EXPECT_EQ(s.anyScale, 0) << what;
      return;
    }
    EXPECT_EQ(s.anyScale, 1) << what;
    auto it = diffuse.begin();
    for (int c = 0; c < 4; c++) EXPECT_EQ(s.diffuseScale[c], *it++) << what << " component " << c;
  }
};

// Scales multiply component by component and opacities multiply down the tree. Gun:
// (1,0.5,1,1)×(1,1,0.5,1)=(1,0.5,0.5,1), and 0.5×0.5=0.25. Gun mesh: ×(1,1,1,0.5) gives
// (1,0.5,0.5,0.5), and 0.25×0.5=0.125. Frame 5 has no state of its own, so it takes the turret's
// state unchanged.
TEST_F(ModelDrawStates, ScalesAndOpacityCombineDownThreeLevels) {
  int h = Load(FixtureFrameTree());
  ASSERT_NE(h, -1);
  ModelInstance* in = In(h);
  // Own states of the file are plain; give the turret, the gun and the gun's
  // mesh scales of their own to see every level multiply.
  Own(&in->frames[1].drawState, ColorF{1, 0.5f, 1, 1}, 0.5f);
  Own(&in->frames[2].drawState, ColorF{1, 1, 0.5f, 1}, 0.5f);
  Own(&in->meshes[1].drawState, ColorF{1, 1, 1, 0.5f}, 0.5f);
  Settle(in);
  ExpectState(in->frames[0].effectiveDrawState, 1, {}, 1.0f, "root, no scale anywhere above");
  ExpectState(in->frames[1].effectiveDrawState, 1, {1, 0.5f, 1, 1}, 0.5f, "turret: its own");
  ExpectState(in->frames[2].effectiveDrawState, 1, {1, 0.5f, 0.5f, 1}, 0.25f, "gun");
  ExpectState(in->meshes[1].effectiveDrawState, 1, {1, 0.5f, 0.5f, 0.5f}, 0.125f, "gun mesh");
  ExpectState(in->frames[5].effectiveDrawState, 1, {1, 0.5f, 1, 1}, 0.5f, "fixed: the turret's");

  // Instance scales enter at the top frames. The gun mesh's opacity becomes 0.5 (instance)
  // ×0.5×0.5×0.5 = 0.0625, and frames 6 and 7 carry the instance values alone.
  ModelSetDiffuseScale(h, ColorF{0.5f, 1, 1, 1});
  ModelSetOpacity(h, 0.5f);
  Settle(in);
  ExpectState(in->frames[0].effectiveDrawState, 1, {0.5f, 1, 1, 1}, 0.5f, "root");
  ExpectState(in->meshes[0].effectiveDrawState, 1, {0.5f, 1, 1, 1}, 0.5f, "root mesh");
  ExpectState(in->frames[1].effectiveDrawState, 1, {0.5f, 0.5f, 1, 1}, 0.25f, "turret");
  ExpectState(in->frames[2].effectiveDrawState, 1, {0.5f, 0.5f, 0.5f, 1}, 0.125f, "gun");
  ExpectState(in->meshes[1].effectiveDrawState, 1, {0.5f, 0.5f, 0.5f, 0.5f}, 0.0625f, "gun mesh");
  ExpectState(in->frames[7].effectiveDrawState, 1, {0.5f, 1, 1, 1}, 0.5f, "second child");
  ExpectState(in->meshes[4].effectiveDrawState, 1, {0.5f, 1, 1, 1}, 0.5f, "second mesh");

  // Back to white: the scales drop out where nothing of their own is left.
  ModelSetDiffuseScale(h, ColorF{1, 1, 1, 1});
  // The root loses its scale (anyScale 0) but keeps the instance opacity of 0.5. The gun keeps its
  // own (1,0.5,0.5,1) and 0.5×0.5×0.5=0.125.
  Settle(in);
  ExpectState(in->frames[0].effectiveDrawState, 1, {}, 0.5f, "root, white again");
  ExpectState(in->frames[2].effectiveDrawState, 1, {1, 0.5f, 0.5f, 1}, 0.125f, "gun, white again");
}

// Frame 3 is hidden in the file, so frames 3 and 4 and meshes 2 and 3 are invisible in their
// effective states. Mesh 3's own flag still says visible, so visibility is combined from above and
// not read from the mesh alone.
TEST_F(ModelDrawStates, AFrameHiddenInTheFileHidesEverythingBelowIt) {
  int h = Load(FixtureFrameTree());
  ASSERT_NE(h, -1);
  ModelInstance* in = In(h);
  Settle(in);
  for (int i = 0; i < 8; i++)
    EXPECT_EQ(in->frames[i].effectiveDrawState.visible, i == 3 || i == 4 ? 0 : 1) << i;
  for (int i = 0; i < 5; i++)
    EXPECT_EQ(in->meshes[i].effectiveDrawState.visible, i == 2 || i == 3 ? 0 : 1) << i;
  EXPECT_EQ(in->meshes[3].drawState.visible, 1) << "its own flag says visible";
}

TEST_F(ModelDrawStates, OnlyTheDirtyPartIsCombined) {
  int h = Load(FixtureFrameTree());
  ASSERT_NE(h, -1);
  ModelInstance* in = In(h);
  ModelSetOpacity(h, 0.5f);
  Settle(in);
  // Marks in effective states show what a propagation did not touch.
  auto mark = [](ModelDrawState* s) { s->opacity = 7.0f; };
  for (int i = 0; i < 8; i++) mark(&in->frames[i].effectiveDrawState);
  for (int i = 0; i < 5; i++) mark(&in->meshes[i].effectiveDrawState);
  in->frames[0].effectiveDrawState.opacity = 0.5f;

  // A clean frame with one dirty mesh: that mesh alone.
  ModelMaterialSetDiffuse(h, 1, ColorF{0.5f, 0.5f, 0.5f, 1});
  // The material 1 change dirtied meshes 1, 3 and 4. Propagating mesh 1 alone recombines only that
  // mesh, starting from its frame's marked 7, and leaves 3 and 4 dirty and mesh 0 still marked.
  ModelDrawStatePropagate(nullptr, &in->meshes[1]);
  EXPECT_EQ(in->meshes[1].effectiveDrawState.opacity, 7.0f) << "from its frame's (marked) state";
  EXPECT_EQ(DirtyMeshes(*in), (std::set<int>{3, 4}));
  EXPECT_EQ(in->meshes[0].effectiveDrawState.opacity, 7.0f);

  // Dirty frames: from the highest dirty ancestor down, nothing beside it.
  ChangeBitsSet(FrameDrawBits(in->frames[2]));
  ChangeBitsSet(FrameDrawBits(in->frames[1]));
  ModelDrawStatePropagate(&in->frames[2], nullptr);
  EXPECT_EQ(in->frames[1].effectiveDrawState.opacity, 0.5f) << "turret, from the root";
  EXPECT_EQ(in->frames[2].effectiveDrawState.opacity, 0.5f) << "gun";
  EXPECT_EQ(in->meshes[1].effectiveDrawState.opacity, 0.5f) << "gun mesh";
  EXPECT_EQ(in->frames[5].effectiveDrawState.opacity, 0.5f) << "fixed, below the turret";
  EXPECT_EQ(in->frames[3].effectiveDrawState.opacity, 7.0f) << "hidden, beside the turret";
  EXPECT_EQ(in->frames[6].effectiveDrawState.opacity, 7.0f) << "second, another top frame";
  EXPECT_EQ(DirtyFrames(*in, false), kNone);
  EXPECT_EQ(DirtyMeshes(*in), (std::set<int>{3, 4}))
      << "dirty meshes outside the turret stay dirty";
}

// The top frames 0 and 6 are unlinked from each other. Propagating frame 0 after an instance
// opacity change must still reach frame 6, its child 7 and mesh 4, and must leave every draw bit
// clear.
TEST_F(ModelDrawStates, EveryTopFrameIsReachedWhetherChainedOrNot) {
  int h = Load(FixtureFrameTree());
  ASSERT_NE(h, -1);
  ModelInstance* in = In(h);
  Settle(in);
  // Top frames that are not chained as siblings are still top frames.
  in->frames[0].nextSibling = nullptr;
  in->frames[6].prevSibling = nullptr;
  ModelSetOpacity(h, 0.25f);
  ModelDrawStatePropagate(&in->frames[0], nullptr);
  EXPECT_EQ(in->frames[6].effectiveDrawState.opacity, 0.25f);
  EXPECT_EQ(in->frames[7].effectiveDrawState.opacity, 0.25f);
  EXPECT_EQ(in->meshes[4].effectiveDrawState.opacity, 0.25f);
  EXPECT_TRUE(AllClear(in->drawBits, in->drawBitsSize));
}

}  // namespace

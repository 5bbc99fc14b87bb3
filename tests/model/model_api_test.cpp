// The interface for game code: every operation's failure value on bad
// handles and indices, and what the setters store.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "tests/model/model_fixtures.h"
#include "tests/model/model_runtime_env.h"

namespace {

// Checks the model interface that game code calls. Each operation must return its own failure
// value on a bad handle, an index outside its count, an unbuilt instance or a stopped module, and
// must leave the good instances unchanged. The setters must store exactly what they are given.
// EveryCall and EveryIndexedCall wrap each operation in a lambda that reports whether its result
// was the failure value, so one table serves every kind of bad argument. Settings gathers the
// bytes the setters may write, so a failed indexed call can be shown to have changed nothing.
class ModelInterface : public ModelRuntimeTest {};

// Compares every byte with MatrixIdentity, so a matrix that differs only by a negative zero or a
// NaN does not count as the identity.
bool IsIdentity(const Matrix& m) {
  Matrix identity = MatrixIdentity();
  return std::memcmp(&m, &identity, sizeof m) == 0;
}
// Uses float equality, so a negative zero in any coordinate still counts as the origin.
bool IsOrigin(Vec3 p) { return p.x == 0.0f && p.y == 0.0f && p.z == 0.0f; }

// Every operation with the arguments it gets, and whether its result is its
// failure value.
struct Call {
  const char* name;
  // True when the result equals the operation's failure value: -1 for most calls and -1.0f for
  // ModelGetOpacity. No entry in this table uses the index argument.
  std::function<bool(int handle, int index)> fails;
};
// The table is built fresh on each call. The lambdas that need c and m capture copies with [=], so
// they stay valid after this function returns.
std::vector<Call> EveryCall() {
  const ColorF c{0.5f, 0.5f, 0.5f, 1};
  const Matrix m = MatrixTranslate(1, 2, 3);
  return {
      {"ModelDuplicate", [](int h, int) { return ModelDuplicate(h) == -1; }},
      {"ModelDelete", [](int h, int) { return ModelDelete(h) == -1; }},
      {"ModelGetBase", [](int h, int) { return ModelGetBase(h) == -1; }},
      {"ModelSetMatrix", [=](int h, int) { return ModelSetMatrix(h, m) == -1; }},
      {"ModelSetDiffuseScale", [=](int h, int) { return ModelSetDiffuseScale(h, c) == -1; }},
      {"ModelSetAmbientScale", [=](int h, int) { return ModelSetAmbientScale(h, c) == -1; }},
      {"ModelSetEmissiveScale", [=](int h, int) { return ModelSetEmissiveScale(h, c) == -1; }},
      {"ModelSetOpacity", [](int h, int) { return ModelSetOpacity(h, 0.5f) == -1; }},
      {"ModelGetOpacity", [](int h, int) { return ModelGetOpacity(h) == -1.0f; }},
      {"ModelSetDepthTest", [](int h, int) { return ModelSetDepthTest(h, 0) == -1; }},
      {"ModelSetDepthWrite", [](int h, int) { return ModelSetDepthWrite(h, 0) == -1; }},
      {"ModelMaterialCount", [](int h, int) { return ModelMaterialCount(h) == -1; }},
      {"ModelFrameCount", [](int h, int) { return ModelFrameCount(h) == -1; }},
  };
}
// The operations that also take an index, and the count it must stay below.
struct IndexedCall {
  const char* name;
  std::function<bool(int handle, int index)> fails;
  // The count an index must stay below for this call. The index test uses it to pick the last good
  // index and the first bad one.
  int (*count)(int handle);
};
// The texture count is read from the base the instance shares. The handle must be good, because
// the base pointer is dereferenced without a check.
int TextureCount(int h) { return ModelBaseGet(ModelGetBase(h))->textureCount; }
// Position and matrix queries have no error code, so their failure value is the origin or the
// identity. This is why the tests give the model a world matrix that is neither before calling
// them.
std::vector<IndexedCall> EveryIndexedCall() {
  const ColorF c{0.5f, 0.5f, 0.5f, 1};
  const Matrix m = MatrixTranslate(1, 2, 3);
  return {
      {"ModelMaterialSetDiffuse",
       [=](int h, int i) { return ModelMaterialSetDiffuse(h, i, c) == -1; }, ModelMaterialCount},
      {"ModelMaterialSetSpecular",
       [=](int h, int i) { return ModelMaterialSetSpecular(h, i, c) == -1; }, ModelMaterialCount},
      {"ModelMaterialSetEmissive",
       [=](int h, int i) { return ModelMaterialSetEmissive(h, i, c) == -1; }, ModelMaterialCount},
      {"ModelMaterialSetAmbient",
       [=](int h, int i) { return ModelMaterialSetAmbient(h, i, c) == -1; }, ModelMaterialCount},
      {"ModelMaterialSetBlendMode",
       [](int h, int i) { return ModelMaterialSetBlendMode(h, i, 2) == -1; }, ModelMaterialCount},
      {"ModelMaterialSetBlendParam",
       [](int h, int i) { return ModelMaterialSetBlendParam(h, i, 128) == -1; },
       ModelMaterialCount},
      {"ModelTextureSetGraph", [](int h, int i) { return ModelTextureSetGraph(h, i, -1, 0) == -1; },
       TextureCount},
      {"ModelFrameName", [](int h, int i) { return ModelFrameName(h, i) == nullptr; },
       ModelFrameCount},
      {"ModelFramePosition", [](int h, int i) { return IsOrigin(ModelFramePosition(h, i)); },
       ModelFrameCount},
      {"ModelFrameLocalMatrix",
       [](int h, int i) { return IsIdentity(ModelFrameLocalMatrix(h, i)); }, ModelFrameCount},
      {"ModelFrameSetUserMatrix",
       [=](int h, int i) { return ModelFrameSetUserMatrix(h, i, m) == -1; }, ModelFrameCount},
      {"ModelFrameClearUserMatrix",
       [](int h, int i) { return ModelFrameClearUserMatrix(h, i) == -1; }, ModelFrameCount},
  };
}

TEST_F(ModelInterface, EveryCallOnABadHandleReturnsItsFailureValue) {
  int h = Load(FixtureTexturedCube());
  ASSERT_NE(h, -1);
  // A frame away from the origin and not the identity, so that a position
  // or matrix of (0, 0, 0) or the identity can only be the failure value.
  ModelSetMatrix(h, MatrixTranslate(5, 5, 5));
  int deleted = ModelDuplicate(h);
  ModelDelete(deleted);
  int reused = ModelDuplicate(h);  // takes the deleted one's slot with another serial
  // The low 16 bits hold the slot. Equal slots with unequal handles show that the deleted handle
  // now names a live slot with a different serial, so it is stale rather than never issued.
  ASSERT_EQ(reused & 0xFFFF, deleted & 0xFFFF);
  // A handle from ModelInstanceNew with no model ever built into it.
  int unbuilt = ModelInstanceNew();
  // Each bad handle has a label for the failure messages. The tag-swapped handle keeps h's other
  // bits and changes only the tag. The out-of-range handle keeps h's upper 16 bits with slot
  // 0x8000.
  struct Bad {
    const char* what;
    int handle;
  } bads[] = {
      {"-1", -1},
      {"0", 0},
      {"the base's handle", ModelGetBase(h)},
      {"a deleted instance", deleted},
      {"another kind's tag", (h & ~MODEL_HANDLE_TAG_MASK) | 0x3C000000},
      {"a slot beyond the table", (h & ~0xFFFF) | 0x8000},
      {"garbage", 0x12345678},
  };
  // Index 0 is in range on the good model, so in the indexed calls only the handle can cause the
  // failure.
  for (const Bad& bad : bads) {
    for (const Call& call : EveryCall())
      EXPECT_TRUE(call.fails(bad.handle, 0)) << call.name << " on " << bad.what;
    for (const IndexedCall& call : EveryIndexedCall()) {
      EXPECT_TRUE(call.fails(bad.handle, 0)) << call.name << " on " << bad.what;
    }
  }
  // Nothing of the good instances changed.
  EXPECT_EQ(ModelGetOpacity(h), 1.0f);
  EXPECT_EQ(ModelGetOpacity(reused), 1.0f);
  EXPECT_EQ(In(h)->depthTest, 1);
  // A count of 2 comes from h and the reused duplicate; the deleted duplicate no longer holds a
  // reference.
  EXPECT_EQ(ModelBaseGet(ModelGetBase(h))->refCount, 2);
  // An instance handle whose build never happened (as inside a failed load)
  // has no model to work on; it can only be deleted.
  for (const Call& call : EveryCall()) {
    // Deleting is the one call an unbuilt handle allows. It is left out of the loop and checked at
    // the end, where 0 means success.
    if (std::string(call.name) == "ModelDelete") continue;
    EXPECT_TRUE(call.fails(unbuilt, 0)) << call.name << " unbuilt";
  }
  for (const IndexedCall& call : EveryIndexedCall())
    EXPECT_TRUE(call.fails(unbuilt, 0)) << call.name << " unbuilt";
  EXPECT_EQ(ModelDelete(unbuilt), 0);

  // A stopped module refuses even handles that were good.
  ModelSystemTerm();
  for (const Call& call : EveryCall())
    EXPECT_TRUE(call.fails(h, 0)) << call.name << " with the module stopped";
  for (const IndexedCall& call : EveryIndexedCall()) {
    EXPECT_TRUE(call.fails(h, 0)) << call.name << " with the module stopped";
  }
  ModelSystemInit();
}

// What the setters may change in an instance, as bytes.
std::vector<uint8_t> Settings(const ModelInstance& in) {
  std::vector<uint8_t> out;
  auto add = [&](const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    out.insert(out.end(), b, b + n);
  };
  add(in.materials, sizeof(InstanceMaterial) * in.base->materialCount);
  add(in.textures, sizeof(InstanceTexture) * in.base->textureCount);
  add(in.drawBits, static_cast<size_t>(in.drawBitsSize));
  add(in.matrixBits, static_cast<size_t>(in.matrixBitsSize));
  add(&in.matricesValid, 1);
  for (int i = 0; i < in.base->frameCount; i++) {
    add(&in.frames[i].useUserLocalMatrix, 1);
    add(&in.frames[i].userLocalMatrix, sizeof(Matrix4x3));
  }
  for (int i = 0; i < in.base->meshCount; i++) add(&in.meshes[i].translucentValid, 1);
  return out;
}

TEST_F(ModelInterface, EveryIndexOutsideTheModelFailsAndChangesNothing) {
  int h = Load(FixtureTexturedCube());
  ASSERT_NE(h, -1);
  ModelSetMatrix(h, MatrixTranslate(5, 5, 5));
  const ModelInstance& in = *In(h);
  for (const IndexedCall& call : EveryIndexedCall()) {
    int count = call.count(h);
    ASSERT_GT(count, 0) << call.name;
    // A frame query runs before each snapshot. Any state such a query itself sets is then already
    // in place and cannot show up as a change made by the bad-index calls.
    ModelFramePosition(h, 0);
    std::vector<uint8_t> before = Settings(in);
    // Bad indices below zero and at or past the count, including the extreme INT_MIN; every one
    // must fail.
    for (int index : {-1, count, count + 1000, std::numeric_limits<int>::min()}) {
      EXPECT_TRUE(call.fails(h, index)) << call.name << " index " << index;
    }
    // The snapshot is retaken on each pass because the successful calls at the two ends below may
    // change settings.
    EXPECT_EQ(Settings(in), before) << call.name;
    // Both ends of the good range must succeed. This shows the failures above come from the range
    // check, not from a call that always fails.
    EXPECT_FALSE(call.fails(h, count - 1)) << call.name << " at the last index";
    EXPECT_FALSE(call.fails(h, 0)) << call.name << " at the first index";
  }
}

TEST_F(ModelInterface, QueriesReportTheModel) {
  int h = Load(FixtureFrameTree());
  ASSERT_NE(h, -1);
  // FixtureFrameTree has eight frames and two materials, with "root" first and "secondChild" last.
  EXPECT_EQ(ModelFrameCount(h), 8);
  EXPECT_EQ(ModelMaterialCount(h), 2);
  EXPECT_STREQ(ModelFrameName(h, 0), "root");
  EXPECT_STREQ(ModelFrameName(h, 7), "secondChild");
  // A duplicate shares its original's base rather than getting a copy.
  EXPECT_EQ(ModelGetBase(h), ModelGetBase(ModelDuplicate(h)));
  // The base stores its own handle in its header.
  EXPECT_EQ(ModelBaseGet(ModelGetBase(h))->header.handle, ModelGetBase(h));
}

TEST_F(ModelInterface, OpacityIsKeptWithinZeroAndOne) {
  int h = Load(FixtureFrameTree());
  ASSERT_NE(h, -1);
  struct Case {
    // NaN is stored as 0 and infinity as 1, so the range holds even for a value that compares
    // false with both bounds.
    float set, stored;
  } cases[] = {
      {0.25f, 0.25f},
      {1.5f, 1.0f},
      {-0.2f, 0.0f},
      {std::numeric_limits<float>::quiet_NaN(), 0.0f},
      {std::numeric_limits<float>::infinity(), 1.0f},
      {0.0f, 0.0f},
      {1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    // Clamping is not a failure: every case returns 0.
    EXPECT_EQ(ModelSetOpacity(h, c.set), 0) << c.set;
    EXPECT_EQ(ModelGetOpacity(h), c.stored) << c.set;
  }
}

TEST_F(ModelInterface, SettersStoreWhatTheyAreGiven) {
  int h = Load(FixtureFrameTree());
  ASSERT_NE(h, -1);
  ModelInstance* in = In(h);
  // Depth flags are stored as given, with no reduction to 0 or 1, so 7 and -3 read back unchanged.
  EXPECT_EQ(ModelSetDepthTest(h, 7), 0);
  EXPECT_EQ(ModelSetDepthWrite(h, -3), 0);
  EXPECT_EQ(in->depthTest, 7);
  EXPECT_EQ(in->depthWrite, -3);
  // An out-of-range blend mode and parameter are stored as given too, and only in the instance's
  // copy of material 1.
  EXPECT_EQ(ModelMaterialSetBlendMode(h, 1, 99), 0);
  EXPECT_EQ(ModelMaterialSetBlendParam(h, 1, 300), 0);
  EXPECT_EQ(in->materials[1].blendMode, 99);
  EXPECT_EQ(in->materials[1].blendParam, 300);
  EXPECT_EQ(ModelBaseGet(ModelGetBase(h))->materials[1].blendMode, 1) << "the base keeps its own";
  const ColorF c{0.1f, 0.2f, 0.3f, 0.4f};
  EXPECT_EQ(ModelMaterialSetAmbient(h, 0, c), 0);
  EXPECT_EQ(std::memcmp(&in->materials[0].ambient, &c, sizeof c), 0);
  EXPECT_EQ(ModelSetEmissiveScale(h, c), 0);
  EXPECT_EQ(std::memcmp(in->drawState.emissiveScale, &c, sizeof c), 0);
  // Setting an emissive scale also raises the instance's anyScale flag.
  EXPECT_EQ(in->drawState.anyScale, 1);
  Matrix m = MatrixMultiply(MatrixRotateZ(0.5f), MatrixTranslate(1, 2, 3));
  EXPECT_EQ(ModelSetMatrix(h, m), 0);
  // A matrix other than the identity turns on the user world matrix and is kept in 4x3 form.
  EXPECT_EQ(in->useUserWorldMatrix, 1);
  const Matrix4x3 stored = Matrix4x3FromMatrix(m);
  EXPECT_EQ(std::memcmp(&in->userWorldMatrix, &stored, sizeof stored), 0);
  // The identity is taken as no user matrix at all.
  EXPECT_EQ(ModelSetMatrix(h, MatrixIdentity()), 0);
  EXPECT_EQ(in->useUserWorldMatrix, 0);
}

TEST_F(ModelInterface, ABoundImageReplacesTheTextureUntilUnbound) {
  int h = Load(FixtureTexturedCube());
  ASSERT_NE(h, -1);
  ModelInstance* in = In(h);
  EXPECT_EQ(ModelTextureSetGraph(h, 1, -1, 0), 0) << "unbinding a slot never bound";
  EXPECT_EQ(in->textures[1].useBoundGraph, 0);
  int image = ImageMake(16, 8);
  // Matrices are brought up to date, every mesh is marked as judged and the draw bits are cleared.
  // The checks below can then see whether binding resets any of these.
  ModelUpdateMatrices(in);
  for (int i = 0; i < in->base->meshCount; i++) in->meshes[i].translucentValid = 1;
  std::memset(in->drawBits, 0, static_cast<size_t>(in->drawBitsSize));
  EXPECT_EQ(ModelTextureSetGraph(h, 0, image, 1), 0);
  const InstanceTexture& t = in->textures[0];
  EXPECT_EQ(t.useBoundGraph, 1);
  EXPECT_EQ(t.boundGraph, image);
  // The semi-transparent flag is the call's last argument, stored as given.
  EXPECT_EQ(t.boundSemiTransparent, 1);
  // The bound size is read from the image, which is 16 by 8.
  EXPECT_EQ(t.boundWidth, 16);
  EXPECT_EQ(t.boundHeight, 8);
  EXPECT_EQ(in->meshes[0].translucentValid, 1) << "a judged mesh keeps its pass";
  EXPECT_EQ(in->drawBits[0], 0u) << "binding marks nothing";
  EXPECT_EQ(in->base->textures[0].useBoundGraph, 0) << "the base keeps its own";
  EXPECT_EQ(ModelTextureSetGraph(h, 0, -1, 1), 0);
  // Unbinding clears both the flag and the stored image handle.
  EXPECT_EQ(t.useBoundGraph, 0);
  EXPECT_EQ(t.boundGraph, 0);
  ImageDelete(image);
  // An image that is not one is bound as given, with no size.
  EXPECT_EQ(ModelTextureSetGraph(h, 0, 12345, 0), 0);
  EXPECT_EQ(t.boundGraph, 12345);
  EXPECT_EQ(t.boundWidth, 0);
}

}  // namespace

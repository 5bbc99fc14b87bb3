// Building instances on a base, reference counts, duplicates and the
// model's bounding boxes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "tests/model/model_fixtures.h"
#include "tests/model/model_runtime_env.h"

namespace {

class ModelInstances : public ModelRuntimeTest {};

// Turns a pointer into its index in the array that starts at first, or -1 for null. Instance links
// point into the instance's arrays, so they can only be compared with the base's links by
// position.
template <typename T>
int IndexIn(const T* p, const T* first) {
  return p == nullptr ? -1 : static_cast<int>(p - first);
}

// Checks that an instance mirrors its base record by record, and that it still holds the state a
// fresh build leaves behind.
void ExpectBuiltOn(const ModelInstance& in, const ModelBase& base, const std::string& what) {
  ASSERT_EQ(in.base, &base) << what;
  // The bit arrays round up to whole 4-byte words with room for one more bit. So 31 bits take 4
  // bytes, while 32 bits take 8.
  EXPECT_EQ(in.drawBitsSize, (base.frameCount + base.meshCount + 32) / 32 * 4) << what;
  EXPECT_EQ(in.matrixBitsSize, (base.frameCount + 32) / 32 * 4) << what;
  int tops = 0;
  for (int i = 0; i < base.frameCount; i++) {
    const InstanceFrame& f = in.frames[i];
    const ModelFrame& b = base.frames[i];
    std::string at = what + " frame " + std::to_string(i);
    EXPECT_EQ(f.baseFrame, &b) << at;
    EXPECT_EQ(f.instance, &in) << at;
    EXPECT_EQ(f.instanceHandle, in.header.handle) << at;
    EXPECT_EQ(IndexIn(f.parent, in.frames), IndexIn(b.parent, base.frames)) << at;
    EXPECT_EQ(IndexIn(f.firstChild, in.frames), IndexIn(b.firstChild, base.frames)) << at;
    EXPECT_EQ(IndexIn(f.nextSibling, in.frames), IndexIn(b.nextSibling, base.frames)) << at;
    EXPECT_EQ(IndexIn(f.prevSibling, in.frames), IndexIn(b.prevSibling, base.frames)) << at;
    // A frame starts visible exactly when bit 0 of the base frame's flags is set.
    EXPECT_EQ(f.drawState.visible, b.frameFlags & 1) << at;
    // Each frame keeps a pointer to its own word in the instance's bit arrays, at the word index
    // that the base assigned to it.
    EXPECT_EQ(f.matrixBitsWord, in.matrixBits + b.matrixBits.wordIndex) << at;
    EXPECT_EQ(f.drawBitsWord, in.drawBits + b.drawBits.wordIndex) << at;
    EXPECT_EQ(IndexIn(f.firstMesh, in.meshes), IndexIn(b.firstMesh, base.meshes)) << at;
    // Children in file order, each knowing its place.
    int k = 0;
    for (const ModelFrame* c = b.firstChild; c != nullptr; c = c->nextSibling, k++) {
      ASSERT_LT(k, f.childCount) << at;
      EXPECT_EQ(f.children[k], &in.frames[c->index]) << at;
      EXPECT_EQ(in.frames[c->index].childIndex, k) << at;
    }
    EXPECT_EQ(f.childCount, k) << at;
    // Frames without a parent fill topFrames in frame order, and their childIndex counts among the
    // top frames.
    if (b.parent == nullptr) {
      ASSERT_LT(tops, in.topFrameCount) << at;
      EXPECT_EQ(in.topFrames[tops], &f) << at;
      EXPECT_EQ(f.childIndex, tops++) << at;
    }
    // Each bone use of a frame points at the instance's skin matrix with the same index as the
    // used bone in the base's skinBones.
    for (int u = 0; u < b.boneUseCount; u++) {
      EXPECT_EQ(f.boneMatrices[u], &in.skinMatrices[b.boneUse[u] - base.skinBones])
          << at << " bone use " << u;
    }
  }
  EXPECT_EQ(in.topFrameCount, tops) << what;
  for (int i = 0; i < base.meshCount; i++) {
    const InstanceMesh& m = in.meshes[i];
    const ModelMesh& b = base.meshes[i];
    std::string at = what + " mesh " + std::to_string(i);
    EXPECT_EQ(m.baseMesh, &b) << at;
    EXPECT_EQ(m.frame, &in.frames[b.frame->index]) << at;
    EXPECT_EQ(IndexIn(m.material, in.materials), IndexIn(b.material, base.materials)) << at;
    EXPECT_EQ(m.drawState.visible, b.visible) << at;
    // A new mesh has no blend override of its own (-1 for both) and no translucency worked out
    // yet.
    EXPECT_EQ(m.blendMode, -1) << at;
    EXPECT_EQ(m.blendParam, -1) << at;
    EXPECT_EQ(m.translucentValid, 0) << at;
    EXPECT_EQ(IndexIn(m.firstTriangleList, in.triangleLists),
              IndexIn(b.firstTriangleList, base.triangleLists))
        << at;
  }
  for (int i = 0; i < base.triangleListCount; i++) {
    EXPECT_EQ(in.triangleLists[i].baseList, &base.triangleLists[i]) << what;
    EXPECT_EQ(in.triangleLists[i].mesh, &in.meshes[base.triangleLists[i].mesh - base.meshes])
        << what;
  }
  for (int i = 0; i < base.materialCount; i++) {
    const InstanceMaterial& m = in.materials[i];
    const ModelMaterial& b = base.materials[i];
    std::string at = what + " material " + std::to_string(i);
    EXPECT_EQ(m.baseMaterial, &b) << at;
    // Material colours are compared bytewise, so the copies from the base must be exact.
    EXPECT_EQ(std::memcmp(&m.diffuse, &b.diffuse, sizeof(ColorF)), 0) << at;
    EXPECT_EQ(std::memcmp(&m.ambient, &b.ambient, sizeof(ColorF)), 0) << at;
    EXPECT_EQ(std::memcmp(&m.specular, &b.specular, sizeof(ColorF)), 0) << at;
    EXPECT_EQ(std::memcmp(&m.emissive, &b.emissive, sizeof(ColorF)), 0) << at;
    EXPECT_EQ(m.power, b.power) << at;
    EXPECT_EQ(m.diffuseLayerCount, b.diffuseLayerCount) << at;
    for (int k = 0; k < b.diffuseLayerCount; k++)
      EXPECT_EQ(m.diffuseLayers[k].texture, b.diffuseLayers[k].texture) << at;
    EXPECT_EQ(m.specularLayerCount, b.specularLayerCount) << at;
    EXPECT_EQ(m.shadeKind, b.shadeKind) << at;
    EXPECT_EQ(std::memcmp(m.shadeWords, b.shadeWords, sizeof m.shadeWords), 0) << at;
    EXPECT_EQ(m.blendMode, b.blendMode) << at;
    EXPECT_EQ(m.blendParam, b.blendParam) << at;
  }
  for (int i = 0; i < base.textureCount; i++) {
    const InstanceTexture& t = in.textures[i];
    EXPECT_EQ(t.baseTexture, &base.textures[i]) << what;
    EXPECT_EQ(t.colourPath, base.textures[i].colourPath) << what;
    // A new instance's textures own no image and have no graph bound (-1).
    EXPECT_EQ(t.ownsImage, 0) << what;
    EXPECT_EQ(t.graph, -1) << what;
    EXPECT_EQ(t.useBoundGraph, 0) << what;
    EXPECT_EQ(t.filterMode, base.textures[i].filterMode) << what;
  }
  for (int i = 0; i < base.physicsBodyCount; i++) {
    EXPECT_EQ(in.physicsBodies[i].body, &base.physicsBodies[i]) << what;
    EXPECT_EQ(in.physicsBodies[i].frame, &in.frames[base.physicsBodies[i].frame->index]) << what;
  }
  EXPECT_EQ(in.physicsMode, base.physicsMode) << what;
  // Defaults of a new instance.
  EXPECT_EQ(in.useUserWorldMatrix, 0) << what;
  EXPECT_EQ(in.drawState.visible, 1) << what;
  EXPECT_EQ(in.drawState.anyScale, 0) << what;
  EXPECT_EQ(in.drawState.opacity, 1.0f) << what;
  EXPECT_EQ(in.depthTest, 1) << what;
  EXPECT_EQ(in.depthWrite, 1) << what;
  EXPECT_EQ(in.depthFunc, 4) << what;
  EXPECT_EQ(in.anisotropy, 2) << what;
  EXPECT_EQ(in.attachCount, 0) << what;
  EXPECT_EQ(in.animEvaluated, 1) << what;
  // The build computed the matrices (clearing their bits) and left every
  // draw bit set for the first draw.
  EXPECT_EQ(in.matricesValid, 1) << what;
  for (int w = 0; w < in.matrixBitsSize / 4; w++) EXPECT_EQ(in.matrixBits[w], 0u) << what;
  for (int w = 0; w < in.drawBitsSize / 4; w++) EXPECT_EQ(in.drawBits[w], 0xFFFFFFFFu) << what;
}

TEST_F(ModelInstances, ABuildLinksEveryRecordToItsBase) {
  // Runs for every fixture, checking both the loaded instance and its duplicate, which must share
  // the base but get data blocks of their own.
  for (const NamedFixture& fixture : ModelFixtures()) {
    int h = Load(fixture.model);
    ASSERT_NE(h, -1) << fixture.name;
    int copy = ModelDuplicate(h);
    ASSERT_NE(copy, -1) << fixture.name;
    const ModelBase& base = *ModelBaseGet(ModelGetBase(h));
    ExpectBuiltOn(*In(h), base, fixture.name);
    ExpectBuiltOn(*In(copy), base, std::string(fixture.name) + " copy");
    EXPECT_NE(In(h)->dataBlock, In(copy)->dataBlock);
    ModelDelete(h);
    ModelDelete(copy);
  }
}

// The instances of the base's list, first to last.
std::vector<ModelInstance*> InstanceList(const ModelBase& base) {
  // Walks the list forward, checking each back link, and checks that lastInstance is the final
  // node.
  std::vector<ModelInstance*> out;
  const ModelInstance* prev = nullptr;
  for (ModelInstance* in = base.firstInstance; in != nullptr; in = in->nextInstance) {
    EXPECT_EQ(in->prevInstance, prev);
    out.push_back(in);
    prev = in;
  }
  EXPECT_EQ(base.lastInstance, prev);
  return out;
}

// next_permutation runs through all six orders of deleting three instances. Each order must leave
// the list consistent, and only the last delete may free the base.
TEST_F(ModelInstances, TheBaseLivesUntilItsLastInstanceGoesInEveryOrder) {
  WriteModel(FixtureTexturedCube(), "model/m.mv1");
  std::vector<int> order = {0, 1, 2};
  do {
    int handles[3];
    handles[0] = ModelFileLoad("model\\m.mv1");
    ASSERT_NE(handles[0], -1);
    handles[1] = ModelDuplicate(handles[0]);
    // handles[2] is a duplicate of a duplicate, yet all three must report the same base and count
    // as its references.
    handles[2] = ModelDuplicate(handles[1]);  // a duplicate of a duplicate
    const int baseHandle = ModelGetBase(handles[0]);
    for (int h : handles) ASSERT_EQ(ModelGetBase(h), baseHandle);
    ModelBase* base = ModelBaseGet(baseHandle);
    ASSERT_EQ(base->refCount, 3);
    ASSERT_EQ(InstanceList(*base).size(), 3u);
    EXPECT_EQ(InstanceList(*base).front(), In(handles[2])) << "a new instance goes first";
    std::set<ModelInstance*> alive = {In(handles[0]), In(handles[1]), In(handles[2])};
    // alive holds the instances not yet deleted; after each delete, both counts equal the number
    // left and the list holds exactly those instances.
    for (size_t n = 0; n < order.size(); n++) {
      alive.erase(In(handles[order[n]]));
      ASSERT_EQ(ModelDelete(handles[order[n]]), 0);
      EXPECT_EQ(ModelDelete(handles[order[n]]), -1) << "deleted already";
      int left = static_cast<int>(order.size() - n - 1);
      if (left == 0) {
        EXPECT_EQ(ModelBaseGet(baseHandle), nullptr) << "the last instance frees the base";
        break;
      }
      ASSERT_NE(ModelBaseGet(baseHandle), nullptr);
      EXPECT_EQ(base->refCount, left);
      EXPECT_EQ(base->instanceCount, left);
      std::vector<ModelInstance*> list = InstanceList(*base);
      EXPECT_EQ(std::set<ModelInstance*>(list.begin(), list.end()), alive);
    }
    // Once all three are gone, no handles may remain, so the next order starts from a clean table.
    EXPECT_EQ(ModelBaseHandleCount(), 0);
    EXPECT_EQ(ModelInstanceHandleCount(), 0);
  } while (std::next_permutation(order.begin(), order.end()));
}

// The source instance is changed in matrix, colour scale, opacity, depth write, emissive colour,
// texture graph and a user matrix. The copy must still show the base's values: ExpectBuiltOn
// checks the material and texture fields, and the lines below check the opacity, user matrix and
// position.
TEST_F(ModelInstances, ADuplicateStartsFromTheDefaults) {
  WritePicture("model/tex/paint.png", 2, 2, Filled(2, 2, 0xFFFF0000));
  int h = Load(FixtureTexturedCube());
  ASSERT_NE(h, -1);
  int image = ImageMake(4, 4);
  ModelSetMatrix(h, MatrixTranslate(1, 2, 3));
  ModelSetDiffuseScale(h, ColorF{0.5f, 0.5f, 0.5f, 1});
  ModelSetOpacity(h, 0.25f);
  ModelSetDepthWrite(h, 0);
  ModelMaterialSetEmissive(h, 0, ColorF{1, 1, 1, 1});
  ModelTextureSetGraph(h, 0, image, 1);
  ModelFrameSetUserMatrix(h, 1, MatrixRotateY(1.0f));
  int copy = ModelDuplicate(h);
  ASSERT_NE(copy, -1);
  ExpectBuiltOn(*In(copy), *ModelBaseGet(ModelGetBase(h)), "copy");
  EXPECT_EQ(ModelGetOpacity(copy), 1.0f);
  EXPECT_EQ(In(copy)->frames[1].useUserLocalMatrix, 0);
  Vec3 moved = ModelFramePosition(h, 0), kept = ModelFramePosition(copy, 0);
  // Only the source carries the translation (1, 2, 3), so the root frames differ by exactly 1
  // along x.
  EXPECT_FLOAT_EQ(moved.x - kept.x, 1.0f);
  ImageDelete(image);
}

TEST_F(ModelInstances, BuildingFailsOnBadHandlesAndOnABuiltInstance) {
  int h = Load(FixtureFrameTree());
  ASSERT_NE(h, -1);
  int base = ModelGetBase(h);
  int fresh = ModelInstanceNew();
  // The three failed builds must leave the base's reference count as it is; only the successful
  // build raises it from 1 to 2.
  EXPECT_EQ(ModelInstanceBuild(fresh, -1), -1);
  EXPECT_EQ(ModelInstanceBuild(fresh, h), -1) << "an instance handle is no base";
  EXPECT_EQ(ModelInstanceBuild(h, base), -1) << "built already";
  EXPECT_EQ(ModelBaseGet(base)->refCount, 1);
  EXPECT_EQ(ModelInstanceBuild(fresh, base), 0);
  EXPECT_EQ(ModelBaseGet(base)->refCount, 2);
  ModelDelete(fresh);
  ModelDelete(h);
}

void ExpectBox(Vec3 gotMax, Vec3 gotMin, Vec3 wantMax, Vec3 wantMin, float tol,
               const std::string& what) {
  EXPECT_NEAR(gotMax.x, wantMax.x, tol) << what;
  EXPECT_NEAR(gotMax.y, wantMax.y, tol) << what;
  EXPECT_NEAR(gotMax.z, wantMax.z, tol) << what;
  EXPECT_NEAR(gotMin.x, wantMin.x, tol) << what;
  EXPECT_NEAR(gotMin.y, wantMin.y, tol) << what;
  EXPECT_NEAR(gotMin.z, wantMin.z, tol) << what;
}

TEST_F(ModelInstances, TheFirstBuildComputesTheBoxes) {
  // The cube (corners at +-1) sits in a frame moved up 10 and turned 0.5
  // about y: its model box is that of the turned corners.
  int h = Load(FixtureTexturedCube());
  ASSERT_NE(h, -1);
  ModelBase& base = *ModelBaseGet(ModelGetBase(h));
  Matrix frame = MatrixMultiply(MatrixRotateY(0.5f), MatrixTranslate(0, 10, 0));
  // Starts from extreme values so that the first corner sets both the maximum and the minimum.
  Vec3 wantMax{-1e9f, -1e9f, -1e9f}, wantMin{1e9f, 1e9f, 1e9f};
  // Bits 0, 1 and 2 of i pick the signs of x, y and z. For example, i = 5 gives the corner (1, -1,
  // 1).
  for (int i = 0; i < 8; i++) {
    Vec3 p = MatrixTransformPoint(
        frame, Vec3{i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f});
    wantMax = Vec3{std::max(wantMax.x, p.x), std::max(wantMax.y, p.y), std::max(wantMax.z, p.z)};
    wantMin = Vec3{std::min(wantMin.x, p.x), std::min(wantMin.y, p.y), std::min(wantMin.z, p.z)};
  }
  EXPECT_EQ(base.boxValid, 1);
  Vec3 boxMax, boxMin;
  ModelBoxCompute(In(h), &boxMax, &boxMin);
  ExpectBox(boxMax, boxMin, wantMax, wantMin, 1e-5f, "model box");
  // Mesh and frame boxes stay in their frame's own space. A frame without meshes keeps a box of
  // zeros.
  ExpectBox(base.meshes[0].boxMax, base.meshes[0].boxMin, {1, 1, 1}, {-1, -1, -1}, 0,
            "mesh box, frame-local");
  ExpectBox(base.frames[0].boxMax, base.frames[0].boxMin, {1, 1, 1}, {-1, -1, -1}, 0, "frame box");
  ExpectBox(base.frames[1].boxMax, base.frames[1].boxMin, {0, 0, 0}, {0, 0, 0}, 0,
            "a frame without meshes");
  // Later instances and user matrices leave the boxes as they are.
  ModelSetMatrix(h, MatrixTranslate(100, 0, 0));
  int copy = ModelDuplicate(h);
  // The box is computed again on the copy, which starts at the identity, and must match the first
  // one; neither the build nor the source's matrix changes it.
  ModelBoxCompute(In(copy), &boxMax, &boxMin);
  ExpectBox(boxMax, boxMin, wantMax, wantMin, 1e-5f, "model box after more builds");
  ModelDelete(copy);
  ModelDelete(h);

  // The arm's skin follows its bones (both at rest) and its marker the
  // forearm, moved 4 along x.
  h = Load(FixtureTwoBoneArm());
  ASSERT_NE(h, -1);
  ModelBoxCompute(In(h), &boxMax, &boxMin);
  ExpectBox(boxMax, boxMin, {8, 1, 1}, {0, -1, -1}, 1e-4f, "skinned model box");
  const ModelBase& arm = *ModelBaseGet(ModelGetBase(h));
  ExpectBox(arm.meshes[0].boxMax, arm.meshes[0].boxMin, {1, 1, 0}, {0, 0, 0}, 0,
            "the marker, frame-local");
  ExpectBox(arm.meshes[1].boxMax, arm.meshes[1].boxMin, {8, 1, 1}, {0, -1, -1}, 1e-6f,
            "the skin, frame-local");
  ModelDelete(h);

  // A model with two empty frames leaves the model box at its starting extremes, with max at -1e8
  // and min at 1e8, so max lies below min.
  Mv1ModelDesc empty;
  empty.frames.resize(2);
  empty.frames[1].parent = 0;
  h = Load(empty);
  ASSERT_NE(h, -1);
  ModelBoxCompute(In(h), &boxMax, &boxMin);
  ExpectBox(boxMax, boxMin, {-1e8f, -1e8f, -1e8f}, {1e8f, 1e8f, 1e8f}, 0, "a model without meshes");
  const ModelBase& none = *ModelBaseGet(ModelGetBase(h));
  for (int i = 0; i < 2; i++)
    ExpectBox(none.frames[i].boxMax, none.frames[i].boxMin, {0, 0, 0}, {0, 0, 0}, 0, "frame");
}

// A mesh with shapes gets vertex copies of its own in each instance. They are 16-byte aligned,
// equal to the base's vertices right after the build, and never shared between instances.
TEST_F(ModelInstances, MeshesWithShapesGetListVerticesOfTheirOwn) {
  int h = Load(FixtureShapedCube());
  ASSERT_NE(h, -1);
  int copy = ModelDuplicate(h);
  const ModelBase& base = *ModelBaseGet(ModelGetBase(h));
  ASSERT_TRUE(base.meshes[0].hasShape);
  for (int handle : {h, copy}) {
    const InstanceMesh& m = In(handle)->meshes[0];
    EXPECT_NE(m.shapeVertices, nullptr);
    for (int k = 0; k < base.meshes[0].triangleListCount; k++) {
      const InstanceTriangleList& l = m.firstTriangleList[k];
      const TriangleList& b = *l.baseList;
      ASSERT_NE(l.vertexData, nullptr);
      EXPECT_NE(l.vertexData, b.vertexData);
      EXPECT_EQ(reinterpret_cast<uintptr_t>(l.vertexData) % 16, 0u);
      EXPECT_EQ(std::memcmp(l.vertexData, b.vertexData,
                            static_cast<size_t>(b.vertexCount) * b.vertexStride),
                0);
    }
  }
  EXPECT_NE(In(h)->meshes[0].shapeVertices, In(copy)->meshes[0].shapeVertices);
  // A model without shapes keeps its lists in the base only.
  int plain = ModelDuplicate(Load(FixtureFrameTree()));
  for (int i = 0; i < ModelBaseGet(ModelGetBase(plain))->triangleListCount; i++) {
    EXPECT_EQ(In(plain)->triangleLists[i].vertexData, nullptr);
  }
}

}  // namespace

// Shapes: the weights of attached animations morphing vertex positions,
// summed over attachments by their rates, rebuilt only when a weight moved,
// and written where each list kind keeps its positions.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "model/model_anim.h"
#include "tests/model/model_fixtures.h"
#include "tests/model/model_runtime_env.h"

namespace {

class ModelShapes : public ModelRuntimeTest {
 protected:
  // What the draw does before drawing a shaped instance.
  static void Prepare(int handle) {
    ModelUpdateMatrices(In(handle));
    ASSERT_EQ(ModelShapeApply(handle), 0);
  }
  static const InstanceShapeVertex* Shaped(int handle, int mesh) {
    return reinterpret_cast<const InstanceShapeVertex*>(In(handle)->meshes[mesh].shapeVertices);
  }
  static void ClearMarks(int handle) {
    ModelInstance* in = In(handle);
    for (int i = 0; i < in->base->triangleListCount; i++) in->triangleLists[i].verticesChanged = 0;
  }
  static bool AnyMarked(int handle) {
    ModelInstance* in = In(handle);
    for (int i = 0; i < in->base->triangleListCount; i++) {
      if (in->triangleLists[i].verticesChanged) return true;
    }
    return false;
  }
};

const float* ListPosition(const TriangleList& list, const void* data, int v) {
  const auto* at = static_cast<const uint8_t*>(data) + static_cast<size_t>(v) * list.vertexStride;
  switch (list.kind) {
    case TRIANGLE_LIST_BONES4: return reinterpret_cast<const ListVertexBones4*>(at)->position;
    case TRIANGLE_LIST_BONES8: return reinterpret_cast<const ListVertexBones8*>(at)->position;
    default: return reinterpret_cast<const ListVertexFreeHead*>(at)->position;
  }
}

// Every vertex of the instance's mesh at the model's position moved by
// `weight` times its offset in `offsets` (one per mesh vertex); normals and
// every other byte of the list copies as the model has them.
void ExpectMorphed(int h, int mesh, const std::vector<Vec3>& offsets, float weight,
                   const std::string& what, float tolerance = 0) {
  const ModelInstance& in = *ModelInstanceGet(h);
  const ModelMesh& bm = *in.meshes[mesh].baseMesh;
  const InstanceShapeVertex* shaped =
      reinterpret_cast<const InstanceShapeVertex*>(in.meshes[mesh].shapeVertices);
  for (int v = 0; v < bm.vertexCount; v++) {
    const ModelMeshVertex* mv = ModelMeshVertexAt(bm, v);
    const Vec3 own = *ModelFramePosition(*bm.frame, mv->position);
    const Vec3 normal = bm.frame->normals[mv->normal].normal;
    const std::string at = what + ", vertex " + std::to_string(v);
    EXPECT_NEAR(shaped[v].position.x, own.x + weight * offsets[v].x, tolerance) << at;
    EXPECT_NEAR(shaped[v].position.y, own.y + weight * offsets[v].y, tolerance) << at;
    EXPECT_NEAR(shaped[v].position.z, own.z + weight * offsets[v].z, tolerance) << at;
    EXPECT_EQ(std::memcmp(&shaped[v].normal, &normal, sizeof normal), 0)
        << at << ": the normal is the model's";
  }
  for (int k = 0; k < bm.triangleListCount; k++) {
    const InstanceTriangleList& l = in.meshes[mesh].firstTriangleList[k];
    const TriangleList& bl = *l.baseList;
    for (int v = 0; v < bl.vertexCount; v++) {
      const std::string at = what + ", list " + std::to_string(k) + " vertex " + std::to_string(v);
      const float* p = ListPosition(bl, l.vertexData, v);
      const Vec3& want = shaped[bl.vertexIndices[v]].position;
      EXPECT_EQ(p[0], want.x) << at;
      EXPECT_EQ(p[1], want.y) << at;
      EXPECT_EQ(p[2], want.z) << at;
      // Apart from the three coordinates the record is the model's own.
      const size_t start = static_cast<size_t>(v) * bl.vertexStride;
      const size_t position =
          reinterpret_cast<const uint8_t*>(p) - static_cast<const uint8_t*>(l.vertexData) - start;
      const auto* mine = static_cast<const uint8_t*>(l.vertexData) + start;
      const auto* model = static_cast<const uint8_t*>(bl.vertexData) + start;
      EXPECT_EQ(std::memcmp(mine, model, position), 0) << at;
      EXPECT_EQ(
          std::memcmp(mine + position + 12, model + position + 12, bl.vertexStride - position - 12),
          0)
          << at;
    }
  }
}

// The cube's "grow" shape (every vertex v moved by 0.1 v along x) at the
// weights 1, 0.5, 0.00000005 and 0 at the times 0, 1, 2 and 3.
Mv1ModelDesc FixtureCubeWeights() {
  Mv1ModelDesc model = FixtureShapedCube();
  Mv1AnimSetDesc set;
  set.name = "weights";
  set.totalTime = 3;
  Mv1KeySetDesc k = FixtureKeys(5, 18, {0, 1, 2, 3}, {1, 0.5f, 0.00000005f, 0});
  k.shapeIndex = 0;
  set.anims.push_back(Mv1AnimDesc{0, {k}});
  model.animSets.push_back(set);
  return model;
}

std::vector<Vec3> GrowOffsets() {
  std::vector<Vec3> offsets;
  for (int v = 0; v < 24; v++) offsets.push_back(Vec3{0.1f * v, 0, 0});
  return offsets;
}

TEST_F(ModelShapes, WeightsMorphPositionsAndNothingElse) {
  int h = Load(FixtureCubeWeights());
  ASSERT_NE(h, -1);
  const int weights = 1;  // after the cube's own "morph"
  ASSERT_STREQ(ModelAnimName(h, weights), "weights");
  Prepare(h);  // the first morph of every instance
  int a = ModelAnimAttach(h, weights, -1, 0), b = -1;
  struct Step {
    const char* what;
    std::function<void()> apply;
    float weight;
  };
  const Step steps[] = {
      {"weight 1", [&] { ModelAnimSetTime(h, a, 0); }, 1.0f},
      {"weight 0.5", [&] { ModelAnimSetTime(h, a, 1); }, 0.5f},
      {"two attachments of weight 1 at rate 0.5",
       [&] {
         ModelAnimSetTime(h, a, 0);
         b = ModelAnimAttach(h, weights, -1, 0);
         ModelAnimSetBlend(h, a, 0.5f);
         ModelAnimSetBlend(h, b, 0.5f);
       },
       1.0f},
      {"a weight below the threshold",
       [&] {
         ModelAnimDetach(h, b);
         ModelAnimSetBlend(h, a, 1.0f);
         ModelAnimSetTime(h, a, 2);
       },
       0.0f},
      {"weight 1 again", [&] { ModelAnimSetTime(h, a, 0); }, 1.0f},
      {"back to 0", [&] { ModelAnimSetTime(h, a, 3); }, 0.0f},
  };
  const std::vector<Vec3> offsets = GrowOffsets();
  for (const Step& step : steps) {
    step.apply();
    ClearMarks(h);
    Prepare(h);
    EXPECT_TRUE(AnyMarked(h)) << step.what << ": the lists were rewritten";
    ExpectMorphed(h, 0, offsets, step.weight, step.what);
    // The same weights again rewrite nothing.
    ClearMarks(h);
    const float mark = 1234.5f;
    const_cast<InstanceShapeVertex*>(Shaped(h, 0))[3].position.y = mark;
    ModelAnimSetTime(h, a, In(h)->attachments[a].work->time);
    Prepare(h);
    EXPECT_EQ(In(h)->shapeChanged, 0) << step.what;
    EXPECT_FALSE(AnyMarked(h)) << step.what << ": nothing was rewritten";
    EXPECT_EQ(Shaped(h, 0)[3].position.y, mark) << step.what;
  }
}

TEST_F(ModelShapes, TheFirstApplyBuildsEveryShapedMeshOnce) {
  int h = Load(FixtureCubeWeights());
  ASSERT_NE(h, -1);
  EXPECT_EQ(In(h)->shapeChanged, 1);
  EXPECT_FALSE(AnyMarked(h));
  Prepare(h);
  EXPECT_TRUE(AnyMarked(h));
  ExpectMorphed(h, 0, GrowOffsets(), 0, "unanimated");
  ClearMarks(h);
  Prepare(h);
  EXPECT_FALSE(AnyMarked(h)) << "shapes that never change are built once";
  EXPECT_EQ(ModelShapeApply(-1), -1);
  EXPECT_EQ(ModelShapeApply(ModelGetBase(h)), -1);
}

// The weight key moves 0.5 to 0.50000006 (one float step, less than 1e-7),
// then to 0.5000002.
TEST_F(ModelShapes, WeightsMovingLessThanTheThresholdMarkNothing) {
  Mv1ModelDesc model = FixtureShapedCube();
  Mv1AnimSetDesc set;
  set.name = "steps";
  set.totalTime = 2;
  Mv1KeySetDesc k = FixtureKeys(5, 18, {0, 1, 2}, {0.5f, 0.50000006f, 0.5000002f});
  k.shapeIndex = 1;
  set.anims.push_back(Mv1AnimDesc{0, {k}});
  model.animSets = {set};
  int h = Load(model);
  ASSERT_NE(h, -1);
  Prepare(h);  // the first morph of every instance
  int slot = ModelAnimAttach(h, 0, -1, 0);
  const float* weight = &In(h)->attachments[slot].work->frameValues[0].shapeWeights[1];
  const struct {
    float time, stored;
    bool marked;
  } rows[] = {
      {0, 0.5f, true}, {1, 0.50000006f, false}, {2, 0.5000002f, true}, {2, 0.5000002f, false}};
  for (const auto& r : rows) {
    ModelAnimSetTime(h, slot, r.time);
    ModelUpdateMatrices(In(h));
    EXPECT_EQ(*weight, r.stored) << r.time;
    EXPECT_EQ(In(h)->shapeChanged, r.marked ? 1 : 0) << r.time;
    EXPECT_EQ(In(h)->frames[0].shapeChanged, r.marked ? 1 : 0) << r.time;
    ModelShapeApply(h);
  }
}

// The arm's "bulge" shape on its skin (vertex 4 up by 0.5, vertex 6 down by
// 0.5) at full weight, in lists of four bones, eight bones and free bones.
TEST_F(ModelShapes, EachListKindGetsItsPositionsInPlace) {
  int h = Load(FixtureArmAnimated());
  ASSERT_NE(h, -1);
  int slot = ModelAnimAttach(h, 0, -1, 0);
  ModelAnimSetTime(h, slot, 15);
  Prepare(h);
  std::vector<Vec3> offsets(12, Vec3{0, 0, 0});
  offsets[4] = Vec3{0, 0.5f, 0};
  offsets[6] = Vec3{0, -0.5f, 0};
  const int skin = 1;  // the forearm's marker mesh comes first
  ASSERT_TRUE(In(h)->meshes[skin].baseMesh->hasShape);
  ExpectMorphed(h, skin, offsets, 1.0f, "bulged", 1e-5f);  // the weight key is packed
  ModelAnimSetTime(h, slot, 0);
  Prepare(h);
  ExpectMorphed(h, skin, offsets, 0.0f, "flat");
}

// A triangle frame whose shapes each lift one corner (shape k lifts corner
// k % 3 by k + 1), with an animation setting the weights of the first
// `weights` shapes to 1.
Mv1ModelDesc ShapedTriangle(const std::vector<std::string>& names, int weights) {
  Mv1ModelDesc model;
  model.frames.resize(1);
  Mv1FrameDesc& f = model.frames[0];
  f.name = "body";
  f.positions = {Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 0, 1}};
  f.normals = {Vec3{0, 1, 0}};
  Mv1MaterialDesc material;
  material.name = "plain";
  model.materials.push_back(material);
  Mv1MeshDesc mesh;
  mesh.frame = 0;
  mesh.material = 0;
  for (int i = 0; i < 3; i++)
    mesh.vertices.push_back(Mv1MeshVertexDesc{i, 0, 0xFFFFFFFF, 0, false, {}});
  mesh.lists.push_back(Mv1TriangleListDesc{0, {}, 0, {0, 1, 2}, {0, 2, 1}});
  model.meshes.push_back(mesh);
  Mv1AnimSetDesc set;
  set.name = "pose";
  set.totalTime = 1;
  Mv1AnimDesc anim{0, {}};
  for (size_t k = 0; k < names.size(); k++) {
    Mv1ShapeDesc shape{names[k], 0, {}};
    shape.meshes.push_back(Mv1ShapeMeshDesc{0, {{static_cast<int>(k % 3), Vec3{0, k + 1.0f, 0}}}});
    model.shapes.push_back(shape);
    if (static_cast<int>(k) >= weights) continue;
    Mv1KeySetDesc key = FixtureKeys(5, 18, {0}, {1}, Mv1Times::Single);
    key.shapeIndex = static_cast<int>(k);
    anim.keySets.push_back(key);
  }
  set.anims.push_back(anim);
  model.animSets.push_back(set);
  return model;
}

// An animation of a model whose frame has one shape drives a frame with
// three: the weights it has no room for count as 0 (and are never read from
// past the end of its run).
TEST_F(ModelShapes, WeightsAnAnimationDoesNotCarryCountAsZero) {
  WriteModel(ShapedTriangle({"lift"}, 1), "model/one.mv1");
  WriteModel(ShapedTriangle({"up", "lift", "tilt"}, 0), "model/three.mv1");
  int one = ModelFileLoad("model\\one.mv1");
  int three = ModelFileLoad("model\\three.mv1");
  ASSERT_NE(one, -1);
  ASSERT_NE(three, -1);
  struct Row {
    const char* what;
    int nameMatch;
    std::vector<Vec3> offsets;  // per corner
  };
  const Row rows[] = {
      {"by place: the first shape alone", 0, {{0, 1, 0}, {0, 0, 0}, {0, 0, 0}}},
      // "lift" is the second shape here, past the one weight the animation carries.
      {"by name: a weight with no place is dropped", 1, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
  };
  for (const Row& r : rows) {
    int slot = ModelAnimAttach(three, 0, one, r.nameMatch);
    ASSERT_EQ(slot, 0) << r.what;
    EXPECT_EQ(In(three)->attachments[slot].work->frameValues[0].shapeWeightCount, 1);
    Prepare(three);
    ExpectMorphed(three, 0, r.offsets, 1.0f, r.what);
    ModelAnimDetach(three, slot);
    In(three)->shapeChanged = In(three)->frames[0].shapeChanged = 1;
  }
}

}  // namespace

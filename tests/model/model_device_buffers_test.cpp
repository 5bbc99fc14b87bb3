// Device buffers of the models: one set per bucket shared by its lists, the
// vertex layouts the shader slots read, the set limit, the release with the
// last instance, the rebuild after a device loss, and the instance's own
// buffers that carry its morphed vertices.

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "model/model_buffers.h"
#include "model/model_device_buffers.h"
#include "tests/model/model_draw_env.h"
#include "tests/model/model_draw_fixtures.h"
#include "tests/model/model_fixtures.h"

namespace {

using ModelDeviceBuffers = ModelDrawTest;

// Returns the device buffer's bytes as the device holds them; the byte size goes to `size` when
// asked for.
const uint8_t* BufferBytes(int handle, int* size = nullptr) {
  int n = 0;
  const void* data = DeviceBufferData(handle, &n);
  if (size != nullptr) *size = n;
  return static_cast<const uint8_t*>(data);
}

Vec3 Vec3At(const uint8_t* p) {
  Vec3 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

TEST_F(ModelDeviceBuffers, EachBucketGetsASetAndFreeBonesNone) {
  const int h = Load(FixtureTwoBoneArm());
  ASSERT_GE(h, 0);
  // The buffers belong to the shared base and not to the instance, so they are read from there.
  const ModelBase& base = *In(h)->base;
  ASSERT_EQ(base.buffersBuilt, 1);
  // The rigid marker, the four-bone and the eight-bone list; not the free bones.
  EXPECT_EQ(base.bufferSetCount, 3);
  std::set<const VertexBufferSet*> sets;
  for (int i = 0; i < base.triangleListCount; i++) {
    const TriangleList& l = base.triangleLists[i];
    SCOPED_TRACE(l.kind);
    if (l.kind == TRIANGLE_LIST_FREE_BONES) {
      EXPECT_EQ(l.bufferSet, nullptr);
      continue;
    }
    ASSERT_NE(l.bufferSet, nullptr);
    sets.insert(l.bufferSet);
    EXPECT_EQ(l.bufferSet->stride, ModelDeviceLayoutOfList(l).stride);
    // Only the rigid list's set has a nonzero format code; the skinned sets have none.
    EXPECT_EQ(l.bufferSet->formatCode != 0, l.kind == TRIANGLE_LIST_RIGID);
  }
  EXPECT_EQ(sets.size(), 3u);
}

TEST_F(ModelDeviceBuffers, ListsOfOneBucketFollowEachOtherInTheirSet) {
  const int h = Load(FixtureTwoBoards());
  ASSERT_GE(h, 0);
  const ModelBase& base = *In(h)->base;
  ASSERT_EQ(base.bufferSetCount, 1);
  // Both boards share one material bucket, so their lists share one set and follow each other: b's
  // four vertices start after a's four.
  const TriangleList &a = base.triangleLists[0], &b = base.triangleLists[1];
  ASSERT_EQ(a.bufferSet, b.bufferSet);
  EXPECT_EQ(a.firstVertex, 0);
  EXPECT_EQ(b.firstVertex, 4);
  // Each list's six indices, then its six filtered ones.
  EXPECT_EQ(a.filteredIndexCount, 6);
  EXPECT_EQ(b.firstIndex, 12);
  int bytes = 0;
  const auto* indices =
      reinterpret_cast<const uint16_t*>(BufferBytes(a.bufferSet->indexBuffer, &bytes));
  // Two lists of 6 indices plus 6 filtered indices each make 24 sixteen-bit indices, 48 bytes; b's
  // indices start at 12.
  ASSERT_EQ(bytes, 24 * 2);
  for (int k = 0; k < 6; k++) {
    EXPECT_EQ(indices[k], a.indices[k]);
    EXPECT_EQ(indices[6 + k], a.filteredIndices[k]);
    EXPECT_EQ(indices[12 + k], b.indices[k]);
  }
  // Stride 64 + 16 for one UV set: position, normal, colours, (u, v, 1, 1).
  const uint8_t* v = BufferBytes(a.bufferSet->vertexBuffer, &bytes);
  ASSERT_EQ(a.bufferSet->stride, 80);
  ASSERT_EQ(bytes, 8 * 80);
  // a holds vertices 0 to 3, so b's vertex 1 is vertex 5 of the set; its position comes from the
  // board's corner 1 and its uv from that corner's (1, 0).
  const uint8_t* second = v + 5 * 80;  // b's vertex 1: (1, 1, 0), u 1 v 0
  EXPECT_EQ(Vec3At(second).x, 1.0f);
  EXPECT_EQ(Vec3At(second).y, 1.0f);
  // The normal follows the position at byte 12, the diffuse colour is at 24 and the uv quad at 32,
  // with its last two values filled with 1.
  EXPECT_EQ(Vec3At(second + 12).z, -1.0f);
  uint32_t diffuse;
  std::memcpy(&diffuse, second + 24, 4);
  EXPECT_EQ(diffuse, 0xFFFFFFFFu);
  float uv[4];
  std::memcpy(uv, second + 32, sizeof uv);
  EXPECT_EQ(uv[0], 1.0f);
  EXPECT_EQ(uv[1], 0.0f);
  EXPECT_EQ(uv[2], 1.0f);
  EXPECT_EQ(uv[3], 1.0f);
}

TEST_F(ModelDeviceBuffers, SkinnedVerticesCarryRegisterOffsetsAndWeights) {
  const int h = Load(FixtureTwoBoneArm());
  ASSERT_GE(h, 0);
  const ModelBase& base = *In(h)->base;
  for (int i = 0; i < base.triangleListCount; i++) {
    const TriangleList& l = base.triangleLists[i];
    if (l.kind != TRIANGLE_LIST_BONES4 && l.kind != TRIANGLE_LIST_BONES8) continue;
    SCOPED_TRACE(l.kind);
    // Per vertex come the position, one bone byte per slot, one float weight per slot, the normal,
    // then the diffuse; for four slots that is position 0–11, bones 12–15, weights 16–31, normal
    // 32–43 and diffuse 44–47 within the 52-byte stride.
    const int slots = l.kind == TRIANGLE_LIST_BONES4 ? 4 : 8;
    const ModelDeviceLayout layout = ModelDeviceLayoutOfList(l);
    EXPECT_EQ(layout.stride, l.kind == TRIANGLE_LIST_BONES4 ? 52 : 72);
    const uint8_t* bytes =
        BufferBytes(l.bufferSet->vertexBuffer) + static_cast<size_t>(l.firstVertex) * layout.stride;
    for (int v = 0; v < l.vertexCount; v++) {
      const uint8_t* at = bytes + static_cast<size_t>(v) * layout.stride;
      const uint8_t* lv =
          static_cast<const uint8_t*>(l.vertexData) + static_cast<size_t>(v) * l.vertexStride;
      const float* weights = l.kind == TRIANGLE_LIST_BONES4
                                 ? reinterpret_cast<const ListVertexBones4*>(lv)->weights
                                 : reinterpret_cast<const ListVertexBones8*>(lv)->weights;
      const uint8_t* numbers = l.kind == TRIANGLE_LIST_BONES4
                                   ? reinterpret_cast<const ListVertexBones4*>(lv)->bones
                                   : reinterpret_cast<const ListVertexBones8*>(lv)->bones0;
      const Vec3 p = TriangleListVertexPosition(l, l.vertexData, v);
      EXPECT_EQ(std::memcmp(at, &p, 12), 0) << v;
      // A bone byte in the buffer is the bone number times 3, so bone 2 is written as register
      // offset 6.
      for (int k = 0; k < 4; k++) EXPECT_EQ(at[12 + k], numbers[k] * 3) << v;
      EXPECT_EQ(std::memcmp(at + 12 + slots, weights, 4u * slots), 0) << v;
      const ModelMeshVertex* mv = ModelMeshVertexAt(*l.mesh, static_cast<int>(l.vertexIndices[v]));
      const Vec3 n = l.mesh->frame->normals[mv->normal].normal;
      EXPECT_EQ(std::memcmp(at + 12 + 5 * slots, &n, 12), 0) << v;
      EXPECT_EQ(std::memcmp(at + 24 + 5 * slots, &mv->diffuse, 4), 0) << v;
    }
  }
}

TEST_F(ModelDeviceBuffers, AListThatWouldFillASetToTheVertexLimitOpensANewOne) {
  struct Case {
    int last;
    int sets;
  } cases[] = {{5, 1}, {6, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last);
    std::vector<int> sizes(6, 65535);
    sizes.push_back(c.last);
    ASSERT_EQ(6 * 65535 + 6, MODEL_SET_VERTICES_MAX);
    const int h = Load(FixtureListsOfSizes(sizes));
    ASSERT_GE(h, 0);
    const ModelBase& base = *In(h)->base;
    EXPECT_EQ(base.bufferSetCount, c.sets);
    const TriangleList& last = base.triangleLists[6];
    ASSERT_NE(last.bufferSet, nullptr);
    EXPECT_EQ(last.firstVertex, c.sets == 1 ? 6 * 65535 : 0);
    EXPECT_EQ(last.bufferSet == base.triangleLists[0].bufferSet, c.sets == 1);
    // Each case loads a new base, so deleting the instance keeps the next case's buffer count and
    // set layout apart.
    ModelDelete(h);
  }
}

TEST_F(ModelDeviceBuffers, BuffersLiveUntilTheLastInstanceGoes) {
  const int before = DeviceBufferCount();
  const int h = Load(FixtureTwoBoneArm());
  ASSERT_GE(h, 0);
  const int loaded = DeviceBufferCount();
  // One vertex and one index buffer for each of the three sets.
  EXPECT_EQ(loaded, before + 6);  // three sets, a vertex and an index buffer each
  const int copy = ModelDuplicate(h);
  ASSERT_GE(copy, 0);
  EXPECT_EQ(DeviceBufferCount(), loaded);
  ModelDelete(h);
  EXPECT_EQ(DeviceBufferCount(), loaded);
  // The copy still draws everything after the first instance has gone, which shows the base
  // buffers are still held.
  EXPECT_EQ(Draws(RecordDraw(copy)), 4);
  ModelDelete(copy);
  EXPECT_EQ(DeviceBufferCount(), before);
}

// The shaped cube without toon shading, so that its body is drawn from buffers.
Mv1ModelDesc PlainShapedCube() {
  Mv1ModelDesc model = FixtureShapedCube();
  model.materials[0].shading = false;
  // Toon shading would move the body to the drawing-from-memory road, so shading is turned off to
  // keep it on buffers.
  model.materials[0].shadeKind = 0;
  return model;
}

TEST_F(ModelDeviceBuffers, AShapedInstanceDrawsItsMorphedVerticesFromItsOwnBuffer) {
  const int h = Load(PlainShapedCube());
  ASSERT_GE(h, 0);
  const int other = ModelDuplicate(h);
  ASSERT_GE(other, 0);
  const ModelInstance* in = In(h);
  const InstanceTriangleList& own = in->triangleLists[0];
  // A shaped list gets a vertex buffer of its own in each instance, so the two instances' morphs
  // cannot overwrite each other.
  ASSERT_NE(own.vertexBuffer, 0);
  EXPECT_NE(own.vertexBuffer, In(other)->triangleLists[0].vertexBuffer);
  // At time 2 both shapes weigh 1: "grow" moves vertex v by 0.1 v along x.
  const int slot = ModelAnimAttach(h, 0, -1, 0);
  ASSERT_GE(slot, 0);
  ModelAnimSetTime(h, slot, 2.0f);
  const auto calls = RecordDraw(h);
  const TriangleList& list = *own.baseList;
  ASSERT_EQ(Named(calls, "DeviceDrawIndexed").size(), 1u);
  EXPECT_EQ(Before(calls, 0, "DeviceSetStreamSource"),
            (std::vector<double>{static_cast<double>(own.vertexBuffer),
                                 static_cast<double>(list.bufferSet->stride)}));
  // The instance buffer holds only this list's vertices, so drawing starts at base vertex 0 and
  // not at the list's firstVertex in the shared set.
  EXPECT_EQ(Named(calls, "DeviceDrawIndexed")[0].args[1], 0) << "its own buffer starts at vertex 0";
  // The draw writes the morphed vertices and clears the change flag, so an unchanged pose is not
  // uploaded again.
  EXPECT_EQ(own.verticesChanged, 0);
  const uint8_t* morphed = BufferBytes(own.vertexBuffer);
  const uint8_t* shared =
      BufferBytes(list.bufferSet->vertexBuffer) + static_cast<size_t>(list.firstVertex) * 80;
  for (int v = 0; v < list.vertexCount; v++) {
    const int meshVertex = static_cast<int>(list.vertexIndices[v]);
    Vec3 want = Vec3At(shared + 80 * v);
    // Example: mesh vertex 10 moves by 1.0 along x; mesh vertex 23 also drops 0.5 in y, which the
    // second shape adds.
    want.x += 0.1f * static_cast<float>(meshVertex);
    if (meshVertex == 23) want.y -= 0.5f;
    const Vec3 got = Vec3At(morphed + 80 * v);
    EXPECT_NEAR(got.x, want.x, 1e-5f) << v;
    EXPECT_NEAR(got.y, want.y, 1e-5f) << v;
    // Everything but the position is the model's.
    EXPECT_EQ(std::memcmp(morphed + 80 * v + 12, shared + 80 * v + 12, 80 - 12), 0) << v;
  }
  // The other instance draws its own unmorphed copy.
  const auto otherCalls = RecordDraw(other);
  // The unanimated instance also draws from its own buffer, which holds the unmorphed vertices of
  // the shared set.
  EXPECT_EQ(Before(otherCalls, 0, "DeviceSetStreamSource")[0],
            In(other)->triangleLists[0].vertexBuffer);
  EXPECT_EQ(std::memcmp(BufferBytes(In(other)->triangleLists[0].vertexBuffer), shared,
                        80u * list.vertexCount),
            0);
}

TEST_F(ModelDeviceBuffers, ALostDeviceGetsEveryBufferBackAndShapesWrittenAgain) {
  const int arm = Load(FixtureTwoBoneArm());
  WriteModel(PlainShapedCube(), "model/cube.mv1");
  // The file is written under a forward-slash path and loaded with the kit's backslash path.
  const int cube = ModelFileLoad("model\\cube.mv1");
  ASSERT_GE(arm, 0);
  ASSERT_GE(cube, 0);
  const int slot = ModelAnimAttach(cube, 0, -1, 0);
  ModelAnimSetTime(cube, slot, 2.0f);
  RecordDraw(cube);
  const int count = DeviceBufferCount();
  // `own` is a reference into the instance, so after the restore it shows the buffer handle
  // rebuilt for the instance.
  const InstanceTriangleList& own = In(cube)->triangleLists[0];
  int bytes = 0;
  const uint8_t* data = BufferBytes(own.vertexBuffer, &bytes);
  const std::vector<uint8_t> morphed(data, data + bytes);

  // After the restore the same number of buffers exist again, the base sets are rebuilt and the
  // arm draws as before: three draws from buffers and one from memory.
  DeviceSimulateRestore();
  EXPECT_EQ(DeviceBufferCount(), count);
  EXPECT_EQ(In(arm)->base->buffersBuilt, 1);
  EXPECT_EQ(In(arm)->base->bufferSetCount, 3);
  ASSERT_NE(own.vertexBuffer, 0);
  EXPECT_EQ(Draws(RecordDraw(arm)), 4);
  EXPECT_EQ(Named(RecordDraw(arm), "DeviceDrawIndexed").size(), 3u);
  // The new buffer of the shaped instance is filled by its next draw.
  RecordDraw(cube);
  data = BufferBytes(own.vertexBuffer, &bytes);
  EXPECT_EQ(std::vector<uint8_t>(data, data + bytes), morphed);
}

}  // namespace

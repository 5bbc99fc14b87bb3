// Writer to reader over the fixtures and the encoding options, and what the
// reader derives (matrices, normals, tangents, list vertices).

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "archive/lz.h"
#include "model/model_base.h"
#include "model/mv1_format.h"
#include "model/mv1_reader.h"
#include "model/mv1_writer.h"
#include "tests/model/model_expect.h"
#include "tests/model/model_fixtures.h"
#include "tests/model/model_test_env.h"

namespace {

class Mv1RoundTrip : public ModelTest {};

// Each fixture is written with default options, read back under the folder "/data/models" (no
// trailing separator), checked field by field, and then deleted. SCOPED_TRACE puts the fixture's
// name on any failure inside the loop.
TEST_F(Mv1RoundTrip, EveryFixtureReadsBackAsWritten) {
  for (const NamedFixture& f : ModelFixtures()) {
    SCOPED_TRACE(f.name);
    std::string file = Mv1Write(f.model);
    ASSERT_FALSE(file.empty());
    // The folder is passed without a trailing separator, yet the base's folder is expected to end
    // in '/'. So the reader appends one when it is missing.
    int handle = ReadModelFile(file, "/data/models");
    ASSERT_NE(handle, -1) << ModelFileReadLastError();
    // Success must also leave the last error empty, not only return a valid handle.
    EXPECT_STREQ(ModelFileReadLastError(), "");
    ModelBase* base = ModelBaseGet(handle);
    ASSERT_NE(base, nullptr);
    EXPECT_STREQ(base->folder, "/data/models/");
    EXPECT_STREQ(base->fileName, "test");
    EXPECT_STREQ(base->filePath, "test.mv1");
    // Default options are passed because the file was written with them. ExpectModelMatches takes
    // the options, so its expectations can depend on the encoding.
    ExpectModelMatches(f.model, Mv1WriteOptions{}, *base);
    // Deleting returns 0, and the handle then no longer resolves. So each iteration frees its
    // model before the next fixture is read.
    EXPECT_EQ(ModelBaseDelete(handle), 0);
    EXPECT_EQ(ModelBaseGet(handle), nullptr);
  }
}

// Pairs a label for SCOPED_TRACE with a complete option set.
struct EncodingCase {
  const char* name;
  Mv1WriteOptions options;
};

// Each case starts from default-constructed options and changes only what its lambda touches.
// Every other field keeps its default, so a case isolates one encoding choice. The generic lambda
// parameter lets every case pass its own lambda type.
std::vector<EncodingCase> Encodings() {
  std::vector<EncodingCase> cases;
  auto add = [&](const char* name, auto change) {
    Mv1WriteOptions o;
    change(o);
    cases.push_back({name, o});
  };
  add("defaults", [](Mv1WriteOptions&) {});
  add("packed positions", [](Mv1WriteOptions& o) { o.packedPositions = true; });
  // The chained assignment turns off both wide bones and wide weights.
  add("byte bones and weights", [](Mv1WriteOptions& o) { o.wideBones = o.wideWeights = false; });
  add("byte normals", [](Mv1WriteOptions& o) { o.normalFormat = 1; });
  add("16-bit normals", [](Mv1WriteOptions& o) { o.normalFormat = 2; });
  add("16-bit mesh numbers", [](Mv1WriteOptions& o) { o.meshNumberSize = 2; });
  add("32-bit mesh numbers", [](Mv1WriteOptions& o) { o.meshNumberSize = 3; });
  add("16-bit UVs", [](Mv1WriteOptions& o) { o.uvU16 = true; });
  add("colours per vertex", [](Mv1WriteOptions& o) { o.sharedColours = false; });
  add("no filter bits", [](Mv1WriteOptions& o) { o.filterBits = false; });
  add("16-bit list numbers", [](Mv1WriteOptions& o) { o.listNumberSize = 1; });
  add("32-bit list numbers", [](Mv1WriteOptions& o) { o.listNumberSize = 2; });
  add("16-bit indices", [](Mv1WriteOptions& o) { o.listIndexSize = 1; });
  // Both strides are widened in the same case.
  add("wide anim and shape strides", [](Mv1WriteOptions& o) {
    o.animStride = 40;
    o.shapeVertexStride = 28;
  });
  // Combines the narrow formats in one write. Mesh and list number sizes stay at their defaults.
  add("everything small", [](Mv1WriteOptions& o) {
    o.packedPositions = o.uvU16 = true;
    o.wideBones = o.wideWeights = o.filterBits = false;
    o.normalFormat = 1;
  });
  return cases;
}

// Two fixtures times every encoding. The case's options reach ExpectModelMatches, so the same
// source model is compared against what each encoding can carry.
TEST_F(Mv1RoundTrip, TheSameGeometryFromEveryEncoding) {
  for (const Mv1ModelDesc& model : {FixtureArmAnimated(), FixtureShapedCube()}) {
    for (const EncodingCase& c : Encodings()) {
      SCOPED_TRACE(c.name);
      std::string file = Mv1Write(model, c.options);
      ASSERT_FALSE(file.empty());
      // No folder is passed here, unlike the first test.
      int handle = ReadModelFile(file);
      ASSERT_NE(handle, -1) << ModelFileReadLastError();
      ExpectModelMatches(model, c.options, *ModelBaseGet(handle));
      ModelBaseDelete(handle);
    }
  }
}

// A read from a memory image without a folder leaves folder and fileName empty. A folder given
// with a trailing backslash is kept as written, with no second separator.
TEST_F(Mv1RoundTrip, AMemoryImageHasNoFolder) {
  std::string file = Mv1Write(FixtureTexturedCube());
  // Only the image's bytes and size are given; the three remaining fields are null.
  ModelLoadRecord load{file.data(), file.size(), nullptr, nullptr, nullptr};
  int handle = ModelFileRead(load);
  ASSERT_NE(handle, -1);
  EXPECT_STREQ(ModelBaseGet(handle)->folder, "");
  EXPECT_STREQ(ModelBaseGet(handle)->fileName, "");
  ModelBaseDelete(handle);
  // A folder that already ends in a separator keeps it.
  handle = ReadModelFile(file, "C:\\game\\");
  EXPECT_STREQ(ModelBaseGet(handle)->folder, "C:\\game\\");
  ModelBaseDelete(handle);
}

// Reads a fixture back, changing its unpacked image first.
int ReadChanged(const Mv1ModelDesc& model, const Mv1WriteOptions& options,
                const std::function<void(std::string&, const Mv1Layout&)>& change) {
  // Writes the unpacked image together with the byte offsets of its records. The caller then
  // patches the image in place before it is packed and read. The result is the read handle, or -1
  // on failure.
  Mv1Layout layout;
  std::string error;
  std::string image = Mv1WriteImage(model, options, &layout, &error);
  // EXPECT rather than ASSERT, because gtest's fatal assertions only compile in functions
  // returning void.
  EXPECT_FALSE(image.empty()) << error;
  change(image, layout);
  return ReadModelFile(Mv1PackImage(image));
}

// Stores v in host byte order at byte offset `at`. memcpy avoids an unaligned 32-bit store into
// the string.
void Put32(std::string& image, uint32_t at, uint32_t v) { std::memcpy(&image[at], &v, 4); }

TEST_F(Mv1RoundTrip, PackedPositionsSpanTheirBoxExactly) {
  // 60000 gives minimum + width and 0 the minimum, whatever the rounding between.
  Mv1ModelDesc model = FixtureTwoBoneArm();
  Mv1WriteOptions o;
  o.packedPositions = true;
  // The change lambda does nothing, so only the packed-position encoding is exercised on the way
  // back.
  int handle = ReadChanged(model, o, [](std::string&, const Mv1Layout&) {});
  ASSERT_NE(handle, -1) << ModelFileReadLastError();
  // Frame 3 is the fixture's skinned frame. The checked values are the ends of its box, which must
  // come back exact rather than merely near.
  const ModelFrame& skin = ModelBaseGet(handle)->frames[3];
  EXPECT_EQ(ModelFramePosition(skin, 0)->x, 0.0f);
  EXPECT_EQ(ModelFramePosition(skin, 11)->x, 8.0f);
  EXPECT_EQ(ModelFramePosition(skin, 2)->y, -1.0f);
  ModelBaseDelete(handle);
}

// Frame 0 carries no positions, so a nonzero normal count patched into its record must not produce
// a normal array.
TEST_F(Mv1RoundTrip, AFrameWithoutPositionsHasNoNormalsWhateverItsCount) {
  int handle = ReadChanged(FixtureTwoBoneArm(), {}, [](std::string& image, const Mv1Layout& L) {
    // L.frames[0] is the byte offset of frame 0's record in the unpacked image, and kNormalCount
    // is the field's offset within that record.
    Put32(image, L.frames[0] + mv1::frame::kNormalCount, 5);
  });
  ASSERT_NE(handle, -1) << ModelFileReadLastError();
  EXPECT_EQ(ModelBaseGet(handle)->frames[0].normalCount, 0);
  EXPECT_EQ(ModelBaseGet(handle)->frames[0].normals, nullptr);
  ModelBaseDelete(handle);
}

TEST_F(Mv1RoundTrip, WithoutFilterBitsTheMeshPoolGrowsAndFilteredListsAreEmpty) {
  Mv1WriteOptions o;
  o.filterBits = false;
  Mv1Layout layout;
  std::string error;
  std::string image = Mv1WriteImage(FixtureTexturedCube(), o, &layout, &error);
  // Reads the header's stated mesh vertex byte count straight from the unpacked image.
  uint32_t stated;
  std::memcpy(&stated, &image[mv1::header::kMeshVertexBytes], 4);
  int handle = ReadModelFile(Mv1PackImage(image));
  ASSERT_NE(handle, -1) << ModelFileReadLastError();
  const ModelBase& base = *ModelBaseGet(handle);
  // Without filter bits the reader's pool is 96 bytes (4 × 24) larger than the header states.
  EXPECT_EQ(base.usedMeshVertexBytes, int(stated + 4 * 24));
  EXPECT_EQ(base.triangleLists[0].filteredIndexCount, 0);
  ModelBaseDelete(handle);
}

// Frame 0 gets a translation only and frame 1 a rotation and scale. The reader classifies them as
// local kinds 1 and 2, while frame 3, left at its fixture values, is kind 0.
TEST_F(Mv1RoundTrip, FrameMatricesFollowTheirParts) {
  Mv1ModelDesc model = FixtureTwoBoneArm();
  model.frames[0].translate = Vec3{1, 2, 3};
  model.frames[1].rotation = Vec3{0.3f, 0.2f, 0.1f};
  model.frames[1].rotationOrder = 4;
  model.frames[1].scale = Vec3{2, 2, 2};
  int handle = ReadModelFile(Mv1Write(model));
  ASSERT_NE(handle, -1);
  const ModelBase& base = *ModelBaseGet(handle);
  EXPECT_EQ(base.frames[0].localKind, 1);
  EXPECT_EQ(base.frames[1].localKind, 2);
  EXPECT_EQ(base.frames[3].localKind, 0);
  Matrix upper;
  // Builds frame 1's part with zero translation and the same rotation order 4, so it can be
  // composed separately below.
  FrameMatrixFromTRS(Vec3{0.3f, 0.2f, 0.1f}, Vec3{2, 2, 2}, Vec3{0, 0, 0}, &upper, 4);
  // The expected world transform composes a translation by (4, 0, 0), frame 1's rotation and
  // scale, and frame 0's translation, in MatrixMultiply order.
  Matrix world =
      MatrixMultiply(MatrixMultiply(MatrixTranslate(4, 0, 0), upper), MatrixTranslate(1, 2, 3));
  Vec3 want = MatrixTransformPoint(world, Vec3{1, 1, 1});
  Vec3 got = Matrix4x3TransformPoint(base.frames[2].worldMatrix, Vec3{1, 1, 1});
  EXPECT_NEAR(got.x, want.x, 1e-4);
  EXPECT_NEAR(got.y, want.y, 1e-4);
  EXPECT_NEAR(got.z, want.z, 1e-4);
  // The stored inverse must map the transformed point back to (1, 1, 1) within the same 1e-4.
  Vec3 back = Matrix4x3TransformPoint(base.frames[2].inverseWorldMatrix, got);
  EXPECT_NEAR(back.x, 1, 1e-4);
  EXPECT_NEAR(back.y, 1, 1e-4);
  EXPECT_NEAR(back.z, 1, 1e-4);
  ModelBaseDelete(handle);
}

TEST_F(Mv1RoundTrip, NormalsFromTrianglesAndTangents) {
  int handle = ReadModelFile(Mv1Write(FixtureTwoBoneArm()));
  ASSERT_NE(handle, -1);
  const ModelBase& base = *ModelBaseGet(handle);
  // The forearm's one triangle (0,0,0) (1,0,0) (0,1,0) faces +z.
  const ModelNormal& n = base.frames[2].normals[0];
  EXPECT_FLOAT_EQ(n.normal.z, 1.0f);
  EXPECT_FLOAT_EQ(n.normal.x, 0.0f);
  // Its mesh has no UVs: every axis system is degenerate, the tangent
  // components are 1 before normalising, the binormal ends up zero.
  EXPECT_NEAR(n.tangent.x, 1 / std::sqrt(3.0f), 1e-6);
  EXPECT_NEAR(n.tangent.y, 1 / std::sqrt(3.0f), 1e-6);
  EXPECT_EQ(n.binormal.x, 0.0f);
  ModelBaseDelete(handle);

  // The cube's faces have proper UVs: tangents lie in the faces and are unit length.
  handle = ReadModelFile(Mv1Write(FixtureTexturedCube()));
  const ModelFrame& cube = ModelBaseGet(handle)->frames[0];
  for (int i = 0; i < cube.normalCount; i++) {
    const ModelNormal& r = cube.normals[i];
    // A zero dot product with the normal means the tangent lies in the face.
    float dot = r.normal.x * r.tangent.x + r.normal.y * r.tangent.y + r.normal.z * r.tangent.z;
    float len = std::sqrt(r.tangent.x * r.tangent.x + r.tangent.y * r.tangent.y +
                          r.tangent.z * r.tangent.z);
    EXPECT_NEAR(dot, 0.0f, 1e-5) << "face " << i;
    EXPECT_NEAR(len, 1.0f, 1e-5) << "face " << i;
  }
  ModelBaseDelete(handle);
}

TEST_F(Mv1RoundTrip, ListVerticesCarryPositionsWeightsAndBoneNumbers) {
  int handle = ReadModelFile(Mv1Write(FixtureTwoBoneArm()));
  ASSERT_NE(handle, -1);
  const ModelBase& base = *ModelBaseGet(handle);
  const TriangleList& rigid = base.triangleLists[0];
  // List 0 is rigid. Positions carry w = 1 and normals w = 0, so a 4×4 transform moves positions
  // but not normals.
  const auto* r = static_cast<const ListVertexRigid*>(rigid.vertexData);
  EXPECT_EQ(r[1].position[0], 1.0f);
  EXPECT_EQ(r[1].position[3], 1.0f);
  EXPECT_EQ(r[1].normal[3], 0.0f);
  // Four bones, bones {0, 1}: ring 1 vertex 4 is (0, 0.5), (1, 0.5).
  const auto* four = static_cast<const ListVertexBones4*>(base.triangleLists[1].vertexData);
  EXPECT_EQ(four[4].position[0], 4.0f);
  EXPECT_NEAR(four[4].weights[0], 0.5f, 1e-4);
  EXPECT_NEAR(four[4].weights[1], 0.5f, 1e-4);
  EXPECT_EQ(four[4].bones[0], 0);
  EXPECT_EQ(four[4].bones[1], 1);
  EXPECT_EQ(four[0].weights[0], 1.0f);
  EXPECT_EQ(four[0].weights[1], 0.0f);
  // Eight bones, bones {1, 0}: the numbers are positions in the list's bones.
  const auto* eight = static_cast<const ListVertexBones8*>(base.triangleLists[2].vertexData);
  EXPECT_EQ(eight[0].bones0[0], 1);
  EXPECT_EQ(eight[0].bones0[1], 0);
  EXPECT_EQ(eight[4].position[0], 8.0f);
  EXPECT_EQ(eight[4].bones0[0], 0);
  // Free bones: (bone-use number, weight) pairs, -1 after the last.
  const TriangleList& loose = base.triangleLists[3];
  // Free-bone vertices are reached by byte stride. The (bone, weight) pairs start right after the
  // ListVertexFreeHead of vertex 4.
  const auto* v = reinterpret_cast<const uint8_t*>(loose.vertexData) + 4 * loose.vertexStride;
  const auto* pairs = reinterpret_cast<const ModelWeight*>(v + sizeof(ListVertexFreeHead));
  EXPECT_EQ(pairs[0].bone, 0);
  EXPECT_EQ(pairs[1].bone, 1);
  EXPECT_EQ(pairs[2].bone, -1);
  ModelBaseDelete(handle);
}

TEST_F(Mv1RoundTrip, AModelWithoutAnimationShapeOrPhysicsHasNoneOfThem) {
  Mv1ModelDesc model = FixtureTwoBoneArm();
  int handle = ReadModelFile(Mv1Write(model));
  ASSERT_NE(handle, -1);
  const ModelBase& base = *ModelBaseGet(handle);
  // One sum checks all seven counts at once against zero.
  EXPECT_EQ(base.animSetCount + base.animCount + base.keySetCount + base.shapeFrameCount +
                base.shapeMeshCount + base.physicsBodyCount + base.physicsJointCount,
            0);
  EXPECT_EQ(base.animTable, nullptr);
  EXPECT_EQ(base.keyData, nullptr);
  EXPECT_EQ(base.physicsBodies, nullptr);
  ModelBaseDelete(handle);
}

// The packed file is the four-byte signature "MV11" followed by an LZ stream. The stream decodes
// to the image without its first four bytes.
TEST_F(Mv1RoundTrip, TheDecodedBodyIsTheWriterImage) {
  // The packed file unpacks to exactly the body the writer laid out.
  Mv1Layout layout;
  std::string error;
  std::string image = Mv1WriteImage(FixtureArmAnimated(), {}, &layout, &error);
  std::string file = Mv1PackImage(image);
  ASSERT_EQ(file.substr(0, 4), "MV11");
  std::vector<uint8_t> body(image.size() - 4);
  // LzDecode returns the number of bytes it produced. Anything but the full body size fails before
  // the byte comparison.
  ASSERT_EQ(LzDecode(reinterpret_cast<const uint8_t*>(file.data()) + 4, file.size() - 4,
                     body.data(), body.size()),
            int64_t(body.size()));
  EXPECT_EQ(std::memcmp(body.data(), image.data() + 4, body.size()), 0);
}

}  // namespace

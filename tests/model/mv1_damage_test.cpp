// Damaged model files: every check of the reader refuses its own damage,
// and nothing of the refused file stays allocated.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "model/model_base.h"
#include "model/mv1_format.h"
#include "model/mv1_reader.h"
#include "model/mv1_writer.h"
#include "tests/model/model_expect.h"
#include "tests/model/model_fixtures.h"
#include "tests/model/model_test_env.h"

namespace {

using namespace mv1;

// The four bytes are copied in host byte order. Taking the address through s.at(at + 3) makes
// std::string::at throw std::out_of_range when the word would run past the image's end, so a
// damage aimed outside the image fails loudly rather than writing past the buffer.
uint32_t Get32(const std::string& s, uint32_t at) {
  uint32_t v;
  std::memcpy(&v, &s.at(at + 3) - 3, 4);
  return v;
}
// Put32, Put16 and PutF guard the last byte through s.at in the same way before copying.
void Put32(std::string& s, uint32_t at, uint32_t v) { std::memcpy(&s.at(at + 3) - 3, &v, 4); }
void Put16(std::string& s, uint32_t at, uint16_t v) { std::memcpy(&s.at(at + 1) - 1, &v, 2); }
void PutF(std::string& s, uint32_t at, float v) { std::memcpy(&s.at(at + 3) - 3, &v, 4); }
// The sum wraps as uint32_t, so Add32(s, at, -1) lowers the word by one.
void Add32(std::string& s, uint32_t at, int32_t d) { Put32(s, at, Get32(s, at) + d); }

using Change = std::function<void(std::string& image, const Mv1Layout& L)>;

// One damage: the fixture to write, a change made to the written body using the offsets of its
// records, and the exact error text the reader must report.
struct Damage {
  const char* name;
  Mv1ModelDesc (*fixture)();
  Change change;
  const char* check;  // what ModelFileReadLastError names
};

// Plain functions so each fixture fits the function pointer in Damage.
Mv1ModelDesc Cube() { return FixtureTexturedCube(); }
Mv1ModelDesc Arm() { return FixtureTwoBoneArm(); }
Mv1ModelDesc Animated() { return FixtureArmAnimated(); }
Mv1ModelDesc Shaped() { return FixtureShapedCube(); }

const std::vector<Damage>& Damages() {
  // Built once on first use. header:: constants and the record offsets in L are byte offsets into
  // the unpacked body; each change is made so that one check trips, which the exact error text
  // proves, and where a total depends on the changed word the matching header total is changed
  // with it.
  static const std::vector<Damage> kDamages = {
      // Chains and index words.
      {"frame count one too many", Arm, [](auto& s, auto&) { Add32(s, header::kFrameCount, 1); }, "chain shorter than its count"},
      {"frame count one too few", Arm, [](auto& s, auto&) { Add32(s, header::kFrameCount, -1); }, "chain longer than its count"},
      {"frame chain loops back", Arm, [](auto& s, auto& L) { Put32(s, L.frames[1] + kNext, L.frames[0]); }, "index word not its place"},
      {"mesh index word", Cube, [](auto& s, auto& L) { Put32(s, L.meshes[0] + mesh::kIndex, 7); }, "index word not its place"},
      {"first frame outside", Cube, [](auto& s, auto&) { Put32(s, header::kFirstFrame, 0x7FFFFFF0); }, "record outside the body"},
      {"material count beyond the body", Cube, [](auto& s, auto&) { Put32(s, header::kMaterialCount, 0xFFFFFF); }, "count larger than the body"},
      {"skin bones not in place", Arm, [](auto& s, auto& L) { Put32(s, L.skinBones[0] + kNext, 0); }, "skin bones not chained in place"},
      {"key set stride", Animated, [](auto& s, auto&) { Put32(s, header::kKeySetStride, 24); }, "key set stride"},
      {"anim stride shorter than an anim", Animated, [](auto& s, auto&) { Put32(s, header::kAnimStride, 20); }, "stride shorter than its record"},
      // Header totals against the records.
      {"position bytes", Arm, [](auto& s, auto&) { Add32(s, header::kPositionBytes, 12); }, "header total differs from the records"},
      {"normal count", Arm, [](auto& s, auto&) { Add32(s, header::kNormalCount, -1); }, "header total differs from the records"},
      {"mesh vertex bytes", Cube, [](auto& s, auto&) { Add32(s, header::kMeshVertexBytes, 4); }, "header total differs from the records"},
      {"triangle count", Cube, [](auto& s, auto&) { Add32(s, header::kTriangleCount, 1); }, "header total differs from the records"},
      {"list vertex count", Cube, [](auto& s, auto&) { Add32(s, header::kListVertexCount, 1); }, "header total differs from the records"},
      {"index count", Cube, [](auto& s, auto&) { Add32(s, header::kTriangleIndexCount, 3); }, "header total differs from the records"},
      {"rigid list vertices", Cube, [](auto& s, auto&) { Add32(s, header::kListVertices32, 1); }, "header total differs from the records"},
      {"free-bones list bytes", Arm, [](auto& s, auto&) { Add32(s, header::kListVertexBytesFree, 16); }, "header total differs from the records"},
      {"key data bytes", Animated, [](auto& s, auto&) { Add32(s, header::kKeyDataSize, 4); }, "header total differs from the records"},
      {"key data not in floats", Animated, [](auto& s, auto&) { Add32(s, header::kKeyDataSize, 2); }, "key data size"},
      {"shape vertex total", Animated, [](auto& s, auto& L) { Add32(s, L.shapeSection + shape_section::kVertexTotal, 1); }, "header total differs from the records"},
      {"shape mesh vertex total", Animated, [](auto& s, auto& L) { Add32(s, L.shapeSection + shape_section::kMeshVertexTotal, 1); }, "shape totals differ from the meshes with shapes"},
      {"shape list vertex total", Animated, [](auto& s, auto& L) { Add32(s, L.shapeSection + shape_section::kListVertices48, 1); }, "shape totals differ from the meshes with shapes"},
      {"blocks beyond the body", Cube, [](auto& s, auto&) { Put32(s, header::kListVertices64, 0x1000000); }, "totals larger than the body can hold"},
      {"name table past the body", Cube, [](auto& s, auto&) { Put32(s, header::kNameTableSize, static_cast<uint32_t>(s.size())); }, "table outside the body"},
      // Names.
      {"frame name past the table", Cube, [](auto& s, auto& L) { Put32(s, L.frames[1] + frame::kName, Get32(s, header::kNameTableSize)); }, "name outside the name table"},
      {"name table unterminated", Cube, [](auto& s, auto& L) { s[L.nameTable + Get32(s, header::kNameTableSize) - 1] = 'x'; }, "name outside the name table"},
      {"texture path past the table", Cube, [](auto& s, auto& L) { Put32(s, L.textures[0] + texture::kAlphaPath, 0xFFFF); }, "name outside the name table"},
      // The frame tree.
      {"parent after its child", Arm, [](auto& s, auto& L) { Put32(s, L.frames[1] + frame::kParent, L.frames[2]); }, "frame parent after its child"},
      {"frame its own parent", Arm, [](auto& s, auto& L) { Put32(s, L.frames[0] + frame::kParent, L.frames[0]); }, "frame parent after its child"},
      {"sibling link", Cube, [](auto& s, auto& L) { Put32(s, L.frames[0] + frame::kNextSibling, 0); }, "frame links disagree with the parents"},
      {"child link", Arm, [](auto& s, auto& L) { Put32(s, L.frames[0] + frame::kLastChild, L.frames[1]); }, "frame links disagree with the parents"},
      {"top frame count", Cube, [](auto& s, auto&) { Put32(s, header::kTopFrameCount, 1); }, "top frames disagree with the parents"},
      {"frame link to a mesh", Cube, [](auto& s, auto& L) { Put32(s, L.frames[1] + frame::kPrevSibling, L.meshes[0]); }, "frame link"},
      {"rotation order", Cube, [](auto& s, auto& L) { Put32(s, L.frames[0] + frame::kRotationOrder, 6); }, "rotation order"},
      // Owners' runs.
      {"frame claims another frame's mesh", Cube, [](auto& s, auto& L) {
         // Both words change: the count makes frame 1's run non-empty and the first-mesh word
         // points that run at the mesh frame 0 already owns.
         Put32(s, L.frames[1] + frame::kMeshCount, 1);
         Put32(s, L.frames[1] + frame::kFirstMesh, L.meshes[0]);
       }, "frame mesh run holds another frame's mesh"},
      {"mesh owned by no frame", Cube, [](auto& s, auto& L) { Put32(s, L.frames[0] + frame::kMeshCount, 0); }, "meshes outside every frame's run"},
      {"frame mesh run past the meshes", Cube, [](auto& s, auto& L) { Put32(s, L.frames[0] + frame::kMeshCount, 2); }, "frame mesh run"},
      {"mesh claims another mesh's list", Arm, [](auto& s, auto& L) {
         // Mesh 1's list run is pointed at mesh 0's first list, so that list is claimed by two
         // meshes.
         Put32(s, L.meshes[1] + mesh::kTriangleListCount, 4);
         Put32(s, L.meshes[1] + mesh::kFirstTriangleList, L.lists[0]);
       }, "mesh list run holds another mesh's list"},
      {"list owned by no mesh", Arm, [](auto& s, auto& L) {
         // The last list is dropped from mesh 1's run, and its 16 triangles come off both the
         // mesh's and the header's counts, so the totals still agree and only the ownership check
         // can fire.
         Add32(s, L.meshes[1] + mesh::kTriangleListCount, -1);
         Add32(s, L.meshes[1] + mesh::kTriangleCount, -16);
         Add32(s, header::kTriangleCount, -16);
       }, "lists outside every mesh's run"},
      {"shape mesh on another frame's mesh", Animated, [](auto& s, auto& L) {
         // Mesh 0 is marked as having a shape and the first shape mesh is moved onto it; the two
         // vertex-data writes keep the shape's vertex numbers valid so that the reader gets as far
         // as the frame check.
         s[L.meshes[0] + mesh::kHasShape] = 1;
         Put32(s, L.shapeMeshes[0] + shape_mesh::kMesh, L.meshes[0]);
         Put32(s, L.shapeVertexData[0], 0);
         Put32(s, L.shapeVertexData[0] + 32, 24);
       }, "shape mesh of another frame"},
      {"mesh triangle count", Cube, [](auto& s, auto& L) {
         // The mesh's triangle count and the header total rise together, so the totals still agree
         // and the mesh's own count no longer matches its lists.
         Add32(s, L.meshes[0] + mesh::kTriangleCount, 1);
         Add32(s, header::kTriangleCount, 1);
       }, "mesh triangle count"},
      {"anim set claims another set's anim", Animated, [](auto& s, auto& L) { Add32(s, L.animSets[0] + anim_set::kAnimCount, 1); }, "anim set run holds another set's anim"},
      {"anim outside its set's run", Animated, [](auto& s, auto& L) { Put32(s, L.anims[0] + anim::kAnimSet, L.animSets[1]); }, "anim outside its set's run"},
      {"frame skin bone run", Arm, [](auto& s, auto& L) { Put32(s, L.frames[1] + frame::kSkinBoneCount, 3); }, "frame skin bone run"},
      {"frame bone-use run", Arm, [](auto& s, auto& L) { Put32(s, L.frames[3] + frame::kBoneUseCount, 3); }, "frame bone-use run"},
      {"bone-use entry inside a skin bone", Arm, [](auto& s, auto& L) { Put32(s, L.boneUseList, L.skinBones[0] + 4); }, "bone-use entry not a skin bone"},
      {"skin bone frame references", Arm, [](auto& s, auto& L) { Put32(s, L.skinBones[0] + skin_bone::kFrameRefCount, 9); }, "skin bone frame-reference run"},
      {"frame shape run", Animated, [](auto& s, auto& L) { Put32(s, L.frameShapeRefs[3], 2); }, "frame shape run"},
      {"anim key set run", Animated, [](auto& s, auto& L) { Put32(s, L.anims[0] + anim::kKeySetCount, 99); }, "anim key set run"},
      // Change bits.
      {"frame draw word", Cube, [](auto& s, auto& L) { Put32(s, L.frames[0] + frame::kDrawWord, 99); }, "change-bit word outside the area"},
      {"frame masks past the template", Cube, [](auto& s, auto& L) { Add32(s, L.frames[1] + frame::kDrawMasks, 1000); }, "change-bit masks outside the template"},
      {"frame masks before the template", Cube, [](auto& s, auto& L) { Put32(s, L.frames[1] + frame::kMatrixMasks, 8); }, "change-bit masks outside the template"},
      {"frame masks past the area", Arm, [](auto& s, auto& L) { Put32(s, L.frames[0] + frame::kMatrixWordCount, 2); }, "change-bit masks outside the template"},
      {"mesh draw word", Cube, [](auto& s, auto& L) { Put32(s, L.meshes[0] + mesh::kDrawWord, 99); }, "change-bit word outside the area"},
      // References and numbers.
      {"mesh without frame", Cube, [](auto& s, auto& L) { Put32(s, L.meshes[0] + mesh::kFrame, 0); }, "mesh frame"},
      {"mesh material is a frame", Cube, [](auto& s, auto& L) { Put32(s, L.meshes[0] + mesh::kMaterial, L.frames[0]); }, "mesh material"},
      {"list mesh", Cube, [](auto& s, auto& L) { Put32(s, L.lists[0] + triangle_list::kMesh, L.lists[0]); }, "list mesh"},
      {"frame light is a mesh", Cube, [](auto& s, auto& L) { Put32(s, L.frames[1] + frame::kLight, L.meshes[0]); }, "frame light"},
      {"UV sets", Cube, [](auto& s, auto& L) { s[L.meshes[0] + mesh::kUvSetCount] = 9; }, "UV sets"},
      {"UV components", Cube, [](auto& s, auto& L) { s[L.meshes[0] + mesh::kUvComponents] = 1; }, "UV sets"},
      {"vertex position number", Cube, [](auto& s, auto& L) { s[L.meshVertexData[0] + 8] = 8; }, "mesh vertex position outside its frame"},
      {"vertex normal number", Cube, [](auto& s, auto& L) { s[L.meshVertexData[0] + 8 + 24] = 6; }, "mesh vertex normal outside its frame"},
      {"list vertex number", Cube, [](auto& s, auto& L) { s[L.listData[0]] = 24; }, "list vertex outside its mesh"},
      {"triangle index", Cube, [](auto& s, auto& L) { s[L.listData[0] + 24] = 24; }, "triangle index outside its list"},
      {"index count not in threes", Cube, [](auto& s, auto& L) { Put16(s, L.lists[0] + triangle_list::kIndexCount, 35); }, "list index count not a multiple of 3"},
      {"list kind", Cube, [](auto& s, auto& L) { Put16(s, L.lists[0] + triangle_list::kKind, 4); }, "list kind"},
      {"list number size", Cube, [](auto& s, auto& L) { Put16(s, L.lists[0] + triangle_list::kFlags, 3); }, "list number sizes"},
      {"list bone", Arm, [](auto& s, auto& L) { Put16(s, L.listData[1] + 2, 2); }, "list bone outside its frame's bones"},
      {"list without bones", Arm, [](auto& s, auto& L) { Put16(s, L.listData[1], 0); }, "list bone count"},
      {"list with 55 bones", Arm, [](auto& s, auto& L) { Put16(s, L.listData[2], 55); }, "list bone count"},
      {"free-bones list without bones", Arm, [](auto& s, auto& L) { Put16(s, L.listData[3], 0); }, "list bones per vertex"},
      {"weight bone", Arm, [](auto& s, auto& L) { Put16(s, L.frameVertexData[3] + 12 * 12, 2); }, "weight bone outside its frame's bones"},
      {"layer texture", Cube, [](auto& s, auto& L) { Put32(s, L.materials[0] + material::kDiffuseLayers + 4, 2); }, "layer texture outside the textures"},
      {"nine layers", Cube, [](auto& s, auto& L) { Put32(s, L.materials[0] + material::kNormalLayers, 9); }, "more than 8 material layers"},
      {"ramp texture", Cube, [](auto& s, auto& L) { Put32(s, L.shadings[0] + 4, 2); }, "ramp texture outside the textures"},
      {"shading record outside", Cube, [](auto& s, auto& L) { Put32(s, L.materials[0] + material::kShading, static_cast<uint32_t>(s.size()) - 8); }, "record outside the body"},
      {"vertex data past the body", Arm, [](auto& s, auto& L) { Put32(s, L.frames[3] + frame::kVertexData, static_cast<uint32_t>(s.size()) - 8); }, "vertex data outside the body"},
      {"list data past the body", Cube, [](auto& s, auto& L) { Put32(s, L.lists[0] + triangle_list::kData, static_cast<uint32_t>(s.size()) - 1); }, "list data outside the body"},
      {"physics body frame", Cube, [](auto& s, auto& L) { Put32(s, L.bodies[0] + physics::kBodyFrame, 0); }, "physics body frame"},
      {"joint body is a frame", Cube, [](auto& s, auto& L) { Put32(s, L.joints[0] + physics::kJointBodies + 4, L.frames[0]); }, "joint body"},
      // Keys and animation targets.
      {"key time step zero", Animated, [](auto& s, auto& L) { PutF(s, L.keyData[1] + 6, 0.0f); }, "key time step"},
      {"key time step not a number", Animated, [](auto& s, auto& L) { PutF(s, L.keyData[1] + 6, std::numeric_limits<float>::quiet_NaN()); }, "key time step"},
      {"key times going back", Animated, [](auto& s, auto& L) { PutF(s, L.keyData[0] + 9, 5.0f); }, "key times"},
      {"key time infinite", Animated, [](auto& s, auto& L) { PutF(s, L.keyData[0] + 13, std::numeric_limits<float>::infinity()); }, "key times"},
      {"no keys", Animated, [](auto& s, auto& L) { s[L.keyData[0]] = 0; }, "key count"},
      {"packed offset exponent", Animated, [](auto& s, auto& L) { s[L.keyData[3] + 8] = 0x10; }, "packed offset exponent"},
      {"quaternion packed as angles", Animated, [](auto& s, auto& L) { s[L.keySets[3] + key_set::kValueFlags] = 3; }, "quaternion keys packed as angles"},
      {"key data past the body", Animated, [](auto& s, auto& L) { Put32(s, L.keySets[2] + key_set::kData, static_cast<uint32_t>(s.size()) - 2); }, "key data outside the body"},
      {"anim frame", Animated, [](auto& s, auto& L) { Put32(s, L.anims[0] + anim::kFrameIndex, 4); }, "anim frame outside the frames"},
      {"anim without set", Animated, [](auto& s, auto& L) { Put32(s, L.anims[0] + anim::kAnimSet, 0); }, "anim's set"},
      {"anim total time", Animated, [](auto& s, auto& L) { PutF(s, L.animSets[0] + anim_set::kTotalTime, -1.0f); }, "anim set total time"},
      {"shape key target", Animated, [](auto& s, auto& L) { Put16(s, L.keyData[14], 1); }, "shape key outside its frame's shapes"},
      {"shape vertex between vertices", Animated, [](auto& s, auto& L) { Put32(s, L.shapeVertexData[0], 25); }, "shape vertex outside its mesh"},
      {"shape vertex past the mesh", Shaped, [](auto& s, auto& L) { Put32(s, L.shapeVertexData[1], 24 * 24); }, "shape vertex outside its mesh"},
      {"shape of a mesh without shapes", Animated, [](auto& s, auto& L) { Put32(s, L.shapeMeshes[0] + shape_mesh::kMesh, L.meshes[0]); }, "shape of a mesh without shapes"},
      {"mesh claims shapes it has not", Arm, [](auto& s, auto& L) { s[L.meshes[0] + mesh::kHasShape] = 1; }, "shape totals differ from the meshes with shapes"},
  };
  return kDamages;
}

// TearDown also clears the runtime hooks, so hooks a test sets here do not carry into later tests.
class Mv1Damage : public ModelTest {};

// Each damage gets a freshly written body: the untouched body must read first, proving the fixture
// is sound and that the later failure comes from the change alone.
TEST_F(Mv1Damage, EveryCheckRefusesItsDamage) {
  for (const Damage& d : Damages()) {
    SCOPED_TRACE(d.name);
    Mv1Layout layout;
    std::string error;
    // Mv1WriteImage returns the body before packing and fills the layout with the offset of every
    // record; an empty result means the fixture could not be written.
    std::string image = Mv1WriteImage(d.fixture(), {}, &layout, &error);
    ASSERT_FALSE(image.empty()) << error;
    // The undamaged file reads.
    int handle = ReadModelFile(Mv1PackImage(image));
    ASSERT_NE(handle, -1) << ModelFileReadLastError();
    // The good read's base is deleted so the count is back at zero before the damaged read.
    ModelBaseDelete(handle);
    d.change(image, layout);
    // The damaged read must fail, report its own check's text exactly, and keep no base.
    EXPECT_EQ(ReadModelFile(Mv1PackImage(image)), -1);
    EXPECT_STREQ(ModelFileReadLastError(), d.check);
    EXPECT_EQ(ModelBaseHandleCount(), 0);
  }
}

// Checks made on the packed file before the body is read: the magic, the LZ block and the decoded
// size stored after the magic.
TEST_F(Mv1Damage, TheFileItselfIsChecked) {
  std::string file = Mv1Write(FixtureTexturedCube());
  struct Case {
    const char* name;
    std::function<std::string()> make;
    const char* check;
  };
  const Case cases[] = {
      {"wrong magic", [&] { return "MV12" + file.substr(4); }, "not an MV1 file"},
      {"three bytes", [&] { return file.substr(0, 3); }, "not an MV1 file"},
      {"magic alone", [&] { return file.substr(0, 4); }, "LZ block header"},
      {"block cut short", [&] { return file.substr(0, file.size() - 1); }, "LZ block header"},
      {"decoded size one more",
       [&] {
         std::string f = file;
         // The word after the four-byte magic holds the decoded size; one more than the data
         // really decodes to is reported as a corrupt block.
         Add32(f, 4, 1);
         return f;
       },
       "LZ block corrupt"},
      {"decoded size huge",
       [&] {
         std::string f = file;
         // A size close to 4 GiB is refused as too large, not as a corrupt block.
         Put32(f, 4, 0xFFFFFFF0u);
         return f;
       },
       "body too large"},
      {"body shorter than its header",
       [&] { return Mv1PackImage(std::string("MV11") + std::string(100, '\0')); },
       "body shorter than its header"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadModelFile(c.make()), -1);
    EXPECT_STREQ(ModelFileReadLastError(), c.check);
  }
  // None of the refused files may leave a base behind.
  EXPECT_EQ(ModelBaseHandleCount(), 0);
}

// Exactly MODEL_FRAME_DEPTH_MAX levels still read; one level more is refused with its own error.
TEST_F(Mv1Damage, ATreeDeeperThanTheLimitIsRefused) {
  int handle = ReadModelFile(Mv1Write(FixtureDeepWide(MODEL_FRAME_DEPTH_MAX, 3)));
  EXPECT_NE(handle, -1) << ModelFileReadLastError();
  ModelBaseDelete(handle);
  EXPECT_EQ(ReadModelFile(Mv1Write(FixtureDeepWide(MODEL_FRAME_DEPTH_MAX + 1, 3))), -1);
  EXPECT_STREQ(ModelFileReadLastError(), "frame tree too deep");
}

// The body is cut just after the first byte of every section and record of three fixtures, so each
// record is found incomplete where it starts.
TEST_F(Mv1Damage, ATruncationAtEveryRecordIsRefused) {
  for (Mv1ModelDesc (*fixture)() : {Cube, Animated, Shaped}) {
    Mv1Layout L;
    std::string error;
    std::string image = Mv1WriteImage(fixture(), {}, &L, &error);
    // Whole sections first, then every record the layout lists.
    std::vector<uint32_t> cuts = {L.nameTable, L.drawTemplate, L.matrixTemplate, L.boneUseList,
                                  L.shapeSection};
    for (const std::vector<uint32_t>* records :
         {&L.frames,      &L.frameVertexData, &L.materials,       &L.shadings,  &L.textures,
          &L.lights,      &L.meshes,          &L.meshVertexData,  &L.skinBones, &L.lists,
          &L.listData,    &L.keySets,         &L.keyData,         &L.anims,     &L.animSets,
          &L.shapeFrames, &L.shapeMeshes,     &L.shapeVertexData, &L.bodies,    &L.joints}) {
      cuts.insert(cuts.end(), records->begin(), records->end());
    }
    for (uint32_t cut : cuts) {
      // Zero offsets are skipped, so only real record positions are cut.
      if (cut == 0) continue;
      SCOPED_TRACE(cut);
      // The record's first byte stays; the rest of the body is gone.
      EXPECT_EQ(ReadModelFile(Mv1PackImage(image.substr(0, cut + 1))), -1);
      EXPECT_EQ(ModelBaseHandleCount(), 0);
    }
  }
}

// A texture loader that makes an "image" for each texture and must get
// every one of them back when the base goes.
int g_liveImages = 0;
// Index of the texture whose load is made to fail; -1 lets every texture load.
int g_failAtTexture = -1;
// Gives texture i the made-up image 100 + i, so a test can tell which call set it, and counts each
// image made.
int CountingTextureLoad(ModelBase* base, int index, const char*) {
  if (index == g_failAtTexture) return -1;
  base->textures[index].graph = 100 + index;
  g_liveImages++;
  return 0;
}
// Gives back only textures whose graph is non-negative, so for the count to reach zero a texture
// that failed or was never loaded must still hold a negative graph at release.
void CountingBaseRelease(ModelBase* base) {
  for (int i = 0; i < base->textureCount; i++) {
    if (base->textures[i].graph >= 0) g_liveImages--;
  }
}

// The textured cube has two textures, so a full read makes two images and texture 1 holds 101.
TEST_F(Mv1Damage, AFailedTextureFailsTheReadAndReleasesTheOthers) {
  ModelRuntimeHooks hooks{};
  hooks.textureLoad = CountingTextureLoad;
  hooks.baseRelease = CountingBaseRelease;
  ModelRuntimeHooksSet(&hooks);
  std::string file = Mv1Write(FixtureTexturedCube());
  g_liveImages = 0;
  g_failAtTexture = -1;
  int handle = ReadModelFile(file, "/models");
  ASSERT_NE(handle, -1);
  EXPECT_EQ(g_liveImages, 2);
  EXPECT_EQ(ModelBaseGet(handle)->textures[1].graph, 101);
  ModelBaseDelete(handle);
  EXPECT_EQ(g_liveImages, 0);

  // Texture 0 loads and texture 1 fails: the read must fail with its own error, and the release
  // hook must give back texture 0's image.
  g_failAtTexture = 1;
  EXPECT_EQ(ReadModelFile(file, "/models"), -1);
  EXPECT_STREQ(ModelFileReadLastError(), "texture failed to load");
  EXPECT_EQ(g_liveImages, 0);
  EXPECT_EQ(ModelBaseHandleCount(), 0);
}

}  // namespace

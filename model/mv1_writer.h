// Writes MV1 model files from a plain description: the tests' fixtures and
// the sample data's models. model/mv1_writer_notes.md says what the writer
// chooses where the format leaves a choice (name table, change-bit
// numbering, record order, packing of keys); the reader's tests rely on it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/model_matrix.h"
#include "platform/draw3d.h"
#include "platform/graphics.h"

// --- what a model is made of ---------------------------------------------------

struct Mv1WeightDesc {
  int bone;  // a number in the frame's boneUse
  float weight;
};

struct Mv1FrameDesc {
  std::string name;
  int parent = -1;  // an earlier frame, or -1 for a top frame
  Vec3 translate{0, 0, 0};
  Vec3 scale{1, 1, 1};
  Vec3 rotation{0, 0, 0};
  int rotationOrder = 0;
  std::array<float, 4> quaternion{0, 0, 0, 1};
  uint32_t flags = 1;  // bit 0 visible, bit 1 ignore the parent's matrix
  uint32_t noCulling = 0;
  int light = -1;
  std::vector<Vec3> positions;
  int weightsPerVertex = 0;
  // Per position, at most weightsPerVertex; fewer end the position's list.
  std::vector<std::vector<Mv1WeightDesc>> weights;
  std::vector<Vec3> normals;
  bool normalsFromTriangles = false;
  std::vector<int> boneUse;  // skin bones (numbers in Mv1ModelDesc::skinBones)
};

// Skin bones are listed in the order of their frames.
struct Mv1SkinBoneDesc {
  int frame;  // the frame whose matrix the bone follows
  Matrix4x3 matrix;
  int translateOnly = 0;
  std::vector<std::array<uint32_t, 2>> frameRefs;
};

struct Mv1LayerDesc {
  int texture;
  int blendKind = 0;
};

struct Mv1MaterialDesc {
  std::string name;
  ColorF diffuse{1, 1, 1, 1};
  ColorF ambient{0.5f, 0.5f, 0.5f, 1};
  ColorF specular{0, 0, 0, 1};
  ColorF emissive{0, 0, 0, 1};
  float power = 10.0f;
  std::vector<Mv1LayerDesc> diffuseLayers, specularLayers, normalLayers;
  int blendMode = 1;
  int blendParam = 255;
  bool shading = false;  // writes the extra shading record
  int shadeKind = 0;
  std::array<int32_t, 6> shadeWords{-1, -1, 2, 1, 0, 0};
  ColorF shadeColour{0, 0, 0, 1};
};

struct Mv1TextureDesc {
  std::string name;
  std::string colourPath;  // empty: none
  std::string alphaPath;
  int bumpMap = 0;
  float bumpScale = 1.0f;
  int addressU = 1, addressV = 1, filterMode = 2;
  uint8_t flags = 0;  // bit 0 flip vertically, bit 1 all-zero alpha counts as none
};

struct Mv1LightDesc {
  std::string name;
  std::array<uint32_t, 2> words{0, 0};
  std::array<ColorF, 3> colours{};
  std::array<uint32_t, 7> moreWords{};
};

struct Mv1MeshVertexDesc {
  int position;  // in the mesh's frame
  int normal;
  uint32_t diffuse = 0xFFFFFFFF;
  uint32_t specular = 0;
  bool filterBit = false;  // set: the vertex is left out of the filtered indices
  std::vector<float> uv;   // u, v per UV set
};

struct Mv1TriangleListDesc {
  int kind = 0;               // 0 rigid, 1 up to 4 bones, 2 up to 8, 3 free bones
  std::vector<int> bones;     // kinds 1 and 2: numbers in the frame's boneUse
  int maxBonesPerVertex = 0;  // kind 3
  std::vector<int> vertices;  // mesh vertex numbers
  std::vector<int> indices;   // three list-vertex numbers per triangle
};

// Meshes are listed in the order of their frames.
struct Mv1MeshDesc {
  int frame;
  int material;
  int uvSetCount = 0;
  int uvComponents = 2;
  bool visible = true;
  uint8_t cullMode = 1;
  bool useVertexDiffuse = false, useVertexSpecular = false, vertexAlphaTranslucent = false;
  std::vector<Mv1MeshVertexDesc> vertices;
  std::vector<Mv1TriangleListDesc> lists;
};

enum class Mv1Times {
  Explicit,          // a float per key
  ExplicitPacked,    // u16 per key with an offset and a scale byte
  Uniform,           // start and step as floats
  UniformU16,        // start and step as u16
  UniformZeroStart,  // start 0 (not stored), step as a float
  Single,            // one key at time 0, nothing stored
};
enum class Mv1Values {
  Floats,
  Packed,         // u16 per component with an offset and a scale byte
  AngleSigned,    // u16 over -pi .. pi
  AngleUnsigned,  // u16 over 0 .. 2 pi
};

struct Mv1KeySetDesc {
  int keyType = 5;  // 0, 7 quaternion, 1 vector, 5 scalar
  int target = 0;
  int shapeIndex = 0;         // target 18: the shape's number in its frame's shapes
  std::vector<float> times;   // uniform encodings take the first time and the spacing
  std::vector<float> values;  // 4, 3 or 1 per key
  Mv1Times timeEncoding = Mv1Times::Explicit;
  Mv1Values valueEncoding = Mv1Values::Floats;
  int countBytes = 4;  // 1, 2 or 4
};

struct Mv1AnimDesc {
  int frame;
  std::vector<Mv1KeySetDesc> keySets;
};

struct Mv1AnimSetDesc {
  std::string name;
  float totalTime = 0.0f;
  bool additive = false, matrixBlend = false;
  std::vector<Mv1AnimDesc> anims;
};

struct Mv1ShapeVertexDesc {
  int vertex;  // mesh vertex number
  Vec3 position;
  Vec3 normal{0, 0, 0};
};

struct Mv1ShapeMeshDesc {
  int mesh;  // a mesh of the shape's frame
  std::vector<Mv1ShapeVertexDesc> vertices;
};

// Shapes are listed in the order of their frames; a shape's number is its
// place among its frame's shapes.
struct Mv1ShapeDesc {
  std::string name;
  int frame;
  std::vector<Mv1ShapeMeshDesc> meshes;
};

struct Mv1PhysicsBodyDesc {
  std::string name;
  int frame;
  std::array<uint32_t, 19> words{};
};

struct Mv1PhysicsJointDesc {
  std::string name;
  std::array<int, 2> bodies{0, 0};
  std::array<uint32_t, 24> words{};
};

struct Mv1ModelDesc {
  uint32_t fileFlags = 0;
  std::vector<Mv1FrameDesc> frames;
  std::vector<Mv1SkinBoneDesc> skinBones;
  std::vector<Mv1MaterialDesc> materials;
  std::vector<Mv1TextureDesc> textures;
  std::vector<Mv1LightDesc> lights;
  std::vector<Mv1MeshDesc> meshes;
  std::vector<Mv1AnimSetDesc> animSets;
  std::vector<Mv1ShapeDesc> shapes;
  bool physics = false;
  int physicsMode = 0;
  std::vector<Mv1PhysicsBodyDesc> bodies;
  std::vector<Mv1PhysicsJointDesc> joints;
};

// --- how it is encoded -----------------------------------------------------------

struct Mv1WriteOptions {
  bool packedPositions = false;
  bool wideBones = true;      // weight bone numbers as u16, else bytes
  bool wideWeights = true;    // weights as u16, else bytes
  int normalFormat = 3;       // 1 signed bytes, 2 signed u16, 3 floats
  int meshNumberSize = 0;     // 0 the smallest that fits, else the size code 1 byte, 2 u16, 3 u32
  bool uvU16 = false;         // UVs as u16 (they must lie in 0..1)
  bool sharedColours = true;  // one colour pair when every vertex of a mesh has the same
  bool filterBits = true;     // the per-vertex bit stream
  int listNumberSize = -1;    // -1 the smallest that fits, else 0 byte, 1 u16, 2 u32
  int listIndexSize = -1;     // -1 the smallest that fits, else 0 byte, 1 u16
  uint32_t animStride = 28;
  uint32_t shapeVertexStride = 32;
};

// Where the writer put each record (image offsets), for tests that damage
// a file on purpose.
struct Mv1Layout {
  uint32_t nameTable = 0, drawTemplate = 0, matrixTemplate = 0, boneUseList = 0, boneFrameRefs = 0;
  uint32_t shapeSection = 0, physicsSection = 0;
  std::vector<uint32_t> frames, frameShapeRefs, frameVertexData, materials, shadings, textures,
      lights, meshes, meshVertexData, skinBones, lists, listData, keySets, keyData, anims, animSets,
      shapeFrames, shapeMeshes, shapeVertexData, bodies, joints;
};

// The file image unpacked: "MV11" and the body, so that a record at image
// offset o is at image[o]. Empty, with the reason in error, for a
// description it cannot write (a number out of range, records out of order).
std::string Mv1WriteImage(const Mv1ModelDesc& model, const Mv1WriteOptions& options,
                          Mv1Layout* layout, std::string* error);
// The file of an unpacked image: the magic and one LzBlock of the body.
std::string Mv1PackImage(const std::string& image);
// Both at once; empty on failure.
std::string Mv1Write(const Mv1ModelDesc& model, const Mv1WriteOptions& options = {});

// The packed forms the writer picks for a range of values (so tests know
// the precision): the offset byte (0 or a negative power of ten below the
// minimum) and the smallest scale byte that spans the range in 65535 steps.
void Mv1PackedCodes(float minimum, float maximum, uint8_t* offsetCode, uint8_t* scaleCode);

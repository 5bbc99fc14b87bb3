// The shared data of one model file: ModelBase and the records it owns.
//
// Every array and pool lives in one of the base's two blocks (dataBlock for
// records, names and key data; vertexBlock for vertex-sized pools), laid out
// in advance from the file's totals, so a read makes no allocation per
// record and the pointers below all point into the base itself. Records are
// plain data, zero-filled before they are filled.
//
// Frames come in file order, parents before children; a record's index is
// its position in its array.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/model_anim_data.h"
#include "model/model_handle.h"
#include "model/model_matrix.h"
#include "platform/draw3d.h"
#include "platform/graphics.h"

struct ModelFrame;
struct ModelMesh;
struct ModelMaterial;
struct ModelTexture;
struct ModelLight;
struct SkinBone;
struct TriangleList;
struct VertexBufferSet;

// Where a frame's or mesh's change bits live in an instance's change-bit
// area, and which bits a change of it sets: its own bit in word wordIndex,
// and masks[0 .. wordCount-1] ORed into the words from wordIndex on (the
// element and everything below it). Meshes have no masks.
struct ChangeBitDescriptor {
  int wordIndex;
  const uint32_t* masks;
  int wordCount;
  uint32_t ownMask;
};

// One weight of a frame position: a bone-use number of the frame (-1 ends
// the position's list) and its weight.
struct ModelWeight {
  int32_t bone;
  float weight;
};

// A frame's normal record; tangent and binormal come from MeshTangents.
struct ModelNormal {
  Vec3 normal;
  Vec3 tangent;
  Vec3 binormal;
};
static_assert(sizeof(ModelNormal) == 36, "normal records are 36 bytes");

// A mesh vertex; `uvSetCount` sets of `uvComponents` floats (u, v first)
// follow it, `vertexStride` bytes in all.
struct ModelMeshVertex {
  int32_t position;  // into the frame's positions
  int32_t normal;    // into the frame's normals
  uint32_t diffuse;
  uint32_t specular;
  // 0.0 where the file's per-vertex bit is set (or the file has none), 1.0
  // where it is clear; triangles with every corner at 1.0 make the filtered
  // index list.
  float filter;
};
static_assert(sizeof(ModelMeshVertex) == 20, "mesh vertex heads are 20 bytes");

// One triangle of a mesh, in list order.
struct ModelTriangle {
  int16_t listKind;
  int16_t listNumber;    // the list's number within its mesh
  uint32_t vertices[3];  // mesh vertex numbers
};
static_assert(sizeof(ModelTriangle) == 16, "triangle records are 16 bytes");

struct ModelFrame {
  ModelBase* base;
  const char* name;
  int index;
  ChangeBitDescriptor drawBits;
  ChangeBitDescriptor matrixBits;
  uint32_t matrixBitsExtra[2];  // two more descriptor words, kept
  ModelFrame* parent;
  ModelFrame* firstChild;
  ModelFrame* lastChild;
  ModelFrame* prevSibling;
  ModelFrame* nextSibling;
  Matrix4x3 worldMatrix;
  Matrix4x3 inverseWorldMatrix;
  Matrix4x3 localMatrix;
  int localKind;  // 0 identity, 1 translation only, 2 general
  Vec3 translate;
  Vec3 scale;
  int rotationOrder;    // 0 XYZ, 1 XZY, 2 YZX, 3 YXZ, 4 ZXY, 5 ZYX
  Vec3 rotation;        // radians
  float quaternion[4];  // x, y, z, w
  int ignoreParentMatrix;
  Vec3 boxMax;
  Vec3 boxMin;
  int boxValid;         // set with the boxes at the first build
  uint32_t frameFlags;  // bit 0 visible, bit 1 ignore the parent's matrix
  int noCulling;
  uint32_t keptWords[2];
  int meshCount;
  ModelMesh* firstMesh;
  int skinBoneCount;  // the run of skin bones that follow this frame
  SkinBone* firstSkinBone;
  int boneUseCount;
  SkinBone** boneUse;  // its run of the base's boneUseList
  ModelLight* light;
  int weightsPerVertex;
  uint32_t keptWord;
  int normalsFromTriangles;
  int positionCount;
  int positionStride;  // 12 + 8 x weightsPerVertex
  uint8_t* positions;  // position (3 floats), then weightsPerVertex ModelWeight
  int normalCount;
  ModelNormal* normals;
  int normalsOwned;  // 1: normals is an allocation of its own
  int shapeCount;
  ShapeFrame* shapes;
};

struct ModelMesh {
  ModelFrame* frame;
  ModelMaterial* material;
  ChangeBitDescriptor drawBits;
  int useVertexDiffuse;
  int useVertexSpecular;
  int vertexAlphaTranslucent;
  Vec3 boxMax;
  Vec3 boxMin;
  int triangleListCount;
  TriangleList* firstTriangleList;
  uint8_t visible;
  uint8_t cullMode;
  uint8_t hasShape;
  int uvSetCount;    // 0..8
  int uvComponents;  // floats per UV set, at least 2 when there are sets
  int vertexCount;
  int vertexStride;   // 20 + uvSetCount x uvComponents x 4
  uint8_t* vertices;  // ModelMeshVertex records
  int verticesOwned;
  int triangleCount;
  ModelTriangle* triangles;
};

// A texture layer of a material.
struct MaterialLayer {
  int32_t reserved[2];
  int32_t texture;  // index into the base's textures
  int32_t blendKind;
};

enum : int { MATERIAL_LAYERS_MAX = 8 };

struct ModelMaterial {
  const char* name;
  int shadeKind;  // 1, 2: toon kinds
  ColorF diffuse;
  ColorF ambient;
  ColorF specular;
  ColorF emissive;
  float power;
  int diffuseLayerCount;
  MaterialLayer diffuseLayers[MATERIAL_LAYERS_MAX];
  int specularLayerCount;
  MaterialLayer specularLayers[MATERIAL_LAYERS_MAX];
  int normalLayerCount;
  MaterialLayer normalLayers[MATERIAL_LAYERS_MAX];
  // Diffuse and specular ramp textures (a texture index, or negative for a
  // built-in ramp), diffuse and specular ramp modes, outline width and
  // minimum outline width in pixels (words 4 and 5 hold float bits).
  int32_t shadeWords[6];
  ColorF shadeColour;  // outline colour
  uint32_t keptWords[3];
  int blendMode;   // the kit's draw-blend numbering
  int blendParam;  // 0..255
};

struct ModelTexture {
  int nameOwned;
  const char* name;
  int alphaPathOwned;
  const char* alphaPath;  // null: none
  void* alphaFileImage;   // the file as read, kept to rebuild the image
  int alphaFileSize;
  int colourPathOwned;
  const char* colourPath;  // null: none
  void* colourFileImage;
  int colourFileSize;
  int width;
  int height;
  int semiTransparent;
  int bumpMap;  // the colour image is a height map to turn into a normal map
  float bumpScale;
  int graph;  // image handle, -1 none
  int useBoundGraph;
  int boundGraph;
  int boundSemiTransparent;
  int addressU;
  int addressV;
  int filterMode;
  int flipVertical;
  int zeroAlphaAsOpaque;
};

struct ModelLight {
  const char* name;
  int index;
  uint32_t words[2];
  ColorF colours[3];
  uint32_t moreWords[7];
};

// 8 bytes copied whole from the file; their meaning is not needed.
struct BoneFrameRef {
  uint32_t words[2];
};

struct SkinBone {
  Matrix4x3 matrix;   // the bone's offset matrix
  int translateOnly;  // the matrix has no rotation: only its translation counts
  uint32_t word;
  int frameRefCount;
  BoneFrameRef* frameRefs;
};

enum : int {
  TRIANGLE_LIST_RIGID = 0,
  TRIANGLE_LIST_BONES4 = 1,
  TRIANGLE_LIST_BONES8 = 2,
  TRIANGLE_LIST_FREE_BONES = 3,
  TRIANGLE_LIST_BONES_MAX = 54,
};

// List vertices, built from the frame's positions and normals.
struct ListVertexRigid {  // kind 0, 32 bytes
  float position[4];      // x, y, z, 1
  float normal[4];        // x, y, z, 0
};
struct ListVertexBones4 {  // kind 1, 48 bytes
  float weights[4];
  float position[4];  // x, y, z, 1
  float normal[3];
  uint8_t bones[4];  // numbers in the list's bones
};
// Kind 2, 64 bytes; bone numbers 4-7 take the place of the position's w.
struct ListVertexBones8 {
  float weights[8];
  float normal[3];
  uint8_t bones0[4];
  float position[3];
  uint8_t bones1[4];
};
// Kind 3: position (x, y, z, 1), normal (x, y, z, 0), then maxBonesPerVertex
// of these (bone-use number, -1 after the last), in a stride rounded up to 16.
struct ListVertexFreeHead {
  float position[4];
  float normal[4];
};
static_assert(sizeof(ListVertexRigid) == 32 && sizeof(ListVertexBones4) == 48 &&
                  sizeof(ListVertexBones8) == 64 && sizeof(ListVertexFreeHead) == 32,
              "list vertex layouts");

struct TriangleList {
  ModelMesh* mesh;
  int16_t kind;
  uint16_t vertexStride;
  int vertexCount;
  int maxBonesPerVertex;  // kind 3
  int boneCount;          // kinds 1 and 2
  // Positions in the frame's bone-use run. A list vertex whose bone is not
  // among them gets the number boneCount, so one spare entry (always 0)
  // stays behind the last possible bone.
  int32_t bones[TRIANGLE_LIST_BONES_MAX + 1];
  uint32_t* vertexIndices;  // a mesh vertex number per list vertex
  void* vertexData;         // list vertices, 16-byte aligned
  int indexCount;
  uint16_t* indices;  // three list-vertex numbers per triangle
  uint16_t filteredIndexCount;
  uint16_t* filteredIndices;  // the triangles whose corners all pass the filter
  // Device buffers (the runtime's).
  VertexBufferSet* bufferSet;
  int firstVertex;
  int firstIndex;
  // The draw's processor-side arrays, made on first use, freed with the base.
  void* softwareVertices;
  void* outlineVertices;
};

// The device buffer chain of one bucket (list kind x normal map x UV sets).
struct ModelBufferChain {
  VertexBufferSet* first;
  VertexBufferSet* last;
  int count;
};

enum : int { MODEL_NAME_TEXT_MAX = 260 };

struct ModelBase {
  ModelHandleHeader header;
  void* dataBlock;
  size_t dataBlockSize;
  int instanceCount;
  ModelInstance* firstInstance;
  ModelInstance* lastInstance;
  uint32_t fileFlags;
  const char* fileName;  // without folder and extension
  const char* filePath;  // as passed to the load
  const char* folder;    // absolute, ending in '/'; "" for a memory image
  int refCount;
  int drawBitsSize;
  int matrixBitsSize;
  const uint32_t* drawBitsTemplate;
  const uint32_t* matrixBitsTemplate;
  int frameCount;
  ModelFrame* frames;
  int topFrameCount;
  ModelFrame* firstTopFrame;
  ModelFrame* lastTopFrame;
  int boneUseCount;
  SkinBone** boneUseList;
  int materialCount;
  ModelMaterial* materials;
  int textureCount;
  ModelTexture* textures;
  int texturesAllocated;
  int meshCount;
  ModelMesh* meshes;
  int lightCount;
  ModelLight* lights;
  Vec3 boxMax;
  Vec3 boxMin;
  int boxValid;
  int skinBoneCount;
  SkinBone* skinBones;
  int boneFrameRefCount;
  BoneFrameRef* boneFrameRefs;
  int shapeFrameCount;
  ShapeFrame* shapeFrames;
  int shapeMeshCount;
  ShapeMesh* shapeMeshes;
  int shapeVertexUsed;
  ShapeVertex* shapeVertices;
  int shapeMeshVertexTotal;  // vertices of all meshes with shapes
  int shapeListVertexCount32;
  int shapeListVertexCount48;
  int shapeListVertexCount64;
  int shapeListVertexBytes;
  int physicsBodyCount;
  PhysicsBody* physicsBodies;
  int physicsJointCount;
  PhysicsJoint* physicsJoints;
  int triangleListCount;
  TriangleList* triangleLists;
  uint32_t keptHeaderWords[2];
  // What the read handed out of each pool; equal to the file's totals after a read.
  int usedListVertices32;
  int usedListVertices48;
  int usedListVertices64;
  int usedListVertexBytes;
  int usedPositionBytes;
  int usedNormals;
  int usedMeshVertexBytes;
  int usedTriangles;
  int usedListVertexIndices;
  void* vertexBlock;
  size_t vertexBlockSize;
  ListVertexRigid* listVertexPool32;
  ListVertexBones4* listVertexPool48;
  ListVertexBones8* listVertexPool64;
  uint8_t* listVertexPoolFree;
  uint8_t* positionPool;
  ModelNormal* normalPool;
  uint8_t* meshVertexPool;
  ModelTriangle* trianglePool;
  uint32_t* listVertexIndexPool;
  int physicsMode;
  int listIndexUsed;
  uint16_t* listIndexPool;
  int nameTableSize;
  const char* nameTable;  // Shift-JIS; every name of the model points into it
  int keyDataUsed;
  float* keyData;
  int keySetCount;
  AnimKeySet* keySets;
  int animCount;
  ModelAnim* anims;
  int animSetCount;
  AnimSet* animSets;
  // The anim of (set, frame) at set x frameCount + frame, null where the
  // set does not move the frame.
  ModelAnim** animTable;
  // Device buffers (the runtime's).
  int buffersBuilt;
  int buffersWanted;
  ModelBufferChain bufferChains[3][2][9];
  int bufferSetCount;
  ModelMemoryList memoryList;
};

// --- access to the variable-stride records ----------------------------------

inline Vec3* ModelFramePosition(const ModelFrame& frame, int i) {
  return reinterpret_cast<Vec3*>(frame.positions + static_cast<size_t>(i) * frame.positionStride);
}
inline ModelWeight* ModelFrameWeights(const ModelFrame& frame, int i) {
  return reinterpret_cast<ModelWeight*>(frame.positions +
                                        static_cast<size_t>(i) * frame.positionStride + 12);
}
inline ModelMeshVertex* ModelMeshVertexAt(const ModelMesh& mesh, int i) {
  return reinterpret_cast<ModelMeshVertex*>(mesh.vertices +
                                            static_cast<size_t>(i) * mesh.vertexStride);
}
// UV set s of a mesh vertex (u, v first).
inline float* ModelMeshVertexUv(const ModelMesh& mesh, ModelMeshVertex* vertex, int s) {
  return reinterpret_cast<float*>(vertex + 1) + s * mesh.uvComponents;
}
inline int ModelMeshIndex(const ModelMesh& mesh) {
  return static_cast<int>(&mesh - mesh.frame->base->meshes);
}

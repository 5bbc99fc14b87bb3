// One drawable copy of a ModelBase and its per-frame, per-mesh records.
//
// Game code holds only instance handles. An instance keeps what may differ
// between copies of one model (placement, colour scales, opacity, material
// copies, texture bindings, depth flags, frame overrides, attached
// animations) and the state derived from it (matrices, draw state, morphed
// vertices), recomputed lazily through its change bits. All its arrays live
// in its one dataBlock.
#pragma once

#include <cstdint>

#include "model/model_base.h"

struct InstanceFrame;
struct InstanceMesh;
struct InstanceMaterial;
struct InstanceTriangleList;
struct AnimAttachment;
struct AnimBlendEntry;

// Visibility, colour scales (r, g, b, a) and opacity of an instance, a frame
// or a mesh; combined down the tree into an effective state.
struct ModelDrawState {
  uint8_t visible;
  uint8_t anyScale;  // 1 while a scale differs from 1.0
  float diffuseScale[4];
  float ambientScale[4];
  float specularScale[4];
  float emissiveScale[4];
  float opacity;
};

struct InstanceFrame {
  int instanceHandle;
  ModelInstance* instance;
  int childIndex;  // among its parent's children, or among the top frames
  ModelFrame* baseFrame;
  InstanceFrame* parent;
  InstanceFrame* firstChild;
  InstanceFrame* prevSibling;
  InstanceFrame* nextSibling;
  int childCount;
  InstanceFrame** children;  // in file order
  // Next to each other: posing a copy writes these two alone.
  uint8_t deviceMatrixValid;
  Matrix4x3 worldMatrix;
  Matrix deviceMatrix;  // worldMatrix in the 4 x 4 form, made on demand
  // The frame in its model's space (the local matrices down from its top
  // frame), while a pose to share is worked out.
  Matrix4x3 modelMatrix;
  uint8_t useUserLocalMatrix;
  Matrix4x3 userLocalMatrix;
  int matrixBitsIndex;
  uint32_t* matrixBitsWord;
  InstanceMesh* firstMesh;
  uint8_t shapeChanged;
  int drawBitsIndex;
  uint32_t* drawBitsWord;
  Matrix4x3** boneMatrices;  // its run of the instance's boneUseMatrices
  ModelDrawState drawState;
  ModelDrawState effectiveDrawState;
};

struct InstanceMaterial {
  ModelMaterial* baseMaterial;
  ColorF diffuse;
  ColorF ambient;
  ColorF specular;
  ColorF emissive;
  float power;
  int diffuseLayerCount;
  MaterialLayer diffuseLayers[MATERIAL_LAYERS_MAX];
  int specularLayerCount;
  MaterialLayer specularLayers[MATERIAL_LAYERS_MAX];
  int shadeKind;
  int32_t shadeWords[6];
  ColorF shadeColour;
  uint32_t keptWords[3];
  int blendMode;
  int blendParam;
};

struct InstanceMesh {
  InstanceFrame* frame;
  ModelMesh* baseMesh;
  InstanceMaterial* material;
  int drawBitsIndex;
  uint32_t* drawBitsWord;
  ModelDrawState drawState;
  uint8_t translucentValid;
  uint8_t translucent;
  ModelDrawState effectiveDrawState;
  uint8_t* shapeVertices;  // its run of the instance's shapeVertices (InstanceShapeVertex)
  InstanceTriangleList* firstTriangleList;
  int blendMode;   // -1: the material's
  int blendParam;  // -1: the material's
};

// One vertex of a mesh with shapes as the instance morphs it: the position
// moves with the shape weights, the normal stays the model's.
struct InstanceShapeVertex {
  Vec3 position;
  Vec3 normal;
};
static_assert(sizeof(InstanceShapeVertex) == 24, "shape vertices are 24 bytes");

struct InstanceTexture {
  ModelTexture* baseTexture;
  const char* alphaPath;
  const char* colourPath;
  void* alphaFileImage;
  int alphaFileSize;
  void* colourFileImage;
  int colourFileSize;
  int bumpMap;
  float bumpScale;
  int ownsImage;
  int graph;
  int useBoundGraph;
  int boundGraph;
  int boundWidth;
  int boundHeight;
  int boundSemiTransparent;
  int addressU;
  int addressV;
  int filterMode;
};

struct InstanceTriangleList {
  InstanceMesh* mesh;
  TriangleList* baseList;
  void* vertexData;  // its own list vertices, for meshes with shapes
  int vertexBuffer;  // its own device vertex buffer, for meshes with shapes (0: none)
  // 1 once ModelShapeApply has written new positions into vertexData (and
  // the mesh's shapeVertices); whoever keeps a device copy of the list
  // uploads it again and clears the mark.
  uint8_t verticesChanged;
};

struct InstancePhysicsBody {
  PhysicsBody* body;
  InstanceFrame* frame;
};

struct ModelInstance {
  ModelHandleHeader header;
  void* dataBlock;
  ModelInstance* nextInstance;
  ModelInstance* prevInstance;
  int baseHandle;
  ModelBase* base;
  uint32_t* drawBits;
  uint32_t* matrixBits;
  int drawBitsSize;    // ((frameCount + meshCount + 32) / 32) x 4
  int matrixBitsSize;  // ((frameCount + 32) / 32) x 4
  Vec3 translate;
  int rotationKind;
  Vec3 rotation;
  Vec3 scale;
  Matrix4x3 userWorldMatrix;
  uint8_t useUserWorldMatrix;
  uint8_t matricesValid;
  Matrix4x3 worldMatrix;
  InstanceFrame* frames;
  int topFrameCount;
  InstanceFrame** topFrames;
  Matrix4x3** boneUseMatrices;
  Matrix4x3* skinMatrices;
  uint8_t* shapeVertices;
  uint8_t shapeChanged;
  InstancePhysicsBody* physicsBodies;
  PhysicsJoint** physicsJoints;
  InstanceTriangleList* triangleLists;
  InstanceMesh* meshes;
  InstanceMaterial* materials;
  InstanceTexture* textures;
  int texturesAllocated;
  void* listVertexCopies[4];
  int attachCount;
  int attachCapacity;
  AnimAttachment* attachments;
  AnimBlendEntry* blendEntries;
  uint8_t animEvaluated;
  int userMatrixCount;  // frames with a user local matrix
  // What its materials, blendings and textures are, as a number instances
  // alike in them share (0: as the model made them; -1: one of its own),
  // worked out again at the next draw that asks when lookChanged is set.
  int lookId;
  uint8_t lookChanged;
  ModelDrawState drawState;
  int depthTest;
  int depthWrite;
  int depthFunc;
  int depthBias;
  uint8_t wireframe;
  int anisotropy;
  int physicsMode;
};

// Animation, shape and physics records of a model base, and the decoders of
// the packed numbers their keys may use.
//
// An AnimSet (one animation, found by name) moves frames through ModelAnims,
// one per frame it moves; a ModelAnim's AnimKeySets each drive one value of
// that frame (rotation, scale, translation, a component of one, or a shape
// weight). A ShapeFrame is a morph target of a frame: offsets of vertices of
// some of its meshes. Physics bodies and joints stay with the model and are
// never stepped.
#pragma once

#include <cstdint>

#include "platform/draw3d.h"

struct ModelFrame;
struct ModelMesh;

enum : int {
  ANIM_KEY_QUATERNION = 0,   // 4 floats per key: x, y, z, w
  ANIM_KEY_VECTOR = 1,       // 3 floats
  ANIM_KEY_SCALAR = 5,       // 1 float
  ANIM_KEY_QUATERNION7 = 7,  // a quaternion turning the other way
};

// Floats per key of a key type; 0 for the types that carry no values.
inline int AnimKeyComponents(int keyType) {
  switch (keyType) {
    case ANIM_KEY_QUATERNION:
    case ANIM_KEY_QUATERNION7: return 4;
    case ANIM_KEY_VECTOR: return 3;
    case ANIM_KEY_SCALAR: return 1;
    default: return 0;
  }
}

// Targets of vector and scalar key sets.
enum : int {
  ANIM_TARGET_ROTATION = 0,
  ANIM_TARGET_ROTATION_X = 1,  // .. 3
  ANIM_TARGET_SCALE = 5,
  ANIM_TARGET_SCALE_X = 6,  // .. 8
  ANIM_TARGET_TRANSLATE = 10,
  ANIM_TARGET_TRANSLATE_X = 11,  // .. 13
  ANIM_TARGET_SHAPE = 18,
};

struct AnimKeySet {
  uint8_t keyType;
  uint8_t target;
  uint8_t explicitTimes;  // 1: times[]; 0: timeStart + i x timeStep
  int shapeIndex;         // target 18: the shape's number in its frame's list
  int keyCount;           // at least 1
  float timeStep;         // positive
  float timeStart;
  const float* times;   // keyCount non-decreasing times, when explicitTimes
  const float* values;  // 4, 3 or 1 floats per key; null for other key types
};

struct AnimSet;

struct ModelAnim {
  AnimSet* animSet;
  ModelFrame* frame;
  int frameIndex;
  uint32_t words[2];
  int keySetCount;
  AnimKeySet* firstKeySet;  // its key sets follow one another
};

struct AnimSet {
  const char* name;
  uint32_t reserved[2];
  int index;
  float totalTime;
  int animCount;
  ModelAnim* firstAnim;  // its anims follow one another
  int additive;          // key values are added to the frame's own values
  int matrixBlend;       // evaluated and blended as matrices
};

struct ShapeMesh;

struct ShapeFrame {
  ModelFrame* frame;
  const char* name;
  int index;
  int meshCount;
  ShapeMesh* firstMesh;  // its shape meshes follow one another
};

// One moved vertex of a shape.
struct ShapeVertex {
  // Byte offset of the target vertex in its mesh's per-instance shape
  // vertices (24 bytes a vertex: position, normal).
  uint32_t targetOffset;
  Vec3 position;
  Vec3 normal;
};
static_assert(sizeof(ShapeVertex) == 28, "shape vertices are 28 bytes");

struct ShapeMesh {
  ModelMesh* mesh;
  int vertexCount;
  ShapeVertex* vertices;
  int verticesOwned;
};

struct PhysicsBody {
  int index;
  const char* name;
  ModelFrame* frame;
  uint32_t words[19];
};

struct PhysicsJoint {
  int index;
  const char* name;
  PhysicsBody* bodies[2];
  uint32_t words[24];
};

// The offset byte of packed keys: 0 with bit 7; else 10^e, e = bits 0-4,
// 10^-e with bit 5, negative with bit 6. False for an exponent above 15,
// which no file uses.
bool PackedOffsetDecode(uint8_t code, double* value);
// The scale byte: the low nibble times 10^n for a high nibble n of 0..7,
// times 10^-(n - 8) for 8..15.
double PackedScaleDecode(uint8_t code);

// The model runtime's inner operations: building and releasing instances,
// the matrices of the frame tree, change bits and the combined draw state.
// Game code uses model/model.h; this header is for the runtime's own files
// and its tests.
//
// Derived state is lazy. Setters only mark what they touch in the
// instance's two change-bit areas (and clear matricesValid); matrices are
// recomputed by ModelUpdateMatrices at the next draw or frame query, the
// draw state by ModelDrawStatePropagate before the next draw, each only
// where a bit is set.
#pragma once

#include <cstdint>

#include "model/model_instance.h"

// --- build and release ----------------------------------------------------------

// Builds a fresh instance record on a base: one zero-filled block for every
// per-instance array, the build defaults, links to the base's frames,
// meshes, materials and textures, every change bit set, then the matrices
// and (at a base's first build) the bounding boxes. Adds one reference to
// the base. 0, or -1 for a bad handle, an instance built already, or a
// failed allocation (the record then stays empty; the caller deletes it).
int ModelInstanceBuild(int instanceHandle, int baseHandle);

// The model's bounding box in its default pose, computed once per base (the
// frame and mesh boxes with it); either out pointer may be null.
void ModelBoxCompute(ModelInstance* instance, Vec3* boxMax, Vec3* boxMin);

// Installs the runtime's part of the handle layer (texture images, releasing
// what the runtime made for bases and instances). The load and the build
// call it, so nothing else has to.
void ModelRuntimeHooksInstall();

// --- matrices (model_frame_matrix.cpp) ---------------------------------------------

// Makes the instance's world matrix and every frame and skin matrix current,
// recomputing only the frames whose matrix bit is set (every frame, when
// the pose is one shared between instances); then clears every matrix bit
// and sets matricesValid. Nothing while matricesValid is set. With a pose
// to share a frame's world matrix is the instance's world matrix times its
// model-space matrix, so a pose taken from another instance places it bit
// for bit as its own evaluation would.
void ModelUpdateMatrices(ModelInstance* instance);

// --- poses shared between instances (model_pose_cache.cpp) ---------------------------
//
// The model-space matrices of every frame of a model, kept by the model and
// each slot's animation set, time and rate (compared bit for bit). Only
// poses of the instance's own model's sets without shape weights, and
// without user local matrices, are kept.

enum : int { POSE_CACHE_SLOTS = 4 };
struct PoseCacheKey {
  const ModelBase* base;
  int count;
  struct Slot {
    int slot;
    const AnimSet* set;
    uint32_t time, rate;
  } slots[POSE_CACHE_SLOTS];
};
// The key of the instance's pose; false when its pose is not one to share.
bool PoseCacheKeyOf(const ModelInstance& instance, PoseCacheKey* key);
// The kept model-space matrices (one per frame, in frame order), or null.
const Matrix4x3* PoseCacheFind(const PoseCacheKey& key);
// Keeps the instance's modelMatrix of every frame under the key, from the
// second time a pose of the key is offered.
void PoseCacheKeep(const PoseCacheKey& key, const ModelInstance& instance);
// Forgets every pose: whenever model data goes.
void PoseCacheClear();
void PoseCacheSystemTerm();

// What AnimMatrixCompose is told about its values; the first rotation flag
// set wins (Euler, then quaternion, then unit quaternion).
enum : int {
  ANIM_COMPOSE_TRANSLATE = 0x01,
  ANIM_COMPOSE_SCALE = 0x02,
  ANIM_COMPOSE_EULER = 0x04,
  ANIM_COMPOSE_QUATERNION = 0x08,       // product form: turns as key type 0 does
  ANIM_COMPOSE_MATRIX = 0x10,           // the values are a whole matrix (not composed here)
  ANIM_COMPOSE_UNIT_QUATERNION = 0x20,  // closed form: the opposite sense
};

// A local matrix T o R o S from animated values: scale first, then the
// rotation, then the translation. Euler angles use the rotation order (0 XYZ
// .. 5 ZYX, the first named axis turned first) and the sine table, so they
// are quantised to 65536 steps a turn. The quaternion is (x, y, z, w).
void AnimMatrixCompose(Matrix4x3* out, int flags, Vec3 translate, Vec3 scale, int order,
                       Vec3 angles, const float quaternion[4]);

// The rotation block (rows 0..2, columns 0..2) of an Euler order from the
// sine and cosine of each axis (x, y, z), the first named axis turned first;
// the translation column is left alone. Orders outside 0..5 turn as order 0.
void AnimEulerBlock(Matrix4x3* out, int order, const float sines[3], const float cosines[3]);

// The sine-table index of an angle: the nearest integer to angle x 65536 /
// 2 pi, modulo 65536 (negative angles wrap); exact for angles up to about
// 400 radians either way. Sine = table[i], cosine = table[(i + 16384) & 0xFFFF].
int ModelSineIndex(float angle);

// --- change bits and draw state (model_draw_state.cpp) -----------------------------

// Where one element's bits live in one instance's area.
struct ChangeBitHandle {
  uint32_t* word;  // the word holding the element's own bit
  const ChangeBitDescriptor* descriptor;
};
inline ChangeBitHandle FrameMatrixBits(const InstanceFrame& f) {
  return ChangeBitHandle{f.matrixBitsWord, &f.baseFrame->matrixBits};
}
inline ChangeBitHandle FrameDrawBits(const InstanceFrame& f) {
  return ChangeBitHandle{f.drawBitsWord, &f.baseFrame->drawBits};
}
inline ChangeBitHandle MeshDrawBits(const InstanceMesh& m) {
  return ChangeBitHandle{m.drawBitsWord, &m.baseMesh->drawBits};
}
// The instance's own bit: bit 0 of the area's first word.
inline bool InstanceBitIsSet(const uint32_t* area) { return (area[0] & 1u) != 0; }

bool ChangeBitIsSet(const ChangeBitHandle& bits);
// Sets the element's bits and those of everything below it; nothing when
// its own bit is set already (everything below is then taken as set too).
void ChangeBitsSet(const ChangeBitHandle& bits);
// Clears the element's bits and those of everything below it.
void ChangeBitsClear(const ChangeBitHandle& bits);

// Colour-scale and opacity setters of a draw state. The new values are
// compared bit for bit with the stored ones (0.0 and -0.0 differ): 1 when
// they changed (and then the handle's bits are set, when one is given), 0
// when they were equal. anyScale follows the colour scales: 0 only while all
// four scales are exactly 1.0.
int DrawStateSetDiffuseScale(ModelDrawState* state, const ChangeBitHandle* bits, ColorF scale);
int DrawStateSetAmbientScale(ModelDrawState* state, const ChangeBitHandle* bits, ColorF scale);
int DrawStateSetEmissiveScale(ModelDrawState* state, const ChangeBitHandle* bits, ColorF scale);
int DrawStateSetOpacity(ModelDrawState* state, const ChangeBitHandle* bits, float opacity);

// Brings the effective draw state of the frame (or of the mesh's frame) and
// of everything dirty at or above it up to date: visibility, colour scales
// and opacity combined from the instance down to every frame and mesh; each
// mesh reached is judged again for translucency. With a clean frame and a
// dirty mesh only that mesh is updated. Either argument may be null, not both.
void ModelDrawStatePropagate(InstanceFrame* frame, InstanceMesh* mesh);

// --- animation (model_anim_attach.cpp, model_anim_eval.cpp; model/model_anim.h) ----

// Evaluates every attachment whose time changed, then sets animEvaluated.
// ModelUpdateMatrices calls it first while animEvaluated is clear.
void ModelAnimEvaluateAll(ModelInstance* instance);
// The frame's local matrix from the attachments that drive it: false when
// none drives it with a rate other than 0 (the caller then keeps the frame's
// own local matrix). componentBlend allows the blend of separate values that
// ModelFrameLocalMatrix reports; the matrices the draw uses never take it.
bool AnimFrameLocalMatrix(ModelInstance* instance, InstanceFrame* frame, bool componentBlend,
                          Matrix4x3* out);
// Detaches every attachment and frees the attachment block; the instance's
// release calls it before the instance leaves its base.
void ModelAnimReleaseAll(ModelInstance* instance);

// --- shapes (model_shape.cpp) ----------------------------------------------------

// Morphs the vertices of every mesh with shapes whose frame's weights moved
// since the last call (instance and frame shapeChanged), from the model's
// own positions plus each shape's offsets times its weight summed over the
// attachments by their rates; weights below 1e-7 count as 0. Only positions
// move: normals stay the model's. The morphed positions go into the mesh's
// shapeVertices and the list copies' vertexData, and each list rewritten is
// marked verticesChanged for the draw to upload. Nothing while the
// instance's shapeChanged is clear. The draw calls it after the matrices
// (whose recomputation evaluates the weights). 0, or -1 for a bad handle.
int ModelShapeApply(int handle);

// --- the draw (model_draw.cpp; device buffers: model/model_device_buffers.h) ---

// Frees what the draw keeps for the whole module (its mesh list and the
// batched draws' groups, dropping what they hold).
void ModelDrawSystemTerm();
// The batched draws' part of it (model_batch.cpp).
void ModelBatchSystemTerm();

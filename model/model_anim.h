// Animations attached to an instance: the attachment records, the work
// record of one attached animation, and the inner operations behind the
// interface of model/model.h (attach, time, blend) and behind the
// recomputation of matrices (evaluation, the animated local matrix).
//
// An instance plays an AnimSet through a numbered slot. The slot's work
// record holds, for every ModelAnim of the set, the cursor of each key set
// (the key at or before the slot's time, found when the time is set) and
// the values the evaluation computes for the frame the ModelAnim drives.
// Each frame of the instance has one blend entry per slot: whether the slot
// drives it, with which rate, and through which values. Several slots may
// drive one frame; their values are blended by the rates.
//
// The entry points the rest of the runtime calls (ModelAnimEvaluateAll,
// AnimFrameLocalMatrix, ModelAnimReleaseAll) are in model/model_runtime.h.
//
// Everything is lazy: attaching and setting a time only mark the slot as
// stale; the keys are interpolated at the next recomputation of the
// instance's matrices (ModelUpdateMatrices), which also sets the matrix
// change bits of every frame an evaluation drives.
#pragma once

#include <cstdint>

#include "model/model_instance.h"

struct AnimKeyCursor {
  const AnimKeySet* keySet;
  // Shape-weight key sets: the driven shape's number in the driven frame's
  // list, -1 when it has none (the weight is then computed but kept nowhere).
  int shapeIndex;
  float lastValue;  // the last evaluated value of a shape-weight key set
  int keyIndex;     // the key at or before the time (the first of the pair)
};

// The values one ModelAnim of an attached set gives its frame.
struct AnimFrameValues {
  const ModelAnim* anim;
  // The instance frame driven; null when no frame of the instance was paired
  // with the animated frame (the values are then computed but drive nothing).
  InstanceFrame* frame;
  int flags;  // ANIM_COMPOSE_* bits describing the values below
  Vec3 scale;
  Vec3 translate;
  Vec3 rotation;        // Euler angles, radians
  float quaternion[4];  // x, y, z, w
  Matrix4x3 matrix;     // the whole local matrix, with ANIM_COMPOSE_MATRIX
  // One weight per shape of the animated frame in the model the set comes
  // from; a frame of another model may have more shapes than that, and the
  // weights past the run count as 0.
  float* shapeWeights;
  int shapeWeightCount;
  Matrix4x3 composedMatrix;  // scratch of the matrix blend
  AnimKeyCursor* cursors;    // one per key set of the anim, in its order
};

// One allocation: this header, the AnimFrameValues of every ModelAnim of the
// set in the set's order, then per ModelAnim its cursors and its weights.
struct AnimAttachWork {
  const AnimSet* animSet;
  uint8_t evaluated;  // the values are those of `time`
  float time;         // within [0, animSet->totalTime]
  AnimFrameValues* frameValues;
  // The base of another model the set comes from, which the attachment
  // holds a reference on so that its keys outlive the model's last
  // instance; -1 for the instance's own model.
  int sourceBaseHandle;
  uint8_t movesShapes;  // a ModelAnim of the set has shape weights
};

struct AnimAttachment {
  uint8_t used;
  AnimAttachWork* work;  // null while the slot is free
};

// The entry of frame f and slot s is blendEntries[f x attachCapacity + s].
struct AnimBlendEntry {
  uint8_t used;  // the slot drives the frame
  float rate;    // 1.0 when attached; kept while the slot is free
  AnimFrameValues* frameValues;
};

// --- attachments (model_anim_attach.cpp) -------------------------------------------

// Slots grow four at a time; attach indices stay valid across growth.
enum : int { ANIM_ATTACH_GROWTH = 4 };

// Anim set `index` of a base, or null for a bad handle or index.
const AnimSet* ModelAnimFind(int baseHandle, int index);
// A zero-filled work record for the set, every cursor on its key set with
// no shape; null when the memory cannot be had. Freed with std::free.
AnimAttachWork* AnimAttachWorkNew(const AnimSet* set);
// Clamps the time into [0, totalTime] (a time that is not a number becomes
// the total: times never wrap here, callers loop), stores it and moves
// every cursor to its key. 0.
int AnimAttachSetTime(AnimAttachWork* work, float time);
void AnimAttachFindKeys(AnimAttachWork* work);
// The last key at or before `time`, or 0 when the time is before the first
// key. `estimate` (the time's share of the total) is where the search of
// explicit times starts, so evenly spread keys are found in a step or two.
int AnimKeyFind(const AnimKeySet& keySet, float time, float estimate);

// --- evaluation and blending (model_anim_eval.cpp) -------------------------------

// Interpolates every key set of the attached set at the work record's time
// into its AnimFrameValues and marks the frames it drives (their matrix
// change bits, and their shapes when a weight moved); nothing when the
// values are current. 0.
int AnimAttachEvaluate(AnimAttachWork* work);

// Two quaternions (x, y, z, w) along their great arc, by fraction f,
// through the shorter way round; neither input nor result is normalised.
void AnimQuaternionSlerp(const float a[4], const float b[4], float f, float out[4]);

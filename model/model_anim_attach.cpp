// Attaching animation sets to instances: the slot block with its blend
// entries, the work record of a slot, pairing the instance's frames with
// the frames of the model the set comes from, the slot's time with the
// search for the current key of every key set, and the blend rate.

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "model/model.h"
#include "model/model_anim.h"
#include "model/model_runtime.h"

namespace {

// No set of a model the reader accepts needs a larger work record or slot block.
constexpr uint64_t kBlockMax = uint64_t{1} << 31;

uint64_t AlignUp(uint64_t v, uint64_t a) { return (v + a - 1) / a * a; }

ModelInstance* Instance(int handle) {
  ModelInstance* in = ModelInstanceGet(handle);
  return in != nullptr && in->base != nullptr ? in : nullptr;
}

AnimBlendEntry& Entry(ModelInstance* in, int frame, int slot) {
  return in->blendEntries[static_cast<size_t>(frame) * in->attachCapacity + slot];
}

// The work record of a used slot, or null for a slot outside the block or a free one.
AnimAttachWork* SlotWork(ModelInstance* in, int slot) {
  if (slot < 0 || slot >= in->attachCapacity || !in->attachments[slot].used) return nullptr;
  return in->attachments[slot].work;
}

// Four more slots. Every row of blend entries keeps its entries at their
// slot numbers, so the attach indices callers hold stay valid. The old block
// is kept until the new one is had.
bool Grow(ModelInstance* in) {
  const uint64_t oldCapacity = static_cast<uint64_t>(in->attachCapacity);
  const uint64_t capacity = oldCapacity + ANIM_ATTACH_GROWTH;
  const uint64_t frames = static_cast<uint64_t>(in->base->frameCount);
  const uint64_t slotBytes = AlignUp(capacity * sizeof(AnimAttachment), alignof(AnimBlendEntry));
  const uint64_t size = slotBytes + frames * capacity * sizeof(AnimBlendEntry);
  if (size > kBlockMax) return false;
  void* block = std::calloc(1, size);
  if (block == nullptr) return false;
  auto* slots = static_cast<AnimAttachment*>(block);
  auto* entries = reinterpret_cast<AnimBlendEntry*>(static_cast<uint8_t*>(block) + slotBytes);
  for (uint64_t s = 0; s < oldCapacity; s++) slots[s] = in->attachments[s];
  for (uint64_t f = 0; f < frames; f++) {
    for (uint64_t s = 0; s < oldCapacity; s++)
      entries[f * capacity + s] = in->blendEntries[f * oldCapacity + s];
  }
  std::free(in->attachments);
  in->attachments = slots;
  in->blendEntries = entries;
  in->attachCapacity = static_cast<int>(capacity);
  return true;
}

bool SameName(const char* a, const char* b) { return std::strcmp(a ? a : "", b ? b : "") == 0; }

// The source frame of every instance frame, null where none pairs. By place
// a frame pairs with the frame at the same path of top-frame and child
// numbers; by name with the first frame of the same name under the paired
// parent. Parents come before their children, so one pass in frame order
// pairs every frame from its parent's pair, however deep the tree.
void PairFrames(const ModelInstance* in, const ModelInstance* source, bool byName,
                const InstanceFrame** pairs) {
  for (int i = 0; i < in->base->frameCount; i++) {
    const InstanceFrame& f = in->frames[i];
    InstanceFrame* const* candidates = source->topFrames;
    int count = source->topFrameCount;
    if (f.parent != nullptr) {
      const InstanceFrame* parent = pairs[f.parent - in->frames];
      if (parent == nullptr) continue;  // unpaired with everything below it
      candidates = parent->children;
      count = parent->childCount;
    }
    if (!byName) {
      if (f.childIndex < count) pairs[i] = candidates[f.childIndex];
      continue;
    }
    for (int k = 0; k < count; k++) {
      if (SameName(candidates[k]->baseFrame->name, f.baseFrame->name)) {
        pairs[i] = candidates[k];
        break;
      }
    }
  }
}

// The number of the driven frame's first shape named like shape `index` of
// the animated frame, or -1.
int ShapeByName(const ModelFrame& driven, const ModelFrame& animated, int index) {
  if (index < 0 || index >= animated.shapeCount) return -1;
  const char* name = animated.shapes[index].name;
  for (int k = 0; k < driven.shapeCount; k++) {
    if (SameName(driven.shapes[k].name, name)) return k;
  }
  return -1;
}

// Binds the work record's values to the instance frames the pairs give.
void BindFrames(ModelInstance* in, int slot, AnimAttachWork* work, const ModelBase& sourceBase,
                const InstanceFrame* const* pairs, bool byName) {
  const AnimSet* set = work->animSet;
  const size_t row = static_cast<size_t>(set - sourceBase.animSets) * sourceBase.frameCount;
  for (int i = 0; i < in->base->frameCount; i++) {
    if (pairs[i] == nullptr) continue;
    const ModelAnim* a = sourceBase.animTable[row + pairs[i]->baseFrame->index];
    if (a == nullptr) continue;
    const long place = a - set->firstAnim;
    if (place < 0 || place >= set->animCount) continue;
    InstanceFrame* f = &in->frames[i];
    AnimFrameValues* v = &work->frameValues[place];
    AnimBlendEntry& e = Entry(in, i, slot);
    e.used = 1;
    e.frameValues = v;
    v->frame = f;
    for (int k = 0; k < a->keySetCount; k++) {
      AnimKeyCursor& c = v->cursors[k];
      if (c.keySet->target != ANIM_TARGET_SHAPE) continue;
      const int shape = byName ? ShapeByName(*f->baseFrame, *a->frame, c.keySet->shapeIndex)
                               : c.keySet->shapeIndex;
      // A weight with no place in the animated frame's run is dropped.
      c.shapeIndex = shape >= 0 && shape < v->shapeWeightCount ? shape : -1;
    }
  }
}

void DetachSlot(ModelInstance* in, int slot) {
  AnimAttachment& a = in->attachments[slot];
  if (!a.used) return;
  const int sourceBase = a.work != nullptr ? a.work->sourceBaseHandle : -1;
  std::free(a.work);
  a.work = nullptr;
  a.used = 0;
  for (int f = 0; f < in->base->frameCount; f++) {
    AnimBlendEntry& e = Entry(in, f, slot);
    // The frames it moved go back to their own (or the other slots') pose.
    if (e.used) ChangeBitsSet(FrameMatrixBits(in->frames[f]));
    e.used = 0;
    e.frameValues = nullptr;
  }
  in->attachCount--;
  if (sourceBase != -1) ModelBaseDelete(sourceBase);
}

}  // namespace

// --- inner operations ------------------------------------------------------------

const AnimSet* ModelAnimFind(int baseHandle, int index) {
  const ModelBase* base = ModelBaseGet(baseHandle);
  if (base == nullptr || index < 0 || index >= base->animSetCount || base->animSets == nullptr)
    return nullptr;
  return &base->animSets[index];
}

AnimAttachWork* AnimAttachWorkNew(const AnimSet* set) {
  const int animCount = set->firstAnim != nullptr && set->animCount > 0 ? set->animCount : 0;
  auto keySets = [](const ModelAnim& a) {
    return a.firstKeySet != nullptr && a.keySetCount > 0 ? a.keySetCount : 0;
  };
  auto shapes = [](const ModelAnim& a) {
    return a.frame != nullptr && a.frame->shapeCount > 0 ? a.frame->shapeCount : 0;
  };
  const uint64_t valuesAt = AlignUp(sizeof(AnimAttachWork), alignof(AnimFrameValues));
  uint64_t size = valuesAt + static_cast<uint64_t>(animCount) * sizeof(AnimFrameValues);
  for (int i = 0; i < animCount && size <= kBlockMax; i++) {
    const ModelAnim& a = set->firstAnim[i];
    size = AlignUp(size, alignof(AnimKeyCursor)) +
           static_cast<uint64_t>(keySets(a)) * sizeof(AnimKeyCursor) +
           static_cast<uint64_t>(shapes(a)) * sizeof(float);
  }
  if (size > kBlockMax) return nullptr;
  auto* block = static_cast<uint8_t*>(std::calloc(1, size));
  if (block == nullptr) return nullptr;
  auto* work = reinterpret_cast<AnimAttachWork*>(block);
  work->animSet = set;
  work->sourceBaseHandle = -1;
  work->frameValues =
      animCount > 0 ? reinterpret_cast<AnimFrameValues*>(block + valuesAt) : nullptr;
  uint64_t at = valuesAt + static_cast<uint64_t>(animCount) * sizeof(AnimFrameValues);
  for (int i = 0; i < animCount; i++) {
    const ModelAnim& a = set->firstAnim[i];
    AnimFrameValues& v = work->frameValues[i];
    v.anim = &a;
    at = AlignUp(at, alignof(AnimKeyCursor));
    const int cursors = keySets(a);
    v.cursors = cursors > 0 ? reinterpret_cast<AnimKeyCursor*>(block + at) : nullptr;
    at += static_cast<uint64_t>(cursors) * sizeof(AnimKeyCursor);
    v.shapeWeightCount = shapes(a);
    v.shapeWeights = v.shapeWeightCount > 0 ? reinterpret_cast<float*>(block + at) : nullptr;
    if (v.shapeWeightCount > 0) work->movesShapes = 1;
    at += static_cast<uint64_t>(v.shapeWeightCount) * sizeof(float);
    for (int k = 0; k < cursors; k++) {
      v.cursors[k].keySet = &a.firstKeySet[k];
      v.cursors[k].shapeIndex = -1;
    }
  }
  return work;
}

namespace {

float ClampedTime(const AnimAttachWork& work, float time) {
  const float total = work.animSet->totalTime;
  if (!(time <= total)) return total;  // past the end, or not a number
  return time < 0.0f ? 0.0f : time;
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

int AnimAttachSetTime(AnimAttachWork* work, float time) {
  work->time = ClampedTime(*work, time);
  AnimAttachFindKeys(work);
  return 0;
}

void AnimAttachFindKeys(AnimAttachWork* work) {
  const float estimate = work->time / work->animSet->totalTime;
  for (int i = 0; work->frameValues != nullptr && i < work->animSet->animCount; i++) {
    AnimFrameValues& v = work->frameValues[i];
    for (int k = 0; k < v.anim->keySetCount && v.cursors != nullptr; k++) {
      v.cursors[k].keyIndex = AnimKeyFind(*v.cursors[k].keySet, work->time, estimate);
    }
  }
}

int AnimKeyFind(const AnimKeySet& ks, float t, float estimate) {
  const int n = ks.keyCount;
  if (n <= 1) return 0;
  // Quotients are clamped as floats: out of range, or not a number, they
  // would not convert to an int.
  auto clampIndex = [n](float q) {
    return !(q >= 0.0f) ? 0 : q >= static_cast<float>(n) ? n - 1 : static_cast<int>(q);
  };
  if (ks.explicitTimes != 1 || ks.times == nullptr) {
    return std::min(clampIndex((t - ks.timeStart) / ks.timeStep), n - 1);
  }
  int i = std::min(clampIndex(static_cast<float>(n) * estimate), n - 1);
  if (ks.times[i] > t) {
    while (i > 0 && ks.times[i] > t) i--;
  } else {
    while (i < n - 1 && ks.times[i + 1] <= t) i++;
  }
  return i;
}

void ModelAnimReleaseAll(ModelInstance* in) {
  for (int s = 0; s < in->attachCapacity; s++) DetachSlot(in, s);
  std::free(in->attachments);
  in->attachCount = 0;
  in->attachCapacity = 0;
  in->attachments = nullptr;
  in->blendEntries = nullptr;
}

// --- the game's interface ------------------------------------------------------

int ModelAnimAttach(int handle, int index, int source, int nameMatch) {
  ModelInstance* in = Instance(handle);
  if (in == nullptr) return -1;
  const ModelInstance* from = in;
  bool byName = false;  // the own model pairs every frame with itself
  if (source != -1) {
    from = Instance(source);
    if (from == nullptr) return -1;
    byName = nameMatch != 0;
  }
  if (index < 0 || index >= from->base->animSetCount) return -1;
  const AnimSet* set = ModelAnimFind(from->baseHandle, index);
  if (set == nullptr) return -1;
  if (in->attachCount >= in->attachCapacity && !Grow(in)) return -1;
  int slot = 0;
  while (slot < in->attachCapacity && in->attachments[slot].used) slot++;
  if (slot == in->attachCapacity) return -1;  // attachCount was off: never taken

  const int frameCount = in->base->frameCount;
  auto* pairs = static_cast<const InstanceFrame**>(
      std::calloc(frameCount > 0 ? frameCount : 1,
                  sizeof(InstanceFrame*)));  // NOLINT(bugprone-sizeof-expression): pointer table
  if (pairs == nullptr) return -1;
  AnimAttachWork* work = AnimAttachWorkNew(set);
  if (work == nullptr) {
    std::free(pairs);
    return -1;
  }
  in->attachments[slot].used = 1;
  in->attachments[slot].work = work;
  for (int f = 0; f < frameCount; f++) Entry(in, f, slot) = AnimBlendEntry{0, 1.0f, nullptr};
  PairFrames(in, from, byName, pairs);
  BindFrames(in, slot, work, *from->base, pairs, byName);
  std::free(pairs);
  if (from->base != in->base) {
    work->sourceBaseHandle = from->baseHandle;
    from->base->refCount++;
  }
  in->attachCount++;
  in->animEvaluated = 0;
  in->matricesValid = 0;
  AnimAttachSetTime(work, 0.0f);
  return slot;
}

int ModelAnimDetach(int handle, int slot) {
  ModelInstance* in = Instance(handle);
  if (in == nullptr || slot < 0 || slot >= in->attachCapacity) return -1;
  DetachSlot(in, slot);
  in->animEvaluated = 0;
  in->matricesValid = 0;
  return 0;
}

int ModelAnimSetTime(int handle, int slot, float time) {
  ModelInstance* in = Instance(handle);
  AnimAttachWork* work = in != nullptr ? SlotWork(in, slot) : nullptr;
  if (work == nullptr) return -1;
  // A held pose (an aim kept, a body lying still) sets the same time step after step.
  if (SameBits(ClampedTime(*work, time), work->time)) return 0;
  work->evaluated = 0;
  in->animEvaluated = 0;
  in->matricesValid = 0;
  return AnimAttachSetTime(work, time);
}

float ModelAnimTotalTime(int handle, int slot) {
  ModelInstance* in = Instance(handle);
  AnimAttachWork* work = in != nullptr ? SlotWork(in, slot) : nullptr;
  return work == nullptr ? -1.0f : work->animSet->totalTime;
}

int ModelAnimSetBlend(int handle, int slot, float rate) {
  ModelInstance* in = Instance(handle);
  AnimAttachWork* work = in != nullptr ? SlotWork(in, slot) : nullptr;
  if (work == nullptr) return -1;
  // Every frame's entry of a slot has its rate: the first one tells.
  if (in->base->frameCount > 0 && SameBits(Entry(in, 0, slot).rate, rate)) return 0;
  for (int f = 0; f < in->base->frameCount; f++) Entry(in, f, slot).rate = rate;
  // Only the blend changed: the values stand, every frame is blended again
  // (a slot left out at rate 0 is evaluated now).
  std::memset(in->matrixBits, 0xFF, static_cast<size_t>(in->matrixBitsSize));
  in->matricesValid = 0;
  if (!work->evaluated) in->animEvaluated = 0;
  return 0;
}

int ModelAnimCount(int handle) {
  ModelInstance* in = Instance(handle);
  return in == nullptr ? -1 : in->base->animSetCount;
}

const char* ModelAnimName(int handle, int index) {
  ModelInstance* in = Instance(handle);
  const AnimSet* set = in != nullptr ? ModelAnimFind(in->baseHandle, index) : nullptr;
  return set == nullptr ? nullptr : set->name;
}

// Poses shared between instances: the frames of a model in its own space,
// kept by what they are a function of.
//
// A battle's squads are hundreds of copies of a few models, most of them
// playing one of a few looped animations at whole-step times. The frames'
// matrices in model space depend only on the model, and on each slot's
// animation, time and rate; an instance whose pose is known takes it and
// only puts it at its own place (its world matrix times each frame), without
// interpolating keys or walking the frame tree.

#include <cstring>
#include <unordered_map>
#include <vector>

#include "model/model_anim.h"
#include "model/model_runtime.h"

namespace {

struct KeyHash {
  size_t operator()(const PoseCacheKey& k) const {
    uint64_t h = reinterpret_cast<uintptr_t>(k.base) * 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < k.count; i++) {
      const PoseCacheKey::Slot& s = k.slots[i];
      h ^= reinterpret_cast<uintptr_t>(s.set) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
      h ^= (static_cast<uint64_t>(s.time) << 32 | s.rate) + static_cast<uint64_t>(s.slot) + (h << 6) + (h >> 2);
    }
    return static_cast<size_t>(h);
  }
};
struct KeyEqual {
  bool operator()(const PoseCacheKey& a, const PoseCacheKey& b) const {
    if (a.base != b.base || a.count != b.count) return false;
    for (int i = 0; i < a.count; i++) {
      const PoseCacheKey::Slot &x = a.slots[i], &y = b.slots[i];
      if (x.slot != y.slot || x.set != y.set || x.time != y.time || x.rate != y.rate) return false;
    }
    return true;
  }
};

std::unordered_map<PoseCacheKey, size_t, KeyHash, KeyEqual> gPoses;  // where each pose starts in gMatrices
std::vector<Matrix4x3> gMatrices;
// A few thousand poses of a few dozen frames: a few megabytes at most.
constexpr size_t kMatricesMax = size_t{1} << 17;

uint32_t Bits(float v) {
  uint32_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

}  // namespace

bool PoseCacheKeyOf(const ModelInstance& in, PoseCacheKey* key) {
  if (in.attachCount < 0 || in.attachCount > POSE_CACHE_SLOTS || in.userMatrixCount != 0 ||
      (in.attachCount > 0 && in.blendEntries == nullptr) || in.base->frameCount <= 0) {
    return false;
  }
  key->base = in.base;
  key->count = 0;
  for (int s = 0; s < in.attachCapacity; s++) {
    const AnimAttachment& a = in.attachments[s];
    if (!a.used) continue;
    const AnimAttachWork* work = a.work;
    // Sets of another model pair frames in their own way, and shape weights
    // move the instance's vertices: those poses are the instance's own.
    if (work == nullptr || work->sourceBaseHandle != -1 || work->movesShapes || key->count == POSE_CACHE_SLOTS) {
      return false;
    }
    // A slot's rate is the same in every frame's entry (it is set for all);
    // at rate 0 it moves nothing, whatever its time.
    const float rate = in.blendEntries[s].rate;
    if (rate == 0.0f) continue;
    PoseCacheKey::Slot& k = key->slots[key->count++];
    k.slot = s;
    k.set = work->animSet;
    k.time = Bits(work->time);
    k.rate = Bits(rate);
  }
  return true;
}

const Matrix4x3* PoseCacheFind(const PoseCacheKey& key) {
  const auto found = gPoses.find(key);
  return found == gPoses.end() ? nullptr : &gMatrices[found->second];
}

void PoseCacheKeep(const PoseCacheKey& key, const ModelInstance& in) {
  const size_t count = static_cast<size_t>(in.base->frameCount);
  if (gMatrices.size() + count > kMatricesMax) PoseCacheClear();
  if (count > kMatricesMax) return;
  if (gMatrices.capacity() < kMatricesMax) gMatrices.reserve(kMatricesMax);
  const size_t at = gMatrices.size();
  for (size_t i = 0; i < count; i++) gMatrices.push_back(in.frames[i].modelMatrix);
  gPoses.emplace(key, at);
}

void PoseCacheClear() {
  gPoses.clear();
  gMatrices.clear();
}

void PoseCacheSystemTerm() {
  gPoses = {};
  gMatrices = {};
}

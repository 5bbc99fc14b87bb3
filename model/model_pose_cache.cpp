// Poses shared between instances: the frames of a model in its own space,
// kept by what they are a function of.
//
// A battle's squads are hundreds of copies of a few models, most of them
// playing one of a few looped animations at whole-step times. The frames'
// matrices in model space depend only on the model, and on each slot's
// animation, time and rate; an instance whose pose is known takes it and
// only puts it at its own place (its world matrix times each frame), without
// interpolating keys or walking the frame tree.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "model/model_anim.h"
#include "model/model_runtime.h"

namespace {

uint64_t HashOf(const PoseCacheKey& k) {
  uint64_t h = reinterpret_cast<uintptr_t>(k.base) * 0x9E3779B97F4A7C15ull;
  for (int i = 0; i < k.count; i++) {
    const PoseCacheKey::Slot& s = k.slots[i];
    h ^= reinterpret_cast<uintptr_t>(s.set) + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
    h ^= (static_cast<uint64_t>(s.time) << 32 | s.rate) + static_cast<uint64_t>(s.slot) + (h << 6) +
         (h >> 2);
  }
  return h | 1;  // 0 marks an empty place
}

bool SameKey(const PoseCacheKey& a, const PoseCacheKey& b) {
  if (a.base != b.base || a.count != b.count) return false;
  for (int i = 0; i < a.count; i++) {
    const PoseCacheKey::Slot &x = a.slots[i], &y = b.slots[i];
    if (x.slot != y.slot || x.set != y.set || x.time != y.time || x.rate != y.rate) return false;
  }
  return true;
}

// An open table, found by its hash and stepped through one place at a time:
// a lookup a frame for every posed instance, without a node to chase.
struct Place {
  uint64_t hash;  // 0: empty
  size_t matricesAt;
  PoseCacheKey key;
};
std::vector<Place> gPlaces;
size_t gUsed = 0;
std::vector<Matrix4x3> gMatrices;
// A few thousand poses of a few dozen frames: a few megabytes at most.
constexpr size_t kMatricesMax = size_t{1} << 17;
constexpr size_t kPlaces =
    8192;  // a power of two, well over the poses kMatricesMax leaves room for
constexpr size_t kPosesMax = kPlaces / 2;

// Hashes of poses seen once, in a place by their low bits. A pose is kept
// only when it is seen again: most poses of a model that moves at its own
// speed (a walking tank) never come back, and copying them in would only
// crowd out those that do.
constexpr size_t kSeen = 4096;
std::vector<uint64_t> gSeen;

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
    if (work == nullptr || work->sourceBaseHandle != -1 || work->movesShapes ||
        key->count == POSE_CACHE_SLOTS) {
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
  if (gUsed == 0) return nullptr;
  const uint64_t hash = HashOf(key);
  for (size_t i = hash & (kPlaces - 1);; i = (i + 1) & (kPlaces - 1)) {
    const Place& p = gPlaces[i];
    if (p.hash == 0) return nullptr;
    if (p.hash == hash && SameKey(p.key, key)) return &gMatrices[p.matricesAt];
  }
}

void PoseCacheKeep(const PoseCacheKey& key, const ModelInstance& in) {
  const size_t count = static_cast<size_t>(in.base->frameCount);
  if (count > kMatricesMax) return;
  const uint64_t hash = HashOf(key);
  if (gSeen.empty()) gSeen.assign(kSeen, 0);
  uint64_t& seen = gSeen[hash & (kSeen - 1)];
  if (seen != hash) {
    seen = hash;
    return;
  }
  if (gMatrices.size() + count > kMatricesMax || gUsed >= kPosesMax) PoseCacheClear();
  if (gPlaces.empty()) gPlaces.assign(kPlaces, Place{});
  if (gMatrices.capacity() < kMatricesMax) gMatrices.reserve(kMatricesMax);
  size_t i = hash & (kPlaces - 1);
  while (gPlaces[i].hash != 0) {
    if (gPlaces[i].hash == hash && SameKey(gPlaces[i].key, key)) return;  // kept already
    i = (i + 1) & (kPlaces - 1);
  }
  gPlaces[i] = Place{hash, gMatrices.size(), key};
  gUsed++;
  for (size_t f = 0; f < count; f++) gMatrices.push_back(in.frames[f].modelMatrix);
}

void PoseCacheClear() {
  if (gUsed > 0) std::fill(gPlaces.begin(), gPlaces.end(), Place{});
  gUsed = 0;
  gMatrices.clear();
}

void PoseCacheSystemTerm() {
  gSeen = {};
  gPlaces = {};
  gUsed = 0;
  gMatrices = {};
}

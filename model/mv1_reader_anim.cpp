// The MV1 reader's shapes, physics records and animations (key sets, anims,
// anim sets and the anim table), and the packed-number decoders.

#include <cmath>
#include <numbers>

#include "model/mv1_reader.h"
#include "model/mv1_reader_internal.h"

// Turns one byte into the offset of a packed run. Bit 0x80 gives 0 whatever the rest holds.
// Otherwise the low five bits are an exponent e of 10, bit 0x20 makes the exponent negative and
// bit 0x40 negates the result. Example: 0x22 gives e = 2 with a negative exponent, so 0.01, and
// 0x42 gives -100.
bool PackedOffsetDecode(uint8_t code, double* value) {
  if (code & 0x80) {
    *value = 0.0;
    return true;
  }
  int e = code & 0x1F;
  // Exponents 16 to 31 are refused, so the value stays between 10^-15 and 10^15.
  if (e > 15) return false;
  double v = std::pow(10.0, (code & 0x20) ? -e : e);
  *value = (code & 0x40) ? -v : v;
  return true;
}

// Turns one byte into a scale: the low nibble is a digit and the high nibble n a power of ten,
// positive for 0 to 7 and -(n - 8) for 8 to 15. Example: 0x35 gives 5 × 10³ = 5000, and 0x95 gives
// 5 × 10⁻¹ = 0.5. A low nibble of 0 gives a scale of 0.
double PackedScaleDecode(uint8_t code) {
  int n = code >> 4;
  return (code & 0x0F) * std::pow(10.0, n < 8 ? n : -(n - 8));
}

namespace {

using namespace mv1;

// Fills one key set from its fixed record and its data stream, which holds in order the shape
// index (shape targets only), the key count, the times, then the values. Times and values are
// taken from the keyData pool, so its header total must cover what every key set takes.
bool KeySet(Mv1Read& r, uint64_t rec, AnimKeySet* ks) {
  namespace k = key_set;
  ks->keyType = r.U8(rec + k::kKeyType);
  ks->target = r.U8(rec + k::kTarget);
  uint8_t timeFlags = r.U8(rec + k::kTimeFlags), valueFlags = r.U8(rec + k::kValueFlags);
  uint32_t data = r.U32(rec + k::kData);
  if (!r.ok) return false;
  int components = AnimKeyComponents(ks->keyType);
  bool shape = ks->target == ANIM_TARGET_SHAPE;
  ks->shapeIndex = -1;
  // A single key with no components and no shape reads nothing, so its data offset is never
  // checked; the empty stream has end 0 and stays ok.
  bool anythingStored = shape || !(timeFlags & k::kSingleKey) || components > 0;
  Mv1Stream s = anythingStored ? r.StreamAt(data) : Mv1Stream{r.image, 0, 0, true};
  if (!r.ok) return false;
  if (shape) ks->shapeIndex = s.U16();

  if (timeFlags & k::kSingleKey) {
    ks->keyCount = 1;
    ks->timeStart = 0.0f;
    ks->timeStep = 1.0f;
  } else {
    uint32_t count = (timeFlags & k::kCountByte)  ? s.U8()
                     : (timeFlags & k::kCountU16) ? s.U16()
                                                  : s.U32();
    if (!s.ok) return r.Fail("key data outside the body");
    // The count must fit an int for keyCount; zero keys are refused.
    if (count == 0 || count > 0x7FFFFFFF) return r.Fail("key count");
    ks->keyCount = static_cast<int>(count);
    if (timeFlags & k::kUniform) {
      ks->timeStart = (timeFlags & k::kStartU16)    ? s.U16()
                      : (timeFlags & k::kStartZero) ? 0.0f
                                                    : s.F32();
      ks->timeStep = (timeFlags & k::kStepU16) ? s.U16() : s.F32();
      // The !(step > 0) form also refuses a NaN step, and a zero or negative step.
      if (!std::isfinite(ks->timeStart) || !std::isfinite(ks->timeStep) || !(ks->timeStep > 0.0f)) {
        return r.Fail("key time step");
      }
    } else {
      float* times = r.keyData.Take(count);
      if (times == nullptr) return r.Fail("header total differs from the records");
      ks->explicitTimes = 1;
      ks->times = times;
      double offset = 0.0, scale = 0.0;
      bool packed = timeFlags & k::kTimesPacked;
      if (packed) {
        if (!PackedOffsetDecode(s.U8(), &offset)) return r.Fail("packed offset exponent");
        scale = PackedScaleDecode(s.U8());
      }
      // Packed times are each word times scale plus offset, e.g. scale 0.5, offset 10 and word 4
      // give 12. Equal neighbours pass; a decrease fails. A stream failure ends the loop and is
      // reported by the Check at the end.
      for (uint32_t i = 0; i < count && s.ok; i++) {
        times[i] = packed ? static_cast<float>(s.U16() * scale + offset) : s.F32();
        if (!std::isfinite(times[i]) || (i > 0 && times[i] < times[i - 1]))
          return r.Fail("key times");
      }
    }
  }

  if (components > 0) {
    // Computed in 64 bits before the pool checks it, e.g. 100 keys of a four-component type take
    // 400 floats.
    uint64_t n = uint64_t(ks->keyCount) * components;
    float* values = r.keyData.Take(n);
    if (values == nullptr) return r.Fail("header total differs from the records");
    ks->values = values;
    if (valueFlags & k::kPacked) {
      bool angles = valueFlags & (k::kAngleSigned | k::kAngleUnsigned);
      // Angle packing has no meaning for the components of a quaternion.
      if (angles && components == 4) return r.Fail("quaternion keys packed as angles");
      double offset = 0.0, scale = 0.0;
      if (!angles) {
        if (!PackedOffsetDecode(s.U8(), &offset)) return r.Fail("packed offset exponent");
        scale = PackedScaleDecode(s.U8());
      }
      // Angle packing spreads a 16-bit word over a full turn: signed maps 0 to -π and 65535 to π,
      // unsigned maps 0 to 0 and 65535 to 2π. Neither reads the offset and scale bytes, and when
      // both flags are set the signed form is used.
      constexpr double kTurn = 2.0 * std::numbers::pi / 65535.0;
      for (uint64_t i = 0; i < n && s.ok; i++) {
        double u = s.U16();
        double v = (valueFlags & k::kAngleSigned)     ? u * kTurn - std::numbers::pi
                   : (valueFlags & k::kAngleUnsigned) ? u * kTurn
                                                      : u * scale + offset;
        values[i] = static_cast<float>(v);
      }
    } else {
      for (uint64_t i = 0; i < n && s.ok; i++) values[i] = s.F32();
    }
  }
  // Reports any read above that ran past the end of the body.
  return r.Check(s, "key data outside the body");
}

}  // namespace

bool Mv1ReadShapes(Mv1Read& r) {
  ModelBase* base = r.base;
  // Without a shape section no shape record is read and the shape arrays keep what allocation gave
  // them.
  if (r.shapeSection == 0) return true;
  // One stride from the section serves every shape mesh's vertex records.
  uint32_t stride = r.U32(r.shapeSection + shape_section::kVertexStride);
  for (int i = 0; i < base->shapeFrameCount; i++) {
    uint32_t rec = r.shapeFrames[i];
    ShapeFrame* sf = &base->shapeFrames[i];
    sf->name = r.Name(r.U32(rec + shape_frame::kName));
    sf->index = i;
    int frame =
        r.Ref(r.frames, frame::kIndex, r.U32(rec + shape_frame::kFrame), false, "shape frame");
    sf->meshCount = static_cast<int>(r.U32(rec + shape_frame::kMeshCount));
    int first = r.Run(r.shapeMeshes, shape_mesh::kIndex, r.U32(rec + shape_frame::kFirstMesh),
                      sf->meshCount, "shape mesh run");
    // Checked before the frame index is used, since Ref returns an unusable index after a failure.
    if (!r.ok) return false;
    sf->frame = &base->frames[frame];
    sf->firstMesh = first < 0 ? nullptr : &base->shapeMeshes[first];
  }
  for (int i = 0; i < base->shapeMeshCount; i++) {
    uint32_t rec = r.shapeMeshes[i];
    ShapeMesh* sm = &base->shapeMeshes[i];
    int meshIndex =
        r.Ref(r.meshes, mesh::kIndex, r.U32(rec + shape_mesh::kMesh), false, "shape mesh");
    uint32_t count = r.U32(rec + shape_mesh::kVertexCount),
             data = r.U32(rec + shape_mesh::kVertexData);
    if (!r.ok) return false;
    ModelMesh* m = &base->meshes[meshIndex];
    // hasShape comes from the meshes part, which runs before this one.
    if (!m->hasShape) return r.Fail("shape of a mesh without shapes");
    sm->mesh = m;
    // An empty shape mesh keeps no vertices and skips the stride check.
    if (count == 0) continue;
    if (stride < shape_mesh::kVertexSize) return r.Fail("stride shorter than its record");
    // Records step forward by stride, so only the last one's end needs checking: 3 vertices at
    // stride 40 need data + 80 + kVertexSize inside the body.
    if (data == 0 || !r.Has(data, uint64_t{count - 1} * stride + shape_mesh::kVertexSize)) {
      return r.Fail("record outside the body");
    }
    sm->vertices = r.shapeVertices.Take(count);
    if (sm->vertices == nullptr) return r.Fail("header total differs from the records");
    sm->vertexCount = static_cast<int>(count);
    for (uint32_t k = 0; k < count; k++) {
      ShapeVertex* v = &sm->vertices[k];
      std::memcpy(v, r.image + data + uint64_t{k} * stride, sizeof(ShapeVertex));
      // The target offset must be a multiple of 24 whose quotient is a vertex of the mesh: 48
      // names vertex 2, so the mesh needs at least 3 vertices.
      if (v->targetOffset % 24 != 0 ||
          v->targetOffset / 24 >= static_cast<uint32_t>(m->vertexCount)) {
        return r.Fail("shape vertex outside its mesh");
      }
    }
  }
  return true;
}

bool Mv1ReadPhysics(Mv1Read& r) {
  ModelBase* base = r.base;
  if (r.physicsSection == 0) return true;
  base->physicsMode = static_cast<int>(r.U32(r.physicsSection + physics::kMode));
  for (int i = 0; i < base->physicsBodyCount; i++) {
    uint32_t rec = r.bodies[i];
    PhysicsBody* b = &base->physicsBodies[i];
    b->index = i;
    b->name = r.Name(r.U32(rec + physics::kName));
    int frame = r.Ref(r.frames, frame::kIndex, r.U32(rec + physics::kBodyFrame), false,
                      "physics body frame");
    if (!r.ok) return false;
    b->frame = &base->frames[frame];
    // The body's remaining 19 words are kept raw; a read outside the body here is caught by the
    // final r.ok.
    for (int k = 0; k < 19; k++) b->words[k] = r.U32(rec + physics::kBodyWords + 4 * k);
  }
  for (int i = 0; i < base->physicsJointCount; i++) {
    uint32_t rec = r.joints[i];
    PhysicsJoint* j = &base->physicsJoints[i];
    j->index = i;
    j->name = r.Name(r.U32(rec + physics::kName));
    for (int k = 0; k < 2; k++) {
      // Each of the joint's two body references must land on a record of the bodies chain.
      int body = r.Ref(r.bodies, physics::kIndex, r.U32(rec + physics::kJointBodies + 4 * k), false,
                       "joint body");
      if (!r.ok) return false;
      j->bodies[k] = &base->physicsBodies[body];
    }
    for (int k = 0; k < 24; k++) j->words[k] = r.U32(rec + physics::kJointWords + 4 * k);
  }
  return r.ok;
}

bool Mv1ReadAnimations(Mv1Read& r) {
  ModelBase* base = r.base;
  // Key sets are a fixed-stride array from the header offset, not a chain. They are read before
  // anims because each anim checks its key sets' shape indexes.
  uint32_t firstKeySet = r.Header(header::kFirstKeySet);
  for (int i = 0; i < base->keySetCount; i++) {
    if (!KeySet(r, firstKeySet + static_cast<uint64_t>(i) * key_set::kSize, &base->keySets[i]))
      return false;
  }
  for (int i = 0; i < base->animSetCount; i++) {
    uint32_t rec = r.animSets[i];
    AnimSet* set = &base->animSets[i];
    set->name = r.Name(r.U32(rec + anim_set::kName));
    set->index = i;
    set->totalTime = r.F32(rec + anim_set::kTotalTime);
    // A total time of 0 is accepted; negative, infinite and NaN times are not.
    if (!std::isfinite(set->totalTime) || set->totalTime < 0.0f)
      return r.Fail("anim set total time");
    set->animCount = static_cast<int>(r.U32(rec + anim_set::kAnimCount));
    // Run requires the set's anims to be consecutive records of the anims chain; an empty run
    // gives a null firstAnim.
    int first = r.Run(r.anims, anim::kIndex, r.U32(rec + anim_set::kFirstAnim), set->animCount,
                      "anim set run");
    set->firstAnim = first < 0 ? nullptr : &base->anims[first];
    uint8_t flags = r.U8(rec + anim_set::kFlags);
    set->additive = flags & 1;
    set->matrixBlend = (flags >> 1) & 1;
    if (!r.ok) return false;
  }
  for (int i = 0; i < base->animCount; i++) {
    uint32_t rec = r.anims[i];
    ModelAnim* a = &base->anims[i];
    int set = r.Ref(r.animSets, anim_set::kIndex, r.U32(rec + anim::kAnimSet), false, "anim's set");
    uint32_t frame = r.U32(rec + anim::kFrameIndex);
    a->words[0] = r.U32(rec + anim::kWords);
    a->words[1] = r.U32(rec + anim::kWords + 4);
    uint32_t keySets = r.U32(rec + anim::kKeySetCount), keySetAt = r.U32(rec + anim::kFirstKeySet);
    if (!r.ok) return false;
    // The frame is a plain index here, not an offset, so it is range-checked directly.
    if (frame >= static_cast<uint32_t>(base->frameCount))
      return r.Fail("anim frame outside the frames");
    a->animSet = &base->animSets[set];
    a->frame = &base->frames[frame];
    a->frameIndex = static_cast<int>(frame);
    int index = static_cast<int>(a - a->animSet->firstAnim);
    // The anim must lie inside its own set's run; with the loop after this one, each run holds
    // exactly its own set's anims.
    if (a->animSet->firstAnim == nullptr || index < 0 || index >= a->animSet->animCount) {
      return r.Fail("anim outside its set's run");
    }
    a->keySetCount = static_cast<int>(keySets);
    // Key sets are named by image offset and must sit on a record boundary: firstKeySet + 3 ×
    // kSize gives index 3, and 3 + keySets must not exceed keySetCount.
    int first = r.Span(keySetAt, firstKeySet, key_set::kSize, keySets, base->keySetCount,
                       "anim key set run");
    if (!r.ok) return false;
    a->firstKeySet = first < 0 ? nullptr : &base->keySets[first];
    for (int k = 0; k < a->keySetCount; k++) {
      const AnimKeySet& ks = a->firstKeySet[k];
      // Non-shape key sets carry shapeIndex -1 and always pass; the frame's shapeCount was set by
      // the frames part.
      if (ks.target == ANIM_TARGET_SHAPE && ks.shapeIndex >= a->frame->shapeCount) {
        return r.Fail("shape key outside its frame's shapes");
      }
    }
    // The table has animSetCount × frameCount slots, one per set and frame: set 2, frame 5 with 10
    // frames is slot 25. A later anim for the same pair replaces an earlier one.
    base->animTable[static_cast<size_t>(set) * base->frameCount + frame] = a;
  }
  // Every run holds only its own set's anims.
  for (int i = 0; i < base->animSetCount; i++) {
    const AnimSet& set = base->animSets[i];
    for (int k = 0; k < set.animCount; k++) {
      if (set.firstAnim[k].animSet != &set) return r.Fail("anim set run holds another set's anim");
    }
  }
  return true;
}

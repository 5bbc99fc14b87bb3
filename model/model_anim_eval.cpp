// Evaluating attached animations: every key set of a stale attachment is
// interpolated at the attachment's time into the values of the frame its
// ModelAnim drives (separate translate, scale and rotation, or a whole local
// matrix), and the animated local matrix of a frame is blended from the
// attachments that drive it by their rates.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "model/model_anim.h"
#include "model/model_runtime.h"

namespace {

// Linear interpolation of angles turns the wrong way, or through a short
// cut, beyond a quarter turn between two keys: such pairs take the matrix path.
constexpr float kQuarterTurn = 1.5707964f;
// A shape weight that moves by less changes no vertex worth rebuilding.
constexpr float kShapeWeightStep = 1e-7f;

float& At(Vec3& v, int c) { return c == 0 ? v.x : c == 1 ? v.y : v.z; }
float At(const Vec3& v, int c) { return c == 0 ? v.x : c == 1 ? v.y : v.z; }
Vec3 ToVec3(const float* p) { return Vec3{p[0], p[1], p[2]}; }

// What a frame is when no key moves it.
struct OwnValues {
  Vec3 translate{0, 0, 0};
  Vec3 scale{1, 1, 1};
  Vec3 rotation{0, 0, 0};
  float quaternion[4] = {0, 0, 0, 1};
  int order = 0;
};

OwnValues Own(const InstanceFrame* f) {
  OwnValues own;
  if (f == nullptr) return own;  // a frame no instance frame was paired with
  const ModelFrame& b = *f->baseFrame;
  own.translate = b.translate;
  own.scale = b.scale;
  own.rotation = b.rotation;
  std::memcpy(own.quaternion, b.quaternion, sizeof own.quaternion);
  own.order = b.rotationOrder;
  return own;
}

// The keys on either side of the time and the fraction between them. The
// last key holds: its pair is (last, first) at fraction 0.
struct KeyPair {
  const float* a;
  const float* b;
  float f;
};

bool PairAt(const AnimKeyCursor& c, float t, KeyPair* out) {
  const AnimKeySet& ks = *c.keySet;
  const int components = AnimKeyComponents(ks.keyType);
  const int n = ks.keyCount;
  if (components == 0 || ks.values == nullptr || n <= 0) return false;
  const int i = std::clamp(c.keyIndex, 0, n - 1);
  out->a = ks.values + static_cast<size_t>(i) * components;
  out->b = ks.values;
  out->f = 0.0f;
  if (i == n - 1) return true;
  out->b = ks.values + static_cast<size_t>(i + 1) * components;
  float f = ks.explicitTimes == 1 && ks.times != nullptr
                ? (t - ks.times[i]) / (ks.times[i + 1] - ks.times[i])
                : (t - (static_cast<float>(i) * ks.timeStep + ks.timeStart)) / ks.timeStep;
  // Before the first key the fraction is negative; keys at one time (or a
  // step of 0) give no number at all.
  if (!(f >= 0.0f) || !std::isfinite(f)) f = 0.0f;
  out->f = f;
  return true;
}

// Visits the key pair of every key set of the anim that has values, in
// order; false as soon as a visit returns false.
template <typename Visit>
bool ForEachKeyPair(AnimFrameValues& v, float t, Visit visit) {
  for (int k = 0; k < v.anim->keySetCount; k++) {
    KeyPair p;
    if (PairAt(v.cursors[k], t, &p) && !visit(v.cursors[k], p)) return false;
  }
  return true;
}

float Lerp(float a, float b, float f) { return a + (b - a) * f; }
Vec3 Lerp3(const float* a, const float* b, float f) {
  return Vec3{Lerp(a[0], b[0], f), Lerp(a[1], b[1], f), Lerp(a[2], b[2], f)};
}
bool TurnsTooFar(const float* a, const float* b, int components) {
  for (int k = 0; k < components; k++) {
    const float d = b[k] - a[k];
    if (d < -kQuarterTurn || d > kQuarterTurn) return true;
  }
  return false;
}

void ShapeWeight(AnimFrameValues& v, AnimKeyCursor& c, float weight) {
  c.lastValue = weight;
  if (c.shapeIndex < 0 || c.shapeIndex >= v.shapeWeightCount) return;
  float& stored = v.shapeWeights[c.shapeIndex];
  if (v.frame != nullptr && std::fabs(stored - weight) >= kShapeWeightStep) {
    v.frame->shapeChanged = 1;
    v.frame->instance->shapeChanged = 1;
  }
  stored = weight;
}

// Every evaluation recomputes the frames it drives, changed or not.
void MarkFrame(const AnimFrameValues& v) {
  if (v.frame == nullptr) return;
  v.frame->instance->matricesValid = 0;
  ChangeBitsSet(FrameMatrixBits(*v.frame));
}

// Separate values, added to the frame's own in an additive set. False hands
// the whole attachment over to the matrix path (a rotation key pair turns
// too far); what was written by then is overwritten there.
bool SimplePath(const AnimSet& set, float t, AnimFrameValues& v) {
  const OwnValues own = Own(v.frame);
  Vec3 translate = own.translate, scale = own.scale, rotation = own.rotation;
  float q[4];
  std::memcpy(q, own.quaternion, sizeof q);
  // A frame's own quaternion with no key of a kind: taken as kind 0, the
  // kind of the file's usual quaternion keys.
  int kind = ANIM_KEY_QUATERNION;
  const bool add = set.additive != 0;
  auto put = [add](float* to, float value) { *to = add ? *to + value : value; };
  const bool handedOver = !ForEachKeyPair(v, t, [&](AnimKeyCursor& c, const KeyPair& p) {
    const int target = c.keySet->target;
    switch (c.keySet->keyType) {
      case ANIM_KEY_QUATERNION:
      case ANIM_KEY_QUATERNION7:
        AnimQuaternionSlerp(p.a, p.b, p.f, q);  // quaternions replace, also in additive sets
        kind = c.keySet->keyType;
        break;
      case ANIM_KEY_VECTOR: {
        Vec3* to = target == ANIM_TARGET_ROTATION    ? &rotation
                   : target == ANIM_TARGET_SCALE     ? &scale
                   : target == ANIM_TARGET_TRANSLATE ? &translate
                                                     : nullptr;
        if (to == nullptr) break;
        if (to == &rotation && TurnsTooFar(p.a, p.b, 3)) return false;
        const Vec3 value = Lerp3(p.a, p.b, p.f);
        for (int a = 0; a < 3; a++) put(&At(*to, a), At(value, a));
        break;
      }
      case ANIM_KEY_SCALAR: {
        if (target == ANIM_TARGET_SHAPE) {
          ShapeWeight(v, c, Lerp(p.a[0], p.b[0], p.f));
          break;
        }
        Vec3* to = nullptr;
        int axis = 0;
        if (target >= ANIM_TARGET_ROTATION_X && target < ANIM_TARGET_ROTATION_X + 3) {
          to = &rotation, axis = target - ANIM_TARGET_ROTATION_X;
          if (TurnsTooFar(p.a, p.b, 1)) return false;
        } else if (target >= ANIM_TARGET_SCALE_X && target < ANIM_TARGET_SCALE_X + 3) {
          to = &scale, axis = target - ANIM_TARGET_SCALE_X;
        } else if (target >= ANIM_TARGET_TRANSLATE_X && target < ANIM_TARGET_TRANSLATE_X + 3) {
          to = &translate, axis = target - ANIM_TARGET_TRANSLATE_X;
        }
        if (to != nullptr) put(&At(*to, axis), Lerp(p.a[0], p.b[0], p.f));
        break;
      }
      default: break;
    }
    return true;
  });
  if (handedOver) return false;
  int flags = 0;
  if (translate.x != 0.0f || translate.y != 0.0f || translate.z != 0.0f)
    flags |= ANIM_COMPOSE_TRANSLATE;
  if (scale.x != 1.0f || scale.y != 1.0f || scale.z != 1.0f) flags |= ANIM_COMPOSE_SCALE;
  if (rotation.x != 0.0f || rotation.y != 0.0f || rotation.z != 0.0f) flags |= ANIM_COMPOSE_EULER;
  if (q[3] != 1.0f || q[0] != 0.0f || q[1] != 0.0f || q[2] != 0.0f) {
    // A quaternion overrides the Euler rotation.
    flags = (flags & ~ANIM_COMPOSE_EULER) |
            (kind == ANIM_KEY_QUATERNION7 ? ANIM_COMPOSE_UNIT_QUATERNION : ANIM_COMPOSE_QUATERNION);
  }
  v.translate = translate;
  v.scale = scale;
  v.rotation = rotation;
  std::memcpy(v.quaternion, q, sizeof q);
  v.flags = flags;
  MarkFrame(v);
  return true;
}

// The rotation block alone of AnimMatrixCompose for one rotation flag.
Matrix4x3 RotationBlock(int flag, int order, Vec3 angles, const float q[4]) {
  Matrix4x3 m;
  AnimMatrixCompose(&m, flag, Vec3{0, 0, 0}, Vec3{1, 1, 1}, order, angles, q);
  return m;
}

// m = a + (b - a) x f over the rotation block.
Matrix4x3 BlockLerp(const Matrix4x3& a, const Matrix4x3& b, float f) {
  Matrix4x3 m = Matrix4x3Identity();
  for (int i = 0; i < 3; i++) {
    for (int j = 0; j < 3; j++) m.m[i][j] = Lerp(a.m[i][j], b.m[i][j], f);
  }
  return m;
}

void TableSinCos(float angle, float* s, float* c) {
  const float* table = ModelSineTable();
  const int i = ModelSineIndex(angle);
  *s = table != nullptr ? table[i] : 0.0f;
  *c = table != nullptr ? table[(i + 16384) & 0xFFFF] : 1.0f;
}

// A whole local matrix whose rotation block mixes the blocks of the two keys
// element by element: no interpolated angle ever turns the short way round.
void MatrixPath(float t, AnimFrameValues& v) {
  const OwnValues own = Own(v.frame);
  Vec3 translate = own.translate, scale = own.scale;
  Vec3 eulerA = own.rotation, eulerB = own.rotation;
  float qa[4], qb[4];
  std::memcpy(qa, own.quaternion, sizeof qa);
  std::memcpy(qb, own.quaternion, sizeof qb);
  float axisA[3] = {own.rotation.x, own.rotation.y, own.rotation.z};
  float axisB[3] = {axisA[0], axisA[1], axisA[2]};
  float axisF[3] = {0, 0, 0};
  bool axisKeyed[3] = {false, false, false};
  bool eulerKeyed = false, quaternionKeyed = false;
  float fe = 0.0f, fq = 0.0f;
  int kind = ANIM_KEY_QUATERNION;
  ForEachKeyPair(v, t, [&](AnimKeyCursor& c, const KeyPair& p) {
    const int target = c.keySet->target;
    switch (c.keySet->keyType) {
      case ANIM_KEY_QUATERNION:
      case ANIM_KEY_QUATERNION7:
        std::memcpy(qa, p.a, sizeof qa);
        std::memcpy(qb, p.b, sizeof qb);
        fq = p.f;
        quaternionKeyed = true;
        kind = c.keySet->keyType;
        break;
      case ANIM_KEY_VECTOR:
        if (target == ANIM_TARGET_ROTATION) {
          eulerA = ToVec3(p.a);
          eulerB = ToVec3(p.b);
          fe = p.f;
          eulerKeyed = true;
        } else if (target == ANIM_TARGET_SCALE) {
          scale = Lerp3(p.a, p.b, p.f);
        } else if (target == ANIM_TARGET_TRANSLATE) {
          translate = Lerp3(p.a, p.b, p.f);
        }
        break;
      case ANIM_KEY_SCALAR:
        if (target >= ANIM_TARGET_ROTATION_X && target < ANIM_TARGET_ROTATION_X + 3) {
          const int axis = target - ANIM_TARGET_ROTATION_X;
          axisA[axis] = p.a[0];
          axisB[axis] = p.b[0];
          axisF[axis] = p.f;
          axisKeyed[axis] = true;
        } else if (target >= ANIM_TARGET_SCALE_X && target < ANIM_TARGET_SCALE_X + 3) {
          At(scale, target - ANIM_TARGET_SCALE_X) = Lerp(p.a[0], p.b[0], p.f);
        } else if (target >= ANIM_TARGET_TRANSLATE_X && target < ANIM_TARGET_TRANSLATE_X + 3) {
          At(translate, target - ANIM_TARGET_TRANSLATE_X) = Lerp(p.a[0], p.b[0], p.f);
        } else if (target == ANIM_TARGET_SHAPE) {
          ShapeWeight(v, c, Lerp(p.a[0], p.b[0], p.f));
        }
        break;
      default: break;
    }
    return true;
  });
  static const float kNoQuaternion[4] = {0, 0, 0, 1};
  Matrix4x3 m = Matrix4x3Identity();
  if (eulerKeyed) {
    m = BlockLerp(RotationBlock(ANIM_COMPOSE_EULER, own.order, eulerA, kNoQuaternion),
                  RotationBlock(ANIM_COMPOSE_EULER, own.order, eulerB, kNoQuaternion), fe);
  } else if (quaternionKeyed) {
    const int flag =
        kind == ANIM_KEY_QUATERNION7 ? ANIM_COMPOSE_UNIT_QUATERNION : ANIM_COMPOSE_QUATERNION;
    m = BlockLerp(RotationBlock(flag, own.order, Vec3{0, 0, 0}, qa),
                  RotationBlock(flag, own.order, Vec3{0, 0, 0}, qb), fq);
  } else if (axisKeyed[0] || axisKeyed[1] || axisKeyed[2]) {
    // Each axis mixes the table sines and cosines of its two keys.
    float s[3], cs[3];
    for (int a = 0; a < 3; a++) {
      float sa, ca, sb, cb;
      TableSinCos(axisA[a], &sa, &ca);
      TableSinCos(axisB[a], &sb, &cb);
      s[a] = axisKeyed[a] ? Lerp(sa, sb, axisF[a]) : sa;
      cs[a] = axisKeyed[a] ? Lerp(ca, cb, axisF[a]) : ca;
    }
    AnimEulerBlock(&m, own.order, s, cs);
  } else if (own.rotation.x != 0.0f || own.rotation.y != 0.0f || own.rotation.z != 0.0f) {
    m = RotationBlock(ANIM_COMPOSE_EULER, own.order, own.rotation, kNoQuaternion);
  }
  for (int i = 0; i < 3; i++) m.m[i][3] = At(translate, i);
  if (scale.x != 1.0f || scale.y != 1.0f || scale.z != 1.0f) {
    for (int i = 0; i < 3; i++) {
      for (int j = 0; j < 3; j++) m.m[i][j] *= At(scale, j);
    }
  }
  v.matrix = m;
  v.flags = ANIM_COMPOSE_MATRIX;
  MarkFrame(v);
}

Matrix4x3 Compose(const AnimFrameValues& w, int order) {
  Matrix4x3 m;
  AnimMatrixCompose(&m, w.flags, w.translate, w.scale, order, w.rotation, w.quaternion);
  return m;
}

}  // namespace

void AnimQuaternionSlerp(const float a[4], const float b[4], float f, float out[4]) {
  const float d = a[3] * b[3] + a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  if (1.0f - d * d <= 0.0f || d >= 1.0f) {
    std::memmove(out, a, 4 * sizeof(float));
    return;
  }
  float theta = std::acos(std::clamp(d, -1.0f, 1.0f));
  float sign = 1.0f;
  if (!(d >= 0.0f || theta <= kQuarterTurn)) {
    // The shorter arc, through -b.
    theta = std::acos(std::clamp(-d, -1.0f, 1.0f));
    sign = -1.0f;
  }
  const float st = std::sin(theta);
  const float wa = std::sin((1.0f - f) * theta) / st, wb = sign * std::sin(f * theta) / st;
  float r[4];
  for (int k = 0; k < 4; k++) r[k] = a[k] * wa + b[k] * wb;
  std::memcpy(out, r, sizeof r);
}

int AnimAttachEvaluate(AnimAttachWork* work) {
  if (work->evaluated) return 0;
  const AnimSet& set = *work->animSet;
  const int count = work->frameValues != nullptr ? set.animCount : 0;
  bool matrix = set.matrixBlend != 0;
  for (int i = 0; i < count && !matrix; i++)
    matrix = !SimplePath(set, work->time, work->frameValues[i]);
  if (matrix) {
    for (int i = 0; i < count; i++) MatrixPath(work->time, work->frameValues[i]);
  }
  work->evaluated = 1;
  return 0;
}

void ModelAnimEvaluateAll(ModelInstance* in) {
  for (int s = 0; s < in->attachCapacity; s++) {
    const AnimAttachment& a = in->attachments[s];
    // A slot at rate 0 moves nothing (a faded-out animation still playing):
    // it is evaluated when its rate comes back.
    if (!a.used || a.work == nullptr || a.work->evaluated) continue;
    if (in->blendEntries != nullptr && in->base->frameCount > 0 && in->blendEntries[s].rate == 0.0f)
      continue;
    AnimAttachEvaluate(a.work);
  }
  in->animEvaluated = 1;
}

bool AnimFrameLocalMatrix(ModelInstance* in, InstanceFrame* f, bool componentBlend,
                          Matrix4x3* out) {
  if (in->blendEntries == nullptr || in->attachCapacity <= 0) return false;
  AnimBlendEntry* row = in->blendEntries + static_cast<size_t>(f - in->frames) * in->attachCapacity;
  auto contributes = [](const AnimBlendEntry& e) {
    return e.used && e.frameValues != nullptr && e.rate != 0.0f;
  };
  int n = 0, all = 0;
  const AnimBlendEntry* only = nullptr;
  for (int s = 0; s < in->attachCapacity; s++) {
    if (!contributes(row[s])) continue;
    n++;
    all |= row[s].frameValues->flags;
    only = &row[s];
  }
  if (n == 0) return false;
  const ModelFrame& bf = *f->baseFrame;
  if (n == 1) {  // one attachment shows in full, whatever its rate
    const AnimFrameValues& w = *only->frameValues;
    *out = (w.flags & ANIM_COMPOSE_MATRIX) ? w.matrix : Compose(w, bf.rotationOrder);
    return true;
  }
  const bool mixedRotations = (all & ANIM_COMPOSE_EULER) &&
                              (all & (ANIM_COMPOSE_QUATERNION | ANIM_COMPOSE_UNIT_QUATERNION));
  if (componentBlend && !(all & ANIM_COMPOSE_MATRIX) && !mixedRotations) {
    Vec3 dt{0, 0, 0}, ds{0, 0, 0}, dr{0, 0, 0};
    float dq[4] = {0, 0, 0, 1};
    for (int s = 0; s < in->attachCapacity; s++) {
      if (!contributes(row[s])) continue;
      const AnimFrameValues& w = *row[s].frameValues;
      const float r = row[s].rate;
      for (int c = 0; c < 3; c++) {
        if (w.flags & ANIM_COMPOSE_TRANSLATE)
          At(dt, c) += (At(w.translate, c) - At(bf.translate, c)) * r;
        if (w.flags & ANIM_COMPOSE_SCALE) At(ds, c) += (At(w.scale, c) - At(bf.scale, c)) * r;
        if (w.flags & ANIM_COMPOSE_EULER) At(dr, c) += (At(w.rotation, c) - At(bf.rotation, c)) * r;
      }
      // Quaternions are not summed: the last one in slot order alone moves the result.
      if (w.flags & (ANIM_COMPOSE_QUATERNION | ANIM_COMPOSE_UNIT_QUATERNION)) {
        for (int c = 0; c < 4; c++) dq[c] = (w.quaternion[c] - bf.quaternion[c]) * r;
      }
    }
    float q[4];
    for (int c = 0; c < 4; c++) q[c] = bf.quaternion[c] + dq[c];
    AnimMatrixCompose(
        out, all, Vec3{bf.translate.x + dt.x, bf.translate.y + dt.y, bf.translate.z + dt.z},
        Vec3{bf.scale.x + ds.x, bf.scale.y + ds.y, bf.scale.z + ds.z}, bf.rotationOrder,
        Vec3{bf.rotation.x + dr.x, bf.rotation.y + dr.y, bf.rotation.z + dr.z}, q);
    return true;
  }
  // The rates are not normalised: the differences from the own matrix are
  // summed by them, then the rows of the rotation block are made unit again.
  const Matrix4x3& own = bf.localMatrix;
  Matrix4x3 d{};
  for (int s = 0; s < in->attachCapacity; s++) {
    if (!contributes(row[s])) continue;
    AnimFrameValues& w = *row[s].frameValues;
    const Matrix4x3* k = &w.matrix;
    if (!(w.flags & ANIM_COMPOSE_MATRIX)) {
      w.composedMatrix = Compose(w, bf.rotationOrder);
      k = &w.composedMatrix;
    }
    for (int i = 0; i < 3; i++) {
      for (int j = 0; j < 4; j++) d.m[i][j] += (k->m[i][j] - own.m[i][j]) * row[s].rate;
    }
  }
  for (int i = 0; i < 3; i++) {
    for (int j = 0; j < 4; j++) out->m[i][j] = own.m[i][j] + d.m[i][j];
    const float length = std::sqrt(out->m[i][0] * out->m[i][0] + out->m[i][1] * out->m[i][1] +
                                   out->m[i][2] * out->m[i][2]);
    // A row that blends away to nothing stays as it is.
    if (length > 0.0f) {
      for (int j = 0; j < 3; j++) out->m[i][j] /= length;
    }
  }
  return true;
}

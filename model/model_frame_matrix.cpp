// The instance's matrices: its world matrix, every frame's world matrix down
// the tree and the skin matrices, recomputed lazily through the matrix
// change bits; and the local matrix built from animated values.

#include <cstring>

#include "model/model_runtime.h"

namespace {

// The instance's own placement. No operation of the game changes translate,
// rotation or scale, so this is the identity unless a user world matrix is set.
Matrix4x3 InstanceWorldMatrix(const ModelInstance& in) {
  if (in.useUserWorldMatrix) return in.userWorldMatrix;
  Matrix m = MatrixScale(in.scale.x, in.scale.y, in.scale.z);
  m = MatrixMultiply(m, MatrixRotateX(in.rotation.x));
  m = MatrixMultiply(m, MatrixRotateY(in.rotation.y));
  m = MatrixMultiply(m, MatrixRotateZ(in.rotation.z));
  m = MatrixMultiply(m, MatrixTranslate(in.translate.x, in.translate.y, in.translate.z));
  return Matrix4x3FromMatrix(m);
}

// P o L for an L whose rotation block is taken as the identity: P moved by
// L's translation.
Matrix4x3 ComposeTranslation(const Matrix4x3& p, const Matrix4x3& l) {
  Matrix4x3 r = p;
  for (int i = 0; i < 3; i++) {
    r.m[i][3] = p.m[i][0] * l.m[0][3] + p.m[i][1] * l.m[1][3] + p.m[i][2] * l.m[2][3] + p.m[i][3];
  }
  return r;
}

// The frame's matrix from its parent's P: its world matrix from the
// parent's world matrix, or its model-space one from the parent's (the
// identity for a top frame and one that ignores its parent).
Matrix4x3 FrameMatrix(ModelInstance* in, InstanceFrame* f, const Matrix4x3& p) {
  const ModelFrame& bf = *f->baseFrame;
  if (f->useUserLocalMatrix) return Matrix4x3Compose(p, f->userLocalMatrix);
  if (in->attachCount == 0) return Matrix4x3Compose(p, bf.localMatrix);
  Matrix4x3 animated;
  if (AnimFrameLocalMatrix(in, f, false, &animated)) return Matrix4x3Compose(p, animated);
  // Frames no attachment moves: the local kind saves the full product.
  if (bf.localKind == 0) return p;
  if (bf.localKind == 1) return ComposeTranslation(p, bf.localMatrix);
  return Matrix4x3Compose(p, bf.localMatrix);
}

bool AtTop(const InstanceFrame& f) {
  return f.parent == nullptr || f.baseFrame->ignoreParentMatrix;
}

// The skin of a frame of the model from its world matrix.
void SkinUpdate(ModelInstance* in, const ModelFrame& bf, const Matrix4x3& w) {
  if (bf.skinBoneCount <= 0 || bf.firstSkinBone == nullptr) return;
  const ModelBase& base = *in->base;
  for (int k = 0; k < bf.skinBoneCount; k++) {
    const SkinBone& bone = bf.firstSkinBone[k];
    long index = &bone - base.skinBones;
    if (index < 0 || index >= base.skinBoneCount) break;
    Matrix4x3& out = in->skinMatrices[index];
    // An offset without rotation carries only its translation.
    out =
        bone.translateOnly ? ComposeTranslation(w, bone.matrix) : Matrix4x3Compose(w, bone.matrix);
  }
}

// The frame's world matrix is current: its device matrix and skin follow.
// The model's frame (shared by every copy) says where the skin is, so of
// the copy's own frame only the world matrix is touched.
void FramePlaced(ModelInstance* in, InstanceFrame* f, const ModelFrame& bf) {
  f->deviceMatrixValid = 0;
  SkinUpdate(in, bf, f->worldMatrix);
}

}  // namespace

void AnimEulerBlock(Matrix4x3* out, int order, const float s[3], const float c[3]) {
  float rx[3][3] = {{1, 0, 0}, {0, c[0], -s[0]}, {0, s[0], c[0]}};
  float ry[3][3] = {{c[1], 0, s[1]}, {0, 1, 0}, {-s[1], 0, c[1]}};
  float rz[3][3] = {{c[2], -s[2], 0}, {s[2], c[2], 0}, {0, 0, 1}};
  const float(*axes[3])[3] = {rx, ry, rz};
  static const int kTurns[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0},
                                   {1, 0, 2}, {2, 0, 1}, {2, 1, 0}};
  // Orders outside 0..5 never come from a file; they turn as order 0.
  const int* turns = kTurns[order >= 0 && order < 6 ? order : 0];
  // R = A3 A2 A1 for axes turned A1, then A2, then A3.
  float r[3][3];
  std::memcpy(r, axes[turns[0]], sizeof r);
  for (int k = 1; k < 3; k++) {
    const float(*a)[3] = axes[turns[k]];
    float t[3][3];
    for (int i = 0; i < 3; i++) {
      for (int j = 0; j < 3; j++)
        t[i][j] = a[i][0] * r[0][j] + a[i][1] * r[1][j] + a[i][2] * r[2][j];
    }
    std::memcpy(r, t, sizeof r);
  }
  for (int i = 0; i < 3; i++) {
    for (int j = 0; j < 3; j++) out->m[i][j] = r[i][j];
  }
}

int ModelSineIndex(float angle) {
  // The product is rounded to single precision first (volatile: not fused
  // into the sum); adding 1.5 x 2^23 then leaves the nearest integer in the
  // low mantissa bits.
  volatile float product = angle * 10430.378f;
  float sum = product + 12582912.0f;
  uint32_t bits;
  std::memcpy(&bits, &sum, sizeof bits);
  return static_cast<int>(bits & 0xFFFF);
}

void AnimMatrixCompose(Matrix4x3* out, int flags, Vec3 t, Vec3 s, int order, Vec3 angles,
                       const float q[4]) {
  *out = Matrix4x3Identity();
  if (flags & ANIM_COMPOSE_EULER) {
    const float* table = ModelSineTable();
    float sines[3], cosines[3];
    const float a[3] = {angles.x, angles.y, angles.z};
    for (int k = 0; k < 3; k++) {
      int i = ModelSineIndex(a[k]);
      sines[k] = table ? table[i] : 0.0f;
      cosines[k] = table ? table[(i + 16384) & 0xFFFF] : 1.0f;
    }
    AnimEulerBlock(out, order, sines, cosines);
  } else if (flags & ANIM_COMPOSE_QUATERNION) {
    float x = q[0], y = q[1], z = q[2], w = q[3];
    const float r[3][3] = {
        {w * w + x * x - y * y - z * z, 2 * (x * y + w * z), 2 * (x * z - w * y)},
        {2 * (x * y - w * z), w * w - x * x + y * y - z * z, 2 * (y * z + w * x)},
        {2 * (x * z + w * y), 2 * (y * z - w * x), w * w - x * x - y * y + z * z}};
    for (int i = 0; i < 3; i++) {
      for (int j = 0; j < 3; j++) out->m[i][j] = r[i][j];
    }
  } else if (flags & ANIM_COMPOSE_UNIT_QUATERNION) {
    float x = q[0], y = q[1], z = q[2], w = q[3];
    const float r[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)},
                           {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)},
                           {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)}};
    for (int i = 0; i < 3; i++) {
      for (int j = 0; j < 3; j++) out->m[i][j] = r[i][j];
    }
  }
  const bool translate = (flags & ANIM_COMPOSE_TRANSLATE) != 0;
  out->m[0][3] = translate ? t.x : 0.0f;
  out->m[1][3] = translate ? t.y : 0.0f;
  out->m[2][3] = translate ? t.z : 0.0f;
  if (flags & ANIM_COMPOSE_SCALE) {
    for (int i = 0; i < 3; i++) {
      out->m[i][0] *= s.x;
      out->m[i][1] *= s.y;
      out->m[i][2] *= s.z;
    }
  }
}

void ModelUpdateMatrices(ModelInstance* in) {
  if (in->matricesValid) return;
  if (InstanceBitIsSet(in->matrixBits)) in->worldMatrix = InstanceWorldMatrix(*in);
  const int frameCount = in->base->frameCount;
  const ModelFrame* frames = in->base->frames;
  PoseCacheKey key;
  const bool shared = PoseCacheKeyOf(*in, &key);
  const Matrix4x3* pose = shared ? PoseCacheFind(key) : nullptr;
  if (pose != nullptr) {
    // The animations need not be evaluated for it: they stay as they are
    // until something asks for their values.
    for (int i = 0; i < frameCount; i++) {
      InstanceFrame* f = &in->frames[i];
      f->worldMatrix = Matrix4x3Compose(in->worldMatrix, pose[i]);
      FramePlaced(in, f, frames[i]);
    }
  } else if (shared) {
    // A pose others may take is worked out whole in model space, then placed
    // as a taken one is.
    static const Matrix4x3 kIdentity = Matrix4x3Identity();
    if (!in->animEvaluated) ModelAnimEvaluateAll(in);
    for (int i = 0; i < frameCount; i++) {
      InstanceFrame* f = &in->frames[i];
      // Parents come before their children, so the parent's matrix is current.
      f->modelMatrix = FrameMatrix(in, f, AtTop(*f) ? kIdentity : f->parent->modelMatrix);
      f->worldMatrix = Matrix4x3Compose(in->worldMatrix, f->modelMatrix);
      FramePlaced(in, f, frames[i]);
    }
    PoseCacheKeep(key, *in);
  } else {
    if (!in->animEvaluated) ModelAnimEvaluateAll(in);
    for (int i = 0; i < frameCount; i++) {
      InstanceFrame* f = &in->frames[i];
      if (!ChangeBitIsSet(FrameMatrixBits(*f))) continue;
      f->worldMatrix = FrameMatrix(in, f, AtTop(*f) ? in->worldMatrix : f->parent->worldMatrix);
      FramePlaced(in, f, frames[i]);
    }
  }
  std::memset(in->matrixBits, 0, static_cast<size_t>(in->matrixBitsSize));
  in->matricesValid = 1;
}

// The operations game code calls on model instances.

#include <cmath>
#include <cstring>

#include "model/model.h"
#include "model/model_runtime.h"

namespace {

ModelInstance* Instance(int handle) { return ModelInstanceGet(handle); }

bool InRange(int index, int count) { return index >= 0 && index < count; }

// Returns null when the handle has no instance, the instance has no base, or the index falls
// outside 0..frameCount-1; otherwise a pointer into the instance's frames array.
InstanceFrame* Frame(int handle, int index) {
  ModelInstance* in = Instance(handle);
  if (in == nullptr || in->base == nullptr || !InRange(index, in->base->frameCount)) return nullptr;
  return &in->frames[index];
}

// *in is written before any check, so a caller whose index is out of range still gets the
// instance; null alone signals failure.
InstanceMaterial* Material(int handle, int index, ModelInstance** in) {
  *in = Instance(handle);
  if (*in == nullptr || (*in)->base == nullptr || !InRange(index, (*in)->base->materialCount))
    return nullptr;
  return &(*in)->materials[index];
}

// A byte comparison: 0.0 and -0.0 count as different, while two NaNs with the same bits count as
// equal.
bool SameBits(const void* a, const void* b, size_t n) { return std::memcmp(a, b, n) == 0; }

// Every mesh drawn with the material is judged and combined again.
void MarkMaterialMeshes(ModelInstance* in, const InstanceMaterial* material) {
  for (int i = 0; i < in->base->meshCount; i++) {
    InstanceMesh& m = in->meshes[i];
    if (m.material != material) continue;
    m.translucentValid = 0;
    ChangeBitsSet(MeshDrawBits(m));
  }
}

// The member pointer picks which colour to write. An identical colour returns 0 without setting
// lookChanged or any bits; a bad handle or index returns -1.
int SetMaterialColour(int handle, int index, ColorF InstanceMaterial::*field, ColorF colour) {
  ModelInstance* in;
  InstanceMaterial* m = Material(handle, index, &in);
  if (m == nullptr) return -1;
  if (SameBits(&(m->*field), &colour, sizeof colour)) return 0;
  m->*field = colour;
  in->lookChanged = 1;
  MarkMaterialMeshes(in, m);
  return 0;
}

// Unlike the colour setter there is no sameness test: every call marks the look and the meshes,
// even for an unchanged value.
int SetMaterialInt(int handle, int index, int InstanceMaterial::*field, int value) {
  ModelInstance* in;
  InstanceMaterial* m = Material(handle, index, &in);
  if (m == nullptr) return -1;
  m->*field = value;
  in->lookChanged = 1;
  MarkMaterialMeshes(in, m);
  return 0;
}

// A change of the instance's draw state is carried down the whole tree.
void MarkAllDrawBits(ModelInstance* in) {
  // The fill is skipped when InstanceBitIsSet reports the instance's bit already set; otherwise
  // every byte of drawBits becomes 0xFF.
  if (!InstanceBitIsSet(in->drawBits))
    std::memset(in->drawBits, 0xFF, static_cast<size_t>(in->drawBitsSize));
}

// A nonzero return from the setter means the draw state changed; only then are the draw bits set.
// No change-bit handle is passed.
int SetScale(int handle, int (*setter)(ModelDrawState*, const ChangeBitHandle*, ColorF),
             ColorF scale) {
  ModelInstance* in = Instance(handle);
  if (in == nullptr || in->base == nullptr) return -1;
  if (setter(&in->drawState, nullptr, scale)) MarkAllDrawBits(in);
  return 0;
}

}  // namespace

// The copy is built from the base handle alone; none of this instance's material, texture or
// matrix settings are passed on. If the build fails, the new slot is deleted, so -1 leaves no
// half-built instance.
int ModelDuplicate(int handle) {
  ModelInstance* in = Instance(handle);
  if (in == nullptr || in->base == nullptr) return -1;
  int copy = ModelInstanceNew();
  if (copy < 0) return -1;
  if (ModelInstanceBuild(copy, in->baseHandle) != 0) {
    ModelInstanceDelete(copy);
    return -1;
  }
  return copy;
}

int ModelDelete(int handle) { return ModelInstanceDelete(handle); }

int ModelGetBase(int handle) {
  ModelInstance* in = Instance(handle);
  return in == nullptr || in->base == nullptr ? -1 : in->baseHandle;
}

// Passing the identity switches the user world matrix off. If it is already off, the call changes
// nothing. If a bitwise-equal matrix is already in use, the call also returns 0 without marking.
// Any other case stores the matrix and fills the matrix bits.
int ModelSetMatrix(int handle, const Matrix& matrix) {
  ModelInstance* in = Instance(handle);
  if (in == nullptr || in->base == nullptr) return -1;
  const Matrix identity = MatrixIdentity();
  const uint8_t user = SameBits(&matrix, &identity, sizeof matrix) ? 0 : 1;
  if (!in->useUserWorldMatrix && !user) return 0;
  const Matrix4x3 stored = Matrix4x3FromMatrix(matrix);
  if (in->useUserWorldMatrix && user && SameBits(&in->userWorldMatrix, &stored, sizeof stored))
    return 0;
  in->useUserWorldMatrix = user;
  if (user) in->userWorldMatrix = stored;
  in->matricesValid = 0;
  if (!InstanceBitIsSet(in->matrixBits))
    std::memset(in->matrixBits, 0xFF, static_cast<size_t>(in->matrixBitsSize));
  return 0;
}

int ModelSetDiffuseScale(int handle, ColorF scale) {
  return SetScale(handle, DrawStateSetDiffuseScale, scale);
}
int ModelSetAmbientScale(int handle, ColorF scale) {
  return SetScale(handle, DrawStateSetAmbientScale, scale);
}
int ModelSetEmissiveScale(int handle, ColorF scale) {
  return SetScale(handle, DrawStateSetEmissiveScale, scale);
}

int ModelSetOpacity(int handle, float opacity) {
  ModelInstance* in = Instance(handle);
  if (in == nullptr || in->base == nullptr) return -1;
  if (!(opacity >= 0.0f)) opacity = 0.0f;  // NaN too
  if (opacity > 1.0f) opacity = 1.0f;
  // The draw bits are filled only when the setter reports a changed opacity.
  if (DrawStateSetOpacity(&in->drawState, nullptr, opacity)) MarkAllDrawBits(in);
  return 0;
}

float ModelGetOpacity(int handle) {
  ModelInstance* in = Instance(handle);
  // The value -1.0 marks an unknown handle. It lies outside the 0..1 range that ModelSetOpacity
  // stores.
  return in == nullptr || in->base == nullptr ? -1.0f : in->drawState.opacity;
}

// The flag is stored as given, and no change bits are set.
int ModelSetDepthTest(int handle, int flag) {
  ModelInstance* in = Instance(handle);
  if (in == nullptr || in->base == nullptr) return -1;
  in->depthTest = flag;
  return 0;
}

// The flag is stored as given, and no change bits are set.
int ModelSetDepthWrite(int handle, int flag) {
  ModelInstance* in = Instance(handle);
  if (in == nullptr || in->base == nullptr) return -1;
  in->depthWrite = flag;
  return 0;
}

// Goes through the base handle, so an instance without a base gives -1 just as an unknown handle
// does.
int ModelMaterialCount(int handle) {
  int base = ModelGetBase(handle);
  return base < 0 ? -1 : ModelBaseMaterialCount(base);
}

int ModelMaterialSetDiffuse(int handle, int index, ColorF colour) {
  return SetMaterialColour(handle, index, &InstanceMaterial::diffuse, colour);
}
int ModelMaterialSetSpecular(int handle, int index, ColorF colour) {
  return SetMaterialColour(handle, index, &InstanceMaterial::specular, colour);
}
int ModelMaterialSetEmissive(int handle, int index, ColorF colour) {
  return SetMaterialColour(handle, index, &InstanceMaterial::emissive, colour);
}
int ModelMaterialSetAmbient(int handle, int index, ColorF colour) {
  return SetMaterialColour(handle, index, &InstanceMaterial::ambient, colour);
}
int ModelMaterialSetBlendMode(int handle, int index, int mode) {
  return SetMaterialInt(handle, index, &InstanceMaterial::blendMode, mode);
}
int ModelMaterialSetBlendParam(int handle, int index, int param) {
  return SetMaterialInt(handle, index, &InstanceMaterial::blendParam, param);
}

int ModelTextureSetGraph(int handle, int index, int image, int semiTransparent) {
  ModelInstance* in = Instance(handle);
  if (in == nullptr || in->base == nullptr || !InRange(index, in->base->textureCount)) return -1;
  InstanceTexture& t = in->textures[index];
  // An image of -1 unbinds. The look is marked changed only if something was bound before.
  if (image == -1) {
    if (t.useBoundGraph || t.boundGraph != 0) in->lookChanged = 1;
    t.useBoundGraph = 0;
    t.boundGraph = 0;
    return 0;
  }
  // A copy of the old state is kept so the look is marked changed only when the binding or its
  // size actually differs.
  const InstanceTexture before = t;
  // The image is the caller's: neither tested nor kept alive here.
  t.useBoundGraph = 1;
  t.boundGraph = image;
  t.boundSemiTransparent = semiTransparent;
  // The size is zeroed before the query, so the comparison below sees whatever size the query
  // leaves.
  t.boundWidth = t.boundHeight = 0;
  ImageGetSize(image, &t.boundWidth, &t.boundHeight);
  // The same image again (a shared effect model, draw after draw) leaves the look as it is.
  if (!before.useBoundGraph || before.boundGraph != image ||
      before.boundSemiTransparent != semiTransparent || before.boundWidth != t.boundWidth ||
      before.boundHeight != t.boundHeight) {
    in->lookChanged = 1;
  }
  return 0;
}

int ModelFrameCount(int handle) {
  ModelInstance* in = Instance(handle);
  return in == nullptr || in->base == nullptr ? -1 : in->base->frameCount;
}

const char* ModelFrameName(int handle, int index) {
  InstanceFrame* f = Frame(handle, index);
  return f == nullptr ? nullptr : f->baseFrame->name;
}

Vec3 ModelFramePosition(int handle, int index) {
  InstanceFrame* f = Frame(handle, index);
  if (f == nullptr) return Vec3{0, 0, 0};
  // The world matrices are brought up to date first. The position is the translation column of the
  // frame's world matrix.
  ModelUpdateMatrices(f->instance);
  return Vec3{f->worldMatrix.m[0][3], f->worldMatrix.m[1][3], f->worldMatrix.m[2][3]};
}

Matrix ModelFrameLocalMatrix(int handle, int index) {
  InstanceFrame* f = Frame(handle, index);
  if (f == nullptr) return MatrixIdentity();
  ModelInstance* in = f->instance;
  // The local matrix needs the animations' values, not the tree's world
  // matrices: a unit turns its upper body from it just before it is posed
  // for its draw, which would otherwise pose the whole model twice.
  if (!in->animEvaluated) ModelAnimEvaluateAll(in);
  // Precedence: a user local matrix wins over the animated matrix, which wins over the base
  // frame's own local matrix.
  if (f->useUserLocalMatrix) return MatrixFromMatrix4x3(f->userLocalMatrix);
  Matrix4x3 animated;
  // Component blending is requested here. AnimFrameLocalMatrix returns false when no attachment
  // with a nonzero rate drives the frame.
  if (in->attachCount > 0 && AnimFrameLocalMatrix(in, f, true, &animated))
    return MatrixFromMatrix4x3(animated);
  return MatrixFromMatrix4x3(f->baseFrame->localMatrix);
}

int ModelFrameSetUserMatrix(int handle, int index, const Matrix& matrix) {
  InstanceFrame* f = Frame(handle, index);
  if (f == nullptr) return -1;
  f->userLocalMatrix = Matrix4x3FromMatrix(matrix);
  // The count rises only on the first set. Setting again replaces the matrix without counting it
  // twice.
  if (!f->useUserLocalMatrix) f->instance->userMatrixCount++;
  f->useUserLocalMatrix = 1;
  f->instance->matricesValid = 0;
  ChangeBitsSet(FrameMatrixBits(*f));
  return 0;
}

int ModelFrameClearUserMatrix(int handle, int index) {
  InstanceFrame* f = Frame(handle, index);
  if (f == nullptr) return -1;
  // Clearing a frame with no user matrix returns early, so userMatrixCount is only ever
  // decremented for a matrix that was counted.
  if (!f->useUserLocalMatrix) return 0;
  f->useUserLocalMatrix = 0;
  f->instance->userMatrixCount--;
  f->instance->matricesValid = 0;
  ChangeBitsSet(FrameMatrixBits(*f));
  return 0;
}

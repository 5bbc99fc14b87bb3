// Building an instance on a base, the model's bounding boxes, and what the
// runtime releases when an instance or a base goes.

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "model/model_buffers.h"
#include "model/model_device_buffers.h"
#include "model/model_runtime.h"
#include "model/model_texture.h"

namespace {

// Rounds v up to the next multiple of a, so with a = 16, 17 becomes 32 and 32 stays 32. a must not
// be 0.
uint64_t AlignUp(uint64_t v, uint64_t a) { return (v + a - 1) / a * a; }

// Lays out the runs of one instance block. Each Add starts its run at the next 16-byte boundary
// and returns that offset, and size grows to the total. For example, Add(40) on an empty layout
// returns 0 and leaves size at 40; a following Add(8) returns 48 and leaves size at 56.
struct BlockLayout {
  uint64_t size = 0;
  uint64_t Add(uint64_t bytes) {
    size = AlignUp(size, 16);
    uint64_t at = size;
    size += bytes;
    return at;
  }
};

template <typename T>
T* At(void* block, uint64_t offset, uint64_t count) {
  // An empty run gives null rather than a pointer to wherever the next run begins, so arrays with
  // zero entries read as null on the instance.
  return count == 0 ? nullptr : reinterpret_cast<T*>(static_cast<uint8_t*>(block) + offset);
}

// Per-instance room for the meshes that carry shapes: their vertices and
// their lists' vertices by kind (kind 3 in bytes).
struct ShapeRoom {
  uint64_t vertices = 0;
  // Indexed by TriangleList kind. Each list's bytes are rounded to 16 here, so the slices that
  // ModelInstanceBuild later hands out from these totals stay aligned.
  uint64_t listBytes[4] = {0, 0, 0, 0};
};

// Counts only meshes with shapes, in mesh order and then list order. ModelInstanceBuild hands out
// the slices in the same order, so the two walks must stay in step or the cursors overrun their
// runs.
ShapeRoom ShapeRoomOf(const ModelBase& base) {
  ShapeRoom room;
  for (int i = 0; i < base.meshCount; i++) {
    const ModelMesh& m = base.meshes[i];
    if (!m.hasShape) continue;
    room.vertices += static_cast<uint64_t>(m.vertexCount);
    for (int k = 0; k < m.triangleListCount; k++) {
      const TriangleList& l = m.firstTriangleList[k];
      // This must round the same way as copyAt advances in ModelInstanceBuild. For example, a
      // stride of 40 with 3 vertices is 120 bytes and takes 128.
      room.listBytes[l.kind] +=
          AlignUp(uint64_t{l.vertexStride} * static_cast<uint64_t>(l.vertexCount), 16);
    }
  }
  return room;
}

// Equals sizeof(InstanceShapeVertex), which the instance header asserts.
constexpr uint64_t kShapeVertexBytes = 24;  // position and normal
// No model the reader accepts needs a larger block.
constexpr uint64_t kInstanceBlockMax = uint64_t{1} << 31;

// Every colour scale and the opacity are 1, and anyScale stays 0 because no scale differs from 1.
// Only visibility varies between callers.
ModelDrawState DefaultDrawState(uint8_t visible) {
  ModelDrawState s{};
  s.visible = visible;
  for (int c = 0; c < 4; c++) {
    s.diffuseScale[c] = s.ambientScale[c] = s.specularScale[c] = s.emissiveScale[c] = 1.0f;
  }
  s.opacity = 1.0f;
  return s;
}

// Points back at the base material and copies its values. Layer copies stop at
// MATERIAL_LAYERS_MAX, while the layer counts are copied as they stand.
void CopyMaterial(const ModelMaterial& b, InstanceMaterial* m) {
  m->baseMaterial = const_cast<ModelMaterial*>(&b);
  m->diffuse = b.diffuse;
  m->ambient = b.ambient;
  m->specular = b.specular;
  m->emissive = b.emissive;
  m->power = b.power;
  m->diffuseLayerCount = b.diffuseLayerCount;
  m->specularLayerCount = b.specularLayerCount;
  for (int k = 0; k < b.diffuseLayerCount && k < MATERIAL_LAYERS_MAX; k++)
    m->diffuseLayers[k] = b.diffuseLayers[k];
  for (int k = 0; k < b.specularLayerCount && k < MATERIAL_LAYERS_MAX; k++)
    m->specularLayers[k] = b.specularLayers[k];
  m->shadeKind = b.shadeKind;
  std::memcpy(m->shadeWords, b.shadeWords, sizeof m->shadeWords);
  m->shadeColour = b.shadeColour;
  std::memcpy(m->keptWords, b.keptWords, sizeof m->keptWords);
  m->blendMode = b.blendMode;
  m->blendParam = b.blendParam;
}

// The instance texture starts by sharing the base's path pointers, with ownsImage 0 and graph -1.
// InstanceRelease frees paths and images only for textures whose ownsImage is set.
void CopyTexture(const ModelTexture& b, InstanceTexture* t) {
  t->baseTexture = const_cast<ModelTexture*>(&b);
  t->alphaPath = b.alphaPath;
  t->colourPath = b.colourPath;
  t->bumpMap = b.bumpMap;
  t->bumpScale = b.bumpScale;
  t->ownsImage = 0;
  t->graph = -1;
  t->useBoundGraph = b.useBoundGraph;
  t->boundGraph = b.boundGraph;
  t->boundSemiTransparent = b.boundSemiTransparent;
  t->addressU = b.addressU;
  t->addressV = b.addressV;
  t->filterMode = b.filterMode;
}

// Maps a base frame to the instance frame with the same index. A null link (no parent, child or
// sibling) stays null.
InstanceFrame* InstanceFrameOf(ModelInstance* in, const ModelFrame* f) {
  return f == nullptr ? nullptr : &in->frames[f->index];
}

// Widens each axis on its own, so a point can raise one max and lower another min.
void Widen(Vec3* boxMax, Vec3* boxMin, Vec3 p) {
  if (p.x > boxMax->x) boxMax->x = p.x;
  if (p.y > boxMax->y) boxMax->y = p.y;
  if (p.z > boxMax->z) boxMax->z = p.z;
  if (p.x < boxMin->x) boxMin->x = p.x;
  if (p.y < boxMin->y) boxMin->y = p.y;
  if (p.z < boxMin->z) boxMin->z = p.z;
}

void Union(Vec3* boxMax, Vec3* boxMin, Vec3 otherMax, Vec3 otherMin) {
  boxMax->x = std::max(boxMax->x, otherMax.x);
  boxMax->y = std::max(boxMax->y, otherMax.y);
  boxMax->z = std::max(boxMax->z, otherMax.z);
  boxMin->x = std::min(boxMin->x, otherMin.x);
  boxMin->y = std::min(boxMin->y, otherMin.y);
  boxMin->z = std::min(boxMin->z, otherMin.z);
}

// Adds weight x matrix to the running sum.
void AddWeighted(Matrix4x3* sum, const Matrix4x3& m, float weight) {
  for (int i = 0; i < 3; i++) {
    for (int j = 0; j < 4; j++) sum->m[i][j] += m.m[i][j] * weight;
  }
}

// The bone-use matrix of a frame, or null for a number outside its run.
const Matrix4x3* BoneUseMatrix(const InstanceFrame& f, int boneUse) {
  // Also returns null when the frame has no bone run, and callers then skip that bone.
  if (boneUse < 0 || boneUse >= f.baseFrame->boneUseCount || f.boneMatrices == nullptr)
    return nullptr;
  return f.boneMatrices[boneUse];
}

// A skinned position in model space: the position times the weighted sum of
// the bone matrices its list vertex names.
Vec3 SkinnedPosition(const InstanceFrame& f, const TriangleList& list, const uint8_t* v, Vec3 p) {
  // The sum starts as a zero matrix, so skipped bones add nothing to it.
  Matrix4x3 sum{};
  if (list.kind == TRIANGLE_LIST_FREE_BONES) {
    const auto* pairs = reinterpret_cast<const ModelWeight*>(v + sizeof(ListVertexFreeHead));
    // A first pair at full weight is applied directly, without summing. If that bone lies outside
    // the frame's run, the position comes back unchanged.
    if (list.maxBonesPerVertex > 0 && pairs[0].weight == 1.0f) {
      const Matrix4x3* m = BoneUseMatrix(f, pairs[0].bone);
      return m != nullptr ? Matrix4x3TransformPoint(*m, p) : p;
    }
    // The weight pairs follow the free-list vertex head. A bone of -1 ends them before
    // maxBonesPerVertex is reached.
    for (int k = 0; k < list.maxBonesPerVertex && pairs[k].bone != -1; k++) {
      const Matrix4x3* m = BoneUseMatrix(f, pairs[k].bone);
      if (pairs[k].weight != 0.0f && m != nullptr) AddWeighted(&sum, *m, pairs[k].weight);
    }
    return Matrix4x3TransformPoint(sum, p);
  }
  const float* weights;
  uint8_t numbers[8];
  int slots;
  // Bone bytes in 4- and 8-bone vertices index the list's own bones table. That table gives the
  // frame's bone-use number, which BoneUseMatrix resolves.
  if (list.kind == TRIANGLE_LIST_BONES4) {
    const auto* lv = reinterpret_cast<const ListVertexBones4*>(v);
    weights = lv->weights;
    std::memcpy(numbers, lv->bones, 4);
    slots = 4;
  } else {
    const auto* lv = reinterpret_cast<const ListVertexBones8*>(v);
    weights = lv->weights;
    std::memcpy(numbers, lv->bones0, 4);
    std::memcpy(numbers + 4, lv->bones1, 4);
    slots = 8;
  }
  for (int k = 0; k < slots; k++) {
    // Slots with zero weight add nothing and are skipped, as are numbers above boneCount.
    if (weights[k] == 0.0f || numbers[k] > list.boneCount) continue;
    const Matrix4x3* m = BoneUseMatrix(f, list.bones[numbers[k]]);
    if (m != nullptr) AddWeighted(&sum, *m, weights[k]);
  }
  return Matrix4x3TransformPoint(sum, p);
}

Vec3 ListVertexPosition(const TriangleList& list, const uint8_t* v) {
  // The position sits at a different place in each list-vertex layout. Any kind other than BONES4
  // and BONES8 is read through the free-list head.
  const float* p = list.kind == TRIANGLE_LIST_BONES4
                       ? reinterpret_cast<const ListVertexBones4*>(v)->position
                   : list.kind == TRIANGLE_LIST_BONES8
                       ? reinterpret_cast<const ListVertexBones8*>(v)->position
                       : reinterpret_cast<const ListVertexFreeHead*>(v)->position;
  return Vec3{p[0], p[1], p[2]};
}

// Runs as the instanceRelease hook while the instance still has its base: first attached
// animations, then its buffers, then the texture data it owns.
void InstanceRelease(ModelInstance* in) {
  ModelAnimReleaseAll(in);
  InstanceBuffersFree(in);
  // Physics bodies are never simulated: nothing was set up for them.
  for (int i = 0; i < in->base->textureCount && in->textures != nullptr; i++) {
    InstanceTexture& t = in->textures[i];
    // Textures with ownsImage 0 hold the base's path pointers, which the base still owns, so they
    // are left alone.
    if (!t.ownsImage) continue;
    std::free(const_cast<char*>(t.alphaPath));
    std::free(const_cast<char*>(t.colourPath));
    std::free(t.alphaFileImage);
    std::free(t.colourFileImage);
    t.alphaPath = t.colourPath = nullptr;
    t.alphaFileImage = t.colourFileImage = nullptr;
    ModelTextureImageDelete(&t.graph);
    t.ownsImage = 0;
  }
}

// Runs as the baseRelease hook, just before the base's memory is freed. It drops the base's
// buffers and each texture's image.
void BaseRelease(ModelBase* base) {
  ModelBaseBuffersFree(base);
  for (int i = 0; i < base->textureCount && base->textures != nullptr; i++) {
    ModelTextureImageDelete(&base->textures[i].graph);
  }
}

}  // namespace

// ModelInstanceBuild calls this on every build. ModelRuntimeHooksSet copies the struct, so a
// repeat only writes the same pointers again.
void ModelRuntimeHooksInstall() {
  ModelRuntimeHooks hooks{};
  hooks.textureLoad = ModelTextureLoadForBase;
  hooks.baseRelease = BaseRelease;
  hooks.instanceRelease = InstanceRelease;
  hooks.systemTerm = ModelDrawSystemTerm;
  ModelRuntimeHooksSet(&hooks);
  ModelDeviceRestoreHooksInstall();
}

// Builds the instance on the base in a fixed order. It sizes one zero-filled block for all the
// instance's arrays, links the instance into the base's list and points its arrays into the block.
// It then copies per-instance data, wires the frame, mesh and list pointers, takes a reference on
// the base, and computes matrices, the box and buffers. Returns 0, or -1 with nothing changed.
int ModelInstanceBuild(int instanceHandle, int baseHandle) {
  ModelInstance* in = ModelInstanceGet(instanceHandle);
  ModelBase* base = ModelBaseGet(baseHandle);
  // An instance with a block or a base is already built and is refused, so an instance is built
  // once.
  if (in == nullptr || base == nullptr || in->dataBlock != nullptr || in->base != nullptr)
    return -1;
  ModelRuntimeHooksInstall();

  const uint64_t frameCount = static_cast<uint64_t>(base->frameCount);
  uint64_t topCount = 0;
  // Top frames have no parent. Every other frame is someone's child, so the child pointer area
  // needs frameCount - topCount entries.
  for (int i = 0; i < base->frameCount; i++) topCount += base->frames[i].parent == nullptr ? 1 : 0;
  const ShapeRoom shapes = ShapeRoomOf(*base);
  // The bit arrays always keep a spare word. For example, 40 frames and 20 meshes give (60 + 32) /
  // 32 = 2 words, which is 8 bytes. Zero frames and zero meshes still give 1 word.
  const int drawBitsSize = (base->frameCount + base->meshCount + 32) / 32 * 4;
  const int matrixBitsSize = (base->frameCount + 32) / 32 * 4;

  BlockLayout L;
  uint64_t frames = L.Add(frameCount * sizeof(InstanceFrame));
  uint64_t topFrames = L.Add(
      topCount * sizeof(InstanceFrame*));  // NOLINT(bugprone-sizeof-expression): pointer table
  uint64_t children =
      L.Add((frameCount - topCount) *
            sizeof(InstanceFrame*));  // NOLINT(bugprone-sizeof-expression): pointer table
  uint64_t meshes = L.Add(static_cast<uint64_t>(base->meshCount) * sizeof(InstanceMesh));
  uint64_t lists =
      L.Add(static_cast<uint64_t>(base->triangleListCount) * sizeof(InstanceTriangleList));
  uint64_t materials = L.Add(static_cast<uint64_t>(base->materialCount) * sizeof(InstanceMaterial));
  uint64_t textures = L.Add(static_cast<uint64_t>(base->textureCount) * sizeof(InstanceTexture));
  uint64_t skin = L.Add(static_cast<uint64_t>(base->skinBoneCount) * sizeof(Matrix4x3));
  uint64_t boneUse =
      L.Add(static_cast<uint64_t>(base->boneUseCount) *
            sizeof(Matrix4x3*));  // NOLINT(bugprone-sizeof-expression): pointer table
  uint64_t bodies =
      L.Add(static_cast<uint64_t>(base->physicsBodyCount) * sizeof(InstancePhysicsBody));
  uint64_t joints =
      L.Add(static_cast<uint64_t>(base->physicsJointCount) *
            sizeof(PhysicsJoint*));  // NOLINT(bugprone-sizeof-expression): pointer table
  uint64_t shapeVertices = L.Add(shapes.vertices * kShapeVertexBytes);
  uint64_t copies[4];
  for (int k = 0; k < 4; k++) copies[k] = L.Add(shapes.listBytes[k]);
  uint64_t drawBits = L.Add(static_cast<uint64_t>(drawBitsSize));
  uint64_t matrixBits = L.Add(static_cast<uint64_t>(matrixBitsSize));
  // The size check and calloc come before anything on the instance or base is touched, so a
  // failure here leaves both as they were.
  if (L.size > kInstanceBlockMax) return -1;
  void* block = std::calloc(1, L.size);
  if (block == nullptr) return -1;

  // The block and the links to the base.
  in->dataBlock = block;
  in->base = base;
  in->baseHandle = baseHandle;
  in->prevInstance = nullptr;
  // The instance goes in at the head of the base's list. lastInstance is set only when the list
  // was empty.
  in->nextInstance = base->firstInstance;
  if (base->firstInstance != nullptr) base->firstInstance->prevInstance = in;
  base->firstInstance = in;
  if (base->lastInstance == nullptr) base->lastInstance = in;
  // Only instanceCount changes here. The base's refCount is raised at the end of the build.
  base->instanceCount++;

  in->frames = At<InstanceFrame>(block, frames, frameCount);
  in->topFrames = At<InstanceFrame*>(block, topFrames, topCount);
  InstanceFrame** childArea = At<InstanceFrame*>(block, children, frameCount - topCount);
  in->meshes = At<InstanceMesh>(block, meshes, base->meshCount);
  in->triangleLists = At<InstanceTriangleList>(block, lists, base->triangleListCount);
  in->materials = At<InstanceMaterial>(block, materials, base->materialCount);
  in->textures = At<InstanceTexture>(block, textures, base->textureCount);
  in->texturesAllocated = 0;
  in->skinMatrices = At<Matrix4x3>(block, skin, base->skinBoneCount);
  in->boneUseMatrices = At<Matrix4x3*>(block, boneUse, base->boneUseCount);
  in->physicsBodies = At<InstancePhysicsBody>(block, bodies, base->physicsBodyCount);
  in->physicsJoints = At<PhysicsJoint*>(block, joints, base->physicsJointCount);
  in->shapeVertices = At<uint8_t>(block, shapeVertices, shapes.vertices);
  for (int k = 0; k < 4; k++)
    in->listVertexCopies[k] = At<uint8_t>(block, copies[k], shapes.listBytes[k]);
  // The bit arrays always have at least one word, so passing count 1 only keeps At from returning
  // null.
  in->drawBits = At<uint32_t>(block, drawBits, 1);
  in->matrixBits = At<uint32_t>(block, matrixBits, 1);
  in->drawBitsSize = drawBitsSize;
  in->matrixBitsSize = matrixBitsSize;

  // Defaults: the instance's own placement is the identity, everything is
  // visible at full colour, and every derived value is dirty.
  in->translate = Vec3{0, 0, 0};
  in->rotationKind = 0;
  in->rotation = Vec3{0, 0, 0};
  in->scale = Vec3{1, 1, 1};
  in->useUserWorldMatrix = 0;
  in->userWorldMatrix = Matrix4x3Identity();
  in->matricesValid = 0;
  in->worldMatrix = Matrix4x3Identity();
  in->shapeChanged = 1;  // the first draw morphs every mesh with shapes
  in->attachCount = 0;
  in->attachCapacity = 0;
  in->attachments = nullptr;
  in->blendEntries = nullptr;
  in->animEvaluated = 1;
  in->drawState = DefaultDrawState(1);
  in->depthTest = 1;
  in->depthWrite = 1;
  in->depthFunc = 4;  // less or equal
  in->depthBias = 0;
  in->wireframe = 0;
  in->anisotropy = 2;
  in->physicsMode = base->physicsMode;
  // These memsets must come after drawBits and matrixBits point into the block. They set the spare
  // bits too.
  std::memset(in->drawBits, 0xFF, static_cast<size_t>(drawBitsSize));
  std::memset(in->matrixBits, 0xFF, static_cast<size_t>(matrixBitsSize));

  for (int i = 0; i < base->textureCount; i++) CopyTexture(base->textures[i], &in->textures[i]);
  for (int i = 0; i < base->materialCount; i++) CopyMaterial(base->materials[i], &in->materials[i]);
  for (int i = 0; i < base->physicsBodyCount; i++) {
    // Bodies and joints point at the base's records. Only the frame link is per instance.
    in->physicsBodies[i].body = &base->physicsBodies[i];
    in->physicsBodies[i].frame = InstanceFrameOf(in, base->physicsBodies[i].frame);
  }
  for (int i = 0; i < base->physicsJointCount; i++) in->physicsJoints[i] = &base->physicsJoints[i];
  for (int i = 0; i < base->triangleListCount; i++) {
    InstanceTriangleList& l = in->triangleLists[i];
    l.baseList = &base->triangleLists[i];
    // The base list's mesh pointer becomes an index by pointer difference, and the index is reused
    // on the instance's mesh array. Materials, frames, lists and bone uses below are mapped the
    // same way.
    l.mesh = &in->meshes[l.baseList->mesh - base->meshes];
  }
  for (int i = 0; i < base->boneUseCount; i++) {
    // Each bone-use entry points at the instance skin matrix with the same index as the base skin
    // bone it names.
    in->boneUseMatrices[i] = &in->skinMatrices[base->boneUseList[i] - base->skinBones];
  }

  // The cursors walk each run in the order ShapeRoomOf counted it, so they end exactly at the end
  // of each run.
  uint8_t* shapeAt = in->shapeVertices;
  uint8_t* copyAt[4];
  for (int k = 0; k < 4; k++) copyAt[k] = static_cast<uint8_t*>(in->listVertexCopies[k]);
  for (int i = 0; i < base->meshCount; i++) {
    const ModelMesh& bm = base->meshes[i];
    InstanceMesh& m = in->meshes[i];
    m.baseMesh = const_cast<ModelMesh*>(&bm);
    m.frame = &in->frames[bm.frame->index];
    m.material = bm.material != nullptr ? &in->materials[bm.material - base->materials] : nullptr;
    m.drawBitsIndex = bm.drawBits.wordIndex;
    // Points at the word of the instance's own bit array that holds this mesh's bit.
    m.drawBitsWord = in->drawBits + bm.drawBits.wordIndex;
    m.drawState = DefaultDrawState(bm.visible ? 1 : 0);
    m.effectiveDrawState = m.drawState;
    m.translucentValid = 0;
    m.blendMode = -1;
    m.blendParam = -1;
    // A mesh's lists sit together in the base, so its instance run starts at the same index.
    m.firstTriangleList = bm.triangleListCount > 0
                              ? &in->triangleLists[bm.firstTriangleList - base->triangleLists]
                              : nullptr;
    if (!bm.hasShape) continue;
    // Meshes with shapes morph copies of their own vertices and list vertices.
    m.shapeVertices = shapeAt;
    shapeAt += static_cast<uint64_t>(bm.vertexCount) * kShapeVertexBytes;
    for (int k = 0; k < bm.triangleListCount; k++) {
      InstanceTriangleList& l = m.firstTriangleList[k];
      const TriangleList& bl = *l.baseList;
      // An empty list keeps vertexData null. ShapeRoomOf counted it as 0 bytes, so skipping it
      // keeps the cursors in step.
      if (bl.vertexCount == 0) continue;
      l.vertexData = copyAt[bl.kind];
      copyAt[bl.kind] +=
          AlignUp(uint64_t{bl.vertexStride} * static_cast<uint64_t>(bl.vertexCount), 16);
      TriangleListVerticesBuild(bl, l.vertexData);
    }
  }

  int topSoFar = 0;
  InstanceFrame** childNext = childArea;
  // Relies on calloc having zeroed childCount. Each child takes the next index under its parent,
  // so a parent's childCount ends as its number of children.
  for (int i = 0; i < base->frameCount; i++) {
    const ModelFrame& bf = base->frames[i];
    InstanceFrame& f = in->frames[i];
    f.instanceHandle = instanceHandle;
    f.instance = in;
    f.baseFrame = const_cast<ModelFrame*>(&bf);
    f.parent = InstanceFrameOf(in, bf.parent);
    f.firstChild = InstanceFrameOf(in, bf.firstChild);
    f.prevSibling = InstanceFrameOf(in, bf.prevSibling);
    f.nextSibling = InstanceFrameOf(in, bf.nextSibling);
    f.worldMatrix = Matrix4x3Identity();
    f.modelMatrix = Matrix4x3Identity();
    f.deviceMatrixValid = 0;
    f.deviceMatrix = MatrixIdentity();
    f.useUserLocalMatrix = 0;
    f.userLocalMatrix = Matrix4x3Identity();
    f.matrixBitsIndex = bf.matrixBits.wordIndex;
    f.matrixBitsWord = in->matrixBits + bf.matrixBits.wordIndex;
    f.drawBitsIndex = bf.drawBits.wordIndex;
    f.drawBitsWord = in->drawBits + bf.drawBits.wordIndex;
    // Bit 0 of frameFlags gives the frame's starting visibility.
    f.drawState = DefaultDrawState(bf.frameFlags & 1);
    f.effectiveDrawState = f.drawState;
    f.firstMesh = bf.meshCount > 0 ? &in->meshes[bf.firstMesh - base->meshes] : nullptr;
    f.shapeChanged = 1;
    f.boneMatrices =
        bf.boneUseCount > 0 ? &in->boneUseMatrices[bf.boneUse - base->boneUseList] : nullptr;
    if (f.parent == nullptr) {
      f.childIndex = topSoFar++;
    } else {
      f.childIndex = f.parent->childCount++;
    }
  }
  // Child lists in file order; parents come first, so each parent's run is
  // handed out before any of its children's.
  in->topFrameCount = topSoFar;
  for (int i = 0; i < base->frameCount; i++) {
    InstanceFrame& f = in->frames[i];
    if (f.parent == nullptr) in->topFrames[f.childIndex] = &f;
    if (f.childCount > 0) {
      f.children = childNext;
      childNext += f.childCount;
    }
  }
  // This runs only after every parent has its run of the child area.
  for (int i = 0; i < base->frameCount; i++) {
    InstanceFrame& f = in->frames[i];
    if (f.parent != nullptr) f.parent->children[f.childIndex] = &f;
  }

  // The reference is taken only once the build can no longer fail. ModelBaseDelete frees the base
  // only once no built instance refers to it.
  base->refCount++;
  ModelUpdateMatrices(in);
  // Fills the base's cached boxes if they are not yet valid, with no output wanted here.
  ModelBoxCompute(in, nullptr, nullptr);
  InstanceBuffers(in);
  // Physics bodies are never simulated: the entries above are all they get.
  return 0;
}

// While the base's boxValid is clear, this fills every box of the base from this instance's
// current pose; later calls only copy the cached model box out. Either out pointer may be null.
// The model box takes rigid vertices through their frame's world matrix and skinned vertices
// through their bones. Mesh boxes stay in the vertices' own space, and each frame box is the union
// of its mesh boxes.
void ModelBoxCompute(ModelInstance* in, Vec3* outMax, Vec3* outMin) {
  ModelBase* base = in->base;
  if (!base->boxValid) {
    ModelUpdateMatrices(in);
    // Starts inverted, so the first point sets both ends. A base with no vertex data keeps max at
    // -1e8 and min at 1e8.
    base->boxMax = Vec3{-1e8f, -1e8f, -1e8f};
    base->boxMin = Vec3{1e8f, 1e8f, 1e8f};
    for (int i = 0; i < base->frameCount; i++) {
      const InstanceFrame& f = in->frames[i];
      ModelFrame& bf = *f.baseFrame;
      // A frame without meshes gets a zero box rather than the inverted start values.
      if (bf.meshCount == 0) {
        bf.boxMax = bf.boxMin = Vec3{0, 0, 0};
        continue;
      }
      bf.boxMax = Vec3{-1e8f, -1e8f, -1e8f};
      bf.boxMin = Vec3{1e8f, 1e8f, 1e8f};
      for (int k = 0; k < bf.meshCount; k++) {
        ModelMesh& mesh = bf.firstMesh[k];
        mesh.boxMax = Vec3{-1e8f, -1e8f, -1e8f};
        mesh.boxMin = Vec3{1e8f, 1e8f, 1e8f};
        for (int l = 0; l < mesh.triangleListCount; l++) {
          const TriangleList& list = mesh.firstTriangleList[l];
          const auto* data = static_cast<const uint8_t*>(list.vertexData);
          // A list with no vertex data adds nothing to any box.
          if (data == nullptr) continue;
          for (int v = 0; v < list.vertexCount; v++) {
            const uint8_t* at = data + static_cast<size_t>(v) * list.vertexStride;
            Vec3 local = ListVertexPosition(list, at);
            Vec3 model = list.kind == TRIANGLE_LIST_RIGID
                             ? Matrix4x3TransformPoint(f.worldMatrix, local)
                             : SkinnedPosition(f, list, at, local);
            Widen(&base->boxMax, &base->boxMin, model);
            Widen(&mesh.boxMax, &mesh.boxMin, local);
          }
        }
        Union(&bf.boxMax, &bf.boxMin, mesh.boxMax, mesh.boxMin);
      }
      bf.boxValid = 1;
    }
    base->boxValid = 1;
  }
  if (outMax != nullptr) *outMax = base->boxMax;
  if (outMin != nullptr) *outMin = base->boxMin;
}

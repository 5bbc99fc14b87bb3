// The MV1 reader's frame: unpacking, walking the chains, laying out the
// base's two blocks, and running the parts in order.

#include "model/mv1_reader.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "archive/lz.h"
#include "model/model_buffers.h"
#include "model/mv1_reader_internal.h"
#include "platform/kit.h"

namespace {

using namespace mv1;

// Reset to empty at the start of each ModelFileRead and set only when the magic check, the memory
// or the body read fails, so a call refused because the model system is not started still leaves
// it empty.
const char* g_lastError = "";

// The blocks of a base may not outgrow the body by more than any real model
// does (list vertices, the widest records, are 64 bytes for a 1-byte number
// in the file), nor exceed a fixed total.
constexpr uint64_t kBlockBudgetFactor = 128;
// Together with the factor, the two blocks may take at most 128 bytes per image byte plus 16 MiB,
// and never more than 1 GiB. For a 1 MiB image that is 144 MiB; for a 10 MiB image the 1 GiB cap
// is the lower limit.
constexpr uint64_t kBlockBudgetBase = uint64_t{16} << 20;
constexpr uint64_t kBlocksMax = uint64_t{1} << 30;

// Rounds v up to the next multiple of a, which must not be zero: AlignUp(13, 4) is 16 and
// AlignUp(16, 4) stays 16.
uint64_t AlignUp(uint64_t v, uint64_t a) { return (v + a - 1) / a * a; }

// Only plans offsets inside one block; nothing is allocated until the final size is handed to
// calloc.
struct BlockLayout {
  uint64_t size = 0;
  // Aligns the running size before reserving, so even a zero-byte entry moves the end to the
  // alignment. For example, with size 5, Add(8) returns 16 and leaves size at 24.
  uint64_t Add(uint64_t bytes, uint64_t align = 16) {
    size = AlignUp(size, align);
    uint64_t at = size;
    size += bytes;
    return at;
  }
};

// Collects count record offsets by following next-record links from the first one. When base is
// non-zero, the first and count fields are read relative to that section instead of the header.
// When indexOffset is -1, the index words are not checked.
bool Chain(Mv1Read& r, uint32_t firstField, uint32_t countField, uint32_t recordSize,
           int indexOffset, std::vector<uint32_t>* out, uint32_t base = 0) {
  uint32_t first = r.U32(base + firstField);
  uint32_t count = r.U32(base + countField);
  if (!r.ok) return false;
  // Every record needs recordSize bytes of body, so no more than body/recordSize of them can
  // exist. For example, a 1000-byte body holds at most 4 frames of 220 bytes. This also bounds the
  // reserve below.
  if (count > (r.size - kBodyStart) / recordSize) return r.Fail("count larger than the body");
  out->reserve(count);
  uint32_t off = first;
  for (uint32_t i = 0; i < count; i++) {
    // Offset 0 means none, so the chain ran out before its count.
    if (off == 0) return r.Fail("chain shorter than its count");
    if (!r.Has(off, recordSize)) return r.Fail("record outside the body");
    if (indexOffset >= 0 && r.U32(uint64_t{off} + indexOffset) != i)
      return r.Fail("index word not its place");
    out->push_back(off);
    off = r.U32(uint64_t{off} + kNext);
  }
  // After count records the last link must be 0. Extra links are rejected rather than ignored, and
  // a chain that loops back to an earlier record fails here or on its index word.
  if (off != 0) return r.Fail("chain longer than its count");
  return true;
}

// Records that lie one after another; when indexOffset >= 0 each index word
// must be its place.
bool Contiguous(Mv1Read& r, uint32_t first, uint32_t count, uint32_t stride, uint32_t recordSize,
                int indexOffset, std::vector<uint32_t>* out) {
  // An empty run is accepted without looking at first, so first may be 0.
  if (count == 0) return true;
  if (stride < recordSize) return r.Fail("stride shorter than its record");
  if (count > (r.size - kBodyStart) / stride) return r.Fail("count larger than the body");
  // One bounds check covers the whole run, because the last record starts at (count-1)·stride and
  // needs recordSize bytes. For example, 3 records at stride 28 need 84 bytes from first.
  if (!r.Has(first, uint64_t{count - 1} * stride + recordSize))
    return r.Fail("record outside the body");
  for (uint32_t i = 0; i < count; i++) {
    uint64_t off = first + uint64_t{i} * stride;
    if (indexOffset >= 0 && r.U32(off + indexOffset) != i)
      return r.Fail("index word not its place");
    // A null out checks the run without keeping its offsets.
    if (out != nullptr) out->push_back(static_cast<uint32_t>(off));
  }
  return true;
}

// Fills r's offset vectors and r.meshVertexTotal, which ReadBody sizes its blocks from, so this
// must run first. It stops at the first chain or run that fails.
bool WalkRecords(Mv1Read& r) {
  namespace h = header;
  if (!Chain(r, h::kFirstFrame, h::kFrameCount, frame::kSize, frame::kIndex, &r.frames))
    return false;
  if (!Chain(r, h::kFirstMaterial, h::kMaterialCount, material::kSize, material::kIndex,
             &r.materials))
    return false;
  // Textures are collected without checking their index words.
  if (!Chain(r, h::kFirstTexture, h::kTextureCount, texture::kSize, -1, &r.textures)) return false;
  if (!Chain(r, h::kFirstMesh, h::kMeshCount, mesh::kSize, mesh::kIndex, &r.meshes)) return false;
  if (!Chain(r, h::kFirstLight, h::kLightCount, light::kSize, light::kIndex, &r.lights))
    return false;
  if (!Chain(r, h::kFirstTriangleList, h::kTriangleListCount, triangle_list::kSize,
             triangle_list::kIndex, &r.lists)) {
    return false;
  }
  if (!Chain(r, h::kFirstAnimSet, h::kAnimSetCount, anim_set::kSize, anim_set::kIndex, &r.animSets))
    return false;

  // Skin bones are chained and contiguous at once; the chain must say so.
  uint32_t firstBone = r.Header(h::kFirstSkinBone), boneCount = r.Header(h::kSkinBoneCount);
  // The stride equals the record size, so the bones must be packed with no gap between them.
  if (!Contiguous(r, firstBone, boneCount, skin_bone::kSize, skin_bone::kSize, skin_bone::kIndex,
                  nullptr))
    return false;
  // Each bone's link must point to the very next bone, and the last one to 0. For example, 3 bones
  // starting at 1000 must hold links 1084, 1168 and 0.
  for (uint32_t i = 0; i < boneCount; i++) {
    uint64_t off = firstBone + uint64_t{i} * skin_bone::kSize;
    uint64_t next = i + 1 < boneCount ? off + skin_bone::kSize : 0;
    if (r.U32(off + kNext) != next) return r.Fail("skin bones not chained in place");
  }

  // A key set is found by its distance from the first one in records of 20 bytes.
  uint32_t keySetCount = r.Header(h::kKeySetCount);
  // Key sets are located by distance / 20, so any other stride is refused. With no key sets the
  // stride is not looked at.
  if (keySetCount > 0 && r.Header(h::kKeySetStride) != key_set::kSize)
    return r.Fail("key set stride");
  if (!Contiguous(r, r.Header(h::kFirstKeySet), keySetCount, key_set::kSize, key_set::kSize, -1,
                  nullptr))
    return false;
  // Anims use the header's stride, which may exceed anim::kSize, but only the first 28 bytes of
  // each are required to be inside the body.
  if (!Contiguous(r, r.Header(h::kFirstAnim), r.Header(h::kAnimCount), r.Header(h::kAnimStride),
                  anim::kSize, anim::kIndex, &r.anims)) {
    return false;
  }

  // Both sections are optional (0 means none). The section record is bounds-checked before Chain
  // reads its count and first fields through the base argument.
  r.shapeSection = r.Header(h::kShapeSection);
  if (r.shapeSection != 0) {
    if (!r.Has(r.shapeSection, shape_section::kSize)) return r.Fail("record outside the body");
    if (!Chain(r, shape_section::kFirstFrame, shape_section::kFrameCount, shape_frame::kSize,
               shape_frame::kIndex, &r.shapeFrames, r.shapeSection) ||
        !Chain(r, shape_section::kFirstMesh, shape_section::kMeshCount, shape_mesh::kSize,
               shape_mesh::kIndex, &r.shapeMeshes, r.shapeSection)) {
      return false;
    }
  }
  r.physicsSection = r.Header(h::kPhysicsSection);
  if (r.physicsSection != 0) {
    if (!r.Has(r.physicsSection, physics::kSectionSize)) return r.Fail("record outside the body");
    if (!Chain(r, physics::kFirstBody, physics::kBodyCount, physics::kBodySize, physics::kIndex,
               &r.bodies, r.physicsSection) ||
        !Chain(r, physics::kFirstJoint, physics::kJointCount, physics::kJointSize, physics::kIndex,
               &r.joints, r.physicsSection)) {
      return false;
    }
  }
  // Sums the vertex counts of all meshes; ReadBody uses this total for its 4-byte-per-vertex
  // correction.
  for (uint32_t off : r.meshes) r.meshVertexTotal += r.U32(off + mesh::kVertexCount);
  // Returns r.ok because a failed U32 read in the sum above only clears ok.
  return r.ok;
}

// A text padded to a multiple of 4 bytes.
uint64_t TextRoom(const std::string& s) { return AlignUp(s.size() + 1, 4); }

// Byte offsets of every table inside the data block and the vertex block. Each one is filled by
// the Add calls in ReadBody in a fixed order.
struct Layout {
  BlockLayout data, vertex;
  uint64_t fileName, filePath, folder, frames, boneUse, materials, lights, textures, meshes,
      skinBones, boneFrameRefs;
  uint64_t lists, listIndices, nameTable, drawTemplate, matrixTemplate, keyData, keySets, anims,
      animSets, animTable;
  uint64_t shapeFrames, shapeMeshes, bodies, joints;
  uint64_t pool32, pool48, pool64, poolFree, listVertexIndices, triangles, normals, positions,
      meshVertices;
  uint64_t shapeVertices;
};

// A zero count gives a null pointer, so an empty table never points into a neighbouring one.
template <typename T>
T* At(void* block, uint64_t offset, uint64_t count) {
  return count == 0 ? nullptr : reinterpret_cast<T*>(static_cast<uint8_t*>(block) + offset);
}

// Pool totals are in elements of T; for key data that means words, not bytes.
template <typename T>
void PoolAt(Mv1Pool<T>* pool, void* block, uint64_t offset, uint64_t count) {
  pool->data = At<T>(block, offset, count);
  pool->total = count;
}

// Copies the terminator too; TextRoom reserved size+1 bytes rounded up to 4.
char* CopyText(void* block, uint64_t offset, const std::string& s) {
  char* at = static_cast<char*>(block) + offset;
  std::memcpy(at, s.c_str(), s.size() + 1);
  return at;
}

// Returns the new model handle, or -1. Any failure after the handle is created deletes the base
// again.
int ReadBody(Mv1Read& r, const ModelLoadRecord& load) {
  namespace h = header;
  if (!WalkRecords(r)) return -1;

  // Null names in the load record become empty strings.
  std::string fileName = load.fileName ? load.fileName : "";
  std::string filePath = load.path ? load.path : "";
  std::string folder = load.folder ? load.folder : "";
  // A non-empty folder gets a '/' unless it already ends in '/' or '\\'. For example, "models"
  // becomes "models/", and an empty folder stays empty.
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';

  uint64_t frameCount = r.frames.size(), meshCount = r.meshes.size();
  uint64_t animSetCount = r.animSets.size();
  uint64_t boneUseCount = r.Header(h::kBoneUseCount),
           boneFrameRefCount = r.Header(h::kBoneFrameRefCount);
  uint64_t keySetCount = r.Header(h::kKeySetCount), skinBoneCount = r.Header(h::kSkinBoneCount);
  uint64_t nameTableSize = r.Header(h::kNameTableSize), keyDataSize = r.Header(h::kKeyDataSize);
  uint64_t drawBitsSize = r.Header(h::kDrawBitsSize), matrixBitsSize = r.Header(h::kMatrixBitsSize);
  uint64_t indexTotal = r.Header(h::kTriangleIndexCount);
  // Key data is read as floats and its pool is counted in 4-byte words.
  if (keyDataSize % 4 != 0) return r.Fail("key data size"), -1;
  uint64_t shapeVertexTotal =
      r.shapeSection ? r.U32(r.shapeSection + shape_section::kVertexTotal) : 0;
  uint64_t meshVertexBytes = r.Header(h::kMeshVertexBytes);
  // Only the first mesh's flag decides this for every mesh. For example, 100 mesh vertices in
  // total add 400 bytes.
  if (meshCount > 0 && !(r.U32(r.meshes[0] + mesh::kVertexFlags) & mesh::kFilterBits)) {
    // Such files count their vertex records 4 bytes short (no filter value).
    meshVertexBytes += 4 * r.meshVertexTotal;
  }
  // Stops here if any header or mesh read above went out of the body.
  if (!r.ok) return -1;

  Layout L{};
  L.fileName = L.data.Add(TextRoom(fileName), 4);
  L.filePath = L.data.Add(TextRoom(filePath), 4);
  L.folder = L.data.Add(TextRoom(folder), 4);
  // Record tables take the default 16-byte alignment; the texts above only need 4.
  L.frames = L.data.Add(frameCount * sizeof(ModelFrame));
  L.boneUse = L.data.Add(boneUseCount *
                         sizeof(SkinBone*));  // NOLINT(bugprone-sizeof-expression): pointer table
  L.materials = L.data.Add(r.materials.size() * sizeof(ModelMaterial));
  L.lights = L.data.Add(r.lights.size() * sizeof(ModelLight));
  L.textures = L.data.Add(r.textures.size() * sizeof(ModelTexture));
  L.meshes = L.data.Add(meshCount * sizeof(ModelMesh));
  L.skinBones = L.data.Add(skinBoneCount * sizeof(SkinBone));
  L.boneFrameRefs = L.data.Add(boneFrameRefCount * sizeof(BoneFrameRef));
  L.lists = L.data.Add(r.lists.size() * sizeof(TriangleList));
  // Room for twice the header's index count of u16 entries. The final pool check requires the
  // parts to use all of them.
  L.listIndices = L.data.Add(indexTotal * 2 * sizeof(uint16_t));
  L.nameTable = L.data.Add(nameTableSize);
  L.drawTemplate = L.data.Add(drawBitsSize);
  L.matrixTemplate = L.data.Add(matrixBitsSize);
  L.keyData = L.data.Add(keyDataSize);
  L.keySets = L.data.Add(keySetCount * sizeof(AnimKeySet));
  L.anims = L.data.Add(r.anims.size() * sizeof(ModelAnim));
  L.animSets = L.data.Add(animSetCount * sizeof(AnimSet));
  // One pointer for each anim set and frame pair.
  L.animTable =
      L.data.Add(animSetCount * frameCount *
                 sizeof(ModelAnim*));  // NOLINT(bugprone-sizeof-expression): pointer table
  L.shapeFrames = L.data.Add(r.shapeFrames.size() * sizeof(ShapeFrame));
  L.shapeMeshes = L.data.Add(r.shapeMeshes.size() * sizeof(ShapeMesh));
  L.bodies = L.data.Add(r.bodies.size() * sizeof(PhysicsBody));
  L.joints = L.data.Add(r.joints.size() * sizeof(PhysicsJoint));

  uint64_t n32 = r.Header(h::kListVertices32), n48 = r.Header(h::kListVertices48),
           n64 = r.Header(h::kListVertices64);
  uint64_t freeBytes = r.Header(h::kListVertexBytesFree),
           listVertexTotal = r.Header(h::kListVertexCount);
  uint64_t triangleTotal = r.Header(h::kTriangleCount), normalTotal = r.Header(h::kNormalCount);
  uint64_t positionBytes = r.Header(h::kPositionBytes);
  // The vertex block holds the pools that the parts fill one piece at a time.
  L.pool32 = L.vertex.Add(n32 * sizeof(ListVertexRigid));
  L.pool48 = L.vertex.Add(n48 * sizeof(ListVertexBones4));
  L.pool64 = L.vertex.Add(n64 * sizeof(ListVertexBones8));
  L.poolFree = L.vertex.Add(freeBytes);
  L.listVertexIndices = L.vertex.Add(listVertexTotal * sizeof(uint32_t));
  L.triangles = L.vertex.Add(triangleTotal * sizeof(ModelTriangle));
  L.normals = L.vertex.Add(normalTotal * sizeof(ModelNormal));
  L.positions = L.vertex.Add(positionBytes);
  L.meshVertices = L.vertex.Add(meshVertexBytes);
  L.shapeVertices = L.vertex.Add(shapeVertexTotal * sizeof(ShapeVertex));

  uint64_t blocks = L.data.size + L.vertex.size;
  // Checked before anything is allocated, so a header with huge totals fails on the budget instead
  // of trying to allocate.
  if (blocks > kBlocksMax || blocks > kBlockBudgetFactor * r.size + kBlockBudgetBase) {
    return r.Fail("totals larger than the body can hold"), -1;
  }

  int handle = ModelBaseNew();
  ModelBase* base = ModelBaseGet(handle);
  // A null base means ModelBaseNew had no handle to give.
  if (base == nullptr) return r.Fail("no model handle left"), -1;
  r.base = base;
  // Asks for at least 1 byte so an empty block is still non-null, telling it apart from a failed
  // allocation. calloc also leaves every table zeroed.
  base->dataBlock = std::calloc(1, L.data.size ? L.data.size : 1);
  base->vertexBlock = std::calloc(1, L.vertex.size ? L.vertex.size : 1);
  if (base->dataBlock == nullptr || base->vertexBlock == nullptr) {
    LogWrite("ModelFileLoad Error : モデルデータを格納するメモリ領域の確保に失敗しました\n");
    ModelBaseDelete(handle);
    return -1;
  }
  base->dataBlockSize = L.data.size;
  base->vertexBlockSize = L.vertex.size;
  void* d = base->dataBlock;
  void* v = base->vertexBlock;

  base->fileName = CopyText(d, L.fileName, fileName);
  base->filePath = CopyText(d, L.filePath, filePath);
  base->folder = CopyText(d, L.folder, folder);
  base->fileFlags = r.Header(h::kFileFlags);
  // The two kept header words are stored as they are, without being interpreted.
  base->keptHeaderWords[0] = r.Header(h::kKeptWords);
  base->keptHeaderWords[1] = r.Header(h::kKeptWords + 4);
  base->frameCount = static_cast<int>(frameCount);
  base->frames = At<ModelFrame>(d, L.frames, frameCount);
  base->boneUseCount = static_cast<int>(boneUseCount);
  base->boneUseList = At<SkinBone*>(d, L.boneUse, boneUseCount);
  base->materialCount = static_cast<int>(r.materials.size());
  base->materials = At<ModelMaterial>(d, L.materials, r.materials.size());
  base->lightCount = static_cast<int>(r.lights.size());
  base->lights = At<ModelLight>(d, L.lights, r.lights.size());
  base->textureCount = static_cast<int>(r.textures.size());
  base->textures = At<ModelTexture>(d, L.textures, r.textures.size());
  base->meshCount = static_cast<int>(meshCount);
  base->meshes = At<ModelMesh>(d, L.meshes, meshCount);
  base->skinBoneCount = static_cast<int>(skinBoneCount);
  base->skinBones = At<SkinBone>(d, L.skinBones, skinBoneCount);
  base->boneFrameRefCount = static_cast<int>(boneFrameRefCount);
  base->boneFrameRefs = At<BoneFrameRef>(d, L.boneFrameRefs, boneFrameRefCount);
  base->triangleListCount = static_cast<int>(r.lists.size());
  base->triangleLists = At<TriangleList>(d, L.lists, r.lists.size());
  base->listIndexPool = At<uint16_t>(d, L.listIndices, indexTotal * 2);
  base->nameTableSize = static_cast<int>(nameTableSize);
  base->nameTable = At<const char>(d, L.nameTable, nameTableSize);
  base->drawBitsSize = static_cast<int>(drawBitsSize);
  base->drawBitsTemplate = At<const uint32_t>(d, L.drawTemplate, drawBitsSize);
  base->matrixBitsSize = static_cast<int>(matrixBitsSize);
  base->matrixBitsTemplate = At<const uint32_t>(d, L.matrixTemplate, matrixBitsSize);
  base->keyData = At<float>(d, L.keyData, keyDataSize);
  base->keySetCount = static_cast<int>(keySetCount);
  base->keySets = At<AnimKeySet>(d, L.keySets, keySetCount);
  base->animCount = static_cast<int>(r.anims.size());
  base->anims = At<ModelAnim>(d, L.anims, r.anims.size());
  base->animSetCount = static_cast<int>(animSetCount);
  base->animSets = At<AnimSet>(d, L.animSets, animSetCount);
  base->animTable = At<ModelAnim*>(d, L.animTable, animSetCount * frameCount);
  base->shapeFrameCount = static_cast<int>(r.shapeFrames.size());
  base->shapeFrames = At<ShapeFrame>(d, L.shapeFrames, r.shapeFrames.size());
  base->shapeMeshCount = static_cast<int>(r.shapeMeshes.size());
  base->shapeMeshes = At<ShapeMesh>(d, L.shapeMeshes, r.shapeMeshes.size());
  base->physicsBodyCount = static_cast<int>(r.bodies.size());
  base->physicsBodies = At<PhysicsBody>(d, L.bodies, r.bodies.size());
  base->physicsJointCount = static_cast<int>(r.joints.size());
  base->physicsJoints = At<PhysicsJoint>(d, L.joints, r.joints.size());

  base->listVertexPool32 = At<ListVertexRigid>(v, L.pool32, n32);
  base->listVertexPool48 = At<ListVertexBones4>(v, L.pool48, n48);
  base->listVertexPool64 = At<ListVertexBones8>(v, L.pool64, n64);
  base->listVertexPoolFree = At<uint8_t>(v, L.poolFree, freeBytes);
  base->listVertexIndexPool = At<uint32_t>(v, L.listVertexIndices, listVertexTotal);
  base->trianglePool = At<ModelTriangle>(v, L.triangles, triangleTotal);
  base->normalPool = At<ModelNormal>(v, L.normals, normalTotal);
  base->positionPool = At<uint8_t>(v, L.positions, positionBytes);
  base->meshVertexPool = At<uint8_t>(v, L.meshVertices, meshVertexBytes);
  base->shapeVertices = At<ShapeVertex>(v, L.shapeVertices, shapeVertexTotal);
  // Gives the reader the same regions the base points to, each with its total. The parts take
  // space from these pools, and the used counts are compared against the totals at the end.
  PoolAt(&r.listVertices32, v, L.pool32, n32);
  PoolAt(&r.listVertices48, v, L.pool48, n48);
  PoolAt(&r.listVertices64, v, L.pool64, n64);
  PoolAt(&r.listVerticesFree, v, L.poolFree, freeBytes);
  PoolAt(&r.listVertexIndices, v, L.listVertexIndices, listVertexTotal);
  PoolAt(&r.triangles, v, L.triangles, triangleTotal);
  PoolAt(&r.normals, v, L.normals, normalTotal);
  PoolAt(&r.positions, v, L.positions, positionBytes);
  PoolAt(&r.meshVertices, v, L.meshVertices, meshVertexBytes);
  PoolAt(&r.shapeVertices, v, L.shapeVertices, shapeVertexTotal);
  PoolAt(&r.listIndices, d, L.listIndices, indexTotal * 2);
  // The key data total is in floats, which is the byte size divided by 4.
  PoolAt(&r.keyData, d, L.keyData, keyDataSize / 4);

  // Copied whole: the name table, the change-bit templates, the bone-frame references.
  auto copy = [&](uint32_t offsetField, uint64_t bytes, uint64_t to) {
    // A table of zero bytes is skipped without reading its offset field, so that offset may be 0.
    if (bytes == 0) return true;
    uint32_t from = r.Header(offsetField);
    // Returns Fail's result, which cuts off the && chain below.
    if (!r.Has(from, bytes)) return r.Fail("table outside the body");
    std::memcpy(static_cast<uint8_t*>(d) + to, r.image + from, bytes);
    return true;
  };
  bool ok = copy(h::kNameTable, nameTableSize, L.nameTable) &&
            copy(h::kDrawBitsTemplate, drawBitsSize, L.drawTemplate) &&
            copy(h::kMatrixBitsTemplate, matrixBitsSize, L.matrixTemplate) &&
            copy(h::kBoneFrameRefs, boneFrameRefCount * skin_bone::kFrameRefSize, L.boneFrameRefs);

  // The bone-use list names skin bones by their offsets.
  uint32_t boneUseAt = r.Header(h::kBoneUseList);
  uint32_t firstBone = r.Header(h::kFirstSkinBone);
  // The bone-use list is 4 bytes per entry and must lie entirely in the body.
  if (ok && boneUseCount > 0 && !r.Has(boneUseAt, boneUseCount * 4))
    ok = r.Fail("table outside the body");
  for (uint64_t i = 0; ok && i < boneUseCount; i++) {
    // Each entry is checked through r.Span against the run of skinBoneCount records of
    // skin_bone::kSize starting at the first skin bone. r.ok, not the returned value, decides
    // whether the entry is stored.
    int bone = r.Span(r.U32(boneUseAt + 4 * i), firstBone, skin_bone::kSize, 1, skinBoneCount,
                      "bone-use entry not a skin bone");
    ok = r.ok;
    if (ok) base->boneUseList[i] = &base->skinBones[bone];
  }

  // The parts run in this fixed order, and && stops at the first one that fails.
  ok = ok && Mv1ReadFrames(r) && Mv1ReadTextures(r) && Mv1ReadMaterialsAndLights(r) &&
       Mv1ReadMeshes(r) && Mv1ReadShapes(r) && Mv1ReadPhysics(r) && Mv1ReadSkinBones(r) &&
       Mv1ReadTriangleLists(r) && Mv1ReadMeshTriangles(r) && Mv1ReadCrossChecks(r);
  if (ok) {
    for (int i = 0; i < base->frameCount; i++) {
      // Runs only after every part has succeeded, and only for frames flagged to take their
      // normals from triangles.
      if (base->frames[i].normalsFromTriangles) FrameNormalsFromTriangles(&base->frames[i]);
    }
    // Tangents are built for every mesh before the animations are read.
    for (int i = 0; i < base->meshCount; i++) MeshTangents(&base->meshes[i]);
    ok = Mv1ReadAnimations(r);
  }
  if (ok) {
    // Frame matrices are set before the list vertices are checked. A non-zero result from
    // TriangleListVertices fails the read and ends the loop after that list.
    ModelBaseFrameMatrices(base);
    for (int i = 0; ok && i < base->triangleListCount; i++) {
      TriangleList* list = &base->triangleLists[i];
      if (TriangleListVertices(list) != 0)
        ok = r.Fail("list vertex bone outside its frame's bones");
      TriangleListFilter(list);
    }
  }
  // Every pool handed out exactly what the file's totals promised.
  if (ok && (r.positions.used != r.positions.total || r.normals.used != r.normals.total ||
             r.meshVertices.used != r.meshVertices.total || r.triangles.used != r.triangles.total ||
             r.listVertexIndices.used != r.listVertexIndices.total ||
             r.listIndices.used != r.listIndices.total ||
             r.listVertices32.used != r.listVertices32.total ||
             r.listVertices48.used != r.listVertices48.total ||
             r.listVertices64.used != r.listVertices64.total ||
             r.listVerticesFree.used != r.listVerticesFree.total ||
             r.keyData.used != r.keyData.total || r.shapeVertices.used != r.shapeVertices.total)) {
    ok = r.Fail("header total differs from the records");
  }
  // On any failure the base and its handle are released, so the caller gets only -1.
  if (!ok) {
    r.Fail("read failed");
    ModelBaseDelete(handle);
    return -1;
  }
  // These used counts equal the header totals, since the check above passed.
  base->usedListVertices32 = static_cast<int>(r.listVertices32.used);
  base->usedListVertices48 = static_cast<int>(r.listVertices48.used);
  base->usedListVertices64 = static_cast<int>(r.listVertices64.used);
  base->usedListVertexBytes = static_cast<int>(r.listVerticesFree.used);
  base->usedPositionBytes = static_cast<int>(r.positions.used);
  base->usedNormals = static_cast<int>(r.normals.used);
  base->usedMeshVertexBytes = static_cast<int>(r.meshVertices.used);
  base->usedTriangles = static_cast<int>(r.triangles.used);
  base->usedListVertexIndices = static_cast<int>(r.listVertexIndices.used);
  base->listIndexUsed = static_cast<int>(r.listIndices.used);
  // Key data was counted in words, so multiplying by 4 gives bytes.
  base->keyDataUsed = static_cast<int>(r.keyData.used * 4);
  base->shapeVertexUsed = static_cast<int>(r.shapeVertices.used);
  return handle;
}

}  // namespace

// Turns a record offset into its index by reading the record's index word and requiring that
// chain[index] is that same offset. A reference into the middle of a record or to another kind
// fails. For example, with chain {300, 600}, ref 600 holding index 1 gives 1, but holding index 0
// fails. Ref 0 gives -1, and it counts as a failure only when allowNone is false.
int Mv1Read::Ref(const std::vector<uint32_t>& chain, uint32_t indexOffset, uint32_t ref,
                 bool allowNone, const char* check) {
  if (ref == 0) {
    if (!allowNone) Fail(check);
    return -1;
  }
  uint32_t index = U32(uint64_t{ref} + indexOffset);
  if (!ok) return -1;
  if (index >= chain.size() || chain[index] != ref) {
    Fail(check);
    return -1;
  }
  return static_cast<int>(index);
}

// A zero count gives -1 without reading ref or failing. Otherwise ref must be a valid non-zero
// reference and the run must fit: with 5 records, a first of 3 allows a count of 2 but not 3.
int Mv1Read::Run(const std::vector<uint32_t>& chain, uint32_t indexOffset, uint32_t ref,
                 uint32_t count, const char* check) {
  if (count == 0) return -1;
  int first = Ref(chain, indexOffset, ref, false, check);
  // chain.size() - first cannot wrap, because Ref only returns indexes below chain.size().
  if (first >= 0 && count > chain.size() - first) {
    Fail(check);
    return -1;
  }
  return first;
}

// Reads the base's copied name table, so it can only be used after ReadBody has set r.base and
// copied the table. Offset 0 is a valid name unless allowNone is set. The name must end with a 0
// inside the table.
const char* Mv1Read::Name(uint32_t offset, bool allowNone) {
  if (allowNone && offset == 0) return nullptr;
  if (offset >= static_cast<uint32_t>(base->nameTableSize) ||
      std::memchr(base->nameTable + offset, 0, base->nameTableSize - offset) == nullptr) {
    Fail("name outside the name table");
    return nullptr;
  }
  return base->nameTable + offset;
}

int ModelFileRead(const ModelLoadRecord& load) {
  g_lastError = "";
  if (!ModelSystemIsStarted()) return -1;
  const auto* file = static_cast<const uint8_t*>(load.image);
  uint32_t magic = 0;
  // The comma expression stores the message and returns -1.
  if (file == nullptr || load.imageSize < 4) return g_lastError = "not an MV1 file", -1;
  std::memcpy(&magic, file, 4);
  if (magic != kMagic) return g_lastError = "not an MV1 file", -1;

  Mv1Read r;
  std::unique_ptr<uint8_t[]> image;
  // The decoded size comes from the LZ block's own header before anything is allocated, so it can
  // be checked against kModelBodyMax and the header's end first.
  int64_t decoded = LzDecodedSize(file + 4, load.imageSize - 4);
  if (decoded < 0) {
    r.Fail("LZ block header");
  } else if (static_cast<uint64_t>(decoded) > kModelBodyMax) {
    r.Fail("body too large");
  } else if (static_cast<uint64_t>(decoded) + kBodyStart < header::kEnd) {
    r.Fail("body shorter than its header");
  } else {
    // The magic is copied in front of the body so that body offsets work directly as image
    // offsets, with the body's first byte at 4.
    image.reset(new (std::nothrow) uint8_t[decoded + kBodyStart]);
    if (image == nullptr) {
      LogWrite("ModelFileLoad Error : 圧縮データを解凍するためのメモリ領域の確保に失敗しました\n");
      return g_lastError = "out of memory", -1;
    }
    std::memcpy(image.get(), file, 4);
    // Anything other than exactly the announced number of bytes counts as corruption.
    if (LzDecode(file + 4, load.imageSize - 4, image.get() + kBodyStart, decoded) != decoded) {
      r.Fail("LZ block corrupt");
    }
  }
  int handle = -1;
  if (r.ok) {
    r.image = image.get();
    // The size includes the 4 magic bytes, matching the image offsets.
    r.size = static_cast<uint64_t>(decoded) + kBodyStart;
    handle = ReadBody(r, load);
  }
  // Failures from both the decoding and ReadBody are stored and logged here; a success leaves
  // g_lastError empty.
  if (handle < 0) {
    g_lastError = r.error;
    std::string line = std::string("ModelFileLoad Error : モデルファイルを読み込めませんでした (") +
                       r.error + ")\n";
    LogWrite(line.c_str());
  }
  return handle;
}

const char* ModelFileReadLastError() { return g_lastError; }

// Device buffers of the bases and of the instances with shapes, their
// release and their rebuilding after a loss of the graphics device.

#include "model/model_device_buffers.h"

#include <cstdlib>
#include <cstring>

#include "model/model_buffers.h"
#include "model/model_draw.h"
#include "model/model_handle.h"
#include "model/model_texture.h"
#include "platform/device3d.h"

namespace {

// Returns 1 when the mesh's material has at least one normal layer, 0 otherwise (also with no
// material); it is the bucket's second index, so lists with and without normal maps never share a
// set.
int NormalMapOf(const ModelMesh& mesh) {
  return mesh.material != nullptr && mesh.material->normalLayerCount > 0 ? 1 : 0;
}

// The bucket's format for draws without vertex shaders: only rigid lists
// without normal maps have one.
uint32_t FormatCodeOf(const ModelDeviceLayout& layout) {
  if (layout.kind != TRIANGLE_LIST_RIGID || layout.normalMap) return 0;
  return DeviceVertexFormatCode(1, 1, 1, layout.uvSets, 4);
}

// The bucket comes from the list's kind, its normal-map flag and its mesh's UV set count. SetsPlan
// calls it only for kinds other than free-bones.
ModelBufferChain& ChainOf(ModelBase* base, const TriangleList& list) {
  return base->bufferChains[list.kind][NormalMapOf(*list.mesh)][list.mesh->uvSetCount];
}

// The new set is zeroed by calloc, so its counts, handles and lock pointers start at 0, and it is
// appended at the chain's tail. Both the chain's count and the base's total rise. On allocation
// failure it returns null and changes nothing.
VertexBufferSet* SetNew(ModelBufferChain* chain, ModelBase* base) {
  auto* set = static_cast<VertexBufferSet*>(std::calloc(1, sizeof(VertexBufferSet)));
  if (set == nullptr) return nullptr;
  set->prev = chain->last;
  if (chain->last != nullptr) chain->last->next = set;
  if (chain->first == nullptr) chain->first = set;
  chain->last = set;
  chain->count++;
  base->bufferSetCount++;
  return set;
}

// Only detaches the set and lowers both counts; it neither releases nor frees it, so every caller
// follows with SetRelease.
void SetUnlink(ModelBufferChain* chain, ModelBase* base, VertexBufferSet* set) {
  if (set->prev != nullptr) set->prev->next = set->next;
  if (set->next != nullptr) set->next->prev = set->prev;
  if (chain->first == set) chain->first = set->next;
  if (chain->last == set) chain->last = set->prev;
  chain->count--;
  base->bufferSetCount--;
}

// Unlocks before releasing, and skips handles of 0, which mean none. The set must already be
// unlinked, since its memory is freed here.
void SetRelease(VertexBufferSet* set) {
  if (set->lockedVertices != nullptr) VertexBufferUnlock(set->vertexBuffer);
  if (set->lockedIndices != nullptr) IndexBufferUnlock(set->indexBuffer);
  if (set->vertexBuffer != 0) DeviceObjectRelease(set->vertexBuffer);
  if (set->indexBuffer != 0) DeviceObjectRelease(set->indexBuffer);
  std::free(set);
}

template <typename Visit>
void ForEachChain(ModelBase* base, Visit visit) {
  for (auto& byKind : base->bufferChains) {
    for (auto& byMap : byKind) {
      for (ModelBufferChain& chain : byMap) visit(chain);
    }
  }
}

// Every set released and freed, every list without a set.
void AllSetsFree(ModelBase* base) {
  // Takes sets from the chain's head until it is empty, then resets the chain to its empty value.
  ForEachChain(base, [base](ModelBufferChain& chain) {
    while (chain.first != nullptr) {
      VertexBufferSet* set = chain.first;
      SetUnlink(&chain, base, set);
      SetRelease(set);
    }
    chain = ModelBufferChain{};
  });
  base->bufferSetCount = 0;
  // Every list, free-bones ones included, loses its set and range, so none points at freed memory.
  for (int i = 0; i < base->triangleListCount; i++) {
    TriangleList& l = base->triangleLists[i];
    l.bufferSet = nullptr;
    l.firstVertex = 0;
    l.firstIndex = 0;
  }
}

// Hands every list of kind 0 to 2 its place in the current set of its
// bucket, opening a new set where the current one would grow too large.
bool SetsPlan(ModelBase* base) {
  for (int i = 0; i < base->triangleListCount; i++) {
    TriangleList& l = base->triangleLists[i];
    if (l.kind == TRIANGLE_LIST_FREE_BONES) continue;
    ModelBufferChain& chain = ChainOf(base, l);
    // Lists of one bucket are packed into the chain's last set; the first list of a bucket opens
    // one.
    VertexBufferSet* set = chain.last != nullptr ? chain.last : SetNew(&chain, base);
    if (set == nullptr) return false;
    // Both the list's own and its filtered indices are counted, because ListWrite copies the
    // filtered ones right after the own ones.
    const int indices = l.indexCount + l.filteredIndexCount;
    // The check uses >=, so a set's totals stay strictly below the maximum. For example, with
    // 393000 vertices in the set and a list of 300, 393300 passes 393216 and a new set is opened.
    // A list that is larger on its own still goes whole into the fresh set.
    if (set->vertexCount + l.vertexCount >= MODEL_SET_VERTICES_MAX ||
        set->indexCount + indices >= MODEL_SET_INDICES_MAX) {
      set = SetNew(&chain, base);
      if (set == nullptr) return false;
    }
    // The list's range starts at the set's totals before it is added. For example, with a set at
    // 100 vertices and 300 indices and a list of 50 vertices and 60+30 indices, the range starts
    // at 100 and 300, and the set grows to 150 and 390.
    l.bufferSet = set;
    l.firstVertex = set->vertexCount;
    l.firstIndex = set->indexCount;
    set->vertexCount += l.vertexCount;
    set->indexCount += indices;
  }
  // A set that got no index is of no use.
  ForEachChain(base, [base](ModelBufferChain& chain) {
    // Only each chain's last set is checked; the lists that point at it are detached before it is
    // freed.
    if (chain.last != nullptr && chain.last->indexCount == 0) {
      VertexBufferSet* set = chain.last;
      SetUnlink(&chain, base, set);
      for (int i = 0; i < base->triangleListCount; i++) {
        if (base->triangleLists[i].bufferSet == set) base->triangleLists[i].bufferSet = nullptr;
      }
      SetRelease(set);
    }
  });
  return true;
}

// Creates and locks the buffers of every set; sets of buckets the device
// cannot draw are left without.
bool SetsCreate(ModelBase* base, const DeviceCaps& caps) {
  bool ok = true;
  for (int kind = 0; kind < 3; kind++) {
    for (int map = 0; map < 2; map++) {
      for (int uv = 0; uv < 9; uv++) {
        const ModelDeviceLayout layout = ModelDeviceLayoutOf(kind, map, uv);
        // Once ok is false, this loop and every later one stop at once.
        for (VertexBufferSet* set = base->bufferChains[kind][map][uv].first; set != nullptr && ok;
             set = set->next) {
          // Stride and format are kept on the set so that InstanceBuffers can size an instance's
          // own buffer like it.
          set->stride = layout.stride;
          set->formatCode = FormatCodeOf(layout);
          // A shader-only bucket on a device without shaders keeps handles of 0 from calloc;
          // SetsFinish drops such sets.
          if (set->formatCode == 0 && !caps.shaders) continue;
          set->vertexBuffer =
              VertexBufferCreate(layout.stride * set->vertexCount, set->formatCode, 0);
          // Two bytes per index: ListWrite copies 16-bit indices.
          set->indexBuffer = IndexBufferCreate(2 * set->indexCount, 0);
          if (set->vertexBuffer <= 0 || set->indexBuffer <= 0) {
            // A failed handle (0 or negative) is stored as 0, so SetRelease releases only buffers
            // that exist.
            set->vertexBuffer = set->vertexBuffer > 0 ? set->vertexBuffer : 0;
            set->indexBuffer = set->indexBuffer > 0 ? set->indexBuffer : 0;
            ok = false;
            break;
          }
          set->lockedVertices = VertexBufferLock(set->vertexBuffer, 0, 0);
          set->lockedIndices = IndexBufferLock(set->indexBuffer, 0, 0);
          // A failed lock leaves its pointer null, so SetRelease unlocks only what was locked.
          ok = set->lockedVertices != nullptr && set->lockedIndices != nullptr;
        }
      }
    }
  }
  return ok;
}

void ListWrite(const TriangleList& l) {
  VertexBufferSet* set = l.bufferSet;
  // Lists with no set, or whose set was skipped for lack of shaders, are not written.
  if (set == nullptr || set->lockedVertices == nullptr) return;
  const ModelDeviceLayout layout = ModelDeviceLayoutOfList(l);
  auto* vertices = static_cast<uint8_t*>(set->lockedVertices) +
                   static_cast<size_t>(l.firstVertex) * layout.stride;
  for (int v = 0; v < l.vertexCount; v++) {
    // The base writes each vertex with the list's own position; InstanceBuffersUpload writes the
    // same layout with morphed ones.
    ModelDeviceVertexWrite(vertices + static_cast<size_t>(v) * layout.stride, layout, l, v,
                           TriangleListVertexPosition(l, l.vertexData, v));
  }
  auto* indices = static_cast<uint16_t*>(set->lockedIndices) + l.firstIndex;
  // Indices are copied as they are.
  if (l.indexCount > 0) std::memcpy(indices, l.indices, sizeof(uint16_t) * l.indexCount);
  if (l.filteredIndexCount > 0) {
    std::memcpy(indices + l.indexCount, l.filteredIndices, sizeof(uint16_t) * l.filteredIndexCount);
  }
}

// Unlocks every set; sets left without buffers are dropped, with their lists'.
void SetsFinish(ModelBase* base) {
  ForEachChain(base, [base](ModelBufferChain& chain) {
    for (VertexBufferSet* set = chain.first; set != nullptr;) {
      // The next set is taken first, because the current one may be freed below.
      VertexBufferSet* next = set->next;
      if (set->lockedVertices != nullptr) VertexBufferUnlock(set->vertexBuffer);
      if (set->lockedIndices != nullptr) IndexBufferUnlock(set->indexBuffer);
      // The pointers are cleared so that a later SetRelease does not unlock again.
      set->lockedVertices = set->lockedIndices = nullptr;
      // Here only the sets skipped for lack of shaders have no vertex buffer, since a failed
      // creation never reaches this step.
      if (set->vertexBuffer == 0) {
        SetUnlink(&chain, base, set);
        for (int i = 0; i < base->triangleListCount; i++) {
          if (base->triangleLists[i].bufferSet == set) base->triangleLists[i].bufferSet = nullptr;
        }
        SetRelease(set);
      }
      set = next;
    }
  });
}

bool ListHasOwnBuffer(const InstanceTriangleList& l, const DeviceCaps& caps) {
  if (l.baseList->bufferSet == nullptr || l.baseList->bufferSet->vertexBuffer == 0) return false;
  // Rigid lists need the vertex-buffer capability; skinned kinds need shaders.
  return l.baseList->kind == TRIANGLE_LIST_RIGID ? caps.vertexBuffers != 0 : caps.shaders != 0;
}

void ReleaseBase(ModelBase* base, void*) { ModelBaseBuffersFree(base); }
void ReleaseInstance(ModelInstance* in, void*) { InstanceBuffersFree(in); }
// Rebuilding reuses the wanted value stored by the last ModelBaseBuffers call.
void RebuildBase(ModelBase* base, void*) { ModelBaseBuffers(base, base->buffersWanted); }

void DeviceRestored() {
  // Does nothing before the model system starts. Textures come back before the buffers are
  // rebuilt.
  if (!ModelSystemIsStarted()) return;
  ModelTextureRestore();
  DefaultTexturesRestore();
  ModelBuffersRebuildAll();
}

}  // namespace

ModelDeviceLayout ModelDeviceLayoutOf(int kind, int normalMap, int uvSets) {
  ModelDeviceLayout l;
  l.kind = kind;
  l.normalMap = normalMap;
  l.uvSets = uvSets;
  l.uvOffset = VertexDeclUvOffset(normalMap, kind);
  // The rigid bucket without normal map is also the fixed-function format
  // of the processor road, whose two further sets stay unwritten here.
  l.stride = l.uvOffset + 16 * uvSets + (kind == TRIANGLE_LIST_RIGID && !normalMap ? 32 : 0);
  return l;
}

ModelDeviceLayout ModelDeviceLayoutOfList(const TriangleList& list) {
  return ModelDeviceLayoutOf(list.kind, NormalMapOf(*list.mesh), list.mesh->uvSetCount);
}

void ModelDeviceVertexWrite(uint8_t* out, const ModelDeviceLayout& layout, const TriangleList& list,
                            int v, Vec3 position) {
  const ModelMesh& mesh = *list.mesh;
  const ModelFrame& frame = *mesh.frame;
  ModelMeshVertex* mv = ModelMeshVertexAt(mesh, static_cast<int>(list.vertexIndices[v]));
  // Zeroing up to uvOffset leaves every field this layout does not fill at 0.
  std::memset(out, 0, static_cast<size_t>(layout.uvOffset));
  std::memcpy(out, &position, 12);
  int at = 12;
  uint8_t numbers[8];
  float weights[8];
  const int slots = TriangleListVertexBones(list, list.vertexData, v, numbers, weights);
  // Kinds that are not skinned get 0 slots and skip this step. With four bones, 4 number bytes and
  // 16 weight bytes follow the position, so the write offset reaches 32.
  if (slots > 0) {
    // A bone's number becomes the offset of its first register.
    for (int k = 0; k < slots; k++) out[at + k] = static_cast<uint8_t>(numbers[k] * 3);
    at += slots;
    std::memcpy(out + at, weights, 4 * static_cast<size_t>(slots));
    at += 4 * slots;
  }
  ModelNormal normal{};
  // A zero record is used when the frame has no normals or the vertex's normal number is out of
  // range.
  if (frame.normals != nullptr && mv->normal >= 0 && mv->normal < frame.normalCount)
    normal = frame.normals[mv->normal];
  if (layout.normalMap) {
    std::memcpy(out + at, &normal.tangent, 12);
    std::memcpy(out + at + 12, &normal.binormal, 12);
    at += 24;
  }
  std::memcpy(out + at, &normal.normal, 12);
  std::memcpy(out + at + 12, &mv->diffuse, 4);
  std::memcpy(out + at + 16, &mv->specular, 4);
  auto* uv = reinterpret_cast<float*>(out + layout.uvOffset);
  for (int s = 0; s < layout.uvSets; s++) {
    const float* src = ModelMeshVertexUv(mesh, mv, s);
    // Only u and v come from the mesh; the third and fourth components are always 1.
    const float set[4] = {src[0], src[1], 1.0f, 1.0f};
    std::memcpy(uv + 4 * s, set, sizeof set);
  }
}

int ModelBaseBuffers(ModelBase* base, int wanted) {
  if (base == nullptr) return -1;
  const DeviceCaps caps = DeviceGetCaps();
  // Returns 0 and stores nothing when the device has no vertex buffers or the buffers are already
  // built.
  if (!caps.vertexBuffers || base->buffersBuilt) return 0;
  base->buffersWanted = wanted;
  // The chains are reset without being freed, which holds only because no sets exist while
  // buffersBuilt is 0.
  ForEachChain(base, [](ModelBufferChain& chain) { chain = ModelBufferChain{}; });
  base->bufferSetCount = 0;
  if (!SetsPlan(base) || !SetsCreate(base, caps)) {
    AllSetsFree(base);
    return -1;
  }
  // All lists are written while every set is locked, between SetsCreate and SetsFinish.
  for (int i = 0; i < base->triangleListCount; i++) ListWrite(base->triangleLists[i]);
  SetsFinish(base);
  base->buffersBuilt = 1;
  // Instances come last, because their buffers copy the stride and format of the base's sets.
  for (ModelInstance* in = base->firstInstance; in != nullptr; in = in->nextInstance)
    InstanceBuffers(in);
  return 0;
}

int ModelBaseBuffersFree(ModelBase* base) {
  if (base == nullptr) return -1;
  if (base->buffersBuilt) {
    AllSetsFree(base);
    base->buffersBuilt = 0;
  }
  // Instances' buffers are freed even when the base had none built.
  for (ModelInstance* in = base->firstInstance; in != nullptr; in = in->nextInstance)
    InstanceBuffersFree(in);
  return 0;
}

int InstanceBuffers(ModelInstance* in) {
  if (in == nullptr || in->base == nullptr) return -1;
  const DeviceCaps caps = DeviceGetCaps();
  for (int i = 0; i < in->base->meshCount; i++) {
    InstanceMesh& m = in->meshes[i];
    if (!m.baseMesh->hasShape || m.baseMesh->frame->shapeCount == 0) continue;
    for (int k = 0; k < m.baseMesh->triangleListCount; k++) {
      InstanceTriangleList& l = m.firstTriangleList[k];
      // A list that already has a buffer is skipped, so calling this again creates no duplicates.
      if (l.vertexBuffer != 0 || !ListHasOwnBuffer(l, caps)) continue;
      const VertexBufferSet& set = *l.baseList->bufferSet;
      const int buffer =
          VertexBufferCreate(set.stride * l.baseList->vertexCount, set.formatCode, 1);
      // A buffer that cannot be created is skipped, and the instance's other lists go on.
      if (buffer <= 0) continue;
      l.vertexBuffer = buffer;
      // The shapes fill it at the next draw.
      in->shapeChanged = 1;
      m.frame->shapeChanged = 1;
    }
  }
  return 0;
}

int InstanceBuffersFree(ModelInstance* in) {
  if (in == nullptr || in->base == nullptr) return -1;
  for (int i = 0; i < in->base->triangleListCount; i++) {
    InstanceTriangleList& l = in->triangleLists[i];
    // Every list's handle ends at 0, whether or not it had a buffer.
    if (l.vertexBuffer != 0) DeviceObjectRelease(l.vertexBuffer);
    l.vertexBuffer = 0;
  }
  return 0;
}

void InstanceBuffersUpload(ModelInstance* in) {
  for (int i = 0; i < in->base->triangleListCount; i++) {
    InstanceTriangleList& l = in->triangleLists[i];
    if (!l.verticesChanged) continue;
    // The mark is cleared even when nothing can be written below.
    l.verticesChanged = 0;
    const TriangleList& bl = *l.baseList;
    if (l.vertexBuffer == 0 || l.mesh->shapeVertices == nullptr || bl.vertexCount == 0) continue;
    auto* out = static_cast<uint8_t*>(VertexBufferLock(l.vertexBuffer, 0, 0));
    // A buffer that cannot be locked keeps what it held.
    if (out == nullptr) continue;
    const ModelDeviceLayout layout = ModelDeviceLayoutOfList(bl);
    const auto* shaped = reinterpret_cast<const InstanceShapeVertex*>(l.mesh->shapeVertices);
    for (int v = 0; v < bl.vertexCount; v++) {
      // Only the position comes from the shaped vertex, which is indexed by the mesh vertex
      // number; everything else comes from the base list.
      ModelDeviceVertexWrite(out + static_cast<size_t>(v) * layout.stride, layout, bl, v,
                             shaped[bl.vertexIndices[v]].position);
    }
    VertexBufferUnlock(l.vertexBuffer);
  }
}

void ModelBuffersReleaseAll() {
  // Bases release first, instances after.
  ModelBaseForEach(ReleaseBase, nullptr);
  ModelInstanceForEach(ReleaseInstance, nullptr);
}

// Only bases are visited; ModelBaseBuffers rebuilds each base's instances itself.
void ModelBuffersRebuildAll() { ModelBaseForEach(RebuildBase, nullptr); }

void ModelDeviceRestoreHooksInstall() {
  static bool installed = false;
  if (installed) return;
  // installed is set only when adding the hooks returns 0, so a failed attempt is tried again on
  // the next call.
  installed = DeviceRestoreHookAdd(ModelBuffersReleaseAll, DeviceRestored) == 0;
}

// Instanced draws: many instances of one model kept with their poses and
// drawn list by list, each list once for all the copies that share its
// states, the copies' world rows handed to the device in one block.
//
// A battle shows hundreds of tanks and squads of a dozen models; drawn one
// by one they cost a device draw (and an upload of the bone registers) per
// triangle list per copy. Kept here they cost one draw per list per model
// and per change of material colours between copies.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/model.h"
#include "model/model_anim.h"
#include "model/model_device_buffers.h"
#include "model/model_draw.h"
#include "model/model_matrix.h"
#include "model/model_runtime.h"
#include "platform/device3d.h"
#include "platform/draw3d.h"

namespace {

constexpr float kTexRows[8] = {1, 0, 0, 0, 0, 1, 0, 0};

bool ListDrawn(const TriangleList& bl) { return bl.indexCount >= 3; }

// Everything the draw of one mesh of one copy sets on the device besides its
// world rows, as it stood when the copy was kept. Copies whose states are
// equal share a draw. All fields are 4-byte words, compared bit for bit.
struct KeptState {
  Material colours;
  uint32_t alphaFactor;
  int blendMode;
  int specular;
  int vertexIndex, pixelIndex;
  int texture, addressU, addressV, filter;  // addressU -1: no sampler of its own
  int depthTest, depthWrite, depthFunc, depthBias, wireframe, anisotropy;
};
static_assert(sizeof(KeptState) == 32 * 4, "kept states are whole words");

struct KeptMesh {
  ModelBase* base;
  int baseOrder;   // the order its model was first kept in
  int pass;        // 0 opaque, 1 semi-transparent
  int mesh;        // its mesh, or meshCount + its merged group
  int group;       // -1: one mesh
  int sequence;    // the order it was kept in
  size_t rowsAt;   // its lists' rows in gRows, list after list
  uint32_t state;  // in gStates
};

// --- meshes merged ------------------------------------------------------------
//
// A tank is dozens of small meshes, one per frame and material. The rigid
// and four-bone lists of the meshes of one material (and culling, vertex
// colours, UV sets) are copied once into a buffer of their own as
// four-bone lists whose bones are the meshes' frame matrices and bone
// matrices, so that one draw takes them all; a mesh a copy does not show
// gets zero rows (its triangles fall to a point).

constexpr int kMergedStride = 68;  // kind 1 with one UV set

struct MergedSlot {
  int mesh;
  int bone;  // -1: the frame's world matrix; else a bone-use number of the frame
};

struct MergedGroup {
  int vertexBuffer = 0, indexBuffer = 0;
  int vertexCount = 0, indexCount = 0;
  int mesh = 0;  // the first mesh (culling and vertex colours for all)
  std::vector<int> meshes;
  std::vector<MergedSlot> slots;
};

struct MergedModel {
  ModelBase* base;
  std::vector<MergedGroup> groups;
  std::vector<int> groupOf;  // per mesh: its group, -1 drawn alone
  // Per mesh: whether it can be drawn instanced (-1 not asked yet). It
  // depends on the model's data alone (instances copy their materials'
  // layers and shading from it).
  std::vector<int8_t> instanceable;
};

std::vector<MergedModel> gMerged;

bool MergeableList(const TriangleList& bl) {
  if (bl.kind == TRIANGLE_LIST_RIGID) return true;
  return bl.kind == TRIANGLE_LIST_BONES4 && bl.boneCount >= 1 &&
         bl.boneCount <= TRIANGLE_LIST_BONES_MAX;
}

// Copies the mesh's lists into the group's arrays; false when they do not fit.
bool MergeMesh(const ModelMesh& bm, int meshIndex, MergedGroup* g, std::vector<uint8_t>* vertices,
               std::vector<uint16_t>* indices) {
  int slotsNeeded = 0, verticesNeeded = 0;
  for (int k = 0; k < bm.triangleListCount; k++) {
    const TriangleList& bl = bm.firstTriangleList[k];
    if (!ListDrawn(bl)) continue;
    slotsNeeded += bl.kind == TRIANGLE_LIST_RIGID ? 1 : bl.boneCount;
    verticesNeeded += bl.vertexCount;
    const VertexBufferSet& set = *bl.bufferSet;
    int vbBytes = 0, ibBytes = 0;
    const void* vb = DeviceBufferData(set.vertexBuffer, &vbBytes);
    const void* ib = DeviceBufferData(set.indexBuffer, &ibBytes);
    const int tailFrom = bl.kind == TRIANGLE_LIST_RIGID ? 12 : 32;
    if (vb == nullptr || ib == nullptr || set.stride < tailFrom + 20 ||
        static_cast<size_t>(bl.firstVertex + bl.vertexCount) * set.stride >
            static_cast<size_t>(vbBytes) ||
        static_cast<size_t>(bl.firstIndex + bl.indexCount) * 2 > static_cast<size_t>(ibBytes)) {
      return false;
    }
  }
  if (static_cast<int>(g->slots.size()) + slotsNeeded > DEVICE_INSTANCE_ROWS_MAX / 3 ||
      g->vertexCount + verticesNeeded > 65535) {
    return false;
  }
  for (int k = 0; k < bm.triangleListCount; k++) {
    const TriangleList& bl = bm.firstTriangleList[k];
    if (!ListDrawn(bl)) continue;
    const VertexBufferSet& set = *bl.bufferSet;
    int vbBytes = 0, ibBytes = 0;
    const auto* vb = static_cast<const uint8_t*>(DeviceBufferData(set.vertexBuffer, &vbBytes));
    const auto* ib = static_cast<const uint8_t*>(DeviceBufferData(set.indexBuffer, &ibBytes));
    const bool rigid = bl.kind == TRIANGLE_LIST_RIGID;
    const int normalAt = rigid ? 12 : 32;
    const int firstSlot = static_cast<int>(g->slots.size());
    if (rigid) {
      g->slots.push_back(MergedSlot{meshIndex, -1});
    } else {
      for (int j = 0; j < bl.boneCount; j++) g->slots.push_back(MergedSlot{meshIndex, bl.bones[j]});
    }
    const int base = g->vertexCount;
    for (int v = 0; v < bl.vertexCount; v++) {
      const uint8_t* in = vb + static_cast<size_t>(bl.firstVertex + v) * set.stride;
      uint8_t out[kMergedStride] = {};
      std::memcpy(out, in, 12);
      if (rigid) {
        out[12] = static_cast<uint8_t>(3 * firstSlot);
        const float one = 1.0f;
        std::memcpy(out + 16, &one, 4);
      } else {
        for (int b = 0; b < 4; b++) out[12 + b] = static_cast<uint8_t>(3 * firstSlot + in[12 + b]);
        std::memcpy(out + 16, in + 16, 16);
      }
      // Normal, diffuse and specular words, and the first UV set where the list has one.
      const int tail = std::min(20 + (bm.uvSetCount > 0 ? 16 : 0), set.stride - normalAt);
      std::memcpy(out + 32, in + normalAt, static_cast<size_t>(tail));
      vertices->insert(vertices->end(), out, out + kMergedStride);
    }
    for (int i = 0; i < bl.indexCount; i++) {
      uint16_t index;
      std::memcpy(&index, ib + static_cast<size_t>(bl.firstIndex + i) * 2, 2);
      indices->push_back(static_cast<uint16_t>(base + index));
    }
    g->vertexCount += bl.vertexCount;
    g->indexCount += bl.indexCount;
  }
  g->meshes.push_back(meshIndex);
  return true;
}

bool GroupUpload(MergedGroup* g, const std::vector<uint8_t>& vertices,
                 const std::vector<uint16_t>& indices) {
  g->vertexBuffer = VertexBufferCreate(static_cast<int>(vertices.size()), 0, 0);
  g->indexBuffer = IndexBufferCreate(static_cast<int>(indices.size() * 2), 0);
  if (g->vertexBuffer < 0 || g->indexBuffer < 0 ||
      VertexBufferUpdate(g->vertexBuffer, 0, vertices.data(), static_cast<int>(vertices.size())) !=
          0 ||
      IndexBufferUpdate(g->indexBuffer, 0, indices.data(), static_cast<int>(indices.size() * 2)) !=
          0) {
    if (g->vertexBuffer > 0) DeviceObjectRelease(g->vertexBuffer);
    if (g->indexBuffer > 0) DeviceObjectRelease(g->indexBuffer);
    g->vertexBuffer = g->indexBuffer = 0;
    return false;
  }
  return true;
}

// The meshes of one material and its static draw settings merge.
bool SameKind(const ModelMesh& a, const ModelMesh& b) {
  return a.material == b.material && a.cullMode == b.cullMode &&
         a.useVertexDiffuse == b.useVertexDiffuse && a.useVertexSpecular == b.useVertexSpecular &&
         (a.uvSetCount > 0) == (b.uvSetCount > 0);
}

bool MeshMergeable(const ModelMesh& bm) {
  if (bm.hasShape || bm.material == nullptr || bm.triangleListCount == 0) return false;
  // Lists of normal-mapped materials lie in another layout; toon and
  // specular-mapped ones are not drawn instanced at all.
  const ModelMaterial& mat = *bm.material;
  if (mat.normalLayerCount > 0 || mat.specularLayerCount > 0 || mat.shadeKind == 1 ||
      mat.shadeKind == 2)
    return false;
  for (int k = 0; k < bm.triangleListCount; k++) {
    const TriangleList& bl = bm.firstTriangleList[k];
    if (!ListDrawn(bl)) continue;
    const VertexBufferSet* set = bl.bufferSet;
    if (!MergeableList(bl) || set == nullptr || set->vertexBuffer == 0 || set->indexBuffer == 0)
      return false;
  }
  return true;
}

MergedModel& MergedOf(ModelBase* base) {
  for (MergedModel& m : gMerged) {
    if (m.base == base) return m;
  }
  gMerged.push_back(MergedModel{base,
                                {},
                                std::vector<int>(static_cast<size_t>(base->meshCount), -1),
                                std::vector<int8_t>(static_cast<size_t>(base->meshCount), -1)});
  MergedModel& model = gMerged.back();
  std::vector<bool> done(static_cast<size_t>(base->meshCount), false);
  std::vector<uint8_t> vertices;
  std::vector<uint16_t> indices;
  for (int i = 0; i < base->meshCount; i++) {
    if (done[i] || !MeshMergeable(base->meshes[i])) continue;
    // The group of mesh i: every later mesh of its kind that fits.
    MergedGroup g;
    g.mesh = i;
    vertices.clear();
    indices.clear();
    for (int j = i; j < base->meshCount; j++) {
      if (done[j] || !MeshMergeable(base->meshes[j]) || !SameKind(base->meshes[i], base->meshes[j]))
        continue;
      if (MergeMesh(base->meshes[j], j, &g, &vertices, &indices)) done[j] = true;
    }
    // One mesh alone gains nothing.
    if (g.meshes.size() < 2 || !GroupUpload(&g, vertices, indices)) {
      done[i] = true;
      continue;
    }
    for (int m : g.meshes) model.groupOf[m] = static_cast<int>(model.groups.size());
    model.groups.push_back(std::move(g));
  }
  return model;
}

void MergedRelease(MergedModel& m) {
  for (MergedGroup& g : m.groups) {
    if (g.vertexBuffer > 0) DeviceObjectRelease(g.vertexBuffer);
    if (g.indexBuffer > 0) DeviceObjectRelease(g.indexBuffer);
  }
  m.groups.clear();
}

std::vector<KeptMesh> gKept;
std::vector<KeptState> gStates;  // copies kept alike share one
std::vector<ModelBase*> gBases;
std::vector<float> gRows;
std::vector<float> gRun;  // the rows of one draw
// The flush's order of what was kept: where each bucket (pass, model, mesh
// or group) starts, and the records in that order.
std::vector<size_t> gStarts;
std::vector<uint32_t> gSorted;  // indices into gKept
std::vector<int> gShown, gAlone;

// The rows a list takes: the frame's world matrix, or three a bone.
int RowsOf(const TriangleList& bl) { return bl.kind == TRIANGLE_LIST_RIGID ? 3 : 3 * bl.boneCount; }

// Whether every list of the mesh can be drawn instanced: shader road
// buffers shared by all copies, no toon, normal or specular maps.
bool MeshInstanceable(const InstanceMesh& m) {
  const InstanceMaterial& mat = *m.material;
  if (MeshToonKind(m) != 0 || MeshNormalMap(m) != 0 || mat.specularLayerCount > 0) return false;
  for (int k = 0; k < m.baseMesh->triangleListCount; k++) {
    const InstanceTriangleList& list = m.firstTriangleList[k];
    const TriangleList& bl = *list.baseList;
    if (!ListDrawn(bl)) continue;
    if (!MeshListHasBuffers(list) || list.vertexBuffer != 0) return false;
    if (bl.kind != TRIANGLE_LIST_RIGID &&
        (bl.boneCount < 1 || bl.boneCount > TRIANGLE_LIST_BONES_MAX))
      return false;
    if (RowsOf(bl) > DEVICE_INSTANCE_ROWS_MAX) return false;
  }
  return true;
}

KeptState StateOf(InstanceMesh& m, const ModelInstance& in) {
  KeptState s;
  std::memset(&s, 0, sizeof s);
  s.colours = MeshMaterialColours(m);
  s.alphaFactor = MeshAlphaFactor(m);
  s.blendMode = MeshBlendMode(m);
  const float kSpecularMin = 0.00001f;
  const ColorF& sp = s.colours.specular;
  s.specular = m.baseMesh->useVertexSpecular || sp.r > kSpecularMin || sp.g > kSpecularMin ||
               sp.b > kSpecularMin;
  s.vertexIndex = DeviceVertexShaderBaseIndex();
  s.pixelIndex = DevicePixelShaderBaseIndex();
  MeshSlotDigits(m, s.specular, &s.vertexIndex, &s.pixelIndex);
  s.addressU = s.addressV = s.filter = -1;
  const InstanceMaterial& mat = *m.material;
  if (mat.diffuseLayerCount > 0) {
    const int t = mat.diffuseLayers[0].texture;
    s.texture = MeshTextureImage(in, t);
    if (t >= 0 && t < in.base->textureCount) {
      s.addressU = in.textures[t].addressU;
      s.addressV = in.textures[t].addressV;
      s.filter = in.textures[t].filterMode;
    }
  } else {
    s.texture = DefaultWhiteTexture();
  }
  s.depthTest = in.depthTest;
  s.depthWrite = in.depthWrite;
  s.depthFunc = in.depthFunc;
  s.depthBias = in.depthBias;
  s.wireframe = in.wireframe;
  s.anisotropy = in.anisotropy;
  return s;
}

int BaseOrder(ModelBase* base) {
  for (size_t i = 0; i < gBases.size(); i++) {
    if (gBases[i] == base) return static_cast<int>(i);
  }
  gBases.push_back(base);
  return static_cast<int>(gBases.size() - 1);
}

// What StateOf reads of a mesh's draw state.
bool SameDrawState(const ModelDrawState& a, const ModelDrawState& b) {
  if (a.opacity != b.opacity || a.anyScale != b.anyScale) return false;
  if (!a.anyScale) return true;
  return std::memcmp(a.diffuseScale, b.diffuseScale, sizeof a.diffuseScale) == 0 &&
         std::memcmp(a.ambientScale, b.ambientScale, sizeof a.ambientScale) == 0 &&
         std::memcmp(a.specularScale, b.specularScale, sizeof a.specularScale) == 0 &&
         std::memcmp(a.emissiveScale, b.emissiveScale, sizeof a.emissiveScale) == 0;
}

bool SameRun(const KeptMesh& a, const KeptMesh& b) {
  return a.base == b.base && a.pass == b.pass && a.mesh == b.mesh &&
         (a.state == b.state ||
          std::memcmp(&gStates[a.state], &gStates[b.state], sizeof(KeptState)) == 0);
}

// The states of ModelApplyRenderState, MeshMaterialStates and
// MeshStageStates on the shader road, from what was kept.
void ApplyStates(const KeptState& s, const ModelMesh& bm) {
  DeviceSetZEnable(s.depthTest);
  DeviceSetZWrite(s.depthWrite);
  DeviceSetZFunc(s.depthFunc);
  DeviceSetDepthBias(s.depthBias);
  for (int i = 0; i < 3; i++) SamplerSetAnisotropy(i, s.anisotropy);
  DeviceSetFillMode(s.wireframe ? DEVICE_FILL_WIREFRAME : DEVICE_FILL_SOLID);
  DeviceSetMaterial(s.colours);
  const int cull = bm.cullMode;
  DeviceSetCullMode(cull >= DEVICE_CULL_NONE && cull <= DEVICE_CULL_CCW
                        ? cull
                        : static_cast<int>(DEVICE_CULL_NONE));
  DeviceDrawState record{};
  record.alphaFactor = s.alphaFactor;
  MeshBlendStates(&record, s.blendMode, true);
  DeviceSetSpecular(s.specular);
  DeviceSetDiffuseSource(bm.useVertexDiffuse ? DEVICE_SOURCE_VERTEX : DEVICE_SOURCE_MATERIAL);
  DeviceSetSpecularSource(bm.useVertexSpecular ? DEVICE_SOURCE_VERTEX : DEVICE_SOURCE_MATERIAL);
  for (DeviceStageEntry& e : record.stages)
    e = DeviceStageEntry{-1, 0, 0, 0, 0, 0, 0, 0, DEVICE_TA_CURRENT};
  record.stages[0].texture = s.texture;
  if (s.addressU >= 0) {
    SamplerSetAddress(0, s.addressU, s.addressV, DEVICE_ADDRESS_CLAMP);
    switch (s.filter) {
      case 0:
        SamplerSetFilter(0, DEVICE_FILTER_POINT, DEVICE_FILTER_POINT, DEVICE_FILTER_NONE);
        break;
      case 1:
        SamplerSetFilter(0, DEVICE_FILTER_LINEAR, DEVICE_FILTER_LINEAR, DEVICE_FILTER_NONE);
        break;
      case 2:
        SamplerSetFilter(0, DEVICE_FILTER_ANISOTROPIC, DEVICE_FILTER_LINEAR, DEVICE_FILTER_LINEAR);
        break;
      default: break;
    }
  }
  ShaderConstSet(DEVICE_CONST_VERTEX, 2, 88, kTexRows, 2);
  record.stageCount = 1;
  DrawStateApply(record, 1, 1);
  TexCoordIndexReset();
}

// One list for the copies [first, last) of the sorted run.
void DrawList(const TriangleList& bl, const KeptState& s, const uint32_t* first,
              const uint32_t* last, size_t rowOffset) {
  const int kind = bl.kind;
  if (VertexShaderSelect(s.vertexIndex + kind * 8192) != 0 || PixelShaderSelect(s.pixelIndex) != 0)
    return;
  const int uvSets = bl.mesh->uvSetCount > 0 ? 1 : 0;
  DeviceHeld held = DeviceHeldState();
  if (held.vertexFormat != 0 || held.declKind != kind || held.declNormalMap != 0 ||
      held.declUvSets != uvSets) {
    VertexDeclSelect(0, kind, uvSets);
  }
  const VertexBufferSet& set = *bl.bufferSet;
  held = DeviceHeldState();
  if (held.vertexBuffer != set.vertexBuffer || held.stride != set.stride) {
    DeviceSetStreamSource(set.vertexBuffer, set.stride);
  }
  if (held.indexBuffer != set.indexBuffer) DeviceSetIndices(set.indexBuffer);
  const int rows = RowsOf(bl);
  const size_t floats = static_cast<size_t>(rows) * 4;
  gRun.resize(floats * static_cast<size_t>(last - first));
  float* out = gRun.data();
  for (const uint32_t* k = first; k != last; k++, out += floats) {
    std::memcpy(out, gRows.data() + gKept[*k].rowsAt + rowOffset, floats * sizeof(float));
  }
  DeviceDrawIndexedInstanced(DEVICE_PRIM_TRIANGLELIST, bl.firstVertex, bl.vertexCount,
                             bl.firstIndex, bl.indexCount / 3, gRun.data(), rows,
                             static_cast<int>(last - first));
}

// A merged group for the copies [first, last).
void DrawMerged(const MergedGroup& g, const KeptState& s, const uint32_t* first,
                const uint32_t* last) {
  const ModelMesh& bm = gKept[*first].base->meshes[g.mesh];
  ApplyStates(s, bm);
  if (VertexShaderSelect(s.vertexIndex + TRIANGLE_LIST_BONES4 * 8192) != 0 ||
      PixelShaderSelect(s.pixelIndex) != 0) {
    return;
  }
  const int uvSets = bm.uvSetCount > 0 ? 1 : 0;
  DeviceHeld held = DeviceHeldState();
  if (held.vertexFormat != 0 || held.declKind != TRIANGLE_LIST_BONES4 || held.declNormalMap != 0 ||
      held.declUvSets != uvSets) {
    VertexDeclSelect(0, TRIANGLE_LIST_BONES4, uvSets);
  }
  held = DeviceHeldState();
  if (held.vertexBuffer != g.vertexBuffer || held.stride != kMergedStride) {
    DeviceSetStreamSource(g.vertexBuffer, kMergedStride);
  }
  if (held.indexBuffer != g.indexBuffer) DeviceSetIndices(g.indexBuffer);
  const int rows = 3 * static_cast<int>(g.slots.size());
  const size_t floats = static_cast<size_t>(rows) * 4;
  gRun.resize(floats * static_cast<size_t>(last - first));
  float* out = gRun.data();
  for (const uint32_t* k = first; k != last; k++, out += floats) {
    std::memcpy(out, gRows.data() + gKept[*k].rowsAt, floats * sizeof(float));
  }
  DeviceDrawIndexedInstanced(DEVICE_PRIM_TRIANGLELIST, 0, g.vertexCount, 0, g.indexCount / 3,
                             gRun.data(), rows, static_cast<int>(last - first));
}

MergedModel* MergedFind(const ModelBase* base) {
  for (MergedModel& m : gMerged) {
    if (m.base == base) return &m;
  }
  return nullptr;
}

void DrawRun(const uint32_t* firstIndex, const uint32_t* last) {
  const KeptMesh* first = &gKept[*firstIndex];
  if (first->group >= 0) {
    const MergedModel* merged = MergedFind(first->base);
    if (merged != nullptr) {
      DrawMerged(merged->groups[static_cast<size_t>(first->group)], gStates[first->state],
                 firstIndex, last);
    }
    return;
  }
  const ModelMesh& bm = first->base->meshes[first->mesh];
  const KeptState& state = gStates[first->state];
  ApplyStates(state, bm);
  size_t offset = 0;
  for (int k = 0; k < bm.triangleListCount; k++) {
    const TriangleList& bl = bm.firstTriangleList[k];
    if (!ListDrawn(bl)) continue;
    DrawList(bl, state, firstIndex, last, offset);
    offset += static_cast<size_t>(RowsOf(bl)) * 4;
  }
}

}  // namespace

namespace {

// --- copies alike -------------------------------------------------------------
//
// What a copy keeps is a function of its model, its own draw settings and
// the lighting and shader slots the kit stands at, as long as none of its
// materials, blendings or textures was set apart from the model's: such
// copies (a model's squads, most of its tanks) keep what the first of them
// kept, with their own rows. A copy's rows come from row sources: a frame's
// world matrix, a bone of it, or zeros (a mesh not shown).

constexpr int kWorldRows = -1, kZeroRows = -2, kIdentityRows = -3;

struct RowSource {
  int frame;
  // A place in the instance's bone-use matrices (the same for every copy of
  // a model, and no frame of the copy to read), or kWorldRows, kZeroRows,
  // kIdentityRows.
  int bone;
};

// One kept mesh (or merged group) of a copy.
struct KeepEntry {
  int pass, mesh, group;
  uint32_t state;
  uint32_t sourcesAt, sourceCount;
};

// Compared and hashed byte for byte: made from zeros, then filled.
struct LookKey {
  const ModelBase* base;
  int look;
  ModelDrawState drawState;
  int depthTest, depthWrite, depthFunc, depthBias, wireframe, anisotropy;
  int lighting, vertexBase, pixelBase;
};

struct LookKeyHash {
  size_t operator()(const LookKey& k) const {
    const auto* p = reinterpret_cast<const unsigned char*>(&k);
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < sizeof k; i++) h = (h ^ p[i]) * 1099511628211ull;
    return static_cast<size_t>(h);
  }
};
struct LookKeyEqual {
  bool operator()(const LookKey& a, const LookKey& b) const {
    return std::memcmp(&a, &b, sizeof a) == 0;
  }
};

struct Look {
  uint32_t entriesAt, entryCount;
};

// Valid until the flush (the states they name are this flush's).
std::unordered_map<LookKey, Look, LookKeyHash, LookKeyEqual> gLooks;
std::vector<KeepEntry> gLookEntries;
std::vector<RowSource> gLookSources;
// The copy being kept when it has no look to take.
std::vector<KeepEntry> gEntries;
std::vector<RowSource> gSources;

// The number of the instance's materials and textures as they stand: equal
// numbers, equal contents. A few thousand kinds are numbered; past them an
// instance is on its own (-1).
std::unordered_map<std::string, int> gLookIds;
constexpr size_t kLookIdsMax = 4096;

int LookIdOf(const ModelInstance& in) {
  std::string bytes;
  const size_t materials = static_cast<size_t>(in.base->materialCount) * sizeof(InstanceMaterial);
  bytes.append(reinterpret_cast<const char*>(in.materials), materials);
  for (int t = 0; t < in.base->textureCount; t++) {
    const InstanceTexture& x = in.textures[t];
    const int words[] = {x.ownsImage,  x.graph,       x.useBoundGraph,        x.boundGraph,
                         x.boundWidth, x.boundHeight, x.boundSemiTransparent, x.addressU,
                         x.addressV,   x.filterMode};
    bytes.append(reinterpret_cast<const char*>(words), sizeof words);
  }
  const auto found = gLookIds.find(bytes);
  if (found != gLookIds.end()) return found->second;
  if (gLookIds.size() >= kLookIdsMax) return -1;
  const int id = static_cast<int>(gLookIds.size()) + 1;
  gLookIds.emplace(std::move(bytes), id);
  return id;
}

bool LookKeyOf(ModelInstance& in, LookKey* key) {
  if (in.lookChanged) {
    in.lookId = LookIdOf(in);
    in.lookChanged = 0;
  }
  if (in.lookId < 0) return false;
  std::memset(key, 0, sizeof *key);
  key->base = in.base;
  key->look = in.lookId;
  key->drawState.visible = in.drawState.visible;
  key->drawState.anyScale = in.drawState.anyScale;
  std::memcpy(key->drawState.diffuseScale, in.drawState.diffuseScale,
              sizeof key->drawState.diffuseScale);
  std::memcpy(key->drawState.ambientScale, in.drawState.ambientScale,
              sizeof key->drawState.ambientScale);
  std::memcpy(key->drawState.specularScale, in.drawState.specularScale,
              sizeof key->drawState.specularScale);
  std::memcpy(key->drawState.emissiveScale, in.drawState.emissiveScale,
              sizeof key->drawState.emissiveScale);
  key->drawState.opacity = in.drawState.opacity;
  key->depthTest = in.depthTest;
  key->depthWrite = in.depthWrite;
  key->depthFunc = in.depthFunc;
  key->depthBias = in.depthBias;
  key->wireframe = in.wireframe;
  key->anisotropy = in.anisotropy;
  key->lighting = LightingGet();
  key->vertexBase = DeviceVertexShaderBaseIndex();
  key->pixelBase = DevicePixelShaderBaseIndex();
  return true;
}

// The 12 floats of a row source.
void SourceRows(const ModelInstance& in, const RowSource& s, float* out) {
  if (s.bone == kZeroRows) {
    std::memset(out, 0, 12 * sizeof(float));
    return;
  }
  const Matrix4x3* m = s.bone == kWorldRows      ? &in.frames[s.frame].worldMatrix
                       : s.bone == kIdentityRows ? nullptr
                                                 : in.boneUseMatrices[s.bone];
  if (m == nullptr) {
    const Matrix4x3 identity = Matrix4x3Identity();
    std::memcpy(out, &identity.m[0][0], 12 * sizeof(float));
    return;
  }
  std::memcpy(out, &m->m[0][0], 12 * sizeof(float));
}

void KeepEntries(ModelInstance& in, int order, const KeepEntry* entries, size_t count,
                 const RowSource* sources) {
  size_t rows = 0;
  for (size_t i = 0; i < count; i++) rows += entries[i].sourceCount;
  size_t at = gRows.size();
  gRows.resize(at + 12 * rows);
  for (size_t i = 0; i < count; i++) {
    const KeepEntry& e = entries[i];
    gKept.push_back(KeptMesh{in.base, order, e.pass, e.mesh, e.group,
                             static_cast<int>(gKept.size()), at, e.state});
    for (uint32_t k = 0; k < e.sourceCount; k++, at += 12)
      SourceRows(in, sources[e.sourcesAt + k], gRows.data() + at);
  }
}

uint32_t StateKeep(const KeptState& state) {
  gStates.push_back(state);
  return static_cast<uint32_t>(gStates.size() - 1);
}

// Bone `bone` of the frame.
RowSource BoneSource(const ModelInstance& in, int frame, int bone) {
  const InstanceFrame& f = in.frames[frame];
  if (f.boneMatrices == nullptr) return RowSource{frame, kIdentityRows};
  return RowSource{frame, static_cast<int>(f.boneMatrices - in.boneUseMatrices) + bone};
}

// The row sources of a mesh's lists, list after list.
void MeshSources(const InstanceMesh& m, const ModelInstance& in) {
  const int frame = static_cast<int>(m.frame - in.frames);
  for (int k = 0; k < m.baseMesh->triangleListCount; k++) {
    const TriangleList& bl = *m.firstTriangleList[k].baseList;
    if (!ListDrawn(bl)) continue;
    if (bl.kind == TRIANGLE_LIST_RIGID) {
      gSources.push_back(RowSource{frame, kWorldRows});
      continue;
    }
    for (int j = 0; j < bl.boneCount; j++) gSources.push_back(BoneSource(in, frame, bl.bones[j]));
  }
}

// What the copy keeps, worked out from its meshes into gEntries and
// gSources; false when it is to be drawn on its own.
bool EntriesOf(ModelInstance* in) {
  ModelBase* base = in->base;
  gEntries.clear();
  gSources.clear();
  // Which pass each mesh is shown in (-1: not shown), and which are kept
  // alone. Frames are not left out by their boxes one by one as ModelDraw
  // does: a frame outside the view has no pixels, and on a card the test
  // costs more than the vertices it saves.
  gShown.assign(static_cast<size_t>(base->meshCount), -1);
  gAlone.assign(static_cast<size_t>(base->meshCount), 1);
  MergedModel& merged = MergedOf(base);
  for (int i = 0; i < base->frameCount; i++) {
    InstanceFrame& f = in->frames[i];
    if (f.baseFrame->meshCount == 0) continue;
    if (ChangeBitIsSet(FrameDrawBits(f))) ModelDrawStatePropagate(&f, nullptr);
    if (!f.effectiveDrawState.visible) continue;
    for (int k = 0; k < f.baseFrame->meshCount; k++) {
      InstanceMesh& m = f.firstMesh[k];
      if (ChangeBitIsSet(MeshDrawBits(m))) ModelDrawStatePropagate(nullptr, &m);
      if (!m.effectiveDrawState.visible || m.material == nullptr) continue;
      const size_t index = static_cast<size_t>(&m - in->meshes);
      int8_t& able = merged.instanceable[index];
      if (able < 0) able = MeshInstanceable(m) ? 1 : 0;
      if (!able) return false;
      gShown[index] = ModelMeshTranslucent(&m);
    }
  }
  // A merged group goes as one when the meshes it shows share a pass and states.
  for (size_t gi = 0; gi < merged.groups.size(); gi++) {
    const MergedGroup& g = merged.groups[gi];
    // The meshes of a group share the material and everything of the model
    // the states read; what may differ between them is the blending they
    // were given and their draw state (colour scales, opacity).
    int first = -1;
    bool same = true;
    for (int m : g.meshes) {
      if (gShown[static_cast<size_t>(m)] < 0) continue;
      if (first < 0) {
        first = m;
        continue;
      }
      const InstanceMesh& a = in->meshes[first];
      const InstanceMesh& b = in->meshes[m];
      if (gShown[static_cast<size_t>(m)] != gShown[static_cast<size_t>(first)] ||
          a.material != b.material || MeshBlendMode(a) != MeshBlendMode(b) ||
          MeshBlendParam(a) != MeshBlendParam(b) ||
          !SameDrawState(a.effectiveDrawState, b.effectiveDrawState)) {
        same = false;
        break;
      }
    }
    if (!same) continue;
    for (int m : g.meshes) gAlone[static_cast<size_t>(m)] = 0;
    if (first < 0) continue;  // nothing of it shown
    const uint32_t sourcesAt = static_cast<uint32_t>(gSources.size());
    for (const MergedSlot& slot : g.slots) {
      const int frame = static_cast<int>(in->meshes[slot.mesh].frame - in->frames);
      gSources.push_back(gShown[static_cast<size_t>(slot.mesh)] < 0 ? RowSource{frame, kZeroRows}
                         : slot.bone < 0                            ? RowSource{frame, kWorldRows}
                                         : BoneSource(*in, frame, slot.bone));
    }
    gEntries.push_back(KeepEntry{gShown[static_cast<size_t>(first)],
                                 base->meshCount + static_cast<int>(gi), static_cast<int>(gi),
                                 StateKeep(StateOf(in->meshes[first], *in)), sourcesAt,
                                 static_cast<uint32_t>(gSources.size()) - sourcesAt});
  }
  for (int index = 0; index < base->meshCount; index++) {
    const int pass = gShown[static_cast<size_t>(index)];
    if (pass < 0 || !gAlone[static_cast<size_t>(index)]) continue;
    InstanceMesh& m = in->meshes[index];
    const uint32_t sourcesAt = static_cast<uint32_t>(gSources.size());
    MeshSources(m, *in);
    gEntries.push_back(KeepEntry{pass, index, -1, StateKeep(StateOf(m, *in)), sourcesAt,
                                 static_cast<uint32_t>(gSources.size()) - sourcesAt});
  }
  return true;
}

}  // namespace

int ModelDrawInstanced(int handle) {
  ModelInstance* in = ModelInstanceGet(handle);
  if (in == nullptr || in->base == nullptr) return -1;
  if (!in->drawState.visible) return 0;
  ModelBase* base = in->base;
  if (!DeviceGetCaps().shaders || base->shapeMeshCount != 0) return ModelDraw(handle);
  ModelPrepareInstance(in, handle);
  LookKey key;
  const bool alike = LookKeyOf(*in, &key);
  if (alike) {
    const auto found = gLooks.find(key);
    if (found != gLooks.end()) {
      // The start of the instance's draws, as ModelDraw marks it.
      SceneBegin();
      const Look& look = found->second;
      KeepEntries(*in, BaseOrder(base), gLookEntries.data() + look.entriesAt, look.entryCount,
                  gLookSources.data());
      return 0;
    }
  }
  if (!EntriesOf(in)) return ModelDraw(handle);
  SceneBegin();
  KeepEntries(*in, BaseOrder(base), gEntries.data(), gEntries.size(), gSources.data());
  if (alike) {
    // Kept with the sources moved to where the look's own lie.
    const uint32_t entriesAt = static_cast<uint32_t>(gLookEntries.size());
    const uint32_t sourcesAt = static_cast<uint32_t>(gLookSources.size());
    for (KeepEntry e : gEntries) {
      e.sourcesAt += sourcesAt;
      gLookEntries.push_back(e);
    }
    gLookSources.insert(gLookSources.end(), gSources.begin(), gSources.end());
    gLooks.emplace(key, Look{entriesAt, static_cast<uint32_t>(gEntries.size())});
  }
  return 0;
}

int ModelInstancedFlush() {
  if (gKept.empty()) return 0;
  // Opaque meshes of every model first, then the semi-transparent ones;
  // within a pass model by model in the order they were first kept, mesh
  // by mesh, copies in the order they were kept.
  // Counted into their places, which keeps the order kept within each.
  size_t units = 1;
  for (const KeptMesh& k : gKept) units = std::max(units, static_cast<size_t>(k.mesh) + 1);
  const size_t bases = gBases.size();
  auto bucketOf = [&](const KeptMesh& k) {
    return (static_cast<size_t>(k.pass) * bases + static_cast<size_t>(k.baseOrder)) * units +
           static_cast<size_t>(k.mesh);
  };
  gStarts.assign(2 * bases * units + 1, 0);
  for (const KeptMesh& k : gKept) gStarts[bucketOf(k) + 1]++;
  for (size_t i = 1; i < gStarts.size(); i++) gStarts[i] += gStarts[i - 1];
  gSorted.resize(gKept.size());
  for (size_t i = 0; i < gKept.size(); i++)
    gSorted[gStarts[bucketOf(gKept[i])]++] = static_cast<uint32_t>(i);
  ShaderConstBanksSelect(5);
  // What the 2D layer holds lies under the models.
  DrawBatchFlush();
  LightsApply();
  ModelDrawWorldIsIdentity() = false;
  DeviceSetShadeMode(DEVICE_SHADE_GOURAUD);
  DeviceSetNormalizeNormals(1);
  AlphaTestApply();
  FogApply();
  const uint32_t* at = gSorted.data();
  const uint32_t* end = at + gSorted.size();
  while (at != end) {
    const uint32_t* last = at + 1;
    while (last != end && SameRun(gKept[*at], gKept[*last])) last++;
    DrawRun(at, last);
    at = last;
  }
  gKept.clear();
  gStates.clear();
  gBases.clear();
  gRows.clear();
  gLooks.clear();
  gLookEntries.clear();
  gLookSources.clear();
  return 0;
}

void ModelInstancedBaseGone(ModelBase* base) {
  PoseCacheClear();
  for (size_t i = 0; i < gMerged.size(); i++) {
    if (gMerged[i].base != base) continue;
    MergedRelease(gMerged[i]);
    gMerged.erase(gMerged.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

void ModelInstancedSystemTerm() {
  PoseCacheSystemTerm();
  for (MergedModel& m : gMerged) MergedRelease(m);
  gMerged = {};
  gShown = {};
  gAlone = {};
  gKept = {};
  gStates = {};
  gLooks = {};
  gLookEntries = {};
  gLookSources = {};
  gEntries = {};
  gSources = {};
  gLookIds = {};
  gBases = {};
  gRows = {};
  gRun = {};
  gStarts = {};
  gSorted = {};
}

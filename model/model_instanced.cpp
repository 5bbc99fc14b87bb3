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
#include <vector>

#include "model/model.h"
#include "model/model_device_buffers.h"
#include "model/model_draw.h"
#include "model/model_matrix.h"
#include "model/model_runtime.h"
#include "platform/device3d.h"
#include "platform/draw3d.h"

namespace {

constexpr float kTexRows[8] = {1, 0, 0, 0, 0, 1, 0, 0};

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
  int baseOrder;  // the order its model was first kept in
  int pass;       // 0 opaque, 1 semi-transparent
  int mesh;
  int sequence;   // the order it was kept in
  size_t rowsAt;  // its lists' rows in gRows, list after list
  KeptState state;
};

std::vector<KeptMesh> gKept;
std::vector<ModelBase*> gBases;
std::vector<float> gRows;
std::vector<float> gRun;  // the rows of one draw
std::vector<InstanceMesh*> gCollect;

// The rows a list takes: the frame's world matrix, or three a bone.
int RowsOf(const TriangleList& bl) { return bl.kind == TRIANGLE_LIST_RIGID ? 3 : 3 * bl.boneCount; }

bool ListDrawn(const TriangleList& bl) { return bl.indexCount >= 3; }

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
    if (bl.kind != TRIANGLE_LIST_RIGID && (bl.boneCount < 1 || bl.boneCount > TRIANGLE_LIST_BONES_MAX)) return false;
    if (RowsOf(bl) > DEVICE_INSTANCE_ROWS_MAX) return false;
  }
  return true;
}

void KeepRows(const InstanceMesh& m) {
  const InstanceFrame& frame = *m.frame;
  for (int k = 0; k < m.baseMesh->triangleListCount; k++) {
    const TriangleList& bl = *m.firstTriangleList[k].baseList;
    if (!ListDrawn(bl)) continue;
    if (bl.kind == TRIANGLE_LIST_RIGID) {
      gRows.insert(gRows.end(), &frame.worldMatrix.m[0][0], &frame.worldMatrix.m[0][0] + 12);
      continue;
    }
    for (int j = 0; j < bl.boneCount; j++) {
      const Matrix4x3* b = frame.boneMatrices != nullptr ? frame.boneMatrices[bl.bones[j]] : nullptr;
      const Matrix4x3 rows = b != nullptr ? *b : Matrix4x3Identity();
      gRows.insert(gRows.end(), &rows.m[0][0], &rows.m[0][0] + 12);
    }
  }
}

KeptState StateOf(InstanceMesh& m, const ModelInstance& in) {
  KeptState s;
  std::memset(&s, 0, sizeof s);
  s.colours = MeshMaterialColours(m);
  s.alphaFactor = MeshAlphaFactor(m);
  s.blendMode = MeshBlendMode(m);
  const float kSpecularMin = 0.00001f;
  const ColorF& sp = s.colours.specular;
  s.specular = m.baseMesh->useVertexSpecular || sp.r > kSpecularMin || sp.g > kSpecularMin || sp.b > kSpecularMin;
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

bool SameRun(const KeptMesh& a, const KeptMesh& b) {
  return a.base == b.base && a.pass == b.pass && a.mesh == b.mesh &&
         std::memcmp(&a.state, &b.state, sizeof a.state) == 0;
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
  DeviceSetCullMode(cull >= DEVICE_CULL_NONE && cull <= DEVICE_CULL_CCW ? cull : static_cast<int>(DEVICE_CULL_NONE));
  DeviceDrawState record{};
  record.alphaFactor = s.alphaFactor;
  MeshBlendStates(&record, s.blendMode, true);
  DeviceSetSpecular(s.specular);
  DeviceSetDiffuseSource(bm.useVertexDiffuse ? DEVICE_SOURCE_VERTEX : DEVICE_SOURCE_MATERIAL);
  DeviceSetSpecularSource(bm.useVertexSpecular ? DEVICE_SOURCE_VERTEX : DEVICE_SOURCE_MATERIAL);
  for (DeviceStageEntry& e : record.stages) e = DeviceStageEntry{-1, 0, 0, 0, 0, 0, 0, 0, DEVICE_TA_CURRENT};
  record.stages[0].texture = s.texture;
  if (s.addressU >= 0) {
    SamplerSetAddress(0, s.addressU, s.addressV, DEVICE_ADDRESS_CLAMP);
    switch (s.filter) {
      case 0: SamplerSetFilter(0, DEVICE_FILTER_POINT, DEVICE_FILTER_POINT, DEVICE_FILTER_NONE); break;
      case 1: SamplerSetFilter(0, DEVICE_FILTER_LINEAR, DEVICE_FILTER_LINEAR, DEVICE_FILTER_NONE); break;
      case 2: SamplerSetFilter(0, DEVICE_FILTER_ANISOTROPIC, DEVICE_FILTER_LINEAR, DEVICE_FILTER_LINEAR); break;
      default: break;
    }
  }
  ShaderConstSet(DEVICE_CONST_VERTEX, 2, 88, kTexRows, 2);
  record.stageCount = 1;
  DrawStateApply(record, 1, 1);
  TexCoordIndexReset();
}

// One list for the copies [first, last) of the sorted run.
void DrawList(const TriangleList& bl, const KeptState& s, const KeptMesh* first, const KeptMesh* last,
              size_t rowOffset) {
  const int kind = bl.kind;
  if (VertexShaderSelect(s.vertexIndex + kind * 8192) != 0 || PixelShaderSelect(s.pixelIndex) != 0) return;
  const int uvSets = bl.mesh->uvSetCount > 0 ? 1 : 0;
  DeviceHeld held = DeviceHeldState();
  if (held.vertexFormat != 0 || held.declKind != kind || held.declNormalMap != 0 || held.declUvSets != uvSets) {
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
  for (const KeptMesh* k = first; k != last; k++, out += floats) {
    std::memcpy(out, gRows.data() + k->rowsAt + rowOffset, floats * sizeof(float));
  }
  DeviceDrawIndexedInstanced(DEVICE_PRIM_TRIANGLELIST, bl.firstVertex, bl.vertexCount, bl.firstIndex,
                             bl.indexCount / 3, gRun.data(), rows, static_cast<int>(last - first));
}

void DrawRun(const KeptMesh* first, const KeptMesh* last) {
  const ModelMesh& bm = first->base->meshes[first->mesh];
  ApplyStates(first->state, bm);
  size_t offset = 0;
  for (int k = 0; k < bm.triangleListCount; k++) {
    const TriangleList& bl = bm.firstTriangleList[k];
    if (!ListDrawn(bl)) continue;
    DrawList(bl, first->state, first, last, offset);
    offset += static_cast<size_t>(RowsOf(bl)) * 4;
  }
}

}  // namespace

int ModelDrawInstanced(int handle) {
  ModelInstance* in = ModelInstanceGet(handle);
  if (in == nullptr || in->base == nullptr) return -1;
  if (!in->drawState.visible) return 0;
  ModelBase* base = in->base;
  if (!DeviceGetCaps().shaders || base->shapeMeshCount != 0) return ModelDraw(handle);
  ModelPrepareInstance(in, handle);
  gCollect.resize(static_cast<size_t>(2) * base->meshCount);
  InstanceMesh** opaque = gCollect.data();
  InstanceMesh** translucent = opaque + base->meshCount;
  int opaqueCount = 0, translucentCount = 0;
  ModelCollectMeshes(in, opaque, &opaqueCount, translucent, &translucentCount);
  for (int pass = 0; pass < 2; pass++) {
    InstanceMesh** list = pass == 0 ? opaque : translucent;
    const int n = pass == 0 ? opaqueCount : translucentCount;
    for (int i = 0; i < n; i++) {
      if (list[i]->material != nullptr && !MeshInstanceable(*list[i])) return ModelDraw(handle);
    }
  }
  // The start of the instance's draws, as ModelDraw marks it.
  SceneBegin();
  const int order = BaseOrder(base);
  for (int pass = 0; pass < 2; pass++) {
    InstanceMesh** list = pass == 0 ? opaque : translucent;
    const int n = pass == 0 ? opaqueCount : translucentCount;
    for (int i = 0; i < n; i++) {
      InstanceMesh& m = *list[i];
      if (m.material == nullptr) continue;
      KeptMesh k{base, order, pass, static_cast<int>(&m - in->meshes), static_cast<int>(gKept.size()), gRows.size(),
                 StateOf(m, *in)};
      KeepRows(m);
      gKept.push_back(k);
    }
  }
  return 0;
}

int ModelInstancedFlush() {
  if (gKept.empty()) return 0;
  // Opaque meshes of every model first, then the semi-transparent ones;
  // within a pass model by model in the order they were first kept, mesh
  // by mesh, copies in the order they were kept.
  std::sort(gKept.begin(), gKept.end(), [](const KeptMesh& a, const KeptMesh& b) {
    if (a.pass != b.pass) return a.pass < b.pass;
    if (a.baseOrder != b.baseOrder) return a.baseOrder < b.baseOrder;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    return a.sequence < b.sequence;
  });
  ShaderConstBanksSelect(5);
  // What the 2D layer holds lies under the models.
  DrawBatchFlush();
  LightsApply();
  ModelDrawWorldIsIdentity() = false;
  DeviceSetShadeMode(DEVICE_SHADE_GOURAUD);
  DeviceSetNormalizeNormals(1);
  AlphaTestApply();
  FogApply();
  const KeptMesh* at = gKept.data();
  const KeptMesh* end = at + gKept.size();
  while (at != end) {
    const KeptMesh* last = at + 1;
    while (last != end && SameRun(*at, *last)) last++;
    DrawRun(at, last);
    at = last;
  }
  gKept.clear();
  gBases.clear();
  gRows.clear();
  return 0;
}

void ModelInstancedSystemTerm() {
  gKept = {};
  gBases = {};
  gRows = {};
  gRun = {};
  gCollect = {};
}

// Drawing an instance: its derived state brought up to date, the render
// states of the whole instance, frames culled by their boxes, and the
// visible meshes drawn opaque ones first, semi-transparent ones after them.

#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/model.h"
#include "model/model_device_buffers.h"
#include "model/model_draw.h"
#include "model/model_runtime.h"
#include "platform/device3d.h"
#include "platform/draw3d.h"

namespace {

// One block for the whole module: the opaque list in its first half, the
// semi-transparent list in its second. It only grows.
InstanceMesh** gDrawList = nullptr;
int gDrawCapacity = 0;
// The device's world matrix is the identity set for skinned lists.
bool gWorldIsIdentity = false;

bool TextureSemiTransparent(const ModelInstance& in, int index) {
  if (index < 0 || index >= in.base->textureCount) return false;
  const InstanceTexture& t = in.textures[index];
  if (t.useBoundGraph) return t.boundSemiTransparent != 0;
  return t.baseTexture->semiTransparent != 0;
}

// Opaque only with plain alpha blending at full parameter, whole colour
// alpha, full opacity and a texture without see-through pixels.
bool MeshOpaque(const InstanceMesh& m) {
  const InstanceMaterial* mat = m.material;
  if (mat == nullptr) return true;
  const ModelDrawState& s = m.effectiveDrawState;
  if (MeshBlendMode(m) != 1 || MeshBlendParam(m) != 255) return false;
  if (m.baseMesh->useVertexDiffuse) {
    if (m.baseMesh->vertexAlphaTranslucent) return false;
  } else if (mat->diffuse.a != 1.0f || (s.anyScale && s.diffuseScale[3] != 1.0f)) {
    return false;
  }
  if (s.opacity != 1.0f) return false;
  return mat->diffuseLayerCount == 0 ||
         !TextureSemiTransparent(*m.frame->instance, mat->diffuseLayers[0].texture);
}

}  // namespace

int ModelMeshTranslucent(InstanceMesh* m) {
  if (!m->translucentValid) {
    m->translucent = MeshOpaque(*m) ? 0 : 1;
    m->translucentValid = 1;
  }
  return m->translucent;
}

namespace {

// True when the frame's box, placed by its world matrix, lies wholly beyond
// one side of the view.
bool FrameOutsideView(const InstanceFrame& f) {
  const Vec3 hi = f.baseFrame->boxMax, lo = f.baseFrame->boxMin;
  const Vec3 box[8] = {{hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z},
                       {hi.x, lo.y, hi.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z},
                       {lo.x, hi.y, lo.z}, {lo.x, lo.y, lo.z}};
  Vec3 corners[8];
  for (int i = 0; i < 8; i++) corners[i] = Matrix4x3TransformPoint(f.worldMatrix, box[i]);
  return BoxOutsideView(corners) == 1;
}

}  // namespace

bool& ModelDrawWorldIsIdentity() { return gWorldIsIdentity; }

int DrawListReserve(int meshCount) {
  if (meshCount <= gDrawCapacity) return 0;
  std::free(gDrawList);
  gDrawList = static_cast<InstanceMesh**>(
      std::malloc(static_cast<size_t>(meshCount) * 2 *
                  sizeof(InstanceMesh*)));  // NOLINT(bugprone-sizeof-expression): pointer table
  gDrawCapacity = gDrawList != nullptr ? meshCount : 0;
  return gDrawList != nullptr ? 0 : -1;
}

void ModelDrawSystemTerm() {
  ModelBatchSystemTerm();
  ModelInstancedSystemTerm();
  std::free(gDrawList);
  gDrawList = nullptr;
  gDrawCapacity = 0;
}

int ModelApplyRenderState(ModelInstance* in) {
  ShaderConstBanksSelect(5);
  // What the 2D layer holds lies under the model.
  DrawBatchFlush();
  LightsApply();
  gWorldIsIdentity = false;
  SceneBegin();
  DeviceSetZEnable(in->depthTest);
  DeviceSetZWrite(in->depthWrite);
  DeviceSetZFunc(in->depthFunc);
  DeviceSetDepthBias(in->depthBias);
  DeviceSetShadeMode(DEVICE_SHADE_GOURAUD);
  // Lists drawn from memory light with unit normals whatever their matrices
  // scale, as the shader slots do.
  DeviceSetNormalizeNormals(1);
  AlphaTestApply();
  FogApply();
  for (int s = 0; s < 3; s++) SamplerSetAnisotropy(s, in->anisotropy);
  // The kit's own draws set their fill mode themselves.
  DeviceSetFillMode(in->wireframe ? DEVICE_FILL_WIREFRAME : DEVICE_FILL_SOLID);
  return 0;
}

// Brings the instance's matrices and shapes up to date.
void ModelPrepareInstance(ModelInstance* in, int handle) {
  if (!in->matricesValid) ModelUpdateMatrices(in);
  if (in->base->shapeMeshCount != 0) {
    ModelShapeApply(handle);
    InstanceBuffersUpload(in);
  }
}

void ModelCollectMeshes(ModelInstance* in, InstanceMesh** opaque, int* opaqueCount,
                        InstanceMesh** translucent, int* translucentCount) {
  ModelBase* base = in->base;
  *opaqueCount = *translucentCount = 0;
  for (int i = 0; i < base->frameCount; i++) {
    InstanceFrame& f = in->frames[i];
    if (f.baseFrame->meshCount == 0) continue;
    if (ChangeBitIsSet(FrameDrawBits(f))) ModelDrawStatePropagate(&f, nullptr);
    if (!f.effectiveDrawState.visible) continue;
    if (!f.baseFrame->noCulling && FrameOutsideView(f)) continue;
    for (int k = 0; k < f.baseFrame->meshCount; k++) {
      InstanceMesh& m = f.firstMesh[k];
      if (ChangeBitIsSet(MeshDrawBits(m))) ModelDrawStatePropagate(nullptr, &m);
      if (!m.effectiveDrawState.visible) continue;
      if (ModelMeshTranslucent(&m)) {
        translucent[(*translucentCount)++] = &m;
      } else {
        opaque[(*opaqueCount)++] = &m;
      }
    }
  }
}

namespace {

// The instance settings ModelApplyRenderState sends.
bool SameRenderState(const ModelInstance& a, const ModelInstance& b) {
  return a.depthTest == b.depthTest && a.depthWrite == b.depthWrite && a.depthFunc == b.depthFunc &&
         a.depthBias == b.depthBias && a.anisotropy == b.anisotropy && a.wireframe == b.wireframe;
}

}  // namespace

int ModelDraw(int handle) {
  ModelInstance* in = ModelInstanceGet(handle);
  if (in == nullptr || in->base == nullptr) return -1;
  if (!in->drawState.visible) return 0;
  // No image of this game plays a movie, so bound images need no update.
  ModelBase* base = in->base;
  if (DrawListReserve(base->meshCount) != 0) return -1;
  InstanceMesh** opaque = gDrawList;
  InstanceMesh** translucent = gDrawList + base->meshCount;
  int opaqueCount = 0, translucentCount = 0;
  ModelPrepareInstance(in, handle);
  ModelApplyRenderState(in);
  ModelCollectMeshes(in, opaque, &opaqueCount, translucent, &translucentCount);
  for (int i = 0; i < opaqueCount; i++) ModelMeshDraw(opaque[i], -1);
  for (int i = 0; i < translucentCount; i++) ModelMeshDraw(translucent[i], -1);
  return 0;
}

int ModelDrawGroup(const int* handles, int count) {
  if (handles == nullptr || count < 0) return -1;
  // The group: the valid, visible instances on the first one's model.
  static std::vector<ModelInstance*> group;
  static std::vector<int> groupHandles, others;
  group.clear();
  groupHandles.clear();
  others.clear();
  ModelBase* base = nullptr;
  for (int i = 0; i < count; i++) {
    ModelInstance* in = ModelInstanceGet(handles[i]);
    if (in == nullptr || in->base == nullptr || !in->drawState.visible) continue;
    if (base == nullptr) base = in->base;
    if (in->base != base) {
      others.push_back(handles[i]);
      continue;
    }
    group.push_back(in);
    groupHandles.push_back(handles[i]);
  }
  if (!group.empty()) {
    const int n = static_cast<int>(group.size());
    const int meshes = base->meshCount;
    if (DrawListReserve(meshes) != 0) return -1;
    // By pass, then mesh number, then instance: which meshes each draws.
    static std::vector<InstanceMesh*> slots;
    slots.assign(static_cast<size_t>(2) * meshes * n, nullptr);
    for (int k = 0; k < n; k++) {
      InstanceMesh** opaque = gDrawList;
      InstanceMesh** translucent = gDrawList + meshes;
      int opaqueCount = 0, translucentCount = 0;
      ModelPrepareInstance(group[k], groupHandles[k]);
      ModelCollectMeshes(group[k], opaque, &opaqueCount, translucent, &translucentCount);
      for (int i = 0; i < opaqueCount; i++) {
        slots[static_cast<size_t>(opaque[i] - group[k]->meshes) * n + k] = opaque[i];
      }
      for (int i = 0; i < translucentCount; i++) {
        slots[(static_cast<size_t>(meshes) + (translucent[i] - group[k]->meshes)) * n + k] =
            translucent[i];
      }
    }
    const ModelInstance* applied = nullptr;
    for (size_t i = 0; i < slots.size(); i++) {
      InstanceMesh* m = slots[i];
      if (m == nullptr) continue;
      ModelInstance* in = group[i % n];
      if (applied == nullptr || !SameRenderState(*applied, *in)) {
        ModelApplyRenderState(in);
        applied = in;
      }
      ModelMeshDraw(m, -1);
    }
  }
  for (int h : others) ModelDraw(h);
  return 0;
}

int ModelMeshIsTranslucent(int handle, int index) {
  ModelInstance* in = ModelInstanceGet(handle);
  if (in == nullptr || in->base == nullptr || index < 0 || index >= in->base->meshCount) return -1;
  InstanceMesh* m = &in->meshes[index];
  if (ChangeBitIsSet(MeshDrawBits(*m))) ModelDrawStatePropagate(nullptr, m);
  return ModelMeshTranslucent(m);
}

// The outline of toon materials: the mesh's surface pushed out along its
// normals and drawn with its front faces culled, so that only the rim
// around the body shows. It takes the shader road where the outline slots
// and the list's buffers allow, else it is drawn from memory from the
// positions the processor road left in the list's vertex array.

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "model/model_device_buffers.h"
#include "model/model_draw.h"
#include "platform/device3d.h"
#include "platform/draw3d.h"

namespace {

constexpr int kOutlineStride = 16;  // position and colour

float WordFloat(int32_t word) {
  float f;
  std::memcpy(&f, &word, sizeof f);
  return f;
}

// The outline width in world units that keeps at least the minimum width
// in pixels on screen, measured at the frame's position along the camera's
// right axis.
float OutlineWidth(const InstanceMesh& mesh, float width, float minimumWord) {
  const Matrix4x3& w = mesh.frame->worldMatrix;
  const Vec3 p{w.m[0][3], w.m[1][3], w.m[2][3]};
  const Matrix view = CameraGetViewMatrix();
  const Vec3 right{view.m[0][0], view.m[1][0], view.m[2][0]};
  const Vec3 a = WorldToScreen(p.x, p.y, p.z);
  const Vec3 b = WorldToScreen(p.x + width * right.x, p.y + width * right.y, p.z + width * right.z);
  const float onScreen = std::fabs(b.x - a.x);
  const float minimum = minimumWord >= 0.0000001f ? minimumWord : 1.125f;
  if (onScreen >= minimum) return width;
  return onScreen < 0.00000001f ? width * 10000000.0f : width * minimum / onScreen;
}

void OutlineListFromMemory(MeshDrawContext* c, InstanceTriangleList* list, float width) {
  TriangleList& bl = *list->baseList;
  SoftwareShadersOff();
  SoftwareWorldMatrix(list->mesh->frame, bl.kind != TRIANGLE_LIST_RIGID);
  const int k = static_cast<int>(list - c->mesh->firstTriangleList);
  // The outline follows the positions the processor road made this draw.
  if (!c->softwareFilled[k]) {
    if (!SoftwareVertexArray(&bl)) return;
    SoftwareListPositions(*list);
    c->softwareFilled[k] = 1;
  }
  if (!OutlineVertexArray(&bl)) return;
  const ColorF oc = c->mesh->material->shadeColour;
  const uint32_t colour = ColorToVertex(static_cast<int>(oc.r * 255), static_cast<int>(oc.g * 255),
                                        static_cast<int>(oc.b * 255), 255);
  const int stride = SoftwareVertexStride(bl);
  for (int v = 0; v < bl.vertexCount; v++) {
    const float* s = reinterpret_cast<const float*>(
        static_cast<const uint8_t*>(bl.softwareVertices) + static_cast<size_t>(v) * stride);
    float* o = reinterpret_cast<float*>(static_cast<uint8_t*>(bl.outlineVertices) +
                                        static_cast<size_t>(v) * kOutlineStride);
    for (int i = 0; i < 3; i++) o[i] = s[i] + width * s[3 + i];
    std::memcpy(o + 3, &colour, 4);
  }
  const uint32_t format = DeviceVertexFormatCode(0, 1, 0, 0, 4);
  if (DeviceHeldState().vertexFormat != format) DeviceSetVertexFormat(format);
  DeviceDrawIndexedUP(DEVICE_PRIM_TRIANGLELIST, 0, bl.vertexCount, bl.filteredIndexCount / 3,
                      bl.filteredIndices, bl.outlineVertices, kOutlineStride);
}

}  // namespace

int OutlineVertexArray(TriangleList* list) {
  if (list->outlineVertices != nullptr) return 1;
  if (list->vertexCount <= 0) return 0;
  list->outlineVertices =
      std::aligned_alloc(16, static_cast<size_t>(list->vertexCount) * kOutlineStride);
  return list->outlineVertices != nullptr ? 1 : 0;
}

void OutlineMaterialStates(DeviceDrawState* record, InstanceMesh* mesh, float width) {
  const ColorF oc = mesh->material->shadeColour;
  DeviceSetMaterial(
      Material{ColorF{oc.r, oc.g, oc.b, 1.0f}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0.0f});
  const float widths[4] = {width, width, width, width};
  ShaderConstSet(DEVICE_CONST_VERTEX, 2, 42, widths, 1);
  // Clockwise (front) faces culled: the pushed-out back faces remain.
  DeviceSetCullMode(DEVICE_CULL_CW);
  *record = DeviceDrawState{};
  record->alphaFactor = MeshAlphaFactor(*mesh);
  MeshBlendStates(record, MeshBlendMode(*mesh), false);
  record->stageCount = 1;
  DeviceSetSpecular(0);
  DeviceSetLighting(0);
}

void OutlineStageStates(DeviceDrawState* record, InstanceMesh* mesh, int shader) {
  for (DeviceStageEntry& e : record->stages)
    e = DeviceStageEntry{-1, 0, 0, 0, 0, 0, 0, 0, DEVICE_TA_CURRENT};
  DeviceStageEntry& s0 = record->stages[0];
  s0.texture = DefaultWhiteTexture();
  if (shader) {
    record->stageCount = 3;
    DrawStateApply(*record, 1, 1);
    TexCoordIndexReset();
    return;
  }
  // The vertex colour decides.
  s0.colorOp = s0.alphaOp = DEVICE_TOP_MODULATE;
  s0.colorArg1 = s0.alphaArg1 = DEVICE_TA_TEXTURE;
  s0.colorArg2 = s0.alphaArg2 = DEVICE_TA_DIFFUSE;
  record->stageCount = AlphaFactorStage(record, 1, MeshBlendMode(*mesh));
  DrawStateApply(*record, 0, 1);
}

void OutlinePass(MeshDrawContext* c) {
  InstanceMesh* mesh = c->mesh;
  const int32_t* words = mesh->material->shadeWords;
  float width = WordFloat(words[4]);
  const float minimum = WordFloat(words[5]);
  if (!(width > 0.000001f) && !(minimum > 0.000001f)) {
    DeviceSetLighting(LightingGet());
    return;
  }
  width = OutlineWidth(*mesh, width, minimum);
  const int fog = DeviceVertexShaderBaseIndex() / 512 % 4;
  const int vertexIndex = 49152 + fog * 512, pixelIndex = 0;
  DeviceDrawState record{};
  OutlineMaterialStates(&record, mesh, width);
  MeshStageRoad road = MeshStageRoad::None;
  for (int k = 0; k < mesh->baseMesh->triangleListCount; k++) {
    InstanceTriangleList& list = mesh->firstTriangleList[k];
    const TriangleList& bl = *list.baseList;
    if (bl.filteredIndexCount == 0) continue;
    if (ShaderRoadSelect(list, vertexIndex, pixelIndex, c->normalMap)) {
      if (road != MeshStageRoad::Shader) {
        OutlineStageStates(&record, mesh, 1);
        road = MeshStageRoad::Shader;
      }
      ShaderRoadStream(list);
      ShaderRoadConstants(list);
      // The filtered triangles follow the list's own in the index buffer.
      DeviceDrawIndexed(DEVICE_PRIM_TRIANGLELIST, list.vertexBuffer != 0 ? 0 : bl.firstVertex,
                        bl.vertexCount, bl.firstIndex + bl.indexCount, bl.filteredIndexCount / 3);
      continue;
    }
    if (road != MeshStageRoad::Fixed) {
      OutlineStageStates(&record, mesh, 0);
      road = MeshStageRoad::Fixed;
    }
    OutlineListFromMemory(c, &list, width);
  }
  DeviceSetLighting(LightingGet());
}

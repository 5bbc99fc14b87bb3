// Shapes: morphing the vertices of an instance's meshes by the shape weights
// its attached animations drive.

#include <cstddef>

#include "model/model_anim.h"
#include "model/model_runtime.h"

namespace {

// Weights below this count as 0: no offset is applied for them.
constexpr float kShapeWeightMin = 1e-7f;

InstanceShapeVertex* ShapeVertices(const InstanceMesh& m) {
  return reinterpret_cast<InstanceShapeVertex*>(m.shapeVertices);
}

// Shape s of the frame, summed over the attachments that drive the frame by
// their rates. An animation of another model may carry fewer weights than
// the frame has shapes: the missing ones count as 0.
float EffectiveWeight(const ModelInstance& in, const InstanceFrame& f, int s) {
  if (in.blendEntries == nullptr) return 0.0f;
  const AnimBlendEntry* row =
      in.blendEntries + static_cast<size_t>(&f - in.frames) * in.attachCapacity;
  float w = 0.0f;
  for (int slot = 0; slot < in.attachCapacity; slot++) {
    const AnimBlendEntry& e = row[slot];
    if (!e.used || e.frameValues == nullptr || s >= e.frameValues->shapeWeightCount) continue;
    w += e.rate * e.frameValues->shapeWeights[s];
  }
  return w;
}

// Where a list kind keeps the position of each vertex.
size_t PositionOffset(int kind) {
  switch (kind) {
    case TRIANGLE_LIST_BONES4: return offsetof(ListVertexBones4, position);
    case TRIANGLE_LIST_BONES8: return offsetof(ListVertexBones8, position);
    default: return 0;  // rigid and free-bones vertices start with it
  }
}

// The mesh's vertices back at the model's own positions and normals.
void MeshReset(const InstanceMesh& m) {
  const ModelMesh& bm = *m.baseMesh;
  const ModelFrame& frame = *bm.frame;
  InstanceShapeVertex* out = ShapeVertices(m);
  for (int v = 0; v < bm.vertexCount; v++) {
    const ModelMeshVertex* mv = ModelMeshVertexAt(bm, v);
    out[v].position = *ModelFramePosition(frame, mv->position);
    out[v].normal = frame.normals != nullptr ? frame.normals[mv->normal].normal : Vec3{0, 0, 0};
  }
}

// The morphed positions into the instance's copies of the mesh's list
// vertices; normals, weights and bones there stay as built.
void MeshListsWrite(const InstanceMesh& m) {
  const ModelMesh& bm = *m.baseMesh;
  const InstanceShapeVertex* shaped = ShapeVertices(m);
  for (int k = 0; k < bm.triangleListCount; k++) {
    InstanceTriangleList& l = m.firstTriangleList[k];
    const TriangleList& bl = *l.baseList;
    if (l.vertexData == nullptr) continue;
    const size_t at = PositionOffset(bl.kind);
    auto* bytes = static_cast<uint8_t*>(l.vertexData);
    for (int v = 0; v < bl.vertexCount; v++) {
      const uint32_t mv = bl.vertexIndices[v];
      if (mv >= static_cast<uint32_t>(bm.vertexCount)) continue;
      auto* position =
          reinterpret_cast<float*>(bytes + static_cast<size_t>(v) * bl.vertexStride + at);
      position[0] = shaped[mv].position.x;
      position[1] = shaped[mv].position.y;
      position[2] = shaped[mv].position.z;
    }
    l.verticesChanged = 1;
  }
}

// Rebuilds the frame's shaped meshes from scratch: the own positions, then
// every shape's offsets by its weight.
void FrameMorph(const ModelInstance& in, const InstanceFrame& f) {
  const ModelFrame& bf = *f.baseFrame;
  for (int k = 0; k < bf.meshCount; k++) {
    if (f.firstMesh[k].baseMesh->hasShape) MeshReset(f.firstMesh[k]);
  }
  for (int s = 0; s < bf.shapeCount; s++) {
    const float w = EffectiveWeight(in, f, s);
    if (!(w >= kShapeWeightMin)) continue;
    const ShapeFrame& shape = bf.shapes[s];
    for (int k = 0; k < shape.meshCount && shape.firstMesh != nullptr; k++) {
      const ShapeMesh& sm = shape.firstMesh[k];
      // Only the frame's own meshes are rebuilt with it: a shape of one frame
      // moving another frame's mesh would pile its offsets up.
      if (sm.mesh == nullptr || sm.mesh->frame != &bf || !sm.mesh->hasShape) continue;
      const InstanceMesh& m = in.meshes[ModelMeshIndex(*sm.mesh)];
      auto* bytes = m.shapeVertices;
      for (int v = 0; v < sm.vertexCount; v++) {
        const ShapeVertex& sv = sm.vertices[v];
        auto* target = reinterpret_cast<InstanceShapeVertex*>(bytes + sv.targetOffset);
        target->position.x += w * sv.position.x;
        target->position.y += w * sv.position.y;
        target->position.z += w * sv.position.z;
      }
    }
  }
  for (int k = 0; k < bf.meshCount; k++) {
    if (f.firstMesh[k].baseMesh->hasShape) MeshListsWrite(f.firstMesh[k]);
  }
}

}  // namespace

int ModelShapeApply(int handle) {
  ModelInstance* in = ModelInstanceGet(handle);
  if (in == nullptr || in->base == nullptr) return -1;
  if (!in->shapeChanged) return 0;
  in->shapeChanged = 0;
  for (int i = 0; i < in->base->frameCount; i++) {
    InstanceFrame& f = in->frames[i];
    if (!f.shapeChanged) continue;
    f.shapeChanged = 0;
    FrameMorph(*in, f);
  }
  return 0;
}

/*
 * Builds per-vertex data for a model's frames and triangle lists: smooth normals summed from
 * triangle faces, tangent and binormal frames from texture coordinates, packed vertex records for
 * each kind of list, and index lists with some triangles removed. Normals, tangents and binormals
 * live in the frame's shared normal records, which mesh vertices reach through their normal
 * number, so every triangle touching a record adds into it. The packed records are laid out by
 * list kind and stride, and the accessors at the end read positions, normals and bones back out
 * with that same layout.
 */
#include "model/model_buffers.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>
#include <vector>

namespace {

Vec3 Sub(Vec3 a, Vec3 b) { return Vec3{a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 Add(Vec3 a, Vec3 b) { return Vec3{a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 Cross(Vec3 a, Vec3 b) {
  return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// A zero vector stays zero rather than turning into NaN.
Vec3 Normalise(Vec3 v) {
  float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return len > 0.0f ? Vec3{v.x / len, v.y / len, v.z / len} : v;
}

// Follows a vertex number to the mesh vertex, then to the frame's position table.
const Vec3& CornerPosition(const ModelMesh& mesh, uint32_t vertex) {
  return *ModelFramePosition(*mesh.frame,
                             ModelMeshVertexAt(mesh, static_cast<int>(vertex))->position);
}

}  // namespace

// Adds each triangle's unnormalised face normal into the records of its three corners, so larger
// triangles weigh more. It then makes every record unit length. The records are added into as they
// stand and are not cleared here. A frame without normal records is left alone.
void FrameNormalsFromTriangles(ModelFrame* frame) {
  if (frame->normals == nullptr) return;
  for (int m = 0; m < frame->meshCount; m++) {
    const ModelMesh& mesh = frame->firstMesh[m];
    for (int t = 0; t < mesh.triangleCount; t++) {
      const ModelTriangle& tri = mesh.triangles[t];
      Vec3 p0 = CornerPosition(mesh, tri.vertices[0]);
      // The corner order sets the normal's side: (p1 − p0) × (p2 − p0).
      Vec3 n = Cross(Sub(CornerPosition(mesh, tri.vertices[1]), p0),
                     Sub(CornerPosition(mesh, tri.vertices[2]), p0));
      for (uint32_t corner : tri.vertices) {
        ModelNormal& record =
            frame->normals[ModelMeshVertexAt(mesh, static_cast<int>(corner))->normal];
        record.normal = Add(record.normal, n);
      }
    }
  }
  for (int i = 0; i < frame->normalCount; i++)
    frame->normals[i].normal = Normalise(frame->normals[i].normal);
}

// Returns 0 when done or when there is nothing to do, and -1 when the used-record flags cannot be
// allocated. Only the records this mesh reaches are cleared, summed into and finished. Other
// meshes' records in the same frame are left untouched.
int MeshTangents(ModelMesh* mesh) {
  ModelFrame* frame = mesh->frame;
  if (mesh->vertexCount == 0 || frame->normals == nullptr) return 0;
  std::vector<uint8_t> used;
  try {
    used.assign(frame->normalCount, 0);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  for (int i = 0; i < mesh->vertexCount; i++) {
    int n = ModelMeshVertexAt(*mesh, i)->normal;
    used[n] = 1;
    frame->normals[n].tangent = Vec3{0, 0, 0};
    frame->normals[n].binormal = Vec3{0, 0, 0};
  }
  for (int t = 0; t < mesh->triangleCount; t++) {
    const ModelTriangle& tri = mesh->triangles[t];
    Vec3 p[3];
    float s[3] = {0, 0, 0}, tv[3] = {0, 0, 0};
    for (int c = 0; c < 3; c++) {
      ModelMeshVertex* v = ModelMeshVertexAt(*mesh, static_cast<int>(tri.vertices[c]));
      p[c] = *ModelFramePosition(*frame, v->position);
      // With no uv set, every s and t stays 0, so every component takes the fallback below:
      // tangent (1,1,1) and no binormal.
      if (mesh->uvSetCount > 0) {
        const float* uv = ModelMeshVertexUv(*mesh, v, 0);
        s[c] = uv[0];
        tv[c] = uv[1];
      }
    }
    Vec3 e1 = Sub(p[1], p[0]), e2 = Sub(p[2], p[0]);
    float ds1 = s[1] - s[0], dt1 = tv[1] - tv[0], ds2 = s[2] - s[0], dt2 = tv[2] - tv[0];
    const float a1[3] = {e1.x, e1.y, e1.z}, a2[3] = {e2.x, e2.y, e2.z};
    float tangent[3], binormal[3];
    for (int c = 0; c < 3; c++) {
      // For each axis c, the vector (-1, T, B) is perpendicular to both rows (a, ds, dt), so it is
      // parallel to their cross product C. Scaling C so its first part is -1 gives T and B.
      // Example: rows (1,1,0) and (0,0,1) give C = (1,-1,0), so T = 1 and B = 0.
      Vec3 C = Cross(Vec3{a1[c], ds1, dt1}, Vec3{a2[c], ds2, dt2});
      // A degenerate system (or one whose first component vanishes) gives
      // the tangent component 1 and no binormal component.
      if (C.x * C.x + C.y * C.y + C.z * C.z >= 1e-7f && C.x != 0.0f) {
        tangent[c] = -C.y / C.x;
        binormal[c] = -C.z / C.x;
      } else {
        tangent[c] = 1.0f;
        binormal[c] = 0.0f;
      }
    }
    for (uint32_t corner : tri.vertices) {
      ModelNormal& record =
          frame->normals[ModelMeshVertexAt(*mesh, static_cast<int>(corner))->normal];
      record.tangent = Add(record.tangent, Vec3{tangent[0], tangent[1], tangent[2]});
      record.binormal = Add(record.binormal, Vec3{binormal[0], binormal[1], binormal[2]});
    }
  }
  // Unit tangent first; the normal is t × binormal; the binormal is rebuilt as n × t, so it is
  // perpendicular to the tangent and unit length.
  for (int i = 0; i < frame->normalCount; i++) {
    if (!used[i]) continue;
    ModelNormal& record = frame->normals[i];
    Vec3 t = Normalise(record.tangent);
    Vec3 n = Normalise(Cross(t, record.binormal));
    record.tangent = t;
    record.binormal = Normalise(Cross(n, t));
  }
  return 0;
}

// Writes vertexCount records of vertexStride bytes into out, zeroing each one first. Positions get
// w = 1 and normals w = 0. It returns false as soon as a free-bones weight names a bone outside
// 0..boneUseCount-1, leaving the records written up to then.
bool TriangleListVerticesBuild(const TriangleList& list, void* out) {
  const ModelMesh& mesh = *list.mesh;
  const ModelFrame& frame = *mesh.frame;
  auto* bytes = static_cast<uint8_t*>(out);
  for (int i = 0; i < list.vertexCount; i++) {
    const ModelMeshVertex* mv = ModelMeshVertexAt(mesh, static_cast<int>(list.vertexIndices[i]));
    const Vec3& p = *ModelFramePosition(frame, mv->position);
    const Vec3& n = frame.normals[mv->normal].normal;
    const ModelWeight* w = ModelFrameWeights(frame, mv->position);
    uint8_t* at = bytes + static_cast<size_t>(i) * list.vertexStride;
    std::memset(at, 0, list.vertexStride);
    float position[4] = {p.x, p.y, p.z, 1.0f}, normal[4] = {n.x, n.y, n.z, 0.0f};
    if (list.kind == TRIANGLE_LIST_RIGID || list.kind == TRIANGLE_LIST_FREE_BONES) {
      auto* v = reinterpret_cast<ListVertexFreeHead*>(at);
      std::memcpy(v->position, position, sizeof position);
      std::memcpy(v->normal, normal, sizeof normal);
      if (list.kind == TRIANGLE_LIST_RIGID) continue;
      auto* pairs = reinterpret_cast<ModelWeight*>(v + 1);
      int k = 0;
      // Copies weights until maxBonesPerVertex, weightsPerVertex or a bone of -1 is reached. The
      // remaining slots are filled with bone -1 and weight 0.
      for (; k < list.maxBonesPerVertex && k < frame.weightsPerVertex && w[k].bone != -1; k++) {
        if (w[k].bone < 0 || w[k].bone >= frame.boneUseCount) return false;
        pairs[k] = w[k];
      }
      for (; k < list.maxBonesPerVertex; k++) pairs[k] = ModelWeight{-1, 0.0f};
      continue;
    }
    // Weighted bones become their numbers in the list's bones (boneCount
    // when absent, whose entry is the spare 0).
    int slots = list.kind == TRIANGLE_LIST_BONES4 ? 4 : 8;
    float weights[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    uint8_t numbers[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    for (int k = 0; k < slots && k < frame.weightsPerVertex && w[k].bone != -1; k++) {
      int number = 0;
      while (number < list.boneCount && list.bones[number] != w[k].bone) number++;
      numbers[k] = static_cast<uint8_t>(number);
      weights[k] = w[k].weight;
    }
    if (list.kind == TRIANGLE_LIST_BONES4) {
      auto* v = reinterpret_cast<ListVertexBones4*>(at);
      std::memcpy(v->weights, weights, sizeof v->weights);
      std::memcpy(v->position, position, sizeof v->position);
      std::memcpy(v->normal, normal, sizeof v->normal);
      std::memcpy(v->bones, numbers, sizeof v->bones);
    } else {
      auto* v = reinterpret_cast<ListVertexBones8*>(at);
      std::memcpy(v->weights, weights, sizeof v->weights);
      std::memcpy(v->normal, normal, sizeof v->normal);
      // The eight-bone record splits the bone numbers into its first four (bones0) and last four
      // (bones1).
      std::memcpy(v->bones0, numbers, 4);
      std::memcpy(v->position, position, sizeof v->position);
      std::memcpy(v->bones1, numbers + 4, 4);
    }
  }
  return true;
}

// An empty list succeeds without writing anything.
int TriangleListVertices(TriangleList* list) {
  if (list->vertexCount == 0) return 0;
  return TriangleListVerticesBuild(*list, list->vertexData) ? 0 : -1;
}

// Copies only those whole triangles whose three corners all have a filter of at least 0.0001; the
// negated test also drops NaN. A trailing run of fewer than three indices is ignored.
void TriangleListFilter(TriangleList* list) {
  int kept = 0;
  for (int t = 0; t + 2 < list->indexCount; t += 3) {
    bool keep = true;
    for (int c = 0; c < 3; c++) {
      const ModelMeshVertex* v = ModelMeshVertexAt(
          *list->mesh, static_cast<int>(list->vertexIndices[list->indices[t + c]]));
      if (!(v->filter >= 0.0001f)) keep = false;
    }
    if (!keep) continue;
    for (int c = 0; c < 3; c++) list->filteredIndices[kept + c] = list->indices[t + c];
    kept += 3;
  }
  list->filteredIndexCount = static_cast<uint16_t>(kept);
}

namespace {

// Returns a pointer into the packed record. Lists that are neither four- nor eight-bone use the
// free-bones head layout, which rigid lists share.
const float* ListVertexField(const TriangleList& list, const void* vertices, int v, bool normal) {
  const uint8_t* at =
      static_cast<const uint8_t*>(vertices) + static_cast<size_t>(v) * list.vertexStride;
  size_t offset;
  switch (list.kind) {
    case TRIANGLE_LIST_BONES4:
      offset = normal ? offsetof(ListVertexBones4, normal) : offsetof(ListVertexBones4, position);
      break;
    case TRIANGLE_LIST_BONES8:
      offset = normal ? offsetof(ListVertexBones8, normal) : offsetof(ListVertexBones8, position);
      break;
    default:
      offset =
          normal ? offsetof(ListVertexFreeHead, normal) : offsetof(ListVertexFreeHead, position);
      break;
  }
  return reinterpret_cast<const float*>(at + offset);
}

}  // namespace

Vec3 TriangleListVertexPosition(const TriangleList& list, const void* vertices, int v) {
  const float* p = ListVertexField(list, vertices, v, false);
  return Vec3{p[0], p[1], p[2]};
}

Vec3 TriangleListVertexNormal(const TriangleList& list, const void* vertices, int v) {
  const float* n = ListVertexField(list, vertices, v, true);
  return Vec3{n[0], n[1], n[2]};
}

// Returns the number of slots filled: 4 or 8. For rigid and free-bone lists it returns 0 and
// leaves numbers and weights untouched.
int TriangleListVertexBones(const TriangleList& list, const void* vertices, int v,
                            uint8_t numbers[8], float weights[8]) {
  const uint8_t* at =
      static_cast<const uint8_t*>(vertices) + static_cast<size_t>(v) * list.vertexStride;
  if (list.kind == TRIANGLE_LIST_BONES4) {
    const auto* b = reinterpret_cast<const ListVertexBones4*>(at);
    std::memcpy(numbers, b->bones, 4);
    std::memcpy(weights, b->weights, sizeof b->weights);
    return 4;
  }
  if (list.kind == TRIANGLE_LIST_BONES8) {
    const auto* b = reinterpret_cast<const ListVertexBones8*>(at);
    std::memcpy(numbers, b->bones0, 4);
    std::memcpy(numbers + 4, b->bones1, 4);
    std::memcpy(weights, b->weights, sizeof b->weights);
    return 8;
  }
  return 0;
}

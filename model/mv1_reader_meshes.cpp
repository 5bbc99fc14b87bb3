// The MV1 reader's meshes (with their vertex data), triangle lists, mesh
// triangles, and the checks that owners and what they own agree.

#include "model/mv1_reader.h"
#include "model/mv1_reader_internal.h"

namespace {

using namespace mv1;

// Bytes of a number by its size code: none, byte, u16, u32.
constexpr int kNumberBytes[4] = {0, 1, 2, 4};

// Reads a mesh's vertex block as separate passes rather than interleaved records: all position
// indices, then all normal indices, then colours, then UV pairs, then optional filter bits.
// Position and normal indices are checked against the owning frame's counts, so m->frame must
// already be set. Any bad index fails r; running past the body is caught by the final r.Check on
// the stream.
bool MeshVertices(Mv1Read& r, ModelMesh* m, uint32_t flags, uint32_t data) {
  Mv1Stream s = r.StreamAt(data);
  if (!r.ok) return false;
  const ModelFrame* f = m->frame;
  // The two low flag bits give the size code of each position index and the next two that of each
  // normal index. For flags 0x6, positions take 2 bytes and normals 1. Size code 0 reads nothing,
  // so every vertex gets index 0.
  int positionBytes = kNumberBytes[flags & 3], normalBytes = kNumberBytes[(flags >> 2) & 3];
  bool shared = flags & mesh::kSharedColours;
  uint32_t diffuse = 0, specular = 0;
  // With shared colours, one diffuse word and one specular word come before the indices and are
  // copied into every vertex. Otherwise each vertex carries its own pair in the colour pass.
  if (shared) {
    diffuse = s.U32();
    specular = s.U32();
  }
  for (int i = 0; i < m->vertexCount; i++) {
    uint32_t p = positionBytes ? s.Number(positionBytes) : 0;
    // With no position bytes the index is 0, which still has to be below positionCount. A frame
    // without positions therefore makes any such mesh fail.
    if (p >= static_cast<uint32_t>(f->positionCount))
      return r.Fail("mesh vertex position outside its frame");
    ModelMeshVertexAt(*m, i)->position = static_cast<int32_t>(p);
  }
  for (int i = 0; i < m->vertexCount; i++) {
    uint32_t n = normalBytes ? s.Number(normalBytes) : 0;
    if (n >= static_cast<uint32_t>(f->normalCount))
      return r.Fail("mesh vertex normal outside its frame");
    ModelMeshVertexAt(*m, i)->normal = static_cast<int32_t>(n);
  }
  for (int i = 0; i < m->vertexCount; i++) {
    ModelMeshVertex* v = ModelMeshVertexAt(*m, i);
    v->diffuse = shared ? diffuse : s.U32();
    v->specular = shared ? specular : s.U32();
  }
  bool u16 = flags & mesh::kUvU16;
  // The s.ok test stops the UV pass early once the stream has run out. The failure itself is
  // reported by the final Check.
  for (int i = 0; i < m->vertexCount && s.ok; i++) {
    ModelMeshVertex* v = ModelMeshVertexAt(*m, i);
    for (int set = 0; set < m->uvSetCount; set++) {
      float* uv = ModelMeshVertexUv(*m, v, set);
      // Only the first two components of each UV set are filled, whatever uvComponents is. A
      // 16-bit value is scaled by 1/65535, so 65535 gives 1.0 and 32768 gives about 0.5.
      for (int k = 0; k < 2; k++) uv[k] = u16 ? static_cast<float>(s.U16() / 65535.0) : s.F32();
    }
  }
  if (flags & mesh::kFilterBits) {
    uint8_t bits = 0;
    for (int i = 0; i < m->vertexCount; i++) {
      // One byte covers eight vertices, lowest bit first, so vertex 9 reads bit 1 of the second
      // byte. A set bit gives filter 0.0 and a clear bit gives 1.0.
      if (i % 8 == 0) bits = s.U8();
      ModelMeshVertexAt(*m, i)->filter = (bits >> (i % 8)) & 1 ? 0.0f : 1.0f;
    }
  }
  return r.Check(s, "vertex data outside the body");
}

}  // namespace

// Fills every mesh from its record. It resolves the frame, material and triangle-list run, checks
// the change-bit word and UV layout, takes vertex and triangle storage from r's pools, then
// decodes the vertices. List contents are not read here. Mv1ReadMeshTriangles needs both this pass
// and Mv1ReadTriangleLists before it runs.
bool Mv1ReadMeshes(Mv1Read& r) {
  ModelBase* base = r.base;
  // Frames and meshes each take one change bit, and (bits + 32) / 32 words are allowed. For
  // example, 10 frames and 20 meshes give (30 + 32) / 32 = 1 word, while 32 bits give 2.
  int drawWords = (base->frameCount + base->meshCount + 32) / 32;
  for (int i = 0; i < base->meshCount; i++) {
    uint32_t rec = r.meshes[i];
    ModelMesh* m = &base->meshes[i];
    int frame = r.Ref(r.frames, frame::kIndex, r.U32(rec + mesh::kFrame), false, "mesh frame");
    int material =
        r.Ref(r.materials, material::kIndex, r.U32(rec + mesh::kMaterial), false, "mesh material");
    // Ref and U32 report failure only through r.ok, so the indices are used only after this check.
    if (!r.ok) return false;
    m->frame = &base->frames[frame];
    m->material = &base->materials[material];
    m->drawBits.wordIndex = static_cast<int>(r.U32(rec + mesh::kDrawWord));
    m->drawBits.ownMask = r.U32(rec + mesh::kDrawMask);
    m->drawBits.wordCount = static_cast<int>(r.U32(rec + mesh::kDrawWordCount));
    if (m->drawBits.wordIndex < 0 || m->drawBits.wordIndex >= drawWords) {
      return r.Fail("change-bit word outside the area");
    }
    m->useVertexDiffuse = static_cast<int>(r.U32(rec + mesh::kUseVertexDiffuse));
    m->useVertexSpecular = static_cast<int>(r.U32(rec + mesh::kUseVertexSpecular));
    m->vertexAlphaTranslucent = r.U8(rec + mesh::kVertexAlphaTranslucent);
    m->hasShape = r.U8(rec + mesh::kHasShape);
    m->triangleListCount = static_cast<int>(r.U32(rec + mesh::kTriangleListCount));
    int firstList = r.Run(r.lists, triangle_list::kIndex, r.U32(rec + mesh::kFirstTriangleList),
                          m->triangleListCount, "mesh list run");
    // A negative run start from r.Run leaves the mesh without a list pointer. Its list count is
    // kept as read.
    m->firstTriangleList = firstList < 0 ? nullptr : &base->triangleLists[firstList];
    m->visible = r.U8(rec + mesh::kVisible);
    m->cullMode = r.U8(rec + mesh::kCullMode);
    m->uvSetCount = r.U8(rec + mesh::kUvSetCount);
    m->uvComponents = r.U8(rec + mesh::kUvComponents);
    // At most kUvSetsMax sets are allowed. Any set needs at least two components, because the UV
    // pass always writes two floats per set.
    if (m->uvSetCount > mesh::kUvSetsMax || (m->uvSetCount > 0 && m->uvComponents < 2))
      return r.Fail("UV sets");
    uint32_t flags = r.U32(rec + mesh::kVertexFlags);
    uint32_t vertices = r.U32(rec + mesh::kVertexCount),
             triangles = r.U32(rec + mesh::kTriangleCount);
    if (!r.ok) return false;
    // Counts above INT_MAX are rejected so the casts to int below stay non-negative.
    if (vertices > 0x7FFFFFFF || triangles > 0x7FFFFFFF)
      return r.Fail("header total differs from the records");
    m->vertexCount = static_cast<int>(vertices);
    // Each vertex record is 20 bytes plus 4 bytes per UV component per set, so 2 sets of 2
    // components give 36 bytes. The writer sums mesh vertex bytes with the same rule.
    m->vertexStride = 20 + m->uvSetCount * m->uvComponents * 4;
    // The pools hand out slices sized by the header totals. A null slice for a non-zero count
    // means the records ask for more than the header declared.
    m->vertices = r.meshVertices.Take(uint64_t{vertices} * m->vertexStride);
    m->triangleCount = static_cast<int>(triangles);
    m->triangles = r.triangles.Take(triangles);
    if ((m->vertices == nullptr && vertices > 0) || (m->triangles == nullptr && triangles > 0)) {
      return r.Fail("header total differs from the records");
    }
    // A mesh with no vertices never reads its vertex-data offset.
    if (vertices > 0 && !MeshVertices(r, m, flags, r.U32(rec + mesh::kVertexData))) return false;
  }
  return true;
}

// Fills each triangle list from its record: owning mesh, kind, number sizes, bones, vertex indices
// and triangle indices. Vertex indices are checked against the mesh's vertexCount and bones
// against its frame's boneUseCount, so Mv1ReadMeshes must have run first. Storage for the list's
// vertex data is only taken here, not filled.
bool Mv1ReadTriangleLists(Mv1Read& r) {
  ModelBase* base = r.base;
  for (int i = 0; i < base->triangleListCount; i++) {
    uint32_t rec = r.lists[i];
    TriangleList* list = &base->triangleLists[i];
    int meshIndex =
        r.Ref(r.meshes, mesh::kIndex, r.U32(rec + triangle_list::kMesh), false, "list mesh");
    // The kind is read as signed, so a value such as 0xFFFF becomes -1 and fails the range test
    // below.
    int kind = static_cast<int16_t>(r.U16(rec + triangle_list::kKind));
    uint16_t flags = r.U16(rec + triangle_list::kFlags);
    int vertexCount = r.U16(rec + triangle_list::kVertexCount);
    int indexCount = r.U16(rec + triangle_list::kIndexCount);
    uint32_t data = r.U32(rec + triangle_list::kData);
    if (!r.ok) return false;
    ModelMesh* m = &base->meshes[meshIndex];
    list->mesh = m;
    if (kind < TRIANGLE_LIST_RIGID || kind > TRIANGLE_LIST_FREE_BONES) return r.Fail("list kind");
    // Vertex size code 3 and index size codes above 1 are refused, because the lookups below add
    // one to the code and would run off the table.
    if ((flags & 3) == 3 || ((flags >> 2) & 3) > 1) return r.Fail("list number sizes");
    if (indexCount % 3 != 0) return r.Fail("list index count not a multiple of 3");
    // The lookup is shifted by one against the mesh table. Vertex codes 0, 1 and 2 give 1, 2 and 4
    // bytes, and index codes 0 and 1 give 1 and 2 bytes.
    int numberBytes = kNumberBytes[(flags & 3) + 1],
        indexBytes = kNumberBytes[((flags >> 2) & 3) + 1];
    list->kind = static_cast<int16_t>(kind);
    list->vertexCount = vertexCount;
    list->indexCount = indexCount;
    // An empty rigid list needs no data.
    bool hasData = kind != TRIANGLE_LIST_RIGID || vertexCount > 0 || indexCount > 0;
    // Lists without data get an empty stream built directly, so their data offset is never
    // resolved.
    Mv1Stream s = hasData ? r.StreamAt(data) : Mv1Stream{r.image, 0, 0, true};
    if (!r.ok) return false;
    int stride = sizeof(ListVertexRigid);
    // Skinned lists start with a bone count followed by that many bone numbers. Each number
    // indexes the frame's bone-use list and must be below boneUseCount.
    if (kind == TRIANGLE_LIST_BONES4 || kind == TRIANGLE_LIST_BONES8) {
      list->boneCount = s.U16();
      if (list->boneCount < 1 || list->boneCount > TRIANGLE_LIST_BONES_MAX)
        return r.Fail("list bone count");
      for (int k = 0; k < list->boneCount; k++) {
        list->bones[k] = s.U16();
        if (list->bones[k] >= m->frame->boneUseCount)
          return r.Fail("list bone outside its frame's bones");
      }
      stride = kind == TRIANGLE_LIST_BONES4 ? sizeof(ListVertexBones4) : sizeof(ListVertexBones8);
    } else if (kind == TRIANGLE_LIST_FREE_BONES) {
      list->maxBonesPerVertex = s.U16();
      // Free-bone vertices hold 32 bytes plus 8 per bone, rounded up to 16; 3 bones give 56,
      // padded to 64. The 0xFFF0 cap keeps the stride within the 16-bit field it is stored in.
      stride = (32 + 8 * list->maxBonesPerVertex + 15) / 16 * 16;
      if (list->maxBonesPerVertex < 1 || stride > 0xFFF0) return r.Fail("list bones per vertex");
    }
    list->vertexStride = static_cast<uint16_t>(stride);
    list->vertexIndices = r.listVertexIndices.Take(vertexCount);
    // One slice holds two arrays of indexCount entries: the indices, and right after them
    // filteredIndices.
    uint16_t* indices = r.listIndices.Take(2 * uint64_t(indexCount));
    switch (kind) {
      // Fixed kinds take whole vertex records from per-size pools. The free kind takes raw bytes,
      // vertexCount times the stride.
      case TRIANGLE_LIST_RIGID: list->vertexData = r.listVertices32.Take(vertexCount); break;
      case TRIANGLE_LIST_BONES4: list->vertexData = r.listVertices48.Take(vertexCount); break;
      case TRIANGLE_LIST_BONES8: list->vertexData = r.listVertices64.Take(vertexCount); break;
      default: list->vertexData = r.listVerticesFree.Take(uint64_t(vertexCount) * stride); break;
    }
    if ((vertexCount > 0 && (list->vertexIndices == nullptr || list->vertexData == nullptr)) ||
        (indexCount > 0 && indices == nullptr)) {
      return r.Fail("header total differs from the records");
    }
    for (int k = 0; k < vertexCount; k++) {
      uint32_t v = s.Number(numberBytes);
      // Vertex indices refer to the owning mesh's vertices. Triangle indices below refer to
      // positions in this list's vertexIndices, so a triangle corner is resolved in two steps.
      if (v >= static_cast<uint32_t>(m->vertexCount)) return r.Fail("list vertex outside its mesh");
      list->vertexIndices[k] = v;
    }
    if (indexCount > 0) {
      list->indices = indices;
      list->filteredIndices = indices + indexCount;
    }
    for (int k = 0; k < indexCount; k++) {
      uint32_t v = s.Number(indexBytes);
      // vertexCount came from a 16-bit field, so any index that passes this check fits the
      // uint16_t store.
      if (v >= static_cast<uint32_t>(vertexCount)) return r.Fail("triangle index outside its list");
      list->indices[k] = static_cast<uint16_t>(v);
    }
    if (!r.Check(s, "list data outside the body")) return false;
  }
  return true;
}

// For each mesh, checks that its list run belongs to it and that the triangle counts agree. It
// then writes one triangle per three list indices, resolving each index through the list's
// vertexIndices to a mesh vertex. Finally it checks that the runs together account for every list.
bool Mv1ReadMeshTriangles(Mv1Read& r) {
  ModelBase* base = r.base;
  int listsOwned = 0;
  for (int i = 0; i < base->meshCount; i++) {
    ModelMesh* m = &base->meshes[i];
    int triangles = 0;
    for (int k = 0; k < m->triangleListCount; k++) {
      const TriangleList& list = m->firstTriangleList[k];
      // Each list names a single mesh, so one list cannot pass this test in two runs. Together
      // with the total checked at the end, the runs cover every list exactly once.
      if (list.mesh != m) return r.Fail("mesh list run holds another mesh's list");
      triangles += list.indexCount / 3;
    }
    listsOwned += m->triangleListCount;
    // The sum must equal the mesh's slot count before any writing, since t steps through
    // m->triangles one slot per triangle.
    if (triangles != m->triangleCount) return r.Fail("mesh triangle count");
    ModelTriangle* t = m->triangles;
    for (int k = 0; k < m->triangleListCount; k++) {
      const TriangleList& list = m->firstTriangleList[k];
      for (int j = 0; j + 2 < list.indexCount; j += 3, t++) {
        t->listKind = list.kind;
        // listNumber is the list's position within this mesh's run, not its global index.
        t->listNumber = static_cast<int16_t>(k);
        // For example, indices {2, 0, 1} with vertexIndices {7, 8, 9} give triangle vertices 9, 7,
        // 8.
        for (int c = 0; c < 3; c++) t->vertices[c] = list.vertexIndices[list.indices[j + c]];
      }
    }
  }
  if (listsOwned != base->triangleListCount) return r.Fail("lists outside every mesh's run");
  return true;
}

// Checks that frames own the meshes and shapes in their runs and that shape meshes belong to their
// shape frame's frame. It then compares the shape section's totals with sums over meshes flagged
// hasShape, and stores those totals in base.
bool Mv1ReadCrossChecks(Mv1Read& r) {
  ModelBase* base = r.base;
  int meshesOwned = 0;
  for (int i = 0; i < base->frameCount; i++) {
    const ModelFrame& f = base->frames[i];
    for (int k = 0; k < f.meshCount; k++) {
      if (f.firstMesh[k].frame != &f) return r.Fail("frame mesh run holds another frame's mesh");
    }
    meshesOwned += f.meshCount;
    for (int k = 0; k < f.shapeCount; k++) {
      if (f.shapes[k].frame != &f) return r.Fail("frame shape run holds another frame's shape");
    }
  }
  // As with lists, the owner test plus this count means the frame runs cover every mesh exactly
  // once.
  if (meshesOwned != base->meshCount) return r.Fail("meshes outside every frame's run");
  for (int i = 0; i < base->shapeFrameCount; i++) {
    const ShapeFrame& s = base->shapeFrames[i];
    for (int k = 0; k < s.meshCount; k++) {
      if (s.firstMesh[k].mesh->frame != s.frame) return r.Fail("shape mesh of another frame");
    }
  }
  // What each instance keeps for the meshes with shapes.
  uint64_t vertices = 0, lists[4] = {0, 0, 0, 0};
  for (int i = 0; i < base->meshCount; i++) {
    const ModelMesh& m = base->meshes[i];
    // Only meshes flagged hasShape count. Their vertex totals and per-kind list vertices must
    // match the shape section.
    if (!m.hasShape) continue;
    vertices += m.vertexCount;
    for (int k = 0; k < m.triangleListCount; k++) {
      const TriangleList& list = m.firstTriangleList[k];
      // lists is indexed by kind, which Mv1ReadTriangleLists has already bounded. Free-bone lists
      // count bytes (vertices times stride); the other kinds count vertices.
      lists[list.kind] += list.kind == TRIANGLE_LIST_FREE_BONES
                              ? uint64_t(list.vertexCount) * list.vertexStride
                              : uint64_t(list.vertexCount);
    }
  }
  uint32_t expect[5] = {0, 0, 0, 0, 0};
  // Without a shape section every expected total stays zero. Flagged meshes must then have no
  // vertices and no list vertices.
  if (r.shapeSection != 0) {
    static const uint32_t kFields[5] = {
        shape_section::kMeshVertexTotal, shape_section::kListVertices32,
        shape_section::kListVertices48, shape_section::kListVertices64,
        shape_section::kListVertexBytesFree};
    for (int k = 0; k < 5; k++) expect[k] = r.U32(r.shapeSection + kFields[k]);
  }
  if (vertices != expect[0] || lists[0] != expect[1] || lists[1] != expect[2] ||
      lists[2] != expect[3] || lists[3] != expect[4]) {
    return r.Fail("shape totals differ from the meshes with shapes");
  }
  base->shapeMeshVertexTotal = static_cast<int>(expect[0]);
  base->shapeListVertexCount32 = static_cast<int>(expect[1]);
  base->shapeListVertexCount48 = static_cast<int>(expect[2]);
  base->shapeListVertexCount64 = static_cast<int>(expect[3]);
  base->shapeListVertexBytes = static_cast<int>(expect[4]);
  // Returns r.ok because failures in the U32 reads above are only recorded in r.
  return r.ok;
}

// The processor side of a model's geometry: normals from triangles, tangents
// and binormals, the list vertices of every triangle list and the filtered
// index lists the outline pass draws. The device buffers built from them
// belong to the runtime.
#pragma once

#include "model/model_base.h"

// Adds every triangle's unnormalised face normal to its corners' normal
// records, then normalises the frame's normals.
void FrameNormalsFromTriangles(ModelFrame* frame);

// Tangents and binormals of the normal records the mesh's vertices use,
// from the first UV set. 0, or -1 when out of memory (tangents unset).
int MeshTangents(ModelMesh* mesh);

// Builds the list's vertices (its kind's layout) into out, which holds
// vertexCount x vertexStride bytes: the base's vertexData, or an instance's
// copy. False when a free-bones vertex names a bone outside its frame's
// bone-use run.
bool TriangleListVerticesBuild(const TriangleList& list, void* out);
// Into the list's own vertexData. 0 or -1 as above.
int TriangleListVertices(TriangleList* list);

// The triangles whose three corners all have a filter value of at least
// 0.0001, into filteredIndices and filteredIndexCount.
void TriangleListFilter(TriangleList* list);

// Position and normal of list vertex v in an area of the list's vertex
// layout (the base's vertexData, or an instance's copy).
Vec3 TriangleListVertexPosition(const TriangleList& list, const void* vertices, int v);
Vec3 TriangleListVertexNormal(const TriangleList& list, const void* vertices, int v);
// The bone numbers (in the list's bones) and weights of list vertex v of a
// four- or eight-bone list; the count of slots (4 or 8), 0 for other kinds.
int TriangleListVertexBones(const TriangleList& list, const void* vertices, int v,
                            uint8_t numbers[8], float weights[8]);

// The device side of a model's geometry: vertex and index buffers shared by
// the triangle lists of a base, one chain of buffer sets per bucket (list
// kind x normal map x UV set count), and the instance's own vertex buffers
// for lists whose vertices its shapes morph.
//
// Lists of one bucket share a set up to 393216 vertices and 786432
// indices, so a model needs few buffers and a list is drawn as a range of
// its set: vertices from firstVertex, its own indices from firstIndex, and
// the filtered triangles the outline pass draws right after them. Free-bones
// lists (kind 3) get no buffer; they are always skinned on the processor.
#pragma once

#include <cstdint>

#include "model/model_instance.h"

struct VertexBufferSet {
  int vertexBuffer;  // device handles, 0 none
  int indexBuffer;
  int vertexCount;
  int indexCount;
  void* lockedVertices;
  void* lockedIndices;
  uint32_t formatCode;  // the fixed-function format of the bucket, 0 for the shader-only buckets
  int stride;
  VertexBufferSet* next;
  VertexBufferSet* prev;
};

enum : int {
  MODEL_SET_VERTICES_MAX = 0x60000,
  MODEL_SET_INDICES_MAX = 0xC0000,
};

// Where a vertex of a bucket keeps what: every layout starts with the
// position, then the bone numbers (bytes, times 3) and weights of skinned
// kinds, then tangent and binormal with a normal map, the normal, the
// diffuse and specular words, and the UV sets as (u, v, 1, 1).
struct ModelDeviceLayout {
  int kind;       // 0 rigid, 1 four bones, 2 eight bones
  int normalMap;  // 0, 1
  int uvSets;     // 0..8
  int stride;
  int uvOffset;
};
ModelDeviceLayout ModelDeviceLayoutOf(int kind, int normalMap, int uvSets);
// The layout of a list's bucket (its material's normal map, its mesh's UV sets).
ModelDeviceLayout ModelDeviceLayoutOfList(const TriangleList& list);

// Writes vertex v of the list in the layout at out, with the given position
// (the model's own, or a shape's morph).
void ModelDeviceVertexWrite(uint8_t* out, const ModelDeviceLayout& layout, const TriangleList& list,
                            int v, Vec3 position);

// Builds the base's buffers (nothing when they exist, or when the device
// draws from no buffers), then the buffers of each of its instances. 0, or
// -1 when a buffer could not be made or locked (the base is then left
// without any, and every list is drawn from memory).
int ModelBaseBuffers(ModelBase* base, int wanted);
int ModelBaseBuffersFree(ModelBase* base);
// The instance's own vertex buffers, for the lists of meshes with shapes
// whose base list has a set; a new buffer marks the shapes to be applied
// (and so written) before the next draw.
int InstanceBuffers(ModelInstance* instance);
int InstanceBuffersFree(ModelInstance* instance);
// Writes the morphed vertices of every list the shapes rewrote
// (verticesChanged) into its own vertex buffer, and clears the marks.
void InstanceBuffersUpload(ModelInstance* instance);

// Around a loss of the graphics device: every buffer released, then made
// again (with the model textures and the draw's default textures).
void ModelBuffersReleaseAll();
void ModelBuffersRebuildAll();
// Adds the two above to the device's restore hooks, once.
void ModelDeviceRestoreHooksInstall();

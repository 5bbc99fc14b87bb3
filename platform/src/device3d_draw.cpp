// The device's draws. Draws from buffers go to the GPU at once; draws from
// memory with one vertex layout, primitive kind and target collect in one
// batch (the battle's terrain is thousands of two-triangle faces), which is
// drawn before any state changes, before any other draw and whenever the 2D
// layer draws or adds, so the order of what lands on screen never changes.

#include <epoxy/gl.h>

#include <cstring>
#include <vector>

#include "platform/device3d.h"
#include "platform/graphics.h"
#include "platform/src/device3d_internal.h"
#include "platform/src/draw2d_internal.h"
#include "platform/src/kit_internal.h"

namespace {

// The pending memory draws. `indices` are 32-bit and counted from the batch's first vertex.
// `vertexCount` is the base for the next draw added. `target` and `clip` are the 2D layer's values
// at the batch's start.
struct Batch {
  bool on = false;
  GLenum mode = GL_TRIANGLES;
  DeviceInputLayout layout;
  int stride = 0;
  int target = DRAW_TARGET_BACK;
  int clip[4] = {0, 0, 0, 0};
  std::vector<uint8_t> vertices;
  std::vector<uint32_t> indices;
  uint32_t vertexCount = 0;
};

Batch gBatch;
// Guards against re-entry: a flush reached while one is running returns at once.
bool gFlushing = false;
// Counts validated draws and primitives even when GL is not ready.
DeviceStats gStats{};

// Past this the batch is drawn before more is added.
constexpr size_t kBatchBytesMax = size_t{8} << 20;

// The GL primitive of a list kind and how many indices n primitives take.
bool PrimitiveShape(int primitive, int n, GLenum* mode, int* listIndices) {
  // Strips and fans become lists. For example, a line strip of 3 segments needs 6 list indices,
  // and a fan of 4 triangles needs 12.
  switch (primitive) {
    case DEVICE_PRIM_POINTLIST: *mode = GL_POINTS, *listIndices = n; return true;
    case DEVICE_PRIM_LINELIST:
    case DEVICE_PRIM_LINESTRIP: *mode = GL_LINES, *listIndices = 2 * n; return true;
    case DEVICE_PRIM_TRIANGLELIST:
    case DEVICE_PRIM_TRIANGLESTRIP:
    case DEVICE_PRIM_TRIANGLEFAN: *mode = GL_TRIANGLES, *listIndices = 3 * n; return true;
    default: return false;
  }
}

// How many vertices n primitives read.
int VerticesRead(int primitive, int n) {
  // A strip or fan of n triangles shares edges and reads n + 2 vertices, so 3 triangles read 5.
  // The default covers both kinds, since callers only arrive here once PrimitiveShape has accepted
  // the code.
  switch (primitive) {
    case DEVICE_PRIM_POINTLIST: return n;
    case DEVICE_PRIM_LINELIST: return 2 * n;
    case DEVICE_PRIM_LINESTRIP: return n + 1;
    case DEVICE_PRIM_TRIANGLELIST: return 3 * n;
    default: return n + 2;
  }
}

// Vertex number k of list element e (strips and fans turned into lists; odd
// strip triangles swap their first two corners, keeping the winding).
uint32_t ListVertex(int primitive, int e, int k) {
  switch (primitive) {
    case DEVICE_PRIM_LINESTRIP: return static_cast<uint32_t>(e + k);
    case DEVICE_PRIM_TRIANGLESTRIP:
      // For strip triangle e = 1 this gives corners 2, 1, 3 rather than 1, 2, 3.
      if (e & 1) return static_cast<uint32_t>(k == 0 ? e + 1 : k == 1 ? e : e + 2);
      return static_cast<uint32_t>(e + k);
    // Every fan triangle starts at vertex 0; triangle e = 2 is 0, 3, 4.
    case DEVICE_PRIM_TRIANGLEFAN: return static_cast<uint32_t>(k == 0 ? 0 : e + k);
    default: {
      const int per = primitive == DEVICE_PRIM_POINTLIST  ? 1
                      : primitive == DEVICE_PRIM_LINELIST ? 2
                                                          : 3;
      // List kinds read consecutive vertices. Element 2 of a triangle list is 6, 7, 8.
      return static_cast<uint32_t>(e * per + k);
    }
  }
}

// List indices per element of an already listed mode.
int PerElement(GLenum mode) { return mode == GL_POINTS ? 1 : mode == GL_LINES ? 2 : 3; }

// The layout of a draw now and the stride it needs; false when none is selected.
bool LayoutNow(DeviceInputLayout* layout, int* minimumStride) {
  *layout = DeviceCurrentLayout();
  // With no layout selected, every draw fails.
  if (!layout->Valid()) return false;
  if (layout->format) {
    *minimumStride = DeviceVertexFormatStride(layout->format);
  } else {
    *minimumStride =
        VertexDeclUvOffset(layout->declNormalMap, layout->declKind) + 16 * layout->declUvSets;
  }
  return true;
}

// What every draw needs: a known primitive, a count, a selected layout.
struct DrawShape {
  GLenum mode = 0;
  int listIndices = 0;
  DeviceInputLayout layout;
  int minimumStride = 0;
};
// The count is tested first, so zero or negative counts never reach the shape lookups.
bool ShapeOf(int primitive, int primitiveCount, DrawShape* shape) {
  return primitiveCount > 0 &&
         PrimitiveShape(primitive, primitiveCount, &shape->mode, &shape->listIndices) &&
         LayoutNow(&shape->layout, &shape->minimumStride);
}

// Adds a draw from memory: vertices [first, first + count) of `vertices`
// and `listIndices` list indices (each counted from `first`) given by index(i).
template <typename IndexOf>
void AddToBatch(GLenum mode, const DeviceInputLayout& layout, int stride, const uint8_t* vertices,
                int count, int listIndices, IndexOf index) {
  const Draw2DState& d2 = Draw2D();
  // Any change of mode, layout, stride, target or clip ends the batch. The size is tested before
  // adding, so one draw may take a batch past 8 MiB.
  if (gBatch.on &&
      (gBatch.mode != mode || !(gBatch.layout == layout) || gBatch.stride != stride ||
       gBatch.target != d2.target || std::memcmp(gBatch.clip, d2.clip, sizeof gBatch.clip) != 0 ||
       gBatch.vertices.size() > kBatchBytesMax)) {
    Draw3DBatchFlushInternal();
  }
  if (!gBatch.on) {
    // What the 2D layer holds lies under this draw.
    Graphics2DFlushInternal();
    gBatch.on = true;
    gBatch.mode = mode;
    gBatch.layout = layout;
    gBatch.stride = stride;
    gBatch.target = d2.target;
    std::memcpy(gBatch.clip, d2.clip, sizeof gBatch.clip);
  }
  // The caller's indices count from this draw's first vertex and are moved past what the batch
  // holds already. With 400 vertices queued, index 2 becomes 402.
  const uint32_t base = gBatch.vertexCount;
  // Copies count × stride bytes, so the caller's vertex data must hold that many.
  gBatch.vertices.insert(gBatch.vertices.end(), vertices,
                         vertices + static_cast<size_t>(count) * stride);
  gBatch.vertexCount += static_cast<uint32_t>(count);
  for (int i = 0; i < listIndices; i++) gBatch.indices.push_back(base + index(i));
}

}  // namespace

// Lets the GL side add its own counts, such as GL draw calls and constant uploads.
DeviceStats& DeviceStatsMutable() { return gStats; }
DeviceStats DeviceStatsGet() { return gStats; }
void DeviceStatsReset() { gStats = DeviceStats{}; }

// Hands the whole batch to GL as one indexed draw. It then empties the batch; clear keeps the
// vectors' capacity for the next frame.
void Draw3DBatchFlushInternal() {
  if (!gBatch.on || gFlushing) return;
  gFlushing = true;
  DeviceGlDraw d;
  d.mode = gBatch.mode;
  d.layout = gBatch.layout;
  d.stride = gBatch.stride;
  d.memory = gBatch.vertices.data();
  d.memoryBytes = static_cast<int>(gBatch.vertices.size());
  d.indices = gBatch.indices.data();
  d.indexCount = static_cast<int>(gBatch.indices.size());
  d.target = gBatch.target;
  std::memcpy(d.clip, gBatch.clip, sizeof d.clip);
  DeviceGlSubmit(d);
  gBatch.on = false;
  gBatch.vertices.clear();
  gBatch.indices.clear();
  gBatch.vertexCount = 0;
  gFlushing = false;
}

// Only recorded: a scene needs no setup here.
int SceneBegin() {
  DeviceRecordAdd("SceneBegin", {});
  return 0;
}

int DrawBatchFlush() {
  DeviceRecordAdd("DrawBatchFlush", {});
  // Flushes the 2D layer so what it holds reaches the target.
  Graphics2DFlushInternal();
  return 0;
}

namespace {

// Whether the bound vertex and index buffers hold the vertices and indices a
// draw from buffers reads.
bool IndexedBuffersHold(const DeviceStateBlock& s, const DrawShape& shape, int baseVertex,
                        int vertexCount, int firstIndex, int indexCount) {
  const DeviceBuffer* vb = DeviceBufferFind(s.streamBuffer, false);
  const DeviceBuffer* ib = DeviceBufferFind(s.indexBuffer, true);
  // Index data is 16-bit, 2 bytes each. For example, 12 indices from index 30 need 84 bytes. Only
  // the spans are tested here, not the index values stored in the buffer.
  return vb && ib && !vb->locked && !ib->locked && s.streamStride >= shape.minimumStride &&
         static_cast<size_t>(baseVertex + vertexCount) * s.streamStride <= vb->bytes.size() &&
         static_cast<size_t>(firstIndex + indexCount) * 2 <= ib->bytes.size();
}

// A draw from the bound buffers, the batches before it flushed. Strips and
// fans keep their own GL form from buffers.
DeviceGlDraw BufferDraw(const DeviceStateBlock& s, int primitive, const DrawShape& shape,
                        int baseVertex) {
  // Queued memory draws and 2D work go first, so this draw lands on top of them.
  Draw3DBatchFlushInternal();
  Graphics2DFlushInternal();
  // Indexed by the primitive code, which ShapeOf has already checked.
  static const GLenum kModes[7] = {
      0, GL_POINTS, GL_LINES, GL_LINE_STRIP, GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN};
  DeviceGlDraw d;
  d.mode = kModes[primitive];
  d.layout = shape.layout;
  d.stride = s.streamStride;
  d.vertexBuffer = s.streamBuffer;
  d.baseVertex = baseVertex;
  d.target = Draw2D().target;
  std::memcpy(d.clip, Draw2D().clip, sizeof d.clip);
  return d;
}

}  // namespace

int DeviceDrawIndexed(int primitive, int baseVertex, int vertexCount, int firstIndex,
                      int primitiveCount) {
  const DeviceStateBlock& s = DeviceState();
  DeviceRecordAdd("DeviceDrawIndexed",
                  {static_cast<double>(primitive), static_cast<double>(baseVertex),
                   static_cast<double>(vertexCount), static_cast<double>(firstIndex),
                   static_cast<double>(primitiveCount)});
  DrawShape shape;
  if (!ShapeOf(primitive, primitiveCount, &shape) || baseVertex < 0 || vertexCount <= 0 ||
      firstIndex < 0)
    return -1;
  // Buffer draws keep strips and fans, so the index count is what the primitives read. A strip of
  // 10 triangles takes 12 indices.
  const int indexCount = VerticesRead(primitive, primitiveCount);
  if (!IndexedBuffersHold(s, shape, baseVertex, vertexCount, firstIndex, indexCount)) return -1;
  gStats.draws++;
  gStats.primitives += primitiveCount;
  // Without GL the draw still counts and succeeds, so headless runs see the same statistics.
  if (!DeviceGlReady()) return 0;
  DeviceGlDraw d = BufferDraw(s, primitive, shape, baseVertex);
  d.indexBuffer = s.indexBuffer;
  d.firstIndex = firstIndex;
  d.indexCount = indexCount;
  DeviceGlSubmit(d);
  return 0;
}

int DeviceDrawIndexedInstanced(int primitive, int baseVertex, int vertexCount, int firstIndex,
                               int primitiveCount, const float* rows, int rowsPerInstance,
                               int instanceCount) {
  const DeviceStateBlock& s = DeviceState();
  if (DeviceRecording()) {
    // The row count is only worked out for the record. For example, 4 rows per copy for 10 copies
    // are 160 floats.
    const size_t floats = rows && rowsPerInstance > 0 && instanceCount > 0
                              ? static_cast<size_t>(rowsPerInstance) * instanceCount * 4
                              : 0;
    DeviceRecordAdd("DeviceDrawIndexedInstanced",
                    {static_cast<double>(primitive), static_cast<double>(baseVertex),
                     static_cast<double>(vertexCount), static_cast<double>(firstIndex),
                     static_cast<double>(primitiveCount), static_cast<double>(rowsPerInstance),
                     static_cast<double>(instanceCount)},
                    true, rows, static_cast<int>(floats));
  }
  DrawShape shape;
  // Instanced draws also need a vertex shader set, and 1 to DEVICE_INSTANCE_ROWS_MAX rows per
  // copy.
  if (!ShapeOf(primitive, primitiveCount, &shape) || baseVertex < 0 || vertexCount <= 0 ||
      firstIndex < 0 || s.vertexShader < 0 || !rows || rowsPerInstance <= 0 ||
      rowsPerInstance > DEVICE_INSTANCE_ROWS_MAX || instanceCount <= 0) {
    return -1;
  }
  const int indexCount = VerticesRead(primitive, primitiveCount);
  if (!IndexedBuffersHold(s, shape, baseVertex, vertexCount, firstIndex, indexCount)) return -1;
  gStats.draws++;
  // Every copy counts its primitives. The product is taken in 64 bits so large counts do not
  // overflow int.
  gStats.primitives += static_cast<int64_t>(primitiveCount) * instanceCount;
  if (!DeviceGlReady()) return 0;
  DeviceGlDraw d = BufferDraw(s, primitive, shape, baseVertex);
  d.indexBuffer = s.indexBuffer;
  d.firstIndex = firstIndex;
  d.indexCount = indexCount;
  d.instances = instanceCount;
  d.rows = rows;
  d.rowsPerInstance = rowsPerInstance;
  DeviceGlSubmit(d);
  return 0;
}

int DeviceDrawPrimitive(int primitive, int startVertex, int primitiveCount) {
  const DeviceStateBlock& s = DeviceState();
  DeviceRecordAdd("DeviceDrawPrimitive",
                  {static_cast<double>(primitive), static_cast<double>(startVertex),
                   static_cast<double>(primitiveCount)});
  DrawShape shape;
  if (!ShapeOf(primitive, primitiveCount, &shape) || startVertex < 0) return -1;
  const DeviceBuffer* vb = DeviceBufferFind(s.streamBuffer, false);
  // Reads `read` consecutive vertices from startVertex, and the whole span must fit the bound
  // buffer.
  const int read = VerticesRead(primitive, primitiveCount);
  if (!vb || vb->locked || s.streamStride < shape.minimumStride ||
      (static_cast<size_t>(startVertex) + static_cast<size_t>(read)) *
              static_cast<size_t>(s.streamStride) >
          vb->bytes.size()) {
    return -1;
  }
  gStats.draws++;
  gStats.primitives += primitiveCount;
  if (!DeviceGlReady()) return 0;
  DeviceGlDraw d = BufferDraw(s, primitive, shape, startVertex);
  d.arrays = true;
  // With `arrays` set, the index count carries the number of vertices to draw.
  d.indexCount = read;
  DeviceGlSubmit(d);
  return 0;
}

int DeviceDrawIndexedUP(int primitive, int minIndex, int vertexCount, int primitiveCount,
                        const uint16_t* indices, const void* vertices, int stride) {
  DeviceRecordAdd("DeviceDrawIndexedUP",
                  {static_cast<double>(primitive), static_cast<double>(minIndex),
                   static_cast<double>(vertexCount), static_cast<double>(primitiveCount),
                   static_cast<double>(stride)});
  DrawShape shape;
  if (!ShapeOf(primitive, primitiveCount, &shape) || minIndex < 0 || vertexCount <= 0 || !indices ||
      !vertices || stride < shape.minimumStride) {
    return -1;
  }
  const int read = VerticesRead(primitive, primitiveCount);
  for (int i = 0; i < read; i++) {
    // Every index read must lie in [minIndex, minIndex + vertexCount), since only that window of
    // vertices is copied into the batch.
    if (indices[i] < minIndex || indices[i] >= minIndex + vertexCount) return -1;
  }
  gStats.draws++;
  gStats.primitives += primitiveCount;
  if (!DeviceGlReady()) return 0;
  const uint8_t* first =
      static_cast<const uint8_t*>(vertices) + static_cast<size_t>(minIndex) * stride;
  const int per = PerElement(shape.mode);
  AddToBatch(shape.mode, shape.layout, stride, first, vertexCount, shape.listIndices, [&](int i) {
    // Element i / per, corner i % per, picks a slot in the caller's index array. Its value is then
    // rebased to the window, so with minIndex 10, index 12 becomes 2.
    return static_cast<uint32_t>(indices[ListVertex(primitive, i / per, i % per)] - minIndex);
  });
  return 0;
}

int DeviceDrawUP(int primitive, int primitiveCount, const void* vertices, int stride) {
  DeviceRecordAdd("DeviceDrawUP",
                  {static_cast<double>(primitive), static_cast<double>(primitiveCount),
                   static_cast<double>(stride)});
  DrawShape shape;
  if (!ShapeOf(primitive, primitiveCount, &shape) || !vertices || stride < shape.minimumStride)
    return -1;
  gStats.draws++;
  gStats.primitives += primitiveCount;
  if (!DeviceGlReady()) return 0;
  const int per = PerElement(shape.mode);
  // The vertices are taken in order. A fan of 2 triangles gives indices 0, 1, 2, 0, 2, 3.
  AddToBatch(shape.mode, shape.layout, stride, static_cast<const uint8_t*>(vertices),
             VerticesRead(primitive, primitiveCount), shape.listIndices,
             [&](int i) { return ListVertex(primitive, i / per, i % per); });
  return 0;
}

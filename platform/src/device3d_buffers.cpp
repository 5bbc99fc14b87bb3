// Vertex and index buffers. Each keeps its bytes in memory, so locks need
// no round trip to the GPU and a buffer outlives a drawing context; the GL
// copy is made, and brought up to date, when a draw first needs it.

#include <epoxy/gl.h>

#include <cstring>
#include <unordered_map>

#include "platform/device3d.h"
#include "platform/src/device3d_internal.h"
#include "platform/src/kit_internal.h"

namespace {

// Vertex and index buffers share this one map and one handle space. The index flag on each entry
// tells the two kinds apart, so a vertex handle looked up as an index buffer is not found.
std::unordered_map<int, DeviceBuffer> gBuffers;
// Starts at 1, so 0 is never a handle and -1 can mean failure.
int gNextHandle = 1;

// Hands out handles that are never used twice, so a stale one fails.
int Create(bool index, int bytes, uint32_t format, int dynamic) {
  if (bytes <= 0) return -1;
  // Once the counter reaches the largest int, every later create fails instead of wrapping to
  // reused or negative handles.
  if (gNextHandle == 0x7FFFFFFF) return -1;
  int h = gNextHandle++;
  DeviceBuffer& b = gBuffers[h];
  b.index = index;
  b.dynamic = dynamic != 0;
  b.format = format;
  // A new buffer is zeroed and dirty over its whole length, so the first GL copy carries all of
  // it.
  b.bytes.assign(static_cast<size_t>(bytes), 0);
  b.dirtyLo = 0;
  b.dirtyHi = bytes;
  return h;
}

// The sum is taken in size_t, so an offset and size near the int limit cannot wrap and pass the
// test.
bool RangeOk(const DeviceBuffer& b, int offset, int bytes) {
  return offset >= 0 && bytes >= 0 &&
         static_cast<size_t>(offset) + static_cast<size_t>(bytes) <= b.bytes.size();
}

// An empty dirty range is any lo >= hi (0, 0 after an upload). The first mark replaces it; later
// marks widen it to cover both. For example, dirty [10, 20) marked with [40, 50) becomes [10, 50),
// and bytes 20..40 are sent again.
void MarkDirty(DeviceBuffer& b, int lo, int hi) {
  if (b.dirtyLo >= b.dirtyHi) {
    b.dirtyLo = lo;
    b.dirtyHi = hi;
    return;
  }
  if (lo < b.dirtyLo) b.dirtyLo = lo;
  if (hi > b.dirtyHi) b.dirtyHi = hi;
}

// The call is recorded before any check, so failed locks show in the record too. A buffer holds
// one lock at a time.
void* Lock(const char* name, bool index, int handle, int offset, int bytes) {
  DeviceBuffer* b = DeviceBufferFind(handle, index);
  DeviceRecordAdd(
      name, {static_cast<double>(handle), static_cast<double>(offset), static_cast<double>(bytes)});
  if (!b || b->locked) return nullptr;
  // A size of 0 means up to the end. For a 100-byte buffer at offset 40 that is 60 bytes; an
  // offset equal to the size gives 0 bytes and fails below.
  if (bytes == 0 && offset >= 0 && static_cast<size_t>(offset) <= b->bytes.size()) {
    bytes = static_cast<int>(b->bytes.size()) - offset;
  }
  if (!RangeOk(*b, offset, bytes) || bytes == 0) return nullptr;
  // What a draw is about to read must not change under the batch.
  Draw3DBatchFlushInternal();
  b->locked = true;
  // The locked range is kept so that Unlock marks just that range dirty.
  b->lockOffset = offset;
  b->lockBytes = bytes;
  return b->bytes.data() + offset;
}

int Unlock(const char* name, bool index, int handle) {
  DeviceBuffer* b = DeviceBufferFind(handle, index);
  DeviceRecordAdd(name, {static_cast<double>(handle)});
  if (!b || !b->locked) return -1;
  b->locked = false;
  // The whole locked range is marked, written or not.
  MarkDirty(*b, b->lockOffset, b->lockOffset + b->lockBytes);
  return 0;
}

int Update(const char* name, bool index, int handle, int offset, const void* data, int bytes) {
  DeviceBuffer* b = DeviceBufferFind(handle, index);
  DeviceRecordAdd(
      name, {static_cast<double>(handle), static_cast<double>(offset), static_cast<double>(bytes)});
  // Update fails while the buffer is locked, and it never grows a buffer.
  if (!b || b->locked || !data || bytes <= 0 || !RangeOk(*b, offset, bytes)) return -1;
  Draw3DBatchFlushInternal();
  std::memcpy(b->bytes.data() + offset, data, static_cast<size_t>(bytes));
  MarkDirty(*b, offset, offset + bytes);
  return 0;
}

}  // namespace

DeviceBuffer* DeviceBufferFind(int handle, bool index) {
  auto it = gBuffers.find(handle);
  // A handle of the other kind counts as not found.
  if (it == gBuffers.end() || it->second.index != index) return nullptr;
  return &it->second;
}

// Drops every GL copy but keeps the bytes. Each buffer is marked dirty over its full length, so
// its next use in a draw builds the copy again from memory.
void DeviceBuffersReleaseGl() {
  for (auto& [h, b] : gBuffers) {
    if (b.gl && Kit().hasGl) glDeleteBuffers(1, &b.gl);
    b.gl = 0;
    b.dirtyLo = 0;
    b.dirtyHi = static_cast<int>(b.bytes.size());
  }
  // The vertex arrays still point at the deleted names, so they are told to forget them.
  DeviceGlForgetBuffers();
}

int VertexBufferCreate(int bytes, uint32_t formatCode, int dynamic) {
  int h = Create(false, bytes, formatCode, dynamic);
  DeviceRecordAdd("VertexBufferCreate",
                  {static_cast<double>(bytes), static_cast<double>(formatCode),
                   static_cast<double>(dynamic), static_cast<double>(h)});
  return h;
}

int IndexBufferCreate(int bytes, int dynamic) {
  // Indices are 16-bit, so an odd byte count is refused and -1 is recorded as the handle.
  int h = (bytes % 2) ? -1 : Create(true, bytes, 0, dynamic);
  DeviceRecordAdd("IndexBufferCreate", {static_cast<double>(bytes), static_cast<double>(dynamic),
                                        static_cast<double>(h)});
  return h;
}

void* VertexBufferLock(int buffer, int offset, int bytes) {
  return Lock("VertexBufferLock", false, buffer, offset, bytes);
}
int VertexBufferUnlock(int buffer) { return Unlock("VertexBufferUnlock", false, buffer); }
void* IndexBufferLock(int buffer, int offset, int bytes) {
  return Lock("IndexBufferLock", true, buffer, offset, bytes);
}
int IndexBufferUnlock(int buffer) { return Unlock("IndexBufferUnlock", true, buffer); }

int VertexBufferUpdate(int buffer, int offset, const void* data, int bytes) {
  return Update("VertexBufferUpdate", false, buffer, offset, data, bytes);
}
int IndexBufferUpdate(int buffer, int offset, const void* data, int bytes) {
  return Update("IndexBufferUpdate", true, buffer, offset, data, bytes);
}

int DeviceObjectRelease(int handle) {
  auto it = gBuffers.find(handle);
  DeviceRecordAdd("DeviceObjectRelease", {static_cast<double>(handle)}, it != gBuffers.end());
  if (it == gBuffers.end()) return -1;
  // Pending memory draws go first. The handle is then cleared from the device's bindings and is
  // never handed out again.
  Draw3DBatchFlushInternal();
  DeviceUnbindBuffer(handle);
  if (it->second.gl && Kit().hasGl) {
    glDeleteBuffers(1, &it->second.gl);
    DeviceGlForgetBuffers();
  }
  gBuffers.erase(it);
  return 0;
}

// Finds a buffer of either kind. An unknown handle gives null and a size of 0.
const void* DeviceBufferData(int handle, int* bytes) {
  auto it = gBuffers.find(handle);
  if (it == gBuffers.end()) {
    if (bytes) *bytes = 0;
    return nullptr;
  }
  if (bytes) *bytes = static_cast<int>(it->second.bytes.size());
  return it->second.bytes.data();
}

int DeviceBufferCount() { return static_cast<int>(gBuffers.size()); }

unsigned DeviceBufferGl(DeviceBuffer* b) {
  // Without GL nothing is uploaded and the dirty range stays for a later context.
  if (!Kit().hasGl) return 0;
  // Uploads go through the copy target, so no vertex array's index binding moves.
  if (!b->gl) {
    glGenBuffers(1, &b->gl);
    glBindBuffer(GL_COPY_WRITE_BUFFER, b->gl);
    // The first upload sends the whole buffer. Later uploads send only the dirty span.
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(b->bytes.size()), b->bytes.data(),
                 b->dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
  } else if (b->dirtyLo < b->dirtyHi) {
    glBindBuffer(GL_COPY_WRITE_BUFFER, b->gl);
    glBufferSubData(GL_COPY_WRITE_BUFFER, b->dirtyLo, b->dirtyHi - b->dirtyLo,
                    b->bytes.data() + b->dirtyLo);
  }
  // Marks the GL copy as matching memory.
  b->dirtyLo = b->dirtyHi = 0;
  return b->gl;
}

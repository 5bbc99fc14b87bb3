// The state of one MV1 read, shared by the reader's parts. Only the reader
// includes this.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "model/model_base.h"
#include "model/mv1_format.h"

// A byte stream inside the image; a read past its end yields 0 and marks
// the read failed.
struct Mv1Stream {
  const uint8_t* data;
  uint64_t pos;
  uint64_t end;
  bool ok;

  bool Has(uint64_t n) const { return ok && n <= end - pos; }
  uint8_t U8() {
    if (!Has(1)) return Fail8();
    return data[pos++];
  }
  uint16_t U16() {
    if (!Has(2)) return Fail8();
    uint16_t v = static_cast<uint16_t>(data[pos] | data[pos + 1] << 8);
    pos += 2;
    return v;
  }
  uint32_t U32() {
    if (!Has(4)) return Fail8();
    uint32_t v;
    std::memcpy(&v, data + pos, 4);
    pos += 4;
    return v;
  }
  float F32() {
    uint32_t bits = U32();
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
  }
  // A number of 1, 2 or 4 bytes by its size code.
  uint32_t Number(int bytes) { return bytes == 1 ? U8() : bytes == 2 ? U16() : U32(); }

 private:
  uint8_t Fail8() {
    ok = false;
    pos = end;
    return 0;
  }
};

// Hands out a pool's room in turn, refusing to go past its end.
template <typename T>
struct Mv1Pool {
  T* data = nullptr;
  uint64_t total = 0;
  uint64_t used = 0;
  T* Take(uint64_t n) {
    if (n > total - used) return nullptr;
    T* at = data + used;
    used += n;
    return at;
  }
};

struct Mv1Read {
  const uint8_t* image = nullptr;
  uint64_t size = 0;  // the image: 4 bytes, then the body
  bool ok = true;
  const char* error = "";
  ModelBase* base = nullptr;

  // Offsets of the records of each chain, in chain order.
  std::vector<uint32_t> frames, materials, textures, meshes, lights, lists, animSets, anims;
  std::vector<uint32_t> shapeFrames, shapeMeshes, bodies, joints;
  uint32_t shapeSection = 0;
  uint32_t physicsSection = 0;
  uint64_t meshVertexTotal = 0;  // all meshes' vertex counts

  Mv1Pool<uint8_t> positions, meshVertices, listVerticesFree;
  Mv1Pool<ModelNormal> normals;
  Mv1Pool<ModelTriangle> triangles;
  Mv1Pool<uint32_t> listVertexIndices;
  Mv1Pool<uint16_t> listIndices;
  Mv1Pool<ListVertexRigid> listVertices32;
  Mv1Pool<ListVertexBones4> listVertices48;
  Mv1Pool<ListVertexBones8> listVertices64;
  Mv1Pool<float> keyData;
  Mv1Pool<ShapeVertex> shapeVertices;

  // Marks the read failed with the name of the check; the first one stays.
  bool Fail(const char* check) {
    if (ok) error = check;
    ok = false;
    return false;
  }
  bool Has(uint64_t offset, uint64_t length) const {
    return offset >= mv1::kBodyStart && offset <= size && length <= size - offset;
  }
  uint32_t U32(uint64_t offset) {
    if (!Has(offset, 4)) return Outside();
    uint32_t v;
    std::memcpy(&v, image + offset, 4);
    return v;
  }
  uint16_t U16(uint64_t offset) {
    if (!Has(offset, 2)) return Outside();
    return static_cast<uint16_t>(image[offset] | image[offset + 1] << 8);
  }
  uint8_t U8(uint64_t offset) {
    if (!Has(offset, 1)) return Outside();
    return image[offset];
  }
  float F32(uint64_t offset) {
    uint32_t bits = U32(offset);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
  }
  Vec3 V3(uint64_t offset) { return Vec3{F32(offset), F32(offset + 4), F32(offset + 8)}; }
  ColorF Colour(uint64_t offset) {
    return ColorF{F32(offset), F32(offset + 4), F32(offset + 8), F32(offset + 12)};
  }
  uint32_t Header(uint32_t offset) { return U32(offset); }
  // A stream from an image offset to the end of the body.
  Mv1Stream StreamAt(uint32_t offset) {
    if (!Has(offset, 0)) {
      Fail("data outside the body");
      return Mv1Stream{image, 0, 0, false};
    }
    return Mv1Stream{image, offset, size, true};
  }
  // Takes a stream's verdict.
  bool Check(const Mv1Stream& s, const char* check) { return s.ok || Fail(check); }

  // The index of the record a reference names: the record's index word
  // (at indexOffset) must name a record of the chain that lies at exactly
  // that offset. -1 for offset 0 when allowed; else fails.
  int Ref(const std::vector<uint32_t>& chain, uint32_t indexOffset, uint32_t ref, bool allowNone,
          const char* check);
  // The start of an owner's run of count records in an array of total,
  // given by the reference to its first record; -1 for an empty run.
  int Run(const std::vector<uint32_t>& chain, uint32_t indexOffset, uint32_t ref, uint32_t count,
          const char* check);
  uint8_t Outside() {
    Fail("offset outside the body");
    return 0;
  }
  // The index of the first of count records that lie one after another
  // (stride bytes each, total of them from first), named by the offset at;
  // -1 for an empty run; fails when at is not on a record or the run goes
  // past the last.
  int Span(uint32_t at, uint32_t first, uint32_t stride, uint32_t count, uint64_t total,
           const char* check) {
    if (count == 0) return -1;
    uint64_t rel = uint64_t{at} - first;
    if (at < first || rel % stride != 0 || rel / stride + count > total) {
      Fail(check);
      return -1;
    }
    return static_cast<int>(rel / stride);
  }
  // A name inside the name table, ending there; offset 0 is none when allowed.
  const char* Name(uint32_t offset, bool allowNone = false);
};

// The parts of the read, in the order they run.
bool Mv1ReadFrames(Mv1Read& r);
bool Mv1ReadTextures(Mv1Read& r);
bool Mv1ReadMaterialsAndLights(Mv1Read& r);
bool Mv1ReadMeshes(Mv1Read& r);
bool Mv1ReadShapes(Mv1Read& r);
bool Mv1ReadPhysics(Mv1Read& r);
bool Mv1ReadSkinBones(Mv1Read& r);
bool Mv1ReadTriangleLists(Mv1Read& r);
bool Mv1ReadMeshTriangles(Mv1Read& r);
bool Mv1ReadAnimations(Mv1Read& r);
// Owners and what they own agree (runs, back references, totals).
bool Mv1ReadCrossChecks(Mv1Read& r);

// Pieces of the MV1 writer shared by its two files. Only the writer includes this.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/mv1_writer.h"

// Little-endian bytes appended one number at a time.
struct Mv1Bytes {
  std::string s;
  void U8(uint32_t v) { s.push_back(static_cast<char>(v & 0xFF)); }
  void U16(uint32_t v) {
    U8(v);
    U8(v >> 8);
  }
  void U32(uint32_t v) {
    U16(v);
    U16(v >> 16);
  }
  void F32(float f);
  void Number(int bytes, uint32_t v) { bytes == 1 ? U8(v) : bytes == 2 ? U16(v) : U32(v); }
};

// The image being written: the magic, then the body, addressed by image offsets.
struct Mv1ImageBuilder {
  std::string bytes = "MV11";
  uint32_t Reserve(size_t n, size_t align = 4);
  uint32_t Append(const std::string& data, size_t align = 4);
  void Put8(uint32_t at, uint32_t v) { bytes.at(at) = static_cast<char>(v); }
  void Put16(uint32_t at, uint32_t v);
  void Put32(uint32_t at, uint32_t v);
  void PutF(uint32_t at, float f);
  void PutV3(uint32_t at, Vec3 v);
  void PutColour(uint32_t at, ColorF c);
};

// Names stored once each; offset 0 is the empty name.
struct Mv1NameTable {
  std::string bytes = std::string(1, '\0');
  std::map<std::string, uint32_t> at{{"", 0}};
  uint32_t Add(const std::string& name);
};

// Change bits in depth-first order of the tree (see the notes).
struct Mv1ChangeBits {
  std::vector<uint32_t> drawBit, drawEnd, meshBit, matrixBit, matrixEnd;
};
Mv1ChangeBits Mv1NumberChangeBits(const Mv1ModelDesc& model);
// The masks of the bits [begin, end), one per word from begin / 32 on.
std::vector<uint32_t> Mv1Masks(uint32_t begin, uint32_t end);

[[noreturn]] inline void Mv1WriteError(const std::string& what) { throw std::runtime_error(what); }

// Encoded data blocks; each reports the flags that describe it.
std::string Mv1FrameVertexData(const Mv1FrameDesc& frame, const Mv1WriteOptions& options,
                               uint16_t* flags);
std::string Mv1MeshVertexData(const Mv1MeshDesc& mesh, const Mv1WriteOptions& options,
                              uint32_t* flags);
std::string Mv1ListData(const Mv1TriangleListDesc& list, const Mv1WriteOptions& options,
                        uint16_t* flags);
// storedBytes: what the key set takes of the key data (times and values).
std::string Mv1KeyData(const Mv1KeySetDesc& keys, uint8_t* timeFlags, uint8_t* valueFlags,
                       uint32_t* storedBytes);
int Mv1KeyComponents(int keyType);

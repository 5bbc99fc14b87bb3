// What the parts of the archive reader share. Not for the rest of the game.
#pragma once

#include <cstdint>

#include "archive/archive_reader.h"

inline uint16_t ArchiveU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t ArchiveU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
inline uint64_t ArchiveU64(const uint8_t* p) {
  return ArchiveU32(p) | static_cast<uint64_t>(ArchiveU32(p + 4)) << 32;
}

constexpr uint64_t kArchiveDirRecordSize = 16;

// 40 bytes below version 2, 44 from it on.
inline uint32_t ArchiveEntrySize(const ArchiveContext* c) {
  return c->header.version >= 2 ? 44 : 40;
}

// Whether size bytes from a header-block offset lie inside the block.
inline bool ArchiveBlockHas(const ArchiveContext* c, uint64_t offset, uint64_t size) {
  return offset <= c->header.headBlockSize && size <= c->header.headBlockSize - offset;
}

struct ArchiveDir {
  uint32_t parent;  // kArchiveNone for the root
  uint32_t count;
  uint32_t first;  // offset of the first entry in the file table
};
// Reads a folder's record; false when it or the run of its entries lies
// outside the header block.
bool ArchiveReadDir(const ArchiveContext* c, uint32_t dirOffset, ArchiveDir* dir);
// The header-block offset of entry i of a folder read by ArchiveReadDir.
inline uint32_t ArchiveDirEntry(const ArchiveContext* c, const ArchiveDir& d, uint32_t i) {
  return static_cast<uint32_t>(c->header.fileTableOffset + static_cast<uint64_t>(d.first) +
                               static_cast<uint64_t>(i) * ArchiveEntrySize(c));
}

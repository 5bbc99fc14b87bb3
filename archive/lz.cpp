// LZ block decoding. Every limit of the block is checked: a block may come
// from a damaged file, and the caller sees the failure instead of a crash.

#include "archive/lz.h"

#include <algorithm>
#include <cstring>

namespace {

uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Copies length bytes from dist bytes back, the same bytes a byte-by-byte
// copy from the front would give. Overlapping copies double their run each
// pass so that a long repeat costs a handful of memcpy calls.
inline void CopyBack(uint8_t* op, size_t dist, size_t length) {
  const uint8_t* from = op - dist;
  if (dist >= length) {
    std::memcpy(op, from, length);
  } else if (dist == 1) {
    std::memset(op, *from, length);
  } else {
    size_t run = dist;
    while (length > run) {
      std::memcpy(op, from, run);
      op += run;
      length -= run;
      run *= 2;  // everything from `from` up to op now repeats the pattern
    }
    std::memcpy(op, from, length);
  }
}

// The code skips the escape's own value, so c never has to be E.
inline unsigned CodeOf(uint8_t c, uint8_t escape) { return c > escape ? c - 1u : c; }

// Reads what follows a back-reference's code byte (ip moves past it): the
// extra length byte and the distance bytes. False when the block ends
// inside it or a repeated distance has no reference before it.
inline bool ReadReference(unsigned code, const uint8_t** ipp, const uint8_t* iend, size_t* lastDist,
                          size_t* length, size_t* dist) {
  const uint8_t* ip = *ipp;
  const unsigned kind = code & 3;
  const size_t bytes = (code & 4 ? 1 : 0) + (kind == 3 ? 0 : kind + 1);
  if (static_cast<size_t>(iend - ip) < bytes) return false;
  size_t lengthField = code >> 3;
  if (code & 4) lengthField |= static_cast<size_t>(*ip++) << 5;
  *length = lengthField + 4;
  if (kind == 3) {
    if (*lastDist == 0) return false;
    *dist = *lastDist + 1;
  } else {
    size_t d = ip[0];
    if (kind >= 1) d |= static_cast<size_t>(ip[1]) << 8;
    if (kind == 2) d |= static_cast<size_t>(ip[2]) << 16;
    ip += kind + 1;
    *dist = d + 1;
  }
  *lastDist = *dist;
  *ipp = ip;
  return true;
}

}  // namespace

int64_t LzDecodedSize(const uint8_t* block, size_t blockLen) {
  if (!block || blockLen < kLzHeaderSize) return -1;
  uint32_t blockSize = ReadU32(block + 4);
  if (blockSize < kLzHeaderSize || blockSize > blockLen) return -1;
  return ReadU32(block);
}

int64_t LzDecode(const uint8_t* block, size_t blockLen, uint8_t* out, size_t outCapacity) {
  int64_t size = LzDecodedSize(block, blockLen);
  if (size < 0 || !out) return size;
  const size_t want = static_cast<size_t>(size);
  if (outCapacity < want) {
    std::memset(out, 0, outCapacity);
    return -1;
  }
  const uint8_t escape = block[8];
  const uint8_t* ip = block + kLzHeaderSize;
  const uint8_t* const iend = block + ReadU32(block + 4);
  uint8_t* op = out;
  uint8_t* const oend = out + want;
  size_t lastDist = 0;  // 0 until the first back-reference

  // Fast loop, while a whole token and some slack fit in both buffers:
  // literals go across eight at a time (bytes past the escape are written
  // too and overwritten later), a reference's fields are read with one load
  // and a mask, and short copies go in sixteen-byte chunks.
  const uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
  const uint64_t escapes = kOnes * escape;
  static constexpr uint32_t kDistanceMask[4] = {0xFF, 0xFFFF, 0xFFFFFF, 0};
  while (iend - ip >= 16 && oend - op >= 32) {
    if (*ip != escape) {
      uint64_t v;
      std::memcpy(&v, ip, 8);
      std::memcpy(op, &v, 8);
      const uint64_t x = v ^ escapes;
      const uint64_t found = (x - kOnes) & ~x & kHighs;  // lowest set bit: the first escape byte
      if (!found) {
        ip += 8;
        op += 8;
        // Sixteen literals in a row: a long run (noise, packed images) is
        // likely; memchr finds its end faster.
        std::memcpy(&v, ip, 8);
        const uint64_t y = v ^ escapes;
        if ((y - kOnes) & ~y & kHighs) continue;
        // The eight literals just taken may have left less than the slack.
        const size_t inLeft = static_cast<size_t>(iend - ip),
                     outLeft = static_cast<size_t>(oend - op);
        const size_t span = inLeft > 8 && outLeft > 32 ? std::min(inLeft - 8, outLeft - 32) : 0;
        if (span >= 32) {
          const void* esc = std::memchr(ip, escape, span);
          const size_t run =
              esc ? static_cast<size_t>(static_cast<const uint8_t*>(esc) - ip) : span;
          std::memcpy(op, ip, run);
          ip += run;
          op += run;
        }
        continue;
      }
      const size_t n = static_cast<size_t>(__builtin_ctzll(found) >> 3);
      ip += n;
      op += n;
    }
    // ip is at an escape byte, with at least nine bytes after it.
    const uint8_t c = ip[1];
    if (c == escape) {
      *op++ = escape;
      ip += 2;
      continue;
    }
    const unsigned code = CodeOf(c, escape);
    ip += 2;
    size_t length = (code >> 3) + 4;
    if (code & 4) length += static_cast<size_t>(*ip++) << 5;
    const unsigned kind = code & 3;
    size_t dist;
    if (kind != 3) {
      uint32_t d;
      std::memcpy(&d, ip, 4);
      dist = (d & kDistanceMask[kind]) + 1;
      ip += kind + 1;
    } else {
      if (lastDist == 0) goto corrupt;
      dist = lastDist + 1;
    }
    lastDist = dist;
    const size_t room = static_cast<size_t>(oend - op);
    if (dist > static_cast<size_t>(op - out) || length > room) goto corrupt;
    const uint8_t* from = op - dist;
    if (dist >= 16 && length <= 64 && length + 16 <= room) {
      // Whole chunks: each reads only bytes written before it, and the
      // last may run up to fifteen bytes past the copy (still inside the
      // output, and overwritten by what follows). Longer copies go to
      // memcpy or the doubling copy.
      std::memcpy(op, from, 16);
      if (length > 16) {
        std::memcpy(op + 16, from + 16, 16);
        for (size_t i = 32; i < length; i += 16) std::memcpy(op + i, from + i, 16);
      }
    } else {
      CopyBack(op, dist, length);
    }
    op += length;
  }

  // The careful loop takes the last tokens, checking every byte.
  while (ip < iend) {
    // A run of literals up to the next escape byte goes across in one copy.
    const uint8_t* esc =
        static_cast<const uint8_t*>(std::memchr(ip, escape, static_cast<size_t>(iend - ip)));
    const uint8_t* runEnd = esc ? esc : iend;
    size_t run = static_cast<size_t>(runEnd - ip);
    if (run > static_cast<size_t>(oend - op)) goto corrupt;
    std::memcpy(op, ip, run);
    op += run;
    ip = runEnd;
    if (!esc) break;

    if (++ip >= iend) goto corrupt;  // the escape byte was the last one
    const uint8_t c = *ip++;
    if (c == escape) {
      if (op == oend) goto corrupt;
      *op++ = escape;
      continue;
    }
    size_t length, dist;
    if (!ReadReference(CodeOf(c, escape), &ip, iend, &lastDist, &length, &dist)) goto corrupt;
    if (dist > static_cast<size_t>(op - out) || length > static_cast<size_t>(oend - op))
      goto corrupt;
    CopyBack(op, dist, length);
    op += length;
  }
  if (op != oend) goto corrupt;
  return size;

corrupt:
  std::memset(op, 0, static_cast<size_t>(oend - op));
  return -1;
}

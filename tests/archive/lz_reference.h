// A plain LZ block decoder, one byte at a time with every check spelled out,
// for comparing the fast decoder against: same result for every block,
// same bytes wherever it succeeds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "archive/lz.h"

// Returns the decoded size on success and -1 on any fault, writing only inside out[0, size); a
// null out returns the size without decoding.
inline int64_t LzDecodeReference(const uint8_t* block, size_t blockLen, uint8_t* out,
                                 size_t outCapacity) {
  const int64_t size = LzDecodedSize(block, blockLen);
  if (size < 0 || !out) return size;
  const size_t want = static_cast<size_t>(size);
  if (outCapacity < want) return -1;
  uint32_t blockSize;
  std::memcpy(&blockSize, block + 4, 4);
  const uint8_t escape = block[8];
  size_t ip = kLzHeaderSize, op = 0, lastDist = 0;
  auto next = [&](uint8_t* b) {
    if (ip >= blockSize) return false;
    *b = block[ip++];
    return true;
  };
  while (ip < blockSize) {
    uint8_t b = block[ip++];
    if (b != escape) {
      if (op == want) return -1;
      out[op++] = b;
      continue;
    }
    uint8_t c;
    if (!next(&c)) return -1;
    if (c == escape) {
      if (op == want) return -1;
      out[op++] = escape;
      continue;
    }
    // Code bytes skip the escape's own value: with escape 0x10, c = 0x19 is code 0x18, so field 3
    // and length 7.
    const unsigned code = c > escape ? c - 1u : c;
    size_t field = code >> 3;
    if (code & 4) {
      uint8_t extra;
      if (!next(&extra)) return -1;
      // The extra byte supplies field bits 5 and up, so the longest field is 31 | 255 << 5 = 8191,
      // length 8195.
      field |= static_cast<size_t>(extra) << 5;
    }
    const size_t length = field + 4;
    size_t dist = 0;
    // Kind 3 reuses the previous distance plus one, so it fails before any reference has set one.
    if ((code & 3) == 3) {
      if (lastDist == 0) return -1;
      dist = lastDist + 1;
    } else {
      // Kinds 0 to 2 read 1 to 3 little-endian bytes holding the distance minus one.
      for (unsigned i = 0; i <= (code & 3); i++) {
        uint8_t d;
        if (!next(&d)) return -1;
        dist |= static_cast<size_t>(d) << (8 * i);
      }
      dist += 1;
    }
    lastDist = dist;
    if (dist > op || length > want - op) return -1;
    // Copying forward one byte at a time lets a distance shorter than the length repeat its
    // pattern.
    for (size_t i = 0; i < length; i++, op++) out[op] = out[op - dist];
  }
  return op == want ? size : -1;
}

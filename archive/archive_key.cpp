/*
 * Derives a 12-byte key from a key string: it repeats the string's characters, then rotates each
 * byte left and XORs it by its position. The fallback key is one repeated byte instead.
 * ArchiveScramble XORs data with the chosen key aligned to each slice's absolute archive offset,
 * so any slice can be descrambled on its own.
 */
#include "archive/archive_key.h"

#include <cstring>

namespace {
uint8_t RotateLeft(uint8_t b, unsigned n) {
  n &= 7;
  return n == 0 ? b : static_cast<uint8_t>(b << n | b >> (8 - n));
}
}  // namespace

void ArchiveKeyDerive(const char* keyString, uint8_t key[kArchiveKeySize]) {
  size_t len = keyString ? strnlen(keyString, kArchiveKeyStringMax) : 0;
  for (size_t i = 0; i < kArchiveKeySize; i++) {
    // With a 5-character string, bytes 0 to 11 start from characters 0,1,2,3,4,0,1,2,3,4,0,1.
    uint8_t b = len == 0 ? kArchiveNoKeyFill : static_cast<uint8_t>(keyString[i % len]);
    key[i] = static_cast<uint8_t>(RotateLeft(b, kArchiveKeyRotate[i]) ^ kArchiveKeyMask[i]);
  }
}

void ArchiveKeyFallback(uint8_t key[kArchiveKeySize]) {
  std::memset(key, kArchiveFallbackByte, kArchiveKeySize);
}

void ArchiveScramble(uint8_t* data, size_t size, const uint8_t key[kArchiveKeySize],
                     uint64_t phase) {
  // The key turned to the phase, twice over, so that 24 bytes (three
  // 64-bit words) go at a time.
  uint8_t turned[2 * kArchiveKeySize];
  // Example: phase 30 gives start 6, so turned holds key[6..11], all of key, then key[0..5].
  // Because 24 is a multiple of 12, every 24-byte block begins at the same key byte and the same
  // three words serve throughout.
  const size_t start = static_cast<size_t>(phase % kArchiveKeySize);
  for (size_t i = 0; i < sizeof turned; i++) turned[i] = key[(start + i) % kArchiveKeySize];
  uint64_t words[3];
  std::memcpy(words, turned, sizeof words);
  size_t i = 0;
  for (; i + sizeof words <= size; i += sizeof words) {
    uint64_t d[3];
    std::memcpy(d, data + i, sizeof d);
    d[0] ^= words[0];
    d[1] ^= words[1];
    d[2] ^= words[2];
    std::memcpy(data + i, d, sizeof d);
  }
  for (size_t j = 0; i < size; i++, j++) data[i] ^= turned[j];
}

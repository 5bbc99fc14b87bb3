// The scrambling of data archives: the 12-byte key derived from the game's
// key string, and the byte mappings and fill values every archive of the
// game is built with. docs/archive_format.md lists the same constants for
// whoever builds data archives.
#pragma once

#include <cstddef>
#include <cstdint>

// The key string the game's archives are scrambled with (eight lowercase
// letters; the game's start-up hands it to ArchiveSetKey).
constexpr char kArchiveDefaultKey[] = "soutetsu";

constexpr size_t kArchiveKeySize = 12;
// At most this many characters of a key string count.
constexpr size_t kArchiveKeyStringMax = 12;

// Every key byte of an archive opened with no key string, before the
// position mappings.
constexpr uint8_t kArchiveNoKeyFill = 0x5A;
// The fallback key: twelve copies of this byte, no mappings. An archive
// scrambled with it opens whatever key string the game has set.
constexpr uint8_t kArchiveFallbackByte = 0xC3;
// The position mappings: byte i of the key becomes
// rotate_left(b, kArchiveKeyRotate[i]) XOR kArchiveKeyMask[i].
constexpr uint8_t kArchiveKeyRotate[kArchiveKeySize] = {1, 3, 5, 7, 2, 4, 6, 1, 3, 5, 7, 2};
constexpr uint8_t kArchiveKeyMask[kArchiveKeySize] = {0x3B, 0x92, 0xE5, 0x17, 0xC8, 0x6D,
                                                      0xA1, 0x54, 0x0F, 0xBA, 0x79, 0x2E};

// The key of a key string (null or empty: the no-key fill). The string is
// repeated to fill twelve bytes; only its first twelve characters count.
void ArchiveKeyDerive(const char* keyString, uint8_t key[kArchiveKeySize]);
void ArchiveKeyFallback(uint8_t key[kArchiveKeySize]);

// Scrambles or descrambles (the same XOR) bytes whose first byte lies at
// absolute archive offset `phase`.
void ArchiveScramble(uint8_t* data, size_t size, const uint8_t key[kArchiveKeySize],
                     uint64_t phase);

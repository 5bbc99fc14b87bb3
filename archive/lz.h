// LZ blocks: the packed form of archive entries and of every MV1 model body.
//
// An LzBlock is a 9-byte header followed by a token stream (little-endian):
//   0  u32  decodedSize   bytes the block decodes to
//   4  u32  blockSize     size of the whole block, these 9 bytes included
//   8  u8   escape        the block's escape byte E
//   9  ...  tokens        blockSize - 9 bytes
// A token is a literal byte (anything but E), the pair E E (the byte E
// itself), or E c [length byte] [distance bytes], a back-reference; see
// docs/archive_format.md for the bit layout.
//
// This header is used by the archive reader and by the model loader; its
// functions keep their signatures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr size_t kLzHeaderSize = 9;
// Longest copy one back-reference can make, and the farthest it can reach.
constexpr size_t kLzMaxLength = 8195;
constexpr size_t kLzMaxDistance = size_t{1} << 24;

// The decoded size a block announces, without decoding it. -1 when the
// header cannot be trusted: fewer than 9 bytes at hand, a blockSize below 9,
// or a blockSize larger than blockLen.
int64_t LzDecodedSize(const uint8_t* block, size_t blockLen);

// Decodes the block's first blockSize bytes (blockLen is what the caller
// holds) into out. With out == nullptr only the size is returned, as
// LzDecodedSize does.
//
// Returns decodedSize, or -1 when the block is corrupt: a bad header (see
// LzDecodedSize), outCapacity below decodedSize, a token cut off by the end
// of the block, a reference before the start of the output, a repeated
// distance with no reference before it, or tokens that make more or fewer
// than decodedSize bytes. It never reads past blockSize bytes nor writes
// past min(decodedSize, outCapacity) bytes, and on failure those output
// bytes still hold something defined: what was decoded, then zeros.
int64_t LzDecode(const uint8_t* block, size_t blockLen, uint8_t* out, size_t outCapacity);

struct LzEncodeOptions {
  // The escape byte to use, 0..255; -1 picks the rarest byte of the data.
  int escape = -1;
  // How many earlier positions with the same 4-byte prefix are tried for
  // each match (more packs tighter and runs slower).
  int searchDepth = 32;
};

// Packs data into one complete LzBlock (header included) that LzDecode
// turns back into the same bytes. Empty when size exceeds what the 32-bit
// header fields can describe.
std::vector<uint8_t> LzEncode(const uint8_t* data, size_t size,
                              const LzEncodeOptions& options = {});

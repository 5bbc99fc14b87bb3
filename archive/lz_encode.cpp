// LZ block encoding, for the packer and for tests: hash chains over 4-byte
// prefixes, greedy choice of the match that saves the most bytes.

#include <algorithm>
#include <cstring>

#include "archive/lz.h"

namespace {

constexpr size_t kMinMatch = 4;
constexpr int kMaxHashBits = 18;
// Chains remember this many earlier positions at most; farther matches are
// still found through the repeated distance.
constexpr size_t kMaxWindow = size_t{1} << 22;
constexpr uint32_t kNone = 0xFFFFFFFFu;

uint32_t Hash4(const uint8_t* p, int bits) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return (v * 2654435761u) >> (32 - bits);
}

size_t MatchLength(const uint8_t* a, const uint8_t* b, size_t limit) {
  size_t n = 0;
  while (n + 8 <= limit) {
    uint64_t x, y;
    std::memcpy(&x, a + n, 8);
    std::memcpy(&y, b + n, 8);
    if (x != y) return n + static_cast<size_t>(__builtin_ctzll(x ^ y) >> 3);
    n += 8;
  }
  while (n < limit && a[n] == b[n]) n++;
  return n;
}

size_t DistanceBytes(size_t dist) { return dist <= 256 ? 1 : dist <= 65536 ? 2 : 3; }

struct Encoder {
  const uint8_t* data;
  size_t size;
  uint8_t escape;
  std::vector<uint8_t> out;

  void Literal(uint8_t b) {
    out.push_back(b);
    if (b == escape) out.push_back(escape);
  }

  // kind 3 carries no distance: it means the previous distance plus one.
  void Reference(size_t length, size_t dist, bool repeated) {
    size_t lengthField = length - kMinMatch;
    unsigned kind = repeated ? 3u : static_cast<unsigned>(DistanceBytes(dist) - 1);
    unsigned code = static_cast<unsigned>((lengthField & 31) << 3) | kind;
    if (lengthField >= 32) code |= 4;
    out.push_back(escape);
    out.push_back(static_cast<uint8_t>(code >= escape ? code + 1 : code));
    if (lengthField >= 32) out.push_back(static_cast<uint8_t>(lengthField >> 5));
    if (!repeated) {
      size_t field = dist - 1;
      for (size_t i = 0; i < DistanceBytes(dist); i++)
        out.push_back(static_cast<uint8_t>(field >> (8 * i)));
    }
  }

  // What the bytes [pos, pos + length) would cost as literals.
  size_t LiteralCost(size_t pos, size_t length) const {
    size_t cost = length;
    for (size_t i = 0; i < length; i++) cost += data[pos + i] == escape;
    return cost;
  }
};

size_t ReferenceCost(size_t length, size_t dist, bool repeated) {
  return 2 + (length - kMinMatch >= 32 ? 1 : 0) + (repeated ? 0 : DistanceBytes(dist));
}

uint8_t RarestByte(const uint8_t* data, size_t size) {
  size_t counts[256] = {};
  for (size_t i = 0; i < size; i++) counts[data[i]]++;
  return static_cast<uint8_t>(std::min_element(counts, counts + 256) - counts);
}

}  // namespace

std::vector<uint8_t> LzEncode(const uint8_t* data, size_t size, const LzEncodeOptions& options) {
  if (size > 0xFFFFFFFFu) return {};
  Encoder enc{data, size, static_cast<uint8_t>(options.escape), {}};
  if (options.escape < 0 || options.escape > 255) enc.escape = RarestByte(data, size);
  enc.out.reserve(kLzHeaderSize + size + size / 64 + 16);
  enc.out.resize(kLzHeaderSize);

  const size_t window = std::min(std::max<size_t>(size, 1), kMaxWindow);
  // A small input gets a small table: its clearing would cost more than
  // the packing.
  int hashBits = 8;
  while (hashBits < kMaxHashBits && (size_t{1} << hashBits) < size) hashBits++;
  std::vector<uint32_t> head(size_t{1} << hashBits, kNone);
  std::vector<uint32_t> chain(window, kNone);
  auto insert = [&](size_t pos) {
    if (pos + kMinMatch > size) return;
    uint32_t h = Hash4(data + pos, hashBits);
    chain[pos % window] = head[h];
    head[h] = static_cast<uint32_t>(pos);
  };
  const int depth = std::max(1, options.searchDepth);

  size_t lastDist = 0;
  size_t pos = 0;
  while (pos < size) {
    const size_t limit = std::min(size - pos, kLzMaxLength);
    size_t bestLen = 0, bestDist = 0;
    bool bestRepeated = false;
    long bestSaving = 0;
    auto consider = [&](size_t dist, bool repeated) {
      size_t len = MatchLength(data + pos, data + pos - dist, limit);
      if (len < kMinMatch) return;
      // Code 255 (length bits 31, extra byte, kind 3) has no byte to stand
      // for it: such a copy is made one shorter.
      if (repeated && len - kMinMatch >= 32 && ((len - kMinMatch) & 31) == 31) len--;
      long saving = static_cast<long>(enc.LiteralCost(pos, len)) -
                    static_cast<long>(ReferenceCost(len, dist, repeated));
      if (saving > bestSaving) {
        bestSaving = saving;
        bestLen = len;
        bestDist = dist;
        bestRepeated = repeated;
      }
    };
    if (limit >= kMinMatch) {
      if (lastDist != 0 && lastDist + 1 <= pos) consider(lastDist + 1, true);
      uint32_t cand = head[Hash4(data + pos, hashBits)];
      for (int tries = 0; tries < depth && cand != kNone && bestLen < limit; tries++) {
        size_t dist = pos - cand;
        if (dist == 0 || dist > window || dist > kLzMaxDistance) break;
        // Hash neighbours that differ in the first bytes, or that cannot
        // beat the best match so far, are passed over cheaply.
        if (!(bestRepeated && dist == bestDist) &&
            std::memcmp(data + pos, data + cand, kMinMatch) == 0 &&
            (bestLen == 0 || data[pos + bestLen] == data[cand + bestLen]))
          consider(dist, false);
        uint32_t next = chain[cand % window];
        if (next != kNone && next >= cand) break;  // the slot was reused by a later position
        cand = next;
      }
    }
    if (bestLen == 0) {
      enc.Literal(data[pos]);
      insert(pos);
      pos++;
      continue;
    }
    enc.Reference(bestLen, bestDist, bestRepeated);
    lastDist = bestDist;
    for (size_t i = 0; i < bestLen; i++) insert(pos + i);
    pos += bestLen;
  }

  if (enc.out.size() > 0xFFFFFFFFu) return {};
  uint32_t decoded = static_cast<uint32_t>(size), blockSize = static_cast<uint32_t>(enc.out.size());
  for (int i = 0; i < 4; i++) {
    enc.out[i] = static_cast<uint8_t>(decoded >> (8 * i));
    enc.out[4 + i] = static_cast<uint8_t>(blockSize >> (8 * i));
  }
  enc.out[8] = enc.escape;
  return std::move(enc.out);
}

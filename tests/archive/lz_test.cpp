#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "archive/lz.h"
#include "tests/archive/lz_reference.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A block from its header fields and tokens; blockSize counts the header.
Bytes Block(uint32_t decodedSize, uint8_t escape, const Bytes& tokens) {
  Bytes b(kLzHeaderSize);
  uint32_t blockSize = static_cast<uint32_t>(kLzHeaderSize + tokens.size());
  std::memcpy(&b[0], &decodedSize, 4);
  std::memcpy(&b[4], &blockSize, 4);
  b[8] = escape;
  b.insert(b.end(), tokens.begin(), tokens.end());
  return b;
}

Bytes Str(const char* s) { return Bytes(s, s + std::strlen(s)); }

// Decodes into a buffer of exactly the announced size; empty optional-like
// result through `ok`.
Bytes Decode(const Bytes& block, bool* ok) {
  int64_t size = LzDecode(block.data(), block.size(), nullptr, 0);
  *ok = false;
  if (size < 0) return {};
  Bytes out(static_cast<size_t>(size));
  int64_t r = LzDecode(block.data(), block.size(), out.data(), out.size());
  *ok = r == size;
  return out;
}

Bytes DecodeOk(const Bytes& block) {
  bool ok;
  Bytes out = Decode(block, &ok);
  EXPECT_TRUE(ok);
  return out;
}

// The escape's own value is skipped when a code is written as a byte.
uint8_t CodeByte(unsigned code, uint8_t escape) {
  return static_cast<uint8_t>(code >= escape ? code + 1 : code);
}

TEST(LzDecode, WorkedExample) {
  // Literals A B C, then E 0x08 0x02: length 5 from 3 back.
  EXPECT_EQ(DecodeOk(Block(8, 0x10, {0x41, 0x42, 0x43, 0x10, 0x08, 0x02})), Str("ABCABCAB"));
  // E E is the byte E itself.
  EXPECT_EQ(DecodeOk(Block(2, 0x10, {0x10, 0x10, 0x41})), (Bytes{0x10, 0x41}));
  // c = 0x19 above E is code 0x18: length field 3, length 7.
  EXPECT_EQ(DecodeOk(Block(8, 0x10, {0x5A, 0x10, 0x19, 0x00})), Bytes(8, 0x5A));
}

TEST(LzDecode, EmptyBlockAndSizeQuery) {
  Bytes empty = Block(0, 0x33, {});
  EXPECT_EQ(empty.size(), 9u);
  uint8_t sentinel = 0xCC;
  EXPECT_EQ(LzDecode(empty.data(), empty.size(), &sentinel, 0), 0);
  EXPECT_EQ(sentinel, 0xCC);
  // The size query reads only the header: a block that would fail to decode
  // still announces its size.
  Bytes shortBlock = Block(5, 0x33, {});
  EXPECT_EQ(LzDecode(shortBlock.data(), shortBlock.size(), nullptr, 0), 5);
  EXPECT_EQ(LzDecodedSize(shortBlock.data(), shortBlock.size()), 5);
}

TEST(LzDecode, EscapeAtBothEndsOfTheByteRange) {
  for (int e : {0x00, 0xFF}) {
    SCOPED_TRACE(e);
    uint8_t E = static_cast<uint8_t>(e);
    // 'Q', E E, then a reference of length 6 (field 2, kind 0) from 2 back.
    Bytes tokens = {0x51, E, E, E, CodeByte(2 << 3, E), 0x01};
    Bytes expect = {0x51, E, 0x51, E, 0x51, E, 0x51, E};
    EXPECT_EQ(DecodeOk(Block(8, E, tokens)), expect);
  }
}

TEST(LzDecode, OverlappingCopiesRepeatThePattern) {
  struct Case {
    const char* prefix;
    size_t dist, length;
  } cases[] = {{"x", 1, 10}, {"ab", 2, 9}, {"abc", 3, 20}, {"abcdefg", 7, 35}, {"abcde", 4, 33}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    Bytes expect = Str(c.prefix);
    for (size_t i = 0; i < c.length; i++) expect.push_back(expect[expect.size() - c.dist]);
    const uint8_t E = 0xEE;
    Bytes tokens = Str(c.prefix);
    tokens.insert(tokens.end(), {E, CodeByte(static_cast<unsigned>((c.length - 4) << 3), E),
                                 static_cast<uint8_t>(c.dist - 1)});
    EXPECT_EQ(DecodeOk(Block(static_cast<uint32_t>(expect.size()), E, tokens)), expect);
  }
}

TEST(LzDecode, LongestLengthWithTheExtraByte) {
  // Field 8191 = 31 | 255 << 5: code 31 << 3 | 4 (extra) | kind 0.
  const uint8_t E = 0x10;
  Bytes tokens = {0x61, 0x62, E, CodeByte(31 << 3 | 4, E), 0xFF, 0x01};
  Bytes out = DecodeOk(Block(2 + 8195, E, tokens));
  ASSERT_EQ(out.size(), 2u + kLzMaxLength);
  for (size_t i = 0; i < out.size(); i++) ASSERT_EQ(out[i], i % 2 ? 0x62 : 0x61) << i;
}

TEST(LzDecode, ThreeByteDistanceReachesSixteenMebibytesBack) {
  // Bytes 0 and 1 differ, then runs of byte 1 fill up to 2^24 bytes; a
  // kind-2 reference with field 0xFFFFFF then copies from byte 0.
  const uint8_t E = 0x00;
  Bytes tokens = {0x01, 0x02};
  size_t made = 2;
  while (made < kLzMaxDistance) {
    size_t length = std::min(kLzMaxLength, kLzMaxDistance - made);
    if (length < 4) break;
    size_t field = length - 4;
    tokens.insert(tokens.end(), {E, CodeByte(static_cast<unsigned>((field & 31) << 3 | 4), E),
                                 static_cast<uint8_t>(field >> 5), 0x00});
    made += length;
  }
  while (made < kLzMaxDistance) {
    tokens.push_back(0x02);
    made++;
  }
  tokens.insert(tokens.end(), {E, CodeByte(0 << 3 | 2, E), 0xFF, 0xFF, 0xFF});
  Bytes out = DecodeOk(Block(static_cast<uint32_t>(kLzMaxDistance + 4), E, tokens));
  ASSERT_EQ(out.size(), kLzMaxDistance + 4);
  EXPECT_EQ(Bytes(out.end() - 4, out.end()), (Bytes{0x01, 0x02, 0x02, 0x02}));
  EXPECT_EQ(out[kLzMaxDistance - 1], 0x02);
}

TEST(LzDecode, RepeatedDistanceIsThePreviousDistancePlusOne) {
  const uint8_t E = 0x7F;
  // "0123456789", then 4 from 4 back ("6789"), then kind 3 (5 back) of
  // length 4, then kind 3 again (6 back) of length 4.
  Bytes tokens = Str("0123456789");
  tokens.insert(tokens.end(), {E, CodeByte(0 << 3 | 0, E), 0x03, E, CodeByte(0 << 3 | 3, E), E,
                               CodeByte(0 << 3 | 3, E)});
  Bytes expect = Str("0123456789");
  for (size_t dist : {4, 5, 6})
    for (int i = 0; i < 4; i++) expect.push_back(expect[expect.size() - dist]);
  EXPECT_EQ(DecodeOk(Block(static_cast<uint32_t>(expect.size()), E, tokens)), expect);
}

TEST(LzDecode, TwoByteDistance) {
  // 300 literals (the escape byte among them written as E E), then field
  // 0x0102: 259 back, length 5.
  const uint8_t E = 0x7F;
  Bytes expect, tokens;
  for (int i = 0; i < 300; i++) {
    uint8_t b = static_cast<uint8_t>(i * 7 + 1);
    expect.push_back(b);
    tokens.push_back(b);
    if (b == E) tokens.push_back(E);
  }
  ASSERT_GT(tokens.size(), expect.size());
  tokens.insert(tokens.end(), {E, CodeByte(1 << 3 | 1, E), 0x02, 0x01});
  for (int i = 0; i < 5; i++) expect.push_back(expect[expect.size() - 259]);
  EXPECT_EQ(DecodeOk(Block(static_cast<uint32_t>(expect.size()), E, tokens)), expect);
}

// Tokens between 20 and 40 literals (none of them the escape 0x10).
Bytes Padded(const Bytes& middle) {
  Bytes t;
  for (int i = 0; i < 20; i++) t.push_back(static_cast<uint8_t>(0x40 + i));
  t.insert(t.end(), middle.begin(), middle.end());
  for (int i = 0; i < 40; i++) t.push_back(static_cast<uint8_t>(0x60 + i % 16));
  return t;
}

TEST(LzDecode, CorruptBlocksFailWithinTheirBuffers) {
  const uint8_t E = 0x10;
  struct Case {
    const char* name;
    Bytes block;
    size_t capacity;  // SIZE_MAX: the announced size
  } cases[] = {
      {"header cut short", Bytes{5, 0, 0, 0, 9, 0, 0, 0}, SIZE_MAX},
      {"block size below 9",
       [] {
         Bytes b = Block(0, 0x10, {});
         b[4] = 8;
         return b;
       }(),
       0},
      {"block size beyond the data",
       [] {
         Bytes b = Block(1, 0x10, {0x41});
         b[4] = 11;
         return b;
       }(),
       SIZE_MAX},
      {"output too small", Block(3, E, {1, 2, 3}), 2},
      {"escape as the last byte", Block(2, E, {0x41, E}), SIZE_MAX},
      {"extra length byte missing", Block(40, E, {0x41, E, CodeByte(4, E)}), SIZE_MAX},
      {"distance bytes missing", Block(6, E, {0x41, 0x42, E, CodeByte(1, E), 0x00}), SIZE_MAX},
      {"reference before the start", Block(5, E, {0x41, E, CodeByte(0, E), 0x01}), SIZE_MAX},
      {"repeated distance first", Block(5, E, {0x41, E, CodeByte(3, E)}), SIZE_MAX},
      {"literals past the decoded size", Block(2, E, {1, 2, 3}), SIZE_MAX},
      {"escaped escape past the decoded size", Block(1, E, {1, E, E}), SIZE_MAX},
      {"copy past the decoded size", Block(4, E, {0x41, E, CodeByte(0, E), 0x00}), SIZE_MAX},
      {"tokens end before the decoded size", Block(10, E, {0x41, E, CodeByte(0, E), 0x00}),
       SIZE_MAX},
      {"distance far beyond the output",
       Block(9, E, {1, 2, 3, 4, 5, E, CodeByte(2, E), 0xFF, 0xFF, 0xFF}), SIZE_MAX},
      // The same faults amid long runs of literals, where the decoder takes
      // its fast path.
      {"long: repeated distance first", Block(200, E, Padded({E, CodeByte(3, E)})), SIZE_MAX},
      {"long: reference before the start", Block(200, E, Padded({E, CodeByte(0, E), 0x30})),
       SIZE_MAX},
      {"long: copy past the decoded size",
       Block(100, E, Padded({E, CodeByte(31 << 3 | 4, E), 0xFF, 0x00})), SIZE_MAX},
      {"long: literals past the decoded size", Block(50, E, Padded({})), SIZE_MAX},
      // Less output room than the fast path's slack, with a long literal run
      // still ahead in the input.
      {"long: a literal run far past the decoded size", Block(40, E, Bytes(200, 0x41)), SIZE_MAX},
      {"long: tokens end before the decoded size", Block(500, E, Padded({E, CodeByte(8, E), 0x00})),
       SIZE_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uint32_t announced = 0;
    if (c.block.size() >= 4) std::memcpy(&announced, c.block.data(), 4);
    size_t capacity = c.capacity == SIZE_MAX ? announced : c.capacity;
    // The block sits alone in a heap buffer of its exact size, so the
    // sanitizer sees any read past it; the output has a guard band.
    Bytes block = c.block;
    Bytes out(capacity + 16, 0xCC);
    EXPECT_EQ(LzDecode(block.data(), block.size(), out.data(), capacity), -1);
    size_t defined = std::min<size_t>(announced, capacity);
    if (LzDecodedSize(block.data(), block.size()) < 0) defined = 0;
    for (size_t i = 0; i < defined; i++)
      EXPECT_NE(out[i], 0xCC) << "byte " << i << " left undefined";
    for (size_t i = defined; i < out.size(); i++)
      EXPECT_EQ(out[i], 0xCC) << "byte " << i << " written";
  }
}

// --- the encoder -----------------------------------------------------------------

// What kinds of token a block holds, read independently of the decoder.
struct TokenCensus {
  size_t literals = 0, escapedEscapes = 0, kinds[4] = {}, extraLength = 0;
};
TokenCensus Census(const Bytes& block) {
  TokenCensus t;
  const uint8_t E = block[8];
  for (size_t i = kLzHeaderSize; i < block.size();) {
    if (block[i] != E) {
      t.literals++;
      i++;
      continue;
    }
    uint8_t c = block[i + 1];
    if (c == E) {
      t.escapedEscapes++;
      i += 2;
      continue;
    }
    unsigned code = c > E ? c - 1u : c;
    i += 2;
    if (code & 4) {
      t.extraLength++;
      i++;
    }
    t.kinds[code & 3]++;
    if ((code & 3) != 3) i += (code & 3) + 1;
  }
  return t;
}

Bytes RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 gen(seed);
  Bytes b(n);
  for (auto& x : b) x = static_cast<uint8_t>(gen());
  return b;
}

Bytes Text(size_t n) {
  static const char* words[] = {"battle ", "unit ",     "fort ", "status\\",
                                "0001,",   "infantry ", "\r\n",  "move "};
  std::mt19937 gen(7);
  Bytes b;
  while (b.size() < n) {
    const char* w = words[gen() % 8];
    b.insert(b.end(), w, w + std::strlen(w));
  }
  b.resize(n);
  return b;
}

// Two copies of a random run with one byte inserted in the middle of the
// second: the second half matches one byte farther back than the first.
Bytes WithInsertion(size_t n, size_t gap) {
  Bytes run = RandomBytes(n, 99);
  Bytes b = run;
  b.insert(b.end(), gap, 0x20);
  b.insert(b.end(), run.begin(), run.begin() + static_cast<long>(n / 2));
  b.push_back(0x5A);
  b.insert(b.end(), run.begin() + static_cast<long>(n / 2), run.end());
  return b;
}

// Random token streams, valid and then damaged, of every length from a few
// tokens (the careful loop alone) to thousands (the fast loop, then the
// careful one for the last tokens), with short and overlapping distances,
// every distance kind and long lengths: the decoder must give what a
// byte-by-byte decoder gives, and never write past the announced size.
TEST(LzDecode, AgreesWithAByteByByteDecoderOnRandomTokenStreams) {
  std::mt19937 gen(77);
  auto pick = [&](size_t n) { return static_cast<size_t>(gen() % n); };
  constexpr size_t kGuard = 64;
  size_t failures = 0, runs = 0;
  for (int round = 0; round < 2000; round++) {
    const uint8_t E = static_cast<uint8_t>(round % 7 == 0 ? 0 : round % 7 == 1 ? 0xFF : gen());
    const size_t tokens = 1 + pick(round % 3 == 0 ? 8 : 600);
    Bytes stream, plain;
    size_t lastDist = 0;
    for (size_t t = 0; t < tokens; t++) {
      const size_t what = pick(10);
      if (plain.size() < 1 || what < 3) {
        // A run of literals, the escape among them now and then.
        for (size_t n = 1 + pick(what == 0 ? 40 : 4); n > 0; n--) {
          const uint8_t b = pick(12) == 0 ? E : static_cast<uint8_t>(gen());
          plain.push_back(b);
          stream.push_back(b);
          if (b == E) stream.push_back(E);
        }
        continue;
      }
      const size_t length = pick(8) == 0 ? 4 + pick(400) : 4 + pick(32);
      size_t dist =
          pick(3) == 0 ? 1 + pick(std::min<size_t>(plain.size(), 20)) : 1 + pick(plain.size());
      unsigned kind = dist <= 256 ? 0 : dist <= 65536 ? 1 : 2;
      if (lastDist && lastDist + 1 <= plain.size() && pick(6) == 0) {
        kind = 3;
        dist = lastDist + 1;
      } else if (kind < 2 && pick(5) == 0) {
        kind++;  // a wider field than needed is still valid
      }
      const size_t field = length - 4;
      const bool extra = field >= 32;
      stream.push_back(E);
      stream.push_back(
          CodeByte(static_cast<unsigned>((field & 31) << 3 | (extra ? 4 : 0) | kind), E));
      if (extra) stream.push_back(static_cast<uint8_t>(field >> 5));
      if (kind != 3)
        for (unsigned i = 0; i <= kind; i++)
          stream.push_back(static_cast<uint8_t>((dist - 1) >> (8 * i)));
      lastDist = dist;
      for (size_t i = 0; i < length; i++) plain.push_back(plain[plain.size() - dist]);
    }
    Bytes block = Block(static_cast<uint32_t>(plain.size()), E, stream);
    for (int damage = 0; damage < 4; damage++) {
      SCOPED_TRACE(testing::Message() << "round " << round << ", damage " << damage);
      Bytes b = block;
      if (damage == 1)
        b[kLzHeaderSize + pick(b.size() - kLzHeaderSize)] ^= static_cast<uint8_t>(1 + pick(255));
      if (damage == 2) b.resize(kLzHeaderSize + pick(b.size() - kLzHeaderSize));
      if (damage == 2) {
        const uint32_t size = static_cast<uint32_t>(b.size());
        std::memcpy(&b[4], &size, 4);
      }
      if (damage == 3) {
        const uint32_t announced = static_cast<uint32_t>(plain.size() + (pick(2) ? 1 : 0) -
                                                         (pick(2) && !plain.empty() ? 1 : 0));
        std::memcpy(&b[0], &announced, 4);
      }
      uint32_t announced;
      std::memcpy(&announced, &b[0], 4);
      // Never a null output (that asks for the size only), even when empty.
      Bytes out(announced + kGuard, 0xA5), expect(announced + 1);
      const int64_t r = LzDecode(b.data(), b.size(), out.data(), announced);
      const int64_t want = LzDecodeReference(b.data(), b.size(), expect.data(), announced);
      expect.resize(announced);
      ASSERT_EQ(r, want);
      for (size_t i = 0; i < kGuard; i++)
        ASSERT_EQ(out[announced + i], 0xA5) << "written past the output";
      out.resize(announced);
      if (r >= 0) {
        ASSERT_EQ(out, expect);
        if (damage == 0) {
          ASSERT_EQ(out, plain);
        }
      } else {
        failures++;
      }
      runs++;
    }
  }
  EXPECT_GT(failures, runs / 8) << "the damage must reach the checks";
}

TEST(LzEncode, RoundTripsEveryKindOfData) {
  Bytes everyByte;
  for (int r = 0; r < 64; r++)
    for (int v = 0; v < 256; v++) everyByte.push_back(static_cast<uint8_t>(v));
  struct Case {
    const char* name;
    Bytes data;
    int escape;
  } cases[] = {
      {"empty", {}, -1},
      {"one byte", {0x42}, -1},
      {"three bytes", {1, 2, 3}, -1},
      {"zeros", Bytes(300000, 0), -1},
      {"random", RandomBytes(70000, 1), -1},
      {"text", Text(200000), -1},
      {"every byte value", everyByte, -1},
      {"escape 0x00 in zeros", Bytes(5000, 0), 0x00},
      {"escape 0xFF over every byte", everyByte, 0xFF},
      {"far repeat",
       [] {
         Bytes r = RandomBytes(100000, 5);
         Bytes b = r;
         b.insert(b.end(), r.begin(), r.end());
         return b;
       }(),
       -1},
      {"insertion", WithInsertion(4000, 100), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LzEncodeOptions opt;
    opt.escape = c.escape;
    Bytes block = LzEncode(c.data.data(), c.data.size(), opt);
    ASSERT_GE(block.size(), kLzHeaderSize);
    if (c.escape >= 0) {
      EXPECT_EQ(block[8], c.escape);
    }
    uint32_t blockSize;
    std::memcpy(&blockSize, &block[4], 4);
    EXPECT_EQ(blockSize, block.size());
    EXPECT_EQ(DecodeOk(block), c.data);
  }
}

TEST(LzEncode, PacksRepetitionAndBarelyGrowsNoise) {
  Bytes zeros(1 << 20, 0);
  EXPECT_LT(LzEncode(zeros.data(), zeros.size()).size(), zeros.size() / 500);
  Bytes text = Text(1 << 18);
  EXPECT_LT(LzEncode(text.data(), text.size()).size(), text.size() / 3);
  Bytes noise = RandomBytes(1 << 18, 3);
  EXPECT_LT(LzEncode(noise.data(), noise.size()).size(),
            noise.size() + noise.size() / 200 + kLzHeaderSize);
}

TEST(LzEncode, WritesEveryTokenKind) {
  // Short and medium repeats, a run needing the extra length byte, a repeat
  // beyond 64 KiB, an insertion (repeated distance) and every byte value.
  Bytes data = Text(3000);
  Bytes far = RandomBytes(70000, 11);
  data.insert(data.end(), far.begin(), far.end());
  data.insert(data.end(), 5000, 0x41);
  Bytes ins = WithInsertion(600, 300);
  data.insert(data.end(), ins.begin(), ins.end());
  data.insert(data.end(), far.begin(), far.begin() + 1000);
  for (int v = 0; v < 256; v++) data.push_back(static_cast<uint8_t>(v));
  Bytes block = LzEncode(data.data(), data.size());
  TokenCensus t = Census(block);
  EXPECT_GT(t.literals, 0u);
  EXPECT_GT(t.escapedEscapes, 0u);
  EXPECT_GT(t.kinds[0], 0u) << "one-byte distance";
  EXPECT_GT(t.kinds[1], 0u) << "two-byte distance";
  EXPECT_GT(t.kinds[2], 0u) << "three-byte distance";
  EXPECT_GT(t.kinds[3], 0u) << "repeated distance";
  EXPECT_GT(t.extraLength, 0u);
  EXPECT_EQ(DecodeOk(block), data);
}

}  // namespace

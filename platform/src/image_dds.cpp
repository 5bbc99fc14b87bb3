// DDS files: the reader takes the first level of a 2D texture, uncompressed
// (by channel masks) or block-compressed DXT1, DXT2/3 and DXT4/5; the writer
// makes uncompressed, DXT1 and DXT5 files for the sample data and tests.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/image_write.h"
#include "platform/src/image_codec.h"

namespace {

// Pixel-format flag bits that the reader tests; the writer sets kFourCc, or kRgb with
// kAlphaPixels.
enum : uint32_t {
  kAlphaPixels = 0x1,
  kAlphaOnly = 0x2,
  kFourCc = 0x4,
  kRgb = 0x40,
  kLuminance = 0x20000,
};

// The first character goes in the low byte, so the value equals Le32 of the four bytes in file
// order. For example, FourCc('D', 'D', 'S', ' ') matches a file that starts "DDS ".
constexpr uint32_t FourCc(char a, char b, char c, char d) {
  return static_cast<uint32_t>(static_cast<uint8_t>(a)) |
         (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8) |
         (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24);
}

// Widens 5-6-5 to 8 bits by repeating the top bits, so 31 and 63 both become 255 and 0 stays 0.
uint32_t From565(unsigned v) {
  unsigned r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
  return Argb(255, (r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2));
}

// Takes a weighted average of each channel, rounded down, and the result is always opaque.
// Mix(white, black, 2, 1) gives 170 per channel.
uint32_t Mix(uint32_t a, uint32_t b, unsigned wa, unsigned wb) {
  unsigned div = wa + wb;
  auto ch = [&](int s) { return (((a >> s) & 255) * wa + ((b >> s) & 255) * wb) / div; };
  return Argb(255, ch(16), ch(8), ch(0));
}

// The four colours of a block's end points; threeColour allows the DXT1 mode
// with transparent black.
void ColourPalette(unsigned c0, unsigned c1, bool threeColour, uint32_t pal[4]) {
  pal[0] = From565(c0);
  pal[1] = From565(c1);
  // With c0 > c1, or for any block outside DXT1, the palette is four opaque colours at thirds.
  // Otherwise it is three colours (the midpoint as the third) plus transparent black.
  if (c0 > c1 || !threeColour) {
    pal[2] = Mix(pal[0], pal[1], 2, 1);
    pal[3] = Mix(pal[0], pal[1], 1, 2);
  } else {
    pal[2] = Mix(pal[0], pal[1], 1, 1);
    pal[3] = 0;  // transparent black
  }
}

// The 16 colours of a colour block.
void ColourBlock(const uint8_t* p, bool threeColour, uint32_t out[16]) {
  uint32_t pal[4];
  ColourPalette(Le16(p), Le16(p + 2), threeColour, pal);
  // Each pixel takes two bits, pixel 0 in the lowest; pixels run row by row across the 4 x 4
  // block.
  uint32_t bits = Le32(p + 4);
  for (int i = 0; i < 16; i++) out[i] = pal[(bits >> (2 * i)) & 3];
}

// Sets each pixel's alpha from 4 bits, low nibble first; multiplying by 17 maps 15 to 255.
void AlphaExplicit(const uint8_t* p, uint32_t px[16]) {
  for (int i = 0; i < 16; i++) {
    unsigned a = (p[i / 2] >> ((i & 1) * 4)) & 15;
    px[i] = (px[i] & 0xFFFFFF) | (static_cast<uint32_t>(a * 17) << 24);
  }
}

// Builds eight alpha levels. With a0 > a1 there are six steps between them: a0 200 and a1 60 give
// pal[2] = (6*200+60)/7 = 180. Otherwise there are four steps, then 0 and 255.
void AlphaInterpolated(const uint8_t* p, uint32_t px[16]) {
  unsigned a0 = p[0], a1 = p[1];
  unsigned pal[8] = {a0, a1};
  if (a0 > a1) {
    for (int i = 1; i < 7; i++) pal[i + 1] = ((7 - i) * a0 + i * a1) / 7;
  } else {
    for (int i = 1; i < 5; i++) pal[i + 1] = ((5 - i) * a0 + i * a1) / 5;
    pal[6] = 0;
    pal[7] = 255;
  }
  uint64_t bits = 0;
  // The six index bytes form 48 bits holding a 3-bit level per pixel, pixel 0 in the lowest bits.
  for (int i = 0; i < 6; i++) bits |= static_cast<uint64_t>(p[2 + i]) << (8 * i);
  for (int i = 0; i < 16; i++) {
    px[i] = (px[i] & 0xFFFFFF) | (static_cast<uint32_t>(pal[(bits >> (3 * i)) & 7]) << 24);
  }
}

bool DecodeBlocks(const uint8_t* data, size_t avail, int w, int h, int kind, DecodedImage* out) {
  // DXT1 blocks are 8 bytes. DXT3 and DXT5 blocks are 16: 8 bytes of alpha, then a colour block
  // that is always read in four-colour mode.
  const size_t blockBytes = kind == 1 ? 8 : 16;
  // Partial blocks count in full, so w 5 gives bw 2; their pixels past the picture are dropped
  // below.
  const size_t bw = (static_cast<size_t>(w) + 3) / 4, bh = (static_cast<size_t>(h) + 3) / 4;
  if (bw * bh * blockBytes > avail) return false;
  ImageOutStart(out, w, h);
  for (size_t by = 0; by < bh; by++) {
    for (size_t bx = 0; bx < bw; bx++) {
      const uint8_t* b = data + (by * bw + bx) * blockBytes;
      uint32_t px[16];
      if (kind == 1) {
        ColourBlock(b, true, px);
      } else {
        ColourBlock(b + 8, false, px);
        if (kind == 3) AlphaExplicit(b, px);
        else AlphaInterpolated(b, px);
      }
      for (int i = 0; i < 16; i++) {
        size_t x = bx * 4 + (i & 3), y = by * 4 + (i >> 2);
        if (x < static_cast<size_t>(w) && y < static_cast<size_t>(h)) out->argb[y * w + x] = px[i];
      }
    }
  }
  // hasAlpha is set for every block kind, even DXT1 data with no transparent pixel.
  out->hasAlpha = true;
  return true;
}

}  // namespace

bool DecodeDds(const uint8_t* d, size_t size, DecodedImage* out) {
  // The file needs the magic, a 124-byte header and a 32-byte pixel format record, which fill the
  // first 128 bytes.
  if (size < 128 || Le32(d) != FourCc('D', 'D', 'S', ' ') || Le32(d + 4) != 124 ||
      Le32(d + 76) != 32)
    return false;
  // Height comes before width in the header.
  const uint32_t h32 = Le32(d + 12), w32 = Le32(d + 16);
  if (!ImageSizeAllowed(w32, h32)) return false;
  const int w = static_cast<int>(w32), h = static_cast<int>(h32);
  const uint32_t pfFlags = Le32(d + 80), fourCc = Le32(d + 84), bitCount = Le32(d + 88);
  size_t dataAt = 128;
  int blockKind = 0;  // 1 DXT1, 3 DXT3, 5 DXT5
  uint32_t masks[4] = {Le32(d + 92), Le32(d + 96), Le32(d + 100), Le32(d + 104)};
  uint32_t bits = bitCount;
  uint32_t flags = pfFlags;
  if (pfFlags & kFourCc) {
    if (fourCc == FourCc('D', 'X', 'T', '1')) blockKind = 1;
    else if (fourCc == FourCc('D', 'X', 'T', '2') || fourCc == FourCc('D', 'X', 'T', '3'))
      blockKind = 3;
    else if (fourCc == FourCc('D', 'X', 'T', '4') || fourCc == FourCc('D', 'X', 'T', '5'))
      blockKind = 5;
    else if (fourCc == FourCc('D', 'X', '1', '0')) {
      // The DX10 form adds 20 bytes after the header, and its format code at offset 128 chooses
      // the decoding. Codes not listed fail.
      if (size < 148) return false;
      dataAt = 148;
      switch (Le32(d + 128)) {
        case 71:
        case 72: blockKind = 1; break;
        case 74:
        case 75: blockKind = 3; break;
        case 77:
        case 78: blockKind = 5; break;
        case 28:
        case 29:  // R8G8B8A8
          // These codes lay bytes out as R, G, B, A, so red takes the lowest byte.
          bits = 32, flags = kRgb | kAlphaPixels;
          masks[0] = 0xFF, masks[1] = 0xFF00, masks[2] = 0xFF0000, masks[3] = 0xFF000000u;
          break;
        case 87:  // B8G8R8A8
        case 88:  // B8G8R8X8
          // 87 keeps the fourth byte as alpha; 88 drops it, so pixels come out opaque.
          bits = 32, flags = kRgb | (Le32(d + 128) == 87 ? uint32_t{kAlphaPixels} : 0u);
          masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF, masks[3] = 0xFF000000u;
          break;
        default: return false;
      }
    } else {
      return false;
    }
  }
  // Only the first level is decoded, starting right after the headers; any data after it is
  // ignored.
  if (blockKind) return DecodeBlocks(d + dataAt, size - dataAt, w, h, blockKind, out);

  // Uncompressed data needs RGB, luminance or alpha-only flags and a whole number of bytes per
  // pixel.
  if (!(flags & (kRgb | kLuminance | kAlphaOnly)) ||
      (bits != 8 && bits != 16 && bits != 24 && bits != 32))
    return false;
  const size_t bytes = bits / 8;
  // Rows are read as packed at w times the pixel bytes, with no row padding.
  const size_t pitch = static_cast<size_t>(w) * bytes;
  // dataAt never exceeds size because of the 128 and 148-byte checks, so the subtraction cannot
  // wrap.
  if (pitch * static_cast<size_t>(h) > size - dataAt) return false;
  Channel r = ChannelOf(masks[0]), g = ChannelOf(masks[1]), b = ChannelOf(masks[2]);
  // The alpha mask counts only when the flags say alpha is present; otherwise pixels are opaque.
  Channel a = ChannelOf((flags & (kAlphaPixels | kAlphaOnly)) ? masks[3] : 0);
  ImageOutStart(out, w, h);
  for (int y = 0; y < h; y++) {
    const uint8_t* row = d + dataAt + static_cast<size_t>(y) * pitch;
    for (int x = 0; x < w; x++) {
      const uint8_t* p = row + static_cast<size_t>(x) * bytes;
      uint32_t v = 0;
      // Each pixel is assembled little-endian from 1 to 4 bytes before masking.
      for (size_t k = 0; k < bytes; k++) v |= static_cast<uint32_t>(p[k]) << (8 * k);
      unsigned av = a.mask ? ChannelValue(a, v) : 255;
      uint32_t c;
      // Alpha-only data becomes white with that alpha. Luminance data becomes grey taken from the
      // red mask.
      if (flags & kAlphaOnly && !(flags & (kRgb | kLuminance))) c = Argb(av, 255, 255, 255);
      else if (flags & kLuminance)
        c = Argb(av, ChannelValue(r, v), ChannelValue(r, v), ChannelValue(r, v));
      else c = Argb(av, ChannelValue(r, v), ChannelValue(g, v), ChannelValue(b, v));
      out->argb[static_cast<size_t>(y) * w + x] = c;
    }
  }
  out->hasAlpha = a.mask != 0;
  return true;
}

// --- writer ----------------------------------------------------------------------

namespace {

// Keeps the top 5, 6 and 5 bits of red, green and blue, so 0xFFFFFF becomes 0xFFFF.
unsigned To565(uint32_t c) {
  return ((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F);
}

// Squared RGB distance with alpha ignored.
int Distance(uint32_t a, uint32_t b) {
  int d = 0;
  for (int s = 0; s < 24; s += 8) {
    int k = static_cast<int>((a >> s) & 255) - static_cast<int>((b >> s) & 255);
    d += k * k;
  }
  return d;
}

void Put32(std::vector<uint8_t>& f, uint32_t v) {
  for (int s = 0; s < 32; s += 8) f.push_back(static_cast<uint8_t>(v >> s));
}

// A colour block whose end points are the two pixels farthest apart.
void EncodeColour(const uint32_t px[16], bool allowTransparent, std::vector<uint8_t>& f) {
  // The end points come from a search over every pair. When allowTransparent is set, pixels with
  // alpha below 128 are left out and mark the block as transparent.
  bool transparent = false, any = false;
  uint32_t lo = 0, hi = 0;
  int far = -1;
  for (int i = 0; i < 16; i++) {
    if (allowTransparent && (px[i] >> 24) < 128) {
      transparent = true;
      continue;
    }
    // lo and hi start at the first kept pixel, so a block with only one opaque pixel still gets
    // end points. far starts at -1, so even a pair of equal pixels replaces them.
    if (!any) lo = hi = px[i], any = true;
    for (int k = i + 1; k < 16; k++) {
      if (allowTransparent && (px[k] >> 24) < 128) continue;
      int d = Distance(px[i], px[k]);
      if (d > far) far = d, hi = px[i], lo = px[k];
    }
  }
  unsigned c0 = To565(hi), c1 = To565(lo);
  // Four colours want c0 > c1; three and transparent want c0 <= c1.
  if (transparent ? c0 > c1 : c0 < c1) std::swap(c0, c1);
  // Equal end points in four-colour mode would read back as three-colour. c1 becomes 0 and c0 at
  // least 1, so c0 > c1: an all-black block writes c0 1 and c1 0.
  if (!transparent && c0 == c1) c1 = 0, c0 = c0 ? c0 : 1;
  uint32_t pal[4];
  // Without transparency c0 > c1 holds here, so this palette matches both the DXT1 reader and the
  // four-colour decode used for DXT5.
  ColourPalette(c0, c1, true, pal);  // as a reader will make it
  uint32_t bits = 0;
  for (int i = 0; i < 16; i++) {
    int best = 0, bestD = 1 << 30;
    for (int k = 0; k < 4; k++) {
      bool isClear = transparent && k == 3;
      // A transparent pixel may take only index 3, and an opaque one never does.
      if (isClear != (transparent && (px[i] >> 24) < 128)) continue;
      int d = Distance(px[i], pal[k]);
      if (d < bestD) bestD = d, best = k;
    }
    bits |= static_cast<uint32_t>(best) << (2 * i);
  }
  Put32(f, c0 | (c1 << 16));
  Put32(f, bits);
}

void EncodeAlpha(const uint32_t px[16], std::vector<uint8_t>& f) {
  // a0 is the largest alpha and a1 the smallest, so a0 >= a1. Equal values are pulled apart to
  // force the eight-level mode: all 255 gives 255 and 254, and all 0 gives 1 and 0.
  unsigned a0 = 0, a1 = 255;
  for (int i = 0; i < 16; i++) a0 = std::max(a0, px[i] >> 24), a1 = std::min(a1, px[i] >> 24);
  if (a0 == a1) a1 = a0 > 0 ? a0 - 1 : 0, a0 = a0 > 0 ? a0 : 1;
  // Eight levels from a0 down to a1, as a reader interpolates them.
  unsigned levels[8] = {a0, a1};
  for (int i = 1; i < 7; i++) levels[i + 1] = ((7 - i) * a0 + i * a1) / 7;
  uint64_t bits = 0;
  for (int i = 0; i < 16; i++) {
    int a = static_cast<int>(px[i] >> 24), best = 0, bestD = 1 << 30;
    for (int k = 0; k < 8; k++) {
      // Each pixel takes the nearest level; on ties the lower index wins.
      int d = std::abs(a - static_cast<int>(levels[k]));
      if (d < bestD) bestD = d, best = k;
    }
    bits |= static_cast<uint64_t>(best) << (3 * i);
  }
  f.push_back(static_cast<uint8_t>(a0));
  f.push_back(static_cast<uint8_t>(a1));
  for (int i = 0; i < 6; i++) f.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

}  // namespace

bool DdsWriteFile(const char* hostPath, int w, int h, const uint32_t* argb, const char* fourCc) {
  if (!hostPath || !argb || !ImageSizeAllowed(w, h)) return false;
  // A null fourCc writes 32-bit uncompressed data; only "DXT1" and "DXT5" are accepted besides
  // that.
  const bool dxt1 = fourCc && std::strcmp(fourCc, "DXT1") == 0,
             dxt5 = fourCc && std::strcmp(fourCc, "DXT5") == 0;
  if (fourCc && !dxt1 && !dxt5) return false;
  std::vector<uint8_t> f = {'D', 'D', 'S', ' '};
  Put32(f, 124);
  Put32(f, 0x1 | 0x2 | 0x4 | 0x1000 | (fourCc ? 0x80000 : 0x8));
  Put32(f, static_cast<uint32_t>(h));
  Put32(f, static_cast<uint32_t>(w));
  const uint32_t blocks = static_cast<uint32_t>((w + 3) / 4) * static_cast<uint32_t>((h + 3) / 4);
  // For block formats this field gets the whole data size (8 or 16 bytes per block); otherwise it
  // gets the row length in bytes.
  Put32(f, fourCc ? blocks * (dxt1 ? 8 : 16) : static_cast<uint32_t>(w) * 4);
  Put32(f, 0);
  Put32(f, 1);
  for (int i = 0; i < 11; i++) Put32(f, 0);
  // The pixel format record size; the reader requires 32 at offset 76.
  Put32(f, 32);
  if (fourCc) {
    Put32(f, kFourCc);
    Put32(f, FourCc(fourCc[0], fourCc[1], fourCc[2], fourCc[3]));
    for (int i = 0; i < 5; i++) Put32(f, 0);
  } else {
    Put32(f, kRgb | kAlphaPixels);
    Put32(f, 0);
    Put32(f, 32);
    // These masks match the 0xAARRGGBB layout, so each argb value can be written as is, landing as
    // B, G, R, A.
    Put32(f, 0xFF0000);
    Put32(f, 0xFF00);
    Put32(f, 0xFF);
    Put32(f, 0xFF000000u);
  }
  Put32(f, 0x1000);
  for (int i = 0; i < 4; i++) Put32(f, 0);
  if (!fourCc) {
    for (size_t i = 0; i < static_cast<size_t>(w) * h; i++) Put32(f, argb[i]);
  } else {
    for (int by = 0; by < h; by += 4) {
      for (int bx = 0; bx < w; bx += 4) {
        uint32_t px[16];
        for (int i = 0; i < 16; i++) {
          // Edge blocks repeat the last column and row: with w 5, the block at bx 4 fills all four
          // columns from column 4.
          int x = std::min(bx + (i & 3), w - 1),
              y = std::min(by + (i >> 2), h - 1);  // edges repeat
          px[i] = argb[static_cast<size_t>(y) * w + x];
        }
        // A DXT5 block is 8 bytes of alpha, then the colour block. Only DXT1 colour blocks use the
        // transparent mode.
        if (dxt5) EncodeAlpha(px, f);
        EncodeColour(px, dxt1, f);
      }
    }
  }
  // The whole file is built before the host file is opened; success needs both a full write and a
  // clean close.
  FILE* out = std::fopen(hostPath, "wb");
  if (!out) return false;
  bool ok = std::fwrite(f.data(), 1, f.size(), out) == f.size();
  return std::fclose(out) == 0 && ok;
}

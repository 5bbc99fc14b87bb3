// BMP files: the reader (every header size from the old 12-byte one to V5,
// palettes, bit fields, RLE) and the writer of the sample data.

#include <cstdio>
#include <map>
#include <vector>

#include "platform/image_write.h"
#include "platform/src/image_codec.h"

namespace {

// The header as the decoders use it. h is made positive and topDown set when the file stores a
// negative height. r, g, b and a are read only for 16 and 32-bit pixels. palette holds at most 256
// opaque entries.
struct BmpInfo {
  int64_t w = 0, h = 0;
  bool topDown = false;
  int bpp = 0;
  uint32_t compression = 0;
  Channel r, g, b, a;
  std::vector<uint32_t> palette;
};

// Writes one decoded pixel at (x, y) of the file's row order.
inline void Put(DecodedImage* out, const BmpInfo& bi, int64_t x, int64_t y, uint32_t argb) {
  // Coordinates outside the picture are dropped, so RLE runs or deltas past an edge never write
  // outside argb.
  if (x < 0 || y < 0 || x >= bi.w || y >= bi.h) return;
  // Unless topDown is set, file row 0 is the bottom: with h 4, file row 0 lands in output row 3.
  int64_t row = bi.topDown ? y : bi.h - 1 - y;
  out->argb[static_cast<size_t>(row * bi.w + x)] = argb;
}

// An index past the end of the palette reads as opaque black instead of failing the decode.
uint32_t PaletteAt(const BmpInfo& bi, unsigned index) {
  return index < bi.palette.size() ? bi.palette[index] : 0xFF000000u;
}

bool DecodeRle(const uint8_t* p, const uint8_t* end, const BmpInfo& bi, DecodedImage* out) {
  // Compression 2 packs two 4-bit indices per byte, high nibble first; compression 1 takes one
  // byte per index.
  const bool four = bi.compression == 2;
  int64_t x = 0, y = 0;
  while (p + 2 <= end) {
    unsigned n = p[0], v = p[1];
    p += 2;
    if (n > 0) {  // a run of n pixels
      for (unsigned i = 0; i < n; i++) {
        // In a 4-bit run the two nibbles of v alternate, so n 5 with v 0x12 gives indices 1, 2, 1,
        // 2, 1.
        unsigned idx = four ? ((i & 1) ? (v & 15) : (v >> 4)) : v;
        Put(out, bi, x++, y, PaletteAt(bi, idx));
      }
      continue;
    }
    if (v == 0) {  // end of line
      x = 0;
      y++;
    } else if (v == 1) {  // end of picture
      return true;
    } else if (v == 2) {  // move right and up
      // A delta needs two more bytes; a delta cut off by the end of the data fails the decode.
      if (p + 2 > end) return false;
      x += p[0];
      y += p[1];
      p += 2;
    } else {  // v literal pixels, padded to 16 bits
      // A literal of v pixels takes (v+1)/2 bytes at 4 bits and v bytes at 8 bits, padded to an
      // even count. For example, v 3 at 8 bits reads 3 bytes and skips 4.
      size_t bytes = four ? (v + 1) / 2 : v;
      size_t padded = (bytes + 1) & ~size_t{1};
      if (static_cast<size_t>(end - p) < bytes) return false;
      for (unsigned i = 0; i < v; i++) {
        unsigned idx = four ? ((i & 1) ? (p[i / 2] & 15) : (p[i / 2] >> 4)) : p[i];
        Put(out, bi, x++, y, PaletteAt(bi, idx));
      }
      // The padding is skipped only as far as the data goes, so a missing final pad byte never
      // moves p past end.
      p += static_cast<size_t>(end - p) < padded ? static_cast<size_t>(end - p) : padded;
    }
    // Once y passes the last row the picture counts as whole, and any later data is ignored.
    if (y >= bi.h) return true;
  }
  // The data ended without an end-of-picture code: whole only if every row came.
  return y >= bi.h;
}

// stride is the row length padded to 4 bytes. The caller has checked that all h rows fit in the
// data.
void DecodeRows(const uint8_t* data, size_t stride, const BmpInfo& bi, DecodedImage* out) {
  for (int64_t y = 0; y < bi.h; y++) {
    const uint8_t* row = data + static_cast<size_t>(y) * stride;
    for (int64_t x = 0; x < bi.w; x++) {
      uint32_t c;
      switch (bi.bpp) {
        // 1-bit pixels take the most significant bit first.
        case 1: c = PaletteAt(bi, (row[x >> 3] >> (7 - (x & 7))) & 1); break;
        case 4: c = PaletteAt(bi, (x & 1) ? (row[x >> 1] & 15) : (row[x >> 1] >> 4)); break;
        case 8: c = PaletteAt(bi, row[x]); break;
        case 24: c = Argb(255, row[x * 3 + 2], row[x * 3 + 1], row[x * 3]); break;
        // 16 and 32-bit pixels go through the channel masks; with no alpha mask a pixel is opaque.
        default: {
          uint32_t px = bi.bpp == 16 ? Le16(row + x * 2) : Le32(row + x * 4);
          unsigned a = bi.a.mask ? ChannelValue(bi.a, px) : 255;
          c = Argb(a, ChannelValue(bi.r, px), ChannelValue(bi.g, px), ChannelValue(bi.b, px));
        }
      }
      Put(out, bi, x, y, c);
    }
  }
}

}  // namespace

bool DecodeBmp(const uint8_t* d, size_t size, DecodedImage* out) {
  // 26 bytes cover the 14-byte file header plus the 12-byte core header.
  if (size < 26 || d[0] != 'B' || d[1] != 'M') return false;
  const uint64_t offBits = Le32(d + 10);
  const uint64_t hdr = Le32(d + 14);
  // The info header must lie inside the file. The sum is taken in 64 bits, so a huge header size
  // cannot wrap.
  if (hdr < 12 || 14 + hdr > size) return false;
  BmpInfo bi;
  bool core = hdr < 16;
  if (core) {
    // Only a core header of exactly 12 bytes is accepted; its width and height are 16-bit.
    if (hdr != 12) return false;
    bi.w = Le16(d + 18);
    bi.h = Le16(d + 20);
    bi.bpp = Le16(d + 24);
  } else {
    bi.w = static_cast<int32_t>(Le32(d + 18));
    bi.h = static_cast<int32_t>(Le32(d + 22));
    bi.bpp = Le16(d + 28);
    // The compression field is read only when the header reaches it; a shorter header means
    // uncompressed.
    if (hdr >= 20) bi.compression = Le32(d + 30);
  }
  if (bi.h < 0) {
    bi.topDown = true;
    bi.h = -bi.h;
  }
  // A zero height, a zero or negative width, or a size over the decoders' limits is rejected here,
  // before any allocation.
  if (!ImageSizeAllowed(bi.w, bi.h)) return false;
  // The colour count sits at offset 46, which only headers of 36 bytes or more contain.
  uint32_t clrUsed = hdr >= 36 ? Le32(d + 46) : 0;

  // Bit fields: inside a V2+ header, or just after a 40-byte one.
  uint64_t tableAt = 14 + hdr;
  uint32_t masks[4] = {0, 0, 0, 0};
  if (bi.compression == 3 || bi.compression == 6) {
    int count = bi.compression == 6 ? 4 : 3;
    // A header of 52 bytes or more carries the masks itself at offset 54. Each mask is read only
    // while it lies inside the header: 52 bytes give red, green and blue, and 56 also give alpha.
    if (hdr >= 52) {
      for (uint64_t i = 0; i < 4 && 54 + 4 * i + 4 <= 14 + hdr; i++)
        masks[i] = Le32(d + 54 + 4 * i);
    } else {
      // With a shorter header, 3 masks (4 for compression 6) follow it, and the palette then
      // starts after them.
      if (tableAt + 4 * count > size) return false;
      for (int i = 0; i < count; i++) masks[i] = Le32(d + tableAt + 4 * i);
      tableAt += 4 * count;
    }
    // Plain bit fields take alpha only from a header of 56 bytes or more.
    if (bi.compression == 3 && hdr < 56) masks[3] = 0;
  }

  switch (bi.compression) {
    // Uncompressed pixels accept only these depths. 16-bit gets fixed 5-5-5 masks with no alpha.
    // 32-bit gets 8-8-8 with the top byte as alpha, which ImageAlphaSettle later judges.
    case 0:
      if (bi.bpp != 1 && bi.bpp != 4 && bi.bpp != 8 && bi.bpp != 16 && bi.bpp != 24 && bi.bpp != 32)
        return false;
      if (bi.bpp == 16) {
        masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F, masks[3] = 0;
      } else if (bi.bpp == 32) {
        masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF, masks[3] = 0xFF000000u;
      }
      break;
    // Compression 1 is RLE with 8-bit indices and 2 is RLE with 4-bit indices; each must match its
    // depth.
    case 1:
      if (bi.bpp != 8) return false;
      break;
    case 2:
      if (bi.bpp != 4) return false;
      break;
    case 3:
    case 6:
      if (bi.bpp != 16 && bi.bpp != 32) return false;
      break;
    default: return false;  // JPEG or PNG inside a BMP, and the unknown
  }
  bi.r = ChannelOf(masks[0]);
  bi.g = ChannelOf(masks[1]);
  bi.b = ChannelOf(masks[2]);
  bi.a = ChannelOf(masks[3]);

  if (bi.bpp <= 8) {
    // A colour count of 0 means the full 2^bpp entries, and counts above 256 are capped at 256.
    uint64_t entries = clrUsed ? clrUsed : (1u << bi.bpp);
    if (entries > 256) entries = 256;
    // Core palettes use 3-byte B, G, R entries; the others use 4 bytes with the fourth ignored.
    size_t entrySize = core ? 3 : 4;
    // A palette cut short by the pixel data or the file keeps what is there.
    uint64_t limit = offBits > tableAt && offBits <= size ? offBits : size;
    for (uint64_t i = 0; i < entries && tableAt + (i + 1) * entrySize <= limit; i++) {
      const uint8_t* e = d + tableAt + i * entrySize;
      bi.palette.push_back(Argb(255, e[2], e[1], e[0]));
    }
  }

  // The pixel data must start after the headers and inside the file.
  if (offBits < 14 + hdr || offBits >= size) return false;
  const uint8_t* pixels = d + offBits;
  const uint8_t* end = d + size;
  if (bi.compression == 1 || bi.compression == 2) {
    // Two bytes run at most 255 pixels, four bytes skip at most 255 rows:
    // far more pixels than that is a damaged header.
    if (static_cast<uint64_t>(bi.w) * bi.h >
        static_cast<uint64_t>(end - pixels) * 64 * bi.w + (1u << 20))
      return false;
    ImageOutStart(out, static_cast<int>(bi.w), static_cast<int>(bi.h));
    // Pixels the RLE stream never writes, such as those skipped by a delta or an early end of
    // line, keep palette entry 0.
    uint32_t first = PaletteAt(bi, 0);
    for (uint32_t& px : out->argb) px = first;
    if (!DecodeRle(pixels, end, bi, out)) return false;
  } else {
    // rowBytes is what the last row actually uses, so that row need not carry its padding. For
    // example, w 3 at 24 bits gives rowBytes 9 and stride 12.
    uint64_t rowBytes = (static_cast<uint64_t>(bi.w) * bi.bpp + 7) / 8;
    uint64_t stride = (static_cast<uint64_t>(bi.w) * bi.bpp + 31) / 32 * 4;
    if (stride * static_cast<uint64_t>(bi.h - 1) + rowBytes > static_cast<uint64_t>(end - pixels))
      return false;
    ImageOutStart(out, static_cast<int>(bi.w), static_cast<int>(bi.h));
    DecodeRows(pixels, static_cast<size_t>(stride), bi, out);
  }

  // Most writers leave the fourth byte of 32-bit pixels at 0.
  if (bi.a.mask) ImageAlphaSettle(out);
  return true;
}

// --- writer ----------------------------------------------------------------------

namespace {

// Little-endian writers that append to the file buffer.
void Put16(std::vector<uint8_t>& v, unsigned x) {
  v.push_back(static_cast<uint8_t>(x));
  v.push_back(static_cast<uint8_t>(x >> 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
  Put16(v, x & 0xFFFF);
  Put16(v, x >> 16);
}

}  // namespace

bool BmpWriteFile(const char* hostPath, int w, int h, const uint32_t* argb, int bits) {
  // Only 8, 24 and 32-bit output is made. The whole file is built in memory, so a rejected call
  // leaves no file.
  if (!hostPath || !argb || !ImageSizeAllowed(w, h) || (bits != 8 && bits != 24 && bits != 32))
    return false;
  std::vector<uint32_t> palette;
  std::map<uint32_t, uint8_t> indexOf;
  // The palette holds the distinct RGB values in order of first appearance, with alpha ignored; a
  // 257th distinct colour fails the write.
  if (bits == 8) {
    for (size_t i = 0; i < static_cast<size_t>(w) * h; i++) {
      uint32_t c = argb[i] & 0xFFFFFF;
      if (indexOf.count(c)) continue;
      if (palette.size() == 256) return false;
      indexOf[c] = static_cast<uint8_t>(palette.size());
      palette.push_back(c);
    }
  }
  // Rows are padded to 4 bytes: w 5 at 24 bits gives (120+31)/32*4 = 16, which is 15 bytes of
  // pixels plus 1 of padding.
  const uint32_t stride = (static_cast<uint32_t>(w) * bits + 31) / 32 * 4;
  // The pixel data starts after the 14-byte file header, the 40-byte info header and 4 bytes per
  // palette entry.
  const uint32_t offBits = 14 + 40 + static_cast<uint32_t>(palette.size()) * 4;
  const uint32_t imageBytes = stride * static_cast<uint32_t>(h);
  std::vector<uint8_t> f;
  f.reserve(offBits + imageBytes);
  f.push_back('B');
  f.push_back('M');
  Put32(f, offBits + imageBytes);
  Put32(f, 0);
  Put32(f, offBits);
  Put32(f, 40);
  Put32(f, static_cast<uint32_t>(w));
  Put32(f, static_cast<uint32_t>(h));  // bottom-up
  Put16(f, 1);
  Put16(f, static_cast<unsigned>(bits));
  Put32(f, 0);  // no compression
  Put32(f, imageBytes);
  Put32(f, 2835);  // 72 dpi
  Put32(f, 2835);
  Put32(f, static_cast<uint32_t>(palette.size()));
  Put32(f, 0);
  // Each 0x00RRGGBB palette value, written little-endian, lands as B, G, R, 0.
  for (uint32_t c : palette) Put32(f, c);  // B, G, R, 0
  // The height is written positive, so rows go bottom-up: the last row of argb is written first.
  for (int y = h - 1; y >= 0; y--) {
    size_t rowStart = f.size();
    const uint32_t* row = argb + static_cast<size_t>(y) * w;
    for (int x = 0; x < w; x++) {
      uint32_t c = row[x];
      if (bits == 8) {
        f.push_back(indexOf[c & 0xFFFFFF]);
      } else {
        f.push_back(static_cast<uint8_t>(c));
        f.push_back(static_cast<uint8_t>(c >> 8));
        f.push_back(static_cast<uint8_t>(c >> 16));
        // Only 32-bit output keeps alpha, as the fourth byte of each pixel.
        if (bits == 32) f.push_back(static_cast<uint8_t>(c >> 24));
      }
    }
    while (f.size() - rowStart < stride) f.push_back(0);
  }
  FILE* out = std::fopen(hostPath, "wb");
  if (!out) return false;
  bool ok = std::fwrite(f.data(), 1, f.size(), out) == f.size();
  // Success needs both a complete write and a clean close.
  return std::fclose(out) == 0 && ok;
}

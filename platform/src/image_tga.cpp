// TGA files: the reader takes true colour, grey and colour-mapped pictures,
// raw or run-length coded, from any corner; the writer makes 32-bit ones.

#include <cstdio>
#include <vector>

#include "platform/image_write.h"
#include "platform/src/image_codec.h"

namespace {

// A pixel of `bits` from p (bits 8 is grey here; colour maps are looked up
// before this).
uint32_t TgaPixel(const uint8_t* p, int bits) {
  // 15- and 16-bit pixels are little-endian 5-5-5 with the top bit as alpha; each channel is
  // stretched by 255 / 31, so 31 gives 255 and 16 gives 131. Any other width reads 4 bytes as B,
  // G, R, A.
  switch (bits) {
    case 8: return Argb(255, p[0], p[0], p[0]);
    case 15:
    case 16: {
      unsigned v = Le16(p);
      unsigned r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
      return Argb((v & 0x8000) ? 255 : 0, r * 255 / 31, g * 255 / 31, b * 255 / 31);
    }
    case 24: return Argb(255, p[2], p[1], p[0]);
    default: return Argb(p[3], p[2], p[1], p[0]);
  }
}

}  // namespace

// Reads the 18-byte header, skips the id field, loads any colour map, then decodes raw or
// run-coded pixels; false on an unsupported header or on data that runs short.
bool DecodeTga(const uint8_t* d, size_t size, DecodedImage* out) {
  if (size < 18) return false;
  const unsigned idLen = d[0], mapType = d[1], type = d[2];
  const unsigned mapFirst = Le16(d + 3), mapLen = Le16(d + 5), mapBits = d[7];
  const int w = Le16(d + 12), h = Le16(d + 14);
  const unsigned depth = d[16], desc = d[17];
  // Types 9 to 11 are the run-coded forms of 1 to 3, so type 10 gives kind 2; any other type fails
  // the kind check below.
  const bool rle = type >= 9;
  const unsigned kind = rle ? type - 8 : type;  // 1 mapped, 2 true colour, 3 grey
  if (mapType > 1 || (kind != 1 && kind != 2 && kind != 3) || (desc & 0xC0) != 0) return false;
  if (!ImageSizeAllowed(w, h)) return false;
  if (kind == 1 && (mapType != 1 || (depth != 8 && depth != 16))) return false;
  if (kind == 2 && depth != 15 && depth != 16 && depth != 24 && depth != 32) return false;
  if (kind == 3 && depth != 8) return false;

  size_t pos = 18 + idLen;
  std::vector<uint32_t> map;
  if (mapType == 1) {
    if (mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32) return false;
    size_t entry = (mapBits + 7) / 8;
    // Example: 256 entries of 24 bits take 3 bytes each, so 768 bytes must follow the id field.
    if (pos + entry * mapLen > size) return false;
    for (unsigned i = 0; i < mapLen; i++)
      map.push_back(TgaPixel(d + pos + entry * i, static_cast<int>(mapBits)));
    pos += entry * mapLen;
  }
  const int colourBits = kind == 1 ? static_cast<int>(mapBits) : static_cast<int>(depth);
  const size_t bytes = (depth + 7) / 8;
  auto decodeOne = [&](const uint8_t* p) -> uint32_t {
    if (kind != 1) return TgaPixel(p, static_cast<int>(depth));
    unsigned index = bytes == 1 ? p[0] : Le16(p);
    index -= mapFirst;  // wraps to a large value below the first entry
    // Any index that misses the map gives opaque black instead of failing the decode.
    return index < map.size() ? map[index] : 0xFF000000u;
  };

  const size_t total = static_cast<size_t>(w) * h;
  // Raw data must all be there; a run packet covers at most 128 pixels.
  if (!rle && pos + total * bytes > size) return false;
  // Each packet needs at least a header byte and covers at most 128 pixels, so 10 bytes left can
  // cover 1280 pixels at most; larger images fail before output is started.
  if (rle && (pos >= size || total > (size - pos) * 128)) return false;
  ImageOutStart(out, w, h);
  // Without bit 5 the first stored row is the bottom one; bit 4 makes each row run right to left.
  const bool topDown = (desc & 0x20) != 0, rightToLeft = (desc & 0x10) != 0;
  auto store = [&](size_t i, uint32_t c) {
    // i counts pixels in file order: with w 4 and h 3, stored bottom-up, i 0 lands at x 0, y 2.
    size_t y = i / w, x = i % w;
    if (!topDown) y = h - 1 - y;
    if (rightToLeft) x = w - 1 - x;
    out->argb[y * w + x] = c;
  };
  if (!rle) {
    for (size_t i = 0; i < total; i++) store(i, decodeOne(d + pos + i * bytes));
  } else {
    size_t i = 0;
    while (i < total) {
      if (pos >= size) return false;
      unsigned head = d[pos++];
      size_t count = (head & 127) + 1;
      // A packet running past the last pixel is cut short; the rest of its count is ignored.
      if (count > total - i) count = total - i;
      if (head & 128) {
        if (pos + bytes > size) return false;
        uint32_t c = decodeOne(d + pos);
        pos += bytes;
        for (size_t k = 0; k < count; k++) store(i++, c);
      } else {
        if (pos + count * bytes > size) return false;
        for (size_t k = 0; k < count; k++, pos += bytes) store(i++, decodeOne(d + pos));
      }
    }
  }

  if (colourBits == 32 || colourBits == 16) {
    ImageAlphaSettle(out);  // writers often leave the alpha bits at 0
  } else if (colourBits == 15) {
    // 15-bit colour has no alpha, so every pixel is made opaque whatever its top bit held.
    for (uint32_t& px : out->argb) px |= 0xFF000000u;
  }
  return true;
}

// --- writer ----------------------------------------------------------------------

bool TgaWriteFile(const char* hostPath, int w, int h, const uint32_t* argb, bool rle) {
  // The header keeps width and height in 16 bits, hence the 0xFFFF limit.
  if (!hostPath || !argb || !ImageSizeAllowed(w, h) || w > 0xFFFF || h > 0xFFFF) return false;
  // Type 10 run-coded or 2 raw true colour, no id or colour map, 32 bits per pixel, and descriptor
  // 8: eight alpha bits with a bottom-left origin.
  std::vector<uint8_t> f = {0,
                            0,
                            static_cast<uint8_t>(rle ? 10 : 2),
                            0,
                            0,
                            0,
                            0,
                            0,
                            0,
                            0,
                            0,
                            0,
                            static_cast<uint8_t>(w),
                            static_cast<uint8_t>(w >> 8),
                            static_cast<uint8_t>(h),
                            static_cast<uint8_t>(h >> 8),
                            32,
                            8};
  auto pixel = [&f](uint32_t c) {
    for (int s = 0; s < 32; s += 8) f.push_back(static_cast<uint8_t>(c >> s));  // B, G, R, A
  };
  // Rows go out bottom first to match the bottom-left origin in the header.
  for (int y = h - 1; y >= 0; y--) {
    const uint32_t* row = argb + static_cast<size_t>(y) * w;
    for (int x = 0; x < w;) {
      int n = 1;
      if (rle) {
        while (x + n < w && n < 128 && row[x + n] == row[x]) n++;
        // A lone pixel gets raw header 0 and a run of 5 gets 0x84, so unequal neighbours each cost
        // a header byte.
        f.push_back(static_cast<uint8_t>((n > 1 ? 0x80 : 0) | (n - 1)));
      }
      pixel(row[x]);
      x += n;
    }
  }
  FILE* out = std::fopen(hostPath, "wb");
  if (!out) return false;
  bool ok = std::fwrite(f.data(), 1, f.size(), out) == f.size();
  // A failed close also fails the write, since buffered bytes may only be flushed there.
  return std::fclose(out) == 0 && ok;
}

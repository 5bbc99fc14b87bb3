/*
 * Builds test pictures byte by byte: FixturePixels makes a deterministic opaque ARGB pattern, and
 * BuildBmp, BuildTga and BuildDdsBlocks lay out BMP, TGA and DDS file images in memory from a
 * layout description. All multi-byte fields go through the little-endian Put helpers. BuildBmp and
 * BuildTga read pixels or palette indices row-major, top row first, and reorder rows to the file's
 * own order themselves. BuildDdsBlocks writes only the header and appends the caller's compressed
 * blocks unchanged.
 */
#include "tests/platform/image_fixtures.h"

#include <cstring>

namespace {

void Put8(std::string& s, unsigned v) { s.push_back(static_cast<char>(v & 255)); }
void Put16(std::string& s, unsigned v) {
  Put8(s, v);
  Put8(s, v >> 8);
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

}  // namespace

// Red follows x, green y and blue x*y, so swapped axes or channels show up; pixel (0, 0) is
// 0xFF0F0764.
std::vector<uint32_t> FixturePixels(int w, int h) {
  std::vector<uint32_t> px;
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      px.push_back(0xFF000000u | static_cast<uint32_t>((x * 40 + 15) & 255) << 16 |
                   static_cast<uint32_t>((y * 50 + 7) & 255) << 8 |
                   static_cast<uint32_t>((x * y * 13 + 100) & 255));
    }
  }
  return px;
}

std::string BuildBmp(const BmpLayout& s) {
  std::string body;
  const int rowBits = s.w * s.bits;
  // Rows are padded to a multiple of 32 bits: 11 pixels at 4 bits are 44 bits, rounded up to 64,
  // an 8-byte stride.
  const size_t stride = static_cast<size_t>(rowBits + 31) / 32 * 4;
  for (int i = 0; i < s.h; i++) {
    int y = s.topDown ? i : s.h - 1 - i;  // file order
    if (s.rle8) {
      for (int x = 0; x < s.w; x++) {
        Put8(body, 1);
        Put8(body, s.indices[static_cast<size_t>(y) * s.w + x]);
      }
      Put8(body, 0);
      // Every pixel goes out as a run of length one; the escape 0 0 ends a row and 0 1 ends the
      // picture after the last row.
      Put8(body, i == s.h - 1 ? 1 : 0);  // end of picture after the last row
      continue;
    }
    std::string row;
    if (s.bits <= 8) {
      std::vector<uint8_t> bytes(stride, 0);
      for (int x = 0; x < s.w; x++) {
        unsigned idx = s.indices[static_cast<size_t>(y) * s.w + x];
        int bit = x * s.bits;
        // Packs from the most significant bit down: at 4 bits pixel 0 goes in the high nibble
        // (shift 4) and pixel 1 in the low one (shift 0).
        bytes[bit / 8] |= static_cast<uint8_t>(idx << (8 - s.bits - bit % 8));
      }
      row.assign(bytes.begin(), bytes.end());
    } else {
      for (int x = 0; x < s.w; x++) {
        uint32_t c = s.pixels[static_cast<size_t>(y) * s.w + x];
        if (s.bits == 16) {
          // 5-5-5 takes the top five bits of red, green and blue; the top bit stays 0.
          Put16(row, ((c >> 19) & 31) << 10 | ((c >> 11) & 31) << 5 | ((c >> 3) & 31));
        } else {
          Put8(row, c);
          Put8(row, c >> 8);
          Put8(row, c >> 16);
          if (s.bits == 32) Put8(row, c >> 24);
        }
      }
      row.resize(stride, '\0');
    }
    body += row;
  }
  std::string f = "BM";
  // Pixel data starts after the 14-byte file header, the 40-byte info header and four bytes per
  // palette entry.
  const uint32_t off = 14 + 40 + static_cast<uint32_t>(s.palette.size()) * 4;
  Put32(f, off + static_cast<uint32_t>(body.size()));
  Put32(f, 0);
  Put32(f, off);
  Put32(f, 40);
  Put32(f, static_cast<uint32_t>(s.w));
  // A negative height marks rows stored top row first.
  Put32(f, static_cast<uint32_t>(s.topDown ? -s.h : s.h));
  Put16(f, 1);
  Put16(f, static_cast<unsigned>(s.bits));
  // Compression 1 is 8-bit RLE; 0 means rows are stored as they are.
  Put32(f, s.rle8 ? 1 : 0);
  Put32(f, static_cast<uint32_t>(body.size()));
  Put32(f, 0);
  Put32(f, 0);
  Put32(f, static_cast<uint32_t>(s.palette.size()));
  Put32(f, 0);
  // Palette entries are stored as blue, green, red with a zero fourth byte, so any alpha in the
  // palette is dropped.
  for (uint32_t c : s.palette) Put32(f, c & 0xFFFFFF);
  return f + body;
}

std::string BuildTga(const TgaLayout& s) {
  std::string f;
  Put8(f, 0);               // no id
  Put8(f, 0);               // no colour map
  // Image type 10 is run-length true colour and 2 uncompressed true colour.
  Put8(f, s.rle ? 10 : 2);  // true colour
  for (int i = 0; i < 5; i++) Put8(f, 0);
  Put16(f, 0);
  Put16(f, 0);
  Put16(f, static_cast<unsigned>(s.w));
  Put16(f, static_cast<unsigned>(s.h));
  Put8(f, static_cast<unsigned>(s.bits));
  // The descriptor gives 8 alpha bits for 32-bit pixels, and bit 0x20 puts the first row at the
  // top.
  Put8(f, (s.bits == 32 ? 8 : 0) | (s.topDown ? 0x20 : 0));
  auto pixel = [&](uint32_t c) {
    Put8(f, c);
    Put8(f, c >> 8);
    Put8(f, c >> 16);
    if (s.bits == 32) Put8(f, c >> 24);
  };
  for (int i = 0; i < s.h; i++) {
    int y = s.topDown ? i : s.h - 1 - i;
    const uint32_t* row = &s.pixels[static_cast<size_t>(y) * s.w];
    if (!s.rle) {
      for (int x = 0; x < s.w; x++) pixel(row[x]);
      continue;
    }
    // Runs of equal pixels as run packets, the rest as raw packets of one.
    for (int x = 0; x < s.w;) {
      int n = 1;
      while (x + n < s.w && n < 128 && row[x + n] == row[x]) n++;
      if (n > 1) {
        // A run packet sets the top bit and stores the count minus one, followed by one pixel.
        Put8(f, 0x80 | (n - 1));
        pixel(row[x]);
      } else {
        // Header 0 is a raw packet of one pixel.
        Put8(f, 0);
        pixel(row[x]);
      }
      x += n;
    }
  }
  return f;
}

namespace {

std::string DdsHeader(int w, int h, uint32_t pfFlags, const char* fourCc, uint32_t bits,
                      const uint32_t masks[4]) {
  // After the magic, the 124-byte header sets the caps, height, width and pixel-format flags;
  // height comes before width, there is one mip level, and pitch and depth stay 0.
  std::string f = "DDS ";
  Put32(f, 124);
  Put32(f, 0x1 | 0x2 | 0x4 | 0x1000);
  Put32(f, static_cast<uint32_t>(h));
  Put32(f, static_cast<uint32_t>(w));
  Put32(f, 0);
  Put32(f, 0);
  Put32(f, 1);
  for (int i = 0; i < 11; i++) Put32(f, 0);
  Put32(f, 32);
  Put32(f, pfFlags);
  uint32_t cc = 0;
  // Copies exactly four bytes, so any fourCc given must have at least four characters; null leaves
  // the field zero.
  if (fourCc) std::memcpy(&cc, fourCc, 4);
  Put32(f, cc);
  Put32(f, bits);
  for (int i = 0; i < 4; i++) Put32(f, masks[i]);
  Put32(f, 0x1000);
  for (int i = 0; i < 4; i++) Put32(f, 0);
  return f;
}

}  // namespace

// Flag 0x4 marks the format as named by fourCc, with no bit count or masks; blocks must already
// hold every 4 x 4 block of the picture, rounded up, as the decoder expects.
std::string BuildDdsBlocks(int w, int h, const char* fourCc, const std::string& blocks) {
  const uint32_t masks[4] = {0, 0, 0, 0};
  return DdsHeader(w, h, 0x4, fourCc, 0, masks) + blocks;
}

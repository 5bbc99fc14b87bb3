// Picture files decoded into 32-bit ARGB pixels, without making an image
// handle: for code that works on the pixels first (model textures) and for
// the decoder tests.
//
// BMP (1, 4, 8, 16, 24, 32 bits, RLE4/RLE8, bottom-up and top-down), PNG,
// JPEG, TGA (true colour, grey, colour-mapped, RLE) and DDS (uncompressed,
// DXT1/3/5). The format is found from the file's first bytes. Damaged or
// truncated data gives false, never a read outside the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct DecodedImage {
  int w = 0, h = 0;
  std::vector<uint32_t> argb;  // w x h, top row first
  bool hasAlpha = false;       // the file carries transparency (alpha channel, tRNS, DXT alpha)
};

// Decodes a whole picture file held in memory.
bool ImageDecodeMemory(const void* data, size_t size, DecodedImage* out);
// Reads a data file through the file layer (so files inside archives too)
// and decodes it.
bool ImageDecodeFile(const char* path, DecodedImage* out);

// The largest picture the decoders accept, per side and in pixels.
constexpr int kImageMaxSide = 16384;
constexpr int64_t kImageMaxPixels = int64_t{1} << 25;

// Picture files built byte by byte for the decoder tests: the layouts the
// platform's own writers do not make (BMP of 1, 4 and 16 bits, top-down and
// RLE; TGA; DDS).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A small picture with a different colour in every pixel (opaque).
std::vector<uint32_t> FixturePixels(int w, int h);

struct BmpLayout {
  int w = 0, h = 0;
  int bits = 24;  // 1, 4, 8, 16 (5-5-5), 24, 32
  bool topDown = false;
  bool rle8 = false;              // bits 8 only: each row as runs
  std::vector<uint32_t> palette;  // bits <= 8
  std::vector<uint32_t> pixels;   // ARGB, top row first (bits > 8)
  std::vector<uint8_t> indices;   // top row first (bits <= 8)
};
std::string BuildBmp(const BmpLayout& layout);

struct TgaLayout {
  int w = 0, h = 0;
  int bits = 24;  // 24 or 32
  bool rle = false;
  bool topDown = false;
  std::vector<uint32_t> pixels;  // ARGB, top row first
};
std::string BuildTga(const TgaLayout& layout);

// A block-compressed DDS ("DXT1", "DXT3", "DXT5") from raw blocks.
std::string BuildDdsBlocks(int w, int h, const char* fourCc, const std::string& blocks);

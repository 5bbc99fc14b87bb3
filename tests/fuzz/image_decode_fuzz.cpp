// Any bytes as a picture file. Nothing may read out of bounds, and a picture
// that decodes has exactly its pixels.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/image_decode.h"
#include "platform/image_write.h"
#include "platform/script_driver.h"
#include "tests/platform/image_fixtures.h"

// A refused input passes; a decoded one must hold exactly w * h ARGB values, so a 12 by 10 picture
// gives 120.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DecodedImage img;
  if (ImageDecodeMemory(data, size, &img) && img.argb.size() != static_cast<size_t>(img.w) * img.h)
    std::abort();
  return 0;
}

namespace {

// A file the platform's writers made, read back as bytes.
std::string Written(bool (*write)(const char*, const std::vector<uint32_t>&)) {
  // mkstemp fills in the name and creates the file; the descriptor is closed at once, since the
  // writers open the path by name.
  char path[] = "/tmp/image-seed-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return std::string();
  close(fd);
  std::string bytes;
  // If the writer fails, the seed is an empty string; the scratch file is removed either way.
  if (write(path, FixturePixels(12, 10))) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    bytes = s.str();
  }
  unlink(path);
  return bytes;
}

}  // namespace

// Small good files of every kind and layout the decoders take.
extern "C" void FuzzSeeds(std::vector<std::string>* seeds) {
  seeds->push_back(Written([](const char* p, const std::vector<uint32_t>& px) {
    return PngWriteFile(p, 12, 10, px.data());
  }));
  seeds->push_back(Written([](const char* p, const std::vector<uint32_t>& px) {
    return JpegWriteFile(p, 12, 10, px.data(), 80);
  }));
  seeds->push_back(Written([](const char* p, const std::vector<uint32_t>& px) {
    return BmpWriteFile(p, 12, 10, px.data(), 32);
  }));
  seeds->push_back(Written([](const char* p, const std::vector<uint32_t>&) {
    // Only the first three indices are given, and the rest are zero, so most pixels take palette
    // entry 0.
    const uint8_t idx[12 * 10] = {1, 2, 3};
    const uint32_t pal[4] = {0x00000000, 0x80FF0000, 0xFF00FF00, 0xFF0000FF};
    return PngWritePaletteFile(p, 12, 10, idx, pal, 4);
  }));
  BmpLayout rle;
  rle.w = 5, rle.h = 3, rle.bits = 8, rle.rle8 = true, rle.palette = {0xFF000000, 0xFFFFFFFF};
  rle.indices = {0, 1, 0, 1, 1, 0, 0, 1, 1, 1, 0, 0, 0, 1, 0};
  seeds->push_back(BuildBmp(rle));
  BmpLayout four = rle;
  // The same pixels and palette, stored as 4-bit uncompressed rows from top to bottom instead of
  // as 8-bit RLE.
  four.bits = 4, four.rle8 = false, four.topDown = true;
  seeds->push_back(BuildBmp(four));
  seeds->push_back(BuildTga({6, 4, 32, true, false, FixturePixels(6, 4)}));
  seeds->push_back(Written([](const char* p, const std::vector<uint32_t>& px) {
    return DdsWriteFile(p, 12, 10, px.data(), nullptr);
  }));
  seeds->push_back(Written([](const char* p, const std::vector<uint32_t>& px) {
    return DdsWriteFile(p, 12, 10, px.data(), "DXT1");
  }));
  seeds->push_back(Written([](const char* p, const std::vector<uint32_t>& px) {
    return TgaWriteFile(p, 12, 10, px.data(), false);
  }));
  // At 8 by 4 pixels, DXT5 needs two 4 by 4 blocks of 16 bytes each, which is the 32 bytes given.
  seeds->push_back(BuildDdsBlocks(8, 4, "DXT5", std::string(32, '\x5A')));
}

// The sample game folder's backgrounds of the save and load screen: a dark
// blue gradient crossed by faint diagonal bands, quiet enough that the slot
// list reads over it.

#include <cstdint>
#include <cstdio>
#include <vector>

#include "data/gen/gamedata_gen.h"
#include "platform/image_write.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

uint32_t Argb(int r, int g, int b) {
  return 0xFF000000u | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b);
}

void SampleScreenPictures(GenContext& ctx) {
  std::vector<uint32_t> px(static_cast<size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; y++) {
    for (int x = 0; x < kWidth; x++) {
      const bool band = ((x + y) / 40) % 4 == 0;
      const int lift = band ? 12 : 0;
      px[static_cast<size_t>(y) * kWidth + x] = Argb(16 + lift, 24 + y / 12 + lift, 48 + y / 6 + lift);
    }
  }
  const char rel[] = "intermission/back1/saveload.bmp";
  if (!BmpWriteFile(GenOutPath(ctx, rel).c_str(), kWidth, kHeight, px.data(), 24)) {
    std::fprintf(stderr, "gamedata-gen: cannot write %s\n", rel);
    ctx.failures++;
  }
}

GenRegister gRegister("sample screen pictures", SampleScreenPictures);

}  // namespace

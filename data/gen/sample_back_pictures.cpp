// The sample game folder's full-screen pictures under back\: the logo, the
// title, the end screen and the mission title card, each a plain colour
// with a soft band and a big label; and back\black.bmp, all black, which the
// progress loop fades in from.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "data/gen/gamedata_gen.h"
#include "platform/image_write.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// A 5 x 7 pixel face for labels: each row's five bits, the highest on the left.
struct Glyph {
  char c;
  uint8_t rows[7];
};

const Glyph kGlyphs[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}}, {' ', {0, 0, 0, 0, 0, 0, 0}},
};

const Glyph* GlyphOf(char c) {
  for (const Glyph& g : kGlyphs) {
    if (g.c == c) return &g;
  }
  return nullptr;
}

struct Picture {
  int w, h;
  std::vector<uint32_t> argb;

  Picture(int width, int height, uint32_t colour)
      : w(width), h(height), argb(static_cast<size_t>(width) * height, colour) {}

  void Box(int x, int y, int bw, int bh, uint32_t colour) {
    for (int j = y < 0 ? 0 : y; j < y + bh && j < h; j++) {
      for (int i = x < 0 ? 0 : x; i < x + bw && i < w; i++) argb[static_cast<size_t>(j) * w + i] = colour;
    }
  }

  // The label centred on (cx, cy), each glyph pixel a scale x scale square,
  // with a dark shadow so it reads on any colour.
  void Label(const std::string& text, int cx, int cy, int scale, uint32_t colour) {
    int width = static_cast<int>(text.size()) * 6 * scale - scale;
    int x0 = cx - width / 2, y0 = cy - 7 * scale / 2;
    for (int pass = 0; pass < 2; pass++) {
      int off = pass == 0 ? scale / 2 : 0;
      uint32_t c = pass == 0 ? 0xFF000000u : colour;
      for (size_t k = 0; k < text.size(); k++) {
        const Glyph* g = GlyphOf(text[k]);
        if (!g) continue;
        for (int row = 0; row < 7; row++) {
          for (int col = 0; col < 5; col++) {
            if (g->rows[row] & (0x10 >> col)) {
              Box(x0 + static_cast<int>(k) * 6 * scale + col * scale + off, y0 + row * scale + off, scale, scale, c);
            }
          }
        }
      }
    }
  }
};

void Write(GenContext& ctx, const std::string& rel, const Picture& p) {
  if (!BmpWriteFile(GenOutPath(ctx, rel).c_str(), p.w, p.h, p.argb.data(), 24)) {
    std::fprintf(stderr, "gamedata-gen: cannot write %s\n", rel.c_str());
    ctx.failures++;
  }
}

// A full-screen picture: the colour, a lighter band across the middle and
// the label on it, a smaller line inside the band under it (the title's
// press-key prompt sits lower, at y 450, and must stay clear).
Picture Screen(uint32_t colour, uint32_t band, const std::string& label, const std::string& below) {
  Picture p(kWidth, kHeight, colour);
  p.Box(0, 200, kWidth, 180, band);
  p.Label(label, kWidth / 2, kHeight / 2 - 20, 12, 0xFFFFFFFFu);
  p.Label(below, kWidth / 2, 355, 4, 0xFFE0E0E0u);
  return p;
}

void SampleBackPictures(GenContext& ctx) {
  Write(ctx, "back/logo.bmp", Screen(0xFF203040u, 0xFF304860u, "LOGO", "SAMPLE DATA"));
  Write(ctx, "back/title.bmp", Screen(0xFF102848u, 0xFF1C4070u, "TITLE", "SOUTETSU ENBU"));
  Write(ctx, "back/trial_end.bmp", Screen(0xFF401818u, 0xFF602828u, "THE END", "TRIAL VERSION"));
  Write(ctx, "back/mission01.bmp", Screen(0xFF283820u, 0xFF405830u, "MISSION 01", "MIST CROSSING"));
  Write(ctx, "back/mission02.bmp", Screen(0xFF203020u, 0xFF304830u, "MISSION 02", "IRON FOREST"));
  Write(ctx, "back/mission03.bmp", Screen(0xFF303840u, 0xFF505860u, "MISSION 03", "GREY PASS"));
  Write(ctx, "back/black.bmp", Picture(kWidth, kHeight, 0xFF000000u));
}

GenRegister gRegister("sample back pictures", SampleBackPictures);

}  // namespace

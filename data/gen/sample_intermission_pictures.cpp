// The sample game folder's intermission pictures: the sub-screens'
// backgrounds (intermission/back1/), the nine main-screen backgrounds
// (intermission/back2/0000-0008), the ten picture buttons of the main
// screen in a normal and a lit look with the selection mark
// (intermission/btn/), and the pictures of the reference texts.

#include <cmath>
#include <cstdio>
#include <string>

#include "data/gen/battle_canvas.h"

namespace {

using bgen::Argb;
using bgen::Blend;
using bgen::Canvas;

constexpr int kWidth = 800, kHeight = 600;
constexpr int kButtonW = 56, kButtonH = 180;

// A quiet full-screen picture: a vertical gradient between two colours,
// crossed by faint diagonal bands, with a label low on the right.
Canvas Backdrop(uint32_t top, uint32_t bottom, int bandPitch, const std::string& label) {
  Canvas c(kWidth, kHeight);
  for (int y = 0; y < kHeight; y++) {
    const uint32_t row = Blend(top, bottom, y / (kHeight - 1.0));
    for (int x = 0; x < kWidth; x++) {
      const bool band = ((x + 2 * y) / bandPitch) % 5 == 0;
      c.Set(x, y, band ? Blend(row, 0xFFFFFFFFu, 0.06) : row);
    }
  }
  c.Text(label, 640, 570, 3, 0x60FFFFFFu, 0x00000000u);
  return c;
}

struct ButtonLook {
  const char* name;
  const char* label;  // drawn down the plate, one letter a row
  uint32_t colour;
};

const ButtonLook kButtons[] = {
    {"sortie", "GO", 0xFFB03030u},      {"speek", "TALK", 0xFF3070B0u},   {"promotion", "RANK", 0xFFB08020u},
    {"develop", "DEV", 0xFF408040u},    {"training", "TRAIN", 0xFF407070u}, {"conscript", "MEN", 0xFF705030u},
    {"reference", "DOCS", 0xFF504080u}, {"save", "SAVE", 0xFF305080u},     {"load", "LOAD", 0xFF305080u},
    {"title", "END", 0xFF404040u},
};

Canvas Button(const ButtonLook& b, bool lit) {
  Canvas c(kButtonW, kButtonH);
  const uint32_t body = lit ? Blend(b.colour, 0xFFFFFFFFu, 0.35) : b.colour;
  for (int y = 0; y < kButtonH; y++) {
    const uint32_t row = Blend(body, 0xFF000000u, 0.5 * y / kButtonH);
    for (int x = 2; x < kButtonW - 2; x++) c.Set(x, y, row);
  }
  // A banner's swallowtail at the foot.
  c.Polygon({{2, kButtonH - 24.0}, {kButtonW / 2.0, kButtonH - 4.0}, {kButtonW - 2.0, kButtonH - 24.0},
             {kButtonW - 2.0, kButtonH}, {2, kButtonH}},
            0x00000000u);
  c.Frame(2, 0, kButtonW - 4, kButtonH - 24, lit ? 0xFFFFE080u : 0xFFC0C8D8u);
  const std::string label = b.label;
  for (size_t k = 0; k < label.size(); k++) {
    c.Text(std::string(1, label[k]), kButtonW / 2.0, 24 + 26.0 * static_cast<double>(k), 4,
           lit ? 0xFFFFFFFFu : 0xFFD8DCE8u);
  }
  return c;
}

// The selection mark: a red splash, drawn over the chosen button's corner.
Canvas Mark() {
  Canvas c(80, 100);
  c.Disc(40, 60, 22, 0xE0C01010u, 4);
  c.Disc(22, 34, 9, 0xD0C01010u, 3);
  c.Disc(60, 30, 7, 0xD0C01010u, 3);
  c.Disc(46, 12, 5, 0xC0C01010u, 2);
  return c;
}

// A reference picture: a framed plate of one colour with a simple emblem.
Canvas Plate(int w, int h, uint32_t colour, const std::string& label) {
  Canvas c(w, h, colour);
  c.Frame(0, 0, w, h, 0xFFFFFFFFu);
  c.Disc(w / 2.0, h / 2.0 - 10, h / 4.0, 0xFFE8E0C0u, 2, h / 6.0);
  c.Text(label, w / 2.0, h - 16.0, 3, 0xFFFFFFFFu);
  return c;
}

void SampleIntermissionPictures(GenContext& ctx) {
  struct Back {
    const char* path;
    uint32_t top, bottom;
    const char* label;
  };
  const Back backs[] = {
      {"intermission/back1/speek.bmp", 0xFF182838u, 0xFF304858u, "TALK"},
      {"intermission/back1/promotion.bmp", 0xFF282018u, 0xFF504030u, "HANGAR"},
      {"intermission/back1/training.bmp", 0xFF182818u, 0xFF304830u, "BARRACKS"},
      {"intermission/back1/reference.bmp", 0xFF201828u, 0xFF403050u, "ARCHIVE"},
  };
  for (const Back& b : backs) bgen::GenWritePicture(ctx, b.path, Backdrop(b.top, b.bottom, 36, b.label), 24);
  for (int n = 0; n < 9; n++) {
    char path[64], label[16];
    std::snprintf(path, sizeof path, "intermission/back2/%04d.bmp", n);
    std::snprintf(label, sizeof label, "BASE %d", n);
    const double t = n / 8.0;
    const uint32_t top = Argb(255, 20 + static_cast<int>(30 * t), 30, 50 + static_cast<int>(40 * (1 - t)));
    bgen::GenWritePicture(ctx, path, Backdrop(top, 0xFF080808u, 28 + 4 * n, label), 24);
  }
  for (const ButtonLook& b : kButtons) {
    const std::string base = std::string("intermission/btn/") + b.name;
    bgen::GenWritePicture(ctx, base + "_off.bmp", Button(b, false), 32);
    bgen::GenWritePicture(ctx, base + "_on.bmp", Button(b, true), 32);
  }
  bgen::GenWritePicture(ctx, "intermission/btn/blood.bmp", Mark(), 32);
  struct Picture {
    const char* path;
    int w, h;
    uint32_t colour;
    const char* label;
  };
  const Picture pictures[] = {
      {"intermission/reference/flag_north.bmp", 240, 160, 0xFF284878u, "NORTH"},
      {"intermission/reference/emblem.bmp", 160, 160, 0xFF602828u, "7TH"},
      {"intermission/reference/portrait_kai.bmp", 160, 200, 0xFF383838u, "KAI"},
      {"intermission/reference/legs_jinrai.bmp", 320, 180, 0xFF304030u, "JINRAI"},
      {"intermission/reference/legs_garm.bmp", 320, 180, 0xFF403030u, "GARM"},
  };
  for (const Picture& p : pictures) bgen::GenWritePicture(ctx, p.path, Plate(p.w, p.h, p.colour, p.label), 24);
}

GenRegister gRegister("sample intermission pictures", SampleIntermissionPictures);

}  // namespace

// The mission cards' pictures (battle/spdisp): digits and plates that
// converge onto the card, and banners that flash in, in the sizes the cards
// place them (digits 64 pixels apart).

#include <string>

#include "data/gen/battle_canvas.h"
#include "data/gen/gamedata_gen.h"

namespace bgen {
namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

// A soft dark plate with a bright rim, for the digits and signs.
Canvas Tile(uint32_t rim) {
  Canvas c(60, 72);
  c.Box(2, 2, 56, 68, Argb(150, 10, 20, 40));
  c.Frame(2, 2, 56, 68, rim);
  c.Frame(4, 4, 52, 64, Fade(rim, 0.5));
  return c;
}

Canvas DigitPicture(int d) {
  Canvas c = Tile(Argb(255, 120, 200, 255));
  c.Text(std::string(1, static_cast<char>('0' + d)), 30, 36, 9, kWhite);
  return c;
}

Canvas ColonPicture() {
  Canvas c(60, 72);
  c.Disc(30, 24, 6, kWhite, 1.5);
  c.Disc(30, 48, 6, kWhite, 1.5);
  return c;
}

// A wide banner with a gradient band and a caption.
Canvas Banner(const std::string& caption, int w, int h, uint32_t band, int scale) {
  Canvas c(w, h);
  for (int y = 0; y < h; y++) {
    const double t = y / (h - 1.0);
    const double edge = t < 0.2 ? t / 0.2 : (t > 0.8 ? (1 - t) / 0.2 : 1);
    c.Box(0, y, w, 1, Fade(band, 0.85 * edge));
  }
  c.Box(0, 0, w, 2, Argb(255, 230, 240, 255));
  c.Box(0, h - 2, w, 2, Argb(255, 230, 240, 255));
  c.Text(caption, w / 2.0, h / 2.0, scale, kWhite);
  return c;
}

void CardPictures(GenContext& ctx) {
  for (int d = 0; d <= 9; d++) GenWritePicture(ctx, "battle/spdisp/" + std::to_string(d) + ".bmp", DigitPicture(d), 32);
  GenWritePicture(ctx, "battle/spdisp/colon.bmp", ColonPicture(), 32);
  Canvas ep = Tile(Argb(255, 255, 210, 90));
  ep.Text("EP", 30, 36, 5, kWhite);
  GenWritePicture(ctx, "battle/spdisp/number1.bmp", ep, 32);
  Canvas mark = Tile(Argb(255, 255, 210, 90));
  mark.Polygon({{30, 16}, {46, 36}, {30, 56}, {14, 36}}, Argb(255, 255, 210, 90));
  GenWritePicture(ctx, "battle/spdisp/number2.bmp", mark, 32);

  const uint32_t blue = Argb(255, 30, 70, 140), red = Argb(255, 140, 30, 40), green = Argb(255, 40, 110, 50);
  GenWritePicture(ctx, "battle/spdisp/start.bmp", Banner("OPERATION START", 520, 100, blue, 6), 32);
  GenWritePicture(ctx, "battle/spdisp/completed.bmp", Banner("MISSION COMPLETE", 560, 100, blue, 6), 32);
  GenWritePicture(ctx, "battle/spdisp/failed.bmp", Banner("MISSION FAILED", 520, 100, red, 6), 32);
  GenWritePicture(ctx, "battle/spdisp/control.bmp", Banner("FORT CAPTURED", 520, 100, green, 6), 32);
  GenWritePicture(ctx, "battle/spdisp/morale.bmp", Banner("MORALE UP", 320, 48, green, 4), 32);
  const char* titles[] = {"MIST CROSSING", "IRON FOREST", "GREY PASS"};
  for (int m = 0; m < 3; m++)
    GenWritePicture(ctx, "battle/spdisp/title/title0" + std::to_string(m) + ".bmp",
                    Banner(titles[m], 640, 140, Argb(255, 20, 40, 80), 8), 32);
}

GenRegister gRegister("battle card pictures", CardPictures);

}  // namespace
}  // namespace bgen

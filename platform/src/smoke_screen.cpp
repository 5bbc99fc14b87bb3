// The platform's own test screen: a picture of every file format the kit
// reads, every blend mode, a turning and a mirrored picture, tint, clip,
// shapes, and Japanese text in the outlined font. F2 opens the line editor
// (an input method can type Japanese there); Escape ends the screen.

#include "platform/smoke_screen.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/image_write.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "platform/src/kit_internal.h"
#include "platform/text_entry.h"

namespace {

constexpr int kTile = 64;

// A 64 x 64 emblem: a colour wheel on a disc with a soft edge (alpha where
// the format has it) and a white arrow pointing right, so turns and mirrors show.
std::vector<uint32_t> Emblem(bool alpha) {
  std::vector<uint32_t> px;
  for (int y = 0; y < kTile; y++) {
    for (int x = 0; x < kTile; x++) {
      double dx = x - 31.5, dy = y - 31.5, r = std::sqrt(dx * dx + dy * dy);
      double a = std::atan2(dy, dx);
      unsigned red = static_cast<unsigned>(127.5 + 127.5 * std::cos(a));
      unsigned green = static_cast<unsigned>(127.5 + 127.5 * std::cos(a - 2.094));
      unsigned blue = static_cast<unsigned>(127.5 + 127.5 * std::cos(a + 2.094));
      unsigned alphaV = r < 26 ? 255 : r < 32 ? static_cast<unsigned>(255 * (32 - r) / 6) : 0;
      bool arrow = (x >= 14 && x < 36 && y >= 28 && y < 36) ||
                   (x >= 36 && x < 50 && std::abs(y - 31.5) < (50 - x) * 0.7);
      uint32_t c = arrow ? 0xFFFFFF : (red << 16 | green << 8 | blue);
      if (!alpha) {
        px.push_back(alphaV ? 0xFF000000u | c : 0xFF303030u);
      } else {
        px.push_back(static_cast<uint32_t>(alphaV) << 24 | c);
      }
    }
  }
  return px;
}

// Each channel brought to one of `levels` values.
uint32_t Quantised(uint32_t c, int levels) {
  uint32_t out = 0;
  for (int s = 0; s < 24; s += 8) {
    unsigned v = (c >> s) & 255;
    unsigned step = 255 / (levels - 1);
    out |= static_cast<uint32_t>((v + step / 2) / step * step) << s;
  }
  return out;
}

struct Sample {
  const char* label;
  int image = -1;
};

// Writes the emblem in every format into a fresh folder, loads each
// through the file layer and removes the files again.
std::vector<Sample> LoadSamples() {
  std::vector<Sample> out;
  char dirTemplate[] = "/tmp/smoke-images-XXXXXX";
  if (!mkdtemp(dirTemplate)) return out;
  std::string dir = dirTemplate;
  const std::vector<uint32_t> clear = Emblem(true), solid = Emblem(false);
  // Few enough colours for the palette formats: 6 levels a channel for the
  // 8-bit BMP, and 4 levels with three steps of alpha for the palette PNG.
  std::vector<uint32_t> solid8 = solid;
  for (uint32_t& c : solid8) c = Quantised(c, 6) | 0xFF000000u;
  std::vector<uint8_t> idx;
  std::vector<uint32_t> palette;
  std::map<uint32_t, uint8_t> indexOf;
  for (uint32_t c : clear) {
    unsigned a = c >> 24;
    uint32_t q = Quantised(c, 4) | (a < 64 ? 0u : a < 192 ? 0x80000000u : 0xFF000000u);
    if (!indexOf.count(q)) {
      indexOf[q] = static_cast<uint8_t>(palette.size());
      palette.push_back(q);
    }
    idx.push_back(indexOf[q]);
  }
  struct Writer {
    const char* label;
    const char* file;
    bool ok;
  };
  auto path = [&](const char* f) { return dir + "/" + f; };
  const Writer writers[] = {
      {"BMP 8", "p8.bmp", BmpWriteFile(path("p8.bmp").c_str(), kTile, kTile, solid8.data(), 8)},
      {"BMP 24", "t24.bmp", BmpWriteFile(path("t24.bmp").c_str(), kTile, kTile, solid.data(), 24)},
      {"BMP 32", "t32.bmp", BmpWriteFile(path("t32.bmp").c_str(), kTile, kTile, clear.data(), 32)},
      {"PNG", "rgba.png", PngWriteFile(path("rgba.png").c_str(), kTile, kTile, clear.data())},
      {"PNG pal", "pal.png",
       PngWritePaletteFile(path("pal.png").c_str(), kTile, kTile, idx.data(), palette.data(),
                           static_cast<int>(palette.size()))},
      {"JPEG", "photo.jpg",
       JpegWriteFile(path("photo.jpg").c_str(), kTile, kTile, solid.data(), 85)},
      {"TGA", "rle.tga", TgaWriteFile(path("rle.tga").c_str(), kTile, kTile, clear.data(), true)},
      {"DDS", "raw.dds",
       DdsWriteFile(path("raw.dds").c_str(), kTile, kTile, clear.data(), nullptr)},
      {"DXT1", "d1.dds", DdsWriteFile(path("d1.dds").c_str(), kTile, kTile, clear.data(), "DXT1")},
      {"DXT5", "d5.dds", DdsWriteFile(path("d5.dds").c_str(), kTile, kTile, clear.data(), "DXT5")},
  };
  for (const Writer& w : writers)
    out.push_back(Sample{w.label, w.ok ? ImageLoad(path(w.file).c_str(), 0) : -1});
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return out;
}

void Label(int x, int y, const char* text, int font) {
  TextDrawFont(x, y, text, ColorToScreen(255, 255, 255), font);
}

}  // namespace

int PlatformSmokeScreen() {
  WindowSetTitle("platform test");
  DisplaySetMode(800, 600, 32, 60);
  WindowSetMode(1);
  if (KitStart() != 0) return -1;
  DrawSetFilter(1);
  const int small = FontCreate("ＭＳ 明朝", 12, 1, FONT_TYPE_EDGE, -1, -1, 0, -1);
  const int main = FontCreate("ＭＳ 明朝", 16, 6, FONT_TYPE_EDGE, -1, -1, 0, -1);
  const int large = FontCreate("ＭＳ 明朝", 32, 6, FONT_TYPE_EDGE, -1, -1, 0, -1);
  std::vector<Sample> samples = LoadSamples();
  const int sprite = samples.size() > 3 ? samples[3].image : -1;  // the RGBA PNG
  char typed[64] = "";
  int frame = 0;
  while (MessageStep() == 0) {
    if (KeyIsDown(KEY_ESCAPE)) break;
    ScreenClear();
    DrawSetBlend(BLEND_NONE, 255);
    DrawSetTint(255, 255, 255);

    // Every format over a checker, so transparency shows.
    for (int i = 0; i < static_cast<int>(samples.size()); i++) {
      int x = 10 + i * 78, y = 10;
      for (int c = 0; c < 16; c++) {
        BoxDraw(x + (c % 4) * 16, y + (c / 4) * 16, x + (c % 4) * 16 + 16, y + (c / 4) * 16 + 16,
                (c + c / 4) % 2 ? ColorToScreen(90, 90, 90) : ColorToScreen(160, 160, 160), 1);
      }
      if (samples[i].image != -1) ImageDraw(x, y, samples[i].image, 1);
      else BoxDraw(x, y, x + kTile, y + kTile, ColorToScreen(255, 0, 0), 0);
      Label(x, y + 68, samples[i].label, small);
    }

    // Blend modes over stripes: opaque, alpha at half, additive.
    const char* modes[] = {"不透明", "半透明", "加算"};
    for (int m = 0; m < 3; m++) {
      int x = 10 + m * 130, y = 110;
      DrawSetBlend(BLEND_NONE, 255);
      for (int s = 0; s < 8; s++)
        BoxDraw(x + s * 15, y, x + s * 15 + 8, y + 80, ColorToScreen(40, 80, 200), 1);
      DrawSetBlend(m, m == 0 ? 255 : 128);
      ImageDraw(x + 28, y + 8, sprite, 1);
      BoxDraw(x, y + 60, x + 120, y + 76, ColorToScreen(255, 60, 0), 1);
      DrawSetBlend(BLEND_NONE, 255);
      Label(x, y + 84, modes[m], main);
    }

    // Turning (clockwise), the same mirrored, tint and a clipped picture.
    double angle = frame * 0.02;
    ImageDrawRotated(460, 150, 1.0, angle, sprite, 1, 0);
    ImageDrawRotated(560, 150, 1.0, angle, sprite, 1, 1);
    DrawSetTint(255, 160, 40);
    ImageDrawRotated(660, 150, 0.75, 0.0, sprite, 1, 0);
    DrawSetTint(255, 255, 255);
    DrawSetClip(720, 120, 760, 180);
    ImageDrawRotated(740, 150, 1.5, -angle, sprite, 1, 0);
    DrawSetClip(0, 0, 800, 600);
    Label(420, 190, "回転　鏡像　色調　切り抜き", main);

    // Japanese text in the outlined fonts.
    Label(10, 230, "蒼鉄演舞　プラットフォーム試験画面", large);
    Label(10, 272, "16ドット縁取り：セーブしますか？（１～９）ＡＢＣ abc", main);
    Label(10, 294, "12ドット：ｶﾀｶﾅ 半角カナと全角かな", small);
    TextDrawFontFormat(10, 312, ColorToScreen(255, 255, 0), main, "F2 で入力: %s", typed);

    // Shapes, inside an outlined box.
    BoxDraw(10, 338, 790, 414, ColorToScreen(255, 255, 255), 0);
    LineDraw(20, 345, 380, 345, ColorToScreen(255, 255, 255));
    LineDraw(20, 355, 380, 405, ColorToScreen(0, 255, 0), 3);
    EllipseDraw(480, 376, 40, 25, ColorToScreen(255, 255, 0), 0);
    EllipseDraw(580, 376, 30, 30, ColorToScreen(0, 200, 255), 1);
    TriangleDraw(640, 406, 700, 346, 760, 406, ColorToScreen(255, 0, 255), 1);
    PixelDraw(400, 376, ColorToScreen(255, 255, 255));

    // The bars of the first version: colours and a grey ramp.
    static const unsigned kBars[] = {0xFFFFFFFF, 0xFFFFFF00, 0xFF00FFFF, 0xFF00FF00,
                                     0xFFFF00FF, 0xFFFF0000, 0xFF0000FF, 0xFF000000};
    for (int i = 0; i < 8; i++) BoxDraw(i * 100, 420, i * 100 + 100, 460, kBars[i], 1);
    for (int i = 0; i < 16; i++)
      BoxDraw(i * 50, 460, i * 50 + 50, 480, ColorToScreen(i * 17, i * 17, i * 17), 1);
    int x = (frame * 4) % 800;
    BoxDraw(x, 500, x + 40, 560, ColorToScreen(255, 128, 0), 1);
    int mx = 0, my = 0;
    MouseGetPosition(&mx, &my);
    BoxDraw(mx - 4, my - 4, mx + 4, my + 4, MouseGetButtons() ? 0xFFFF0000 : 0xFF00FF00, 1);
    SmokeScreenSound(frame);
    ScreenPresent();
    if (KeyIsDown(KEY_F2)) TextEntryString(150, 312, 40, typed, 1);
    frame++;
  }
  SmokeScreenSound(-1);
  FontDelete(small);
  FontDelete(main);
  FontDelete(large);
  KitEnd();
  return 0;
}

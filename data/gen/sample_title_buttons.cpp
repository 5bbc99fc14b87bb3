// The sample game folder's title menu under title\: five buttons (start,
// load, training, settings, end), each a rounded plate with a pictogram,
// in a normal look and a brighter look for the chosen one, and the glow
// drawn behind the chosen button. Corners and glow are see-through by
// their alpha channel (32-bit BMP); shapes are sampled 4 x 4 per pixel so
// their edges are smooth.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "data/gen/gamedata_gen.h"
#include "platform/image_write.h"

namespace {

constexpr int kButtonW = 76, kButtonH = 40;  // the menu places buttons 80 pixels apart
constexpr int kCorner = 9;
constexpr int kGlowW = 104, kGlowH = 68;
constexpr int kSamples = 4;

struct Rgb {
  double r, g, b;
};

Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

uint32_t Argb(Rgb c, double alpha) {
  auto ch = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 255.0))); };
  return ch(alpha * 255) << 24 | ch(c.r) << 16 | ch(c.g) << 8 | ch(c.b);
}

// Distance outside a rounded rectangle centred on the origin (negative inside).
double RoundRectDistance(double x, double y, double halfW, double halfH, double r) {
  double qx = std::fabs(x) - (halfW - r), qy = std::fabs(y) - (halfH - r);
  double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
  return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0) - r;
}

bool InTriangle(double x, double y, double ax, double ay, double bx, double by, double cx, double cy) {
  auto side = [&](double px, double py, double qx, double qy) { return (qx - px) * (y - py) - (qy - py) * (x - px); };
  double d1 = side(ax, ay, bx, by), d2 = side(bx, by, cx, cy), d3 = side(cx, cy, ax, ay);
  bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}

// Pictograms in a square of half size 1 (x right, y down).
enum Pictogram { PICT_START, PICT_LOAD, PICT_TRAINING, PICT_CONFIG, PICT_END };

bool PictogramCovers(Pictogram p, double x, double y) {
  double r = std::hypot(x, y);
  switch (p) {
    case PICT_START: return InTriangle(x, y, -0.55, -0.8, -0.55, 0.8, 0.8, 0);
    case PICT_LOAD:  // an arrow down into a tray
      return (std::fabs(x) < 0.18 && y > -0.9 && y < 0.05) || InTriangle(x, y, -0.55, 0.0, 0.55, 0.0, 0, 0.55) ||
             (std::fabs(x) < 0.85 && y > 0.7 && y < 0.9) || (std::fabs(x) > 0.67 && std::fabs(x) < 0.85 && y > 0.35 && y < 0.9);
    case PICT_TRAINING:  // a target
      return (r > 0.72 && r < 0.95) || (r > 0.32 && r < 0.52) || r < 0.14;
    case PICT_CONFIG: {  // a gear
      double teeth = std::cos(8 * std::atan2(y, x)) > 0.2 ? 0.95 : 0.7;
      return r < teeth && r > 0.3;
    }
    case PICT_END:  // a cross
      return std::max(std::fabs(x), std::fabs(y)) < 0.8 &&
             (std::fabs(x - y) < 0.32 || std::fabs(x + y) < 0.32);
  }
  return false;
}

struct Look {
  Rgb plateTop, plateBottom, rim, mark;
};

const Look kOff = {{40, 56, 120}, {12, 16, 40}, {150, 164, 196}, {184, 200, 224}};
const Look kOn = {{84, 116, 210}, {28, 40, 104}, {232, 192, 64}, {255, 255, 255}};

// The share of a pixel's samples for which `covers` holds.
template <typename F>
double Coverage(int px, int py, F covers) {
  int hits = 0;
  for (int sy = 0; sy < kSamples; sy++) {
    for (int sx = 0; sx < kSamples; sx++) {
      hits += covers(px + (sx + 0.5) / kSamples, py + (sy + 0.5) / kSamples) ? 1 : 0;
    }
  }
  return static_cast<double>(hits) / (kSamples * kSamples);
}

std::vector<uint32_t> Button(Pictogram p, const Look& look) {
  std::vector<uint32_t> px(static_cast<size_t>(kButtonW) * kButtonH);
  const double cx = kButtonW / 2.0, cy = kButtonH / 2.0, mark = 13;
  for (int y = 0; y < kButtonH; y++) {
    for (int x = 0; x < kButtonW; x++) {
      double plate = Coverage(x, y, [&](double u, double v) {
        return RoundRectDistance(u - cx, v - cy, cx, cy, kCorner) < 0;
      });
      double inner = Coverage(x, y, [&](double u, double v) {
        return RoundRectDistance(u - cx, v - cy, cx - 2, cy - 2, kCorner - 2) < 0;
      });
      double sign = Coverage(x, y, [&](double u, double v) { return PictogramCovers(p, (u - cx) / mark, (v - cy) / mark); });
      Rgb c = Mix(look.plateTop, look.plateBottom, y / (kButtonH - 1.0));
      c = Mix(look.rim, c, inner);
      c = Mix(c, look.mark, sign);
      px[static_cast<size_t>(y) * kButtonW + x] = Argb(c, plate);
    }
  }
  return px;
}

// A soft gold halo, strongest just outside the button's edge.
std::vector<uint32_t> Glow() {
  std::vector<uint32_t> px(static_cast<size_t>(kGlowW) * kGlowH);
  const double cx = kGlowW / 2.0, cy = kGlowH / 2.0;
  for (int y = 0; y < kGlowH; y++) {
    for (int x = 0; x < kGlowW; x++) {
      double d = RoundRectDistance(x + 0.5 - cx, y + 0.5 - cy, kButtonW / 2.0, kButtonH / 2.0, kCorner);
      double reach = (kGlowH - kButtonH) / 2.0;
      double a = d < 0 ? 0.55 : std::max(0.0, 1 - d / reach);
      px[static_cast<size_t>(y) * kGlowW + x] = Argb({255, 210, 90}, a * a * 0.8);
    }
  }
  return px;
}

void Save(GenContext& ctx, const std::string& rel, int w, int h, const std::vector<uint32_t>& px) {
  if (!BmpWriteFile(GenOutPath(ctx, rel).c_str(), w, h, px.data(), 32)) {
    std::fprintf(stderr, "gamedata-gen: cannot write %s\n", rel.c_str());
    ctx.failures++;
  }
}

void SampleTitleButtons(GenContext& ctx) {
  struct Entry {
    const char* name;
    Pictogram pictogram;
  };
  const Entry entries[] = {
      {"top_sta", PICT_START}, {"top_lo", PICT_LOAD}, {"top_tut", PICT_TRAINING},
      {"top_conf", PICT_CONFIG}, {"top_end", PICT_END},
  };
  for (const Entry& e : entries) {
    std::string base = std::string("title/") + e.name;
    Save(ctx, base + ".bmp", kButtonW, kButtonH, Button(e.pictogram, kOff));
    Save(ctx, base + "_o.bmp", kButtonW, kButtonH, Button(e.pictogram, kOn));
  }
  Save(ctx, "title/top_o_back.bmp", kGlowW, kGlowH, Glow());
}

GenRegister gRegister("sample title buttons", SampleTitleButtons);

}  // namespace

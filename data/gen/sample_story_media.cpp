// The sample game folder's scenario media, for the scripts under
// scenario/script (text sources): the backgrounds and speaker faces, the
// message-window pieces and face-effect marks the player loads for every
// scene, and the scenes' sounds, voices and music.
//
//   scenario/bmp/back/*.bmp             800 x 600 backgrounds
//   scenario/bmp/face/*.bmp             240 x 360 faces, 32-bit with alpha, looking right
//   scenario/face/kai.bmp, yui.bmp      the same faces for the text converter's sources,
//   back/hangar.bmp                     and their background
//   scenario/bmp/window/ghwindowNN.bmp  00-41, 20 x 20 pieces: 02-09 balloon, 10-17 anger
//                                       balloon, 18-25 thought balloon, 26-33 speech tails,
//                                       34-41 thought tails (corner, edge, corner, left,
//                                       right, corner, edge, corner); 00 and 01 unused
//   scenario/bmp/faceeffect/ghfaceeffectNN.bmp  00 the shadow under a mark, 01 "!",
//                                       02 "?", 03 anger, 04 sweat, 05 irritation
//   scenario/wav/*.wav, scenario/voice/*.wav, bgm/story0N.ogg
//
// Pictures are drawn from plain shapes with 4 x 4 samples a pixel, so edges
// are smooth; sounds are tones and shaped noise.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "data/gen/gamedata_gen.h"
#include "platform/image_write.h"
#include "platform/sound_write.h"

namespace {

// Pi to double precision, for the arcs and for the sine terms of the sounds.
constexpr double kPi = 3.14159265358979323846;

// --- pictures ----------------------------------------------------------------------------

struct Rgba {
  // Colour channels stay unclamped doubles until Argb() rounds and clamps them.
  double r, g, b, a;  // 0..255, a 0..1
};

Rgba C(int r, int g, int b, double a = 1) { return {double(r), double(g), double(b), a}; }

// Interpolates all four channels, alpha included: t = 0 gives p and t = 1 gives q, so Lerp(skin,
// black, 0.2) is the skin darkened by a fifth.
Rgba Lerp(Rgba p, Rgba q, double t) {
  return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}

using Inside = std::function<bool(double x, double y)>;

// Row-major pixels (index y * w + x) that start transparent black unless a fill is given; every
// shape reaches the pixels through Fill and then Blend.
struct Canvas {
  int w, h;
  std::vector<Rgba> px;
  Canvas(int width, int height, Rgba fill = C(0, 0, 0, 0))
      : w(width), h(height), px(static_cast<size_t>(width) * height, fill) {}

  // Source over, non-premultiplied.
  void Blend(int x, int y, Rgba s, double cover) {
    // Pixels outside the canvas and zero coverage are ignored, so shapes may hang over an edge and
    // are clipped a pixel at a time.
    if (x < 0 || y < 0 || x >= w || y >= h || cover <= 0) return;
    Rgba& d = px[static_cast<size_t>(y) * w + x];
    // oa is the "over" alpha; colours are weighted by their alphas and divided by oa, so
    // half-transparent white over a clear pixel keeps r = 255 and only the alpha becomes 0.5.
    const double sa = s.a * cover, oa = sa + d.a * (1 - sa);
    // A result that is still fully clear leaves the pixel alone rather than dividing by zero.
    if (oa <= 0) return;
    d.r = (s.r * sa + d.r * d.a * (1 - sa)) / oa;
    d.g = (s.g * sa + d.g * d.a * (1 - sa)) / oa;
    d.b = (s.b * sa + d.b * d.a * (1 - sa)) / oa;
    d.a = oa;
  }

  // The shape within its box, each pixel covered by its share of 4 x 4 samples.
  void Fill(double x0, double y0, double x1, double y1, Rgba colour, const Inside& in, int samples = 4) {
    // The box is clipped to the canvas; floor and ceil keep pixels the shape only partly covers.
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0))), iy0 = std::max(0, static_cast<int>(std::floor(y0)));
    const int ix1 = std::min(w, static_cast<int>(std::ceil(x1))), iy1 = std::min(h, static_cast<int>(std::ceil(y1)));
    for (int y = iy0; y < iy1; y++) {
      for (int x = ix0; x < ix1; x++) {
        int n = 0;
        for (int j = 0; j < samples; j++) {
          // Samples sit at the centres of a samples x samples grid, at offsets 0.125, 0.375, 0.625
          // and 0.875 for 4, so 10 of 16 inside gives a coverage of 0.625.
          for (int i = 0; i < samples; i++) n += in(x + (i + 0.5) / samples, y + (j + 0.5) / samples) ? 1 : 0;
        }
        Blend(x, y, colour, double(n) / (samples * samples));
      }
    }
  }

  void Ellipse(double cx, double cy, double rx, double ry, Rgba colour) {
    Fill(cx - rx, cy - ry, cx + rx, cy + ry, colour, [=](double x, double y) {
      const double u = (x - cx) / rx, v = (y - cy) / ry;
      return u * u + v * v <= 1;
    });
  }

  void Rect(double x0, double y0, double x1, double y1, Rgba colour) {
    // With one sample, at the pixel centre, edges are hard: Rect(x, 82, x + 1, ...) fills exactly
    // column x, because only that column's centre x + 0.5 lies inside.
    Fill(x0, y0, x1, y1, colour, [=](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1; }, 1);
  }

  void RoundRect(double x0, double y0, double x1, double y1, double r, Rgba colour) {
    Fill(x0, y0, x1, y1, colour, [=](double x, double y) {
      // The point is clamped into the rectangle shrunk by r; points over that inner rectangle are
      // at distance 0, and near a corner the distance to the clamped point traces a quarter circle
      // of radius r.
      const double cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
      return x >= x0 && x <= x1 && y >= y0 && y <= y1 && std::hypot(x - cx, y - cy) <= r;
    });
  }

  // A band of the given width between two points, with round ends.
  void Capsule(double ax, double ay, double bx, double by, double width, Rgba colour) {
    const double r = width / 2;
    Fill(std::min(ax, bx) - r, std::min(ay, by) - r, std::max(ax, bx) + r, std::max(ay, by) + r, colour,
         [=](double x, double y) {
           const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
           // Projects the point onto the segment, and clamping t to 0..1 gives the round ends; a
           // zero-length segment becomes a disc of radius width / 2 around (ax, ay).
           double t = len2 > 0 ? ((x - ax) * dx + (y - ay) * dy) / len2 : 0;
           t = std::clamp(t, 0.0, 1.0);
           return std::hypot(x - (ax + t * dx), y - (ay + t * dy)) <= r;
         });
  }

  void Polygon(const std::vector<std::pair<double, double>>& p, Rgba colour) {
    // The bounding box comes from the vertices and limits the pixels Fill tests.
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (auto [x, y] : p) {
      x0 = std::min(x0, x);
      y0 = std::min(y0, y);
      x1 = std::max(x1, x);
      y1 = std::max(y1, y);
    }
    Fill(x0, y0, x1, y1, colour, [&p](double x, double y) {
      bool in = false;
      // Even-odd crossing test: j trails i, so each edge (p[j], p[i]) is tested, the closing edge
      // from the last point back to the first included; the division is reached only when yi and
      // yj differ.
      for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        const auto [xi, yi] = p[i];
        const auto [xj, yj] = p[j];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
      }
      return in;
    });
  }

  void VerticalGradient(double y0, double y1, Rgba top, Rgba bottom) {
    // Rows run from int(y0) to int(y1), clipped; t = (y - y0) / span, with span at least 1, so the
    // pair (0, 430) gives row 429 a t of 429/430, and translucent colours mix over what is already
    // there.
    for (int y = std::max(0, int(y0)); y < std::min(h, int(y1)); y++) {
      const Rgba c = Lerp(top, bottom, (y - y0) / std::max(1.0, y1 - y0));
      for (int x = 0; x < w; x++) Blend(x, y, c, 1);
    }
  }

  std::vector<uint32_t> Argb() const {
    std::vector<uint32_t> out;
    out.reserve(px.size());
    for (const Rgba& p : px) {
      auto ch = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 255.0))); };
      // Alpha is scaled to 0..255, and each channel is clamped, rounded and packed as A, R, G, B
      // from the high byte down.
      out.push_back(ch(p.a * 255) << 24 | ch(p.r) << 16 | ch(p.g) << 8 | ch(p.b));
    }
    return out;
  }
};

// Callers choose the depth: 24 bits for opaque backgrounds, 32 where alpha matters. A failed write
// is reported and counted, and generation goes on.
void Save(GenContext& ctx, const std::string& rel, const Canvas& c, int bits) {
  const std::vector<uint32_t> argb = c.Argb();
  if (!BmpWriteFile(GenOutPath(ctx, rel).c_str(), c.w, c.h, argb.data(), bits)) {
    std::fprintf(stderr, "gamedata-gen: cannot write %s\n", rel.c_str());
    ctx.failures++;
  }
}

// The pattern takes one integer; the result is cut short at 95 characters.
std::string Numbered(const char* pattern, int n) {
  char s[96];
  std::snprintf(s, sizeof s, pattern, n);
  return s;
}

// --- backgrounds -------------------------------------------------------------------------------

// A walking tank standing in the hangar, seen from the side.
void WalkingTank(Canvas& c, double x, double y, double s, Rgba body, Rgba dark) {
  // Shapes are scaled by s around (x, y) and painted in order, so the dark back leg goes first and
  // the hull laid down later covers its top.
  c.Capsule(x - 40 * s, y + 60 * s, x - 70 * s, y + 150 * s, 26 * s, dark);   // back leg, thigh
  c.Capsule(x - 70 * s, y + 150 * s, x - 50 * s, y + 230 * s, 22 * s, dark);  // shin
  c.RoundRect(x - 90 * s, y + 222 * s, x - 20 * s, y + 240 * s, 6 * s, dark);
  c.Capsule(x + 40 * s, y + 60 * s, x + 80 * s, y + 150 * s, 26 * s, body);
  c.Capsule(x + 80 * s, y + 150 * s, x + 60 * s, y + 230 * s, 22 * s, body);
  c.RoundRect(x + 30 * s, y + 222 * s, x + 100 * s, y + 240 * s, 6 * s, body);
  c.RoundRect(x - 110 * s, y - 10 * s, x + 110 * s, y + 80 * s, 20 * s, body);  // hull
  c.RoundRect(x - 50 * s, y - 60 * s, x + 60 * s, y + 5 * s, 16 * s, body);     // turret
  c.Capsule(x + 50 * s, y - 30 * s, x + 190 * s, y - 40 * s, 14 * s, dark);     // gun
  c.Rect(x - 90 * s, y + 20 * s, x + 90 * s, y + 26 * s, dark);
  c.Ellipse(x + 20 * s, y - 30 * s, 9 * s, 9 * s, C(220, 200, 90));             // sensor
}

Canvas Hangar() {
  Canvas c(800, 600);
  // The wall gradient ends where the floor gradient starts, at y = 430.
  c.VerticalGradient(0, 430, C(24, 28, 38), C(58, 64, 74));
  c.VerticalGradient(430, 600, C(44, 46, 52), C(30, 31, 35));
  for (int i = 0; i < 8; i++) {  // wall beams and girders
    const double x = 40 + i * 110;
    // Each beam is 16 pixels wide with a 4-pixel dark strip on its right side.
    c.Rect(x, 40, x + 16, 430, C(70, 76, 88));
    c.Rect(x + 16, 40, x + 20, 430, C(34, 38, 46));
  }
  c.Rect(0, 60, 800, 76, C(80, 86, 98));
  c.Rect(0, 250, 800, 262, C(66, 72, 84));
  for (int i = 0; i < 4; i++) {  // lamps and their glow
    const double x = 100 + i * 200;
    // Six ellipses at alpha 0.05, largest first, pile up towards the middle into a soft glow; the
    // bright lamp itself is painted over them.
    for (int k = 6; k >= 1; k--) c.Ellipse(x, 90, 14.0 * k, 10.0 * k, C(255, 230, 170, 0.05));
    c.Ellipse(x, 90, 16, 8, C(255, 244, 210));
  }
  // Floor lines fan out from points 30 pixels apart on the horizon to points 110 apart at the
  // bottom edge, giving perspective; i = -8..8 makes 17 of them.
  for (int i = -8; i <= 8; i++) c.Capsule(400 + i * 30, 430, 400 + i * 110, 600, 2, C(60, 62, 70, 0.8));  // floor
  c.Rect(0, 428, 800, 432, C(90, 92, 100));
  // At scale 1 the feet reach y = 440, just past the wall's foot at 430, so the tank stands on the
  // floor.
  WalkingTank(c, 540, 200, 1.0, C(92, 104, 86), C(60, 70, 58));
  c.RoundRect(60, 360, 170, 430, 4, C(110, 90, 60));  // crates
  c.RoundRect(90, 300, 170, 360, 4, C(124, 102, 68));
  c.Rect(60, 392, 170, 396, C(80, 64, 40));
  return c;
}

Canvas Briefing() {
  Canvas c(800, 600);
  c.VerticalGradient(0, 600, C(20, 26, 44), C(10, 12, 22));
  c.RoundRect(140, 70, 660, 390, 8, C(60, 70, 90));   // the screen's frame
  c.Rect(152, 82, 648, 378, C(12, 40, 30));
  // Grid lines one pixel wide and 31 apart, translucent over the map's green.
  for (int x = 152; x < 648; x += 31) c.Rect(x, 82, x + 1, 378, C(40, 110, 70, 0.6));
  for (int y = 82; y < 378; y += 31) c.Rect(152, y, 648, y + 1, C(40, 110, 70, 0.6));
  const double river[][2] = {{152, 250}, {260, 220}, {360, 260}, {450, 200}, {560, 230}, {648, 190}};
  // Capsules through six points make the river; their round ends join the segments without gaps.
  for (int i = 0; i + 1 < 6; i++) c.Capsule(river[i][0], river[i][1], river[i + 1][0], river[i + 1][1], 16, C(70, 140, 220));
  c.Polygon({{300, 330}, {320, 290}, {340, 330}}, C(90, 170, 255));  // own units
  c.Polygon({{380, 340}, {400, 300}, {420, 340}}, C(90, 170, 255));
  c.Polygon({{480, 130}, {500, 170}, {520, 130}}, C(255, 90, 80));  // enemy
  // Yellow strokes run from each friendly marker towards the enemy side, showing the advance.
  c.Capsule(330, 290, 340, 245, 5, C(255, 230, 120));
  c.Capsule(400, 300, 440, 215, 5, C(255, 230, 120));
  // A darker ellipse under a smaller, lighter one leaves a rim: the edge of the table.
  c.Ellipse(400, 560, 380, 90, C(70, 50, 36));   // the table
  c.Ellipse(400, 548, 360, 74, C(96, 70, 48));
  return c;
}

Canvas River() {
  Canvas c(800, 600);
  c.VerticalGradient(0, 320, C(70, 90, 140), C(236, 170, 140));
  // The sun is painted before the hills so they cover its lower half.
  c.Ellipse(620, 300, 60, 60, C(255, 220, 170, 0.8));
  c.Polygon({{0, 330}, {120, 250}, {260, 310}, {380, 240}, {520, 300}, {660, 230}, {800, 290}, {800, 380}, {0, 380}},
            C(60, 70, 96));
  c.VerticalGradient(370, 600, C(120, 130, 150), C(50, 64, 90));
  // i % 3 cycles the short ripple strokes through three heights, 50 pixels apart.
  for (int i = 0; i < 12; i++) c.Capsule(40 + i * 67, 420 + (i % 3) * 50, 90 + i * 67, 420 + (i % 3) * 50, 3, C(200, 210, 230, 0.5));
  c.Rect(80, 360, 760, 374, C(40, 40, 48));  // the bridge
  for (int i = 0; i < 6; i++) c.Rect(110 + i * 120, 374, 124 + i * 120, 460, C(40, 40, 48));
  // Five translucent bands 30 pixels tall, one every 50 pixels, lay mist over the bridge and the
  // water.
  for (int k = 0; k < 5; k++) c.Rect(0, 330 + k * 50, 800, 360 + k * 50, C(230, 230, 240, 0.12));  // mist
  return c;
}

// --- faces -------------------------------------------------------------------------------------

struct FaceLook {
  // Field order matters: the looks in SampleStoryMedia are built by aggregate initialisation in
  // exactly this order.
  Rgba skin, hair, uniform, trim, eyes;
  bool longHair, cap, beard, spiky;
  double shoulders;  // half width
};

Canvas Face(const FaceLook& f) {
  Canvas c(240, 360);
  const double cx = 120, cy = 140;
  const Rgba shade = Lerp(f.skin, C(0, 0, 0), 0.2);
  // Long hair is drawn first, so the head and shoulders painted later lie over it.
  if (f.longHair) c.RoundRect(cx - 70, cy - 60, cx + 66, cy + 150, 50, f.hair);
  // Shoulders and uniform, the collar, the neck.
  c.RoundRect(cx - f.shoulders, 260, cx + f.shoulders, 400, 46, f.uniform);
  c.Polygon({{cx - 40, 250}, {cx, 300}, {cx + 40, 250}, {cx + 30, 236}, {cx - 30, 236}}, f.trim);
  c.Rect(cx - 24, cy + 50, cx + 24, 262, shade);
  // A skin-coloured V over the collar's trim shows the throat.
  c.Polygon({{cx - 26, 254}, {cx, 292}, {cx + 26, 254}}, f.skin);
  c.Rect(cx - f.shoulders + 20, 300, cx - f.shoulders + 40, 306, f.trim);
  c.Rect(cx + f.shoulders - 40, 300, cx + f.shoulders - 20, 306, f.trim);
  // Head, ears.
  c.Ellipse(cx - 58, cy + 8, 12, 18, shade);
  c.Ellipse(cx + 58, cy + 8, 12, 18, shade);
  c.Ellipse(cx, cy, 60, 76, f.skin);
  // A second, lower ellipse fills out the jaw under the head's oval.
  c.Ellipse(cx, cy + 40, 44, 34, f.skin);
  // Hair over the forehead.
  c.Fill(cx - 70, cy - 90, cx + 70, cy + 20, f.hair, [=](double x, double y) {
    // Hair lies inside an oval slightly larger than the head and raised 8 pixels, above a wavy
    // fringe (at the centre cy - 34, 4 lower for long hair); outside 52 pixels from the centre it
    // runs down to cy, or to cy + 60 for long hair.
    const double u = (x - cx) / 66, v = (y - cy + 8) / 84;
    if (u * u + v * v > 1) return false;
    const double fringe = cy - 34 + 10 * std::sin((x - cx) * 0.12) + (f.longHair ? 4 : 0);
    return y < fringe || (std::abs(x - cx) > 52 && y < cy + (f.longHair ? 60 : 0));
  });
  if (f.spiky) {
    for (int i = -3; i <= 3; i++) {
      const double x = cx + i * 18;
      // Seven spikes 18 pixels apart; the tip height grows by 6 per step from the middle, so the
      // middle spike is tallest.
      c.Polygon({{x - 14, cy - 60}, {x + 4, cy - 100 + std::abs(i) * 6}, {x + 14, cy - 58}}, f.hair);
    }
  }
  if (f.cap) {
    c.RoundRect(cx - 66, cy - 100, cx + 66, cy - 44, 24, f.uniform);
    c.Rect(cx - 66, cy - 58, cx + 66, cy - 46, f.trim);
    // The darker peak reaches 76 to the right but only 40 to the left, matching the face looking
    // right.
    c.Polygon({{cx - 40, cy - 46}, {cx + 76, cy - 46}, {cx + 60, cy - 34}, {cx - 30, cy - 36}}, Lerp(f.uniform, C(0, 0, 0), 0.4));
    c.Ellipse(cx + 4, cy - 76, 10, 10, f.trim);
  }
  // Eyes looking to the right, brows, nose and mouth.
  for (int side : {-1, 1}) {
    // Eyes sit 4 pixels right of symmetric, the irises 4 further and the highlights 6 further, so
    // the gaze turns right.
    const double ex = cx + side * 24 + 4;
    c.Ellipse(ex, cy + 4, 12, 9, C(250, 250, 250));
    c.Ellipse(ex + 4, cy + 5, 7, 8, f.eyes);
    c.Ellipse(ex + 6, cy + 2, 2.5, 2.5, C(255, 255, 255));
    // Brows slope from cy - 14 at the left end to cy - 16 at the right; a beard also makes them
    // thicker and 2 pixels higher at the left end.
    c.Capsule(ex - 12, cy - 14 - (f.beard ? 2 : 0), ex + 12, cy - 16, f.beard ? 6 : 4, Lerp(f.hair, C(0, 0, 0), 0.3));
  }
  c.Capsule(cx + 8, cy + 14, cx + 12, cy + 34, 3, shade);
  c.Capsule(cx - 8, cy + 52, cx + 18, cy + 50, 4, C(150, 70, 70));
  if (f.beard) c.Fill(cx - 50, cy + 30, cx + 50, cy + 90, Lerp(f.hair, C(0, 0, 0), 0.1), [=](double x, double y) {
      // The beard fills the lower part of an oval around cy + 40 (below cy + 42), except for a gap
      // 14 pixels either side of cx + 5 above cy + 56 that keeps the mouth clear.
      const double u = (x - cx) / 46, v = (y - cy - 40) / 44;
      return u * u + v * v <= 1 && y > cy + 42 && !(std::abs(x - cx - 5) < 14 && y < cy + 56);
    });
  return c;
}

// --- window pieces -------------------------------------------------------------------------------

// A 60 x 60 balloon frame, cut into its eight border pieces in the order
// top-left, top, top-right, left, right, bottom-left, bottom, bottom-right.
// The frame is an outline at the outer side of the 20-pixel border; inside
// it stays clear, so a tail that takes a piece's place leaves no bite.
void SaveFramePieces(GenContext& ctx, int first, const std::function<double(double x, double y)>& inset, Rgba line) {
  Canvas big(60, 60);
  big.Fill(0, 0, 60, 60, line, [&](double x, double y) {
    // Distance from the outer edge of the frame along its nearest side.
    const double d = std::min(std::min(x, 60 - x), std::min(y, 60 - y));
    const double in = inset(x, y);
    const double cx = std::clamp(x, 14.0, 46.0), cy = std::clamp(y, 14.0, 46.0);
    const double r = std::hypot(x - cx, y - cy);  // rounded corners, radius 14
    // Inside a 14-pixel corner square the depth is 14 minus the distance to the arc's centre,
    // which rounds the corner; elsewhere it is the distance to the nearest side.
    const double corner = (x < 14 || x > 46) && (y < 14 || y > 46) ? 14 - r : d;
    return corner >= in && corner < in + 2.5;
  });
  // Column and row of each cell in the 3 x 3 grid; the centre cell (1, 1) is skipped, since the
  // window's body fills it.
  const int cells[8][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
  for (int k = 0; k < 8; k++) {
    Canvas piece(20, 20);
    for (int y = 0; y < 20; y++) {
      // Copies the 20 x 20 block at (column * 20, row * 20) of the 60 x 60 frame.
      for (int x = 0; x < 20; x++) piece.px[y * 20 + x] = big.px[(cells[k][1] * 20 + y) * 60 + cells[k][0] * 20 + x];
    }
    Save(ctx, Numbered("scenario/bmp/window/ghwindow%02d.bmp", first + k), piece, 32);
  }
}

// Along-edge coordinate of a frame point (for the zigzag and the scallops).
double AlongEdge(double x, double y) {
  const double d = std::min(std::min(x, 60 - x), std::min(y, 60 - y));
  // On a left or right side the position along the edge is y, otherwise it is x; a point as near
  // to a vertical side as to a horizontal one counts as on the vertical side.
  return (d == x || d == 60 - x) ? y : x;
}

// The speech tails: spikes standing outside the frame, their base on its
// line, pointing away from the window (the corner ones diagonally).
void SaveSpeechTails(GenContext& ctx, int first, Rgba line, Rgba fill) {
  // Base and tip of each piece, in the piece order.
  struct Spike {
    double bx0, by0, bx1, by1, tx, ty;
  };
  // Same order as the frame pieces: piece 1 (top) has its base from (3, 20) to (17, 20) on its
  // lower edge and its tip at (10, 2).
  const Spike spikes[8] = {
      {20, 8, 8, 20, 3, 3},     {3, 20, 17, 20, 10, 2},  {12, 20, 0, 8, 17, 3},  {20, 3, 20, 17, 2, 10},
      {0, 3, 0, 17, 18, 10},    {8, 0, 20, 12, 3, 17},   {3, 0, 17, 0, 10, 18},  {0, 12, 12, 0, 17, 17},
  };
  for (int k = 0; k < 8; k++) {
    const Spike& s = spikes[k];
    Canvas piece(20, 20);
    piece.Polygon({{s.bx0, s.by0}, {s.bx1, s.by1}, {s.tx, s.ty}}, line);
    // The inside, 2.5 pixels in from the two slanted sides.
    const double mx = (s.bx0 + s.bx1) / 2, my = (s.by0 + s.by1) / 2;
    auto in = [&](double px, double py, double t) { return std::make_pair(px + (mx - px) * t, py + (my - py) * t); };
    // Each corner moves a quarter of the way towards the base's midpoint. The base corners slide
    // along the base, so the dark fill still touches the piece's edge and joins the window: for
    // piece 1 the tip goes from (10, 2) to (10, 6.5).
    const auto a = in(s.bx0, s.by0, 0.25), b = in(s.bx1, s.by1, 0.25);
    const auto tip = std::make_pair(s.tx + (mx - s.tx) * 0.25, s.ty + (my - s.ty) * 0.25);
    piece.Polygon({{a.first, a.second}, {b.first, b.second}, tip}, fill);
    Save(ctx, Numbered("scenario/bmp/window/ghwindow%02d.bmp", first + k), piece, 32);
  }
}

// The thought tails: two bubbles stepping away from the window.
void SaveThoughtTails(GenContext& ctx, int first, Rgba line, Rgba fill) {
  // Outward directions, in the frame's piece order.
  const double dirs[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
  for (int k = 0; k < 8; k++) {
    Canvas piece(20, 20);
    const double dx = dirs[k][0], dy = dirs[k][1];
    // The larger bubble sits 4 pixels towards the window and the smaller 5 pixels outward: for the
    // top piece, (10, 14) and (10, 5).
    const double ax = 10 - dx * 4, ay = 10 - dy * 4, bx = 10 + dx * 5, by = 10 + dy * 5;
    // A line-coloured disc under a smaller fill disc leaves a ring, 2 pixels wide on the big
    // bubble and 1.7 on the small one.
    piece.Ellipse(ax, ay, 5.5, 5.5, line);
    piece.Ellipse(ax, ay, 3.5, 3.5, fill);
    piece.Ellipse(bx, by, 3.5, 3.5, line);
    piece.Ellipse(bx, by, 1.8, 1.8, fill);
    Save(ctx, Numbered("scenario/bmp/window/ghwindow%02d.bmp", first + k), piece, 32);
  }
}

void WindowPieces(GenContext& ctx) {
  // Pieces 00 and 01 are plain opaque squares in the body colour.
  for (int n : {0, 1}) Save(ctx, Numbered("scenario/bmp/window/ghwindow%02d.bmp", n), Canvas(20, 20, C(17, 17, 17)), 32);
  const Rgba white = C(240, 240, 240), anger = C(255, 96, 64), thought = C(170, 200, 255);
  const Rgba body = C(17, 17, 17);
  SaveFramePieces(ctx, 2, [](double, double) { return 0.5; }, white);
  SaveFramePieces(ctx, 10, [](double x, double y) {
    const double t = std::fmod(AlongEdge(x, y), 10.0);
    // t is the position along the edge modulo 10; the triangle wave 0..5..0 times 1.2 moves the
    // line between depths 0.5 and 6.5 (position 13 gives t = 3 and an inset of 4.1).
    return 0.5 + (t < 5 ? t : 10 - t) * 1.2;  // a zigzag of 10-pixel teeth
  }, anger);
  SaveFramePieces(ctx, 18, [](double x, double y) {
    // |sin| has a period of 20 along the edge, one scallop a piece: the inset is 4.5 at the piece
    // borders and 0.5 at their middles.
    return 0.5 + 4 * (1 - std::abs(std::sin(kPi * AlongEdge(x, y) / 20)));  // scallops, one a piece
  }, thought);
  // Speech tails take 26 to 33 and thought tails 34 to 41, each filled with the window's body
  // colour.
  SaveSpeechTails(ctx, 26, white, body);
  SaveThoughtTails(ctx, 34, thought, body);
}

// --- face effects ----------------------------------------------------------------------------------

void FaceEffects(GenContext& ctx) {
  auto save = [&](int n, const Canvas& c) { Save(ctx, Numbered("scenario/bmp/faceeffect/ghfaceeffect%02d.bmp", n), c, 32); };
  Canvas shadow(48, 20);
  // A translucent black oval, the shadow under a mark.
  shadow.Ellipse(24, 10, 20, 7, C(0, 0, 0, 0.45));
  save(0, shadow);

  const Rgba outline = C(40, 20, 10);
  Canvas exclaim(48, 48);
  // The wider dark shapes go first and the narrower yellow ones over them, leaving a border about
  // 2.5 pixels wide.
  exclaim.Capsule(24, 8, 24, 30, 14, outline);
  exclaim.Ellipse(24, 40, 7, 7, outline);
  exclaim.Capsule(24, 8, 24, 30, 9, C(255, 210, 60));
  exclaim.Ellipse(24, 40, 4.5, 4.5, C(255, 210, 60));
  save(1, exclaim);

  Canvas question(48, 48);
  for (int pass = 0; pass < 2; pass++) {
    // The first pass draws the wide dark outline, the second the narrow blue stroke over it.
    const double w = pass == 0 ? 13 : 8;
    const Rgba c = pass == 0 ? outline : C(120, 200, 255);
    for (int i = 0; i < 10; i++) {  // the hook: from the left over the top and down the right
      // Ten eighths of a half turn, from pi to 2.25 pi: with y growing downwards the hook starts
      // at the left (13, 16), passes over the top (24, 6) and ends low on the right, near (31.8,
      // 23.1).
      const double a0 = kPi * (1.0 + i / 8.0), a1 = kPi * (1.0 + (i + 1) / 8.0);
      question.Capsule(24 + 11 * std::cos(a0), 16 + 10 * std::sin(a0), 24 + 11 * std::cos(a1), 16 + 10 * std::sin(a1), w, c);
    }
    const double endX = 24 + 11 * std::cos(kPi * 2.25), endY = 16 + 10 * std::sin(kPi * 2.25);
    question.Capsule(endX, endY, 24, 27, w, c);
    question.Capsule(24, 27, 24, 32, w, c);
    question.Ellipse(24, 41, w / 2 + 0.5, w / 2 + 0.5, c);
  }
  save(2, question);

  Canvas anger(48, 48);
  for (int q = 0; q < 4; q++) {  // four bent strokes around a centre
    // The strokes sit on the four diagonals at 45, 135, 225 and 315 degrees, centred 7 pixels from
    // the middle.
    const double a = q * kPi / 2 + kPi / 4, ca = std::cos(a), sa = std::sin(a);
    const double px = 24 + ca * 7, py = 24 + sa * 7;
    // Each stroke runs straight from 9 pixels along the perpendicular (-sa, ca) to 9 pixels
    // outward along (ca, sa); it is drawn dark and 7 wide, then red and 4 wide over it.
    anger.Capsule(px - sa * 9, py + ca * 9, px + ca * 9, py + sa * 9, 7, C(120, 10, 10));
    anger.Capsule(px - sa * 9, py + ca * 9, px + ca * 9, py + sa * 9, 4, C(240, 40, 40));
  }
  save(3, anger);

  Canvas sweat(48, 48);
  sweat.Polygon({{24, 4}, {34, 28}, {14, 28}}, C(60, 110, 180));
  sweat.Ellipse(24, 30, 11, 11, C(60, 110, 180));
  // A lighter, smaller drop over the darker one, and then a white glint.
  sweat.Polygon({{24, 8}, {31, 28}, {17, 28}}, C(170, 220, 255));
  sweat.Ellipse(24, 30, 8, 8, C(170, 220, 255));
  sweat.Ellipse(20, 27, 2.5, 3.5, C(255, 255, 255));
  save(4, sweat);

  Canvas irritation(48, 48);
  for (int i = 0; i < 40; i++) {  // a scribbled spiral
    // Forty chords of 0.5 radians, 20 radians in all (just over three turns), with the radius
    // growing from 3 to 21.
    const double a0 = i * 0.5, a1 = (i + 1) * 0.5, r0 = 3 + i * 0.45, r1 = 3 + (i + 1) * 0.45;
    irritation.Capsule(24 + r0 * std::cos(a0), 24 + r0 * std::sin(a0), 24 + r1 * std::cos(a1), 24 + r1 * std::sin(a1), 3,
                       C(50, 50, 60));
  }
  save(5, irritation);
}

// --- sounds ----------------------------------------------------------------------------------------

constexpr int kRate = 22050;

std::vector<int16_t> Pcm(const std::vector<double>& mix) {
  std::vector<int16_t> pcm;
  pcm.reserve(mix.size());
  // Clamping to -1..1 and scaling by 28000 keeps the samples below the 16-bit limit of 32767.
  for (double v : mix) pcm.push_back(static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 28000)));
  return pcm;
}

void SaveWav(GenContext& ctx, const std::string& rel, const std::vector<double>& mix) {
  const std::vector<int16_t> pcm = Pcm(mix);
  // Written as mono 16-bit at kRate.
  if (!WavWriteFile(GenOutPath(ctx, rel).c_str(), pcm.data(), static_cast<int>(pcm.size()), 1, kRate, 16)) {
    std::fprintf(stderr, "gamedata-gen: cannot write %s\n", rel.c_str());
    ctx.failures++;
  }
}

// A tone from f0 gliding to f1 with a few harmonics and a soft envelope.
void AddTone(std::vector<double>& mix, double start, double length, double f0, double f1, double gain) {
  const int first = static_cast<int>(start * kRate), count = static_cast<int>(length * kRate);
  double phase = 0;
  for (int i = 0; i < count && first + i < static_cast<int>(mix.size()); i++) {
    const double t = double(i) / count;
    // A 10 ms rise and a 30 ms fall: a 0.08 s note is 1764 samples with a 220.5-sample attack.
    const double env = std::min(1.0, i / (0.01 * kRate)) * std::min(1.0, (count - i) / (0.03 * kRate));
    // The phase is accumulated rather than computed from t, so a glide from f0 to f1 stays
    // continuous.
    phase += 2 * kPi * (f0 + (f1 - f0) * t) / kRate;
    // Dividing by 1.5, the sum of the harmonic weights, keeps the peak at or below gain.
    mix[first + i] += gain * env * (std::sin(phase) + 0.35 * std::sin(2 * phase) + 0.15 * std::sin(3 * phase)) / 1.5;
  }
}

// A spoken line: syllables of a buzzing voice with two vowel resonances,
// pitched by the speaker, falling a little at the end of the phrase.
std::vector<double> Voice(double pitch, int syllables, uint32_t seed) {
  // A fixed seed makes each line sound the same on every run.
  std::mt19937 rng(seed);
  const double syllable = 0.13;
  // Room for every syllable plus 0.25 s; the first syllable starts 0.05 s in, and each lasts 0.9
  // of its 0.13 s slot.
  std::vector<double> mix(static_cast<size_t>((syllables * syllable + 0.25) * kRate), 0.0);
  const double vowels[5][2] = {{800, 1200}, {350, 2200}, {300, 800}, {450, 1900}, {500, 900}};
  double phase = 0;
  for (int s = 0; s < syllables; s++) {
    const double* v = vowels[rng() % 5];
    // rng() % 5 gives 0..4, so the pitch moves by -8 % to +8 % in 4 % steps; the last syllable is
    // 10 % lower still.
    const double f = pitch * (1.0 + 0.08 * (static_cast<int>(rng() % 5) - 2) / 2.0) * (s == syllables - 1 ? 0.9 : 1.0);
    const int first = static_cast<int>((0.05 + s * syllable) * kRate), count = static_cast<int>(syllable * 0.9 * kRate);
    for (int i = 0; i < count; i++) {
      const double env = std::sin(kPi * i / count);
      phase += 2 * kPi * f / kRate;
      double sample = 0;
      // Harmonics stop below 3500 Hz (a 130 Hz voice gets 26), each at 1/h times a weight that
      // peaks at the vowel's two resonances; the phase carries over between syllables.
      for (int hNo = 1; hNo * f < 3500; hNo++) {  // harmonics weighted by the vowel's resonances
        const double fh = hNo * f;
        const double weight = std::exp(-std::pow((fh - v[0]) / 200, 2)) + 0.6 * std::exp(-std::pow((fh - v[1]) / 300, 2)) + 0.05;
        sample += weight * std::sin(hNo * phase) / hNo;
      }
      mix[first + i] += 0.5 * env * sample;
    }
  }
  return mix;
}

std::vector<double> Noise(double seconds, double gain, double decay, uint32_t seed, double smooth) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-1, 1);
  std::vector<double> mix(static_cast<size_t>(seconds * kRate), 0.0);
  double low = 0;
  for (size_t i = 0; i < mix.size(); i++) {
    // One-pole low-pass: low moves a fraction `smooth` towards each random value, so a smaller
    // `smooth` gives a darker noise.
    low += (u(rng) - low) * smooth;
    // decay is per second: decay 7 leaves e^-4.2, about 1.5 %, after 0.6 s.
    mix[i] = gain * low * std::exp(-decay * double(i) / kRate);
  }
  return mix;
}

void Sounds(GenContext& ctx) {
  std::vector<double> mark(static_cast<size_t>(0.25 * kRate), 0.0);  // the exclamation's blip
  AddTone(mark, 0, 0.08, 900, 1400, 0.6);
  // The second tone starts 0.01 s before the first ends, so the blip rises without a gap.
  AddTone(mark, 0.07, 0.15, 1400, 1500, 0.5);
  SaveWav(ctx, "scenario/wav/shscenario00.wav", mark);

  std::vector<double> door = Noise(0.6, 0.9, 7, 7, 0.15);  // a heavy hatch
  AddTone(door, 0, 0.4, 90, 60, 0.7);
  SaveWav(ctx, "scenario/wav/door.wav", door);

  std::vector<double> blast = Noise(1.4, 1.0, 3, 11, 0.08);  // a shell landing
  AddTone(blast, 0, 0.9, 70, 35, 0.8);
  SaveWav(ctx, "scenario/wav/blast.wav", blast);

  // The hangar's hum: whole cycles of 60 and 90 Hz in 2 s, so the loop is seamless.
  std::vector<double> hum(static_cast<size_t>(2 * kRate));
  for (size_t i = 0; i < hum.size(); i++) {
    const double t = double(i) / kRate;
    hum[i] = 0.25 * std::sin(2 * kPi * 60 * t) + 0.12 * std::sin(2 * kPi * 90 * t) * (0.6 + 0.4 * std::sin(2 * kPi * 0.5 * t));
  }
  SaveWav(ctx, "scenario/wav/hangar_loop.wav", hum);

  struct Line {
    const char* file;
    double pitch;
    int syllables;
  };
  const Line lines[] = {
      {"kai01", 130, 7},  {"kai02", 130, 10}, {"kai03", 125, 12}, {"kai04", 135, 9},
      {"yui01", 230, 12}, {"yui02", 250, 4},  {"yui03", 240, 8},  {"gen01", 95, 16},
      {"gen02", 90, 11},  {"officer01", 110, 22}, {"officer02", 108, 14},
  };
  uint32_t seed = 100;
  // Seeds count up from 100 in array order, so every line gets its own syllables.
  for (const Line& l : lines) SaveWav(ctx, std::string("scenario/voice/") + l.file + ".wav", Voice(l.pitch, l.syllables, seed++));
}

// Four bars of music looping seamlessly: a melody (semitones from A4, 99 a
// rest) over a bass note and a held chord per bar.
void SaveTrack(GenContext& ctx, const char* rel, double beat, const int (&melody)[4][8], const int (&bass)[4], bool minor) {
  const double bar = 4 * beat;
  // Melody on the left, bass on the right, chords on both, four bars long.
  std::vector<double> left(static_cast<size_t>(4 * bar * kRate), 0.0), right(left.size(), 0.0);
  auto hz = [](int n) { return 440.0 * std::pow(2.0, n / 12.0); };
  for (int b = 0; b < 4; b++) {
    for (int k = 0; k < 8; k++) {
      // 99 marks a rest.
      if (melody[b][k] == 99) continue;
      AddTone(left, b * bar + k * beat / 2, beat * 0.8, hz(melody[b][k]), hz(melody[b][k]), 0.28);
    }
    for (int k = 0; k < 4; k++) AddTone(right, b * bar + k * beat, beat * 0.95, hz(bass[b]), hz(bass[b]), 0.3);
    // The chord is the octave, the minor or major third (15 or 16) and the fifth (19) above the
    // bass.
    for (int s : {12, minor ? 15 : 16, 19}) {
      AddTone(left, b * bar, bar, hz(bass[b] + s), hz(bass[b] + s), 0.05);
      AddTone(right, b * bar, bar, hz(bass[b] + s), hz(bass[b] + s), 0.05);
    }
  }
  std::vector<int16_t> pcm;
  pcm.reserve(left.size() * 2);
  for (size_t i = 0; i < left.size(); i++) {
    // Each side gets 40 % of the other, and the samples are interleaved left, right.
    pcm.push_back(static_cast<int16_t>(std::lround(std::clamp(left[i] + right[i] * 0.4, -1.0, 1.0) * 28000)));
    pcm.push_back(static_cast<int16_t>(std::lround(std::clamp(right[i] + left[i] * 0.4, -1.0, 1.0) * 28000)));
  }
  // The frame count is left.size(), half the interleaved sample count.
  if (!OggVorbisWriteFile(GenOutPath(ctx, rel).c_str(), pcm.data(), static_cast<int>(left.size()), 2, kRate, 0.2f)) {
    std::fprintf(stderr, "gamedata-gen: cannot write %s\n", rel);
    ctx.failures++;
  }
}

void Music(GenContext& ctx) {
  // A quiet night in the hangar, in C major.
  const int calm[4][8] = {{-9, 99, -5, -2, 3, 99, -2, -5}, {-7, 99, -4, 0, 3, 99, 0, -4},
                          {-9, 99, -5, -2, 3, 5, 3, -2}, {-5, 99, -2, 2, 7, 99, 2, -2}};
  // In semitones from A4: C2, F2, D2, G2.
  const int calmBass[4] = {-33, -28, -31, -26};
  SaveTrack(ctx, "bgm/story01.ogg", 0.6, calm, calmBass, false);
  // The crossing, driven and in D minor.
  const int tense[4][8] = {{-7, -7, -4, -7, 0, -7, -2, -4}, {-9, -9, -5, -9, -2, -9, -4, -5},
                           {-7, -7, -4, -7, 1, 0, -2, -4}, {-5, -4, -2, 0, 1, 3, 5, 8}};
  // D2, G2, D2, F2.
  const int tenseBass[4] = {-31, -26, -31, -28};
  SaveTrack(ctx, "bgm/story02.ogg", 0.4, tense, tenseBass, true);
}

void SampleStoryMedia(GenContext& ctx) {
  Save(ctx, "scenario/bmp/back/hangar.bmp", Hangar(), 24);
  // The text converter's sources name their background under back\ and their faces under scenario\face\.
  Save(ctx, "back/hangar.bmp", Hangar(), 24);
  Save(ctx, "scenario/bmp/back/briefing.bmp", Briefing(), 24);
  Save(ctx, "scenario/bmp/back/river.bmp", River(), 24);

  // FaceLook order: skin, hair, uniform, trim, eyes, then longHair, cap, beard, spiky, and the
  // shoulders' half width.
  const FaceLook kai{C(240, 204, 178), C(74, 48, 32), C(64, 84, 116), C(200, 60, 50), C(70, 50, 30), false, false, false, true, 100};
  const FaceLook yui{C(246, 216, 196), C(34, 34, 66), C(78, 108, 92), C(230, 200, 90), C(40, 60, 110), true, false, false, false, 86};
  const FaceLook gen{C(206, 168, 138), C(112, 112, 112), C(104, 100, 70), C(60, 56, 40), C(40, 40, 40), false, false, true, false, 116};
  const FaceLook officer{C(230, 196, 170), C(150, 150, 150), C(30, 36, 62), C(220, 180, 80), C(50, 40, 30), false, true, true, false, 104};
  Save(ctx, "scenario/bmp/face/kai.bmp", Face(kai), 32);
  Save(ctx, "scenario/bmp/face/yui.bmp", Face(yui), 32);
  Save(ctx, "scenario/bmp/face/gen.bmp", Face(gen), 32);
  Save(ctx, "scenario/bmp/face/officer.bmp", Face(officer), 32);
  // Only kai and yui are written for the text converter's sources.
  Save(ctx, "scenario/face/kai.bmp", Face(kai), 32);
  Save(ctx, "scenario/face/yui.bmp", Face(yui), 32);

  WindowPieces(ctx);
  FaceEffects(ctx);
  Sounds(ctx);
  Music(ctx);
}

// Built at namespace scope, so GenRegister receives the label and the function when the program
// starts.
GenRegister gRegister("sample story media", SampleStoryMedia);

}  // namespace

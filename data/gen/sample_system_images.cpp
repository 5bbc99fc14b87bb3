// The sample game folder's system pictures: the letter icons, window-frame
// and balloon tiles, the number sheet and the title plates under
// system/bmp, the four mouse-cursor pictures under system/mousecursor
// (their configuration files are text sources), and the pilot, vehicle and
// infantry icons under status. Every file has the size and cell layout its
// loader cuts it into; the looks are plain shapes in the colours of the
// menus: navy panels, steel borders, gold marks.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "data/gen/gamedata_gen.h"
#include "platform/image_write.h"

namespace {

constexpr uint32_t kClear = 0x00000000;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kGold = 0xFFE8C040;
constexpr uint32_t kGoldDark = 0xFF906818;
constexpr uint32_t kSteel = 0xFFB8C8E0;
constexpr uint32_t kNavy = 0xFF18224A;
constexpr uint32_t kBalloonBody = 0xFF111111;  // the inside BalloonDisp fills
constexpr uint32_t kBalloonRim = 0xFFC8C8C8;

uint32_t Rgb(int r, int g, int b) {
  auto c = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
  return 0xFF000000u | c(r) << 16 | c(g) << 8 | c(b);
}

// Colour a of the way from c0 to c1.
uint32_t Mix(uint32_t c0, uint32_t c1, double a) {
  auto ch = [&](int s) {
    double v = ((c0 >> s) & 255) * (1 - a) + ((c1 >> s) & 255) * a;
    return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 255.0))) << s;
  };
  return ch(24) | ch(16) | ch(8) | ch(0);
}

// A small 3 x 5 face for labels: five rows of three, '#' a pixel.
struct Glyph {
  char c;
  const char* rows[5];
};

const Glyph kGlyphs[] = {
    {'0', {"###", "#.#", "#.#", "#.#", "###"}}, {'1', {".#.", "##.", ".#.", ".#.", "###"}},
    {'2', {"###", "..#", "###", "#..", "###"}}, {'3', {"###", "..#", ".##", "..#", "###"}},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}}, {'5', {"###", "#..", "###", "..#", "###"}},
    {'6', {"###", "#..", "###", "#.#", "###"}}, {'7', {"###", "..#", "..#", ".#.", ".#."}},
    {'8', {"###", "#.#", "###", "#.#", "###"}}, {'9', {"###", "#.#", "###", "..#", "###"}},
    {'A', {".#.", "#.#", "###", "#.#", "#.#"}}, {'B', {"##.", "#.#", "##.", "#.#", "##."}},
    {'C', {".##", "#..", "#..", "#..", ".##"}}, {'D', {"##.", "#.#", "#.#", "#.#", "##."}},
    {'E', {"###", "#..", "###", "#..", "###"}}, {'F', {"###", "#..", "###", "#..", "#.."}},
    {'G', {".##", "#..", "#.#", "#.#", ".##"}}, {'H', {"#.#", "#.#", "###", "#.#", "#.#"}},
    {'I', {"###", ".#.", ".#.", ".#.", "###"}}, {'K', {"#.#", "##.", "#..", "##.", "#.#"}},
    {'L', {"#..", "#..", "#..", "#..", "###"}}, {'M', {"#.#", "###", "###", "#.#", "#.#"}},
    {'N', {"##.", "#.#", "#.#", "#.#", "#.#"}}, {'O', {".#.", "#.#", "#.#", "#.#", ".#."}},
    {'P', {"##.", "#.#", "##.", "#..", "#.."}}, {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},
    {'S', {".##", "#..", ".#.", "..#", "##."}}, {'T', {"###", ".#.", ".#.", ".#.", ".#."}},
    {'U', {"#.#", "#.#", "#.#", "#.#", "###"}}, {'V', {"#.#", "#.#", "#.#", "#.#", ".#."}},
    {'W', {"#.#", "#.#", "###", "###", "#.#"}}, {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}},
    {'-', {"...", "...", "###", "...", "..."}}, {' ', {"...", "...", "...", "...", "..."}},
};

const Glyph* GlyphOf(char c) {
  for (const Glyph& g : kGlyphs) {
    if (g.c == c) return &g;
  }
  return nullptr;
}

// Which pixels of a picture a shape covers, tested at pixel centres.
struct Mask {
  int w, h;
  std::vector<uint8_t> on;
  Mask(int width, int height) : w(width), h(height), on(static_cast<size_t>(width) * height, 0) {}
  bool At(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && on[static_cast<size_t>(y) * w + x]; }
  void Set(int x, int y) {
    if (x >= 0 && y >= 0 && x < w && y < h) on[static_cast<size_t>(y) * w + x] = 1;
  }
};

struct Point {
  double x, y;
};

bool InPolygon(const std::vector<Point>& p, double x, double y) {
  bool in = false;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x) in = !in;
  }
  return in;
}

struct Canvas {
  int w, h;
  std::vector<uint32_t> px;

  Canvas(int width, int height, uint32_t colour = kClear)
      : w(width), h(height), px(static_cast<size_t>(width) * height, colour) {}

  uint32_t& At(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
  void Put(int x, int y, uint32_t c) {
    if (x >= 0 && y >= 0 && x < w && y < h) At(x, y) = c;
  }
  void Box(int x, int y, int bw, int bh, uint32_t c) {
    for (int j = y; j < y + bh; j++)
      for (int i = x; i < x + bw; i++) Put(i, j, c);
  }
  void VGradient(int x, int y, int bw, int bh, uint32_t top, uint32_t bottom) {
    for (int j = 0; j < bh; j++) Box(x, y + j, bw, 1, Mix(top, bottom, bh > 1 ? j / (bh - 1.0) : 0));
  }
  void Stamp(const Mask& m, uint32_t c) {
    for (int y = 0; y < m.h; y++)
      for (int x = 0; x < m.w; x++)
        if (m.At(x, y)) Put(x, y, c);
  }
  // The pixels next to a shape (eight ways) that it does not cover.
  void Outline(const Mask& m, uint32_t c) {
    for (int y = 0; y < m.h; y++) {
      for (int x = 0; x < m.w; x++) {
        if (m.At(x, y)) continue;
        bool near = false;
        for (int dy = -1; dy <= 1 && !near; dy++)
          for (int dx = -1; dx <= 1 && !near; dx++) near = m.At(x + dx, y + dy);
        if (near) Put(x, y, c);
      }
    }
  }
  // A shape in c with a one-pixel edge in edge around it.
  void Shape(const Mask& m, uint32_t c, uint32_t edge) {
    Outline(m, edge);
    Stamp(m, c);
  }
  // A label of the 3 x 5 face, each pixel a scale x scale square, its
  // top-left corner at (x, y), with a one-pixel dark edge.
  void Label(const std::string& text, int x, int y, int scale, uint32_t c) {
    Mask m(w, h);
    for (size_t k = 0; k < text.size(); k++) {
      const Glyph* g = GlyphOf(text[k]);
      if (!g) continue;
      for (int row = 0; row < 5; row++)
        for (int col = 0; col < 3; col++)
          if (g->rows[row][col] == '#')
            for (int j = 0; j < scale; j++)
              for (int i = 0; i < scale; i++)
                m.Set(x + static_cast<int>(k) * 4 * scale + col * scale + i, y + row * scale + j);
    }
    Shape(m, c, kBlack);
  }
  static int LabelWidth(const std::string& text, int scale) {
    return static_cast<int>(text.size()) * 4 * scale - scale;
  }

  Canvas Cell(int x, int y, int cw, int ch) const {
    Canvas c(cw, ch);
    for (int j = 0; j < ch; j++)
      for (int i = 0; i < cw; i++) c.At(i, j) = px[static_cast<size_t>(y + j) * w + x + i];
    return c;
  }
  void Paste(const Canvas& c, int x, int y) {
    for (int j = 0; j < c.h; j++)
      for (int i = 0; i < c.w; i++) Put(x + i, y + j, c.px[static_cast<size_t>(j) * c.w + i]);
  }
  Canvas FlipX() const {
    Canvas c(w, h);
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) c.At(w - 1 - x, y) = px[static_cast<size_t>(y) * w + x];
    return c;
  }
  Canvas FlipY() const {
    Canvas c(w, h);
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) c.At(x, h - 1 - y) = px[static_cast<size_t>(y) * w + x];
    return c;
  }
  Canvas Transpose() const {
    Canvas c(h, w);
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) c.At(y, x) = px[static_cast<size_t>(y) * w + x];
    return c;
  }
};

Mask Polygon(int w, int h, const std::vector<Point>& p) {
  Mask m(w, h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      if (InPolygon(p, x + 0.5, y + 0.5)) m.Set(x, y);
  return m;
}

// A ring (inner 0: a disc) around (cx, cy).
Mask Disc(int w, int h, double cx, double cy, double r, double inner = 0) {
  Mask m(w, h);
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      if (d <= r && d >= inner) m.Set(x, y);
    }
  }
  return m;
}

// A band of the given width between two points.
Mask Bar(int w, int h, Point a, Point b, double width) {
  double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
  double nx = -dy / len * width / 2, ny = dx / len * width / 2;
  return Polygon(w, h, {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}});
}

Mask Union(Mask a, const Mask& b) {
  for (size_t i = 0; i < a.on.size(); i++) a.on[i] |= b.on[i];
  return a;
}

void Save(GenContext& ctx, const std::string& rel, const Canvas& c, int bits = 32) {
  if (!BmpWriteFile(GenOutPath(ctx, rel).c_str(), c.w, c.h, c.px.data(), bits)) {
    std::fprintf(stderr, "gamedata-gen: cannot write %s\n", rel.c_str());
    ctx.failures++;
  }
}

std::string Numbered(const char* pattern, int n) {
  char s[96];
  std::snprintf(s, sizeof s, pattern, n);
  return s;
}

// --- window frames -----------------------------------------------------------------

// The panel tile: navy with a faint diagonal weave, so scrolling shows.
Canvas PanelTile() {
  Canvas c(20, 20);
  for (int y = 0; y < 20; y++) {
    for (int x = 0; x < 20; x++) {
      bool weave = (x + y) % 10 == 0 || (x - y + 20) % 10 == 0;
      c.At(x, y) = weave ? Rgb(34, 46, 88) : Mix(Rgb(26, 36, 74), Rgb(20, 28, 60), y / 19.0);
    }
  }
  return c;
}

// A title-plate piece: a gold-trimmed steel band, ends cut at 45 degrees.
Canvas PlatePiece(int end) {  // -1 left end, 0 middle, 1 right end
  Canvas c(20, 20);
  c.VGradient(0, 0, 20, 20, Rgb(96, 120, 184), Rgb(36, 48, 104));
  c.Box(0, 0, 20, 2, kGold);
  c.Box(0, 18, 20, 2, kGoldDark);
  if (end != 0) {
    for (int y = 0; y < 20; y++) {
      for (int x = 0; x < 20; x++) {
        int fromEnd = end < 0 ? x : 19 - x;
        if (fromEnd < (19 - y) / 3) c.At(x, y) = kClear;
        else if (fromEnd < (19 - y) / 3 + 2) c.At(x, y) = kGold;
      }
    }
  }
  return c;
}

// Track and knob pieces of the vertical bar; the horizontal ones are the
// same pieces turned.
Canvas TrackPiece(int part) {  // -1 top end, 0 middle, 1 bottom end
  Canvas c(20, 20);
  c.Box(2, 0, 16, 20, Rgb(10, 14, 30));
  c.Box(2, 0, 1, 20, Rgb(70, 84, 120));
  c.Box(17, 0, 1, 20, Rgb(70, 84, 120));
  if (part < 0) c.Box(2, 0, 16, 2, Rgb(70, 84, 120));
  if (part > 0) c.Box(2, 18, 16, 2, Rgb(70, 84, 120));
  return c;
}

Canvas KnobPiece(int part) {
  Canvas c(20, 20);
  for (int x = 4; x < 16; x++) c.Box(x, 0, 1, 20, Mix(kSteel, Rgb(60, 80, 130), (x - 4) / 11.0));
  if (part < 0) {
    c.Box(4, 0, 12, 1, kClear);
    c.Box(4, 1, 12, 1, kWhite);
  }
  if (part > 0) {
    c.Box(4, 19, 12, 1, kClear);
    c.Box(4, 18, 12, 1, Rgb(40, 50, 90));
  }
  if (part == 0) c.Box(7, 9, 6, 2, Rgb(40, 50, 90));  // grip
  return c;
}

void FrameTiles(GenContext& ctx) {
  std::vector<Canvas> t(16, Canvas(20, 20));
  t[0] = PanelTile();
  for (int k = 0; k < 3; k++) t[1 + k] = PlatePiece(k - 1);
  for (int k = 0; k < 3; k++) {
    t[4 + k] = TrackPiece(k - 1);
    t[10 + k] = KnobPiece(k - 1);
    t[7 + k] = TrackPiece(k - 1).Transpose();
    t[13 + k] = KnobPiece(k - 1).Transpose();
  }
  for (int k = 0; k < 16; k++) Save(ctx, Numbered("system/bmp/frame/frame%02d.bmp", k), t[k], k == 0 ? 24 : 32);
}

// --- balloons ------------------------------------------------------------------------
// The body reaches 8 pixels into every piece, then a 2-pixel rim; outside
// it the pieces are clear. Corners are rounded about the body's corner.

Canvas BalloonTopEdge() {
  Canvas c(20, 20);
  c.Box(0, 10, 20, 2, kBalloonRim);
  c.Box(0, 12, 20, 8, kBalloonBody);
  return c;
}

Canvas BalloonTopLeft() {
  Canvas c(20, 20);
  for (int y = 0; y < 20; y++) {
    for (int x = 0; x < 20; x++) {
      double d = std::hypot(20 - (x + 0.5), 20 - (y + 0.5));
      c.At(x, y) = d < 8 ? kBalloonBody : (d < 10 ? kBalloonRim : kClear);
    }
  }
  return c;
}

// The top edge with the tail rising to a point at its middle.
Canvas BalloonTopTail() {
  Canvas c = BalloonTopEdge();
  c.Stamp(Polygon(20, 20, {{10, 0}, {19.5, 12}, {0.5, 12}}), kBalloonRim);
  c.Stamp(Polygon(20, 20, {{10, 3.5}, {16, 12.5}, {4, 12.5}}), kBalloonBody);
  return c;
}

// The top-left corner with the tail toward the corner of the piece.
Canvas BalloonTopLeftTail() {
  Canvas c = BalloonTopLeft();
  c.Stamp(Polygon(20, 20, {{0, 0}, {20, 9}, {9, 20}}), kBalloonRim);
  c.Stamp(Polygon(20, 20, {{3.5, 3.5}, {20, 12}, {12, 20}}), kBalloonBody);
  return c;
}

void BalloonTiles(GenContext& ctx) {
  const Canvas edge = BalloonTopEdge(), corner = BalloonTopLeft();
  const Canvas tail = BalloonTopTail(), cornerTail = BalloonTopLeftTail();
  std::vector<Canvas> t(17, Canvas(20, 20));
  t[0] = Canvas(20, 20, kBalloonBody);
  t[1] = corner;
  t[2] = edge;
  t[3] = corner.FlipX();
  t[4] = edge.Transpose();
  t[5] = edge.Transpose().FlipX();
  t[6] = corner.FlipY();
  t[7] = edge.FlipY();
  t[8] = corner.FlipX().FlipY();
  t[9] = cornerTail;
  t[10] = tail;
  t[11] = cornerTail.FlipX();
  t[12] = tail.Transpose();
  t[13] = tail.Transpose().FlipX();
  t[14] = cornerTail.FlipY();
  t[15] = tail.FlipY();
  t[16] = cornerTail.FlipX().FlipY();
  for (int k = 0; k < 17; k++) Save(ctx, Numbered("system/bmp/baloon/baloon%02d.bmp", k), t[k]);
}

// --- number sheet ----------------------------------------------------------------------

// Seven segments a..g of a digit in a 32 x 32 cell: a top, b upper right,
// c lower right, d bottom, e lower left, f upper left, g middle.
Mask Segments(const char* on) {
  const double l = 8, r = 23, t = 4, m = 15.5, b = 27, k = 4.2;
  Mask mask(32, 32);
  auto seg = [&](char s, Point p, Point q) {
    for (const char* c = on; *c; c++)
      if (*c == s) mask = Union(mask, Bar(32, 32, p, q, k));
  };
  seg('a', {l + 1, t}, {r - 1, t});
  seg('b', {r, t + 1}, {r, m - 1});
  seg('c', {r, m + 1}, {r, b - 1});
  seg('d', {l + 1, b}, {r - 1, b});
  seg('e', {l, m + 1}, {l, b - 1});
  seg('f', {l, t + 1}, {l, m - 1});
  seg('g', {l + 1, m}, {r - 1, m});
  return mask;
}

Canvas NumberPiece(const Mask& m) {
  Canvas c(32, 32);
  Mask thick = m;  // a two-pixel dark edge, so digits read on any picture
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 32; x++)
      for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++)
          if (m.At(x + dx, y + dy)) thick.Set(x, y);
  c.Outline(thick, kBlack);
  c.Stamp(thick, Rgb(30, 30, 40));
  c.Stamp(m, kWhite);
  // A touch of gold at the foot of every stroke.
  for (int y = 20; y < 32; y++)
    for (int x = 0; x < 32; x++)
      if (m.At(x, y)) c.At(x, y) = Mix(kWhite, Rgb(255, 220, 140), (y - 20) / 11.0);
  return c;
}

Mask Star(int size, double cx, double cy, double outer, double inner) {
  std::vector<Point> p;
  for (int i = 0; i < 10; i++) {
    double a = -M_PI / 2 + i * M_PI / 5, r = i % 2 ? inner : outer;
    p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return Polygon(size, size, p);
}

void NumberSheet(GenContext& ctx) {
  static const char* const kDigits[10] = {"abcdef", "bc", "abdeg", "abcdg", "bcfg",
                                          "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"};
  std::vector<Mask> pieces;
  for (const char* d : kDigits) pieces.push_back(Segments(d));
  // Pieces the screens draw by number: 11 the plus sign, 12 the minus sign,
  // 14 the clock's colon, 17 the soldier mark.
  pieces.push_back(Bar(32, 32, {22, 4}, {10, 28}, 4));                                            // 10 /
  pieces.push_back(Union(Bar(32, 32, {8, 16}, {24, 16}, 4), Bar(32, 32, {16, 8}, {16, 24}, 4)));  // 11 +
  pieces.push_back(Bar(32, 32, {8, 16}, {24, 16}, 4.5));                                          // 12 minus
  pieces.push_back(Union(Union(Disc(32, 32, 10, 9, 3.5, 1.5), Disc(32, 32, 22, 23, 3.5, 1.5)),    // 13 %
                         Bar(32, 32, {23, 5}, {9, 27}, 3)));
  pieces.push_back(Union(Disc(32, 32, 16, 10, 2.6), Disc(32, 32, 16, 22, 2.6)));                 // 14 :
  pieces.push_back(Disc(32, 32, 16, 26, 2.8));                                                   // 15 .
  pieces.push_back(Union(Bar(32, 32, {9, 9}, {23, 23}, 4), Bar(32, 32, {23, 9}, {9, 23}, 4)));   // 16 x
  // 17 the soldier mark: a helmet with its brim over a face and shoulders.
  Mask helmet = Disc(32, 32, 16, 11, 8.5);
  for (int y = 12; y < 32; y++)
    for (int x = 0; x < 32; x++) helmet.on[static_cast<size_t>(y) * 32 + x] = 0;
  pieces.push_back(Union(Union(helmet, Bar(32, 32, {5, 12}, {27, 12}, 3)),
                         Union(Disc(32, 32, 16, 17, 4.5), Polygon(32, 32, {{5, 30}, {9, 23}, {23, 23}, {27, 30}}))));
  pieces.push_back(Star(32, 16, 16.5, 13, 5.5));                                                 // 18 star
  pieces.push_back(Union(Polygon(32, 32, {{16, 3}, {27, 15}, {5, 15}}), Bar(32, 32, {16, 12}, {16, 28}, 6)));  // 19 up
  Canvas sheet(320, 64);
  for (int i = 0; i < 20; i++) sheet.Paste(NumberPiece(pieces[static_cast<size_t>(i)]), i % 10 * 32, i / 10 * 32);
  Save(ctx, "system/bmp/number/number.bmp", sheet);
}

// --- letter icons ------------------------------------------------------------------------

Canvas MouseIcon(int lit) {  // 0 left button, 1 right button, 2 wheel
  Canvas c(32, 32);
  Mask body = Union(Disc(32, 32, 16, 12, 10), Polygon(32, 32, {{6, 12}, {26, 12}, {26, 22}, {6, 22}}));
  body = Union(body, Disc(32, 32, 16, 21, 10));
  c.Shape(body, Rgb(210, 214, 224), kBlack);
  Mask button(32, 32);
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 32; x++)
      if (body.At(x, y) && y < 13 && (lit == 0 ? x < 15 : (lit == 1 ? x > 16 : false))) button.Set(x, y);
  c.Stamp(button, Rgb(230, 70, 60));
  c.Box(15, 2, 2, 11, kBlack);
  c.Box(6, 13, 20, 1, Rgb(90, 90, 100));
  const uint32_t wheel = lit == 2 ? Rgb(230, 70, 60) : Rgb(120, 120, 130);
  c.Shape(Polygon(32, 32, {{14.5, 5}, {17.5, 5}, {17.5, 11}, {14.5, 11}}), wheel, kBlack);
  return c;
}

Canvas ArrowIcon(int dir) {  // 0 up, 1 down, 2 left, 3 right: a key with an arrow
  Canvas key(32, 32);
  key.Shape(Polygon(32, 32, {{3, 3}, {29, 3}, {29, 29}, {3, 29}}), Rgb(200, 206, 222), Rgb(40, 44, 60));
  key.Box(4, 26, 24, 3, Rgb(130, 136, 156));
  key.Shape(Polygon(32, 32, {{16, 7}, {25, 17}, {19, 17}, {19, 24}, {13, 24}, {13, 17}, {7, 17}}), kNavy, kWhite);
  if (dir == 1) return key.FlipY();
  if (dir == 2) return key.Transpose();
  if (dir == 3) return key.Transpose().FlipX();
  return key;
}

Canvas LetterIcon(int n) {
  if (n <= 2) return MouseIcon(n);
  if (n <= 6) return ArrowIcon(n - 3);
  Canvas c(32, 32);
  switch (n) {
    case 7:  // decide: a blue ring
      c.Shape(Disc(32, 32, 16, 16, 13, 8), Rgb(90, 150, 255), kBlack);
      break;
    case 8:  // cancel: a red cross
      c.Shape(Union(Bar(32, 32, {6, 6}, {26, 26}, 6), Bar(32, 32, {26, 6}, {6, 26}, 6)), Rgb(240, 80, 70), kBlack);
      break;
    case 9:  // funds: a gold coin
      c.Shape(Disc(32, 32, 16, 16, 13), kGold, kGoldDark);
      c.Stamp(Disc(32, 32, 16, 16, 10, 9), kGoldDark);
      c.Label("G", 13, 11, 2, Rgb(255, 240, 170));
      break;
    case 10:  // medal: ribbon and star
      c.Shape(Polygon(32, 32, {{9, 0}, {15, 0}, {19, 14}, {13, 14}}), Rgb(200, 40, 50), kBlack);
      c.Shape(Polygon(32, 32, {{17, 0}, {23, 0}, {19, 14}, {13, 14}}), Rgb(40, 70, 190), kBlack);
      c.Shape(Star(32, 16, 21, 10.5, 4.5), kGold, kGoldDark);
      break;
    default:  // 11 speaking: a balloon with three dots
      c.Shape(Union(Disc(32, 32, 16, 14, 12), Polygon(32, 32, {{8, 20}, {14, 24}, {5, 30}})), kWhite, kBlack);
      for (int k = 0; k < 3; k++) c.Stamp(Disc(32, 32, 9 + 7 * k, 14, 2.2), kNavy);
      break;
  }
  return c;
}

void LetterIcons(GenContext& ctx) {
  for (int n = 0; n < 12; n++) Save(ctx, Numbered("system/bmp/letter/%04d.bmp", n), LetterIcon(n));
}

// --- title plates and the first background ---------------------------------------------

// A plate with a label: clear around a rounded navy band with a gold rim.
Canvas TitlePlate(const std::string& text, int scale, int w, int h) {
  Canvas c(w, h);
  Mask band = Polygon(w, h, {{h / 2.0, 0}, {w - h / 2.0, 0}, {w - 1.0, h / 2.0}, {w - h / 2.0, h - 1.0},
                             {h / 2.0, h - 1.0}, {1, h / 2.0}});
  c.Outline(band, kGold);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      if (band.At(x, y)) c.At(x, y) = Mix(Rgb(40, 56, 120), Rgb(12, 16, 40), y / (h - 1.0));
  c.Label(text, (w - Canvas::LabelWidth(text, scale)) / 2, (h - 5 * scale) / 2, scale, kWhite);
  return c;
}

Canvas Backdrop() {
  Canvas c(800, 600);
  for (int y = 0; y < 600; y++) {
    uint32_t row = Mix(Rgb(16, 22, 48), Rgb(4, 6, 14), y / 599.0);
    for (int x = 0; x < 800; x++) c.At(x, y) = (x % 40 == 0 || y % 40 == 0) ? Mix(row, Rgb(40, 56, 100), 0.5) : row;
  }
  return c;
}

void TitleAndBackground(GenContext& ctx) {
  Save(ctx, "system/bmp/title/00.bmp", TitlePlate("PRESS ANY KEY", 4, 260, 36));
  Save(ctx, "system/bmp/title/01.bmp", TitlePlate("SOUTETSU ENBU", 6, 360, 56));
  Save(ctx, "system/bmp/dummy.bmp", Backdrop(), 24);
}

// --- mouse cursors -------------------------------------------------------------------------
// Four cells in a row each; the configuration files say how long each shows.

Canvas PointerCell(int k) {
  Canvas c(32, 32);
  Mask arrow = Polygon(32, 32, {{1, 1}, {1, 24}, {7, 18.5}, {11.5, 28}, {15, 26.5}, {10.5, 17}, {18, 17}});
  c.Shape(arrow, kWhite, kBlack);
  // A glint runs down the arrow's edge.
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 32; x++)
      if (arrow.At(x, y) && std::abs((x + y) - (6 + 8 * k)) <= 1) c.At(x, y) = kGold;
  return c;
}

Canvas CrosshairCell(int k) {
  Canvas c(32, 32);
  c.Shape(Disc(32, 32, 16, 16, 11, 9), Rgb(120, 255, 140), kBlack);
  double a = k * M_PI / 8;
  for (int i = 0; i < 4; i++) {
    double t = a + i * M_PI / 2;
    const Point in = {16 + 7 * std::cos(t), 16 + 7 * std::sin(t)}, out = {16 + 15 * std::cos(t), 16 + 15 * std::sin(t)};
    c.Shape(Bar(32, 32, in, out, 2.5), Rgb(120, 255, 140), kBlack);
  }
  c.Put(16, 16, kWhite);
  return c;
}

Canvas WaitCell(int k) {
  Canvas c(32, 32);
  for (int i = 0; i < 8; i++) {
    double t = i * M_PI / 4;
    int age = (i - 2 * k + 16) % 8;
    c.Shape(Disc(32, 32, 16 + 10 * std::cos(t), 16 + 10 * std::sin(t), 3), Mix(kWhite, kNavy, age / 8.0), kBlack);
  }
  return c;
}

Canvas SparkleCell(int k) {
  Canvas c(16, 16);
  const double r = 5 + 2 * (k % 2 ? 1 : 0) + (k == 2 ? 1 : 0);
  c.Shape(Star(16, 8, 8, r, r * 0.35), k == 3 ? kWhite : kGold, kGoldDark);
  return c;
}

void MouseCursors(GenContext& ctx) {
  Canvas pointer(128, 32), cross(128, 32), wait(128, 32), sparkle(64, 16);
  for (int k = 0; k < 4; k++) {
    pointer.Paste(PointerCell(k), 32 * k, 0);
    cross.Paste(CrosshairCell(k), 32 * k, 0);
    wait.Paste(WaitCell(k), 32 * k, 0);
    sparkle.Paste(SparkleCell(k), 16 * k, 0);
  }
  Save(ctx, "system/mousecursor/cursor00.bmp", pointer);
  Save(ctx, "system/mousecursor/cursor01.bmp", cross);
  Save(ctx, "system/mousecursor/cursor02.bmp", wait);
  Save(ctx, "system/mousecursor/cursor03.bmp", sparkle);
}

// --- status icons --------------------------------------------------------------------------
// 64 x 64: a tinted backdrop by number, a figure, the number at the corner.

uint32_t Hue(int n) {
  static const uint32_t kHues[] = {Rgb(70, 90, 150), Rgb(120, 70, 70), Rgb(70, 120, 80), Rgb(120, 100, 60),
                                   Rgb(90, 70, 130), Rgb(60, 110, 120), Rgb(110, 110, 110)};
  return kHues[n % 7];
}

Canvas IconBase(int n) {
  Canvas c(64, 64);
  c.VGradient(0, 0, 64, 64, Mix(Hue(n), kWhite, 0.25), Mix(Hue(n), kBlack, 0.5));
  c.Box(0, 0, 64, 1, kSteel);
  c.Box(0, 63, 64, 1, Rgb(20, 24, 40));
  c.Box(0, 0, 1, 64, kSteel);
  c.Box(63, 0, 1, 64, Rgb(20, 24, 40));
  return c;
}

// The icon's number over its lower right corner, drawn last.
Canvas& IconNumber(Canvas& c, const std::string& label) {
  c.Label(label, 61 - Canvas::LabelWidth(label, 2), 51, 2, kWhite);
  return c;
}

Canvas PilotIcon(int n) {
  Canvas c = IconBase(n);
  static const uint32_t kHair[3] = {Rgb(40, 30, 30), Rgb(120, 70, 30), Rgb(200, 190, 170)};
  const uint32_t skin = Rgb(236, 200, 170), hair = kHair[n % 3];
  c.Shape(Polygon(64, 64, {{8, 64}, {14, 46}, {50, 46}, {56, 64}}), n % 2 ? Rgb(60, 80, 60) : Rgb(50, 60, 100), kBlack);
  c.Shape(Polygon(64, 64, {{26, 40}, {38, 40}, {38, 48}, {26, 48}}), skin, kBlack);
  c.Shape(Disc(64, 64, 32, 28, 13), skin, kBlack);
  c.Stamp(Polygon(64, 64, {{18, 26}, {22, 14}, {32, 11}, {43, 14}, {46, 26}, {40, 20}, {24, 20}}), hair);
  c.Box(26, 28, 3, 3, kBlack);
  c.Box(36, 28, 3, 3, kBlack);
  return IconNumber(c, Numbered("%02d", n));
}

Canvas VehicleIcon(int n) {
  Canvas c = IconBase(n);
  const uint32_t armour = Mix(Rgb(150, 160, 140), Hue(n), 0.4);
  const int legs = 2 + n % 3;  // two, three or four legs
  for (int i = 0; i < legs; i++) {
    double x = 16 + i * 32.0 / (legs - 1 > 0 ? legs - 1 : 1);
    c.Shape(Bar(64, 64, {32, 34}, {x, 50}, 4), Rgb(70, 74, 70), kBlack);
    c.Shape(Bar(64, 64, {x, 50}, {x - 3, 60}, 4), Rgb(70, 74, 70), kBlack);
  }
  c.Shape(Polygon(64, 64, {{14, 22}, {48, 22}, {52, 34}, {12, 34}}), armour, kBlack);
  c.Shape(Polygon(64, 64, {{22, 12}, {40, 12}, {42, 22}, {20, 22}}), Mix(armour, kWhite, 0.2), kBlack);
  c.Shape(Bar(64, 64, {40, 16}, {60, 12.0 + n % 5}, 3), Rgb(60, 60, 60), kBlack);
  return IconNumber(c, Numbered("%02d", n));
}

Canvas InfantryIcon(int n) {
  Canvas c = IconBase(n);
  for (int k = 0; k < 3; k++) {
    const double x = 16 + 16 * k, y = k == 1 ? 20 : 26;
    const uint32_t uniform = Mix(Rgb(90, 110, 70), Hue(n), 0.3);
    c.Shape(Polygon(64, 64, {{x - 6, y + 28}, {x - 5, y + 8}, {x + 5, y + 8}, {x + 6, y + 28}}), uniform, kBlack);
    c.Shape(Disc(64, 64, x, y + 3, 5), Rgb(236, 200, 170), kBlack);
    c.Stamp(Polygon(64, 64, {{x - 6, y + 2}, {x - 5, y - 3}, {x + 5, y - 3}, {x + 6, y + 2}}), uniform);
  }
  return IconNumber(c, Numbered("%d", n));
}

void StatusIcons(GenContext& ctx) {
  for (int n = 0; n < 29; n++) Save(ctx, Numbered("status/pilot/%04d.bmp", n), PilotIcon(n), 24);
  for (int n = 0; n < 87; n++) Save(ctx, Numbered("status/vehicle/%04d.bmp", n), VehicleIcon(n), 24);
  for (int n = 0; n < 8; n++) Save(ctx, Numbered("status/infantry/%04d.bmp", n), InfantryIcon(n), 24);
}

void SampleSystemImages(GenContext& ctx) {
  LetterIcons(ctx);
  FrameTiles(ctx);
  BalloonTiles(ctx);
  NumberSheet(ctx);
  TitleAndBackground(ctx);
  MouseCursors(ctx);
  StatusIcons(ctx);
}

GenRegister gRegister("sample system images", SampleSystemImages);

}  // namespace

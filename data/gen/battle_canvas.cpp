/*
 * Draws pictures in memory for generated game data and writes them out as BMP files. A Canvas
 * holds w by h ARGB pixels in rows, top to bottom. Its shape methods reach the pixels through
 * Over, which lays a colour over the pixel already there, or through Set, which replaces it. Fade
 * scales only the alpha, so the soft edges of discs and lines come from partial coverage.
 * TileNoise gives smooth values that repeat every size pixels. GenWritePicture writes a finished
 * canvas and, if the write fails, counts the failure in the context and goes on.
 */
#include "data/gen/battle_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/image_write.h"

namespace bgen {

namespace {

// Takes the 8 bits at shift: 24 is alpha, 16 red, 8 green and 0 blue. For example, 0xFF40A0E0 with
// shift 16 gives 0x40, which is 64.
int Channel(uint32_t c, int shift) { return static_cast<int>((c >> shift) & 255); }

// The 3 x 5 face: rows top to bottom, '#' a pixel.
struct Glyph {
  char c;
  const char* rows[5];
};

// Text looks up each character here one by one. Characters not in the table, such as lowercase
// letters, 'J', 'Q' or 'Z', draw nothing but still take up their width.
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
    {'W', {"#.#", "#.#", "#.#", "###", "#.#"}}, {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}},
    {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}}, {'>', {"#..", ".#.", "..#", ".#.", "#.."}},
    {'|', {".#.", ".#.", ".#.", ".#.", ".#."}}, {'!', {".#.", ".#.", ".#.", "...", ".#."}},
    {' ', {"...", "...", "...", "...", "..."}},
};

// Mixes the bits with xor-shifts and multiplies. The same input always gives the same output, so
// noise for a given seed can be repeated.
uint32_t Hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

// Hashes the two coordinates with the seed, keeps the low 16 bits and scales them into [0, 1]: 0
// gives 0.0 and 0xFFFF gives 1.0.
double Lattice(int x, int y, uint32_t seed) {
  return (Hash(static_cast<uint32_t>(x) * 73856093U ^ static_cast<uint32_t>(y) * 19349663U ^ seed) & 0xFFFF) / 65535.0;
}

}  // namespace

// Each channel is clamped to 0..255 before packing, so an out-of-range value saturates instead of
// spilling into the next channel. For example, Argb(300, -5, 128, 0) gives 0xFF008000.
uint32_t Argb(int a, int r, int g, int b) {
  auto c = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
  return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

uint32_t Fade(uint32_t c, double k) {
  return Argb(static_cast<int>(std::lround(Channel(c, 24) * std::clamp(k, 0.0, 1.0))), Channel(c, 16), Channel(c, 8),
              Channel(c, 0));
}

// Mixes all four channels linearly: a = 0 gives c0 and a = 1 gives c1. The value of a is not
// clamped here.
uint32_t Blend(uint32_t c0, uint32_t c1, double a) {
  auto ch = [&](int s) { return static_cast<int>(std::lround(Channel(c0, s) * (1 - a) + Channel(c1, s) * a)); };
  return Argb(ch(24), ch(16), ch(8), ch(0));
}

// Value noise: pixel coordinates are scaled to a grid with cells lattice points across size
// pixels, and the four corner values are mixed by smoothstep. For example, with size 64 and cells
// 4, x = 24 gives fx = 1.5, x0 = 1 and s(0.5) = 0.5.
double TileNoise(int x, int y, int size, int cells, uint32_t seed) {
  const double fx = static_cast<double>(x) * cells / size, fy = static_cast<double>(y) * cells / size;
  const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  const double tx = fx - x0, ty = fy - y0;
  // The double modulo keeps negative indices in range and wraps index cells back to 0. This makes
  // the right and bottom edges match the left and top, so the noise tiles.
  auto at = [&](int i, int j) { return Lattice(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed); };
  auto s = [](double t) { return t * t * (3 - 2 * t); };
  const double a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * s(tx);
  const double b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * s(tx);
  return a + (b - a) * s(ty);
}

Canvas::Canvas(int width, int height, uint32_t fill) : w(width), h(height), px(static_cast<size_t>(width) * height, fill) {}

void Canvas::Set(int x, int y, uint32_t c) {
  if (x >= 0 && y >= 0 && x < w && y < h) px[static_cast<size_t>(y) * w + x] = c;
}

// Source-over with straight, not premultiplied, alpha. For example, white at alpha 128 over opaque
// black gives alpha 255 and channels of about 128.
void Canvas::Over(int x, int y, uint32_t c) {
  if (x < 0 || y < 0 || x >= w || y >= h) return;
  uint32_t& d = px[static_cast<size_t>(y) * w + x];
  const double sa = Channel(c, 24) / 255.0, da = Channel(d, 24) / 255.0;
  const double oa = sa + da * (1 - sa);
  // When both colours are fully transparent, oa is 0. The pixel is set to 0 so the division below
  // never runs.
  if (oa <= 0) {
    d = 0;
    return;
  }
  auto ch = [&](int s) { return static_cast<int>(std::lround((Channel(c, s) * sa + Channel(d, s) * da * (1 - sa)) / oa)); };
  d = Argb(static_cast<int>(std::lround(oa * 255)), ch(16), ch(8), ch(0));
}

void Canvas::Box(int x, int y, int bw, int bh, uint32_t c) {
  for (int j = y; j < y + bh; j++)
    for (int i = x; i < x + bw; i++) Over(i, j, c);
}

// The side boxes skip the top and bottom rows, so the corners are not composited twice, which
// would darken translucent colours.
void Canvas::Frame(int x, int y, int bw, int bh, uint32_t c) {
  Box(x, y, bw, 1, c);
  Box(x, y + bh - 1, bw, 1, c);
  Box(x, y + 1, 1, bh - 2, c);
  Box(x + bw - 1, y + 1, 1, bh - 2, c);
}

// Tests the centre of every pixel on the canvas. With soft <= 0 it draws a hard ring between inner
// and r. Otherwise coverage ramps over soft pixels inside r and outside inner: with r = 10, soft =
// 2 and d = 9, k = 0.5.
void Canvas::Disc(double cx, double cy, double r, uint32_t c, double soft, double inner) {
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      double k;
      if (soft <= 0) {
        k = d <= r && d >= inner ? 1 : 0;
      } else {
        k = std::clamp((r - d) / soft, 0.0, 1.0);
        if (inner > 0) k = std::min(k, std::clamp((d - inner) / soft, 0.0, 1.0));
      }
      if (k > 0) Over(x, y, Fade(c, k));
    }
  }
}

// Measures the distance from each pixel centre to the segment, with t clamped so the ends are
// round. Coverage fades over one pixel: with width 2 and d = 1.25, k = 0.25. A zero-length segment
// draws a dot at (x0, y0).
void Canvas::Line(double x0, double y0, double x1, double y1, double width, uint32_t c) {
  const double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      const double px0 = x + 0.5 - x0, py0 = y + 0.5 - y0;
      const double t = len2 > 0 ? std::clamp((px0 * dx + py0 * dy) / len2, 0.0, 1.0) : 0;
      const double d = std::hypot(px0 - t * dx, py0 - t * dy);
      const double k = std::clamp(width / 2 + 0.5 - d, 0.0, 1.0);
      if (k > 0) Over(x, y, Fade(c, k));
    }
  }
}

void Canvas::Polygon(const std::vector<std::pair<double, double>>& p, uint32_t c) {
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      const double fx = x + 0.5, fy = y + 0.5;
      bool in = false;
      // An even-odd crossing test with no antialiasing, so overlapping parts of a self-crossing
      // polygon become holes. An edge is only divided when its endpoints lie on opposite sides of
      // fy, so a horizontal edge never divides by zero.
      for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        if ((p[i].second > fy) != (p[j].second > fy) &&
            fx < (p[j].first - p[i].first) * (fy - p[i].second) / (p[j].second - p[i].second) + p[i].first)
          in = !in;
      }
      if (in) Over(x, y, c);
    }
  }
}

// Each glyph is 3 cells wide with a 1-cell gap, and the last gap is dropped from the width. For
// example, "12" at scale 2 gives tw = 14 and th = 10, centred on (cx, cy). A mask of lit pixels is
// built first. The edge colour then goes on every unlit pixel next to a lit one, and the text goes
// on top.
void Canvas::Text(const std::string& s, double cx, double cy, int scale, uint32_t c, uint32_t edge) {
  const int tw = static_cast<int>(s.size()) * 4 * scale - scale, th = 5 * scale;
  const int x0 = static_cast<int>(std::lround(cx - tw / 2.0)), y0 = static_cast<int>(std::lround(cy - th / 2.0));
  std::vector<uint8_t> on(static_cast<size_t>(w) * h, 0);
  for (size_t k = 0; k < s.size(); k++) {
    const Glyph* g = nullptr;
    for (const Glyph& cand : kGlyphs)
      if (cand.c == s[k]) g = &cand;
    if (!g) continue;
    for (int row = 0; row < 5; row++)
      for (int col = 0; col < 3; col++)
        if (g->rows[row][col] == '#')
          for (int j = 0; j < scale; j++)
            for (int i = 0; i < scale; i++) {
              int x = x0 + static_cast<int>(k) * 4 * scale + col * scale + i, y = y0 + row * scale + j;
              if (x >= 0 && y >= 0 && x < w && y < h) on[static_cast<size_t>(y) * w + x] = 1;
            }
  }
  auto lit = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && on[static_cast<size_t>(y) * w + x]; };
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      if (lit(x, y)) continue;
      bool near = false;
      for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++) near = near || lit(x + dx, y + dy);
      if (near) Over(x, y, edge);
    }
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      if (lit(x, y)) Over(x, y, c);
}

// Writes at the given bit depth. On failure it reports the path on stderr and adds one to
// ctx.failures instead of stopping.
void GenWritePicture(GenContext& ctx, const std::string& relPath, const Canvas& c, int bits) {
  if (!BmpWriteFile(GenOutPath(ctx, relPath).c_str(), c.w, c.h, c.px.data(), bits)) {
    std::fprintf(stderr, "gamedata-gen: cannot write %s\n", relPath.c_str());
    ctx.failures++;
  }
}

}  // namespace bgen

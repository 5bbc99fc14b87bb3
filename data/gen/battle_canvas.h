// A small picture canvas for the battle's generated pictures: soft shapes
// drawn over one another with alpha, value noise for surfaces, a 3 x 5
// pixel face for labels, and the BMP writer of the game folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/gen/gamedata_gen.h"

namespace bgen {

uint32_t Argb(int a, int r, int g, int b);
// Colour c with its alpha scaled by k (0..1).
uint32_t Fade(uint32_t c, double k);
// Colour a of the way from c0 to c1, alpha too.
uint32_t Blend(uint32_t c0, uint32_t c1, double a);

// Smooth noise in 0..1 with a period of `cells` across a tile of `size`
// pixels, so that tiles repeat without seams.
double TileNoise(int x, int y, int size, int cells, uint32_t seed);

struct Canvas {
  int w, h;
  std::vector<uint32_t> px;

  Canvas(int width, int height, uint32_t fill = 0);
  uint32_t At(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
  void Set(int x, int y, uint32_t c);
  // c laid over the pixel by its alpha.
  void Over(int x, int y, uint32_t c);

  void Box(int x, int y, int bw, int bh, uint32_t c);
  void Frame(int x, int y, int bw, int bh, uint32_t c);  // a one-pixel outline
  // A disc with an edge that fades over `soft` pixels (0: a hard edge);
  // inner > 0 makes a ring.
  void Disc(double cx, double cy, double r, uint32_t c, double soft = 0, double inner = 0);
  void Line(double x0, double y0, double x1, double y1, double width, uint32_t c);
  void Polygon(const std::vector<std::pair<double, double>>& p, uint32_t c);
  // Text in the 3 x 5 face, each pixel a scale x scale square, with a dark
  // edge; centred on (cx, cy).
  void Text(const std::string& s, double cx, double cy, int scale, uint32_t c, uint32_t edge = 0xFF000000u);
};

void GenWritePicture(GenContext& ctx, const std::string& relPath, const Canvas& c, int bits);

}  // namespace bgen

// Lines, boxes, ellipses, triangles and pixels, drawn as triangles with the
// atlas's white texel so they share batches with text.
//
// A pixel (x, y) covers the square (x, y)-(x + 1, y + 1); lines run between
// pixel centres and leave out their last pixel, as boxes leave out their far
// edge.

#include <cmath>

#include "platform/graphics.h"
#include "platform/src/draw2d_internal.h"
#include "platform/src/kit_internal.h"

namespace {

void SolidRect(float x1, float y1, float x2, float y2, const uint8_t color[4]) {
  const float xs[4] = {x1, x2, x2, x1}, ys[4] = {y1, y1, y2, y2};
  Draw2DSolidQuad(xs, ys, color);
}

// A band of the given width along the segment between two points.
void SolidSegment(float ax, float ay, float bx, float by, float width, const uint8_t color[4]) {
  float dx = bx - ax, dy = by - ay;
  float len = std::sqrt(dx * dx + dy * dy);
  if (len <= 0.0f) return;
  float nx = -dy / len * width * 0.5f, ny = dx / len * width * 0.5f;
  const float xs[4] = {ax + nx, bx + nx, bx - nx, ax - nx},
              ys[4] = {ay + ny, by + ny, by - ny, ay - ny};
  Draw2DSolidQuad(xs, ys, color);
}

int Segments(int rx, int ry) {
  int n = (rx + ry) * 2;
  if (n < 16) n = 16;
  if (n > 256) n = 256;
  return n;
}

}  // namespace

int LineDraw(int x1, int y1, int x2, int y2, unsigned int color, int thickness) {
  DrawRecordAdd("LineDraw", -1, {double(x1), double(y1), double(x2), double(y2), double(thickness)},
                color);
  if (!Kit().hasGl) return 0;
  uint8_t c[4];
  Draw2DColor(color, c);
  float t = thickness < 1 ? 1.0f : static_cast<float>(thickness);
  SolidSegment(x1 + 0.5f, y1 + 0.5f, x2 + 0.5f, y2 + 0.5f, t, c);
  return 0;
}

int BoxDraw(int x1, int y1, int x2, int y2, unsigned int color, int fill) {
  DrawRecordAdd("BoxDraw", -1, {double(x1), double(y1), double(x2), double(y2), double(fill)},
                color);
  if (!Kit().hasGl) return 0;
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  if (x2 == x1 || y2 == y1) return 0;
  uint8_t c[4];
  Draw2DColor(color, c);
  float l = static_cast<float>(x1), t = static_cast<float>(y1), r = static_cast<float>(x2),
        b = static_cast<float>(y2);
  if (fill || x2 - x1 <= 2 || y2 - y1 <= 2) {
    SolidRect(l, t, r, b, c);
    return 0;
  }
  // One quad whose inside is left out: every rim pixel once, so a translucent
  // outline is even, at a quarter of the four edges' vertices.
  Draw2DSolidRim(l, t, r, b, c);
  return 0;
}

int EllipseDraw(int x, int y, int rx, int ry, unsigned int color, int fill) {
  DrawRecordAdd("EllipseDraw", -1, {double(x), double(y), double(rx), double(ry), double(fill)},
                color);
  if (!Kit().hasGl || rx < 0 || ry < 0) return 0;
  uint8_t c[4];
  Draw2DColor(color, c);
  const float cx = x + 0.5f, cy = y + 0.5f;
  const int n = Segments(rx, ry);
  const double step = 2.0 * M_PI / n;
  if (fill) {
    const float ox = rx + 0.5f, oy = ry + 0.5f;
    for (int i = 0; i < n; i++) {
      double a0 = i * step, a1 = (i + 1) * step;
      Draw2DSolidTriangle(cx, cy, cx + ox * static_cast<float>(std::cos(a0)),
                          cy + oy * static_cast<float>(std::sin(a0)),
                          cx + ox * static_cast<float>(std::cos(a1)),
                          cy + oy * static_cast<float>(std::sin(a1)), c);
    }
    return 0;
  }
  // A ring one pixel wide about the radius.
  const float ox = rx + 0.5f, oy = ry + 0.5f;
  const float ix = rx > 0 ? rx - 0.5f : 0.0f, iy = ry > 0 ? ry - 0.5f : 0.0f;
  for (int i = 0; i < n; i++) {
    float c0 = static_cast<float>(std::cos(i * step)), s0 = static_cast<float>(std::sin(i * step));
    float c1 = static_cast<float>(std::cos((i + 1) * step)),
          s1 = static_cast<float>(std::sin((i + 1) * step));
    const float xs[4] = {cx + ox * c0, cx + ox * c1, cx + ix * c1, cx + ix * c0};
    const float ys[4] = {cy + oy * s0, cy + oy * s1, cy + iy * s1, cy + iy * s0};
    Draw2DSolidQuad(xs, ys, c);
  }
  return 0;
}

int TriangleDraw(int x1, int y1, int x2, int y2, int x3, int y3, unsigned int color, int fill) {
  DrawRecordAdd(
      "TriangleDraw", -1,
      {double(x1), double(y1), double(x2), double(y2), double(x3), double(y3), double(fill)},
      color);
  if (!Kit().hasGl) return 0;
  uint8_t c[4];
  Draw2DColor(color, c);
  if (fill) {
    Draw2DSolidTriangle(float(x1), float(y1), float(x2), float(y2), float(x3), float(y3), c);
    return 0;
  }
  SolidSegment(x1 + 0.5f, y1 + 0.5f, x2 + 0.5f, y2 + 0.5f, 1.0f, c);
  SolidSegment(x2 + 0.5f, y2 + 0.5f, x3 + 0.5f, y3 + 0.5f, 1.0f, c);
  SolidSegment(x3 + 0.5f, y3 + 0.5f, x1 + 0.5f, y1 + 0.5f, 1.0f, c);
  return 0;
}

int PixelDraw(int x, int y, unsigned int color) {
  DrawRecordAdd("PixelDraw", -1, {double(x), double(y)}, color);
  if (!Kit().hasGl) return 0;
  uint8_t c[4];
  Draw2DColor(color, c);
  SolidRect(float(x), float(y), float(x + 1), float(y + 1), c);
  return 0;
}

// Image draws: placed, turned about a point, mirrored, stretched to four
// corners, or a part of the image.

#include <cmath>

#include "platform/graphics.h"
#include "platform/src/draw2d_internal.h"
#include "platform/src/image_store.h"
#include "platform/src/kit_internal.h"

namespace {

// Draws the source rectangle (sx0, sy0)-(sx1, sy1) of an image (pixels of
// its own rectangle) to four corners, top-left first, clockwise.
int DrawCorners(int image, const float x[4], const float y[4], float sx0, float sy0, float sx1,
                float sy1, int trans) {
  // Returns -1 for an unknown image, 0 without GL (drawing nothing), and -1 when the image shares
  // its texture with the current render target, which would read and write the same texture.
  ImageView v;
  if (!ImageLookup(image, &v)) return -1;
  if (!Kit().hasGl) return 0;
  const Draw2DState& s = Draw2D();
  ImageView target;
  if (s.target != DRAW_TARGET_BACK && ImageLookup(s.target, &target) && target.tex == v.tex)
    return -1;
  const ImageSource src = ImageViewSource(v);
  const float tw = static_cast<float>(src.texW), th = static_cast<float>(src.texH);
  // The image's corner inside its texture, from the source offset plus the view offset: an image
  // at x 100 in a 512-wide texture, drawn from 0 to 32, gets u0 = 100/512 and u1 = 132/512.
  const float ox = static_cast<float>(src.x + v.x), oy = static_cast<float>(src.y + v.y);
  const float u0 = (ox + sx0) / tw, u1 = (ox + sx1) / tw;
  const float v0 = (oy + sy0) / th, v1 = (oy + sy1) / th;
  // Texture corners run top-left, top-right, bottom-right, bottom-left, the same order as the
  // screen corners.
  const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
  uint8_t color[4];
  // White under the tint, so the image's colours are scaled by the tint, with alpha from the blend
  // state.
  Draw2DColor(0xFFFFFF, color);
  // Sampling stays inside the source rectangle, never in the texels around it
  // (nor in the atlas neighbours of a joined image).
  const float area[4] = {(ox + sx0 + 0.5f) / tw, (oy + sy0 + 0.5f) / th, (ox + sx1 - 0.5f) / tw,
                         (oy + sy1 - 0.5f) / th};
  // trans is 1 only when asked for and the texture keeps its alpha; at 0 an opaque batch may skip
  // blending.
  Draw2DQuad(src.tex, x, y, us, vs, color, trans && !v.tex->ignoreAlpha ? 1.0f : 0.0f, area);
  return 0;
}

// The whole image to four corners.
int DrawWhole(int image, const float x[4], const float y[4], int trans) {
  int w = 0, h = 0;
  // An unknown image returns -1 before any draw.
  if (ImageGetSize(image, &w, &h) != 0) return -1;
  return DrawCorners(image, x, y, 0, 0, static_cast<float>(w), static_cast<float>(h), trans);
}

int DrawAt(float x, float y, int image, int trans) {
  int w = 0, h = 0;
  if (ImageGetSize(image, &w, &h) != 0) return -1;
  // Native size, corners clockwise from the top-left at (x, y).
  const float xs[4] = {x, x + w, x + w, x}, ys[4] = {y, y, y + h, y + h};
  return DrawWhole(image, xs, ys, trans);
}

// The image point (cx, cy) placed at (x, y); scaled, then turned clockwise
// on screen by angle; mirror flips left and right about that point.
int DrawPivot(float x, float y, double cx, double cy, double scale, double angle, int image,
              int trans, int mirror) {
  int w = 0, h = 0;
  if (ImageGetSize(image, &w, &h) != 0) return -1;
  const double c = std::cos(angle), s = std::sin(angle);
  // Corners relative to the pivot: a 32 x 32 image turned about (16, 16) runs from -16 to 16 on
  // each axis.
  const double lx[4] = {-cx, w - cx, w - cx, -cx}, ly[4] = {-cy, -cy, h - cy, h - cy};
  float xs[4], ys[4];
  for (int i = 0; i < 4; i++) {
    // Mirroring negates x before the turn, so the flip is about the vertical line through the
    // pivot in the image's own axes.
    double px = lx[i] * scale * (mirror ? -1 : 1), py = ly[i] * scale;
    // y grows downwards, so this turn is clockwise on screen.
    xs[i] = static_cast<float>(x + px * c - py * s);
    // Example: at angle pi/2 the point (16, 0) goes to (0, 16), from right of the pivot to below
    // it.
    ys[i] = static_cast<float>(y + px * s + py * c);
  }
  return DrawWhole(image, xs, ys, trans);
}

}  // namespace

int ImageDraw(int x, int y, int image, int trans) {
  // Every public draw records its name, image and arguments before drawing, even when the draw
  // then fails.
  DrawRecordAdd("ImageDraw", image, {double(x), double(y), double(trans)});
  return DrawAt(static_cast<float>(x), static_cast<float>(y), image, trans);
}

int ImageDrawF(float x, float y, int image, int trans) {
  DrawRecordAdd("ImageDrawF", image, {x, y, double(trans)});
  return DrawAt(x, y, image, trans);
}

int ImageDrawRotated(int x, int y, double scale, double angle, int image, int trans, int mirror) {
  DrawRecordAdd("ImageDrawRotated", image,
                {double(x), double(y), scale, angle, double(trans), double(mirror)});
  int w = 0, h = 0;
  if (ImageGetSize(image, &w, &h) != 0) return -1;
  // The pivot is the image's centre; an odd size gives a half pixel, so 33 wide turns about 16.5.
  return DrawPivot(static_cast<float>(x), static_cast<float>(y), w / 2.0, h / 2.0, scale, angle,
                   image, trans, mirror);
}

int ImageDrawRotatedF(float x, float y, double scale, double angle, int image, int trans,
                      int mirror) {
  DrawRecordAdd("ImageDrawRotatedF", image, {x, y, scale, angle, double(trans), double(mirror)});
  int w = 0, h = 0;
  if (ImageGetSize(image, &w, &h) != 0) return -1;
  return DrawPivot(x, y, w / 2.0, h / 2.0, scale, angle, image, trans, mirror);
}

int ImageDrawPivot(int x, int y, int cx, int cy, double scale, double angle, int image, int trans,
                   int mirror) {
  DrawRecordAdd(
      "ImageDrawPivot", image,
      {double(x), double(y), double(cx), double(cy), scale, angle, double(trans), double(mirror)});
  return DrawPivot(static_cast<float>(x), static_cast<float>(y), cx, cy, scale, angle, image, trans,
                   mirror);
}

int ImageDrawQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int image,
                  int trans) {
  DrawRecordAdd("ImageDrawQuad", image,
                {double(x1), double(y1), double(x2), double(y2), double(x3), double(y3), double(x4),
                 double(y4), double(trans)});
  // Corners are taken in the order given: the first gets the image's top-left, the third its
  // bottom-right.
  const float xs[4] = {float(x1), float(x2), float(x3), float(x4)},
              ys[4] = {float(y1), float(y2), float(y3), float(y4)};
  return DrawWhole(image, xs, ys, trans);
}

int ImageDrawQuadF(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                   int image, int trans) {
  DrawRecordAdd("ImageDrawQuadF", image, {x1, y1, x2, y2, x3, y3, x4, y4, double(trans)});
  const float xs[4] = {x1, x2, x3, x4}, ys[4] = {y1, y2, y3, y4};
  return DrawWhole(image, xs, ys, trans);
}

int ImageDrawPart(int x, int y, int sx, int sy, int w, int h, int image, int trans) {
  DrawRecordAdd(
      "ImageDrawPart", image,
      {double(x), double(y), double(sx), double(sy), double(w), double(h), double(trans)});
  int iw = 0, ih = 0;
  if (ImageGetSize(image, &iw, &ih) != 0) return -1;
  // Only the part of the rectangle inside the image is drawn, where it would be.
  int x0 = sx < 0 ? 0 : sx, y0 = sy < 0 ? 0 : sy;
  int x1 = sx + w > iw ? iw : sx + w, y1 = sy + h > ih ? ih : sy + h;
  if (x1 <= x0 || y1 <= y0) return 0;
  const float dx = static_cast<float>(x + x0 - sx), dy = static_cast<float>(y + y0 - sy);
  const float dw = static_cast<float>(x1 - x0), dh = static_cast<float>(y1 - y0);
  const float xs[4] = {dx, dx + dw, dx + dw, dx}, ys[4] = {dy, dy, dy + dh, dy + dh};
  return DrawCorners(image, xs, ys, static_cast<float>(x0), static_cast<float>(y0),
                     static_cast<float>(x1), static_cast<float>(y1), trans);
}

int ImageDrawStretch(int x1, int y1, int x2, int y2, int image, int trans) {
  DrawRecordAdd("ImageDrawStretch", image,
                {double(x1), double(y1), double(x2), double(y2), double(trans)});
  // (x1, y1) gets the image's top-left and (x2, y2) its bottom-right; swapping x1 and x2 mirrors
  // the image.
  const float xs[4] = {float(x1), float(x2), float(x2), float(x1)},
              ys[4] = {float(y1), float(y1), float(y2), float(y2)};
  return DrawWhole(image, xs, ys, trans);
}

/*
 * Draws the toolkit's small pieces directly with 2D calls. BalloonDisp fills a dark box, runs four
 * edges of 20-pixel tiles around it with a tail where the target point lies beyond an edge, and
 * then adds the four corners. An arrow is set once; each frame DirectionUpdate sets its hover flag
 * and DirectionDisp advances its pulse and shimmer before drawing. The gauges check their inputs
 * before drawing a case and a bar. NumberDisp gathers the image handles of the pieces first, then
 * lays them out along the angle.
 */
#include "shell/ui/widgets.h"

#include <cmath>
#include <cstdint>

#include "platform/graphics.h"
#include "shell/bgm_sound.h"
#include "shell/error_log.h"
#include "shell/input_action.h"
#include "shell/math_util.h"
#include "shell/ui/draw_helpers.h"
#include "shell/ui/system_graph.h"

// --- balloon ---------------------------------------------------------------------

namespace {

// The balloon tiles are 20 x 20, so edges advance in steps of this many pixels.
constexpr int kBalloonPiece = 20;
// Pieces wholly outside this reach of the screen are not drawn: a huge
// balloon from bad sizes costs no more than one that fills the screen.
constexpr int64_t kBalloonNear = -4 * kBalloonPiece;
constexpr int64_t kBalloonFar = 800 + 2 * kBalloonPiece;

enum : int {
  BALLOON_TOP_LEFT = 1,
  BALLOON_TOP = 2,
  BALLOON_TOP_RIGHT = 3,
  BALLOON_LEFT = 4,
  BALLOON_RIGHT = 5,
  BALLOON_BOTTOM_LEFT = 6,
  BALLOON_BOTTOM = 7,
  BALLOON_BOTTOM_RIGHT = 8,
  // With 17 balloon images, tail forms 9..16 pair with pieces 1..8, and image 0 is never picked.
  BALLOON_TAIL_OFFSET = 8,  // the tail form of piece k is piece k + 8
};

// One piece of an edge: along the edge at pos (len pixels of it), across it at fixed.
void BalloonPiece(bool horizontal, int64_t pos, int fixed, int64_t len, int image) {
  // BalloonEdge only calls this inside kBalloonNear..kBalloonFar, so the narrowing to int keeps
  // the value.
  int p = static_cast<int>(pos), l = static_cast<int>(len);
  if (len >= kBalloonPiece) {
    if (horizontal) ImageDraw(p, fixed, image, 1);
    else ImageDraw(fixed, p, image, 1);
  } else if (horizontal) {
    ImageDrawPart(p, fixed, 0, 0, l, kBalloonPiece, image, 1);
  } else {
    ImageDrawPart(fixed, p, 0, 0, kBalloonPiece, l, image, 1);
  }
}

// An edge from start over length pixels; where the point lies beyond this
// edge (tailSide) and along it within a piece's middle, a 40-pixel stretch
// carries the tail at point - 10 with the edge cut around it.
void BalloonEdge(bool horizontal, int fixed, int start, int length, int point, bool tailSide,
                 int edgeImage, int tailImage) {
  const int64_t end = int64_t{start} + length;
  int64_t off = start;
  // Whole pieces before kBalloonNear are skipped in multiples of 20, keeping start's grid. With
  // start -1000 the skip is (-80 + 1000) / 20 * 20 = 920, so drawing resumes at -80.
  if (off < kBalloonNear) off += (kBalloonNear - off) / kBalloonPiece * kBalloonPiece;
  while (off < end && off < kBalloonFar) {
    const int64_t left = end - off;
    // A tail needs 40 pixels left and the point in [off + 10, off + 30). With off 100 and point
    // 115 the result is an edge of 5 pixels, the tail at 105..125, an edge of 15 pixels, and then
    // off moves to 140.
    if (tailSide && left >= 2 * kBalloonPiece && off + 10 <= point && point < off + 30) {
      if (point - 10 - off > 0) BalloonPiece(horizontal, off, fixed, point - 10 - off, edgeImage);
      BalloonPiece(horizontal, point - 10, fixed, kBalloonPiece, tailImage);
      if (off + 40 - (point + 10) > 0)
        BalloonPiece(horizontal, point + 10, fixed, off + 40 - (point + 10), edgeImage);
      off += 2 * kBalloonPiece;
      continue;
    }
    // Otherwise one plain piece is drawn, cut to the remainder when fewer than 20 pixels are left.
    BalloonPiece(horizontal, off, fixed, left < kBalloonPiece ? left : kBalloonPiece, edgeImage);
    off += kBalloonPiece;
  }
}

int BalloonImage(int piece, bool tail) {
  return SystemGraph.balloon[tail ? piece + BALLOON_TAIL_OFFSET : piece];
}

}  // namespace

void BalloonDisp(int x, int y, int w, int h, int px, int py) {
  // The right and bottom ends are summed in 64 bits so that large x + w or y + h cannot overflow
  // int.
  const int64_t right = int64_t{x} + w, bottom = int64_t{y} + h;
  BoxDraw(x, y, UiTrunc(static_cast<double>(right)), UiTrunc(static_cast<double>(bottom)),
          ColorToScreen(17, 17, 17), 1);
  // Edges sit outside the box: the top row at y - 20, the bottom row at y + h, the left column at
  // x - 20 and the right column at x + w.
  const int top = UiTrunc(y - 20.0), under = UiTrunc(static_cast<double>(bottom));
  const int leftCol = UiTrunc(x - 20.0), rightCol = UiTrunc(static_cast<double>(right));
  // Each edge gets its tail only when the point is strictly beyond that side of the box.
  BalloonEdge(true, top, x, w, px, py < y, BalloonImage(BALLOON_TOP, false),
              BalloonImage(BALLOON_TOP, true));
  BalloonEdge(true, under, x, w, px, py > bottom, BalloonImage(BALLOON_BOTTOM, false),
              BalloonImage(BALLOON_BOTTOM, true));
  BalloonEdge(false, leftCol, y, h, py, px < x, BalloonImage(BALLOON_LEFT, false),
              BalloonImage(BALLOON_LEFT, true));
  BalloonEdge(false, rightCol, y, h, py, px > right, BalloonImage(BALLOON_RIGHT, false),
              BalloonImage(BALLOON_RIGHT, true));
  // A corner takes its tail form when the point lies within 10 pixels inside, or beyond, both of
  // that corner's sides. Example: with x 100, px 105 is near the left.
  const bool nearLeft = px < x + 10.0, nearTop = py < y + 10.0;
  const bool nearRight = px >= right - 10, nearBottom = py >= bottom - 10;
  ImageDraw(leftCol, top, BalloonImage(BALLOON_TOP_LEFT, nearLeft && nearTop), 1);
  ImageDraw(rightCol, top, BalloonImage(BALLOON_TOP_RIGHT, nearRight && nearTop), 1);
  ImageDraw(leftCol, under, BalloonImage(BALLOON_BOTTOM_LEFT, nearLeft && nearBottom), 1);
  ImageDraw(rightCol, under, BalloonImage(BALLOON_BOTTOM_RIGHT, nearRight && nearBottom), 1);
}

// --- arrow -----------------------------------------------------------------------

void DirectionSet(Direction& arrow, float x, float y, int dx, int dy, int size) {
  arrow.x = UiTrunc(x);
  arrow.y = UiTrunc(y);
  arrow.dx = dx;
  arrow.dy = dy;
  arrow.size = size;
  arrow.baseSize = size;
  arrow.fillColour = ColorToScreen(255, 0, 0);
  arrow.outlineColour = ColorToScreen(255, 255, 255);
  arrow.glowPos = 0;
  arrow.glowTimer = 0;
  arrow.hover = 0;
  arrow.pulseTimer = 0;
}

void DirectionUpdate(Direction& arrow) {
  const int half = arrow.size / 2;
  // The test uses the current size, so a pulsing arrow's hit box grows and shrinks with it.
  if (MouseInXYXY(arrow.x - half, arrow.y - half, arrow.x + half, arrow.y + half)) {
    // The sound plays only on the frame the mouse arrives, not on every frame it stays.
    if (!arrow.hover) SSEPlay(SSE_CURSOR);
    arrow.hover = 1;
  } else {
    arrow.hover = 0;
  }
}

void DirectionDisp(Direction& arrow) {
  if (arrow.hover) {
    // The size drops by 1 each time the timer wraps to 0, and jumps back to double once it is at
    // or below the base size. For base 20 the sequence is 40, 39, …, 20, 40.
    arrow.pulseTimer = WrapNext(arrow.pulseTimer, 1);
    if (arrow.pulseTimer == 0)
      arrow.size = arrow.size <= arrow.baseSize ? 2 * arrow.baseSize : arrow.size - 1;
  } else {
    arrow.size = arrow.baseSize;
  }
  const int half = arrow.size / 2;
  // A size of 0 or 1 gives half 0, which would divide by zero in the step below.
  if (half <= 0) {
    ErrorReport("DirectionDisp サイズが小さすぎる");
    return;
  }
  // Strength added per body line, held to 1..50. With half 20 it is 255 / 20 = 12.
  int step = 255 / half;
  step = step < 1 ? 1 : (step > 50 ? 50 : step);
  arrow.glowTimer = WrapNext(arrow.glowTimer, 3);
  if (arrow.glowTimer == 0) arrow.glowPos = WrapNext(arrow.glowPos, half);

  const int x = arrow.x, y = arrow.y, dx = arrow.dx, dy = arrow.dy;
  const int left = x - half, right = x + half, top = y - half, bottom = y + half;
  // Line i of the body, and the outline's three corners, by direction.
  struct Shape {
    int x1, y1, x2, y2;
  };
  // For straight directions, line i runs across the arrow i pixels back from the tip and is 2i
  // long. For diagonals, it joins the two sides that meet at the pointed corner, i pixels from it.
  auto line = [&](int i) -> Shape {
    if (dx == 0 && dy == -1) return {x - i, top + i, x + i, top + i};
    if (dx == 0 && dy == 1) return {x - i, bottom - i, x + i, bottom - i};
    if (dx == 1 && dy == 0) return {right - i, y - i, right - i, y + i};
    if (dx == -1 && dy == 0) return {left + i, y - i, left + i, y + i};
    if (dx == 1 && dy == -1) return {right - i, top, right, top + i};
    if (dx == 1 && dy == 1) return {right - i, bottom, right, bottom - i};
    if (dx == -1 && dy == -1) return {left + i, top, left, top + i};
    return {left + i, bottom, left, bottom - i};
  };
  // The outline triangle is the tip plus two base points. For straight arrows the base passes
  // through the centre; for diagonals the base points are the midpoints of the corner's two sides.
  // Any other dx, dy draws nothing, though the timers have already advanced.
  int tri[6];
  if (dx == 0 && dy == -1)
    tri[0] = x, tri[1] = top, tri[2] = left, tri[3] = y, tri[4] = right, tri[5] = y;
  else if (dx == 0 && dy == 1)
    tri[0] = x, tri[1] = bottom, tri[2] = left, tri[3] = y, tri[4] = right, tri[5] = y;
  else if (dx == 1 && dy == 0)
    tri[0] = right, tri[1] = y, tri[2] = x, tri[3] = top, tri[4] = x, tri[5] = bottom;
  else if (dx == -1 && dy == 0)
    tri[0] = left, tri[1] = y, tri[2] = x, tri[3] = top, tri[4] = x, tri[5] = bottom;
  else if (dx == 1 && dy == -1)
    tri[0] = right, tri[1] = top, tri[2] = x, tri[3] = top, tri[4] = right, tri[5] = y;
  else if (dx == 1 && dy == 1)
    tri[0] = right, tri[1] = bottom, tri[2] = x, tri[3] = bottom, tri[4] = right, tri[5] = y;
  else if (dx == -1 && dy == -1)
    tri[0] = left, tri[1] = top, tri[2] = x, tri[3] = top, tri[4] = left, tri[5] = y;
  else if (dx == -1 && dy == 1)
    tri[0] = left, tri[1] = bottom, tri[2] = x, tri[3] = bottom, tri[4] = left, tri[5] = y;
  else return;

  for (int i = 0; i <= half; i++) {
    // The % 255 wrap makes a bright band travel as glowPos moves. With step 12, glowPos 5 and i
    // 20, the strength is 300 % 255 = 45.
    DrawSetBlend(BLEND_ALPHA, static_cast<int>(int64_t{step} * (int64_t{arrow.glowPos} + i) % 255));
    Shape s = line(i);
    LineDraw(s.x1, s.y1, s.x2, s.y2, arrow.fillColour);
  }
  DrawSetBlend(BLEND_NONE, 255);
  TriangleDraw(tri[0], tri[1], tri[2], tri[3], tri[4], tri[5], arrow.outlineColour, 0);
}

// --- gauges ----------------------------------------------------------------------

namespace {

// The black box and the white outline around a bar of (x, y, w, h).
void GaugeCase(float x, float y, float w, float h) {
  // A filled black box 3 pixels out, then a white outline 2 pixels out, leaving a black gap round
  // the bar.
  BoxDraw(UiTrunc(x - 3), UiTrunc(y - 3), UiTrunc(x + w + 3), UiTrunc(y + h + 3),
          ColorToScreen(0, 0, 0), 1);
  BoxDraw(UiTrunc(x - 2), UiTrunc(y - 2), UiTrunc(x + w + 2), UiTrunc(y + h + 2),
          ColorToScreen(255, 255, 255), 0);
}

void GaugeBar(float x, float y, float fill, float h, unsigned int colour) {
  BoxDraw(UiTrunc(x), UiTrunc(y), UiTrunc(x + UiTrunc(fill)), UiTrunc(y + h), colour, 1);
}

}  // namespace

void DispGaugeBar(float value, float max, float x, float y, float w, float h, unsigned int colour) {
  // Written so that a value that is not a number fails its test too.
  if (!(max > 0)) return ErrorReport("DispGaugeBar max<=0");
  if (!(value >= 0)) return ErrorReport("DispGaugeBar val<0");
  if (value > max) return ErrorReport("DispGaugeBar max<val");
  // The height is at least 1 pixel, so the bar never collapses to nothing.
  const float bh = h > 1 ? h : 1;
  GaugeCase(x, y, w, bh);
  // With value 30, max 120 and w 200, the fill is 50 pixels.
  GaugeBar(x, y, w * value / max, bh, colour);
}

void GaugeDispBarMulti(float value, float max, float x, float y, float w, float h,
                       unsigned int colour) {
  if (!(max > 0)) return ErrorReport("GaugeDispBarMulti max<=0");
  if (!(value >= 0)) return ErrorReport("GaugeDispBarMulti val<0");
  // The fewest segments of max that hold the value, found from the quotient
  // and settled by the same float test the bar reads.
  const double q = std::ceil(static_cast<double>(value) / max);
  // The segment count starts from the rounded-up quotient, clamped to 1..1000. Value 0 gives 1
  // segment; value 250 with max 100 gives 3. The two loops then correct for float rounding so that
  // (n - 1) * max < value <= n * max.
  int n = q > GAUGE_SEGMENT_MAX ? GAUGE_SEGMENT_MAX : (q < 1 ? 1 : static_cast<int>(q));
  while (n > 1 && value <= (n - 1) * max) n--;
  while (n < GAUGE_SEGMENT_MAX && value > n * max) n++;
  const float bh = h > 1 ? h : 1;
  GaugeCase(x, y, w, bh);
  // With value 250, max 100, w 300 and n 3, the fill is 250. Past 1000 segments, or for a
  // non-number, the fill is held to w.
  float fill = w * value / (max * n);
  if (!(fill <= w)) fill = w;
  GaugeBar(x, y, fill, bh, colour);
  for (int j = 1; j < n; j++) {
    // Marks fall at j * w / n. With w 300 and n 3 they are at 100 and 200, each a 3-pixel black
    // box under a white line.
    const float mx = x + j * w / n;
    BoxDraw(UiTrunc(mx - 1), UiTrunc(y - 3), UiTrunc(mx + 2), UiTrunc(y + bh + 3),
            ColorToScreen(0, 0, 0), 1);
    LineDraw(UiTrunc(mx), UiTrunc(y - 2), UiTrunc(mx), UiTrunc(y + bh + 2),
             ColorToScreen(255, 255, 255));
  }
}

// --- numbers ---------------------------------------------------------------------

int NumberDisp(int kind, int value, float& x, float& y, float scale, float angle, float scaleX,
               float scaleY, int alignX, int alignY) {
  // Holds the minus sign plus up to 10 digits. The 64-bit v lets the most negative int be negated.
  int pieces[12];
  int n = 0;
  if (kind == NUMBER_KIND_DIGITS) {
    int64_t v = value;
    if (v < 0) {
      pieces[n++] = SystemGraph.number[NUMBER_PIECE_MINUS];
      v = -v;
    }
    int digits[10], count = 0;
    do {
      digits[count++] = static_cast<int>(v % 10);
      v /= 10;
    } while (v > 0);
    while (count > 0) pieces[n++] = SystemGraph.number[digits[--count]];
  } else if (kind == NUMBER_KIND_SPECIAL) {
    if (value < 10 || value >= SYSTEM_NUMBER_COUNT) {
      ErrorReport("NumberDisp 不正なspecialnum");
      return 0;
    }
    pieces[n++] = SystemGraph.number[value];
  } else if (kind == NUMBER_KIND_LETTER) {
    if (value < 0 || value >= SYSTEM_LETTER_COUNT) {
      ErrorReport("NumberDisp 不正なletternum");
      return 0;
    }
    pieces[n++] = SystemGraph.letter[value];
  } else {
    return 0;
  }
  const float u = (kind == NUMBER_KIND_LETTER ? 32 : 28) * scale * scaleX;
  const float v = 32 * scale * scaleY;
  const float ax = std::cos(angle), ay = std::sin(angle);  // along the number
  const float bx = -ay, by = ax;                           // downward
  const float count = static_cast<float>(n);
  // Offset from x to the first piece's centre. With n 3 and u 28, alignX -1 gives centres at -70,
  // -42 and -14 (ending at 0). alignX 0 gives -28, 0 and 28. alignX 1 gives 14, 42 and 70.
  const float along =
      alignX < 0 ? -(count - 0.5f) * u : (alignX == 0 ? -(count / 2 - 0.5f) * u : 0.5f * u);
  // The downward axis is perpendicular to the direction of travel, so vertical alignment turns
  // with the angle too.
  const float down = alignY < 0 ? -0.5f * v : (alignY > 0 ? 0.5f * v : 0.0f);
  float px = x + along * ax + down * bx, py = y + along * ay + down * by;
  for (int i = 0; i < n; i++) {
    RotaGraphQuad(px, py, scale, angle, scaleX, scaleY, pieces[i], 1);
    px += u * ax;
    py += u * ay;
  }
  // Moves x and y by -3u, 1.5u or 3u for n 3 and alignX -1, 0 or 1. That is the start, the right
  // end or the right end of the row.
  const float far = alignX < 0 ? -count * u : (alignX == 0 ? count / 2 * u : count * u);
  x += far * ax;
  y += far * ay;
  return 1;
}

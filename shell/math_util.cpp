/*
 * Small helpers for values, indices, angles, random spreads, image draws and CSV cell texts. The
 * three approach functions all step through Approach, and ApproachAngle, AngleDiff and
 * VectorToAngle pass their angles through AngleNormalize so they stay within kHalfTurn either side
 * of zero. Both draws ask ImageGetSize first and draw nothing when it fails; RotaGraphQuad turns
 * each corner by way of PointToAngle2D and clamps it with ScreenCoord. The three StringSlash entry
 * points share one splitter that walks whole Shift-JIS characters, so a second byte is never taken
 * for a separator.
 */
#include "shell/math_util.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/graphics.h"
#include "platform/random.h"
#include "platform/sjis.h"
#include "shell/error_log.h"

namespace {

// The game's own rounded constants: angles from every module are compared
// against them, so they stay exactly as the game has always used them.
constexpr float kHalfTurn = 3.141592f;
constexpr float kTurn = 6.283184f;

// Floor division, for tile grids that start left of the screen.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  // Division truncates toward zero, so a remainder with mixed signs leaves the quotient one too
  // high: -5 / 4 gives -1, corrected here to -2.
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// A screen coordinate cut toward zero; values beyond any draw target (or not
// numbers at all) are held at a far edge instead of overflowing the int.
int ScreenCoord(float v) {
  // NaN fails every comparison and would pass the range tests below untouched, so it is caught
  // first.
  if (std::isnan(v)) return 0;
  if (v < -1e8f) return -100000000;
  if (v > 1e8f) return 100000000;
  return static_cast<int>(v);
}

// Pieces beyond this never reach a draw target, and a huge rectangle from
// bad data must not turn into billions of draws.
constexpr int kDrawReach = 32768;

int ClampReach(int v) { return v < -kDrawReach ? -kDrawReach : (v > kDrawReach ? kDrawReach : v); }

}  // namespace

// --- values -------------------------------------------------------------------

float Approach(float value, float target, float step) {
  // Within one step the target itself comes back, so repeated calls settle on it instead of
  // stepping past: value 10, target 3, step 4 gives 6, then 3 exactly.
  if (AbsValue(value - target) <= step) return target;
  if (value < target - step) return value + step;
  return value - step;
}

float ApproachRate(float value, float target, float rate) {
  return Approach(value, target, AbsValue(value - target) * rate);
}

float ApproachRateMin(float value, float target, float rate, float minimum) {
  // The floor lets the value arrive instead of slowing without end: 0 toward 1 at rate 0.1 with
  // minimum 0.3 goes 0.3, 0.6, 0.9, then 1, as the last gap of 0.1 is within one step.
  return Approach(value, target, MaxValue(AbsValue(value - target) * rate, AbsValue(minimum)));
}

float ApproachAngle(float angle, float target, float rate, float minimum) {
  angle = AngleNormalize(angle);
  target = AngleNormalize(target);
  float diff = AngleDiff(angle, target);
  if (AbsValue(diff) <= minimum) return target;
  float s = diff * rate;
  if (-minimum < s && s < 0) s = -minimum;
  // A step smaller than minimum is pushed out to it with the gap's sign: diff 0.2 at rate 0.1 with
  // minimum 0.05 turns by 0.05, not 0.02.
  if (0 < s && s < minimum) s = minimum;
  return AngleNormalize(angle + s);
}

float AbsValue(float x) { return x >= 0 ? x : -x; }

float MaxValue(float a, float b) { return a >= b ? a : b; }

float ClampValue(float low, float value, float high) {
  if (value <= low) return low;
  if (value < high) return value;
  return high;
}

// --- indices ------------------------------------------------------------------

int WrapNext(int value, int n) { return (value >= n || value < 0) ? 0 : value + 1; }

// With WrapNext this cycles 0..n inclusive: for n = 2 WrapNext goes 0, 1, 2, 0 and WrapPrev 2, 1,
// 0, 2.
int WrapPrev(int value, int n) { return (value <= 0 || value > n) ? n : value - 1; }

int WrapNextIn(int low, int value, int high) {
  return (value >= high || value < low) ? low : value + 1;
}

int WrapPrevIn(int low, int value, int high) {
  return (value <= low || value > high) ? high : value - 1;
}

void SwapInt(int& a, int& b) {
  int t = a;
  a = b;
  b = t;
}

void RingOffset(int n, int* dx, int* dy) {
  int x = 0, y = 0;
  if (n > 0) {
    // Ring r lies r cells out: n = 9 gives r = 2 and place 1, so (-2, 2).
    int r = n / 8 + 1;
    static const int kPlace[8][2] = {{-1, 0}, {-1, 1}, {0, 1},  {1, 1},
                                     {1, 0},  {1, -1}, {0, -1}, {-1, -1}};
    x = kPlace[n % 8][0] * r;
    y = kPlace[n % 8][1] * r;
  }
  if (dx) *dx = x;
  if (dy) *dy = y;
}

// --- random spreads -------------------------------------------------------------

float RandSpread(float x) { return static_cast<float>((RandomUpTo(200) - 100) * 0.01 * x); }

void RandVector(Vec3* out, float x) {
  float vx = RandSpread(x);
  float vz = RandSpread(x);
  float vy = RandSpread(x);
  if (out) *out = Vec3{vx, vy, vz};
}

// --- angles -------------------------------------------------------------------

float AngleNormalize(float angle) {
  // An infinity would keep the loops below running for ever, as subtracting a turn leaves it
  // unchanged.
  if (!std::isfinite(angle)) return 0;
  // Far out, subtracting whole turns one by one would take for ever (or do
  // nothing at all once a turn is below the value's precision).
  if (AbsValue(angle) > 1000 * kTurn) angle = std::fmod(angle, kTurn);
  while (angle > kHalfTurn) angle -= kTurn;
  while (angle < -kHalfTurn) angle += kTurn;
  return angle;
}

float AngleDiff(float a, float b) {
  a = AngleNormalize(a);
  b = AngleNormalize(b);
  // When b is more than a half turn above a, the way round past the end is shorter: a = -3, b = 3
  // gives 3 - (-3 + 6.283184) = -0.283184.
  if (a < b) return a + kHalfTurn >= b ? b - a : b - (a + kTurn);
  return a - kHalfTurn <= b ? b - a : b - (a - kTurn);
}

void AngleToVector(Vec3* out, float yaw, float pitch, float length) {
  if (!out) return;
  out->x = std::sin(yaw) * std::cos(pitch) * length;
  out->y = std::sin(pitch) * length;
  out->z = std::cos(yaw) * std::cos(pitch) * length;
}

void VectorToAngle(float x1, float y1, float z1, float x2, float y2, float z2, float* yaw,
                   float* pitch, float* distance) {
  float dx = x2 - x1, dz = z2 - z1;
  float y = 0, h = 0;
  if (dx != 0 || dz != 0) {
    y = std::atan2(dx, dz);
    // Dividing by the larger component avoids a cosine or sine near zero: dx 3, dz 4 gives yaw
    // atan2(3, 4), about 0.6435, and h = 4 / 0.8 = 5, the horizontal length.
    h = AbsValue(dz) > AbsValue(dx) ? dz / std::cos(y) : dx / std::sin(y);
  }
  float dy = y2 - y1;
  float p = 0, d = 0;
  if (h == 0 && dy == 0) {
    y = 0;
  } else {
    // Pitch is dy against h, and d uses the same larger-component division: dx 0, dy 3, dz 4 gives
    // h 4, pitch atan2(3, 4) and d = 5.
    p = std::atan2(dy, h);
    d = AbsValue(dy) > AbsValue(h) ? dy / std::sin(p) : h / std::cos(p);
    y = AngleNormalize(y);
    p = AngleNormalize(p);
  }
  if (yaw) *yaw = y;
  if (pitch) *pitch = p;
  if (distance) *distance = d;
}

bool PointToAngle2D(float x1, float y1, float x2, float y2, float* angle, float* distance) {
  float dx = x2 - x1, dy = y2 - y1;
  float a = 0, d = 0;
  bool apart = dx != 0 || dy != 0;
  if (apart) {
    a = std::atan2(dx, dy);
    d = AbsValue(dy) > AbsValue(dx) ? dy / std::cos(a) : dx / std::sin(a);
  }
  if (angle) *angle = a;
  if (distance) *distance = d;
  return apart;
}

// --- image draws ----------------------------------------------------------------

void TileGraphDraw(int x1, int y1, int x2, int y2, int ox, int oy, int image, int trans, int turn) {
  (void)turn;
  if (x1 > x2) SwapInt(x1, x2);
  if (y1 > y2) SwapInt(y1, y2);
  x1 = ClampReach(x1);
  x2 = ClampReach(x2);
  y1 = ClampReach(y1);
  y2 = ClampReach(y2);
  int w = 0, h = 0;
  if (ImageGetSize(image, &w, &h) != 0 || w <= 0 || h <= 0) return;
  ox = ((ox % w) + w) % w;
  // The remainder keeps the sign of its left side, so one more w brings a negative shift into
  // 0..w-1: ox = -5, w = 32 gives 27.
  oy = ((oy % h) + h) % h;
  // Tile columns start at -ox + i w, rows at -oy + j h.
  int64_t top = FloorDiv(int64_t{y1} + oy, h) * h - oy;
  // top and left are the first tile starts at or before y1 and x1: y1 = 10, oy = 27, h = 32 gives
  // FloorDiv(37, 32) = 1 and 32 - 27 = 5, so the first row is drawn from 10 to 37 out of image
  // rows 5 onward.
  int64_t left = FloorDiv(int64_t{x1} + ox, w) * w - ox;
  for (int64_t ty = top; ty < y2; ty += h) {
    int64_t py1 = ty > y1 ? ty : y1, py2 = ty + h < y2 ? ty + h : y2;
    for (int64_t tx = left; tx < x2; tx += w) {
      int64_t px1 = tx > x1 ? tx : x1, px2 = tx + w < x2 ? tx + w : x2;
      ImageDrawPart(static_cast<int>(px1), static_cast<int>(py1), static_cast<int>(px1 - tx),
                    static_cast<int>(py1 - ty), static_cast<int>(px2 - px1),
                    static_cast<int>(py2 - py1), image, trans);
    }
  }
}

void RotaGraphQuad(float cx, float cy, float scale, float angle, float sx, float sy, int image,
                   int trans) {
  int w = 0, h = 0;
  if (ImageGetSize(image, &w, &h) != 0) return;
  float hw = scale * w / 2 * sx, hh = scale * h / 2 * sy;
  float corner[4][2] = {
      {cx - hw, cy - hh}, {cx + hw, cy - hh}, {cx + hw, cy + hh}, {cx - hw, cy + hh}};
  int p[4][2];
  for (int i = 0; i < 4; i++) {
    float a = 0, d = 0;
    PointToAngle2D(cx, cy, corner[i][0], corner[i][1], &a, &d);
    p[i][0] = ScreenCoord(cx + std::sin(a - angle) * d);
    // Each corner keeps its distance from the centre while its angle, measured from +y toward +x,
    // is reduced by angle.
    p[i][1] = ScreenCoord(cy + std::cos(a - angle) * d);
  }
  ImageDrawQuad(p[0][0], p[0][1], p[1][0], p[1][1], p[2][0], p[2][1], p[3][0], p[3][1], image,
                trans);
}

// --- cell texts ----------------------------------------------------------------

bool IsSjisLead(unsigned char c) { return SjisIsLead(c); }

bool StringIsNumber(const char* text) {
  if (!text || !*text) return false;
  for (const char* p = text; *p; p++) {
    if (*p != '-' && *p != '.' && (*p < '0' || *p > '9')) return false;
  }
  return true;
}

float StringNumber(const char* text) {
  if (!StringIsNumber(text)) {
    ErrorReport("StringNumber 数字以外の文字が入った");
    return 0;
  }
  // strtod stops at the first byte it cannot use, so "1-2", which passed the test, gives 1 and "."
  // gives 0.
  return static_cast<float>(std::strtod(text, nullptr));
}

namespace {

bool StringSlash(const char* text, int parts, char** out) {
  char part[4][STRING_SLASH_PART_SIZE] = {};
  int length = 0, separators = 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : "");
  while (*p) {
    int n = (IsSjisLead(*p) && p[1]) ? 2 : 1;
    if (n == 1 && *p == '_') {
      separators++;
      length = 0;
      if (separators > parts - 1) {
        ErrorReport("StringSlash 「_」の数が多い");
        return false;
      }
    } else {
      // Using >= leaves at least one zero byte at the end of each part, so a part holds at most 39
      // bytes.
      if (length + n >= STRING_SLASH_PART_SIZE) {
        ErrorReport("StringSlash 文字数が多い");
        return false;
      }
      std::memcpy(part[separators] + length, p, n);
      length += n;
    }
    p += n;
  }
  // An empty cell is no value at all: every part empty, and no complaint.
  bool empty = !text || !*text;
  // Too few separators fail only for a non-empty text: "a" with parts 2 is refused, while "a_"
  // passes with an empty second part.
  if (!empty && separators < parts - 1) {
    ErrorReport("StringSlash 「_」の数が少ない");
    return false;
  }
  for (int i = 0; i < parts; i++) {
    // Nothing is written until every check has passed; a null output skips its part, and each
    // other output receives all 40 bytes.
    if (out[i]) std::memcpy(out[i], part[i], STRING_SLASH_PART_SIZE);
  }
  return true;
}

}  // namespace

bool StringSlash2(const char* text, char* out1, char* out2) {
  char* out[] = {out1, out2};
  return StringSlash(text, 2, out);
}

bool StringSlash3(const char* text, char* out1, char* out2, char* out3) {
  char* out[] = {out1, out2, out3};
  return StringSlash(text, 3, out);
}

bool StringSlash4(const char* text, char* out1, char* out2, char* out3, char* out4) {
  char* out[] = {out1, out2, out3, out4};
  return StringSlash(text, 4, out);
}

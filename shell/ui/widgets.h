// The toolkit's small drawing pieces: the speech balloon, the animated arrow
// (Direction), the two gauge bars and numbers drawn from the number pieces.
// Everything draws at once with the kit's 2D operations; the arrow keeps
// its animation in its own record.
#pragma once

// --- balloon ---------------------------------------------------------------------

// A speech balloon around the rectangle (x, y, w, h), in the balloon tiles
// of SystemGraph, its tail toward the screen point (px, py); drawn with the
// blend mode the caller has set.
void BalloonDisp(int x, int y, int w, int h, int px, int py);

// --- arrow -----------------------------------------------------------------------

// An arrow button, owned by its screen (often the look of a GameBtn).
struct Direction {
  int x, y;                    // centre
  int dx, dy;                  // -1, 0 or 1 on each axis; dy -1 points up; (0, 0) draws nothing
  int size;                    // current size; pulses while hovered
  int baseSize;                // size at rest
  unsigned int fillColour;     // the body, (255, 0, 0) after DirectionSet
  unsigned int outlineColour;  // white after DirectionSet
  int glowPos;                 // the shimmer's place along the arrow, 0..size / 2
  int glowTimer;               // 0..3; the shimmer moves when it wraps
  unsigned char hover;         // 0/1: the mouse is over it (or its button is current)
  int pulseTimer;              // 0/1 while hovered: the size shrinks every other frame
};

void DirectionSet(Direction& arrow, float x, float y, int dx, int dy, int size);
// Hover test against the box of the current size; system sound 1 when the
// mouse comes over it.
void DirectionUpdate(Direction& arrow);
// Draws the arrow: a shimmering body of lines and an opaque outline. A
// hovered arrow shrinks from twice its size to its base size, over and over.
// A size below 2 reports "DirectionDisp サイズが小さすぎる".
void DirectionDisp(Direction& arrow);

// --- gauges ----------------------------------------------------------------------

// A bar filled to value / max of w in a black box with a white outline. A
// max of 0 or less, a negative value or a value above max is reported
// ("DispGaugeBar max<=0", "DispGaugeBar val<0", "DispGaugeBar max<val") and
// nothing is drawn.
void DispGaugeBar(float value, float max, float x, float y, float w, float h, unsigned int colour);
// The same bar read as segments of max each: a value above max adds
// segments, split by black and white marks. "GaugeDispBarMulti max<=0" and
// "GaugeDispBarMulti val<0" refuse the draw. At most GAUGE_SEGMENT_MAX
// segments are drawn, the bar then full.
constexpr int GAUGE_SEGMENT_MAX = 1000;
void GaugeDispBarMulti(float value, float max, float x, float y, float w, float h,
                       unsigned int colour);

// --- numbers ---------------------------------------------------------------------

enum : int { NUMBER_KIND_DIGITS = 0, NUMBER_KIND_SPECIAL = 1, NUMBER_KIND_LETTER = 2 };

// Draws from the number pieces of SystemGraph: kind 0 the decimal digits of
// value (a minus piece first for negatives), kind 1 number piece value
// (10..19), kind 2 letter icon value (0..11). Each piece is 28 x scale x
// scaleX wide (kind 2: 32) and 32 x scale x scaleY high, turned by angle
// (radians, clockwise). alignX -1 ends the pieces at x, 0 centres them on it,
// 1 starts them there; alignY -1 puts their bottom on y, 0 their middle, 1
// their top. x and y receive the far end, so numbers can be chained.
// 1, or 0 after "NumberDisp 不正なspecialnum" / "NumberDisp 不正なletternum"
// (nothing drawn, x and y unchanged).
int NumberDisp(int kind, int value, float& x, float& y, float scale, float angle, float scaleX,
               float scaleY, int alignX, int alignY);

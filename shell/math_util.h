// Small maths and cell-text helpers used everywhere: values and angles moved
// toward targets, clamps and wrapping indices, angle and vector conversions,
// random spreads, tiled and turned image draws, and the tests and splits of
// CSV cell texts.
//
// Angles are radians. Battle yaw 0 looks along +z and pi/2 along +x; a
// positive pitch looks up.
#pragma once

#include "platform/draw3d.h"

// --- values -------------------------------------------------------------------

// value moved toward target by step, never past it.
float Approach(float value, float target, float step);
// A step of |value - target| x rate.
float ApproachRate(float value, float target, float rate);
// A step of |value - target| x rate, at least |minimum|.
float ApproachRateMin(float value, float target, float rate, float minimum);
// angle turned toward target by the shortest way, a share rate of the turn
// but at least minimum; normalised.
float ApproachAngle(float angle, float target, float rate, float minimum);
float AbsValue(float x);
float MaxValue(float a, float b);
// low when value <= low; value below high; else high.
float ClampValue(float low, float value, float high);

// --- indices ------------------------------------------------------------------

// value + 1, or 0 past n - 1 (and for anything outside 0..n - 1).
int WrapNext(int value, int n);
// value - 1, or n below 1 (and for anything outside 1..n).
int WrapPrev(int value, int n);
// value + 1, or low at high and beyond (and below low).
int WrapNextIn(int low, int value, int high);
// value - 1, or high at low and below (and above high).
int WrapPrevIn(int low, int value, int high);
void SwapInt(int& a, int& b);
// Ring search around a cell: n = 0 is (0, 0); then rings r = n / 8 + 1 of
// eight places each, k = n % 8 going (-r, 0), (-r, r), (0, r), (r, r),
// (r, 0), (r, -r), (0, -r), (-r, -r). Negative n gives (0, 0).
void RingOffset(int n, int* dx, int* dy);

// --- random spreads -------------------------------------------------------------

// One of the 201 values -x, -x + x / 100, ..., x.
float RandSpread(float x);
// Three spreads drawn in the order x, z, y.
void RandVector(Vec3* out, float x);

// --- angles -------------------------------------------------------------------

// Into -3.141592..3.141592 by whole turns of 6.283184. A value that is not
// finite gives 0.
float AngleNormalize(float angle);
// The signed shortest turn from a to b.
float AngleDiff(float a, float b);
// (sin yaw cos pitch, sin pitch, cos yaw cos pitch) x length.
void AngleToVector(Vec3* out, float yaw, float pitch, float length);
// Yaw, pitch and distance from point 1 to point 2 (the inverse of
// AngleToVector); all 0 when the points are equal, yaw 0 straight up or down.
void VectorToAngle(float x1, float y1, float z1, float x2, float y2, float z2, float* yaw,
                   float* pitch, float* distance);
// Angle (from +y toward +x) and distance from point 1 to point 2. False, with
// both outputs 0, when the points are equal.
bool PointToAngle2D(float x1, float y1, float x2, float y2, float* angle, float* distance);

// --- image draws ----------------------------------------------------------------

// Fills [x1, x2) x [y1, y2) with the image tiled on a grid fixed to the screen
// and shifted by (ox, oy); tiles at the edges are drawn in part. Nothing for an
// image without a size. The kit's part draw cannot mirror, so turn is not
// applied (no caller sets it).
void TileGraphDraw(int x1, int y1, int x2, int y2, int ox, int oy, int image, int trans, int turn);
// The image centred at (cx, cy), scaled by scale x sx across and scale x sy
// down, turned clockwise by angle, drawn as a quad.
void RotaGraphQuad(float cx, float cy, float scale, float angle, float sx, float sy, int image,
                   int trans);

// --- cell texts ----------------------------------------------------------------

// The first byte of a two-byte Shift-JIS character.
bool IsSjisLead(unsigned char c);
// Not empty and only '-', '.' and digits (so "1-2" and "." count).
bool StringIsNumber(const char* text);
// The text as a decimal number; 0 with a report when it is not one.
float StringNumber(const char* text);
// Split a_b (a_b_c, a_b_c_d) at its '_' into 2 (3, 4) parts of at most 39
// bytes; each output holds 40 bytes. A '_' that is the second byte of a
// Shift-JIS character does not split. On failure the outputs are not
// written and the reason is reported.
constexpr int STRING_SLASH_PART_SIZE = 40;
bool StringSlash2(const char* text, char* out1, char* out2);
bool StringSlash3(const char* text, char* out1, char* out2, char* out3);
bool StringSlash4(const char* text, char* out1, char* out2, char* out3, char* out4);

/*
 * Table-driven checks of the shell's small math helpers and its cell-text parsers, each row
 * pairing a call with its expected result and a label printed on failure. The helpers covered step
 * a value or angle toward a target, clamp, wrap angles into the half-turn range and indices around
 * an inclusive range, give ring offsets, convert yaw and pitch to a vector and back, take a 2D
 * bearing, draw a random spread on a grid, and survive image draws with no size. The text cases
 * share ReportingTest's log, so LogLines shows a report only where a parser rejected its input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "platform/random.h"
#include "platform/sjis.h"
#include "shell/config.h"
#include "shell/error_log.h"
#include "shell/math_util.h"
#include "tests/shell/shell_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

// kTurn is exactly twice kHalfTurn, so rows can write whole-turn results either with the constant
// or with the literal 6.283184.
constexpr float kHalfTurn = 3.141592f;
constexpr float kTurn = 6.283184f;

TEST(MathUtil, ValuesAnglesAndIndices) {
  float inf = std::numeric_limits<float>::infinity();
  // Results are widened to double so float and int helpers share one EXPECT_NEAR. Worked cases:
  // Approach(10,3,5) steps 5 down to 5, while Approach(8,10,5) would pass 10 and stops there;
  // ApproachRate moves a quarter of the gap 10, giving 2.5; ApproachRateMin's rate step 0.1 is
  // below the minimum, and the -2 minimum still yields 2, so its sign is not used. AngleDiff(3,-3)
  // is -6 plus one turn, 0.283184, so ApproachAngle(3,-3,1,...) goes the short way and lands on
  // -3; AngleNormalize(20) takes off three turns, about 1.150448.
  struct Row {
    const char* what;
    double got, want;
  } rows[] = {
      {"Approach up by a step", Approach(3, 10, 5), 8},
      {"Approach reaches the target", Approach(8, 10, 5), 10},
      {"Approach down by a step", Approach(10, 3, 5), 5},
      {"Approach a step that is exactly enough", Approach(10, 3, 7), 3},
      {"ApproachRate", ApproachRate(0, 10, 0.25f), 2.5},
      {"ApproachRateMin takes the minimum", ApproachRateMin(0, 10, 0.01f, -2), 2},
      {"ApproachRateMin never overshoots", ApproachRateMin(9.5f, 10, 0.5f, 2), 10},
      {"ApproachAngle by a share of the turn", ApproachAngle(0, 1, 0.5f, 0.1f), 0.5},
      {"ApproachAngle at least the minimum", ApproachAngle(0, 1, 0.01f, 0.1f), 0.1},
      {"ApproachAngle at least the minimum, turning back", ApproachAngle(0, -1, 0.01f, 0.1f), -0.1},
      {"ApproachAngle snaps within the minimum", ApproachAngle(0, 0.05f, 0.5f, 0.1f), 0.05},
      {"ApproachAngle across the half turn", ApproachAngle(3, -3, 1, 0.01f), -3},
      {"AbsValue", AbsValue(-2.5f), 2.5},
      {"MaxValue", MaxValue(2, 3), 3},
      {"ClampValue below", ClampValue(0, -1, 10), 0},
      {"ClampValue inside", ClampValue(0, 5, 10), 5},
      {"ClampValue at the top", ClampValue(0, 10, 10), 10},
      {"ClampValue above", ClampValue(0, 11, 10), 10},
      {"AngleNormalize one turn down", AngleNormalize(7), 7 - kTurn},
      {"AngleNormalize one turn up", AngleNormalize(-7), -7 + kTurn},
      {"AngleNormalize keeps the half turn", AngleNormalize(kHalfTurn), kHalfTurn},
      {"AngleNormalize three turns", AngleNormalize(20), 20 - 3 * 6.283184},
      {"AngleNormalize infinity", AngleNormalize(inf), 0},
      {"AngleNormalize minus infinity", AngleNormalize(-inf), 0},
      {"AngleNormalize not a number", AngleNormalize(std::nanf("")), 0},
      {"AngleDiff forward across the half turn", AngleDiff(3, -3), 0.283184},
      {"AngleDiff back across the half turn", AngleDiff(-3, 3), -0.283184},
      {"AngleDiff forward", AngleDiff(1, 2), 1},
      {"AngleDiff back", AngleDiff(2, 1), -1},
      {"AngleDiff of a half turn forward", AngleDiff(0, kHalfTurn), kHalfTurn},
      {"AngleDiff of a half turn back", AngleDiff(kHalfTurn, 0), -kHalfTurn},
      {"AngleDiff of whole turns", AngleDiff(0.5f, 0.5f + kTurn), 0},
  };
  // 2e-6 absorbs float rounding in helpers that compute in float while the rows compare in double.
  for (const Row& r : rows) EXPECT_NEAR(r.got, r.want, 2e-6) << r.what;

  // Each Wrap helper steps by one inside an inclusive range and wraps past its end: WrapNext(4,5)
  // gives 5, not 0, and only from 5 would it go to 0; WrapNextIn(2,5,5) wraps to the low end 2 and
  // WrapPrevIn(2,2,5) to the high end 5. The toggle rows show a range of just 0 and 1 flipping
  // back and forth.
  struct IntRow {
    const char* what;
    int got, want;
  } indices[] = {
      {"WrapNext toggles 1 to 0", WrapNext(1, 1), 0},
      {"WrapNext toggles 0 to 1", WrapNext(0, 1), 1},
      {"WrapNext inside", WrapNext(4, 5), 5},
      {"WrapNext below", WrapNext(-1, 5), 0},
      {"WrapPrev from 0", WrapPrev(0, 5), 5},
      {"WrapPrev inside", WrapPrev(1, 5), 0},
      {"WrapPrev above", WrapPrev(6, 5), 5},
      {"WrapNextIn at the top", WrapNextIn(2, 5, 5), 2},
      {"WrapNextIn below", WrapNextIn(2, 1, 5), 2},
      {"WrapNextIn inside", WrapNextIn(2, 3, 5), 4},
      {"WrapPrevIn at the bottom", WrapPrevIn(2, 2, 5), 5},
      {"WrapPrevIn above", WrapPrevIn(2, 6, 5), 5},
      {"WrapPrevIn inside", WrapPrevIn(2, 4, 5), 3},
  };
  // Integer results are compared exactly.
  for (const IntRow& r : indices) EXPECT_EQ(r.got, r.want) << r.what;

  // Far out, the angle still comes back into range (and at once).
  for (float far : {1e7f, -3e12f, 1e30f, std::numeric_limits<float>::max()}) {
    // At 1e30 or the float maximum, subtracting one turn leaves the float unchanged, so only a
    // reduction that does not walk turn by turn can bring these values into range.
    float a = AngleNormalize(far);
    // Both ends are inclusive, matching the row in which kHalfTurn itself comes back unchanged.
    EXPECT_TRUE(a >= -kHalfTurn && a <= kHalfTurn) << far << " gave " << a;
  }
}

// The table pins the offset for each count, including the jump from the first ring to -2 at n=8; a
// negative count gives the origin, as 0 does.
TEST(MathUtil, RingOffset) {
  struct Row {
    int n, dx, dy;
  } rows[] = {{0, 0, 0},  {1, -1, 1},   {2, 0, 1},   {3, 1, 1},  {4, 1, 0},
              {5, 1, -1}, {6, 0, -1},   {7, -1, -1}, {8, -2, 0}, {9, -2, 2},
              {12, 2, 0}, {15, -2, -2}, {16, -3, 0}, {-1, 0, 0}};
  for (const Row& r : rows) {
    // The outputs start at 99 so that a call which fails to write either one cannot pass.
    int dx = 99, dy = 99;
    RingOffset(r.n, &dx, &dy);
    EXPECT_EQ(dx, r.dx) << r.n;
    EXPECT_EQ(dy, r.dy) << r.n;
  }
}

// Each yaw, pitch and length is turned into a vector, which is then measured from the point
// (1,2,3) to that point plus the vector, so the offset start checks that only the difference is
// used. Distance gets a tolerance proportional to the length, since the lengths range from 0.5 to
// 100.
TEST(MathUtil, VectorToAngleInvertsAngleToVector) {
  struct Row {
    float yaw, pitch, length;
  } rows[] = {{0.5f, 0.3f, 10},      {-2.5f, -0.7f, 3},   {3.0f, 0, 100},
              {1.5707963f, 0.2f, 7}, {-1.2f, 1.3f, 0.5f}, {0, 0, 5}};
  for (const Row& r : rows) {
    Vec3 v;
    AngleToVector(&v, r.yaw, r.pitch, r.length);
    float yaw = 9, pitch = 9, distance = 9;
    VectorToAngle(1, 2, 3, 1 + v.x, 2 + v.y, 3 + v.z, &yaw, &pitch, &distance);
    EXPECT_NEAR(yaw, r.yaw, 1e-4) << r.yaw << " " << r.pitch;
    EXPECT_NEAR(pitch, r.pitch, 1e-4) << r.yaw << " " << r.pitch;
    EXPECT_NEAR(distance, r.length, 1e-4 * r.length) << r.yaw << " " << r.pitch;
  }
  // The y axis is vertical: a purely vertical vector has no horizontal direction, so its yaw is
  // expected to be 0 and its pitch ±π/2, while a zero-length vector gives 0 for all three outputs.
  // The preset 9s prove that every output is written.
  struct Straight {
    const char* what;
    float dy, yaw, pitch, distance;
  } straight[] = {{"straight up", 5, 0, 1.5707964f, 5},
                  {"straight down", -5, 0, -1.5707964f, 5},
                  {"no length", 0, 0, 0, 0}};
  for (const Straight& s : straight) {
    float yaw = 9, pitch = 9, distance = 9;
    VectorToAngle(4, 4, 4, 4, 4 + s.dy, 4, &yaw, &pitch, &distance);
    EXPECT_FLOAT_EQ(yaw, s.yaw) << s.what;
    EXPECT_FLOAT_EQ(pitch, s.pitch) << s.what;
    EXPECT_FLOAT_EQ(distance, s.distance) << s.what;
  }
}

// The angle is measured from +y toward +x: (0,10) gives 0, (10,0) gives π/2, and the third row is
// atan2(x,y). Coincident points return false but still write 0 to both outputs, replacing the
// preset 7s.
TEST(MathUtil, PointToAngle2D) {
  struct Row {
    float x2, y2;
    bool apart;
    float angle, distance;
  } rows[] = {{0, 10, true, 0, 10},
              {10, 0, true, 1.5707964f, 10},
              {-3, -4, true, std::atan2(-3.0f, -4.0f), 5},
              {0, 0, false, 0, 0}};
  for (const Row& r : rows) {
    float angle = 7, distance = 7;
    EXPECT_EQ(PointToAngle2D(0, 0, r.x2, r.y2, &angle, &distance), r.apart) << r.x2 << "," << r.y2;
    EXPECT_FLOAT_EQ(angle, r.angle) << r.x2 << "," << r.y2;
    EXPECT_FLOAT_EQ(distance, r.distance) << r.x2 << "," << r.y2;
  }
}

// With seed 7, 4000 draws of RandSpread(2.5) are expected to land only on multiples of 0.025 and
// to reach both ends, -100 and +100 steps, which is ±2.5.
TEST(MathUtil, RandSpreadStaysOnItsGrid) {
  RandomSeed(7);
  std::set<int> seen;
  for (int i = 0; i < 4000; i++) {
    float v = RandSpread(2.5f);
    int step = static_cast<int>(std::lround(v / 0.025f));
    EXPECT_NEAR(v, step * 0.025f, 1e-5);
    seen.insert(step);
  }
  EXPECT_EQ(*seen.begin(), -100);
  EXPECT_EQ(*seen.rbegin(), 100);
}

// There are no assertions; the test passes when each call returns, with handles that have no image
// and with extreme or inverted coordinates.
TEST(MathUtil, DrawsOfImagesWithoutASizeEndAtOnce) {
  TileGraphDraw(0, 0, 800, 600, -5, 7, -1, 1, 0);
  TileGraphDraw(800, 600, 0, 0, 1 << 30, -(1 << 30), 12345, 0, 1);
  RotaGraphQuad(400, 300, 1e30f, 1, 1, 1, -1, 1);
}

using CellTextTest = ReportingTest;

// StringIsNumber accepts digits, '-' and '.' in any order, so "1-2" and "." pass. It rejects empty
// text, letters, a leading space and null. StringNumber("1-2") yields 1, reading only the leading
// number. The log stays empty through the valid calls, and "abc" adds exactly one Shift-JIS report
// while returning 0.
TEST_F(CellTextTest, StringIsNumberAndStringNumber) {
  struct Row {
    const char* text;
    bool number;
  } rows[] = {{"12", true}, {"-1.5", true}, {"1-2", true}, {".", true},
              {"", false},  {"1a", false},  {" 1", false}, {nullptr, false}};
  for (const Row& r : rows)
    EXPECT_EQ(StringIsNumber(r.text), r.number) << (r.text ? r.text : "null");
  EXPECT_FLOAT_EQ(StringNumber("-2.5"), -2.5f);
  EXPECT_FLOAT_EQ(StringNumber("1-2"), 1);
  EXPECT_TRUE(LogLines().empty());
  EXPECT_FLOAT_EQ(StringNumber("abc"), 0);
  EXPECT_EQ(LogLines(),
            std::vector<std::string>{Utf8ToSjis(U8(u8"StringNumber 数字以外の文字が入った"))});
}

// A split must find exactly parts-1 underscores: more logs the many message, fewer logs the few
// message, except that empty text yields all-empty parts. A part of 39 bytes fits but 40 is
// refused; 38 'p's plus the two-byte ダ make 40 bytes, so the limit counts bytes. ダ's trail byte is
// not taken as a separator, so da_da splits in two.
TEST_F(CellTextTest, StringSlashSplitsOrSaysWhyNot) {
  const std::string many = Utf8ToSjis(U8(u8"StringSlash 「_」の数が多い"));
  const std::string few = Utf8ToSjis(U8(u8"StringSlash 「_」の数が少ない"));
  const std::string longPart = Utf8ToSjis(U8(u8"StringSlash 文字数が多い"));
  const std::string da = Utf8ToSjis(U8(u8"ダ"));  // 83 5F: the trail byte is '_'
  const std::string p39(39, 'p'), p40(40, 'p');
  struct Case {
    int parts;
    std::string text;
    std::vector<std::string> want;  // empty: the split fails
    std::string message;
  } cases[] = {
      {2, "12_34", {"12", "34"}, ""},
      {2, "a_", {"a", ""}, ""},
      {2, "", {"", ""}, ""},
      {2, "1_2_3", {}, many},
      {2, "123", {}, few},
      {3, "a_b_c", {"a", "b", "c"}, ""},
      {3, "a_b", {}, few},
      {3, "a_b_c_d", {}, many},
      {4, "1_22_333_4444", {"1", "22", "333", "4444"}, ""},
      {4, "1_2_3", {}, few},
      {4, "a_b_c_d_e", {}, many},
      {2, p39 + "_" + p39, {p39, p39}, ""},
      {2, p40 + "_x", {}, longPart},
      {2, "x_" + p40, {}, longPart},
      {2, std::string(38, 'p') + da + "_x", {}, longPart},
      {2, da + "_" + da, {da, da}, ""},
  };
  for (const Case& c : cases) {
    // The log is cleared per case so that each comparison sees only that case's report.
    ErrorLogClear();
    char out[4][STRING_SLASH_PART_SIZE];
    // The "kept" prefill shows that a failed split leaves every output untouched.
    for (auto& o : out) std::strcpy(o, "kept");
    bool ok = c.parts == 2   ? StringSlash2(c.text.c_str(), out[0], out[1])
              : c.parts == 3 ? StringSlash3(c.text.c_str(), out[0], out[1], out[2])
                             : StringSlash4(c.text.c_str(), out[0], out[1], out[2], out[3]);
    // An empty want marks failure; this works because no succeeding case expects zero parts.
    EXPECT_EQ(ok, !c.want.empty()) << c.text;
    for (int i = 0; i < c.parts; i++) {
      EXPECT_EQ(std::string(out[i]), c.want.empty() ? "kept" : c.want[i])
          << c.text << " part " << i;
    }
    EXPECT_EQ(LogLines(),
              c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
        << c.text;
  }
}

}  // namespace

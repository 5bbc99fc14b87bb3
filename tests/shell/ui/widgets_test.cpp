// Small widgets, by their recorded draws: numbers from the number pieces,
// the two gauges at and past their maximum, the arrow in every direction
// with its pulse and shimmer, and the balloon's tails.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "shell/bgm_sound.h"
#include "shell/input_action.h"
#include "shell/ui/system_graph.h"
#include "shell/ui/widgets.h"
#include "tests/shell/ui/ui_test_support.h"

namespace {

// Every widget test starts with a full set of in-memory system images, so the handles in
// SystemGraph that the checks compare against are real images.
class Widgets : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    MakeSystemGraph();
  }
};

// Centre and handle of every piece NumberDisp drew.
struct Piece {
  int handle;
  double x, y;
  // The handle must match exactly, but each coordinate may differ by 1, so float rounding at the
  // quad corners does not fail a comparison.
  bool operator==(const Piece& o) const {
    return handle == o.handle && std::abs(x - o.x) <= 1 && std::abs(y - o.y) <= 1;
  }
};

// Lets gtest print Piece values in its failure messages.
std::ostream& operator<<(std::ostream& os, const Piece& p) {
  return os << "{" << p.handle << " at " << p.x << ", " << p.y << "}";
}

// Only ImageDrawQuad calls are read. Their args 0 to 7 are taken as the x, y pairs of four
// corners, and each centre is the mean of those four.
std::vector<Piece> Pieces() {
  std::vector<Piece> out;
  for (const DrawCall& c : DrawRecordCalls()) {
    if (c.name != "ImageDrawQuad") continue;
    // Corners (98,34), (130,34), (130,66), (98,66) give centre (114, 50).
    out.push_back({c.handle, (c.args[0] + c.args[2] + c.args[4] + c.args[6]) / 4,
                   (c.args[1] + c.args[3] + c.args[5] + c.args[7]) / 4});
  }
  return out;
}

// With alignX 1, the minus sign n[12] is centred at 114 and each digit 28 further on. Because x
// ends at 184, half a step past the last centre, a later call continues the run.
TEST_F(Widgets, NumberDispOfANegativeNumberChainsOn) {
  float x = 100, y = 50;
  EXPECT_EQ(NumberDisp(NUMBER_KIND_DIGITS, -42, x, y, 1, 0, 1, 1, 1, 0), 1);
  const int* n = SystemGraph.number;
  EXPECT_EQ(Pieces(), (std::vector<Piece>{{n[12], 114, 50}, {n[4], 142, 50}, {n[2], 170, 50}}));
  EXPECT_EQ(x, 184);
  EXPECT_EQ(y, 50);
  // Each piece is 32 x 32 at scale 1.
  const DrawCall first = Calls("ImageDrawQuad")[0];
  EXPECT_NEAR(first.args[2] - first.args[0], 32, 1);
  EXPECT_NEAR(first.args[5] - first.args[1], 32, 1);
}

TEST_F(Widgets, NumberDispAnchors) {
  const int* n = SystemGraph.number;
  struct Case {
    int alignX, alignY;
    float scale, angle, scaleX;
    std::vector<Piece> pieces;
    float endX, endY;
  };
  // With this angle the run points down the screen: the pieces advance along y from 64 in steps of
  // 28, and x stays at 100.
  const float halfTurn = static_cast<float>(M_PI / 2);
  const std::vector<Case> cases = {
      {-1, 0, 1, 0, 1, {{n[1], 30, 50}, {n[2], 58, 50}, {n[3], 86, 50}}, 16, 50},      // ends at x
      {0, 0, 1, 0, 1, {{n[1], 72, 50}, {n[2], 100, 50}, {n[3], 128, 50}}, 142, 50},    // centred
      {1, -1, 1, 0, 1, {{n[1], 114, 34}, {n[2], 142, 34}, {n[3], 170, 34}}, 184, 50},  // bottom on
                                                                                       // y
      {1, 1, 0.5f, 0, 0.8f, {{n[1], 105.6f, 58}, {n[2], 116.8f, 58}, {n[3], 128, 58}}, 133.6f, 50},
      {1,
       0,
       1,
       halfTurn,
       1,
       {{n[1], 100, 64}, {n[2], 100, 92}, {n[3], 100, 120}},
       100,
       134},  // downward
  };
  // Each case starts from (100, 50) with the recorder cleared, so Pieces sees only that case's
  // draws.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.alignX << " " << c.alignY << " " << c.angle);
    DrawRecordClear();
    float x = 100, y = 50;
    // In the scale 0.5, scaleX 0.8 case the advance is 28 x 0.5 x 0.8 = 11.2. The first centre is
    // 100 + 5.6 = 105.6, the last is 128, and x ends at 133.6.
    EXPECT_EQ(NumberDisp(NUMBER_KIND_DIGITS, 123, x, y, c.scale, c.angle, c.scaleX, 1, c.alignX,
                         c.alignY),
              1);
    EXPECT_EQ(Pieces(), c.pieces);
    EXPECT_NEAR(x, c.endX, 0.01);
    EXPECT_NEAR(y, c.endY, 0.01);
  }
}

// A value of 0 draws the single zero piece. SPECIAL draws number[value]. LETTER pieces advance 32
// rather than 28, giving centre 116 and an end x of 132.
TEST_F(Widgets, NumberDispSymbolsAndBadValues) {
  float x = 100, y = 50;
  EXPECT_EQ(NumberDisp(NUMBER_KIND_DIGITS, 0, x, y, 1, 0, 1, 1, 1, 0), 1);
  EXPECT_EQ(Pieces(), (std::vector<Piece>{{SystemGraph.number[0], 114, 50}}));

  DrawRecordClear();
  x = 100;
  EXPECT_EQ(NumberDisp(NUMBER_KIND_SPECIAL, 17, x, y, 1, 0, 1, 1, 1, 0), 1);
  EXPECT_EQ(Pieces(), (std::vector<Piece>{{SystemGraph.number[17], 114, 50}}));
  x = 100;
  DrawRecordClear();
  EXPECT_EQ(NumberDisp(NUMBER_KIND_LETTER, 9, x, y, 1, 0, 1, 1, 1, 0), 1);  // letters advance 32
  EXPECT_EQ(Pieces(), (std::vector<Piece>{{SystemGraph.letter[9], 116, 50}}));
  EXPECT_EQ(x, 132);

  DrawRecordClear();
  x = 100;
  // Each rejected index returns 0, draws nothing, leaves x at 100 and logs one line. The order of
  // the log matches the order of the calls.
  EXPECT_EQ(NumberDisp(NUMBER_KIND_SPECIAL, 20, x, y, 1, 0, 1, 1, 1, 0), 0);
  EXPECT_EQ(NumberDisp(NUMBER_KIND_SPECIAL, 9, x, y, 1, 0, 1, 1, 1, 0), 0);
  EXPECT_EQ(NumberDisp(NUMBER_KIND_LETTER, 12, x, y, 1, 0, 1, 1, 1, 0), 0);
  EXPECT_EQ(NumberDisp(NUMBER_KIND_LETTER, -1, x, y, 1, 0, 1, 1, 1, 0), 0);
  EXPECT_TRUE(DrawRecordCalls().empty());
  EXPECT_EQ(x, 100);
  EXPECT_EQ(LogLines(),
            (std::vector<std::string>{"NumberDisp 不正なspecialnum", "NumberDisp 不正なspecialnum",
                                      "NumberDisp 不正なletternum", "NumberDisp 不正なletternum"}));

  // INT_MIN has no positive int, yet the call still draws a sign and all ten digits.
  EXPECT_EQ(NumberDisp(NUMBER_KIND_DIGITS, INT_MIN, x, y, 1, 0, 1, 1, 1, 0), 1);
  EXPECT_EQ(Pieces().size(), 11u);  // the minus sign and ten digits
}

// The arguments are value 100 and maximum 100, at (10, 20), 100 wide and 8 high. The result is a
// black box one pixel beyond a white box, which lies two pixels beyond the bar. The full bar runs
// from 10 to 110.
TEST_F(Widgets, GaugeBarAtAndPastItsMaximum) {
  const unsigned cyan = ColorToScreen(0, 255, 255);
  DispGaugeBar(100, 100, 10, 20, 100, 8, cyan);
  std::vector<DrawCall> boxes = Calls("BoxDraw");
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].args, (std::vector<double>{7, 17, 113, 31, 1}));
  EXPECT_EQ(boxes[0].color, 0xFF000000u);
  EXPECT_EQ(boxes[1].args, (std::vector<double>{8, 18, 112, 30, 0}));
  EXPECT_EQ(boxes[1].color, 0xFFFFFFFFu);
  EXPECT_EQ(boxes[2].args, (std::vector<double>{10, 20, 110, 28, 1}));
  EXPECT_EQ(boxes[2].color, cyan);

  DrawRecordClear();
  // A value of 25 out of 100 fills 25 of the 100 pixels, so the bar ends at 35. A height of 0
  // gives a bottom of 21.
  DispGaugeBar(25, 100, 10, 20, 100, 0, cyan);  // a height below 1 counts as 1
  EXPECT_EQ(Calls("BoxDraw")[2].args, (std::vector<double>{10, 20, 35, 21, 1}));

  DrawRecordClear();
  ErrorLogClear();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A NaN value is reported as val<0 and a NaN maximum as max<=0. Neither draws anything.
  DispGaugeBar(120, 100, 10, 20, 100, 8, cyan);
  DispGaugeBar(10, 0, 10, 20, 100, 8, cyan);
  DispGaugeBar(-1, 100, 10, 20, 100, 8, cyan);
  DispGaugeBar(nan, 100, 10, 20, 100, 8, cyan);
  DispGaugeBar(10, nan, 10, 20, 100, 8, cyan);
  EXPECT_TRUE(DrawRecordCalls().empty());
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"DispGaugeBar max<val", "DispGaugeBar max<=0",
                                                  "DispGaugeBar val<0", "DispGaugeBar val<0",
                                                  "DispGaugeBar max<=0"}));
}

TEST_F(Widgets, MultiGaugeCountsSegmentsOfItsMaximum) {
  struct Case {
    float value;
    int marks;
    double barEnd;
  };
  // The segment count is the value divided by the maximum, rounded up. With 250 out of 100 there
  // are 3 segments, so the bar spans 300 pixels and fills to 10 + 250 = 260.
  const std::vector<Case> cases = {
      {250, 2, 260},  // three segments, filled to 250 / 300
      {0, 0, 10},     // one segment, empty
      {100, 0, 310},  // exactly full: still one
      {100.5f, 1, 160},
      {std::numeric_limits<float>::infinity(), GAUGE_SEGMENT_MAX - 1, 310},  // ends, full
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    DrawRecordClear();
    GaugeDispBarMulti(c.value, 100, 10, 20, 300, 8, ColorToScreen(255, 0, 0));
    std::vector<DrawCall> boxes = Calls("BoxDraw");
    // Each division between segments adds one box and one line to the three frame boxes.
    ASSERT_EQ(boxes.size(), 3u + c.marks);
    EXPECT_NEAR(boxes[2].args[2], c.barEnd, 0.5);
    EXPECT_EQ(Calls("LineDraw").size(), static_cast<size_t>(c.marks));
  }
  DrawRecordClear();
  // With 3 segments the divisions sit at 10 + 100 = 110 and 10 + 200 = 210. Each is a line from 18
  // to 30 inside a box one pixel wider on each side.
  GaugeDispBarMulti(250, 100, 10, 20, 300, 8, ColorToScreen(255, 0, 0));
  std::vector<DrawCall> boxes = Calls("BoxDraw");
  std::vector<DrawCall> lines = Calls("LineDraw");
  EXPECT_EQ(boxes[3].args, (std::vector<double>{109, 17, 112, 31, 1}));
  EXPECT_EQ(lines[0].args, (std::vector<double>{110, 18, 110, 30, 1}));
  EXPECT_EQ(boxes[4].args, (std::vector<double>{209, 17, 212, 31, 1}));

  DrawRecordClear();
  // A negative value and NaN are both logged as val<0, and a maximum of 0 as max<=0. None of them
  // draws anything.
  GaugeDispBarMulti(-5, 100, 10, 20, 300, 8, 0);
  GaugeDispBarMulti(std::numeric_limits<float>::quiet_NaN(), 100, 10, 20, 300, 8, 0);
  GaugeDispBarMulti(5, 0, 10, 20, 300, 8, 0);
  EXPECT_TRUE(DrawRecordCalls().empty());
  EXPECT_EQ(LogLines(),
            (std::vector<std::string>{"GaugeDispBarMulti val<0", "GaugeDispBarMulti val<0",
                                      "GaugeDispBarMulti max<=0"}));
}

TEST_F(Widgets, ArrowInEveryDirection) {
  struct Case {
    int dx, dy;
    std::vector<double> lastLine;  // line i = half
    std::vector<double> outline;
  };
  // Centre (100, 100), size 10: left 95, right 105, top 95, bottom 105.
  const std::vector<Case> cases = {
      {0, -1, {95, 100, 105, 100, 1}, {100, 95, 95, 100, 105, 100, 0}},
      {0, 1, {95, 100, 105, 100, 1}, {100, 105, 95, 100, 105, 100, 0}},
      {1, 0, {100, 95, 100, 105, 1}, {105, 100, 100, 95, 100, 105, 0}},
      {-1, 0, {100, 95, 100, 105, 1}, {95, 100, 100, 95, 100, 105, 0}},
      {1, -1, {100, 95, 105, 100, 1}, {105, 95, 100, 95, 105, 100, 0}},
      {1, 1, {100, 105, 105, 100, 1}, {105, 105, 100, 105, 105, 100, 0}},
      {-1, -1, {100, 95, 95, 100, 1}, {95, 95, 100, 95, 95, 100, 0}},
      {-1, 1, {100, 105, 95, 100, 1}, {95, 105, 100, 105, 95, 100, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
    DrawRecordClear();
    Direction arrow;
    // The centre (100.7, 100.2) is drawn at (100, 100), so the fractional parts are dropped rather
    // than rounded.
    DirectionSet(arrow, 100.7f, 100.2f, c.dx, c.dy, 10);
    DirectionDisp(arrow);
    std::vector<DrawCall> lines = Calls("LineDraw");
    // The body is six lines, and the last one is the base at half the size. The triangle outline
    // runs from the tip to both ends of the base and is drawn white with no blending.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[5].args, c.lastLine);
    EXPECT_EQ(lines[0].color, ColorToScreen(255, 0, 0));
    std::vector<DrawCall> tri = Calls("TriangleDraw");
    ASSERT_EQ(tri.size(), 1u);
    EXPECT_EQ(tri[0].args, c.outline);
    EXPECT_EQ(tri[0].color, 0xFFFFFFFFu);
    EXPECT_EQ(tri[0].blendMode, BLEND_NONE);
  }
  // The body's shimmer: step 255 / 5 held at 50, alpha 50 x i.
  std::vector<int> alphas;
  // Only the last case's lines are left after the loop, because the recorder is cleared at each
  // step.
  for (const DrawCall& c : Calls("LineDraw")) alphas.push_back(c.blendParam);
  EXPECT_EQ(alphas, (std::vector<int>{0, 50, 100, 150, 200, 250}));

  DrawRecordClear();
  // A zero direction draws nothing and logs nothing. A size of 1 draws nothing but logs one line.
  Direction none;
  DirectionSet(none, 100, 100, 0, 0, 10);
  DirectionDisp(none);
  Direction tiny;
  DirectionSet(tiny, 100, 100, 0, 1, 1);
  DirectionDisp(tiny);
  EXPECT_TRUE(DrawRecordCalls().empty());
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"DirectionDisp サイズが小さすぎる"}));
}

TEST_F(Widgets, HoveredArrowPulsesAndPlaysOnce) {
  // SSE_CURSOR is set to -1 so that each play of the cursor sound shows up as a log line.
  SystemSound[SSE_CURSOR] = -1;  // unloaded: SSEPlay leaves a line in the log instead
  Direction arrow;
  DirectionSet(arrow, 100, 100, 1, 0, 10);
  MouseState.x = 300;
  MouseState.y = 300;
  DirectionUpdate(arrow);
  EXPECT_EQ(arrow.hover, 0);
  MouseState.x = 104;  // the box is [95, 105)
  MouseState.y = 96;
  // The second DirectionUpdate over the arrow adds no second line, so the sound plays only when
  // the mouse enters.
  DirectionUpdate(arrow);
  DirectionUpdate(arrow);
  EXPECT_EQ(arrow.hover, 1);
  EXPECT_EQ(LogLines().size(), 1u);  // one cursor sound when the mouse came over it

  std::vector<int> sizes;
  // Each DirectionDisp advances the pulse of a hovered arrow. The sequence restarts at 20 after it
  // reaches 10 twice.
  for (int frame = 0; frame < 26; frame++) {
    DirectionDisp(arrow);
    sizes.push_back(arrow.size);
  }
  // Twice the size on the second frame, then one smaller every other frame.
  EXPECT_EQ(sizes, (std::vector<int>{10, 20, 20, 19, 19, 18, 18, 17, 17, 16, 16, 15, 15,
                                     14, 14, 13, 13, 12, 12, 11, 11, 10, 10, 20, 20, 19}));
  // Once the mouse is outside, one update and one draw bring the size back to 10.
  MouseState.x = 300;
  DirectionUpdate(arrow);
  DirectionDisp(arrow);
  EXPECT_EQ(arrow.size, 10);
}

TEST_F(Widgets, ShimmerRunsAlongTheArrow) {
  Direction arrow;
  DirectionSet(arrow, 100, 100, 0, -1, 10);
  std::vector<int> glow;
  // glowPos is read after each draw. The first step comes after three frames, and each later step
  // after four.
  for (int frame = 0; frame < 28; frame++) {
    DirectionDisp(arrow);
    glow.push_back(arrow.glowPos);
  }
  // One step every fourth frame, back to 0 after half (5).
  EXPECT_EQ(glow, (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3,
                                    3, 4, 4, 4, 4, 5, 5, 5, 5, 0, 0, 0, 0, 1}));
}

// Top-left corners of the whole and cut balloon pieces drawn with one image.
std::vector<std::vector<double>> PiecesOf(int image) {
  // An ImageDraw gives only its x and y. An ImageDrawPart also gives args 4 and 5, which in these
  // cases are the width and height of the cut, such as 5 x 20.
  std::vector<std::vector<double>> out;
  for (const DrawCall& c : DrawRecordCalls()) {
    if (c.handle != image) continue;
    if (c.name == "ImageDraw") out.push_back({c.args[0], c.args[1]});
    if (c.name == "ImageDrawPart") out.push_back({c.args[0], c.args[1], c.args[4], c.args[5]});
  }
  return out;
}

TEST_F(Widgets, BalloonTailTowardAPointAboveItsTop) {
  const int* b = SystemGraph.balloon;
  // The arguments are a 100 x 40 inside at (100, 100), with the point (150, 50) above the top
  // edge. The tail piece b[10] is placed at px - 10 = 140 in the top row of the frame at y 80, and
  // whole edge pieces fill the rest of the top.
  BalloonDisp(100, 100, 100, 40, 150, 50);
  std::vector<DrawCall> inside = Calls("BoxDraw");
  ASSERT_EQ(inside.size(), 1u);
  EXPECT_EQ(inside[0].args, (std::vector<double>{100, 100, 200, 140, 1}));
  EXPECT_EQ(inside[0].color, ColorToScreen(17, 17, 17));
  EXPECT_EQ(PiecesOf(b[10]), (std::vector<std::vector<double>>{{140, 80}}));
  EXPECT_EQ(PiecesOf(b[2]),
            (std::vector<std::vector<double>>{{100, 80}, {120, 80}, {160, 80}, {180, 80}}));
  EXPECT_EQ(PiecesOf(b[7]).size(), 5u);  // the bottom edge has no tail
  EXPECT_EQ(PiecesOf(b[4]), (std::vector<std::vector<double>>{{80, 100}, {80, 120}}));
  EXPECT_EQ(PiecesOf(b[1]), (std::vector<std::vector<double>>{{80, 80}}));

  DrawRecordClear();
  // With the tail at 145 to 165, the edge piece at 140 is cut to 5 wide, and the next piece starts
  // at 165, cut to 15.
  BalloonDisp(100, 100, 100, 40, 155, 50);  // the tail cuts the edge around it
  EXPECT_EQ(PiecesOf(b[10]), (std::vector<std::vector<double>>{{145, 80}}));
  EXPECT_EQ(PiecesOf(b[2]),
            (std::vector<std::vector<double>>{
                {100, 80}, {120, 80}, {140, 80, 5, 20}, {165, 80, 15, 20}, {180, 80}}));
}

TEST_F(Widgets, BalloonCornerTailsAndCutEdges) {
  const int* b = SystemGraph.balloon;
  struct Case {
    int px, py;
    std::vector<int> corners;  // top-left, top-right, bottom-left, bottom-right
  };
  // The balloon runs from 100 to 150 across and from 100 to 130 down. A point past a corner swaps
  // that corner's piece for a tail piece: 9, 11, 14 or 16.
  const std::vector<Case> cases = {
      {50, 50, {9, 3, 6, 8}},
      {300, 50, {1, 11, 6, 8}},
      {50, 300, {1, 3, 14, 8}},
      {300, 300, {1, 3, 6, 16}},
      {125, 115, {1, 3, 6, 8}},   // inside, away from the corners: no
                                  // tail at all
      {145, 125, {1, 3, 6, 16}},  // within 10 of a corner counts as beyond it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.px << ", " << c.py);
    DrawRecordClear();
    BalloonDisp(100, 100, 50, 30, c.px, c.py);
    const std::vector<std::vector<double>> at = {{80, 80}, {150, 80}, {80, 130}, {150, 130}};
    for (int k = 0; k < 4; k++)
      EXPECT_EQ(PiecesOf(b[c.corners[k]]), (std::vector<std::vector<double>>{at[k]}));
  }
  // 50 wide: two whole pieces and one cut to 10 on each horizontal edge.
  EXPECT_EQ(PiecesOf(b[2]),
            (std::vector<std::vector<double>>{{100, 80}, {120, 80}, {140, 80, 10, 20}}));
  // The right edge at x 150 is 30 tall, so it has one whole piece and one cut to 10.
  EXPECT_EQ(PiecesOf(b[5]), (std::vector<std::vector<double>>{{150, 100}, {150, 120, 20, 10}}));

  DrawRecordClear();
  // The draw count stays under 200 even though the width covers billions of pixels.
  BalloonDisp(-2000000000, 100, 2100000000, 40, 0, 0);  // huge: only what can show is drawn
  EXPECT_LT(DrawRecordCalls().size(), 200u);
}

}  // namespace

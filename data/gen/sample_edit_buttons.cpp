// The authoring tools' button pictures under edit\: "editbtn_" + a name +
// ".bmp" for every name the editors set up. Bars are plain plates the
// editors write their labels on (80, 160, 240 and 320 wide); the rest are
// small plates with a pictogram or a short word, sized to the grids the
// editors lay them out on (20 x 20 arrows and digits, 40 x 20 commands,
// 40 x 40 mode and face-effect buttons). Drawn opaque: the editors draw
// them without transparency.

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "data/gen/battle_canvas.h"
#include "data/gen/gamedata_gen.h"

namespace {

using bgen::Argb;
using bgen::Canvas;
using Points = std::vector<std::pair<double, double>>;

// Light ink for arrows, pictograms and words on the dark plates.
const uint32_t kInk = Argb(255, 230, 236, 248);
// Warm accent that sets off a detail, such as the sign of a size step, a digit or a flag.
const uint32_t kAccent = Argb(255, 255, 208, 80);

// A dark plate with a light upper-left and a dark lower-right edge.
Canvas Plate(int w, int h, uint32_t top = Argb(255, 52, 64, 96), uint32_t bottom = Argb(255, 20, 26, 44)) {
  Canvas c(w, h);
  // Each row gets one colour, blended by y / (h - 1), which runs from 0 on the top row to 1 on the
  // bottom row (h = 20 gives 19/19 on row 19); the h > 1 test keeps a one-row plate from dividing
  // by zero.
  for (int y = 0; y < h; y++) c.Box(0, y, w, 1, bgen::Blend(top, bottom, h > 1 ? y / (h - 1.0) : 0));
  // The edges are painted after the gradient so they cover it; the dark bottom and right edges
  // come last and so take the bottom-left, top-right and bottom-right corner pixels.
  c.Box(0, 0, w, 1, Argb(255, 150, 164, 200));
  c.Box(0, 0, 1, h, Argb(255, 150, 164, 200));
  c.Box(0, h - 1, w, 1, Argb(255, 8, 10, 18));
  c.Box(w - 1, 0, 1, h, Argb(255, 8, 10, 18));
  return c;
}

// An arrow head pointing along (dx, dy) with its tip at (x, y).
void Head(Canvas& c, double x, double y, double dx, double dy, double size, uint32_t col) {
  // The direction is scaled to unit length, so `size` is in pixels however long (dx, dy) is; the
  // two base corners lie `size` back from the tip and 0.7 * size to either side along the
  // perpendicular (-dy, dx), making the head 1.4 * size wide.
  const double len = std::hypot(dx, dy);
  dx /= len;
  dy /= len;
  c.Polygon({{x, y}, {x - dx * size - dy * size * 0.7, y - dy * size + dx * size * 0.7},
             {x - dx * size + dy * size * 0.7, y - dy * size - dx * size * 0.7}},
            col);
}

void Arrow(Canvas& c, double x0, double y0, double x1, double y1, uint32_t col = kInk) {
  // k shortens the shaft by 3 pixels so it ends under the head rather than past the tip: from (10,
  // 16) to (10, 4), len is 12 and k is 0.75, so the shaft stops at y = 7 and the head's base sits
  // at y = 8.
  const double len = std::hypot(x1 - x0, y1 - y0), k = (len - 3) / len;
  c.Line(x0, y0, x0 + (x1 - x0) * k, y0 + (y1 - y0) * k, 2, col);
  Head(c, x1, y1, x1 - x0, y1 - y0, 4, col);
}

// A turning arrow around (cx, cy), clockwise when `clockwise`.
void TurnArrow(Canvas& c, double cx, double cy, double r, bool clockwise) {
  const double pi = 3.14159265358979;
  // The arc covers 1.25 pi, about 225 degrees; with y growing downwards a rising angle turns
  // clockwise, so swapping the ends reverses the turn and moves the head to the other end.
  double a0 = -pi * 0.9, a1 = pi * 0.35;
  if (!clockwise) std::swap(a0, a1);
  const int steps = 12;
  double px = cx + r * std::cos(a0), py = cy + r * std::sin(a0);
  for (int i = 1; i <= steps; i++) {
    const double a = a0 + (a1 - a0) * i / steps;
    const double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
    // The first eleven chords are drawn as lines; the twelfth is replaced by the head, aimed along
    // that last chord so it follows the curve.
    if (i < steps) c.Line(px, py, x, y, 2, kInk);
    else Head(c, x, y, x - px, y - py, 4, kInk);
    px = x;
    py = y;
  }
}

// The capital letters the 3 x 5 face lacks, as strokes in a box.
void StrokeZ(Canvas& c, double x, double y, double w, double h, uint32_t col) {
  c.Line(x, y, x + w, y, 2, col);
  c.Line(x + w, y, x, y + h, 2, col);
  c.Line(x, y + h, x + w, y + h, 2, col);
}

Canvas Word(int w, int h, const std::string& text) {
  Canvas c = Plate(w, h);
  c.Text(text, w / 2.0, h / 2.0, 2, kInk);
  return c;
}

// "X", "Y" or "Z" with a minus or a plus: one axis of the map's size.
Canvas AxisStep(char axis, bool grow) {
  Canvas c = Plate(40, 20);
  // A Z is drawn as strokes in an 8 x 10 box at the same left-hand place where X and Y are written
  // as text.
  if (axis == 'Z') StrokeZ(c, 7, 5, 8, 10, kInk);
  else c.Text(std::string(1, axis), 11, 10, 2, kInk);
  // The accent minus runs from x = 23 to 33; a plus adds a vertical stroke through its midpoint, x
  // = 28.
  c.Line(23, 10, 33, 10, 2, kAccent);
  if (grow) c.Line(28, 5, 28, 15, 2, kAccent);
  return c;
}

// The canvas is taken and returned by value, so callers assign the result back; the three rhombi
// share the corner (cx, cy), the top face reaching s above it and the side faces s below (s = 12
// at (20, 20) fills y 8 to 32).
Canvas Cube(Canvas c, double cx, double cy, double s, uint32_t top, uint32_t left, uint32_t right) {
  c.Polygon({{cx, cy - s}, {cx + s, cy - s / 2}, {cx, cy}, {cx - s, cy - s / 2}}, top);
  c.Polygon({{cx - s, cy - s / 2}, {cx, cy}, {cx, cy + s}, {cx - s, cy + s / 2}}, left);
  c.Polygon({{cx + s, cy - s / 2}, {cx, cy}, {cx, cy + s}, {cx + s, cy + s / 2}}, right);
  return c;
}

Canvas ModeButton(const std::string& name) {
  // Mode buttons sit on a green plate; a name that matches no branch keeps the bare plate.
  Canvas c = Plate(40, 40, Argb(255, 40, 80, 72), Argb(255, 14, 32, 28));
  if (name == "mode_mapsize") {
    c.Frame(12, 12, 16, 16, kInk);
    Arrow(c, 20, 20, 6, 6);
    Arrow(c, 20, 20, 34, 34);
  } else if (name == "mode_block") {
    c = Cube(c, 20, 20, 12, Argb(255, 150, 200, 120), Argb(255, 90, 130, 70), Argb(255, 60, 90, 50));
  } else if (name == "mode_stnum") {
    // A smaller cube raised to y = 16 leaves room for the "NO" under it at y = 33.
    c = Cube(c, 20, 16, 9, Argb(255, 150, 200, 120), Argb(255, 90, 130, 70), Argb(255, 60, 90, 50));
    c.Text("NO", 20, 33, 1, kAccent);
  } else if (name == "mode_keepout") {
    c.Disc(20, 20, 13, Argb(255, 230, 70, 60), 1, 10);
    c.Line(11, 29, 29, 11, 3, Argb(255, 230, 70, 60));
  } else if (name == "mode_unit") {
    c.Box(8, 20, 24, 9, kInk);
    c.Box(14, 14, 12, 7, kInk);
    c.Line(25, 17, 35, 13, 2, kInk);
    c.Line(10, 31, 14, 34, 2, kInk);
    c.Line(30, 31, 26, 34, 2, kInk);
  } else if (name == "mode_fort") {
    c.Polygon({{10, 34}, {10, 16}, {14, 16}, {14, 19}, {18, 19}, {18, 16}, {22, 16}, {22, 19}, {26, 19},
               {26, 16}, {30, 16}, {30, 34}},
              kInk);
    c.Line(20, 16, 20, 5, 1.5, kInk);
    c.Polygon({{20, 5}, {28, 8}, {20, 11}}, kAccent);
  } else if (name == "mode_object") {
    c.Polygon({{8, 20}, {20, 9}, {32, 20}}, kInk);
    c.Box(11, 20, 18, 14, kInk);
    // The door is painted in the plate's top colour so it reads as an opening in the house.
    c.Box(17, 26, 6, 8, Argb(255, 40, 80, 72));
  } else if (name == "mode_player") {
    Points star;
    for (int i = 0; i < 10; i++) {
      // Ten points 36 degrees apart alternate between radius 14 and 6, starting at -90 degrees so
      // the first outer point is at the top of a star centred on (20, 21).
      const double a = -3.14159265358979 / 2 + i * 3.14159265358979 / 5, r = i % 2 ? 6 : 14;
      star.push_back({20 + r * std::cos(a), 21 + r * std::sin(a)});
    }
    c.Polygon(star, kAccent);
  }
  return c;
}

Canvas FaceEffect(const std::string& name) {
  // Face effects get a purple plate; Command uses the same two colours for its face-placement
  // buttons.
  Canvas c = Plate(40, 40, Argb(255, 84, 56, 96), Argb(255, 30, 18, 40));
  const uint32_t red = Argb(255, 240, 70, 60), blue = Argb(255, 110, 180, 255);
  if (name == "ef_exclamation") {
    c.Text("!", 20, 20, 5, kAccent);
  } else if (name == "ef_question") {
    for (int i = 0; i < 8; i++) {
      // Eight chords of 0.6 radians on radius 8 around (20, 14) run from -3.5 to 1.3 radians; the
      // last one ends near (22, 22), just beside where the stem starts.
      const double a0 = -3.5 + i * 0.6, a1 = a0 + 0.6;
      c.Line(20 + 8 * std::cos(a0), 14 + 8 * std::sin(a0), 20 + 8 * std::cos(a1), 14 + 8 * std::sin(a1), 3, kAccent);
    }
    c.Line(20, 22, 20, 27, 3, kAccent);
    c.Disc(20, 33, 2, kAccent);
  } else if (name == "ef_anger") {
    for (int q = 0; q < 4; q++) {
      // q picks the quadrant: 0 gives (-, -), 1 (+, -), 2 (-, +), 3 (+, +); each draws an L with
      // its corner 3 pixels from the centre and its arms reaching 12 out.
      const double sx = q % 2 ? 1 : -1, sy = q / 2 ? 1 : -1;
      c.Line(20 + sx * 3, 20 + sy * 12, 20 + sx * 3, 20 + sy * 3, 3, red);
      c.Line(20 + sx * 3, 20 + sy * 3, 20 + sx * 12, 20 + sy * 3, 3, red);
    }
  } else if (name == "ef_sweat") {
    c.Polygon({{20, 6}, {28, 24}, {12, 24}}, blue);
    c.Disc(20, 25, 8, blue);
  } else if (name == "ef_irritate") {
    Points zig = {{6, 30}, {12, 10}, {17, 30}, {23, 10}, {28, 30}, {34, 10}};
    for (size_t i = 1; i < zig.size(); i++) c.Line(zig[i - 1].first, zig[i - 1].second, zig[i].first, zig[i].second, 2, red);
  } else if (name == "ef_tremble") {
    for (int k = 0; k < 3; k++) {
      const double x = 10 + k * 10;
      // Three columns at x = 10, 20 and 30, each made of six diagonals 5 pixels apart that
      // alternate in slant, giving a zigzag from y = 6 to y = 36.
      for (int i = 0; i < 6; i++) c.Line(x + (i % 2 ? 3 : -3), 6 + i * 5, x + (i % 2 ? -3 : 3), 11 + i * 5, 2, blue);
    }
  } else if (name == "ef_falldown") {
    c.Line(8, 32, 32, 32, 2, kInk);
    c.Disc(16, 24, 5, kInk);
    c.Line(20, 27, 33, 22, 3, kInk);
    c.Text("!", 30, 9, 2, kAccent);
  }
  return c;
}

// The 40 x 20 command and face-placement buttons.
Canvas Command(const std::string& name) {
  static const std::pair<const char*, const char*> kWords[] = {
      {"save", "SAVE"}, {"load", "LOAD"}, {"end", "END"}, {"insert", "INS"}, {"del", "DEL"},
      {"reset", "CLR"}, {"quit", "EXIT"}, {"btnvoid", "HIDE"},
  };
  // Labelled commands return their word plate at once with the default colours; any other name
  // falls through to the purple plate, and a name that is in neither list comes back as that bare
  // plate.
  for (const auto& [n, word] : kWords)
    if (name == n) return Word(40, 20, word);
  Canvas c = Plate(40, 20, Argb(255, 84, 56, 96), Argb(255, 30, 18, 40));
  if (name == "fc_move") {
    Arrow(c, 20, 10, 20, 2);
    Arrow(c, 20, 10, 20, 18);
    Arrow(c, 20, 10, 10, 10);
    Arrow(c, 20, 10, 30, 10);
  } else if (name == "fc_side") {
    Arrow(c, 20, 10, 8, 10);
    Arrow(c, 20, 10, 32, 10);
  } else if (name == "fc_yset") {
    Arrow(c, 20, 3, 20, 14);
    c.Line(10, 16, 30, 16, 2, kAccent);
  } else if (name == "fc_left") {
    c.Line(5, 3, 5, 17, 2, kAccent);
    Arrow(c, 32, 10, 8, 10);
  } else if (name == "fc_right") {
    c.Line(35, 3, 35, 17, 2, kAccent);
    Arrow(c, 8, 10, 32, 10);
  } else if (name == "turn") {
    c.Polygon({{18, 4}, {18, 16}, {8, 10}}, kInk);
    c.Polygon({{22, 4}, {22, 16}, {32, 10}}, kAccent);
  }
  return c;
}

// The tests are separate ifs, not a chain: only "big" meets two of them, a minus and then a
// vertical stroke, which together make a plus.
Canvas Small(const std::string& name) {
  Canvas c = Plate(20, 20);
  if (name == "up") Arrow(c, 10, 16, 10, 4);
  if (name == "down") Arrow(c, 10, 4, 10, 16);
  if (name == "left") Arrow(c, 16, 10, 4, 10);
  if (name == "right") Arrow(c, 4, 10, 16, 10);
  if (name == "leftturn") TurnArrow(c, 10, 11, 6, false);
  if (name == "rightturn") TurnArrow(c, 10, 11, 6, true);
  if (name == "big" || name == "small") c.Line(5, 10, 15, 10, 2, kInk);
  if (name == "big") c.Line(10, 5, 10, 15, 2, kInk);
  // Only a one-character name from '0' to '9' counts as a digit; longer names such as "10" draw
  // nothing.
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') c.Text(name, 10, 10, 2, kAccent);
  return c;
}

void SampleEditButtons(GenContext& ctx) {
  auto save = [&](const std::string& name, const Canvas& c) {
    // Each picture goes under edit/ with the "editbtn_" prefix and is written at 24 bits.
    bgen::GenWritePicture(ctx, "edit/editbtn_" + name + ".bmp", c, 24);
  };
  save("shortbar", Plate(80, 20));
  save("normalbar", Plate(160, 20));
  save("longbar", Plate(240, 20));
  save("longlongbar", Plate(320, 20));
  for (const char* n : {"up", "down", "left", "right", "leftturn", "rightturn", "big", "small"}) save(n, Small(n));
  for (int d = 0; d <= 9; d++) save(std::to_string(d), Small(std::to_string(d)));
  for (const char* n : {"save", "load", "end", "insert", "del", "reset", "quit", "btnvoid", "fc_move", "fc_side",
                        "fc_yset", "fc_left", "fc_right", "turn"})
    save(n, Command(n));
  // The help texts say what the size buttons change: "ymax" is the map's
  // depth (Z) and "zmax" its height (Y).
  save("xmaxdec", AxisStep('X', false));
  save("xmaxinc", AxisStep('X', true));
  save("ymaxdec", AxisStep('Z', false));
  save("ymaxinc", AxisStep('Z', true));
  save("zmaxdec", AxisStep('Y', false));
  save("zmaxinc", AxisStep('Y', true));
  for (const char* n : {"mode_mapsize", "mode_block", "mode_stnum", "mode_keepout", "mode_unit", "mode_fort",
                        "mode_object", "mode_player"})
    save(n, ModeButton(n));
  for (const char* n : {"ef_exclamation", "ef_question", "ef_anger", "ef_sweat", "ef_irritate", "ef_tremble",
                        "ef_falldown"})
    save(n, FaceEffect(n));
}

// Built at namespace scope, so GenRegister receives the label and the function when the program
// starts.
GenRegister gRegister("sample edit buttons", SampleEditButtons);

}  // namespace

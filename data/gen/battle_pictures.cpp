// The battle's pictures: block textures (battle/block/NNNN.bmp, 64 x 64
// tiles that repeat without seams; side faces upright, their top edge at
// the block's top), the 13 effect pictures (battle/effect/graph, white or
// light so the effects' colours tint them, soft alpha edges), the 45
// interface pictures (battle/battledisp, at the sizes the battle draws them)
// and the tutorial's two buttons.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "data/gen/battle_canvas.h"
#include "data/gen/gamedata_gen.h"

namespace bgen {
namespace {

// Double value of pi for the pictures' angles and waves.
constexpr double kPi = 3.14159265358979;
// Opaque white and opaque black, with alpha in the top byte as Argb packs it.
constexpr uint32_t kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u;

// Formats n into the pattern, truncated to 95 characters. For example, "battle/block/%04d.bmp"
// with 7 gives battle/block/0007.bmp.
std::string Numbered(const char* pattern, int n) {
  char s[96];
  std::snprintf(s, sizeof s, pattern, n);
  return s;
}

// --- block textures ---------------------------------------------------------------------

// A surface of colour c0..c1 by noise, with a finer grain on top.
Canvas Surface(uint32_t c0, uint32_t c1, uint32_t seed, int cells = 4, double grain = 0.25) {
  // Each pixel mixes a coarse noise of `cells` cells with a 16-cell noise, weighted 1 - grain and
  // grain. With grain 0.25 the coarse layer gives three quarters of the value that picks between
  // c0 and c1.
  Canvas c(64, 64);
  for (int y = 0; y < 64; y++)
    for (int x = 0; x < 64; x++) {
      double n = TileNoise(x, y, 64, cells, seed) * (1 - grain) + TileNoise(x, y, 64, 16, seed + 1) * grain;
      c.Set(x, y, Blend(c0, c1, n));
    }
  return c;
}

// Horizontal layers for side faces.
void Layers(Canvas& c, uint32_t line, int every, uint32_t seed) {
  // Rows start at `every` and repeat by it, so row 0 stays unlined; every = 16 lines rows 16, 32
  // and 48. A pixel is lined only where noise exceeds 0.3, which breaks the lines up.
  for (int y = every; y < 64; y += every)
    for (int x = 0; x < 64; x++)
      if (TileNoise(x, y, 64, 8, seed) > 0.3) c.Set(x, y, Blend(c.At(x, y), line, 0.6));
}

// A fringe of `colour` hanging from the top edge, ragged by noise.
void Fringe(Canvas& c, uint32_t colour, int depth, uint32_t seed) {
  for (int x = 0; x < 64; x++) {
    // Each column hangs to depth/2 plus noise times depth. The mix toward the lower colour grows
    // from 0 at the top to 0.3 at the fringe's end. A column with d = 0 draws nothing, so there is
    // no division by zero.
    int d = depth / 2 + static_cast<int>(TileNoise(x, 0, 64, 16, seed) * depth);
    for (int y = 0; y < d; y++) c.Set(x, y, Blend(colour, c.At(x, y), y / static_cast<double>(d) * 0.3));
  }
}

// Numbers 0 to 15 have their own case; 16 and anything above use the default.
Canvas BlockPicture(int n) {
  switch (n) {
    case 0: {  // grass
      Canvas c = Surface(Argb(255, 62, 118, 44), Argb(255, 104, 160, 60), 10);
      for (int k = 0; k < 90; k++) {
        // Noise sampled over k places 90 specks. Each is a dark pixel with a light one below it,
        // wrapping at row 64 to keep the tile's edges matching.
        int x = static_cast<int>(TileNoise(k, 3, 90, 90, 11) * 64), y = static_cast<int>(TileNoise(k, 7, 90, 90, 12) * 64);
        c.Set(x, y, Argb(255, 40, 90, 30));
        c.Set(x, (y + 1) % 64, Argb(255, 130, 186, 80));
      }
      return c;
    }
    case 1: {  // earth under grass
      Canvas c = Surface(Argb(255, 110, 78, 48), Argb(255, 146, 108, 70), 20);
      Layers(c, Argb(255, 90, 62, 40), 16, 21);
      Fringe(c, Argb(255, 80, 140, 52), 10, 22);
      return c;
    }
    case 2: {  // asphalt with a dashed line
      Canvas c = Surface(Argb(255, 78, 80, 84), Argb(255, 110, 112, 116), 30, 8, 0.5);
      // Two dashes, at y 4 and 36, each 4 wide and 20 tall.
      for (int y = 4; y < 64; y += 32) c.Box(30, y, 4, 20, Argb(230, 230, 200, 90));
      return c;
    }
    case 3: {  // kerb stones
      Canvas c = Surface(Argb(255, 140, 140, 136), Argb(255, 170, 170, 166), 40);
      for (int y = 0; y < 64; y += 16) c.Box(0, y, 64, 1, Argb(255, 100, 100, 98));
      for (int y = 0; y < 64; y += 16)
        for (int x = (y / 16) % 2 * 16; x < 64; x += 32) c.Box(x, y, 1, 16, Argb(255, 100, 100, 98));
      return c;
    }
    case 4: {  // water with glints
      Canvas c = Surface(Argb(255, 40, 90, 170), Argb(255, 70, 130, 210), 50, 4, 0.1);
      for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++)
          if (std::sin((x + 2 * y) * kPi / 8 + TileNoise(x, y, 64, 4, 51) * 6) > 0.93)
            c.Set(x, y, Blend(c.At(x, y), kWhite, 0.5));
      return c;
    }
    case 5: return Surface(Argb(255, 30, 70, 120), Argb(255, 50, 96, 150), 60);  // deep water
    case 6: {  // sand with ripples
      Canvas c = Surface(Argb(255, 200, 176, 120), Argb(255, 226, 206, 150), 70, 4, 0.3);
      for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++)
          if (std::sin((y + 4 * TileNoise(x, y, 64, 2, 71)) * kPi / 4) > 0.85) c.Set(x, y, Blend(c.At(x, y), Argb(255, 170, 146, 96), 0.5));
      return c;
    }
    case 7: {  // sand layers
      Canvas c = Surface(Argb(255, 180, 150, 100), Argb(255, 206, 180, 128), 80);
      Layers(c, Argb(255, 150, 122, 80), 10, 81);
      return c;
    }
    case 8: return Surface(Argb(255, 222, 230, 240), Argb(255, 250, 252, 255), 90, 4, 0.15);  // snow
    case 9: {  // packed snow over ice
      Canvas c = Surface(Argb(255, 170, 190, 214), Argb(255, 210, 224, 240), 100);
      Layers(c, Argb(255, 150, 170, 200), 12, 101);
      Fringe(c, Argb(255, 248, 250, 255), 12, 102);
      return c;
    }
    case 10: {  // rock with cracks
      Canvas c = Surface(Argb(255, 96, 92, 86), Argb(255, 140, 134, 124), 110, 3, 0.4);
      for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++)
          if (std::fabs(TileNoise(x, y, 64, 4, 111) - 0.5) < 0.02) c.Set(x, y, Argb(255, 60, 56, 52));
      return c;
    }
    case 11: {  // rough dirt with pebbles
      Canvas c = Surface(Argb(255, 120, 96, 64), Argb(255, 156, 126, 88), 120, 6, 0.4);
      for (int k = 0; k < 40; k++) {
        // Noise values for each k give the places of the 40 pebbles: scaled by 60 and shifted by
        // 2.
        double x = TileNoise(k, 1, 40, 40, 121) * 60 + 2, y = TileNoise(k, 2, 40, 40, 122) * 60 + 2;
        c.Disc(x, y, 1.6, Argb(255, 150, 146, 136));
      }
      return c;
    }
    case 12: {  // paving stones
      Canvas c = Surface(Argb(255, 150, 146, 138), Argb(255, 180, 176, 166), 130, 8, 0.3);
      for (int k = 0; k < 64; k += 16) {
        c.Box(0, k, 64, 1, Argb(255, 96, 94, 90));
        c.Box(k, 0, 1, 64, Argb(255, 96, 94, 90));
      }
      return c;
    }
    case 13: {  // paving's side: a stone course over earth
      Canvas c = Surface(Argb(255, 110, 80, 52), Argb(255, 140, 106, 72), 140);
      // A 12-row stone band at the top, since side faces have their top edge at the block's top.
      // It is followed by a one-pixel joint at row 12.
      c.Box(0, 0, 64, 12, Argb(255, 160, 156, 148));
      c.Box(0, 12, 64, 1, Argb(255, 96, 94, 90));
      return c;
    }
    case 14: {  // ice with a sheen
      Canvas c = Surface(Argb(255, 170, 210, 236), Argb(255, 214, 238, 250), 150, 3, 0.1);
      // A diagonal line of lightened pixels at (k, 3k mod 64).
      for (int k = 0; k < 64; k++) c.Set(k, (k * 3) % 64, Blend(c.At(k, (k * 3) % 64), kWhite, 0.6));
      return c;
    }
    case 15: {  // concrete slabs
      Canvas c = Surface(Argb(255, 160, 160, 156), Argb(255, 184, 184, 180), 160, 8, 0.5);
      c.Box(0, 0, 64, 1, Argb(255, 120, 120, 116));
      c.Box(0, 0, 1, 64, Argb(255, 120, 120, 116));
      return c;
    }
    default: {  // concrete wall with a hazard stripe at its top
      Canvas c = Surface(Argb(255, 140, 140, 136), Argb(255, 166, 166, 160), 170, 8, 0.5);
      for (int x = 0; x < 64; x++)
        for (int y = 0; y < 8; y++) c.Set(x, y, (x + y) / 8 % 2 ? Argb(255, 230, 180, 40) : Argb(255, 40, 40, 40));
      return c;
    }
  }
}

// --- effect pictures --------------------------------------------------------------------

Canvas Cloud(uint32_t colour, uint32_t seed, double flatten) {
  // The distance is measured from the centre in units of 31 pixels, with y scaled by flatten, so
  // 1.3 squashes the cloud vertically. Noise ruffles the edge. Alpha k is 1 up to d = 0.4 and
  // falls to 0 at d = 1.
  Canvas c(64, 64);
  for (int y = 0; y < 64; y++)
    for (int x = 0; x < 64; x++) {
      double dx = (x + 0.5 - 32) / 31, dy = (y + 0.5 - 32) / 31 * flatten;
      double d = std::sqrt(dx * dx + dy * dy) + (TileNoise(x, y, 64, 4, seed) - 0.5) * 0.45;
      double k = std::clamp((1 - d) / 0.6, 0.0, 1.0);
      double shade = 0.7 + 0.3 * TileNoise(x, y, 64, 8, seed + 1);
      c.Set(x, y, Fade(Blend(kBlack | (colour & 0xFFFFFF), colour, shade), k));
    }
  return c;
}

Canvas EffectPicture(int n) {
  Canvas c(64, 64);
  switch (n) {
    case 0: c.Disc(32, 32, 31, kWhite, 20); break;  // soft disc: shadows and the plain sprite
    case 1: return Cloud(kWhite, 200, 1.0);          // puff of smoke or fire
    case 2: return Cloud(Argb(255, 230, 230, 230), 210, 1.0);
    case 3:  // flare
      c.Disc(32, 32, 30, Argb(160, 255, 255, 255), 26);
      c.Line(4, 32, 60, 32, 3, Argb(200, 255, 255, 255));
      c.Line(32, 4, 32, 60, 3, Argb(200, 255, 255, 255));
      c.Disc(32, 32, 10, kWhite, 6);
      break;
    case 4: return Cloud(Argb(255, 214, 196, 160), 220, 1.3);  // dust
    case 5:                                                     // explosion flash
      c.Disc(32, 32, 31, Argb(200, 255, 200, 120), 28);
      c.Disc(32, 32, 16, Argb(255, 255, 250, 220), 12);
      break;
    case 6:  // repair sparkle
      c.Disc(32, 32, 12, Argb(200, 255, 255, 255), 10);
      c.Polygon({{32, 2}, {36, 28}, {62, 32}, {36, 36}, {32, 62}, {28, 36}, {2, 32}, {28, 28}}, Argb(230, 255, 255, 255));
      break;
    case 7: c.Disc(32, 32, 31, kWhite, 5, 24); break;  // ring
    case 8: return Surface(Argb(255, 130, 130, 134), Argb(255, 190, 190, 196), 230, 4, 0.5);  // metal
    case 9:  // marker chevrons
      for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) c.Set(x, y, ((y + std::abs(x - 32)) / 8) % 2 ? Argb(255, 255, 255, 255) : Argb(255, 130, 130, 130));
      break;
    case 10:  // brass
      // Row colours follow sin(y·pi/64): the dark end at the top, the light end at the middle,
      // back down toward the bottom.
      for (int y = 0; y < 64; y++) c.Box(0, y, 64, 1, Blend(Argb(255, 150, 110, 30), Argb(255, 250, 220, 120), std::sin(y * kPi / 64)));
      break;
    case 11:  // grenade
      c.Box(0, 0, 64, 64, Argb(255, 70, 86, 48));
      c.Box(0, 28, 64, 8, Argb(255, 200, 170, 60));
      break;
    default:  // streak: a vertical beam
      for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++) {
          // The alpha is a Gaussian across x (6-pixel scale) times a sine along y that is near 0
          // at both ends.
          double across = std::exp(-std::pow((x + 0.5 - 32) / 6, 2)), along = std::sin((y + 0.5) * kPi / 64);
          c.Set(x, y, Fade(kWhite, across * along));
        }
      break;
  }
  return c;
}

// --- interface pictures -------------------------------------------------------------------

// A cursor picture: a shape in `c` with a dark edge, on a clear 32 x 32.
Canvas Cursor(int n) {
  // Covers numbers 9 to 19; anything outside the named cases draws the "not allowed" sign.
  Canvas c(32, 32);
  const uint32_t edge = Argb(255, 20, 20, 30);
  switch (n) {
    case 9:  // the ground: a green crosshair
    case 12: {  // attack: a red one
      uint32_t col = n == 9 ? Argb(255, 120, 255, 140) : Argb(255, 255, 70, 60);
      // Each cursor shape is drawn twice, first larger in the edge colour and then smaller in its
      // own colour, leaving a dark rim.
      c.Disc(16, 16, 12, edge, 0, 8);
      c.Disc(16, 16, 11, col, 0, 9);
      for (int k = 0; k < 4; k++) {
        double a = k * kPi / 2;
        // Four spokes run from radius 5 to 15 at quarter turns.
        c.Line(16 + 5 * std::cos(a), 16 + 5 * std::sin(a), 16 + 15 * std::cos(a), 16 + 15 * std::sin(a), 4, edge);
        c.Line(16 + 5 * std::cos(a), 16 + 5 * std::sin(a), 16 + 15 * std::cos(a), 16 + 15 * std::sin(a), 2, col);
      }
      break;
    }
    case 10:  // dragging the camera: four arrows
      for (int k = 0; k < 4; k++) {
        double a = k * kPi / 2, ca = std::cos(a), sa = std::sin(a);
        // Turns a point (u, v) by the k-th quarter turn about (16, 16), so one arrow outline gives
        // all four.
        auto pt = [&](double u, double v) { return std::make_pair(16 + u * ca - v * sa, 16 + u * sa + v * ca); };
        c.Polygon({pt(15, 0), pt(9, -5), pt(9, 5)}, edge);
        c.Polygon({pt(14, 0), pt(10, -3.5), pt(10, 3.5)}, kWhite);
        c.Line(16, 16, pt(10, 0).first, pt(10, 0).second, 3, kWhite);
      }
      break;
    case 11:  // move: an arrow
      c.Polygon({{4, 12}, {18, 12}, {18, 5}, {29, 16}, {18, 27}, {18, 20}, {4, 20}}, edge);
      c.Polygon({{6, 14}, {20, 14}, {20, 9}, {27, 16}, {20, 23}, {20, 18}, {6, 18}}, Argb(255, 120, 230, 255));
      break;
    case 13:  // repair: a wrench
      c.Line(8, 24, 22, 10, 7, edge);
      c.Line(8, 24, 22, 10, 5, Argb(255, 255, 210, 80));
      c.Disc(23, 9, 6, edge);
      c.Disc(23, 9, 5, Argb(255, 255, 210, 80));
      // A small black disc at the head's corner.
      c.Disc(26, 6, 3, 0xFF000000u);
      break;
    case 14:  // organize: two figures
      for (int k = 0; k < 2; k++) {
        double x = 10 + 12 * k;
        c.Disc(x, 9, 5, edge);
        c.Disc(x, 9, 4, Argb(255, 120, 170, 255));
        c.Polygon({{x - 7, 29}, {x - 5, 16}, {x + 5, 16}, {x + 7, 29}}, edge);
        c.Polygon({{x - 6, 28}, {x - 4, 17}, {x + 4, 17}, {x + 6, 28}}, Argb(255, 120, 170, 255));
      }
      break;
    case 15:  // build: a hammer
      c.Line(9, 27, 20, 12, 5, edge);
      c.Line(9, 27, 20, 12, 3, Argb(255, 200, 150, 90));
      c.Polygon({{13, 9}, {23, 3}, {29, 12}, {19, 18}}, edge);
      c.Polygon({{15, 9}, {23, 5}, {27, 12}, {19, 16}}, Argb(255, 200, 200, 210));
      break;
    case 16: {  // object work: a gear
      std::vector<std::pair<double, double>> gear;
      for (int k = 0; k < 16; k++) {
        // Sixteen points alternating radius 14 and 10, giving eight teeth.
        double a = k * kPi / 8, r = k % 2 ? 10 : 14;
        gear.push_back({16 + r * std::cos(a), 16 + r * std::sin(a)});
      }
      c.Polygon(gear, Argb(255, 220, 220, 120));
      c.Disc(16, 16, 5, edge);
      break;
    }
    case 17: {  // special weapon target: a burst
      std::vector<std::pair<double, double>> burst;
      for (int k = 0; k < 16; k++) {
        // Sixteen points alternating radius 15 and 6, giving eight spikes.
        double a = k * kPi / 8, r = k % 2 ? 6 : 15;
        burst.push_back({16 + r * std::cos(a), 16 + r * std::sin(a)});
      }
      c.Polygon(burst, Argb(255, 255, 90, 220));
      c.Disc(16, 16, 4, kWhite);
      break;
    }
    case 18:  // direct control: a gun sight
      c.Disc(16, 16, 14, edge, 0, 10);
      c.Disc(16, 16, 13, Argb(255, 255, 160, 40), 0, 11);
      c.Disc(16, 16, 3, Argb(255, 255, 160, 40));
      c.Box(15, 1, 2, 7, Argb(255, 255, 160, 40));
      c.Box(15, 24, 2, 7, Argb(255, 255, 160, 40));
      break;
    default:  // 19: not allowed
      c.Disc(16, 16, 14, edge, 0, 9);
      c.Disc(16, 16, 13, Argb(255, 255, 60, 60), 0, 10);
      c.Line(8, 24, 24, 8, 4, Argb(255, 255, 60, 60));
      break;
  }
  return c;
}

// Small signs drawn on a plate: order states, the legs kinds, the speeds.
void Plate(Canvas& c, uint32_t fill) {
  // Fills the whole canvas, then outlines it in pale blue.
  c.Box(0, 0, c.w, c.h, fill);
  c.Frame(0, 0, c.w, c.h, Argb(255, 200, 210, 230));
}

// Covers numbers 20 to 27; 27 falls to the default star.
Canvas OrderIcon(int n) {  // 20..27, 32 x 16
  Canvas c(32, 16);
  Plate(c, Argb(255, 24, 32, 60));
  const uint32_t y = Argb(255, 255, 230, 120);
  switch (n) {
    case 20: c.Box(12, 4, 3, 8, y), c.Box(17, 4, 3, 8, y); break;  // waiting
    case 21: c.Polygon({{6, 6}, {18, 6}, {18, 3}, {26, 8}, {18, 13}, {18, 10}, {6, 10}}, Argb(255, 120, 230, 255)); break;
    case 22:
      c.Disc(16, 8, 6, Argb(255, 255, 80, 60), 0, 4);
      c.Box(15, 1, 2, 14, Argb(255, 255, 80, 60));
      c.Box(9, 7, 14, 2, Argb(255, 255, 80, 60));
      break;
    case 23: c.Box(11, 5, 10, 8, y), c.Box(11, 3, 3, 2, y), c.Box(18, 3, 3, 2, y); break;  // a fort
    case 24:
      c.Polygon({{4, 8}, {11, 3}, {11, 13}}, Argb(255, 120, 170, 255));
      c.Polygon({{28, 8}, {21, 3}, {21, 13}}, Argb(255, 120, 170, 255));
      break;
    case 25: c.Line(11, 13, 18, 5, 2, y), c.Box(15, 2, 8, 4, Argb(255, 200, 200, 210)); break;  // building
    case 26: c.Disc(16, 8, 6, Argb(255, 220, 220, 120)), c.Disc(16, 8, 2.5, Argb(255, 24, 32, 60)); break;
    default: c.Polygon({{16, 1}, {18, 6}, {24, 6}, {19, 9}, {21, 15}, {16, 11}, {11, 15}, {13, 9}, {8, 6}, {14, 6}}, Argb(255, 255, 90, 220)); break;
  }
  return c;
}

Canvas TimeIcon(int n) {  // 28 day, 29 night, 30 dawn, 31 dusk; 32 x 32
  Canvas c(32, 32);
  if (n == 28) {
    for (int k = 0; k < 8; k++) {
      double a = k * kPi / 4;
      c.Line(16 + 9 * std::cos(a), 16 + 9 * std::sin(a), 16 + 14 * std::cos(a), 16 + 14 * std::sin(a), 2.5, Argb(255, 255, 200, 60));
    }
    c.Disc(16, 16, 7.5, Argb(255, 255, 220, 80));
  } else if (n == 29) {
    c.Disc(16, 16, 11, Argb(255, 230, 230, 190));
    for (int y = 0; y < 32; y++)
      for (int x = 0; x < 32; x++)
        if (std::hypot(x + 0.5 - 21, y + 0.5 - 12) < 10) c.Set(x, y, 0);
    c.Disc(25, 24, 1.5, kWhite);
  } else {
    const uint32_t sun = n == 30 ? Argb(255, 255, 170, 190) : Argb(255, 255, 130, 40);
    c.Disc(16, 22, 10, sun);
    for (int y = 22; y < 32; y++)
      for (int x = 0; x < 32; x++) c.Set(x, y, 0);
    c.Box(2, 22, 28, 2, Argb(255, 200, 210, 230));
    c.Polygon(n == 30 ? std::vector<std::pair<double, double>>{{16, 2}, {21, 9}, {11, 9}}
                      : std::vector<std::pair<double, double>>{{16, 9}, {21, 2}, {11, 2}},
              Argb(255, 240, 240, 240));
  }
  return c;
}

Canvas LegsIcon(int n) {  // 34 precision, 35 two legs, 36 many legs, 37 structures; 24 x 24, opaque
  Canvas c(24, 24);
  Plate(c, Argb(255, 30, 36, 56));
  const uint32_t w = Argb(255, 230, 236, 246);
  switch (n) {
    case 34:
      c.Box(5, 8, 14, 5, w);
      for (int k = 0; k < 3; k++) c.Disc(7 + 5 * k, 17, 2.6, w);
      c.Frame(3, 14, 18, 6, w);
      break;
    case 35:
      c.Box(7, 4, 10, 6, w);
      c.Line(9, 10, 7, 20, 2.5, w), c.Line(15, 10, 17, 20, 2.5, w);
      c.Box(4, 19, 6, 2, w), c.Box(14, 19, 6, 2, w);
      break;
    case 36:
      c.Box(7, 7, 10, 6, w);
      for (int k = 0; k < 2; k++) {
        double x = k ? 17 : 7, s = k ? 1 : -1;
        c.Line(x, 9, x + 4 * s, 6, 2, w), c.Line(x + 4 * s, 6, x + 5 * s, 20, 2, w);
        c.Line(x, 11, x + 2 * s, 8, 2, w), c.Line(x + 2 * s, 8, x + 2 * s, 20, 2, w);
      }
      break;
    default:
      c.Box(5, 10, 14, 10, w);
      c.Polygon({{4, 11}, {12, 4}, {20, 11}}, w);
      c.Box(10, 14, 4, 6, Argb(255, 30, 36, 56));
      break;
  }
  return c;
}

Canvas SpeedButton(int speed) {  // 38..41, 32 x 16, opaque
  Canvas c(32, 16);
  Plate(c, Argb(255, 20, 26, 46));
  if (speed == 0) {
    c.Box(11, 4, 3, 8, kWhite);
    c.Box(18, 4, 3, 8, kWhite);
  } else {
    for (int k = 0; k < speed; k++) {
      // Triangles are spaced 7 pixels apart and centred on x = 16; speed 3 puts them at 9, 16 and
      // 23. Speed 0 draws two pause bars instead.
      double x = 16 - 3.5 * (speed - 1) + 7 * k;
      c.Polygon({{x - 3, 3.5}, {x + 4, 8}, {x - 3, 12.5}}, kWhite);
    }
  }
  return c;
}

Canvas Button(const std::string& label, int w, int h, uint32_t fill) {
  Canvas c(w, h);
  // A vertical gradient runs from the fill lightened by a quarter on the top row to the fill
  // darkened by 0.3 on the last row.
  for (int y = 0; y < h; y++) c.Box(0, y, w, 1, Blend(Blend(fill, kWhite, 0.25), Blend(fill, kBlack, 0.3), y / (h - 1.0)));
  c.Frame(0, 0, w, h, Argb(255, 220, 228, 240));
  // Text size 4 for buttons at least 30 high (the 32-high tutorial buttons) and 2 otherwise (the
  // 20-high MAP and MENU).
  c.Text(label, w / 2.0, h / 2.0, h >= 30 ? 4 : 2, kWhite);
  return c;
}

// Numbers that fall in the ranges go to their group's drawer; the rest go through the switch,
// whose default draws 44.
Canvas InterfacePicture(int n) {
  if (n >= 9 && n <= 19) return Cursor(n);
  if (n >= 20 && n <= 27) return OrderIcon(n);
  if (n >= 28 && n <= 31) return TimeIcon(n);
  if (n >= 34 && n <= 37) return LegsIcon(n);
  if (n >= 38 && n <= 41) return SpeedButton(n - 38);
  switch (n) {
    case 0: {  // the ring laid under the pointed unit, fort or object
      Canvas c(64, 64);
      c.Disc(32, 32, 31, kWhite, 3, 25);
      for (int k = 0; k < 4; k++) {
        double a = k * kPi / 2 + kPi / 4;
        c.Disc(32 + 28 * std::cos(a), 32 + 28 * std::sin(a), 4, kWhite, 1.5);
      }
      return c;
    }
    case 1: case 2: case 3: case 4: {  // the minimap's signs of +z, +x, -x, -z
      Canvas c(24, 24);
      c.Disc(12, 12, 11, Argb(180, 20, 30, 60));
      // One letter of "NEWS" chosen by n; n = 1 gives N.
      c.Text(std::string(1, "NEWS"[n - 1]), 12, 12, 3, kWhite);
      return c;
    }
    case 5: {  // a fort on the minimap, tinted by its side
      Canvas c(32, 32);
      c.Box(6, 12, 20, 16, kWhite);
      for (int k = 0; k < 3; k++) c.Box(6 + 8 * k, 6, 4, 6, kWhite);
      c.Box(13, 19, 6, 9, Argb(255, 80, 80, 80));
      return c;
    }
    case 6: {  // alert
      Canvas c(32, 32);
      c.Polygon({{16, 2}, {30, 28}, {2, 28}}, Argb(255, 255, 200, 40));
      c.Text("!", 16, 18, 3, kBlack, 0);
      return c;
    }
    case 7: {  // a target frame
      Canvas c(32, 32);
      for (int sx : {0, 1})
        for (int sy : {0, 1}) {
          // Four corner brackets, each a horizontal and a vertical bar 8 long and 2 thick.
          int x = sx ? 22 : 2, y = sy ? 28 : 2;
          c.Box(x, y, 8, 2, kWhite);
          c.Box(sx ? 28 : 2, sy ? 22 : 2, 2, 8, kWhite);
        }
      return c;
    }
    case 8: {  // a star
      Canvas c(32, 32);
      std::vector<std::pair<double, double>> star;
      for (int k = 0; k < 10; k++) {
        // Ten points starting straight up at -pi/2, alternating radius 14 and 6, make a
        // five-pointed star.
        double a = -kPi / 2 + k * kPi / 5, r = k % 2 ? 6 : 14;
        star.push_back({16 + r * std::cos(a), 16.5 + r * std::sin(a)});
      }
      c.Polygon(star, Argb(255, 255, 220, 80));
      return c;
    }
    case 32: {  // a rain streak
      Canvas c(32, 32);
      for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++)
          c.Set(x, y, Fade(Argb(255, 200, 220, 255), std::exp(-std::pow((x + 0.5 - 16) / 2.5, 2)) * (y + 0.5) / 32));
      return c;
    }
    case 33: {  // a snowflake
      Canvas c(32, 32);
      c.Disc(16, 16, 15, kWhite, 12);
      return c;
    }
    case 42: return Button("MAP", 80, 20, Argb(255, 30, 60, 120));
    case 43: return Button("MENU", 80, 20, Argb(255, 90, 40, 100));
    default: {  // 44: the automatic mode mark
      Canvas c = Button("AUTO", 40, 16, Argb(255, 40, 120, 60));
      return c;
    }
  }
}

// Pictures drawn without transparency are written without alpha.
bool Opaque(int n) { return (n >= 20 && n <= 27) || (n >= 34 && n <= 44); }

// Writes 17 block pictures at 24 bits, 13 effect pictures at 32 bits, 45 interface pictures and
// the tutorial's two buttons.
void BattlePictures(GenContext& ctx) {
  for (int n = 0; n <= 16; n++) GenWritePicture(ctx, Numbered("battle/block/%04d.bmp", n), BlockPicture(n), 24);
  for (int n = 0; n < 13; n++) GenWritePicture(ctx, Numbered("battle/effect/graph/%04d.bmp", n), EffectPicture(n), 32);
  // Opaque picks 24 bits for the plates and buttons and 32 bits, keeping alpha, for the rest.
  for (int n = 0; n < 45; n++)
    GenWritePicture(ctx, Numbered("battle/battledisp/%04d.bmp", n), InterfacePicture(n), Opaque(n) ? 24 : 32);
  GenWritePicture(ctx, "battle/battledisp/tutorial_next.bmp", Button("NEXT", 128, 32, Argb(255, 30, 60, 120)), 24);
  GenWritePicture(ctx, "battle/battledisp/tutorial_again.bmp", Button("AGAIN", 128, 32, Argb(255, 90, 40, 100)), 24);
}

// A namespace-scope object whose constructor hands BattlePictures to GenRegister under the name
// "battle pictures".
GenRegister gRegister("battle pictures", BattlePictures);

}  // namespace
}  // namespace bgen

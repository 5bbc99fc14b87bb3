// The sample battle's structures: forts (battle/fort/NNNN/NNNN.mv1) and the
// objects of the object table (battle/object/NNNN/NNNN.mv1). They stand
// still (no animations); the origin is on the ground under their middle.
// A fort's four docks open toward +x, -x, +z and -z, where its produced
// units come out; a turret's gun points to -z (the battle turns objects by
// their direction plus a half turn) at the height of the object's middle,
// where its shots start.

#include <cmath>
#include <cstdio>
#include <string>

#include "data/gen/battle_model_kit.h"
#include "data/gen/gamedata_gen.h"

namespace bgen {
namespace {


struct Palette {
  int concrete, dark, metal, lamp, glass, stripe, flag;
};

Palette Structural(ModelKit& kit) {
  return {kit.Material("concrete", Rgb(150, 148, 138)), kit.Material("dark", Rgb(58, 60, 64)),
          kit.Material("metal", Rgb(110, 118, 126)),    kit.Material("lamp", Rgb(255, 220, 110)),
          kit.Material("glass", Rgb(90, 170, 220)),     kit.Material("stripe", Rgb(230, 180, 40)),
          kit.Material("flag", Rgb(236, 236, 236))};
}

// A hangar door with warning stripes on a wall facing `normal` (x or z).
void Dock(ModelKit& kit, const Palette& p, int frame, Vec3 centre, bool alongX, float width, float height) {
  Vec3 size = alongX ? V(width, height, 3) : V(3, height, width);
  kit.Box(frame, p.dark, centre, size);
  for (int k = 0; k < 5; k++) {
    float o = -width / 2 + width * (k + 0.5f) / 5;
    Vec3 at = centre + (alongX ? V(o, height / 2 + 4, 0) : V(0, height / 2 + 4, o));
    kit.Box(frame, p.stripe, at, alongX ? V(width / 10, 6, 4) : V(4, 6, width / 10));
  }
  kit.Box(frame, p.lamp, centre + V(0, height / 2 + 12, 0), alongX ? V(10, 5, 5) : V(5, 5, 10));
}

void Fort(ModelKit& kit, int kind) {
  const Palette p = Structural(kit);
  const int root = kit.Frame("root", -1, V(0, 0, 0));
  const float half = kind == 1 ? 280 : kind == 2 ? 170 : 240;
  const float keep = kind == 1 ? 130 : kind == 2 ? 70 : 100;
  const float keepH = kind == 1 ? 190 : kind == 2 ? 90 : 150;
  kit.Box(root, p.concrete, V(0, 10, 0), V(2 * half, 20, 2 * half));
  // Low walls along the edges, open in the middle of each side for the docks.
  const float gap = kind == 2 ? 70 : 90;
  for (float sgn : {-1.0f, 1.0f}) {
    for (float end : {-1.0f, 1.0f}) {
      float len = half - gap;
      float mid = end * (gap + len / 2);
      kit.Box(root, p.concrete, V(sgn * (half - 10), 45, mid), V(20, 50, len));
      kit.Box(root, p.concrete, V(mid, 45, sgn * (half - 10)), V(len, 50, 20));
    }
    for (float sgn2 : {-1.0f, 1.0f}) {  // corner towers
      kit.Box(root, p.metal, V(sgn * (half - 18), 70, sgn2 * (half - 18)), V(36, 100, 36));
      kit.Box(root, p.lamp, V(sgn * (half - 18), 124, sgn2 * (half - 18)), V(12, 8, 12));
    }
  }
  // The keep with a dock on every face.
  kit.Box(root, p.concrete, V(0, 20 + keepH / 2, 0), V(2 * keep, keepH, 2 * keep));
  kit.Box(root, p.dark, V(0, 20 + keepH + 5, 0), V(2 * keep + 20, 10, 2 * keep + 20));
  const float doorW = keep * 1.1f, doorH = keepH * 0.5f;
  Dock(kit, p, root, V(0, 20 + doorH / 2, -keep - 1), true, doorW, doorH);
  Dock(kit, p, root, V(0, 20 + doorH / 2, keep + 1), true, doorW, doorH);
  Dock(kit, p, root, V(-keep - 1, 20 + doorH / 2, 0), false, doorW, doorH);
  Dock(kit, p, root, V(keep + 1, 20 + doorH / 2, 0), false, doorW, doorH);
  // The command tower, its windows, antenna and radar.
  const float top = 30 + keepH;
  const float tw = kind == 2 ? 34 : 50;
  kit.Box(root, p.metal, V(0, top + 35, 20), V(2 * tw, 70, 2 * tw));
  kit.Box(root, p.glass, V(0, top + 50, 20 - tw - 1), V(2 * tw - 10, 16, 2));
  kit.Box(root, p.glass, V(0, top + 50, 20 + tw + 1), V(2 * tw - 10, 16, 2));
  kit.Cylinder(root, p.dark, V(-tw + 10, top + 70, 40), V(-tw + 10, top + 190, 40), 3, 1.5f, 6);
  kit.Ball(root, p.lamp, V(-tw + 10, top + 192, 40), V(5, 5, 5), 3, 6);
  kit.Cylinder(root, p.dark, V(tw - 14, top + 70, 0), V(tw - 14, top + 100, 0), 3, 3, 6);
  kit.Ball(root, p.metal, V(tw - 14, top + 108, 0), V(26, 8, 26), 3, 10);
  // A flag pole by the front dock.
  kit.Cylinder(root, p.dark, V(keep + 30, 20, -keep - 30), V(keep + 30, 220, -keep - 30), 2.5f, 2, 6);
  kit.Box(root, p.flag, V(keep + 30, 200, -keep - 58), V(2, 34, 54));
  if (kind == 1) {  // the fortress: two gun towers over the keep
    for (float sgn : {-1.0f, 1.0f}) {
      kit.Cylinder(root, p.metal, V(sgn * 90, top, -70), V(sgn * 90, top + 60, -70), 34, 30, 10);
      kit.Box(root, p.dark, V(sgn * 90, top + 66, -70), V(40, 20, 44));
      kit.Cylinder(root, p.dark, V(sgn * 90, top + 66, -92), V(sgn * 90, top + 70, -170), 6, 5, 8);
    }
  }
}

// --- objects ------------------------------------------------------------------------

void Sandbags(ModelKit& kit, const Palette&, int frame, float radius, float from, float to, float layers, int bag) {
  int n = static_cast<int>((to - from) * radius / 22) + 1;
  for (int l = 0; l < layers; l++) {
    for (int k = 0; k < n; k++) {
      float a = from + (to - from) * (k + (l % 2) * 0.5f) / n;
      if (a > to) continue;
      kit.Ball(frame, bag, V(std::sin(a) * radius, 8 + 14 * l, -std::cos(a) * radius), V(13, 8, 10), 3, 6);
    }
  }
}

void TwinGun(ModelKit& kit, const Palette& p, int frame, float y, bool cannon) {
  if (cannon) {
    kit.Ball(frame, p.metal, V(0, y, 8), V(34, 22, 38), 4, 10);
    kit.Cylinder(frame, p.dark, V(0, y + 2, -20), V(0, y + 2, -110), 7, 6, 8);
    kit.Box(frame, p.dark, V(0, y + 2, -110), V(16, 10, 10));
  } else {
    kit.Box(frame, p.metal, V(0, y, 4), V(26, 18, 30));
    for (float dx : {-5.0f, 5.0f}) kit.Cylinder(frame, p.dark, V(dx, y + 2, -10), V(dx, y + 2, -62), 2, 2, 6);
    kit.Box(frame, p.metal, V(0, y + 4, -14), V(36, 26, 3));  // the gun shield
  }
}

void Object(ModelKit& kit, int kind) {
  const Palette p = Structural(kit);
  const int root = kit.Frame("root", -1, V(0, 0, 0));
  const int bag = kit.Material("sandbag", Rgb(176, 156, 110));
  switch (kind) {
    case 0:  // sandbags: a bent wall two bags high
      Sandbags(kit, p, root, 52, -1.4f, 1.4f, 3, bag);
      break;
    case 1:  // machine-gun nest: a ring of bags, the twin gun on a post
      Sandbags(kit, p, root, 46, -2.6f, 2.6f, 2, bag);
      kit.Cylinder(root, p.dark, V(0, 0, 0), V(0, 42, 0), 6, 6, 8);
      TwinGun(kit, p, root, 50, false);
      break;
    case 2: {  // repair station: a striped pad under a crane, a green cross
      const int green = kit.Material("cross", Rgb(60, 200, 90));
      kit.Box(root, p.concrete, V(0, 3, 0), V(160, 6, 160));
      for (int k = 0; k < 8; k++) kit.Box(root, k % 2 ? p.dark : p.stripe, V(-70 + 20 * k, 6.5f, -78), V(20, 1, 4));
      for (float sgn : {-1.0f, 1.0f}) kit.Box(root, p.metal, V(sgn * 70, 60, 40), V(10, 110, 10));
      kit.Box(root, p.metal, V(0, 118, 40), V(150, 10, 12));
      kit.Cylinder(root, p.dark, V(20, 113, 40), V(20, 70, 40), 1.2f, 1.2f, 4);
      kit.Box(root, p.stripe, V(20, 66, 40), V(10, 8, 10));
      kit.Box(root, p.flag, V(-56, 60, -60), V(30, 30, 4));
      kit.Box(root, green, V(-56, 60, -62.5f), V(8, 24, 2));
      kit.Box(root, green, V(-56, 60, -62.5f), V(24, 8, 2));
      kit.Cylinder(root, p.dark, V(-56, 0, -60), V(-56, 45, -60), 2, 2, 5);
      for (int k = 0; k < 3; k++) kit.Box(root, p.metal, V(50, 10 + 16 * k, -40 + 6 * k), V(30, 16, 22));
      break;
    }
    case 3:  // cannon turret: a concrete ring and a domed gun
      kit.Cylinder(root, p.concrete, V(0, 0, 0), V(0, 32, 0), 58, 52, 8);
      TwinGun(kit, p, root, 50, true);
      break;
    case 4: {  // a house: walls, a gabled roof, a door and windows
      const int wall = kit.Material("wall", Rgb(214, 200, 170)), roof = kit.Material("roof", Rgb(150, 60, 46));
      kit.Box(root, wall, V(0, 35, 0), V(130, 70, 90));
      kit.Profile(root, roof, {{-54, 68}, {54, 68}, {0, 108}}, -72, 72);
      kit.Box(root, p.dark, V(20, 22, -45.5f), V(20, 44, 2));
      for (float x : {-40.0f, -12.0f}) kit.Box(root, p.glass, V(x, 42, -45.5f), V(16, 16, 2));
      kit.Box(root, p.concrete, V(-40, 104, 18), V(12, 30, 12));
      break;
    }
    case 5: {  // rocks
      const int stone = kit.Material("stone", Rgb(128, 120, 108));
      kit.Ball(root, stone, V(0, 26, 0), V(50, 34, 44), 4, 7);
      kit.Ball(root, stone, V(38, 14, 24), V(28, 20, 26), 3, 6);
      kit.Ball(root, stone, V(-34, 10, -26), V(24, 16, 22), 3, 6);
      break;
    }
    case 6: {  // warehouse: a barrel roof over a long shed
      const int wall = kit.Material("wall", Rgb(120, 132, 120));
      kit.Box(root, wall, V(0, 40, 0), V(186, 80, 150));
      kit.Cylinder(root, p.metal, V(-95, 80, 0), V(95, 80, 0), 75, 75, 12);
      kit.Box(root, p.dark, V(0, 34, -75.5f), V(90, 68, 2));
      for (int k = 0; k < 6; k++) kit.Box(root, p.stripe, V(-37.5f + 15 * k, 72, -76.5f), V(8, 6, 2));
      break;
    }
    case 7: {  // watchtower: four legs, a cabin, a lamp
      for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) kit.Cylinder(root, p.metal, V(sx * 30, 0, sz * 30), V(sx * 20, 120, sz * 20), 3, 3, 6);
      kit.Box(root, p.concrete, V(0, 124, 0), V(64, 8, 64));
      kit.Box(root, p.metal, V(0, 142, 0), V(50, 28, 50));
      kit.Box(root, p.glass, V(0, 146, -25.5f), V(40, 10, 2));
      kit.Box(root, p.dark, V(0, 160, 0), V(60, 6, 60));
      kit.Box(root, p.lamp, V(20, 166, -20), V(10, 6, 10));
      break;
    }
    case 8: {  // a few trees
      const int bark = kit.Material("bark", Rgb(100, 72, 46)), leaves = kit.Material("leaves", Rgb(52, 120, 56));
      const float at[3][3] = {{0, 0, 1.0f}, {40, 30, 0.8f}, {-36, 26, 0.7f}};
      for (const auto& t : at) {
        float s = t[2];
        kit.Cylinder(root, bark, V(t[0], 0, t[1]), V(t[0], 50 * s, t[1]), 5 * s, 4 * s, 6);
        kit.Cylinder(root, leaves, V(t[0], 36 * s, t[1]), V(t[0], 110 * s, t[1]), 34 * s, 0, 8);
        kit.Cylinder(root, leaves, V(t[0], 80 * s, t[1]), V(t[0], 150 * s, t[1]), 24 * s, 0, 8);
      }
      break;
    }
    default: {  // floodlight: a mast with a beam that sees through (drawn without depth writes)
      const int beam = kit.Material("beam", ColorF{1.0f, 0.95f, 0.7f, 0.25f});
      kit.Cylinder(root, p.metal, V(0, 0, 0), V(0, 120, 0), 4, 3, 6);
      kit.Box(root, p.dark, V(0, 124, -4), V(24, 14, 14));
      kit.Box(root, p.lamp, V(0, 124, -11.5f), V(20, 10, 1));
      kit.Cylinder(root, beam, V(0, 124, -12), V(0, 20, -120), 9, 40, 10, true);
      break;
    }
  }
}

void BattleStructures(GenContext& ctx) {
  char path[64];
  for (int n = 0; n < 3; n++) {
    ModelKit kit;
    Fort(kit, n);
    std::snprintf(path, sizeof path, "battle/fort/%04d/%04d.mv1", n, n);
    GenWriteModel(ctx, path, kit);
  }
  for (int n = 0; n < 10; n++) {
    ModelKit kit;
    Object(kit, n);
    std::snprintf(path, sizeof path, "battle/object/%04d/%04d.mv1", n, n);
    GenWriteModel(ctx, path, kit);
  }
}

GenRegister gRegister("battle structures", BattleStructures);

}  // namespace
}  // namespace bgen

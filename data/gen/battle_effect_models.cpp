// The ten shared effect models of the battle, battle/effect/model/NNNN.mv1.
// The battle binds an effect picture to texture 0 of each and sets its
// materials before every draw, so the models carry only shapes with
// texture coordinates (their texture names no picture: white). Sizes are
// at scale 1; the effects scale them (a smoke puff of scale 1.5 is 300
// across).
//
//  0 board: a 200 x 200 square facing -z, the camera-facing sprite of most
//    effects, of shadows (laid flat), markers and the weather's drops
//  1 streak: the same square, stretched along y by the debris that flies
//  2 warp ring: a ring board (material 0) and a wall down to the ground
//    (material 1, drawn at 0.6 of the opacity), 100 behind its origin
//  3 puff: a ball (material 0) in three crossed boards (material 1), 32
//    across: the line smokes grow it up to twentyfold (a cannon's blast
//    smoke), and a larger shell would close round the cut-in camera 500
//    away and wash its view white
//  4 crystal and 5 fragment: lit chunks, a bright material 0 and a dark 1
//  6 pointer: an arrow up to a tip at the origin (drawn upside down over
//    the pointed ground)
//  7 flash: crossed boards along +y with a disc at its base (turned to
//    point along a shot)
//  8 cartridge: a case along y; 9 grenade: a banded ball

#include <cmath>
#include <cstdio>

#include "data/gen/battle_model_kit.h"
#include "data/gen/gamedata_gen.h"

namespace bgen {
namespace {

constexpr float kUv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};

// A square of side 2h centred at c in the plane of axes a and b.
void Board(ModelKit& kit, int frame, int material, Vec3 c, Vec3 a, Vec3 b, float h) {
  const Vec3 p[4] = {c - a * h - b * h, c + a * h - b * h, c + a * h + b * h, c - a * h + b * h};
  kit.Quad(frame, material, p, kUv);
}

void EffectModel(ModelKit& kit, int n) {
  const int frame = kit.Frame("effect", -1, V(0, 0, 0));
  const int m0 = kit.Material("effect", Rgb(255, 255, 255), true);
  const Vec3 x = V(1, 0, 0), y = V(0, 1, 0), z = V(0, 0, 1);
  switch (n) {
    case 0:
    case 1:
      Board(kit, frame, m0, V(0, 0, 0), x, y, 100);
      break;
    case 2: {
      const int m1 = kit.Material("wall", Rgb(255, 255, 255), true);
      Board(kit, frame, m0, V(0, 0, 0), x, y, 100);
      kit.Cylinder(frame, m1, V(0, 0, 0), V(0, 0, 100), 88, 70, 16, true);
      break;
    }
    case 3: {
      const int m1 = kit.Material("shell", Rgb(255, 255, 255), true);
      kit.Ball(frame, m0, V(0, 0, 0), V(9, 9, 9), 5, 10);
      Board(kit, frame, m1, V(0, 0, 0), x, y, 16);
      Board(kit, frame, m1, V(0, 0, 0), x, z, 16);
      Board(kit, frame, m1, V(0, 0, 0), y, z, 16);
      break;
    }
    case 4: {
      const int m1 = kit.Material("core", Rgb(60, 60, 70), true);
      kit.Ball(frame, m0, V(0, 0, 0), V(60, 100, 60), 2, 4);
      kit.Ball(frame, m1, V(0, 0, 0), V(30, 110, 30), 2, 4);
      break;
    }
    case 5: {
      const int m1 = kit.Material("scorch", Rgb(50, 46, 44), true);
      kit.Ball(frame, m0, V(0, 0, 0), V(100, 60, 80), 3, 5);
      kit.Box(frame, m1, V(30, 10, 20), V(90, 50, 70));
      break;
    }
    case 6:
      kit.Cylinder(frame, m0, V(0, -400, 0), V(0, -150, 0), 40, 40, 8);
      kit.Cylinder(frame, m0, V(0, -150, 0), V(0, 0, 0), 100, 0, 12);
      break;
    case 7:
    {
      const Vec3 across[4] = {V(-50, -100, 0), V(50, -100, 0), V(50, 100, 0), V(-50, 100, 0)};
      const Vec3 upright[4] = {V(0, -100, -50), V(0, -100, 50), V(0, 100, 50), V(0, 100, -50)};
      kit.Quad(frame, m0, across, kUv);
      kit.Quad(frame, m0, upright, kUv);
      Board(kit, frame, m0, V(0, -100, 0), x, z, 60);
      break;
    }
    case 8:
      kit.Cylinder(frame, m0, V(0, -100, 0), V(0, 100, 0), 100, 90, 8);
      break;
    default:
      kit.Ball(frame, m0, V(0, 0, 0), V(50, 50, 60), 4, 8);
      kit.Cylinder(frame, m0, V(0, 0, -20), V(0, 0, 20), 52, 52, 10);
      break;
  }
}

void BattleEffectModels(GenContext& ctx) {
  for (int n = 0; n < 10; n++) {
    ModelKit kit;
    EffectModel(kit, n);
    char path[64];
    std::snprintf(path, sizeof path, "battle/effect/model/%04d.mv1", n);
    GenWriteModel(ctx, path, kit);
  }
}

GenRegister gRegister("battle effect models", BattleEffectModels);

}  // namespace
}  // namespace bgen

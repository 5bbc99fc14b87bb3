// The infantry squads of the sample battle: battle/infantry/NNNN/NNNN.mv1,
// small soldiers (about 46 units tall beside walking tanks of 140) with
// skinned arms and legs. Each has the frame `weapon_3_Joint` at the muzzle
// of its weapon and the animations the squads play: "stand" and "walk"
// (looped at speed 1; a walk cycle is 30 units, feet down at 0 and 15),
// "fire" (kneels and aims; the battle eases it toward 59), "down" (lying,
// shown still at time 0) and "climb" (a 30-unit loop of reaching hands).
//
// Models 0-3 are the player's rifleman, engineer, anti-tank soldier and
// medic; 4-7 the same four in the enemy's grey and red.

#include <cmath>
#include <cstdio>
#include <string>

#include "data/gen/battle_model_kit.h"
#include "data/gen/gamedata_gen.h"

namespace bgen {
namespace {

constexpr float kPi = 3.14159265f;

enum Role { kRifle, kEngineer, kAntiTank, kMedic };

struct Uniform {
  ColorF cloth, vest, helmet, skin, boots, gun, mark;
};

Uniform Friend() {
  return {Rgb(86, 112, 64), Rgb(60, 80, 48), Rgb(70, 92, 56), Rgb(232, 196, 160), Rgb(50, 42, 34), Rgb(46, 46, 50),
          Rgb(60, 130, 230)};
}
Uniform Foe() {
  return {Rgb(110, 110, 116), Rgb(80, 80, 88), Rgb(150, 40, 36), Rgb(226, 190, 156), Rgb(36, 34, 36), Rgb(40, 40, 44),
          Rgb(220, 50, 40)};
}

// How a figure stands at one moment.
struct Stance {
  float walk = 0;     // cycle in turns (0 no walking)
  float stride = 0;
  float kneel = 0;    // 0 standing .. 1 kneeling
  float aim = 0;      // 0 weapon at the hip .. 1 at the shoulder
  float lying = 0;
  float climb = -1;   // cycle in turns, -1 not climbing
  float breathe = 0;
};

void BuildFigure(ModelKit& kit, Role role, const Uniform& u) {
  const int cloth = kit.Material("cloth", u.cloth), vest = kit.Material("vest", u.vest);
  const int helmet = kit.Material("helmet", role == kMedic ? Rgb(236, 236, 232) : u.helmet);
  const int skin = kit.Material("skin", u.skin), boots = kit.Material("boots", u.boots);
  const int gun = kit.Material("gun", u.gun), mark = kit.Material("mark", role == kMedic ? Rgb(220, 30, 30) : u.mark);
  const float thighL = 11, shinL = 10.5f, footH = 2;
  const float hipY = footH + thighL + shinL + 1.5f;
  const int root = kit.Frame("root", -1, V(0, 0, 0));
  const int hips = kit.Frame("hips", root, V(0, hipY, 0));
  kit.Box(hips, cloth, V(0, 0, 0), V(9, 4, 5));
  int thigh[2], shin[2], foot[2];
  for (int i = 0; i < 2; i++) {
    const float sgn = i == 0 ? 1.0f : -1.0f;
    const std::string side = i == 0 ? "XP" : "XM";
    thigh[i] = kit.Frame("thigh_" + side, hips, V(sgn * 2.5f, -1.5f, 0));
    shin[i] = kit.Frame("shin_" + side, thigh[i], V(0, -thighL, 0));
    foot[i] = kit.Frame("foot_" + side, shin[i], V(0, -shinL, 0));
    kit.Limb(cloth, {thigh[i], shin[i], foot[i]}, 2.1f, 1.6f, 6);
    kit.Box(foot[i], boots, V(0, -footH / 2, -1), V(3.2f, footH, 5.5f));
  }
  const int spine = kit.Frame("spine", hips, V(0, 2, 0));
  kit.Box(spine, cloth, V(0, 5.5f, 0), V(9.5f, 11, 5.5f));
  kit.Box(spine, vest, V(0, 6.5f, -0.4f), V(10.4f, 7, 6.4f));
  kit.Box(spine, mark, V(5.4f, 8.5f, 0), V(0.6f, 2, 2.4f));  // the arm band
  kit.Ball(spine, skin, V(0, 14.5f, 0), V(2.5f, 2.8f, 2.5f), 4, 8);
  kit.Ball(spine, helmet, V(0, 15.6f, 0.2f), V(3.1f, 2.2f, 3.3f), 3, 8);
  int arm[2], forearm[2], hand[2];
  for (int i = 0; i < 2; i++) {
    const float sgn = i == 0 ? 1.0f : -1.0f;
    const std::string side = i == 0 ? "XP" : "XM";
    arm[i] = kit.Frame("arm_" + side, spine, V(sgn * 6, 10, 0));
    forearm[i] = kit.Frame("forearm_" + side, arm[i], V(0, -6.5f, 0));
    hand[i] = kit.Frame("hand_" + side, forearm[i], V(0, -6, 0));
    kit.Limb(cloth, {arm[i], forearm[i], hand[i]}, 1.5f, 1.2f, 5);
    kit.Box(hand[i], skin, V(0, -0.8f, 0), V(1.6f, 1.8f, 1.8f));
  }
  // Packs by role.
  if (role == kEngineer) {
    kit.Box(spine, vest, V(0, 6, 4.6f), V(8, 8, 4));
    kit.Cylinder(spine, gun, V(3, 3, 5), V(3, 14, 6), 0.5f, 0.5f, 4);  // a wrench's handle
  }
  if (role == kMedic) {
    kit.Box(spine, vest, V(0, 6, 4.4f), V(7, 7, 3.4f));
    kit.Box(spine, mark, V(0, 6, 6.2f), V(1.4f, 4.5f, 0.4f));
    kit.Box(spine, mark, V(0, 6, 6.2f), V(4.5f, 1.4f, 0.4f));
  }
  // The weapon: a rifle held across the chest, or a launcher on the shoulder.
  int weapon;
  if (role == kAntiTank) {
    weapon = kit.Frame("weapon", spine, V(3.5f, 12, 1));
    kit.Cylinder(weapon, gun, V(0, 0, 8), V(0, 0, -10), 1.6f, 1.6f, 8);
    kit.Box(weapon, mark, V(0, -1.8f, -2), V(1.2f, 2.4f, 1.4f));
    kit.Frame("weapon_3_Joint", weapon, V(0, 0, -10.5f));
  } else {
    weapon = kit.Frame("weapon", spine, V(2.2f, 6.5f, -3.5f));
    kit.Box(weapon, gun, V(0, 0, 0), V(1.2f, 2.2f, 9));
    kit.Cylinder(weapon, gun, V(0, 0.4f, -4.5f), V(0, 0.4f, role == kEngineer ? -8 : -10), 0.45f, 0.45f, 4);
    kit.Box(weapon, gun, V(0, -1.8f, -0.8f), V(0.8f, 2.4f, 1.2f));
    kit.Frame("weapon_3_Joint", weapon, V(0, 0.4f, role == kEngineer ? -8.5f : -10.5f));
  }

  auto pose = [&, hips, spine, weapon](const Stance& s) {
    Pose p;
    auto turn = [&](int f, Vec3 r) { p[f] = FramePose{r, kit.RestPose(f).translate}; };
    float drop = 0;
    for (int i = 0; i < 2; i++) {
      const float phi = 2 * kPi * (s.walk + (i == 0 ? 0.5f : 0.0f));
      const float swing = std::max(0.0f, -std::sin(phi)) * s.stride;
      float h = 0.5f * std::cos(phi) * s.stride + 0.3f * swing;
      float k = -1.0f * swing;
      // Kneeling: the XM knee goes down to the ground, the XP foot stays forward.
      if (i == 0) h += 1.4f * s.kneel, k -= 1.5f * s.kneel;
      else h += -0.2f * s.kneel, k -= 1.6f * s.kneel;
      if (s.climb >= 0) {
        const float c = 2 * kPi * (s.climb + (i == 0 ? 0.5f : 0.0f));
        h = 0.9f + 0.5f * std::sin(c), k = -1.2f - 0.4f * std::sin(c);
      }
      turn(thigh[i], V(h, 0, 0));
      turn(shin[i], V(k, 0, 0));
      turn(foot[i], V(-(h + k), 0, 0));
      drop = std::max(drop, thighL * std::cos(h) + shinL * std::cos(h + k) + footH);
    }
    // Arms on the weapon: the right hand at the grip, the left under the barrel.
    const float aim = s.aim;
    turn(arm[0], V(Mix(0.5f, 1.3f, aim), 0, 0.15f));
    turn(forearm[0], V(Mix(0.9f, 0.2f, aim), 0, 0));
    turn(arm[1], V(Mix(0.9f, 1.45f, aim), -0.45f, -0.1f));
    turn(forearm[1], V(Mix(0.6f, 0.05f, aim), 0, 0));
    if (s.climb >= 0) {
      const float c = 2 * kPi * s.climb;
      turn(arm[0], V(2.6f + 0.4f * std::sin(c), 0, 0.1f));
      turn(arm[1], V(2.6f - 0.4f * std::sin(c), 0, -0.1f));
      turn(forearm[0], V(0.3f, 0, 0));
      turn(forearm[1], V(0.3f, 0, 0));
    }
    FramePose w = kit.RestPose(weapon);
    if (role == kAntiTank) {
      w.rotation = V(Mix(-0.3f, 0, aim), 0, 0);
    } else {
      w.translate = w.translate + V(0, 2.5f * aim, -1.5f * aim);
      w.rotation = V(Mix(-0.5f, 0, aim), Mix(0.5f, 0.05f, aim), 0);
    }
    if (s.climb >= 0) w.rotation = V(-1.2f, 0.3f, 0), w.translate = kit.RestPose(weapon).translate + V(0, 2, 4);
    p[weapon] = w;
    turn(spine, V(0.06f * s.stride - 0.15f * s.kneel + 0.2f * (s.climb >= 0 ? 1 : 0), 0, 0));
    float y = 1.5f + drop + 0.3f * std::sin(2 * kPi * s.breathe);
    if (s.kneel > 0) y = Mix(y, thighL * 0.55f + 2.5f, s.kneel);
    y = Mix(y, 2.5f, s.lying);
    p[hips] = FramePose{V(1.5f * s.lying, 0, 0), V(0, y, 14 * s.lying)};
    return p;
  };
  kit.Animation("stand", 60, 10, [&](float t) { Stance s; s.breathe = t / 60; return pose(s); }, "body");
  kit.Animation("walk", 30, 3, [&](float t) { Stance s; s.walk = t / 30; s.stride = 1; return pose(s); }, "body");
  kit.Animation("fire", 60, 5,
                [&](float t) {
                  Stance s;
                  s.kneel = Smooth(t / 20), s.aim = Smooth(t / 25);
                  return pose(s);
                },
                "body");
  kit.Animation("down", 60, 60, [&](float) { Stance s; s.lying = 1; return pose(s); }, "body");
  kit.Animation("climb", 30, 3, [&](float t) { Stance s; s.climb = t / 30; return pose(s); }, "body");
}

void BattleFigures(GenContext& ctx) {
  for (int n = 0; n < 8; n++) {
    ModelKit kit;
    BuildFigure(kit, static_cast<Role>(n % 4), n < 4 ? Friend() : Foe());
    char path[64];
    std::snprintf(path, sizeof path, "battle/infantry/%04d/%04d.mv1", n, n);
    GenWriteModel(ctx, path, kit);
  }
}

GenRegister gRegister("battle infantry", BattleFigures);

}  // namespace
}  // namespace bgen

// The walking tanks of the sample battle: battle/vehicle/NNNN/NNNN.mv1 for
// every model number the sample unit table uses. Four bodies (a two-legged
// walker, a four- or six-legged crawler, a tracked "precision" scout and a
// powered suit for the infantry kind), each with two main guns, the special
// weapons' hardware and every animation the battle plays:
//
// - frames: `upperbody_Joint` (the turret, turned by the battle toward the
//   weapon's direction), `mainweapon_2_XP_Joint` / `_XM_` (the guns'
//   breeches, where spent cases fly from), `mainweapon_3_XP_Joint` / `_XM_`
//   (the muzzles, where shots start), and the cut-in scenes' joints
//   `valcan_2/3_XP_Joint`, `canon_2/3_XP_Joint`, `rifle_2/3_XP_Joint`,
//   `cluster_2/3_XP_Joint`, `grenade_1_XP_Joint`, `thunder_3_XP/XM_Joint`;
// - the lower body's animations (legs, body, special hardware) and the
//   upper body's (the main guns' recoil and reload), kept on separate frames
//   because the battle plays one of each at the same time.
//
// Every animation is 60 time units long: the walk's feet come down at 10
// and 40 (where the battle makes its footsteps), the one-shot animations
// hold their pose at 59, recoils kick at 0 and settle by 30.

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "data/gen/battle_model_kit.h"
#include "data/gen/gamedata_gen.h"

namespace bgen {
namespace {

constexpr float kPi = 3.14159265f;
// Every animation spans kLength = 60 time units, and kStep = 5 is passed with it to each
// ModelKit::Animation call. The walk, stand and stun timings below are all worked out against this
// 60.
constexpr float kLength = 60, kStep = 5;

// What a lower-body animation asks of the body at one moment.
struct Stance {
  float gait = 0;    // walk cycle in turns: one foot comes down at 0, the other at 0.5
  float stride = 0;  // 0 standing .. 1 a full stride
  // crouch, tuck and reach run from 0 to 1. They are raised by the crouch, jumpup and jumpdown
  // animations, and each body's legs function turns them into joint angles. The fight and
  // special-weapon stances also add some crouch.
  float crouch = 0, tuck = 0, reach = 0;
  float pitch = 0, roll = 0, drop = 0;  // nose up, +x side up, body lowered
  float fallen = 0;                     // 0 upright .. 1 knocked over
  float punch = 0;                      // melee: -1 drawn back .. 1 struck
  // Special hardware, 0 stowed .. 1 deployed, and the kicks of its shots.
  float cannon = 0, cannonKick = 0, launcher = 0, launcherKick = 0, rifle = 0, rifleKick = 0;
  // valcanSpin is an angle in radians, applied as the z turn of valcan_barrel. The valcan
  // animation ends it at -5π, which is two and a half turns over the 60 units.
  float valcan = 0, valcanSpin = 0, antenna = 0, shield = 0;
};

// What an upper-body animation asks of the main guns.
struct GunStance {
  float dip[2] = {0, 0};     // XP, XM: barrel turned down (reload)
  float slide[2] = {0, 0};   // barrel drawn back (reload)
  float recoil[2] = {0, 0};  // barrel kicked back (a shot)
};

float Kick(float s) {
  float k = 1 - std::min(1.0f, s / 0.5f);
  return k * k;
}
// 0 at the ends, 1 at `peak`.
float Bump(float s, float peak) { return s < peak ? Smooth(s / peak) : 1 - Smooth((s - peak) / (1 - peak)); }

// One lower-body animation: name becomes the animation's name in the model, and at gives the
// Stance for a moment of it.
struct LowerAnim {
  const char* name;
  std::function<Stance(float)> at;  // t in 0..60
};

// LowerAnims builds a fresh list on each call, and AddAnimations calls it once per vehicle. Every
// entry is a pure function of t, so the same Stance drives whichever body's legs function it is
// handed to.
std::vector<LowerAnim> LowerAnims() {
  // walk sets gait = (t - 10) / 60. At t = 10 gait is 0 and one foot comes down; at t = 40 gait is
  // 0.5 and the other comes down. At t = 0 gait is -1/6, so the cycle starts part way into a step.
  auto walk = [](float t, float crouch, float stride) {
    Stance s;
    s.gait = (t - 10) / kLength;
    s.stride = stride;
    s.crouch = crouch;
    return s;
  };
  // ready feeds Smooth with t / 60 * rate, so its argument reaches 1 at t = 60 / rate. That is 40
  // for rate 1.5, 30 for 2 and 20 for 3, so a faster rate reaches its pose earlier in the 60
  // units.
  auto ready = [](float t, float rate) { return Smooth(t / kLength * rate); };
  return {
      {"stand",
       [](float t) {
         Stance s;
         // The idle breathes. Pitch swings by ±0.015 over one sine cycle, and drop goes 0 → 1 at t
         // = 30 → 0 at t = 60, so the loop joins up. drop is taken off the body's height by every
         // legs function.
         s.pitch = 0.015f * std::sin(2 * kPi * t / kLength);
         s.drop = 1.0f * (1 - std::cos(2 * kPi * t / kLength)) / 2;
         return s;
       }},
      {"walk", [=](float t) { return walk(t, 0, 1); }},
      {"crouch", [=](float t) { Stance s; s.crouch = ready(t, 1.1f); return s; }},
      {"jumpup", [=](float t) { Stance s; s.tuck = ready(t, 1.5f); s.pitch = -0.06f * s.tuck; return s; }},
      {"jumpdown", [=](float t) { Stance s; s.reach = ready(t, 2); return s; }},
      {"damage",
       [](float t) {
         Stance s;
         // With its peak at 0.2, the flinch is strongest at t = 12 and has eased back to nothing
         // by t = 60.
         float b = Bump(t / kLength, 0.2f);
         s.pitch = 0.32f * b, s.crouch = 0.35f * b, s.roll = 0.08f * b;
         return s;
       }},
      {"down_1", [=](float t) { Stance s; s.fallen = ready(t, 1.3f); return s; }},
      {"down_2", [](float) { Stance s; s.fallen = 1; return s; }},
      {"down_3",
       [=](float t) {
         Stance s;
         // Getting up: fallen goes from 1 to 0 with rate 1.2, so it is done by t = 50. Meanwhile a
         // crouch of up to 0.5 peaks at t = 36 as the body pushes itself up.
         s.fallen = 1 - ready(t, 1.2f);
         s.crouch = 0.5f * Bump(t / kLength, 0.6f);
         return s;
       }},
      {"fight_ready",
       [=](float t) {
         Stance s;
         float k = ready(t, 1.2f);
         // punch = -k draws the striking limb back. The fight stances chain together: fight_ready
         // ends at punch -1, pitch 0.12, crouch 0.3, which is where fight_fire begins.
         s.punch = -k, s.pitch = 0.12f * k, s.crouch = 0.3f * k;
         return s;
       }},
      {"fight_fire",
       [=](float t) {
         Stance s;
         float k = ready(t, 3);
         // With rate 3 the strike is complete by t = 20. punch goes -1 → 1, pitch 0.12 → -0.18 and
         // crouch 0.3 → 0.15, which are the values fight_end starts from at its own t = 0.
         s.punch = -1 + 2 * k, s.pitch = 0.12f - 0.3f * k, s.crouch = 0.3f - 0.15f * k;
         return s;
       }},
      {"fight_end",
       [=](float t) {
         Stance s;
         float k = ready(t, 1);
         s.punch = 1 - k, s.pitch = -0.18f * (1 - k), s.crouch = 0.15f * (1 - k);
         return s;
       }},
      {"mainweapon_l_stand", [](float) { Stance s; s.crouch = 0.2f; return s; }},
      {"mainweapon_l_walk", [=](float t) { return walk(t, 0.15f, 0.8f); }},
      // The special weapons' cut-in scenes.
      {"valcan",
       [=](float t) {
         Stance s;
         float k = ready(t, 2);
         // The gatling slides into place with rate 2 (done by t = 30) while its barrel spins
         // through 2.5 turns over the whole animation.
         s.valcan = k, s.valcanSpin = -5 * kPi * t / kLength, s.crouch = 0.25f * k;
         return s;
       }},
      {"canon_ready", [=](float t) { Stance s; float k = ready(t, 1.5f); s.cannon = k, s.crouch = 0.35f * k; return s; }},
      {"canon_fire",
       [](float t) {
         Stance s;
         // cannon and crouch are held at the values canon_ready ends on (1 and 0.35), so going
         // from ready to fire does not jump. The body pitches back with the kick. The grenade,
         // rifle and cluster pairs follow the same pattern with their own crouch.
         s.cannon = 1, s.crouch = 0.35f, s.cannonKick = Kick(t / kLength), s.pitch = 0.1f * s.cannonKick;
         return s;
       }},
      {"grenade_ready", [=](float t) { Stance s; float k = ready(t, 1.5f); s.launcher = k, s.crouch = 0.2f * k; return s; }},
      {"grenade_fire",
       [](float t) {
         Stance s;
         s.launcher = 1, s.crouch = 0.2f, s.launcherKick = Kick(t / kLength);
         return s;
       }},
      {"rifle_ready", [=](float t) { Stance s; float k = ready(t, 1.5f); s.rifle = k, s.crouch = 0.3f * k; return s; }},
      {"rifle_fire",
       [](float t) {
         Stance s;
         s.rifle = 1, s.crouch = 0.3f, s.rifleKick = Kick(t / kLength), s.pitch = 0.06f * s.rifleKick;
         return s;
       }},
      {"cluster_ready", [=](float t) { Stance s; float k = ready(t, 1.5f); s.launcher = k, s.crouch = 0.4f * k; return s; }},
      {"cluster_fire",
       [](float t) {
         Stance s;
         s.launcher = 1, s.crouch = 0.4f, s.launcherKick = Kick(t / kLength), s.pitch = 0.08f * s.launcherKick;
         return s;
       }},
      {"thunder_ready", [=](float t) { Stance s; float k = ready(t, 1.5f); s.antenna = k, s.crouch = 0.3f * k; return s; }},
      {"thunder_fire",
       [](float t) {
         Stance s;
         float u = t / kLength;
         // The body shakes in roll through three sine cycles over the animation. The shake is
         // scaled by (1 - u), so it dies away to 0 at t = 60.
         s.antenna = 1, s.crouch = 0.3f, s.roll = 0.05f * std::sin(6 * kPi * u) * (1 - u);
         return s;
       }},
      {"stun_1",
       [=](float t) {
         Stance s;
         float u = t / kLength;
         // Pitch climbs steadily to 0.1 and has a 0.25 jolt peaking at t = 18. Roll and crouch
         // ease to 0.12 and 0.4, which are the values stun_2 starts from.
         s.pitch = 0.1f * u + 0.25f * Bump(u, 0.3f), s.roll = 0.12f * Smooth(u), s.crouch = 0.4f * Smooth(u);
         return s;
       }},
      {"stun_2",
       [](float t) {
         Stance s;
         float u = t / kLength;
         // stun_2 holds the stunned tilt and adds a roll wobble of two cycles that fades out,
         // while the crouch deepens from 0.4 to 0.7.
         s.pitch = 0.1f, s.roll = 0.12f + 0.05f * std::sin(4 * kPi * u) * (1 - u), s.crouch = 0.4f + 0.3f * Smooth(u);
         return s;
       }},
      {"shield", [=](float t) { Stance s; float k = ready(t, 1.5f); s.shield = k, s.crouch = 0.4f * k; return s; }},
  };
}

// --- the body's parts ----------------------------------------------------------------

struct Paint {
  // These are the five colours of one vehicle, in the same order that MakeMaterials registers
  // them.
  ColorF paint, trim, dark, lamp, glass;
};

// Holds the ids that kit.Material returns for the five colours. Every Box, Cylinder, Profile, Ball
// and Limb call below names its colour through these ids.
struct Materials {
  int paint, trim, dark, lamp, glass;
};

// The materials are registered in the order paint, trim, dark, lamp, glass. BattleVehicles calls
// this before any Build function, because every builder reads v.m.
Materials MakeMaterials(ModelKit& kit, const Paint& p) {
  return {kit.Material("paint", p.paint), kit.Material("trim", p.trim), kit.Material("dark", p.dark),
          kit.Material("lamp", p.lamp), kit.Material("glass", p.glass)};
}

// A main gun: its mount (turned down to reload), its barrel (kicked back by
// a shot), the breech joint and the muzzle joint.
struct Gun {
  // Both fields are frame ids, left at -1 until MakeGun fills them. AddAnimations poses these two
  // frames for the reload and the recoil.
  int mount = -1, barrel = -1;
};

// Builds one gun. The mount frame (named mainweapon_1_<side>_Joint) sits at at with rest rotation
// rest. The barrel frame sits 6·size ahead of the mount and points along -z. The breech and muzzle
// joints hang off the barrel, so they follow its recoil. cannon picks a single tapered tube;
// otherwise the gun gets two thin tubes.
Gun MakeGun(ModelKit& kit, const Materials& m, int parent, const char* side, Vec3 at, Vec3 rest, bool cannon,
            float length, float size) {
  // side is read at index 1, so it is expected to be "XP" or "XM". 'P' gives +1 and anything else
  // gives -1. The sign puts the breech joint on the gun's outer side.
  const float sgn = side[1] == 'P' ? 1.0f : -1.0f;
  Gun g;
  g.mount = kit.Frame(std::string("mainweapon_1_") + side + "_Joint", parent, at, rest);
  kit.Box(g.mount, m.dark, V(0, 0, 4 * size), V(12, 14, 22) * size);
  g.barrel = kit.Frame(std::string("mainweapon_barrel_") + side, g.mount, V(0, 0, -6 * size));
  if (cannon) {
    kit.Cylinder(g.barrel, m.dark, V(0, 0, 2), V(0, 0, -length), 4.4f * size, 3.6f * size, 8);
    kit.Box(g.barrel, m.dark, V(0, 0, -length), V(10, 6, 7) * size);
    kit.Box(g.barrel, m.trim, V(0, 0, -length * 0.3f), V(10, 10, 12) * size);
  } else {
    // The twin tubes sit at y = ±2.6·size, one above the other, and both are as long as a cannon
    // barrel.
    for (float dy : {-2.6f, 2.6f}) kit.Cylinder(g.barrel, m.dark, V(0, dy * size, 2), V(0, dy * size, -length), 1.6f * size, 1.6f * size, 6);
    kit.Box(g.barrel, m.trim, V(0, 0, -8 * size), V(8, 10, 18) * size);
  }
  // The breech joint, where spent cases fly from, sits 7·size outward, 2·size up and 4·size back
  // on the barrel. For the biped's XP gun that is (7, 2, 4).
  kit.Frame(std::string("mainweapon_2_") + side + "_Joint", g.barrel, V(sgn * 7 * size, 2 * size, 4 * size));
  // The muzzle joint sits 3·size past the barrel's end. For the biped with a cannon (length 54,
  // size 1) that is z = -57.
  kit.Frame(std::string("mainweapon_3_") + side + "_Joint", g.barrel, V(0, 0, -length - 3 * size));
  return g;
}

// Where a body carries the special weapons' hardware.
struct HardwarePlaces {
  // upper carries the cannon, launcher, rifle and antennas, and body carries the shields. gunXP
  // carries the gatling, so the gatling follows the XP gun's reload dip.
  int upper, body, gunXP;  // parents
  Vec3 canon, launcher, valcan, rifle, antenna;  // antenna: the XP one, the XM one mirrored
  Vec3 shield;  // the XP shield plate's hinge on the body, the XM one mirrored
  // size scales every part and joint offset inside MakeHardware, though not the places given in
  // this struct.
  float size = 1;
};

// These frame ids are everything HardwarePose needs to deploy the hardware and play its kicks.
// Each index 0 entry is XP and each index 1 entry is XM.
struct Hardware {
  int canonMount, canonBarrel, launcherMount, launcherBox, valcanMount, valcanBarrel, rifleMount, rifleBarrel;
  int antenna[2], shield[2];
};

// These are the rest x turns, in radians, of the cannon mount, the rifle mount and both antennas.
// HardwarePose starts each deployment from the same constant that the frame is built with.
constexpr float kCanonStowed = 1.25f, kRifleStowed = -1.35f, kAntennaStowed = 1.35f;

// Every body gets all of the hardware, whatever weapons its unit uses. Each cut-in scene then
// finds its canon_, cluster_, grenade_, valcan_, rifle_ and thunder_ joints by name, and these
// names are the same on every vehicle.
Hardware MakeHardware(ModelKit& kit, const Materials& m, const HardwarePlaces& p) {
  const float s = p.size;
  Hardware h;
  // The shoulder cannon, stowed upright on the back.
  h.canonMount = kit.Frame("canon_mount", p.upper, p.canon, V(kCanonStowed, 0, 0));
  kit.Box(h.canonMount, m.dark, V(0, 0, 2 * s), V(10, 10, 16) * s);
  // The barrel frame is separate from the mount so that the shot's kick can slide it along z
  // without undoing the mount's deploy turn.
  h.canonBarrel = kit.Frame("canon_barrel", h.canonMount, V(0, 0, -4 * s));
  kit.Cylinder(h.canonBarrel, m.paint, V(0, 0, 0), V(0, 0, -56 * s), 3.4f * s, 3.0f * s, 8);
  kit.Box(h.canonBarrel, m.dark, V(0, 0, -56 * s), V(8, 8, 6) * s);
  kit.Frame("canon_2_XP_Joint", h.canonBarrel, V(5 * s, 0, 6 * s));
  kit.Frame("canon_3_XP_Joint", h.canonBarrel, V(0, 0, -59 * s));
  // The missile box: cluster bombs from its four tubes, a grenade from the lower one.
  h.launcherMount = kit.Frame("launcher_mount", p.upper, p.launcher);
  h.launcherBox = kit.Frame("launcher_box", h.launcherMount, V(0, 0, 0));
  kit.Box(h.launcherBox, m.trim, V(0, 6 * s, -4 * s), V(20, 14, 26) * s);
  // This makes four tube faces, at x = ±5 and y = 2.5 or 9.5. The grenade joint below sits at (-5,
  // 2.5), in front of the lower XM-side tube.
  for (float dx : {-5.0f, 5.0f})
    for (float dy : {2.5f, 9.5f}) kit.Box(h.launcherBox, m.dark, V(dx * s, dy * s, -17.2f * s), V(7, 5, 1) * s);
  kit.Frame("cluster_2_XP_Joint", h.launcherBox, V(0, 14 * s, 8 * s));
  kit.Frame("cluster_3_XP_Joint", h.launcherBox, V(0, 6 * s, -19 * s));
  kit.Frame("grenade_1_XP_Joint", h.launcherBox, V(-5 * s, 2.5f * s, -19 * s));
  // The gatling under the XP gun, drawn back until it fires.
  h.valcanMount = kit.Frame("valcan_mount", p.gunXP, p.valcan);
  kit.Box(h.valcanMount, m.dark, V(0, 0, 2 * s), V(8, 8, 14) * s);
  h.valcanBarrel = kit.Frame("valcan_barrel", h.valcanMount, V(0, 0, -6 * s));
  // Three barrels sit 120° apart on a circle of radius 2.6·s around the z axis, so turning
  // valcan_barrel about z spins them as a gatling.
  for (int k = 0; k < 3; k++) {
    float a = 2 * kPi * k / 3;
    Vec3 o = V(2.6f * std::cos(a), 2.6f * std::sin(a), 0) * s;
    kit.Cylinder(h.valcanBarrel, m.dark, o, o + V(0, 0, -28 * s), 1.2f * s, 1.2f * s, 5);
  }
  kit.Cylinder(h.valcanBarrel, m.trim, V(0, 0, -20 * s), V(0, 0, -23 * s), 4.4f * s, 4.4f * s, 8);
  // The breech joint hangs on the mount rather than the spinning barrel, so spent cases come from
  // a fixed spot.
  kit.Frame("valcan_2_XP_Joint", h.valcanMount, V(5 * s, 0, 2 * s));
  kit.Frame("valcan_3_XP_Joint", h.valcanBarrel, V(0, 0, -30 * s));
  // The long rifle, slung muzzle down on the XM side.
  h.rifleMount = kit.Frame("rifle_mount", p.upper, p.rifle, V(kRifleStowed, 0, 0));
  h.rifleBarrel = kit.Frame("rifle_barrel", h.rifleMount, V(0, 0, 0));
  kit.Cylinder(h.rifleBarrel, m.dark, V(0, 0, 0), V(0, 0, -78 * s), 1.9f * s, 1.7f * s, 6);
  kit.Box(h.rifleBarrel, m.paint, V(0, 0, 8 * s), V(4, 8, 20) * s);
  kit.Box(h.rifleBarrel, m.lamp, V(0, 4 * s, -8 * s), V(3, 3, 12) * s);
  kit.Frame("rifle_2_XP_Joint", h.rifleBarrel, V(-3 * s, 2 * s, 4 * s));
  kit.Frame("rifle_3_XP_Joint", h.rifleBarrel, V(0, 0, -80 * s));
  // The two lightning rods, folded back.
  for (int i = 0; i < 2; i++) {
    const char* side = i == 0 ? "XP" : "XM";
    Vec3 at = p.antenna;
    if (i == 1) at.x = -at.x;
    h.antenna[i] = kit.Frame(std::string("antenna_") + side, p.upper, at, V(kAntennaStowed, 0, 0));
    kit.Cylinder(h.antenna[i], m.dark, V(0, 0, 0), V(0, 34 * s, 0), 1.4f * s, 1.0f * s, 5);
    kit.Ball(h.antenna[i], m.lamp, V(0, 35 * s, 0), V(2.6f, 2.6f, 2.6f) * s, 3, 6);
    kit.Frame(std::string("thunder_3_") + side + "_Joint", h.antenna[i], V(0, 37 * s, 0));
  }
  // Shield plates along the body's sides, swung to the front to guard.
  for (int i = 0; i < 2; i++) {
    Vec3 at = p.shield;
    if (i == 1) at.x = -at.x;
    h.shield[i] = kit.Frame(i == 0 ? "shield_XP" : "shield_XM", p.body, at);
    kit.Box(h.shield[i], m.trim, V(0, 0, 20 * s), V(4, 26, 40) * s);
    // The lamp strip is pushed 2.2·s outward, to +x on the XP plate and -x on the XM plate, so it
    // shows on each plate's outer face.
    kit.Box(h.shield[i], m.lamp, V(i == 0 ? 2.2f * s : -2.2f * s, 6 * s, 20 * s), V(1, 4, 24) * s);
  }
  return h;
}

// HardwarePose writes a pose entry for each hardware frame from a Stance. turn replaces a frame's
// rotation and keeps its rest translation. move keeps the rest rotation and adds an offset to the
// rest translation.
void HardwarePose(const ModelKit& kit, const Hardware& h, const Stance& s, Pose& p) {
  auto turn = [&](int f, Vec3 r) { p[f] = FramePose{r, kit.RestPose(f).translate}; };
  auto move = [&](int f, Vec3 d) { p[f] = FramePose{kit.RestPose(f).rotation, kit.RestPose(f).translate + d}; };
  turn(h.canonMount, V(Mix(kCanonStowed, 0, s.cannon), 0, 0));
  // The barrel points along -z, so +9 at full kick throws it back. Canon_fire has kick 1 at t = 0,
  // and the barrel is home by t = 30.
  move(h.canonBarrel, V(0, 0, 9 * s.cannonKick));
  turn(h.launcherMount, V(0.55f * s.launcher, 0, 0));
  move(h.launcherBox, V(0, 0, 5 * s.launcherKick));
  // The gatling's rest place is drawn back. At valcan 1 its mount slides 8 units forward along -z.
  move(h.valcanMount, V(0, 0, -8 * s.valcan));
  turn(h.valcanBarrel, V(0, 0, s.valcanSpin));
  turn(h.rifleMount, V(Mix(kRifleStowed, 0, s.rifle), 0, 0));
  move(h.rifleBarrel, V(0, 0, 8 * s.rifleKick));
  // Both rods turn up from the stowed 1.35 rad toward 0.1. Their z turns have opposite signs (-0.3
  // and +0.3), so they splay apart.
  turn(h.antenna[0], V(Mix(kAntennaStowed, 0.1f, s.antenna), 0, -0.3f * s.antenna));
  turn(h.antenna[1], V(Mix(kAntennaStowed, 0.1f, s.antenna), 0, 0.3f * s.antenna));
  // The plates turn by -1.35 and +1.35 rad about y, mirror images, so both swing to the front
  // together.
  turn(h.shield[0], V(0, -1.35f * s.shield, 0));
  turn(h.shield[1], V(0, 1.35f * s.shield, 0));
}

// --- a vehicle: body, guns, hardware, and how its legs take a stance -------------

struct Vehicle {
  // kit collects the frames, shapes and animations that GenWriteModel writes. The Build functions
  // fill body, upper, guns, hw and legs, and AddAnimations needs all of them. Calling legs while
  // it is still empty would throw std::bad_function_call.
  ModelKit kit;
  Materials m{};
  int body = -1, upper = -1;
  Gun guns[2];
  Hardware hw{};
  std::function<void(const Stance&, Pose&)> legs;  // legs and body
};

// Fire decides which guns recoil in mainweapon_u_fire_1 and _2. Each vehicle's Look picks one
// value.
enum Fire { kSingle = 0, kBoth = 1, kAlternate = 2 };

// The battle shows "mainweapon_u_fire_1" after a shot that leaves its
// alternate-fire toggle at 0 and "_2" after one that leaves it at 1: for
// an alternating gun that is after the XM and after the XP shot.
void AddAnimations(Vehicle& v, Fire fire) {
  // The list LowerAnims returns lives until the loop ends, and each a refers into it. Every entry
  // becomes a "lower" animation of the same name and length.
  for (const LowerAnim& a : LowerAnims()) {
    v.kit.Animation(a.name, kLength, kStep,
                    [&](float t) {
                      Stance s = a.at(t);
                      Pose p;
                      // legs poses the leg and body frames, and HardwarePose poses only the
                      // hardware frames. Because the two write different frames, both fit in one
                      // Pose.
                      v.legs(s, p);
                      HardwarePose(v.kit, v.hw, s, p);
                      return p;
                    },
                    "lower");
  }
  // guns builds an upper-body Pose that touches only the two gun mounts and barrels, each starting
  // from its rest pose. The turret and every lower frame are left out, so this Pose can play
  // alongside a lower one.
  auto guns = [&](const GunStance& g) {
    Pose p;
    for (int i = 0; i < 2; i++) {
      FramePose mount = v.kit.RestPose(v.guns[i].mount);
      // Subtracting from the x turn dips the barrel by dip[i]. A negative dip, as in the fire
      // animations, lifts the muzzle instead.
      mount.rotation.x -= g.dip[i];
      p[v.guns[i].mount] = mount;
      FramePose barrel = v.kit.RestPose(v.guns[i].barrel);
      // Slide and recoil both move the barrel back along +z, since the barrel points along -z.
      // Example: the reload's slide peaks at 6 units, and a shot's recoil starts at 12 units.
      barrel.translate.z += g.slide[i] + g.recoil[i];
      p[v.guns[i].barrel] = barrel;
    }
    return p;
  };
  // "stop" holds both guns at rest for all 60 units.
  v.kit.Animation("stop", kLength, kStep, [&](float) { return guns(GunStance{}); }, "upper");
  v.kit.Animation("mainweapon_u_reload", kLength, kStep,
                  [&](float t) {
                    GunStance g;
                    // The reload peaks at t = 21 (0.35 × 60). At that point both barrels are
                    // dipped 0.35 rad and slid back 6 units, and both are home again by t = 60.
                    float b = Bump(t / kLength, 0.35f);
                    g.dip[0] = g.dip[1] = 0.35f * b;
                    g.slide[0] = g.slide[1] = 6 * b;
                    return guns(g);
                  },
                  "upper");
  for (int n = 1; n <= 2; n++) {
    // Working through the cases: kSingle gives fire_1 to XP only and fire_2 to XM only. kAlternate
    // gives fire_1 to XM and fire_2 to XP. kBoth gives both guns both animations.
    bool xp = fire == kBoth || (fire == kSingle ? n == 1 : n == 2);
    bool xm = fire == kBoth || (fire == kSingle ? n == 2 : n == 1);
    v.kit.Animation(n == 1 ? "mainweapon_u_fire_1" : "mainweapon_u_fire_2", kLength, kStep,
                    [=, &guns](float t) {
                      GunStance g;
                      float k = Kick(t / kLength);
                      // A 12-unit recoil scaled by Kick: at t = 15 the barrel is 3 units back, and
                      // by t = 30 it is home. The small negative dip kicks the muzzle up.
                      if (xp) g.recoil[0] = 12 * k, g.dip[0] = -0.06f * k;
                      if (xm) g.recoil[1] = 12 * k, g.dip[1] = -0.06f * k;
                      return guns(g);
                    },
                    "upper");
  }
}

// The per-vehicle choices that BattleVehicles hands to the builders and to AddAnimations.
struct Look {
  Paint paint;
  // cannon picks between the single tapered barrel and the twin tubes, and also changes each
  // body's gun length.
  bool cannon;
  Fire fire;
  int variant = 0;  // extra details per body
};

// --- the two-legged walker ---------------------------------------------------------

void BuildBiped(Vehicle& v, const Look& look) {
  // Each Build function fills in v.body, v.upper, v.guns and v.hw, and sets v.legs to map a Stance
  // onto its joints. It needs v.m to be set first.
  ModelKit& kit = v.kit;
  const Materials& m = v.m;
  // h0 and k0 are the rest turns of the hip and the knee about x, in radians.
  const float thigh = 36, shin = 38, foot = 7, hipDrop = 6;
  const float h0 = 0.5f, k0 = -1.0f;
  // legDrop is the height from the hip joint to the sole. At rest it is 36·cos 0.5 + 38·cos(-0.5)
  // + 7 ≈ 31.6 + 33.3 + 7 ≈ 71.9, so with hipDrop the body stands at y ≈ 77.9 and the soles rest
  // at 0.
  auto legDrop = [=](float h, float k) { return thigh * std::cos(h) + shin * std::cos(h + k) + foot; };
  const int root = kit.Frame("root", -1, V(0, 0, 0));
  v.body = kit.Frame("body", root, V(0, hipDrop + legDrop(h0, k0), 0));
  kit.Box(v.body, m.dark, V(0, 0, 0), V(56, 20, 40));
  int hips[2], knees[2], ankles[2];
  for (int i = 0; i < 2; i++) {
    const float sgn = i == 0 ? 1.0f : -1.0f;
    const std::string side = i == 0 ? "XP" : "XM";
    kit.Cylinder(v.body, m.trim, V(sgn * 26, -hipDrop, 0), V(sgn * 40, -hipDrop, 0), 9, 9, 8);
    hips[i] = kit.Frame("leg_" + side + "_hip", v.body, V(sgn * 34, -hipDrop, 0), V(h0, 0, 0));
    kit.Box(hips[i], m.paint, V(0, -thigh / 2, -2), V(14, thigh + 4, 18));
    kit.Box(hips[i], m.trim, V(sgn * 7.5f, -thigh / 2 + 2, -3), V(2, thigh * 0.7f, 14));
    kit.Cylinder(hips[i], m.dark, V(0, -6, 9), V(0, -thigh + 4, 9), 2.6f, 2.6f, 6);
    knees[i] = kit.Frame("leg_" + side + "_knee", hips[i], V(0, -thigh, 0), V(k0, 0, 0));
    kit.Ball(knees[i], m.trim, V(0, 0, 0), V(8, 8, 8), 3, 6);
    kit.Box(knees[i], m.dark, V(0, -shin / 2, 0), V(11, shin + 2, 13));
    // The ankle's rest turn -(h0 + k0) = 0.5 makes hip + knee + ankle = 0, which keeps the foot
    // level. The legs function keeps the same sum for every pose.
    ankles[i] = kit.Frame("leg_" + side + "_ankle", knees[i], V(0, -shin, 0), V(-(h0 + k0), 0, 0));
    kit.Box(ankles[i], m.dark, V(0, -foot / 2, -6), V(20, foot, 36));
    for (float dx : {-6.0f, 6.0f}) kit.Box(ankles[i], m.trim, V(dx, -foot / 2, -26), V(5, 5, 8));
    kit.Box(ankles[i], m.trim, V(0, -foot / 2, 14), V(6, 5, 6));
  }
  v.upper = kit.Frame("upperbody_Joint", v.body, V(0, 10, 0));
  kit.Profile(v.upper, m.paint, {{-32, 0}, {24, 0}, {28, 18}, {18, 34}, {-12, 34}, {-34, 14}}, -24, 24);
  kit.Box(v.upper, m.glass, V(0, 23, -25), V(28, 7, 8));
  kit.Box(v.upper, m.dark, V(0, 38, -2), V(16, 8, 18));
  kit.Box(v.upper, m.lamp, V(0, 38, -11.2f), V(10, 3, 1));
  kit.Box(v.upper, m.trim, V(0, 18, 28), V(36, 22, 10));
  // Variant 1 adds shoulder fins and armour, and variant 2 adds a crest of antennas. Other variant
  // values add nothing to the walker.
  if (look.variant == 1) {  // the upgraded walker: fins and armour on the shoulders
    for (float sgn : {-1.0f, 1.0f}) {
      kit.Profile(v.upper, m.trim, {{6, 30}, {30, 30}, {34, 44}}, sgn * 9 - 1.5f, sgn * 9 + 1.5f);
      kit.Box(v.upper, m.trim, V(sgn * 24, 30, 0), V(12, 6, 30));
    }
  }
  if (look.variant == 2) {  // the commander: a crest of antennas over the head
    kit.Cylinder(v.upper, m.lamp, V(0, 42, -4), V(0, 62, 6), 1.2f, 0.6f, 5);
    kit.Cylinder(v.upper, m.lamp, V(4, 42, -4), V(10, 56, 4), 1.0f, 0.5f, 5);
    kit.Cylinder(v.upper, m.lamp, V(-4, 42, -4), V(-10, 56, 4), 1.0f, 0.5f, 5);
  }
  const float gunLength = look.cannon ? 54 : 44;
  v.guns[0] = MakeGun(kit, m, v.upper, "XP", V(32, 16, -4), V(0, 0, 0), look.cannon, gunLength, 1);
  v.guns[1] = MakeGun(kit, m, v.upper, "XM", V(-32, 16, -4), V(0, 0, 0), look.cannon, gunLength, 1);
  // Fields in order: upper, body, gunXP, then the canon, launcher, valcan, rifle, antenna and
  // shield places, then size 1. The valcan place (0, -11, 0) is relative to the XP gun's mount, so
  // the gatling hangs under it.
  HardwarePlaces places{v.upper, v.body, v.guns[0].mount, V(16, 36, 12), V(-16, 36, 14), V(0, -11, 0),
                        V(-30, 4, 12), V(10, 34, 24), V(30, 2, -20), 1};
  v.hw = MakeHardware(kit, m, places);

  // The lambda uses the kit by reference and copies the frame ids and dimensions, so it reads rest
  // poses from whichever ModelKit the Vehicle held when it was built.
  v.legs = [&kit, hips, knees, ankles, body = v.body, legDrop, h0, k0, hipDrop](const Stance& s, Pose& p) {
    float drop = 0;
    for (int i = 0; i < 2; i++) {
      // Leg XM comes down at gait 0, leg XP at 0.5.
      const float phi = 2 * kPi * (s.gait + (i == 0 ? 0.5f : 0.0f));
      // swing is positive only during the half cycle where sin(phi) < 0, which is while the foot
      // is lifted. It is scaled by stride, so it is 0 while standing.
      const float swing = std::max(0.0f, -std::sin(phi)) * s.stride;
      float h = h0 + 0.4f * std::cos(phi) * s.stride + 0.25f * swing;
      float k = k0 - 0.8f * swing;
      // crouch raises the hip turn and bends the knee the other way. Because the ankle below takes
      // -(h + k), the foot stays flat. fallen adds 0.6 and -0.4.
      h += 0.45f * s.crouch + 0.7f * s.tuck - 0.25f * s.reach + 0.6f * s.fallen;
      k += -0.9f * s.crouch - 1.3f * s.tuck + 0.5f * s.reach - 0.4f * s.fallen;
      if (i == 0) {  // the XP leg kicks in a melee strike
        // A negative punch (drawn back) scales the hip by 0.5 and the knee by 0.9. A positive
        // punch (the strike) scales them by 1.0 and 0.6.
        h += s.punch < 0 ? 0.5f * s.punch : 1.0f * s.punch;
        k += s.punch < 0 ? 0.9f * s.punch : 0.6f * s.punch;
      }
      p[hips[i]] = FramePose{V(h, 0, 0), kit.RestPose(hips[i]).translate};
      p[knees[i]] = FramePose{V(k, 0, 0), kit.RestPose(knees[i]).translate};
      p[ankles[i]] = FramePose{V(-(h + k), 0, 0), kit.RestPose(ankles[i]).translate};
      // The body's height comes from the leg reaching lowest, so that one foot stays planted.
      // While punching, the XP leg is left out, so the kicking leg never lifts the body.
      if (i == 1 || s.punch == 0) drop = std::max(drop, legDrop(h, k));
    }
    if (s.tuck > 0 || s.reach > 0) drop = legDrop(h0, k0);  // in the air the body keeps its height
    // s.drop lowers the body on top of the legs' height. In the stand animation it is at most 1
    // unit.
    float y = hipDrop + drop - s.drop;
    y = Mix(y, 24, s.fallen);
    // At fallen 1 the body is pitched a further 1.35 rad and shifted 30 along z, and its height
    // goes through Mix with 24.
    p[body] = FramePose{V(s.pitch + 1.35f * s.fallen, 0, s.roll), V(0, y, 30 * s.fallen)};
  };
}

// --- the crawler (four or six legs) --------------------------------------------------

void BuildCrawler(Vehicle& v, const Look& look, int legCount) {
  ModelKit& kit = v.kit;
  const Materials& m = v.m;
  // Only a leg count of 6 builds the larger crawler. Any other count builds the four-legged
  // layout.
  const bool big = legCount == 6;
  const float femur = big ? 60 : 52, shin = 64, pad = 3, hipY = -4, f0 = 0.45f;
  const float hullW = big ? 104 : 90, hullL = big ? 124 : 100;
  // bodyY is the body height that puts the pads on the ground for a given femur lift. For four
  // legs at f0: 4 + 64 + 3 - 52·sin 0.45 ≈ 71 - 22.6 ≈ 48.4. For six legs the femur is 60, giving
  // ≈ 44.9.
  auto bodyY = [=](float lift) { return -hipY + shin + pad - femur * std::sin(lift); };
  const int root = kit.Frame("root", -1, V(0, 0, 0));
  v.body = kit.Frame("body", root, V(0, bodyY(f0), 0));
  kit.Box(v.body, m.paint, V(0, 0, 0), V(hullW, 26, hullL));
  kit.Box(v.body, m.trim, V(0, -4, -hullL / 2 - 3), V(hullW * 0.7f, 14, 6));
  kit.Box(v.body, m.lamp, V(0, -2, -hullL / 2 - 6.2f), V(hullW * 0.45f, 4, 1));
  for (float sgn : {-1.0f, 1.0f}) kit.Box(v.body, m.trim, V(sgn * (hullW / 2 + 3), 2, 0), V(6, 18, hullL * 0.86f));
  struct LegPlace {
    float x, z, yaw;
    const char* name;
    int pair;  // which pair of the gait it steps with
    bool front;
  };
  std::vector<LegPlace> places;
  const float hx = hullW / 2 - 2;
  if (!big) {
    // The four-legged crawler trots: FR with BL is pair 0 and FL with BR is pair 1. The six-legged
    // one walks on tripods: FR, ML and BR, against FL, MR and BL.
    places = {{hx, -38, 0.5f, "FR", 0, true},  {-hx, -38, -0.5f, "FL", 1, true},
              {hx, 38, -0.5f, "BR", 1, false}, {-hx, 38, 0.5f, "BL", 0, false}};
  } else {
    places = {{hx, -48, 0.5f, "FR", 0, true},  {-hx, -48, -0.5f, "FL", 1, true}, {hx + 4, 0, 0, "MR", 1, false},
              {-hx - 4, 0, 0, "ML", 0, false}, {hx, 48, -0.5f, "BR", 0, false}, {-hx, 48, 0.5f, "BL", 1, false}};
  }
  struct LegFrames {
    int hip, femur, knee;
    float sgn, yaw;
    int pair;
    bool front;
  };
  std::vector<LegFrames> legs;
  for (const LegPlace& lp : places) {
    // sgn follows the side of the hull each leg is on. It mirrors the femur and knee turns, so
    // both sides bend the same way.
    const float sgn = lp.x > 0 ? 1.0f : -1.0f;
    LegFrames l{};
    l.sgn = sgn, l.yaw = lp.yaw, l.pair = lp.pair, l.front = lp.front;
    // The hip turns about y to splay the leg. The femur then turns about z by sgn·f0, and the knee
    // turns back by -sgn·f0, so at rest the shin hangs straight down.
    l.hip = kit.Frame(std::string("leg_") + lp.name + "_hip", v.body, V(lp.x, hipY, lp.z), V(0, lp.yaw, 0));
    kit.Cylinder(l.hip, m.dark, V(0, -6, 0), V(0, 6, 0), 9, 9, 8);
    l.femur = kit.Frame(std::string("leg_") + lp.name + "_femur", l.hip, V(0, 0, 0), V(0, 0, sgn * f0));
    kit.Box(l.femur, m.paint, V(sgn * femur / 2, 0, 0), V(femur, 12, 14));
    kit.Box(l.femur, m.trim, V(sgn * femur / 2, 7, 0), V(femur * 0.7f, 2, 10));
    l.knee = kit.Frame(std::string("leg_") + lp.name + "_knee", l.femur, V(sgn * femur, 0, 0), V(0, 0, -sgn * f0));
    kit.Ball(l.knee, m.trim, V(0, 0, 0), V(8, 8, 8), 3, 6);
    kit.Box(l.knee, m.dark, V(0, -shin / 2, 0), V(10, shin, 10));
    kit.Box(l.knee, m.dark, V(0, -shin - pad / 2 + 3, 0), V(16, pad + 3, 16));
    legs.push_back(l);
  }
  v.upper = kit.Frame("upperbody_Joint", v.body, V(0, 13, 4));
  const float tw = big ? 36 : 30;
  kit.Profile(v.upper, m.paint, {{-34, 0}, {30, 0}, {32, 16}, {20, 26}, {-20, 26}, {-36, 10}}, -tw, tw);
  kit.Cylinder(v.upper, m.dark, V(6, 26, 8), V(6, 31, 8), 8, 8, 8);
  kit.Box(v.upper, m.glass, V(0, 16, -31), V(tw * 1.2f, 5, 6));
  if (big) kit.Box(v.upper, m.trim, V(0, 20, 26), V(50, 14, 16));
  const float gunLength = look.cannon ? (big ? 76 : 64) : 50;
  const float gunSize = big ? 1.3f : 1.15f;
  v.guns[0] = MakeGun(kit, m, v.upper, "XP", V(tw - 6, 12, -22), V(0, 0, 0), look.cannon, gunLength, gunSize);
  v.guns[1] = MakeGun(kit, m, v.upper, "XM", V(-tw + 6, 12, -22), V(0, 0, 0), look.cannon, gunLength, gunSize);
  HardwarePlaces places2{v.upper, v.body, v.guns[0].mount, V(14, 28, 14), V(-14, 28, 16), V(0, -12, 0),
                         V(-tw - 4, 6, 10), V(10, 26, 26), V(hullW / 2 + 7, 4, -30), 1};
  v.hw = MakeHardware(kit, m, places2);

  v.legs = [&kit, legs, body = v.body, bodyY, f0](const Stance& s, Pose& p) {
    // 10 is above any lift a grounded leg can reach. If nothing replaces it, the check at 559
    // falls back to f0.
    float lowest = 10;  // the smallest femur lift among the feet on the ground
    for (const LegFrames& l : legs) {
      const float phi = 2 * kPi * (s.gait + (l.pair == 0 ? 0.5f : 0.0f));
      const float swing = std::max(0.0f, -std::sin(phi)) * s.stride;
      // A leg on the XP side swings forward with a positive turn, one on the XM side with a negative one.
      float yaw = l.yaw + l.sgn * 0.38f * std::cos(phi) * s.stride;
      // lift raises the femur and bend bends the knee. tuck bends the knee more than it lifts, by
      // 0.9 against 0.5, which draws the feet up.
      float lift = f0 + 0.4f * swing + 0.5f * s.crouch + 0.5f * s.tuck - 0.2f * s.reach - 0.3f * s.fallen;
      float bend = -f0 - 0.4f * swing - 0.5f * s.crouch - 0.9f * s.tuck + 0.2f * s.reach + 0.3f * s.fallen;
      if (l.front) {  // the front legs rear up to strike
        lift += s.punch < 0 ? -0.8f * s.punch : -0.1f * s.punch;
        bend += s.punch < 0 ? 0.5f * s.punch : 0;
      }
      p[l.hip] = FramePose{V(0, yaw, 0), kit.RestPose(l.hip).translate};
      p[l.femur] = FramePose{V(0, 0, l.sgn * lift), kit.RestPose(l.femur).translate};
      p[l.knee] = FramePose{V(0, 0, l.sgn * bend), kit.RestPose(l.knee).translate};
      // Only legs with their feet down count, so a front leg rearing to strike is left out. The
      // smallest lift gives the largest bodyY, so the body rests on the leg that reaches furthest
      // down.
      if (swing <= 0 && !(l.front && s.punch < 0)) lowest = std::min(lowest, lift);
    }
    // If no foot is down, or the crawler is jumping, the body keeps its rest height.
    if (lowest > 5 || s.tuck > 0 || s.reach > 0) lowest = f0;
    float y = Mix(bodyY(lowest) - s.drop, 40, s.fallen);
    // A fallen crawler rolls 0.9 rad onto its side about z, rather than pitching like the walker.
    p[body] = FramePose{V(s.pitch, 0, s.roll + 0.9f * s.fallen), V(0, y, 0)};
  };
}

// --- the tracked scout -----------------------------------------------------------------

void BuildTracked(Vehicle& v, const Look& look) {
  ModelKit& kit = v.kit;
  const Materials& m = v.m;
  // rest is the body's height with the tracks on the ground, and also where fallen and crouch
  // start from.
  const float rest = 24;
  const int root = kit.Frame("root", -1, V(0, 0, 0));
  v.body = kit.Frame("body", root, V(0, rest, 0));
  kit.Profile(v.body, m.paint, {{-60, -8}, {52, -8}, {58, 6}, {48, 14}, {-40, 14}, {-62, 2}}, -34, 34);
  kit.Box(v.body, m.dark, V(0, 16, 34), V(40, 4, 26));
  kit.Box(v.body, m.lamp, V(20, 8, -59), V(8, 4, 2));
  kit.Box(v.body, m.lamp, V(-20, 8, -59), V(8, 4, 2));
  int tracks[2];
  std::vector<int> wheels;
  for (int i = 0; i < 2; i++) {
    const float sgn = i == 0 ? 1.0f : -1.0f;
    const std::string side = i == 0 ? "XP" : "XM";
    tracks[i] = kit.Frame("track_" + side, v.body, V(sgn * 46, -10, 0));
    kit.Profile(tracks[i], m.dark, {{-60, -14}, {60, -14}, {67, -2}, {58, 12}, {-58, 12}, {-67, -2}}, -11, 11);
    kit.Box(tracks[i], m.paint, V(0, 9, 0), V(25, 7, 112));
    for (int k = 0; k < 4; k++) {
      // Four wheels per side sit at z = -45, -15, 15 and 45.
      int w = kit.Frame("wheel_" + side + "_" + std::to_string(k), tracks[i], V(sgn * 11, -3, -45 + 30.0f * k));
      kit.Cylinder(w, m.trim, V(0, 0, 0), V(sgn * 3, 0, 0), 9.5f, 9.5f, 10);
      kit.Box(w, m.dark, V(sgn * 3.4f, 0, 0), V(1, 17, 3));
      kit.Box(w, m.dark, V(sgn * 3.4f, 0, 0), V(1, 3, 17));
      wheels.push_back(w);
    }
  }
  v.upper = kit.Frame("upperbody_Joint", v.body, V(0, 14, 4));
  kit.Ball(v.upper, m.paint, V(0, 6, 0), V(26, 13, 30), 4, 10);
  kit.Box(v.upper, m.glass, V(0, 10, -25), V(22, 5, 8));
  kit.Cylinder(v.upper, m.dark, V(-10, 14, 12), V(-10, 40, 14), 1.6f, 1.0f, 5);
  kit.Box(v.upper, m.lamp, V(-10, 40, 14), V(8, 4, 4));
  // Only variant 1 adds anything to the tracked body.
  if (look.variant == 1) kit.Box(v.upper, m.trim, V(0, 20, 14), V(30, 6, 20));  // the engineer's crane box
  const float gunLength = look.cannon ? 50 : 48;
  v.guns[0] = MakeGun(kit, m, v.upper, "XP", V(16, 9, -16), V(0, 0, 0), look.cannon, gunLength, 0.85f);
  v.guns[1] = MakeGun(kit, m, v.upper, "XM", V(-16, 9, -16), V(0, 0, 0), look.cannon, gunLength, 0.85f);
  HardwarePlaces places{v.upper, v.body, v.guns[0].mount, V(12, 18, 14), V(-14, 18, 16), V(0, -9, 0),
                        V(-28, 2, 12), V(10, 16, 22), V(36, 6, -30), 0.85f};
  v.hw = MakeHardware(kit, m, places);

  // The tracked body has no legs: the Stance turns its wheels, bobs its tracks and tilts its hull.
  v.legs = [&kit, tracks, wheels, body = v.body, rest](const Stance& s, Pose& p) {
    // Two turns of the wheels a cycle: 60 x 9.5 x 2 pi x 2 / 60 on the ground.
    const float roll = -2 * kPi * 2 * s.gait * (s.stride > 0 ? 1.0f : 0.0f);
    for (int w : wheels) p[w] = FramePose{V(roll, 0, 0), kit.RestPose(w).translate};
    for (int i = 0; i < 2; i++) {
      // Each track bobs 1.2 units through two cycles per gait, and the two sides are half a cycle
      // apart.
      float bob = s.stride > 0 ? 1.2f * std::sin(4 * kPi * s.gait + i * kPi) : 0;
      float dy = bob + 8 * s.crouch + 8 * s.tuck - 6 * s.reach;
      p[tracks[i]] = FramePose{V(0, 0, 0), kit.RestPose(tracks[i]).translate + V(0, dy, 0)};
    }
    float y = Mix(rest - 8 * s.crouch - s.drop, 36, s.fallen);
    float sway = s.stride > 0 ? 0.012f * std::sin(4 * kPi * s.gait) : 0;
    // Only a positive punch moves the hull: it lunges 10 units forward along -z, which is a ram.
    // At fallen 1 the hull rolls 1.3 rad.
    p[body] = FramePose{V(s.pitch + sway, 0, s.roll + 1.3f * s.fallen), V(0, y, -10 * std::max(0.0f, s.punch))};
  };
}

// --- the powered suit (the infantry kind) -----------------------------------------------

void BuildSuit(Vehicle& v, const Look& look) {
  ModelKit& kit = v.kit;
  const Materials& m = v.m;
  const float thighL = 22, shinL = 21, footH = 5, hipDrop = 4;
  auto legDrop = [=](float h, float k) { return thighL * std::cos(h) + shinL * std::cos(h + k) + footH; };
  // The suit's legs are straight at rest, so the body stands at 4 + 22 + 21 + 5 = 52.
  const float standY = hipDrop + legDrop(0, 0);
  const int root = kit.Frame("root", -1, V(0, 0, 0));
  v.body = kit.Frame("body", root, V(0, standY, 0));
  kit.Box(v.body, m.dark, V(0, 0, 0), V(24, 10, 14));
  int thighs[2], shins[2], feet[2];
  for (int i = 0; i < 2; i++) {
    const float sgn = i == 0 ? 1.0f : -1.0f;
    const std::string side = i == 0 ? "XP" : "XM";
    thighs[i] = kit.Frame("thigh_" + side, v.body, V(sgn * 8, -hipDrop, 0));
    shins[i] = kit.Frame("shin_" + side, thighs[i], V(0, -thighL, 0));
    feet[i] = kit.Frame("foot_" + side, shins[i], V(0, -shinL, 0));
    kit.Limb(m.paint, {thighs[i], shins[i], feet[i]}, 5.5f, 4.5f, 7);
    kit.Box(shins[i], m.trim, V(0, -4, -4.8f), V(9, 11, 3));
    kit.Box(feet[i], m.dark, V(0, -footH / 2, -3), V(9, footH, 16));
  }
  v.upper = kit.Frame("upperbody_Joint", v.body, V(0, 5, 0));
  kit.Box(v.upper, m.paint, V(0, 14, 0), V(28, 22, 16));
  kit.Profile(v.upper, m.trim, {{-9, 8}, {-4, 8}, {-4, 26}, {-9, 22}}, -12, 12);
  kit.Ball(v.upper, m.trim, V(0, 31, -1), V(6.5f, 7, 7), 4, 8);
  kit.Box(v.upper, m.lamp, V(0, 31.5f, -7.5f), V(9, 2.5f, 2));
  kit.Box(v.upper, m.dark, V(0, 16, 11), V(20, 18, 8));
  int arms[2], forearms[2], hands[2];
  for (int i = 0; i < 2; i++) {
    const float sgn = i == 0 ? 1.0f : -1.0f;
    const std::string side = i == 0 ? "XP" : "XM";
    arms[i] = kit.Frame("arm_" + side, v.upper, V(sgn * 17.5f, 22, 0));
    forearms[i] = kit.Frame("forearm_" + side, arms[i], V(0, -15, 0));
    hands[i] = kit.Frame("hand_" + side, forearms[i], V(0, -13, 0));
    kit.Limb(m.paint, {arms[i], forearms[i], hands[i]}, 4.2f, 3.6f, 6);
    kit.Box(arms[i], m.trim, V(sgn * 1.5f, 1, 0), V(10, 8, 11));
    kit.Box(hands[i], m.dark, V(0, -2.5f, 0), V(5, 5, 6));
  }
  // The XP gun is a rifle held in the right hand (the arm aims it, so its
  // mount undoes the arm's aiming turn); the XM gun sits on the left shoulder.
  const float shoulderAim = 1.25f, elbowAim = 0.35f;
  const float rifleLength = look.cannon ? 34 : 30;
  // The mount's rest x turn -(1.25 + 0.35) = -1.6 cancels the arm's shoulder and elbow turns,
  // which are both about x, so the rifle points along -z like the other bodies' guns.
  v.guns[0] = MakeGun(kit, m, hands[0], "XP", V(0, -3, 0), V(-(shoulderAim + elbowAim), 0, 0), look.cannon,
                      rifleLength, 0.6f);
  v.guns[1] = MakeGun(kit, m, v.upper, "XM", V(-12, 31, 2), V(0, 0, 0), look.cannon, 30, 0.6f);
  // The hardware is scaled to 0.55, a little under the guns' 0.6. The valcan hangs under the
  // rifle's mount, so it follows the arm.
  HardwarePlaces places{v.upper, v.body, v.guns[0].mount, V(8, 27, 12), V(-8, 27, 13), V(0, -6, 0),
                        V(8, 14, 14), V(6, 25, 13), V(15, 0, -8), 0.55f};
  v.hw = MakeHardware(kit, m, places);

  v.legs = [&kit, thighs, shins, feet, arms, forearms, body = v.body, legDrop, hipDrop, shoulderAim,
            elbowAim](const Stance& s, Pose& p) {
    float drop = 0;
    for (int i = 0; i < 2; i++) {
      const float phi = 2 * kPi * (s.gait + (i == 0 ? 0.5f : 0.0f));
      const float swing = std::max(0.0f, -std::sin(phi)) * s.stride;
      // The legs swing from straight, with no bent rest pose. The lifted foot adds 0.3 at the hip
      // and -0.9 at the knee.
      float h = 0.45f * std::cos(phi) * s.stride + 0.3f * swing;
      float k = -0.9f * swing;
      h += 0.8f * s.crouch + 1.1f * s.tuck - 0.1f * s.reach + 0.9f * s.fallen;
      k += -1.5f * s.crouch - 1.6f * s.tuck + 0.0f * s.reach - 0.5f * s.fallen;
      p[thighs[i]] = FramePose{V(h, 0, 0), kit.RestPose(thighs[i]).translate};
      p[shins[i]] = FramePose{V(k, 0, 0), kit.RestPose(shins[i]).translate};
      p[feet[i]] = FramePose{V(-(h + k), 0, 0), kit.RestPose(feet[i]).translate};
      drop = std::max(drop, legDrop(h, k));
    }
    // While airborne the body keeps its straight-legged height.
    if (s.tuck > 0 || s.reach > 0) drop = legDrop(0, 0);
    // The right arm keeps the rifle on aim; the left one swings, and punches in a melee.
    const float phi = 2 * kPi * s.gait;
    // The right shoulder and elbow are always at the aim turns that the rifle's mount cancels, so
    // the rifle stays level in every stance.
    p[arms[0]] = FramePose{V(shoulderAim, 0, 0), kit.RestPose(arms[0]).translate};
    p[forearms[0]] = FramePose{V(elbowAim, 0, 0), kit.RestPose(forearms[0]).translate};
    float swingArm = 0.3f * std::cos(phi) * s.stride;
    // Working through the limits: at punch -1 the shoulder is -0.7 and the elbow 1.5, drawn back
    // and bent. At punch 1 the shoulder is 1.5 and the elbow 0, thrust out straight.
    float shoulder = swingArm + (s.punch < 0 ? 0.7f * s.punch : 1.5f * s.punch);
    float elbow = 0.3f + (s.punch < 0 ? -1.2f * s.punch : -0.3f * s.punch);
    p[arms[1]] = FramePose{V(shoulder, 0, -0.1f), kit.RestPose(arms[1]).translate};
    p[forearms[1]] = FramePose{V(elbow, 0, 0), kit.RestPose(forearms[1]).translate};
    float y = Mix(hipDrop + drop - s.drop, 12, s.fallen);
    // At fallen 1 the body pitches 1.45 rad and moves 20 along z, and its height goes through Mix
    // with 12.
    p[body] = FramePose{V(s.pitch + 1.45f * s.fallen, 0, s.roll), V(0, y, 20 * s.fallen)};
  };
}

// --- the sample's vehicles -------------------------------------------------------------

enum Body { kBiped, kCrawler4, kCrawler6, kTracked, kSuit };

// number sets the file path. body picks the builder, and look is passed to it and to
// AddAnimations.
struct VehicleSpec {
  int number;
  Body body;
  Look look;
};

// Each palette lists paint, trim, dark, lamp and glass in the order Paint declares them.
Paint Blue() { return {Rgb(40, 86, 184), Rgb(206, 210, 222), Rgb(50, 54, 62), Rgb(255, 214, 90), Rgb(110, 220, 255)}; }
Paint Teal() { return {Rgb(26, 140, 128), Rgb(214, 218, 200), Rgb(46, 54, 56), Rgb(255, 230, 120), Rgb(150, 255, 220)}; }
Paint Olive() { return {Rgb(92, 118, 56), Rgb(200, 186, 140), Rgb(54, 56, 46), Rgb(255, 200, 80), Rgb(140, 230, 255)}; }
Paint Gold() { return {Rgb(32, 66, 176), Rgb(236, 184, 40), Rgb(42, 46, 60), Rgb(255, 240, 140), Rgb(120, 230, 255)}; }
Paint Rust() { return {Rgb(172, 70, 38), Rgb(126, 124, 112), Rgb(48, 42, 40), Rgb(255, 70, 50), Rgb(255, 120, 90)}; }
Paint Crimson() { return {Rgb(140, 30, 40), Rgb(96, 94, 100), Rgb(38, 34, 38), Rgb(255, 80, 60), Rgb(255, 110, 110)}; }
Paint Black() { return {Rgb(40, 38, 46), Rgb(190, 30, 30), Rgb(26, 24, 28), Rgb(255, 60, 40), Rgb(255, 90, 70)}; }
Paint Steel() { return {Rgb(96, 104, 122), Rgb(176, 48, 36), Rgb(42, 42, 46), Rgb(255, 90, 60), Rgb(255, 150, 120)}; }

// Model numbers as the sample unit table names them.
const VehicleSpec kVehicles[] = {
    {0, kBiped, {Blue(), true, kAlternate, 0}},     {1, kTracked, {Teal(), false, kSingle, 0}},
    {2, kCrawler4, {Olive(), true, kBoth, 0}},      {3, kBiped, {Rust(), false, kSingle, 0}},
    {4, kCrawler4, {Crimson(), true, kSingle, 0}},  {5, kBiped, {Gold(), true, kAlternate, 1}},
    {6, kSuit, {Steel(), false, kSingle, 0}},       {7, kTracked, {Rust(), false, kAlternate, 0}},
    {8, kCrawler6, {Black(), true, kBoth, 0}},      {9, kBiped, {Black(), false, kBoth, 2}},
    {10, kSuit, {Blue(), true, kAlternate, 0}},     {11, kTracked, {Olive(), false, kSingle, 1}},
};

// For each entry, BattleVehicles builds a fresh Vehicle in a fixed order: materials, then the body
// (which sets legs), then the animations, then the write. Example: entry 5 is written to
// battle/vehicle/0005/0005.mv1.
void BattleVehicles(GenContext& ctx) {
  for (const VehicleSpec& entry : kVehicles) {
    Vehicle v;
    v.m = MakeMaterials(v.kit, entry.look.paint);
    // There is one case for each Body value. Every entry in kVehicles names one of them.
    switch (entry.body) {
      case kBiped: BuildBiped(v, entry.look); break;
      case kCrawler4: BuildCrawler(v, entry.look, 4); break;
      case kCrawler6: BuildCrawler(v, entry.look, 6); break;
      case kTracked: BuildTracked(v, entry.look); break;
      case kSuit: BuildSuit(v, entry.look); break;
    }
    AddAnimations(v, entry.look.fire);
    char path[64];
    // Both %04d fields take the same number, so the folder and the file share the zero-padded
    // model number.
    std::snprintf(path, sizeof path, "battle/vehicle/%04d/%04d.mv1", entry.number, entry.number);
    GenWriteModel(ctx, path, v.kit);
  }
}

// This static object is constructed at static initialisation with the name "battle vehicles" and
// BattleVehicles.
GenRegister gRegister("battle vehicles", BattleVehicles);

}  // namespace
}  // namespace bgen

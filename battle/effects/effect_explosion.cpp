// Explosions built of many rows at once: black smoke and orange fire puffs,
// partly in rings about the centre, one bright flash, and for the larger
// ones light rays.

#include <cmath>

#include "battle/effects/effect.h"
#include "battle/effects/effect_presets.h"
#include "shell/math_util.h"

namespace {

constexpr float kPi = 3.141592f;

float RS(float v) { return RandSpread(v); }

enum PuffKind { SMOKE = 1, FIRE = 2 };

struct PuffSet {
  PuffKind kind;
  int count;  // 1: a puff at the centre; 3 or 5: a ring
  int life;
  float radius;  // ring offset R
  float speed;   // ring speed V
  float rise;    // vertical base speed b
  float scale, growth;
  float fadeIn, fadeOut;
};

// One puff: offset o and ring speed d (zero outside a ring). It slows to
// rest two thirds into its life, then drifts back slowly with a light lift.
void Puff(float x, float y, float z, const PuffSet& s, Vec3 o, Vec3 d) {
  EffectDataRecord t;
  EffectClear(&t);
  t.type = s.kind;
  t.life = s.life;
  const float l = static_cast<float>(s.life);
  const float px = RS(50), py = RS(50), pz = RS(50);
  t.pos = Vec3{x + o.x + px, y + o.y + py, z + o.z + pz};
  const float ux = RS(3), uy = RS(3), uz = RS(3);
  t.vel = Vec3{d.x + ux, d.y + s.rise + uy, d.z + uz};
  t.acc = Vec3{-1.5f * t.vel.x / l, -1.5f * t.vel.y / l + 0.01f, -1.5f * t.vel.z / l};
  t.scale = Vec3{s.scale, s.scale, s.scale};
  t.scaleVel = Vec3{s.growth, s.growth, s.growth};
  t.rot = Vec3{0, 0, RS(kPi)};
  const float w = RS(s.kind == SMOKE ? 0.3141592f : 0.1570796f);
  t.rotVel = Vec3{0, 0, w};
  t.rotAcc = Vec3{0, 0, -1.5f * w / l};
  t.alpha = 255;
  t.fadeIn = s.fadeIn;
  t.fadeOut = s.fadeOut;
  t.color = s.kind == SMOKE ? ColorF{0, 0, 0, 1} : ColorF{1, 0.3f, 0, 1};
  EffectSet(&t);
}

void Puffs(float x, float y, float z, const PuffSet& s) {
  if (s.count == 1) {
    Puff(x, y, z, s, Vec3{0, 0, 0}, Vec3{0, 0, 0});
    return;
  }
  // Three puffs are not evenly spaced (0, 2.07 and 4.15 radians); five are.
  const float step = s.count == 3 ? 2.07345072f : 1.2566368f;
  for (int i = 0; i < s.count; i++) {
    const float a = static_cast<float>(i) * step;
    const float sa = std::sin(a), ca = std::cos(a);
    Puff(x, y, z, s, Vec3{sa * s.radius, 0, ca * s.radius}, Vec3{sa * s.speed, 0, ca * s.speed});
  }
}

// The flash shrinks by its growth and is drawn over everything (type 501).
void Flash(float x, float y, float z, float scale, float growth) {
  EffectDataRecord t;
  EffectClear(&t);
  t.type = 501;
  t.life = 20;
  t.pos = Vec3{x, y, z};
  t.scale = Vec3{scale, scale, 1};
  t.scaleVel = Vec3{growth, growth, 0};
  t.rot = Vec3{0, 0, RS(kPi)};
  t.rotVel = Vec3{0, 0, RS(0.03141592f)};
  t.alpha = 255;
  t.fadeIn = 10;
  t.fadeOut = 10;
  t.color = ColorF{1, 0.8f, 0.6f, 1};
  EffectSet(&t);
}

}  // namespace

void EffectExplosion(float x, float y, float z) {
  Puffs(x, y, z, PuffSet{SMOKE, 1, 60, 0, 0, 5, 1.5f, 0.05f, 30, 30});
  Puffs(x, y, z, PuffSet{FIRE, 1, 60, 0, 0, 2, 1, 0.05f, 10, 30});
  Flash(x, y, z, 1.5f, -0.05f);
}

void EffectExplosionLarge(float x, float y, float z) {
  Puffs(x, y, z, PuffSet{SMOKE, 3, 80, 30, 15, 0, 1.5f, 0.05f, 40, 40});
  Puffs(x, y, z, PuffSet{SMOKE, 1, 60, 0, 0, 5, 1.5f, 0.05f, 30, 30});
  Puffs(x, y, z, PuffSet{FIRE, 3, 60, 20, 12, 0, 1, 0.01f, 10, 20});
  Puffs(x, y, z, PuffSet{FIRE, 1, 40, 0, 0, 2, 1, 0.05f, 10, 10});
  Flash(x, y, z, 2, -0.1f);
  for (int i = 0; i < 3; i++) EffectRay(x, y, z, -1, 5, ColorF{0.5f, 0.4f, 0.3f, 1});
}

void EffectExplosionHuge(float x, float y, float z) {
  Puffs(x, y, z, PuffSet{SMOKE, 5, 100, 50, 20, 0, 2, 0.06f, 50, 50});
  Puffs(x, y, z, PuffSet{SMOKE, 3, 80, 20, 10, 5, 2, 0.06f, 40, 40});
  Puffs(x, y, z, PuffSet{FIRE, 3, 80, 20, 15, 0, 1, 0.01f, 10, 60});
  // Its fades (10 + 60) exceed its life: stored with life 75.
  Puffs(x, y, z, PuffSet{FIRE, 3, 60, 5, 8, 2, 1.5f, 0.08f, 10, 60});
  Flash(x, y, z, 3, -0.15f);
  for (int i = 0; i < 5; i++) EffectRay(x, y, z, -1, 8, ColorF{1, 0.8f, 0.6f, 1});
}

void EffectRay(float x, float y, float z, int unit, float size, ColorF colour) {
  EffectDataRecord t;
  EffectClear(&t);
  t.type = 1001;
  t.life = 50;
  t.pos = Vec3{x, y, z};
  // A random yaw and a pitch between 0 and a right angle above the horizontal.
  const float yaw = RS(kPi);
  const float pitch = 0.785398f + RS(0.785398f);
  t.rot = Vec3{yaw, pitch, 0};
  const float driftYaw = RS(0.03141592f);
  const float driftPitch = RS(0.03141592f);
  t.rotVel = Vec3{driftYaw, driftPitch, 0};
  // The wedges narrow to nothing over the 50 steps while the ray grows to
  // 350 x size.
  t.scale = Vec3{0.3141592f, 0.3141592f, 100 * size};
  t.scaleVel = Vec3{-0.006283184f, -0.006283184f, 5 * size};
  t.alpha = 255;
  t.fadeIn = 5;
  t.fadeOut = 40;
  t.color = colour;
  t.unit = unit;
  EffectSet(&t);
}

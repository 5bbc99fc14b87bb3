// The one-row effect presets: dust, smoke, flashes, sparks, streaks and
// beams, thrown pieces, rings and sparkles. Each fills a template from
// EffectClear, draws its random values and stores it.

#include "battle/effects/effect_presets.h"

#include "battle/effects/effect.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "platform/random.h"
#include "shell/math_util.h"

namespace {

constexpr float kPi = 3.141592f;
constexpr float kHalfPi = 1.570796f;

// Every random spread in these presets goes through RandSpread by this short name.
float RS(float v) { return RandSpread(v); }

// Returns the vector AngleToVector writes for a yaw, pitch and length, so a direction can be used
// inside an initialiser.
Vec3 AV(float yaw, float pitch, float length) {
  Vec3 v;
  AngleToVector(&v, yaw, pitch, length);
  return v;
}

Vec3 All(float v) { return Vec3{v, v, v}; }
Vec3 Plus(Vec3 a, Vec3 b) { return Vec3{a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 Times(Vec3 a, float k) { return Vec3{a.x * k, a.y * k, a.z * k}; }

// Starts every preset from a record cleared by EffectClear, so any field a preset does not set
// keeps EffectClear's value.
EffectDataRecord Template(int type, int life, float x, float y, float z) {
  EffectDataRecord t;
  EffectClear(&t);
  t.type = type;
  t.life = life;
  t.pos = Vec3{x, y, z};
  return t;
}

// A spin of one axis chosen at random: RS(range) on it, 0 on the others.
Vec3 SpinOnOneAxis(float range) {
  // An axis value other than 0, 1 or 2 would leave the spin zero on every axis.
  const int axis = RandomUpTo(2);
  const float spin = RS(range);
  return Vec3{axis == 0 ? spin : 0.0f, axis == 1 ? spin : 0.0f, axis == 2 ? spin : 0.0f};
}

// The four smokes of type 101 turned along a line: they stop growing as
// they end (growth change = -growth / life).
void LineSmoke(float x, float y, float z, float yaw, float pitch, int life, float speed,
               float behind, float scale, float growth, float fadeIn, float fadeOut) {
  const Vec3 v = AV(yaw, pitch, speed);
  // The start is moved back by `behind` steps of the velocity, so the smoke begins where it would
  // have been that many steps earlier; EffectMuzzleSmoke passes 0 and starts at the muzzle.
  EffectDataRecord t = Template(101, life, x - behind * v.x, y - behind * v.y, z - behind * v.z);
  t.vel = v;
  t.scale = All(scale);
  t.scaleVel = All(growth);
  // For EffectMuzzleSmoke, growth 0.1 over life 20 gives -0.005 per step.
  t.scaleAcc = All(-growth / static_cast<float>(life));
  // Type 101 draws with its own rotation, turning by z, then x negated, then y, so pitch goes in
  // x, yaw in y and a random roll in z.
  t.rot = Vec3{pitch, yaw, RS(kPi)};
  t.rotVel = Vec3{0, 0, RS(0.1570796f)};
  t.alpha = 160;
  t.fadeIn = fadeIn;
  t.fadeOut = fadeOut;
  EffectSet(&t);
}

// Flashes, sparks and black smoke of types 1 and 2: a spin w that dies away
// over the life.
void Puff(EffectDataRecord* t, float growth) {
  // Leaves fadeOut and colour to the caller; every caller sets fadeOut after this call.
  t->scaleVel = All(growth);
  t->rot = Vec3{0, 0, RS(kPi)};
  const float w = RS(0.3141592f);
  t->rotVel = Vec3{0, 0, w};
  // The spin falls by w/life per step, so it reaches zero as the life ends: with life 30 and w 0.2
  // it drops about 0.0067 a step.
  t->rotAcc = Vec3{0, 0, -w / static_cast<float>(t->life)};
  t->alpha = 255;
  t->fadeIn = 5;
}

void MuzzleFlash(float x, float y, float z, float yaw, float pitch, int life, float scale,
                 float growth, float fadeIn, float fadeOut) {
  // Type 402 draws turned to its direction, with the model shifted up before scaling, so the flash
  // points along yaw and pitch from the muzzle.
  EffectDataRecord t = Template(402, life, x, y, z);
  t.scale = All(scale);
  t.scaleVel = Vec3{growth, growth, 0};
  t.rot = Vec3{pitch, yaw, RS(kPi)};
  t.rotVel = Vec3{0, 0, RS(0.06283184f)};
  t.alpha = 255;
  t.fadeIn = fadeIn;
  t.fadeOut = fadeOut;
  t.color = ColorF{1, 0.8f, 0.4f, 1};
  EffectSet(&t);
}

void Streak(float x, float y, float z, float angle, int life, Vec3 scale, float growth,
            float fadeOut) {
  // Type 1301 draws facing the camera with depth testing off, so a streak shows through anything
  // in front of it.
  EffectDataRecord t = Template(1301, life, x, y, z);
  t.scale = scale;
  t.scaleVel = Vec3{growth, growth, 0};
  t.rot = Vec3{0, 0, angle};
  t.alpha = 255;
  t.fadeIn = 3;
  t.fadeOut = fadeOut;
  t.color = ColorF{0.2f, 0.8f, 1, 1};
  EffectSet(&t);
}

void Beam(int life, float x, float y, float z, float rise) {
  EffectDataRecord t = Template(1501, life, x, y, z);
  // Only `rise` moves the beam: EffectBeamRise passes 20 a step, EffectBeam 0.
  t.vel = Vec3{0, rise, 0};
  t.scale = Vec3{0.05f, 0.5f, 1};
  t.alpha = 255;
  t.fadeIn = 10;
  t.fadeOut = 10;
  EffectSet(&t);
}

// Debris and fragments leave upward in a random direction.
Vec3 ThrowVelocity(float speed) {
  const float yaw = RS(kPi);
  const float pitch = 0.785398f + RS(0.6283184f);
  // The lift of 10 plus a spread is added to the angled throw, so pieces rise even when the drawn
  // pitch is low.
  return Plus(AV(yaw, pitch, speed), Vec3{0, 10 + RS(3), 0});
}

void Debris(float x, float y, float z, ColorF colour, int life, float speed, Vec3 scale,
            float fadeOut) {
  EffectDataRecord t = Template(301, life, x, y, z);
  // The same throw as ThrowVelocity, drawn inline so that the drawn yaw and pitch can also turn
  // the piece; type 301's debris orientation reads rot.x and rot.y.
  const float yaw = RS(kPi);
  const float pitch = 0.785398f + RS(0.6283184f);
  t.vel = Plus(AV(yaw, pitch, speed), Vec3{0, 10 + RS(3), 0});
  // A constant downward pull of 0.7 a step, the same as Fragment's.
  t.acc = Vec3{0, -0.7f, 0};
  t.scale = scale;
  t.rot = Vec3{pitch, yaw, 0};
  t.alpha = 255;
  t.fadeIn = 5;
  t.fadeOut = fadeOut;
  t.color = colour;
  EffectSet(&t);
}

void Fragment(float x, float y, float z, ColorF colour, float speed, float scale, float fadeOut) {
  EffectDataRecord t = Template(901, 60, x, y, z);
  t.vel = ThrowVelocity(speed);
  t.acc = Vec3{0, -0.7f, 0};
  t.scale = All(scale);
  t.rot = Vec3{RS(kPi), RS(kPi), RS(kPi)};
  t.rotVel = SpinOnOneAxis(0.6283184f);
  t.alpha = 255;
  t.fadeIn = 5;
  t.fadeOut = fadeOut;
  t.color = colour;
  // color2 becomes the model's specular colour when this row is drawn.
  t.color2 = ColorF{1, 1, 1, 1};
  EffectSet(&t);
}

// The warp rings grow, stop two thirds into their life and shrink after.
void WarpRing(float x, float y, float z, ColorF colour, int life, float growth, float fadeOut) {
  EffectDataRecord t = Template(801, life, x, y, z);
  t.scale = All(0.5f);
  t.scaleVel = All(growth);
  // Growth falls by 1.5 × growth / life a step and reaches zero two thirds into the life: for
  // EffectWarpRing, 0.1 over 25 gives -0.006, zero after about 16.7 steps, and the ring shrinks
  // after that.
  t.scaleAcc = All(-1.5f * growth / static_cast<float>(life));
  // Type 801 draws with its own rotation and an offset back; x = -pi/2 turns the ring a right
  // angle about x.
  t.rot = Vec3{-kHalfPi, 0, RS(kPi)};
  const float w = 0.6283184f + RS(0.3141592f);
  t.rotVel = Vec3{0, 0, w};
  t.rotAcc = Vec3{0, 0, -w / static_cast<float>(life)};
  t.alpha = 255;
  t.fadeIn = 2;
  t.fadeOut = fadeOut;
  t.color = colour;
  EffectSet(&t);
}

void Orbit(int unit, ColorF colour, float scale, float k) {
  // An out-of-range unit index stores nothing.
  if (unit < 0 || unit >= UNIT_COUNT) return;
  const Vec3 p = UnitData[unit].body.pos;
  EffectDataRecord t = Template(1401, 120, p.x, p.y, p.z);
  // The row keeps the unit index alongside its start at the unit's body position.
  t.unit = unit;
  t.scale = All(scale);
  t.rot = Vec3{RS(kPi), RS(kHalfPi), 0};
  // A random choice picks which of the first two axes spins at the caller's rate k; the other gets
  // a random spread.
  t.rotVel = RandomUpTo(1) == 0 ? Vec3{k, RS(0.1570796f), 0} : Vec3{RS(0.1570796f), k, 0};
  t.alpha = 255;
  t.fadeIn = 5;
  t.fadeOut = 10;
  t.color = colour;
  EffectSet(&t);
}

}  // namespace

// --- smoke and dust ----------------------------------------------------------------

void EffectDust(float x, float y, float z) {
  const float dx = RS(30);
  const float dz = RS(30);
  // Dust sits 10 above the ground under the point, whatever y is passed.
  EffectDataRecord t = Template(201, 40, x + dx, BlockGroundHeight(x, y, z) + 10, z + dz);
  t.scale = Vec3{0.05f, 0.1f, 1};
  t.scaleVel = Vec3{0.02f, 0.03f, 0};
  t.alpha = 180;
  t.fadeIn = 2;
  t.fadeOut = 20;
  EffectSet(&t);
}

void EffectSmoke(float x, float y, float z) {
  // Starts 100 above the ground; growth 0.2 falling by 0.01 a step reaches zero exactly at the end
  // of its 20-step life.
  EffectDataRecord t = Template(101, 20, x, BlockGroundHeight(x, y, z) + 100, z);
  t.scale = All(0.5f);
  t.scaleVel = All(0.2f);
  t.scaleAcc = All(-0.01f);
  t.rot = Vec3{-kHalfPi, 0, RS(kPi)};
  t.rotVel = Vec3{0, 0, RS(0.1570796f)};
  t.alpha = 160;
  t.fadeIn = 2;
  t.fadeOut = 10;
  EffectSet(&t);
}

void EffectMuzzleSmoke(float x, float y, float z, float yaw, float pitch) {
  // Arguments after the angles: life, speed, behind, scale, growth, fadeIn, fadeOut.
  LineSmoke(x, y, z, yaw, pitch, 20, -3, 0, 0.3f, 0.1f, 2, 10);
}

void EffectHitSmoke(float x, float y, float z, float yaw, float pitch) {
  // Starts 20 velocity steps back and lives twice as long as the muzzle smoke.
  LineSmoke(x, y, z, yaw, pitch, 40, -5, 20, 1, 0.3f, 2, 30);
}

void EffectBlastSmoke(float x, float y, float z, float yaw, float pitch) {
  LineSmoke(x, y, z, yaw, pitch, 80, -2, 40, 1.5f, 0.5f, 10, 60);
}

void EffectHitFlash(float x, float y, float z, float yaw, float pitch) {
  EffectDataRecord t = Template(1, 30, x, y, z);
  // Flies out along the hit direction at 10 with a rise of 0.1 a step; no colour is set, so it
  // keeps the cleared one.
  t.vel = AV(yaw, pitch, 10);
  t.acc = Vec3{0, 0.1f, 0};
  t.scale = All(0.05f);
  Puff(&t, 0.02f);
  t.fadeOut = 20;
  EffectSet(&t);
}

void EffectSpark(float x, float y, float z, float yaw, float pitch) {
  EffectDataRecord t = Template(2, 60, x, y, z);
  // Each angle gets its own spread, so sparks fan out around the given direction.
  t.vel = AV(yaw + RS(0.1570796f), pitch + RS(0.1570796f), 15);
  t.acc = Vec3{0, 0.1f, 0};
  t.scale = All(0.02f);
  Puff(&t, 0.02f);
  t.fadeOut = 20;
  t.color = ColorF{1, 0.6f, 0.2f, 1};
  EffectSet(&t);
}

void EffectSmokeBlack(float x, float y, float z) {
  EffectDataRecord t = Template(1, 80, x, y, z);
  // A fixed drift with no random part; only the roll and the spin vary between calls.
  t.vel = Vec3{1, 3, 1};
  t.acc = Vec3{0, 0.1f, 0};
  t.scale = All(0.05f);
  Puff(&t, 0.02f);
  t.fadeOut = 40;
  t.color = ColorF{0, 0, 0, 1};
  EffectSet(&t);
}

// --- muzzle flashes -------------------------------------------------------------------

void EffectInfantryFlash(float x, float y, float z, float yaw, float pitch) {
  // Arguments after the angles: life, scale, growth, fadeIn, fadeOut; the infantry flash lasts 3
  // steps with no fades.
  MuzzleFlash(x, y, z, yaw, pitch, 3, 0.1f, 0.01f, 0, 0);
}

void EffectMuzzleFlash(float x, float y, float z, float yaw, float pitch) {
  MuzzleFlash(x, y, z, yaw, pitch, 5, 0.5f, 0.05f, 1, 2);
}

void EffectMuzzleFlashLarge(float x, float y, float z, float yaw, float pitch) {
  MuzzleFlash(x, y, z, yaw, pitch, 8, 1, 0.1f, 1, 2);
  EffectMuzzleSmoke(x, y, z, yaw, pitch);
}

void EffectCannonBlast(float x, float y, float z, float yaw, float pitch) {
  // The cannon adds line smoke and a whole explosion at the same point, so one call stores many
  // rows.
  MuzzleFlash(x, y, z, yaw, pitch, 30, 2, 0.05f, 3, 10);
  EffectBlastSmoke(x, y, z, yaw, pitch);
  EffectExplosion(x, y, z);
}

// --- streaks and beams ----------------------------------------------------------------

void EffectStreak(float x, float y, float z, float angle) {
  // Arguments: the angle as roll, then life, scale, growth and fadeOut; the three sizes live 20,
  // 40 and 60 steps with y scales 1, 3 and 5.
  Streak(x, y, z, angle, 20, Vec3{0.3f, 1, 1}, 0.02f, 10);
}

void EffectStreakLong(float x, float y, float z, float angle) {
  Streak(x, y, z, angle, 40, Vec3{0.6f, 3, 1}, 0.04f, 20);
}

void EffectStreakHuge(float x, float y, float z, float angle) {
  Streak(x, y, z, angle, 60, Vec3{1, 5, 1}, 0.04f, 40);
}

void EffectBeamRise(float x, float y, float z) { Beam(20, x, y, z, 20); }

void EffectBeam(float x, float y, float z) { Beam(120, x, BlockGroundHeight(x, y, z) + 100, z, 0); }

// --- thrown pieces --------------------------------------------------------------------

void EffectCartridge(float x, float y, float z, float size, float yaw, float pitch) {
  EffectDataRecord t = Template(1101, 80, x, y, z);
  // Out of the side of the gun, 0.35 pi above the horizontal, with a wobble.
  t.vel = Plus(AV(yaw - kHalfPi, 1.0995572f, 6), Vec3{RS(1), RS(1), RS(1)});
  // Falls by 0.4 a step, lighter than debris and fragments at 0.7.
  t.acc = Vec3{0, -0.4f, 0};
  t.scale = Vec3{0.2f * size, size, 0.2f * size};
  t.rot = Vec3{pitch, yaw, RS(kPi)};
  t.rotVel = SpinOnOneAxis(0.06283184f);
  t.alpha = 255;
  t.fadeIn = 5;
  t.fadeOut = 30;
  t.color = ColorF{0.8f, 0.8f, 0.8f, 1};
  t.color2 = ColorF{1, 1, 1, 1};
  EffectSet(&t);
}

void EffectGrenade(float x, float y, float z, float size, float yaw, float pitch) {
  EffectDataRecord t = Template(1201, 80, x, y, z);
  t.vel = AV(yaw, pitch, 25);
  t.acc = Vec3{0, -0.4f, 0};
  t.scale = All(size);
  // No starting rotation is set; the grenade only tumbles about x at 0.314 a step.
  t.rotVel = Vec3{0.3141592f, 0, 0};
  t.alpha = 255;
  t.fadeIn = 10;
  t.fadeOut = 10;
  t.color = ColorF{0.8f, 0.8f, 0.8f, 1};
  t.color2 = ColorF{1, 1, 1, 1};
  EffectSet(&t);
}

void EffectDebris(float x, float y, float z, ColorF colour) {
  Debris(x, y, z, colour, 60, 15, Vec3{0.05f, 0.2f, 1}, 20);
}

void EffectDebrisLarge(float x, float y, float z, ColorF colour) {
  Debris(x, y, z, colour, 80, 20, Vec3{0.1f, 0.4f, 1}, 40);
}

void EffectFragment(float x, float y, float z, ColorF colour) {
  // Arguments after the colour: speed, scale, fadeOut; life is always 60.
  Fragment(x, y, z, colour, 15, 0.1f, 20);
}

void EffectFragmentLarge(float x, float y, float z, ColorF colour) {
  Fragment(x, y, z, colour, 20, 0.2f, 30);
}

// --- rings and sparkles -----------------------------------------------------------------

void EffectWarpRing(float x, float y, float z, ColorF colour) {
  WarpRing(x, y, z, colour, 25, 0.1f, 20);
}

void EffectWarpRingLarge(float x, float y, float z, ColorF colour) {
  WarpRing(x, y, z, colour, 80, 0.18f, 60);
}

void EffectRepair(float x, float y, float z, ColorF colour) {
  EffectDataRecord t = Template(601, 60, x, y, z);
  // Shrinks from s + 0.1 to 0.1 over its life.
  const float s = 0.4f + RS(0.2f);
  t.scale = Vec3{s + 0.1f, s + 0.1f, 1};
  // With s = 0.5, the scale starts at 0.6 and falls by about 0.0083 a step to 0.1 at step 60.
  t.scaleVel = Vec3{-s / 60, -s / 60, 0};
  t.rot = Vec3{0, 0, RS(kPi)};
  t.rotVel = Vec3{0, 0, 0.09424776f};
  t.alpha = 255;
  t.fadeIn = 3;
  t.fadeOut = 30;
  t.color = colour;
  EffectSet(&t);
}

void EffectWarpSpark(float x, float y, float z, ColorF colour) {
  // Life is 60 plus RandomUpTo(20), so sparks from one burst end at different steps.
  const int life = 60 + RandomUpTo(20);
  const float l = static_cast<float>(life);
  EffectDataRecord t = Template(701, life, x, y, z);
  // Out at speed 6 in a random direction, to rest and to nothing at the end.
  const float yaw = RS(kPi);
  const float pitch = RS(kPi);
  t.vel = AV(yaw, pitch, 6);
  // The velocity falls by vel/life a step: with life 70 and speed 6 it loses about 0.086 a step
  // and stops at the end.
  t.acc = Times(t.vel, -1 / l);
  t.scale = Vec3{0.2f, 0.2f, 1};
  // A scale of 0.2 shrinks to zero over the same life.
  t.scaleVel = Vec3{-0.2f / l, -0.2f / l, 0};
  t.alpha = 255;
  t.fadeIn = 5;
  t.fadeOut = 20;
  t.color = colour;
  EffectSet(&t);
}

// The three orbit sizes differ in scale (0.15, 0.3, 0.5) and in the fixed spin rate k.
void EffectOrbitSmall(int unit, ColorF colour) { Orbit(unit, colour, 0.15f, 0.12566368f); }
void EffectOrbit(int unit, ColorF colour) { Orbit(unit, colour, 0.3f, 0.1570796f); }
void EffectOrbitLarge(int unit, ColorF colour) { Orbit(unit, colour, 0.5f, 0.18849552f); }

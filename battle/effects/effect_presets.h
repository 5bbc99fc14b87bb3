// Effect presets: every kind of dust, smoke, flash, spark, debris, cartridge,
// grenade, ring, beam, ray and explosion started with one call. Each fills
// a template, stores it and keeps nothing.
#pragma once

#include "platform/graphics.h"

// Placed at the ground height under x and z, not at y, with a random spread of RS(30) in x and z.
void EffectDust(float x, float y, float z);
void EffectSmoke(float x, float y, float z);
void EffectMuzzleSmoke(float x, float y, float z, float yaw, float pitch);
void EffectHitSmoke(float x, float y, float z, float yaw, float pitch);
void EffectBlastSmoke(float x, float y, float z, float yaw, float pitch);
void EffectHitFlash(float x, float y, float z, float yaw, float pitch);
void EffectSpark(float x, float y, float z, float yaw, float pitch);
void EffectSmokeBlack(float x, float y, float z);
void EffectInfantryFlash(float x, float y, float z, float yaw, float pitch);
void EffectMuzzleFlash(float x, float y, float z, float yaw, float pitch);
void EffectMuzzleFlashLarge(float x, float y, float z, float yaw, float pitch);
// Also stores the blast smoke and a full EffectExplosion at the same point.
void EffectCannonBlast(float x, float y, float z, float yaw, float pitch);
// The angle sets the streak's roll; streaks draw through anything in front of them.
void EffectStreak(float x, float y, float z, float angle);
void EffectStreakLong(float x, float y, float z, float angle);
void EffectStreakHuge(float x, float y, float z, float angle);
void EffectBeamRise(float x, float y, float z);
// Ignores y: the beam stands 100 above the ground under x and z.
void EffectBeam(float x, float y, float z);
void EffectCartridge(float x, float y, float z, float size, float yaw, float pitch);
void EffectGrenade(float x, float y, float z, float size, float yaw, float pitch);
void EffectDebris(float x, float y, float z, ColorF colour);
void EffectDebrisLarge(float x, float y, float z, ColorF colour);
void EffectFragment(float x, float y, float z, ColorF colour);
void EffectFragmentLarge(float x, float y, float z, ColorF colour);
void EffectWarpRing(float x, float y, float z, ColorF colour);
void EffectWarpRingLarge(float x, float y, float z, ColorF colour);
// Orbits start at the unit's body position and keep its index; an out-of-range index stores
// nothing.
void EffectOrbitSmall(int unit, ColorF colour);
void EffectOrbit(int unit, ColorF colour);
void EffectOrbitLarge(int unit, ColorF colour);
void EffectRepair(float x, float y, float z, ColorF colour);
void EffectWarpSpark(float x, float y, float z, ColorF colour);

// Explosions and rays.
void EffectExplosion(float x, float y, float z);
void EffectExplosionLarge(float x, float y, float z);
void EffectExplosionHuge(float x, float y, float z);
// Size scales the ray's length, which grows from 100 to 350 times size over its 50 steps;
// explosions pass -1 as the unit.
void EffectRay(float x, float y, float z, int unit, float size, ColorF colour);

// The names the rest of the battle also uses for some of these.
inline void EffectSmokeTrail(float x, float y, float z, float yaw, float pitch) {
  // The same row as the muzzle smoke.
  EffectMuzzleSmoke(x, y, z, yaw, pitch);
}
inline void EffectFlame(float x, float y, float z, float yaw, float pitch) {
  // A flame is one spark row.
  EffectSpark(x, y, z, yaw, pitch);
}
inline void EffectRingLarge(float x, float y, float z, ColorF colour) {
  EffectWarpRingLarge(x, y, z, colour);
}
// A unit aura is the large orbit, with the same unit-range check.
inline void EffectUnitAura(int unit, ColorF colour) { EffectOrbitLarge(unit, colour); }
inline void EffectSparkSmall(float x, float y, float z, float angle) {
  // The small, medium and large sparks are the three streak sizes.
  EffectStreak(x, y, z, angle);
}
inline void EffectSparkMedium(float x, float y, float z, float angle) {
  EffectStreakLong(x, y, z, angle);
}
inline void EffectSparkLarge(float x, float y, float z, float angle) {
  EffectStreakHuge(x, y, z, angle);
}
// Like EffectBeam, it takes its height from the ground, not from y.
inline void EffectBeamGround(float x, float y, float z) { EffectBeam(x, y, z); }

// Until the effects are built: a table that stays empty; no preset stores
// anything and nothing is drawn.

#include "battle/effect.h"
#include "battle/effect_presets.h"

// Each row of EffectData is zeroed, with life 0, and no call in this file ever writes to a row
// afterwards, so every row stays empty.
EffectBaseRecord EffectBase;
EffectDataRecord EffectData[EFFECT_COUNT];
// EffectCursor stays at -1 here, because EffectSet never moves it.
int32_t EffectCursor = -1;

void EffectInit() {
  for (int32_t& h : EffectBase.images) h = -1;
  for (int32_t& h : EffectBase.models) h = -1;
  EffectBase.loaded = 0;
  // Each row is value-initialized, so its life, type and every other field are zero.
  for (EffectDataRecord& e : EffectData) e = EffectDataRecord{};
  EffectCursor = -1;
}
// The base is only marked loaded. No picture or model is opened, so the handle slots keep the -1
// that EffectInit gave them.
int EffectBaseLoad() {
  EffectBase.loaded = 1;
  return 1;
}
// This always returns 1 because it only resets through EffectInit, even when nothing was loaded.
int EffectBaseDelete() {
  EffectInit();
  return 1;
}
// A template comes back all zero. EffectSet never reads it, so these zeros never reach the table.
void EffectClear(EffectDataRecord* templ) { *templ = EffectDataRecord{}; }
// This stores nothing and returns 0 on every call, so a caller is handed row 0, which stays empty.
int EffectSet(const EffectDataRecord*) { return 0; }
// Stepping and drawing have no rows to work on, so each returns at once.
void EffectUpdateAll() {}
void EffectUpdate(int) {}
void EffectDrawAll() {}
void EffectDraw(int) {}
void EffectDrawRay(int) {}
void ShadowDraw(float, float, float, float) {}
void ShadowDrawColor(float, float, float, float, int, int, ColorF) {}

// Each preset takes its position, colour or unit and returns at once, so callers at hit, fire and
// repair points run unchanged.
void EffectDust(float, float, float) {}
void EffectSmoke(float, float, float) {}
void EffectMuzzleSmoke(float, float, float, float, float) {}
void EffectHitSmoke(float, float, float, float, float) {}
void EffectBlastSmoke(float, float, float, float, float) {}
void EffectHitFlash(float, float, float, float, float) {}
void EffectSpark(float, float, float, float, float) {}
void EffectSmokeBlack(float, float, float) {}
void EffectInfantryFlash(float, float, float, float, float) {}
void EffectMuzzleFlash(float, float, float, float, float) {}
void EffectMuzzleFlashLarge(float, float, float, float, float) {}
void EffectCannonBlast(float, float, float, float, float) {}
void EffectStreak(float, float, float, float) {}
void EffectStreakLong(float, float, float, float) {}
void EffectStreakHuge(float, float, float, float) {}
void EffectBeamRise(float, float, float) {}
void EffectBeam(float, float, float) {}
void EffectCartridge(float, float, float, float, float, float) {}
void EffectGrenade(float, float, float, float, float, float) {}
void EffectDebris(float, float, float, ColorF) {}
void EffectDebrisLarge(float, float, float, ColorF) {}
void EffectFragment(float, float, float, ColorF) {}
void EffectFragmentLarge(float, float, float, ColorF) {}
void EffectWarpRing(float, float, float, ColorF) {}
void EffectWarpRingLarge(float, float, float, ColorF) {}
void EffectOrbitSmall(int, ColorF) {}
void EffectOrbit(int, ColorF) {}
void EffectOrbitLarge(int, ColorF) {}
void EffectRepair(float, float, float, ColorF) {}
void EffectWarpSpark(float, float, float, ColorF) {}
void EffectExplosion(float, float, float) {}
void EffectExplosionLarge(float, float, float) {}
void EffectExplosionHuge(float, float, float) {}
void EffectRay(float, float, float, int, float, ColorF) {}

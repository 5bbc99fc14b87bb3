// The unit passes with the unit table full: 101 units (51 of the player's,
// automatic, and 50 enemies) in two blocks facing each other within reach,
// on a flat 129 x 3 x 129 map at game speed 3, with nothing drawn. One
// iteration is one frame's world update (BattleUpdate: three steps of the
// controllers, the state machines, the unit timers, effects and attacks).
//
// - FullTable: the blocks fight (every unit aims and fires, the attack and
//   effect tables run full); HP is too high for anyone to fall, and the
//   world goes back to its start now and then (untimed) so the fight stays
//   the same.
// - Detouring: a keep-out wall runs across the whole map between the
//   blocks and every unit has a move order to a point beyond it: every step
//   each unit finds its way blocked and keeps its detour up (and the blocks
//   still shoot at each other across the wall).
// - DetourSearch: the same, but every unit is put back to walking before
//   each frame, so each frame begins with the whole search of 19 points
//   around its goal: the bound of what the detours can cost.
//
// Times are per frame; the goals are 2 ms for FullTable and 4 ms for the
// detours.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "battle/attacks/attack.h"
#include "battle/effects/effect.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "battle/units/unit_behaviour.h"
#include "battle/units/unit_order.h"
#include "tests/battle/support/battle_harness.h"
#include "tests/battle/support/map_builder.h"

namespace {

constexpr int kType = 30;
constexpr int kResetEvery = 300;  // frames

struct World {
  std::unique_ptr<BattleHarness> harness;
  std::vector<UnitDataRecord> units;
  std::vector<AtkDataRecord> attacks;
  std::vector<EffectDataRecord> effects;

  void Snapshot() {
    units.assign(UnitData, UnitData + UNIT_COUNT);
    attacks.assign(AtkData, AtkData + ATK_COUNT);
    effects.assign(EffectData, EffectData + EFFECT_COUNT);
  }
  void Restore() {
    std::memcpy(static_cast<void*>(UnitData), units.data(), sizeof UnitData);
    std::memcpy(static_cast<void*>(AtkData), attacks.data(), sizeof AtkData);
    std::memcpy(static_cast<void*>(EffectData), effects.data(), sizeof EffectData);
  }
};

// Two blocks 700 apart: 51 own units (3 rows of 17) and 50 enemies (rows of
// 17, 17, 16), 250 between neighbours. wall: a keep-out row between them
// and move orders across it for everyone.
void Build(World* w, bool wall) {
  BattleHarness::Options o;
  o.speed = 3;
  w->harness = std::make_unique<BattleHarness>(o);
  MapBuilder map(128, 2, 128);
  map.Floor();
  if (wall) map.KeepOutStrip(0, 64, 128, 64);
  HarnessTypeDesc type;
  type.hp = 1.0e9f;
  w->harness->SetUnitType(kType, HarnessUnitType(type));
  HarnessTypeDesc cannon = type;
  cannon.weaponKind = WEAPON_CANNON;
  cannon.fireMode = FIRE_ALTERNATE;
  w->harness->SetUnitType(kType + 1, HarnessUnitType(cannon));
  const float ownZ = 12300, enemyZ = 13000;
  for (int n = 0; n < UNIT_COUNT; n++) {
    const bool own = n < 51;
    const int k = own ? n : n - 51;
    const float x = 10800 + 250.0f * static_cast<float>(k % 17);
    const float z = own ? ownZ - 250.0f * static_cast<float>(k / 17)
                        : enemyZ + 250.0f * static_cast<float>(k / 17);
    UnitDataRecord* u = w->harness->Spawn(kType + n % 2, own ? 1 : 2, x, z, own ? 0.0f : 3.141592f);
    if (!u) continue;
    u->autoMode = own ? 1 : 0;
    if (wall) {
      // Orders of their own that no search replaces: the player's units
      // steered by the player, the enemies marching.
      u->autoMode = 0;
      u->aiType = AI_INVADE;
      UnitOrderAddMove(u, x, 150, own ? 24000.0f : 1000.0f);
    }
  }
  // Into the fight (or the detours) before anything is timed.
  for (int f = 0; f < 120; f++) w->harness->Frame();
  w->Snapshot();
}

void RunFrames(benchmark::State& state, World* w, bool search) {
  int frames = 0;
  for (auto _ : state) {
    if (search) {
      state.PauseTiming();
      for (UnitDataRecord& u : UnitData)
        if (u.state == UNIT_DETOUR_A || u.state == UNIT_DETOUR_B) u.state = UNIT_WALK;
      state.ResumeTiming();
    }
    w->harness->Frame();
    if (++frames == kResetEvery) {
      state.PauseTiming();
      w->Restore();
      frames = 0;
      state.ResumeTiming();
    }
  }
  int live = 0, detouring = 0;
  for (const UnitDataRecord& u : UnitData) {
    live += u.state != UNIT_FREE;
    detouring += u.state == UNIT_DETOUR_A || u.state == UNIT_DETOUR_B;
  }
  state.counters["units"] = live;
  state.counters["detouring"] = detouring;
}

void BM_UnitsFullTable(benchmark::State& state) {
  World w;
  Build(&w, false);
  RunFrames(state, &w, false);
  int attacks = 0;
  for (const AtkDataRecord& a : AtkData) attacks += a.life > 0;
  state.counters["attacks"] = attacks;
}
BENCHMARK(BM_UnitsFullTable)->Unit(benchmark::kMillisecond);

void BM_UnitsDetouring(benchmark::State& state) {
  World w;
  Build(&w, true);
  RunFrames(state, &w, false);
}
BENCHMARK(BM_UnitsDetouring)->Unit(benchmark::kMillisecond);

void BM_UnitsDetourSearch(benchmark::State& state) {
  World w;
  Build(&w, true);
  RunFrames(state, &w, true);
}
BENCHMARK(BM_UnitsDetourSearch)->Unit(benchmark::kMillisecond);

}  // namespace

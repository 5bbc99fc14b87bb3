// The object pass of one frame at game speed 3: 101 armed turrets looking
// for the nearest of 101 units, 11 forts and each other, aiming and firing,
// on the full sloped map. Time per iteration is one frame's ObjectUpdate.
//
// Arg "crowd" 0 spreads units and turrets over the whole map; 1 packs them
// into one 5000 x 5000 field, so every turret has many targets in range.

#include <benchmark/benchmark.h>

#include <random>

#include "battle/attacks/attack.h"
#include "battle/core/battle_state.h"
#include "battle/forts/battle_object.h"
#include "battle/forts/fort.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "shell/battle_tables.h"
#include "tests/battle/support/map_builder.h"

namespace {

constexpr int kTurret = 11;
constexpr float kSide = 129 * 200.0f;

void World(bool crowd) {
  MapBuilder::FullSloped();
  FortInit();
  ObjectInit();
  UnitInit();
  AtkInit();
  BattleState = BattleStateRecord{};
  BattleState.mode = MODE_FREE;
  BattleState.speed = 3;
  ObjectStatusRecord& t = ObjectStatus[kTurret];
  t.hp = 300;
  t.attack = 20;
  t.range = 15;  // 3000
  t.weaponKind = WEAPON_MACHINE_GUN;
  t.buildTime = 100;
  t.size = Vec3{100, 100, 100};
  std::mt19937 random(7);
  const float lo = crowd ? 10000.0f : 500.0f, hi = crowd ? 15000.0f : kSide - 500.0f;
  std::uniform_real_distribution<float> across(lo, hi);
  auto Ground = [&]() {
    const float x = across(random), z = across(random);
    return Vec3{x, BlockGroundHeight(x, 2000, z) + 50, z};
  };
  for (int i = 0; i < UNIT_COUNT; i++) {
    UnitDataRecord& u = UnitData[i];
    u.state = UNIT_STAND;
    u.side = 1;
    u.hp = u.hpMax = 1000;
    u.body.pos = Ground();
  }
  for (int i = 0; i < FORT_COUNT; i++) {
    FortRecord& f = FortTable[i];
    f.inUse = 1;
    f.side = 1 + i % 3;
    f.pos = Ground();
  }
  for (int i = 0; i < OBJECT_COUNT; i++) {
    ObjectRecord* o = ObjectSet(kTurret);
    o->side = 2;
    o->pos = Ground();
  }
}

void BM_ObjectUpdateFrame(benchmark::State& state) {
  World(state.range(0) != 0);
  int64_t aiming = 0;
  for (auto _ : state) {
    ObjectUpdate();
    state.PauseTiming();
    for (const ObjectRecord& o : ObjectTable) aiming += o.fireState != 0 ? 1 : 0;
    AtkInit();  // the attack pass would have stepped and freed the shots
    state.ResumeTiming();
  }
  state.counters["aiming_share"] =
      static_cast<double>(aiming) / static_cast<double>(state.iterations() * OBJECT_COUNT);
}
BENCHMARK(BM_ObjectUpdateFrame)->ArgName("crowd")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

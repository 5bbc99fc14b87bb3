// Terrain queries on the full 129 x 9 x 129 sloped map: ground heights,
// walkable lines and lines of sight, short (an order's reach) and across
// the whole map, and walking bodies. Rates are in items_per_second.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "battle/core/hit_box.h"
#include "battle/forts/fort.h"
#include "battle/terrain/block_map.h"
#include "tests/battle/support/map_builder.h"

namespace {

constexpr int kPoints = 4096;
constexpr float kSide = 129 * 200.0f;

struct Line {
  Vec3 a, b;
};

void SlopedWorld() {
  MapBuilder::FullSloped();
  FortInit();
}

std::vector<Vec3> Points(unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> across(0.0f, kSide), up(0.0f, 1000.0f);
  std::vector<Vec3> points(kPoints);
  for (Vec3& p : points) p = Vec3{across(random), up(random), across(random)};
  return points;
}

// Lines from a point on the ground to another: within `reach` on x and z
// (clamped to the map), or anywhere on the map when reach is 0.
std::vector<Line> Lines(unsigned seed, float reach) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> across(0.0f, kSide), off(-1.0f, 1.0f);
  std::vector<Line> lines(kPoints);
  for (Line& l : lines) {
    float x1 = across(random), z1 = across(random);
    float x2 = reach > 0 ? x1 + off(random) * reach : across(random);
    float z2 = reach > 0 ? z1 + off(random) * reach : across(random);
    x2 = x2 < 0 ? 0 : (x2 > kSide - 1 ? kSide - 1 : x2);
    z2 = z2 < 0 ? 0 : (z2 > kSide - 1 ? kSide - 1 : z2);
    l.a = Vec3{x1, BlockGroundHeight(x1, 2000, z1) + 60, z1};
    l.b = Vec3{x2, BlockGroundHeight(x2, 2000, z2) + 60, z2};
  }
  return lines;
}

void BM_GroundHeight(benchmark::State& state) {
  SlopedWorld();
  std::vector<Vec3> points = Points(1);
  size_t n = 0;
  for (auto _ : state) {
    const Vec3& p = points[n++ & (kPoints - 1)];
    benchmark::DoNotOptimize(BlockGroundHeight(p.x, p.y, p.z));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GroundHeight);

void BM_LineWalkable(benchmark::State& state) {
  SlopedWorld();
  // A river of keep-out columns across the middle of the map.
  for (int k = 0; k < 129; k++) BlockMap.keepout[64][k] = 1;
  std::vector<Line> lines = Lines(2, static_cast<float>(state.range(0)));
  size_t n = 0;
  int64_t walkable = 0;
  for (auto _ : state) {
    const Line& l = lines[n++ & (kPoints - 1)];
    walkable += BlockLineWalkable(l.a.x, l.a.y, l.a.z, l.b.x, l.b.y, l.b.z);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["walkable_share"] =
      static_cast<double>(walkable) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LineWalkable)->ArgName("reach")->Arg(2000)->Arg(0);

void BM_LineOfSight(benchmark::State& state) {
  SlopedWorld();
  std::vector<Line> lines = Lines(3, static_cast<float>(state.range(0)));
  size_t n = 0;
  int64_t seen = 0;
  for (auto _ : state) {
    const Line& l = lines[n++ & (kPoints - 1)];
    seen += BlockLineOfSight(l.a.x, l.a.y, l.a.z, l.b.x, l.b.y, l.b.z);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["seen_share"] =
      static_cast<double>(seen) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LineOfSight)->ArgName("reach")->Arg(2000)->Arg(0);

// 100 walking bodies a step, as the units of a battle.
void BM_HitBoxMoveWalkers(benchmark::State& state) {
  SlopedWorld();
  std::mt19937 random(4);
  std::uniform_real_distribution<float> across(1000.0f, kSide - 1000.0f), turn(-3.14159f, 3.14159f);
  std::vector<HitBox> bodies(100);
  for (HitBox& b : bodies) {
    HitBoxInit(&b);
    b.half = Vec3{60, 50, 60};
    b.pos.x = across(random);
    b.pos.z = across(random);
    b.pos.y = BlockGroundHeight(b.pos.x, 2000, b.pos.z) + b.half.y;
    b.contactY = -1;
    HitBoxSetWalk(&b, 4, turn(random));
  }
  for (auto _ : state) {
    for (HitBox& b : bodies) {
      HitBoxMove(&b);
      // Turn back at the walls and the edge so the walk goes on.
      if (b.contactX || b.contactZ || b.pos.x < 500 || b.pos.x > kSide - 500 || b.pos.z < 500 ||
          b.pos.z > kSide - 500)
        HitBoxSetWalk(&b, 4, turn(random));
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(bodies.size()));
}
BENCHMARK(BM_HitBoxMoveWalkers);

}  // namespace

// What the squads cost a frame: 101 units with 8 squads each (808) on the
// full 129 x 9 x 129 sloped map at game speed 3. The units drive in wide
// circles and fire by turns, so squads stand, walk, run and fire.
//
// BM_InfantryUpdate: three world steps of every unit's squads (the unit
// moves between them are not timed). BM_InfantryDraw: every unit's squads
// drawn (shadows, models), with a camera high over the middle that sees
// most of them; counters: GPU draw commands and draws a frame (a shadow is
// one, a soldier three), squads drawn, and device states changed per squad
// drawn (the world matrix and the constant registers where each one stands
// not counted), for the models alone and with the shadows.
// BM_InfantryBars: their HP bars. Run with SDL_VIDEODRIVER=offscreen where
// there is no display; with INFANTRY_BENCH_HEADLESS=1 the kit starts
// without a drawing context, so the times are the CPU's work alone.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <tuple>

#include "battle/driver/battle_main.h"
#include "battle/effects/effect.h"
#include "battle/infantry/infantry.h"
#include "battle/units/unit.h"
#include "bench/bench_kit.h"
#include "model/model.h"
#include "model/model_handle.h"
#include "model/mv1_writer.h"
#include "platform/device3d.h"
#include "platform/device3d_record.h"
#include "platform/draw3d.h"
#include "platform/draw_record.h"
#include "platform/graphics.h"
#include "shell/battle_tables.h"
#include "tests/battle/support/map_builder.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kSteps = 3;  // game speed 3
constexpr float kCentre = 129 * 100.0f;

// A box of six faces on a frame: 24 vertices and 12 triangles.
void Box(Mv1ModelDesc* model, int frame, int material, Vec3 lo, Vec3 hi) {
  Mv1FrameDesc& f = model->frames[frame];
  const int base = static_cast<int>(f.positions.size());
  const int normalBase = static_cast<int>(f.normals.size());
  for (int i = 0; i < 8; i++) {
    f.positions.push_back(Vec3{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
  }
  const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                           {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  const Vec3 normals[6] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};
  Mv1MeshDesc mesh;
  mesh.frame = frame;
  mesh.material = material;
  Mv1TriangleListDesc list;
  for (int s = 0; s < 6; s++) {
    f.normals.push_back(normals[s]);
    const int v0 = static_cast<int>(mesh.vertices.size());
    for (int c = 0; c < 4; c++) {
      mesh.vertices.push_back(
          Mv1MeshVertexDesc{base + faces[s][c], normalBase + s, 0xFFFFFFFF, 0, false, {}});
      list.vertices.push_back(v0 + c);
    }
    for (int t : {0, 1, 2, 0, 2, 3}) list.indices.push_back(v0 + t);
  }
  mesh.lists.push_back(list);
  model->meshes.push_back(mesh);
}

Mv1AnimSetDesc Swing(const char* name, float from, float to) {
  Mv1KeySetDesc k;
  k.keyType = 5;
  k.target = 11;  // translation x of the arm
  k.times = {0, 30, 60};
  k.values = {from, to, from};
  Mv1AnimSetDesc set;
  set.name = name;
  set.totalTime = 60;
  set.anims.push_back(Mv1AnimDesc{1, {k}});
  return set;
}

// A soldier: a body and head in the uniform, an arm holding a rifle, the
// muzzle joint at the rifle's end; the five animations a squad plays.
Mv1ModelDesc Soldier() {
  Mv1ModelDesc m;
  Mv1MaterialDesc uniform, rifle;
  uniform.name = "uniform";
  uniform.diffuse = ColorF{0.35f, 0.45f, 0.3f, 1};
  rifle.name = "rifle";
  rifle.diffuse = ColorF{0.2f, 0.2f, 0.2f, 1};
  m.materials = {uniform, rifle};
  Mv1FrameDesc root, arm, muzzle;
  root.name = "root";
  arm.name = "arm_Joint";
  arm.parent = 0;
  arm.translate = Vec3{6, 18, 0};
  muzzle.name = "weapon_3_Joint";
  muzzle.parent = 1;
  muzzle.translate = Vec3{0, 0, -22};
  m.frames = {root, arm, muzzle};
  Box(&m, 0, 0, Vec3{-5, -20, -3}, Vec3{5, 12, 3});  // body and legs
  Box(&m, 0, 0, Vec3{-3, 12, -3}, Vec3{3, 19, 3});   // head
  Box(&m, 1, 1, Vec3{-1, -1, -22}, Vec3{1, 1, 4});   // rifle
  for (auto [name, from, to] : {std::tuple{"stand", 0.0f, 0.5f},
                                {"walk", -2.0f, 2.0f},
                                {"fire", 0.0f, 1.0f},
                                {"down", 0.0f, 0.0f},
                                {"climb", -3.0f, 3.0f}}) {
    m.animSets.push_back(Swing(name, from, to));
  }
  return m;
}

// A unit body: one box.
Mv1ModelDesc Tank() {
  Mv1ModelDesc m;
  Mv1MaterialDesc hull;
  hull.name = "hull";
  m.materials = {hull};
  Mv1FrameDesc root;
  root.name = "root";
  m.frames = {root};
  Box(&m, 0, 0, Vec3{-40, -30, -40}, Vec3{40, 30, 40});
  return m;
}

// The ground shadow's disc (effect model 0), as a thin square plate.
Mv1ModelDesc ShadowPlate() {
  Mv1ModelDesc m;
  Mv1MaterialDesc plate;
  plate.name = "shadow";
  m.materials = {plate};
  Mv1FrameDesc root;
  root.name = "root";
  m.frames = {root};
  Box(&m, 0, 0, Vec3{-100, -100, -1}, Vec3{100, 100, 1});
  return m;
}

struct Scene {
  Scene() {
    const char* headless = std::getenv("INFANTRY_BENCH_HEADLESS");
    ok = BenchKitStart(headless != nullptr && headless[0] == '1');
    ModelSystemInit();
    CameraSetNearFar(20, 6000);
    folder.Write("battle/vehicle/0000/0000.mv1", Mv1Write(Tank()));
    folder.Write("battle/infantry/0000/0000.mv1", Mv1Write(Soldier()));
    folder.Write("battle/effect/model/0000.mv1", Mv1Write(ShadowPlate()));
    BattleInitOnce();
    EffectBaseLoad();  // the other effect images and models are not there
    ok = EffectBase.models[0] != -1;
    MapBuilder::FullSloped();
    UnitStatusRecord& type = UnitStatus[0];
    type.model = 0;
    type.move = 40;
    type.infantryMax = 7;
    type.size = Vec3{40, 30, 40};
    InfantryStatusRecord& squad = InfantryStatus[0];
    squad.model = 0;
    squad.hp = 100;
    squad.scale = Vec3{1, 1, 1};
    squad.offset = Vec3{0, 0, 0};
    squad.size = Vec3{10, 20, 10};
    for (int i = 0; i < UNIT_COUNT; i++) {
      UnitDataRecord* u = UnitSet(0);
      if (!u) {
        ok = false;
        break;
      }
      // An 11 x 10 grid, 500 apart, around the map's middle.
      UnitSetPos(u, kCentre + static_cast<float>(i % 11 - 5) * 500, 2000,
                 kCentre + static_cast<float>(i / 11 - 5) * 500);
      u->side = 1 + i % 2;
      for (int s = 0; s < UNIT_SQUADS; s++) ok = ok && InfantrySet(u, 0) == s;
    }
    ok = ok && UnitBaseInfantry[0] != -1;
    for (int i = 0; i < 240; i++) Step();  // squads spread to their stations and on
  }
  ~Scene() {
    UnitDeleteAll();
    ModelSystemTerm();
    KitEnd();
  }
  // The units' part of a world step: each drives along its circle and
  // fires for a while every few seconds.
  void MoveUnits() {
    step++;
    for (int i = 0; i < UNIT_COUNT; i++) {
      UnitDataRecord& u = UnitData[i];
      const float turn = (i % 2 ? 1.0f : -1.0f) * 0.004f;
      u.facing = AngleNormalizeSimple(u.facing + turn);
      const float speed = i % 5 == 0 ? 14.0f : 2.5f;  // a few drive fast: their squads run
      UnitSetPos(&u, u.body.pos.x + std::sin(u.facing) * speed, u.body.pos.y + 200,
                 u.body.pos.z + std::cos(u.facing) * speed);
      u.action = (step / 90 + i) % 3 == 0 ? 5702 : 0;
    }
  }
  static float AngleNormalizeSimple(float a) {
    return a > 3.141592f ? a - 6.283184f : a < -3.141592f ? a + 6.283184f : a;
  }
  void UpdateSquads() {
    for (UnitDataRecord& u : UnitData) InfantryUpdateAll(&u);
  }
  void Step() {
    MoveUnits();
    UpdateSquads();
  }
  // Over the middle, looking steeply down on the whole grid.
  static void Camera() { CameraSetView(kCentre, 5200, kCentre - 2600, 1.1f, 0, 0); }
  static void DrawSquads() {
    for (UnitDataRecord& u : UnitData) InfantryDrawAll(&u);
    DrawBatchFlush();
  }
  static void DispSquads() {
    for (UnitDataRecord& u : UnitData) InfantryDispAll(&u);
    DrawBatchFlush();
  }

  TempGameDir folder;  // the model files, removed with the scene
  bool ok = false;
  int step = 0;
};

Scene& S() {
  static Scene s;
  return s;
}

void BM_InfantryUpdate(benchmark::State& state) {
  if (!S().ok) {
    state.SkipWithError("no units or no squads");
    return;
  }
  for (auto _ : state) {
    double spent = 0;
    for (int s = 0; s < kSteps; s++) {
      S().MoveUnits();
      const double start = BenchSeconds();
      S().UpdateSquads();
      spent += BenchSeconds() - start;
    }
    state.SetIterationTime(spent);
  }
  int live = 0;
  for (const UnitDataRecord& u : UnitData) live += InfantryCount(&u);
  state.counters["squads"] = live;
}
BENCHMARK(BM_InfantryUpdate)->UseManualTime()->Unit(benchmark::kMillisecond);

// Changed device states per squad drawn in one pass over all units (the
// world matrix and the constant registers where each one stands not
// counted), with or without the shadows, and the squads drawn.
double StatesPerSquad(bool shadows, int* squadsDrawn) {
  const int shadowModel = EffectBase.models[0];
  if (!shadows) EffectBase.models[0] = -1;
  Device3DRecordStart();
  Scene::DrawSquads();
  Device3DRecordStop();
  EffectBase.models[0] = shadowModel;
  int changes = 0, draws = 0;
  for (const Device3DCall& c : Device3DRecordCalls()) {
    if (c.name == "DeviceDrawIndexed" || c.name == "DeviceDrawIndexedUP") {
      draws++;
      continue;
    }
    if (!c.changed || c.byKit || c.name == "ShaderConstSet" || c.name == "DeviceSetWorldMatrix")
      continue;
    const bool setter = c.name.rfind("Device", 0) == 0 || c.name.rfind("Sampler", 0) == 0 ||
                        c.name.rfind("VertexShader", 0) == 0 ||
                        c.name.rfind("PixelShader", 0) == 0 || c.name == "ShaderConstBanksSelect" ||
                        c.name == "TexCoordIndexReset";
    if (setter) changes++;
  }
  Device3DRecordClear();
  *squadsDrawn = draws / (shadows ? 4 : 3);  // a shadow and a soldier of three meshes
  return *squadsDrawn > 0 ? static_cast<double>(changes) / *squadsDrawn : 0.0;
}

void BM_InfantryDraw(benchmark::State& state) {
  if (!S().ok) {
    state.SkipWithError("no drawing context, no units or no squads");
    return;
  }
  Scene::Camera();
  Scene::DrawSquads();  // programs built outside the timing
  ScreenPresent();
  int drawn = 0;
  const double models = StatesPerSquad(false, &drawn);
  const double all = StatesPerSquad(true, &drawn);
  ScreenPresent();
  const DeviceStats before = DeviceStatsGet();
  for (auto _ : state) {
    ScreenClear();
    Scene::Camera();
    const double start = BenchSeconds();
    Scene::DrawSquads();
    state.SetIterationTime(BenchSeconds() - start);
    ScreenPresent();
  }
  const DeviceStats after = DeviceStatsGet();
  const double frames = static_cast<double>(state.iterations());
  state.counters["draw_calls"] = static_cast<double>(after.drawCalls - before.drawCalls) / frames;
  state.counters["draws"] = static_cast<double>(after.draws - before.draws) / frames;
  state.counters["squads_drawn"] = drawn;
  state.counters["model_states_per_squad"] = models;
  state.counters["states_per_squad"] = all;
}
BENCHMARK(BM_InfantryDraw)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_InfantryBars(benchmark::State& state) {
  if (!S().ok) {
    state.SkipWithError("no drawing context, no units or no squads");
    return;
  }
  Scene::Camera();
  const DrawStats before = DrawStatsGet();
  for (auto _ : state) {
    ScreenClear();
    Scene::Camera();
    const double start = BenchSeconds();
    Scene::DispSquads();
    state.SetIterationTime(BenchSeconds() - start);
    ScreenPresent();
  }
  const DrawStats after = DrawStatsGet();
  const double frames = static_cast<double>(state.iterations());
  state.counters["draw_calls"] = static_cast<double>(after.drawCalls - before.drawCalls) / frames;
}
BENCHMARK(BM_InfantryBars)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

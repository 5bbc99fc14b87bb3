/*
 * Keeps the battle effect table busy over a hand-made floor so every effect family can be watched.
 * EffectDemoScreen writes the effect assets into a temporary game folder, loads the effect base,
 * then calls EffectDemoFrame once a frame until Escape or a closed window. Each frame moves unit
 * row 0 round a circle, starts the effects scheduled for that frame, runs one effect update, and
 * draws the sky, floor, unit and effects under a slowly turning camera.
 */
#include "battle/demo/effect_demo.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "battle/core/battle_state.h"
#include "battle/driver/battle_camera.h"
#include "battle/driver/battle_main.h"
#include "battle/effects/effect.h"
#include "battle/effects/effect_presets.h"
#include "battle/units/unit.h"
#include "model/model.h"
#include "model/model_handle.h"
#include "platform/draw3d.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "shell/math_util.h"
#include "tests/battle/support/effect_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr float kPi = 3.141592f;
constexpr int kCells = 10;  // the floor: 10 x 10 cells of 200
constexpr float kCell = 200.0f;
constexpr int kUnit = 0;  // the unit the orbits circle

// --- the small map -------------------------------------------------------------------

Vertex3D V(float x, float y, float z, unsigned int colour) {
  Vertex3D v{};
  v.pos = Vec3{x, y, z};
  v.norm = Vec3{0, 1, 0};
  // Byte i of the packed colour goes to index i of both the diffuse and specular arrays, so the
  // lowest byte lands in index 0.
  for (int i = 0; i < 4; i++) v.dif[i] = v.spc[i] = static_cast<uint8_t>(colour >> (8 * i));
  return v;
}

void Quad(std::vector<Vertex3D>* out, Vec3 a, Vec3 b, Vec3 c, Vec3 d, unsigned int colour) {
  // Splits quad a-b-c-d into triangles a-b-c and a-c-d, six vertices with none shared.
  for (const Vec3& p : {a, b, c, a, c, d}) out->push_back(V(p.x, p.y, p.z, colour));
}

unsigned int Shade(int r, int g, int b, float k) {
  // Scales each channel by k and truncates, with full alpha: at k 0.75 a channel of 150 becomes
  // 112.
  return ColorToVertex(static_cast<int>(r * k), static_cast<int>(g * k), static_cast<int>(b * k),
                       255);
}

// A checkered floor at height 0 and three block columns, unlit.
void MapDraw() {
  // Built on the first call and kept: 100 floor quads plus three columns of five faces give 115
  // quads, 230 triangles and 690 vertices.
  static std::vector<Vertex3D> tris;
  if (tris.empty()) {
    for (int i = 0; i < kCells; i++) {
      for (int k = 0; k < kCells; k++) {
        const float x = i * kCell, z = k * kCell;
        // Cells whose indices sum to an even number take the darker colour, so (0,0) is dark and
        // (0,1) light.
        const bool dark = (i + k) % 2 == 0;
        Quad(&tris, {x, 0, z}, {x, 0, z + kCell}, {x + kCell, 0, z + kCell}, {x + kCell, 0, z},
             dark ? ColorToVertex(70, 96, 60, 255) : ColorToVertex(92, 118, 76, 255));
      }
    }
    struct Column {
      int i, k, rows;
    } columns[] = {{2, 7, 2}, {7, 2, 1}, {8, 8, 3}};
    for (const Column& c : columns) {
      const float x0 = c.i * kCell, x1 = x0 + kCell, z0 = c.k * kCell, z1 = z0 + kCell,
                  h = 100.0f * c.rows;
      // The top and four sides each get their own shade, so edges show with lighting off; no
      // bottom face is built.
      Quad(&tris, {x0, h, z0}, {x0, h, z1}, {x1, h, z1}, {x1, h, z0}, Shade(150, 140, 120, 1.0f));
      Quad(&tris, {x0, 0, z0}, {x0, h, z0}, {x1, h, z0}, {x1, 0, z0}, Shade(150, 140, 120, 0.75f));
      Quad(&tris, {x1, 0, z1}, {x1, h, z1}, {x0, h, z1}, {x0, 0, z1}, Shade(150, 140, 120, 0.6f));
      Quad(&tris, {x0, 0, z1}, {x0, h, z1}, {x0, h, z0}, {x0, 0, z0}, Shade(150, 140, 120, 0.85f));
      Quad(&tris, {x1, 0, z0}, {x1, h, z0}, {x1, h, z1}, {x1, 0, z1}, Shade(150, 140, 120, 0.5f));
    }
  }
  DrawSetBlend(0, 255);
  LightingSet(0);
  ZBufferSetUse(1);
  ZBufferSetWrite(1);
  DrawSetCulling(0);
  // The triangle count is the vertex count over three, because every Quad call pushes whole
  // triangles.
  TrianglesDraw3D(tris.data(), static_cast<int>(tris.size() / 3), IMAGE_NONE, 0);
}

// --- the world ---------------------------------------------------------------------------

Vec3 UnitPlace(int frame) {
  // Circle of radius 500 about (1000, 1000) at height 60, turning 0.01 radians a frame, so one lap
  // takes about 628 frames.
  const float a = static_cast<float>(frame) * 0.01f;
  return Vec3{1000 + std::sin(a) * 500, 60, 1000 + std::cos(a) * 500};
}

void CameraPlace(int frame) {
  // The eye sits dist back from lookAt along yaw and pitch. Yaw grows by 0.0015 a frame, so the
  // view circles the same middle point as the unit. CameraSetView takes the pitch with its sign
  // flipped.
  CameraSlot* cam = CameraActive();
  cam->lookAt = Vec3{1000, 80, 1000};
  cam->yaw = 0.6f + static_cast<float>(frame) * 0.0015f;
  cam->pitch = -0.5f;
  cam->dist = 2100;
  Vec3 toward;
  AngleToVector(&toward, cam->yaw, cam->pitch, cam->dist);
  cam->eye = Vec3{cam->lookAt.x - toward.x, cam->lookAt.y - toward.y, cam->lookAt.z - toward.z};
  CameraSetView(cam->eye.x, cam->eye.y, cam->eye.z, -cam->pitch, cam->yaw, 0);
}

// What starts on frame f: every family of effects on a schedule of its own.
void StartEffects(int f) {
  // Each effect fires when the frame's remainder matches its own, so families rarely coincide: f %
  // 120 == 30 fires at frames 30, 150, 270 and so on.
  const ColorF green{0.3f, 1, 0.5f, 1}, blue{0.4f, 0.6f, 1, 1}, gold{1, 0.8f, 0.3f, 1},
      grey{0.6f, 0.6f, 0.6f, 1};
  if (f % 90 == 0) EffectExplosion(500, 100, 600);
  if (f % 120 == 30) EffectExplosionLarge(1450, 120, 650);
  if (f % 180 == 60) EffectExplosionHuge(1000, 150, 1450);
  if (f % 6 == 0) EffectSmoke(300, 0, 1500);
  if (f % 5 == 0) EffectSmokeBlack(1700, 320, 1700);
  if (f % 10 == 0) EffectDust(600, 0, 1150);
  // A gun turning to and fro: flashes, cartridges, and a cannon blast now and then.
  const float gunYaw = 1.2f + std::sin(static_cast<float>(f) * 0.02f) * 0.6f;
  // The gun's yaw swings 0.6 either side of 1.2. Flashes and cartridges share it every eighth
  // frame.
  if (f % 8 == 0) {
    EffectMuzzleFlash(700, 160, 900, gunYaw, 0);
    EffectCartridge(700, 150, 900, 0.3f, gunYaw, 0);
  }
  if (f % 40 == 20) EffectMuzzleFlashLarge(700, 160, 900, gunYaw, 0.1f);
  if (f % 150 == 75) EffectCannonBlast(760, 160, 950, gunYaw, 0);
  if (f % 3 == 0) EffectSpark(1300, 140, 1150, static_cast<float>(f) * 0.07f, 0.5f);
  if (f % 20 == 10) {
    EffectHitFlash(1250, 120, 300, -0.5f, 0.3f);
    EffectHitSmoke(1250, 120, 300, -0.5f, 0.3f);
  }
  if (f % 30 == 0) EffectWarpRing(350, 20, 350, green);
  if (f % 100 == 50) EffectWarpRingLarge(350, 20, 350, blue);
  if (f % 12 == 0) EffectWarpSpark(350, 60, 350, green);
  // Debris and fragments burst at the large explosion's spot, on frames 15, 60, 105 and so on.
  if (f % 45 == 15) {
    for (int i = 0; i < 6; i++) EffectDebris(1450, 120, 650, grey);
    for (int i = 0; i < 4; i++) EffectFragment(1450, 120, 650, gold);
    EffectFragmentLarge(1450, 120, 650, grey);
    EffectDebrisLarge(1450, 120, 650, gold);
  }
  if (f % 25 == 5) EffectGrenade(200, 40, 200, 0.4f, 0.8f, 0.9f);
  if (f % 60 == 40) {
    EffectBeam(1700, 0, 400);
    EffectBeamRise(1700, 100, 400);
  }
  if (f % 50 == 0) EffectStreak(900, 300, 600, 0.4f);
  if (f % 80 == 20) EffectStreakLong(500, 350, 1000, -0.3f);
  if (f % 160 == 100) EffectStreakHuge(1200, 400, 900, 0);
  // Unit effects start at this frame's position, which EffectDemoFrame has just written to row
  // kUnit. The orbit effects take the row rather than a point.
  const Vec3 u = UnitPlace(f);
  if (f % 15 == 0) EffectRepair(u.x, u.y + 40, u.z, green);
  if (f % 40 == 0) EffectOrbitSmall(kUnit, blue);
  if (f % 60 == 30) EffectOrbit(kUnit, gold);
  if (f % 120 == 90) EffectOrbitLarge(kUnit, green);
  if (f % 7 == 0) EffectInfantryFlash(u.x + 60, u.y + 20, u.z, 0.3f, 0);
}

int LiveRows() {
  int n = 0;
  for (const EffectDataRecord& e : EffectData) n += e.life != 0 ? 1 : 0;
  return n;
}

void Sky() {
  // Thirty bands of 20 pixels get lighter toward the bottom: at y 300, k is 50 and the band is
  // (65, 85, 125).
  for (int y = 0; y < 600; y += 20) {
    const int k = y * 100 / 600;
    BoxDraw(0, y, 800, y + 20, ColorToScreen(40 + k / 2, 60 + k / 2, 100 + k / 2), 1);
  }
}

}  // namespace

void EffectDemoFrame(int frame) {
  // Row kUnit is rewritten every frame before effects start and update, so the orbits and repair
  // sparkles follow the circling position.
  UnitDataRecord& unit = UnitData[kUnit];
  unit.state = UNIT_STAND;
  unit.body.pos = UnitPlace(frame);
  unit.body.half = Vec3{60, 60, 60};
  StartEffects(frame);
  BattleState.speed = 1;
  EffectUpdateAll();

  // The 2D sky goes first so everything 3D covers it. The effects go last, over the cone and its
  // shadow, and the blend is reset afterward so the text draws opaque.
  Sky();
  CameraPlace(frame);
  MapDraw();
  // The unit: a cone with a shadow under it.
  const Vec3 u = unit.body.pos;
  LightingSet(1);
  // The cone runs from 70 above to 55 below the unit's centre, and the shadow sits at that lower
  // end.
  ConeDraw3D(Vec3{u.x, u.y + 70, u.z}, Vec3{u.x, u.y - 55, u.z}, 50, 12,
             ColorToVertex(200, 80, 60, 255), ColorToVertex(40, 40, 40, 255), 1);
  ShadowDraw(u.x, u.y - 55, u.z, 1.2f);
  EffectDrawAll();
  DrawSetBlend(0, 255);
  char line[96];
  std::snprintf(line, sizeof line, "effect-demo (Esc ends)   rows live %d of %d", LiveRows(),
                EFFECT_COUNT);
  const unsigned int white = ColorToScreen(255, 255, 255), black = ColorToScreen(0, 0, 0);
  TextDraw(10, 10, line, white, black);
  TextDraw(10, 30,
           "explosions with rays, smoke, dust, flashes, sparks, rings, debris, beams, orbits",
           white, black);
}

int EffectDemoScreen() {
  WindowSetTitle("effect-demo");
  DisplaySetMode(800, 600, 32, 60);
  WindowSetMode(1);
  if (KitStart() != 0) return -1;
  ModelSystemInit();
  CameraSetNearFar(20, 6000);
  LightSetDirectional(0.3f, -0.7f, 0.4f);
  int result = -1;
  {
    // The folder lives only in this block: the effect base is deleted and the model system ended
    // before its destructor runs.
    TempGameDir folder;
    // If the files cannot be written, the loop never runs and the result stays -1.
    if (EffectAssetsWrite(folder.path())) {
      BattleInitOnce();
      EffectBaseLoad();
      result = 0;
      for (int frame = 0; MessageStep() == 0 && !KeyIsDown(KEY_ESCAPE); frame++) {
        ScreenClear();
        EffectDemoFrame(frame);
        ScreenPresent();
      }
      EffectBaseDelete();
      BattleInitOnce();
    }
    ModelSystemTerm();
  }
  KitEnd();
  return result;
}

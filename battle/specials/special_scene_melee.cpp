// The two cut-ins that close in on the target: the melee strike (attack
// type 0) and the combination of shell, strike and shot (type 7).

#include <cmath>

#include "battle/driver/battle_camera.h"
#include "battle/effects/effect_presets.h"
#include "battle/mission/battle_sound.h"
#include "battle/specials/special_scene.h"
#include "battle/specials/special_scene_run.h"
#include "battle/units/unit.h"
#include "shell/math_util.h"

namespace {

// Distance walked each frame of the walk-in.
constexpr float kWalkStep = 5.0f;
// The walk-in ends once the flat distance falls under this, and ScenePutBefore then sets it to
// exactly this.
constexpr float kStrikeDist = 200.0f;
// The combination first fires its shell from this far in front of the target.
constexpr float kComboShellDist = 600.0f;
// A walk-in never takes longer than this (10 seconds at 5 a frame).
constexpr int kWalkCap = 600;

const ColorF kStrikeDebris{1.0f, 0.8f, 0.4f, 1.0f};
const ColorF kGrey{0.5f, 0.5f, 0.5f, 1.0f};

// Distance in x and z only; heights are ignored.
float FlatDistance(const UnitDataRecord* a, const UnitDataRecord* b) {
  const float dx = b->body.pos.x - a->body.pos.x, dz = b->body.pos.z - a->body.pos.z;
  return std::sqrt(dx * dx + dz * dz);
}

// The blow lands: the target staggers in a thrown puff with debris and fragments.
void StrikeHit(const UnitDataRecord* unit, UnitDataRecord* t, bool sparks, bool pieces) {
  // The smoke is thrown along the striker's facing. pieces adds 5 debris and 6 fragments, and
  // sparks adds 5 small sparks at random angles; the shake and sound 53 come every time.
  SceneAnim(t, "damage", 1, 0.03f, 59, 0.1f);
  const Vec3 p = t->body.pos;
  EffectHitSmoke(p.x, p.y, p.z, unit->facing, 0.0f);
  if (pieces) {
    for (int i = 0; i < 5; i++) EffectDebris(p.x, p.y, p.z, kStrikeDebris);
    for (int i = 0; i < 6; i++) EffectFragment(p.x, p.y, p.z, kGrey);
  }
  if (sparks) {
    for (int i = 0; i < 5; i++) EffectSparkSmall(p.x, p.y, p.z, RandSpread(3.141592f));
  }
  CameraShakeSide(10);
  SEPlay(53);
}

}  // namespace

// Plays only when the special target is a unit. Both units are held and turned to each other
// before the walk.
void SpecialSceneFight(UnitDataRecord* unit) {
  if (SpecialCheckTargetUnit(unit) != 1) return;
  UnitDataRecord* t = &UnitData[unit->specialTarget.unit];
  SceneCast cast(unit, t);
  UnitFaceEachOther(unit, t);
  const int variant = SceneVariant(unit);
  // The first phase has no length and ends when its step returns true. Play writes back the saved
  // bodies, so the walk-in's moves are undone when the scene ends.
  cast.Play({
      {0,
       [=](int frame) {
         SceneCameraAim(unit, 2.5132737f, 0.0f, 0.0f, 500, 0.1f);
         SceneAnim(unit, "walk", 0, 0.8f, 0, 0.1f);
         SceneFootsteps(unit);
         SceneAnim(t, "stand", 0, 0.2f, 0, 0.1f);
         Vec3 step;
         // Each frame the unit moves 5 along its facing. The pose hold leaves position alone, so
         // the steps add up.
         AngleToVector(&step, unit->facing, 0.0f, kWalkStep);
         unit->body.pos =
             Vec3{unit->body.pos.x + step.x, unit->body.pos.y + step.y, unit->body.pos.z + step.z};
         // Measured on the ground, so a target far above or below is reached too.
         if (FlatDistance(unit, t) >= kStrikeDist && frame + 1 < kWalkCap) return false;
         // Starting 700 apart, after frame 100 the distance is 700 − 505 = 195, under 200, so the
         // unit is set to exactly 200 and the phase ends after 101 frames. A unit starting nearer
         // than 200 is moved out to 200 on the first frame. The cap ends the walk at frame 599,
         // and the unit is still put at 200.
         ScenePutBefore(unit, t, kStrikeDist);
         return true;
       }},
      {60,
       [=](int) {
         SceneCameraAim(unit, 1.2566369f, 0.0942478f, 0.1570796f, 400, 0.05f);
         SceneAnim(unit, "fight_ready", 1, 0.08f, 59, 0.1f);
         return false;
       }},
      {120,
       [=](int frame) {
         SceneCameraAim(unit, 0.6283184f, 0.0942478f, 0.1570796f, 450, 0.05f);
         SceneAnim(unit, "fight_fire", 1, 0.15f, 59, 0.1f);
         // Variant 0 throws debris and fragments, variant 1 sparks, and any other variant only the
         // smoke.
         if (frame == 10) StrikeHit(unit, t, variant == 1, variant == 0);
         return false;
       }},
      {80,
       [=](int frame) {
         SceneCameraAim(unit, 0.3141592f, 0.0942478f, 0.0f, 600, 0.05f);
         SceneAnim(unit, "fight_end", 1, 0.08f, 59, 0.1f);
         SceneAnim(t, "down_2", 0, 0.5f, 59, 0.1f);
         // At frame 40 the target's fall raises dust and smoke, with sound 33 and a vertical shake
         // of 30.
         if (frame == 40) {
           const Vec3 p = t->body.pos;
           EffectDust(p.x, p.y, p.z);
           EffectSmoke(p.x, p.y, p.z);
           SEPlayPos(33, p.x, p.y, p.z);
           CameraShakeVerticalAt(30, p.x, p.y, p.z);
         }
         return false;
       }},
  });
}

// Plays only for a unit target. 1 + 120 + 120 + 1 + 60 + 80 + 40 + 40 + 120 = 582 frames: a shell
// from 600, a jump to 200 for the strike, then a shot.
void SpecialSceneCombo(UnitDataRecord* unit) {
  if (SpecialCheckTargetUnit(unit) != 1) return;
  UnitDataRecord* t = &UnitData[unit->specialTarget.unit];
  SceneCast cast(unit, t);
  UnitFaceEachOther(unit, t);
  const int variant = SceneVariant(unit);
  cast.Play({
      {1,
       [=](int) {
         // A one-frame phase: the unit is set 600 before the target and the camera jumps to 1000
         // from it.
         ScenePutBefore(unit, t, kComboShellDist);
         SceneCameraSnap(unit, -2.5132737f, 0.0f, 0.0f, 1000);
         return false;
       }},
      {120,
       [=](int frame) {
         SceneCameraAim(unit, -2.5132737f, 0.1570796f, 0.1570796f, 400, 0.05f);
         SceneAnim(t, "stand", 0, 0.2f, 0, 0.1f);
         SceneAnim(unit, "canon_ready", 1, 0.05f, 59, 0.1f);
         if (frame == 40) SceneDustStep(unit, 20);
         return false;
       }},
      {120,
       [=](int frame) {
         SceneCameraAim(unit, -0.6283184f, 0.0628318f, 0.1570796f, 500, 0.05f);
         if (frame != 60) return false;
         // Only variant 0 shows the muzzle blast and cartridge. The explosion on the target and
         // its damage animation come for every variant.
         if (variant == 0) {
           const Vec3 m = SceneJoint(unit, "canon_3_XP_Joint");
           EffectCannonBlast(m.x, m.y, m.z, unit->facing, 0.0f);
           const Vec3 b = SceneJoint(unit, "canon_2_XP_Joint");
           EffectCartridge(b.x, b.y, b.z, 0.2f, unit->facing, 0.0f);
         }
         const Vec3 p = t->body.pos;
         EffectExplosionLarge(p.x, p.y, p.z);
         SceneAnim(unit, "canon_fire", 1, 0.1f, 59, 0.2f);
         SceneAnim(t, "damage", 1, 0.03f, 59, 0.1f);
         SEPlay(33);
         CameraShakeSide(30);
         return false;
       }},
      {1,
       [=](int) {
         // One frame: the unit jumps in to 200 and the camera snaps to 600 from it.
         ScenePutBefore(unit, t, kStrikeDist);
         SceneCameraSnap(unit, -2.5132737f, 0.0f, 0.0f, 600);
         return false;
       }},
      {60,
       [=](int) {
         SceneCameraAim(unit, -1.2566369f, 0.1570796f, 0.1570796f, 400, 0.05f);
         SceneAnim(unit, "fight_ready", 1, 0.08f, 59, 0.1f);
         return false;
       }},
      {80,
       [=](int frame) {
         SceneCameraAim(unit, -0.6283184f, 0.1570796f, 0.1570796f, 450, 0.05f);
         SceneAnim(unit, "fight_fire", 1, 0.15f, 59, 0.1f);
         // The strike always throws debris and fragments, never sparks.
         if (frame == 10) StrikeHit(unit, t, false, true);
         return false;
       }},
      {40,
       [=](int) {
         SceneCameraAim(unit, -0.3141592f, 0.0942478f, 0.0f, 600, 0.05f);
         SceneAnim(unit, "fight_end", 1, 0.08f, 59, 0.1f);
         return false;
       }},
      {40,
       [=](int) {
         SceneCameraAim(unit, 1.2566369f, 0.1570796f, 0.1570796f, 400, 0.05f);
         SceneAnim(unit, "rifle_ready", 1, 0.05f, 59, 0.1f);
         SceneAnim(t, "stand", 0, 0.2f, 0, 0.1f);
         return false;
       }},
      {120,
       [=](int frame) {
         SceneCameraAim(unit, 2.5132737f, 0.0628318f, 0.1570796f, 500, 0.05f);
         // The shot at frame 10 also knocks the target down.
         if (frame != 10) return false;
         const Vec3 m = SceneJoint(unit, "rifle_3_XP_Joint");
         EffectMuzzleFlashLarge(m.x, m.y, m.z, unit->facing, 0.0f);
         const Vec3 b = SceneJoint(unit, "rifle_2_XP_Joint");
         EffectCartridge(b.x, b.y, b.z, 0.2f, unit->facing, 0.0f);
         const Vec3 p = t->body.pos;
         EffectExplosionLarge(p.x, p.y, p.z);
         SceneAnim(unit, "rifle_fire", 1, 0.1f, 59, 0.2f);
         SEPlay(33);
         SceneAnim(t, "down_2", 0, 0.5f, 59, 0.1f);
         CameraShakeSide(30);
         return false;
       }},
  });
}

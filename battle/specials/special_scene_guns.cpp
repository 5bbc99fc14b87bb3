// The cut-ins of the gun weapons: the rotary gun and the flame throwers
// (attack type 1), the cannon (2), the grenade (3) and the rifle (4), whose
// camera follows the shot to its target.

#include "battle/core/target_ref.h"
#include "battle/driver/battle_camera.h"
#include "battle/effects/effect_presets.h"
#include "battle/mission/battle_sound.h"
#include "battle/specials/special_scene.h"
#include "battle/specials/special_scene_run.h"
#include "battle/units/unit.h"

namespace {

// One gun shot: a muzzle flash and sound 31 at the muzzle, and a cartridge of the given size from
// the breech.
void Flash(const UnitDataRecord* u, const char* muzzle, const char* breech, float size) {
  const Vec3 m = SceneJoint(u, muzzle);
  EffectMuzzleFlash(m.x, m.y, m.z, u->facing, 0.0f);
  const Vec3 b = SceneJoint(u, breech);
  EffectCartridge(b.x, b.y, b.z, size, u->facing, 0.0f);
  SEPlayPos(31, m.x, m.y, m.z);
}

// A flame at the muzzle, with no sound. Callers call it every frame.
void Flame(const UnitDataRecord* u, const char* muzzle) {
  const Vec3 m = SceneJoint(u, muzzle);
  EffectFlame(m.x, m.y, m.z, u->facing, 0.0f);
}

// The rotary gun's firing, frame f of its phase, by the weapon's sub-kind:
// one gun, one flame thrower, two guns in turn, two flame throwers in turn.
void ValcanFire(const UnitDataRecord* u, int variant, int f) {
  // Variant 0 fires every 5 frames, 36 shots in 180. Variant 2 fires XP at frames 0, 10, … and XM
  // at 5, 15, …. The flame variants 1 and 3 burn every frame, 3 switching joint each frame, with
  // sound 1 only at frame 0. Any other variant does nothing.
  switch (variant) {
    case 0:
      if (f % 5 == 0) Flash(u, "valcan_3_XP_Joint", "valcan_2_XP_Joint", 0.05f);
      break;
    case 1:
      if (f == 0) SEPlay(1);
      Flame(u, "valcan_3_XP_Joint");
      break;
    case 2:
      if (f % 10 == 0) Flash(u, "mainweapon_3_XP_Joint", "mainweapon_2_XP_Joint", 0.05f);
      if (f % 10 == 5) Flash(u, "mainweapon_3_XM_Joint", "mainweapon_3_XM_Joint", 0.05f);
      break;
    case 3:
      if (f == 0) SEPlay(1);
      Flame(u, f % 2 == 0 ? "mainweapon_3_XP_Joint" : "mainweapon_3_XM_Joint");
      break;
    default: break;
  }
}

// The rifle's ready phase, shared by both branches of the rifle scene: an eased camera, the ready
// animation, and a footfall of size 20 at frame 40.
void RifleReady(UnitDataRecord* unit, int frame) {
  SceneCameraAim(unit, -2.5132737f, 0.0628318f, 0.1570796f, 400, 0.05f);
  SceneAnim(unit, "rifle_ready", 1, 0.05f, 59, 0.1f);
  if (frame == 40) SceneDustStep(unit, 20);
}

// The camera eases every frame, but the shot comes only at frame 60. Only variant 0 gets the
// muzzle effects, while every variant plays the animation and sound 32.
void RifleFire(UnitDataRecord* unit, int frame, int variant) {
  SceneCameraAim(unit, -0.6283184f, 0.0628318f, 0.1570796f, 500, 0.05f);
  if (frame != 60) return;
  if (variant == 0) {
    const Vec3 m = SceneJoint(unit, "rifle_3_XP_Joint");
    EffectMuzzleFlashLarge(m.x, m.y, m.z, unit->facing, 0.0f);
    const Vec3 b = SceneJoint(unit, "rifle_2_XP_Joint");
    EffectCartridge(b.x, b.y, b.z, 0.2f, unit->facing, 0.0f);
  }
  SceneAnim(unit, "rifle_fire", 1, 0.1f, 59, 0.2f);
  SEPlay(32);
}

}  // namespace

void SpecialSceneValcan(UnitDataRecord* unit) {
  SceneCast cast(unit);
  UnitFacePoint(unit, SceneTargetPos(unit));
  const int variant = SceneVariant(unit);
  cast.Play({
      {80,
       [=](int frame) {
         SceneCameraAim(unit, -2.5132737f, 0.0f, 0.0f, 500, 0.05f);
         SceneAnim(unit, "valcan", 1, 0.05f, 59, 0.1f);
         if (frame == 30) SceneDustStep(unit, 20);
         return false;
       }},
      {180,
       [=](int frame) {
         // The camera circles the unit while it fires.
         SceneCameraSnap(unit, static_cast<float>(frame) * 0.0015f * 3.141592f - 3.7699104f,
                         0.0942478f, 0.1570796f, 400);
         ValcanFire(unit, variant, frame);
         return false;
       }},
  });
}

// 120 frames of ready, then a shot at frame 60 of the next 120. SceneCannonShots picks the barrels
// by variant, with the canon joints for variant 0.
void SpecialSceneCanon(UnitDataRecord* unit) {
  SceneCast cast(unit);
  UnitFacePoint(unit, SceneTargetPos(unit));
  const int variant = SceneVariant(unit);
  cast.Play({
      {120,
       [=](int frame) {
         SceneCameraAim(unit, -2.5132737f, 0.0628318f, 0.1570796f, 400, 0.05f);
         SceneAnim(unit, "canon_ready", 1, 0.05f, 59, 0.1f);
         if (frame == 40) SceneDustStep(unit, 20);
         return false;
       }},
      {120,
       [=](int frame) {
         SceneCameraAim(unit, -0.6283184f, 0.0628318f, 0.1570796f, 500, 0.05f);
         if (frame != 60) return false;
         SceneCannonShots(unit, variant, "canon_3_XP_Joint", "canon_2_XP_Joint");
         SceneAnim(unit, "canon_fire", 1, 0.1f, 59, 0.2f);
         SEPlay(33);
         CameraShakeSide(30);
         return false;
       }},
  });
}

// 60 frames of walking in place with footfalls, 80 of ready, then the throw from the grenade joint
// at frame 10 of the last 120.
void SpecialSceneGrenade(UnitDataRecord* unit) {
  SceneCast cast(unit);
  UnitFacePoint(unit, SceneTargetPos(unit));
  cast.Play({
      {60,
       [=](int) {
         SceneCameraAim(unit, -2.5132737f, 0.0f, 0.0f, 500, 0.1f);
         SceneAnim(unit, "walk", 0, 0.5f, 0, 0.1f);  // in place
         SceneFootsteps(unit);
         return false;
       }},
      {80,
       [=](int) {
         SceneCameraAim(unit, -2.5132737f, 0.0628318f, 0.1570796f, 400, 0.05f);
         SceneAnim(unit, "grenade_ready", 1, 0.05f, 59, 0.1f);
         return false;
       }},
      {120,
       [=](int frame) {
         SceneCameraAim(unit, -0.6283184f, 0.0628318f, 0.1570796f, 500, 0.05f);
         if (frame != 10) return false;
         const Vec3 g = SceneJoint(unit, "grenade_1_XP_Joint");
         EffectGrenade(g.x, g.y, g.z, 0.3f, unit->facing, 0.785398f);
         SceneAnim(unit, "grenade_fire", 1, 0.1f, 59, 0.2f);
         SEPlay(91);
         return false;
       }},
  });
}

void SpecialSceneRifle(UnitDataRecord* unit) {
  const int variant = SceneVariant(unit);
  const TargetRef& aim = unit->specialTarget;
  // Only a live unit is followed by the camera; a point, fort or object
  // target sees the shot alone.
  if (aim.type != TARGET_UNIT || TargetIsOn(&aim) == 0) {
    // Without a unit to follow, only the shooter is held and turned, and the scene is ready and
    // fire alone, 240 frames.
    SceneCast cast(unit);
    UnitFacePoint(unit, SceneTargetPos(unit));
    cast.Play({
        {120,
         [=](int frame) {
           RifleReady(unit, frame);
           return false;
         }},
        {120,
         [=](int frame) {
           RifleFire(unit, frame, variant);
           return false;
         }},
    });
    return;
  }
  // aim.unit indexes UnitData directly; the target was checked above as an active unit. Both units
  // are held and turned to face each other.
  UnitDataRecord* t = &UnitData[aim.unit];
  SceneCast cast(unit, t);
  UnitFaceEachOther(unit, t);
  // Five phases, 450 frames: ready and fire, then three phases with the camera on the target as it
  // staggers.
  cast.Play({
      {120,
       [=](int frame) {
         RifleReady(unit, frame);
         SceneAnim(t, "stand", 0, 0.2f, 0, 0.1f);
         return false;
       }},
      {120,
       [=](int frame) {
         RifleFire(unit, frame, variant);
         return false;
       }},
      {30,
       [=](int frame) {
         // On its first frame the camera jumps to 2000 from the target, then eases to 400 at rate
         // 0.1 over the phase's 30 frames.
         if (frame == 0) SceneCameraSnap(t, 0.0628318f, 0.0314159f, 0.3141592f, 2000);
         SceneCameraAim(t, 0.1570796f, 0.0314159f, 0.3141592f, 400, 0.1f);
         return false;
       }},
      {60,
       [=](int) {
         // Snapped every frame, so the camera follows the target with no easing while it plays the
         // first stun animation.
         SceneCameraSnap(t, 0.6283184f, 0.0314159f, 0.3141592f, 400);
         SceneAnim(t, "stun_1", 0, 5.0f, 59, 0.2f);
         return false;
       }},
      {120,
       [=](int) {
         SceneCameraAim(t, 0.6283184f, 0.0314159f, 0.3141592f, 600, 0.05f);
         SceneAnim(t, "stun_2", 0, 5.0f, 59, 0.2f);
         return false;
       }},
  });
}

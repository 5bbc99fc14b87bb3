// The cut-ins of the weapons that strike from afar: the cluster shells
// (attack type 5) and the thunder strike (6), whose cameras end pulled back
// over the struck ground, and the cut-in of a weapon without a shot (8).

#include "battle/driver/battle_camera.h"
#include "battle/effects/effect_presets.h"
#include "battle/mission/battle_sound.h"
#include "battle/specials/special_scene.h"
#include "battle/specials/special_scene_run.h"
#include "battle/units/unit.h"
#include "shell/math_util.h"

namespace {

// Tint of the large debris thrown by the shell's burst.
const ColorF kBlastDebris{1.0f, 0.9f, 0.5f, 1.0f};

// First phase shared by the cluster and thunder scenes. The camera eases to a fixed pose around
// the unit at distance 400, the ready animation plays, and a footfall of size 20 lands at frame
// 40.
void ReadyPhase(UnitDataRecord* unit, const char* anim, int frame) {
  SceneCameraAim(unit, -2.5132737f, 0.0628318f, 0.1570796f, 400, 0.05f);
  SceneAnim(unit, anim, 1, 0.05f, 59, 0.1f);
  if (frame == 40) SceneDustStep(unit, 20);
}

// Over the struck ground, pulled back from 800 by 10 a frame.
void StrikeCamera(const UnitDataRecord* unit, int frame) {
  // frame is the phase's own count, 0 to 119, so the distance runs from 800 to 1990. The look-at
  // follows the target each frame.
  const Vec3 at = SceneTargetPos(unit);
  SceneCameraSnapPoint(at.x, at.y, at.z, unit->facing, -0.0314159f, 0.0f,
                       800.0f + 10.0f * static_cast<float>(frame));
}

}  // namespace

// Three fixed phases of 240, 180 and 120 frames, 540 in all: ready, then firing with the burst 60
// frames after the shot, then explosions over the target.
void SpecialSceneCluster(UnitDataRecord* unit) {
  SceneCast cast(unit);
  UnitFacePoint(unit, SceneTargetPos(unit));
  const int variant = SceneVariant(unit);
  cast.Play({
      {240,
       [=](int frame) {
         // Variant 0 plays the cluster animations; every other variant plays the cannon ones.
         ReadyPhase(unit, variant == 0 ? "cluster_ready" : "canon_ready", frame);
         return false;
       }},
      {180,
       [=](int frame) {
         SceneCameraAim(unit, -0.6283184f, 0.0628318f, 0.1570796f, 500, 0.05f);
         if (frame == 60) {
           // Variant 0 fires from the cluster joints given here; variants 1 and 2 fire from the
           // main-weapon joints.
           SceneCannonShots(unit, variant, "cluster_3_XP_Joint", "cluster_2_XP_Joint");
           SceneAnim(unit, variant == 0 ? "cluster_fire" : "canon_fire", 1, 0.1f, 59, 0.2f);
           SEPlay(33);
           CameraShakeSide(30);
         }
         if (frame == 120) {
           // The shell bursts high in front of the unit.
           Vec3 d;
           AngleToVector(&d, unit->facing, 0.785398f, 1000);
           const Vec3 p{unit->body.pos.x + d.x, unit->body.pos.y + d.y, unit->body.pos.z + d.z};
           for (int i = 0; i < 3; i++) EffectDebrisLarge(p.x, p.y, p.z, kBlastDebris);
           EffectExplosionHuge(p.x, p.y, p.z);
           SEPlay(1);
         }
         return false;
       }},
      {120,
       [=](int frame) {
         StrikeCamera(unit, frame);
         // At frames 0, 10, …, 110: twelve large explosions scattered around the target, 100 over
         // the ground.
         if (frame % 10 == 0) {
           const Vec3 p = SceneScatter(SceneTargetPos(unit), 1000, 100);
           EffectExplosionLarge(p.x, p.y, p.z);
           SEPlay(4);
           CameraShakeSide(20);
         }
         return false;
       }},
  });
}

// The same three phases as the cluster scene. Launches come at frames 0, 20 and 40 of the second
// phase.
void SpecialSceneThunder(UnitDataRecord* unit) {
  SceneCast cast(unit);
  UnitFacePoint(unit, SceneTargetPos(unit));
  const int variant = SceneVariant(unit);
  cast.Play({
      {240,
       [=](int frame) {
         ReadyPhase(unit, "thunder_ready", frame);
         return false;
       }},
      {180,
       [=](int frame) {
         SceneCameraAim(unit, -0.6283184f, 0.0628318f, 0.1570796f, 500, 0.05f);
         if (frame != 0 && frame != 20 && frame != 40) return false;
         // Only variant 0 has smoke trails and rising beams from its two joints. The other
         // variants still play the animation, sound and shake.
         if (variant == 0) {
           for (const char* joint : {"thunder_3_XP_Joint", "thunder_3_XM_Joint"}) {
             const Vec3 p = SceneJoint(unit, joint);
             EffectSmokeTrail(p.x, p.y, p.z, unit->facing, 1.570796f);
             EffectBeamRise(p.x, p.y, p.z);
           }
         }
         SceneAnim(unit, "thunder_fire", 1, 0.1f, 59, 0.2f);
         SEPlay(1);
         CameraShakeSide(30);
         return false;
       }},
      {120,
       [=](int frame) {
         StrikeCamera(unit, frame);
         // Twelve ground beams with sparks, at frames 0, 10, …, 110.
         if (frame % 10 == 0) {
           const Vec3 p = SceneScatter(SceneTargetPos(unit), 1000, 100);
           EffectBeamGround(p.x, p.y, p.z);
           EffectSparkMedium(p.x, p.y, p.z, 0.0f);
           SEPlay(4);
         }
         return false;
       }},
  });
}

// Plays 30 + 120 + 30 frames with the same camera aim each frame. Variant 0 crouches, 1 plays the
// shield animation, and any other variant gets no animation set.
void SpecialSceneShield(UnitDataRecord* unit) {
  SceneCast cast(unit);  // not turned: the weapon has no shot
  const int variant = SceneVariant(unit);
  const auto camera = [=](int) {
    SceneCameraAim(unit, -2.5132737f, 0.1570796f, 0.1570796f, 400, 0.05f);
    return false;
  };
  cast.Play({
      {30,
       [=](int frame) {
         if (variant == 0) SceneAnim(unit, "crouch", 1, 0.05f, 59, 0.1f);
         if (variant == 1) SceneAnim(unit, "shield", 1, 0.05f, 59, 0.1f);
         return camera(frame);
       }},
      {120, camera},
      {30, camera},
  });
}

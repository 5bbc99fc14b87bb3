// The cut-in scenes of the special weapons: nested frame loops with their
// own cameras, poses, effects and the letterboxed overlay with the pilot's
// line, and their helpers.
#pragma once

#include "platform/draw3d.h"
#include "shell/ui/rich_string.h"

struct UnitDataRecord;

void SpecialSceneFight(UnitDataRecord* unit);
void SpecialSceneValcan(UnitDataRecord* unit);
void SpecialSceneCanon(UnitDataRecord* unit);
void SpecialSceneGrenade(UnitDataRecord* unit);
void SpecialSceneRifle(UnitDataRecord* unit);
void SpecialSceneCluster(UnitDataRecord* unit);
void SpecialSceneThunder(UnitDataRecord* unit);
void SpecialSceneCombo(UnitDataRecord* unit);
void SpecialSceneShield(UnitDataRecord* unit);
void SpecialSceneAfter(UnitDataRecord* unit);
int SpecialCheckTargetUnit(const UnitDataRecord* unit);
void UnitPoseCopy(const UnitDataRecord* from, UnitDataRecord* to);
void UnitPoseHold(UnitDataRecord* unit);
void UnitFacePoint(UnitDataRecord* unit, Vec3 point);
void UnitFaceEachOther(UnitDataRecord* a, UnitDataRecord* b);
void SceneCameraStep(float rate);
void SceneCameraAim(const UnitDataRecord* unit, float yawOffset, float pitch, float roll,
                    float dist, float rate);
void SceneCameraSnap(const UnitDataRecord* unit, float yawOffset, float pitch, float roll,
                     float dist);
void SceneCameraSnapPoint(float x, float y, float z, float yaw, float pitch, float roll,
                          float dist);
void SpecialLineSet(const UnitDataRecord* unit, RichString* line);
void SpecialSceneOverlayDisp(const UnitDataRecord* unit, RichString* line);

// The scenes a firing plays, by attack type 0..8, and the pull-back after
// its effect. Filled with the real scenes; a test may swap entries to
// record the calls (or to play nothing) and puts the table back with
// SpecialSceneCallsReset.
constexpr int SPECIAL_SCENE_TYPES = 9;
struct SpecialSceneCalls {
  void (*scene[SPECIAL_SCENE_TYPES])(UnitDataRecord* unit);
  void (*after)(UnitDataRecord* unit);
};
extern SpecialSceneCalls SpecialScenes;
void SpecialSceneCallsReset();

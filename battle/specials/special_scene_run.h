// What the nine cut-in scenes share: the units a scene holds, its phase
// table, the loop that plays it with the skip keys, and the small steps its
// phases are made of (animations, joints, footsteps, dust steps, placing).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/draw3d.h"
#include "shell/ui/rich_string.h"

struct UnitDataRecord;

// One phase of a scene: its step runs once a frame with the phase's own
// frame count (from 0); the phase passes on after `frames` frames, or, with
// frames 0, after the frame whose step says it is over.
struct ScenePhase {
  int frames;
  std::function<bool(int frame)> step;
};

// The units of one scene: their poses saved and held when it is made,
// written back when it has been played. The target is null in the one-unit
// scenes.
class SceneCast {
 public:
  explicit SceneCast(UnitDataRecord* unit, UnitDataRecord* target = nullptr);
  ~SceneCast();
  SceneCast(const SceneCast&) = delete;
  SceneCast& operator=(const SceneCast&) = delete;

  // The scene's frame loop in the cut-in mode until the last phase is over,
  // the player skips it, a unit it holds is gone or the window closes; then
  // the poses are written back. 0, or the window's closing value.
  int Play(const std::vector<ScenePhase>& phases);

 private:
  bool Live() const;
  bool Skipped();
  UnitDataRecord* unit_;
  UnitDataRecord* target_;
  std::unique_ptr<UnitDataRecord> savedUnit_, savedTarget_;
  std::unique_ptr<RichString> line_;
};

// The firing weapon's sub-kind (0 for a number outside the table).
int SceneVariant(const UnitDataRecord* unit);
// The lower body's animation; nothing for a unit without a model.
void SceneAnim(UnitDataRecord* unit, const char* name, int ease, float speed, float loopTime,
               float blendSpeed);
// Where a joint of the unit's model is now (the body's position for a unit
// without a model).
Vec3 SceneJoint(const UnitDataRecord* unit, const char* joint);
// Dust at the unit, battle sound 4 there and a vertical shake of `size`.
void SceneDustStep(const UnitDataRecord* unit, int size);
// The two steps of every walk cycle, at times 10 and 40 of the walk.
void SceneFootsteps(UnitDataRecord* unit);
// The unit put `dist` in front of the other along its facing, on the ground.
void ScenePutBefore(UnitDataRecord* unit, const UnitDataRecord* other, float dist);
// The cannon shots of a scene by the weapon's sub-kind: 0 the scene's own
// barrel (its muzzle and breech joints), 1 the main weapon's right barrel,
// 2 both main barrels, others none; a blast at each muzzle, a case from
// each breech.
void SceneCannonShots(const UnitDataRecord* unit, int variant, const char* muzzle,
                      const char* breech);
// The special target's position, or the unit's when the target is not on.
Vec3 SceneTargetPos(const UnitDataRecord* unit);
// A point `spread` around `at` (a random vector), put `height` above the ground.
Vec3 SceneScatter(Vec3 at, float spread, float height);

// The machinery of the cut-in scenes: poses saved, held and written back,
// the units turned toward their targets, the scene cameras, the pilot's
// line and the letterboxed overlay, the shared frame loop with its skip
// keys, and the pull-back after a weapon's effect.

#include "battle/specials/special_scene.h"

#include <cstring>

#include "battle/core/anim_slot.h"
#include "battle/core/battle_state.h"
#include "battle/core/target_ref.h"
#include "battle/driver/battle_camera.h"
#include "battle/driver/battle_frame.h"
#include "battle/effects/effect_presets.h"
#include "battle/mission/battle_sound.h"
#include "battle/specials/special_scene_run.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "battle/units/unit_draw.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "shell/battle_tables.h"
#include "shell/config.h"
#include "shell/error_log.h"
#include "shell/input_action.h"
#include "shell/math_util.h"
#include "shell/ui/system_graph.h"

namespace {

constexpr float kPi = 3.141592f;
constexpr float kPosStep = 1.0f;  // the least step of the camera's point and distance
// The least step of the camera's angles, passed to ApproachAngle in the place where kPosStep goes
// to ApproachRateMin.
constexpr float kAngleStep = 0.0031416f;
// The pull-back lasts this many frames. Its distance starts at kAfterDist and grows by kAfterPull
// each frame, so the last frame (i = 119) stands 1500 + 10 × 119 = 2690 away.
constexpr int kAfterFrames = 120;
constexpr float kAfterPitch = -0.9424778f;
constexpr float kAfterDist = 1500.0f;
constexpr float kAfterPull = 10.0f;  // the pull-back's distance gained a frame
// Width at which the pilot's line is laid out. The line starts at x = kLineLeft.
constexpr int kLineWidth = 600;
// The scenes' low angles (up to 0.157 below the look-at, 400 away) would
// put the eye of a walker under some 60 high at or under the ground: the
// view then rises to stay this high over it.
constexpr float kEyeOverGround = 40.0f;
constexpr int kLineLeft = 120;
constexpr int kBandMiddle = 520;

// Looks up the unit's weapon row. An index outside 0..SPECIAL_STATUS_COUNT−1 gives nullptr, and
// each caller in this file then falls back: an empty line, variant 0, or no weapon name.
const SpecialStatusRecord* WeaponOf(const UnitDataRecord* unit) {
  const int n = unit->special;
  return n >= 0 && n < SPECIAL_STATUS_COUNT ? &SpecialStatus[n] : nullptr;
}

// A point straight above or below (a weapon aimed at the unit itself) has
// no direction on the ground: the unit keeps the one it has.
float YawTo(Vec3 from, Vec3 to, float keep) {
  if (from.x == to.x && from.z == to.z) return keep;
  // Only the yaw is used; the pitch and distance are filled in and dropped.
  float yaw = 0, pitch = 0, dist = 0;
  VectorToAngle(from.x, from.y, from.z, to.x, to.y, to.z, &yaw, &pitch, &dist);
  return yaw;
}

// All four yaw fields get the same value, so the facing, the movement direction and both body
// halves agree after a turn.
void FaceYaw(UnitDataRecord* u, float yaw) {
  u->facing = u->moveYaw = u->upperYaw = u->lowerYaw = yaw;
}

// Current and wanted values are set alike, so the following SceneCameraStep has nothing to ease
// and the camera jumps there at once.
void SetBoth(CameraSlot* s, Vec3 at, float yaw, float pitch, float roll, float dist) {
  s->lookAt = s->wantLookAt = at;
  s->yaw = s->wantYaw = yaw;
  s->pitch = s->wantPitch = pitch;
  s->roll = s->wantRoll = roll;
  s->dist = s->wantDist = dist;
}

// Entry k of the scene array is the scene for attack type k, from the melee strike at 0 to the
// weapon without a shot at 8.
constexpr SpecialSceneCalls kRealScenes = {
    {SpecialSceneFight, SpecialSceneValcan, SpecialSceneCanon, SpecialSceneGrenade,
     SpecialSceneRifle, SpecialSceneCluster, SpecialSceneThunder, SpecialSceneCombo,
     SpecialSceneShield},
    SpecialSceneAfter,
};

}  // namespace

// The mutable table that callers go through. It starts as a copy of kRealScenes.
SpecialSceneCalls SpecialScenes = kRealScenes;

void SpecialSceneCallsReset() { SpecialScenes = kRealScenes; }

// --- poses and facing -----------------------------------------------------------------

int SpecialCheckTargetUnit(const UnitDataRecord* unit) {
  // Returns 1 only for a target that is on and is a unit. Any other case is logged with the
  // target's type and its unit, fort and object fields and returns 0, and the melee and
  // combination scenes then return without playing.
  const TargetRef& t = unit->specialTarget;
  if (TargetIsOn(&t) != 0 && t.type == TARGET_UNIT) return 1;
  ErrorReportFormat("SpecialCheckTargetUnit 不正なターゲット t:%d un:%d ft:%d ob:%d", t.type,
                    t.unit, t.fort, t.object);
  return 0;
}

// Only these fields are saved and written back; the animation slots and stepFlag are not among
// them. Because body is copied whole, a position moved during a scene is put back too.
void UnitPoseCopy(const UnitDataRecord* from, UnitDataRecord* to) {
  to->state = from->state;
  to->stateTimer = from->stateTimer;
  to->action = from->action;
  to->actionTimer = from->actionTimer;
  to->body = from->body;
  to->facing = from->facing;
  to->moveYaw = from->moveYaw;
  to->upperYaw = from->upperYaw;
  to->lowerYaw = from->lowerYaw;
}

// Sets the held state, with its timer set back to 10 on every call, the idle action and zero
// velocity. Play calls this every frame, so the hold is renewed for as long as the scene runs.
void UnitPoseHold(UnitDataRecord* unit) {
  unit->state = UNIT_HELD;
  unit->stateTimer = 10;
  unit->action = ACTION_IDLE;
  unit->actionTimer = 0;
  unit->body.vel = Vec3{0, 0, 0};
}

void UnitFacePoint(UnitDataRecord* unit, Vec3 point) {
  FaceYaw(unit, YawTo(unit->body.pos, point, unit->facing));
}

// a gets the yaw from its position toward b's, and b gets the opposite yaw, normalized: a yaw of
// 1.0 gives b AngleNormalize(4.14159). When the two share x and z, a keeps its facing and b turns
// the opposite way.
void UnitFaceEachOther(UnitDataRecord* a, UnitDataRecord* b) {
  const float yaw = YawTo(a->body.pos, b->body.pos, a->facing);
  FaceYaw(a, yaw);
  FaceYaw(b, AngleNormalize(yaw + kPi));
}

// --- cameras ---------------------------------------------------------------------------

void SceneCameraStep(float rate) {
  // Eases the active camera's look-at, angles and distance toward their wanted values at the given
  // rate, with kPosStep and kAngleStep as least steps. CameraSlotView then places the eye.
  CameraSlot* s = CameraActive();
  s->lookAt.x = ApproachRateMin(s->lookAt.x, s->wantLookAt.x, rate, kPosStep);
  s->lookAt.y = ApproachRateMin(s->lookAt.y, s->wantLookAt.y, rate, kPosStep);
  s->lookAt.z = ApproachRateMin(s->lookAt.z, s->wantLookAt.z, rate, kPosStep);
  s->yaw = ApproachAngle(s->yaw, s->wantYaw, rate, kAngleStep);
  s->pitch = ApproachAngle(s->pitch, s->wantPitch, rate, kAngleStep);
  s->roll = ApproachAngle(s->roll, s->wantRoll, rate, kAngleStep);
  s->dist = ApproachRateMin(s->dist, s->wantDist, rate, kPosStep);
  CameraSlotView(s);
  // An eye less than kEyeOverGround over the ground below it is raised. Ground 100 with the eye at
  // 120 gives lift 100 + 40 − 120 = 20 and an eye at 140. An eye at 150 gives −10, and the view is
  // left as CameraSlotView set it.
  const float lift = BlockGroundHeight(s->eye.x, s->eye.y, s->eye.z) + kEyeOverGround - s->eye.y;
  // Written as a negated test, so a NaN lift also leaves the view alone.
  if (!(lift > 0.0f)) return;
  s->eye.y += lift;
  // The raised eye needs the view set again, with the camera's shake offset added.
  const Vec3 shake = CameraShakeOffset(s);
  CameraSetView(s->eye.x + shake.x, s->eye.y + shake.y, s->eye.z + shake.z, -s->pitch, s->yaw,
                s->roll);
}

// Sets only the wanted values, relative to the unit's position and facing, and takes one step.
// Called once a frame, it makes the camera ease there over many frames.
void SceneCameraAim(const UnitDataRecord* unit, float yawOffset, float pitch, float roll,
                    float dist, float rate) {
  CameraSlot* s = CameraActive();
  s->wantLookAt = unit->body.pos;
  s->wantYaw = unit->facing + yawOffset;
  s->wantPitch = pitch;
  s->wantRoll = roll;
  s->wantDist = dist;
  SceneCameraStep(rate);
}

void SceneCameraSnap(const UnitDataRecord* unit, float yawOffset, float pitch, float roll,
                     float dist) {
  // Jumps to the pose around the unit. The step that follows computes the view and the lift over
  // the ground from it.
  SetBoth(CameraActive(), unit->body.pos, unit->facing + yawOffset, pitch, roll, dist);
  SceneCameraStep(0.1f);
}

void SceneCameraSnapPoint(float x, float y, float z, float yaw, float pitch, float roll,
                          float dist) {
  // Works like SceneCameraSnap, but around a fixed point and with an absolute yaw.
  SetBoth(CameraActive(), Vec3{x, y, z}, yaw, pitch, roll, dist);
  SceneCameraStep(0.1f);
}

// --- the line and the overlay ------------------------------------------------------------

void SpecialLineSet(const UnitDataRecord* unit, RichString* line) {
  StringInit(*line);
  line->maxWidth = kLineWidth;
  const SpecialStatusRecord* w = WeaponOf(unit);
  StringSet(*line, w ? w->line : "");
  line->x = kLineLeft;
  line->y = kBandMiddle - line->height / 2;
  // Revealed letter by letter; the first skip press shows it whole.
  StringHideAll(*line);
}

// Draws two translucent black bands at alpha 120, setting blending back to none after each. The
// upper band carries the weapon's name centred on x = 400, so a name 200 wide starts at 300. The
// lower band carries the pilot's icon in a white frame, and the line.
void SpecialSceneOverlayDisp(const UnitDataRecord* unit, RichString* line) {
  const unsigned black = ColorToScreen(0, 0, 0), white = ColorToScreen(255, 255, 255);
  DrawSetTint(255, 255, 255);
  DrawSetBlend(BLEND_ALPHA, 120);
  BoxDraw(0, 40, 800, 60, black, 1);
  DrawSetBlend(BLEND_NONE, 255);
  const SpecialStatusRecord* w = WeaponOf(unit);
  if (w) {
    const int width =
        TextWidthFont(w->name, static_cast<int>(std::strlen(w->name)), GameConfig.fontMain);
    TextDrawFont(400 - width / 2, 40, w->name, white, GameConfig.fontMain);
  }
  DrawSetBlend(BLEND_ALPHA, 120);
  BoxDraw(0, 480, 800, 560, black, 1);
  DrawSetBlend(BLEND_NONE, 255);
  // The status row and its icon index are both bounds-checked, and an icon whose graph is −1 is
  // not drawn. The white frame is drawn either way.
  const int row = unit->statusRow;
  if (row >= 0 && row < UNIT_STATUS_COUNT) {
    const int icon = UnitStatus[row].pilotIcon;
    if (icon >= 0 && icon < PILOT_ICON_COUNT && StatusGraph.pilot[icon] != -1)
      ImageDrawRotated(60, 520, 1.0, 0.0, StatusGraph.pilot[icon], 1);
  }
  BoxDraw(28, 488, 92, 550, white, 0);
  StringDisp(*line);
}

// --- the shared loop -------------------------------------------------------------------------

SceneCast::SceneCast(UnitDataRecord* unit, UnitDataRecord* target)
    : unit_(unit), target_(target), savedUnit_(new UnitDataRecord()), line_(new RichString()) {
  // The poses are saved before UnitPoseHold changes them, so Play can write the originals back. A
  // target's pose is saved only when there is a target.
  UnitPoseCopy(unit_, savedUnit_.get());
  if (target_) {
    savedTarget_.reset(new UnitDataRecord());
    UnitPoseCopy(target_, savedTarget_.get());
  }
  UnitPoseHold(unit_);
  if (target_) UnitPoseHold(target_);
  SpecialLineSet(unit_, line_.get());
}

SceneCast::~SceneCast() = default;

// Returns false once the unit, or a given target, has gone to UNIT_FREE; Play then ends the scene.
bool SceneCast::Live() const {
  return unit_->state != UNIT_FREE && (!target_ || target_->state != UNIT_FREE);
}

// The first press of a skip key shows the whole line, the next ends the scene.
bool SceneCast::Skipped() {
  // Any of decide, cancel and menu counts when its state is 1.
  const int keys[3] = {ACTION_DECIDE, ACTION_CANCEL, ACTION_MENU};
  bool pressed = false;
  for (int k : keys) pressed = pressed || InputState(k) == 1;
  if (!pressed) return false;
  // All three keys are consumed, so one press is not counted twice.
  for (int k : keys) InputConsume(k);
  if (line_->allShown) return true;
  StringShowAll(*line_);
  return false;
}

int SceneCast::Play(const std::vector<ScenePhase>& phases) {
  // A pending decide press is consumed before the loop starts, so it cannot act as a skip on the
  // first frame.
  InputConsume(ACTION_DECIDE);
  size_t phase = 0;
  int frame = 0;
  // An empty list ends on the first frame without calling any step.
  bool over = phases.empty();
  const int closed = BattleViewLoop(
      MODE_CUT_IN,
      [&] {
        // A frame skipped after the end is not played again.
        if (over) return true;
        // Frames of other scenes may have run since the last turn.
        if (!Live() || Skipped()) {
          over = true;
          return true;
        }
        // The poses are held again every frame before the step. A step's changes to position and
        // animation therefore stay, while action and velocity are reset each time.
        UnitPoseHold(unit_);
        if (target_) UnitPoseHold(target_);
        const ScenePhase& p = phases[phase];
        const bool done = p.step(frame);
        frame++;
        // A phase with frames > 0 lasts exactly that many frames, and its step's result is
        // ignored. With frames == 0 it lasts until the step returns true. Phases of 240, 180 and
        // 120 give 540 frames, and each step sees frame 0..n−1.
        if (p.frames > 0 ? frame >= p.frames : done) {
          phase++;
          frame = 0;
          over = phase >= phases.size();
        }
        return over;
      },
      [&] { SpecialSceneOverlayDisp(unit_, line_.get()); });
  // A row the scene no longer holds is not written to.
  if (unit_->state != UNIT_FREE) UnitPoseCopy(savedUnit_.get(), unit_);
  if (target_ && target_->state != UNIT_FREE) UnitPoseCopy(savedTarget_.get(), target_);
  return closed;
}

// --- phase steps -----------------------------------------------------------------------------

int SceneVariant(const UnitDataRecord* unit) {
  const SpecialStatusRecord* w = WeaponOf(unit);
  return w ? w->variant : 0;
}

void SceneAnim(UnitDataRecord* unit, const char* name, int ease, float speed, float loopTime,
               float blendSpeed) {
  // A unit with model −1 has no animation set. Only the lower animation slot is driven.
  if (unit->model == -1) return;
  MASetName(unit->model, &unit->lowerAnim, &unit->lowerAnimPrev, name, ease, speed, loopTime,
            blendSpeed);
}

Vec3 SceneJoint(const UnitDataRecord* unit, const char* joint) {
  // Without a model, every joint falls back to the unit's own position.
  if (unit->model == -1) return unit->body.pos;
  return MFGetPos(unit->model, joint);
}

// One footfall: dust, sound 4 and a vertical shake of the given size, all at the unit's position.
void SceneDustStep(const UnitDataRecord* unit, int size) {
  const Vec3 p = unit->body.pos;
  EffectDust(p.x, p.y, p.z);
  SEPlayPos(4, p.x, p.y, p.z);
  CameraShakeVerticalAt(size, p.x, p.y, p.z);
}

// stepFlag runs 0 → 1 → 2 so each footfall fires once. Animation time 0–9 or 30–39 clears it;
// 10–29 or 40–59 arms a clear flag; an armed flag plays SceneDustStep and becomes 2. After time 5,
// time 12 gives a footfall and time 13 none; time 31 clears and time 40 gives the second. Times
// outside 0–59 leave the flag as it is.
void SceneFootsteps(UnitDataRecord* unit) {
  const int t = static_cast<int>(unit->lowerAnim.time);
  int& f = unit->stepFlag;
  if ((t >= 0 && t <= 9) || (t >= 30 && t <= 39)) {
    f = 0;
  } else if (((t >= 10 && t <= 29) || (t >= 40 && t <= 59)) && f == 0) {
    f = 1;
  }
  if (f == 1) {
    SceneDustStep(unit, 10);
    f = 2;
  }
}

// Puts the unit dist behind the other along its own facing, standing on the ground. Its x and z
// are the other's minus the facing vector of length dist, and y is the ground height there plus
// the unit's half height. For a unit facing the other, dist 200 places it 200 in front of the
// other, looking at it.
void ScenePutBefore(UnitDataRecord* unit, const UnitDataRecord* other, float dist) {
  Vec3 back;
  AngleToVector(&back, unit->facing, 0.0f, dist);
  const Vec3 o = other->body.pos;
  const float x = o.x - back.x, z = o.z - back.z;
  unit->body.pos = Vec3{x, BlockGroundHeight(x, o.y, z) + unit->body.half.y, z};
}

// Up to two barrels fire, each with a blast at the muzzle and a cartridge from the breech. Variant
// 0 uses the given joints, 1 the XP main-weapon pair, 2 the XP and XM pairs, and any other variant
// none.
void SceneCannonShots(const UnitDataRecord* unit, int variant, const char* muzzle,
                      const char* breech) {
  struct Barrel {
    const char* muzzle;
    const char* breech;
  };
  Barrel barrels[2] = {{muzzle, breech}, {nullptr, nullptr}};
  if (variant == 1 || variant == 2) barrels[0] = {"mainweapon_3_XP_Joint", "mainweapon_2_XP_Joint"};
  if (variant == 2) barrels[1] = {"mainweapon_3_XM_Joint", "mainweapon_2_XM_Joint"};
  if (variant < 0 || variant > 2) barrels[0] = {nullptr, nullptr};
  for (const Barrel& b : barrels) {
    if (!b.muzzle) continue;
    const Vec3 m = SceneJoint(unit, b.muzzle);
    EffectCannonBlast(m.x, m.y, m.z, unit->facing, 0.0f);
    const Vec3 c = SceneJoint(unit, b.breech);
    EffectCartridge(c.x, c.y, c.z, 0.2f, unit->facing, 0.0f);
  }
}

Vec3 SceneTargetPos(const UnitDataRecord* unit) {
  // With the target off, the unit's own position is returned.
  if (TargetIsOn(&unit->specialTarget) == 0) return unit->body.pos;
  return TargetGetPos(&unit->specialTarget);
}

// Offsets the point by the vector from RandVector, then keeps only the new x and z. y becomes the
// ground height there plus height, so the random y only shifts where the ground is sampled.
Vec3 SceneScatter(Vec3 at, float spread, float height) {
  Vec3 r;
  RandVector(&r, spread);
  const float x = at.x + r.x, y = at.y + r.y, z = at.z + r.z;
  return Vec3{x, BlockGroundHeight(x, y, z) + height, z};
}

// --- the pull-back ------------------------------------------------------------------------------

void SpecialSceneAfter(UnitDataRecord* unit) {
  // Plays kAfterFrames frames with the camera snapped each frame to the target, at kAfterPitch and
  // with CameraControl.turn as yaw. No overlay is drawn and no key ends it early.
  int i = 0;
  Vec3 at = SceneTargetPos(unit);
  BattleViewLoop(
      MODE_CUT_IN,
      [&] {
        // Returns at once when called again after the last frame.
        if (i >= kAfterFrames) return true;
        // A target gone meanwhile keeps the camera where it last was.
        if (unit->state != UNIT_FREE && TargetIsOn(&unit->specialTarget) != 0)
          at = TargetGetPos(&unit->specialTarget);
        SceneCameraSnapPoint(at.x, at.y, at.z, CameraControl.turn, kAfterPitch, 0.0f,
                             kAfterDist + kAfterPull * static_cast<float>(i));
        i++;
        return i >= kAfterFrames;
      },
      [] {
        // Every unit in UnitData is drawn.
        for (UnitDataRecord& u : UnitData) UnitDraw(&u);
      });
}

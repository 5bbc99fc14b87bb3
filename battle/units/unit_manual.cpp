// The unit under the player's direct control: the direction buttons steer
// it relative to the camera, the turn buttons (or the mouse at the screen's
// sides) turn its weapon, the mouse picks what it aims at, and the fire and
// melee buttons start the weapon cycle and the strike.

#include <cmath>

#include "battle/core/target_ref.h"
#include "battle/driver/battle_camera.h"
#include "battle/forts/battle_object.h"
#include "battle/forts/fort.h"
#include "battle/mission/battle_sound.h"
#include "battle/mission/pointed_thing.h"
#include "battle/specials/operation_btn.h"
#include "battle/units/unit.h"
#include "battle/units/unit_control.h"
#include "battle/units/unit_order.h"
#include "battle/units/unit_state.h"
#include "platform/draw3d.h"
#include "shell/battle_tables.h"
#include "shell/input_action.h"
#include "shell/math_util.h"

namespace {

// Also the starting bound in AimSearch: a thing is taken only when it lies strictly nearer the
// mouse than this.
constexpr int kAimPixels = 50;           // Manhattan distance on screen
constexpr float kAimCone = 0.9424776f;   // 54 degrees on each side of the facing
constexpr float kBackward = 1.8849552f;  // steering further round than this walks backward
constexpr float kMouseDepth = 0.999f;
// Walking states fall back to UNIT_STAND in the state step once stateTimer reaches 0, so every
// update that keeps walking sets the timer again.
constexpr int kWalkRenew = 10;
// Counted down once per UnitManualUpdate; no melee starts until it is back to 0.
constexpr int kMeleeCooldown = 800;

// 0 or 1, so that the difference of two buttons gives an axis of -1, 0 or 1.
int Held(int button) { return OperationBtn[button].pressed ? 1 : 0; }

// The states in which aim, turn and fire are read. This relies on the jump states lying together
// from UNIT_JUMP_CROUCH to UNIT_JUMP_LAND.
bool Steerable(int s) {
  return s == UNIT_STAND || s == UNIT_WALK || (s >= UNIT_JUMP_CROUCH && s <= UNIT_JUMP_LAND) ||
         s == UNIT_BACK;
}

void Say(const UnitDataRecord* u, int voice) {
  if (u->pilot >= 1) VoicePlay(u->pilot, voice);
}

float Distance(Vec3 a, Vec3 b) {
  const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The aim: what of another side lies nearest the mouse on screen, within
// reach and the cone of the weapon; the ground under the mouse otherwise.
class AimSearch {
 public:
  // One search spans units, forts and objects, so a later table wins only with a thing nearer the
  // mouse than every earlier one.
  AimSearch(UnitDataRecord* u, const UnitParam* p) : u_(u), p_(p) {}

  // 1 when the thing at `at` becomes the aim.
  bool Offer(Vec3 at) {
    const Vec3 from = u_->body.pos;
    if (!(Distance(from, at) < p_->searchRadius)) return false;
    float yaw, pitch, dist;
    VectorToAngle(from.x, from.y, from.z, at.x, at.y, at.z, &yaw, &pitch, &dist);
    if (!(AbsValue(AngleDiff(u_->facing, yaw)) < kAimCone)) return false;
    const Vec3 s = WorldToScreen(at.x, at.y, at.z);
    // Only points between the near and far depth of the view count, so nothing behind the camera
    // is picked.
    if (!(s.z >= 0.0f && s.z <= 1.0f)) return false;
    const float m = AbsValue(s.x - static_cast<float>(MouseState.x)) +
                    AbsValue(s.y - static_cast<float>(MouseState.y));
    if (!(m < static_cast<float>(best_))) return false;
    // Stored truncated: after m = 20.7, best_ is 20, so a later 20.4 is refused.
    best_ = static_cast<int>(m);
    found_ = true;
    return true;
  }
  bool found() const { return found_; }

 private:
  UnitDataRecord* u_;
  const UnitParam* p_;
  int best_ = kAimPixels;
  bool found_ = false;
};

void Point(int kind, int side, Vec3 at) {
  PointedThing.kind = kind;
  PointedThing.side = side;
  PointedThing.marker = at;
}

// The targets are cleared first, so a search that finds nothing leaves only the ground point. Each
// accepted offer overwrites the last, and since best_ only shrinks, the final one is the nearest.
// Only units also set specialTarget.
void Aim(UnitDataRecord* u, const UnitParam* p) {
  TargetClear(&u->attackTarget);
  PointedThing.kind = POINTED_NOTHING;
  AimSearch search(u, p);
  for (const UnitDataRecord& v : UnitData) {
    if (v.state <= 0 || v.side == u->side) continue;
    if (!search.Offer(v.body.pos)) continue;
    TargetClear(&u->attackTarget);
    TargetSetUnit(&u->attackTarget, v.index);
    TargetClear(&u->specialTarget);
    TargetSetUnit(&u->specialTarget, v.index);
    PointedThing.unit = v.index;
    Point(POINTED_UNIT, v.side, v.body.pos);
  }
  for (const FortRecord& f : FortTable) {
    if (f.inUse <= 0 || f.side == u->side) continue;
    if (!search.Offer(f.pos)) continue;
    TargetClear(&u->attackTarget);
    TargetSetFort(&u->attackTarget, f.index);
    PointedThing.fort = f.index;
    Point(POINTED_FORT, f.side, f.pos);
  }
  for (const ObjectRecord& o : ObjectTable) {
    if (o.state <= 0 || o.side == u->side) continue;
    if (!search.Offer(o.pos)) continue;
    TargetClear(&u->attackTarget);
    TargetSetObject(&u->attackTarget, o.index);
    PointedThing.object = o.index;
    Point(POINTED_OBJECT, o.side, o.pos);
  }
  // Nothing was picked, so PointedThing stays POINTED_NOTHING and the ground under the mouse
  // becomes the attack target.
  if (search.found()) return;
  const Vec3 ground = ScreenToWorld(static_cast<float>(MouseState.x),
                                    static_cast<float>(MouseState.y), kMouseDepth);
  TargetSetPos(&u->attackTarget, ground.x, ground.y, ground.z);
}

// Starting from idle speaks and begins aiming. From reload it goes straight back to aiming without
// the voice. Any other action ignores the button.
void Fire(UnitDataRecord* u, const UnitParam* p) {
  const int type = u->attackTarget.type;
  if (type < TARGET_POINT || type > TARGET_OBJECT || !Held(OP_FIRE)) return;
  switch (u->action) {
    case ACTION_IDLE:
      Say(u, 10);
      u->action = ACTION_AIM;
      u->actionTimer = p->aimTime;
      break;
    case ACTION_RELOAD:
      u->action = ACTION_AIM;
      u->actionTimer = p->aimTime;
      break;
    case ACTION_FIRE:
      u->action = ACTION_FIRE_AGAIN;  // held fire: the next burst follows at once
      break;
    default: break;
  }
}

// One of the unit type's special weapons is a melee attack.
bool HasMelee(const UnitDataRecord* u) {
  // Special numbers outside the table are skipped. An attackType of 0 counts as melee.
  for (int n : UnitTypeOf(u).specials) {
    if (n < 0 || n >= SPECIAL_STATUS_COUNT) continue;  // none, or a number no table row has
    if (SpecialStatus[n].attackType == 0) return true;
  }
  return false;
}

// Starting a strike resets the weapon cycle to idle and starts the cooldown.
void Melee(UnitDataRecord* u, const UnitParam* p) {
  const int s = u->state;
  if (!(s == UNIT_STAND || s == UNIT_WALK || s == UNIT_BACK)) return;
  if (!Held(OP_MELEE) || u->meleeCooldown != 0 || !HasMelee(u)) return;
  Say(u, 11);
  u->state = UNIT_MELEE_READY;
  u->stateTimer = p->meleeReady;
  u->action = ACTION_IDLE;
  u->actionTimer = 0;
  u->meleeCooldown = kMeleeCooldown;
}

// Example: with back held, dx = 0 and dy = -1, so atan2 gives about 3.14, which is above 1.885,
// giving UNIT_BACK. With right alone the result is 1.57, giving UNIT_WALK.
int WalkState(float offset) { return AbsValue(offset) <= kBackward ? UNIT_WALK : UNIT_BACK; }

}  // namespace

void UnitManualUpdate(UnitDataRecord* u) {
  if (u->state == UNIT_FREE || u->effectTimers[EFFECT_STUN] > 0) return;
  UnitParam p;
  UnitParamGet(&p, u);
  u->body.gravity = -p.gravity;
  // Orders that can no longer be carried out are dropped before the input is read.
  UnitOrderCheck(u);

  const int dx = Held(OP_RIGHT) - Held(OP_LEFT);
  const int dy = Held(OP_FORWARD) - Held(OP_BACK);
  const bool moving = dx != 0 || dy != 0;
  // atan2(dx, dy) makes forward 0 and right +pi/2, taken relative to the camera's yaw.
  const float offset = moving ? std::atan2(static_cast<float>(dx), static_cast<float>(dy)) : 0.0f;
  const float wanted = AngleNormalize(CameraActive()->yaw + offset);

  int turn = 0;
  if (Steerable(u->state)) {
    Aim(u, &p);
    // Right wins when both turn buttons are held.
    turn = Held(OP_TURN_RIGHT) ? 1 : Held(OP_TURN_LEFT) ? -1 : 0;
    Fire(u, &p);
  }
  if (u->meleeCooldown > 0) u->meleeCooldown--;
  Melee(u, &p);

  const float turned = static_cast<float>(turn) * p.turnStep;
  switch (u->state) {
    case UNIT_STAND:
      u->facing = AngleNormalize(u->facing + turned);
      u->moveYaw = u->facing;
      if (moving) {
        u->state = WalkState(offset);
        u->stateTimer = kWalkRenew;
      }
      break;
    case UNIT_WALK:
    case UNIT_BACK:
      u->stateTimer = kWalkRenew;
      // Facing turns only by the turn buttons while moveYaw follows the stick, so the weapon can
      // point away from the walk.
      u->facing = AngleNormalize(u->facing + turned);
      u->moveYaw = wanted;
      u->state = moving ? WalkState(offset) : UNIT_STAND;
      if (UnitJumpCheck(u, &p)) Say(u, 12);
      break;
    case UNIT_JUMP_CROUCH:
    case UNIT_JUMP_THRUST:
    case UNIT_JUMP_AIR:
    case UNIT_JUMP_LAND: u->facing = AngleNormalize(u->facing + turned); break;
    case UNIT_MELEE_READY:
    case UNIT_MELEE_STRIKE:
    case UNIT_MELEE_RECOVER:
      if (TargetIsOn(&u->attackTarget)) {
        const Vec3 t = TargetGetPos(&u->attackTarget);
        const Vec3 at = u->body.pos;
        // A target straight above or below has no direction on the ground, so the facing is kept.
        if (t.x != at.x || t.z != at.z) {
          float yaw, pitch, dist;
          VectorToAngle(at.x, at.y, at.z, t.x, t.y, t.z, &yaw, &pitch, &dist);
          u->facing = u->moveYaw = yaw;
        }
      }
      break;
    default: break;
  }
}

// The control pass and the AI that carries out a unit's current order: it
// picks what to shoot at, keeps the weapon cycling while there is a target,
// and walks, backs off, detours and jumps as the order wants, deleting the
// order when it is done. The enemy's orders come from unit_behaviour.cpp.

#include "battle/units/unit_control.h"

#include <cmath>

#include "battle/core/battle_state.h"
#include "battle/driver/battle_frame.h"
#include "battle/forts/battle_object.h"
#include "battle/forts/fort.h"
#include "battle/mission/battle_sound.h"
#include "battle/specials/special_weapon.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "battle/units/unit_behaviour.h"
#include "battle/units/unit_order.h"
#include "battle/units/unit_state.h"
#include "shell/battle_tables.h"
#include "shell/game_state.h"
#include "shell/math_util.h"

namespace {

constexpr float kPi = 3.141592f;
constexpr float kHalfPi = 1.570796f;
// These are the frames put back on stateTimer on each AI step that the unit goes on walking or
// backing off.
constexpr int kWalkRenew = 10;
constexpr float kGuardReach = 2000.0f;  // enemies this near a fort are its repairer's business
constexpr float kFortNear = 1000.0f;    // within it a repairer faces outward
// The post lies on the line from the fort out through the unit, at this distance from the fort.
constexpr float kFortPost = 850.0f;     // where a repairer heads for
constexpr float kOrganizeReach = 500.0f;
constexpr float kBuildReach = 200.0f;
// A walk starts at 400 or more and stops under 300, so a unit near 350 does not switch state every
// step.
constexpr float kObjectWalk = 400.0f, kObjectStop = 300.0f;

float Distance(Vec3 a, Vec3 b) {
  const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// When both points share X and Z there is no horizontal direction, so the caller's fallback is
// returned; callers pass the current facing so it stays unchanged.
float YawTo(Vec3 a, Vec3 b, float noDirection) {
  if (a.x == b.x && a.z == b.z) return noDirection;
  float yaw, pitch, dist;
  VectorToAngle(a.x, a.y, a.z, b.x, b.y, b.z, &yaw, &pitch, &dist);
  return yaw;
}

// Only in these states does the weapon cycle start or stop, and only in them do organize, special
// and build orders finish.
bool Armed(int s) {
  return s == UNIT_STAND || s == UNIT_WALK || s == UNIT_BACK || s == UNIT_DETOUR_A ||
         s == UNIT_DETOUR_B;
}

void Walk(UnitDataRecord* u) {
  u->state = UNIT_WALK;
  u->stateTimer = kWalkRenew;
}
void Keep(UnitDataRecord* u) { u->stateTimer = kWalkRenew; }

// The nearest enemy to `from` within `reach` that the AI may shoot at: live
// units not hidden by stealth, standing forts, finished standing objects;
// units before forts before objects, each by row. false when none.
bool NearestEnemy(const UnitDataRecord* u, Vec3 from, float reach, TargetRef* out) {
  float best = reach;
  bool found = false;
  // The first candidate within reach is taken, and a later one only when it is strictly nearer. A
  // unit and a fort both at 500 therefore leave the unit chosen.
  auto consider = [&](Vec3 at) {
    const float d = Distance(from, at);
    if (d > reach || (found && !(d < best))) return false;
    best = d;
    found = true;
    return true;
  };
  for (const UnitDataRecord& v : UnitData) {
    if (v.state <= 0 || v.hp <= 0.0f || v.side == u->side || v.effectTimers[EFFECT_STEALTH] > 0)
      continue;
    if (consider(v.body.pos)) {
      TargetClear(out);
      TargetSetUnit(out, v.index);
    }
  }
  for (const FortRecord& f : FortTable) {
    if (f.inUse <= 0 || f.hp <= 0.0f || f.side == u->side) continue;
    if (consider(f.pos)) {
      TargetClear(out);
      TargetSetFort(out, f.index);
    }
  }
  for (const ObjectRecord& o : ObjectTable) {
    if (o.state <= 0 || o.active == 0 || o.hp <= 0.0f || o.side == u->side) continue;
    if (consider(o.pos)) {
      TargetClear(out);
      TargetSetObject(out, o.index);
    }
  }
  return found;
}

// The target is picked by the kind of entry 0. Call it after UnitOrderCheck so that a dropped
// order is not read.
void ChooseTarget(UnitDataRecord* u, UnitParam* p) {
  const UnitOrder& order = u->orders[0];
  switch (order.kind) {
    case ORDER_NONE:
    case ORDER_MOVE:
    case ORDER_ORGANIZE:
    // These orders shoot at the nearest enemy around the unit itself. Voice 4 plays only when the
    // unit had no target before.
    case ORDER_SPECIAL: {
      TargetRef t{};
      if (NearestEnemy(u, u->body.pos, p->searchRadius, &t)) {
        if (u->attackTarget.type == TARGET_NONE && u->pilot >= 1) VoicePlay(u->pilot, 4);
        u->attackTarget = t;
        // The parameters are fetched again because p was computed for the previous target, and the
        // weapon code reads targetYaw from it.
        UnitParamGet(p, u);
      } else {
        TargetClear(&u->attackTarget);
      }
      break;
    }
    // An attack order shoots only at its own target, and only within searchRadius. Beyond that the
    // unit has no target and KeepDistance walks it in.
    case ORDER_ATTACK:
      if (TargetIsOn(&order.target) &&
          Distance(u->body.pos, TargetGetPos(&order.target)) <= p->searchRadius) {
        u->attackTarget = order.target;
      } else {
        TargetClear(&u->attackTarget);
      }
      break;
    case ORDER_FORT: {
      TargetRef t{};
      const Vec3 fort = UnitOrderGetPos(u, 0);
      // The search is centred on the fort with a 2000 reach. guardTarget is kept even when the
      // enemy is beyond searchRadius, so FortOrder walks toward it without firing.
      if (NearestEnemy(u, fort, kGuardReach, &t)) {
        u->guardTarget = t;
        if (Distance(u->body.pos, TargetGetPos(&t)) <= p->searchRadius) {
          u->attackTarget = t;
          UnitParamGet(p, u);
        } else {
          TargetClear(&u->attackTarget);
        }
      } else {
        TargetClear(&u->guardTarget);
        TargetClear(&u->attackTarget);
      }
      break;
    }
    // Build, object and wait orders never shoot.
    default: TargetClear(&u->attackTarget); break;
  }
}

float MoveYawFor(int state, float yaw, float current) {
  switch (state) {
    case UNIT_STAND:
    case UNIT_WALK: return AngleNormalize(yaw);
    // Detour A turns a quarter turn one way from yaw, detour B the other way, and backing off
    // turns half a turn: yaw 0 gives pi. Jumps, staggers and the like keep their current moveYaw.
    case UNIT_DETOUR_A: return AngleNormalize(yaw - kHalfPi);
    case UNIT_DETOUR_B: return AngleNormalize(yaw + kHalfPi);
    case UNIT_BACK: return AngleNormalize(yaw + kPi);
    default: return current;
  }
}

// Distance bands: walk in beyond `walk`, back off inside `back`; a walk
// stops inside `stop`, backing off stops beyond `stopBack`, and a jump in
// between loses its forward thrust.
struct Bands {
  float walk, back, stop, stopBack;
};

// The bands overlap so the states do not flicker. With AttackBands(1000), a standing unit walks
// beyond 900 and backs off inside 300. A walk stops under 850, and backing off stops beyond 350.
void KeepDistance(UnitDataRecord* u, float d, const Bands& b) {
  switch (u->state) {
    case UNIT_STAND:
      if (d > b.walk) {
        Walk(u);
      } else if (d < b.back) {
        u->state = UNIT_BACK;
        u->stateTimer = kWalkRenew;
      }
      break;
    case UNIT_WALK:
      if (d < b.stop) {
        u->state = UNIT_STAND;
      } else {
        Keep(u);
      }
      break;
    case UNIT_BACK:
      if (d > b.stopBack) {
        u->state = UNIT_STAND;
      } else {
        Keep(u);
      }
      break;
    case UNIT_JUMP_THRUST:
      // A jump that lands between the stop bands goes on without its forward push.
      if (d > b.stopBack && d < b.stop) u->state = UNIT_JUMP_AIR;
      break;
    default: break;
  }
}

Bands AttackBands(float r) { return Bands{0.9f * r, 0.3f * r, 0.85f * r, 0.35f * r}; }

void DetourToOrder(UnitDataRecord* u, const UnitParam* p) {
  const Vec3 t = UnitOrderGetPos(u, 0);
  UnitDetourCheck(u, p, t.x, t.y, t.z);
}

void WalkOn(UnitDataRecord* u) {
  if (u->state == UNIT_STAND) {
    Walk(u);
  } else if (u->state == UNIT_WALK) {
    Keep(u);
  }
}

void MoveOrder(UnitDataRecord* u, const UnitParam& p) {
  // An idle unit faces where it is going; once the weapon acts it faces the target and fires on
  // the move.
  u->facing = u->action == ACTION_IDLE ? p.orderYaw : p.targetYaw;
  UnitJumpCheck(u, &p);
  DetourToOrder(u, &p);
  // Arrival counts only the X and Z distance, so a height difference cannot stop the order from
  // ending.
  const bool arrived = p.orderDistXZ < p.arriveDist;
  switch (u->state) {
    case UNIT_STAND:
      if (arrived) {
        UnitOrderDelete(u, 0);
      } else {
        Walk(u);
      }
      break;
    case UNIT_WALK:
      if (arrived) {
        u->state = UNIT_STAND;
        UnitOrderDelete(u, 0);
      } else {
        Keep(u);
      }
      break;
    case UNIT_JUMP_THRUST:
      // Arriving mid-thrust ends the order and drops the push. In any other state the order waits
      // until the unit is back in one of these states.
      if (arrived) {
        u->state = UNIT_JUMP_AIR;
        UnitOrderDelete(u, 0);
      }
      break;
    default: break;
  }
}

void FortOrder(UnitDataRecord* u, const UnitParam& p) {
  // A guard target is fought like an attack order, but with the distance to the guard target
  // instead of to the fort.
  if (TargetIsOn(&u->guardTarget)) {
    const Vec3 g = TargetGetPos(&u->guardTarget);
    const float yaw = YawTo(u->body.pos, g, u->facing);
    u->facing = yaw;
    UnitJumpCheck(u, &p);
    UnitSightDetourCheck(u, &p);
    u->moveYaw = MoveYawFor(u->state, yaw, u->moveYaw);
    KeepDistance(u, Distance(u->body.pos, g), AttackBands(p.searchRadius));
    return;
  }
  const Vec3 fort = UnitOrderGetPos(u, 0);
  const float outward = YawTo(fort, u->body.pos, u->facing);
  // Within 1000 of the fort the unit faces outward; farther away it faces the fort.
  u->facing = p.orderDistXZ <= kFortNear ? outward : p.orderYaw;
  UnitJumpCheck(u, &p);
  Vec3 v;
  AngleToVector(&v, outward, 0.0f, kFortPost);
  Vec3 post{fort.x + v.x, u->body.pos.y, fort.z + v.z};
  // The post sits on the ground at the box's half height, so the detour check aims at body height.
  post.y = BlockGroundHeight(post.x, post.y, post.z) + u->body.half.y;
  UnitDetourCheck(u, &p, post.x, post.y, post.z);
  // With the post 850 out, the unit comes to rest between 800 and 900. A fort order is never
  // deleted here.
  KeepDistance(u, p.orderDistXZ, Bands{1000.0f, 700.0f, 900.0f, 800.0f});
}

void OrganizeOrder(UnitDataRecord* u, const UnitParam& p) {
  const TargetRef t = u->orders[0].target;
  // Organizing with itself leaves the facing unchanged while idle.
  const bool withItself = t.type == TARGET_UNIT && t.unit == u->index;
  if (u->action == ACTION_IDLE) {
    if (!withItself) u->facing = p.orderYaw;
  } else {
    u->facing = p.targetYaw;
  }
  UnitJumpCheck(u, &p);
  DetourToOrder(u, &p);
  WalkOn(u);
  // Within 500 in an armed state the order ends. BattleOrganizeSet is called only for a unit
  // target, and the order is deleted either way.
  if (Armed(u->state) && p.orderDistXZ < kOrganizeReach) {
    if (t.type == TARGET_UNIT) BattleOrganizeSet(u->index, t.unit);
    UnitOrderDelete(u, 0);
  }
}

void SpecialOrder(UnitDataRecord* u, const UnitParam& p) {
  const int special = u->special;
  if (special < 0 || special >= SPECIAL_STATUS_COUNT) {
    // An invalid special row would index past SpecialStatus, so the order is dropped.
    UnitOrderDelete(u, 0);  // no such special weapon to use
    return;
  }
  u->facing = u->action == ACTION_IDLE ? p.orderYaw : p.targetYaw;
  UnitJumpCheck(u, &p);
  if (SpecialStatus[special].needsSight == 1) {
    UnitSightDetourCheck(u, &p);
  } else {
    DetourToOrder(u, &p);
  }
  WalkOn(u);
  if (!Armed(u->state) || SpecialUsable(u, special) != 1) return;
  UnitSpecial(u);
  // The scene may have run frames of its own: the row is asked again.
  if (u->state == UNIT_FREE) return;
  TargetClear(&u->specialTarget);
  // Entry 0 is checked again because after UnitSpecial it may no longer be this special order.
  if (u->orders[0].kind == ORDER_SPECIAL) UnitOrderDelete(u, 0);
}

void BuildOrder(UnitDataRecord* u, const UnitParam& p) {
  u->facing = p.orderYaw;
  UnitJumpCheck(u, &p);
  DetourToOrder(u, &p);
  WalkOn(u);
  if (!Armed(u->state) || !(p.orderDistXZ < kBuildReach)) return;
  const int type = u->buildType;
  ObjectRecord* o = nullptr;
  // With no free object row or a bad build type, o stays null, and the order is still deleted
  // below.
  if (ObjectFreeCheck() == 1 && type >= 0 && type < OBJECT_STATUS_COUNT) o = ObjectSet(type);
  UnitOrderDelete(u, 0);
  if (!o) return;
  // Only the player's units build with the player's funds.
  if (u->side == 1) {
    const int cost = ObjectStatus[type].cost;
    // Funds stop at 0 and never go negative: funds 100 with cost 150 gives 0, and funds 100 with
    // cost 100 also gives 0.
    GameState.funds = GameState.funds - cost > 0 ? GameState.funds - cost : 0;
  }
  ObjectBuildStart(o);
  o->pos = u->buildPoint;
  o->side = u->side;
  // The builder gets an order for the new object's row.
  UnitOrderSetObject(u, o->index);
}

void ObjectOrder(UnitDataRecord* u, const UnitParam& p) {
  u->facing = p.orderYaw;
  UnitJumpCheck(u, &p);
  DetourToOrder(u, &p);
  // An object order is never deleted here and never backs off; the unit keeps within 300 to 400 of
  // the object.
  if (u->state == UNIT_STAND) {
    if (p.orderDistXZ >= kObjectWalk) Walk(u);
  } else if (u->state == UNIT_WALK) {
    if (p.orderDistXZ < kObjectStop) {
      u->state = UNIT_STAND;
    } else {
      Keep(u);
    }
  }
}

}  // namespace

void UnitAiUpdate(UnitDataRecord* u) {
  if (u->state == UNIT_FREE || u->effectTimers[EFFECT_STUN] > 0) return;
  UnitParam p;
  UnitParamGet(&p, u);
  // The body's gravity is the negative of the parameter.
  u->body.gravity = -p.gravity;
  // Bad or finished orders are dropped before anything reads entry 0.
  UnitOrderCheck(u);
  if (u->meleeCooldown > 0) u->meleeCooldown--;
  ChooseTarget(u, &p);
  // A fleeing unit still runs the target choice, voice included, and then drops whatever it chose.
  if (u->aiType == AI_FLEE) TargetClear(&u->attackTarget);

  if (Armed(u->state)) {
    if (TargetIsOn(&u->attackTarget)) {
      // Once a target appears, idle starts aiming for aimTime, and a finished burst turns into
      // firing again. Aim, reload and fire-again are left to the state machine.
      if (u->action == ACTION_IDLE) {
        u->action = ACTION_AIM;
        u->actionTimer = p.aimTime;
      } else if (u->action == ACTION_FIRE) {
        u->action = ACTION_FIRE_AGAIN;
      }
    } else {
      u->action = ACTION_IDLE;
      u->actionTimer = 0;
    }
  }
  // moveYaw follows the order direction first; FortOrder may set it again toward a guard target.
  u->moveYaw = MoveYawFor(u->state, p.orderYaw, u->moveYaw);

  const float r = p.searchRadius;
  switch (u->orders[0].kind) {
    case ORDER_NONE:
      // Every weapon action is above 0, so this faces the target whenever the weapon acts.
      if (u->action > 0) u->facing = p.targetYaw;
      break;
    case ORDER_MOVE: MoveOrder(u, p); break;
    case ORDER_ATTACK:
      u->facing = p.orderYaw;
      UnitJumpCheck(u, &p);
      UnitSightDetourCheck(u, &p);
      // An attack keeps its distance by the full 3D distance to the target, not the X and Z
      // distance.
      KeepDistance(u, p.orderDist, AttackBands(r));
      break;
    case ORDER_FORT: FortOrder(u, p); break;
    case ORDER_ORGANIZE: OrganizeOrder(u, p); break;
    case ORDER_SPECIAL: SpecialOrder(u, p); break;
    case ORDER_BUILD: BuildOrder(u, p); break;
    case ORDER_OBJECT: ObjectOrder(u, p); break;
    default: break;  // waiting
  }
}

void UnitControlAll() {
  // The whole pass runs as many times as BattlePassRepeat asks for this pass.
  const int repeat = BattlePassRepeat(PASS_UNIT_CONTROL);
  for (int r = 0; r < repeat; r++) {
    for (UnitDataRecord& u : UnitData) {
      if (u.state == UNIT_FREE) continue;
      // A special weapon's scene started from this pass changes the mode
      // for a while: ask each row.
      if (BattleState.mode == MODE_OPERATION && PendingCommand.operation.index == u.index) {
        UnitManualUpdate(&u);
        continue;
      }
      // Orders are generated only for enemy and neutral units and for own units in auto mode;
      // every live row then runs its AI.
      if (u.side != 1 || u.autoMode == 1) UnitOrderStep(&u);
      UnitAiUpdate(&u);
    }
  }
}

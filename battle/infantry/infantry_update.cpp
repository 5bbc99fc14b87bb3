// One world step of a squad: it keeps station beside its unit, walks or
// runs back to it, climbs the walls it runs into, fires while the unit
// fires, and when its HP is gone falls, lies and frees its slot.

#include <cmath>
#include <cstring>

#include "battle/effects/effect_presets.h"
#include "battle/infantry/infantry.h"
#include "battle/mission/battle_sound.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "battle/units/unit_values.h"
#include "model/model.h"
#include "shell/math_util.h"

namespace {

constexpr float kPi = 3.141592f;
constexpr float kStationDistance = 300.0f;
constexpr int kFireTime = 180;   // updates a burst lasts
constexpr int kLieTime = 120;    // updates a fallen squad lies before it goes
constexpr int kClimbTime = 300;  // updates a climb may take
constexpr float kClimbReach = 30.0f;
constexpr float kClimbRise = 2.0f;
constexpr float kFallJump = 10.0f;
constexpr float kTeleport = 1000.0f;
constexpr float kBlendSpeed = 0.1f;

UnitDataRecord* OwnerOf(const InfantryData* squad) {
  if (squad->owner < 0 || squad->owner >= UNIT_COUNT) return nullptr;
  return &UnitData[squad->owner];
}

// Slots 0 and 1 stand at +-36 degrees of the unit's facing, 2 and 3 at
// +-72, 4 and 5 at +-108, 6 and 7 at +-144. The height is the unit's: only
// a squad put there at once needs the ground under it.
Vec3 Station(const UnitDataRecord* unit, const InfantryData* squad) {
  const float s = squad->slot % 2 == 0 ? 1.0f : -1.0f;
  const int k = squad->slot / 2 + 1;
  Vec3 v;
  AngleToVector(&v, unit->facing + static_cast<float>(k) * 0.2f * kPi * s, 0.0f, kStationDistance);
  const Vec3 u = unit->body.pos;
  return Vec3{u.x + v.x, u.y + v.y, u.z + v.z};
}

// Falling, lying and fading: true when the squad is gone.
bool DownStep(InfantryData* squad) {
  HitBox& b = squad->body;
  if (squad->state == SQUAD_FALL) {
    if (b.contactY == -1) {
      squad->state = SQUAD_DEAD;
      squad->stateTimer = kLieTime;
    }
  } else if (squad->state == SQUAD_DEAD) {
    if (squad->stateTimer == 0) {
      InfantryDelete(squad);
      return true;
    }
  } else if (squad->hp <= 0.0f) {
    EffectExplosion(b.pos.x, b.pos.y, b.pos.z);
    SEPlayPos(5, b.pos.x, b.pos.y, b.pos.z);
    squad->state = SQUAD_FALL;
    HitBoxJump(&b, kFallJump);
  }
  return false;
}

void FireStep(InfantryData* squad, const UnitDataRecord* unit) {
  if (squad->state == SQUAD_STAND && unit->action > 0) {
    squad->state = SQUAD_FIRE;
    squad->stateTimer = kFireTime;
  }
  if (squad->state != SQUAD_FIRE) return;
  if (squad->stateTimer % 10 == 0) {
    const Vec3 m = squad->muzzle;
    EffectInfantryFlash(m.x, m.y, m.z, squad->facing, 0.0f);
  }
  if (squad->stateTimer == 0) squad->state = SQUAD_STAND;
}

void ClimbStep(InfantryData* squad) {
  HitBox& b = squad->body;
  if (squad->state == SQUAD_WALK) {
    float heading = 0;
    bool climb = true;
    if (b.contactX == 1) {
      heading = 1.570796f;
    } else if (b.contactX == -1) {
      heading = -1.570796f;
    } else if (b.contactZ == 1) {
      heading = 0.0f;
    } else if (b.contactZ == -1) {
      heading = kPi;
    } else {
      climb = false;
    }
    if (climb) {
      squad->state = SQUAD_CLIMB;
      squad->facing = heading;
      squad->stateTimer = kClimbTime;
    }
  }
  if (squad->state != SQUAD_CLIMB) return;
  Vec3 v;
  AngleToVector(&v, squad->facing, 0.0f, kClimbReach);
  const Vec3 ahead{b.pos.x + v.x, b.pos.y + v.y, b.pos.z + v.z};
  if (BlockIsSolid(ahead.x, ahead.y, ahead.z) == 0) {
    b.pos = Vec3{ahead.x, BlockGroundHeight(ahead.x, ahead.y, ahead.z) + b.half.y, ahead.z};
    squad->state = SQUAD_STAND;
    squad->stateTimer = 0;
  } else if (squad->stateTimer == 0) {
    squad->state = SQUAD_STAND;
  }
}

// Stand, walk and run by the distance to the station, with a gap between
// each pair of thresholds so a squad at the edge does not flicker.
void MoveState(InfantryData* squad, float d) {
  switch (squad->state) {
    case SQUAD_STAND:
      if (d > 100.0f) squad->state = SQUAD_WALK;
      break;
    case SQUAD_WALK:
      if (d < 50.0f) {
        squad->state = SQUAD_STAND;
      } else if (d > 300.0f) {
        squad->state = SQUAD_RUN;
      }
      break;
    case SQUAD_RUN:
      if (d < 200.0f) squad->state = SQUAD_WALK;
      break;
    default: break;
  }
}

void BodyStep(InfantryData* squad, float speed) {
  HitBox& b = squad->body;
  switch (squad->state) {
    case SQUAD_WALK: HitBoxSetWalk(&b, speed, squad->facing); break;
    case SQUAD_RUN: HitBoxSetWalk(&b, 3.0f * speed, squad->facing); break;
    default: HitBoxStopXZ(&b); break;
  }
  if (squad->state == SQUAD_CLIMB) {
    b.vel.y = kClimbRise;
    b.mode = HITBOX_FREE;
  } else {
    b.mode = HITBOX_WALK;
  }
  // A running squad has fallen far behind: it goes through what is in its way.
  b.wallTest = squad->state == SQUAD_RUN ? 0 : 1;
  HitBoxMove(&b);
}

void AnimationStep(InfantryData* squad) {
  if (squad->model == -1) return;
  const char* name = "stand";
  int ease = 0;
  float speed = 1.0f, loop = 0.0f;
  switch (squad->state) {
    case SQUAD_WALK:
    case SQUAD_RUN: name = "walk"; break;
    case SQUAD_FALL:
    case SQUAD_DEAD:
      name = "down";
      speed = 0.0f;
      break;
    case SQUAD_CLIMB: name = "climb"; break;
    case SQUAD_FIRE:
      // The aim is held: the time eases to the raised pose and stays.
      name = "fire";
      ease = 1;
      speed = 0.1f;
      loop = 59.0f;
      break;
    default: break;
  }
  // Most steps keep the animation as it is: then there is nothing to set
  // (the name is not looked up again).
  const AnimState& cur = squad->anim;
  const char* playing = cur.anim >= 0 ? ModelAnimName(squad->model, cur.anim) : nullptr;
  const bool same = playing && std::strcmp(playing, name) == 0 && cur.ease == ease &&
                    cur.speed == speed && cur.loopTime == loop && cur.blendSpeed == kBlendSpeed;
  if (!same)
    MASetName(squad->model, &squad->anim, &squad->animPrev, name, ease, speed, loop, kBlendSpeed);
  MAUpdate(squad->model, &squad->anim, &squad->animPrev);
}

}  // namespace

void InfantryUpdate(InfantryData* squad) {
  if (!squad || squad->state == SQUAD_FREE) return;
  UnitDataRecord* unit = OwnerOf(squad);
  if (!unit) return;
  HitBox& b = squad->body;

  const Vec3 station = Station(unit, squad);
  const float dx = station.x - b.pos.x, dz = station.z - b.pos.z;
  const float d = std::sqrt(dx * dx + dz * dz);  // flat

  const float speed = std::trunc(UnitGetMove(unit) * 0.05f + 0.8f);
  squad->stateTimer = squad->stateTimer > 0 ? squad->stateTimer - 1 : 0;

  if (DownStep(squad)) return;
  FireStep(squad, unit);
  ClimbStep(squad);
  MoveState(squad, d);
  if (d >= kTeleport) {
    b.pos =
        Vec3{station.x, BlockGroundHeight(station.x, station.y, station.z) + b.half.y, station.z};
  }

  if (squad->state == SQUAD_WALK || squad->state == SQUAD_RUN) {
    // Toward the station as it was seen from where the step began.
    squad->facing = d > 0.0f ? AngleNormalize(std::atan2(dx, dz)) : 0.0f;
  } else if (squad->state != SQUAD_CLIMB) {
    squad->facing = unit->facing;
  }
  BodyStep(squad, speed);
  squad->yaw = ApproachAngle(squad->yaw, squad->facing, 0.1570796f, 0.01570796f);
  AnimationStep(squad);
}

void InfantryUpdateAll(UnitDataRecord* unit) {
  if (!unit) return;
  for (InfantryData& squad : unit->infantry) InfantryUpdate(&squad);
}

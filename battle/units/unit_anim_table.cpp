// Which animation each half of a unit plays: the lower body by state (with
// its weapon-ready variants while the weapon acts), the upper body by the
// weapon action. A unit without a model instance has nothing to play.

#include "battle/core/anim_slot.h"
#include "battle/units/unit.h"
#include "battle/units/unit_state.h"
#include "shell/battle_tables.h"

namespace {

struct AnimChoice {
  const char* name;  // null: the current animation goes on
  int ease;
  float speed;
  float loopTime;
  float blendSpeed;
};

constexpr AnimChoice kNone{nullptr, 0, 0.2f, 0.0f, 0.05f};

AnimChoice LowerIdle(const UnitDataRecord* u, const UnitParam* p, float walk) {
  switch (u->state) {
    case UNIT_STAND: return {"stand", 0, 0.2f, 0.0f, 0.05f};
    case UNIT_WALK:
    case UNIT_DETOUR_A:
    case UNIT_DETOUR_B: return {"walk", 0, walk, 0.0f, 0.05f};
    case UNIT_BACK: return {"walk", 0, -walk, 59.0f, 0.05f};
    case UNIT_JUMP_CROUCH: return {"crouch", 1, 0.05f, 59.0f, 1.0f};
    case UNIT_JUMP_THRUST:
    case UNIT_JUMP_AIR:
      if (u->body.vel.y > 0.0f) return {"jumpup", 1, 0.05f, 59.0f, 1.0f};
      return {"jumpdown", 0, 1.0f, 59.0f, 0.05f};
    case UNIT_JUMP_LAND:
      if (u->stateTimer > p->landTime / 2) return {"crouch", 1, 0.1f, 59.0f, 2.0f};
      return {"stand", 0, 0.2f, 0.0f, 0.05f};
    case UNIT_STAGGER: return {"damage", 1, 0.05f, 59.0f, 2.0f};
    case UNIT_KNOCKED: return {"down_1", 1, 0.05f, 59.0f, 2.0f};
    case UNIT_LYING: return {"down_2", 1, 0.05f, 59.0f, 2.0f};
    case UNIT_RISING: return {"down_3", 1, 0.02f, 59.0f, 2.0f};
    case UNIT_MELEE_READY: return {"fight_ready", 1, 0.1f, 59.0f, 2.0f};
    case UNIT_MELEE_STRIKE: return {"fight_fire", 1, 0.1f, 59.0f, 2.0f};
    case UNIT_MELEE_RECOVER: return {"fight_end", 1, 0.05f, 59.0f, 2.0f};
    default: return kNone;  // burning out, held by a scene
  }
}

// While the weapon acts the unit is in one of the firing states.
AnimChoice LowerArmed(const UnitDataRecord* u, float walk) {
  switch (u->state) {
    case UNIT_STAND: return {"mainweapon_l_stand", 0, 0.2f, 0.0f, 0.05f};
    case UNIT_WALK:
    case UNIT_DETOUR_A:
    case UNIT_DETOUR_B: return {"mainweapon_l_walk", 0, walk, 0.0f, 0.05f};
    case UNIT_BACK: return {"mainweapon_l_walk", 0, -walk, 59.0f, 0.05f};
    default: return kNone;
  }
}

AnimChoice Upper(const UnitDataRecord* u) {
  switch (u->action) {
    case ACTION_AIM:
    case ACTION_RELOAD: return {"mainweapon_u_reload", 0, 1.0f, 59.0f, 0.1f};
    case ACTION_FIRE:
    case ACTION_FIRE_AGAIN:
      return {u->fireToggle == 0 ? "mainweapon_u_fire_1" : "mainweapon_u_fire_2", 1, 0.2f, 59.0f,
              0.2f};
    default: return {"stop", 1, 0.1f, 59.0f, 0.1f};
  }
}

void Play(int model, AnimState* cur, AnimState* prev, const AnimChoice& c) {
  if (c.name) MASetName(model, cur, prev, c.name, c.ease, c.speed, c.loopTime, c.blendSpeed);
}

}  // namespace

void UnitAnimStep(UnitDataRecord* u, const UnitParam* p) {
  if (u->model < 0) return;
  const float walk = UnitTypeOf(u).walkSpeed;
  const AnimChoice lower = u->action == ACTION_IDLE ? LowerIdle(u, p, walk) : LowerArmed(u, walk);
  Play(u->model, &u->lowerAnim, &u->lowerAnimPrev, lower);
  Play(u->model, &u->upperAnim, &u->upperAnimPrev, Upper(u));
  MAUpdate(u->model, &u->lowerAnim, &u->lowerAnimPrev);
  MAUpdate(u->model, &u->upperAnim, &u->upperAnimPrev);
}

// The battle side of scenario pages: the battle's speed, camera shake and
// mode, the units' scene action fields, and the battle drawn behind a page.

#include "story/page_battle_view.h"

#include <cstdlib>
#include <cstring>
#include <iterator>

#include "battle/core/battle_state.h"
#include "battle/core/target_ref.h"
#include "battle/driver/battle_camera.h"
#include "battle/driver/battle_frame.h"
#include "battle/effects/effect_presets.h"
#include "battle/forts/battle_object.h"
#include "battle/forts/fort.h"
#include "battle/mission/battle_sound.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "platform/draw3d.h"
#include "shell/math_util.h"
#include "story/page_reader.h"

// Null unless a test sets it. Tell forwards each page call to it.
void (*PageBattleViewObserver)(const char* call, int value) = nullptr;

namespace {

void Tell(const char* call, int value) {
  if (PageBattleViewObserver) PageBattleViewObserver(call, value);
}

}  // namespace

namespace {

constexpr float kPi = 3.141592f;

// Compares only the length of the prefix, so an empty prefix matches every id.
bool Matches(const char* id, const char* prefix) {
  const size_t n = std::strlen(prefix);
  return std::strncmp(id, prefix, n) == 0;
}

// The first unit, fort or object whose id begins with the prefix (in that
// order): its position (a fort's 100 higher), or none.
bool FirstMatchPos(const char* prefix, Vec3* out) {
  for (const UnitDataRecord& u : UnitData)
    if (u.state > 0 && Matches(u.id, prefix)) return *out = u.body.pos, true;
  for (const FortRecord& f : FortTable)
    if (f.inUse > 0 && Matches(f.id, prefix))
      return *out = Vec3{f.pos.x, f.pos.y + 100.0f, f.pos.z}, true;
  for (const ObjectRecord& o : ObjectTable)
    if (o.state > 0 && Matches(o.id, prefix)) return *out = o.pos, true;
  return false;
}

// Every live unit, fort in use and standing object whose id begins with the
// prefix, with the point its effects appear at.
template <typename F>
void EachMatch(const char* prefix, F f) {
  // Exactly one of the three record pointers is non-null in each call, so callbacks such as Remove
  // act on one record.
  for (UnitDataRecord& u : UnitData)
    if (u.state > 0 && Matches(u.id, prefix)) f(&u, nullptr, nullptr, u.body.pos);
  for (FortRecord& ft : FortTable)
    if (ft.inUse > 0 && Matches(ft.id, prefix))
      f(nullptr, &ft, nullptr, Vec3{ft.pos.x, ft.pos.y + 100.0f, ft.pos.z});
  for (ObjectRecord& o : ObjectTable)
    if (o.state > 0 && Matches(o.id, prefix)) f(nullptr, nullptr, &o, o.pos);
}

// Visits only live units (state above 0); forts and objects are never passed.
template <typename F>
void EachUnit(const char* prefix, F f) {
  for (UnitDataRecord& u : UnitData)
    if (u.state > 0 && Matches(u.id, prefix)) f(u);
}

// Cells are 200 wide in x and z and 100 high in y. Cell (2, 1, 3) gives (500, 150, 700).
Vec3 CellCentre(int x, int y, int z) {
  return Vec3{(x + 0.5f) * 200.0f, (y + 0.5f) * 100.0f, (z + 0.5f) * 200.0f};
}

void Stand(UnitDataRecord& u, Vec3 at) {
  u.body.pos = at;
  u.state = UNIT_STAND;
  u.stateTimer = 0;
}

// Actions 1 and 2: to a cell, or a distance in a direction worked out once.
void Walk(PageCameraAction& b, int mode, bool toCell) {
  EachUnit(b.id[0], [&](UnitDataRecord& u) {
    Vec3 target;
    if (toCell) {
      target = CellCentre(b.value[0], b.value[1], b.value[2]);
    } else {
      // actionWork[0] marks that the destination was already chosen. It is worked out on the first
      // call from the unit's position then, so later frames head for the same cell.
      // PageBattleUnitsClear resets it for each page.
      if (u.actionWork[0] == 0) {
        Vec3 d;
        // value[0] is the direction in degrees and value[1] the distance.
        AngleToVector(&d, b.value[0] * kPi / 180.0f, 0.0f, static_cast<float>(b.value[1]));
        Vec3 p{u.body.pos.x + d.x, 0.0f, u.body.pos.z + d.z};
        p.y = BlockGroundHeight(p.x, u.body.pos.y, p.z);
        // World coordinates become cell indices through the cell size (×0.005 for 200, ×0.01 for
        // 100), clamped to the block map. An x of 1050 gives cell 5.
        u.actionWork[1] =
            static_cast<int>(ClampValue(0.0f, p.x * 0.005f, static_cast<float>(BlockMap.maxX)));
        u.actionWork[2] =
            static_cast<int>(ClampValue(0.0f, p.y * 0.01f, static_cast<float>(BlockMap.maxY)));
        u.actionWork[3] =
            static_cast<int>(ClampValue(0.0f, p.z * 0.005f, static_cast<float>(BlockMap.maxZ)));
        u.actionWork[0] = 1;
      }
      target = CellCentre(u.actionWork[1], u.actionWork[2], u.actionWork[3]);
    }
    // The target is raised to the ground plus half the body height, so the unit stands on the
    // ground.
    target.y = BlockGroundHeight(target.x, target.y, target.z) + u.body.half.y;
    float yaw, pitch, dist;
    VectorToAngle(u.body.pos.x, u.body.pos.y, u.body.pos.z, target.x, target.y, target.z, &yaw,
                  &pitch, &dist);
    if (mode == CAMERA_ACTION_FINISH) return Stand(u, target);
    // Walking goes on while more than 50 away, and always in the start frame, with the unit facing
    // the target.
    if (mode == CAMERA_ACTION_START || dist >= 50.0f) {
      u.state = UNIT_WALK;
      u.stateTimer = 10;
      u.facing = u.moveYaw = yaw;
      return;
    }
    // Within 50, a unit in a jump thrust goes airborne and is not snapped, while any other unit
    // stands at the target.
    if (u.state == UNIT_JUMP_THRUST) {
      u.state = UNIT_JUMP_AIR;
    } else {
      Stand(u, target);
    }
  });
}

// Actions 3 to 5: at a thing by id, in a direction, or sweeping.
void Shoot(PageCameraAction& b, int mode, int kind) {
  TargetRef thing{};
  if (kind == 3) {
    bool found = false;
    for (int i = 0; i < UNIT_COUNT && !found; i++)
      if (UnitData[i].state > 0 && Matches(UnitData[i].id, b.id[1]))
        TargetSetUnit(&thing, i), found = true;
    for (int i = 0; i < FORT_COUNT && !found; i++)
      if (FortTable[i].inUse > 0 && Matches(FortTable[i].id, b.id[1]))
        TargetSetFort(&thing, i), found = true;
    for (int i = 0; i < OBJECT_COUNT && !found; i++)
      if (ObjectTable[i].state > 0 && Matches(ObjectTable[i].id, b.id[1]))
        TargetSetObject(&thing, i), found = true;
    // A kind 3 action whose target id matches nothing does nothing in any mode, including finish.
    if (!found) return;
  }
  EachUnit(b.id[0], [&](UnitDataRecord& u) {
    if (mode == CAMERA_ACTION_FINISH) {
      u.action = 0;
      u.actionTimer = 0;
      return;
    }
    float aim = 0.0f, heading = 0.0f;
    TargetRef target = thing;
    if (kind == 3) {
      const Vec3 p = TargetGetPos(&target);
      float pitch, dist;
      VectorToAngle(u.body.pos.x, u.body.pos.y, u.body.pos.z, p.x, p.y, p.z, &aim, &pitch, &dist);
      heading = aim;
    } else {
      heading = b.value[1] * kPi / 180.0f;
      aim = heading;
      if (kind == 5) {
        const int c = u.actionWork[1];
        // The sweep offset goes from -0.3π at c 0 through 0 at c 100 to +0.3π at c 200 and back,
        // with c stepped by WrapNext over 400.
        aim = heading + (100 - std::abs(200 - c)) * 0.003f * kPi;
        u.actionWork[1] = WrapNext(c, 400);
      }
      Vec3 d;
      // Shots are aimed at a point 1000 away along the aim, which stands in for a target.
      AngleToVector(&d, aim, 0.0f, 1000.0f);
      TargetSetPos(&target, u.body.pos.x + d.x, u.body.pos.y + d.y, u.body.pos.z + d.z);
      if (kind == 4) heading = aim;
    }
    // Starting sets the aim action for 60 frames and counts the first shot in actionWork[0].
    if (mode == CAMERA_ACTION_START) {
      u.state = UNIT_STAND;
      u.stateTimer = 0;
      u.action = ACTION_AIM;
      u.actionTimer = 60;
      u.attackTarget = target;
      u.facing = aim;
      u.moveYaw = heading;
      u.actionWork[0] = 1;
      return;
    }
    // Only a sweep changes its aim after the start, once per frame.
    if (kind == 5) {
      u.attackTarget = target;
      u.facing = aim;
      u.moveYaw = heading;
    }
    // Each time the unit reaches FIRE it fires again, until value[0] shots have been counted.
    if (u.action == ACTION_FIRE && u.actionWork[0] < b.value[0]) {
      u.actionWork[0]++;
      u.action = ACTION_FIRE_AGAIN;
    }
  });
}

void Remove(UnitDataRecord* u, FortRecord* f, ObjectRecord* o) {
  if (u) UnitDelete(u);
  if (f) FortDelete(f);
  if (o) ObjectDelete(o);
}

}  // namespace

// --- the ten scene actions ---------------------------------------------------------

void ActionWalkPos(PageCameraAction& block, int mode) { Walk(block, mode, true); }
void ActionWalkDir(PageCameraAction& block, int mode) { Walk(block, mode, false); }
void ActionAttackId(PageCameraAction& block, int mode) { Shoot(block, mode, 3); }
void ActionAttackDir(PageCameraAction& block, int mode) { Shoot(block, mode, 4); }
void ActionStrafe(PageCameraAction& block, int mode) { Shoot(block, mode, 5); }

// Runs every tenth battle frame in any mode, and the sound plays even when no id matches.
void ActionSmallBlast(PageCameraAction& block, int) {
  if (BattleState.frame % 10 != 0) return;
  EachMatch(block.id[0], [](UnitDataRecord*, FortRecord*, ObjectRecord*, Vec3 p) {
    EffectExplosion(p.x, p.y, p.z);
  });
  SEPlay(2);
}

// Only at the start: each match explodes and is deleted, and the camera shakes once.
void ActionBigBlast(PageCameraAction& block, int mode) {
  if (mode != CAMERA_ACTION_START) return;
  EachMatch(block.id[0], [](UnitDataRecord* u, FortRecord* f, ObjectRecord* o, Vec3 p) {
    EffectExplosionLarge(p.x, p.y, p.z);
    Remove(u, f, o);
  });
  CameraShakeVertical(40);
  CameraShakeSide(40);
  SEPlay(3);
}

void ActionBurn(PageCameraAction& block, int mode) {
  if (mode != CAMERA_ACTION_START) return;
  EachMatch(block.id[0], [](UnitDataRecord*, FortRecord*, ObjectRecord*, Vec3 p) {
    EffectExplosionLarge(p.x, p.y, p.z);
  });
  SEPlay(4);
}

// Every fifth battle frame in any mode.
void ActionSmoke(PageCameraAction& block, int) {
  if (BattleState.frame % 5 != 0) return;
  EachMatch(block.id[0], [](UnitDataRecord*, FortRecord*, ObjectRecord*, Vec3 p) {
    EffectSmokeBlack(p.x, p.y, p.z);
  });
}

// Deletes matches on every call, whatever the mode.
void ActionVanish(PageCameraAction& block, int) {
  EachMatch(block.id[0],
            [](UnitDataRecord* u, FortRecord* f, ObjectRecord* o, Vec3) { Remove(u, f, o); });
}

void SceneCameraUpdate(PageCameraAction& block) {
  CameraSlot* slot = CameraActive();
  CameraControlRecord& c = CameraControl;
  if (block.cameraType == CAMERA_FIXED || block.cameraType == CAMERA_FOLLOW) {
    slot->wantYaw = block.yaw;
    slot->wantPitch = block.pitch;
    slot->wantRoll = block.roll;
    slot->wantDist = block.distance;
    if (block.cameraType == CAMERA_FIXED) {
      // Looks at the centre of the given cell raised by one cell height (1.5 instead of 0.5).
      slot->wantLookAt = Vec3{(block.cellX + 0.5f) * 200.0f, (block.cellY + 1.5f) * 100.0f,
                              (block.cellZ + 0.5f) * 200.0f};
    } else {
      Vec3 p;
      // When no id matches, the previous look-at point is kept.
      if (FirstMatchPos(block.followId, &p)) slot->wantLookAt = p;
    }
    // Copied into the player's camera control so its view carries on from here.
    c.lookAt = slot->wantLookAt;
  } else {
    slot->wantLookAt = Vec3{
        c.lookAt.x, BlockGroundHeight(c.lookAt.x, c.lookAt.y, c.lookAt.z) + 200.0f, c.lookAt.z};
    slot->wantYaw = c.turn;
    // The player's zoom sets both the distance and the tilt. A zoom of 10 gives a distance of
    // 2500.
    slot->wantPitch = -0.6283184f - c.zoom * 0.01f * kPi;
    slot->wantDist = c.zoom * 200.0f + 500.0f;
  }
  // Each value is eased toward its target on every call, so a change of camera glides rather than
  // jumps.
  slot->lookAt.x = ApproachRateMin(slot->lookAt.x, slot->wantLookAt.x, 0.05f, 1.0f);
  slot->lookAt.y = ApproachRateMin(slot->lookAt.y, slot->wantLookAt.y, 0.05f, 1.0f);
  slot->lookAt.z = ApproachRateMin(slot->lookAt.z, slot->wantLookAt.z, 0.05f, 1.0f);
  slot->yaw = ApproachAngle(slot->yaw, slot->wantYaw, 0.05f, 0.003141592f);
  slot->pitch = ApproachAngle(slot->pitch, slot->wantPitch, 0.05f, 0.003141592f);
  slot->roll = ApproachAngle(slot->roll, slot->wantRoll, 0.05f, 0.003141592f);
  slot->dist = ApproachRateMin(slot->dist, slot->wantDist, 0.05f, 1.0f);
  CameraSlotView(slot);
}

int CameraActionRun(PageCameraAction& block, int mode) {
  Tell("CameraActionRun", mode);
  if (ScenarioCurrentPage.backType != BACK_BATTLE) return 0;
  SceneCameraUpdate(block);
  BattleUpdate();
  if (block.actionKind == 0) return 1;
  // In the editor only the finish mode runs the action, so the scene shows the action's end state.
  if (ScenarioPlayState.editorMode && mode != CAMERA_ACTION_FINISH) return 1;
  // Kinds 1 to 10 in the order of the authors' table.
  static void (*const kActions[])(PageCameraAction&, int) = {
      ActionWalkPos,    ActionWalkDir,  ActionAttackId, ActionAttackDir, ActionStrafe,
      ActionSmallBlast, ActionBigBlast, ActionBurn,     ActionSmoke,     ActionVanish};
  const int kind = block.actionKind;
  // An unknown kind runs nothing but still returns 2.
  if (kind >= 1 && kind <= static_cast<int>(std::size(kActions))) kActions[kind - 1](block, mode);
  return 2;
}

void PageBattleSetGameSpeed(int speed) {
  Tell("PageBattleSetGameSpeed", speed);
  BattleState.speed = speed;
}

void PageBattleUnitsClear() {
  Tell("PageBattleUnitsClear", 0);
  for (UnitDataRecord& u : UnitData) {
    u.action = 0;
    u.actionTimer = 0;
    for (int32_t& v : u.actionWork) v = 0;
  }
}

void PageBattleShakeSide(int amount) {
  Tell("PageBattleShakeSide", amount);
  CameraShakeSide(amount);
}

void PageBattleSetModal() {
  Tell("PageBattleSetModal", 15);
  BattleState.mode = MODE_MODAL;
}

void PageBattleDraw() {
  Tell("PageBattleDraw", 0);
  BattleDraw();
}

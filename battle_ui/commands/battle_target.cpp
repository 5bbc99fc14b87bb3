// Order targets. The first order of a visit replaces the unit's list, the
// rest append; Shift keeps the visit open after an order that would end it,
// but never past four orders. Action 15 undoes the visit's changes once.
#include "battle_ui/commands/battle_target.h"

#include <cstring>

#include "battle/core/battle_state.h"
#include "battle/core/target_ref.h"
#include "battle/driver/battle_camera.h"
#include "battle/driver/battle_frame.h"
#include "battle/driver/battle_markers.h"
#include "battle/mission/pointed_thing.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "battle/units/unit_order.h"
#include "battle/units/unit_values.h"
#include "battle_ui/commands/command_screen.h"
#include "shell/bgm_sound.h"
#include "shell/input_action.h"

namespace {

// The orders a click can give; NONE gives nothing.
enum TargetOrder {
  ORDER_GIVE_NONE,
  ORDER_GIVE_MOVE,
  ORDER_GIVE_ATTACK,
  ORDER_GIVE_REPAIR,
  ORDER_GIVE_MEET,
  ORDER_GIVE_WORK,
  ORDER_GIVE_OWN_INFANTRY
};

// What a decide at the pointed thing would do: the order, the cursor kind and whether it ends the
// visit.
struct Click {
  TargetOrder order = ORDER_GIVE_NONE;
  int cursor = -1;    // -1: leave the cursor as it is
  bool ends = false;  // the order ends the visit (unless Shift is held)
};

// A PointedThing.side of 1 counts as the player's own side.
constexpr int kOwnSide = 1;

// The walkability test runs before the kind, so even ground behind a line that BlockLineWalkable
// does not pass is refused with cursor 6 and no order.
Click Classify(const UnitDataRecord* u, Vec3 from) {
  const Vec3 m = PointedThing.marker;
  if (PointedThing.kind == POINTED_NOTHING) return {};
  if (BlockLineWalkable(from.x, from.y, from.z, m.x, m.y, m.z) != 1)
    return {ORDER_GIVE_NONE, 6, false};
  const bool own = PointedThing.side == kOwnSide;
  switch (PointedThing.kind) {
    case POINTED_GROUND: return {ORDER_GIVE_MOVE, 1, false};
    case POINTED_UNIT:
      // Pointing at the unit itself gives the own-infantry order, which ends the visit like the
      // other unit orders.
      if (PointedThing.unit == u->index) return {ORDER_GIVE_OWN_INFANTRY, 4, true};
      return own ? Click{ORDER_GIVE_MEET, 4, true} : Click{ORDER_GIVE_ATTACK, 2, true};
    case POINTED_FORT:
      return own ? Click{ORDER_GIVE_REPAIR, 3, true} : Click{ORDER_GIVE_ATTACK, 2, true};
    case POINTED_OBJECT:
      return own ? Click{ORDER_GIVE_WORK, 5, true} : Click{ORDER_GIVE_ATTACK, 2, true};
    default: return {};
  }
}

// Line colour: 1 for a move, 2 for orders on own things or the unit itself, 0 for attacks and
// nothing.
int LineColour(TargetOrder order) {
  switch (order) {
    case ORDER_GIVE_MOVE: return 1;
    case ORDER_GIVE_REPAIR:
    case ORDER_GIVE_MEET:
    case ORDER_GIVE_WORK:
    case ORDER_GIVE_OWN_INFANTRY: return 2;
    default: return 0;
  }
}

void Give(UnitDataRecord* u, TargetOrder order) {
  const Vec3 m = PointedThing.marker;
  TargetRef target;
  TargetClear(&target);
  switch (order) {
    case ORDER_GIVE_MOVE:
      // The height is the ground under the marker plus the unit's half height, so the point is
      // where the unit's centre would stand.
      UnitOrderAddMove(u, m.x, BlockGroundHeight(m.x, m.y, m.z) + u->body.half.y, m.z);
      break;
    case ORDER_GIVE_ATTACK:
      // Classify gives an attack only for a unit, fort or object, so one of these three sets the
      // target.
      if (PointedThing.kind == POINTED_UNIT) TargetSetUnit(&target, PointedThing.unit);
      if (PointedThing.kind == POINTED_FORT) TargetSetFort(&target, PointedThing.fort);
      if (PointedThing.kind == POINTED_OBJECT) TargetSetObject(&target, PointedThing.object);
      UnitOrderAddAttack(u, target);
      break;
    case ORDER_GIVE_REPAIR: UnitOrderAddFort(u, PointedThing.fort); break;
    case ORDER_GIVE_MEET: UnitOrderAddOrganize(u, PointedThing.unit); break;
    case ORDER_GIVE_WORK: UnitOrderAddObject(u, PointedThing.object); break;
    // Own-infantry goes to BattleOrganizeSet with the unit on both sides, not to the order list.
    case ORDER_GIVE_OWN_INFANTRY: BattleOrganizeSet(u->index, u->index); break;
    case ORDER_GIVE_NONE: break;
  }
}

// Once the visit has changed the list, lines and walk checks start at the last order's position so
// that chained orders link end to end; before that, at the unit.
Vec3 ReferencePoint(const UnitDataRecord* u, bool changed) {
  return changed ? UnitOrderGetPos(u, UnitOrderGetLast(u)) : u->body.pos;
}

}  // namespace

int BattleTarget(int index) {
  UnitDataRecord* u = CommandUnitGet(index, "BattleTarget");
  if (!u) return 0;
  CommandCameraEnter(u);
  // The orders as they stood before the visit, restored by a menu press.
  UnitOrder saved[UNIT_ORDERS];
  std::memcpy(saved, u->orders, sizeof saved);
  bool changed = false, done = false;
  int result = 0;
  TargetOrder shown = ORDER_GIVE_NONE;

  BattleViewLoop(
      MODE_TARGET,
      [&] {
        if (done) return true;
        // Gone meanwhile (destroyed, or its row freed by a scene): nothing left to order.
        if (!CommandUnitLive(u)) return done = true;
        // Classified before this turn's clicks, so a decide acts on the line drawn last turn.
        Click click = Classify(u, ReferencePoint(u, changed));
        if (click.cursor >= 0) BattleState.cursorKind = click.cursor;
        const bool shift = InputState(ACTION_REPEAT) != 0;
        if (InputState(ACTION_DECIDE) == 1) {
          InputConsume(ACTION_DECIDE);
          // A blocked line or no order: the decide is refused with sound 3.
          if (click.cursor == 6 || click.order == ORDER_GIVE_NONE) {
            SSEPlay(3);
          } else {
            // The first order of the visit clears the list; own-infantry leaves the list alone and
            // does not count as a change.
            if (click.order != ORDER_GIVE_OWN_INFANTRY && !changed) {
              UnitOrderClearAll(u);
              changed = true;
            }
            Give(u, click.order);
            SSEPlay(2);
            result = 1;
            // The visit also ends once the last order's index reaches 3, even with Shift held.
            if ((click.ends && !shift) || UnitOrderGetLast(u) >= 3) done = true;
          }
        }
        if (!done && InputState(ACTION_CANCEL) == 1) {
          InputConsume(ACTION_CANCEL);
          SSEPlay(3);
          // Cancel keeps what was given and reports 1 only if the list changed.
          result = changed ? 1 : 0;
          done = true;
        }
        if (!done && InputState(ACTION_MENU) == 1) {
          InputConsume(ACTION_MENU);
          SSEPlay(3);
          // Menu after changes restores the saved list and keeps the screen open, so the next
          // order replaces the list again; menu with no changes leaves.
          result = 0;
          if (changed) {
            std::memcpy(u->orders, saved, sizeof saved);
            changed = false;
          } else {
            done = true;
          }
        }
        // A new target request or a waiting event ends the visit, keeping what was given.
        if (BattleState.targetRequest) done = true;
        if (EventDeferred.on) done = true;
        // The line of this turn runs from the point after this turn's clicks.
        shown = Classify(u, ReferencePoint(u, changed)).order;
        return done;
      },
      [&] {
        if (!CommandUnitLive(u)) return;
        const Vec3 from = ReferencePoint(u, changed), m = PointedThing.marker;
        PulseLine3D(from.x, from.y, from.z, m.x, m.y, m.z, LineColour(shown));
        // The range ring stays at the unit, whatever the line's start, with radius range times 30
        // plus 800.
        RangeCircleDisp(u->body.pos.x, u->body.pos.y, u->body.pos.z,
                        UnitGetRange(u) * 30.0f + 800.0f, 2);
      });
  // On leaving, the camera looks at the unit if it is still live.
  if (CommandUnitLive(u)) CameraControl.lookAt = u->body.pos;
  return result;
}

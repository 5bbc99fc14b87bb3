// Special-weapon targets: what a click may point at follows the special's
// target kind; the special order itself is carried out by the unit's AI,
// which fires when the weapon is usable.
#include "battle_ui/commands/battle_special.h"

#include "battle/core/battle_state.h"
#include "battle/core/target_ref.h"
#include "battle/driver/battle_frame.h"
#include "battle/driver/battle_markers.h"
#include "battle/mission/pointed_thing.h"
#include "battle/units/unit.h"
#include "battle/units/unit_order.h"
#include "battle_ui/commands/command_screen.h"
#include "shell/battle_tables.h"
#include "shell/bgm_sound.h"
#include "shell/error_log.h"
#include "shell/input_action.h"

// Tests PointedThing against the target kind: enemy and friend compare the side of a pointed unit,
// self compares the pointed unit with the unit's row, area takes any pointed thing but nothing,
// around and all take anything, and an unknown kind takes nothing.
int SpecialTargetAllowed(int targetKind, int unitRow, int unitSide) {
  const int kind = PointedThing.kind;
  switch (targetKind) {
    case SPECIAL_TARGET_ENEMY: return kind == POINTED_UNIT && PointedThing.side != unitSide;
    case SPECIAL_TARGET_FRIEND: return kind == POINTED_UNIT && PointedThing.side == unitSide;
    case SPECIAL_TARGET_AREA:
      return kind == POINTED_GROUND || kind == POINTED_UNIT || kind == POINTED_FORT ||
             kind == POINTED_OBJECT;
    case SPECIAL_TARGET_AROUND:
    case SPECIAL_TARGET_ALL: return 1;
    case SPECIAL_TARGET_SELF: return kind == POINTED_UNIT && PointedThing.unit == unitRow;
    case SPECIAL_TARGET_STRUCTURE:
      // A fort or object counts only when it belongs to another side.
      return (kind == POINTED_FORT || kind == POINTED_OBJECT) && PointedThing.side != unitSide;
    default: return 0;
  }
}

namespace {

// The special target from what is pointed at; at nothing it stays. A
// special that needs no target still needs one set for its order to queue:
// one never set becomes the unit itself.
void TakeTarget(UnitDataRecord* u) {
  TargetRef* t = &u->specialTarget;
  const Vec3 m = PointedThing.marker;
  switch (PointedThing.kind) {
    case POINTED_GROUND: TargetSetPos(t, m.x, m.y, m.z); break;
    case POINTED_UNIT: TargetSetUnit(t, PointedThing.unit); break;
    case POINTED_FORT: TargetSetFort(t, PointedThing.fort); break;
    case POINTED_OBJECT: TargetSetObject(t, PointedThing.object); break;
    default:
      if (!TargetIsOn(t)) TargetSetUnit(t, u->index);
      break;
  }
}

}  // namespace

int BattleSpecial(int index) {
  UnitDataRecord* u = CommandUnitGet(index, "BattleSpecial");
  if (!u) return 0;
  const int special = u->special;
  // Tested before SpecialStatus is indexed by it.
  if (special < 0 || special >= SPECIAL_STATUS_COUNT) {
    ErrorReportFormat("BattleSpecial 不正な特殊攻撃番号 %d", special);
    return 0;
  }
  const SpecialStatusRecord& row = SpecialStatus[special];
  CommandCameraEnter(u);
  bool done = false;
  int result = 0;
  BattleViewLoop(
      MODE_SPECIAL_TARGET,
      [&] {
        if (done) return true;
        if (!CommandUnitLive(u)) return done = true;
        // Recomputed every turn so the cursor kind follows what the mouse points at now: 1 when
        // allowed, else 0.
        const int allowed = SpecialTargetAllowed(row.target, u->index, u->side);
        BattleState.cursorKind = allowed ? 1 : 0;
        if (InputState(ACTION_DECIDE) == 1) {
          InputConsume(ACTION_DECIDE);
          // A decide on a target the kind forbids is consumed with sound 3 and leaves the screen
          // open.
          if (!allowed) {
            SSEPlay(3);
          } else {
            TakeTarget(u);
            // result becomes 1 only when UnitOrderSetSpecial returns 1; once a target is taken the
            // screen ends either way.
            if (UnitOrderSetSpecial(u) == 1) result = 1;
            SSEPlay(2);
            done = true;
          }
        }
        // Both actions are consumed whichever was pressed.
        if (!done && (InputState(ACTION_CANCEL) == 1 || InputState(ACTION_MENU) == 1)) {
          InputConsume(ACTION_CANCEL);
          InputConsume(ACTION_MENU);
          SSEPlay(3);
          done = true;
        }
        // A waiting event closes the screen, keeping any order already queued this turn.
        if (EventDeferred.on) done = true;
        return done;
      },
      [&] {
        // Nothing is drawn for a unit that is no longer live.
        if (!CommandUnitLive(u)) return;
        const Vec3 p = u->body.pos, m = PointedThing.marker;
        PulseLine3D(p.x, p.y, p.z, m.x, m.y, m.z, 5);
        const int kind = row.target;
        // The reach ring of row.range is drawn except for around, self and all; area adds a ring
        // of areaRadius at the marker, and around one at the unit.
        if (kind != SPECIAL_TARGET_AROUND && kind != SPECIAL_TARGET_SELF &&
            kind != SPECIAL_TARGET_ALL)
          RangeCircleDisp(p.x, p.y, p.z, row.range, 5);
        if (kind == SPECIAL_TARGET_AREA) RangeCircleDisp(m.x, m.y, m.z, row.areaRadius, 5);
        if (kind == SPECIAL_TARGET_AROUND) RangeCircleDisp(p.x, p.y, p.z, row.areaRadius, 5);
      });
  // 0 also after a cancel, a menu press, a waiting event or the unit's end.
  return result;
}

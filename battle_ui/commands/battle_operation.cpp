#include "battle_ui/commands/battle_operation.h"

#include "battle/core/battle_state.h"
#include "battle/driver/battle_frame.h"
#include "battle/mission/pointed_thing.h"
#include "battle/specials/operation_btn.h"
#include "battle/specials/special_weapon.h"
#include "battle/units/unit.h"
#include "shell/battle_tables.h"
#include "shell/bgm_sound.h"
#include "shell/error_log.h"
#include "shell/input_action.h"

int BattleOperation(int unit) {
  if (unit < 0 || unit >= UNIT_COUNT) {
    ErrorReportFormat("BattleOperation 不正なユニット番号 %d", unit);
    return 0;
  }
  UnitDataRecord* u = &UnitData[unit];
  PendingCommand.operation.index = unit;
  PointedThing.kind = POINTED_GROUND;
  // Held from the turn it is decided: a button's press lasts one turn, and a
  // turn whose frame is skipped does not leave.
  bool done = false;
  BattleViewLoop(MODE_OPERATION, [&] {
    if (done) return true;
    // A row freed meanwhile (a scene or an event may have run) is no unit to steer.
    if (u->state == UNIT_FREE) return done = true;
    const int row = u->statusRow;
    for (int k = 0; k < 3 && row >= 0 && row < UNIT_STATUS_COUNT; k++) {
      const int special = UnitStatus[row].specials[k];
      if (OperationBtn[OP_SPECIAL_1 + k].pressed && SpecialUsable(u, special) == 1) {
        u->special = special;
        UnitSpecial(u);
        // The cut-in left its own mode; the rest of this turn is direct control again.
        BattleState.mode = MODE_OPERATION;
        if (u->state == UNIT_FREE) return done = true;
      }
    }
    if (OperationBtn[OP_END].pressed) {
      InputConsume(ACTION_MENU);
      SSEPlay(3);
      return done = true;
    }
    done = u->hp <= 0.0f || PendingCommand.operation.on != 0 || EventDeferred.on != 0;
    return done;
  });
  return 0;
}

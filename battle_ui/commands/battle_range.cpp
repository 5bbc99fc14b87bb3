/*
 * Shows the range ring of one unit in the camera-drag view until a decide, cancel or menu press,
 * the unit's end or a waiting event. The ring's radius is the unit's range times 30 plus 800, so a
 * range of 10 gives 1100.
 */
#include "battle_ui/commands/battle_range.h"

#include "battle/core/battle_state.h"
#include "battle/driver/battle_frame.h"
#include "battle/driver/battle_markers.h"
#include "battle/units/unit.h"
#include "battle/units/unit_values.h"
#include "battle_ui/commands/command_screen.h"
#include "shell/bgm_sound.h"
#include "shell/input_action.h"

int BattleRange(int index) {
  UnitDataRecord* u = CommandUnitGet(index, "BattleRange");
  if (!u) return 0;
  bool done = false;
  BattleViewLoop(
      MODE_CAMERA_DRAG,
      [&] {
        // Checked every turn, so the view closes on the turn the unit stops being live.
        if (!CommandUnitLive(u) || EventDeferred.on) done = true;
        return done;
      },
      [&] {
        if (!CommandUnitLive(u)) return;
        const Vec3 p = u->body.pos;
        RangeCircleDisp(p.x, p.y, p.z, UnitGetRange(u) * 30.0f + 800.0f, 5);
      },
      [&] {
        // The click that closes the view must not reach the world's picking.
        for (int action : {ACTION_DECIDE, ACTION_CANCEL, ACTION_MENU}) {
          if (InputState(action) == 1) {
            InputConsume(action);
            SSEPlay(3);
            done = true;
          }
        }
      });
  return 0;
}

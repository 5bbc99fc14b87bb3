// The status window opens out of a small box, shows the unit's panel until a
// press, and shrinks back before the screen leaves.
#include "battle_ui/commands/battle_status.h"

#include "battle/core/battle_state.h"
#include "battle/driver/battle_frame.h"
#include "battle/mission/pointed_thing.h"
#include "battle/units/unit.h"
#include "battle_ui/commands/command_screen.h"
#include "battle_ui/panels/status_panels.h"
#include "shell/bgm_sound.h"
#include "shell/input_action.h"
#include "shell/ui/disp_frame.h"

int BattleStatus(int index) {
  UnitDataRecord* u = CommandUnitGet(index, "BattleStatus");
  if (!u) return 0;
  PendingCommand.status.index = index;
  PointedThing.kind = POINTED_UNIT;
  PointedThing.side = u->side;
  DispFrame frame;
  DispFrameInit(frame);
  DispFrameSet(frame, 420, 80, 360, 440);

  // Opening: the frame grows to its place; no input is read for it meanwhile.
  bool arrived = false;
  if (BattleViewLoop(
          MODE_STATUS, [&] { return arrived; },
          [&] {
            DispFrameDraw(frame);
            arrived = DispFrameMove(frame) == 1;
          }) != 0)
    return 1;

  bool close = false;
  if (BattleViewLoop(
          MODE_STATUS,
          [&] {
            if (close) return true;
            for (int action : {ACTION_DECIDE, ACTION_CANCEL, ACTION_MENU}) {
              if (!close && InputState(action) == 1) {
                InputConsume(action);
                SSEPlay(3);
                close = true;
              }
            }
            if (PendingCommand.status.on || EventDeferred.on || !CommandUnitLive(u)) close = true;
            return close;
          },
          [&] {
            DispFrameDraw(frame);
            if (CommandUnitLive(u))
              UnitPanelDisp(static_cast<int>(frame.x), static_cast<int>(frame.y), index);
          }) != 0)
    return 1;

  DispFrameClose(frame);
  bool shrunk = false;
  BattleViewLoop(
      MODE_STATUS, [&] { return shrunk; },
      [&] {
        DispFrameDraw(frame);
        shrunk = DispFrameMove(frame) == 1;
      });
  return 1;
}

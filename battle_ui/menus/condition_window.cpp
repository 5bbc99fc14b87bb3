// The window of the mission's victory and defeat conditions: the condition
// rows that are on, victory above, defeat below, until a press.

#include "battle/core/battle_state.h"
#include "battle/mission/mission_event.h"
#include "battle_ui/frozen_screen.h"
#include "battle_ui/menus/overall_command.h"
#include "shell/bgm_sound.h"
#include "shell/ui/cursor_graph.h"
#include "shell/ui/disp_frame.h"
#include "shell/ui/rich_string.h"

void RequestPlace(int x, int victoryY, int defeatY) {
  int y[2] = {victoryY, defeatY};
  for (RequestRecord& r : RequestTable) {
    if (!r.on) continue;
    int& column = y[r.kind == 0 ? 0 : 1];
    r.text.x = x;
    r.text.y = column;
    column += r.text.height;
  }
}

int RequestDisp(int capture) {
  if (capture) FrozenScreenCapture(MODE_MODAL);
  DispFrame victory, defeat;
  DispFrameInit(victory);
  DispFrameInit(defeat);
  DispFrameSet(victory, 200, 60, 400, 200);
  DispFrameSet(defeat, 200, 320, 400, 200);
  DispFrameSetTitle(victory, "勝利条件");
  DispFrameSetTitle(defeat, "敗北条件");
  // Both frames share one x; rows are not clipped to their frame.
  RequestPlace(static_cast<int>(victory.targetX) + 10, static_cast<int>(victory.targetY) + 10,
               static_cast<int>(defeat.targetY) + 10);
  DispFrameMoveLoop2(victory, defeat);
  FrozenScreenLoop([&] {
    const bool leave = FrozenScreenPress() == 1;
    if (leave) SSEPlay(SSE_CANCEL);
    FrozenScreenBackdrop();
    DispFrameDraw(victory);
    DispFrameDraw(defeat);
    for (RequestRecord& r : RequestTable)
      if (r.on) StringDisp(r.text);
    MouseCursorDisp();
    return leave;
  });
  DispFrameClose(victory);
  DispFrameClose(defeat);
  DispFrameMoveLoop2(victory, defeat);
  return 1;
}

/*
 * Captures the battle once as a still picture, redraws it as the backdrop, and runs the loop of
 * messages, input, the screen's own turn and presenting that the screens over a frozen battle
 * share.
 */
#include "battle_ui/frozen_screen.h"

#include "battle/core/battle_state.h"
#include "battle/driver/battle_frame.h"
#include "platform/graphics.h"
#include "platform/kit.h"
#include "shell/input_action.h"
#include "shell/ui/back_buffer.h"

void FrozenScreenCapture(int mode) {
  BattleState.mode = mode;
  ScreenClear();
  BattleDraw();
  BufferCapture();
}

void FrozenScreenBackdrop() {
  ScreenClear();
  DrawSetBlend(0, 255);
  DrawSetTint(255, 255, 255);
  BufferDisp();
}

int FrozenScreenLoop(const std::function<bool()>& turn) {
  for (;;) {
    // A nonzero value from MessageStep returns before input is read or the turn is run.
    if (int closed = MessageStep()) return closed;
    InputUpdate();
    const bool leave = turn();
    ScreenPresent();
    // The screen log is cleared after every presented frame, the last one included.
    ScreenLogClear();
    if (leave) return 0;
  }
}

int FrozenScreenPress() {
  bool pressed = false;
  for (int a : {ACTION_DECIDE, ACTION_CANCEL, ACTION_MENU})
    if (InputState(a) == 1) pressed = true;
  if (!pressed) return 0;
  for (int a : {ACTION_DECIDE, ACTION_CANCEL, ACTION_MENU}) InputConsume(a);
  return 1;
}

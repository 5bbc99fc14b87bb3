// The loop the screens over a frozen battle share (overall menu, condition
// window, cards, fades, map screen): they never call BattleUpdate, so the
// world, its events and its clock stand still under them. Each draws over
// the still picture it captured when it opened.
#pragma once

#include <functional>

// The still picture: the battle mode given, a cleared screen, the battle
// drawn once and captured into the background buffer.
void FrozenScreenCapture(int mode);
// The screen cleared and the background buffer drawn opaque and untinted.
void FrozenScreenBackdrop();
// Each turn: the window's messages (a closed window ends the loop at once
// with MessageStep's value), InputUpdate, the screen's own turn (its step
// and its drawing; true: leave after this turn), ScreenPresent. 0 when the
// screen left.
int FrozenScreenLoop(const std::function<bool()>& turn);
// 1 when decide, cancel or action 15 was just pressed; all three are then
// consumed, so one press never ends two steps.
int FrozenScreenPress();

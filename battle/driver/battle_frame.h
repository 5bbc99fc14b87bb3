// One battle frame: the world update and draw every battle-view loop calls,
// the rule of what runs in which battle mode, frame pacing with skipped
// draws, hit stop and the battle's mouse cursor.
#pragma once

#include <cstdint>
#include <functional>

// The passes of a frame that the battle mode may stop.
enum BattlePass : int {
  PASS_UNIT_CONTROL = 0,  // orders and AI
  PASS_UNIT_STATE,        // state machines with their infantry
  PASS_UNIT_TIMER,        // periodic work and effect timers
  PASS_FORT,
  PASS_OBJECT,
  PASS_EFFECT,
  PASS_ATTACK,
  PASS_TICKS,   // the battle ticks
  PASS_EVENTS,  // the event tests
  PASS_COUNT,
};

// How many times a pass runs in this frame under the current battle mode,
// game speed and input-wait setting: 0 when it stands still. The one place
// the freeze rules live; every pass asks it.
int BattlePassRepeat(BattlePass pass);

struct FramePacingRecord {
  int32_t hitStop;        // requested hit stop in 40 ms steps, 0 none
  int32_t slowMotion;     // frames still slowed by 40 ms, 0 none
  int32_t skipArmed;      // 1 while frames are skipped to pay a debt
  int64_t frameStart;     // clock at FrameBegin, microseconds
  int64_t debt;           // microseconds still owed
  int64_t lastFrameTime;  // the last measured frame time (capped)
};

extern FramePacingRecord FramePacing;

// The parts of BattleDraw in their order, for measuring what each costs the
// graphics card: the sky, the block map, the tank and squad models, the
// ground shadows under them, forts and objects, effects, attacks in flight,
// rain and snow, the signs over the world (routes, icons, bars, labels, the
// pointed thing) and the panels (minimap, lists, clock, buttons, logs).
enum BattleDrawPart : int {
  DRAW_PART_SKY = 0,
  DRAW_PART_MAP,
  DRAW_PART_UNITS,
  DRAW_PART_SHADOWS,
  DRAW_PART_FORTS,
  DRAW_PART_EFFECTS,
  DRAW_PART_ATTACKS,
  DRAW_PART_WEATHER,
  DRAW_PART_SIGNS,
  DRAW_PART_PANELS,
  DRAW_PART_COUNT,  // given once after the last part
};
// Called as each part of BattleDraw begins (and with DRAW_PART_COUNT when
// it ends); null unless a measurement sets it.
extern void (*BattleDrawPartHook)(int part);
void BattleDrawPartMark(int part);

void FramePacingInit();
void BattleUpdate();
void BattleDraw();
// Draws the world once into the back buffer and clears it again, nothing
// shown and nothing of the world changed, so that the card builds its
// shader programs and takes its pictures while the screen is still black
// rather than in the battle's first visible frame.
void BattleDrawWarm();
void BattleCursorDisp();
void FrameBegin();
int FrameSkipCheck();
void FrameMeasure();
void HitStopSet(int steps);
void HitStopWait();
void SlowMotionWait();

// The loop of a screen that shows the running battle: each turn the window's
// messages, the screen's battle mode, FrameBegin, input, BattleUpdate, then
// the screen's own step (true: leave after this turn's frame); a skipped
// frame ends the turn there (the leave decision is made again next turn);
// else ScreenClear, BattleDraw, the screen's own drawing, the cursor,
// FrameMeasure, ScreenPresent, ScreenLogClear. 0 when the screen left, or
// the closing value of MessageStep when the window closed. A screen that must
// take a press before the world sees it passes beforeUpdate, run after the
// input step and before BattleUpdate.
int BattleViewLoop(int mode, const std::function<bool()>& step,
                   const std::function<void()>& draw = nullptr,
                   const std::function<void()>& beforeUpdate = nullptr);

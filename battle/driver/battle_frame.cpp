// One battle frame: the world update and draw in their fixed orders, the
// battle's mouse cursor, frame pacing with skipped draws after a late frame,
// and the hit stop.

#include "battle/driver/battle_frame.h"

#include <algorithm>
#include <iterator>

#include "battle/attacks/attack.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/battle_state.h"
#include "battle/driver/battle_camera.h"
#include "battle/driver/battle_markers.h"
#include "battle/effects/effect.h"
#include "battle/forts/battle_object.h"
#include "battle/forts/fort.h"
#include "battle/mission/battle_clock.h"
#include "battle/mission/battle_fog.h"
#include "battle/mission/mission_event.h"
#include "battle/mission/pointed_thing.h"
#include "battle/specials/operation_btn.h"
#include "battle/terrain/block_map_draw.h"
#include "battle/units/unit.h"
#include "battle/units/unit_control.h"
#include "battle/units/unit_draw.h"
#include "battle/units/unit_state.h"
#include "battle/units/unit_timer.h"
#include "platform/graphics.h"
#include "platform/kit.h"
#include "shell/error_log.h"
#include "shell/input_action.h"
#include "shell/ui/cursor_graph.h"

FramePacingRecord FramePacing;
void (*BattleDrawPartHook)(int part) = nullptr;

namespace {

constexpr int64_t kFrameUs = 16666;
constexpr int64_t kLongestFrameUs = 166666;
// A hit stop or slow motion longer than a second would only look like a
// hang; data may ask for any value.
constexpr int kLongestHitStop = 25;  // steps of 40 ms
constexpr int kLongestSlowMotion = 60;

bool OverlaysHidden() { return BattleDebug.flags[7] != 0; }

void CursorImage(int n) {
  if (n < 0 || n >= BATTLE_DISP_IMAGES || BattleDispImages[n] == -1) return;
  ImageDrawRotated(MouseState.x, MouseState.y, 1.0, 0.0, BattleDispImages[n], 1);
}

bool OverOperationButton() {
  for (const OperationBtnRecord& b : OperationBtn)
    if (b.hovered) return true;
  return false;
}

// The cursor by mode and cursor kind, once the drag cursor does not apply.
void CursorByKind(int mode) {
  const int kind = BattleState.cursorKind;
  switch (mode) {
    case MODE_TARGET: {
      static const int kImage[7] = {-1, 11, 12, 13, 14, 16, 19};
      if (PointedThing.kind == POINTED_NOTHING || kind == 0) {
        MouseCursorDisp();
      } else if (kind >= 1 && kind <= 6) {
        CursorImage(kImage[kind]);
      }
      return;
    }
    case MODE_SPECIAL_TARGET:
      if (kind == 0) CursorImage(19);
      if (kind == 1) CursorImage(17);
      return;
    case MODE_BUILD_SITE:
      if (kind == 0) CursorImage(19);
      if (kind == 1) CursorImage(15);
      return;
    case MODE_OPERATION:
      if (OverOperationButton()) {
        MouseCursorDisp();
      } else {
        CursorImage(18);
      }
      return;
    default:
      BattleState.cursorKind = 0;
      MouseCursorDisp();
      return;
  }
}

}  // namespace

void FramePacingInit() { FramePacing = FramePacingRecord{}; }

void BattleUpdate() {
  CameraKeyInput();
  CameraUpdate();
  BattleHooks.miniMapUpdate();
  BattleHooks.unitListUpdate();
  BattleHooks.fortListUpdate();
  TimeDispUpdate();
  LightUpdate();
  WeatherUpdate();
  BattleHooks.unitHotKey();
  OperationBtnUpdate();
  PointedUpdate();
  // The world steps; each repeats itself as the mode and the speed allow.
  UnitControlAll();
  UnitStateUpdateAll();
  UnitTimerUpdateAll();
  FortUpdate();
  ObjectUpdate();
  EffectUpdateAll();
  AtkUpdateAll();
  FogUpdate();
  AreaUpdate();
  HitStopWait();
  SlowMotionWait();
  BattleState.frame++;
  BattleState.ticks += BattlePassRepeat(PASS_TICKS);
  EventCheck();
}

void BattleDrawPartMark(int part) {
  if (BattleDrawPartHook) BattleDrawPartHook(part);
}

void BattleDraw() {
  BattleDrawPartMark(DRAW_PART_SKY);
  SkyDraw();
  BattleDrawPartMark(DRAW_PART_MAP);
  BlockMapDraw();
  BattleDrawPartMark(DRAW_PART_UNITS);
  UnitDrawAll();
  BattleDrawPartMark(DRAW_PART_FORTS);
  FortDraw();
  ObjectDraw();
  BattleDrawPartMark(DRAW_PART_EFFECTS);
  EffectDrawAll();
  BattleDrawPartMark(DRAW_PART_ATTACKS);
  AtkDrawAll();
  BattleDrawPartMark(DRAW_PART_WEATHER);
  WeatherDraw();
  BattleDrawPartMark(DRAW_PART_SIGNS);
  if (!OverlaysHidden()) {
    UnitRouteDrawAll();
    UnitDispAll();
    FortLabelDraw();
    ObjectLabelDraw();
    PointedDraw();
  }
  BattleDrawPartMark(DRAW_PART_PANELS);
  BattleHooks.miniMapDraw();
  BattleHooks.unitListDraw();
  BattleHooks.fortListDraw();
  TimeDispDraw();
  if (!OverlaysHidden()) OperationBtnDraw();
  ErrorLogDisp();
  BattleDebugDisp();
  BattleDrawPartMark(DRAW_PART_COUNT);
}

void BattleDrawWarm() {
  // Drawing reads the units' weapon points from their poses; the world is
  // put back as it was, so a battle with or without this draw plays alike.
  static UnitDataRecord saved[UNIT_COUNT];
  std::copy(std::begin(UnitData), std::end(UnitData), saved);
  void (*hook)(int) = BattleDrawPartHook;
  BattleDrawPartHook = nullptr;
  SkyDraw();
  BlockMapDraw();
  UnitDrawAll();
  FortDraw();
  ObjectDraw();
  BattleDrawPartHook = hook;
  std::copy(std::begin(saved), std::end(saved), UnitData);
  ScreenClear();
}

void BattleCursorDisp() {
  DrawSetBlend(0, 255);
  DrawSetTint(255, 255, 255);
  const int mode = BattleState.mode;
  const bool dragKey = InputState(ACTION_MODIFIER) == 1;
  switch (mode) {
    case MODE_FREE:
      if (dragKey || PointedThing.kind == POINTED_GROUND) {
        CursorImage(9);
        return;
      }
      break;
    case MODE_CAMERA_DRAG: CursorImage(10); return;
    case MODE_TARGET:
    case MODE_SPECIAL_TARGET:
    case MODE_BUILD_SITE:
    case MODE_EDITOR:
      if (dragKey) {
        CursorImage(9);
        return;
      }
      break;
    default: break;
  }
  CursorByKind(mode);
}

void FrameBegin() { FramePacing.frameStart = TimeMicroseconds(); }

void FrameMeasure() {
  int64_t t = TimeMicroseconds() - FramePacing.frameStart;
  if (t > kLongestFrameUs) t = kLongestFrameUs;
  if (t < 0) t = 0;
  FramePacing.debt = t;
  FramePacing.lastFrameTime = t;
  if (!FramePacing.skipArmed && t > kFrameUs) {
    FramePacing.skipArmed = 1;
    FramePacing.debt = t - kFrameUs;
  }
}

int FrameSkipCheck() {
  if (!FramePacing.skipArmed) return 0;
  if (FramePacing.debt > kFrameUs) {
    FramePacing.debt -= kFrameUs;
    return 1;
  }
  // The last skipped frame is stretched so that the skipped time adds up to
  // whole frames. The wait goes through the game's clock, which under a
  // replay is virtual and moves only by what is waited.
  for (;;) {
    const int64_t left =
        kFrameUs - (TimeMicroseconds() - FramePacing.frameStart + FramePacing.debt);
    if (left < 0) break;
    TimeWait(left >= 2000 ? static_cast<int>(left / 1000) : 1);
  }
  FramePacing.skipArmed = 0;
  return 1;
}

void HitStopSet(int steps) { FramePacing.hitStop = steps; }

void HitStopWait() {
  if (FramePacing.hitStop <= 0) return;
  const int steps = FramePacing.hitStop > kLongestHitStop ? kLongestHitStop : FramePacing.hitStop;
  TimeWait(steps * 40);
  FramePacing.hitStop = 0;
}

void SlowMotionWait() {
  if (FramePacing.slowMotion > kLongestSlowMotion) FramePacing.slowMotion = kLongestSlowMotion;
  if (FramePacing.slowMotion >= 1) {
    TimeWait(40);
    FramePacing.slowMotion--;
  }
}

int BattleViewLoop(int mode, const std::function<bool()>& step, const std::function<void()>& draw,
                   const std::function<void()>& beforeUpdate) {
  for (;;) {
    if (int closed = MessageStep()) return closed;
    BattleState.mode = mode;
    FrameBegin();
    InputUpdate();
    TapHoldUpdate();
    if (beforeUpdate) beforeUpdate();
    BattleUpdate();
    const bool leave = step ? step() : true;
    if (FrameSkipCheck()) continue;
    ScreenClear();
    BattleDraw();
    if (draw) draw();
    BattleCursorDisp();
    FrameMeasure();
    ScreenPresent();
    ScreenLogClear();
    if (leave) return 0;
  }
}

// The battle driver: the shared records of every battle-view screen, the
// module's resets, and one battle of the current mission from set-up to
// tear-down: its events, its frame loop with the click dispatch and the
// command screens, the deferred event actions and the end by result.

#include <cstdio>

#include "battle/attacks/attack.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/battle_state.h"
#include "battle/driver/battle_camera.h"
#include "battle/driver/battle_frame.h"
#include "battle/driver/battle_main.h"
#include "battle/effects/effect.h"
#include "battle/forts/battle_object.h"
#include "battle/forts/fort.h"
#include "battle/mission/battle_clock.h"
#include "battle/mission/battle_sound.h"
#include "battle/mission/mission_event.h"
#include "battle/mission/pointed_thing.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "platform/graphics.h"
#include "platform/kit.h"
#include "shell/bgm_sound.h"
#include "shell/campaign_tables.h"
#include "shell/error_log.h"
#include "shell/game_state.h"
#include "shell/input_action.h"
#include "shell/ui/dialogs.h"

// These records are shared by every battle-view screen; the resets below return each to its zeroed
// state, with the few non-zero starts set explicitly.
BattleStateRecord BattleState;
PendingCommandRecord PendingCommand;
OrganizeQueueRecord OrganizeQueue;
EventDeferredRecord EventDeferred;
BattleDebugRecord BattleDebug;
// Each entry holds a loaded image's handle, or -1 when there is none; tear-down deletes only the
// entries that are not -1.
int32_t BattleDispImages[BATTLE_DISP_IMAGES];

namespace {

// Steps 2, 3, 4 and 6 of the resets: cameras, state, requests, queues,
// the deferred action, pacing and the debug overlay.
void ResetRecords() {
  CameraInit();
  CameraControlInit();
  BattleState = BattleStateRecord{};
  // The zeroed record would leave speed 0, so it is set back to 1 here.
  BattleState.speed = 1;
  // The loop runs up to and including ORGANIZE_QUEUE, so the array has one more slot than
  // BattleOrganizeSet fills. That last slot always stays -1, and the shift in BattleServeRequests
  // copies it down as the new empty tail.
  for (int i = 0; i <= ORGANIZE_QUEUE; i++) OrganizeQueue.unit[i] = OrganizeQueue.target[i] = -1;
  PendingCommand = PendingCommandRecord{};
  EventDeferred = EventDeferredRecord{};
  FramePacingInit();
  BattleDebug = BattleDebugRecord{};
}

void ResetPanels() {
  BattleHooks.noticeListReset();
  PointedClear();
  BattleHooks.miniMapReset();
  BattleHooks.unitListReset();
  BattleHooks.fortListReset();
}

// Only an input state of exactly 1 counts as a press; the action is consumed once it is taken.
bool Press(int action) {
  if (InputState(action) != 1) return false;
  InputConsume(action);
  return true;
}

// Each request is an on flag with an index. A second request of the same kind before it is served
// overwrites the first.
void RequestRange(int unit) { PendingCommand.range = PendingRequest{1, unit}; }
void RequestStatus(int unit) { PendingCommand.status = PendingRequest{1, unit}; }
void RequestFort(int fort) { PendingCommand.fortCommand = PendingRequest{1, fort}; }

}  // namespace

// The clicks on what the mouse points at, one action after the other.
void BattleClickDispatch() {
  const PointedThingRecord& p = PointedThing;
  // Indices outside the tables count as pointing at nothing, so no table below is read out of
  // range.
  const bool onUnit = p.kind == POINTED_UNIT && p.unit >= 0 && p.unit < UNIT_COUNT;
  const bool onFort = p.kind == POINTED_FORT && p.fort >= 0 && p.fort < FORT_COUNT;
  const UnitDataRecord* unit = onUnit ? &UnitData[p.unit] : nullptr;
  const bool own = unit && unit->side == 1;
  const bool stunned = own && unit->effectTimers[EFFECT_STUN] > 0;
  const bool tutorial = BattleState.tutorial != 0;
  const bool ownFort = onFort && FortTable[p.fort].side == 1;
  // Decide on your own unit opens the range screen in auto mode and plays sound 3 when stunned.
  // Otherwise it asks for the target screen and keeps the camera. Decide on any other unit opens
  // its range screen.
  if (Press(ACTION_DECIDE)) {
    if (own) {
      if (unit->autoMode) {
        RequestRange(p.unit);
      } else if (stunned) {
        SSEPlay(3);
      } else {
        BattleState.targetRequest = 1;
        BattleState.targetUnit = p.unit;
        BattleState.keepCamera = 1;
      }
    } else if (unit) {
      RequestRange(p.unit);
    } else if (onFort && (ownFort || !tutorial)) {
      RequestFort(p.fort);
    }
  }
  // All three actions are checked in the same frame, so one frame can raise several different
  // requests.
  if (Press(ACTION_CANCEL)) {
    if (own) {
      if (unit->autoMode) {
        RequestStatus(p.unit);
      } else if (stunned) {
        SSEPlay(3);
      } else {
        BattleState.commandRequest = 1;
        BattleState.commandUnit = p.unit;
      }
    } else if (unit) {
      RequestStatus(p.unit);
    } else if (onFort && (ownFort || tutorial)) {
      RequestFort(p.fort);
    }
  }
  if (Press(ACTION_MENU)) {
    if (p.kind == POINTED_GROUND) {
      if (!tutorial) PendingCommand.overallCommand = 1;
    } else if (own) {
      // The unit is queued to organize with itself as the target.
      BattleOrganizeSet(p.unit, p.unit);
    } else if (unit) {
      RequestStatus(p.unit);
    } else if (ownFort) {
      RequestFort(p.fort);
    }
  }
  // Action 12 raises the map request.
  if (Press(12)) PendingCommand.map = 1;
}

namespace {

// A request is cleared before its screen opens, and announced.
bool Take(PendingRequest& r) {
  if (!r.on) return false;
  r.on = 0;
  SSEPlay(2);
  return true;
}

bool Take(uint8_t& flag) {
  if (!flag) return false;
  flag = 0;
  SSEPlay(2);
  return true;
}

// The target screens: the pilot acknowledges the order and confirms it.
void TargetScreen(int unit, int (*screen)(int)) {
  // Voice 0 plays as the screen opens; voice 2 plays only when the screen returns 1.
  VoicePlayUnit(unit, 0);
  if (screen(unit) == 1) VoicePlayUnit(unit, 2);
}

}  // namespace

// Requests are served in this fixed order, each screen running to its end before the next is
// taken.
void BattleServeRequests() {
  if (BattleState.targetRequest) {
    BattleState.targetRequest = 0;
    SSEPlay(2);
    TargetScreen(BattleState.targetUnit, BattleHooks.target);
  }
  if (BattleState.commandRequest) {
    BattleState.commandRequest = 0;
    SSEPlay(2);
    BattleHooks.command(BattleState.commandUnit);
  }
  // Only the head of the queue is served per call, and the rest shift down. For example, units [3,
  // 5, -1] become [5, -1, -1] after unit 3 is organized.
  if (OrganizeQueue.unit[0] != -1) {
    BattleHooks.organize(OrganizeQueue.unit[0], OrganizeQueue.target[0]);
    for (int i = 0; i < ORGANIZE_QUEUE; i++) {
      OrganizeQueue.unit[i] = OrganizeQueue.unit[i + 1];
      OrganizeQueue.target[i] = OrganizeQueue.target[i + 1];
    }
    OrganizeQueue.unit[ORGANIZE_QUEUE] = OrganizeQueue.target[ORGANIZE_QUEUE] = -1;
  }
  if (Take(PendingCommand.special)) TargetScreen(PendingCommand.special.index, BattleHooks.special);
  if (Take(PendingCommand.operation)) {
    // The battle speed returns to 1 before the operation screen opens.
    BattleState.speed = 1;
    BattleHooks.operation(PendingCommand.operation.index);
  }
  if (Take(PendingCommand.range)) BattleHooks.range(PendingCommand.range.index);
  if (Take(PendingCommand.status)) BattleHooks.status(PendingCommand.status.index);
  if (Take(PendingCommand.fortCommand)) BattleHooks.fortCommand(PendingCommand.fortCommand.index);
  if (Take(PendingCommand.buildSite))
    TargetScreen(PendingCommand.buildSite.index, BattleHooks.targetBuild);
  if (Take(PendingCommand.map)) BattleHooks.map();
  // During the tutorial Take is never reached, so an overall-command flag already set stays set
  // until the tutorial ends.
  if (!BattleState.tutorial && Take(PendingCommand.overallCommand)) BattleHooks.overallCommand();
}

namespace {

// The battle loop, until a result is set after a presented frame or the
// window closes.
void BattleLoop() {
  for (;;) {
    if (MessageStep()) return;
    // The mode is reset to free every frame, since the view loops opened from the update and
    // request screens set their own.
    BattleState.mode = MODE_FREE;
    FrameBegin();
    InputUpdate();
    TapHoldUpdate();
    BattleUpdate();
    BattleClickDispatch();
    BattleServeRequests();
    // A skipped frame has already updated the world; only its drawing and present are dropped.
    if (FrameSkipCheck()) continue;
    ScreenClear();
    BattleDraw();
    BattleCursorDisp();
    FrameMeasure();
    ScreenPresent();
    ScreenLogClear();
    // The deferred event acts after the frame is presented. A result it sets ends the loop in this
    // same frame.
    if (EventDeferred.on) {
      EventDeferred.on = 0;
      SSEPlay(2);
      EventAct(EventDeferred.event);
    }
    if (BattleState.result != 0) return;
  }
}

}  // namespace

// Only this path loads the time display and initializes the block map; set-up repeats the rest for
// each battle.
void BattleInitOnce() {
  for (int32_t& h : BattleDispImages) h = -1;
  ResetRecords();
  ResetPanels();
  TimeDispLoad();
  TimeDispInit();
  EventInit();
  BlockMapInit();
  EffectInit();
  AtkInit();
  UnitInit();
  FortInit();
  ObjectInit();
  SEInit();
  VoiceInit();
}

void BattleSetUp() {
  for (int i = 0; i < BATTLE_DISP_IMAGES; i++) {
    char path[64];
    // For example, index 7 loads "battle\battledisp\0007.bmp".
    std::snprintf(path, sizeof path, "battle\\battledisp\\%04d.bmp", i);
    BattleDispImages[i] = ImageLoad(path, 0);
  }
  // Signs, markers and buttons of the panels and the minimap: one texture with their text.
  ImageJoinAtlas(BattleDispImages, BATTLE_DISP_IMAGES);
  ResetRecords();
  ResetPanels();
  TimeDispInit();
  EventInit();
  EffectInit();
  AtkInit();
  UnitInit();
  FortInit();
  ObjectInit();
  SEInit();
  VoiceInit();
  EffectBaseLoad();
  SELoad();
}

void BattleTearDown() {
  for (int32_t& h : BattleDispImages) {
    if (h != -1) ImageDelete(h);
    h = -1;
  }
  BattleHooks.miniMapFree();
  BlockBaseGhDelete();
  if (EffectBase.loaded) EffectBaseDelete();
  UnitDeleteAll();
  FortDeleteAll();
  ObjectDeleteAll();
  SEDelete();
  VoiceDeleteAll();
}

int BattleMain() {
  BattleSetUp();
  EventLoad(GameState.mission);
  EventRunStart();
  BattleHooks.miniMapMake();
  // Closing the window ends the loop with the result it holds (0 while the
  // battle runs); the ending steps of that result still run.
  BattleLoop();
  int result = BattleState.result;
  switch (result) {
    case BATTLE_VICTORY: {
      EventRunVictory();
      const int m = GameState.mission;
      // The mission reward is added only when the mission index is inside the status table.
      if (m >= 0 && m < MISSION_STATUS_COUNT) GameState.funds += MissionStatus[m].reward;
      break;
    }
    case BATTLE_DEFEAT:
      EventRunDefeat();
      // When the confirm dialog returns 1, the defeat is turned into a retry, and the caller
      // receives that.
      if (ConfirmDialog("もう一度挑戦しますか？", 0) == 1) result = BATTLE_RETRY;
      BattleHooks.blackOut();
      break;
    case BATTLE_TITLE:
    case BATTLE_RETRY: BattleHooks.blackOut(); break;
    default: break;
  }
  StopBgm();
  BattleTearDown();
  // Morale is zeroed after tear-down, whatever the result.
  for (int& m : GameState.morale) m = 0;
  return result;
}

void BattleOrganizeSet(int unit, int target) {
  // The request takes the first free slot. When all ORGANIZE_QUEUE slots are taken, it is reported
  // and dropped.
  for (int i = 0; i < ORGANIZE_QUEUE; i++) {
    if (OrganizeQueue.unit[i] == -1) {
      OrganizeQueue.unit[i] = unit;
      OrganizeQueue.target[i] = target;
      return;
    }
  }
  ErrorReport("BattleOrganizeSet 編成番号エラー");
}

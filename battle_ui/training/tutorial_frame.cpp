// The tutorial battles' shared frame: a battle of its own (mission 100's
// events, no progress step), a copy of the battle loop in which the step
// machine acts before the input, the next and again buttons over the
// view, the battle's click dispatch and request serving under the
// tutorial rules, and the step actions the six step machines share.

#include "battle_ui/training/tutorial_frame.h"

#include <cstdio>
#include <cstring>

#include "battle/core/battle_hooks.h"
#include "battle/core/battle_panels.h"
#include "battle/core/battle_state.h"
#include "battle/driver/battle_camera.h"
#include "battle/driver/battle_frame.h"
#include "battle/driver/battle_main.h"
#include "battle/forts/fort.h"
#include "battle/mission/battle_clock.h"
#include "battle/mission/mission_event.h"
#include "battle/terrain/block_map.h"
#include "battle/terrain/map_file.h"
#include "battle/units/unit.h"
#include "battle/units/unit_file.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "shell/bgm_sound.h"
#include "shell/error_log.h"
#include "shell/game_state.h"
#include "shell/input_action.h"
#include "shell/math_util.h"

// The one record every step machine uses. Start replaces it with a zeroed record on each run.
TutorialRecord Tutorial;

namespace {

// The mission whose events Start loads for every tutorial.
constexpr int kTutorialMission = 100;
constexpr const char* kBgm = "bgm\\bgm14.ogg";
constexpr const char* kNextImage = "battle\\battledisp\\tutorial_next.bmp";
constexpr const char* kAgainImage = "battle\\battledisp\\tutorial_again.bmp";

// The image handle is kept for ButtonFree. Every button sits at the same y.
void ButtonInit(TutorialButton& b, const char* image, int x, uint8_t shown) {
  b.image = ImageLoad(image, 0);
  b.shown = shown;
  b.hovered = 0;
  b.x = x;
  b.y = TUTORIAL_BUTTON_Y;
}

// Deletes the image only when one is loaded and then marks it -1, so a second call does nothing.
void ButtonFree(TutorialButton& b) {
  if (b.image != -1) ImageDelete(b.image);
  b.image = -1;
}

// A press of decide on a button hovered at the last drawing: taken from
// the world.
bool ButtonPressed(TutorialButton& b) {
  // The hover comes from the previous frame's ButtonDraw, because Loop checks presses before
  // drawing. A press needs InputState 1 for decide. Clearing hovered and consuming the input keep
  // one press from also acting on the other button or on the battle later in the turn.
  if (!b.shown || !b.hovered || InputState(ACTION_DECIDE) != 1) return false;
  b.hovered = 0;
  InputConsume(ACTION_DECIDE);
  SSEPlay(SSE_DECIDE);
  return true;
}

void ButtonDraw(TutorialButton& b) {
  // A hidden button is never left hovered, so showing it again cannot turn an old hover into a
  // press.
  if (!b.shown) {
    b.hovered = 0;
    return;
  }
  int mx = 0, my = 0;
  MouseGetPosition(&mx, &my);
  // The edges are inclusive: with x = 260 the button covers mouse x from 260 to 388.
  const bool over =
      b.x <= mx && mx <= b.x + TUTORIAL_BUTTON_W && b.y <= my && my <= b.y + TUTORIAL_BUTTON_H;
  if (b.image != -1) ImageDraw(b.x, b.y, b.image, 1);
  if (over) {
    BoxDraw(b.x, b.y, b.x + TUTORIAL_BUTTON_W, b.y + TUTORIAL_BUTTON_H, ColorToScreen(255, 0, 0),
            0);
    // The cursor sound plays only on the frame the mouse enters the button.
    if (!b.hovered) SSEPlay(SSE_CURSOR);
  }
  b.hovered = over ? 1 : 0;
}

// Sets the game's resources and the clock's shown values to the same tutorial constants, so the
// display agrees from the first frame.
void ResourcesFix() {
  GameState.funds = TUTORIAL_FUNDS;
  GameState.soldiers = TUTORIAL_SOLDIERS;
  GameState.medals = TUTORIAL_MEDALS;
  BattleClock.funds.shown = TUTORIAL_FUNDS;
  BattleClock.soldiers.shown = TUTORIAL_SOLDIERS;
  BattleClock.medals.shown = TUTORIAL_MEDALS;
}

void Start(const TutorialSettings& s) {
  // The map is loaded before the camera point and the minimap, which both read it, and the units
  // are loaded before the minimap is made.
  BattleSetUp();
  EventLoad(kTutorialMission);
  BattleState.tutorial = 1;
  BattleDebug.panelLock = 1;
  MiniMapState.shown = s.miniMap;
  MiniMapState.buttonsShown = s.miniMapButtons;
  UnitListPanel.shown = s.unitList;
  FortListPanel.shown = s.fortList;
  BattleClock.shown = s.clock;
  ResourcesFix();
  BlockLoad(s.map);
  // Before any step puts the camera on a unit or fort, the lesson opens on
  // the middle of its field rather than on its corner.
  CameraControl.lookAt =
      Vec3{(BlockMap.maxX + 1) * MAP_CELL_X / 2, 0.0f, (BlockMap.maxZ + 1) * MAP_CELL_Z / 2};
  if (s.units) UnitLoad(s.units);
  BattleHooks.miniMapMake();
  // The record is reset after loading so nothing from an earlier tutorial carries over; the
  // buttons are then set up on the fresh record.
  Tutorial = TutorialRecord{};
  ButtonInit(Tutorial.next, kNextImage, TUTORIAL_NEXT_X, s.nextShown);
  ButtonInit(Tutorial.again, kAgainImage, TUTORIAL_AGAIN_X, s.againShown);
  // snprintf cuts a replay path longer than TUTORIAL_PATH_SIZE - 1 characters.
  std::snprintf(Tutorial.replay, sizeof Tutorial.replay, "%s", s.replay);
  BattleHooks.blackIn();
}

void Loop(void (*step)(TutorialRecord& t)) {
  TutorialRecord& t = Tutorial;
  for (;;) {
    // A true MessageStep ends the loop and leaves the result as it is, which is the window-closed
    // case.
    if (MessageStep()) return;
    BattleState.mode = MODE_FREE;
    FrameBegin();
    // The step acts before input is read, so a scenario started by a step plays before this turn's
    // clicks reach the buttons or the battle.
    step(t);
    InputUpdate();
    TapHoldUpdate();
    // Next advances the step directly. Again replays the last script set by TutorialPlay or by the
    // settings.
    if (ButtonPressed(t.next)) TutorialNext(t);
    if (ButtonPressed(t.again)) BattleHooks.scenario(t.replay);
    BattleUpdate();
    BattleClickDispatch();
    BattleServeRequests();
    // On frames that FrameSkipCheck skips, ButtonDraw does not run and the hover flags keep their
    // last value.
    if (!FrameSkipCheck()) {
      ScreenClear();
      BattleDraw();
      // Blend and tint are reset so that whatever the battle drew last does not alter the buttons.
      DrawSetBlend(BLEND_NONE, 255);
      DrawSetTint(255, 255, 255);
      ButtonDraw(t.next);
      ButtonDraw(t.again);
      BattleCursorDisp();
      FrameMeasure();
      ScreenPresent();
      ScreenLogClear();
    }
    // Checked after drawing, so the frame that sets a result is still shown.
    if (BattleState.result != 0) return;
  }
}

}  // namespace

int TutorialRun(const TutorialSettings& settings, void (*step)(TutorialRecord& t)) {
  Start(settings);
  Loop(step);
  // The screen goes black and the BGM stops before the images are freed and the battle is torn
  // down.
  BattleHooks.blackOut();
  StopBgm();
  ButtonFree(Tutorial.next);
  ButtonFree(Tutorial.again);
  BattleTearDown();
  return BattleState.result;
}

void TutorialNext(TutorialRecord& t) {
  // The step counter and the respawn stop are both reset, so every step counts from 0.
  t.step++;
  t.stepFrames = 0;
  t.respawnStopped = 0;
}

void TutorialPlay(TutorialRecord& t, const char* path) {
  std::snprintf(t.replay, sizeof t.replay, "%s", path);
  BattleHooks.scenario(path);
}

void TutorialBgm() { PlayBgmLoop(kBgm); }

// Uses the same stepFrames as the other counters; each call counts one frame.
bool TutorialWait(TutorialRecord& t, int frames) { return ++t.stepFrames >= frames; }

void TutorialClearUnits() {
  // Deletes every unit whose state is above 0, the same test that marks a unit as live in the
  // searches below.
  for (UnitDataRecord& u : UnitData)
    if (u.state > 0) UnitDelete(&u);
}

UnitDataRecord* TutorialFindUnit(const char* id) {
  for (UnitDataRecord& u : UnitData)
    if (u.state > 0 && std::strncmp(u.id, id, sizeof u.id) == 0) return &u;
  return nullptr;
}

FortRecord* TutorialFindFort(const char* id) {
  for (FortRecord& f : FortTable)
    if (f.inUse && std::strncmp(f.id, id, sizeof f.id) == 0) return &f;
  return nullptr;
}

void TutorialCameraToUnit(const char* id) {
  if (const UnitDataRecord* u = TutorialFindUnit(id)) CameraControl.lookAt = u->body.pos;
}

void TutorialCameraToFort(const char* id) {
  if (const FortRecord* f = TutorialFindFort(id)) CameraControl.lookAt = f->pos;
}

void TutorialRefill() { ResourcesFix(); }

bool TutorialSideLives(int side) {
  for (const UnitDataRecord& u : UnitData)
    if (u.state > 0 && u.side == side) return true;
  return false;
}

bool TutorialNoSideFor(TutorialRecord& t, int side, int frames) {
  // A frame with a live unit of the side returns false without touching the count.
  if (TutorialSideLives(side)) return false;
  return ++t.stepFrames >= frames;
}

void TutorialRespawn(TutorialRecord& t, const char* id, int frames, const char* file, bool act) {
  if (t.respawnStopped) return;
  // With an id it watches that unit; with null it watches for any live unit of side 2.
  auto watched = [id] { return id ? TutorialFindUnit(id) != nullptr : TutorialSideLives(2); };
  // Nothing happens while the watched unit lives. Otherwise frames are counted until n: with 60,
  // the file loads on the 60th counted frame.
  if (watched() || ++t.stepFrames < frames) return;
  if (act) {
    UnitLoadAct(file);
  } else {
    UnitLoad(file);
  }
  // Counting restarts so the next respawn again needs n frames.
  t.stepFrames = 0;
  // If the file did not bring the watched unit, the error is logged once and respawning stops
  // until TutorialNext clears respawnStopped.
  if (!watched()) {
    ErrorReportFormat("TutorialRespawn %s に %s がない", file, id ? id : "敵ユニット");
    t.respawnStopped = 1;
  }
}

void TutorialAggressiveCount(TutorialRecord& t) {
  // Fires only on the frame the count equals TUTORIAL_AGGRESSIVE_FRAMES (3600). Later calls keep
  // counting but cannot fire again unless battleFrames is reset, and then every live side-2 unit
  // gets aiType 0.
  if (++t.battleFrames != TUTORIAL_AGGRESSIVE_FRAMES) return;
  for (UnitDataRecord& u : UnitData)
    if (u.state > 0 && u.side == 2) u.aiType = 0;
}

void TutorialMoraleUp(int step) {
  // Morale is moved toward 100 by Approach with the given step, worked in floats, and stored back
  // as an int32.
  if (UnitDataRecord* u = TutorialFindUnit("fp00"))
    u->morale = static_cast<int32_t>(
        Approach(static_cast<float>(u->morale), 100.0f, static_cast<float>(step)));
}

void TutorialButtons(TutorialRecord& t, bool shown) {
  t.next.shown = t.again.shown = shown ? 1 : 0;
}

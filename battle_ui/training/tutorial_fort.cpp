// The second tutorial: forts and their area, repair in the own area,
// infantry, production at a dock, a free battle against the clock, and
// repairing a fort.

#include "battle/core/battle_hooks.h"
#include "battle/core/battle_panels.h"
#include "battle/core/battle_state.h"
#include "battle/forts/fort.h"
#include "battle/infantry/infantry.h"
#include "battle/mission/battle_clock.h"
#include "battle/terrain/block_map.h"
#include "battle/terrain/map_file.h"
#include "battle/units/unit.h"
#include "battle/units/unit_file.h"
#include "battle/units/unit_values.h"
#include "battle_ui/training/tutorial_frame.h"
#include "battle_ui/tutorial_battle.h"
#include "shell/battle_tables.h"

namespace {

constexpr int kTimeLimit = 36000;  // two hours of the battle clock
// Case 26 sets fort ft00's hp to this value and case 27 waits for kRepairGoal, so the lesson asks
// for 50 points of repair (550 - 500).
constexpr float kRepairStart = 500.0f;
constexpr float kRepairGoal = 550.0f;

// True when the unit's cell on the block map has area value 1. The position is divided by the cell
// size and truncated, so a unit 2.5 cells along x falls in cell 2. A position off the map counts
// as outside the area.
bool InOwnArea(const UnitDataRecord* u) {
  const int i = static_cast<int>(u->body.pos.x / MAP_CELL_X);
  const int k = static_cast<int>(u->body.pos.z / MAP_CELL_Z);
  if (i < 0 || i >= MAP_SIZE_X || k < 0 || k >= MAP_SIZE_Z) return false;
  return BlockMap.area[i][k] == 1;
}

// Counts the frames in which the condition holds: true at n.
bool CountWhile(TutorialRecord& t, bool holds, int frames) {
  // A frame in which the condition fails is not counted, but the count is not reset either, so the
  // n frames need not come in a row. The count is stepFrames, which TutorialNext zeroes.
  if (!holds) return false;
  return ++t.stepFrames >= frames;
}

// A fort counts as busy when it has at least one dock (lastDock not negative) and its first dock
// holds a unit type. Only dock 0 is checked, and a null fort gives false.
bool DockBusy(const FortRecord* f) { return f && f->lastDock >= 0 && f->dockUnitType[0] >= 0; }

// Every occupied dock's unit finished at once.
void DocksFinish(FortRecord* f) {
  if (!f) return;
  // Visits docks 0 to lastDock but never past FORT_DOCKS. Each dock with a valid type index gets
  // its progress set to that type's full build time from UnitStatus; negative or out-of-range
  // types are left alone.
  for (int d = 0; d <= f->lastDock && d < FORT_DOCKS; d++) {
    const int type = f->dockUnitType[d];
    if (type >= 0 && type < UNIT_STATUS_COUNT)
      f->dockProgress[d] = static_cast<float>(UnitStatus[type].buildTime);
  }
}

// Three endings are checked each frame in this order: ft01 held by side 1 for 180 counted frames,
// side 1 without live units for 180 counted frames, or the clock reaching the limit set in step
// 17. Both frame checks add to the same stepFrames, so frames counted by one also count toward the
// other.
void FreeBattle(TutorialRecord& t) {
  const FortRecord* target = TutorialFindFort("ft01");
  if (CountWhile(t, target && target->side == 1, 180)) {
    TutorialPlay(t, "scenario\\script\\t\\t0213.sce");
    TutorialNext(t);
  } else if (TutorialNoSideFor(t, 1, 180)) {
    TutorialPlay(t, "scenario\\script\\t\\t0215.sce");
    TutorialNext(t);
  } else if (BattleState.ticks >= BattleState.timeLimit) {
    TutorialPlay(t, "scenario\\script\\t\\t0216.sce");
    TutorialNext(t);
  }
}

// Called once a turn by the frame. Most cases act and advance at once, because TutorialPlay's
// scenario has finished when it returns. Cases that wait return without advancing and run again on
// the next turn.
void Step(TutorialRecord& t) {
  switch (t.step) {
    case 0:
      TutorialBgm();
      TutorialCameraToFort("ft00");
      TutorialPlay(t, "scenario\\script\\t\\t0200.sce");
      TutorialNext(t);
      break;
    case 1:
      // The units come with their entrance scene before the camera looks for fp00. fp00 starts at
      // half its maximum hp, so step 3 has something to repair.
      UnitLoadAct("battle\\map\\t0200.uni");
      TutorialCameraToUnit("fp00");
      if (UnitDataRecord* u = TutorialFindUnit("fp00")) u->hp = UnitGetHpMax(u) / 2;
      TutorialNext(t);
      break;
    case 2:
      TutorialPlay(t, "scenario\\script\\t\\t0201.sce");
      TutorialNext(t);
      break;
    case 3: {
      UnitDataRecord* u = TutorialFindUnit("fp00");
      // Waits for 500 counted frames with fp00 inside the own area, then sets hp to full in one
      // go. While fp00 is missing, u is null, the short-circuit keeps InOwnArea from reading it,
      // and the step keeps waiting.
      if (!CountWhile(t, u && InOwnArea(u), 500)) break;
      u->hp = UnitGetHpMax(u);
      TutorialNext(t);
      break;
    }
    case 4:
      TutorialPlay(t, "scenario\\script\\t\\t0202.sce");
      TutorialNext(t);
      break;
    case 5:
      TutorialPlay(t, "scenario\\script\\t\\t0203.sce");
      TutorialNext(t);
      break;
    case 6: {
      const UnitDataRecord* u = TutorialFindUnit("fp00");
      // Advances after 120 counted frames in which fp00 carries infantry.
      if (CountWhile(t, u && InfantryCount(u) > 0, 120)) TutorialNext(t);
      break;
    }
    case 7:
      TutorialPlay(t, "scenario\\script\\t\\t0204.sce");
      TutorialNext(t);
      break;
    case 8:
      TutorialClearUnits();
      TutorialNext(t);
      break;
    case 9:
      TutorialPlay(t, "scenario\\script\\t\\t0205.sce");
      TutorialNext(t);
      break;
    case 10:
      // Waits until ft00's first dock has held a unit for 60 counted frames.
      if (CountWhile(t, DockBusy(TutorialFindFort("ft00")), 60)) TutorialNext(t);
      break;
    case 11:
      TutorialPlay(t, "scenario\\script\\t\\t0206.sce");
      TutorialNext(t);
      break;
    case 12:
      // Every queued unit is finished at once so the lesson does not wait out build times; step 13
      // then pauses 60 frames before the next script.
      DocksFinish(TutorialFindFort("ft00"));
      TutorialNext(t);
      break;
    case 13:
      if (TutorialWait(t, 60)) TutorialNext(t);
      break;
    case 14:
      TutorialPlay(t, "scenario\\script\\t\\t0207.sce");
      TutorialNext(t);
      break;
    case 15:
      TutorialPlay(t, "scenario\\script\\t\\t0208.sce");
      TutorialNext(t);
      break;
    case 16:
      TutorialClearUnits();
      BattleHooks.blackOut();
      // Units are cleared first, the block map is swapped between blackout and blackin, the
      // minimap is rebuilt from the new map, and only then are the new field's units loaded.
      BlockLoad("battle\\map\\t0201.blo");
      BattleHooks.blackIn();
      BattleHooks.miniMapMake();
      UnitLoadAct("battle\\map\\t0201.uni");
      TutorialCameraToUnit("fp00");
      // Funds, soldiers and medals return to the tutorial's fixed values.
      TutorialRefill();
      // Hidden buttons cannot be pressed, so the next button cannot skip the free battle's steps.
      TutorialButtons(t, false);
      TutorialNext(t);
      break;
    case 17:
      TutorialPlay(t, "scenario\\script\\t\\t0209.sce");
      // Panels and clock appear for the free battle. Ticks restart at 0, so FreeBattle's time
      // limit counts from this script.
      UnitListPanel.shown = FortListPanel.shown = BattleClock.shown = 1;
      MiniMapState.buttonsShown = 1;
      TimeDispSet(12, 0);
      BattleState.ticks = 0;
      BattleState.timeLimit = kTimeLimit;
      BattleHooks.requestDisp(1);
      TutorialNext(t);
      break;
    case 18:
    case 20:
    case 22:
      // Steps 18, 20 and 22 each pause 600 frames between the scripts 0210, 0211 and 0212.
      if (TutorialWait(t, 600)) TutorialNext(t);
      break;
    case 19:
      TutorialPlay(t, "scenario\\script\\t\\t0210.sce");
      TutorialNext(t);
      break;
    case 21:
      TutorialPlay(t, "scenario\\script\\t\\t0211.sce");
      TutorialNext(t);
      break;
    case 23:
      TutorialPlay(t, "scenario\\script\\t\\t0212.sce");
      TutorialNext(t);
      break;
    case 24: FreeBattle(t); break;
    case 25:
      TutorialPlay(t, "scenario\\script\\t\\t0214.sce");
      TutorialNext(t);
      break;
    case 26:
      // The buttons come back for the repair lesson that waits in step 27.
      TutorialButtons(t, true);
      TutorialClearUnits();
      BattleHooks.blackOut();
      BlockLoad("battle\\map\\t0202.blo");
      BattleHooks.blackIn();
      BattleHooks.miniMapMake();
      UnitLoad("battle\\map\\t0202.uni");
      // ft00 starts below kRepairGoal, so step 27 waits for the player to repair it.
      if (FortRecord* f = TutorialFindFort("ft00")) f->hp = kRepairStart;
      TutorialCameraToFort("ft00");
      TutorialPlay(t, "scenario\\script\\t\\t0217.sce");
      TutorialNext(t);
      break;
    case 27: {
      // A fort that can never be repaired so far is left to the next
      // button, which is shown again in case anything hid it.
      const FortRecord* f = TutorialFindFort("ft00");
      if (!f || f->hpMax < kRepairGoal) {
        t.next.shown = 1;
        break;
      }
      // Checked every frame without counting; the step moves on on the first frame the hp reaches
      // kRepairGoal.
      if (f->hp < kRepairGoal) break;
      TutorialPlay(t, "scenario\\script\\t\\t0218.sce");
      TutorialNext(t);
      break;
    }
    case 28:
      TutorialPlay(t, "scenario\\script\\t\\t0219.sce");
      // A result other than 0 makes the frame's loop return at the end of this turn, and the
      // tutorial returns it.
      BattleState.result = 1;
      break;
    default: break;
  }
}

}  // namespace

// Starts on map t0200 with no units file, the minimap and its buttons, and only the next button.
// The units arrive in step 1.
int TutorialFort() {
  TutorialSettings s{};
  s.miniMap = s.miniMapButtons = 1;
  s.map = "battle\\map\\t0200.blo";
  s.nextShown = 1;
  s.replay = "scenario\\script\\t\\t0200.sce";
  return TutorialRun(s, Step);
}

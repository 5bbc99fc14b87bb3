// The fourth tutorial: taking direct control of a unit, its weapons and
// special weapon, and a battle fought that way.

#include "battle/core/battle_hooks.h"
#include "battle/core/battle_state.h"
#include "battle/units/unit_file.h"
#include "battle_ui/training/tutorial_frame.h"
#include "battle_ui/tutorial_battle.h"

namespace {

// The first units file, loaded by the settings at start and again by Reload.
constexpr const char* kFirst = "battle\\map\\t0400_00.uni";

// The same two files again, so the unit stands fresh.
void Reload() {
  // Under a blackout, every unit is cleared and both files are loaded, so the lesson restarts from
  // the same field.
  BattleHooks.blackOut();
  TutorialClearUnits();
  UnitLoad(kFirst);
  UnitLoad("battle\\map\\t0400_01.uni");
  BattleHooks.blackIn();
}

// Steps 2 and 5 call Reload before their script, so each lesson starts on a fresh field.
void Step(TutorialRecord& t) {
  switch (t.step) {
    case 0:
      TutorialBgm();
      TutorialPlay(t, "scenario\\script\\t\\t0400.sce");
      TutorialNext(t);
      break;
    case 2:
      Reload();
      TutorialPlay(t, "scenario\\script\\t\\t0401.sce");
      TutorialNext(t);
      break;
    case 4:
      TutorialPlay(t, "scenario\\script\\t\\t0402.sce");
      TutorialNext(t);
      break;
    case 5:
      Reload();
      TutorialPlay(t, "scenario\\script\\t\\t0403.sce");
      TutorialNext(t);
      break;
    // Each frame, fp00's morale comes 20 nearer to 100 while the step waits for the next button.
    case 6: TutorialMoraleUp(20); break;
    case 7:
      // Hidden buttons cannot be pressed, so the final battle cannot be skipped with next.
      TutorialButtons(t, false);
      BattleHooks.blackOut();
      TutorialClearUnits();
      UnitLoad("battle\\map\\t0400_02.uni");
      BattleHooks.blackIn();
      TutorialPlay(t, "scenario\\script\\t\\t0405.sce");
      TutorialNext(t);
      break;
    case 8:
      // Enemies start roaming after 3600 battle frames. Both side checks add to the same
      // stepFrames, and the side-2 check runs first, so with both sides gone the win script plays.
      TutorialAggressiveCount(t);
      if (TutorialNoSideFor(t, 2, 60)) {
        TutorialPlay(t, "scenario\\script\\t\\t0406.sce");
        TutorialNext(t);
      } else if (TutorialNoSideFor(t, 1, 60)) {
        TutorialPlay(t, "scenario\\script\\t\\t0407.sce");
        TutorialNext(t);
      }
      break;
    case 9:
      TutorialPlay(t, "scenario\\script\\t\\t0408.sce");
      BattleState.result = 1;
      break;
    default: break;  // 1 and 3 wait for the next button
  }
}

}  // namespace

int TutorialOperation() {
  TutorialSettings s{};
  s.miniMap = s.miniMapButtons = s.unitList = s.fortList = s.clock = 1;
  s.map = "battle\\map\\t0400.blo";
  s.units = kFirst;
  s.nextShown = s.againShown = 1;
  s.replay = "scenario\\script\\t\\t0400.sce";
  return TutorialRun(s, Step);
}

// The first tutorial: the battle view, selecting and moving a unit,
// attacking, the special weapon, and a small battle to finish with.

#include "battle/core/battle_hooks.h"
#include "battle/core/battle_panels.h"
#include "battle/core/battle_state.h"
#include "battle/terrain/map_file.h"
#include "battle/units/unit.h"
#include "battle/units/unit_file.h"
#include "battle_ui/training/tutorial_frame.h"
#include "battle_ui/tutorial_battle.h"

namespace {

// These are the unit files: one holds the lone player unit fp00 that is reloaded between lessons,
// the other the targets the lessons respawn.
constexpr const char* kOnePlayer = "battle\\map\\t0100_01.uni";
constexpr const char* kTargets = "battle\\map\\t0100_02.uni";
constexpr int kRespawnFrames = 120;

// A fresh unit for the next lesson, the camera on it.
void FreshUnit() {
  // The units are cleared before the load, and the camera then goes to the fp00 from the freshly
  // loaded file.
  TutorialClearUnits();
  UnitLoadAct(kOnePlayer);
  TutorialCameraToUnit("fp00");
}

// One step of the lesson's state machine on t.step. Each case that finishes calls TutorialNext;
// the others hold until their condition is met.
void Step(TutorialRecord& t) {
  switch (t.step) {
    case 0:
      TutorialBgm();
      TutorialPlay(t, "scenario\\script\\t\\t0100.sce");
      // The minimap is shown from the start of this lesson.
      MiniMapState.shown = 1;
      TutorialNext(t);
      break;
    case 1:
      // Step 1 holds until TutorialWait reports that 180 have passed.
      if (TutorialWait(t, 180)) TutorialNext(t);
      break;
    case 2:
      TutorialButtons(t, true);
      TutorialPlay(t, "scenario\\script\\t\\t0101.sce");
      TutorialNext(t);
      break;
    case 4:
      TutorialPlay(t, "scenario\\script\\t\\t0102.sce");
      TutorialNext(t);
      break;
    case 5:
      UnitLoadAct("battle\\map\\t0100_00.uni");
      TutorialCameraToUnit("fp00");
      TutorialNext(t);
      break;
    case 6:
      TutorialPlay(t, "scenario\\script\\t\\t0103.sce");
      TutorialNext(t);
      break;
    case 8:
      TutorialPlay(t, "scenario\\script\\t\\t0104.sce");
      TutorialNext(t);
      break;
    case 9:
      while (UnitDataRecord* u = TutorialFindUnit("fp00")) UnitDelete(u);
      UnitLoadAct(kOnePlayer);
      TutorialCameraToUnit("fp00");
      TutorialNext(t);
      break;
    case 10:
      TutorialPlay(t, "scenario\\script\\t\\t0105.sce");
      TutorialNext(t);
      break;
    // The step stays on TutorialRespawn, given e00, kRespawnFrames and kTargets; only that call
    // can move it on.
    case 11: TutorialRespawn(t, "e00", kRespawnFrames, kTargets, true); break;
    case 12:
    case 15:
      FreshUnit();
      TutorialNext(t);
      break;
    case 13:
      TutorialPlay(t, "scenario\\script\\t\\t0106.sce");
      TutorialNext(t);
      break;
    case 14:
      // TutorialMoraleUp(3) runs every time this step is called, before the respawn.
      TutorialMoraleUp(3);
      TutorialRespawn(t, "e00", kRespawnFrames, kTargets, true);
      break;
    case 16:
      TutorialPlay(t, "scenario\\script\\t\\t0107.sce");
      TutorialNext(t);
      break;
    case 18:
      TutorialPlay(t, "scenario\\script\\t\\t0108.sce");
      TutorialNext(t);
      break;
    case 19:
      // The final battle turns the buttons off, clears the old units and loads a new block map
      // under the black screen. The minimap is then remade, since its picture belongs to one map.
      TutorialButtons(t, false);
      TutorialClearUnits();
      BattleHooks.blackOut();
      BlockLoad("battle\\map\\t0101.blo");
      BattleHooks.blackIn();
      BattleHooks.miniMapMake();
      // The unit list panel is shown for the battle.
      UnitListPanel.shown = 1;
      UnitLoadAct("battle\\map\\t0101.uni");
      TutorialCameraToUnit("fp00");
      TutorialNext(t);
      break;
    case 20:
      TutorialPlay(t, "scenario\\script\\t\\t0109.sce");
      TutorialNext(t);
      break;
    case 21:
      // Both waits hold the step. The next script plays only after 600 here, and in step 22 only
      // after side 2 has been gone for 180.
      if (!TutorialWait(t, 600)) break;
      TutorialPlay(t, "scenario\\script\\t\\t0110.sce");
      TutorialNext(t);
      break;
    case 22:
      if (!TutorialNoSideFor(t, 2, 180)) break;
      TutorialPlay(t, "scenario\\script\\t\\t0111.sce");
      TutorialNext(t);
      break;
    case 23:
      TutorialPlay(t, "scenario\\script\\t\\t0112.sce");
      // After the last script the battle result is set to 1, and the step does not advance.
      BattleState.result = 1;
      break;
    default: break;  // 3, 7 and 17 wait for the next button
  }
}

}  // namespace

int TutorialBasic() {
  // No units file is given, so the lesson loads its units step by step, starting at step 5.
  TutorialSettings s{};
  s.map = "battle\\map\\t0100.blo";
  s.replay = "scenario\\script\\t\\t0100.sce";
  return TutorialRun(s, Step);
}

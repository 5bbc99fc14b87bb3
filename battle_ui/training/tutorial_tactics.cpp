// The fifth tutorial: matchups and terrain in three small battles, each
// fought to its end, and a last task: gaining soldiers. It has neither a
// next nor an again button.

#include "battle/core/battle_hooks.h"
#include "battle/core/battle_state.h"
#include "battle/terrain/map_file.h"
#include "battle/units/unit_file.h"
#include "battle_ui/training/tutorial_frame.h"
#include "battle_ui/tutorial_battle.h"
#include "shell/game_state.h"

namespace {

// Step 8 waits until GameState.soldiers reaches this number; Start sets it to TUTORIAL_SOLDIERS,
// 50.
constexpr int kSoldierGoal = 58;

// Under a blackout, units are cleared, the map is swapped, the minimap is rebuilt from the new
// map, and only then are the new units loaded. After that the field's script plays and the step
// advances.
void NextBattle(TutorialRecord& t, const char* map, const char* units, const char* script) {
  BattleHooks.blackOut();
  TutorialClearUnits();
  BlockLoad(map);
  BattleHooks.miniMapMake();
  UnitLoad(units);
  BattleHooks.blackIn();
  TutorialPlay(t, script);
  TutorialNext(t);
}

// Won or lost, the battle's script plays (and a second one when given).
void Fight(TutorialRecord& t, bool aggressive, const char* won, const char* won2, const char* lost,
           const char* lost2) {
  if (aggressive) TutorialAggressiveCount(t);
  const char* first = nullptr;
  const char* second = nullptr;
  // The win check runs first, so if both sides are gone the won scripts play. Both checks add to
  // the same stepFrames and need 60 frames without the side.
  if (TutorialNoSideFor(t, 2, 60)) {
    first = won;
    second = won2;
  } else if (TutorialNoSideFor(t, 1, 60)) {
    first = lost;
    second = lost2;
  } else {
    return;
  }
  TutorialPlay(t, first);
  // A null second script is skipped, so a one-script outcome plays just the first.
  if (second) TutorialPlay(t, second);
  // battleFrames restarts so that the next aggressive battle again waits the full 3600 frames
  // before its enemies roam.
  if (aggressive) t.battleFrames = 0;
  TutorialNext(t);
}

void Step(TutorialRecord& t) {
  switch (t.step) {
    case 0:
      // The buttons are hidden from the start and this step machine never shows them again, so
      // each step moves on only through its own checks.
      TutorialButtons(t, false);
      TutorialBgm();
      TutorialPlay(t, "scenario\\script\\t\\t0500.sce");
      // The units arrive with their entrance scene between the two opening scripts.
      UnitLoadAct("battle\\map\\t0500.uni");
      TutorialPlay(t, "scenario\\script\\t\\t0501.sce");
      TutorialNext(t);
      break;
    case 1:
      // The first battle is not aggressive; both outcomes end with script 0504.
      Fight(t, false, "scenario\\script\\t\\t0502.sce", "scenario\\script\\t\\t0504.sce",
            "scenario\\script\\t\\t0503.sce", "scenario\\script\\t\\t0504.sce");
      break;
    case 2:
      NextBattle(t, "battle\\map\\t0501.blo", "battle\\map\\t0501.uni",
                 "scenario\\script\\t\\t0505.sce");
      break;
    case 3:
      Fight(t, true, "scenario\\script\\t\\t0506.sce", nullptr, "scenario\\script\\t\\t0507.sce",
            nullptr);
      break;
    case 4:
      TutorialPlay(t, "scenario\\script\\t\\t0508.sce");
      TutorialNext(t);
      break;
    case 5:
      NextBattle(t, "battle\\map\\t0502.blo", "battle\\map\\t0502.uni",
                 "scenario\\script\\t\\t0509.sce");
      break;
    case 6:
      Fight(t, true, "scenario\\script\\t\\t0510.sce", "scenario\\script\\t\\t0512.sce",
            "scenario\\script\\t\\t0511.sce", nullptr);
      break;
    case 7:
      NextBattle(t, "battle\\map\\t0503.blo", "battle\\map\\t0503.uni",
                 "scenario\\script\\t\\t0513.sce");
      break;
    case 8:
      TutorialMoraleUp(20);
      // Morale rises every frame. The short-circuit counts frames only once soldiers reach 58, and
      // 60 such frames pass before the closing script.
      if (GameState.soldiers < kSoldierGoal || ++t.stepFrames < 60) break;
      TutorialPlay(t, "scenario\\script\\t\\t0514.sce");
      TutorialNext(t);
      break;
    case 9:
      TutorialPlay(t, "scenario\\script\\t\\t0515.sce");
      BattleState.result = 1;
      break;
    default: break;
  }
}

}  // namespace

int TutorialTactics() {
  TutorialSettings s{};
  // No units file is given; the first units arrive in step 0.
  s.miniMap = s.miniMapButtons = s.unitList = s.fortList = s.clock = 1;
  s.map = "battle\\map\\t0500.blo";
  s.replay = "scenario\\script\\t\\t0500.sce";
  return TutorialRun(s, Step);
}

// The sixth tutorial: a free practice while the scripts explain the keys;
// the again button plays the keyboard summary.

#include "battle/core/battle_state.h"
#include "battle_ui/training/tutorial_frame.h"
#include "battle_ui/tutorial_battle.h"

#include <cstdio>

namespace {

void Step(TutorialRecord& t) {
  switch (t.step) {
    case 0:
      TutorialBgm();
      TutorialPlay(t, "scenario\\script\\t\\t0600.sce");
      std::snprintf(t.replay, sizeof t.replay, "%s", "scenario\\script\\t\\t0601.sce");
      TutorialNext(t);
      break;
    case 1: TutorialRespawn(t, nullptr, 60, "battle\\map\\t0600_00.uni", false); break;
    case 2:
      TutorialPlay(t, "scenario\\script\\t\\t0602.sce");
      BattleState.result = 1;
      break;
    default: break;
  }
}

}  // namespace

int TutorialKeyboard() {
  TutorialSettings s{};
  s.miniMap = s.miniMapButtons = s.unitList = s.fortList = s.clock = 1;
  s.map = "battle\\map\\t0600.blo";
  s.units = "battle\\map\\t0600.uni";
  s.nextShown = s.againShown = 1;
  s.replay = "scenario\\script\\t\\t0600.sce";
  return TutorialRun(s, Step);
}

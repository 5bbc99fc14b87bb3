// The third tutorial: building the three kinds of object, repairing one,
// and a battle with them.

#include "battle/core/battle_hooks.h"
#include "battle/core/battle_panels.h"
#include "battle/core/battle_state.h"
#include "battle/forts/battle_object.h"
#include "battle/mission/battle_clock.h"
#include "battle/terrain/map_file.h"
#include "battle/units/unit_file.h"
#include "battle_ui/training/tutorial_frame.h"
#include "battle_ui/tutorial_battle.h"

namespace {

constexpr int kWall = 62;  // the object types the lessons build
constexpr int kGun = 63;
constexpr int kRepairYard = 64;
// Walls are damaged to 50 for the repair lesson, which waits for one to be back at 100.
constexpr float kDamaged = 50.0f;
constexpr float kRepaired = 100.0f;

// An object counts as built only while its state is above 0 and active is 1.
bool Built(const ObjectRecord& o) { return o.state > 0 && o.active == 1; }

// A built object of the type, with at least this durability.
bool BuiltOf(int type, float hp = -1.0f) {
  // The default hp of -1 lets any built object of the type count; the repair lesson passes
  // kRepaired instead.
  for (const ObjectRecord& o : ObjectTable)
    if (Built(o) && o.type == type && o.hp >= hp) return true;
  return false;
}

// While such an object stands, count; at one second its script plays.
void BuildLesson(TutorialRecord& t, bool standing, const char* script) {
  // stepFrames counts only the frames on which an object stands and is not reset here, so standing
  // time adds up if the object falls and is built again.
  if (!standing || ++t.stepFrames < 60) return;
  TutorialPlay(t, script);
  TutorialNext(t);
}

void Step(TutorialRecord& t) {
  switch (t.step) {
    case 0:
      TutorialBgm();
      TutorialPlay(t, "scenario\\script\\t\\t0300.sce");
      // The buttons are on for the build lessons and are turned off again in step 8, before the
      // final battle.
      TutorialButtons(t, true);
      TutorialNext(t);
      break;
    case 1: BuildLesson(t, BuiltOf(kWall), "scenario\\script\\t\\t0301.sce"); break;
    case 2:
      TutorialPlay(t, "scenario\\script\\t\\t0302.sce");
      // Each following build lesson starts after a TutorialRefill.
      TutorialRefill();
      TutorialNext(t);
      break;
    case 3: BuildLesson(t, BuiltOf(kGun), "scenario\\script\\t\\t0303.sce"); break;
    case 4:
      TutorialPlay(t, "scenario\\script\\t\\t0304.sce");
      TutorialRefill();
      TutorialNext(t);
      break;
    case 5: BuildLesson(t, BuiltOf(kRepairYard), "scenario\\script\\t\\t0305.sce"); break;
    case 6:
      TutorialClearUnits();
      BattleHooks.blackOut();
      BlockLoad("battle\\map\\t0301.blo");
      BattleHooks.miniMapMake();
      UnitLoad("battle\\map\\t0301.uni");
      // The new map's walls are set to 50 after the units file loads and before the fade in, so
      // the lesson opens on damaged walls.
      for (ObjectRecord& o : ObjectTable)
        if (Built(o) && o.type == kWall) o.hp = kDamaged;
      BattleHooks.blackIn();
      TutorialPlay(t, "scenario\\script\\t\\t0306.sce");
      TutorialNext(t);
      break;
    case 7: BuildLesson(t, BuiltOf(kWall, kRepaired), "scenario\\script\\t\\t0307.sce"); break;
    case 8:
      TutorialButtons(t, false);
      TutorialClearUnits();
      BattleHooks.blackOut();
      BlockLoad("battle\\map\\t0302.blo");
      // The minimap is remade after each BlockLoad, because its picture belongs to one map.
      BattleHooks.miniMapMake();
      UnitLoad("battle\\map\\t0302.uni");
      TutorialRefill();
      BattleHooks.blackIn();
      TutorialPlay(t, "scenario\\script\\t\\t0308.sce");
      // The final battle shows the unit list, the fort list and the battle clock.
      UnitListPanel.shown = FortListPanel.shown = BattleClock.shown = 1;
      TutorialNext(t);
      break;
    case 9:
      // Both outcomes lead to step 10. Side 2 gone for 60 plays one script and side 1 gone for 60
      // plays the other; side 2 is checked first.
      TutorialAggressiveCount(t);
      if (TutorialNoSideFor(t, 2, 60)) {
        TutorialPlay(t, "scenario\\script\\t\\t0309.sce");
        TutorialNext(t);
      } else if (TutorialNoSideFor(t, 1, 60)) {
        TutorialPlay(t, "scenario\\script\\t\\t0310.sce");
        TutorialNext(t);
      }
      break;
    case 10:
      TutorialPlay(t, "scenario\\script\\t\\t0311.sce");
      // After the closing script the result is set to 1, and the step stays.
      BattleState.result = 1;
      break;
    default: break;
  }
}

}  // namespace

int TutorialBuild() {
  TutorialSettings s{};
  // This lesson starts with the minimap, its buttons and the clock on, and with units loaded from
  // its own file.
  s.miniMap = s.miniMapButtons = s.clock = 1;
  s.map = "battle\\map\\t0300.blo";
  s.units = "battle\\map\\t0300.uni";
  s.replay = "scenario\\script\\t\\t0300.sce";
  return TutorialRun(s, Step);
}

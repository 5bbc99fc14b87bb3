// The test run of a script: over a battle view set up for it, with a map
// and a unit file when the author names them, so that battle-view pages
// show their camera and unit actions.

#include "battle/driver/battle_main.h"
#include "battle/terrain/map_file.h"
#include "battle/units/unit_file.h"
#include "story/scenario_player.h"
#include "tools/kit/input_entry.h"
#include "tools/scenario_editor.h"
#include "tools/scenario_editor/scenario_edit_state.h"
#include "tools/scenario_editor/sub_editor_frame.h"

namespace {

// A name entered after the prompt between folder and extension; a name
// that cannot be used is shown to the author, who is asked again.
bool Entry(char* path, const char* folder, const char* suffix) {
  for (;;) {
    if (InputStr(100, 100, 300, 20, SCENARIO_EDIT_PATH_SIZE, path, folder, suffix) != 1)
      return false;
    if (SubEditorPathIsSafe(path, folder, suffix)) return true;
  }
}

}  // namespace

int ScenarioTest() {
  BattleSetUp();
  char script[SCENARIO_EDIT_PATH_SIZE] = {};
  if (!Entry(script, "scenario\\script\\", ".sce")) {
    BattleTearDown();
    return 0;
  }
  char map[SCENARIO_EDIT_PATH_SIZE] = {};
  if (Entry(map, "battle\\map\\", ".blo")) BlockLoad(map);
  char units[SCENARIO_EDIT_PATH_SIZE] = {};
  if (Entry(units, "battle\\map\\", ".uni")) UnitLoad(units);
  Scenario(script);
  BattleTearDown();
  return 0;
}

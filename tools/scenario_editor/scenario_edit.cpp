#include "tools/scenario_editor.h"
#include "tools/scenario_editor/scenario_edit_state.h"

ScenarioEditState ScenarioEditor;

int ScenarioEdit() { return 0; }

#include "tools/scenario_editor.h"

int ScenarioTest() { return 0; }

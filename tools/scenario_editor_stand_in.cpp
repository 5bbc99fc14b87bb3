// Until the scenario editor is built: it and its test run end as soon as they start.

#include "tools/scenario_editor.h"

int ScenarioEdit() { return 0; }
int ScenarioTest() { return 0; }

// The scenario editor and its test run.
#pragma once

// Run until they are left. The title does not use the results.
int ScenarioEdit();
// Asks for a script, a map file and a unit file, then plays the script.
int ScenarioTest();

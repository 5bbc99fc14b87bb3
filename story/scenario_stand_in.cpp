// Until the scenario player is built: a script ends as soon as it starts.

#include "story/scenario_player.h"

int Scenario(const char*) { return 0; }

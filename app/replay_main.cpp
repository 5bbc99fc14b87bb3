// game-replay [--screen NAME | --tool NAME] [--frames N] DATA_DIR SCRIPT_FILE: the game, a tool, or
// a test screen, run under the scripted driver (app/replay.h).

#include "app/replay.h"
#include "app/replay_screens.h"

int main(int argc, char** argv) { return ReplayMain(argc, argv, ReplayScreens()); }

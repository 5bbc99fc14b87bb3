// game-replay: a screen (the game by default) run under the scripted driver.
#pragma once

#include <span>

#include "app/replay_screens.h"

// game-replay [--screen NAME | --tool NAME] [--frames N] DATA_DIR SCRIPT_FILE,
// argv[0] included. Runs the screen, or the tool after the game's start-up,
// in DATA_DIR under the script (capture paths taken relative to the folder
// it was started in), then returns to that folder. Exit codes: 0 the screen ended in order and
// every capture was written; 1 the screen failed; 2 bad usage, an unreadable or bad script, or a
// folder that cannot be entered; 3 a capture failed (each one is named on standard error).
int ReplayMain(int argc, char** argv, std::span<const ReplayScreen> screens);

/*
 * Runs the whole program and returns whatever PlatformSmokeScreen returns.
 */
#include "shell/app/game_main.h"

#include "platform/smoke_screen.h"

int GameMain() { return PlatformSmokeScreen(); }

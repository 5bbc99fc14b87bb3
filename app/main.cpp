// The game's entry. It reads no command line and no environment.

#include "app/game_main.h"

int main() { return GameMain() == 0 ? 0 : 1; }

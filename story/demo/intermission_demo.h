// The intermission on its own, for game-replay: the game's start-up, then
// the menu as it stands after the first mission was won, until the player
// sorties, loads, goes back to the title or closes the window.
#pragma once

int IntermissionDemoScreen();

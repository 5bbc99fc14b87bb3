// The intermission menu between missions: conversations, promotion,
// development, training, replenishment, the reference room, save, load and
// sortie.
#pragma once

// Intermission results.
enum : int {
  INTERMISSION_SORTIE = 0,  // on to the battle
  INTERMISSION_LOADED = 1,  // a save slot was loaded; GameState holds that game
  INTERMISSION_TITLE = 2,   // back to the title
};

// Runs the menu of the current mission: INTERMISSION_*, or the non-zero
// value of MessageStep when the window was closed.
int Intermission();

// The battle driver: one battle of the current mission from set-up to
// tear-down, as the game-progress loop runs it for every battle step.
#pragma once

// Battle results.
enum : int {
  BATTLE_CLOSED = 0,   // the window was closed
  BATTLE_VICTORY = 1,  // the after-victory events ran and the reward was paid
  BATTLE_DEFEAT = 2,   // the player would not try again
  BATTLE_TITLE = 3,    // back to the title from the overall-command menu
  BATTLE_RETRY = 4,    // play the same battle again
};

// Every table, handle list and panel state of the battle world back to its
// start value. Once at program start (after the data tables) and when the
// map editor starts.
void BattleInitOnce();
// Plays the battle of GameState's current mission: BATTLE_*. Before it
// returns the BGM is stopped, the battle torn down and the morale of all
// sixteen roster members set to 0.
int BattleMain();
// Before every battle view (battles, tutorials, the editors' views).
void BattleSetUp();
// After it: every image, model, sound and record of the battle released.
void BattleTearDown();
// Two steps of the battle loop's turn, also for the tutorials' own loops:
// the clicks on what the mouse points at become requests, and the requests
// open their screens in the fixed order.
void BattleClickDispatch();
void BattleServeRequests();

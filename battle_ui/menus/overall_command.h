// The battle's pause menu and the window of its victory and defeat
// conditions, both over a still picture of the frozen battle.
#pragma once

enum : int {
  OVERALL_RETURN = 0,
  OVERALL_CHECK = 1,
  OVERALL_CONFIG = 2,
  OVERALL_RETRY = 3,
  OVERALL_TITLE = 4,
};

// Always 1. Its effect is the battle result: unchanged, 3 (back to the
// title) or 4 (retry), which the battle loop acts on.
int BattleOverallCommand();
// What a decide on the menu's button does (OVERALL_*; any other number
// counts as "back to the battle"): 1 when the menu closes. The retry and
// title questions are asked through confirm (yes 1).
int OverallCommandAct(int number, int (*confirm)(const char* text, int initialAnswer));

// Always 1. With capture 1 the still picture is taken first; with 0 the
// window opens over the background buffer the caller filled.
int RequestDisp(int capture);
// Lays out the condition rows that are on into the two frames' columns:
// victory rows (kind 0) from victoryY, every other kind from defeatY,
// each below the one before, with no gap for the rows that are off.
void RequestPlace(int x, int victoryY, int defeatY);

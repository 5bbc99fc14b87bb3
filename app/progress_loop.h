// The game-progress loop: the story walked one row of ProgressTable at a
// time from GameState's current step, each step handed to the module that
// plays it.
#pragma once

#include "shell/progress_table.h"

// What a step leaves the loop to do.
enum : int {
  STEP_NEXT = 0,   // the current step + 1
  STEP_STAY = 1,   // the current step as the step left it (it may have set it)
  STEP_TITLE = 2,  // leave the loop for the title
};

// Runs one step: a STEP_* outcome. The step's number is GameState.step.
int ProgressStepRun(const ProgressStep& step);
// Runs steps until one leads to the title, the current step leaves
// 0..255, or the window is closed.
void GameProgressLoop();

// The training menu of the title: the tutorial battles and scripts.
#pragma once

// Runs until the player leaves it or the window closes, then stops the
// BGM. 1 (the title does not use it).
int TutorialMenu();

// The scenario player: a script of pages with faces, voices, choices and
// camera moves, played page by page.
#pragma once

// Plays the script at path (a .sce file) to its end; a script that cannot
// be opened is reported and nothing plays. 0 in every case.
int Scenario(const char* path);
// The player's reader, handle lists, page records, play state and timers
// back to their start values.
void ScenarioReset();
// Empties the backlog of the last hundred pages.
void BacklogClear();

// The scenario player: a script of pages with faces, voices, choices and
// camera moves, played page by page.
#pragma once

#include "story/backlog.h"      // BacklogClear, at start-up
#include "story/page_reader.h"  // ScenarioReset, at start-up

// Plays the script at path (a .sce file) to its end; a script that cannot
// be opened is reported and nothing plays. 0 in every case.
int Scenario(const char* path);

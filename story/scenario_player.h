// The scenario player: a script of pages with faces, voices, choices and
// camera moves, played page by page, with automatic advance, a skip mode,
// a hidden window, the in-scene menu, the backlog and morale changes.
#pragma once

#include "story/backlog.h"      // BacklogClear, at start-up
#include "story/page_reader.h"  // ScenarioReset, at start-up

// Plays the script at path (a .sce file) to its end or until the window
// closes; a script that cannot be opened is reported and nothing plays. 0
// in every case.
int Scenario(const char* path);
// The in-scene menu over the page: back to the scene, hide the window,
// auto mode, skip mode, the backlog, the settings. 0.
int ScenarioMenu();
// The last hundred pages in a scrolling frame; decide on one with a voice
// plays it again (one voice at a time, released at the next replay or when
// the scene ends). 1.
int BacklogView();
// The voice the backlog is playing again, -1 none.
int BacklogReplayVoice();
// The morale change of the page, counted one step a frame in a small
// window. 1; nothing is shown for a roster member or unit type out of range.
int MoraleChange();
// Loads every window piece, face-effect image and the base sound not held
// yet; each one missing is reported and stays -1.
void ScenarioBaseLoad();
void ScenarioBaseFree();

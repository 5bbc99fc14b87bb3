// The mission cards shown around a battle.
#pragma once

// The mission title card: the picture at path in the background buffer
// with the current mission's episode number and title image over it, until
// its time runs out or decide, cancel or action 15 is pressed.
void SpDispTitle(const char* path);

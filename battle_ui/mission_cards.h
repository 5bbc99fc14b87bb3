// The full-screen cards that interrupt play for a few seconds, and the
// battle's fades. None of them runs the world: the battle cards and the
// fades show a still picture of the battle (battle mode 15), the title card
// the picture of its progress step.
#pragma once

// The mission title card: the picture at path in the background buffer
// (it stays there for the next screen) with the current mission's episode
// number and title image over it; it ends on a black screen.
void SpDispTitle(const char* path);
// The same card over a still picture of the battle.
void SpDispTitleBattle();
// Operation start with the battle clock, completed with the mission's
// reward counting up, failed, and a fort taken for the first time.
void SpDispStart();
void SpDispCompleted();
void SpDispFailed();
void SpDispControl();
// The battle view faded in from black, or out to black.
void BattleBlackIn();
void BattleBlackOut();

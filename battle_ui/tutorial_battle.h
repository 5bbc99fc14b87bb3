// The scripted tutorial battles (mission 100's events): each builds a
// battle of its own, teaches by its scripts step by step and returns the
// battle's result: 1 once its last script has played, 0 when the window
// was closed. Nothing in a tutorial gives 2, 3 or 4.
#pragma once

// The first, also offered by the progress table's tutorial step: the
// battle view and the basic commands.
int TutorialBasic();
// Forts, their area, infantry, production and repair.
int TutorialFort();
// Building objects and repairing them.
int TutorialBuild();
// Direct control of a unit.
int TutorialOperation();
// Matchups, terrain and a last task, in small battles.
int TutorialTactics();
// A free practice with the keyboard.
int TutorialKeyboard();

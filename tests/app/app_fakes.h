// Fakes for every entry of GameHooks: each records its call in one trace
// and answers from its own queue of scripted results, so that a test of the
// start-up, the title or the progress loop sees what was asked in order
// and decides every answer.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

struct FakeAnswers {
  std::deque<int> battle;        // BattleMain; 1 victory when empty
  std::deque<int> intermission;  // Intermission; 0 sortie when empty
  std::deque<int> confirm;       // ConfirmDialog; 0 no when empty
  std::deque<int> tutorial;      // TutorialBasic; 1 finished when empty
  std::deque<int> load;          // LoadScreen; 0 nothing loaded when empty
  // A load screen or an intermission that answers 1 leaves this step in GameState.
  int loadedStep = 0;
  // Run at the start of every progress step (after its trace line), when set.
  std::function<void(int step, int type)> onStep;
};

extern FakeAnswers Fake;
// Oldest call first: "battle", "intermission", "scenario PATH", "tutorial",
// "card PATH", "save at STEP", "confirm TEXT INITIAL", "end", "load funds=N",
// "training", "config", "sample save", "map edit", "text convert",
// "scenario edit", "scenario test", "book convert", "voice add",
// "battle init", "scenario reset", "backlog clear", "step N type T".
extern std::vector<std::string> FakeTrace;

// Empty answers and trace, and every hook pointing at its fake.
void FakeHooksInstall();
// Only the hooks that wait for the player or stand for unbuilt modules
// (battle, intermission, scenario, tutorial, confirm, save, load, training,
// settings) become fakes; the title's own screens and the mission card stay
// real. stepBegin records the steps.
void FakeHooksInstallInteractive();

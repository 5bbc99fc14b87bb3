// The program's calls into the other modules and into the screens that wait
// for the player, gathered in one record. The start-up, the title and the
// progress loop call through it, so that a test can run them with fakes
// that record what was asked and answer as its script says. It holds the
// real functions unless a test changed it.
#pragma once

struct GameHookTable {
  // Start-up.
  void (*battleInitOnce)();
  void (*scenarioReset)();
  void (*backlogClear)();

  // The title and its dispatch.
  int (*loadScreen)();
  int (*tutorialMenu)();
  void (*configScreen)();
  void (*sampleSave)();
  int (*mapEdit)();
  int (*textConvert)();
  int (*scenarioEdit)();
  int (*scenarioTest)();
  int (*bookConvert)();
  int (*voiceAdd)();
  void (*endScreen)();

  // The steps of the progress loop.
  int (*battleMain)();
  int (*intermission)();
  int (*scenario)(const char* path);
  int (*tutorialBasic)();
  void (*spDispTitle)(const char* path);
  int (*saveScreen)();
  int (*confirmDialog)(const char* text, int initialAnswer);

  // Told of every step the progress loop is about to run; none in the game.
  void (*stepBegin)(int step, int type);
};

extern GameHookTable GameHooks;

// Every entry back to the real function (stepBegin none).
void GameHooksReset();

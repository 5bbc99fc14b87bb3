/*
 * Replaces GameHooks entries with fakes that each add one line to FakeTrace and take their answer
 * from the front of the matching FakeAnswers queue, falling back to a fixed default once it is
 * empty. FakeHooksInstallInteractive clears answers and trace, resets the hooks, then sets the
 * interactive fakes. FakeHooksInstall also fakes the start-up, tool, card and end hooks.
 */
#include "tests/app/app_fakes.h"

#include "app/game_hooks.h"
#include "shell/game_state.h"

FakeAnswers Fake;
std::vector<std::string> FakeTrace;

namespace {

// An empty queue answers `otherwise`, so a test scripts only the answers it cares about.
int Next(std::deque<int>& queue, int otherwise) {
  if (queue.empty()) return otherwise;
  int v = queue.front();
  queue.pop_front();
  return v;
}

void Note(const std::string& line) { FakeTrace.push_back(line); }

int FakeBattle() {
  Note("battle");
  return Next(Fake.battle, 1);
}

int FakeIntermission() {
  Note("intermission");
  int r = Next(Fake.intermission, 0);
  // Answering 1 moves GameState.step to Fake.loadedStep, as a loaded save would.
  if (r == 1) GameState.step = Fake.loadedStep;
  return r;
}

int FakeScenario(const char* path) {
  Note(std::string("scenario ") + path);
  return 0;
}

int FakeTutorial() {
  Note("tutorial");
  return Next(Fake.tutorial, 1);
}

void FakeCard(const char* path) { Note(std::string("card ") + path); }

int FakeSave() {
  Note("save at " + std::to_string(GameState.step));
  return 0;
}

int FakeConfirm(const char* text, int initial) {
  Note(std::string("confirm ") + text + " " + std::to_string(initial));
  return Next(Fake.confirm, 0);
}

int FakeLoad() {
  // The funds are traced as the screen opens, so a trace shows whether an earlier walk's funds
  // were cleared.
  Note("load funds=" + std::to_string(GameState.funds));
  int r = Next(Fake.load, 0);
  if (r == 1) GameState.step = Fake.loadedStep;
  return r;
}

void FakeStep(int step, int type) {
  Note("step " + std::to_string(step) + " type " + std::to_string(type));
  // onStep runs after the trace line, so whatever it traces follows "step N type T".
  if (Fake.onStep) Fake.onStep(step, type);
}

void FakeInteractive() {
  GameHooks.battleMain = FakeBattle;
  GameHooks.intermission = FakeIntermission;
  GameHooks.scenario = FakeScenario;
  GameHooks.tutorialBasic = FakeTutorial;
  GameHooks.saveScreen = FakeSave;
  GameHooks.confirmDialog = FakeConfirm;
  GameHooks.loadScreen = FakeLoad;
  GameHooks.tutorialMenu = [] {
    Note("training");
    return 1;
  };
  GameHooks.configScreen = [] { Note("config"); };
  GameHooks.stepBegin = FakeStep;
}

}  // namespace

void FakeHooksInstallInteractive() {
  Fake = FakeAnswers{};
  FakeTrace.clear();
  // The reset comes before the fakes, so hooks this file leaves alone keep their reset values.
  GameHooksReset();
  FakeInteractive();
}

void FakeHooksInstall() {
  FakeHooksInstallInteractive();
  GameHooks.battleInitOnce = [] { Note("battle init"); };
  GameHooks.scenarioReset = [] { Note("scenario reset"); };
  GameHooks.backlogClear = [] { Note("backlog clear"); };
  GameHooks.sampleSave = [] { Note("sample save"); };
  GameHooks.mapEdit = [] {
    Note("map edit");
    return 0;
  };
  GameHooks.textConvert = [] {
    Note("text convert");
    return 0;
  };
  GameHooks.scenarioEdit = [] {
    Note("scenario edit");
    return 0;
  };
  GameHooks.scenarioTest = [] {
    Note("scenario test");
    return 0;
  };
  GameHooks.bookConvert = [] {
    Note("book convert");
    return 0;
  };
  GameHooks.voiceAdd = [] {
    Note("voice add");
    return 0;
  };
  GameHooks.endScreen = [] { Note("end"); };
  GameHooks.spDispTitle = FakeCard;
}

// The frame every tutorial battle shares: its set-up, its loop with the
// next and again buttons and the tutorial click rules, its end, and the
// step actions its step machine is made of. A tutorial gives its start
// settings and one step function; the step function is called once a turn
// with the record and acts for the current step.
#pragma once

#include <cstdint>

struct UnitDataRecord;
struct FortRecord;

constexpr int TUTORIAL_PATH_SIZE = 128;
constexpr int TUTORIAL_BUTTON_W = 128;
constexpr int TUTORIAL_BUTTON_H = 32;
constexpr int TUTORIAL_NEXT_X = 260;
constexpr int TUTORIAL_AGAIN_X = 400;
constexpr int TUTORIAL_BUTTON_Y = 500;
// Funds, soldiers and medals of every tutorial.
constexpr int TUTORIAL_FUNDS = 3000;
constexpr int TUTORIAL_SOLDIERS = 50;
constexpr int TUTORIAL_MEDALS = 0;
// The frames after which the enemies of a battle step start roaming.
constexpr int TUTORIAL_AGGRESSIVE_FRAMES = 3600;

struct TutorialButton {
  int32_t image;  // -1 not loaded
  uint8_t shown;
  uint8_t hovered;  // the mouse was over it when it was last drawn
  int32_t x, y;
};

struct TutorialRecord {
  int32_t step;
  int32_t stepFrames;    // 0 whenever the step changes
  int32_t battleFrames;  // counted by the battle steps that turn the enemies aggressive
  TutorialButton next, again;
  char replay[TUTORIAL_PATH_SIZE];  // what the again button plays: the last script set
  // A respawn whose file did not bring the unit it waits for stops until
  // the step changes, so a wrong file never fills the unit table.
  uint8_t respawnStopped;
};

// The running tutorial (readable by tests; reset by every start).
extern TutorialRecord Tutorial;

struct TutorialSettings {
  uint8_t miniMap, miniMapButtons, unitList, fortList, clock;
  const char* map;    // battle\map\*.blo
  const char* units;  // loaded with UnitLoad before the minimap is made; null none
  uint8_t nextShown, againShown;
  const char* replay;  // the first replay script
};

// Set-up, the loop until a result is set or the window closes, the end:
// the battle's result.
int TutorialRun(const TutorialSettings& settings, void (*step)(TutorialRecord& t));

// --- step actions ---------------------------------------------------------------

void TutorialNext(TutorialRecord& t);
// The replay script := path, then the scenario is played modally.
void TutorialPlay(TutorialRecord& t, const char* path);
void TutorialBgm();
// Counts the step's frames: true at the n-th.
bool TutorialWait(TutorialRecord& t, int frames);
void TutorialClearUnits();
// The first live unit with exactly this id, in row order; null none.
UnitDataRecord* TutorialFindUnit(const char* id);
// The first fort in use with exactly this id; null none.
FortRecord* TutorialFindFort(const char* id);
// The camera control's look-at point to the unit or fort (nothing for none).
void TutorialCameraToUnit(const char* id);
void TutorialCameraToFort(const char* id);
void TutorialRefill();
// 1 while any unit of the side has a state above 0.
bool TutorialSideLives(int side);
// While no unit of the side lives, count the step's frames (frames with
// one are not counted, the count is not reset): true at n.
bool TutorialNoSideFor(TutorialRecord& t, int side, int frames);
// While no live unit has the id (id null: no unit of side 2), count; at n
// load the file (with the entrance scene when act) and count from 0 again.
void TutorialRespawn(TutorialRecord& t, const char* id, int frames, const char* file, bool act);
// The battle frames count up; at exactly one minute every live enemy roams.
void TutorialAggressiveCount(TutorialRecord& t);
// fp00's morale a step nearer to 100.
void TutorialMoraleUp(int step);
void TutorialButtons(TutorialRecord& t, bool shown);

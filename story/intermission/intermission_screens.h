// The intermission's screens: the main menu's single visit and the six
// sub-screens it runs, each with the rules that decide what its rows offer
// and what its confirmation changes in GameState (kept apart from the
// screens so that they can be checked without one).
#pragma once

#include "shell/ui/rich_string.h"

struct DispFrame;

// --- main menu ---------------------------------------------------------------------

constexpr int INTERMISSION_BUTTON_COUNT = 10;
// IntermissionScreen's answer when the current mission has no row.
constexpr int INTERMISSION_BAD_MISSION = -1;

struct GameBtn;

// The main screen while it is shown: its buttons and the selection mark.
struct IntermissionMenuView {
  GameBtn* head = nullptr;
  GameBtn* current = nullptr;
  int mark = -1;
};

// The mission's background into the buffer (a random one of the nine for a
// negative number), the mark and the ten buttons, nothing selected.
void IntermissionMenuOpen(IntermissionMenuView& view, int mission);
// One frame of the main screen, not yet presented.
void IntermissionMenuDraw(const IntermissionMenuView& view);
void IntermissionMenuClose(IntermissionMenuView& view);
// One visit of the main screen: the id 0..9 chosen (0 also for a window
// closed before a choice), INTERMISSION_BAD_MISSION after the message for a
// mission outside 0..100.
int IntermissionScreen();
// References that open in the mission become available, then those that
// close in it unavailable; the new flags stay.
void IntermissionReferenceUpdate(int mission);
// At a confirmed sortie: every available reference is no longer new.
void IntermissionSortieClear();

// --- conversations -------------------------------------------------------------------

constexpr int SPEEK_PATH_SIZE = 100;

// Offered in the current mission, its prerequisite none or seen.
bool SpeekIsListed(int row);
bool SpeekIsOpen(int row);
// Any conversation belongs to the current mission, listed or not.
bool SpeekOffered();
// The list until the player goes back, each conversation chosen played.
int SpeekSelect();
// 1 with the chosen script's path in path (marked seen), 0 back or nothing offered.
int SpeekSelectScreen(char* path);

// --- promotion -----------------------------------------------------------------------

enum : int { PROMOTION_OPEN = 0, PROMOTION_TOP = 1, PROMOTION_SHORT = 2 };

int PromotionState(int member);
// The yes of the confirmation: the medals paid, the member one level up
// in the vehicle of the new level.
void PromotionApply(int member);
void PromotionMenu();
int PromotionList(int* member);
int PromotionConfirm(int member);

// --- development -----------------------------------------------------------------------

enum : int { DEVELOP_OPEN = 0, DEVELOP_TOP = 1, DEVELOP_SHORT = 2, DEVELOP_LOCKED = 3 };
constexpr int DEVELOP_NEW_LINE = 3;   // the line that develops one new type
constexpr int DEVELOP_NEW_NEEDS = 2;  // the level lines 0 to 2 must reach first

int DevelopState(int line);
// Lines 0 to 2: the funds paid, one level up, the old type's flag off and
// the new one's on.
void DevelopApply(int line);
// The new type's line: the funds paid, level 1, its type's flag on.
void DevelopNewApply(int line);
void DevelopMenu();
int DevelopList(int* line);
int DevelopConfirm(int line);
int DevelopNewConfirm(int line);

// --- training ------------------------------------------------------------------------

enum : int { TRAINING_OPEN = 0, TRAINING_TOP = 1, TRAINING_SHORT = 2 };

int TrainingState(int line);
void TrainingApply(int line);
void TrainingMenu();
int TrainingList(int* line);
int TrainingConfirm(int line);

// --- replenishment -------------------------------------------------------------------

constexpr int CONSCRIPT_PRICE = 30;  // funds per soldier
constexpr int SOLDIERS_MAX = 999;

// The amount after an arrow's step, within 0..max(0, 999 - soldiers).
int ConscriptStep(int amount, int step);
void ConscriptApply(int amount);
void ConscriptMenu();
int ConscriptInput(int* amount);
int ConscriptConfirm(int amount);

// --- reference room ----------------------------------------------------------------------

constexpr int REFERENCE_LINE_COUNT = 64;
constexpr int REFERENCE_LINE_WIDTH = 480;

// One entry's text and picture as the room shows it.
struct ReferenceView {
  int number;
  int image;
  int imageW, imageH;
  RichString line[REFERENCE_LINE_COUNT];
  int offset[REFERENCE_LINE_COUNT];
  int lines;          // text lines held
  int contentHeight;  // picture and text
};

// The heading of a reference row: its category, the last one for a
// category outside the eight.
int ReferenceCategory(int row);
int ReferenceRoom();
void ReferenceViewReset(ReferenceView& view);
int ReferenceSet(ReferenceView& view, int number);
void ReferenceViewDisp(ReferenceView& view, const DispFrame& frame);
void ReferenceViewFree(ReferenceView& view);

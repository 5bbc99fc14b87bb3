// What the intermission's sub-screens share: the background picture, the
// caption, the player's resources at the top right, the list of 70-pixel
// rows with its back button, and the yes/no confirmation that alone changes
// the game state. Each screen file keeps its own rows, rules and texts.
#pragma once

#include <functional>

#include "shell/ui/disp_frame.h"
#include "shell/ui/rich_string.h"
#include "shell/ui/select_cursor.h"
#include "shell/ui/widgets.h"

struct GameBtn;

extern const char* const INTERMISSION_BGM;

constexpr int INTERMISSION_ROW_PITCH = 80;  // a row and the ruled gap below it
constexpr int INTERMISSION_ROW_HEIGHT = 70;
constexpr int INTERMISSION_FULL = 255;  // brightness of a row that can be taken
constexpr int INTERMISSION_DIM = 128;

// --- drawing pieces -------------------------------------------------------------------

// Blend opaque and the grey of the brightness (255 white).
void IntermissionShade(int brightness);
// The caption at (x, 16), white, 32-point game font.
void IntermissionCaption(const char* text, int x);
// One line of white 16-point text: from x, ending at x, or centred on x.
void IntermissionText(int x, int y, const char* text);
void IntermissionTextRight(int xEnd, int y, const char* text);
void IntermissionTextCentre(int xCentre, int y, const char* text);
// An icon centred on (cx, cy), opaque, in a white 64 x 64 outline. A handle
// of -1 leaves the outline alone.
void IntermissionIcon(int image, int cx, int cy);
// Icons of the data tables by number; -1 for a number outside the table.
int IntermissionPilotIcon(int unitType);
int IntermissionVehicleIcon(int unitType);
int IntermissionInfantryIcon(int infantryType);
const char* IntermissionPilotName(int unitType);
const char* IntermissionVehicleName(int unitType);
const char* IntermissionInfantryName(int infantryType);

enum : int { RESOURCE_FUNDS = 0, RESOURCE_SOLDIERS = 1, RESOURCE_MEDALS = 2 };
// One resource right-aligned on x 780, top at y: its icon, then the value in
// digit pieces 0.8 wide ending at the icon.
void IntermissionResource(int resource, int value, float y, float scale);
// Several such lines: every value first and the icons after, so that the
// number pieces are drawn in one batch.
void IntermissionResourceLines(const int* resource, const int* value, const float* y, int count,
                               float scale);
// ErrorLogDisp, MouseCursorDisp, ScreenPresent and, with logClear, ScreenLogClear.
void IntermissionPresent(bool logClear);

// Blanks a number from a table or the game state out of 0..count - 1 to -1.
int IntermissionIndex(int value, int count);
// cost[level] and type[level] of a line, 0 and -1 past the table's levels.
int IntermissionLevelCost(const int* cost, int level);
int IntermissionLevelType(const int* type, int level);
// A line's maximum level kept within the four levels the tables hold.
int IntermissionMaxLevel(int maxLevel);

// --- the list of rows --------------------------------------------------------------

enum : int { LIST_GOING = 0, LIST_ROW = 1, LIST_BACK = 2, LIST_CANCEL = 3 };

struct IntermissionList {
  DispFrame list, back;
  GameBtn* head = nullptr;
  GameBtn* current = nullptr;
  SelectCursor cursor;
  int rows = 0;
};

// The list frame at (x, y, w, h), the back frame at (20, 20, 80, 30) set at
// once, an empty button list.
void IntermissionListBegin(IntermissionList& l, float x, float y, float w, float h);
// A row button of the kind at x 0, y 80 x rows so far, w x 70, in the list frame.
GameBtn* IntermissionListRow(IntermissionList& l, const char* name, int w);
// The back button; scrolling when the rows overflow the frame; the list
// frame's opening; the cursor on the first button, the selection at the head.
void IntermissionListOpen(IntermissionList& l);
// One frame's input: LIST_ROW with current on the row decided (nothing
// played), LIST_BACK after system sound 2, LIST_CANCEL after sound 3 for
// cancel or the menu action, else LIST_GOING.
int IntermissionListInput(IntermissionList& l);
// Clear, background, caption, both frames, ruled lines, cursor, buttons,
// then row() for each row button inside the frame at its screen corner,
// clipped to the list frame. The caller draws its resources and presents.
void IntermissionListDraw(IntermissionList& l, const char* caption, int captionX,
                          const std::function<void(const GameBtn&, int, int)>& row);
void IntermissionListClose(IntermissionList& l);
// The frames of a list whose rows hold their state in value[1]: a row
// decided in a state with a refusal shows it in a MessageWindow, one in a
// state without takes the row (system sound 2). The taken row's value[0],
// or -1 when the player went back. resources() draws the top right.
int IntermissionListChoose(IntermissionList& l, const char* caption, int captionX,
                           const char* const* refusal, int states,
                           const std::function<void(const GameBtn&, int, int)>& row,
                           const std::function<void()>& resources);

// --- the confirmation ------------------------------------------------------------------

enum : int {
  CONFIRM_TWO_PANELS = 0,  // before (20, 80) and after (420, 80), 360 x 400, with three arrows
  CONFIRM_ONE_PANEL = 1,   // one panel (220, 80, 360, 400)
  CONFIRM_NO_PANEL = 2,    // the question alone, higher up (200, 250, 400, 120)
};

struct IntermissionPanels {
  const DispFrame* panel[2];  // none where the layout has no panel
};

// The question under the caption until it is answered: yes runs onYes (the
// state change and its message) without a sound of its own before the
// frames close, 1; no (sound 2), cancel or the menu action (sound 3) and a
// closed window, 0. extra() draws the panels' contents and the resources.
int IntermissionConfirm(int layout, const char* caption, int captionX, const char* question,
                        const std::function<void(const IntermissionPanels&)>& extra,
                        const std::function<void()>& onYes);

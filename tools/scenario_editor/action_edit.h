// The action editor of the scenario editor: the page's scene camera (none,
// a fixed cell or a followed id, with its angles and distance) and its unit
// action (kind, ids and values), cells and ids picked with the mouse on the
// battle view the scenario editor set up; a plain view mode lets the author
// look around. The page's camera and action block is changed in place.
#pragma once

#include "story/scenario_page.h"
#include "tools/scenario_editor/page_editors.h"
#include "tools/scenario_editor/sub_editor_frame.h"

constexpr int ACTION_KIND_MAX = 10;
constexpr float ACTION_PI = 3.141592f;

enum : int {
  ACTION_BTN_CAMERA_TYPE = 0,
  ACTION_BTN_CELL_X = 1,  // 1..3: the fixed cell, picked on the map
  ACTION_BTN_CELL_Y = 2,
  ACTION_BTN_CELL_Z = 3,
  ACTION_BTN_FOLLOW_ID = 4,
  ACTION_BTN_YAW = 5,
  ACTION_BTN_PITCH = 6,
  ACTION_BTN_ROLL = 7,
  ACTION_BTN_DISTANCE = 8,
  ACTION_BTN_KIND = 9,
  ACTION_BTN_FIELD = 10,  // 10..19: by kind
  ACTION_BTN_MAP_VIEW = 20,
  ACTION_BTN_QUIT = 21,
  ACTION_BTN_COUNT = 22,
};

// What button b does to the current page's block, with the button's
// rectangle for the entry boxes; true when the editor is to be left. A
// cancelled number box keeps the value (a cancelled kind keeps the kind and
// its ids and values); ids refuse blanks.
bool ActionEditPress(int b, const SubEditorRect& rect);
// The labels of the 22 buttons for the block (1 to 3 and 5 to 8 show the
// live battle camera).
void ActionEditLabels(struct EditBtn* button);

// Modal picks on the battle view: 1 with a ground cell (x, y, z), or with
// the id of a unit, fort or object copied into id (PAGE_ID_SIZE bytes);
// 0 when cancelled, the outputs unchanged. Deciding on anything else waits.
int ActionCellPick(int* x, int* y, int* z);
int ActionIdPick(char* id);
// What the mouse points at now, as the picks take it: 1 for the ground
// (its cell) or for a unit, fort or object (its id), else 0 and nothing
// written.
int ActionPointedCell(int* x, int* y, int* z);
int ActionPointedId(char* id);
// Looks at the battle view until decide or cancel.
void ActionMapView();
// The view's camera drags: the look-at over the ground, turn and zoom.
void ActionViewDragMove();
void ActionViewDragTurn();

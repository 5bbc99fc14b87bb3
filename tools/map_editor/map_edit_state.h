// The map editor's working state for one run of the editor: the mode, the
// two file paths, what new blocks, units, objects and player starts are made
// with, the drag box, the copied column, the player start table, the help
// line, the tooltip and the 45 buttons. Nothing of it is saved except through
// the battle tables it edits (and the player starts, through the unit file).
#pragma once

#include <cstdint>

#include "battle/terrain/block_map.h"
#include "battle/units/unit_file.h"
#include "shell/ui/rich_string.h"
#include "tools/kit/edit_btn.h"

constexpr int MAP_EDIT_BUTTONS = 45;
constexpr int MAP_EDIT_PATH_SIZE = 80;
constexpr int MAP_EDIT_ID_SIZE = 32;
constexpr int MAP_EDIT_HELP_WIDTH = 20000;  // the help line is one long scrolling line
constexpr int MAP_EDIT_TOOLTIP_START = 60;  // so the first balloon waits 40 frames, later ones 20
constexpr int MAP_EDIT_TOOLTIP_SHOW = 20;

// Modes 1 and 5 are never set.
enum MapEditMode : int {
  MAP_EDIT_SIZE = 0,     // map size
  MAP_EDIT_BLOCK = 2,    // block placement
  MAP_EDIT_STNUM = 3,    // block numbers and turns painted over a box
  MAP_EDIT_KEEPOUT = 4,  // keep-out columns
  MAP_EDIT_UNIT = 6,     // unit placement
  MAP_EDIT_FORT = 7,     // fort placement
  MAP_EDIT_OBJECT = 8,   // object placement
  MAP_EDIT_PLAYER = 9,   // player start placement
};

// The buttons by index, in the order they are updated and drawn.
enum MapEditButton : int {
  MAP_BTN_BLO_NAME = 0,
  MAP_BTN_BLO_SAVE = 1,
  MAP_BTN_BLO_LOAD = 2,
  MAP_BTN_UNI_NAME = 3,
  MAP_BTN_UNI_SAVE = 4,
  MAP_BTN_UNI_LOAD = 5,
  MAP_BTN_CAM_FORWARD = 6,
  MAP_BTN_CAM_BACK = 7,
  MAP_BTN_CAM_LEFT = 8,
  MAP_BTN_CAM_RIGHT = 9,
  MAP_BTN_CAM_TURN_LEFT = 10,
  MAP_BTN_CAM_TURN_RIGHT = 11,
  MAP_BTN_CAM_NEARER = 12,
  MAP_BTN_CAM_FARTHER = 13,
  MAP_BTN_CURSOR = 14,
  MAP_BTN_MINIMAP = 15,
  MAP_BTN_QUIT = 16,
  MAP_BTN_MODE_SIZE = 17,
  MAP_BTN_X_SHRINK = 18,
  MAP_BTN_X_GROW = 19,
  MAP_BTN_Z_SHRINK = 20,
  MAP_BTN_Z_GROW = 21,
  MAP_BTN_Y_SHRINK = 22,
  MAP_BTN_Y_GROW = 23,
  MAP_BTN_MODE_BLOCK = 24,
  MAP_BTN_PLACE_TYPE = 25,
  MAP_BTN_BLOCK_NUMBER = 26,
  MAP_BTN_BLOCK_TURN = 27,
  MAP_BTN_MODE_STNUM = 28,
  MAP_BTN_STNUM_NUMBER = 29,
  MAP_BTN_STNUM_TURN = 30,
  MAP_BTN_MODE_KEEPOUT = 31,
  MAP_BTN_MODE_UNIT = 32,
  MAP_BTN_UNIT_NUMBER = 33,
  MAP_BTN_UNIT_SIDE = 34,
  MAP_BTN_UNIT_ID = 35,
  MAP_BTN_MODE_FORT = 36,
  MAP_BTN_MODE_OBJECT = 37,
  MAP_BTN_OBJECT_NUMBER = 38,
  MAP_BTN_OBJECT_SIDE = 39,
  MAP_BTN_OBJECT_ID = 40,
  MAP_BTN_MODE_PLAYER = 41,
  MAP_BTN_PLAYER_MEMBER = 42,
  MAP_BTN_PLAYER_DIR = 43,
  MAP_BTN_UNITS_CLEAR = 44,
};

// Drag states of the box modes.
enum : int { MAP_DRAG_NONE = 0, MAP_DRAG_LEFT = 1, MAP_DRAG_RIGHT = 2 };

// One level of the copied column.
struct MapEditColumnCell {
  uint8_t shape;
  uint16_t stnum;
  uint8_t turn;
};

struct MapEditState {
  int mode;                              // MapEditMode
  char bloPath[MAP_EDIT_PATH_SIZE];      // "battle\map\NAME.blo", Shift-JIS
  char uniPath[MAP_EDIT_PATH_SIZE];      // "battle\map\NAME.uni"
  int cursorType;                        // 0..2, shown on its button only
  int dragState;                         // MAP_DRAG_*
  int dragStart[3], dragEnd[3];          // cells x, y, z of the box corners
  int placementType;                     // 0 square, 1 free (shapes slopes around)
  int blockNumber;                       // BlockStatus row 0..500 blocks are made with
  int blockTurn;                         // texture turn 0..3
  MapEditColumnCell column[MAP_SIZE_Y];  // C copies a column here, V pastes it
  int unitNumber;                        // UnitStatus row 0..255 of new units
  int unitSide;                          // 1..3
  char unitId[MAP_EDIT_ID_SIZE];
  int objectNumber;  // ObjectStatus row 0..255 of new objects
  int objectSide;    // 1..3
  char objectId[MAP_EDIT_ID_SIZE];
  int playerMember;                            // roster member 0..15 of new player starts
  float playerDir;                             // radians
  PlayerSlotRecord playerSlots[PLAYER_SLOTS];  // 1..10 used
  RichString helpLine;
  int helpScroll;
  RichString tooltip;
  int tooltipTimer;
  uint8_t quit;
  EditBtn buttons[MAP_EDIT_BUTTONS];
};

// Every field but the buttons to its start value (the help line and tooltip
// laid out empty); the paths from the name.
void MapEditStateInit(MapEditState& s, const char* name);
// Every player start free: member -1, position and direction 0.
void MapEditPlayerSlotsClear(MapEditState& s);

// The image tables of the menu toolkit and the status panels, loaded once at
// start-up and again after a change of screen mode (which loses every image):
// SystemGraph (letter icons, window-frame tiles, balloon tiles, number
// pieces, title pictures, the background buffer) and StatusGraph (pilot,
// vehicle and infantry icons, indexed by the icon numbers of the data
// tables). Every handle is -1 while its file is missing.
#pragma once

#include "shell/battle_tables.h"

constexpr int SYSTEM_LETTER_COUNT = 12;   // system\bmp\letter\NNNN.bmp, the icons of "@s0NN"
constexpr int SYSTEM_FRAME_COUNT = 16;    // system\bmp\frame\frameNN.bmp, 20 x 20 each
constexpr int SYSTEM_BALLOON_COUNT = 17;  // system\bmp\baloon\baloonNN.bmp, 20 x 20 each (0 unused)
constexpr int SYSTEM_NUMBER_COUNT = 20;   // system\bmp\number\number.bmp, 10 x 2 cells of 32 x 32
constexpr int SYSTEM_TITLE_COUNT = 2;     // system\bmp\title\NN.bmp
constexpr int SYSTEM_NUMBER_CELL = 32;

// Number pieces: 0-9 the digits, 12 the minus sign, 10-19 the special symbols.
enum : int { NUMBER_PIECE_MINUS = 12 };

// Window-frame tiles.
enum : int {
  FRAME_TILE_BACK = 0,
  FRAME_PLATE_LEFT = 1,
  FRAME_PLATE_MIDDLE = 2,
  FRAME_PLATE_RIGHT = 3,
  FRAME_VTRACK_TOP = 4,
  FRAME_VTRACK_MIDDLE = 5,
  FRAME_VTRACK_BOTTOM = 6,
  FRAME_HTRACK_LEFT = 7,
  FRAME_HTRACK_MIDDLE = 8,
  FRAME_HTRACK_RIGHT = 9,
  FRAME_VKNOB_TOP = 10,
  FRAME_VKNOB_MIDDLE = 11,
  FRAME_VKNOB_BOTTOM = 12,
  FRAME_HKNOB_LEFT = 13,
  FRAME_HKNOB_MIDDLE = 14,
  FRAME_HKNOB_RIGHT = 15,
};
constexpr int FRAME_TILE_SIZE = 20;

struct SystemGraphRecord {
  int letter[SYSTEM_LETTER_COUNT];
  int frame[SYSTEM_FRAME_COUNT];
  int balloon[SYSTEM_BALLOON_COUNT];
  int number[SYSTEM_NUMBER_COUNT];
  int title[SYSTEM_TITLE_COUNT];  // 0 is the press-key picture of the title
  int background;                 // the background buffer (back_buffer.h owns it)
};

struct StatusGraphRecord {
  int pilot[PILOT_ICON_COUNT];        // status\pilot\NNNN.bmp, 64 x 64
  int vehicle[VEHICLE_ICON_COUNT];    // status\vehicle\NNNN.bmp
  int infantry[INFANTRY_ICON_COUNT];  // status\infantry\NNNN.bmp
};

extern SystemGraphRecord SystemGraph;
extern StatusGraphRecord StatusGraph;

// Loads SystemGraph in the order letters, frames, balloons, number pieces,
// titles, the mouse cursors (LoadDispGraph), the background picture
// system\bmp\dummy.bmp. A missing file leaves -1 without a report. Handles
// made before are not deleted: after a change of screen mode the kit has
// already lost them.
void SystemGraphLoad();
// Loads StatusGraph: pilot, vehicle and infantry icons, each missing file
// reported with its path.
void StatusGraphLoad();

// What the scenario editor holds while it runs, shared with the page editors
// its buttons open (main text, faces, choices, actions). The page being
// edited is the player's current page: the editor draws it as the player
// does, and the page editors change it in place and call PageReload after a
// change that names a file. The script being edited is never touched until
// the author saves: the pages are written into memory as the author moves
// on, and on save (all, or up to the page shown) into a temporary file
// beside the script, which then takes its place. A save that fails keeps
// the pages and the temporary file, and the editor open to save again; the
// next start on that script tells of the kept file and leaves it alone.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "story/scenario_page.h"
#include "tools/kit/edit_btn.h"

constexpr int SCENARIO_EDIT_BUTTON_COUNT = 52;
constexpr int SCENARIO_EDIT_PATH_SIZE = 64;
// Where the script is copied to be read from while its pages are written anew.
constexpr const char* SCENARIO_EDIT_COPY = "scenario\\temp.sce";

// The buttons of the editor's frame, by number (the lower number acts first).
enum : int {
  SCENARIO_BTN_PATH = 0,  // label: the script path
  SCENARIO_BTN_SAVE = 1,  // save the whole script and leave
  SCENARIO_BTN_END = 2,   // save up to this page and leave
  SCENARIO_BTN_PAGE = 3,  // label: the page index
  SCENARIO_BTN_NEXT = 4,  // next page (right arrow)
  SCENARIO_BTN_INSERT = 5,
  SCENARIO_BTN_DELETE = 6,
  SCENARIO_BTN_MAIN = 7,  // main-text editor
  SCENARIO_BTN_NAME = 8,
  SCENARIO_BTN_WINDOW = 9,
  SCENARIO_BTN_PLATE = 10,
  SCENARIO_BTN_BACK = 11,
  SCENARIO_BTN_BACK_TYPE = 12,
  SCENARIO_BTN_BGM = 13,
  SCENARIO_BTN_BGM_COMMAND = 14,
  SCENARIO_BTN_LOOP = 15,
  SCENARIO_BTN_LOOP_STOP = 16,
  SCENARIO_BTN_SE = 17,
  SCENARIO_BTN_SE_DELETE = 18,
  SCENARIO_BTN_VOICE = 19,
  SCENARIO_BTN_VOICE_DELETE = 20,
  SCENARIO_BTN_EFFECT = 21,
  SCENARIO_BTN_FACE = 22,     // + slot: face editor (keypad digit)
  SCENARIO_BTN_SPEAKER = 32,  // + slot: that face speaks (left Shift + keypad digit)
  SCENARIO_BTN_NO_SPEAKER = 42,
  SCENARIO_BTN_CHOICE = 43,  // choice editor
  SCENARIO_BTN_SKIP = 44,
  SCENARIO_BTN_MORALE_MEMBER = 45,
  SCENARIO_BTN_MORALE_AMOUNT = 46,
  SCENARIO_BTN_ACTION = 47,  // action editor
  SCENARIO_BTN_MAP = 48,     // test battle map
  SCENARIO_BTN_UNITS = 49,   // test unit file
  SCENARIO_BTN_AUTOCLICK = 50,
  SCENARIO_BTN_HIDE = 51,  // hide or show the buttons (H)
};

struct ScenarioEditState {
  char scriptPath[SCENARIO_EDIT_PATH_SIZE];      // "scenario\script\" + name + ".sce"
  char outputPath[SCENARIO_EDIT_PATH_SIZE + 8];  // the temporary file a save writes
  std::FILE* output;  // the pages written so far, in memory; open while the editor runs
  char* outputBytes;  // what output holds (after a flush)
  size_t outputSize;
  int copy;            // the copy being read (a kit file handle), 0 none
  ScenarioPage* page;  // the page being edited: &ScenarioCurrentPage
  EditBtn button[SCENARIO_EDIT_BUTTON_COUNT];
  bool buttonsHidden;
  bool quit;
  bool saved;               // the script was replaced by what was written
  bool written;             // the end lines are written: only saving is left (a save failed)
  int unplayedPage;         // the page whose main text no page has played yet, -1 none
  std::string notes;        // what the author is told after the pages were written
  std::string lostTexts;    // pages whose main text is never played, told on save
  std::string lostCameras;  // pages whose id camera had no id and was left out, told on save
};

// The editor that runs now (page is null while none runs).
extern ScenarioEditState ScenarioEditor;

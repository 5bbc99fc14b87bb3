// The screens around the story: the logo at start-up, the title (the
// press-key picture, then the menu of five buttons) and the end screen.
#pragma once

// Title dispatch codes: what the player chose on the title.
enum : unsigned {
  TITLE_NEW_GAME = 0,
  TITLE_LOAD = 1,
  TITLE_TRAINING = 2,
  TITLE_END = 3,
  TITLE_MAP_EDIT = 10,
  TITLE_TEXT_CONVERT = 20,
  TITLE_SCENARIO_EDIT = 21,
  TITLE_SCENARIO_TEST = 22,
  TITLE_BOOK_CONVERT = 23,
  TITLE_VOICE_ADD = 24,
};

// The five buttons of the title menu, by their ids; the ids above them
// reach the authors' tools, which the menu never offers.
enum : int {
  TITLE_BTN_START = 0,
  TITLE_BTN_LOAD = 1,
  TITLE_BTN_TRAINING = 2,
  TITLE_BTN_CONFIG = 3,
  TITLE_BTN_END = 4,
  TITLE_BTN_SAMPLE_SAVE = 5,
  TITLE_BTN_MAP_EDIT = 6,  // 6..11: the map editor, then the text converter,
  TITLE_BTN_VOICE_ADD =
      11,  // the scenario editor and test run, the book converter, the voice assignment
};

constexpr int LOGO_FRAMES = 120;
constexpr int END_SCREEN_FRAMES = 600;

// back\logo.bmp faded in, shown for LOGO_FRAMES frames or until a key, pad
// or mouse input, and faded out.
void LogoScreen();
// back\trial_end.bmp the same way, for END_SCREEN_FRAMES frames.
void EndScreen();
// The title sequence: a TITLE_* code, TITLE_NEW_GAME when the window was
// closed first. The settings screen and the sample saves open from the menu
// and come back to it.
unsigned TitleScreen();
// The title picture with its pulsing prompt until a key, pad or mouse input.
void PressKeyScreen();
// The id of the button chosen (TITLE_BTN_START..TITLE_BTN_END), 0 when the
// window was closed first.
int TitleMenu();

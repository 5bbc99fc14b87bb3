// The editors' button: a picture or a text, clicked with the mouse or fired
// by a shortcut key (with key repeat), with hover and fire highlights, a
// label drawn over it and a help text for the editor's balloon. Screens keep
// their buttons in arrays of their own, poll them one by one each frame and
// read `fired` afterwards; a button owns its image.
#pragma once

constexpr int EDIT_BTN_LABEL_SIZE = 80;
constexpr int EDIT_BTN_HELP_SIZE = 300;

struct EditBtn {
  int image;             // -1: a text button (or a picture that did not load)
  int mode;              // -1 every mode, else the one editor mode it belongs to
  int x, y;              // top-left corner on the screen
  int width, height;     // the clickable rectangle
  int key;               // shortcut scan code, -1 none
  int modifier;          // negative: the key alone; else the scan code that must be down too
  unsigned char hover;   // the pointer is over it
  unsigned char fired;   // it acts in this frame
  unsigned char held;    // the press that fired it goes on
  unsigned char repeat;  // a held shortcut fires again (1, the default) or once (0)
  int counter;           // frames the press has been held since it fired
  char label[EDIT_BTN_LABEL_SIZE];  // Shift-JIS, empty = none
  char help[EDIT_BTN_HELP_SIZE];    // Shift-JIS, may hold text codes
};

// From a bitmap: its size is the rectangle. A bitmap that does not load is
// reported and leaves a button with no image and no clickable area (its
// label and shortcut still work).
void EditBtnSet(EditBtn& button, const char* path, int x, int y);
// A text button as wide as the text in the game's 16-point font, 20 high.
void EditTextBtnSet(EditBtn& button, const char* text, int x, int y);
// The label and the help text, cut to fit without splitting a character.
void EditBtnLabelSet(EditBtn& button, const char* text);
void EditBtnLabelFormat(EditBtn& button, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
void EditBtnHelpSet(EditBtn& button, const char* text);

// Once a frame with the editor's current mode; the caller then tests fired.
// A shortcut key is tested directly, not through the actions; a left click
// on the button consumes action 9.
void EditBtnUpdate(EditBtn& button, int mode);
// The press step of EditBtnUpdate: fires on the first frame of a press,
// then (with repeat) on every fifth frame from the 35th frame after it.
void EditBtnPress(EditBtn& button);
// The picture, the hover and fire highlights and the label.
void EditBtnDisp(const EditBtn& button, int mode);
// An additive box over the button (the active mode's button).
void EditBtnFrame(const EditBtn& button, unsigned int color);
// Deletes the image (the button may be set up again).
void EditBtnFree(EditBtn& button);

// The first hovered button of a row once it has been hovered long enough for
// its tooltip, else -1. The timer moves one a frame toward `shown` while a
// button is hovered and restarts from 0 once none is (a first wait can be
// made longer by starting the timer above `shown`).
int EditBtnTooltipStep(const EditBtn* buttons, int count, int& timer, int shown);

// The frame the property editors of the map editor share: the live editor
// view in editor mode with the editors' key map and camera, a column of
// buttons that all belong to every mode, the world input of the screen,
// the scrolling help line and the hovered button's balloon. Each screen
// keeps its buttons and its own state; the frame calls back into it.
#pragma once

#include <functional>

#include "platform/draw3d.h"
#include "shell/ui/rich_string.h"
#include "tools/kit/edit_btn.h"

// One button of a screen's table: "edit\editbtn_" + bitmap + ".bmp" at (x, y).
struct PropEditBtnDesc {
  const char* bitmap;
  int x, y;
  const char* help;
};

struct PropEditScreen {
  EditBtn* buttons = nullptr;
  int count = 0;
  const char* helpText = "";
  RichString help;
  int helpScroll = 0;
  RichString tip;
  int tipTimer = 60;
  bool leave = false;
};

// What a screen does inside the frame: the action of a fired button (in
// button order), the world input, the labels, and what it draws over the
// world before the buttons.
struct PropEditSteps {
  std::function<void(int button)> act;
  std::function<void()> mouse;
  std::function<void()> labels;
  std::function<void()> overlay;
};

// Sets the buttons up from the table (count entries) and the help line.
void PropEditOpen(PropEditScreen& screen, EditBtn* buttons, const PropEditBtnDesc* table, int count,
                  const char* helpText);
// Runs frames until the screen sets leave or the window closes, then frees
// the buttons.
void PropEditRun(PropEditScreen& screen, const PropEditSteps& steps);
// One frame's balloon: the first hovered button in list order moves the
// timer a step toward 20 and shows its help at 20; none hovered sets it to 0.
// The index of the button whose help shows, -1 none.
int PropEditTooltip(PropEditScreen& screen);

// The side labels of the editors' buttons: 1 own, 2 enemy, 3 neutral.
const char* PropEditSideLabel(int side);
// InputNum over the button with empty prompt and note.
int PropEditNumber(const EditBtn& over, int minimum, int maximum, int current);
// Whole degrees of an angle in radians, as the editors' labels show them.
int PropEditDegrees(float radians);
// Degrees entered into radians, as the editors store them.
float PropEditRadians(int degrees);
// The point of a click on the ground for a thing of that half height: the
// marker's column, on the ground under it.
Vec3 PropEditGroundPoint(float halfHeight);

// The map editor's property editor of one fort: everything the map file
// keeps of it (name, id, model, side, direction, durability, docks, supply,
// capture rewards, the route being edited, the enemy reinforcements) on
// buttons; in the world a click moves the fort, sets its units' exit point
// (U held) or adds a node to the route being edited (Shift), and a Shift
// click on another fort makes it the route's target. It draws the fort's
// routes and every fort's exit point.
#pragma once

struct FortRecord;
struct EditBtn;

constexpr int FORT_EDIT_BUTTONS = 18;

// Runs until the author leaves (the last button, a right click without
// Shift) or the window closes; a row that is not a fort is reported and
// nothing opens.
void FortEdit(int row);

// The screen's state besides its buttons: the route being edited.
struct FortEditState {
  FortRecord* fort;
  int route;  // 0..9
};

// One frame's clicks in the world; true when the editor is to be left.
bool FortEditMouse(FortEditState& state);
// The action of button i of the screen's FORT_EDIT_BUTTONS; true when it
// leaves the editor.
bool FortEditButton(FortEditState& state, EditBtn* buttons, int i);
void FortEditLabels(const FortEditState& state, EditBtn* buttons);
// Empties the route: no nodes, target fort 0, every point at the origin.
void FortEditRouteReset(FortRecord* fort, int route);
// The exit points of every fort in use: one farther than the fort's area
// on both axes is put back 600 south of the fort (written into the row).
// The number of exits put back.
int FortEditExitsCheck();
// The exit cones of every fort in use and the routes of the edited one.
void FortEditDraw(const FortEditState& state);

// The map editor's property editor of one unit: its type, side, id,
// facing, rewards, the status rows of its eight squad slots, AI type, face
// and auto flags on a column of buttons, and in the world a click that
// moves it, lays out its first move orders (with Shift) or copies another
// unit's settings. It writes the unit's row directly.
#pragma once

struct UnitDataRecord;
struct EditBtn;

constexpr int UNIT_EDIT_BUTTONS = 19;

// Runs until the author leaves (the last button, a right click without
// orders to remove) or the window closes; a row that is not a unit is
// reported and nothing opens.
void UnitEdit(int row);

// The pieces of the screen. A new type: a fresh model and the type's
// scale, offset and body size; squad rows above the type's highest slot are
// emptied, since a battle could never give them a squad. Position, side,
// id and orders stay. False (nothing changed) for a row outside the table.
bool UnitEditTypeSet(UnitDataRecord* unit, int row);
// Facing, heading and both body yaws.
void UnitEditDirSet(UnitDataRecord* unit, float radians);
// What a click on another unit takes from it: the facing, the rewards, the
// squad rows, the AI type and the two flags.
void UnitEditCopy(UnitDataRecord* to, const UnitDataRecord* from);
// One frame's clicks in the world; true when the editor is to be left.
bool UnitEditMouse(UnitDataRecord* unit);
// The action of button i of the screen's UNIT_EDIT_BUTTONS (entry boxes
// open over it); true when it leaves the editor.
bool UnitEditButton(UnitDataRecord* unit, EditBtn* buttons, int i);
// Every button's label from the unit's values.
void UnitEditLabels(const UnitDataRecord* unit, EditBtn* buttons);

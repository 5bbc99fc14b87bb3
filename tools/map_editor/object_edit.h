// The map editor's property editor of one object: id, type, side,
// direction and working state on buttons; in the world a click moves it
// or copies another object's id, side, type and direction.
#pragma once

struct ObjectRecord;
struct EditBtn;

constexpr int OBJECT_EDIT_BUTTONS = 6;

// Runs until the author leaves (the last button, a right click) or the
// window closes; a row that is not an object is reported and nothing opens.
void ObjectEdit(int row);

// A new type: a fresh model and the type's scale, offset and half size.
// False (nothing changed) for a row outside the table.
bool ObjectEditTypeSet(ObjectRecord* object, int type);
// What a click on another object takes from it: id, side, type and
// direction (not the position nor the working state).
void ObjectEditCopy(ObjectRecord* to, const ObjectRecord* from);
// One frame's clicks in the world; true when the editor is to be left.
bool ObjectEditMouse(ObjectRecord* object);
// The action of button i of the screen's OBJECT_EDIT_BUTTONS; true when it
// leaves the editor.
bool ObjectEditButton(ObjectRecord* object, EditBtn* buttons, int i);
void ObjectEditLabels(const ObjectRecord* object, EditBtn* buttons);

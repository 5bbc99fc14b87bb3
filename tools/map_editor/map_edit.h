// The map editor's frame and the steps MapEdit (tools/map_editor.h) is made
// of, for its tests and benchmark: the start after the name is known, one
// frame of the loop, the end.
#pragma once

#include "tools/map_editor/map_edit_state.h"

// The world set up and the map of the name loaded, or a new full-size map
// with a cube floor when there is none (each with its message); the
// buttons made. 1.
int MapEditStart(MapEditState& s, const char* name);
// One frame of the editor's loop (input, camera, world, buttons, the mode's
// input, drawing and present).
void MapEditFrame(MapEditState& s);
// The world torn down and the buttons freed.
void MapEditEnd(MapEditState& s);

// A file name typed into the editor stays in the map folder: not empty, no
// '\', '/', ':' or "..", no blanks or control bytes.
bool MapEditNameAllowed(const char* name);
// Every unit deleted with its models, the table made ready again, and the
// player starts emptied.
void MapEditUnitsClear(MapEditState& s);
// The tooltip's step for this frame: the index of the hovered button whose
// balloon shows now, or -1.
int MapEditTooltipStep(MapEditState& s);

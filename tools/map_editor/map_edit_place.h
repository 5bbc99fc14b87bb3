// What the map editor's frame asks of the placement modes (units, forts,
// objects and player starts, modes 6 to 9) and of their buttons. The frame
// calls these at fixed points; each takes the editor's state and the world
// as the frame left them.
#pragma once

#include "tools/map_editor/map_edit_state.h"

// Once a frame after the buttons, in place of the terrain modes' world
// input, only while the mode is 6, 7, 8 or 9: clicks and the wheel on what
// the mouse points at (PointedThing).
void MapEditPlaceInput(MapEditState& s);
// A fired button of the placement modes: 33 to 35, 38 to 40, 42 and 43.
// The frame calls it in button order, once for every such button that fired.
void MapEditPlaceButton(MapEditState& s, int button);
// Once a frame after the buttons acted: the labels of buttons 33 to 35,
// 38 to 40, 42 and 43.
void MapEditPlaceLabels(MapEditState& s);
// Every frame in every mode, right after the world is drawn (opaque drawing,
// white tint): the player start markers.
void MapEditPlaceDraw(MapEditState& s);

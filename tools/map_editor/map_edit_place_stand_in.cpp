// Until the placement modes are built: their input, buttons and markers do
// nothing.

#include "tools/map_editor/map_edit_place.h"

void MapEditPlaceInput(MapEditState&) {}
void MapEditPlaceButton(MapEditState&, int) {}
void MapEditPlaceLabels(MapEditState&) {}
void MapEditPlaceDraw(MapEditState&) {}

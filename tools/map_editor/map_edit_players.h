// The steps of the placement modes, one thing at a time, as the map
// editor's clicks call them (at PointedThing's marker or cell).
#pragma once

#include "platform/draw3d.h"
#include "tools/map_editor/map_edit_state.h"

struct UnitDataRecord;
struct FortRecord;
struct ObjectRecord;

// A new unit of the unit number with the mode's side and id on the ground
// at the marker; null (nothing changed) for a full table or a bad type.
UnitDataRecord* MapEditUnitPlace(MapEditState& s);
// The first free fort, model 0, on the top of the cell; null with the
// message when all are in use.
FortRecord* MapEditFortPlace(int cellX, int cellY, int cellZ);
// A new object of the object number on the ground at the marker; null with
// the message for a full table (or for a bad type, reported by the table).
ObjectRecord* MapEditObjectPlace(MapEditState& s);
// The player member's start at the marker: false with the message when the
// member stands already or every start is taken.
bool MapEditPlayerPlace(MapEditState& s);
// Frees the lowest start within 500 of the point on each axis: its number,
// 0 for none.
int MapEditPlayerFree(PlayerSlotRecord* slots, Vec3 at);
// The cones and labels of the starts on the screen: how many were drawn.
int MapEditPlayerMarkersDraw(const PlayerSlotRecord* slots);

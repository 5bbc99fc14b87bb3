// What the command screens over the running battle share: the check of the
// unit they work on (on entry and every turn) and the camera on entry.
#pragma once

struct UnitDataRecord;

// The unit of a command screen, or null: a row outside the table is
// reported under the screen's name ("<name> 不正なユニット番号 %d"); a row
// that holds no unit, or a unit already destroyed, is no unit to command
// either and is reported the same way.
UnitDataRecord* CommandUnitGet(int unit, const char* screen);
// 1 while the unit can still take commands (its row in use, not destroyed,
// HP left).
int CommandUnitLive(const UnitDataRecord* unit);
// The target screens' camera on entry: a set keep-camera flag is cleared and
// the camera stays; otherwise the look-at point jumps to the unit.
void CommandCameraEnter(const UnitDataRecord* unit);

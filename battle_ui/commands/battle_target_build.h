// The build-site screen: a glowing ghost of the structure follows the mouse
// over the ground, and a click on a valid site orders the unit to build it.
#pragma once

struct UnitDataRecord;

// 1 when a build order was given, else 0. A bad or dead unit, or a build
// type outside the object table, is reported and nothing is shown; the
// screen also ends when its unit dies, when an event action waits and when
// the window closes. The ghost model is deleted on every way out.
int BattleTargetBuild(int unit);

// 1 when the mouse points at a site the unit can build on now: ground, a
// column free of keep-out, reached by a walk line from the unit.
int BuildSiteValid(const UnitDataRecord* unit);

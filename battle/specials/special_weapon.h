// Special weapons: when a unit may fire one, and what firing it does (voice,
// cut-in scene, the effect kind on targets, areas, structures, morale and
// effect timers, new infantry).
#pragma once

struct UnitDataRecord;

int SpecialUsable(const UnitDataRecord* unit, int special);
int UnitSpecial(UnitDataRecord* unit);

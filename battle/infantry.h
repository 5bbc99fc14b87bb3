// Infantry squads: up to eight soldiers' squads beside each unit, which
// station around it, walk, run, climb, fire, take hits, fall and fade.
#pragma once

struct UnitDataRecord;
struct InfantryData;
struct AtkDataRecord;

void InfantryInitAll(UnitDataRecord* unit);
void InfantryClear(InfantryData* squad);
// The new squad's slot, -1 when the unit has no free slot or the row is bad.
int InfantrySet(UnitDataRecord* unit, int statusRow);
void InfantryDeleteAll(UnitDataRecord* unit);
void InfantryDelete(InfantryData* squad);
void InfantryUpdateAll(UnitDataRecord* unit);
void InfantryUpdate(InfantryData* squad);
void InfantryDrawAll(UnitDataRecord* unit);
void InfantryDraw(InfantryData* squad);
void InfantryDispAll(UnitDataRecord* unit);
void InfantryDisp(InfantryData* squad);
int InfantryCount(const UnitDataRecord* unit);
// The slot an attack hits, -1 when no squad lives.
int InfantryPickHit(const UnitDataRecord* unit);
int InfantryDamage(UnitDataRecord* unit, AtkDataRecord* attack);

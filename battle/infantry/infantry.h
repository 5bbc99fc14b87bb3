// Infantry squads: up to eight soldiers' squads beside each unit, which
// station around it, walk, run, climb, fire, take hits, fall and fade.
#pragma once

struct UnitDataRecord;
struct InfantryData;
struct AtkDataRecord;

void InfantryInitAll(UnitDataRecord* unit);
void InfantryClear(InfantryData* squad);
// The highest slot the unit's type may fill (its UnitStatus column, at most
// 7); -1 when it carries none (a negative column, or a unit whose type row
// is outside the table).
int InfantrySlotMax(const UnitDataRecord* unit);
// The new squad's slot, -1 when the unit has no free slot or the row is bad
// (both reported); callers must check it.
int InfantrySet(UnitDataRecord* unit, int statusRow);
void InfantryDeleteAll(UnitDataRecord* unit);
void InfantryDelete(InfantryData* squad);
// One world step of every squad of the unit (from the unit state pass).
void InfantryUpdateAll(UnitDataRecord* unit);
void InfantryUpdate(InfantryData* squad);
// The 3-D pass: every squad's shadow first, then the models, so the squads
// of one model are drawn one after the other on the states of the first.
void InfantryDrawAll(UnitDataRecord* unit);
// As InfantryDrawAll, but the models are kept for the instanced draw
// (ModelDrawInstanced) and land on screen at the next ModelInstancedFlush.
void InfantryKeepAll(UnitDataRecord* unit);
void InfantryDraw(InfantryData* squad);
// The 2-D pass: the HP bars.
void InfantryDispAll(UnitDataRecord* unit);
void InfantryDisp(InfantryData* squad);
int InfantryCount(const UnitDataRecord* unit);
// The slot an attack hits, -1 when no squad lives: InfantryPickHitAt with
// r = RandomUpTo(InfantryHitWeight(unit)).
int InfantryPickHit(const UnitDataRecord* unit);
// The sum of slot + 1 over the live squads (0 when none lives).
int InfantryHitWeight(const UnitDataRecord* unit);
// The slot that the draw r (0..weight) hits: the live slots from the
// highest down, the k-th taken when r >= weight - k(k + 1) / 2, else the
// lowest live slot; -1 when none lives.
int InfantryPickHitAt(const UnitDataRecord* unit, int r);
// Applies the attack to the squad it picks: HIT_NONE when no squad lives,
// else HIT_DESTROYED (the squad has no HP left), HIT_NO_DAMAGE (nothing got
// through the defence) or HIT_DAMAGED.
int InfantryDamage(UnitDataRecord* unit, AtkDataRecord* attack);

// A unit's values, never stored: computed from its unit type, the bonuses
// of its live squads and its effect timers.
#pragma once

struct UnitDataRecord;

float UnitGetHpMax(const UnitDataRecord* unit);
float UnitGetAttack(const UnitDataRecord* unit);
float UnitGetDefence(const UnitDataRecord* unit);
float UnitGetMove(const UnitDataRecord* unit);
float UnitGetRange(const UnitDataRecord* unit);
float UnitGetSight(const UnitDataRecord* unit);
float UnitGetBuild(const UnitDataRecord* unit);
float UnitGetGroundRate(const UnitDataRecord* unit);
float UnitGetKindRate(const UnitDataRecord* unit, int kind);

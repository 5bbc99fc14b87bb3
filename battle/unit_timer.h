// The periodic work of units (morale, fort repair, object work, squad
// repair and healing, effect timers and auras, burning), their damage by
// attacks and their repair.
#pragma once

struct UnitDataRecord;
struct AtkDataRecord;

void UnitTimerUpdateAll();
void UnitTimerUpdate(UnitDataRecord* unit);
// HIT_DESTROYED, HIT_DAMAGED or HIT_NO_DAMAGE.
int UnitDamage(UnitDataRecord* unit, AtkDataRecord* attack);
void UnitRepair(UnitDataRecord* unit, float rate);

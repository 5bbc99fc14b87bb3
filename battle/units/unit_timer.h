// The periodic work of units (morale, fort repair, object work, squad
// repair and healing, effect timers and auras, burning), their damage by
// attacks and their repair.
#pragma once

struct UnitDataRecord;
struct AtkDataRecord;
struct FortRecord;
struct ObjectRecord;

void UnitTimerUpdateAll();
void UnitTimerUpdate(UnitDataRecord* unit);
// HIT_DESTROYED, HIT_DAMAGED or HIT_NO_DAMAGE.
int UnitDamage(UnitDataRecord* unit, AtkDataRecord* attack);
void UnitRepair(UnitDataRecord* unit, float rate);

// The repairs a unit's periodic work hands on. Filled with the real
// routines; a test may swap entries to record the calls and puts the table
// back with UnitWorkCallsReset.
struct UnitWorkCalls {
  void (*fortRepair)(FortRecord* fort, float amount);
  void (*objectRepair)(ObjectRecord* object, float amount);
};
extern UnitWorkCalls UnitWork;
void UnitWorkCallsReset();

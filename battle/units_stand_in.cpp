// Until the units act: they stand where they were put.

#include "battle/unit_control.h"
#include "battle/unit_state.h"

// Every parameter takes its default value, so callers reading timings or counts see only defaults.
void UnitParamGet(UnitParam* param, const UnitDataRecord*) { *param = UnitParam{}; }
void UnitStateUpdateAll() {}
void UnitStateUpdate(UnitDataRecord*) {}
void UnitFire(UnitDataRecord*, int, int) {}
void UnitMelee(UnitDataRecord*) {}
void UnitControlAll() {}
void UnitManualUpdate(UnitDataRecord*) {}
void UnitAiUpdate(UnitDataRecord*) {}
// Returns 0 each time, so no jump is ever reported.
int UnitJumpCheck(UnitDataRecord*, const UnitParam*) { return 0; }
void UnitDetourCheck(UnitDataRecord*, const UnitParam*, float, float, float) {}
void UnitSightDetourCheck(UnitDataRecord*, const UnitParam*) {}

// Unit control: the AI of every unit not steered by hand, with every order
// kind, jumps and detours; and the hand control of the direct-control unit.
#pragma once

struct UnitDataRecord;
struct UnitParam;

void UnitControlAll();
void UnitManualUpdate(UnitDataRecord* unit);
void UnitAiUpdate(UnitDataRecord* unit);
int UnitJumpCheck(UnitDataRecord* unit, const UnitParam* param);
void UnitDetourCheck(UnitDataRecord* unit, const UnitParam* param, float x, float y, float z);
void UnitSightDetourCheck(UnitDataRecord* unit, const UnitParam* param);

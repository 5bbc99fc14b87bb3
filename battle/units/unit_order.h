// The order queue of a unit: 16 packed slots, entry 0 carried out; appends,
// fronts, deletes and the check that drops what can no longer be done.
#pragma once

#include "battle/core/target_ref.h"
#include "platform/draw3d.h"

struct UnitDataRecord;
struct UnitOrder;

void UnitOrderClear(UnitOrder* order);
void UnitOrderClearAt(UnitDataRecord* unit, int slot);
void UnitOrderClearAll(UnitDataRecord* unit);
int UnitOrderIndexCheck(int slot, const char* name);
int UnitOrderGetLast(const UnitDataRecord* unit);
int UnitOrderGetFree(const UnitDataRecord* unit);
// Where entry slot (or -1: the unit itself) leads.
Vec3 UnitOrderGetPos(const UnitDataRecord* unit, int slot);
void UnitOrderCheck(UnitDataRecord* unit);
void UnitOrderAddMove(UnitDataRecord* unit, float x, float y, float z);
void UnitOrderAddAttack(UnitDataRecord* unit, TargetRef target);
void UnitOrderAddFort(UnitDataRecord* unit, int fort);
void UnitOrderAddOrganize(UnitDataRecord* unit, int other);
void UnitOrderAddBuild(UnitDataRecord* unit);
void UnitOrderAddObject(UnitDataRecord* unit, int object);
void UnitOrderSetAttack(UnitDataRecord* unit, TargetRef target);
int UnitOrderSetSpecial(UnitDataRecord* unit);
void UnitOrderSetObject(UnitDataRecord* unit, int object);
void UnitOrderSetWait(UnitDataRecord* unit);
int UnitOrderDelete(UnitDataRecord* unit, int slot);

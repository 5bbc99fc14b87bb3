// Until orders, behaviour and unit values are built: queues that hold
// nothing, units without initiative, and the unit type's raw values.

#include "battle/unit.h"
#include "battle/unit_behaviour.h"
#include "battle/unit_order.h"
#include "battle/unit_values.h"
#include "shell/battle_tables.h"

// Value-initialises the order; the two helpers below apply this to one slot or to every slot of
// the unit.
void UnitOrderClear(UnitOrder* order) { *order = UnitOrder{}; }
void UnitOrderClearAt(UnitDataRecord* unit, int slot) { UnitOrderClear(&unit->orders[slot]); }
void UnitOrderClearAll(UnitDataRecord* unit) {
  for (UnitOrder& o : unit->orders) UnitOrderClear(&o);
}
// Valid slots are 0..UNIT_ORDERS-1; the name goes unused.
int UnitOrderIndexCheck(int slot, const char*) { return slot >= 0 && slot < UNIT_ORDERS; }
// Returns -1, meaning there is no last order, while the free slot reported below is always the
// first one, 0.
int UnitOrderGetLast(const UnitDataRecord*) { return -1; }
int UnitOrderGetFree(const UnitDataRecord*) { return 0; }
// Every slot's position is the unit's own current position, whatever the slot number.
Vec3 UnitOrderGetPos(const UnitDataRecord* unit, int) { return unit->body.pos; }
void UnitOrderCheck(UnitDataRecord*) {}
// Orders added or set here are accepted and dropped, so the queue always stays empty.
void UnitOrderAddMove(UnitDataRecord*, float, float, float) {}
void UnitOrderAddAttack(UnitDataRecord*, TargetRef) {}
void UnitOrderAddFort(UnitDataRecord*, int) {}
void UnitOrderAddOrganize(UnitDataRecord*, int) {}
void UnitOrderAddBuild(UnitDataRecord*) {}
void UnitOrderAddObject(UnitDataRecord*, int) {}
void UnitOrderSetAttack(UnitDataRecord*, TargetRef) {}
int UnitOrderSetSpecial(UnitDataRecord*) { return 0; }
void UnitOrderSetObject(UnitDataRecord*, int) {}
void UnitOrderSetWait(UnitDataRecord*) {}
int UnitOrderDelete(UnitDataRecord*, int) { return 0; }

// Each step answers 0: units never follow orders, search for enemies, retarget or act while idle.
int UnitOrderStep(UnitDataRecord*) { return 0; }
int UnitSearchEnemy(UnitDataRecord*) { return 0; }
int UnitAttackRetarget(UnitDataRecord*) { return 0; }
int UnitIdleStep(UnitDataRecord*) { return 0; }

// Gives the unit's UnitStatus row, falling back to row 0 when statusRow is out of range. For
// example, -1 or UNIT_STATUS_COUNT both read row 0, so the getters below never index outside the
// table.
static const UnitStatusRecord& TypeOf(const UnitDataRecord* unit) {
  int row = unit->statusRow;
  return UnitStatus[row >= 0 && row < UNIT_STATUS_COUNT ? row : 0];
}
// Each getter returns the type's raw value, with no modifier from the unit's own state.
float UnitGetHpMax(const UnitDataRecord* unit) { return TypeOf(unit).hp; }
float UnitGetAttack(const UnitDataRecord* unit) { return TypeOf(unit).attack; }
float UnitGetDefence(const UnitDataRecord* unit) { return TypeOf(unit).defence; }
float UnitGetMove(const UnitDataRecord* unit) { return TypeOf(unit).move; }
float UnitGetRange(const UnitDataRecord* unit) { return TypeOf(unit).range; }
float UnitGetSight(const UnitDataRecord* unit) { return TypeOf(unit).sight; }
float UnitGetBuild(const UnitDataRecord* unit) { return TypeOf(unit).build; }
// Ground and kind rates are neutral: 1.0 leaves any value they scale unchanged.
float UnitGetGroundRate(const UnitDataRecord*) { return 1.0f; }
float UnitGetKindRate(const UnitDataRecord*, int) { return 1.0f; }

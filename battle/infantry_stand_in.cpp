// Until infantry squads are built: units carry none.

#include "battle/infantry.h"
#include "battle/unit.h"

// Resets every field to its value-initialised default but keeps owner and slot, so the squad stays
// bound to its unit and its place beside it. Model and status row become -1 for none, HP starts
// full at 100, and both animation states and the hit box are set up afresh.
void InfantryClear(InfantryData* squad) {
  // Owner and slot are read first, since the reset below wipes them.
  int owner = squad->owner, slot = squad->slot;
  *squad = InfantryData{};
  squad->owner = owner;
  squad->slot = slot;
  squad->model = -1;
  squad->statusRow = -1;
  squad->hp = squad->hpMax = 100.0f;
  AnimStateInit(&squad->anim);
  AnimStateInit(&squad->animPrev);
  HitBoxInit(&squad->body);
}
// Each of the UNIT_SQUADS entries gets the unit's index as owner and its own position as slot
// before the clear, which keeps both.
void InfantryInitAll(UnitDataRecord* unit) {
  for (int i = 0; i < UNIT_SQUADS; i++) {
    unit->infantry[i].owner = unit->index;
    unit->infantry[i].slot = i;
    InfantryClear(&unit->infantry[i]);
  }
}
int InfantrySet(UnitDataRecord*, int) { return -1; }
// Deleting all squads leaves the same array state as a fresh init.
void InfantryDeleteAll(UnitDataRecord* unit) { InfantryInitAll(unit); }
void InfantryDelete(InfantryData* squad) { InfantryClear(squad); }
void InfantryUpdateAll(UnitDataRecord*) {}
void InfantryUpdate(InfantryData*) {}
void InfantryDrawAll(UnitDataRecord*) {}
void InfantryDraw(InfantryData*) {}
void InfantryDispAll(UnitDataRecord*) {}
void InfantryDisp(InfantryData*) {}
int InfantryCount(const UnitDataRecord*) { return 0; }
int InfantryPickHit(const UnitDataRecord*) { return -1; }
int InfantryDamage(UnitDataRecord*, AtkDataRecord*) { return 0; }

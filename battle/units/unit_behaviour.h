// Unit behaviour by AI type: the order generator of enemy, neutral and
// automatic units (ambush, advance, hunt, flee), enemy search and retargeting.
#pragma once

struct UnitDataRecord;

enum : int {
  AI_ROAM = 0,    // follows its queue, searches when idle or moving, retargets
  AI_AMBUSH = 1,  // waits until an enemy comes into reach
  AI_INVADE = 2,  // follows its queue without searching
  AI_FLEE = 3,    // no specials, no search
};

int UnitOrderStep(UnitDataRecord* unit);
int UnitSearchEnemy(UnitDataRecord* unit);
int UnitAttackRetarget(UnitDataRecord* unit);
int UnitIdleStep(UnitDataRecord* unit);

// Until the forts are built: the table exists, no fort is ever in use, and
// every operation leaves it so.

#include "battle/fort.h"

FortRecord FortTable[FORT_COUNT];
int32_t FortBaseModel[FORT_MODEL_COUNT];

// Every row is zeroed but keeps its own index and no model, so inUse is 0 for each of the
// FORT_COUNT rows.
void FortInit() {
  for (int i = 0; i < FORT_COUNT; i++) {
    FortTable[i] = FortRecord{};
    FortTable[i].index = i;
    FortTable[i].model = -1;
  }
  for (int32_t& m : FortBaseModel) m = -1;
}
// This reports no model for every number, whether it is in range or not.
int FortBaseModelLoad(int) { return -1; }
void FortDeleteAll() { FortInit(); }
void FortClear(FortRecord* fort) {
  int index = fort->index;
  *fort = FortRecord{};
  fort->index = index;
  fort->model = -1;
}
// The model number is ignored and the row is only cleared, so it never comes into use.
void FortSet(FortRecord* fort, int) { FortClear(fort); }
void FortDelete(FortRecord* fort) { FortClear(fort); }
void FortDraw() {}
void FortLabelDraw() {}
void FortUpdate() {}
void FortUpdateOne(FortRecord*) {}
int FortDamage(FortRecord*, AtkDataRecord*) { return 0; }
void FortCapture(FortRecord*, int) {}
void FortRepair(FortRecord*, float) {}
int FortCameraStep(float, float, float) { return 1; }
void FortDockExit(FortRecord*, int) {}
// These are fixed answers: an area of 6 columns and a supply pass every 180 steps.
int FortAreaRange(const FortRecord*) { return 6; }
int FortSupplyInterval(const FortRecord*) { return 180; }

// Until map and unit files are built: no file is read or written.

#include "battle/map_file.h"
#include "battle/unit_file.h"

int BlockSave(const char*) { return 0; }
int BlockLoad(const char*) { return 0; }
int UnitSaveSave(const char*, const PlayerSlotRecord*) { return 0; }
int UnitLoad(const char*) { return 0; }
int UnitLoadAct(const char*) { return 0; }
int UnitLoadEdit(const char*, PlayerSlotRecord*) { return 0; }
void UnitPlacementClear(UnitPlacement* placement) { *placement = UnitPlacement{}; }
int UnitLoadActCheck(int count) { return count >= 0 && count < UNIT_PLACEMENTS; }
int ActCameraStep(float, float, float) { return 1; }

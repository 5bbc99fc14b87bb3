// Until the world is drawn: nothing is, and the weapon points are the bodies.

#include "battle/block_map_draw.h"
#include "battle/unit.h"
#include "battle/unit_draw.h"

void BlockMapDraw() {}
void BlockCellDraw(int, int, int) {}
uint32_t BlockFaceColor(int, int, int) { return 0xffffffffu; }
void BlockMapDrawInvalidate() {}
void UnitDrawAll() {
  for (UnitDataRecord& u : UnitData) UnitWeaponPointsUpdate(&u);
}
void UnitDraw(UnitDataRecord*) {}
void UnitDispAll() {}
void UnitDisp(UnitDataRecord*) {}
void UnitRouteDrawAll() {}
void UnitRouteDraw(UnitDataRecord*) {}
void UnitWeaponPointsUpdate(UnitDataRecord* unit) {
  for (int m = 0; m < 2; m++) unit->muzzle[m] = unit->muzzleBase[m] = unit->body.pos;
}
int UnitIsVisible(const UnitDataRecord* unit) { return unit->side == 1 ? 1 : 0; }

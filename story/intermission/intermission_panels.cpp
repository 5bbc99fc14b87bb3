// The confirmations show the battle interface's own status panels: the
// unit type before and after a promotion, the production line a
// development opens, the infantry type a training brings.

#include "story/intermission/intermission_panels.h"

#include "battle_ui/panels/status_panels.h"

void IntermissionTypePanel(int unitType, int x, int y) { UnitTypePanelDisp(x, y, unitType); }

void IntermissionProductionPanel(int unitType, int x, int y) {
  ProductionPanelDisp(x, y, unitType);
}

void IntermissionInfantryPanel(int infantryType, int x, int y) {
  InfantryPanelDisp(static_cast<float>(x), static_cast<float>(y), infantryType);
}

void IntermissionPanelsFree() { StatusPanelImagesFree(); }

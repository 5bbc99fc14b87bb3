// Until the minimap is in the battle interface, the map grows out of the
// minimap's place at rest and has no terrain picture of its own.

#include "battle_ui/map_screen/map_screen_panels.h"

#include "battle_ui/panels/status_panels.h"

void MapScreenMiniCorners(float corner[4][2]) {
  for (int k = 0; k < 4; k++) {
    corner[k][0] = 630.0f;
    corner[k][1] = 470.0f;
  }
}

int MapScreenPicture() { return -1; }

void MapScreenUnitPanel(int unit, int x, int y) { UnitPanelDisp(x, y, unit); }

void MapScreenProductionTime(int x, int y, int unitType, int side, int progress) {
  ProductionTimeDisp(x, y, unitType, side, progress);
}

void MapScreenNoticeUpdate() {}

void MapScreenNoticeDraw() {}

// Until the minimap and the status panels are in the battle interface, the
// map grows out of the minimap's place at rest and has no terrain picture,
// and the left panel shows its frames empty.

#include "battle_ui/map_screen/map_screen_panels.h"

void MapScreenMiniCorners(float corner[4][2]) {
  for (int k = 0; k < 4; k++) {
    corner[k][0] = 630.0f;
    corner[k][1] = 470.0f;
  }
}

int MapScreenPicture() { return -1; }

void MapScreenUnitPanel(int, int, int) {}

void MapScreenProductionTime(int, int, int, int, int) {}

void MapScreenNoticeUpdate() {}

void MapScreenNoticeDraw() {}

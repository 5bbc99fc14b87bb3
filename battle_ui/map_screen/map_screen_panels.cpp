// The map screen grows out of the minimap: its corners start where the
// minimap shows the map's corners, and the big map is the minimap's own
// picture.

#include "battle_ui/map_screen/map_screen_panels.h"

#include "battle/core/battle_panels.h"
#include "battle/terrain/block_map.h"
#include "battle_ui/lists/notice_list.h"
#include "battle_ui/minimap/minimap.h"
#include "battle_ui/panels/status_panels.h"

void MapScreenMiniCorners(float corner[4][2]) {
  // The map's full extent, as the minimap draws it: the last column and
  // row reach one cell past their index.
  const float x = static_cast<float>(BlockMap.maxX) * MAP_CELL_X + MAP_CELL_X,
              z = static_cast<float>(BlockMap.maxZ) * MAP_CELL_Z + MAP_CELL_Z;
  const float world[4][2] = {{0, z}, {x, z}, {x, 0}, {0, 0}};
  for (int k = 0; k < 4; k++)
    MiniMapFromWorld(world[k][0], 0.0f, world[k][1], &corner[k][0], &corner[k][1]);
}

int MapScreenPicture() { return MiniMapState.image; }

void MapScreenUnitPanel(int unit, int x, int y) { UnitPanelDisp(x, y, unit); }

void MapScreenProductionTime(int x, int y, int unitType, int side, int progress) {
  ProductionTimeDisp(x, y, unitType, side, progress);
}

void MapScreenNoticeUpdate() { NoticeListUpdate(); }

void MapScreenNoticeDraw() { NoticeListDraw(); }

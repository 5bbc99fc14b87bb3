// What the map screen takes from the battle view's panels: the minimap's
// picture and its corners, the unit status panel, the production line of a
// dock and the notice list. Every call of the map screen into them is here.
#pragma once

// The minimap points of the map's corners (0, Z), (X, Z), (X, 0), (0, 0).
void MapScreenMiniCorners(float corner[4][2]);
// The minimap's terrain picture, -1 none.
int MapScreenPicture();
void MapScreenUnitPanel(int unit, int x, int y);
void MapScreenProductionTime(int x, int y, int unitType, int side, int progress);
void MapScreenNoticeUpdate();
void MapScreenNoticeDraw();

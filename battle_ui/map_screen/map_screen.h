// The full-screen map of the battle (battle mode 13): it grows out of the
// minimap over the darkened, frozen battle, shows every unit, fort and
// object with the order routes, labels and the left panel of the thing under
// the mouse, and gives orders to own units; the world stands still while it
// is open.
#pragma once

#include <cstdint>

#include "battle/core/target_ref.h"

// What a decide click would give the selected unit now.
enum : int {
  MAP_ORDER_REFUSED = -1,
  MAP_ORDER_NONE = 0,
  MAP_ORDER_MOVE = 1,
  MAP_ORDER_ATTACK = 2,
  MAP_ORDER_REPAIR = 3,
  MAP_ORDER_ORGANIZE = 4,
  MAP_ORDER_OBJECT = 5,
};

// Orders queued from this screen for one selection at most.
constexpr int MAP_ORDER_CAP = 4;
constexpr int MAP_PICK_HALF = 12;

struct MapScreenRecord {
  int xmax, zmax;      // the block map's largest column indices
  float left, bottom;  // where the map picture's left and bottom edges are drawn
  int darkness;        // alpha of the veil over the still picture
  float corner[4]
              [2];  // the map picture's corners now: top-left, top-right, bottom-right, bottom-left
  float miniCorner[4][2];  // where they stood on the minimap at opening
  TargetRef pointed;
  int pointedX, pointedY, pointedSide;
  int selected;      // the own unit receiving orders, -1 none
  uint8_t replaced;  // 1 once this selection's first order cleared the unit's queue
  int orderKind;     // MAP_ORDER_*
  int finish;        // 1: the selection ends with the next order
  Vec3 routeStart;
  uint8_t leave;
};

// Screen place of a world point on the open map.
void MapScreenFromWorld(const MapScreenRecord& map, float x, float z, float* sx, float* sy);
// Geometry from the block map, nothing pointed or selected.
void MapScreenInit(MapScreenRecord& map);
// What the mouse at (mx, my) points at, in the screen's pick order: own
// units without orders, own units with orders, every other unit, forts,
// objects, then the ground of the map. 1 when the pointed thing changed.
int MapScreenPoint(MapScreenRecord& map, int mx, int my);
// The order a click would give, with shift (action 14) keeping the selection.
void MapScreenOrderKind(MapScreenRecord& map, int shift);
// A decide and a cancel click on what is pointed.
void MapScreenDecide(MapScreenRecord& map);
void MapScreenCancel(MapScreenRecord& map);

// Runs the screen until it is left; leaves battle mode 13 set.
void BattleMap();
// The label beside a pointed unit, fort or object at (x, y).
void MapLabelDisp(int x, int y, const TargetRef& pointed);
// The large panel on the left: a unit's status, or a fort's docks.
void DockPanelDisp(const TargetRef& pointed);

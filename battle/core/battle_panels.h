// The records of the panels over the battle view: the minimap, the unit
// list and the fort list. The battle interface draws and serves them; they
// live here because the battle itself sets their shown flags (the debug
// overlay) and the map screen, the tutorials and the editors read and set
// their fields too.
#pragma once

#include <cstdint>

constexpr int PANEL_UNIT_ROWS = 101;  // one per UnitData row
constexpr int PANEL_FORT_ROWS = 11;   // one per FortTable row

// Minimap hover codes.
enum : int {
  MINIMAP_HOVER_NONE = 0,
  MINIMAP_HOVER_MAP = 1,
  MINIMAP_HOVER_MAP_BUTTON = 2,
  MINIMAP_HOVER_COMMAND_BUTTON = 3
};
// Minimap drags.
enum : int {
  MINIMAP_DRAG_NONE = 0,
  MINIMAP_DRAG_MOVE = 1,
  MINIMAP_DRAG_TURN_START = 2,
  MINIMAP_DRAG_TURN = 3
};

struct MiniMapStateRecord {
  int32_t image;                   // the terrain picture, -1 none
  uint8_t shown;                   // 1: drawn and answering the mouse
  uint8_t buttonsShown;            // 1: the map-screen and command buttons under it too
  int32_t anchorX;                 // 960 after a reset (off screen), 780 at rest
  int32_t anchorY;                 // 590
  int32_t hover;                   // MINIMAP_HOVER_*
  int32_t drag;                    // MINIMAP_DRAG_*
  int32_t dragStartX, dragStartY;  // the mouse when the turning drag began
  float dragStartTurn;             // the camera's turn and zoom then
  int32_t dragStartZoom;
};

struct PanelRowBox {
  float x, y, w, h;  // relative to the panel's origin
};

struct UnitListPanelRecord {
  uint8_t shown;
  int32_t x, y;                      // origin; x slides in to 5
  uint8_t rowUsed[PANEL_UNIT_ROWS];  // the unit has a card or chip this frame
  PanelRowBox row[PANEL_UNIT_ROWS];
  int32_t hovered;  // unit row under the mouse, -1 none
};

struct FortListPanelRecord {
  uint8_t shown;
  int32_t x, y;
  uint8_t rowUsed[PANEL_FORT_ROWS];
  PanelRowBox row[PANEL_FORT_ROWS];
  int32_t hovered;  // fort row under the mouse, -1 none
};

extern MiniMapStateRecord MiniMapState;
extern UnitListPanelRecord UnitListPanel;
extern FortListPanelRecord FortListPanel;

/*
 * Sets a map editor state to its start values and empties its player start table. MapEditStateInit
 * fills every field except the buttons, builds the .blo and .uni paths from the name, and lays out
 * the help line and tooltip empty. MapEditPlayerSlotsClear frees every start with direction 0.
 */
#include "tools/map_editor/map_edit_state.h"

#include <cstdio>
#include <cstring>

void MapEditPlayerSlotsClear(MapEditState& s) {
  for (PlayerSlotRecord& p : s.playerSlots) p = PlayerSlotRecord{-1, Vec3{0, 0, 0}, 0.0f};
}

void MapEditStateInit(MapEditState& s, const char* name) {
  s.mode = MAP_EDIT_SIZE;
  // A null name is treated as an empty one. snprintf cuts a long name so the path fits in 80
  // bytes.
  std::snprintf(s.bloPath, sizeof s.bloPath, "battle\\map\\%s.blo", name ? name : "");
  std::snprintf(s.uniPath, sizeof s.uniPath, "battle\\map\\%s.uni", name ? name : "");
  s.cursorType = 0;
  s.dragState = MAP_DRAG_NONE;
  for (int i = 0; i < 3; i++) s.dragStart[i] = s.dragEnd[i] = 0;
  s.placementType = 0;
  s.blockNumber = 0;
  s.blockTurn = 0;
  for (int y = 0; y < MAP_SIZE_Y; y++)
    s.column[y] = MapEditColumnCell{static_cast<uint8_t>(y == 0 ? SHAPE_CUBE : SHAPE_EMPTY), 0, 0};
  s.unitNumber = 0;
  s.unitSide = 1;
  std::snprintf(s.unitId, sizeof s.unitId, "%s", "未設定");
  s.objectNumber = 0;
  s.objectSide = 1;
  std::snprintf(s.objectId, sizeof s.objectId, "%s", "未設定");
  s.playerMember = 0;
  s.playerDir = 0.0f;
  // A new editor's starts face the way a cleared table does not.
  for (PlayerSlotRecord& p : s.playerSlots) p = PlayerSlotRecord{-1, Vec3{0, 0, 0}, 3.141592f};
  StringInit(s.helpLine);
  s.helpLine.maxWidth = MAP_EDIT_HELP_WIDTH;
  StringSet(s.helpLine, "");
  s.helpScroll = 0;
  StringInit(s.tooltip);
  StringSet(s.tooltip, "");
  s.tooltipTimer = MAP_EDIT_TOOLTIP_START;
  s.quit = 0;
}

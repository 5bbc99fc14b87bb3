// The map editor's terrain editing: the free placement that puts a cube into
// the block map and shapes the eight cells around it into matching slopes
// and corners, the box painting of block numbers and keep-out columns, the
// size changes and the wire box around the map. Everything writes BlockMap
// in place; cells are given as indices, boxes by two corners in any order.
#pragma once

#include "tools/map_editor/map_edit_state.h"

// How the slope rules see a cell.
enum : int {
  BLOCK_KIND_OPEN = 0,   // empty, invisible solid, or above the map's top
  BLOCK_KIND_SOLID = 1,  // a cube, or outside the map's sides or below its floor
  BLOCK_KIND_SLOPE = 2,  // a slope or corner
};
int BlockCellKind(int x, int y, int z);
// The column below (x, y, z) filled with cubes down to the floor.
void BlockFillBelow(int x, int y, int z);
// A cube at (x, y, z) on a filled column.
void BlockSetCube(int x, int y, int z);
// Shapes the neighbour (x, y, z) of a new cube that lies in keypad direction
// d from it (5: the cube's own cell).
void BlockSlopeSet(int x, int y, int z, int d);
// A cube with its number and turn, and the slopes around it.
void BlockPlaceFree(int x, int y, int z, int number, int turn);
// Number and turn of every cell of the box; shapes stay.
void BlockBoxSetNumber(int x1, int y1, int z1, int x2, int y2, int z2, int number, int turn);
// The keep-out flag of every column of the rectangle.
void KeepOutBoxSet(int x1, int z1, int x2, int z2, int value);
// After a size change: every empty floor cell inside the maxima a cube.
void MapSizeFillFloor();
// One maximum one step toward its limit (axis 0 x, 1 y, 2 z; step +1 or
// -1; x and z keep to 8..128, y to 2..8), then the floor filled.
void MapSizeStep(int axis, int step);
// The copied column: all nine levels, also those above the map's top.
void BlockColumnCopy(MapEditState& s, int x, int z);
void BlockColumnPaste(const MapEditState& s, int x, int z);
// The highlight of every cell inside the maxima for the mode, with the cell
// under the mouse at (cx, cy, cz).
void BlockHighlightWrite(const MapEditState& s, int cx, int cy, int cz);
// The twelve edges of the box around cells (x1, y1, z1) to (x2, y2, z2).
void EditBoxDraw(int x1, int y1, int z1, int x2, int y2, int z2, unsigned int colour);
// A left click of mode 2 on cell (x, y, z): a block on top of what stands
// there, square or with slopes by the placement type.
void BlockClickPlace(MapEditState& s, int x, int y, int z);
// The world input of modes 2, 3 and 4 for one frame.
void BlockEditInput(MapEditState& s);

// The battle terrain: one block map of cells 200 wide (x), 100 high (y) and
// 200 deep (z), at most 129 x 9 x 129, with per-column keep-out, fog and area
// grids and the block images; and every question the world asks of it.
//
// All queries only read the map, never fail and take any point, also one far
// outside the map (it is measured against the nearest edge cell).
#pragma once

#include <cstdint>

constexpr int MAP_SIZE_X = 129;
constexpr int MAP_SIZE_Y = 9;
constexpr int MAP_SIZE_Z = 129;
constexpr float MAP_CELL_X = 200.0f;
constexpr float MAP_CELL_Y = 100.0f;
constexpr float MAP_CELL_Z = 200.0f;
constexpr int BLOCK_IMAGES = 501;  // battle\block\NNNN.bmp, the numbers BlockStatus names
constexpr float BLOCK_NO_CEILING = 100000.0f;

// Cell shapes.
enum : int {
  SHAPE_EMPTY = 0,
  SHAPE_CUBE = 1,
  // 2..5 ramps rising toward -z, -x, +z, +x; 6..9 outer and 10..13 inner corners.
  SHAPE_RAMP_FIRST = 2,
  SHAPE_SLOPE_LAST = 13,
  SHAPE_HIDDEN_A = 14,  // invisible solids: never drawn, solid everywhere
  SHAPE_HIDDEN_B = 15,
};

struct BlockMapRecord {
  int32_t images[BLOCK_IMAGES];                           // image handles, -1 not loaded
  uint8_t shape[MAP_SIZE_X][MAP_SIZE_Y][MAP_SIZE_Z];      // SHAPE_*
  uint16_t stnum[MAP_SIZE_X][MAP_SIZE_Y][MAP_SIZE_Z];     // BlockStatus row 0..500
  uint8_t turn[MAP_SIZE_X][MAP_SIZE_Y][MAP_SIZE_Z];       // texture turn 0..3, quarter turns
  uint8_t highlight[MAP_SIZE_X][MAP_SIZE_Y][MAP_SIZE_Z];  // 0 none; the map editor's 3 and 4
  uint8_t keepout[MAP_SIZE_X][MAP_SIZE_Z];                // 1: no unit walks into the column
  uint8_t visible[MAP_SIZE_X][MAP_SIZE_Z];                // 1: seen by the player's side
  uint8_t area[MAP_SIZE_X][MAP_SIZE_Z];                   // side controlling the column, 0 none
  int32_t maxX, maxY, maxZ;                               // highest cell index in use on each axis
};

extern BlockMapRecord BlockMap;

// Every field back to an empty 9 x 3 x 9 map (images -1, all visible).
void BlockMapInit();
// Block image n (0..500) from battle\block\%04d.bmp: 1 loaded now, 0 bad
// number, already loaded or failed (reported).
int BlockBaseGhLoad(int number);
// Deletes every loaded block image, then BlockMapInit.
void BlockBaseGhDelete();
// The handle of block image n, -1 when n is outside 0..500 or the image is
// not loaded. Image numbers come from BlockStatus rows: take them through
// this, never as an index of BlockMap.images.
int BlockImageGet(int number);
// After a map is read: every cell whose shape is above 15 becomes empty, a
// turn above 3 keeps its low two bits, a block number above 500 becomes 0,
// and maxima outside 0..128, 0..8, 0..128 are clamped; one report for the
// lot. Returns the number of cells (and maxima) mended.
int BlockMapCheck();
// The shape of cell (i, j, k) as the queries see it: 0 for a cell outside
// the grid and for a code above 15.
int BlockCellShape(int i, int j, int k);

// The cell of a point is x / 200, y / 100, z / 200, each clamped into the
// map's indices and cut to its whole part (a value that is not a number
// takes the highest index).

// 0 free; else the cell's shape (1 for a cube or an invisible solid; a
// slope's code 2..13 only at or below its surface).
int BlockIsSolid(float x, float y, float z);
// From a free cell: the first ground found going down (a solid top or a
// slope's surface), 0 for none. From a filled cell: going up, the bottom of
// the first free row or a slope's surface, the map's top for none.
float BlockGroundHeight(float x, float y, float z);
// Surface height of slope cell (i, j, k) at the point's x and z.
float BlockSlopeHeight(float x, float y, float z, int i, int j, int k);
// From a free cell: the bottom of the first filled row above (slopes
// count). From a filled cell: the bottom of the run holding the point.
// BLOCK_NO_CEILING for none.
float BlockCeilingHeight(float x, float y, float z);
// The face of the nearest wall (cube, invisible solid or keep-out column)
// on that side along the point's row; a slope met first means no wall,
// which is the map's far face (XPlus, ZPlus) or 0 (XMinus, ZMinus). From
// inside a wall or a slope cell: the face where the wall begins behind the
// point (or no wall).
float BlockWallXPlus(float x, float y, float z);
float BlockWallXMinus(float x, float y, float z);
float BlockWallZPlus(float x, float y, float z);
float BlockWallZMinus(float x, float y, float z);
// GROUND_* of the BlockStatus row of the block under the point (the top of
// the run holding it); 0 for none, an invisible solid, or a block number
// outside the table.
int BlockGroundKind(float x, float y, float z);
void BlockWorldToCell(float x, float y, float z, int* i, int* j, int* k);
// The point's column and the row of its ground block: the first filled row
// below a free cell, the top of the run holding a filled one. A run solid
// up to the map's top reports row 0, as does a column empty below the point.
void BlockGroundCell(float x, float y, float z, int* i, int* j, int* k);
// Sight from point 1 to point 2 in 200-unit steps (the start never tested):
// 0 at a solid cell or within 300 on every axis of a fort in use. Only the
// steps within 400 of the map box are tested (beyond it there is no terrain
// and no fort), so a far point costs a few steps. A first point that is not
// finite, or a coordinate that is not a number, gives 0.
int BlockLineOfSight(float x1, float y1, float z1, float x2, float y2, float z2);
// The walk of BlockLineOfSight; live forts block it only when checkForts is 1
// (a line toward a fort passes every fort).
int BlockLineOfSightWalk(float x1, float y1, float z1, float x2, float y2, float z2,
                         int checkForts);
// A straight walk in flat 200-unit steps along the yaw between the points
// (1 for equal points): 0 once a step leaves the map's columns (a point
// between -200 and 0 still counts as column 0) or enters a keep-out column,
// and for a coordinate that is not a number.
int BlockLineWalkable(float x1, float y1, float z1, float x2, float y2, float z2);

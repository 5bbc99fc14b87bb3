// The block map on screen: cube faces toward empty neighbours, slope faces,
// side pieces, face colours (highlights, keep-out blink, fog), texture turns
// and area rims.
//
// The map is drawn from vertex buffers, one per block image, built from the
// map once and brought up to date when the map, its images, the fog, the
// areas or the highlights change; keep-out columns sit in buffers of their
// own that hold both of their blink colours, and pulsing highlights are
// built every frame. The cell-by-cell road (every face its own draw) gives
// the same picture and stays for comparison.
#pragma once

#include <cstdint>

#include "platform/draw3d.h"

// Render states, then the whole map.
void BlockMapDraw();
// Draws one cell by its shape, face by face.
void BlockCellDraw(int x, int y, int z);
// Vertex colour (ColorToVertex) of the faces of a cell in this frame's
// battle mode and frame; a cell outside the grid gets light grey.
uint32_t BlockFaceColor(int x, int y, int z);
// Forgets what the map draw built from the map and frees its buffers; the
// next draw builds them again.
void BlockMapDrawInvalidate();

// 1 (at start): from the buffers; 0: cell by cell with the view test of
// each cell.
void BlockMapDrawSetBatched(int on);

// One polygon of a cell: a face of four vertices drawn as the two triangles
// of `tris`, or a side piece of three. `image` is the block image handle
// (-1: the image is not loaded and the polygon is not drawn).
struct BlockPolygon {
  int image;
  int vertexCount;
  Vertex3D v[4];
  uint16_t tris[6];
};
constexpr int BLOCK_CELL_POLYGONS_MAX = 6;
// The polygons BlockCellDraw draws for the cell, in its order, with
// BlockFaceColor as their colour; their number. None for a cell outside
// the map, an empty or invisible cell, or a block number outside BlockStatus.
int BlockCellPolygons(int x, int y, int z, BlockPolygon out[BLOCK_CELL_POLYGONS_MAX]);
// The u, v of a horizontal face's corners c0..c3 by the texture turn (its
// low two bits).
void BlockFaceUvTurn(int turn, Vertex3D face[4]);
// The diffuse colour of the corners of a horizontal face of column (x, z)
// that lie on the border of its area.
void BlockAreaEdgeColor(int x, int z, Vertex3D face[4]);

// What the buffered road holds and has done since the program started.
struct BlockMapDrawInfo {
  int groups;  // buffers drawn each frame (block images, keep-out ones apart)
  int keepOutGroups;
  int triangles;     // in the buffers (one blink colour counted)
  int pulsingCells;  // built every frame
  int64_t fullBuilds;
  int64_t columnUpdates;  // columns recoloured in place
};
BlockMapDrawInfo BlockMapDrawInfoGet();

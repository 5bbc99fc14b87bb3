// The block map on screen: cube faces toward empty neighbours, slope faces,
// side pieces, face colours (highlights, keep-out blink, fog), texture turns
// and area rims.
#pragma once

#include <cstdint>

void BlockMapDraw();
void BlockCellDraw(int x, int y, int z);
// Vertex colour of the faces of a cell.
uint32_t BlockFaceColor(int x, int y, int z);
// Forgets what the map draw built from the map (after the cells, images or
// grids changed outside the world's own passes).
void BlockMapDrawInvalidate();

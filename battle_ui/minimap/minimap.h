// The minimap: a small top view of the battle map in the lower right of the
// battle view, made once per map and drawn each frame as a quad that turns
// with the battle camera, with the forts, units and the camera's view box on
// it. Dragging on it with the decide action moves the camera, with the
// cancel action turns and zooms it; its two buttons ask for the map screen
// and the overall-command menu. The record is MiniMapState
// (battle/core/battle_panels.h).
#pragma once

#include "platform/draw3d.h"

// The picture dropped (not deleted), both shown flags 1, the anchor off
// screen; the drag's start turn and zoom are kept.
void MiniMapReset();
// The picture of the block map now loaded: one pixel a column, the colour
// of its top block, +x to the right and +z upward, framed in white; xmax x
// zmax pixels (the last column and the first row fall under the frame).
void MiniMapMake();
void MiniMapFree();
// The minimap point of a world point (its height ignored), and back (y 0).
void MiniMapFromWorld(float x, float y, float z, float* sx, float* sy);
Vec3 MiniMapToWorld(float sx, float sy);
// The mouse; once a frame.
void MiniMapUpdate();
// The slide and the drawing; once a frame. Counts every shown unit's map
// marker down.
void MiniMapDraw();

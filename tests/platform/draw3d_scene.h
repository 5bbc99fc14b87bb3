// Pieces of 3D scenes for rendered-frame tests.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/draw3d.h"

// The kit's 3D state and the device as after KitStart, the eye at the
// origin looking along +z.
void Scene3DReset();
// A vertex with normal (0, 0, -1) (toward the eye at the origin).
Vertex3D V(float x, float y, float z, uint32_t diffuse, uint32_t specular = 0, float u = 0,
           float v = 0);
// Two triangles of a square facing the eye, centred at `centre`, clockwise
// on screen: top-left, top-right, bottom-right, top-left, bottom-right,
// bottom-left, with u, v from (0, 0) at the top-left to (1, 1).
std::vector<Vertex3D> FacingQuad(Vec3 centre, float half, uint32_t diffuse, uint32_t specular);
// Three textured cubes seen from above at an angle, lit, culled and depth
// tested, drawn face by face as the block map draws them, or (fromBuffer)
// the same triangles from one vertex buffer per image.
void Scene3DBlocks(bool fromBuffer = false);

// Model descriptions for the draw's tests, the model-demo screen and the
// draw benchmark, written with the MV1 writer.
#pragma once

#include <cstdint>
#include <vector>

#include "model/mv1_writer.h"

// A square of 2 x 2 units in the z = 0 plane facing -z (its front faces the
// eye of a camera on the -z side), one UV set over it, one material.
Mv1ModelDesc FixtureBoard(ColorF diffuse, int blendMode = 1, int blendParam = 255);
// The textured cube without toon shading: one diffuse texture
// ("tex\\paint.png"), no alpha picture, a plain lit material; the cube's
// frame sits at the origin. cullMode as the device numbers it.
Mv1ModelDesc FixturePlainCube(int cullMode = 3);
// The two-bone arm with a shape that bulges its middle ring and one
// animation, "swing" (30 long): the upper arm turns 0.6 about z, the
// forearm -1.0, and the bulge grows from 0 to 1.
Mv1ModelDesc FixtureArmSwinging();
// The swinging arm with only the skinned lists of one road: the four- and
// eight-bone lists (drawn from buffers) or the free-bones list that covers
// both segments (skinned on the processor).
Mv1ModelDesc FixtureArmOnBuffers();
Mv1ModelDesc FixtureArmOnProcessor();
// A sphere of `radius` units in one rigid list with smooth normals and one
// UV set, of toon kind `toonKind` (0 plain): banded by the built-in
// four-grey ramp, with an outline of `outline` units (at least 1.5 pixels
// on screen) in a dark blue.
Mv1ModelDesc FixtureToonSphere(float radius, int toonKind, float outline);
// Two top frames with a board each, 10 units apart along x, the first
// with material 0, the second with material 1.
Mv1ModelDesc FixtureTwoBoards();
// Rigid lists in one mesh whose vertex counts are given, each list one
// triangle over its first three vertices (every list vertex is the mesh's
// one vertex).
Mv1ModelDesc FixtureListsOfSizes(const std::vector<int>& vertexCounts);

// A checker of two colours, cells of `cell` pixels, as ARGB rows.
std::vector<uint32_t> CheckerPixels(int w, int h, int cell, uint32_t a, uint32_t b);

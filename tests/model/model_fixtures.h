// Model descriptions the model tests, the fuzz target and the benchmark
// write with the MV1 writer.
#pragma once

#include <string>
#include <vector>

#include "model/mv1_writer.h"

// Two top frames: a textured cube (one mesh, 24 vertices, one material with
// a texture layer and a shading record) and a lamp frame with a light;
// physics bodies on both with a joint.
Mv1ModelDesc FixtureTexturedCube();
// A root with an upper and a lower arm; the skin frame's positions carry up
// to 8 weights over two skin bones, in lists of every kind.
Mv1ModelDesc FixtureTwoBoneArm();
// The arm whose upper arm swings a quarter turn about z (x towards +y)
// while the forearm slides out from 4 to 6 along it, over 10 time units.
Mv1ModelDesc FixtureArmSwing();
// The arm with a shape on its skin and animation sets whose key sets use
// every key type, target, time encoding, value encoding and count size.
Mv1ModelDesc FixtureArmAnimated();
// The cube with two shapes and an animation of their weights.
Mv1ModelDesc FixtureShapedCube();
// Three top frames: a chain `depth` frames deep and a fan of `width`
// children, meshes on some of them, so change bits span many words.
Mv1ModelDesc FixtureDeepWide(int depth = 200, int width = 100);
// About `triangles` skinned triangles in a grid over two bones and one
// animation.
Mv1ModelDesc FixtureSkinnedGrid(int triangles);

// A tree of seven frames over three levels with a triangle on most of them
// and two materials, for the runtime's matrices and draw state:
//   0 root (10, 0, 0), mesh "hull"
//     1 turret (0, 5, 0)
//       2 gun (3, 0, 0), mesh "gun"
//       5 fixed (0, 0, 7), ignores its parent's matrix
//     3 hidden (0, -1, 0), hidden in the file, mesh "hull"
//       4 underHidden (1, 0, 0), mesh "gun"
//   6 second (0, 0, -4) turned a quarter about y, mesh "gun"
//     7 secondChild (2, 0, 0)
Mv1ModelDesc FixtureFrameTree();

// One key set of an animation description.
Mv1KeySetDesc FixtureKeys(int type, int target, std::vector<float> times, std::vector<float> values,
                          Mv1Times t = Mv1Times::Explicit, Mv1Values v = Mv1Values::Floats,
                          int countBytes = 4);

struct NamedFixture {
  const char* name;
  Mv1ModelDesc model;
};
// The round-trip table.
std::vector<NamedFixture> ModelFixtures();

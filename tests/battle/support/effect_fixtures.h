// Effect images and models for the effect tests, the effect demo and the
// effect benchmark: small procedural pictures and shapes in the places the
// battle loads them from, so that every effect type draws something that
// reads as what it is (puffs, flashes, rings, pieces).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/mv1_writer.h"

// Effect model `number` (0-9): 0, 1, 4 and 6 a textured board of 200 x 200
// facing -z; 2 a ring board (material 0) with a wall back 100 along +z
// (material 1); 3 a puff of three crossed boards inside three larger ones
// (materials 0 and 1); 5 a cube whose side faces take
// material 0 and whose ends material 1; 7 a cross of two boards reaching
// 200 along +y (a muzzle flash); 8 and 9 small cubes (a cartridge and a
// grenade). Every model has one texture, "fx.bmp" beside it, on material 0's
// first layer (and on material 1's).
Mv1ModelDesc EffectFixtureModel(int number);
// Effect image `number` (0-12), 32 x 32 ARGB: 0 a soft round spot, 1 and 2
// cloudy puffs, 3 a star, 4 a dust cloud, 5 a glow, 6 a sparkle, 7 a ring
// band, 8 metal, 9 a plain square, 10 brass, 11 olive, 12 a long streak.
std::vector<uint32_t> EffectFixtureImage(int number);
constexpr int EFFECT_FIXTURE_IMAGE_SIZE = 32;

// Writes the 13 images as battle/effect/graph/NNNN.bmp and the 10 models as
// battle/effect/model/NNNN.mv1 (with their texture) under a host folder.
// Numbers listed in `skip` are left out. False when a file could not be written.
bool EffectAssetsWrite(const std::string& hostRoot, const std::vector<std::string>& skip = {});

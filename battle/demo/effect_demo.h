// effect-demo: the battle effects' test screen. It writes small effect
// images and models into a temporary game folder, loads them as a battle
// does, and over a small floor with a few block columns keeps the effect
// table busy: the three explosions with their rays, smoke, dust, muzzle
// flashes and cartridges, sparks, hit flashes, warp rings and sparks,
// debris, fragments, grenades, streaks, beams, repair sparkles and orbits
// round a moving unit with its shadow, under a slowly turning camera, until
// Escape or a closed window.
#pragma once

// Opens the window, runs the screen, closes the window. 0, or -1 when the
// kit does not start or the effect files cannot be written.
int EffectDemoScreen();
// One frame of the demo's world and picture after `frame` frames (the
// screen's own loop calls it; tests may too): the effects it starts, one
// effect update, and the draw. The effect base must be loaded.
void EffectDemoFrame(int frame);

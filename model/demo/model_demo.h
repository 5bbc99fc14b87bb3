// model-demo: the model draw's test screen. It writes a few models with the
// MV1 writer into a temporary folder (a textured cube, the swinging arm
// skinned on the card and again on the processor, an additive board and a
// toon sphere with its outline), loads them with
// ModelFileLoad and draws them lit, textured and animated under a turning
// camera until Escape or a closed window.
#pragma once

// Opens the window, runs the screen, closes the window. 0, or -1 when the
// kit does not start or a model does not load.
int ModelDemoScreen();

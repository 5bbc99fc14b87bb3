// The battle's pulsing colours (indices 0..13 into two tables), ring
// markers, pulse lines and range circles, and the debug overlay.
#pragma once

#include "platform/graphics.h"

void PulseColorRGB(int index, int* r, int* g, int* b);
// ColorToScreen of PulseColorRGB, for 2D drawing and 3D lines.
int PulseColor(int index);
// For model materials; alpha is always 1.
void PulseColorF(ColorF* colour, int index);
void RingMarkerDraw(float x, float y, float z, int index);
void PulseLine3D(float x1, float y1, float z1, float x2, float y2, float z2, int index);
void RangeCircleDisp(float x, float y, float z, float radius, int index);
void BattleDebugDisp();

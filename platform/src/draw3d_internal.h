// The kit's 3D state as its draws read it. Not for game code.
#pragma once

#include <cstdint>

#include "platform/device3d.h"
#include "platform/draw3d.h"

struct Kit3DState {
  int lighting = 1;
  DeviceLight lights[DEVICE_LIGHTS] = {};
  int lightOn[DEVICE_LIGHTS] = {};
  Material material{};
  int useVertexDiffuse = 1, useVertexSpecular = 1;
  int zUse = 0, zWrite = 0;
  int culling = 0;
  int alphaFunc = DEVICE_CMP_GREATER, alphaRef = 0;
  int fogMode = FOG_OFF;
  uint32_t fogColor = 0;
  float fogStart = 0.0f, fogEnd = 1.0f, fogDensity = 1.0f;
};
const Kit3DState& Kit3D();

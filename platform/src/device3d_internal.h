// What the parts of the 3D device and the kit's 3D layer share. Not for game
// code.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/device3d.h"
#include "platform/draw3d.h"

// --- the device's states ---------------------------------------------------------

struct DeviceStageState {
  int texture = -1;
  int colorOp = DEVICE_TOP_DISABLE, colorArg1 = DEVICE_TA_TEXTURE, colorArg2 = DEVICE_TA_CURRENT;
  int alphaOp = DEVICE_TOP_DISABLE, alphaArg1 = DEVICE_TA_TEXTURE, alphaArg2 = DEVICE_TA_CURRENT;
  int colorArg0 = DEVICE_TA_CURRENT, alphaArg0 = DEVICE_TA_CURRENT;
  int result = DEVICE_TA_CURRENT;
  int texCoordIndex = 0;
};

struct DeviceSamplerState {
  int address[3] = {DEVICE_ADDRESS_WRAP, DEVICE_ADDRESS_WRAP, DEVICE_ADDRESS_WRAP};
  int minFilter = DEVICE_FILTER_POINT, magFilter = DEVICE_FILTER_POINT,
      mipFilter = DEVICE_FILTER_NONE;
  int anisotropy = 1;
};

struct DeviceStateBlock {
  Material material{{1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0};
  int cullMode = DEVICE_CULL_CCW;
  int lighting = 1, specular = 0;
  int diffuseSource = DEVICE_SOURCE_VERTEX, specularSource = DEVICE_SOURCE_VERTEX;
  int normalizeNormals = 0;
  ColorF ambient{0, 0, 0, 0};
  int zEnable = 1, zWrite = 1, zFunc = DEVICE_CMP_LESSEQUAL;
  int alphaFunc = DEVICE_CMP_ALWAYS, alphaRef = 0;
  int blendOn = 0, blendSource = DEVICE_BLEND_ONE, blendDestination = DEVICE_BLEND_ZERO,
      blendOp = DEVICE_BLENDOP_ADD;
  int depthBias = 0;
  int fillMode = DEVICE_FILL_SOLID, shadeMode = DEVICE_SHADE_GOURAUD;
  uint32_t textureFactor = 0xFFFFFFFFu;
  int fogMode = DEVICE_FOG_NONE;
  uint32_t fogColor = 0;
  float fogStart = 0, fogEnd = 1, fogDensity = 1;
  Matrix world = MatrixIdentity(), view = MatrixIdentity(), projection = MatrixIdentity();
  DeviceLight lights[DEVICE_LIGHTS] = {};
  int lightOn[DEVICE_LIGHTS] = {};
  DeviceStageState stages[DEVICE_STAGES];
  DeviceSamplerState samplers[DEVICE_STAGES];
  int vertexShader = -1, pixelShader = -1;
  uint32_t vertexFormat = 0;
  int declNormalMap = 0, declKind = -1, declUvSets = 0;
  int streamBuffer = 0, streamStride = 0, indexBuffer = 0;
  int constBankMask = 1;
};

// The states now; written only through the setters of device3d_state.cpp.
const DeviceStateBlock& DeviceState();
// Set by every change of something the shaders read, cleared by the GL side.
extern bool gDeviceUniformsDirty;
// The registers that changed since the GL side last sent them: [lo, hi).
struct DeviceConstDirty {
  int lo, hi;
};
DeviceConstDirty& DeviceConstDirtyRange(int kind);
// The registers the shaders see (the selected banks merged).
const float* DeviceConstEffective(int kind);

// --- buffers (device3d_buffers.cpp) --------------------------------------------------

struct DeviceBuffer {
  bool index = false;
  bool dynamic = false;
  uint32_t format = 0;
  std::vector<uint8_t> bytes;
  bool locked = false;
  int lockOffset = 0, lockBytes = 0;
  unsigned gl = 0;               // GL name, 0 until first drawn from
  int dirtyLo = 0, dirtyHi = 0;  // bytes the GL copy lacks
};
DeviceBuffer* DeviceBufferFind(int handle, bool index);
// A released buffer is no longer bound (device3d_state.cpp).
void DeviceUnbindBuffer(int handle);
// The buffer's GL name with its bytes sent (0 without a context).
unsigned DeviceBufferGl(DeviceBuffer* b);
// Drops every GL name (the bytes stay for the next context).
void DeviceBuffersReleaseGl();

// The attribute layout of a draw: a vertex format or a model declaration.
struct DeviceInputLayout {
  uint32_t format = 0;  // non-zero: a vertex format
  int declNormalMap = 0, declKind = -1, declUvSets = 0;
  bool operator==(const DeviceInputLayout& o) const {
    return format == o.format && declNormalMap == o.declNormalMap && declKind == o.declKind &&
           declUvSets == o.declUvSets;
  }
  bool Valid() const { return format != 0 || declKind >= 0; }
};
DeviceInputLayout DeviceCurrentLayout();

// --- the GL side (device3d_gl.cpp) ---------------------------------------------------------

void DeviceGlStart();
void DeviceGlEnd();
bool DeviceGlReady();
// One draw with the states in force. Vertices from a buffer (buffer > 0,
// stride, base vertex) or from `memory`; 32-bit indices from `indices`
// (memory) or the bound index buffer (16-bit, from firstIndex), or none
// (`arrays`: a buffer's vertices from the base vertex on).
struct DeviceGlDraw {
  unsigned mode = 0;  // GL primitive
  DeviceInputLayout layout;
  int stride = 0;
  int vertexBuffer = 0, baseVertex = 0;
  const void* memory = nullptr;
  int memoryBytes = 0;
  int indexBuffer = 0, firstIndex = 0;
  const uint32_t* indices = nullptr;
  int indexCount = 0;   // with `arrays`: the vertices drawn
  bool arrays = false;  // from the buffer in order, without indices
  // Instanced draws (indexed, from buffers): the copies and their rows.
  int instances = 0;
  const float* rows = nullptr;
  int rowsPerInstance = 0;
  int target = -2;
  int clip[4] = {0, 0, 800, 600};
};
void DeviceGlSubmit(const DeviceGlDraw& draw);
// After a buffer's GL name went: nothing may keep pointing at it.
void DeviceGlForgetBuffers();

// --- draws from memory batched (device3d_draw.cpp) ------------------------------------------

// Draws the batch of consecutive draws from memory, if any. Every change of
// a state calls it first, so a batch is drawn with the states it was made in.
void Draw3DBatchFlushInternal();
DeviceStats& DeviceStatsMutable();

// --- the recorder (device3d_record.cpp) --------------------------------------------------------

bool DeviceRecording();
void DeviceRecordAdd(const char* name, std::initializer_list<double> args, bool changed = true,
                     const float* values = nullptr, int valueCount = 0);
// While one lives, recorded device calls are marked as the kit's own.
struct DeviceKitScope {
  DeviceKitScope();
  ~DeviceKitScope();
};

// --- the kit's 3D state (draw3d_state.cpp, draw3d_camera.cpp) ---------------------------------

void Draw3DStateReset();
void CameraStateReset();

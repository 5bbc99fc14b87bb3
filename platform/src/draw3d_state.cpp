// The kit's 3D state: lighting switch, the light, material and its vertex
// colour switches, depth, culling, alpha test and fog; the shader base
// indices that follow the lighting, lights and fog; and the calls that send
// lights, fog and alpha test to the device.

#include "platform/device3d.h"
#include "platform/draw3d.h"
#include "platform/src/device3d_internal.h"
#include "platform/src/draw3d_internal.h"

namespace {

// Builds the light that a fresh state gives to slot 0. Fields not set here stay zero because of
// the value-initialisation on the next line.
DeviceLight DefaultLight() {
  DeviceLight l{};
  l.type = DEVICE_LIGHT_DIRECTIONAL;
  l.diffuse = ColorF{1, 1, 1, 1};
  l.specular = ColorF{0.5f, 0.5f, 0.5f, 1};
  l.ambient = ColorF{0.3f, 0.3f, 0.3f, 1};
  l.direction = Vec3{0.2f, -0.3f, -0.1f};
  l.range = 2000.0f;
  l.attenuation0 = 1.0f;
  return l;
}

// Only light 0 is filled in and switched on here. Every other field, including the lighting switch
// and the other lights, keeps the default that Kit3DState gives it.
Kit3DState FreshKit() {
  Kit3DState k;
  k.lights[0] = DefaultLight();
  k.lightOn[0] = 1;
  k.material =
      Material{{1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}, {1, 1, 1, 1}, {0.1f, 0.1f, 0.1f, 1}, 10.0f};
  return k;
}

// Defined before gBaseIndicesMade in this file, so static initialisation builds it before
// RebuildBaseIndices first reads it.
Kit3DState gKit = FreshKit();
// These are cached results of RebuildBaseIndices. Any setter that changes the lighting switch, a
// light's type or on switch, or the fog mode must call RebuildBaseIndices, or the two getters
// below return stale values.
int gVertexBase = 0, gPixelBase = 0;

// The lighting, light and fog digits of the shader slots.
void RebuildBaseIndices() {
  // Worked example with lighting on, fog mode 0 and only light 0 on and directional: pixelTypes =
  // 2*72 = 144, so gPixelBase = 1728 + 432 + 144 = 2304, and gVertexBase = 24576 + 4096 +
  // type*128.
  int any = 0, vertexTypes = 0, pixelTypes = 0;
  static const int kVertexWeights[3] = {128, 32, 8}, kPixelWeights[3] = {72, 24, 8};
  for (int i = 0; i < DEVICE_LIGHTS; i++) {
    // A switched-off light counts as DEVICE_LIGHT_OFF whatever type it still holds.
    const int type = gKit.lightOn[i] ? gKit.lights[i].type : DEVICE_LIGHT_OFF;
    if (type == DEVICE_LIGHT_OFF) continue;
    any = 1;
    vertexTypes += type * kVertexWeights[i];
    // The pixel part only tells directional (2) from any other light that is on (1). The vertex
    // part uses the type value itself.
    pixelTypes += (type == DEVICE_LIGHT_DIRECTIONAL ? 2 : 1) * kPixelWeights[i];
  }
  const int lit = gKit.lighting ? 1 : 0;
  gVertexBase = lit * 24576 + any * 4096 + gKit.fogMode * 512 + vertexTypes;
  gPixelBase = lit * 1728 + any * 432 + pixelTypes;
}

}  // namespace

const Kit3DState& Kit3D() { return gKit; }

// The indices follow the fresh state from the start, before any KitStart.
const bool gBaseIndicesMade = (RebuildBaseIndices(), true);

// The indices are not worked out on demand, so they are rebuilt straight after the state is
// replaced.
void Draw3DStateReset() {
  gKit = FreshKit();
  RebuildBaseIndices();
}

int DeviceVertexShaderBaseIndex() { return gVertexBase; }
int DevicePixelShaderBaseIndex() { return gPixelBase; }

// --- lighting and the light ---------------------------------------------------------

int LightingSet(int on) {
  // Each entry point records its call first, before anything is stored or checked.
  DeviceRecordAdd("LightingSet", {static_cast<double>(on)});
  gKit.lighting = on ? 1 : 0;
  RebuildBaseIndices();
  // Unlike the other setters, this sends the switch to the device at once. The device call sits
  // inside a DeviceKitScope, as every device call in this file does.
  DeviceKitScope scope;
  DeviceSetLighting(gKit.lighting);
  return 0;
}

int LightingGet() { return gKit.lighting; }

// Unlike LightSetDirection, this also forces light 0 to directional and on, so the shader indices
// must be rebuilt.
int LightSetDirectional(float x, float y, float z) {
  DeviceRecordAdd("LightSetDirectional", {x, y, z});
  gKit.lights[0].type = DEVICE_LIGHT_DIRECTIONAL;
  gKit.lights[0].direction = Vec3{x, y, z};
  gKit.lightOn[0] = 1;
  RebuildBaseIndices();
  return 0;
}

// Only the vector changes; the type and on switch stay as they are, so no rebuild is needed.
int LightSetDirection(float x, float y, float z) {
  DeviceRecordAdd("LightSetDirection", {x, y, z});
  gKit.lights[0].direction = Vec3{x, y, z};
  return 0;
}

// The position is stored whatever the light's type. Like the colours below, it reaches the device
// only through LightsApply.
int LightSetPosition(float x, float y, float z) {
  DeviceRecordAdd("LightSetPosition", {x, y, z});
  gKit.lights[0].position = Vec3{x, y, z};
  return 0;
}

int LightSetDiffuse(ColorF c) {
  DeviceRecordAdd("LightSetDiffuse", {c.r, c.g, c.b, c.a});
  gKit.lights[0].diffuse = c;
  return 0;
}

int LightSetSpecular(ColorF c) {
  DeviceRecordAdd("LightSetSpecular", {c.r, c.g, c.b, c.a});
  gKit.lights[0].specular = c;
  return 0;
}

int LightSetAmbient(ColorF c) {
  DeviceRecordAdd("LightSetAmbient", {c.r, c.g, c.b, c.a});
  gKit.lights[0].ambient = c;
  return 0;
}

// Every light setter here touches slot 0 only.
int LightSetEnable(int on) {
  DeviceRecordAdd("LightSetEnable", {static_cast<double>(on)});
  gKit.lightOn[0] = on ? 1 : 0;
  RebuildBaseIndices();
  return 0;
}

// --- material -----------------------------------------------------------------------------

int MaterialSet(const Material& m) {
  // The record lists the diffuse, ambient, specular and emissive colours, then the power. Nothing
  // in this file sends the material to the device.
  DeviceRecordAdd("MaterialSet",
                  {m.diffuse.r, m.diffuse.g, m.diffuse.b, m.diffuse.a, m.ambient.r, m.ambient.g,
                   m.ambient.b, m.ambient.a, m.specular.r, m.specular.g, m.specular.b, m.specular.a,
                   m.emissive.r, m.emissive.g, m.emissive.b, m.emissive.a, m.power});
  gKit.material = m;
  return 0;
}

int MaterialUseVertexDiffuse(int on) {
  DeviceRecordAdd("MaterialUseVertexDiffuse", {static_cast<double>(on)});
  gKit.useVertexDiffuse = on ? 1 : 0;
  return 0;
}

int MaterialUseVertexSpecular(int on) {
  DeviceRecordAdd("MaterialUseVertexSpecular", {static_cast<double>(on)});
  gKit.useVertexSpecular = on ? 1 : 0;
  return 0;
}

// --- fog -------------------------------------------------------------------------------------

int FogSetMode(int mode) {
  // The call is recorded before validation, so rejected modes also appear in the record. A
  // rejected mode leaves both the fog mode and the indices unchanged.
  DeviceRecordAdd("FogSetMode", {static_cast<double>(mode)});
  if (mode < FOG_OFF || mode > FOG_LINEAR) return -1;
  gKit.fogMode = mode;
  RebuildBaseIndices();
  return 0;
}

int FogSetColor(int r, int g, int b) {
  DeviceRecordAdd("FogSetColor",
                  {static_cast<double>(r), static_cast<double>(g), static_cast<double>(b)});
  // Only the low 24 bits of ColorToScreen's result are kept; the top byte is dropped.
  gKit.fogColor = ColorToScreen(r, g, b) & 0xFFFFFFu;
  return 0;
}

// No ordering between start and end is enforced.
int FogSetRange(float start, float end) {
  DeviceRecordAdd("FogSetRange", {start, end});
  gKit.fogStart = start;
  gKit.fogEnd = end;
  return 0;
}

int FogSetDensity(float density) {
  DeviceRecordAdd("FogSetDensity", {density});
  gKit.fogDensity = density;
  return 0;
}

// --- depth, culling and alpha test --------------------------------------------------------------

int ZBufferSetUse(int on) {
  // The depth and culling switches are only stored here; this file never sends them to the device.
  DeviceRecordAdd("ZBufferSetUse", {static_cast<double>(on)});
  gKit.zUse = on ? 1 : 0;
  return 0;
}

int ZBufferSetWrite(int on) {
  DeviceRecordAdd("ZBufferSetWrite", {static_cast<double>(on)});
  gKit.zWrite = on ? 1 : 0;
  return 0;
}

int DrawSetCulling(int mode) {
  DeviceRecordAdd("DrawSetCulling", {static_cast<double>(mode)});
  if (mode < 0 || mode > 2) return -1;
  gKit.culling = mode;
  return 0;
}

int DrawSetAlphaTest(int cmp, int ref) {
  DeviceRecordAdd("DrawSetAlphaTest", {static_cast<double>(cmp), static_cast<double>(ref)});
  // Both arguments are checked before either is stored, so a failed call changes neither.
  if (cmp < DEVICE_CMP_NEVER || cmp > DEVICE_CMP_ALWAYS || ref < 0 || ref > 255) return -1;
  gKit.alphaFunc = cmp;
  gKit.alphaRef = ref;
  return 0;
}

// --- to the device
// ------------------------------------------------------------------------------------

int LightsApply() {
  DeviceRecordAdd("LightsApply", {});
  DeviceKitScope scope;
  for (int i = 0; i < DEVICE_LIGHTS; i++) {
    // Parameters are sent only for lights that are on, but every slot gets its enable switch, so
    // lights that are off are switched off on the device too.
    if (gKit.lightOn[i]) DeviceSetLight(i, gKit.lights[i]);
    DeviceLightEnable(i, gKit.lightOn[i]);
  }
  return 0;
}

int FogApply() {
  DeviceRecordAdd("FogApply", {});
  DeviceKitScope scope;
  // All fog values are sent even when the mode is off.
  DeviceSetFog(gKit.fogMode, gKit.fogColor, gKit.fogStart, gKit.fogEnd, gKit.fogDensity);
  return 0;
}

int AlphaTestApply() {
  DeviceRecordAdd("AlphaTestApply", {});
  DeviceKitScope scope;
  DeviceSetAlphaTest(gKit.alphaFunc, gKit.alphaRef);
  return 0;
}

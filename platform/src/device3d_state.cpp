// The device's render states, lights, material, matrices, texture stages,
// samplers, shader slots and constant registers: what is held, compared
// with what a caller sets, and recorded. The GL side reads them at a draw.

#include <cstring>

#include "platform/device3d.h"
#include "platform/src/device3d_internal.h"

// Set by every state change that goes through Change, and by a reset; it starts true, so uniforms
// count as stale before anything is set.
bool gDeviceUniformsDirty = true;

namespace {

// Every stage reads the coordinate set with its own number (stage 3 reads set 3); stage 0 gets its
// colour and alpha ops; every other field keeps DeviceStateBlock's defaults.
DeviceStateBlock FreshState() {
  DeviceStateBlock s;
  for (int i = 0; i < DEVICE_STAGES; i++) s.stages[i].texCoordIndex = i;
  // A fresh device modulates the texture by the diffuse colour on stage 0.
  s.stages[0].colorOp = DEVICE_TOP_MODULATE;
  s.stages[0].alphaOp = DEVICE_TOP_SELECTARG1;
  return s;
}

// The one held state that every setter compares against; DeviceResetState replaces it whole.
DeviceStateBlock gState = FreshState();

// A register counts only once its set flag is on, so an unset register in a higher bank does not
// hide a value written to a lower bank.
struct ConstBank {
  float regs[DEVICE_VS_REGISTERS][4];
  bool set[DEVICE_VS_REGISTERS];
};
// [kind][bank]; the pixel kind uses the first DEVICE_PS_REGISTERS.
ConstBank gBanks[2][DEVICE_CONST_BANKS];
// The merged registers under the selected banks, which DeviceConstEffective hands out; they are
// rebuilt only by MergeRegisters.
float gEffective[2][DEVICE_VS_REGISTERS][4];
// Per kind, the [lo, hi) range of gEffective changed since the range was last emptied; lo >= hi
// means empty. Both start out covering every register.
DeviceConstDirty gConstDirty[2] = {{0, DEVICE_VS_REGISTERS}, {0, DEVICE_PS_REGISTERS}};

int RegisterCount(int kind) {
  return kind == DEVICE_CONST_VERTEX ? DEVICE_VS_REGISTERS : DEVICE_PS_REGISTERS;
}

// An empty range is replaced; otherwise it grows to cover both, so dirty [10, 20) plus [30, 32)
// becomes [10, 32), taking in the untouched 20..29 as well.
void MarkConstDirty(int kind, int lo, int hi) {
  DeviceConstDirty& d = gConstDirty[kind];
  if (d.lo >= d.hi) {
    d.lo = lo;
    d.hi = hi;
  } else {
    if (lo < d.lo) d.lo = lo;
    if (hi > d.hi) d.hi = hi;
  }
}

// The value of registers [lo, hi) under the selected banks.
void MergeRegisters(int kind, int lo, int hi) {
  for (int r = lo; r < hi; r++) {
    const float* v = nullptr;
    // Banks are scanned from the highest down, and the first selected bank holding the register
    // wins. With mask 0b101 and the register set in banks 0 and 2, bank 2's value is used; with no
    // selected bank holding it, the register reads as zero.
    for (int b = DEVICE_CONST_BANKS - 1; b >= 0 && !v; b--) {
      if ((gState.constBankMask >> b & 1) && gBanks[kind][b].set[r]) v = gBanks[kind][b].regs[r];
    }
    if (v) {
      std::memcpy(gEffective[kind][r], v, sizeof gEffective[kind][r]);
    } else {
      std::memset(gEffective[kind][r], 0, sizeof gEffective[kind][r]);
    }
  }
  // The whole range is marked even where the merged value came out the same.
  MarkConstDirty(kind, lo, hi);
}

// Stores v into slot when it differs: the pending batch is drawn first and
// the shaders' copy marked stale. True when something changed.
template <typename T>
bool Change(T& slot, const T& v) {
  // Compares raw bytes, so for floats -0.0 and 0.0 count as different while a NaN equals itself
  // bit for bit.
  if (std::memcmp(&slot, &v, sizeof(T)) == 0) return false;
  // Flushing before the store lets the pending batch draw with the state it was built under.
  Draw3DBatchFlushInternal();
  slot = v;
  gDeviceUniformsDirty = true;
  return true;
}

// The call is recorded even when nothing changed (it shows as held), and the result is always 0.
int SetInt(const char* name, int& slot, int v) {
  bool changed = Change(slot, v);
  DeviceRecordAdd(name, {static_cast<double>(v)}, changed);
  return 0;
}

// Inclusive at both ends, so each validated enum range accepts every value from its first name to
// its last.
bool OneOf(int v, int lo, int hi) { return v >= lo && v <= hi; }
bool StageOk(int s) { return s >= 0 && s < DEVICE_STAGES; }
bool TopOk(int op) { return OneOf(op, DEVICE_TOP_DISABLE, DEVICE_TOP_LERP); }
// The low four bits must name an argument from DIFFUSE to TEMP, bits 4 and 5 may hold anything,
// and any higher bit (0x40 and up) rejects the argument.
bool ArgOk(int a) { return OneOf(a & 0xF, DEVICE_TA_DIFFUSE, DEVICE_TA_TEMP) && (a & ~0x3F) == 0; }

// The 16 floats go in as values, row by row, with no arguments.
void RecordMatrix(const char* name, const Matrix& m, bool changed) {
  DeviceRecordAdd(name, {}, changed, &m.m[0][0], 16);
}

int SetMatrix(const char* name, Matrix& slot, const Matrix& m) {
  bool changed = Change(slot, m);
  RecordMatrix(name, m, changed);
  return 0;
}

// A release and restore pair run by DeviceSimulateRestore; gHooks holds up to eight.
struct RestoreHook {
  void (*release)();
  void (*restore)();
};
RestoreHook gHooks[8];
int gHookCount = 0;

}  // namespace

const DeviceStateBlock& DeviceState() { return gState; }
DeviceConstDirty& DeviceConstDirtyRange(int kind) { return gConstDirty[kind]; }
const float* DeviceConstEffective(int kind) { return &gEffective[kind][0][0]; }

DeviceCaps DeviceGetCaps() { return DeviceCaps{1, 1, 1, DEVICE_STAGES, 8192}; }

// Flushes before anything is replaced; the bank mask returns to FreshState's value along with the
// rest of gState, and both dirty ranges cover every register again. Nothing is recorded.
void DeviceResetState() {
  Draw3DBatchFlushInternal();
  gState = FreshState();
  std::memset(gBanks, 0, sizeof gBanks);
  std::memset(gEffective, 0, sizeof gEffective);
  gConstDirty[0] = {0, DEVICE_VS_REGISTERS};
  gConstDirty[1] = {0, DEVICE_PS_REGISTERS};
  gDeviceUniformsDirty = true;
}

// --- render states --------------------------------------------------------------------

int DeviceSetMaterial(const Material& m) {
  // The whole Material is compared; the record lists diffuse, ambient, specular and emissive as
  // RGBA, then power, 17 floats.
  bool changed = Change(gState.material, m);
  const float v[17] = {m.diffuse.r,  m.diffuse.g,  m.diffuse.b,  m.diffuse.a,  m.ambient.r,
                       m.ambient.g,  m.ambient.b,  m.ambient.a,  m.specular.r, m.specular.g,
                       m.specular.b, m.specular.a, m.emissive.r, m.emissive.g, m.emissive.b,
                       m.emissive.a, m.power};
  DeviceRecordAdd("DeviceSetMaterial", {}, changed, v, 17);
  return 0;
}

int DeviceSetCullMode(int mode) {
  // An out-of-range mode returns -1 and records nothing, unlike the shader selects below.
  if (!OneOf(mode, DEVICE_CULL_NONE, DEVICE_CULL_CCW)) return -1;
  return SetInt("DeviceSetCullMode", gState.cullMode, mode);
}
// on is reduced to 0 or 1, so passing 2 after 1 counts as unchanged.
int DeviceSetLighting(int on) { return SetInt("DeviceSetLighting", gState.lighting, on ? 1 : 0); }
int DeviceSetSpecular(int on) { return SetInt("DeviceSetSpecular", gState.specular, on ? 1 : 0); }
int DeviceSetDiffuseSource(int source) {
  if (!OneOf(source, 0, 1)) return -1;
  return SetInt("DeviceSetDiffuseSource", gState.diffuseSource, source);
}
int DeviceSetSpecularSource(int source) {
  if (!OneOf(source, 0, 1)) return -1;
  return SetInt("DeviceSetSpecularSource", gState.specularSource, source);
}
int DeviceSetNormalizeNormals(int on) {
  return SetInt("DeviceSetNormalizeNormals", gState.normalizeNormals, on ? 1 : 0);
}
ColorF DeviceGetAmbient() { return gState.ambient; }

int DeviceSetAmbient(ColorF c) {
  bool changed = Change(gState.ambient, c);
  DeviceRecordAdd("DeviceSetAmbient", {}, changed, &c.r, 4);
  return 0;
}
int DeviceSetZEnable(int on) { return SetInt("DeviceSetZEnable", gState.zEnable, on ? 1 : 0); }
int DeviceSetZWrite(int on) { return SetInt("DeviceSetZWrite", gState.zWrite, on ? 1 : 0); }
int DeviceSetZFunc(int cmp) {
  if (!OneOf(cmp, DEVICE_CMP_NEVER, DEVICE_CMP_ALWAYS)) return -1;
  return SetInt("DeviceSetZFunc", gState.zFunc, cmp);
}
int DeviceSetAlphaTest(int cmp, int ref) {
  if (!OneOf(cmp, DEVICE_CMP_NEVER, DEVICE_CMP_ALWAYS) || !OneOf(ref, 0, 255)) return -1;
  // Each Change runs on its own line, so both values are stored; the call counts as changed if
  // either differed.
  bool a = Change(gState.alphaFunc, cmp);
  bool b = Change(gState.alphaRef, ref);
  DeviceRecordAdd("DeviceSetAlphaTest", {static_cast<double>(cmp), static_cast<double>(ref)},
                  a || b);
  return 0;
}
int DeviceSetAlphaBlend(int on) {
  return SetInt("DeviceSetAlphaBlend", gState.blendOn, on ? 1 : 0);
}
int DeviceSetBlendFactors(int source, int destination) {
  if (!OneOf(source, DEVICE_BLEND_ZERO, DEVICE_BLEND_INVDESTCOLOR) ||
      !OneOf(destination, DEVICE_BLEND_ZERO, DEVICE_BLEND_INVDESTCOLOR)) {
    return -1;
  }
  bool a = Change(gState.blendSource, source);
  bool b = Change(gState.blendDestination, destination);
  DeviceRecordAdd("DeviceSetBlendFactors",
                  {static_cast<double>(source), static_cast<double>(destination)}, a || b);
  return 0;
}
int DeviceSetBlendOp(int op) {
  if (!OneOf(op, DEVICE_BLENDOP_ADD, DEVICE_BLENDOP_MAX)) return -1;
  return SetInt("DeviceSetBlendOp", gState.blendOp, op);
}
int DeviceSetDepthBias(int bias) { return SetInt("DeviceSetDepthBias", gState.depthBias, bias); }
int DeviceSetFillMode(int mode) {
  if (!OneOf(mode, DEVICE_FILL_POINT, DEVICE_FILL_SOLID)) return -1;
  return SetInt("DeviceSetFillMode", gState.fillMode, mode);
}
int DeviceSetShadeMode(int mode) {
  if (!OneOf(mode, DEVICE_SHADE_FLAT, DEVICE_SHADE_GOURAUD)) return -1;
  return SetInt("DeviceSetShadeMode", gState.shadeMode, mode);
}
int DeviceSetTextureFactor(uint32_t argb) {
  bool changed = Change(gState.textureFactor, argb);
  DeviceRecordAdd("DeviceSetTextureFactor", {static_cast<double>(argb)}, changed);
  return 0;
}
int DeviceSetFog(int mode, uint32_t rgb, float start, float end, float density) {
  if (!OneOf(mode, DEVICE_FOG_NONE, DEVICE_FOG_LINEAR)) return -1;
  // The top byte is dropped, so 0xFF102030 and 0x00102030 are the same held colour.
  rgb &= 0xFFFFFFu;
  // Change sits left of ||, so it runs and stores even when an earlier field already changed; with
  // the operands swapped, the short circuit would skip the store.
  bool changed = Change(gState.fogMode, mode);
  changed = Change(gState.fogColor, rgb) || changed;
  changed = Change(gState.fogStart, start) || changed;
  changed = Change(gState.fogEnd, end) || changed;
  changed = Change(gState.fogDensity, density) || changed;
  // Start, end and density are stored and recorded even when the mode is none.
  const float v[3] = {start, end, density};
  DeviceRecordAdd("DeviceSetFog", {static_cast<double>(mode), static_cast<double>(rgb)}, changed, v,
                  3);
  return 0;
}

int DeviceSetWorldMatrix(const Matrix& m) {
  return SetMatrix("DeviceSetWorldMatrix", gState.world, m);
}
int DeviceSetViewMatrix(const Matrix& m) {
  return SetMatrix("DeviceSetViewMatrix", gState.view, m);
}
int DeviceSetProjectionMatrix(const Matrix& m) {
  return SetMatrix("DeviceSetProjectionMatrix", gState.projection, m);
}

int DeviceSetLight(int index, const DeviceLight& light) {
  if (!OneOf(index, 0, DEVICE_LIGHTS - 1) ||
      !OneOf(light.type, DEVICE_LIGHT_OFF, DEVICE_LIGHT_DIRECTIONAL)) {
    return -1;
  }
  // A light is stored whether or not it is enabled; its 25 floats are recorded in field order.
  bool changed = Change(gState.lights[index], light);
  const float v[] = {light.diffuse.r,    light.diffuse.g,    light.diffuse.b,    light.diffuse.a,
                     light.specular.r,   light.specular.g,   light.specular.b,   light.specular.a,
                     light.ambient.r,    light.ambient.g,    light.ambient.b,    light.ambient.a,
                     light.position.x,   light.position.y,   light.position.z,   light.direction.x,
                     light.direction.y,  light.direction.z,  light.range,        light.falloff,
                     light.attenuation0, light.attenuation1, light.attenuation2, light.theta,
                     light.phi};
  DeviceRecordAdd("DeviceSetLight", {static_cast<double>(index), static_cast<double>(light.type)},
                  changed, v, static_cast<int>(sizeof v / sizeof v[0]));
  return 0;
}

int DeviceLightEnable(int index, int on) {
  if (!OneOf(index, 0, DEVICE_LIGHTS - 1)) return -1;
  int v = on ? 1 : 0;
  // Stored as 0 or 1, which is what DeviceGetLight returns after filling out.
  bool changed = Change(gState.lightOn[index], v);
  DeviceRecordAdd("DeviceLightEnable", {static_cast<double>(index), static_cast<double>(v)},
                  changed);
  return 0;
}

int DeviceGetLight(int index, DeviceLight* out) {
  if (!OneOf(index, 0, DEVICE_LIGHTS - 1) || out == nullptr) return -1;
  *out = gState.lights[index];
  return gState.lightOn[index];
}

// --- texture stages and samplers -------------------------------------------------------------

int DeviceSetTexture(int stage, int image) {
  if (!StageOk(stage)) return -1;
  // Every negative image becomes -1, so -5 after -1 counts as unchanged.
  if (image < 0) image = -1;
  bool changed = Change(gState.stages[stage].texture, image);
  DeviceRecordAdd("DeviceSetTexture", {static_cast<double>(stage), static_cast<double>(image)},
                  changed);
  return 0;
}

int DeviceSetStageColorOp(int stage, int op, int arg1, int arg2) {
  // Everything is checked before anything is stored, so one bad argument leaves the whole stage as
  // it was.
  if (!StageOk(stage) || !TopOk(op) || !ArgOk(arg1) || !ArgOk(arg2)) return -1;
  DeviceStageState& s = gState.stages[stage];
  bool changed = Change(s.colorOp, op);
  changed = Change(s.colorArg1, arg1) || changed;
  changed = Change(s.colorArg2, arg2) || changed;
  DeviceRecordAdd("DeviceSetStageColorOp",
                  {static_cast<double>(stage), static_cast<double>(op), static_cast<double>(arg1),
                   static_cast<double>(arg2)},
                  changed);
  return 0;
}

int DeviceSetStageAlphaOp(int stage, int op, int arg1, int arg2) {
  if (!StageOk(stage) || !TopOk(op) || !ArgOk(arg1) || !ArgOk(arg2)) return -1;
  DeviceStageState& s = gState.stages[stage];
  bool changed = Change(s.alphaOp, op);
  changed = Change(s.alphaArg1, arg1) || changed;
  changed = Change(s.alphaArg2, arg2) || changed;
  DeviceRecordAdd("DeviceSetStageAlphaOp",
                  {static_cast<double>(stage), static_cast<double>(op), static_cast<double>(arg1),
                   static_cast<double>(arg2)},
                  changed);
  return 0;
}

int DeviceSetStageArg0(int stage, int colorArg0, int alphaArg0) {
  if (!StageOk(stage) || !ArgOk(colorArg0) || !ArgOk(alphaArg0)) return -1;
  DeviceStageState& s = gState.stages[stage];
  bool changed = Change(s.colorArg0, colorArg0);
  changed = Change(s.alphaArg0, alphaArg0) || changed;
  DeviceRecordAdd(
      "DeviceSetStageArg0",
      {static_cast<double>(stage), static_cast<double>(colorArg0), static_cast<double>(alphaArg0)},
      changed);
  return 0;
}

int DeviceSetStageResult(int stage, int arg) {
  // Only CURRENT and TEMP are accepted as a stage's destination.
  if (!StageOk(stage) || (arg != DEVICE_TA_CURRENT && arg != DEVICE_TA_TEMP)) return -1;
  bool changed = Change(gState.stages[stage].result, arg);
  DeviceRecordAdd("DeviceSetStageResult", {static_cast<double>(stage), static_cast<double>(arg)},
                  changed);
  return 0;
}

int DeviceSetStageTexCoordIndex(int stage, int index) {
  if (!StageOk(stage) || !OneOf(index, 0, DEVICE_STAGES - 1)) return -1;
  bool changed = Change(gState.stages[stage].texCoordIndex, index);
  DeviceRecordAdd("DeviceSetStageTexCoordIndex",
                  {static_cast<double>(stage), static_cast<double>(index)}, changed);
  return 0;
}

// Puts set i back on each stage i, as FreshState does, under one record.
int TexCoordIndexReset() {
  bool changed = false;
  for (int s = 0; s < DEVICE_STAGES; s++)
    changed = Change(gState.stages[s].texCoordIndex, s) || changed;
  DeviceRecordAdd("TexCoordIndexReset", {}, changed);
  return 0;
}

int SamplerSetAddress(int sampler, int u, int v, int w) {
  if (!StageOk(sampler) || !OneOf(u, DEVICE_ADDRESS_WRAP, DEVICE_ADDRESS_MIRRORONCE) ||
      !OneOf(v, DEVICE_ADDRESS_WRAP, DEVICE_ADDRESS_MIRRORONCE) ||
      !OneOf(w, DEVICE_ADDRESS_WRAP, DEVICE_ADDRESS_MIRRORONCE)) {
    return -1;
  }
  DeviceSamplerState& s = gState.samplers[sampler];
  const int a[3] = {u, v, w};
  bool changed = false;
  for (int i = 0; i < 3; i++) changed = Change(s.address[i], a[i]) || changed;
  DeviceRecordAdd("SamplerSetAddress",
                  {static_cast<double>(sampler), static_cast<double>(u), static_cast<double>(v),
                   static_cast<double>(w)},
                  changed);
  return 0;
}

int SamplerSetFilter(int sampler, int minFilter, int magFilter, int mipFilter) {
  if (!StageOk(sampler) || !OneOf(minFilter, DEVICE_FILTER_POINT, DEVICE_FILTER_ANISOTROPIC) ||
      !OneOf(magFilter, DEVICE_FILTER_POINT, DEVICE_FILTER_ANISOTROPIC) ||
      !OneOf(mipFilter, DEVICE_FILTER_NONE, DEVICE_FILTER_LINEAR)) {
    return -1;
  }
  DeviceSamplerState& s = gState.samplers[sampler];
  bool changed = Change(s.minFilter, minFilter);
  changed = Change(s.magFilter, magFilter) || changed;
  changed = Change(s.mipFilter, mipFilter) || changed;
  DeviceRecordAdd("SamplerSetFilter",
                  {static_cast<double>(sampler), static_cast<double>(minFilter),
                   static_cast<double>(magFilter), static_cast<double>(mipFilter)},
                  changed);
  return 0;
}

int SamplerSetAnisotropy(int sampler, int maxAnisotropy) {
  if (!StageOk(sampler)) return -1;
  // Values below 1 become 1; there is no upper bound here.
  if (maxAnisotropy < 1) maxAnisotropy = 1;
  bool changed = Change(gState.samplers[sampler].anisotropy, maxAnisotropy);
  DeviceRecordAdd("SamplerSetAnisotropy",
                  {static_cast<double>(sampler), static_cast<double>(maxAnisotropy)}, changed);
  return 0;
}

// Records itself first, then each setter records its own call. No DeviceKitScope is opened here,
// so those calls get byKit from the caller's depth. The setters' -1 results go unchecked: an
// invalid entry leaves that state as it was.
int DrawStateApply(const DeviceDrawState& record, int shaderRoad, int setBlend) {
  if (record.stageCount < 0 || record.stageCount > DEVICE_STAGES) return -1;
  DeviceRecordAdd("DrawStateApply",
                  {static_cast<double>(record.stageCount), static_cast<double>(shaderRoad),
                   static_cast<double>(setBlend)});
  DeviceSetTextureFactor(record.alphaFactor);
  // Factors and op are set only when blending is turned on, so turning it off leaves the previous
  // factors held.
  if (setBlend) {
    DeviceSetAlphaBlend(record.blendOn);
    if (record.blendOn) {
      DeviceSetBlendFactors(record.sourceFactor, record.destinationFactor);
      DeviceSetBlendOp(record.blendOp);
    }
  }
  for (int s = 0; s < record.stageCount && s < DEVICE_STAGES; s++) {
    const DeviceStageEntry& e = record.stages[s];
    DeviceSetTexture(s, e.texture);
    // On the shader road only the textures are bound; stage ops and coordinate indices keep their
    // held values.
    if (shaderRoad) continue;
    DeviceSetStageColorOp(s, e.colorOp, e.colorArg1, e.colorArg2);
    DeviceSetStageAlphaOp(s, e.alphaOp, e.alphaArg1, e.alphaArg2);
    DeviceSetStageTexCoordIndex(s, e.texCoordIndex);
    // Any result other than TEMP becomes CURRENT.
    DeviceSetStageResult(s, e.result == DEVICE_TA_TEMP ? DEVICE_TA_TEMP : DEVICE_TA_CURRENT);
  }
  // The stage after the last used one is disabled so that later stages drop out: stageCount 2
  // disables stage 2, stageCount 0 disables stage 0, and a full count disables none.
  if (!shaderRoad && record.stageCount < DEVICE_STAGES) {
    DeviceSetStageColorOp(record.stageCount, DEVICE_TOP_DISABLE, DEVICE_TA_TEXTURE,
                          DEVICE_TA_CURRENT);
    DeviceSetStageAlphaOp(record.stageCount, DEVICE_TOP_DISABLE, DEVICE_TA_TEXTURE,
                          DEVICE_TA_CURRENT);
  }
  return 0;
}

// --- vertex inputs ------------------------------------------------------------------------------

uint32_t DeviceVertexFormatCode(int normal, int diffuse, int specular, int texSets,
                                int components) {
  // Invalid counts give 0, which reads as no format everywhere else.
  if (texSets < 0 || texSets > 15 || components < 1 || components > 4) return 0;
  // Bit 0 marks a format, so that a bare position is not 0.
  return 1u | (normal ? DEVICE_FVF_NORMAL : 0u) | (diffuse ? DEVICE_FVF_DIFFUSE : 0u) |
         (specular ? DEVICE_FVF_SPECULAR : 0u) | static_cast<uint32_t>(texSets) << 8 |
         static_cast<uint32_t>(components) << 12;
}

// Position takes 12 bytes, a normal 12, each colour 4, plus sets × components × 4. The
// DeviceVertex3DFormat code gives 12 + 12 + 4 + 4 + 2 × 2 × 4 = 48.
int DeviceVertexFormatStride(uint32_t code) {
  if (!code) return 0;
  int n = 12;
  if (code & DEVICE_FVF_NORMAL) n += 12;
  if (code & DEVICE_FVF_DIFFUSE) n += 4;
  if (code & DEVICE_FVF_SPECULAR) n += 4;
  return n + static_cast<int>((code >> 8) & 15) * static_cast<int>((code >> 12) & 7) * 4;
}

uint32_t DeviceVertex3DFormat() { return DeviceVertexFormatCode(1, 1, 1, 2, 2); }

int DeviceSetVertexFormat(uint32_t code) {
  if (code && DeviceVertexFormatStride(code) == 0) return -1;
  bool changed = Change(gState.vertexFormat, code);
  // Setting a format clears the declaration kind to -1; setting format 0 keeps the declaration
  // fields as they were.
  if (code) changed = Change(gState.declKind, -1) || changed;
  DeviceRecordAdd("DeviceSetVertexFormat", {static_cast<double>(code)}, changed);
  return 0;
}

int VertexDeclSelect(int normalMap, int listKind, int uvSets) {
  if (!OneOf(normalMap, 0, 1) || !OneOf(listKind, 0, 2) || !OneOf(uvSets, 0, 1)) return -1;
  bool changed = Change(gState.declNormalMap, normalMap);
  changed = Change(gState.declKind, listKind) || changed;
  changed = Change(gState.declUvSets, uvSets) || changed;
  // A declaration clears the format, so format and declaration exclude each other and the last one
  // set wins; DeviceCurrentLayout reads the declaration fields only while the format is 0.
  changed = Change(gState.vertexFormat, 0u) || changed;
  DeviceRecordAdd(
      "VertexDeclSelect",
      {static_cast<double>(normalMap), static_cast<double>(listKind), static_cast<double>(uvSets)},
      changed);
  return 0;
}

int VertexDeclUvOffset(int normalMap, int listKind) {
  static const int kOffsets[3][2] = {{32, 56}, {52, 76}, {72, 96}};
  if (!OneOf(normalMap, 0, 1) || !OneOf(listKind, 0, 2)) return -1;
  // Indexed by list kind, then by normal map: kind 1 with a normal map gives 76.
  return kOffsets[listKind][normalMap];
}

DeviceInputLayout DeviceCurrentLayout() {
  DeviceInputLayout l;
  l.format = gState.vertexFormat;
  if (!l.format) {
    l.declNormalMap = gState.declNormalMap;
    l.declKind = gState.declKind;
    l.declUvSets = gState.declUvSets;
  }
  return l;
}

int DeviceSetStreamSource(int vertexBuffer, int stride) {
  // Buffer 0 unbinds and forces the stride to 0; any other buffer must be found by the vertex
  // lookup and have a positive stride.
  if (vertexBuffer != 0 && (!DeviceBufferFind(vertexBuffer, false) || stride <= 0)) return -1;
  if (vertexBuffer == 0) stride = 0;
  bool changed = Change(gState.streamBuffer, vertexBuffer);
  changed = Change(gState.streamStride, stride) || changed;
  DeviceRecordAdd("DeviceSetStreamSource",
                  {static_cast<double>(vertexBuffer), static_cast<double>(stride)}, changed);
  return 0;
}

int DeviceSetIndices(int indexBuffer) {
  if (indexBuffer != 0 && !DeviceBufferFind(indexBuffer, true)) return -1;
  return SetInt("DeviceSetIndices", gState.indexBuffer, indexBuffer);
}

DeviceHeld DeviceHeldState() {
  DeviceHeld h;
  h.vertexBuffer = gState.streamBuffer;
  h.stride = gState.streamStride;
  h.indexBuffer = gState.indexBuffer;
  h.vertexShader = gState.vertexShader;
  h.pixelShader = gState.pixelShader;
  h.vertexFormat = gState.vertexFormat;
  h.declNormalMap = gState.declNormalMap;
  // While a format is held, the declaration kind is reported as -1.
  h.declKind = gState.vertexFormat ? -1 : gState.declKind;
  h.declUvSets = gState.declUvSets;
  h.fillMode = gState.fillMode;
  return h;
}

// The buffer code forgets a released buffer's binds through these.
void DeviceUnbindBuffer(int handle) {
  // Goes through Change, so a release flushes the pending batch and marks the uniforms dirty;
  // nothing is recorded.
  if (gState.streamBuffer == handle) {
    Change(gState.streamBuffer, 0);
    Change(gState.streamStride, 0);
  }
  if (gState.indexBuffer == handle) Change(gState.indexBuffer, 0);
}

// --- shaders and constants ---------------------------------------------------------------------

int VertexShaderSelect(int index) {
  // Every digit combination is served: outline, unlit and lit, rigid and
  // skinned, every light type, fog mode and colour source.
  if (index < -1 || index >= 3 * 24576) {
    DeviceRecordAdd("VertexShaderSelect", {static_cast<double>(index)}, false);
    return -1;
  }
  return SetInt("VertexShaderSelect", gState.vertexShader, index);
}

int PixelShaderSelect(int index) {
  // Toon shading (the three highest digits) is left to the processor road.
  if (index < -1 || index >= 3456) {
    DeviceRecordAdd("PixelShaderSelect", {static_cast<double>(index)}, false);
    return -1;
  }
  return SetInt("PixelShaderSelect", gState.pixelShader, index);
}

int ShaderConstBanksSelect(int mask) {
  // Bits above the bank count are dropped before comparing, so a mask differing only there counts
  // as unchanged.
  mask &= (1 << DEVICE_CONST_BANKS) - 1;
  bool changed = Change(gState.constBankMask, mask);
  DeviceRecordAdd("ShaderConstBanksSelect", {static_cast<double>(mask)}, changed);
  // Both kinds are remerged over every register, but only when the mask really changed.
  if (changed) {
    MergeRegisters(DEVICE_CONST_VERTEX, 0, DEVICE_VS_REGISTERS);
    MergeRegisters(DEVICE_CONST_PIXEL, 0, DEVICE_PS_REGISTERS);
  }
  return 0;
}

int ShaderConstSet(int kind, int bank, int first, const float* values, int count) {
  if (!OneOf(kind, 0, 1) || !OneOf(bank, 0, DEVICE_CONST_BANKS - 1) || !values || count <= 0 ||
      first < 0 || first + count > RegisterCount(kind)) {
    return -1;
  }
  ConstBank& b = gBanks[kind][bank];
  bool changed = false;
  // Stops at the first register that differs; a register never set counts as different even when
  // the values match, such as zeros written to a fresh bank.
  for (int r = 0; r < count && !changed; r++) {
    changed = !b.set[first + r] || std::memcmp(b.regs[first + r], values + 4 * r, 16) != 0;
  }
  DeviceRecordAdd("ShaderConstSet",
                  {static_cast<double>(kind), static_cast<double>(bank), static_cast<double>(first),
                   static_cast<double>(count)},
                  changed, values, 4 * count);
  // The call is recorded before this return, so an unchanged write still shows as held.
  if (!changed) return 0;
  Draw3DBatchFlushInternal();
  // Only the written range is remerged and marked dirty.
  std::memcpy(b.regs[first], values, static_cast<size_t>(count) * 16);
  for (int r = 0; r < count; r++) b.set[first + r] = true;
  MergeRegisters(kind, first, first + count);
  return 0;
}

int ShaderConstReset(int kind, int bank) {
  if (!OneOf(kind, 0, 1) || !OneOf(bank, 0, DEVICE_CONST_BANKS - 1)) return -1;
  Draw3DBatchFlushInternal();
  // Clears the values and the set flags, so lower banks show through again; every register of the
  // kind is remerged.
  std::memset(&gBanks[kind][bank], 0, sizeof gBanks[kind][bank]);
  MergeRegisters(kind, 0, RegisterCount(kind));
  DeviceRecordAdd("ShaderConstReset", {static_cast<double>(kind), static_cast<double>(bank)});
  return 0;
}

void ShaderConstGet(int kind, int reg, float out[4]) {
  // A bad kind or register reads as zeros; valid ones come from the merged view, not from any
  // single bank.
  if (!OneOf(kind, 0, 1) || reg < 0 || reg >= RegisterCount(kind)) {
    out[0] = out[1] = out[2] = out[3] = 0;
    return;
  }
  std::memcpy(out, gEffective[kind][reg], 16);
}

// --- restore hooks ----------------------------------------------------------------------------

int DeviceRestoreHookAdd(void (*release)(), void (*restore)()) {
  // No more than eight pairs fit; a ninth returns -1. The same pair may be added twice.
  if (gHookCount == 8) return -1;
  gHooks[gHookCount++] = RestoreHook{release, restore};
  return 0;
}

void DeviceRestoreHookClear() { gHookCount = 0; }

void DeviceSimulateRestore() {
  DeviceRecordAdd("DeviceSimulateRestore", {});
  // Every release runs, in the order added, before any restore; the hooks stay registered
  // afterwards.
  for (int i = 0; i < gHookCount; i++) {
    if (gHooks[i].release) gHooks[i].release();
  }
  for (int i = 0; i < gHookCount; i++) {
    if (gHooks[i].restore) gHooks[i].restore();
  }
}

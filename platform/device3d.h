// The graphics device under the model draw: a small state machine in the
// manner of Direct3D 9 (render states, texture stages and samplers, lights,
// a material, world / view / projection matrices, vertex and index buffers,
// shader slots with constant registers) that the platform carries out on
// OpenGL. Numbers of states, blend factors, comparisons, texture operations
// and arguments follow Direct3D 9's, so tables written for that device read
// as they are.
//
// Every call keeps its bookkeeping with or without a drawing context:
// buffers get handles and keep their bytes, states are held and recorded
// (platform/device3d_record.h), shader slots answer as they would; without a
// context nothing is drawn.
//
// The device remembers what it holds: a setter given the value in force
// changes nothing (the recorder marks the call as held), so callers may set
// what they need before every draw.
#pragma once

#include <cstdint>

#include "platform/draw3d.h"

// --- numbers ------------------------------------------------------------------

enum : int { DEVICE_CULL_NONE = 1, DEVICE_CULL_CW = 2, DEVICE_CULL_CCW = 3 };
enum : int {
  DEVICE_CMP_NEVER = 1,
  DEVICE_CMP_LESS = 2,
  DEVICE_CMP_EQUAL = 3,
  DEVICE_CMP_LESSEQUAL = 4,
  DEVICE_CMP_GREATER = 5,
  DEVICE_CMP_NOTEQUAL = 6,
  DEVICE_CMP_GREATEREQUAL = 7,
  DEVICE_CMP_ALWAYS = 8,
};
enum : int { DEVICE_FILL_POINT = 1, DEVICE_FILL_WIREFRAME = 2, DEVICE_FILL_SOLID = 3 };
enum : int { DEVICE_SHADE_FLAT = 1, DEVICE_SHADE_GOURAUD = 2 };
enum : int {
  DEVICE_BLEND_ZERO = 1,
  DEVICE_BLEND_ONE = 2,
  DEVICE_BLEND_SRCCOLOR = 3,
  DEVICE_BLEND_INVSRCCOLOR = 4,
  DEVICE_BLEND_SRCALPHA = 5,
  DEVICE_BLEND_INVSRCALPHA = 6,
  DEVICE_BLEND_DESTALPHA = 7,
  DEVICE_BLEND_INVDESTALPHA = 8,
  DEVICE_BLEND_DESTCOLOR = 9,
  DEVICE_BLEND_INVDESTCOLOR = 10,
};
enum : int {
  DEVICE_BLENDOP_ADD = 1,
  DEVICE_BLENDOP_SUBTRACT = 2,
  DEVICE_BLENDOP_REVSUBTRACT = 3,
  DEVICE_BLENDOP_MIN = 4,
  DEVICE_BLENDOP_MAX = 5,
};
enum : int {
  DEVICE_LIGHT_OFF = 0,
  DEVICE_LIGHT_POINT = 1,
  DEVICE_LIGHT_SPOT = 2,
  DEVICE_LIGHT_DIRECTIONAL = 3
};
enum : int { DEVICE_FOG_NONE = 0, DEVICE_FOG_EXP = 1, DEVICE_FOG_EXP2 = 2, DEVICE_FOG_LINEAR = 3 };
// Where the lit colours take their diffuse and specular colour from.
enum : int { DEVICE_SOURCE_MATERIAL = 0, DEVICE_SOURCE_VERTEX = 1 };
enum : int {
  DEVICE_PRIM_POINTLIST = 1,
  DEVICE_PRIM_LINELIST = 2,
  DEVICE_PRIM_LINESTRIP = 3,
  DEVICE_PRIM_TRIANGLELIST = 4,
  DEVICE_PRIM_TRIANGLESTRIP = 5,
  DEVICE_PRIM_TRIANGLEFAN = 6,
};

// Texture-stage operations. BUMPENVMAP, BUMPENVMAPLUMINANCE and PREMODULATE
// are not carried out: they pass the first argument through.
enum : int {
  DEVICE_TOP_DISABLE = 1,
  DEVICE_TOP_SELECTARG1 = 2,
  DEVICE_TOP_SELECTARG2 = 3,
  DEVICE_TOP_MODULATE = 4,
  DEVICE_TOP_MODULATE2X = 5,
  DEVICE_TOP_MODULATE4X = 6,
  DEVICE_TOP_ADD = 7,
  DEVICE_TOP_ADDSIGNED = 8,
  DEVICE_TOP_ADDSIGNED2X = 9,
  DEVICE_TOP_SUBTRACT = 10,
  DEVICE_TOP_ADDSMOOTH = 11,
  DEVICE_TOP_BLENDDIFFUSEALPHA = 12,
  DEVICE_TOP_BLENDTEXTUREALPHA = 13,
  DEVICE_TOP_BLENDFACTORALPHA = 14,
  DEVICE_TOP_BLENDTEXTUREALPHAPM = 15,
  DEVICE_TOP_BLENDCURRENTALPHA = 16,
  DEVICE_TOP_PREMODULATE = 17,
  DEVICE_TOP_MODULATEALPHA_ADDCOLOR = 18,
  DEVICE_TOP_MODULATECOLOR_ADDALPHA = 19,
  DEVICE_TOP_MODULATEINVALPHA_ADDCOLOR = 20,
  DEVICE_TOP_MODULATEINVCOLOR_ADDALPHA = 21,
  DEVICE_TOP_BUMPENVMAP = 22,
  DEVICE_TOP_BUMPENVMAPLUMINANCE = 23,
  DEVICE_TOP_DOTPRODUCT3 = 24,
  DEVICE_TOP_MULTIPLYADD = 25,
  DEVICE_TOP_LERP = 26,
};
// Texture-stage arguments, with the two modifiers ORed in.
enum : int {
  DEVICE_TA_DIFFUSE = 0,
  DEVICE_TA_CURRENT = 1,
  DEVICE_TA_TEXTURE = 2,
  DEVICE_TA_TFACTOR = 3,
  DEVICE_TA_SPECULAR = 4,
  DEVICE_TA_TEMP = 5,
  DEVICE_TA_COMPLEMENT = 0x10,
  DEVICE_TA_ALPHAREPLICATE = 0x20,
};
enum : int {
  DEVICE_ADDRESS_WRAP = 1,
  DEVICE_ADDRESS_MIRROR = 2,
  DEVICE_ADDRESS_CLAMP = 3,
  DEVICE_ADDRESS_BORDER = 4,
  DEVICE_ADDRESS_MIRRORONCE = 5,
};
enum : int {
  DEVICE_FILTER_NONE = 0,
  DEVICE_FILTER_POINT = 1,
  DEVICE_FILTER_LINEAR = 2,
  DEVICE_FILTER_ANISOTROPIC = 3
};

enum : int {
  DEVICE_STAGES = 8,  // texture stages and their samplers
  DEVICE_LIGHTS = 3,  // lights the shaders light with
  DEVICE_VS_REGISTERS = 256,
  DEVICE_PS_REGISTERS = 32,
  DEVICE_CONST_BANKS = 3,
};

// What this device offers; the same with and without a drawing context, so
// that a model draws along the same roads in tests as on screen.
struct DeviceCaps {
  int vertexBuffers;  // draws from vertex and index buffers
  int shaders;        // the shader slots below exist
  int tempRegister;   // DEVICE_TA_TEMP and stage results into it
  int maxStages;
  int maxTextureSize;
};
DeviceCaps DeviceGetCaps();

// --- render states ----------------------------------------------------------------

// Back to the state of a fresh device (KitStart does it; tests too). Buffers
// stay; recording and restore hooks stay.
void DeviceResetState();

int DeviceSetMaterial(const Material& m);
int DeviceSetCullMode(int mode);
int DeviceSetLighting(int on);
// Specular highlights added after the texture stages.
int DeviceSetSpecular(int on);
int DeviceSetDiffuseSource(int source);
int DeviceSetSpecularSource(int source);
// Normals scaled to unit length after the world transform (off: as given,
// so a longer normal lights more).
int DeviceSetNormalizeNormals(int on);
// The ambient light that every lit vertex gets besides the lights' own.
int DeviceSetAmbient(ColorF c);
// The ambient light the device holds (what lights drawn on the processor add).
ColorF DeviceGetAmbient();
int DeviceSetZEnable(int on);
int DeviceSetZWrite(int on);
int DeviceSetZFunc(int cmp);
// Pixels whose alpha (0..255) fails `cmp` against `ref` are dropped;
// DEVICE_CMP_ALWAYS keeps all.
int DeviceSetAlphaTest(int cmp, int ref);
int DeviceSetAlphaBlend(int on);
int DeviceSetBlendFactors(int source, int destination);
int DeviceSetBlendOp(int op);
// Steps of the depth buffer's resolution added to every depth (positive:
// farther; 0: none).
int DeviceSetDepthBias(int bias);
int DeviceSetFillMode(int mode);
int DeviceSetShadeMode(int mode);
// The colour DEVICE_TA_TFACTOR stands for, a << 24 | r << 16 | g << 8 | b.
int DeviceSetTextureFactor(uint32_t argb);
// Fog on the view distance; mode 0 is off. Colour as ColorToScreen.
int DeviceSetFog(int mode, uint32_t rgb, float start, float end, float density);

int DeviceSetWorldMatrix(const Matrix& m);
int DeviceSetViewMatrix(const Matrix& m);
int DeviceSetProjectionMatrix(const Matrix& m);

struct DeviceLight {
  int type;  // DEVICE_LIGHT_*
  ColorF diffuse, specular, ambient;
  Vec3 position;   // point and spot
  Vec3 direction;  // spot and directional: where the light goes
  float range;     // point and spot: nothing lit farther away
  float falloff;   // spot: exponent between the inner and outer cone
  float attenuation0, attenuation1, attenuation2;  // 1 / (a0 + a1 d + a2 d^2)
  float theta, phi;                                // spot: inner and outer cone angles (radians)
};
int DeviceSetLight(int index, const DeviceLight& light);
int DeviceLightEnable(int index, int on);
// The light the device holds at `index` (what LightsApply sent): 1 when it
// is on, 0 when it is off, -1 for a bad index (out untouched).
int DeviceGetLight(int index, DeviceLight* out);

// --- texture stages and samplers ------------------------------------------------------------

// An image handle (-1: none, which samples as opaque white).
int DeviceSetTexture(int stage, int image);
int DeviceSetStageColorOp(int stage, int op, int arg1, int arg2);
int DeviceSetStageAlphaOp(int stage, int op, int arg1, int arg2);
// The third arguments of MULTIPLYADD and LERP.
int DeviceSetStageArg0(int stage, int colorArg0, int alphaArg0);
// Where the stage's result goes: DEVICE_TA_CURRENT or DEVICE_TA_TEMP.
int DeviceSetStageResult(int stage, int arg);
// Which texture-coordinate set of the vertex the stage samples with.
int DeviceSetStageTexCoordIndex(int stage, int index);
// Every stage samples with the set of its own number again.
int TexCoordIndexReset();

int SamplerSetAddress(int sampler, int u, int v, int w);
int SamplerSetFilter(int sampler, int minFilter, int magFilter, int mipFilter);
int SamplerSetAnisotropy(int sampler, int maxAnisotropy);

// The per-mesh states that the stage set-up hands over in one piece.
struct DeviceStageEntry {
  int texture;  // image handle, -1 none
  int colorOp, colorArg1, colorArg2;
  int alphaOp, alphaArg1, alphaArg2;
  int texCoordIndex;
  int result;  // DEVICE_TA_CURRENT or DEVICE_TA_TEMP
};
struct DeviceDrawState {
  uint32_t alphaFactor;  // becomes the texture factor: a << 24 | r << 16 | g << 8 | b
  int blendOn;
  int sourceFactor, destinationFactor, blendOp;
  int stageCount;
  DeviceStageEntry stages[DEVICE_STAGES];
};
// Sets the texture factor, the stages' textures and (setBlend 1) the
// blending of the record. On the shader road (shaderRoad 1) the shaders
// combine the textures themselves, so only the textures are bound; on the
// fixed road every stage's operations are set too and the stage after the
// last is switched off.
int DrawStateApply(const DeviceDrawState& record, int shaderRoad, int setBlend);

// --- vertex inputs -----------------------------------------------------------------------------

// Vertex formats of draws without vertex shaders: position (3 floats) first,
// then what the bits name in this order: normal (3 floats), diffuse and
// specular colour (one 32-bit a r g b word each, as ColorToVertex), and the
// texture-coordinate sets, each of `components` floats.
enum : uint32_t {
  DEVICE_FVF_NORMAL = 0x10,
  DEVICE_FVF_DIFFUSE = 0x40,
  DEVICE_FVF_SPECULAR = 0x80,
};
uint32_t DeviceVertexFormatCode(int normal, int diffuse, int specular, int texSets, int components);
// Bytes of one vertex of the format.
int DeviceVertexFormatStride(uint32_t code);
// The format of the kit's Vertex3D: normal, both colours, two sets of two.
uint32_t DeviceVertex3DFormat();
// Selects a vertex format for the draws without vertex shaders (0: none).
int DeviceSetVertexFormat(uint32_t code);

// Selects the model layouts of the vertex shaders' buffers (platform-wide
// they are the only declarations): normal map 0 or 1, list kind 0 (rigid),
// 1 (4 bones) or 2 (8 bones), and uvSets the number of UV sets the shaders
// read, 0 or 1 (1 is safe for lists without UV sets too: a set that lies
// beyond the stream's stride is not read). Positions, bone
// numbers (bytes, times 3), weights, tangent, binormal, normal, diffuse and
// specular words, then the UV sets of four floats each:
//
//   kind 0: pos 0, normal 12, diffuse 24, specular 28, uv 32
//   kind 0 + normal map: pos 0, tangent 12, binormal 24, normal 36, diffuse 48, specular 52, uv 56
//   kind 1: pos 0, bones 12, weights 16, normal 32, diffuse 44, specular 48, uv 52
//   kind 1 + normal map: pos 0, bones 12, weights 16, tangent 32, binormal 44, normal 56, diffuse
//   68, specular 72, uv 76 kind 2: pos 0, bones 12, weights 20, normal 52, diffuse 64, specular 68,
//   uv 72 kind 2 + normal map: pos 0, bones 12, weights 20, tangent 52, binormal 64, normal 76,
//   diffuse 88, specular 92, uv 96
//
// 0, or -1 for values outside those ranges.
int VertexDeclSelect(int normalMap, int listKind, int uvSets);
// Where the UV sets start in a layout (the bytes before them).
int VertexDeclUvOffset(int normalMap, int listKind);

// --- buffers -----------------------------------------------------------------------------------

// Handles are positive; -1 on failure. The device keeps each buffer's bytes,
// so a lock hands out memory at once and the unlock sends what was written.
int VertexBufferCreate(int bytes, uint32_t formatCode, int dynamic);
int IndexBufferCreate(int bytes, int dynamic);  // 16-bit indices
// Memory for bytes `offset` .. `offset + bytes` (bytes 0: to the end); null
// for a bad handle, a buffer locked already or a range outside it.
void* VertexBufferLock(int buffer, int offset, int bytes);
int VertexBufferUnlock(int buffer);
void* IndexBufferLock(int buffer, int offset, int bytes);
int IndexBufferUnlock(int buffer);
// Copies bytes in; 0, or -1 for a bad handle or range.
int VertexBufferUpdate(int buffer, int offset, const void* data, int bytes);
int IndexBufferUpdate(int buffer, int offset, const void* data, int bytes);
// Releases a buffer (a bound one is unbound first). -1 for a bad handle.
int DeviceObjectRelease(int handle);
// The bytes a buffer holds (tests, and the model draw's checks); null and 0
// for a bad handle.
const void* DeviceBufferData(int handle, int* bytes);
int DeviceBufferCount();

int DeviceSetStreamSource(int vertexBuffer, int stride);
int DeviceSetIndices(int indexBuffer);

// What the device holds, so callers can compare before they set.
struct DeviceHeld {
  int vertexBuffer, stride, indexBuffer;
  int vertexShader, pixelShader;            // -1: none
  uint32_t vertexFormat;                    // 0: none (a declaration or nothing)
  int declNormalMap, declKind, declUvSets;  // declKind -1: none
  int fillMode;
};
DeviceHeld DeviceHeldState();

// --- shaders and constants --------------------------------------------------------------------

// Shader slots by mixed-radix index. Vertex index digits (weight: values):
// 24576: 0 unlit, 1 lit, 2 outline (position pushed out along the normal by
// register 42's x, coloured by the material's diffuse); 8192: list kind 0..2;
// 4096: any light on; 2048: normal map; 512: fog mode 0..3; 128, 32, 8:
// type of lights 0..2 (0 off, 1 point, 2 spot, 3 directional); 4: diffuse
// from the vertices; 2: specular from the vertices; 1: specular highlights.
// Pixel index digits: 13824, 6912, 3456: toon shading (not served); 1728:
// lit; 864: specular map on stage 2; 432: any light on; 216: normal map on
// stage 1; 72, 24, 8: lights 0..2 (0 off, 1 point or spot, 2 directional);
// 4, 2, 1 as in the vertex index.
//
// A lit vertex shader reads the world rows from register 94 on (three rows
// a bone: row k holds column k of the row-vector matrix; a bone number in a
// vertex is its first register minus 94), the texture-coordinate rows from
// registers 88 and 89 (applied to (u, v, 1, 1)), and lights, material and
// fog from the device's states. The pixel shader takes stage 0's texture
// times the lit diffuse colour, adds the specular colour (times stage 2's
// texture with a specular map) and multiplies by the texture factor.
//
// 0 when the slot is served (and then selected); -1 when it is not (toon
// pixel shaders, indices out of range), leaving the selection as it was.
// Index -1 selects none.
int VertexShaderSelect(int index);
int PixelShaderSelect(int index);

// The lighting, light and fog digits of the kit's current 3D state (the
// kit's lighting switch, its lights and fog, platform/draw3d.h), kept up to
// date whenever one of them changes; a draw adds its own digits to them.
int DeviceVertexShaderBaseIndex();
int DevicePixelShaderBaseIndex();

enum : int { DEVICE_CONST_VERTEX = 0, DEVICE_CONST_PIXEL = 1 };
// Banks in force (bit b: bank b). Where several selected banks set one
// register, the highest bank's value counts.
int ShaderConstBanksSelect(int mask);
// Four floats a register, `count` registers from `first`, into a bank.
int ShaderConstSet(int kind, int bank, int first, const float* values, int count);
// Forgets a bank's registers (they then read as the lower banks' or 0).
int ShaderConstReset(int kind, int bank);
// The value a shader sees now at a register (tests).
void ShaderConstGet(int kind, int reg, float out[4]);

// --- frame and draws ---------------------------------------------------------------------

// The start of a scene's draws (kept for callers; nothing to do on this device).
int SceneBegin();
// Draws what the 2D layer has batched, so that what follows lies over it.
int DrawBatchFlush();
// From the bound buffers (stream 0 and the indices), triangle lists only on
// buffers: vertices baseVertex + [0, vertexCount), indices from firstIndex.
int DeviceDrawIndexed(int primitive, int baseVertex, int vertexCount, int firstIndex,
                      int primitiveCount);
// DeviceDrawIndexed `instanceCount` times as one GPU draw, for many copies
// of one list at other places and poses: copy k's world rows (what a slot's
// vertex shader reads from register 94 on: the rigid rows, or three rows a
// bone) are rows[k * rowsPerInstance * 4 ...], four floats a row, in place
// of the constant registers; everything else as the states stand, as for
// DeviceDrawIndexed. Needs a vertex shader selected. 0, or -1 (bad counts,
// more than DEVICE_INSTANCE_ROWS_MAX rows a copy, what DeviceDrawIndexed
// refuses).
enum : int { DEVICE_INSTANCE_ROWS_MAX = 162 };
int DeviceDrawIndexedInstanced(int primitive, int baseVertex, int vertexCount, int firstIndex,
                               int primitiveCount, const float* rows, int rowsPerInstance,
                               int instanceCount);
// From memory with the selected vertex format (or declaration).
// From the bound vertex buffer (stream 0) without indices: the vertices from
// startVertex on, in order.
int DeviceDrawPrimitive(int primitive, int startVertex, int primitiveCount);
int DeviceDrawIndexedUP(int primitive, int minIndex, int vertexCount, int primitiveCount,
                        const uint16_t* indices, const void* vertices, int stride);
int DeviceDrawUP(int primitive, int primitiveCount, const void* vertices, int stride);

// What the device sent to the GPU since the kit started (benchmarks).
struct DeviceStats {
  int64_t drawCalls;  // GPU draw commands
  int64_t draws;  // draw calls made by callers (consecutive draws from memory with one state share
                  // a GPU draw)
  int64_t primitives;
  int64_t constantUploads;  // register ranges sent
  int64_t programs;         // shader programs built
};
DeviceStats DeviceStatsGet();
void DeviceStatsReset();

// --- the device's restore ------------------------------------------------------------------------

// A switch between window and full screen does not lose the OpenGL device,
// so these are called only by DeviceSimulateRestore (tests): first every
// release hook, then every restore hook, in the order they were added.
// Up to 8 pairs; either may be null. 0, or -1 when full.
int DeviceRestoreHookAdd(void (*release)(), void (*restore)());
void DeviceRestoreHookClear();
void DeviceSimulateRestore();

// --- the kit's 3D state as the model draw reads it ---------------------------------------------

// Lights, lighting switch, fog and alpha test of platform/draw3d.h sent to
// the device (the kit's 3D draws do it themselves).
int LightsApply();
int FogApply();
int AlphaTestApply();

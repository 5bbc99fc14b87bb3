// Drawing one mesh of an instance: its material states, its triangle lists
// on the shader road (or the processor road where the shaders cannot take
// them), then the outline of a toon material; and the module's default
// textures.

#include <cstdint>
#include <cstring>
#include <vector>

#include "model/model_device_buffers.h"
#include "model/model_draw.h"
#include "model/model_matrix.h"
#include "model/model_texture.h"
#include "platform/device3d.h"
#include "platform/draw3d.h"
#include "platform/graphics.h"

namespace {

// --- default textures --------------------------------------------------------------

// 256 x 8, 24-bit, run-length coded: every row four bands of 64 texels of
// grey 0, 85, 170 and 255, then the format's closing footer.
constexpr size_t kRampBandsSize = 172;
// Builds the 172-byte band ramp at compile time, so DefaultModelTexture(-1) can decode it straight
// from memory.
struct RampBandsFile {
  uint8_t bytes[kRampBandsSize];
  constexpr RampBandsFile() : bytes{} {
    const uint8_t header[18] = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 8, 0, 24, 0x20};
    for (int i = 0; i < 18; i++) bytes[i] = header[i];
    // Pixel data follows the 18-byte header: 8 rows x 4 bands x 4 bytes (one packet byte, three
    // colour bytes) = 128 bytes.
    int at = 18;
    for (int row = 0; row < 8; row++) {
      for (int band = 0; band < 4; band++) {
        const uint8_t grey = static_cast<uint8_t>(band * 85);
        bytes[at++] = 0x80 | 63;  // a run of 64
        bytes[at++] = grey;
        bytes[at++] = grey;
        bytes[at++] = grey;
      }
    }
    at += 8;  // extension and developer offsets
    // Iterating the array includes its terminating zero, so the signature takes 18 bytes; with the
    // 8 offset bytes the footer comes to 26.
    const char signature[] = "TRUEVISION-XFILE.";
    for (char c : signature) bytes[at++] = static_cast<uint8_t>(c);
  }
};
constexpr RampBandsFile kRampBands;
static_assert(18 + 8 * 16 + 26 == kRampBandsSize, "the band ramp is a 172-byte file");

// Handles of the default images, made on first request; -1 until then.
int gWhite = -1, gRampBands = -1, gRampGradient = -1;

// A handle counts as valid only while the image layer can report its size, so a handle deleted
// elsewhere is made again on the next request.
bool ImageValid(int image) {
  int w = 0, h = 0;
  return image >= 0 && ImageGetSize(image, &w, &h) == 0;
}

// Each of the 8 rows runs from 0 to 255 in all three colour channels; x = 128 gives 0x00808080.
std::vector<uint32_t> GradientPixels() {
  std::vector<uint32_t> px(256 * 8);
  for (int y = 0; y < 8; y++) {
    for (uint32_t x = 0; x < 256; x++) px[y * 256 + x] = x << 16 | x << 8 | x;  // alpha 0
  }
  return px;
}

// Decodes the bytes that ModelTextureSubstitute returns; the callers treat a negative handle as
// failure.
int MakeWhite() {
  size_t size = 0;
  const uint8_t* file = ModelTextureSubstitute(&size);
  return ImageFromMemory(file, size);
}

// --- states --------------------------------------------------------------------------

constexpr float kTexRows[8] = {1, 0, 0, 0, 0, 1, 0, 0};

// The base material's kind wins when there is one; any kind other than 1 or 2 counts as 0, not
// toon.
int ToonKindOf(const InstanceMaterial& m) {
  const int kind = m.baseMaterial != nullptr ? m.baseMaterial->shadeKind : m.shadeKind;
  return kind == 1 || kind == 2 ? kind : 0;
}

// Only the base material's normal layers count; an instance material without a base never uses a
// normal map.
int NormalMapOf(const InstanceMaterial& m) {
  return m.baseMaterial != nullptr && m.baseMaterial->normalLayerCount > 0 ? 1 : 0;
}

float WordFloat(int32_t word) {
  float f;
  std::memcpy(&f, &word, sizeof f);
  return f;
}

DeviceStageEntry Stage(int texture, int colorOp, int colorArg1, int colorArg2, int alphaOp,
                       int alphaArg1, int alphaArg2, int texCoordIndex) {
  return DeviceStageEntry{texture,   colorOp,   colorArg1,     colorArg2,        alphaOp,
                          alphaArg1, alphaArg2, texCoordIndex, DEVICE_TA_CURRENT};
}

// The digits of the shader slots that the material and the mesh add.
void MaterialDigits(const InstanceMesh& mesh, int specular, int* vs, int* ps) {
  // The offsets add onto the indices already held. Example: a non-toon mesh drawn with lighting
  // off, specular on, and neither a normal map nor a specular layer adds 4 + 2 + 1 = 7 to vs and
  // the same 7 to ps.
  const InstanceMaterial& mat = *mesh.material;
  const ModelMesh& bm = *mesh.baseMesh;
  const int unlit = LightingGet() ? 0 : 1;
  const int toon = ToonKindOf(mat);
  // Toon kind 1 adds 20736 when its third word is 2, else 13824, and 3456 more when its fourth
  // word is 1 and specular is on.
  if (toon == 1) {
    *ps += mat.shadeWords[2] == 2 ? 20736 : 13824;
    if (mat.shadeWords[3] == 1 && specular) *ps += 3456;
  } else if (toon == 2) {
    *ps += 27648;
  }
  if (bm.useVertexDiffuse || unlit) *vs += 4, *ps += 4;
  if (bm.useVertexSpecular || unlit) *vs += 2, *ps += 2;
  if (NormalMapOf(mat)) *vs += 2048, *ps += 216;
  if (specular) *vs += 1, *ps += 1;
  if (mat.specularLayerCount > 0) *ps += 864;
}

// A list of a kind beyond TRIANGLE_LIST_BONES8, or one lacking a buffer set or either buffer,
// cannot take the shader road.
bool ListHasBuffers(const InstanceTriangleList& list) {
  const VertexBufferSet* set = list.baseList->bufferSet;
  return list.baseList->kind <= TRIANGLE_LIST_BONES8 && set != nullptr && set->vertexBuffer != 0 &&
         set->indexBuffer != 0;
}

// The shaders read one UV set; a mesh without any reads none, for its
// vertices end before where a set would be.
void DeclarationSelect(int normalMap, int kind, int uvSets) {
  // The declaration is chosen again only when the device holds a vertex format instead, or a
  // declaration built for another kind, normal-map setting or UV count; otherwise the device call
  // is skipped.
  const DeviceHeld held = DeviceHeldState();
  if (held.vertexFormat != 0 || held.declKind != kind || held.declNormalMap != normalMap ||
      held.declUvSets != uvSets) {
    VertexDeclSelect(normalMap, kind, uvSets);
  }
}

}  // namespace

// --- shared pieces of the shader road ----------------------------------------------------------

void MeshSlotDigits(const InstanceMesh& mesh, int specular, int* vertexIndex, int* pixelIndex) {
  MaterialDigits(mesh, specular, vertexIndex, pixelIndex);
}
int MeshToonKind(const InstanceMesh& mesh) { return ToonKindOf(*mesh.material); }
int MeshNormalMap(const InstanceMesh& mesh) { return NormalMapOf(*mesh.material); }
bool MeshListHasBuffers(const InstanceTriangleList& list) { return ListHasBuffers(list); }

bool ShaderRoadSelect(const InstanceTriangleList& list, int vertexIndex, int pixelIndex,
                      int normalMap) {
  // A false result sends the caller to SoftwareListDraw: either the list has no buffers or the
  // device cannot select one of the two shader slots.
  if (!ListHasBuffers(list)) return false;
  const int kind = list.baseList->kind;
  // Each list kind has its own block of 8192 vertex slots, so kind 2 with digits 7 selects slot
  // 16391; pixel slots do not depend on kind.
  if (VertexShaderSelect(vertexIndex + kind * 8192) != 0 || PixelShaderSelect(pixelIndex) != 0)
    return false;
  DeclarationSelect(normalMap, kind, list.baseList->mesh->uvSetCount > 0 ? 1 : 0);
  return true;
}

void ShaderRoadConstants(const InstanceTriangleList& list) {
  const TriangleList& bl = *list.baseList;
  const InstanceFrame& frame = *list.mesh->frame;
  // A rigid list needs only the frame's world matrix, in three registers starting at 94.
  if (bl.kind == TRIANGLE_LIST_RIGID) {
    ShaderConstSet(DEVICE_CONST_VERTEX, 2, 94, &frame.worldMatrix.m[0][0], 3);
    return;
  }
  // Three registers a bone, in the list's bone order.
  float rows[TRIANGLE_LIST_BONES_MAX * 12];
  int bones = 0;
  // At most TRIANGLE_LIST_BONES_MAX bones are sent; a missing matrix array or a null entry is
  // replaced by the identity.
  for (int j = 0; j < bl.boneCount && j < TRIANGLE_LIST_BONES_MAX; j++, bones++) {
    const Matrix4x3* m = frame.boneMatrices != nullptr ? frame.boneMatrices[bl.bones[j]] : nullptr;
    const Matrix4x3 b = m != nullptr ? *m : Matrix4x3Identity();
    std::memcpy(rows + 12 * j, &b.m[0][0], 12 * sizeof(float));
  }
  // Example: four bones fill 48 floats, twelve registers starting at 94; a list with no bones
  // uploads nothing.
  if (bones > 0) ShaderConstSet(DEVICE_CONST_VERTEX, 2, 94, rows, 3 * bones);
}

// The vertex stream of a list on the shader road: the instance's own buffer
// (meshes with shapes) or the shared one, set only when the device holds
// another.
void ShaderRoadStream(const InstanceTriangleList& list) {
  const VertexBufferSet& set = *list.baseList->bufferSet;
  // The index buffer is always the shared one; only the vertices may come from the instance.
  const int buffer = list.vertexBuffer != 0 ? list.vertexBuffer : set.vertexBuffer;
  const DeviceHeld held = DeviceHeldState();
  if (held.vertexBuffer != buffer || held.stride != set.stride)
    DeviceSetStreamSource(buffer, set.stride);
  if (held.indexBuffer != set.indexBuffer) DeviceSetIndices(set.indexBuffer);
}

// --- the mesh ------------------------------------------------------------------------------------

int MeshBlendMode(const InstanceMesh& mesh) {
  // A value of -1 on the mesh means the material's value is used, and MeshBlendParam follows the
  // same rule.
  return mesh.blendMode != -1 ? mesh.blendMode : mesh.material->blendMode;
}
int MeshBlendParam(const InstanceMesh& mesh) {
  return mesh.blendParam != -1 ? mesh.blendParam : mesh.material->blendParam;
}

uint32_t MeshAlphaFactor(const InstanceMesh& mesh) {
  // Example: parameter 200 at opacity 0.5 gives 100, so the factor is 0x64FFFFFF. The product is
  // truncated and clamped to 0..255, and the colour part is always white.
  int alpha =
      static_cast<int>(static_cast<float>(MeshBlendParam(mesh)) * mesh.effectiveDrawState.opacity);
  alpha = alpha < 0 ? 0 : alpha > 255 ? 255 : alpha;
  return static_cast<uint32_t>(alpha) << 24 | 0x00FFFFFFu;
}

// Modes 1 and 10 blend by source alpha and its inverse; mode 2 adds colour weighted by source
// alpha; modes 4 and 11 multiply the destination by the source colour. Mode 14 writes the source
// over the destination, but only when allowReplace is set.
void MeshBlendStates(DeviceDrawState* record, int mode, bool allowReplace) {
  record->blendOn = 1;
  record->blendOp = DEVICE_BLENDOP_ADD;
  switch (mode) {
    case 1:
    case 10:
      record->sourceFactor = DEVICE_BLEND_SRCALPHA;
      record->destinationFactor = DEVICE_BLEND_INVSRCALPHA;
      return;
    case 2:
      record->sourceFactor = DEVICE_BLEND_SRCALPHA;
      record->destinationFactor = DEVICE_BLEND_ONE;
      return;
    case 4:
    case 11:
      record->sourceFactor = DEVICE_BLEND_ZERO;
      record->destinationFactor = DEVICE_BLEND_SRCCOLOR;
      return;
    case 14:
      if (!allowReplace) break;
      record->sourceFactor = DEVICE_BLEND_ONE;
      record->destinationFactor = DEVICE_BLEND_ZERO;
      return;
    default: break;
  }
  // Mode 0, and the modes without a blending of their own, draw unblended.
  record->blendOn = 0;
  record->sourceFactor = DEVICE_BLEND_ONE;
  record->destinationFactor = DEVICE_BLEND_ZERO;
}

Material MeshMaterialColours(const InstanceMesh& mesh) {
  const InstanceMaterial& m = *mesh.material;
  Material c{m.diffuse, m.ambient, m.specular, m.emissive, m.power};
  const ModelDrawState& s = mesh.effectiveDrawState;
  // Without scales the material colours pass unchanged, and the power is never scaled.
  if (!s.anyScale) return c;
  auto scale = [](ColorF col, const float k[4]) {
    return ColorF{col.r * k[0], col.g * k[1], col.b * k[2], col.a * k[3]};
  };
  c.diffuse = scale(c.diffuse, s.diffuseScale);
  c.ambient = scale(c.ambient, s.ambientScale);
  c.specular = scale(c.specular, s.specularScale);
  c.emissive = scale(c.emissive, s.emissiveScale);
  return c;
}

// The colours, cull mode, specular and lighting go straight to the device, while blending goes
// into the record that MeshStageStates applies later. The shader digits are added last, using the
// final specular decision.
void MeshMaterialStates(int* vertexIndex, int* pixelIndex, DeviceDrawState* record,
                        InstanceMesh* mesh, int* specular) {
  const InstanceMaterial& mat = *mesh->material;
  const ModelMesh& bm = *mesh->baseMesh;
  const int shaders = DeviceGetCaps().shaders;
  const int toon = ToonKindOf(mat);
  const Material colours = MeshMaterialColours(*mesh);
  DeviceSetMaterial(colours);
  // Numbers outside the device's three culling modes cull nothing.
  const int cull = bm.cullMode;
  DeviceSetCullMode(cull >= DEVICE_CULL_NONE && cull <= DEVICE_CULL_CCW
                        ? cull
                        : static_cast<int>(DEVICE_CULL_NONE));
  *record = DeviceDrawState{};
  record->alphaFactor = MeshAlphaFactor(*mesh);
  MeshBlendStates(record, MeshBlendMode(*mesh), true);
  // Specular is on for vertex specular or for any colour channel above 0.00001; a toon mesh on a
  // device without shaders never uses it.
  const float kSpecularMin = 0.00001f;
  int specularOn = bm.useVertexSpecular || colours.specular.r > kSpecularMin ||
                           colours.specular.g > kSpecularMin || colours.specular.b > kSpecularMin
                       ? 1
                       : 0;
  if (!shaders && toon) specularOn = 0;
  DeviceSetSpecular(specularOn);
  // On the processor road a toon mesh takes both diffuse and specular from its vertices.
  if (!shaders && toon) {
    DeviceSetDiffuseSource(DEVICE_SOURCE_VERTEX);
    DeviceSetSpecularSource(DEVICE_SOURCE_VERTEX);
  } else {
    DeviceSetDiffuseSource(bm.useVertexDiffuse ? DEVICE_SOURCE_VERTEX : DEVICE_SOURCE_MATERIAL);
    DeviceSetSpecularSource(bm.useVertexSpecular ? DEVICE_SOURCE_VERTEX : DEVICE_SOURCE_MATERIAL);
  }
  // Toon materials are lit by their own shading.
  if (toon) {
    DeviceSetLighting(0);
  } else {
    // Sets lighting back to the module's current switch, which an earlier toon mesh may have
    // turned off at the device.
    LightingSet(LightingGet());
  }
  MaterialDigits(*mesh, specularOn, vertexIndex, pixelIndex);
  *specular = specularOn;
}

// Order of choice: the instance's bound image, then the instance's own image, then the base
// texture's bound image or its own. An index outside the base's texture count gives -1.
int MeshTextureImage(const ModelInstance& in, int index) {
  if (in.base == nullptr || index < 0 || index >= in.base->textureCount) return -1;
  const InstanceTexture& t = in.textures[index];
  if (t.useBoundGraph) return t.boundGraph;
  if (t.ownsImage) return t.graph;
  const ModelTexture& b = *t.baseTexture;
  return b.useBoundGraph ? b.boundGraph : b.graph;
}

void MeshStageTexture(DeviceDrawState* record, int stage, const ModelInstance& in, int index) {
  // The texture is written even when it is -1; sampler states follow only for a valid index.
  record->stages[stage].texture = MeshTextureImage(in, index);
  if (in.base == nullptr || index < 0 || index >= in.base->textureCount) return;
  const InstanceTexture& t = in.textures[index];
  SamplerSetAddress(stage, t.addressU, t.addressV, DEVICE_ADDRESS_CLAMP);
  // Filter modes other than 0, 1 and 2 leave the sampler's filters as they were.
  switch (t.filterMode) {
    case 0:
      SamplerSetFilter(stage, DEVICE_FILTER_POINT, DEVICE_FILTER_POINT, DEVICE_FILTER_NONE);
      break;
    case 1:
      SamplerSetFilter(stage, DEVICE_FILTER_LINEAR, DEVICE_FILTER_LINEAR, DEVICE_FILTER_NONE);
      break;
    case 2:
      SamplerSetFilter(stage, DEVICE_FILTER_ANISOTROPIC, DEVICE_FILTER_LINEAR,
                       DEVICE_FILTER_LINEAR);
      break;
    default: break;
  }
}

int AlphaFactorStage(DeviceDrawState* record, int stage, int blendMode) {
  // No stage is added when the factor is fully opaque or every stage is taken; the given stage is
  // then returned unchanged.
  if ((record->alphaFactor >> 24) >= 255 || stage >= DEVICE_STAGES) return stage;
  if (blendMode == 11) {
    // The colour fades toward white as the factor's alpha falls.
    record->stages[stage] =
        Stage(-1, DEVICE_TOP_BLENDFACTORALPHA, DEVICE_TA_CURRENT, DEVICE_TA_TFACTOR,
              DEVICE_TOP_SELECTARG1, DEVICE_TA_CURRENT, DEVICE_TA_CURRENT, stage);
  } else {
    // Every mode other than 11 keeps the colour and multiplies alpha by the factor's alpha.
    record->stages[stage] = Stage(-1, DEVICE_TOP_SELECTARG1, DEVICE_TA_CURRENT, DEVICE_TA_CURRENT,
                                  DEVICE_TOP_MODULATE, DEVICE_TA_CURRENT, DEVICE_TA_TFACTOR, stage);
  }
  return stage + 1;
}

void MeshStageStates(DeviceDrawState* record, InstanceMesh* mesh, int shader, int specular) {
  const InstanceMaterial& mat = *mesh->material;
  const ModelInstance& in = *mesh->frame->instance;
  const int toon = ToonKindOf(mat);
  // Every stage starts empty, so a stage this mesh does not use holds no earlier texture.
  for (DeviceStageEntry& e : record->stages) e = Stage(-1, 0, 0, 0, 0, 0, 0, 0);
  // Stage 0: the first diffuse texture, or white.
  if (mat.diffuseLayerCount > 0) {
    MeshStageTexture(record, 0, in, mat.diffuseLayers[0].texture);
  } else {
    record->stages[0].texture = DefaultWhiteTexture();
  }
  if (shader) {
    DeviceSetSpecular(specular);
    ShaderConstSet(DEVICE_CONST_VERTEX, 2, 88, kTexRows, 2);
    // On the shader road the count follows the layout: 0 diffuse, 1 normal map, 2 specular (white
    // for toon), 3 and 4 the two ramps. A mesh with only a specular layer still counts 3, with
    // stage 1 left empty.
    int count = 1;
    if (NormalMapOf(mat)) {
      MeshStageTexture(record, 1, in, mat.baseMaterial->normalLayers[0].texture);
      count = 2;
    }
    if (mat.specularLayerCount > 0) {
      MeshStageTexture(record, 2, in, mat.specularLayers[0].texture);
      count = 3;
    } else if (toon) {
      record->stages[2].texture = DefaultWhiteTexture();
      count = 3;
    }
    if (toon) {
      const int32_t* w = mat.shadeWords;
      for (int ramp = 0; ramp < 2; ramp++) {
        // A negative word names a default ramp: -1 the bands, -2 the gradient, and any other
        // negative value gives -1.
        if (w[ramp] >= 0) {
          MeshStageTexture(record, 3 + ramp, in, w[ramp]);
        } else {
          record->stages[3 + ramp].texture = DefaultModelTexture(w[ramp]);
        }
      }
      // Stage 5 would take a lookup volume texture; this device has none.
      count = 5;
      // The fifth word holds a float's bits; a width at or below zero gives an inverse of 0
      // instead of a division by it.
      const float width = WordFloat(w[4]);
      const float inverse = width > 0.0f ? 1.0f / width : 0.0f;
      const float constants[12] = {mat.shadeColour.r,
                                   mat.shadeColour.g,
                                   mat.shadeColour.b,
                                   mat.shadeColour.a,
                                   inverse,
                                   inverse,
                                   inverse,
                                   inverse,
                                   -1.0f,
                                   -1.0f,
                                   -1.0f,
                                   -1.0f};
      // Three pixel registers starting at 6: the shade colour, then the inverse width four times,
      // then -1 four times.
      ShaderConstSet(DEVICE_CONST_PIXEL, 2, 6, constants, 3);
    }
    record->stageCount = count;
    DrawStateApply(*record, 1, 1);
    TexCoordIndexReset();
    return;
  }
  // On the processor road stage 0 multiplies texture by diffuse in both colour and alpha, toon
  // stages follow from stage 1, and any alpha factor stage comes last.
  DeviceSetSpecular(toon ? 0 : specular);
  DeviceStageEntry& s0 = record->stages[0];
  s0.colorOp = s0.alphaOp = DEVICE_TOP_MODULATE;
  s0.colorArg1 = s0.alphaArg1 = DEVICE_TA_TEXTURE;
  s0.colorArg2 = s0.alphaArg2 = DEVICE_TA_DIFFUSE;
  s0.texCoordIndex = 0;
  int count = toon ? ToonFixedStages(record, *mesh, 1) : 1;
  count = AlphaFactorStage(record, count, MeshBlendMode(*mesh));
  record->stageCount = count;
  DrawStateApply(*record, 0, 1);
}

void ModelMeshDraw(InstanceMesh* mesh, int listIndex) {
  if (mesh == nullptr || mesh->material == nullptr) return;
  // Static, so the per-list flags reuse one allocation across calls; assign zeroes one byte per
  // list on each call.
  static std::vector<uint8_t> filled;
  MeshDrawContext c{};
  c.mesh = mesh;
  c.vertexIndex = DeviceVertexShaderBaseIndex();
  c.pixelIndex = DevicePixelShaderBaseIndex();
  // Material states run first because they add the material digits onto the device's base shader
  // indices, which every list then uses.
  MeshMaterialStates(&c.vertexIndex, &c.pixelIndex, &c.record, mesh, &c.specular);
  c.toonKind = ToonKindOf(*mesh->material);
  c.normalMap = NormalMapOf(*mesh->material);
  c.blendMode = MeshBlendMode(*mesh);
  c.colours = MeshMaterialColours(*mesh);
  c.road = MeshStageRoad::None;
  const int lists = mesh->baseMesh->triangleListCount;
  filled.assign(static_cast<size_t>(lists), 0);
  c.softwareFilled = filled.data();
  for (int k = 0; k < lists; k++) {
    // A negative listIndex draws every list; otherwise only that list is drawn.
    if (listIndex >= 0 && k != listIndex) continue;
    InstanceTriangleList& list = mesh->firstTriangleList[k];
    const TriangleList& bl = *list.baseList;
    // A list with fewer than three indices holds no triangle and is skipped.
    if (bl.indexCount < 3) continue;
    if (!ShaderRoadSelect(list, c.vertexIndex, c.pixelIndex, c.normalMap)) {
      SoftwareListDraw(&c, &list);
      continue;
    }
    // Shader-road stage states are applied when the first list taking that road is met, and again
    // only if c.road no longer says Shader.
    if (c.road != MeshStageRoad::Shader) {
      MeshStageStates(&c.record, mesh, 1, c.specular);
      c.road = MeshStageRoad::Shader;
    }
    ShaderRoadStream(list);
    ShaderRoadConstants(list);
    // With an instance buffer the base vertex is 0; otherwise it is the list's first vertex in the
    // shared buffer. indexCount / 3 triangles are drawn.
    DeviceDrawIndexed(DEVICE_PRIM_TRIANGLELIST, list.vertexBuffer != 0 ? 0 : bl.firstVertex,
                      bl.vertexCount, bl.firstIndex, bl.indexCount / 3);
  }
  // The outline of a toon material is drawn after all of the mesh's lists.
  if (c.toonKind != 0) OutlinePass(&c);
}

// --- default textures
// ------------------------------------------------------------------------------

int DefaultWhiteTexture() {
  // Made on first use, and made again whenever the handle has stopped being valid.
  if (!ImageValid(gWhite)) gWhite = MakeWhite();
  return gWhite;
}

int DefaultModelTexture(int ramp) {
  // Only ramps -1 and -2 have defaults, each made on demand; any other value gives -1.
  if (ramp == -1) {
    if (!ImageValid(gRampBands)) gRampBands = ImageFromMemory(kRampBands.bytes, kRampBandsSize);
    return gRampBands;
  }
  if (ramp == -2) {
    if (!ImageValid(gRampGradient))
      gRampGradient = ImageFromPixels(256, 8, GradientPixels().data());
    return gRampGradient;
  }
  return -1;
}

void DefaultRampRedraw(int image) {
  // Only the gradient ramp is remade; any other handle is ignored.
  if (image < 0 || image != gRampGradient) return;
  // Images are made anew rather than written into: the handle changes.
  const int fresh = ImageFromPixels(256, 8, GradientPixels().data());
  // A failed remake keeps the old image, because the old one is deleted only after the new one
  // exists.
  if (fresh < 0) return;
  ImageDelete(gRampGradient);
  gRampGradient = fresh;
}

// Only images that currently exist are remade, each replaced only once its new copy is made; a
// missing one waits for its next request.
void DefaultTexturesRestore() {
  if (ImageValid(gWhite)) {
    const int fresh = MakeWhite();
    if (fresh >= 0) {
      ImageDelete(gWhite);
      gWhite = fresh;
    }
  }
  if (ImageValid(gRampBands)) {
    const int fresh = ImageFromMemory(kRampBands.bytes, kRampBandsSize);
    if (fresh >= 0) {
      ImageDelete(gRampBands);
      gRampBands = fresh;
    }
  }
  if (ImageValid(gRampGradient)) DefaultRampRedraw(gRampGradient);
}

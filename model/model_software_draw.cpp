// The processor road of a triangle list: its vertices copied into a vertex
// array kept with the base's list, skinned by the bone matrices at every
// draw, lit on the processor for toon materials, and drawn from memory
// through the fixed-function texture stages.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "model/model_buffers.h"
#include "model/model_draw.h"
#include "model/model_matrix.h"
#include "platform/device3d.h"
#include "platform/draw3d.h"

namespace {

// The record of the vertex array: position, normal, diffuse and specular
// words, then the texture-coordinate sets of four floats.
constexpr int kHeadBytes = 32;

// The toon lighting writes its ramp coordinates into sets 1 and 2, so a
// list without UV sets still gets one (0, 0, 1, 1) set before them.
int SetCount(const TriangleList& list) { return std::max(list.mesh->uvSetCount, 1) + 2; }

// Address of the float at a byte offset inside vertex v of an array with stride bytes per vertex;
// offset counts bytes, so 24 reaches the diffuse word and kHeadBytes the first texture-coordinate
// set.
float* Floats(void* array, int stride, int v, int offset) {
  return reinterpret_cast<float*>(static_cast<uint8_t*>(array) + static_cast<size_t>(v) * stride +
                                  offset);
}

// Adds w times each of the twelve elements of m into sum; Blend starts sum at zero and calls this
// once per bone, so the result is the weighted sum of the matrices, with no renormalising of the
// weights.
void AddWeighted(Matrix4x3* sum, const Matrix4x3& m, float w) {
  for (int i = 0; i < 3; i++) {
    for (int j = 0; j < 4; j++) sum->m[i][j] += m.m[i][j] * w;
  }
}

// The blended bone matrix of a vertex: its first bone alone when that
// weighs exactly 1, else the weighted sum of its bones (further bones of
// weight 0 left out).
struct BoneWeights {
  const Matrix4x3* bones[8];
  float weights[8];
  int count;
};
// The weight-1 shortcut returns a copy of the first bone without arithmetic. A null bone is
// skipped together with its weight, and the rest is not rescaled. A vertex with no bones gets the
// all-zero matrix, which puts it at the origin.
Matrix4x3 Blend(const BoneWeights& b) {
  if (b.count > 0 && b.weights[0] == 1.0f && b.bones[0] != nullptr) return *b.bones[0];
  Matrix4x3 sum{};
  for (int k = 0; k < b.count; k++) {
    if ((k > 0 && b.weights[k] == 0.0f) || b.bones[k] == nullptr) continue;
    AddWeighted(&sum, *b.bones[k], b.weights[k]);
  }
  return sum;
}

// Null when the frame has no bone matrices or the bone-use number lies outside 0 to boneUseCount
// minus 1; every caller treats null as a bone that adds nothing.
const Matrix4x3* BoneUse(const InstanceFrame& f, int number) {
  if (f.boneMatrices == nullptr || number < 0 || number >= f.baseFrame->boneUseCount)
    return nullptr;
  return f.boneMatrices[number];
}

// The bones and weights of list vertex v of a four- or eight-bone list.
BoneWeights ListBones(const TriangleList& list, const InstanceFrame& f, const void* vertices,
                      int v) {
  BoneWeights b{};
  uint8_t numbers[8];
  // The count comes from the list's own vertex layout; each number indexes the list's bone table,
  // whose entries are bone-use numbers of the frame.
  b.count = TriangleListVertexBones(list, vertices, v, numbers, b.weights);
  for (int k = 0; k < b.count; k++) {
    b.bones[k] = numbers[k] <= list.boneCount ? BoneUse(f, list.bones[numbers[k]]) : nullptr;
  }
  return b;
}

// Free bones: (bone-use number, weight) pairs, ending at -1.
BoneWeights FreeBones(const TriangleList& list, const InstanceFrame& f, const uint8_t* lv) {
  BoneWeights b{};
  // The pairs follow the vertex's fixed head. Reading stops at a bone of -1, at maxBonesPerVertex,
  // or at the eight places BoneWeights has, whichever comes first.
  const auto* pairs = reinterpret_cast<const ModelWeight*>(lv + sizeof(ListVertexFreeHead));
  for (int k = 0; k < list.maxBonesPerVertex && k < 8 && pairs[k].bone != -1; k++, b.count++) {
    b.weights[k] = pairs[k].weight;
    b.bones[k] = BoneUse(f, pairs[k].bone);
  }
  return b;
}

// Each of the three rows must have a squared length between 0.999 and 1.001, about half a
// thousandth either side in length; a uniform scale of 1.01 gives 1.0201 and fails.
bool RowsUnit(const Matrix4x3& m) {
  for (int i = 0; i < 3; i++) {
    const float l = m.m[i][0] * m.m[i][0] + m.m[i][1] * m.m[i][1] + m.m[i][2] * m.m[i][2];
    if (l < 0.999f || l > 1.001f) return false;
  }
  return true;
}

// Whether the matrices the list is drawn with keep normals at unit length.
bool KeepsUnitLength(const InstanceTriangleList& list) {
  // A rigid list is judged by its frame's world matrix alone. A free-bones list is judged by every
  // bone use of the frame, since any vertex may name any of them. A four- or eight-bone list is
  // judged only by the bones in its table. Missing matrices are passed over; false makes the
  // lighting renormalise every normal.
  const TriangleList& bl = *list.baseList;
  const InstanceFrame& f = *list.mesh->frame;
  if (bl.kind == TRIANGLE_LIST_RIGID) return RowsUnit(f.worldMatrix);
  const int count = bl.kind == TRIANGLE_LIST_FREE_BONES ? f.baseFrame->boneUseCount : bl.boneCount;
  for (int j = 0; j < count; j++) {
    const Matrix4x3* m = BoneUse(f, bl.kind == TRIANGLE_LIST_FREE_BONES ? j : bl.bones[j]);
    if (m != nullptr && !RowsUnit(*m)) return false;
  }
  return true;
}

// --- toon lighting -------------------------------------------------------------------------

Vec3 Sub(Vec3 a, Vec3 b) { return Vec3{a.x - b.x, a.y - b.y, a.z - b.z}; }
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// A zero vector comes back unchanged instead of being divided by zero.
Vec3 Unit(Vec3 v) {
  const float l = std::sqrt(Dot(v, v));
  return l > 0.0f ? Vec3{v.x / l, v.y / l, v.z / l} : v;
}

// One enabled device light with what the lighting needs at every vertex: its unit direction and
// the cosines of half its inner and outer cone angles.
struct ToonLight {
  DeviceLight light;
  Vec3 direction;  // unit
  float cosInner, cosOuter;
};

struct Rgb {
  float r, g, b;
};

// The colour of the same hue and saturation at full value.
Rgb FullValue(Rgb c) {
  // Finds the largest, smallest and middle channel; e.g. (0.2, 0.4, 0.1) has saturation 0.75 and
  // middle fraction 1/3, giving (0.5, 1, 0.25), the input divided by its maximum 0.4.
  const float v[3] = {c.r, c.g, c.b};
  int hi = 0, lo = 0;
  for (int i = 1; i < 3; i++) {
    if (v[i] > v[hi]) hi = i;
    if (v[i] < v[lo]) lo = i;
  }
  // When all three are equal, hi and lo are both 0; lo is moved so that mid is still a distinct
  // third index.
  if (hi == lo) lo = (hi + 1) % 3;
  const int mid = 3 - hi - lo;
  const float max = v[hi], min = v[lo];
  // Black and greys have no hue to keep, so they become white and the base colour passes through
  // unchanged.
  if (c.r + c.g + c.b < 0.00001f || max < 0.00001f || max - min < 0.00001f) return Rgb{1, 1, 1};
  const float s = (max - min) / max, f = (v[mid] - min) / (max - min);
  float out[3];
  out[hi] = 1.0f;
  out[lo] = 1.0f - s;
  out[mid] = 1.0f - (1.0f - f) * s;
  return Rgb{out[0], out[1], out[2]};
}

// Clamps to 0..255 and truncates toward zero, so 238.25 becomes 238.
uint8_t Byte(float v) { return static_cast<uint8_t>(v < 0.0f ? 0.0f : v > 255.0f ? 255.0f : v); }

struct Bytes4 {
  float a, r, g, b;
};
// Colour words are packed alpha, red, green, blue from the high byte down; Pack below is the
// inverse, with each channel clamped by Byte.
Bytes4 Unpack(uint32_t c) {
  return Bytes4{static_cast<float>(c >> 24), static_cast<float>(c >> 16 & 255),
                static_cast<float>(c >> 8 & 255), static_cast<float>(c & 255)};
}
// Material colours run from 0 to 1 and are brought to the same 0..255 scale as unpacked vertex
// colours.
Bytes4 FromColour(ColorF c) {
  return Bytes4{c.a * 255.0f, c.r * 255.0f, c.g * 255.0f, c.b * 255.0f};
}
uint32_t Pack(float a, float r, float g, float b) {
  return static_cast<uint32_t>(Byte(a)) << 24 | static_cast<uint32_t>(Byte(r)) << 16 |
         static_cast<uint32_t>(Byte(g)) << 8 | Byte(b);
}

}  // namespace

// Two UV sets give max(2, 1) + 2 = 4 sets and 32 + 64 = 96 bytes; no UV set gives 3 sets and 80
// bytes.
int SoftwareVertexStride(const TriangleList& list) { return kHeadBytes + 16 * SetCount(list); }
uint32_t SoftwareVertexFormat(const TriangleList& list) {
  return DeviceVertexFormatCode(1, 1, 1, SetCount(list), 4);
}

// Built once and kept on the base's list, so every instance drawn with that list shares it, and
// each draw rewrites its positions. Returns 0 when the list has no vertices or the allocation
// fails, and the list is then not drawn.
int SoftwareVertexArray(TriangleList* list) {
  if (list->softwareVertices != nullptr) return 1;
  if (list->vertexCount <= 0) return 0;
  const int stride = SoftwareVertexStride(*list);
  // calloc zero-fills, so the positions and normals of skinned lists stay zero until
  // SoftwareListPositions fills them.
  void* array = std::calloc(static_cast<size_t>(list->vertexCount), static_cast<size_t>(stride));
  if (array == nullptr) return 0;
  const ModelMesh& mesh = *list->mesh;
  for (int v = 0; v < list->vertexCount; v++) {
    ModelMeshVertex* mv = ModelMeshVertexAt(mesh, static_cast<int>(list->vertexIndices[v]));
    uint8_t* at = static_cast<uint8_t*>(array) + static_cast<size_t>(v) * stride;
    std::memcpy(at + 24, &mv->diffuse, 4);
    std::memcpy(at + 28, &mv->specular, 4);
    auto* sets = reinterpret_cast<float*>(at + kHeadBytes);
    // Every set starts as (0, 0, 1, 1); the model's UV sets then overwrite the first two floats of
    // theirs.
    for (int s = 0; s < SetCount(*list); s++) sets[4 * s + 2] = sets[4 * s + 3] = 1.0f;
    for (int s = 0; s < mesh.uvSetCount; s++) {
      const float* uv = ModelMeshVertexUv(mesh, mv, s);
      sets[4 * s] = uv[0];
      sets[4 * s + 1] = uv[1];
    }
    // Rigid vertices never move, so their position and normal are written here once; skinned ones
    // are written at each draw.
    if (list->kind == TRIANGLE_LIST_RIGID) {
      const Vec3 p = TriangleListVertexPosition(*list, list->vertexData, v);
      const Vec3 n = TriangleListVertexNormal(*list, list->vertexData, v);
      std::memcpy(at, &p, 12);
      std::memcpy(at + 12, &n, 12);
    }
  }
  list->softwareVertices = array;
  return 1;
}

void SoftwareListPositions(const InstanceTriangleList& list) {
  const TriangleList& bl = *list.baseList;
  const InstanceFrame& f = *list.mesh->frame;
  const int stride = SoftwareVertexStride(bl);
  // A mesh with shapes is drawn with the instance's morphed list vertices.
  const void* source = list.vertexData != nullptr ? list.vertexData : bl.vertexData;
  // For a rigid list, only the morphed positions of an instance with its own vertex data are
  // copied in; without it, the positions written by SoftwareVertexArray stand. Normals stay as
  // built, since shapes move only positions.
  if (bl.kind == TRIANGLE_LIST_RIGID) {
    if (list.vertexData == nullptr) return;
    for (int v = 0; v < bl.vertexCount; v++) {
      const Vec3 p = TriangleListVertexPosition(bl, source, v);
      std::memcpy(Floats(bl.softwareVertices, stride, v, 0), &p, 12);
    }
    return;
  }
  const auto* bytes = static_cast<const uint8_t*>(source);
  for (int v = 0; v < bl.vertexCount; v++) {
    const uint8_t* lv = bytes + static_cast<size_t>(v) * bl.vertexStride;
    const BoneWeights b =
        bl.kind == TRIANGLE_LIST_FREE_BONES ? FreeBones(bl, f, lv) : ListBones(bl, f, source, v);
    // Positions and normals come out in world space, which is why SoftwareWorldMatrix sets the
    // identity for skinned lists. Normals are not renormalised here; KeepsUnitLength decides that
    // for the lighting.
    const Matrix4x3 m = Blend(b);
    const Vec3 p = Matrix4x3TransformPoint(m, TriangleListVertexPosition(bl, source, v));
    const Vec3 n = Matrix4x3TransformVector(m, TriangleListVertexNormal(bl, source, v));
    float* out = Floats(bl.softwareVertices, stride, v, 0);
    std::memcpy(out, &p, 12);
    std::memcpy(out + 3, &n, 12);
  }
}

// For each vertex, writes into the shared array the diffuse and specular words and the ramp
// coordinates in sets 1 and 2 that ToonFixedStages samples. It must follow SoftwareListPositions.
// For a rigid list, matrix is the frame's device matrix, which brings model-space positions and
// normals into the world space the lights use.
void SoftwareToonLighting(const InstanceTriangleList& list, const Material& colours,
                          int renormalise, const Matrix* matrix) {
  const TriangleList& bl = *list.baseList;
  const InstanceMesh& mesh = *list.mesh;
  const ModelMesh& bm = *mesh.baseMesh;
  const int toon =
      mesh.material->baseMaterial != nullptr ? mesh.material->baseMaterial->shadeKind : 0;
  ToonLight lights[DEVICE_LIGHTS];
  int lightCount = 0;
  // Enabled lights are packed to the front: t aims at the next free place and is overwritten when
  // light i is off or cannot be read.
  for (int i = 0; i < DEVICE_LIGHTS; i++) {
    ToonLight& t = lights[lightCount];
    if (DeviceGetLight(i, &t.light) != 1 || t.light.type == DEVICE_LIGHT_OFF) continue;
    t.direction = Unit(t.light.direction);
    // theta and phi are whole cone angles, so half of each is compared with the angle from the
    // spot's axis.
    t.cosInner = std::cos(t.light.theta / 2);
    t.cosOuter = std::cos(t.light.phi / 2);
    lightCount++;
  }
  const Matrix view = CameraGetViewMatrix(), inverse = MatrixInverse(view);
  // The camera position is the translation row of the inverse view matrix.
  const Vec3 eye{inverse.m[3][0], inverse.m[3][1], inverse.m[3][2]};
  const int stride = SoftwareVertexStride(bl);
  const Bytes4 materialDiffuse = FromColour(colours.diffuse),
               materialSpecular = FromColour(colours.specular);
  for (int v = 0; v < bl.vertexCount; v++) {
    float* at = Floats(bl.softwareVertices, stride, v, 0);
    Vec3 p{at[0], at[1], at[2]}, n{at[3], at[4], at[5]};
    if (matrix != nullptr) {
      p = MatrixTransformPoint(*matrix, p);
      n = MatrixTransformVector(*matrix, n);
    }
    if (renormalise) n = Unit(n);
    const Vec3 toEye = Unit(Sub(eye, p));
    Rgb lit{0, 0, 0}, litSpecular{0, 0, 0}, lightDiffuse{0, 0, 0};
    float intensity = 0.0f, highlight = 0.0f;
    Rgb ambient{0, 0, 0};
    for (int i = 0; i < lightCount; i++) {
      const ToonLight& t = lights[i];
      const DeviceLight& L = t.light;
      Vec3 toLight;
      float d;
      if (L.type == DEVICE_LIGHT_DIRECTIONAL) {
        toLight = Vec3{-t.direction.x, -t.direction.y, -t.direction.z};
        d = std::max(0.0f, Dot(toLight, n));
      } else {
        const Vec3 to = Sub(L.position, p);
        const float r = std::sqrt(Dot(to, to));
        toLight = Unit(to);
        // The distance falloff is 1 / (a0 + a1 r + a2 r²); a sum of 0 or less leaves the light
        // unattenuated.
        const float attenuation = L.attenuation0 + L.attenuation1 * r + L.attenuation2 * r * r;
        d = std::max(0.0f, Dot(toLight, n)) * (attenuation > 0.0f ? 1.0f / attenuation : 1.0f);
        if (L.type == DEVICE_LIGHT_SPOT) {
          // Full inside the inner cone, none outside the outer, linear between: with cosInner
          // 0.966 and cosOuter 0.866, c = 0.916 gives 0.5.
          const float c = -Dot(toLight, t.direction);
          const float cone = c < t.cosOuter ? 0.0f
                             : c > t.cosInner
                                 ? 1.0f
                                 : (c - t.cosOuter) / std::max(t.cosInner - t.cosOuter, 1e-6f);
          d *= cone;
        }
      }
      // The highlight comes from the half vector between eye and light, raised to the material's
      // power. A negative base with a fractional power gives NaN, which the next line turns into
      // 0.
      float s = std::pow(
          Dot(Unit(Vec3{toEye.x + toLight.x, toEye.y + toLight.y, toEye.z + toLight.z}), n),
          colours.power);
      if (!(s >= 0.0f)) s = 0.0f;
      lit = Rgb{lit.r + d * L.diffuse.r, lit.g + d * L.diffuse.g, lit.b + d * L.diffuse.b};
      litSpecular = Rgb{litSpecular.r + s * L.specular.r, litSpecular.g + s * L.specular.g,
                        litSpecular.b + s * L.specular.b};
      // lightDiffuse sums the lights' diffuse colours without angle or falloff, for kind 2, where
      // the ramp alone shades.
      lightDiffuse = Rgb{lightDiffuse.r + L.diffuse.r, lightDiffuse.g + L.diffuse.g,
                         lightDiffuse.b + L.diffuse.b};
      ambient = Rgb{ambient.r + L.ambient.r, ambient.g + L.ambient.g, ambient.b + L.ambient.b};
      intensity += d;
      highlight += s;
    }
    const ModelMeshVertex* mv = ModelMeshVertexAt(bm, static_cast<int>(bl.vertexIndices[v]));
    const Bytes4 baseDiffuse = bm.useVertexDiffuse ? Unpack(mv->diffuse) : materialDiffuse;
    const Bytes4 baseSpecular = bm.useVertexSpecular ? Unpack(mv->specular) : materialSpecular;
    uint32_t diffuse, specular;
    float ramp[2];
    // Kind 2 example: base red 200, summed light red 1.0, and material and light ambient of 0.1
    // and 0.05 give 200 + 38.25 = 238.25, which is kept below 255 and packed as 238. The ramp
    // coordinate is the summed intensity.
    if (toon == 2) {
      // The ramp shades; the colour carries the light's colour.
      auto channel = [&](float base, float light, float materialAmbient, float lightAmbient) {
        return std::min(254.9999f,
                        std::max(0.0f, base * light + 255.0f * (materialAmbient + lightAmbient)));
      };
      diffuse =
          Pack(baseDiffuse.a, channel(baseDiffuse.r, lightDiffuse.r, colours.ambient.r, ambient.r),
               channel(baseDiffuse.g, lightDiffuse.g, colours.ambient.g, ambient.g),
               channel(baseDiffuse.b, lightDiffuse.b, colours.ambient.b, ambient.b));
      specular = Pack(baseSpecular.a, baseSpecular.r * highlight, baseSpecular.g * highlight,
                      baseSpecular.b * highlight);
      ramp[0] = ramp[1] = intensity;
    } else {
      // Other kinds keep only the lit colour's hue as a tint and send its brightness to the ramp:
      // lit (0.2, 0.4, 0.1) tints the base by (0.5, 1, 0.25) and looks up the diffuse ramp at 0.4.
      lit = Rgb{lit.r + ambient.r, lit.g + ambient.g, lit.b + ambient.b};
      const Rgb fd = FullValue(lit), fs = FullValue(litSpecular);
      diffuse =
          Pack(baseDiffuse.a, baseDiffuse.r * fd.r, baseDiffuse.g * fd.g, baseDiffuse.b * fd.b);
      specular =
          Pack(baseSpecular.a, baseSpecular.r * fs.r, baseSpecular.g * fs.g, baseSpecular.b * fs.b);
      ramp[0] = std::max({lit.r, lit.g, lit.b});
      ramp[1] = std::max({litSpecular.r, litSpecular.g, litSpecular.b});
    }
    // at is a float pointer, so floats 6 and 7 are bytes 24 and 28, the diffuse and specular
    // words.
    std::memcpy(at + 6, &diffuse, 4);
    std::memcpy(at + 7, &specular, 4);
    float* sets = at + kHeadBytes / 4;
    // u and v of set 1 both take the diffuse ramp value, and u and v of set 2 both take the
    // specular one.
    sets[4] = sets[5] = ramp[0];
    sets[8] = sets[9] = ramp[1];
  }
}

// Fills the fixed-function stages from stage on for a toon mesh drawn from memory, and returns the
// first stage left free: stage + 2, or stage + 3 when the specular ramp needs the temporary
// register. shadeWords 0 and 1 choose the diffuse and specular ramp images (a negative word picks
// a default texture); words 2 and 3 choose how each ramp is combined.
int ToonFixedStages(DeviceDrawState* record, const InstanceMesh& mesh, int stage) {
  const InstanceMaterial& mat = *mesh.material;
  const ModelInstance& in = *mesh.frame->instance;
  const int32_t* w = mat.shadeWords;
  const int toon = mat.baseMaterial != nullptr ? mat.baseMaterial->shadeKind : mat.shadeKind;
  const bool temp = DeviceGetCaps().tempRegister != 0;
  // Each ramp stage clamps its coordinates, filters linearly and keeps the current alpha, so the
  // ramps change only the colour.
  auto ramp = [&](int s, int image, int set) {
    DeviceStageEntry& e = record->stages[s];
    e.texture = image;
    e.texCoordIndex = set;
    e.result = DEVICE_TA_CURRENT;
    e.alphaOp = DEVICE_TOP_SELECTARG2;
    e.alphaArg1 = DEVICE_TA_TEXTURE;
    e.alphaArg2 = DEVICE_TA_CURRENT;
    SamplerSetAddress(s, DEVICE_ADDRESS_CLAMP, DEVICE_ADDRESS_CLAMP, DEVICE_ADDRESS_CLAMP);
    SamplerSetFilter(s, DEVICE_FILTER_LINEAR, DEVICE_FILTER_LINEAR, DEVICE_FILTER_NONE);
    return &e;
  };
  auto colour = [](DeviceStageEntry* e, int op, int arg1, int arg2) {
    e->colorOp = op;
    e->colorArg1 = arg1;
    e->colorArg2 = arg2;
  };
  // The diffuse ramp, looked up by the lit intensity in set 1.
  DeviceStageEntry* diffuse =
      ramp(stage, w[0] >= 0 ? MeshTextureImage(in, w[0]) : DefaultModelTexture(w[0]), 1);
  // Word 2: 0 blends the ramp and the current colour by the ramp's alpha, 2 multiplies them, and
  // any other value keeps the current colour.
  if (w[2] == 0) {
    colour(diffuse, DEVICE_TOP_BLENDTEXTUREALPHA, DEVICE_TA_TEXTURE, DEVICE_TA_CURRENT);
  } else if (w[2] == 2) {
    colour(diffuse, DEVICE_TOP_MODULATE, DEVICE_TA_TEXTURE, DEVICE_TA_CURRENT);
  } else {
    colour(diffuse, DEVICE_TOP_SELECTARG2, DEVICE_TA_TEXTURE, DEVICE_TA_CURRENT);
  }
  // For kind 2 the lighting already put the highlight into the vertex specular colour, so one more
  // stage without a texture adds it and keeps the current alpha.
  if (toon == 2) {
    DeviceStageEntry& e = record->stages[stage + 1];
    e = DeviceStageEntry{-1,
                         DEVICE_TOP_ADD,
                         DEVICE_TA_CURRENT,
                         DEVICE_TA_SPECULAR,
                         DEVICE_TOP_SELECTARG1,
                         DEVICE_TA_CURRENT,
                         DEVICE_TA_CURRENT,
                         stage + 1,
                         DEVICE_TA_CURRENT};
    return stage + 2;
  }
  // Kind 1: the specular ramp, looked up by the highlight in set 2.
  const int image = w[1] < 0 || w[3] == 1 ? DefaultModelTexture(w[1]) : MeshTextureImage(in, w[1]);
  // When word 3 is 1, the default texture serves as the specular ramp even if word 1 names a mesh
  // texture.
  DeviceStageEntry* specularStage = ramp(stage + 1, image, 2);
  if (!temp) {
    // Word 3: 0 blends by the ramp's alpha, 1 adds the ramp, and any other value keeps the current
    // colour.
    if (w[3] == 0) {
      colour(specularStage, DEVICE_TOP_BLENDTEXTUREALPHA, DEVICE_TA_TEXTURE, DEVICE_TA_CURRENT);
    } else if (w[3] == 1) {
      colour(specularStage, DEVICE_TOP_ADD, DEVICE_TA_CURRENT, DEVICE_TA_TEXTURE);
    } else {
      colour(specularStage, DEVICE_TOP_SELECTARG2, DEVICE_TA_TEXTURE, DEVICE_TA_CURRENT);
    }
    return stage + 2;
  }
  // With the temporary register the shaded colour waits there while the
  // highlight is made from the vertex specular colour.
  diffuse->result = DEVICE_TA_TEMP;
  // The specular ramp times the vertex specular colour becomes the current colour. The third stage
  // then adds it to the shaded colour waiting in the temporary register (word 3 at 1), or blends
  // the two by the current alpha, and takes its alpha from the temporary register.
  colour(specularStage, DEVICE_TOP_MODULATE, DEVICE_TA_TEXTURE, DEVICE_TA_SPECULAR);
  DeviceStageEntry& e = record->stages[stage + 2];
  e = DeviceStageEntry{-1,
                       0,
                       0,
                       0,
                       DEVICE_TOP_SELECTARG1,
                       DEVICE_TA_TEMP,
                       DEVICE_TA_CURRENT,
                       stage + 2,
                       DEVICE_TA_CURRENT};
  if (w[3] == 1) {
    colour(&e, DEVICE_TOP_ADD, DEVICE_TA_TEMP, DEVICE_TA_CURRENT);
  } else {
    colour(&e, DEVICE_TOP_BLENDCURRENTALPHA, DEVICE_TA_CURRENT, DEVICE_TA_TEMP);
  }
  return stage + 3;
}

// Deselects a vertex or pixel shader only when one is held (-1 meaning none), so repeated calls
// make no device calls.
void SoftwareShadersOff() {
  const DeviceHeld held = DeviceHeldState();
  if (held.vertexShader != -1) VertexShaderSelect(-1);
  if (held.pixelShader != -1) PixelShaderSelect(-1);
}

// The identity flag is shared across the draw, so the identity is set again only after a rigid
// list has changed the world matrix. A rigid frame's device matrix is converted from its world
// matrix once and reused while deviceMatrixValid stays set. SoftwareToonLighting reads it, so this
// must run first.
void SoftwareWorldMatrix(InstanceFrame* frame, bool skinned) {
  bool& identity = ModelDrawWorldIsIdentity();
  if (skinned) {
    // Skinned vertices are in world space already.
    if (!identity) DeviceSetWorldMatrix(MatrixIdentity());
    identity = true;
    return;
  }
  if (!frame->deviceMatrixValid) {
    frame->deviceMatrix = MatrixFromMatrix4x3(frame->worldMatrix);
    frame->deviceMatrixValid = 1;
  }
  DeviceSetWorldMatrix(frame->deviceMatrix);
  identity = false;
}

void SoftwareListDraw(MeshDrawContext* c, InstanceTriangleList* list) {
  TriangleList& bl = *list->baseList;
  InstanceFrame* frame = list->mesh->frame;
  // The fixed stages are set up once for a run of lists on this road, not for every list.
  if (c->road != MeshStageRoad::Fixed) {
    MeshStageStates(&c->record, c->mesh, 0, c->specular);
    c->road = MeshStageRoad::Fixed;
  }
  SoftwareShadersOff();
  const bool skinned = bl.kind != TRIANGLE_LIST_RIGID;
  SoftwareWorldMatrix(frame, skinned);
  // Without its array the list is not drawn.
  if (!SoftwareVertexArray(&bl)) return;
  SoftwareListPositions(*list);
  // Marks the list's positions as made this draw, so the outline pass reuses them instead of
  // skinning again.
  c->softwareFilled[list - c->mesh->firstTriangleList] = 1;
  if (c->toonKind != 0) {
    // Normals are renormalised only when some matrix of the list scales them.
    SoftwareToonLighting(*list, c->colours, KeepsUnitLength(*list) ? 0 : 1,
                         skinned ? nullptr : &frame->deviceMatrix);
  }
  const uint32_t format = SoftwareVertexFormat(bl);
  if (DeviceHeldState().vertexFormat != format) DeviceSetVertexFormat(format);
  // Every triangle of the list is drawn, from the shared array at its own stride.
  DeviceDrawIndexedUP(DEVICE_PRIM_TRIANGLELIST, 0, bl.vertexCount, bl.indexCount / 3, bl.indices,
                      bl.softwareVertices, SoftwareVertexStride(bl));
}

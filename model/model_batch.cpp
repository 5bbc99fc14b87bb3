// Batched draws: meshes of many instance draws placed in world space and lit
// on the processor with the device's own lighting formula, their colours and
// opacity baked into the vertices, collected by the states they share and
// drawn from memory with one device draw per group.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "model/model.h"
#include "model/model_draw.h"
#include "model/model_matrix.h"
#include "model/model_runtime.h"
#include "platform/device3d.h"
#include "platform/draw3d.h"

namespace {

// What the meshes of one group share: everything the device holds for a
// draw from memory besides the vertices.
struct GroupKey {
  int translucent;
  int texture;
  int addressU, addressV, filter, anisotropy;
  int blendOn, source, destination, op;
  int zEnable, zWrite, zFunc, zBias;
  int cull, fill;
  // Compares the keys byte for byte, so it relies on the struct holding only ints with no padding,
  // and on KeyOf starting every key from a zeroed GroupKey{}.
  bool operator==(const GroupKey& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};

// A run of vertices and their indices that one 16-bit indexed draw takes.
struct Chunk {
  // firstVertex and firstIndex are offsets into the group's vertices and indices arrays. The
  // chunk's 16-bit indices count from firstVertex, which is why KeepMesh opens a new chunk before
  // vertexCount would pass 65535.
  size_t firstVertex, vertexCount, firstIndex, indexCount;
};

struct Group {
  GroupKey key;
  // Used up to vertexCount and indexCount; kept at their largest from frame
  // to frame, so that nothing is cleared before it is written.
  std::vector<Vertex3D> vertices;
  std::vector<uint16_t> indices;
  size_t vertexCount = 0, indexCount = 0;
  std::vector<Chunk> chunks;
  // True while the group's index is listed in gOrder for the current batch. ModelBatchFlush clears
  // it, and GroupFor uses it so that a returning group is listed only once.
  bool used;
};

// Kept from frame to frame so that their memory is reused; a group whose
// key returns takes its old place. `order` lists the groups in use in the
// order they were first kept.
std::vector<Group> gGroups;
std::vector<int> gOrder;

// Searches the kept groups one by one for an equal key. A match not yet used in this batch is
// marked and appended to gOrder; with no match, a new group is appended to both. The returned
// reference points into gGroups, so a later push_back there can move it.
Group& GroupFor(const GroupKey& key) {
  for (size_t i = 0; i < gGroups.size(); i++) {
    Group& g = gGroups[i];
    if (!(g.key == key)) continue;
    if (!g.used) {
      g.used = true;
      gOrder.push_back(static_cast<int>(i));
    }
    return g;
  }
  // Aggregate order: key, empty vertices and indices, both counts 0, no chunks, used set to true.
  gGroups.push_back(Group{key, {}, {}, 0, 0, {}, true});
  gOrder.push_back(static_cast<int>(gGroups.size() - 1));
  return gGroups.back();
}

// --- lighting as the device lights --------------------------------------------------

Vec3 Sub(Vec3 a, Vec3 b) { return Vec3{a.x - b.x, a.y - b.y, a.z - b.z}; }
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Unit(Vec3 v) {
  const float l = std::sqrt(Dot(v, v));
  // A zero-length vector comes back unchanged, so a missing normal or direction gives zero dot
  // products instead of NaN.
  return l > 0.0f ? Vec3{v.x / l, v.y / l, v.z / l} : v;
}

struct Rgb {
  float r, g, b;
};
void AddScaled(Rgb* sum, const ColorF& c, float k) {
  sum->r += c.r * k;
  sum->g += c.g * k;
  sum->b += c.b * k;
}

// Only lights that are on and not of the off type are kept, packed into slots 0 to lightCount-1.
// cosInner, cosOuter and direction at the same slot belong to that light.
struct Scene {
  int lit;
  int lightCount;
  DeviceLight lights[DEVICE_LIGHTS];
  float cosInner[DEVICE_LIGHTS], cosOuter[DEVICE_LIGHTS];
  Vec3 direction[DEVICE_LIGHTS];  // each light's direction made unit, once for all vertices
  // The directional lights' ambient colours summed: the same for every vertex.
  Rgb directionalAmbient;
  ColorF globalAmbient;
  // Camera position in world space, read from the translation row of the inverted view matrix.
  Vec3 eye;
};

// What the scene is made from; a batch draws hundreds of instances under
// the same lights and camera, which then share one scene.
struct SceneInputs {
  int lit;
  int on[DEVICE_LIGHTS];
  DeviceLight lights[DEVICE_LIGHTS];
  ColorF ambient;
  Matrix view;
};
// gSceneInputs holds the inputs gScene was last built from. gSceneValid stays false until the
// first build and again after ModelBatchSystemTerm.
SceneInputs gSceneInputs;
Scene gScene;
bool gSceneValid = false;

// Gathers the inputs on every call but rebuilds the scene only when they differ byte for byte from
// the last ones. This spares the cosines, unit directions and matrix inverse for each instance of
// a batch drawn under the same lights and camera.
const Scene& SceneNow() {
  SceneInputs in;
  // Zeroing is needed because memcmp also compares padding and the slots of lights that were not
  // read. Stale stack bytes there would make equal inputs look different.
  std::memset(&in, 0, sizeof in);
  in.lit = LightingGet() ? 1 : 0;
  LightsApply();
  for (int i = 0; i < DEVICE_LIGHTS; i++) in.on[i] = DeviceGetLight(i, &in.lights[i]) == 1 ? 1 : 0;
  in.ambient = DeviceGetAmbient();
  in.view = CameraGetViewMatrix();
  if (gSceneValid && std::memcmp(&in, &gSceneInputs, sizeof in) == 0) return gScene;
  Scene s{};
  s.lit = in.lit;
  for (int i = 0; i < DEVICE_LIGHTS; i++) {
    const DeviceLight& l = in.lights[i];
    if (!in.on[i] || l.type == DEVICE_LIGHT_OFF) continue;
    // theta and phi are full cone angles, so the cosines of their halves are compared with the
    // cosine between the axis and the vertex. Example: phi = 1.0 gives cosOuter = cos(0.5) ≈
    // 0.878.
    s.cosInner[s.lightCount] = std::cos(l.theta * 0.5f);
    s.cosOuter[s.lightCount] = std::cos(l.phi * 0.5f);
    s.direction[s.lightCount] = Unit(l.direction);
    // Only directional ambient is constant. The ambient of point and spot lights depends on
    // attenuation and range, so LightVertex adds it per vertex.
    if (l.type == DEVICE_LIGHT_DIRECTIONAL) AddScaled(&s.directionalAmbient, l.ambient, 1.0f);
    s.lights[s.lightCount++] = l;
  }
  s.globalAmbient = in.ambient;
  const Matrix inverse = MatrixInverse(in.view);
  s.eye = Vec3{inverse.m[3][0], inverse.m[3][1], inverse.m[3][2]};
  gScene = s;
  gSceneInputs = in;
  gSceneValid = true;
  return gScene;
}

struct Lit {
  Rgb ambient, diffuse, specular;
};

// x to the power p; materials' powers are mostly whole numbers, which
// squarings take far faster than the library's power.
float Power(float x, float p) {
  if (p >= 0.0f && p <= 64.0f && p == static_cast<float>(static_cast<int>(p))) {
    float r = 1.0f;
    for (int n = static_cast<int>(p); n > 0; n >>= 1, x *= x) {
      if (n & 1) r *= x;
    }
    return r;
  }
  return std::pow(x, p);
}

// A light's diffuse and highlight; its ambient part is summed by the caller.
void Accumulate(const DeviceLight& l, Vec3 toLight, float att, Vec3 n, Vec3 toEye, float power,
                bool specular, Lit* lit) {
  const float ndl = Dot(n, toLight);
  // A surface facing away from the light gets neither diffuse nor highlight from it.
  if (ndl <= 0.0f) return;
  AddScaled(&lit->diffuse, l.diffuse, ndl * att);
  if (!specular) return;
  // The highlight uses the unit half vector between the directions to the eye and to the light.
  const float nh =
      Dot(n, Unit(Vec3{toEye.x + toLight.x, toEye.y + toLight.y, toEye.z + toLight.z}));
  if (nh > 0.0f) AddScaled(&lit->specular, l.specular, Power(nh, power) * att);
}

// Returns 1/(a0 + a1·r + a2·r²), or 1 when that sum is not positive. Example: a0 = 1, a1 = 0, a2 =
// 0.01, r = 10 gives d = 2 and 0.5.
float Attenuation(const DeviceLight& l, float r) {
  const float d = l.attenuation0 + l.attenuation1 * r + l.attenuation2 * r * r;
  return d > 0.0f ? 1.0f / d : 1.0f;
}

// p and n are in world space, with n already unit length. The sums it returns are not yet
// multiplied by the material's colours; KeepMesh does that.
Lit LightVertex(const Scene& s, Vec3 p, Vec3 n, float power, bool specular) {
  Lit lit{};
  lit.ambient = s.directionalAmbient;
  // Only the highlight looks at the eye.
  const Vec3 toEye = specular ? Unit(Sub(s.eye, p)) : Vec3{0, 0, 0};
  for (int i = 0; i < s.lightCount; i++) {
    const DeviceLight& l = s.lights[i];
    if (l.type == DEVICE_LIGHT_DIRECTIONAL) {
      const Vec3 d = s.direction[i];
      // The stored direction is the way the light travels, so its negation points toward the
      // light.
      Accumulate(l, Vec3{-d.x, -d.y, -d.z}, 1.0f, n, toEye, power, specular, &lit);
      continue;
    }
    const Vec3 d = Sub(l.position, p);
    const float r = std::sqrt(Dot(d, d));
    // A point or spot light beyond its range adds nothing, not even ambient.
    if (r > l.range) continue;
    if (l.type == DEVICE_LIGHT_POINT) {
      const float att = Attenuation(l, r);
      AddScaled(&lit.ambient, l.ambient, att);
      // A vertex exactly at the light's position gets a zero direction and so no diffuse light,
      // though the ambient part above is still added.
      Accumulate(l, r > 0.0f ? Vec3{d.x / r, d.y / r, d.z / r} : Vec3{0, 0, 0}, att, n, toEye,
                 power, specular, &lit);
      continue;
    }
    if (r <= 0.0f) continue;
    const Vec3 u{d.x / r, d.y / r, d.z / r};
    const Vec3 axis = s.direction[i];
    // u points from the vertex to the light, so -u·axis is the cosine between the light's axis and
    // the direction to the vertex.
    const float c = -Dot(u, axis);
    if (c <= s.cosOuter[i]) continue;
    float cone = 1.0f;
    if (c <= s.cosInner[i]) {
      // Between the cones, the light fades by a fraction raised to the falloff. Example: cosOuter
      // 0.8, cosInner 0.9, c = 0.85, falloff 1 gives cone = 0.5. The fmax guards keep equal cones
      // and a zero falloff from dividing by zero or zeroing the power.
      cone = std::pow((c - s.cosOuter[i]) / std::fmax(s.cosInner[i] - s.cosOuter[i], 1e-6f),
                      std::fmax(l.falloff, 1e-6f));
    }
    const float att = Attenuation(l, r) * cone;
    AddScaled(&lit.ambient, l.ambient, att);
    Accumulate(l, u, att, n, toEye, power, specular, &lit);
  }
  return lit;
}

float Clamp01(float v) { return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v; }
// Clamps to 0..1 and rounds to nearest; 0.5 becomes 128.
uint8_t Byte(float v01) { return static_cast<uint8_t>(Clamp01(v01) * 255.0f + 0.5f); }
// The word holds alpha in its top byte, then red, green and blue. Example: 0x80FF0000 gives r 1, g
// 0, b 0 and a ≈ 0.502.
ColorF FromWord(uint32_t w) {
  return ColorF{static_cast<float>(w >> 16 & 255) / 255.0f,
                static_cast<float>(w >> 8 & 255) / 255.0f, static_cast<float>(w & 255) / 255.0f,
                static_cast<float>(w >> 24) / 255.0f};
}
// Writes blue, green, red, alpha in that byte order.
void Store(uint8_t out[4], float r, float g, float b, float a) {
  out[0] = Byte(b);
  out[1] = Byte(g);
  out[2] = Byte(r);
  out[3] = Byte(a);
}

// --- meshes ------------------------------------------------------------------------------

bool Batchable(const InstanceMesh& m) {
  const InstanceMaterial* mat = m.material;
  if (mat == nullptr) return true;  // drawn by nobody
  const int toon = mat->baseMaterial != nullptr ? mat->baseMaterial->shadeKind : mat->shadeKind;
  if (toon == 1 || toon == 2) return false;
  if (mat->baseMaterial != nullptr && mat->baseMaterial->normalLayerCount > 0) return false;
  if (mat->specularLayerCount > 0) return false;
  return MeshBlendMode(m) != 11;
}

// Moves the eight corners of the frame's local box into world space. The frame is culled only when
// BoxOutsideView returns 1.
bool FrameOutsideView(const InstanceFrame& f) {
  const Vec3 hi = f.baseFrame->boxMax, lo = f.baseFrame->boxMin;
  const Vec3 box[8] = {{hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z},
                       {hi.x, lo.y, hi.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z},
                       {lo.x, hi.y, lo.z}, {lo.x, lo.y, lo.z}};
  Vec3 corners[8];
  for (int i = 0; i < 8; i++) corners[i] = Matrix4x3TransformPoint(f.worldMatrix, box[i]);
  return BoxOutsideView(corners) == 1;
}

// Starts from a zeroed key so that the memcmp in operator== sees defined bytes. Without a diffuse
// layer it takes the default white texture; a texture number outside the instance's range keeps
// wrap addressing and filter -1.
GroupKey KeyOf(InstanceMesh* mesh, int translucent) {
  const ModelInstance& in = *mesh->frame->instance;
  const InstanceMaterial& mat = *mesh->material;
  GroupKey k{};
  k.translucent = translucent;
  k.texture = DefaultWhiteTexture();
  k.addressU = k.addressV = DEVICE_ADDRESS_WRAP;
  k.filter = -1;
  if (mat.diffuseLayerCount > 0) {
    const int t = mat.diffuseLayers[0].texture;
    k.texture = MeshTextureImage(in, t);
    if (t >= 0 && t < in.base->textureCount) {
      k.addressU = in.textures[t].addressU;
      k.addressV = in.textures[t].addressV;
      k.filter = in.textures[t].filterMode;
    }
  }
  k.anisotropy = in.anisotropy;
  DeviceDrawState record{};
  // The blend states are recorded into a local record rather than set on the device; only its four
  // blend fields go into the key.
  MeshBlendStates(&record, MeshBlendMode(*mesh), true);
  k.blendOn = record.blendOn;
  k.source = record.sourceFactor;
  k.destination = record.destinationFactor;
  k.op = record.blendOp;
  k.zEnable = in.depthTest;
  k.zWrite = in.depthWrite;
  k.zFunc = in.depthFunc;
  k.zBias = in.depthBias;
  const int cull = mesh->baseMesh->cullMode;
  // A cull value outside the NONE..CCW range becomes NONE.
  k.cull = cull >= DEVICE_CULL_NONE && cull <= DEVICE_CULL_CCW ? cull
                                                               : static_cast<int>(DEVICE_CULL_NONE);
  k.fill = in.wireframe ? DEVICE_FILL_WIREFRAME : DEVICE_FILL_SOLID;
  return k;
}

// The mesh's lists in world space, lit, into its group.
void KeepMesh(InstanceMesh* mesh, int translucent, const Scene& scene) {
  const ModelMesh& bm = *mesh->baseMesh;
  const Material colours = MeshMaterialColours(*mesh);
  const float kSpecularMin = 0.00001f;
  // A highlight is worked out when the mesh uses vertex specular colours or when any material
  // specular channel is above 1e-5.
  const bool specular = bm.useVertexSpecular || colours.specular.r > kSpecularMin ||
                        colours.specular.g > kSpecularMin || colours.specular.b > kSpecularMin;
  // The top byte of MeshAlphaFactor, scaled to 0..1, multiplies every vertex's alpha. Example: a
  // top byte of 0x80 gives ≈ 0.502.
  const float alphaFactor = static_cast<float>(MeshAlphaFactor(*mesh) >> 24) / 255.0f;
  Group& group = GroupFor(KeyOf(mesh, translucent));
  InstanceFrame& frame = *mesh->frame;
  // With no diffuse or ambient colour to light and no highlight (the glowing
  // boards of effects) the lit colour is the emissive one at every vertex:
  // worked out once.
  const ColorF& d = colours.diffuse;
  const ColorF& a = colours.ambient;
  // Only a lit draw can be flat, because unlit draws take each vertex's own colours. The flat
  // alpha comes from the material's diffuse alpha.
  const bool flat = scene.lit && !specular && !bm.useVertexDiffuse && d.r == 0.0f && d.g == 0.0f &&
                    d.b == 0.0f && a.r == 0.0f && a.g == 0.0f && a.b == 0.0f;
  uint8_t flatColour[4] = {0, 0, 0, 0};
  if (flat)
    Store(flatColour, colours.emissive.r, colours.emissive.g, colours.emissive.b,
          d.a * alphaFactor);
  for (int k = 0; k < bm.triangleListCount; k++) {
    InstanceTriangleList& list = mesh->firstTriangleList[k];
    TriangleList& bl = *list.baseList;
    // Lists with fewer than three indices, or without a software vertex array, are skipped.
    if (bl.indexCount < 3 || !SoftwareVertexArray(&bl)) continue;
    // Must run before softwareVertices is read below.
    SoftwareListPositions(list);
    // Only rigid lists are moved by the frame's world matrix here. Other kinds are used as
    // SoftwareListPositions left them.
    const bool rigid = bl.kind == TRIANGLE_LIST_RIGID;
    if (group.chunks.empty() ||
        group.chunks.back().vertexCount + static_cast<size_t>(bl.vertexCount) > 65535) {
      group.chunks.push_back(Chunk{group.vertexCount, 0, group.indexCount, 0});
    }
    Chunk& chunk = group.chunks.back();
    // Where this list's vertices start within the chunk; it is added to each of the list's
    // indices.
    const size_t base = chunk.vertexCount;
    const int stride = SoftwareVertexStride(bl);
    const auto* array = static_cast<const uint8_t*>(bl.softwareVertices);
    const size_t firstOut = group.vertexCount;
    group.vertexCount += static_cast<size_t>(bl.vertexCount);
    // Only ever grows the array, so vertices left from earlier batches stay allocated and are
    // overwritten.
    if (group.vertices.size() < group.vertexCount) group.vertices.resize(group.vertexCount);
    // Taken after the resize, which may move the array.
    Vertex3D* outAt = group.vertices.data() + firstOut;
    for (int v = 0; v < bl.vertexCount; v++) {
      const uint8_t* at = array + static_cast<size_t>(v) * stride;
      Vec3 p, n;
      uint32_t diffuseWord, specularWord;
      float uv[2];
      // Fixed record offsets: position at 0, normal at 12, diffuse word at 24, specular word at
      // 28, uv at 32. The stride comes from SoftwareVertexStride.
      std::memcpy(&p, at, 12);
      std::memcpy(&n, at + 12, 12);
      std::memcpy(&diffuseWord, at + 24, 4);
      std::memcpy(&specularWord, at + 28, 4);
      std::memcpy(uv, at + 32, 8);
      if (rigid) {
        p = Matrix4x3TransformPoint(frame.worldMatrix, p);
        n = Matrix4x3TransformVector(frame.worldMatrix, n);
      }
      // The batch is drawn unlit: a normal counts only for the lighting here.
      if (!flat) n = Unit(n);
      Vertex3D& out = outAt[v];
      // Reset so that spc stays zero when no highlight is stored.
      out = Vertex3D{};
      out.pos = p;
      out.norm = n;
      out.u = uv[0];
      out.v = uv[1];
      if (flat) {
        std::memcpy(out.dif, flatColour, sizeof flatColour);
      } else if (scene.lit) {
        const ColorF dsrc = bm.useVertexDiffuse ? FromWord(diffuseWord) : colours.diffuse;
        const ColorF ssrc = bm.useVertexSpecular ? FromWord(specularWord) : colours.specular;
        const Lit lit = LightVertex(scene, p, n, colours.power, specular);
        const ColorF& e = colours.emissive;
        const ColorF& g = scene.globalAmbient;
        // Colour = emissive + ambient × (global + lights' ambient) + diffuse × lights' diffuse.
        // Example: e = 0, a.r = 1, g.r = 0.2, lit ambient 0, dsrc.r = 0.5, lit diffuse 0.8 gives
        // 0.6, stored as 153.
        Store(out.dif, e.r + a.r * (g.r + lit.ambient.r) + dsrc.r * lit.diffuse.r,
              e.g + a.g * (g.g + lit.ambient.g) + dsrc.g * lit.diffuse.g,
              e.b + a.b * (g.b + lit.ambient.b) + dsrc.b * lit.diffuse.b, dsrc.a * alphaFactor);
        if (specular) {
          Store(out.spc, ssrc.r * lit.specular.r, ssrc.g * lit.specular.g, ssrc.b * lit.specular.b,
                0);
        }
      } else {
        // Unlit draws take the vertices' own colours.
        const ColorF vertexDiffuse = FromWord(diffuseWord), vertexSpecular = FromWord(specularWord);
        Store(out.dif, vertexDiffuse.r, vertexDiffuse.g, vertexDiffuse.b,
              vertexDiffuse.a * alphaFactor);
        if (specular) Store(out.spc, vertexSpecular.r, vertexSpecular.g, vertexSpecular.b, 0);
      }
    }
    const size_t firstIndex = group.indexCount;
    group.indexCount += static_cast<size_t>(bl.indexCount);
    if (group.indices.size() < group.indexCount) group.indices.resize(group.indexCount);
    uint16_t* indexAt = group.indices.data() + firstIndex;
    for (int i = 0; i < bl.indexCount; i++)
      indexAt[i] = static_cast<uint16_t>(base + bl.indices[i]);
    // The chunk's counts grow only after its vertices and indices are written, so base above was
    // read before this list was added.
    chunk.vertexCount += static_cast<size_t>(bl.vertexCount);
    chunk.indexCount += static_cast<size_t>(bl.indexCount);
  }
}

// Sets every device state the key holds. Sampler 0 gets the key's U and V addressing with W
// clamped. A filter other than 0, 1 or 2 leaves the sampler's filter as it is. One stage
// multiplies the texture by the vertex diffuse for both colour and alpha.
void ApplyGroupStates(const GroupKey& k) {
  DeviceSetZEnable(k.zEnable);
  DeviceSetZWrite(k.zWrite);
  DeviceSetZFunc(k.zFunc);
  DeviceSetDepthBias(k.zBias);
  DeviceSetCullMode(k.cull);
  DeviceSetFillMode(k.fill);
  SamplerSetAddress(0, k.addressU, k.addressV, DEVICE_ADDRESS_CLAMP);
  switch (k.filter) {
    case 0:
      SamplerSetFilter(0, DEVICE_FILTER_POINT, DEVICE_FILTER_POINT, DEVICE_FILTER_NONE);
      break;
    case 1:
      SamplerSetFilter(0, DEVICE_FILTER_LINEAR, DEVICE_FILTER_LINEAR, DEVICE_FILTER_NONE);
      break;
    case 2:
      SamplerSetFilter(0, DEVICE_FILTER_ANISOTROPIC, DEVICE_FILTER_LINEAR, DEVICE_FILTER_LINEAR);
      break;
    default: break;
  }
  SamplerSetAnisotropy(0, k.anisotropy);
  // The colours and opacity are in the vertices: the texture times them.
  DeviceDrawState record{};
  record.alphaFactor = 0xFFFFFFFFu;
  record.blendOn = k.blendOn;
  record.sourceFactor = k.source;
  record.destinationFactor = k.destination;
  record.blendOp = k.op;
  record.stageCount = 1;
  DeviceStageEntry& s0 = record.stages[0];
  s0 = DeviceStageEntry{
      k.texture,           DEVICE_TOP_MODULATE, DEVICE_TA_TEXTURE, DEVICE_TA_DIFFUSE,
      DEVICE_TOP_MODULATE, DEVICE_TA_TEXTURE,   DEVICE_TA_DIFFUSE, 0,
      DEVICE_TA_CURRENT};
  DrawStateApply(record, 0, 1);
}

// Makes one indexed draw from memory per chunk, with indexCount / 3 triangles. The vertex pointer
// starts at firstVertex so that the chunk's 16-bit indices reach its vertices. Chunks with fewer
// than three indices are skipped.
void DrawGroup(const Group& g) {
  ApplyGroupStates(g.key);
  for (const Chunk& c : g.chunks) {
    if (c.indexCount < 3) continue;
    DeviceDrawIndexedUP(DEVICE_PRIM_TRIANGLELIST, 0, static_cast<int>(c.vertexCount),
                        static_cast<int>(c.indexCount / 3), g.indices.data() + c.firstIndex,
                        g.vertices.data() + c.firstVertex, sizeof(Vertex3D));
  }
}

}  // namespace

// Returns -1 for an unknown handle or one with no base model, and 0 when the instance is hidden or
// its meshes are kept. Kept meshes are drawn only at the next ModelBatchFlush. If any mesh is not
// batchable, the batch is flushed first so that earlier instances still draw before this one, and
// the ordinary draw's result is returned.
int ModelDrawBatched(int handle) {
  ModelInstance* in = ModelInstanceGet(handle);
  if (in == nullptr || in->base == nullptr) return -1;
  if (!in->drawState.visible) return 0;
  ModelBase* base = in->base;
  if (!in->matricesValid) ModelUpdateMatrices(in);
  // Shapes are applied before any mesh is read.
  if (base->shapeMeshCount != 0) ModelShapeApply(handle);
  for (int i = 0; i < base->meshCount; i++) {
    if (!Batchable(in->meshes[i])) {
      ModelBatchFlush();
      return ModelDraw(handle);
    }
  }
  const Scene& scene = SceneNow();
  // Opaque meshes go before semi-transparent ones, as in ModelDraw.
  for (int pass = 0; pass < 2; pass++) {
    for (int i = 0; i < base->frameCount; i++) {
      InstanceFrame& f = in->frames[i];
      if (f.baseFrame->meshCount == 0) continue;
      // The draw state is propagated when the change bit is set, before effectiveDrawState is
      // read.
      if (ChangeBitIsSet(FrameDrawBits(f))) ModelDrawStatePropagate(&f, nullptr);
      if (!f.effectiveDrawState.visible) continue;
      if (!f.baseFrame->noCulling && FrameOutsideView(f)) continue;
      for (int k = 0; k < f.baseFrame->meshCount; k++) {
        InstanceMesh& m = f.firstMesh[k];
        if (m.material == nullptr) continue;
        // The mesh's number is its offset from the start of the instance's mesh array.
        const int translucent = ModelMeshIsTranslucent(handle, static_cast<int>(&m - in->meshes));
        // Pass 0 keeps meshes whose value is 0 and pass 1 those whose value is 1; no other value
        // is kept.
        if (translucent != pass || !m.effectiveDrawState.visible) continue;
        KeepMesh(&m, translucent, scene);
      }
    }
  }
  return 0;
}

// Draws every group used since the last flush: first the opaque groups, then the semi-transparent
// ones, each in the order of gOrder. It then resets the counts but keeps the memory. Device
// lighting stays off during the draw because the colours are already in the vertices, and is
// restored from LightingGet afterwards.
int ModelBatchFlush() {
  if (gOrder.empty()) return 0;
  // What the 2D layer holds lies under the batch.
  DrawBatchFlush();
  SoftwareShadersOff();
  DeviceSetWorldMatrix(MatrixIdentity());
  // The vertices are already in world space, so the world matrix is identity and the shared flag
  // is set to match.
  ModelDrawWorldIsIdentity() = true;
  DeviceSetLighting(0);
  // Turned on so that the highlight colours stored in spc are added.
  DeviceSetSpecular(1);
  DeviceSetShadeMode(DEVICE_SHADE_GOURAUD);
  AlphaTestApply();
  FogApply();
  DeviceSetVertexFormat(DeviceVertex3DFormat());
  for (int pass = 0; pass < 2; pass++) {
    for (int i : gOrder) {
      if (gGroups[static_cast<size_t>(i)].key.translucent == pass)
        DrawGroup(gGroups[static_cast<size_t>(i)]);
    }
  }
  // The vertex and index arrays keep their size; only the counts, chunks and used flags are reset.
  for (Group& g : gGroups) {
    g.vertexCount = g.indexCount = 0;
    g.chunks.clear();
    g.used = false;
  }
  gOrder.clear();
  DeviceSetLighting(LightingGet());
  return 0;
}

// Frees the groups' memory without drawing them and forces the next SceneNow to rebuild. gOrder is
// cleared as well, since its indices would point at groups that no longer exist.
void ModelBatchSystemTerm() {
  gSceneValid = false;
  gGroups.clear();
  gGroups.shrink_to_fit();
  gOrder.clear();
}

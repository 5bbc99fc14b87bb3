// The kit's own 3D draws (triangles, lines, cones): each sends the kit's
// 3D state and the 2D layer's blend, tint and filter to the device, then
// draws from memory through it. Also the 3D part of KitStart and KitEnd.

#include <cmath>
#include <vector>

#include "platform/device3d.h"
#include "platform/draw3d.h"
#include "platform/draw_record.h"
#include "platform/graphics.h"
#include "platform/src/device3d_internal.h"
#include "platform/src/draw2d_internal.h"
#include "platform/src/draw3d_internal.h"
#include "platform/src/image_store.h"
#include "platform/src/kit_internal.h"

namespace {

// Lines and cone outlines use this vertex: a position and one packed colour, with no normal or
// texture position, since they are drawn unlit.
struct LineVertex {
  Vec3 pos;
  uint32_t color;
};
static_assert(sizeof(LineVertex) == 16, "position and one colour");

// Line draws set this format in place of DeviceVertex3DFormat, which the triangle draws use.
uint32_t LineFormat() { return DeviceVertexFormatCode(0, 1, 0, 0, 1); }

// The device's states for one of the kit's draws.
void ApplyKitState(int image, int trans, bool line) {
  // Every call sets the whole chain of device states. A draw therefore depends only on the kit's
  // 3D state and the 2D blend, tint and filter, never on what an earlier draw left.
  const Kit3DState& k = Kit3D();
  const Draw2DState& d2 = Draw2D();
  VertexShaderSelect(-1);
  PixelShaderSelect(-1);
  DeviceSetVertexFormat(line ? LineFormat() : DeviceVertex3DFormat());
  DeviceSetWorldMatrix(MatrixIdentity());
  LightsApply();
  FogApply();
  AlphaTestApply();
  // Lines are never lit, whatever k.lighting says.
  const bool lit = !line && k.lighting;
  DeviceSetLighting(lit);
  DeviceSetMaterial(k.material);
  DeviceSetDiffuseSource(k.useVertexDiffuse ? DEVICE_SOURCE_VERTEX : DEVICE_SOURCE_MATERIAL);
  DeviceSetSpecularSource(k.useVertexSpecular ? DEVICE_SOURCE_VERTEX : DEVICE_SOURCE_MATERIAL);
  // The battle map's slope faces carry normals longer than 1 (the slope's
  // rise and run); lighting them as given would burn them white.
  DeviceSetNormalizeNormals(1);
  DeviceSetAmbient(ColorF{0, 0, 0, 0});
  const ColorF& sp = k.material.specular;
  // Specular is on only when lit and either vertex specular is used or some material specular
  // channel is above 1e-5. A material specular of all zeros, with useVertexSpecular 0, turns it
  // off.
  DeviceSetSpecular(lit &&
                    (k.useVertexSpecular || sp.r > 0.00001f || sp.g > 0.00001f || sp.b > 0.00001f));
  DeviceSetZEnable(k.zUse);
  DeviceSetZWrite(k.zWrite);
  DeviceSetZFunc(DEVICE_CMP_LESSEQUAL);
  // culling 0 means none, 1 counter-clockwise, and any other value clockwise.
  DeviceSetCullMode(k.culling == 0   ? DEVICE_CULL_NONE
                    : k.culling == 1 ? DEVICE_CULL_CCW
                                     : DEVICE_CULL_CW);
  DeviceSetFillMode(DEVICE_FILL_SOLID);
  DeviceSetShadeMode(DEVICE_SHADE_GOURAUD);
  DeviceSetDepthBias(0);
  // As in 2D: opaque mode blends only by the image's own alpha.
  const bool opaque = d2.blendMode == BLEND_NONE;
  const bool textured = image != IMAGE_NONE;
  // For example, opaque mode with no image does not blend; opaque mode with an image and trans set
  // blends by the image's alpha.
  const bool blend = !opaque || (textured && trans);
  DeviceSetAlphaBlend(blend);
  if (blend) {
    // Add mode sums the source, scaled by its alpha, onto the target; every other mode lays source
    // over target by source alpha.
    DeviceSetBlendFactors(DEVICE_BLEND_SRCALPHA,
                          d2.blendMode == BLEND_ADD ? DEVICE_BLEND_ONE : DEVICE_BLEND_INVSRCALPHA);
    DeviceSetBlendOp(DEVICE_BLENDOP_ADD);
  }
  // The texture factor packs alpha and tint as ARGB. Blend param 128 with tint (255, 128, 0) gives
  // 0x80FF8000; opaque mode always puts 255 in the top byte.
  const uint32_t alpha = opaque ? 255u : static_cast<uint32_t>(d2.blendParam);
  DeviceSetTextureFactor(alpha << 24 | static_cast<uint32_t>(d2.tint[0]) << 16 |
                         static_cast<uint32_t>(d2.tint[1]) << 8 |
                         static_cast<uint32_t>(d2.tint[2]));
  // -1 unbinds the texture. Stage 0's colour is then the vertex diffuse alone, taken by
  // SELECTARG1.
  DeviceSetTexture(0, textured ? image : -1);
  if (textured) {
    DeviceSetStageColorOp(0, DEVICE_TOP_MODULATE, DEVICE_TA_TEXTURE, DEVICE_TA_DIFFUSE);
  } else {
    DeviceSetStageColorOp(0, DEVICE_TOP_SELECTARG1, DEVICE_TA_DIFFUSE, DEVICE_TA_CURRENT);
  }
  // Opaque mode: the vertices' alpha does not count (nor fails the alpha test).
  const int alpha0 = textured && trans ? DEVICE_TA_TEXTURE
                     : opaque          ? DEVICE_TA_TFACTOR
                                       : DEVICE_TA_DIFFUSE;
  // Stage 0 alpha: with an image, trans set and a non-opaque mode, it is texture alpha times
  // diffuse alpha. With an image, trans set and opaque mode, it is texture alpha alone. Otherwise
  // it is the factor's 255 in opaque mode, or the diffuse alpha.
  const int alphaOp0 = textured && trans && !opaque ? DEVICE_TOP_MODULATE : DEVICE_TOP_SELECTARG1;
  DeviceSetStageAlphaOp(0, alphaOp0, alpha0, DEVICE_TA_DIFFUSE);
  DeviceSetStageTexCoordIndex(0, 0);
  DeviceSetStageResult(0, DEVICE_TA_CURRENT);
  // The tint and the blend's alpha.
  DeviceSetStageColorOp(1, DEVICE_TOP_MODULATE, DEVICE_TA_CURRENT, DEVICE_TA_TFACTOR);
  DeviceSetStageAlphaOp(1, DEVICE_TOP_MODULATE, DEVICE_TA_CURRENT, DEVICE_TA_TFACTOR);
  DeviceSetStageResult(1, DEVICE_TA_CURRENT);
  // Disabling stage 2 ends the chain after the tint stage.
  DeviceSetStageColorOp(2, DEVICE_TOP_DISABLE, DEVICE_TA_TEXTURE, DEVICE_TA_CURRENT);
  // Wrap addressing on all three axes makes texture positions outside 0..1 repeat the image.
  SamplerSetAddress(0, DEVICE_ADDRESS_WRAP, DEVICE_ADDRESS_WRAP, DEVICE_ADDRESS_WRAP);
  // The 2D filter switch picks linear or point sampling for both minification and magnification;
  // there is no mip filtering.
  const int filter = d2.filter ? DEVICE_FILTER_LINEAR : DEVICE_FILTER_POINT;
  SamplerSetFilter(0, filter, filter, DEVICE_FILTER_NONE);
}

// IMAGE_NONE always passes. Any other handle must resolve through ImageLookup, or the draw returns
// -1 before touching the device.
bool ImageOk(int image) {
  ImageView v;
  return image == IMAGE_NONE || ImageLookup(image, &v);
}

// Positions are copied only while the device recorder is on. Otherwise the vector is empty, and
// its data pointer and size 0 are what the recorder gets.
std::vector<float> Positions(const Vertex3D* v, int n) {
  std::vector<float> p;
  if (!DeviceRecording()) return p;
  for (int i = 0; i < n; i++) p.insert(p.end(), {v[i].pos.x, v[i].pos.y, v[i].pos.z});
  return p;
}

Vec3 Sub(Vec3 a, Vec3 b) { return Vec3{a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 Add(Vec3 a, Vec3 b) { return Vec3{a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 Scale(Vec3 a, float s) { return Vec3{a.x * s, a.y * s, a.z * s}; }
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(Vec3 a, Vec3 b) {
  return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// A zero vector is returned as is rather than divided by zero.
Vec3 Unit(Vec3 a) {
  const float l = std::sqrt(Dot(a, a));
  return l > 0.0f ? Scale(a, 1.0f / l) : a;
}

// Packed colours are split low byte first: 0xFF102030 gives dif = {0x30, 0x20, 0x10, 0xFF}.
Vertex3D ConeVertex(Vec3 pos, Vec3 normal, uint32_t diffuse, uint32_t specular) {
  Vertex3D v{};
  v.pos = pos;
  v.norm = normal;
  for (int i = 0; i < 4; i++) {
    v.dif[i] = static_cast<uint8_t>(diffuse >> (8 * i));
    v.spc[i] = static_cast<uint8_t>(specular >> (8 * i));
  }
  return v;
}

// Appends triangle (a, b, c) turned so that it is clockwise seen from the
// side `outward` points to.
void AddFacing(std::vector<Vertex3D>* out, const Vertex3D& a, Vertex3D b, Vertex3D c,
               Vec3 outward) {
  // The winding is reversed by swapping b and c when the face normal points away from outward. A
  // triangle whose dot product is exactly 0, such as one of zero area, is kept as given.
  if (Dot(Cross(Sub(b.pos, a.pos), Sub(c.pos, a.pos)), outward) < 0.0f) std::swap(b, c);
  out->push_back(a);
  out->push_back(b);
  out->push_back(c);
}

}  // namespace

int TrianglesDraw3D(const Vertex3D* vertices, int triangleCount, int image, int trans) {
  // A list of triangleCount triangles holds 3 * triangleCount vertices. Both recorders log the
  // call before any check, so invalid calls are recorded too.
  std::vector<float> p = Positions(vertices, vertices && triangleCount > 0 ? 3 * triangleCount : 0);
  DeviceRecordAdd(
      "TrianglesDraw3D",
      {static_cast<double>(triangleCount), static_cast<double>(image), static_cast<double>(trans)},
      true, p.data(), static_cast<int>(p.size()));
  DrawRecordAdd("TrianglesDraw3D", image,
                {static_cast<double>(triangleCount), static_cast<double>(trans)});
  // Bad input returns -1 with no device state changed.
  if (!vertices || triangleCount <= 0 || !ImageOk(image)) return -1;
  // The scope lives until return, spanning both the state setup and the draw.
  DeviceKitScope scope;
  ApplyKitState(image, trans, false);
  return DeviceDrawUP(DEVICE_PRIM_TRIANGLELIST, triangleCount, vertices, sizeof(Vertex3D));
}

int IndexedTrianglesDraw3D(const Vertex3D* vertices, int vertexCount, const uint16_t* indices,
                           int triangleCount, int image, int trans) {
  // Every one of the vertexCount vertices is recorded, not each indexed use of it.
  std::vector<float> p = Positions(vertices, vertices && vertexCount > 0 ? vertexCount : 0);
  DeviceRecordAdd("IndexedTrianglesDraw3D",
                  {static_cast<double>(vertexCount), static_cast<double>(triangleCount),
                   static_cast<double>(image), static_cast<double>(trans)},
                  true, p.data(), static_cast<int>(p.size()));
  DrawRecordAdd("IndexedTrianglesDraw3D", image,
                {static_cast<double>(vertexCount), static_cast<double>(triangleCount),
                 static_cast<double>(trans)});
  if (!vertices || !indices || vertexCount <= 0 || triangleCount <= 0 || !ImageOk(image)) return -1;
  DeviceKitScope scope;
  ApplyKitState(image, trans, false);
  // The device gets the vertex range 0 to vertexCount together with the index list.
  return DeviceDrawIndexedUP(DEVICE_PRIM_TRIANGLELIST, 0, vertexCount, triangleCount, indices,
                             vertices, sizeof(Vertex3D));
}

int TrianglesDraw3DBuffer(int vertexBuffer, int firstVertex, int triangleCount, int image,
                          int trans) {
  DeviceRecordAdd(
      "TrianglesDraw3DBuffer",
      {static_cast<double>(vertexBuffer), static_cast<double>(firstVertex),
       static_cast<double>(triangleCount), static_cast<double>(image), static_cast<double>(trans)});
  DrawRecordAdd("TrianglesDraw3DBuffer", image,
                {static_cast<double>(vertexBuffer), static_cast<double>(firstVertex),
                 static_cast<double>(triangleCount), static_cast<double>(trans)});
  const DeviceBuffer* b = DeviceBufferFind(vertexBuffer, false);
  // The buffer must hold firstVertex + 3 * triangleCount vertices. For example, firstVertex 6 and
  // 2 triangles need 12 * sizeof(Vertex3D) bytes. The sum is computed in size_t, so large counts
  // do not overflow int.
  if (!b || firstVertex < 0 || triangleCount <= 0 || !ImageOk(image) ||
      (static_cast<size_t>(firstVertex) + 3 * static_cast<size_t>(triangleCount)) *
              sizeof(Vertex3D) >
          b->bytes.size()) {
    return -1;
  }
  DeviceKitScope scope;
  ApplyKitState(image, trans, false);
  // The stream is bound after ApplyKitState, which has set the vertex format it is read with.
  DeviceSetStreamSource(vertexBuffer, sizeof(Vertex3D));
  return DeviceDrawPrimitive(DEVICE_PRIM_TRIANGLELIST, firstVertex, triangleCount);
}

int LineDraw3D(Vec3 a, Vec3 b, unsigned int color) {
  const float p[6] = {a.x, a.y, a.z, b.x, b.y, b.z};
  // The device recorder gets only the colour as an argument, with the endpoints as extra data; the
  // draw recorder gets the endpoints as arguments.
  DeviceRecordAdd("LineDraw3D", {static_cast<double>(color)}, true, p, 6);
  DrawRecordAdd("LineDraw3D", -1, {a.x, a.y, a.z, b.x, b.y, b.z}, color);
  DeviceKitScope scope;
  ApplyKitState(IMAGE_NONE, 0, true);
  // The top byte is forced to 0xFF, so any alpha in the colour argument is ignored.
  const uint32_t c = 0xFF000000u | (color & 0xFFFFFFu);
  const LineVertex v[2] = {{a, c}, {b, c}};
  return DeviceDrawUP(DEVICE_PRIM_LINELIST, 1, v, sizeof(LineVertex));
}

int ConeDraw3D(Vec3 top, Vec3 bottom, float radius, int divisions, unsigned int diffuse,
               unsigned int specular, int fill) {
  const float p[6] = {top.x, top.y, top.z, bottom.x, bottom.y, bottom.z};
  DeviceRecordAdd("ConeDraw3D",
                  {radius, static_cast<double>(divisions), static_cast<double>(diffuse),
                   static_cast<double>(specular), static_cast<double>(fill)},
                  true, p, 6);
  DrawRecordAdd("ConeDraw3D", -1,
                {top.x, top.y, top.z, bottom.x, bottom.y, bottom.z, radius,
                 static_cast<double>(divisions), static_cast<double>(fill)},
                diffuse);
  const Vec3 axisFull = Sub(top, bottom);
  const float height = std::sqrt(Dot(axisFull, axisFull));
  // The checks come after recording. Height is 0 when top equals bottom, and a NaN radius fails
  // !(radius > 0).
  if (divisions < 3 || !(radius > 0.0f) || !(height > 0.0f)) return -1;
  const Vec3 axis = Scale(axisFull, 1.0f / height);
  // Two directions across the axis.
  const Vec3 helper = std::fabs(axis.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
  // axis, u and w are unit length and at right angles to each other. w needs no normalising, being
  // the cross product of two perpendicular unit vectors.
  const Vec3 u = Unit(Cross(helper, axis)), w = Cross(axis, u);
  const uint32_t dif = 0xFF000000u | (diffuse & 0xFFFFFFu),
                 spc = 0xFF000000u | (specular & 0xFFFFFFu);
  std::vector<Vec3> rim(static_cast<size_t>(divisions)), radial(rim.size());
  for (int i = 0; i < divisions; i++) {
    // The rim points sit at equal fractions of a full turn; 4 divisions give angles of 0, 90, 180
    // and 270 degrees.
    const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(divisions);
    radial[i] = Add(Scale(u, std::cos(angle)), Scale(w, std::sin(angle)));
    rim[i] = Add(bottom, Scale(radial[i], radius));
  }
  DeviceKitScope scope;
  // Outline: each division adds a line from the tip to its rim point and one from that point to
  // the next, so there are 2 * divisions lines from 4 * divisions vertices.
  if (!fill) {
    ApplyKitState(IMAGE_NONE, 0, true);
    std::vector<LineVertex> lines;
    for (int i = 0; i < divisions; i++) {
      lines.push_back({top, dif});
      lines.push_back({rim[i], dif});
      lines.push_back({rim[i], dif});
      lines.push_back({rim[(i + 1) % divisions], dif});
    }
    return DeviceDrawUP(DEVICE_PRIM_LINELIST, 2 * divisions, lines.data(), sizeof(LineVertex));
  }
  // Filled: each division adds one side triangle and one base triangle, so there are 2 * divisions
  // triangles.
  ApplyKitState(IMAGE_NONE, 0, false);
  std::vector<Vertex3D> tris;
  const Vec3 down = Scale(axis, -1.0f);
  for (int i = 0; i < divisions; i++) {
    // j wraps to 0 on the last division, closing the ring.
    const int j = (i + 1) % divisions;
    // The side's normal leans from the radial direction toward the tip.
    const Vec3 ni = Unit(Add(Scale(radial[i], height), Scale(axis, radius)));
    const Vec3 nj = Unit(Add(Scale(radial[j], height), Scale(axis, radius)));
    // The tip's normal is the mean of the two rim normals, so each side face shades smoothly
    // toward the tip.
    const Vec3 nTop = Unit(Add(ni, nj));
    AddFacing(&tris, ConeVertex(top, nTop, dif, spc), ConeVertex(rim[i], ni, dif, spc),
              ConeVertex(rim[j], nj, dif, spc), Add(radial[i], radial[j]));
    AddFacing(&tris, ConeVertex(bottom, down, dif, spc), ConeVertex(rim[i], down, dif, spc),
              ConeVertex(rim[j], down, dif, spc), down);
  }
  return DeviceDrawUP(DEVICE_PRIM_TRIANGLELIST, 2 * divisions, tris.data(), sizeof(Vertex3D));
}

// --- with the kit
// ----------------------------------------------------------------------------------

void Draw3DStartInternal() {
  // The device state is reset first; the 3D and camera resets then push their state and matrices
  // into it. GL is started only when there is a context.
  DeviceResetState();
  Draw3DStateReset();
  CameraStateReset();
  if (Kit().hasGl) DeviceGlStart();
}

void Draw3DEndInternal() {
  // Pending batched draws are flushed while GL is still up, then the device state is reset for the
  // next start.
  Draw3DBatchFlushInternal();
  if (Kit().hasGl) DeviceGlEnd();
  DeviceResetState();
}

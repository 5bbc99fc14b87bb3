// Drawing the effect table: each live row as its type's shared model with
// its colours, opacity and placement, rays as two fading wedges, and the
// ground shadows under units and things.
//
// The full table draws through the model module's batch: rows of one
// model, material and blending go to the card in one draw (in the order
// their first row was drawn), and all rays in one more; a single row drawn
// with EffectDraw or EffectDrawRay goes at once.

#include <vector>

#include "battle/driver/battle_camera.h"
#include "battle/effects/effect.h"
#include "battle/terrain/block_map.h"
#include "model/model.h"
#include "platform/draw3d.h"
#include "platform/graphics.h"
#include "shell/math_util.h"

namespace {

struct TypeRow {
  int32_t type;
  EffectLook look;
};

constexpr int32_t kOn = 1, kOff = 0;
// The last row stands for every code not listed.
constexpr TypeRow kTypes[] = {
    {1, {1, 0, 1, kOn, EFFECT_FACE_CAMERA, EFFECT_OFFSET_NONE}},
    {2, {1, 0, 2, kOn, EFFECT_FACE_CAMERA, EFFECT_OFFSET_NONE}},
    {101, {2, 3, 2, kOn, EFFECT_OWN_ROTATION, EFFECT_OFFSET_NONE}},
    {201, {4, 0, 1, kOn, EFFECT_UPRIGHT, EFFECT_OFFSET_UP}},
    {301, {3, 1, 2, kOn, EFFECT_DEBRIS, EFFECT_OFFSET_NONE}},
    {401, {3, 0, 2, kOn, EFFECT_FACE_CAMERA, EFFECT_OFFSET_UP}},
    {402, {3, 7, 2, kOn, EFFECT_DIRECTED, EFFECT_OFFSET_UP}},
    {501, {5, 0, 2, kOff, EFFECT_FACE_CAMERA, EFFECT_OFFSET_NONE}},
    {502, {5, 0, 2, kOn, EFFECT_FACE_CAMERA, EFFECT_OFFSET_NONE}},
    {601, {6, 0, 2, kOff, EFFECT_FACE_CAMERA, EFFECT_OFFSET_NONE}},
    {701, {0, 0, 2, kOn, EFFECT_FACE_CAMERA, EFFECT_OFFSET_NONE}},
    {801, {7, 2, 2, kOn, EFFECT_OWN_ROTATION, EFFECT_OFFSET_BACK}},
    {901, {8, 5, 1, kOn, EFFECT_OWN_ROTATION, EFFECT_OFFSET_NONE}},
    {1001, {-1, -1, 2, kOn, EFFECT_RAY, EFFECT_OFFSET_NONE}},
    {1101, {10, 8, 1, kOn, EFFECT_DIRECTED, EFFECT_OFFSET_NONE}},
    {1201, {11, 9, 1, kOn, EFFECT_DIRECTED, EFFECT_OFFSET_NONE}},
    {1301, {12, 0, 2, kOff, EFFECT_FACE_CAMERA, EFFECT_OFFSET_UP}},
    {1401, {0, 0, 2, kOn, EFFECT_FACE_CAMERA, EFFECT_OFFSET_NONE}},
    {1501, {0, 0, 1, kOn, EFFECT_UPRIGHT, EFFECT_OFFSET_NONE}},
    {0, {0, 0, 1, kOn, EFFECT_FACE_CAMERA, EFFECT_OFFSET_NONE}},
};
constexpr int kTypeRows = static_cast<int>(sizeof kTypes / sizeof kTypes[0]);

constexpr ColorF kBlack{0, 0, 0, 1};
constexpr ColorF kWhite{1, 1, 1, 1};

int ImageOf(int index) {
  return index >= 0 && index < EFFECT_IMAGES ? EffectBase.images[index] : -1;
}
int ModelOf(int index) {
  return index >= 0 && index < EFFECT_MODELS ? EffectBase.models[index] : -1;
}

// The orientation class's rotations, applied after the scale.
Matrix Orientation(const EffectLook& look, Vec3 rot) {
  const CameraSlot* camera = CameraActive();
  const float camYaw = camera != nullptr ? camera->yaw : 0.0f;
  const float camPitch = camera != nullptr ? camera->pitch : 0.0f;
  switch (look.orientation) {
    case EFFECT_UPRIGHT:
      return MatrixMultiply(MatrixMultiply(MatrixRotateZ(rot.z), MatrixRotateX(0)),
                            MatrixRotateY(camYaw));
    case EFFECT_OWN_ROTATION:
      return MatrixMultiply(MatrixMultiply(MatrixRotateZ(rot.z), MatrixRotateX(-rot.x)),
                            MatrixRotateY(rot.y));
    case EFFECT_DIRECTED:
      return MatrixMultiply(
          MatrixMultiply(MatrixMultiply(MatrixRotateX(1.570796f), MatrixRotateZ(rot.z)),
                         MatrixRotateY(rot.y)),
          MatrixRotateX(rot.x));
    case EFFECT_DEBRIS:
      return MatrixMultiply(
          MatrixMultiply(MatrixRotateZ(3.141592f), MatrixRotateX(1.570796f - rot.x)),
          MatrixRotateY(rot.y));
    default:
      return MatrixMultiply(MatrixMultiply(MatrixRotateZ(rot.z), MatrixRotateX(-camPitch)),
                            MatrixRotateY(camYaw));
  }
}

Matrix PlaceOf(const EffectDataRecord& e, const EffectLook& look) {
  Matrix m = MatrixScale(e.scale.x, e.scale.y, e.scale.z);
  // The offset comes before the scale, so it shrinks and grows with the effect.
  if (look.preOffset == EFFECT_OFFSET_UP) m = MatrixMultiply(MatrixTranslate(0, 100, 0), m);
  if (look.preOffset == EFFECT_OFFSET_BACK) m = MatrixMultiply(MatrixTranslate(0, 0, -100), m);
  m = MatrixMultiply(m, Orientation(look, e.rot));
  return MatrixMultiply(m, MatrixTranslate(e.pos.x, e.pos.y, e.pos.z));
}

void SetMaterial(int model, int index, int blend, int param, ColorF emissive, ColorF specular,
                 const ColorF* diffuse) {
  ModelMaterialSetBlendMode(model, index, blend);
  ModelMaterialSetBlendParam(model, index, param);
  ModelMaterialSetEmissive(model, index, emissive);
  ModelMaterialSetSpecular(model, index, specular);
  if (diffuse != nullptr) ModelMaterialSetDiffuse(model, index, *diffuse);
  ModelMaterialSetAmbient(model, index, kBlack);
}

// Sets the shared model up for the row; -1 when the row has no model to draw.
int PrepareModel(const EffectDataRecord& e, const EffectLook& look) {
  LightingSet(1);
  const int modelIndex = look.model;
  const int model = ModelOf(modelIndex);
  if (model == -1) return -1;
  const int param = static_cast<int>(e.alpha);
  ModelSetDepthTest(model, look.depthTest);
  ModelSetDepthWrite(model, 0);
  ModelTextureSetGraph(model, 0, ImageOf(look.image), 1);
  if (modelIndex == 2 || modelIndex == 3) {
    SetMaterial(model, 0, look.blend, param, e.color, e.color2, &kBlack);
    SetMaterial(model, 1, look.blend, static_cast<int>(static_cast<float>(param) * 0.6f), e.color,
                e.color2, &kBlack);
  } else if (modelIndex == 4 || modelIndex == 5) {
    // Lit pieces: material 0 keeps its own diffuse colour.
    SetMaterial(model, 0, look.blend, param, e.color, kWhite, nullptr);
    const ColorF dim{e.color.r * 0.3f, e.color.g * 0.3f, e.color.b * 0.3f, 1};
    SetMaterial(model, 1, look.blend, param, dim, kBlack, &kBlack);
  } else {
    SetMaterial(model, 0, look.blend, param, e.color, e.color2, &kBlack);
  }
  ModelSetMatrix(model, PlaceOf(e, look));
  return model;
}

// The six corners of a ray's two wedges with the colours of the draw; the
// centre's alpha is `centreAlpha`.
void RayVertices(const EffectDataRecord& e, int centreAlpha, Vertex3D out[6]) {
  const int r = static_cast<int>(e.color.r * 255), g = static_cast<int>(e.color.g * 255),
            b = static_cast<int>(e.color.b * 255);
  const unsigned int centre = ColorToVertex(r, g, b, centreAlpha), tip = ColorToVertex(r, g, b, 0);
  const float yaw = e.rot.x, pitch = e.rot.y, length = e.scale.z;
  Vec3 tips[4];
  AngleToVector(&tips[0], yaw + e.scale.x, pitch, length);
  AngleToVector(&tips[1], yaw - e.scale.x, pitch, length);
  AngleToVector(&tips[2], yaw, pitch + e.scale.y, length);
  AngleToVector(&tips[3], yaw, pitch - e.scale.y, length);
  auto vertex = [&](Vec3 at, unsigned int colour) {
    Vertex3D v{};
    v.pos = at;
    v.norm = Vec3{1, 1, 1};
    for (int i = 0; i < 4; i++) v.dif[i] = v.spc[i] = static_cast<uint8_t>(colour >> (8 * i));
    return v;
  };
  for (int t = 0; t < 2; t++) {
    out[3 * t] = vertex(e.pos, centre);
    for (int k = 0; k < 2; k++) {
      const Vec3 d = tips[2 * t + k];
      out[3 * t + 1 + k] = vertex(Vec3{e.pos.x + d.x, e.pos.y + d.y, e.pos.z + d.z}, tip);
    }
  }
}

void RayStates(int param) {
  DrawSetBlend(2, param);
  DrawSetTint(255, 255, 255);
  LightingSet(0);
  ZBufferSetUse(1);
  ZBufferSetWrite(0);
  DrawSetCulling(0);
}

bool Live(int row) { return row >= 0 && row < EFFECT_COUNT && EffectData[row].life != 0; }

}  // namespace

EffectLook EffectLookOf(int type) {
  for (int i = 0; i < kTypeRows - 1; i++) {
    if (kTypes[i].type == type) return kTypes[i].look;
  }
  return kTypes[kTypeRows - 1].look;
}

void EffectDraw(int row) {
  if (!Live(row)) return;
  const EffectDataRecord& e = EffectData[row];
  const EffectLook look = EffectLookOf(e.type);
  if (look.orientation == EFFECT_RAY) {
    EffectDrawRay(row);
    return;
  }
  const int model = PrepareModel(e, look);
  if (model != -1) ModelDraw(model);
}

void EffectDrawRay(int row) {
  if (!Live(row)) return;
  const EffectDataRecord& e = EffectData[row];
  RayStates(static_cast<int>(e.alpha));
  Vertex3D v[6];
  RayVertices(e, 255, v);
  TrianglesDraw3D(v, 1, IMAGE_NONE, 0);
  TrianglesDraw3D(v + 3, 1, IMAGE_NONE, 0);
}

void EffectDrawAll() {
  // The rays' opacity goes into their vertices so that they share one draw;
  // the draw states end as the last ray's own draw would leave them.
  static std::vector<Vertex3D> rays;
  rays.clear();
  int lastRayParam = -1;
  bool lastWasRay = false;
  for (int row = 0; row < EFFECT_COUNT; row++) {
    if (!Live(row)) continue;
    const EffectDataRecord& e = EffectData[row];
    const EffectLook look = EffectLookOf(e.type);
    lastWasRay = look.orientation == EFFECT_RAY;
    if (lastWasRay) {
      lastRayParam = static_cast<int>(e.alpha);
      const int alpha = static_cast<int>(ClampValue(0, static_cast<float>(lastRayParam), 255));
      Vertex3D v[6];
      RayVertices(e, alpha, v);
      rays.insert(rays.end(), v, v + 6);
      continue;
    }
    const int model = PrepareModel(e, look);
    if (model != -1) ModelDrawBatched(model);
  }
  ModelBatchFlush();
  if (lastRayParam < 0) return;
  RayStates(255);
  TrianglesDraw3D(rays.data(), static_cast<int>(rays.size() / 3), IMAGE_NONE, 0);
  DrawSetBlend(2, lastRayParam);
  if (!lastWasRay) LightingSet(1);
}

void ShadowDraw(float x, float y, float z, float size) {
  ShadowDrawColor(x, y, z, size, 1, 255, kBlack);
}

void ShadowDrawColor(float x, float y, float z, float size, int blendMode, int blendParam,
                     ColorF colour) {
  LightingSet(1);
  const float ground = BlockGroundHeight(x, y, z);
  const float h = AbsValue(y - ground);
  // Higher points cast smaller and fainter shadows.
  const float s = ClampValue(0.01f, size - h * 0.0005f, 5.0f);
  const int a = static_cast<int>(
      ClampValue(0, static_cast<float>(blendParam) - h * 0.1f, static_cast<float>(blendParam)));
  const int model = EffectBase.models[0];
  if (model == -1) return;
  ModelMaterialSetBlendMode(model, 0, blendMode);
  ModelMaterialSetBlendParam(model, 0, a);
  ModelMaterialSetEmissive(model, 0, colour);
  ModelMaterialSetDiffuse(model, 0, kBlack);
  ModelMaterialSetSpecular(model, 0, kBlack);
  ModelMaterialSetAmbient(model, 0, kBlack);
  ModelTextureSetGraph(model, 0, EffectBase.images[0], 1);
  // Whatever the last draw with the model left, a shadow is tested against
  // the depth buffer and writes none.
  ModelSetDepthTest(model, 1);
  ModelSetDepthWrite(model, 0);
  static const Matrix kFlat = MatrixRotateX(1.570796f);  // the board laid on the ground
  ModelSetMatrix(model, MatrixMultiply(MatrixMultiply(MatrixScale(s, s, s), kFlat),
                                       MatrixTranslate(x, ground + 6, z)));
  // A battle draws a shadow under every tank and squad: they are kept and
  // drawn together at the next batch flush (the unit and sign draws flush
  // once they are done), so hundreds of shadows cost one device draw.
  ModelDrawBatched(model);
}

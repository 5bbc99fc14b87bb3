// Drawing effects on the recording device, without a drawing context: what
// each type sets on its shared model (depth flags, image, materials), how
// each orientation class places it, rays as two fading wedges, the ground
// shadow, the full table's draw in one device draw per group, and missing
// models and images.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "battle/driver/battle_camera.h"
#include "battle/effects/effect.h"
#include "battle/effects/effect_presets.h"
#include "battle/terrain/block_map.h"
#include "model/model.h"
#include "model/model_handle.h"
#include "model/model_instance.h"
#include "model/model_matrix.h"
#include "model/model_runtime.h"
#include "platform/device3d.h"
#include "platform/device3d_record.h"
#include "platform/draw3d.h"
#include "platform/draw_record.h"
#include "shell/math_util.h"
#include "tests/battle/support/battle_world_fixture.h"
#include "tests/battle/support/effect_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

// Fixture that writes effect assets into a temporary game folder and loads the effect base from
// them. A camera is placed at a fixed spot, so each test can set rows and then inspect the shared
// model instances or the recorded device calls.
class EffectDrawTest : public BattleWorldTest {
 protected:
  void SetUp() override {
    BattleWorldTest::SetUp();
    // The model system is started before the effect base is loaded, and TearDown ends it only
    // after the base is deleted.
    ModelSystemInit();
    DeviceResetState();
    CameraSetNearFar(20, 6000);
    ASSERT_TRUE(EffectAssetsWrite(dir_.path()));
    ASSERT_EQ(EffectBaseLoad(), 1);
    // Any log line here means the written assets did not load without a report, and later checks
    // would test a partial base.
    ASSERT_TRUE(LogLines().empty());
    // A camera a little above the scene, looking along +z and down.
    CameraActive()->yaw = 0.4f;
    CameraActive()->pitch = -0.3f;
    CameraSetView(0, 400, -1500, 0.3f, 0.4f, 0);
  }
  void TearDown() override {
    // Both recorders are stopped first, so a test that left early between its start and stop does
    // not keep recording into the next test.
    Device3DRecordStop();
    DrawRecordStop();
    EffectBaseDelete();
    // No model handle may remain once the base is deleted, so every handle the load took must be
    // released by EffectBaseDelete.
    EXPECT_EQ(ModelBaseHandleCount(), 0);
    ModelSystemTerm();
    BattleWorldTest::TearDown();
  }
  // Every row free again, the loaded base kept.
  static void FreeRows() {
    for (EffectDataRecord& e : EffectData) EffectClear(&e);
    EffectCursor = -1;
  }
  // Builds a row whose fields all differ (scale 0.5, 0.75 and 1.25; rot 0.3, 1.1 and 0.2; colour
  // blue 0.6), so each check can tell which value reached which matrix or material entry.
  // EffectSet stores the row and returns its index. With fadeIn 0, the alpha given is the one
  // expected in blendParam.
  static int Row(int type, float alpha = 200) {
    EffectDataRecord t;
    EffectClear(&t);
    t.type = type;
    t.life = 30;
    t.alpha = alpha;
    t.fadeIn = 0;
    t.pos = Vec3{100, 200, 300};
    t.scale = Vec3{0.5f, 0.75f, 1.25f};
    t.rot = Vec3{0.3f, 1.1f, 0.2f};
    t.color = ColorF{0.2f, 0.4f, 0.6f, 1};
    t.color2 = ColorF{0.1f, 0.2f, 0.3f, 1};
    return EffectSet(&t);
  }
  // Returns the instance in the base's model slot. Effects of different types share these
  // instances, so what a test reads is whatever the last draw on that slot wrote.
  static ModelInstance* Model(int index) { return ModelInstanceGet(EffectBase.models[index]); }
  // The world matrix that the last effect draw on this model set.
  static Matrix4x3 Placement(int index) { return Model(index)->userWorldMatrix; }
  static Vec3 Axis(const Matrix4x3& m, Vec3 v) { return Matrix4x3TransformVector(m, v); }
  static Vec3 Unit(Vec3 v) {
    const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return Vec3{v.x / l, v.y / l, v.z / l};
  }
  // Unit-length direction for a yaw and pitch, as AngleToVector gives with length 1.
  static Vec3 AV(float yaw, float pitch) {
    Vec3 v;
    AngleToVector(&v, yaw, pitch, 1);
    return v;
  }
  // Compares only the direction, since the drawn axes carry the row's scale in their length.
  static void ExpectDirection(Vec3 got, Vec3 want) {
    const Vec3 g = Unit(got);
    EXPECT_NEAR(g.x, want.x, 1e-4f);
    EXPECT_NEAR(g.y, want.y, 1e-4f);
    EXPECT_NEAR(g.z, want.z, 1e-4f);
  }
  // Counts the calls with this name, leaving out the ones the kit makes itself (byKit), so only
  // drawing caused by the effects is counted.
  static int Count(const std::vector<Device3DCall>& calls, const std::string& name) {
    int n = 0;
    for (const Device3DCall& c : calls) n += c.name == name && !c.byKit ? 1 : 0;
    return n;
  }
  TempGameDir dir_;
};

TEST_F(EffectDrawTest, EachTypeSetsItsModelsDepthFlagsImageAndMaterial) {
  struct Case {
    // Each case gives the type, then the image index, model index, blend mode and depth test
    // expected. Types 0 and 7777 both expect image 0, model 0, blend 1 and depth testing.
    int type, image, model, blend, depthTest;
  } cases[] = {
      {1, 1, 0, 1, 1},    {2, 1, 0, 2, 1},     {101, 2, 3, 2, 1},   {201, 4, 0, 1, 1},
      {301, 3, 1, 2, 1},  {401, 3, 0, 2, 1},   {402, 3, 7, 2, 1},   {501, 5, 0, 2, 0},
      {502, 5, 0, 2, 1},  {601, 6, 0, 2, 0},   {701, 0, 0, 2, 1},   {801, 7, 2, 2, 1},
      {901, 8, 5, 1, 1},  {1101, 10, 8, 1, 1}, {1201, 11, 9, 1, 1}, {1301, 12, 0, 2, 0},
      {1401, 0, 0, 2, 1}, {1501, 0, 0, 1, 1},  {0, 0, 0, 1, 1},     {7777, 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    FreeRows();
    // An alpha of 200.7 is expected as blendParam 200, so the opacity is cut to a whole number,
    // not rounded up.
    const int row = Row(c.type, 200.7f);
    const int64_t draws = DeviceStatsGet().draws;
    EffectDraw(row);
    EXPECT_GT(DeviceStatsGet().draws, draws) << "the model was drawn";
    const ModelInstance* m = Model(c.model);
    EXPECT_EQ(m->depthTest, c.depthTest);
    // No type writes depth, whatever its depth test.
    EXPECT_EQ(m->depthWrite, 0);
    EXPECT_EQ(m->textures[0].useBoundGraph, 1);
    EXPECT_EQ(m->textures[0].boundGraph, EffectBase.images[c.image]);
    EXPECT_EQ(m->textures[0].boundSemiTransparent, 1);
    const InstanceMaterial& mat = m->materials[0];
    EXPECT_EQ(mat.blendMode, c.blend);
    EXPECT_EQ(mat.blendParam, 200);
    // The row's colour goes to emissive (blue 0.6), and ambient is 0 for every type.
    EXPECT_FLOAT_EQ(mat.emissive.b, 0.6f);
    EXPECT_FLOAT_EQ(mat.ambient.r, 0);
    if (c.model == 5) {
      // Lit pieces: white highlights, the model's own diffuse colour, and a
      // second material of a third of the colour.
      EXPECT_FLOAT_EQ(mat.specular.g, 1);
      EXPECT_FLOAT_EQ(mat.diffuse.r, 1);
      const InstanceMaterial& second = m->materials[1];
      EXPECT_FLOAT_EQ(second.emissive.g, 0.4f * 0.3f);
      EXPECT_FLOAT_EQ(second.emissive.a, 1);
      EXPECT_FLOAT_EQ(second.specular.r, 0);
      EXPECT_FLOAT_EQ(second.diffuse.g, 0);
      EXPECT_EQ(second.blendParam, 200);
    } else {
      EXPECT_FLOAT_EQ(mat.specular.g, 0.2f);
      EXPECT_FLOAT_EQ(mat.diffuse.r, 0);
      EXPECT_FLOAT_EQ(mat.diffuse.a, 1);
    }
    // Models 2 and 3 carry a second material with a fixed opacity of 120 and the same emissive red
    // as the first.
    if (c.model == 2 || c.model == 3) {
      EXPECT_EQ(m->materials[1].blendParam, 120);
      EXPECT_FLOAT_EQ(m->materials[1].emissive.r, 0.2f);
    }
  }
}

TEST_F(EffectDrawTest, OrientationClassesPlaceTheModel) {
  const CameraSlot& cam = *CameraActive();
  // The view direction of the active slot.
  const Vec3 view = AV(cam.yaw, cam.pitch);
  {
    SCOPED_TRACE("camera-facing");
    EffectDraw(Row(1));
    const Matrix4x3 m = Placement(0);
    // The model's -z axis points against the view direction, that is, back toward the camera.
    ExpectDirection(Axis(m, Vec3{0, 0, -1}), Vec3{-view.x, -view.y, -view.z});
    const Vec3 at = Matrix4x3TransformPoint(m, Vec3{0, 0, 0});
    EXPECT_NEAR(at.x, 100, 1e-3f);
    EXPECT_NEAR(at.y, 200, 1e-3f);
  }
  {
    SCOPED_TRACE("upright, raised by 100 before the scale");
    FreeRows();
    EffectDraw(Row(201));
    const Matrix4x3 m = Placement(0);
    // Turned only about y toward the camera (rot.z 0.2 spins it in its plane).
    const Vec3 normal = Unit(Axis(m, Vec3{0, 0, -1}));
    EXPECT_NEAR(normal.y, 0, 1e-4f);
    ExpectDirection(normal, Unit(Vec3{-std::sin(cam.yaw), 0, -std::cos(cam.yaw)}));
    const Vec3 at = Matrix4x3TransformPoint(m, Vec3{0, 0, 0});
    // Transforming (0,100,0) through the matrix gives the lift after scale and rotation, and the
    // origin is expected to move by exactly that.
    const Vec3 up = Axis(m, Vec3{0, 100, 0});
    EXPECT_NEAR(at.x, 100 + up.x, 1e-3f);
    EXPECT_NEAR(at.y, 200 + up.y, 1e-3f);
  }
  {
    SCOPED_TRACE("own rotation: +z along the yaw and pitch");
    EffectDraw(Row(101));
    const Matrix4x3 m = Placement(3);
    // The row's rot.y 1.1 acts as the yaw and rot.x 0.3 as the pitch of the +z axis.
    ExpectDirection(Axis(m, Vec3{0, 0, 1}), AV(1.1f, 0.3f));
  }
  {
    SCOPED_TRACE("own rotation, pushed back 100 along its own -z");
    EffectDraw(Row(801));
    const Matrix4x3 m = Placement(2);
    const Vec3 at = Matrix4x3TransformPoint(m, Vec3{0, 0, 0});
    const Vec3 back = Axis(m, Vec3{0, 0, -100});
    EXPECT_NEAR(at.x, 100 + back.x, 1e-3f);
    EXPECT_NEAR(at.z, 300 + back.z, 1e-3f);
    // The push of 100 along -z is scaled by scale.z 1.25, so it is 125 long.
    EXPECT_NEAR(std::sqrt(back.x * back.x + back.y * back.y + back.z * back.z), 125, 1e-2f);
  }
  {
    SCOPED_TRACE("debris trails its flight: +y points back along it");
    EffectDraw(Row(301));
    const Vec3 fly = AV(1.1f, 0.3f);
    ExpectDirection(Axis(Placement(1), Vec3{0, 1, 0}), Vec3{-fly.x, -fly.y, -fly.z});
  }
  {
    SCOPED_TRACE("directed, level: +y along the yaw");
    EffectDataRecord& e = EffectData[Row(402)];
    // Setting rot.x to 0 makes the expected direction level; rot.y 1.1 stays as the yaw.
    e.rot = Vec3{0, 1.1f, 0.4f};
    // The row index is recovered by pointer difference from EffectData.
    EffectDraw(static_cast<int>(&e - EffectData));
    ExpectDirection(Axis(Placement(7), Vec3{0, 1, 0}), AV(1.1f, 0));
  }
}

// With rot 0.5 as yaw and 0.25 as pitch, one wedge's tips lie 0.1 either side in yaw (scale.x) and
// the other's 0.2 either side in pitch (scale.y). Every tip is scale.z 300 from pos.
TEST_F(EffectDrawTest, ARayIsTwoWedgesFadingFromItsColourToNothing) {
  EffectDataRecord t;
  EffectClear(&t);
  t.type = 1001;
  t.life = 50;
  t.fadeIn = 0;
  t.alpha = 180.9f;
  t.pos = Vec3{10, 20, 30};
  t.rot = Vec3{0.5f, 0.25f, 0};
  t.scale = Vec3{0.1f, 0.2f, 300};
  t.color = ColorF{1, 0.5f, 0.25f, 1};
  const int row = EffectSet(&t);
  // Both recorders run, so the device calls and the draw state behind them are both seen.
  Device3DRecordStart();
  DrawRecordStart();
  EffectDraw(row);
  Device3DRecordStop();
  DrawRecordStop();
  std::vector<Device3DCall> draws = Device3DRecordNamed("TrianglesDraw3D");
  ASSERT_EQ(draws.size(), 2u);
  const Vec3 tips[4] = {AV(0.6f, 0.25f), AV(0.4f, 0.25f), AV(0.5f, 0.45f), AV(0.5f, 0.05f)};
  for (int t = 0; t < 2; t++) {
    const std::vector<float>& p = draws[t].values;
    // Nine floats per wedge: the apex at the row's pos, then its two tips.
    ASSERT_EQ(p.size(), 9u);
    // Each wedge is drawn with no image (IMAGE_NONE).
    EXPECT_EQ(draws[t].args, (std::vector<double>{1, IMAGE_NONE, 0}));
    EXPECT_FLOAT_EQ(p[0], 10);
    EXPECT_FLOAT_EQ(p[2], 30);
    for (int k = 0; k < 2; k++) {
      const Vec3 want = tips[2 * t + k];
      EXPECT_NEAR(p[3 + 3 * k], 10 + 300 * want.x, 1e-2f);
      EXPECT_NEAR(p[4 + 3 * k], 20 + 300 * want.y, 1e-2f);
      EXPECT_NEAR(p[5 + 3 * k], 30 + 300 * want.z, 1e-2f);
    }
  }
  // Additive at the row's opacity, untinted, unlit, depth tested, no depth write, no culling.
  for (const DrawCall& c : DrawRecordCalls()) {
    if (c.name != "TrianglesDraw3D") continue;
    EXPECT_EQ(c.blendMode, 2);
    // An alpha of 180.9 arrives as 180.
    EXPECT_EQ(c.blendParam, 180);
    EXPECT_EQ(c.tint[1], 255);
  }
  EXPECT_EQ(LightingGet(), 0);
  EXPECT_EQ(Device3DRecordNamed("ZBufferSetUse").back().args[0], 1);
  EXPECT_EQ(Device3DRecordNamed("ZBufferSetWrite").back().args[0], 0);
  EXPECT_EQ(Device3DRecordNamed("DrawSetCulling").back().args[0], 0);
}

TEST_F(EffectDrawTest, ShadowsShrinkAndFadeWithHeightAndAlwaysTestDepthWithoutWritingIt) {
  const float ground = BlockGroundHeight(500, 0, 700);
  // Each case gives the shadow's height above the ground, then the size and parameter passed, then
  // the expected length of the facing axis and the expected opacity.
  struct Case {
    float height, size;
    int param;
    float scale;
    int opacity;
  } cases[] = {
      {0, 1.5f, 255, 1.5f, 255},     // on the ground
      {200, 1.5f, 255, 1.4f, 235},   // 0.0005 and 0.1 less a unit of height
      {10000, 1.5f, 255, 0.01f, 0},  // clamped: the smallest shadow, fully clear
      {0, 9, 100, 5, 100},           // never above 5, never above the parameter
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    // Whatever the last use of model 0 left (a flash tests no depth).
    EffectDraw(Row(501));
    ASSERT_EQ(Model(0)->depthTest, 0);
    ShadowDrawColor(500, ground + c.height, 700, c.size, 2, c.param, ColorF{0.1f, 0.2f, 0.3f, 1});
    const ModelInstance* m = Model(0);
    EXPECT_EQ(m->depthTest, 1);
    EXPECT_EQ(m->depthWrite, 0);
    EXPECT_EQ(m->materials[0].blendMode, 2);
    EXPECT_EQ(m->materials[0].blendParam, c.opacity);
    EXPECT_FLOAT_EQ(m->materials[0].emissive.g, 0.2f);
    EXPECT_FLOAT_EQ(m->materials[0].diffuse.r, 0);
    EXPECT_EQ(m->textures[0].boundGraph, EffectBase.images[0]);
    // Flat on the ground, 6 above it, facing up.
    const Matrix4x3 p = Placement(0);
    const Vec3 at = Matrix4x3TransformPoint(p, Vec3{0, 0, 0});
    EXPECT_NEAR(at.y, ground + 6, 1e-3f);
    EXPECT_NEAR(at.x, 500, 1e-3f);
    const Vec3 normal = Axis(p, Vec3{0, 0, -1});
    // The facing axis points straight up, so its y part is its whole length, which is the shadow's
    // scale.
    EXPECT_NEAR(normal.y, c.scale, 1e-4f);
  }
  // The plain ShadowDraw uses blend 1 at full opacity 255 with no emissive colour.
  ShadowDraw(500, ground, 700, 1);
  EXPECT_EQ(Model(0)->materials[0].blendMode, 1);
  EXPECT_EQ(Model(0)->materials[0].blendParam, 255);
  EXPECT_FLOAT_EQ(Model(0)->materials[0].emissive.r, 0);
}

TEST_F(EffectDrawTest, TheFullTableDrawsInOneDeviceDrawForEachGroupAndTheRaysInOneMore) {
  // Sixty large explosions and sixty smokes are enough to fill every row, as the assertion below
  // requires.
  for (int i = 0; i < 60; i++) {
    const float x = static_cast<float>(i % 10) * 150, z = static_cast<float>(i / 10) * 150;
    EffectExplosionLarge(x, 100, z);  // types 1, 2, 501 and rays
    EffectSmoke(x, 0, z);             // 101 on model 3 (two materials)
  }
  // Each of these types has an image, blending or depth test of its own;
  // the smoke's two materials share theirs.
  int live = 0;
  std::set<int> groups;
  for (const EffectDataRecord& e : EffectData) {
    if (e.life == 0) continue;
    live++;
    // Rays (1001) are left out of the groups because they are drawn apart, in one triangle call of
    // their own.
    if (e.type != 1001) groups.insert(e.type);
  }
  ASSERT_EQ(groups, (std::set<int>{1, 2, 101, 501}));
  ASSERT_EQ(live, EFFECT_COUNT);
  Device3DRecordStart();
  EffectDrawAll();
  Device3DRecordStop();
  const std::vector<Device3DCall>& calls = Device3DRecordCalls();
  // One indexed draw is expected per type group, whichever of the two device calls carries it.
  EXPECT_EQ(Count(calls, "DeviceDrawIndexedUP") + Count(calls, "DeviceDrawIndexed"),
            static_cast<int>(groups.size()));
  EXPECT_EQ(Count(calls, "TrianglesDraw3D"), 1);
  // Nothing is left for a later flush.
  Device3DRecordStart();
  // A flush after EffectDrawAll finds nothing left, so the table draw has already sent all of its
  // batches.
  ModelBatchFlush();
  Device3DRecordStop();
  EXPECT_EQ(Count(Device3DRecordCalls(), "DeviceDrawIndexedUP"), 0);
}

TEST_F(EffectDrawTest, FreeRowsDrawNothing) {
  // After SetUp no row is live, and -1 and EFFECT_COUNT lie outside the table, so none of these
  // calls may reach the device.
  Device3DRecordStart();
  EffectDrawAll();
  EffectDraw(0);
  EffectDraw(-1);
  EffectDraw(EFFECT_COUNT);
  EffectDrawRay(3);
  Device3DRecordStop();
  const std::vector<Device3DCall>& calls = Device3DRecordCalls();
  EXPECT_EQ(Count(calls, "DeviceDrawIndexedUP") + Count(calls, "DeviceDrawIndexed") +
                Count(calls, "TrianglesDraw3D"),
            0);
}

TEST_F(EffectDrawTest, AMissingModelDrawsNothingAndAMissingImageLeavesTheModelsOwnTexture) {
  // Model 3 and image 7 missing.
  EffectBaseDelete();
  // The files are removed after the delete and before the reload, so the reload finds them missing
  // and leaves those slots at -1.
  std::remove((dir_.path() + "/battle/effect/model/0003.mv1").c_str());
  std::remove((dir_.path() + "/battle/effect/graph/0007.bmp").c_str());
  ASSERT_EQ(EffectBaseLoad(), 1);
  ASSERT_EQ(EffectBase.models[3], -1);
  ASSERT_EQ(EffectBase.images[7], -1);
  // This smoke row is the one EffectDraw(0) draws below. Its model 3 is missing, so no indexed
  // draw is expected.
  Row(101);
  const int ring = Row(801);
  Device3DRecordStart();
  EffectDraw(0);
  Device3DRecordStop();
  EXPECT_EQ(Count(Device3DRecordCalls(), "DeviceDrawIndexed") +
                Count(Device3DRecordCalls(), "DeviceDrawIndexedUP"),
            0);
  EffectDraw(ring);
  // Type 801 draws model 2 with image 7. With the image missing, no bound image is used and the
  // model keeps its own texture.
  EXPECT_EQ(Model(2)->textures[0].useBoundGraph, 0);
  EffectDrawAll();
}

}  // namespace

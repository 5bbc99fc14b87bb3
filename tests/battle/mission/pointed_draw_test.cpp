// The pointed thing's marker drawn on the recording device: which effect
// model stands where, coloured by the side, and nothing where no marker is
// shown.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/core/battle_state.h"
#include "battle/driver/battle_camera.h"
#include "battle/effects/effect.h"
#include "battle/mission/pointed_thing.h"
#include "model/model_instance.h"
#include "model/model_matrix.h"
#include "model/model_runtime.h"
#include "platform/device3d.h"
#include "platform/draw3d.h"
#include "tests/battle/support/battle_world_fixture.h"
#include "tests/battle/support/effect_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

// A battle world with the model system, the effect set and the camera set up, so that PointedDraw
// can place and draw the effect models.
class PointedDrawTest : public BattleWorldTest {
 protected:
  void SetUp() override {
    BattleWorldTest::SetUp();
    ModelSystemInit();
    DeviceResetState();
    CameraSetNearFar(20, 6000);
    // Effect assets are written into the temporary folder before EffectBaseLoad reads them; both
    // steps must succeed, or the draws below have nothing to place.
    ASSERT_TRUE(EffectAssetsWrite(dir_.path()));
    ASSERT_EQ(EffectBaseLoad(), 1);
    // The ring's image is a battle display image; an effect image stands in.
    BattleDispImages[0] = EffectBase.images[3];
    CameraSetView(0, 400, -1500, 0.3f, 0.0f, 0);
  }
  // Undoes SetUp in reverse order and returns the borrowed image slot to -1 before the effect set
  // is deleted.
  void TearDown() override {
    BattleDispImages[0] = -1;
    EffectBaseDelete();
    ModelSystemTerm();
    BattleWorldTest::TearDown();
  }
  static ModelInstance* Model(int index) { return ModelInstanceGet(EffectBase.models[index]); }
  // The model's world matrix applied to the origin gives the point where the model was placed.
  static Vec3 Placed(int index) {
    return Matrix4x3TransformPoint(Model(index)->userWorldMatrix, Vec3{0, 0, 0});
  }
  // Length of the transformed unit x axis, which is the scale along x: a model scaled by 2 maps
  // (1,0,0) to a point two units from its origin.
  static float Reach(int index) {
    const Vec3 o = Placed(index);
    const Vec3 p = Matrix4x3TransformPoint(Model(index)->userWorldMatrix, Vec3{1, 0, 0});
    return std::sqrt((p.x - o.x) * (p.x - o.x) + (p.y - o.y) * (p.y - o.y) +
                     (p.z - o.z) * (p.z - o.z));
  }
  // Running total of device draw calls; cases compare it before and after.
  static int64_t Draws() { return DeviceStatsGet().draws; }
  TempGameDir dir_;
};

TEST_F(PointedDrawTest, EachKindDrawsItsMarkerWhereTheThingIs) {
  PointedThing.marker = Vec3{500, 200, 700};
  BattleState.frame = 50;  // half way through the pulse
  struct Case {
    int kind, side, mode, model;
    float lift, scale;
    // Side colours: side 1 blue, 2 red, 3 green, 0 white; the ground marker uses model 6 and its
    // own colour.
    ColorF emissive;
  } cases[] = {
      {POINTED_UNIT, 1, MODE_FREE, 0, 0, 2.0f, {0.5f, 0.5f, 1, 1}},
      {POINTED_UNIT, 2, MODE_OPERATION, 0, 0, 1.5f, {1, 0.5f, 0.5f, 1}},
      {POINTED_OBJECT, 3, MODE_FREE, 0, 0, 2.0f, {0.5f, 1, 0.5f, 1}},
      {POINTED_FORT, 0, MODE_FREE, 0, 100, 5.0f, {1, 1, 1, 1}},
      {POINTED_FORT, 2, MODE_OPERATION, 0, 100, 3.0f, {1, 0.5f, 0.5f, 1}},
      {POINTED_GROUND, 1, MODE_FREE, 6, 0, 0.3f, {0.5f, 1, 1, 1}},
  };
  // Forts stand 100 higher and larger, and operation mode draws smaller markers than free mode.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " side " << c.side << " mode " << c.mode);
    PointedThing.kind = c.kind;
    PointedThing.side = c.side;
    BattleState.mode = c.mode;
    const int64_t before = Draws();
    PointedDraw();
    // Each kind must add at least one draw.
    EXPECT_GT(Draws(), before);
    const Vec3 at = Placed(c.model);
    EXPECT_NEAR(at.x, 500.0f, 1e-3f);
    EXPECT_NEAR(at.y, 200.0f + c.lift, 1e-3f);
    EXPECT_NEAR(at.z, 700.0f, 1e-3f);
    EXPECT_NEAR(Reach(c.model), c.scale, 1e-4f);
    // Depth is tested but not written, so the marker hides behind nearer geometry without masking
    // later draws.
    EXPECT_EQ(Model(c.model)->depthTest, 1);
    EXPECT_EQ(Model(c.model)->depthWrite, 0);
    const ColorF e = Model(c.model)->materials[0].emissive;
    EXPECT_NEAR(e.r, c.emissive.r, 1e-4f);
    EXPECT_NEAR(e.g, c.emissive.g, 1e-4f);
    EXPECT_NEAR(e.b, c.emissive.b, 1e-4f);
  }
}

TEST_F(PointedDrawTest, NothingIsDrawnWithoutAMarkerOrOverAModalScene) {
  // With nothing pointed, nothing is drawn.
  PointedThing.kind = POINTED_NOTHING;
  int64_t before = Draws();
  PointedDraw();
  EXPECT_EQ(Draws(), before);
  PointedThing.kind = POINTED_UNIT;
  // Cut-in and modal modes draw no marker even with a unit pointed.
  for (int mode : {MODE_CUT_IN, MODE_MODAL}) {
    BattleState.mode = mode;
    before = Draws();
    PointedDraw();
    EXPECT_EQ(Draws(), before) << mode;
  }
}

}  // namespace

// Squads drawn headless on the device's record: what is off screen, the
// muzzle read back through the world matrix, the fade, the glows, the
// states between the squads of one model, and the HP bars.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/driver/battle_markers.h"
#include "battle/infantry/infantry.h"
#include "battle/mission/pointed_thing.h"
#include "battle/units/unit.h"
#include "model/model.h"
#include "model/model_instance.h"
#include "platform/device3d.h"
#include "platform/device3d_record.h"
#include "platform/draw3d.h"
#include "platform/draw_record.h"
#include "tests/battle/support/infantry_world.h"

namespace {

class InfantryDrawTest : public InfantryWorldTest {
 protected:
  void SetUp() override {
    InfantryWorldTest::SetUp();
    DeviceResetState();
    LightingSet(1);
    CameraSetNearFar(20, 6000);
    // Above and behind the unit at (1600, 1600), looking along +z and down.
    CameraSetView(1600, 1000, 600, 0.5f, 0, 0);
    unit_ = MakeUnit(1600, 1600, 0);
    unit_->side = 2;
    for (int i = 0; i < UNIT_SQUADS; i++) {
      ASSERT_EQ(InfantrySet(unit_, kSquadType), i);
      unit_->infantry[i].body.pos = StationOf(unit_, i);
    }
  }
  void TearDown() override {
    Device3DRecordStop();
    DrawRecordStop();
    PointedClear();
    InfantryWorldTest::TearDown();
  }
  static ColorF Emissive(const InfantryData& q) {
    const float* e = ModelInstanceGet(q.model)->drawState.emissiveScale;
    return ColorF{e[0], e[1], e[2], e[3]};
  }

  UnitDataRecord* unit_ = nullptr;
};

void ExpectNear(Vec3 got, Vec3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
  EXPECT_NEAR(got.z, want.z, 1e-3f);
}

TEST_F(InfantryDrawTest, TheMuzzleComesFromTheJointThroughScaleOffsetTurnAndPlace) {
  InfantryData& q = unit_->infantry[0];
  // The joint at (0, 10, -5): scaled by 2, moved by (0, -5, 1), turned by
  // the facing plus pi, then placed at the body.
  q.yaw = 0;
  InfantryDraw(&q);
  const Vec3 p = q.body.pos;
  ExpectNear(q.muzzle, Vec3{p.x, p.y + 15, p.z + 9});
  q.yaw = 1.570796f;  // looking along +x
  InfantryDraw(&q);
  ExpectNear(q.muzzle, Vec3{p.x + 9, p.y + 15, p.z});
  EXPECT_TRUE(LogLines().empty());
}

TEST_F(InfantryDrawTest, SquadsOffScreenAreNotDrawnAndFireFromTheirBodies) {
  InfantryData& far = unit_->infantry[3];
  far.body.pos = Vec3{9000, 120, 5000};  // far ahead and far to the right
  Device3DRecordStart();
  InfantryDrawAll(unit_);
  Device3DRecordStop();
  ExpectNear(far.muzzle, far.body.pos);
  EXPECT_EQ(Device3DRecordNamed("DeviceDrawIndexed").size() +
                Device3DRecordNamed("DeviceDrawIndexedUP").size(),
            7u * 2u);  // two meshes each
  // A free slot is not drawn either, nor is a squad without a model.
  InfantryDelete(&unit_->infantry[5]);
  ModelDelete(unit_->infantry[6].model);
  unit_->infantry[6].model = -1;
  Device3DRecordStart();
  InfantryDrawAll(unit_);
  Device3DRecordStop();
  EXPECT_EQ(Device3DRecordNamed("DeviceDrawIndexed").size() +
                Device3DRecordNamed("DeviceDrawIndexedUP").size(),
            5u * 2u);
  ExpectNear(unit_->infantry[6].muzzle, unit_->infantry[6].body.pos);
}

TEST_F(InfantryDrawTest, AFallenSquadFadesAndAGlowShowsRepairsAndThePointer) {
  InfantryData& q = unit_->infantry[0];
  q.state = SQUAD_DEAD;
  for (float want : {0.98f, 0.96f, 0.94f}) {
    InfantryDraw(&q);
    EXPECT_NEAR(ModelGetOpacity(q.model), want, 1e-5f);
  }
  q.state = SQUAD_STAND;
  InfantryDraw(&q);
  EXPECT_NEAR(ModelGetOpacity(q.model), 0.94f, 1e-5f);

  q.repairGlow = 50;
  InfantryDraw(&q);
  EXPECT_EQ(Emissive(q).g, 0.5f);
  EXPECT_EQ(Emissive(q).r, 0.0f);
  EXPECT_EQ(q.repairGlow, 49);
  q.repairGlow = 0;
  InfantryDraw(&q);
  EXPECT_EQ(Emissive(q).g, 0.0f);
  EXPECT_EQ(Emissive(q).a, 1.0f);

  // Pointed at: the pulse of the owner's side (2).
  PointedThing.kind = POINTED_UNIT;
  PointedThing.unit = unit_->index;
  ColorF pulse;
  PulseColorF(&pulse, 10);
  InfantryDraw(&q);
  EXPECT_EQ(Emissive(q).r, pulse.r);
  EXPECT_EQ(Emissive(q).g, pulse.g);
  EXPECT_EQ(Emissive(q).b, pulse.b);
  PointedThing.unit = unit_->index + 1;
  InfantryDraw(&q);
  EXPECT_EQ(Emissive(q).r, 0.0f);
}

TEST_F(InfantryDrawTest, SquadsOfOneModelShareTheStatesOfEachMesh) {
  InfantryDrawAll(unit_);  // whatever the first draw sets up
  Device3DRecordStart();
  InfantryDrawAll(unit_);
  Device3DRecordStop();
  // The device's own setters (the kit's wrappers around them are always
  // listed); the world rows are where each squad stands.
  std::string changes;
  int draws = 0;
  for (const Device3DCall& c : Device3DRecordCalls()) {
    if (c.name == "DeviceDrawIndexed" || c.name == "DeviceDrawIndexedUP") {
      draws++;
      continue;
    }
    if (!c.changed || c.byKit || c.name == "ShaderConstSet" || c.name == "DeviceSetWorldMatrix")
      continue;
    if (c.name.rfind("Device", 0) == 0 || c.name.rfind("Sampler", 0) == 0 ||
        c.name.rfind("VertexShader", 0) == 0 || c.name.rfind("PixelShader", 0) == 0 ||
        c.name == "ShaderConstBanksSelect" || c.name == "TexCoordIndexReset") {
      changes += c.name + "\n";
    }
  }
  EXPECT_EQ(draws, UNIT_SQUADS * 2);
  // The soldier's two materials, once each for all eight squads.
  EXPECT_EQ(changes, "DeviceSetMaterial\nDeviceSetMaterial\n");
}

TEST_F(InfantryDrawTest, BarsShowHpInTheSideColourAndAHitLine) {
  InfantryData& q = unit_->infantry[0];
  for (int i = 1; i < UNIT_SQUADS; i++) InfantryDelete(&unit_->infantry[i]);
  q.hpMax = 80;
  q.hp = 20;
  q.hitFlash = 2;
  DrawRecordStart();
  InfantryDispAll(unit_);
  DrawRecordStop();
  const Vec3 p = q.body.pos;
  const Vec3 at = WorldToScreen(p.x, p.y + 20 + 20, p.z);
  const int x = static_cast<int>(at.x) - 10, y = static_cast<int>(at.y) - 20;
  const std::vector<DrawCall>& calls = DrawRecordCalls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].name, "BoxDraw");
  EXPECT_EQ(calls[0].args,
            (std::vector<double>{double(x + 5), double(y), double(x + 20), double(y + 2), 1}));
  EXPECT_EQ(calls[0].color, ColorToScreen(0, 0, 0));
  EXPECT_EQ(calls[1].args,
            (std::vector<double>{double(x), double(y), double(x + 5), double(y + 2), 1}));
  EXPECT_EQ(calls[1].color, ColorToScreen(255, 0, 160));
  EXPECT_EQ(calls[1].blendMode, BLEND_NONE);
  EXPECT_EQ(calls[2].name, "LineDraw");
  EXPECT_EQ(calls[2].args[0], x);
  EXPECT_EQ(calls[2].args[2], x + 20);
  EXPECT_EQ(q.hitFlash, 1);

  // No HP, or no maximum: no bar, but the hit line still runs down.
  for (float hp : {0.0f, 50.0f}) {
    q.hp = hp;
    q.hpMax = hp > 0 ? 0.5f : 80.0f;
    q.hitFlash = 1;
    DrawRecordStart();
    InfantryDisp(&q);
    DrawRecordStop();
    EXPECT_TRUE(DrawRecordCalls().empty());
    EXPECT_EQ(q.hitFlash, 0);
  }
  // Off screen: nothing, and the line waits.
  q.hp = 80;
  q.hpMax = 80;
  q.hitFlash = 3;
  q.body.pos = Vec3{9000, 120, 5000};
  DrawRecordStart();
  InfantryDisp(&q);
  DrawRecordStop();
  EXPECT_TRUE(DrawRecordCalls().empty());
  EXPECT_EQ(q.hitFlash, 3);
}

}  // namespace

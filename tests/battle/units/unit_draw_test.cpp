// Units drawn headless from a written vehicle model: the weapon points
// read from the muzzle joints of the pose drawn (turned with the upper
// body while the weapon is used), units the player cannot see or that are
// off screen neither drawn nor firing from anywhere but their body, the
// refresh of a frame that is not drawn, and the glow.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "battle/core/battle_state.h"
#include "battle/driver/battle_markers.h"
#include "battle/mission/pointed_thing.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "battle/units/unit_draw.h"
#include "model/model.h"
#include "model/model_handle.h"
#include "model/model_instance.h"
#include "platform/device3d_record.h"
#include "platform/draw3d.h"
#include "platform/draw_record.h"
#include "shell/battle_tables.h"
#include "tests/battle/support/map_builder.h"
#include "tests/battle/support/small_unit_model.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kRow = 4;

class UnitDrawTest : public BattleModelTest {
 protected:
  void SetUp() override {
    BattleModelTest::SetUp();
    std::memcpy(savedStatus_, UnitStatus, sizeof UnitStatus);
    UnitStatusRecord& t = UnitStatus[kRow];
    t.model = 3;
    t.fireMode = FIRE_BOTH;
    t.scale = Vec3{2, 2, 2};
    t.offset = Vec3{0, -30, 0};
    t.size = Vec3{40, 30, 50};
    t.shadowSize = 1.5f;
    t.legKind = 9;  // no kind of its own: the overlay shows icon 37
    ASSERT_TRUE(WriteVehicleModel(dir_, 3));
    MapBuilder(30, 2, 30).Floor();
    CameraSetNearFar(20, 6000);
    // Over the map's middle, looking down toward +z.
    CameraSetView(3000, 2000, 1000, 0.6f, 0, 0);
  }
  void TearDown() override {
    BattleModelTest::TearDown();
    std::memcpy(UnitStatus, savedStatus_, sizeof UnitStatus);
  }
  UnitDataRecord* Place(int side, int column, int row) {
    UnitDataRecord* u = UnitSet(kRow);
    EXPECT_NE(u, nullptr);
    u->side = side;
    UnitSetPos(u, column * 200.0f + 100, 500, row * 200.0f + 100);
    return u;
  }
  // Where a joint at `local` of the model lies with the unit's world matrix.
  static Vec3 World(const UnitDataRecord* u, Vec3 local) {
    Matrix m = MatrixScale(u->scale.x, u->scale.y, u->scale.z);
    m = MatrixMultiply(m, MatrixTranslate(u->drawOffset.x, u->drawOffset.y, u->drawOffset.z));
    m = MatrixMultiply(m, MatrixRotateY(u->lowerYaw + 3.141592f));
    m = MatrixMultiply(m, MatrixTranslate(u->body.pos.x, u->body.pos.y, u->body.pos.z));
    return MatrixTransformPoint(m, local);
  }
  static void Spoil(UnitDataRecord* u) {
    for (int m = 0; m < 2; m++) u->muzzle[m] = u->muzzleBase[m] = Vec3{-1, -2, -3};
  }
  // Models drawn while f runs.
  template <typename F>
  static int ModelsDrawn(F f) {
    Device3DRecordStart();
    f();
    Device3DRecordStop();
    return static_cast<int>(Device3DRecordNamed("SceneBegin").size());
  }

  UnitStatusRecord savedStatus_[UNIT_STATUS_COUNT];
};

void ExpectNear(Vec3 got, Vec3 want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 0.01f) << what;
  EXPECT_NEAR(got.y, want.y, 0.01f) << what;
  EXPECT_NEAR(got.z, want.z, 0.01f) << what;
}

TEST_F(UnitDrawTest, WeaponPointsAreTheMuzzleJointsOfThePoseDrawn) {
  struct Case {
    int fireMode;
    bool right, left;  // which side's points are read
  };
  const Case cases[] = {{FIRE_SINGLE, true, false},
                        {FIRE_BOTH, true, true},
                        {FIRE_ALTERNATE, true, true},
                        {7, false, false}};
  UnitDataRecord* u = Place(1, 15, 12);
  u->lowerYaw = 0.7f;
  u->upperYaw = -1.0f;  // the weapon is not in use: the upper body is not turned
  for (const Case& c : cases) {
    UnitStatus[kRow].fireMode = c.fireMode;
    Spoil(u);
    EXPECT_EQ(ModelsDrawn([] { UnitDrawAll(); }), 1);
    const Vec3 spoilt{-1, -2, -3};
    const std::string what = "fire mode " + std::to_string(c.fireMode);
    ExpectNear(u->muzzle[0], c.right ? World(u, Vec3{8, 10, 50}) : spoilt, what);
    ExpectNear(u->muzzleBase[0], c.right ? World(u, Vec3{8, 10, 20}) : spoilt, what);
    ExpectNear(u->muzzle[1], c.left ? World(u, Vec3{-8, 10, 50}) : spoilt, what);
    ExpectNear(u->muzzleBase[1], c.left ? World(u, Vec3{-8, 10, 20}) : spoilt, what);
  }
  EXPECT_TRUE(LogLines().empty());
}

TEST_F(UnitDrawTest, TheUpperBodyTurnsAboutItsJointOnlyWhileTheWeaponIsUsed) {
  UnitDataRecord* u = Place(1, 15, 12);
  u->lowerYaw = 0.3f;
  u->upperYaw = 0.3f + kPi / 2;
  u->action = ACTION_AIM;
  UnitDrawAll();
  // A quarter turn about the joint at (0, 10, 0): (8, 0, 50) beside it goes to (50, 0, -8).
  ExpectNear(u->muzzle[0], World(u, Vec3{50, 10, -8}), "turned right muzzle");
  ExpectNear(u->muzzleBase[1], World(u, Vec3{20, 10, 8}), "turned left base");
  // The turn was for that draw only.
  const Matrix local = ModelFrameLocalMatrix(u->model, 1);
  EXPECT_FLOAT_EQ(local.m[0][0], 1.0f);
  EXPECT_FLOAT_EQ(local.m[3][1], 10.0f);
  u->action = ACTION_IDLE;
  UnitDrawAll();
  ExpectNear(u->muzzle[0], World(u, Vec3{8, 10, 50}), "at rest");
}

TEST_F(UnitDrawTest, UnitsThePlayerCannotSeeAreNotDrawnAndFireFromTheirBody) {
  struct Case {
    const char* what;
    int side;
    bool fogged;
    bool drawn;
  };
  const Case cases[] = {
      {"own unit in the fog", 1, true, true},
      {"enemy in sight", 2, false, true},
      {"enemy in the fog", 2, true, false},
      {"neutral in the fog", 3, true, false},
  };
  for (const Case& c : cases) {
    UnitDeleteAll();
    UnitDataRecord* u = Place(c.side, 14, 12);
    BlockMap.visible[14][12] = c.fogged ? 0 : 1;
    Spoil(u);
    EXPECT_EQ(UnitIsVisible(u), c.drawn ? 1 : 0) << c.what;
    EXPECT_EQ(ModelsDrawn([] { UnitDrawAll(); }), c.drawn ? 1 : 0) << c.what;
    for (int m = 0; m < 2; m++) {
      if (c.drawn) {
        EXPECT_GT(std::fabs(u->muzzle[m].z - u->body.pos.z), 10.0f) << c.what;
      } else {
        ExpectNear(u->muzzle[m], u->body.pos, c.what);
        ExpectNear(u->muzzleBase[m], u->body.pos, c.what);
      }
    }
    // Nothing of it is overlaid either.
    BattleDispImages[37] = 8037;
    DrawRecordStart();
    UnitDispAll();
    DrawRecordStop();
    int legs = 0;
    for (const DrawCall& d : DrawRecordCalls()) legs += d.handle == 8037;
    EXPECT_EQ(legs, c.drawn ? 1 : 0) << c.what;
  }
  // A column outside the map is the nearest edge column's.
  UnitDeleteAll();
  UnitDataRecord* far = Place(2, 14, 12);
  far->body.pos = Vec3{-5000, 300, 100000};
  BlockMap.visible[0][30] = 0;
  EXPECT_EQ(UnitIsVisible(far), 0);
  BlockMap.visible[0][30] = 1;
  EXPECT_EQ(UnitIsVisible(far), 1);
}

TEST_F(UnitDrawTest, AFrameNotDrawnGivesTheWeaponPointsADrawnOneWould) {
  // Units on screen, off screen, in the fog, turned and not, of every fire mode.
  UnitDataRecord* units[6] = {Place(1, 15, 12), Place(2, 16, 13), Place(2, 13, 11),
                              Place(1, 29, 0),  Place(3, 14, 14), Place(1, 0, 29)};
  BlockMap.visible[13][11] = 0;
  units[1]->action = ACTION_FIRE;
  units[1]->upperYaw = 2.0f;
  units[4]->lowerYaw = -0.4f;
  UnitStatus[kRow].fireMode = FIRE_ALTERNATE;
  // Off to the side of the view, far enough not to count as near.
  units[3]->body.pos = Vec3{9000, 200, 4000};
  UnitDrawAll();
  Vec3 drawn[6][4];
  for (int i = 0; i < 6; i++) {
    drawn[i][0] = units[i]->muzzle[0], drawn[i][1] = units[i]->muzzle[1];
    drawn[i][2] = units[i]->muzzleBase[0], drawn[i][3] = units[i]->muzzleBase[1];
    Spoil(units[i]);
  }
  EXPECT_EQ(ModelsDrawn([&] {
              for (UnitDataRecord* u : units) UnitWeaponPointsUpdate(u);
            }),
            0);
  for (int i = 0; i < 6; i++) {
    const std::string what = "unit " + std::to_string(i);
    EXPECT_EQ(std::memcmp(&units[i]->muzzle[0], &drawn[i][0], sizeof(Vec3)), 0) << what;
    EXPECT_EQ(std::memcmp(&units[i]->muzzle[1], &drawn[i][1], sizeof(Vec3)), 0) << what;
    EXPECT_EQ(std::memcmp(&units[i]->muzzleBase[0], &drawn[i][2], sizeof(Vec3)), 0) << what;
    EXPECT_EQ(std::memcmp(&units[i]->muzzleBase[1], &drawn[i][3], sizeof(Vec3)), 0) << what;
  }
  ExpectNear(units[2]->muzzle[0], units[2]->body.pos, "in the fog");
  ExpectNear(units[3]->muzzle[1], units[3]->body.pos, "off screen");
  // A free row is left alone.
  UnitDataRecord& free = UnitData[100];
  ASSERT_EQ(free.state, UNIT_FREE);
  Spoil(&free);
  UnitWeaponPointsUpdate(&free);
  EXPECT_EQ(free.muzzle[0].x, -1.0f);
}

TEST_F(UnitDrawTest, AModelWithoutMuzzlesFiresFromItsBody) {
  Mv1ModelDesc bare = SmallUnitModel();
  bare.frames.resize(3);  // root, upper body and its plain weapon joint only
  ASSERT_TRUE(WriteVehicleModel(dir_, 5, bare));
  UnitStatus[kRow].model = 5;
  UnitDataRecord* u = Place(1, 15, 12);
  Spoil(u);
  UnitDrawAll();
  for (int m = 0; m < 2; m++) ExpectNear(u->muzzle[m], u->body.pos, "no muzzle joints");
  // The missing joints are said once.
  UnitDrawAll();
  EXPECT_EQ(LogLines().size(), 4u);
}

TEST_F(UnitDrawTest, TheGlowShowsARepairThenThePointedUnit) {
  UnitDataRecord* u = Place(2, 15, 12);
  auto glow = [&] {
    UnitDrawAll();
    const float* e = ModelInstanceGet(u->model)->drawState.emissiveScale;
    return ColorF{e[0], e[1], e[2], e[3]};
  };
  ColorF c = glow();
  EXPECT_EQ(c.r + c.g + c.b, 0.0f) << "no glow";
  EXPECT_EQ(c.a, 1.0f);
  PointedThing.kind = POINTED_UNIT;
  PointedThing.unit = u->index;
  c = glow();
  ColorF side2{};
  PulseColorF(&side2, 10);
  EXPECT_EQ(std::memcmp(&c, &side2, sizeof c), 0) << "the pulsing colour of side 2";
  u->repairGlow = 50;
  c = glow();
  EXPECT_EQ(c.r, 0.0f);
  EXPECT_FLOAT_EQ(c.g, 0.5f);
  EXPECT_EQ(c.b, 0.0f);
  u->repairGlow = 0;
  PointedThing.kind = POINTED_FORT;
  c = glow();
  EXPECT_EQ(c.r + c.g + c.b, 0.0f);
}

}  // namespace

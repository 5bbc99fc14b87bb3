// The fixture of the squads' tests: unit types 4 and 5 on a written
// vehicle model, squad type 2 on a written soldier (model 5), a floor at
// height 100, and the helpers that make units and find stations.
#pragma once

#include <cmath>
#include <cstring>
#include <string>

#include "battle/units/unit.h"
#include "model/model.h"
#include "shell/battle_tables.h"
#include "tests/battle/support/map_builder.h"
#include "tests/battle/support/small_unit_model.h"

constexpr int kUnitType = 4;
constexpr int kShooterType = 5;
constexpr int kSquadType = 2;
constexpr int kSquadModel = 5;

class InfantryWorldTest : public BattleModelTest {
 protected:
  void SetUp() override {
    BattleModelTest::SetUp();
    std::memcpy(savedUnits_, UnitStatus, sizeof UnitStatus);
    std::memcpy(savedSquads_, InfantryStatus, sizeof InfantryStatus);
    for (int row : {kUnitType, kShooterType}) {
      UnitStatusRecord& t = UnitStatus[row];
      t.model = 3;
      t.size = Vec3{40, 30, 40};
      t.move = 40;  // squads walk 2 a step, run 6
      t.infantryMax = 7;
      t.defence = 0;
      for (float& r : t.kindRate) r = 1;
      for (float& r : t.groundRate) r = 1;
    }
    InfantryStatusRecord& s = InfantryStatus[kSquadType];
    s = InfantryStatusRecord{};
    s.model = kSquadModel;
    s.hp = 80;
    s.scale = Vec3{2, 2, 2};
    s.offset = Vec3{0, -5, 1};
    s.size = Vec3{10, 20, 10};
    ASSERT_TRUE(WriteVehicleModel(dir_, 3));
    ASSERT_TRUE(WriteInfantryModel(dir_, kSquadModel, SmallInfantryModel()));
    MapBuilder(16, 8, 16).Floor();  // ground at 100
  }
  void TearDown() override {
    BattleModelTest::TearDown();
    std::memcpy(UnitStatus, savedUnits_, sizeof UnitStatus);
    std::memcpy(InfantryStatus, savedSquads_, sizeof InfantryStatus);
  }

  static UnitDataRecord* MakeUnit(float x, float z, float facing, int type = kUnitType) {
    UnitDataRecord* u = UnitSet(type);
    EXPECT_NE(u, nullptr);
    if (!u) return &UnitData[0];
    UnitSetPos(u, x, 500, z);
    u->facing = facing;
    return u;
  }
  // Where the slot's station lies for a unit on the floor.
  static Vec3 StationOf(const UnitDataRecord* u, int slot) {
    const float s = slot % 2 == 0 ? 1.0f : -1.0f;
    const float yaw = u->facing + static_cast<float>(slot / 2 + 1) * 0.2f * 3.141592f * s;
    return Vec3{u->body.pos.x + 300 * std::sin(yaw), 120, u->body.pos.z + 300 * std::cos(yaw)};
  }
  static std::string AnimName(const InfantryData& q) {
    return q.anim.anim < 0 ? "" : ModelAnimName(q.model, q.anim.anim);
  }

  UnitStatusRecord savedUnits_[UNIT_STATUS_COUNT];
  InfantryStatusRecord savedSquads_[INFANTRY_STATUS_COUNT];
};

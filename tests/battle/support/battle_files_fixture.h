// The fixture of the map and unit file tests: a fresh game folder with
// small models for vehicle 0, infantry 0, forts 0-1 and object 0 and block
// images 0-3, the status rows the files name set to plain values (and put
// back afterwards), and helpers that write and read the folder's files.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "battle/forts/battle_object.h"
#include "battle/forts/fort.h"
#include "battle/units/unit.h"
#include "shell/battle_tables.h"
#include "shell/game_state.h"
#include "tests/battle/support/map_builder.h"
#include "tests/battle/support/small_unit_model.h"

class BattleFilesTest : public BattleModelTest {
 protected:
  static constexpr int kType = 0;       // UnitStatus row: HP 500, squads in slots 0..3
  static constexpr int kOtherType = 1;  // HP 800, no squads
  static constexpr int kSquad = 0;      // InfantryStatus row
  static constexpr int kObject = 0;     // ObjectStatus row, durability 400
  static constexpr int kScenery = 1;    // ObjectStatus row, indestructible

  void SetUp() override {
    BattleModelTest::SetUp();
    units_.assign(UnitStatus, UnitStatus + UNIT_STATUS_COUNT);
    squads_.assign(InfantryStatus, InfantryStatus + INFANTRY_STATUS_COUNT);
    objects_.assign(ObjectStatus, ObjectStatus + OBJECT_STATUS_COUNT);
    blocks_.assign(BlockStatus, BlockStatus + BLOCK_STATUS_COUNT);
    game_ = GameState;
    for (int row : {kType, kOtherType}) {
      UnitStatusRecord& t = UnitStatus[row];
      t.model = 0;
      t.hp = row == kType ? 500.0f : 800.0f;
      t.infantryMax = row == kType ? 3 : -1;
      t.scale = Vec3{1, 1, 1};
      t.offset = Vec3{0, -50, 0};
      t.size = Vec3{50, 50, 50};
    }
    InfantryStatus[kSquad].model = 0;
    InfantryStatus[kSquad].hp = 50;
    for (int row : {kObject, kScenery}) {
      ObjectStatusRecord& o = ObjectStatus[row];
      o.model = 0;
      o.hp = row == kObject ? 400.0f : 0.0f;
      o.buildTime = 100;
      o.scale = Vec3{1, 1, 1};
      o.size = Vec3{50, 50, 50};
    }
    BlockStatusClear();
    for (int row = 0; row < 4; row++) BlockStatusRowSet(row, 1, row, row);
    dir_.Write("battle/vehicle/0000/0000.mv1", Mv1Write(SmallUnitModel()));
    dir_.Write("battle/infantry/0000/0000.mv1", Mv1Write(SmallInfantryModel()));
    dir_.Write("battle/fort/0000/0000.mv1", Mv1Write(SmallUnitModel()));
    dir_.Write("battle/fort/0001/0001.mv1", Mv1Write(SmallUnitModel()));
    dir_.Write("battle/object/0000/0000.mv1", Mv1Write(SmallUnitModel()));
    for (int n = 0; n < 4; n++) WriteBlockImage(dir_, n);
    dir_.Write("battle/map/.keep", "");
    for (int m = 0; m < ROSTER_MEMBER_COUNT; m++) {
      GameState.unitType[m] = kType;
      GameState.morale[m] = 10 * m;
    }
  }
  void TearDown() override {
    FortDeleteAll();
    ObjectDeleteAll();
    std::copy(units_.begin(), units_.end(), UnitStatus);
    std::copy(squads_.begin(), squads_.end(), InfantryStatus);
    std::copy(objects_.begin(), objects_.end(), ObjectStatus);
    std::copy(blocks_.begin(), blocks_.end(), BlockStatus);
    GameState = game_;
    BattleModelTest::TearDown();
  }

  // A file of the game folder from lines joined with CR LF (each line ends
  // with one); `path` is relative, with '/'.
  void WriteLines(const std::string& path, const std::vector<std::string>& lines) const {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    dir_.Write(path, text);
  }
  // The error log's lines that begin with the text.
  static int Reports(const std::string& start) {
    int n = 0;
    for (const std::string& l : LogLines()) n += l.compare(0, start.size(), start) == 0;
    return n;
  }
  static int LiveUnits() {
    int n = 0;
    for (const UnitDataRecord& u : UnitData) n += u.state != UNIT_FREE;
    return n;
  }
  // The live units in row order.
  static std::vector<UnitDataRecord*> Units() {
    std::vector<UnitDataRecord*> out;
    for (UnitDataRecord& u : UnitData)
      if (u.state != UNIT_FREE) out.push_back(&u);
    return out;
  }

 private:
  std::vector<UnitStatusRecord> units_;
  std::vector<InfantryStatusRecord> squads_;
  std::vector<ObjectStatusRecord> objects_;
  std::vector<BlockStatusRecord> blocks_;
  GameStateRecord game_;
};

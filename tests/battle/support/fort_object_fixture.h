// The fixture of the fort and object tests: the battle world reset, a flat
// 41 x 3 x 41 map, and the data tables and game state the tests change
// put back afterwards; with helpers that put forts, units and objects
// straight into their tables.
#pragma once

#include <string>
#include <vector>

#include "battle/attacks/attack.h"
#include "battle/core/battle_state.h"
#include "battle/forts/battle_object.h"
#include "battle/forts/fort.h"
#include "battle/units/unit.h"
#include "shell/battle_tables.h"
#include "shell/game_state.h"
#include "tests/battle/support/battle_world_fixture.h"
#include "tests/battle/support/map_builder.h"

class FortObjectTest : public BattleWorldTest {
 protected:
  static constexpr int kUnitType = 7;      // production time 10 ticks, two squads
  static constexpr int kTurretType = 11;   // machine gun, range 10 cells
  static constexpr int kCannonType = 12;   // cannon, range 10 cells
  static constexpr int kStationType = 13;  // repair reach 2 cells
  static constexpr int kBuildingType = 14;

  void SetUp() override {
    BattleWorldTest::SetUp();
    savedUnit_ = UnitStatus[kUnitType];
    for (int i = 0; i < 5; i++) savedObject_[i] = ObjectStatus[kTurretType + i];
    savedGame_ = GameState;
    UnitStatus[kUnitType].buildTime = 10;
    UnitStatus[kUnitType].infantryMax = 1;
    UnitStatus[kUnitType].hp = 800;
    UnitStatus[kUnitType].kindRate[4] = 1.0f;
    ObjectRow(kTurretType, 100, 10, 0, 0, 25);
    ObjectRow(kCannonType, 100, 10, 0, 0, 80);
    ObjectStatus[kCannonType].weaponKind = WEAPON_CANNON;
    ObjectRow(kStationType, 300, 0, 2, 0, 0);
    ObjectRow(kBuildingType, 500, 0, 0, 20, 0);
    MapBuilder(40, 2, 40).Floor();
  }
  void TearDown() override {
    UnitStatus[kUnitType] = savedUnit_;
    for (int i = 0; i < 5; i++) ObjectStatus[kTurretType + i] = savedObject_[i];
    GameState = savedGame_;
    BattleWorldTest::TearDown();
  }

  static void ObjectRow(int row, float hp, float range, int repair, float defence, float attack) {
    ObjectStatusRecord& t = ObjectStatus[row];
    t.model = 0;
    t.hp = hp;
    t.attack = attack;
    t.defence = defence;
    t.range = range;
    t.repair = repair;
    t.weaponKind = WEAPON_MACHINE_GUN;
    t.buildTime = 100;
    t.scale = Vec3{1, 1, 1};
    t.offset = Vec3{0, 0, 0};
    t.size = Vec3{150, 120, 150};
    t.noDepthWrite = 0;
  }

  // The centre of map column (i, k) on the floor.
  static Vec3 Cell(int i, int k) { return Vec3{200.0f * i + 100.0f, 100.0f, 200.0f * k + 100.0f}; }

  static FortRecord* PutFort(int row, int side, Vec3 pos) {
    FortRecord* f = &FortTable[row];
    FortClear(f);
    f->inUse = 1;
    f->side = side;
    f->pos = pos;
    f->dockExit = pos;
    return f;
  }
  // Route r of the fort: nodes in marching order toward fort `target`.
  static void Route(FortRecord* f, int r, int target, const std::vector<Vec3>& nodes) {
    f->routeFort[r] = target;
    f->routeLast[r] = static_cast<int>(nodes.size()) - 1;
    for (size_t k = 0; k < nodes.size(); k++) f->routeNodes[r][k] = nodes[k];
  }
  static UnitDataRecord* PutUnit(int row, int side, Vec3 pos) {
    UnitDataRecord* u = &UnitData[row];
    u->state = UNIT_STAND;
    u->side = side;
    u->statusRow = kUnitType;
    u->hp = u->hpMax = 800;
    u->body.pos = pos;
    u->body.half = Vec3{60, 40, 60};
    return u;
  }
  static ObjectRecord* PutObject(int type, int side, Vec3 pos) {
    ObjectRecord* o = ObjectSet(type);
    if (o != nullptr) {
      o->side = side;
      o->pos = pos;
    }
    return o;
  }
  static int LiveUnits() {
    int n = 0;
    for (const UnitDataRecord& u : UnitData) n += u.state > 0 ? 1 : 0;
    return n;
  }
  // The live units in row order.
  static std::vector<UnitDataRecord*> Units() {
    std::vector<UnitDataRecord*> out;
    for (UnitDataRecord& u : UnitData) {
      if (u.state > 0) out.push_back(&u);
    }
    return out;
  }
  // An attack record as the attack table would hand it to a damage routine.
  static AtkDataRecord Attack(float damage, int side, uint8_t noDamage = 0) {
    AtkDataRecord a;
    AtkClear(&a);
    a.kind = ATK_MACHINE_GUN;
    a.damage = damage;
    a.side = side;
    a.noDamage = noDamage;
    return a;
  }
  static int CountLog(const std::string& text) {
    int n = 0;
    for (const std::string& line : LogLines()) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
  }

 private:
  UnitStatusRecord savedUnit_;
  ObjectStatusRecord savedObject_[5];
  GameStateRecord savedGame_;
};

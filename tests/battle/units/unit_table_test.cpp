// The unit table: the clear values of a row, the creation cursor, the
// reports of bad rows, model numbers and a full table, units made from a
// written vehicle model, their placement, weapon points, deletion with
// their squads, and the muzzle that fires next.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "battle/core/target_ref.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "battle/units/unit_values.h"
#include "model/model.h"
#include "model/model_instance.h"
#include "shell/battle_tables.h"
#include "tests/battle/support/small_unit_model.h"

namespace {

// The start yaw that clearing writes into all four yaw fields; they are compared exactly, so the
// float value must match bit for bit.
constexpr float kPi = 3.14159265358979f;

// Saves the whole UnitStatus table before each test and copies it back afterwards, so the edits to
// row 4 here and to rows 6 and 8 in the tests do not leak into later tests.
class UnitTableTest : public BattleModelTest {
 protected:
  void SetUp() override {
    BattleModelTest::SetUp();
    // The copy is taken before row 4 is changed, so TearDown puts back the table as it was before
    // this fixture touched it.
    std::memcpy(savedStatus_, UnitStatus, sizeof UnitStatus);
    // Row 4: a unit type on vehicle model 3, which the folder has.
    UnitStatusRecord& t = UnitStatus[4];
    t.model = 3;
    t.hp = 750;
    t.scale = Vec3{2, 2, 2};
    t.offset = Vec3{0, -5, 1};
    t.size = Vec3{40, 30, 50};
    // Writes vehicle model 3 into the test folder; a failed write is a fatal failure in SetUp, so
    // the test body does not run.
    ASSERT_TRUE(WriteVehicleModel(dir_, 3));
  }
  void TearDown() override {
    BattleModelTest::TearDown();
    std::memcpy(UnitStatus, savedStatus_, sizeof UnitStatus);
  }
  // Every row busy but those given.
  static void FillTableBut(const std::vector<int>& free) {
    // An empty list leaves no free row at all, which is how the full-table test is built.
    for (UnitDataRecord& u : UnitData) u.state = UNIT_STAND;
    for (int i : free) UnitData[i].state = UNIT_FREE;
  }

  UnitStatusRecord savedStatus_[UNIT_STATUS_COUNT];
};

// Compares each axis with exact equality, not a tolerance, so positions copied from elsewhere must
// be identical floats.
void ExpectAt(Vec3 got, Vec3 want) {
  EXPECT_EQ(got.x, want.x);
  EXPECT_EQ(got.y, want.y);
  EXPECT_EQ(got.z, want.z);
}

TEST_F(UnitTableTest, ClearGivesEveryFieldItsStartValue) {
  UnitDataRecord& u = UnitData[7];
  // Fills every byte with a non-zero pattern so a field that UnitClear forgets to reset shows up
  // as garbage instead of passing by chance as zero.
  std::memset(&u, 0x5A, sizeof u);
  // Index, draw offset, guard target and blend speed are set to known values because clearing is
  // expected to keep them, and the checks below prove they survive.
  u.index = 7;
  u.drawOffset = Vec3{1, 2, 3};
  TargetSetUnit(&u.guardTarget, 9);
  u.lowerAnim.blendSpeed = 0.5f;
  UnitClear(&u);
  // The id is "un" followed by the row index padded to four digits: index 7 gives "un0007".
  EXPECT_STREQ(u.id, "un0007");
  EXPECT_EQ(u.index, 7);
  EXPECT_EQ(u.model, -1);
  EXPECT_EQ(u.lowerAnim.anim, -1);
  EXPECT_EQ(u.upperAnimPrev.attach, -1);
  EXPECT_EQ(u.lowerAnim.blend, 1.0f);
  EXPECT_EQ(u.lowerAnim.blendSpeed, 0.5f);  // kept, as the animation reset keeps it
  EXPECT_EQ(u.statusRow, 0);
  EXPECT_EQ(u.side, 3);
  EXPECT_EQ(u.playerSlot, 0);
  EXPECT_EQ(u.pilot, -1);
  ExpectAt(u.scale, Vec3{1, 1, 1});
  ExpectAt(u.drawOffset, Vec3{1, 2, 3});  // kept
  EXPECT_EQ(u.upperYaw, kPi);
  EXPECT_EQ(u.lowerYaw, kPi);
  EXPECT_EQ(u.facing, kPi);
  EXPECT_EQ(u.moveYaw, kPi);
  for (const UnitOrder& o : u.orders) {
    EXPECT_EQ(o.kind, ORDER_NONE);
    EXPECT_EQ(o.target.type, TARGET_NONE);
  }
  EXPECT_EQ(u.aiType, 0);
  EXPECT_EQ(u.autoMode, 0);
  EXPECT_EQ(u.state, UNIT_FREE);
  EXPECT_EQ(u.body.mode, HITBOX_WALK);  // the box body's reset
  ExpectAt(u.body.pos, Vec3{0, 0, 0});
  EXPECT_EQ(u.stateTimer, 0);
  EXPECT_EQ(u.stepFlag, 0);
  EXPECT_EQ(u.detourSide, 1);
  EXPECT_EQ(u.action, ACTION_IDLE);
  EXPECT_EQ(u.actionTimer, 0);
  EXPECT_EQ(u.attackTarget.type, TARGET_NONE);
  EXPECT_EQ(u.attackTarget.unit, 0);
  EXPECT_EQ(u.guardTarget.type, TARGET_UNIT);  // kept
  EXPECT_EQ(u.guardTarget.unit, 9);
  for (int m = 0; m < 2; m++) {
    ExpectAt(u.muzzle[m], Vec3{0, 0, 0});
    ExpectAt(u.muzzleBase[m], Vec3{0, 0, 0});
  }
  EXPECT_EQ(u.fireToggle, 0);
  EXPECT_EQ(u.meleeCooldown, 0);
  EXPECT_EQ(u.special, -1);
  EXPECT_EQ(u.morale, 0);
  EXPECT_EQ(u.moraleTimer, 0);
  EXPECT_EQ(u.specialTarget.type, TARGET_NONE);
  for (int i = 0; i < UNIT_SQUADS; i++) {
    EXPECT_EQ(u.infantry[i].owner, 7);
    EXPECT_EQ(u.infantry[i].slot, i);
    EXPECT_EQ(u.infantry[i].model, -1);
    EXPECT_EQ(u.infantry[i].state, SQUAD_FREE);
  }
  EXPECT_EQ(u.fortRepairTimer + u.objectWorkTimer + u.infantryRepairTimer + u.healTimer, 0);
  EXPECT_EQ(u.buildType, 0);
  ExpectAt(u.buildPoint, Vec3{0, 0, 0});
  // HP and maximum HP start at 1000, not at a value read from a status row, since the status row
  // is still 0 here.
  EXPECT_EQ(u.hp, 1000.0f);
  EXPECT_EQ(u.hpMax, 1000.0f);
  EXPECT_EQ(u.hitFlash, 0);
  EXPECT_EQ(u.repairGlow, 0);
  EXPECT_EQ(u.mapMarker, 0);
  EXPECT_EQ(u.face, 0);
  EXPECT_EQ(u.spotted, 0);
  EXPECT_EQ(u.credit, 0);
  EXPECT_EQ(u.medal, 0);
  for (int t : u.effectTimers) EXPECT_EQ(t, 0);
  for (int w : u.actionWork) EXPECT_EQ(w, 0);
}

// Junk is planted in a row index, the cursor and both base-model tables so that each reset
// UnitInit performs is actually observed.
TEST_F(UnitTableTest, InitNumbersTheRowsAndForgetsTheModels) {
  UnitData[42].index = 3;
  UnitCursor = 77;
  UnitBaseVehicle[9] = 1234;
  UnitBaseInfantry[64] = 1234;
  UnitInit();
  for (int i = 0; i < UNIT_COUNT; i++) {
    EXPECT_EQ(UnitData[i].index, i);
    EXPECT_EQ(UnitData[i].state, UNIT_FREE);
  }
  EXPECT_STREQ(UnitData[42].id, "un0042");
  EXPECT_STREQ(UnitData[100].id, "un0100");
  EXPECT_EQ(UnitCursor, 0);
  EXPECT_EQ(UnitBaseVehicle[9], -1);
  EXPECT_EQ(UnitBaseInfantry[64], -1);
}

// UnitSet first tries the row after the cursor; if that is busy or past the end, it scans from row
// 0 for the first free row. With the cursor at 50 and only rows 5 and 60 free, row 51 is busy, so
// the scan returns row 5, not row 60.
TEST_F(UnitTableTest, TheCursorTakesTheNextRowOrTheFirstFreeOne) {
  struct Case {
    const char* what;
    int cursor;
    std::vector<int> free;
    int row;
  } cases[] = {
      {"the next row is free", 50, {5, 51, 60}, 51},
      {"the next row is busy: the first free from 0", 50, {5, 60}, 5},
      {"past the last row back to row 0", 100, {0, 7}, 0},
      {"from 99 to the last row", 99, {3, 100}, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FillTableBut(c.free);
    UnitCursor = c.cursor;
    // Status row 4 is the one SetUp gives a loadable model; the new unit's row becomes the new
    // cursor and is marked standing.
    UnitDataRecord* u = UnitSet(4);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u, &UnitData[c.row]);
    EXPECT_EQ(UnitCursor, c.row);
    EXPECT_EQ(u->state, UNIT_STAND);
  }
  // None of these searches should report anything to the log.
  EXPECT_TRUE(LogLines().empty());
}

TEST_F(UnitTableTest, AFullTableMakesNoUnitAndKeepsItsCursor) {
  FillTableBut({});
  UnitCursor = 30;
  EXPECT_EQ(UnitFreeCheck(), 0);
  // A byte-for-byte snapshot of the whole table proves that a failed UnitSet writes nothing at
  // all.
  std::vector<unsigned char> before(sizeof UnitData);
  std::memcpy(before.data(), UnitData, sizeof UnitData);
  EXPECT_EQ(UnitSet(4), nullptr);
  EXPECT_EQ(std::memcmp(before.data(), UnitData, sizeof UnitData), 0);
  EXPECT_EQ(UnitCursor, 30);
  // A full table logs exactly this one line and nothing else.
  EXPECT_EQ(LogLines(), std::vector<std::string>{"UnitSet ユニット数オーバー"});
  // With the cursor still at 30, row 31 is busy, so the scan from row 0 reaches row 64, the only
  // free row.
  UnitData[64].state = UNIT_FREE;
  EXPECT_EQ(UnitFreeCheck(), 1);
  EXPECT_EQ(UnitSet(4), &UnitData[64]);
}

TEST_F(UnitTableTest, BadUnitTypesAreReportedAndMakeNothing) {
  UnitCursor = 12;
  // Both type numbers lie outside the status table; each is logged with its number, no row is
  // taken and the cursor stays at 12.
  EXPECT_EQ(UnitSet(256), nullptr);
  EXPECT_EQ(UnitSet(-1), nullptr);
  EXPECT_EQ(UnitCursor, 12);
  for (const UnitDataRecord& u : UnitData) EXPECT_EQ(u.state, UNIT_FREE);
  // The blank before the number is a full-width one.
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"UnitSet 不正なユニットステータスナンバー　256",
                                                  "UnitSet 不正なユニットステータスナンバー　-1"}));
}

TEST_F(UnitTableTest, ABadModelNumberGivesAUnitWithoutModel) {
  for (int number : {256, -5}) {
    SCOPED_TRACE(number);
    // Cleared on each pass so that every pass sees only its own log line.
    ErrorLogClear();
    UnitStatus[6].model = number;
    // Out-of-range model numbers do not block creation: the unit is still made and standing, but
    // with no model instance.
    UnitDataRecord* u = UnitSet(6);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->model, -1);
    EXPECT_EQ(u->state, UNIT_STAND);
    EXPECT_EQ(LogLines(),
              std::vector<std::string>{"UnitBaseVehicleModelLoad 不正な機体モデルナンバー " +
                                       std::to_string(number)});
  }
}

TEST_F(UnitTableTest, AUnitDuplicatesItsVehicleModel) {
  // The first unit of type 4 loads base model 3 from the folder into UnitBaseVehicle[3] and gets
  // its own instance that shares that base.
  UnitDataRecord* u = UnitSet(4);
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->statusRow, 4);
  EXPECT_EQ(u->state, UNIT_STAND);
  EXPECT_EQ(u->side, 3);
  ASSERT_NE(UnitBaseVehicle[3], -1);
  ASSERT_NE(u->model, -1);
  EXPECT_NE(u->model, UnitBaseVehicle[3]);
  EXPECT_EQ(ModelGetBase(u->model), ModelGetBase(UnitBaseVehicle[3]));
  // Scale, draw offset and body half size come from row 4; the body stays at the origin until the
  // unit is placed.
  ExpectAt(u->scale, Vec3{2, 2, 2});
  ExpectAt(u->drawOffset, Vec3{0, -5, 1});
  ExpectAt(u->body.half, Vec3{40, 30, 50});
  ExpectAt(u->body.pos, Vec3{0, 0, 0});
  // Ambient and emissive white on every material: the glow is the drawing's.
  const ModelInstance* in = ModelInstanceGet(u->model);
  // The vehicle model written by SetUp has exactly two materials.
  ASSERT_EQ(ModelMaterialCount(u->model), 2);
  for (int i = 0; i < 2; i++) {
    EXPECT_EQ(in->materials[i].ambient.r, 1.0f);
    EXPECT_EQ(in->materials[i].ambient.g, 1.0f);
    EXPECT_EQ(in->materials[i].emissive.b, 1.0f);
    EXPECT_EQ(in->materials[i].emissive.a, 1.0f);
  }
  // The second unit of the type reads no file.
  UnitDataRecord* v = UnitSet(4);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(ModelGetBase(v->model), ModelGetBase(u->model));
  // One base handle for both units shows that the second unit reused the loaded base.
  EXPECT_EQ(ModelBaseHandleCount(), 1);
  EXPECT_TRUE(LogLines().empty());
}

// A loader returns 1 when it loads, 0 when the base is already loaded and -1 on failure. Failures
// are not cached: model 5 has no file, so both tries read the disk and log. Vehicle 256 and
// infantry 65 are rejected by number, while infantry 0 passes the number check but has no file.
TEST_F(UnitTableTest, BaseModelsLoadOnceAndReportWhatFails) {
  ASSERT_TRUE(WriteInfantryModel(dir_, 64));
  EXPECT_EQ(UnitBaseVehicleModelLoad(3), 1);
  EXPECT_EQ(UnitBaseVehicleModelLoad(3), 0);
  EXPECT_EQ(UnitBaseInfantryModelLoad(64), 1);
  EXPECT_EQ(UnitBaseInfantryModelLoad(64), 0);
  EXPECT_EQ(ModelBaseHandleCount(), 2);
  EXPECT_EQ(UnitBaseVehicleModelLoad(5), -1);
  EXPECT_EQ(UnitBaseVehicleModelLoad(5), -1);  // tried again
  EXPECT_EQ(UnitBaseVehicle[5], -1);
  EXPECT_EQ(UnitBaseVehicleModelLoad(256), -1);
  EXPECT_EQ(UnitBaseInfantryModelLoad(65), -1);
  EXPECT_EQ(UnitBaseInfantryModelLoad(0), -1);
  EXPECT_EQ(LogLines(), (std::vector<std::string>{
                            "UnitBaseVehicleModelLoad ロード失敗 battle\\vehicle\\0005\\0005.mv1",
                            "UnitBaseVehicleModelLoad ロード失敗 battle\\vehicle\\0005\\0005.mv1",
                            "UnitBaseVehicleModelLoad 不正な機体モデルナンバー 256",
                            "UnitBaseInfantryModelLoad 不正な歩兵モデルナンバー 65",
                            "UnitBaseInfantryModelLoad ロード失敗 battle\\infantry\\0000\\0000.mv1",
                        }));
  // Deleting every unit also frees the base models and sets both tables back to -1.
  UnitDeleteAll();
  EXPECT_EQ(UnitBaseVehicle[3], -1);
  EXPECT_EQ(UnitBaseInfantry[64], -1);
  EXPECT_EQ(ModelBaseHandleCount(), 0);
}

TEST_F(UnitTableTest, WeaponPointsStartAtTheBody) {
  UnitDataRecord* u = UnitSet(4);
  ASSERT_NE(u, nullptr);
  // Before the unit is placed, both muzzles and their bases sit at the body position, which is the
  // origin.
  for (int m = 0; m < 2; m++) {
    ExpectAt(u->muzzle[m], u->body.pos);
    ExpectAt(u->muzzleBase[m], u->body.pos);
  }
  UnitSetPos(u, 300, 50, 500);
  // Placement keeps the given x and z and sets y to the ground height there plus 30, which is the
  // body half height taken from row 4's size.
  const Vec3 body{300, BlockGroundHeight(300, 50, 500) + 30, 500};
  ExpectAt(u->body.pos, body);
  for (int m = 0; m < 2; m++) {
    ExpectAt(u->muzzle[m], body);
    ExpectAt(u->muzzleBase[m], body);
  }
  // A shot the unit fires before it is first drawn starts at the unit.
  TargetRef shooter{};
  TargetSetUnit(&shooter, u->index);
  ExpectAt(TargetGetAtkPos(&shooter), body);
}

TEST_F(UnitTableTest, HpStartsAtTheUnitsMaximum) {
  UnitDataRecord* u = UnitSet(4);
  ASSERT_NE(u, nullptr);
  // An HP-up timer is set first, so the check covers the boosted maximum from UnitGetHpMax rather
  // than the bare status value.
  u->effectTimers[EFFECT_HP_UP] = 100;
  UnitHpInit(u);
  EXPECT_EQ(u->hpMax, UnitGetHpMax(u));
  EXPECT_EQ(u->hp, UnitGetHpMax(u));
}

// Three squad slots, 0, 2 and 5, are given instances duplicated from the vehicle base only so that
// they have handles. Deleting the unit must free those three plus the unit's own instance, four in
// all.
TEST_F(UnitTableTest, DeletingAUnitWithThreeSquadsFreesFourInstances) {
  UnitDataRecord* u = UnitSet(4);
  ASSERT_NE(u, nullptr);
  std::vector<int> handles{u->model};
  for (int slot : {0, 2, 5}) {
    u->infantry[slot].model = ModelDuplicate(UnitBaseVehicle[3]);
    u->infantry[slot].state = SQUAD_STAND;
    handles.push_back(u->infantry[slot].model);
  }
  const int row = u->index;
  const int before = ModelInstanceHandleCount();
  UnitDelete(u);
  EXPECT_EQ(ModelInstanceHandleCount(), before - 4);
  // A freed handle reports base -1, which shows that each of the four instances is really gone.
  for (int h : handles) EXPECT_EQ(ModelGetBase(h), -1);
  EXPECT_EQ(u->state, UNIT_FREE);
  EXPECT_EQ(u->model, -1);
  // Deleting frees and clears the row but keeps its index, its id and each squad's owner pointing
  // at the row.
  EXPECT_EQ(u->index, row);
  // The expected id is rebuilt by padding the row number with zeros to four digits.
  EXPECT_EQ(u->id, "un" + std::string(4 - std::to_string(row).size(), '0') + std::to_string(row));
  for (const InfantryData& s : u->infantry) {
    EXPECT_EQ(s.model, -1);
    EXPECT_EQ(s.state, SQUAD_FREE);
    EXPECT_EQ(s.owner, row);
  }
  EXPECT_NE(UnitBaseVehicle[3], -1);  // the base model stays for the next unit
}

TEST_F(UnitTableTest, DeleteAllLeavesNoInstance) {
  ASSERT_NE(UnitSet(4), nullptr);
  ASSERT_NE(UnitSet(4), nullptr);
  // Deleting every unit frees all the instances as well as the base model they share.
  UnitDeleteAll();
  EXPECT_EQ(ModelInstanceHandleCount(), 0);
  EXPECT_EQ(ModelBaseHandleCount(), 0);
  EXPECT_EQ(UnitBaseVehicle[3], -1);
  for (const UnitDataRecord& u : UnitData) EXPECT_EQ(u.state, UNIT_FREE);
}

TEST_F(UnitTableTest, TheMuzzleThatFiresNext) {
  UnitDataRecord& u = UnitData[2];
  // Row 8 is the row whose fire mode each case writes; the fixture restores it afterwards.
  u.statusRow = 8;
  u.muzzle[0] = Vec3{1, 0, 0};
  u.muzzle[1] = Vec3{2, 0, 0};
  struct Case {
    int fireMode, toggle;
    int statusRow;
    float x;
  } cases[] = {
      {FIRE_SINGLE, 1, 8, 1},      {FIRE_BOTH, 1, 8, 1}, {FIRE_ALTERNATE, 0, 8, 1},
      {FIRE_ALTERNATE, 1, 8, 2},   {7, 0, 8, 0},         {-1, 0, 8, 0},
      {FIRE_ALTERNATE, 1, 300, 1},  // a damaged row: one gun
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "mode " << c.fireMode << " toggle " << c.toggle << " row " << c.statusRow);
    UnitStatus[8].fireMode = c.fireMode;
    u.fireToggle = c.toggle;
    u.statusRow = c.statusRow;
    EXPECT_EQ(UnitMuzzlePos(&u).x, c.x);
  }
}

}  // namespace

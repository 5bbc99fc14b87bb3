// A small walking-tank model and a small soldier written by the battle's
// tests with the MV1 writer: three named frames, two materials and
// animations that move one frame along x in ways a test can read back; and
// the fixture of tests that load models.
#pragma once

#include <string>

#include "battle/units/unit.h"
#include "model/model_handle.h"
#include "model/mv1_writer.h"
#include "tests/battle/support/battle_world_fixture.h"
#include "tests/support/temp_dir.h"

// Frames: 0 "root" at (0, 0, 0) with a mesh of material 0; 1
// "upperbody_Joint" at (0, 10, 0) with a mesh of material 1; 2
// "mainweapon_Joint" at (0, 0, 25) under the upper body; under the upper
// body too the weapon bases and muzzles, right (XP) and left (XM):
// 3 "mainweapon_2_XP_Joint" (8, 0, 20), 4 "mainweapon_3_XP_Joint"
// (8, 0, 50), 5 "mainweapon_2_XM_Joint" (-8, 0, 20), 6
// "mainweapon_3_XM_Joint" (-8, 0, 50).
// Animations, each 30 long and each moving only frame 1's x:
//   0 "stand": x = the animation's time (0 at 0, 30 at 30);
//   1 "walk":  x = 100 throughout;
//   2 "jump":  x = 200 throughout.
Mv1ModelDesc SmallUnitModel();

// A small soldier with the names a squad asks for. Frames: 0 "root" at
// (0, 0, 0) with a mesh of material 0 ("uniform"); 1 "arm_Joint" at
// (0, 10, 0) with a mesh of material 1 ("rifle", grey); 2 "weapon_3_Joint" at
// (0, 0, -5) under the arm (models face -z; the draw turns them by pi). Animations, each 60 long
// and each moving only frame 1's x: 0 "stand" x = 0, 1 "walk" x = 100, 2 "fire" x = the time, 3
// "down" x = 300, 4 "climb" x = 400.
Mv1ModelDesc SmallInfantryModel();

// Writes the model as battle\vehicle\NNNN\NNNN.mv1 (or battle\infantry\...)
// of the game folder; false when the writer refuses it.
bool WriteVehicleModel(const TempGameDir& dir, int number,
                       const Mv1ModelDesc& model = SmallUnitModel());
bool WriteInfantryModel(const TempGameDir& dir, int number,
                        const Mv1ModelDesc& model = SmallUnitModel());

// The battle world's fixture with a started model module and a fresh game
// folder as the working folder; every unit and base model is deleted after
// the test, and the module ended.
class BattleModelTest : public BattleWorldTest {
 protected:
  void SetUp() override {
    ModelSystemInit();
    BattleWorldTest::SetUp();
  }
  void TearDown() override {
    UnitDeleteAll();
    BattleWorldTest::TearDown();
    ModelSystemTerm();
  }
  TempGameDir dir_;
};

// The fixture of the fog, picking, event and action tests: the battle world
// reset, a 20 x 3 x 20 floored map (ground at 100), one unit type and one
// object type of plain values (put back after each test), and helpers that
// put units, forts and objects straight into their tables.
#pragma once

#include <string>

#include "battle/forts/battle_object.h"
#include "battle/forts/fort.h"
#include "battle/units/unit.h"
#include "shell/battle_tables.h"
#include "shell/bgm_sound.h"
#include "tests/battle/support/battle_world_fixture.h"

class MissionWorldTest : public BattleWorldTest {
 protected:
  static constexpr int kType = 200;        // UnitStatus row: HP 800, sight 5, half size 50
  static constexpr int kOtherType = 201;   // HP 1200, half size 80
  static constexpr int kObjectType = 200;  // ObjectStatus row: sight 3, area radius 2
  static constexpr int kMapMax = 19;

  void SetUp() override;
  void TearDown() override;

  // A standing unit of kType in row `row` on the ground of column (i, k),
  // HP 800 of 800.
  static UnitDataRecord* PutUnit(int row, int side, int i, int k, const char* id = nullptr);
  static FortRecord* PutFort(int row, int side, int i, int k, const char* id = nullptr);
  // A working object of kObjectType, durability 500 (0: scenery).
  static ObjectRecord* PutObject(int row, int side, int i, int k, float hpMax = 500.0f,
                                 const char* id = nullptr);

  // The system sounds unloaded, so that every SSEPlay leaves a line.
  static void UnloadSystemSounds();
  // System sound n played since the log was cleared.
  static int SoundsPlayed(int n);
  // Lines of the log that begin with the text.
  static int LogCount(const std::string& start);

 private:
  UnitStatusRecord savedTypes_[2];
  ObjectStatusRecord savedObject_;
  int savedSounds_[SYSTEM_SOUND_COUNT];
};

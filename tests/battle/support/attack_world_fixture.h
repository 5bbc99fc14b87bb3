// The fixture of the attack, damage and unit-work tests: the battle world
// reset, two unit types and two squad types of plain values (put back
// after each test), every battle sound effect and the voices of pilots 1
// and 2 loaded into a mixer run by hand so a test can hear what was played,
// and recorders that stand in for the damage and repair routines of the
// forts, objects and squads.
#pragma once

#include <vector>

#include "battle/attacks/attack.h"
#include "battle/forts/battle_object.h"
#include "battle/forts/fort.h"
#include "battle/units/unit.h"
#include "shell/battle_tables.h"
#include "tests/battle/support/battle_world_fixture.h"
#include "tests/support/temp_dir.h"

// One call that reached a recorder.
struct VictimCall {
  int type;  // TARGET_UNIT, TARGET_FORT or TARGET_OBJECT
  int row;
  int squad;    // 1: the unit's squads took it (InfantryDamage)
  float value;  // the attack's damage, or the repair amount
};

class AttackWorldTest : public BattleWorldTest {
 protected:
  static constexpr int kType = 11;       // unit type of most units
  static constexpr int kOtherType = 12;  // a second unit type
  static constexpr int kSquadType = 5;
  static constexpr int kOtherSquadType = 6;
  static constexpr int kPilot = 1;  // voice characters with every clip loaded
  static constexpr int kOtherPilot = 2;

  void SetUp() override;
  void TearDown() override;

  // A standing unit of kType put straight into row `row`: body half 50,
  // HP 1000 of 1000, facing `facing`.
  static UnitDataRecord* PutUnit(int row, int side, Vec3 pos, float facing = 0.0f);
  // A squad in use in a slot of the unit.
  static InfantryData* PutSquad(UnitDataRecord* unit, int slot, int statusRow, float hp = 100.0f);
  static FortRecord* PutFort(int row, int side, Vec3 pos);
  static ObjectRecord* PutObject(int row, int side, Vec3 pos, Vec3 half);
  // An attack template of the table's cleared values with side, position
  // and damage; no effect, sound or hit stop, so it draws no random number.
  static AtkDataRecord Attack(int side, Vec3 pos, float damage = 100.0f);
  // A copy of the template stored in the attack table.
  static AtkDataRecord* Store(const AtkDataRecord& templ) { return AtkSet(&templ); }

  // The damage routines of forts and objects, and of units and their
  // squads, replaced by recorders answering `result`; the squad count is
  // read from the unit's slots.
  static void RecordForts(int result);
  static void RecordObjects(int result);
  static void RecordUnits(int unitResult, int squadResult);
  // FortRepair and ObjectRepair replaced by recorders.
  static void RecordRepairs();
  static std::vector<VictimCall>& Calls();
  static int CallCount(int type, int row, int squad = -1);

  // 1 when battle sound effect n has been played since the last Hush.
  static bool Heard(int se);
  // The clip of the character that plays, -1 none.
  static int VoiceHeard(int character);
  // Stops every sound and voice.
  static void Hush();
  // Puts the active camera's eye at a point (sounds are heard within 5000).
  static void EyeAt(Vec3 eye);

  TempGameDir dir_;
  UnitStatusRecord savedTypes_[2];
  InfantryStatusRecord savedSquads_[2];
};

/*
 * Sets up and tears down the mission-world fixture, and places units, forts and objects straight
 * into their global tables. SetUp saves the two unit-type rows, the object-type row and the
 * system-sound slots before it overwrites them, and TearDown puts them back before the base
 * teardown runs, so that each test starts from the same values. The Put helpers clear a row, copy
 * an optional id and fill in the fields a standing piece needs; the log helpers count lines by
 * prefix.
 */
#include "tests/battle/support/mission_world_fixture.h"

#include <cstdio>
#include <cstring>

#include "tests/battle/support/map_builder.h"

namespace {

// A null id leaves the field as the clear left it; a longer id is cut to size - 1 characters and
// still terminated.
void CopyId(char* field, size_t size, const char* id) {
  if (!id) return;
  std::snprintf(field, size, "%s", id);
}

}  // namespace

void MissionWorldTest::SetUp() {
  BattleWorldTest::SetUp();
  savedTypes_[0] = UnitStatus[kType];
  savedTypes_[1] = UnitStatus[kOtherType];
  savedObject_ = ObjectStatus[kObjectType];
  std::memcpy(savedSounds_, SystemSound, sizeof savedSounds_);
  for (int t = 0; t < 2; t++) {
    // kType + 1 is kOtherType, so the loop fills both rows; t picks HP 800 or 1200 and half size
    // 50 or 80.
    UnitStatusRecord& s = UnitStatus[kType + t];
    // Each row starts from a default record, so no field of the saved data carries into the test.
    s = UnitStatusRecord{};
    s.model = 0;
    s.hp = t == 0 ? 800.0f : 1200.0f;
    s.attack = s.defence = s.move = s.range = 1.0f;
    s.sight = 5.0f;
    s.infantryMax = -1;
    for (int k = 0; k < 3; k++) s.specials[k] = -1;
    for (int k = 0; k < 4; k++) s.buildable[k] = -1;
    for (float& r : s.kindRate) r = 1.0f;
    for (float& r : s.groundRate) r = 1.0f;
    s.scale = Vec3{1, 1, 1};
    const float half = t == 0 ? 50.0f : 80.0f;
    s.size = Vec3{half, half, half};
  }
  ObjectStatusRecord& o = ObjectStatus[kObjectType];
  o = ObjectStatusRecord{};
  o.hp = 500.0f;
  o.sight = 3.0f;
  o.repair = 2;
  o.scale = Vec3{1, 1, 1};
  o.size = Vec3{60, 60, 60};
  MapBuilder(kMapMax, 2, kMapMax).Floor();
}

void MissionWorldTest::TearDown() {
  UnitStatus[kType] = savedTypes_[0];
  UnitStatus[kOtherType] = savedTypes_[1];
  ObjectStatus[kObjectType] = savedObject_;
  std::memcpy(SystemSound, savedSounds_, sizeof savedSounds_);
  BattleWorldTest::TearDown();
}

UnitDataRecord* MissionWorldTest::PutUnit(int row, int side, int i, int k, const char* id) {
  UnitDataRecord* u = &UnitData[row];
  UnitClear(u);
  CopyId(u->id, sizeof u->id, id);
  u->statusRow = kType;
  u->state = UNIT_STAND;
  u->side = side;
  u->body.half = UnitStatus[kType].size;
  // The centre of column (i, k): i = 3, k = 0 gives x 700, z 100.
  UnitSetPos(u, i * 200.0f + 100.0f, 1000.0f, k * 200.0f + 100.0f);
  u->hp = u->hpMax = 800.0f;
  return u;
}

FortRecord* MissionWorldTest::PutFort(int row, int side, int i, int k, const char* id) {
  FortRecord* f = &FortTable[row];
  FortClear(f);
  CopyId(f->id, sizeof f->id, id);
  f->inUse = 1;
  f->side = side;
  f->pos = OnGround(i, k);
  f->hp = f->hpMax = 5000.0f;
  return f;
}

ObjectRecord* MissionWorldTest::PutObject(int row, int side, int i, int k, float hpMax,
                                          const char* id) {
  ObjectRecord* o = &ObjectTable[row];
  ObjectClear(o);
  CopyId(o->id, sizeof o->id, id);
  o->type = kObjectType;
  o->state = OBJECT_STANDING;
  o->active = 1;
  o->side = side;
  o->half = ObjectStatus[kObjectType].size;
  // Lifted by half.y (60), so that the object's centre sits at its half height above the ground.
  o->pos = OnGround(i, k, o->half.y);
  o->hp = o->hpMax = hpMax;
  return o;
}

void MissionWorldTest::UnloadSystemSounds() {
  for (int& s : SystemSound) s = -1;
}

int MissionWorldTest::SoundsPlayed(int n) {
  // Matches the log line SSEPlay writes for a sound that is not loaded, so UnloadSystemSounds must
  // run first for plays to be counted.
  return LogCount("SSEPlay ロードされていないシステム効果音 ssenum:" + std::to_string(n));
}

int MissionWorldTest::LogCount(const std::string& start) {
  int count = 0;
  // rfind from position 0 can only match at the start, which makes this a prefix test.
  for (const std::string& line : LogLines()) count += line.rfind(start, 0) == 0 ? 1 : 0;
  return count;
}

/*
 * Sets up the attack tests' world and puts it back after each test. SetUp saves two unit types and
 * two squad types and overwrites them with plain values. It also starts a mixer driven by hand and
 * loads one generated tone into every sound effect slot and every clip of two pilots; TearDown
 * restores the types and ends the mixer. The Record functions point the damage and repair routine
 * tables at recorders. Those recorders append to one shared call list in order and return the
 * result the last Record call set.
 */
#include "tests/battle/support/attack_world_fixture.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "battle/driver/battle_camera.h"
#include "battle/mission/battle_sound.h"
#include "battle/units/unit_timer.h"
#include "platform/sound.h"
#include "platform/sound_mixer.h"
#include "platform/sound_write.h"

namespace {

// The mixer rate. The tone is kRate / 4 samples long, which is a quarter second or 2000 samples.
constexpr int kRate = 8000;

// Appended to by every recorder, so the call order across forts, objects, units and squads is
// kept. SetUp clears it.
std::vector<VictimCall> g_calls;
// The answers the recorders give. They stay set until the next Record call changes them.
int g_fortResult = 0, g_objectResult = 0, g_unitResult = 0, g_squadResult = 0;

int FortRecorder(FortRecord* fort, AtkDataRecord* a) {
  g_calls.push_back({TARGET_FORT, fort->index, 0, a->damage});
  return g_fortResult;
}
int ObjectRecorder(ObjectRecord* object, AtkDataRecord* a) {
  g_calls.push_back({TARGET_OBJECT, object->index, 0, a->damage});
  return g_objectResult;
}
int UnitRecorder(UnitDataRecord* unit, AtkDataRecord* a) {
  g_calls.push_back({TARGET_UNIT, unit->index, 0, a->damage});
  return g_unitResult;
}
// The same as the unit recorder but with the squad flag set to 1, so CallCount can tell squad hits
// from unit hits.
int SquadRecorder(UnitDataRecord* unit, AtkDataRecord* a) {
  g_calls.push_back({TARGET_UNIT, unit->index, 1, a->damage});
  return g_squadResult;
}
// Counts the slots whose state is above 0. It stands in as infantryCount, so the count follows
// what a test puts in with PutSquad.
int SquadsInSlots(const UnitDataRecord* unit) {
  int n = 0;
  for (const InfantryData& s : unit->infantry) n += s.state > 0;
  return n;
}
// Repairs are logged with the amount in place of damage.
void FortRepairRecorder(FortRecord* fort, float amount) {
  g_calls.push_back({TARGET_FORT, fort->index, 0, amount});
}
void ObjectRepairRecorder(ObjectRecord* object, float amount) {
  g_calls.push_back({TARGET_OBJECT, object->index, 0, amount});
}

// A type with every kind and ground rate at 1, room for all slots but one, and no specials.
UnitStatusRecord PlainType(int legKind) {
  UnitStatusRecord t{};
  t.hp = 1000;
  t.legKind = legKind;
  t.build = 10;
  for (float& r : t.kindRate) r = 1;
  for (float& r : t.groundRate) r = 1;
  t.size = Vec3{50, 50, 50};
  t.scale = Vec3{1, 1, 1};
  t.infantryMax = UNIT_SQUADS - 1;
  t.specials[0] = t.specials[1] = t.specials[2] = -1;
  return t;
}

}  // namespace

// The saved rows are read before they are overwritten, and TearDown writes them back.
void AttackWorldTest::SetUp() {
  BattleWorldTest::SetUp();
  savedTypes_[0] = UnitStatus[kType];
  savedTypes_[1] = UnitStatus[kOtherType];
  savedSquads_[0] = InfantryStatus[kSquadType];
  savedSquads_[1] = InfantryStatus[kOtherSquadType];
  UnitStatus[kType] = PlainType(LEG_BIPED);
  UnitStatus[kOtherType] = PlainType(LEG_PRECISION);
  InfantryStatus[kSquadType] = InfantryStatusRecord{};
  InfantryStatus[kOtherSquadType] = InfantryStatusRecord{};
  g_calls.clear();

  // The mixer must be running before SoundLoad, or the loads below would have nothing to load
  // into.
  ASSERT_TRUE(SoundMixerManualStart(kRate));
  std::vector<int16_t> tone(kRate / 4);
  for (size_t i = 0; i < tone.size(); i++)
    tone[i] = static_cast<int16_t>((i % 16) < 8 ? 4000 : -4000);
  std::string wav;
  ASSERT_TRUE(WavEncode(tone.data(), static_cast<int>(tone.size()), 1, kRate, 16, &wav));
  dir_.Write("tone.wav", wav);
  // Every effect slot holds the same tone, so Heard can check any slot number.
  for (int n = 0; n < SE_SLOTS; n++) SeTable[n] = SoundLoad("tone.wav", 1, -1);
  for (int ch : {kPilot, kOtherPilot}) {
    for (int v = 0; v < VOICE_CLIPS; v++) VoiceTable[ch][v] = SoundLoad("tone.wav", 1, -1);
    VoiceLoaded[ch] = 1;
  }
  // Puts the eye where the sounds the tests play fall within hearing range.
  EyeAt(Vec3{1000, 600, 0});
}

void AttackWorldTest::TearDown() {
  AtkVictimCallsReset();
  UnitWorkCallsReset();
  // The recorder tables are reset before the world is torn down, so no later test reaches these
  // recorders.
  SoundMixerManualEnd();  // deletes every sound loaded above
  UnitStatus[kType] = savedTypes_[0];
  UnitStatus[kOtherType] = savedTypes_[1];
  InfantryStatus[kSquadType] = savedSquads_[0];
  InfantryStatus[kOtherSquadType] = savedSquads_[1];
  BattleWorldTest::TearDown();
}

// Fills the row directly instead of spawning, so the test chooses the row number.
UnitDataRecord* AttackWorldTest::PutUnit(int row, int side, Vec3 pos, float facing) {
  UnitDataRecord* u = &UnitData[row];
  UnitClear(u);
  u->statusRow = kType;
  u->state = UNIT_STAND;
  u->side = side;
  u->body.pos = pos;
  u->body.half = Vec3{50, 50, 50};
  u->facing = facing;
  u->hp = u->hpMax = 1000;
  return u;
}

InfantryData* AttackWorldTest::PutSquad(UnitDataRecord* unit, int slot, int statusRow, float hp) {
  InfantryData* s = &unit->infantry[slot];
  s->state = SQUAD_STAND;
  s->statusRow = statusRow;
  s->hp = hp;
  s->hpMax = 100;
  return s;
}

// 5000 HP of 5000, marked in use.
FortRecord* AttackWorldTest::PutFort(int row, int side, Vec3 pos) {
  FortRecord* f = &FortTable[row];
  FortClear(f);
  f->inUse = 1;
  f->side = side;
  f->pos = pos;
  f->hp = f->hpMax = 5000;
  return f;
}

// 500 HP of 500, standing and active.
ObjectRecord* AttackWorldTest::PutObject(int row, int side, Vec3 pos, Vec3 half) {
  ObjectRecord* o = &ObjectTable[row];
  ObjectClear(o);
  o->state = OBJECT_STANDING;
  o->active = 1;
  o->side = side;
  o->pos = pos;
  o->half = half;
  o->hp = o->hpMax = 500;
  return o;
}

// Cleared first, so only kind, life, side, body and damage differ from the table's cleared values.
AtkDataRecord AttackWorldTest::Attack(int side, Vec3 pos, float damage) {
  AtkDataRecord a;
  AtkClear(&a);
  a.kind = ATK_CANNON;
  a.life = 60;
  a.side = side;
  a.body.pos = pos;
  a.body.half = Vec3{30, 30, 30};
  a.damage = damage;
  return a;
}

void AttackWorldTest::RecordForts(int result) {
  g_fortResult = result;
  AtkVictims.fortDamage = FortRecorder;
}
void AttackWorldTest::RecordObjects(int result) {
  g_objectResult = result;
  AtkVictims.objectDamage = ObjectRecorder;
}
void AttackWorldTest::RecordUnits(int unitResult, int squadResult) {
  g_unitResult = unitResult;
  g_squadResult = squadResult;
  AtkVictims.unitDamage = UnitRecorder;
  AtkVictims.infantryDamage = SquadRecorder;
  AtkVictims.infantryCount = SquadsInSlots;
}
void AttackWorldTest::RecordRepairs() {
  UnitWork.fortRepair = FortRepairRecorder;
  UnitWork.objectRepair = ObjectRepairRecorder;
}
std::vector<VictimCall>& AttackWorldTest::Calls() { return g_calls; }
// A negative squad matches both unit and squad calls.
int AttackWorldTest::CallCount(int type, int row, int squad) {
  int n = 0;
  for (const VictimCall& c : g_calls)
    n += c.type == type && c.row == row && (squad < 0 || c.squad == squad);
  return n;
}

// Out-of-range slots are refused before SeTable is indexed.
bool AttackWorldTest::Heard(int se) {
  return se >= 0 && se < SE_SLOTS && SoundIsPlaying(SeTable[se]) == 1;
}

// The lowest clip number playing wins when more than one plays.
int AttackWorldTest::VoiceHeard(int character) {
  for (int v = 0; v < VOICE_CLIPS; v++)
    if (SoundIsPlaying(VoiceTable[character][v]) == 1) return v;
  return -1;
}

void AttackWorldTest::Hush() {
  // Skips -1 handles, so empty slots are not stopped.
  for (int32_t h : SeTable)
    if (h != -1) SoundStop(h);
  for (auto& row : VoiceTable)
    for (int32_t h : row)
      if (h != -1) SoundStop(h);
}

void AttackWorldTest::EyeAt(Vec3 eye) { CameraActive()->eye = eye; }

/*
 * Gives battle tests a world they can step frame by frame and compare. It builds plain unit types
 * and a small walking-tank model, and turns a WorldDigest into text lines, a hash and a
 * first-difference report. BattleHarness saves GameState, resets the world with BattleInitOnce and
 * seeds the generator before any test step. The Set* calls keep each overwritten status row, and
 * the destructor writes those rows back before a second reset. Run drives Frame or WorldStep with
 * the test's input callback, and Digest reads the live rows of the unit, attack, fort, object and
 * effect tables.
 */
#include "tests/battle/support/battle_harness.h"

#include <cstdio>
#include <cstring>

#include "battle/attacks/attack.h"
#include "battle/core/battle_state.h"
#include "battle/driver/battle_frame.h"
#include "battle/driver/battle_main.h"
#include "battle/effects/effect.h"
#include "battle/forts/battle_object.h"
#include "battle/forts/fort.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit_control.h"
#include "battle/units/unit_draw.h"
#include "battle/units/unit_state.h"
#include "battle/units/unit_timer.h"
#include "model/model_handle.h"
#include "platform/kit.h"
#include "platform/random.h"
#include "platform/script_driver.h"
#include "shell/game_state.h"
#include "shell/input_action.h"
#include "tests/support/temp_dir.h"

namespace {

// The totalTime of every animation set in the harness model.
constexpr float kAnimLength = 60.0f;

// One animation set is made per name, in this order. Each set's single key value is its 1-based
// position here: "stand" 1, "walk" 2, up to "mainweapon_u_fire_2" 18.
const char* const kAnimNames[] = {
    "stand",
    "walk",
    "crouch",
    "jumpup",
    "jumpdown",
    "damage",
    "down_1",
    "down_2",
    "down_3",
    "fight_ready",
    "fight_fire",
    "fight_end",
    "stop",
    "mainweapon_l_stand",
    "mainweapon_l_walk",
    "mainweapon_u_reload",
    "mainweapon_u_fire_1",
    "mainweapon_u_fire_2",
};

// Builds a set with one animation holding one key at time 0 with `value`. Its length is
// kAnimLength, whatever the key.
Mv1AnimSetDesc Anim(const char* name, float value) {
  Mv1KeySetDesc k;
  k.keyType = 5;  // one float per key
  k.target = 11;  // translation x
  k.times = {0.0f};
  k.values = {value};
  k.timeEncoding = Mv1Times::Single;
  Mv1AnimSetDesc set;
  set.name = name;
  set.totalTime = kAnimLength;
  set.anims.push_back(Mv1AnimDesc{1, {k}});
  return set;
}

// Only the first value saved for a row is kept, so repeated writes still restore the original. For
// example, SetUnitType(20, A) then SetUnitType(20, B) saves only the row as it was before A, and
// the destructor writes that back. The lookup is a linear scan of the rows saved so far.
template <typename Row>
void Remember(std::vector<std::pair<int, Row>>* saved, int row, const Row& old) {
  for (const auto& s : *saved)
    if (s.first == row) return;  // the first old value is the one to put back
  saved->emplace_back(row, old);
}

// Float text that tells any two floats apart.
std::string F(float v) {
  // Nine significant digits are enough to print any float so it reads back exactly. The value is
  // cast to double to pass it through the varargs.
  char b[32];
  std::snprintf(b, sizeof b, "%.9g", static_cast<double>(v));
  return b;
}
std::string V(Vec3 v) {
  std::string s = F(v.x);
  s.append(",").append(F(v.y)).append(",").append(F(v.z));
  return s;
}

// Picks the row field that matches the target type. Any other type gives -1.
int TargetRow(const TargetRef& t) {
  switch (t.type) {
    case TARGET_UNIT: return t.unit;
    case TARGET_FORT: return t.fort;
    case TARGET_OBJECT: return t.object;
    default: return -1;
  }
}

}  // namespace

// Starts from a zeroed record, so every field not set here is 0. Both rate tables are 1, every
// buildable entry is -1, and the price is -1.
UnitStatusRecord HarnessUnitType(const HarnessTypeDesc& d) {
  UnitStatusRecord t{};
  std::snprintf(t.unitName, sizeof t.unitName, "harness");
  t.model = HARNESS_MODEL;
  t.legKind = d.legKind;
  t.hp = d.hp;
  t.attack = d.attack;
  t.defence = d.defence;
  t.move = d.move;
  t.range = d.range;
  t.sight = d.sight;
  for (float& r : t.kindRate) r = 1;
  for (float& r : t.groundRate) r = 1;
  t.weaponKind = d.weaponKind;
  t.fireMode = d.fireMode;
  t.infantryMax = UNIT_SQUADS - 1;
  for (int i = 0; i < 3; i++) t.specials[i] = d.specials[i];
  for (int& b : t.buildable) b = -1;
  t.scale = Vec3{1, 1, 1};
  t.size = d.size;
  t.walkSpeed = d.walkSpeed;
  t.price = -1;
  return t;
}

// Each node's parent indexes an earlier node, so frame i of the model is node i, and "root" is
// frame 0.
Mv1ModelDesc HarnessUnitModel() {
  Mv1ModelDesc model;
  Mv1MaterialDesc m;
  m.name = "hull";
  model.materials.push_back(m);
  struct Node {
    const char* name;
    int parent;
    Vec3 at;
  };
  const Node nodes[] = {
      {"root", -1, {0, 0, 0}},
      {"upperbody_Joint", 0, {0, 30, 0}},
      {"mainweapon_2_XP_Joint", 1, {20, 0, 10}},
      {"mainweapon_2_XM_Joint", 1, {-20, 0, 10}},
      {"mainweapon_3_XP_Joint", 1, {20, 0, 60}},
      {"mainweapon_3_XM_Joint", 1, {-20, 0, 60}},
  };
  for (const Node& n : nodes) {
    Mv1FrameDesc f;
    f.name = n.name;
    f.parent = n.parent;
    f.translate = n.at;
    model.frames.push_back(f);
  }
  // One triangle on the root so that the model has something to draw.
  model.frames[0].positions = {Vec3{0, 0, 0}, Vec3{10, 0, 0}, Vec3{0, 0, 10}};
  // A single normal, shared by all three vertices through normal index 0.
  model.frames[0].normals = {Vec3{0, 1, 0}};
  Mv1MeshDesc mesh;
  mesh.frame = 0;
  mesh.material = 0;
  // Vertex v uses position v of frame 0.
  for (int v = 0; v < 3; v++)
    mesh.vertices.push_back(Mv1MeshVertexDesc{v, 0, 0xFFFFFFFF, 0, false, {}});
  mesh.lists.push_back(Mv1TriangleListDesc{0, {}, 0, {0, 1, 2}, {0, 2, 1}});
  model.meshes.push_back(mesh);
  // x is pre-incremented, so the first set gets 1, matching the numbering noted on kAnimNames.
  float x = 0;
  for (const char* name : kAnimNames) model.animSets.push_back(Anim(name, x += 1.0f));
  return model;
}

// --- digest ----------------------------------------------------------------------

std::vector<std::string> WorldDigest::Lines() const {
  // The first line holds the world totals, followed by one line per unit, attack, fort and object,
  // in the digest's vector order. snprintf cuts any part longer than the 256-byte buffer.
  std::vector<std::string> lines;
  char b[256];
  std::snprintf(b, sizeof b,
                "frame %d mode %d ticks %d effects %d draws %llu funds %d soldiers %d medals %d",
                frame, mode, ticks, effects, static_cast<unsigned long long>(randomDraws), funds,
                soldiers, medals);
  lines.push_back(b);
  for (const UnitDigest& u : units) {
    std::snprintf(
        b, sizeof b,
        "unit %d side %d state %d/%d action %d/%d step %d toggle %d melee %d flash %d order %d target %d/%d",
        u.row, u.side, u.state, u.stateTimer, u.action, u.actionTimer, u.stepFlag, u.fireToggle,
        u.meleeCooldown, u.hitFlash, u.order, u.targetType, u.targetRow);
    // The unit line is built in two snprintf parts and then its squads, so a unit's text can be
    // longer than one buffer.
    std::string line = b;
    std::snprintf(b, sizeof b, " pos %s vel %s facing %s move %s hp %s squads", V(u.pos).c_str(),
                  V(u.vel).c_str(), F(u.facing).c_str(), F(u.moveYaw).c_str(), F(u.hp).c_str());
    line.append(b);
    // Only the squad states are printed, not their slot numbers, because Digest drops dead slots.
    for (int s : u.squads) {
      std::snprintf(b, sizeof b, " %d", s);
      line.append(b);
    }
    lines.push_back(line);
  }
  for (const AttackDigest& a : attacks) {
    std::snprintf(b, sizeof b, "attack %d kind %d side %d life %d nodamage %d pos %s damage %s",
                  a.row, a.kind, a.side, a.life, a.noDamage, V(a.pos).c_str(), F(a.damage).c_str());
    lines.push_back(b);
  }
  for (const FortDigest& f : forts) {
    std::snprintf(b, sizeof b, "fort %d side %d hp %s", f.row, f.side, F(f.hp).c_str());
    lines.push_back(b);
  }
  for (const ObjectDigest& o : objects) {
    std::snprintf(b, sizeof b, "object %d side %d state %d hp %s", o.row, o.side, o.state,
                  F(o.hp).c_str());
    lines.push_back(b);
  }
  return lines;
}

std::string WorldDigest::Text() const {
  // Every line, including the last, ends with "\n".
  std::string text;
  for (const std::string& line : Lines()) text.append(line).append("\n");
  return text;
}

// Hashes the bytes of Text(), so two digests with the same text always have the same hash.
uint64_t WorldDigest::Hash() const {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : Text()) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

int WorldDigest::UnitsOf(int side) const {
  int n = 0;
  for (const UnitDigest& u : units) n += u.side == side;
  return n;
}

// Equality compares the formatted lines. Two digests are therefore equal when every printed field
// matches to nine significant digits.
bool operator==(const WorldDigest& a, const WorldDigest& b) { return a.Lines() == b.Lines(); }

std::string DigestDiff(const WorldDigest& a, const WorldDigest& b) {
  const std::vector<std::string> la = a.Lines(), lb = b.Lines();
  // Walks to the end of the longer digest and shows a missing line as "(nothing)". Digest a is
  // labelled the first run.
  for (size_t i = 0; i < la.size() || i < lb.size(); i++) {
    const std::string x = i < la.size() ? la[i] : "(nothing)";
    const std::string y = i < lb.size() ? lb[i] : "(nothing)";
    if (x != y) return std::string("first run:  ").append(x).append("\nsecond run: ").append(y);
  }
  return "";
}

// --- harness ---------------------------------------------------------------------

BattleHarness::BattleHarness() : BattleHarness(Options{}) {}

// With models on, the model system is started before the model file is written. For HARNESS_MODEL
// 7 the path is "battle/vehicle/0007/0007.mv1".
BattleHarness::BattleHarness(const Options& options) : options_(options) {
  if (options_.models) {
    ModelSystemInit();
    dir_ = std::make_unique<TempGameDir>();
    const std::string file = Mv1Write(HarnessUnitModel());
    char path[64];
    std::snprintf(path, sizeof path, "battle/vehicle/%04d/%04d.mv1", HARNESS_MODEL, HARNESS_MODEL);
    dir_->Write(path, file);
  }
  // GameState is copied before the player totals are zeroed, so the destructor restores the test's
  // real values.
  savedGame_ = std::make_unique<GameStateRecord>(GameState);
  GameState.funds = GameState.soldiers = GameState.medals = 0;
  BattleInitOnce();
  // Speed and mode are written after BattleInitOnce, so they are not lost to the reset. The seed
  // is set last.
  BattleState.speed = options_.speed;
  BattleState.mode = options_.mode;
  RandomSeed(options_.seed);
}

// The kit is ended first, and only if StartScript started it. The units are deleted next, then the
// saved rows and GameState are put back before the world is reset. The model system and the
// temporary folder are torn down last.
BattleHarness::~BattleHarness() {
  if (kit_) KitEnd();
  UnitDeleteAll();
  for (const auto& s : savedUnits_) UnitStatus[s.first] = s.second;
  for (const auto& s : savedSpecials_) SpecialStatus[s.first] = s.second;
  for (const auto& s : savedObjects_) ObjectStatus[s.first] = s.second;
  GameState = *savedGame_;
  BattleInitOnce();  // the direct-control buttons too
  if (options_.models) ModelSystemTerm();
  dir_.reset();
}

void BattleHarness::SetUnitType(int row, const UnitStatusRecord& type) {
  // A row outside the table is ignored and nothing is saved for it. SetSpecial and SetObjectType
  // handle bad rows the same way.
  if (row < 0 || row >= UNIT_STATUS_COUNT) return;
  Remember(&savedUnits_, row, UnitStatus[row]);
  UnitStatus[row] = type;
}

void BattleHarness::SetSpecial(int row, const SpecialStatusRecord& special) {
  if (row < 0 || row >= SPECIAL_STATUS_COUNT) return;
  Remember(&savedSpecials_, row, SpecialStatus[row]);
  SpecialStatus[row] = special;
}

void BattleHarness::SetObjectType(int row, const ObjectStatusRecord& type) {
  if (row < 0 || row >= OBJECT_STATUS_COUNT) return;
  Remember(&savedObjects_, row, ObjectStatus[row]);
  ObjectStatus[row] = type;
}

// With models, UnitSet does the row setup and model instance. Without them, the first free row is
// cleared and filled from the status row, and an out-of-range type or a full table gives null.
// Both paths then set the side and all four yaws, and pass a height of 100000 to UnitSetPos.
// UnitHpInit runs last, after statusRow is known.
UnitDataRecord* BattleHarness::Spawn(int type, int side, float x, float z, float facing) {
  UnitDataRecord* u = nullptr;
  if (options_.models) {
    u = UnitSet(type);
  } else if (type >= 0 && type < UNIT_STATUS_COUNT) {
    // UnitSet without the model: the first free row.
    for (UnitDataRecord& row : UnitData) {
      if (row.state != UNIT_FREE) continue;
      u = &row;
      UnitClear(u);
      u->statusRow = type;
      u->state = UNIT_STAND;
      u->scale = UnitStatus[type].scale;
      u->drawOffset = UnitStatus[type].offset;
      u->body.half = UnitStatus[type].size;
      break;
    }
  }
  if (!u) return nullptr;
  u->side = side;
  u->facing = u->moveYaw = u->upperYaw = u->lowerYaw = facing;
  UnitSetPos(u, x, 100000.0f, z);
  UnitHpInit(u);
  return u;
}

FortRecord* BattleHarness::PutFort(int row, int side, Vec3 pos) {
  // The row is cleared and overwritten even if a fort is already in use there.
  if (row < 0 || row >= FORT_COUNT) return nullptr;
  FortRecord* f = &FortTable[row];
  FortClear(f);
  f->inUse = 1;
  f->side = side;
  f->pos = pos;
  f->hp = f->hpMax = 5000;
  return f;
}

ObjectRecord* BattleHarness::PutObject(int row, int side, Vec3 pos) {
  // The row is cleared and overwritten even if an object is already there.
  if (row < 0 || row >= OBJECT_COUNT) return nullptr;
  ObjectRecord* o = &ObjectTable[row];
  ObjectClear(o);
  o->state = OBJECT_STANDING;
  o->active = 1;
  o->side = side;
  o->pos = pos;
  o->half = Vec3{100, 100, 100};
  o->hp = o->hpMax = 500;
  return o;
}

bool BattleHarness::StartScript(const std::string& script, std::string* error) {
  // Only one run per harness: a second call returns false without touching the kit.
  if (kit_) return false;
  KitOptions o;
  o.headless = true;
  o.virtualClock = true;
  o.seed = options_.seed;
  KitSetOptions(o);
  std::string message;
  // Both failure paths return before kit_ is set, so the destructor will not call KitEnd.
  if (!ScriptDriverStartText(script, -1, &message)) {
    if (error) *error = message;
    return false;
  }
  if (KitStart() != 0) {
    if (error) *error = "KitStart failed";
    return false;
  }
  kit_ = true;
  RandomSeed(options_.seed);  // the world's draws count from the start of the run
  return true;
}

void BattleHarness::AfterFrame() {
  // What the frame's draw does for the next step: the weapon points.
  for (UnitDataRecord& u : UnitData)
    if (u.state != UNIT_FREE) UnitWeaponPointsUpdate(&u);
}

// The message and input steps and ScreenPresent run only after StartScript has succeeded.
// Otherwise the input is whatever Run's callback set.
void BattleHarness::Frame() {
  if (kit_) {
    MessageStep();
    InputUpdate();
  }
  BattleUpdate();
  AfterFrame();
  if (kit_) ScreenPresent();
}

// The passes run in a fixed order: control, state, timers, forts, objects, effects, attacks. The
// tick count then grows by what BattlePassRepeat(PASS_TICKS) returns.
void BattleHarness::WorldStep() {
  UnitControlAll();
  UnitStateUpdateAll();
  UnitTimerUpdateAll();
  FortUpdate();
  ObjectUpdate();
  EffectUpdateAll();
  AtkUpdateAll();
  BattleState.frame++;
  BattleState.ticks += BattlePassRepeat(PASS_TICKS);
  AfterFrame();
}

int BattleHarness::Run(int frames, const std::function<void(int)>& input,
                       const std::function<bool()>& stop, bool worldOnly) {
  // Null input or stop callbacks are skipped. If stop returns true after the third frame (f = 2),
  // Run returns 3.
  for (int f = 0; f < frames; f++) {
    if (input) input(f);
    if (worldOnly) {
      WorldStep();
    } else {
      Frame();
    }
    if (stop && stop()) return f + 1;
  }
  return frames;
}

WorldDigest BattleHarness::Digest() const {
  WorldDigest d;
  d.frame = BattleState.frame;
  d.mode = BattleState.mode;
  d.ticks = BattleState.ticks;
  // Units appear in table row order. Only squads with state above 0 are listed, so their slot
  // positions are lost.
  for (const UnitDataRecord& u : UnitData) {
    if (u.state == UNIT_FREE) continue;
    UnitDigest x{};
    x.row = u.index;
    x.side = u.side;
    x.state = u.state;
    x.stateTimer = u.stateTimer;
    x.action = u.action;
    x.actionTimer = u.actionTimer;
    x.stepFlag = u.stepFlag;
    x.fireToggle = u.fireToggle;
    x.meleeCooldown = u.meleeCooldown;
    x.hitFlash = u.hitFlash;
    x.order = u.orders[0].kind;
    x.targetType = u.attackTarget.type;
    x.targetRow = TargetRow(u.attackTarget);
    x.pos = u.body.pos;
    x.vel = u.body.vel;
    x.facing = u.facing;
    x.moveYaw = u.moveYaw;
    x.hp = u.hp;
    for (const InfantryData& s : u.infantry)
      if (s.state > 0) x.squads.push_back(s.state);
    d.units.push_back(x);
  }
  // An attack counts as live while its life is above 0. A fort counts while inUse is above 0, and
  // an object while its state is above 0.
  for (int i = 0; i < ATK_COUNT; i++) {
    const AtkDataRecord& a = AtkData[i];
    if (a.life <= 0) continue;
    d.attacks.push_back(AttackDigest{i, a.kind, a.side, a.life, a.noDamage, a.body.pos, a.damage});
  }
  for (const FortRecord& f : FortTable)
    if (f.inUse > 0) d.forts.push_back(FortDigest{f.index, f.side, f.hp});
  for (const ObjectRecord& o : ObjectTable)
    if (o.state > 0) d.objects.push_back(ObjectDigest{o.index, o.side, o.state, o.hp});
  for (const EffectDataRecord& e : EffectData) d.effects += e.life > 0;
  d.randomDraws = RandomDrawCount();
  d.funds = GameState.funds;
  d.soldiers = GameState.soldiers;
  d.medals = GameState.medals;
  return d;
}

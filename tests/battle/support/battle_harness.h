// The deterministic battle harness: a battle world built in code, stepped a
// frame at a time with scripted input, and a digest of its state that two
// runs can be compared by and a failing test can print.
//
// A typical test:
//
//   BattleHarness h({.seed = 3, .speed = 1});
//   MapBuilder(16, 2, 16).Floor();
//   h.SetUnitType(20, HarnessUnitType({.range = 10}));
//   UnitDataRecord* a = h.Spawn(20, 1, 600, 600);
//   UnitDataRecord* e = h.Spawn(20, 2, 1400, 600);
//   UnitOrderAddMove(a, 2000, 0, 600);
//   h.Run(300, [&](int frame) { if (frame == 100) OperationBtn[OP_FIRE].pressed = 1; });
//   EXPECT_EQ(a->state, UNIT_STAND) << h.Digest().Text();
//
// What the harness owns:
// - The world: the constructor resets it as at program start
//   (BattleInitOnce), seeds the one random generator, sets the battle mode
//   and game speed; the terrain is the test's, written with MapBuilder after
//   the harness is made. The player's funds, soldiers and medals start at
//   0. The destructor puts back every table row it changed and GameState,
//   deletes the units and resets the world again.
// - Status rows in code: SetUnitType / SetSpecial / SetObjectType write a
//   row of UnitStatus / SpecialStatus / ObjectStatus and keep the old row
//   for the destructor. HarnessUnitType builds a plain unit type.
// - Models (optional, Options::models): the model module is started and a
//   scratch game folder made the working folder; a walking-tank model with
//   every animation and joint the units ask for (each animation 60 long) is
//   written as vehicle model HARNESS_MODEL. Unit types made by
//   HarnessUnitType name it; spawns then go through UnitSet and get their
//   own instance. Without models a spawn fills the row itself the way
//   UnitSet does, with no instance (model -1): nothing is loaded, nothing
//   reported, nothing animated.
// - Stepping: Frame() is one frame of the battle loop's world update,
//   BattleUpdate (camera, clock, picking, every world pass under the freeze
//   rule of the current mode, fog, events). WorldStep() runs only the world
//   passes (units, timers, forts, objects, effects, attacks) and counts the
//   frame, for tests that set the direct-control buttons or the camera
//   themselves and must not have the frame's input step overwrite them.
//   After either, the units' weapon points are refreshed with
//   UnitWeaponPointsUpdate, standing in for the frame's draw.
// - Input: Run(frames, input) calls input(frame) before each frame, so a
//   test scripts the direct-control buttons (OperationBtn[].pressed),
//   MouseState and the battle mode frame by frame. StartScript(text) instead
//   starts the kit headless under the scripted driver (virtual clock, the
//   script's keys and mouse); each Frame() then runs MessageStep,
//   InputUpdate, BattleUpdate and ScreenPresent as a battle screen does.
// - The digest: Digest() reads the world into a WorldDigest (below); equal
//   digests mean equal worlds to the last bit of every float listed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/units/unit.h"
#include "model/mv1_writer.h"
#include "platform/draw3d.h"
#include "shell/battle_tables.h"
#include "shell/game_state.h"

class TempGameDir;
struct FortRecord;
struct ObjectRecord;

// The vehicle model number the harness writes when models are on.
constexpr int HARNESS_MODEL = 7;

// A plain unit type: what a test usually varies, everything else neutral
// (rates 1, no squads, no specials, no build types).
struct HarnessTypeDesc {
  int weaponKind = WEAPON_MACHINE_GUN;
  int fireMode = FIRE_SINGLE;
  int legKind = LEG_BIPED;
  float hp = 1000;
  float attack = 100;
  float defence = 0;
  float move = 10;   // walking speed (10 x 0.05 + 0.8) = 1.3 per step
  float range = 10;  // search radius 10 x 30 + 800 = 1100
  float sight = 10;
  float walkSpeed = 1;  // walk animation: one 60-step cycle per 60 steps
  Vec3 size{50, 50, 50};
  int specials[3] = {-1, -1, -1};
};
UnitStatusRecord HarnessUnitType(const HarnessTypeDesc& desc = {});

// The walking tank written when models are on: frames "root",
// "upperbody_Joint", "mainweapon_2_XP_Joint", "mainweapon_2_XM_Joint",
// "mainweapon_3_XP_Joint" and "mainweapon_3_XM_Joint"; every animation the
// units play, each 60 long.
Mv1ModelDesc HarnessUnitModel();

struct UnitDigest {
  int row, side, state, stateTimer, action, actionTimer, stepFlag, fireToggle, meleeCooldown,
      hitFlash;
  int order;       // kind of order entry 0
  int targetType;  // attackTarget
  int targetRow;   // its unit, fort or object row (-1 for none or a point)
  Vec3 pos, vel;
  float facing, moveYaw, hp;
  std::vector<int> squads;  // state of each live squad slot
};
struct AttackDigest {
  int row, kind, side, life, noDamage;
  Vec3 pos;
  float damage;
};
struct FortDigest {
  int row, side;
  float hp;
};
struct ObjectDigest {
  int row, side, state;
  float hp;
};

struct WorldDigest {
  int frame = 0, mode = 0, ticks = 0;
  std::vector<UnitDigest> units;      // rows in use, ascending
  std::vector<AttackDigest> attacks;  // live rows
  std::vector<FortDigest> forts;      // in use
  std::vector<ObjectDigest> objects;  // state above 0
  int effects = 0;                    // live effect rows
  uint64_t randomDraws = 0;           // RandomDrawCount
  int funds = 0, soldiers = 0, medals = 0;

  // One line per record ("frame ...", "unit 3 ...", "attack 12 ...");
  // floats with nine digits, enough to tell any two apart.
  std::vector<std::string> Lines() const;
  std::string Text() const;
  uint64_t Hash() const;
  // Units of one side in use.
  int UnitsOf(int side) const;
};
bool operator==(const WorldDigest& a, const WorldDigest& b);
inline bool operator!=(const WorldDigest& a, const WorldDigest& b) { return !(a == b); }
// Where two digests part: the first line that differs in each, or "" when
// they are equal.
std::string DigestDiff(const WorldDigest& a, const WorldDigest& b);

class BattleHarness {
 public:
  struct Options {
    uint32_t seed = 1;
    int speed = 1;  // BattleState.speed
    int mode = 0;   // BattleState.mode
    bool models = false;
  };
  BattleHarness();
  explicit BattleHarness(const Options& options);
  ~BattleHarness();
  BattleHarness(const BattleHarness&) = delete;
  BattleHarness& operator=(const BattleHarness&) = delete;

  // Status rows in code; each row is put back by the destructor.
  void SetUnitType(int row, const UnitStatusRecord& type);
  void SetSpecial(int row, const SpecialStatusRecord& special);
  void SetObjectType(int row, const ObjectStatusRecord& type);

  // A standing unit of UnitStatus row `type` on the ground at (x, z) (the
  // top surface there), facing and heading `facing`, HP at its maximum.
  // Null when the table is full.
  UnitDataRecord* Spawn(int type, int side, float x, float z, float facing = 0.0f);
  // A fort in use (durability 5000) and a standing, active object
  // (durability 500, half size 100) put straight into their rows.
  FortRecord* PutFort(int row, int side, Vec3 pos);
  ObjectRecord* PutObject(int row, int side, Vec3 pos);

  // The kit headless under the scripted driver with this script (see
  // platform/script_driver.h); false with the parse error in *error.
  bool StartScript(const std::string& script, std::string* error = nullptr);

  void Frame();
  void WorldStep();
  // n frames (Frame, or WorldStep with worldOnly), input(frame) before each;
  // frame counts from 0 for this call. stop(): leave after a frame when it
  // says so. Returns the frames run.
  int Run(int frames, const std::function<void(int)>& input = nullptr,
          const std::function<bool()>& stop = nullptr, bool worldOnly = false);

  WorldDigest Digest() const;

 private:
  void AfterFrame();
  Options options_;
  std::unique_ptr<TempGameDir> dir_;
  bool kit_ = false;
  std::vector<std::pair<int, UnitStatusRecord>> savedUnits_;
  std::vector<std::pair<int, SpecialStatusRecord>> savedSpecials_;
  std::vector<std::pair<int, ObjectStatusRecord>> savedObjects_;
  std::unique_ptr<GameStateRecord> savedGame_;
};

// Special weapons: when one may fire, and what firing does, with the cut-in
// scenes and the pull-back replaced by recorders (the scenes themselves are
// tested in special_scene_test.cpp).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle/core/target_ref.h"
#include "battle/effects/effect.h"
#include "battle/forts/battle_object.h"
#include "battle/forts/fort.h"
#include "battle/infantry/infantry.h"
#include "battle/specials/special_scene.h"
#include "battle/specials/special_weapon.h"
#include "battle/units/unit.h"
#include "shell/battle_tables.h"
#include "tests/battle/support/battle_harness.h"
#include "tests/battle/support/battle_world_fixture.h"
#include "tests/battle/support/map_builder.h"

namespace {

// The unit type row the harness registers in SetUp with 1000 HP and 0 defence; every Spawn uses
// it, so a hit of power 300 leaves exactly 700 HP.
constexpr int kType = 30;
constexpr int kRow = 200;  // the SpecialStatus row the tests write

// The calls of the scene and pull-back recorders, in order. It is namespace-scope, so SetUp and
// the loops clear it, and tests compare it whole to an exact sequence.
std::vector<std::string> gCalls;
// What the recorder of the pull-back sees of fort 0 when it runs.
int gFortSideAtAfter = -1;
// SetUp puts both back to -1, so a -1 after firing shows the pull-back never ran.
float gFortHpAtAfter = -1;

// One recorder per scene slot 0 to 8. N is baked into the line, so a test sees which slot the
// attack type chose.
template <int N>
void RecordScene(UnitDataRecord* u) {
  gCalls.push_back("scene " + std::to_string(N) + " unit " + std::to_string(u->index));
}
// Snapshots fort 0 at the moment of the pull-back, so a test can tell the capture happens after it
// rather than before.
void RecordAfter(UnitDataRecord* u) {
  gCalls.push_back("after unit " + std::to_string(u->index));
  gFortSideAtAfter = FortTable[0].side;
  gFortHpAtAfter = FortTable[0].hp;
}

// A row whose range, height and radius are wide enough for most cases. A test overrides only what
// it checks; cost and power come from the arguments.
SpecialStatusRecord Weapon(int target, int effect, int cost = 40, float power = 100) {
  // Value-initialised, so fields not set below, such as needsSight and hasVoice, start at 0.
  SpecialStatusRecord r{};
  std::snprintf(r.name, sizeof r.name, "test weapon");
  r.target = target;
  r.effect = effect;
  r.moraleCost = cost;
  r.power = power;
  r.burstDamage = 10;
  r.burstCount = 0;
  r.range = 5000;
  r.heightRange = 5000;
  r.areaRadius = 500;
  r.attackType = SPECIAL_ATTACK_CUT_IN;
  return r;
}

// Builds a floored 30 by 6 by 30 map with one unit type. It swaps the scene table for recorders
// and saves squad type 0, which SetUp changes and TearDown puts back.
class SpecialWeaponTest : public BattleWorldTest {
 protected:
  void SetUp() override {
    BattleWorldTest::SetUp();
    h_ = std::make_unique<BattleHarness>();
    MapBuilder(30, 6, 30).Floor();
    HarnessTypeDesc type;
    type.hp = 1000;
    type.defence = 0;
    h_->SetUnitType(kType, HarnessUnitType(type));
    // The recorder globals outlive each test, so they are reset here before any firing.
    gCalls.clear();
    gFortSideAtAfter = -1;
    gFortHpAtAfter = -1;
    // Saved before SetUp sets its HP to 100, which squads added by InfantrySet or effect 22 then
    // take.
    savedSquadType_ = InfantryStatus[0];
    InfantryStatus[0].hp = 100;
    // Nine scene slots, one per attack type 0 to 8, followed by the pull-back.
    SpecialScenes = SpecialSceneCalls{
        {RecordScene<0>, RecordScene<1>, RecordScene<2>, RecordScene<3>, RecordScene<4>,
         RecordScene<5>, RecordScene<6>, RecordScene<7>, RecordScene<8>},
        RecordAfter};
    ErrorLogClear();  // the harness's start-up reports are not the test's
  }
  // Runs in reverse order of SetUp: the real scene calls return before the harness goes and the
  // squad type is restored.
  void TearDown() override {
    SpecialSceneCallsReset();
    h_.reset();
    InfantryStatus[0] = savedSquadType_;
    BattleWorldTest::TearDown();
  }
  // Sets morale after spawning, so the default of 100 or a test's value is exactly what a weapon's
  // cost is checked and spent against.
  UnitDataRecord* Spawn(int side, float x, float z, int morale = 100) {
    UnitDataRecord* u = h_->Spawn(kType, side, x, z);
    u->morale = morale;
    return u;
  }
  // Fires row kRow from the unit at its special target.
  void Fire(UnitDataRecord* u, const SpecialStatusRecord& r) {
    // Rewrites row kRow on every call, so each firing uses only the weapon just given.
    h_->SetSpecial(kRow, r);
    u->special = kRow;
    UnitSpecial(u);
  }
  // Clears first, so no part of an earlier point, fort or object target is left behind.
  static void AimAt(UnitDataRecord* u, const UnitDataRecord* v) {
    TargetClear(&u->specialTarget);
    TargetSetUnit(&u->specialTarget, v->index);
  }
  // An exact match of a whole log line, not a substring.
  static bool HasLine(const std::string& line) {
    const std::vector<std::string> lines = LogLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // Counts live effects of type 1401 attached to the unit. The status tests expect 3 on each
  // reached unit and 0 elsewhere.
  static int Auras(int unit) {
    int n = 0;
    for (const EffectDataRecord& e : EffectData)
      n += e.life > 0 && e.type == 1401 && e.unit == unit;
    return n;
  }
  std::unique_ptr<BattleHarness> h_;
  InfantryStatusRecord savedSquadType_;
};

// Runs SpecialUsable over a table of cases that all share one unit, enemy, fort, object and map.
TEST_F(SpecialWeaponTest, TheUsableTableInItsOrder) {
  UnitDataRecord* u = Spawn(1, 1000, 1100);
  const Vec3 at = u->body.pos;  // (1000, 150, 1100)
  UnitDataRecord* enemy = Spawn(2, 1600, 1100);
  h_->PutFort(1, 2, Vec3{1600, 150, 1500});
  h_->PutObject(2, 2, Vec3{1600, 150, 700});
  // Spawned and then deleted only to get a freed row number, which the GONE aim points at.
  UnitDataRecord* gone = Spawn(2, 1200, 1500);
  const int goneRow = gone->index;
  UnitDelete(gone);
  // A wall between the unit and x 2000 on its row.
  MapBuilder(30, 6, 30).Floor().Column(7, 5, 3);

  // How each case sets the special target before asking.
  enum Aim { NONE, ENEMY, GONE, POINT, FORT, OBJECT };
  // want is SpecialUsable's answer: 1 usable, 0 not. Range and height cases show inclusive bounds:
  // 1000 at 1000 passes and 1000.5 fails, 300 above passes and 300.5 below fails.
  struct Case {
    const char* what;
    int target;
    int cost;
    int morale;
    Aim aim;
    Vec3 point;  // of a point target, from the unit
    float range, height;
    int sight;
    int want;
  } cases[] = {
      {"cost above morale", SPECIAL_TARGET_SELF, 40, 30, NONE, {}, 5000, 5000, 0, 0},
      {"cost equal to morale", SPECIAL_TARGET_SELF, 40, 40, NONE, {}, 5000, 5000, 0, 1},
      {"surroundings need no target", SPECIAL_TARGET_AROUND, 0, 0, NONE, {}, 5000, 5000, 1, 1},
      {"whole side needs no target", SPECIAL_TARGET_ALL, 0, 0, NONE, {}, 5000, 5000, 1, 1},
      {"enemy kind, unit", SPECIAL_TARGET_ENEMY, 0, 0, ENEMY, {}, 5000, 5000, 0, 1},
      {"enemy kind, nothing", SPECIAL_TARGET_ENEMY, 0, 0, NONE, {}, 5000, 5000, 0, 0},
      {"enemy kind, a freed row", SPECIAL_TARGET_ENEMY, 0, 0, GONE, {}, 5000, 5000, 0, 0},
      {"enemy kind, point", SPECIAL_TARGET_ENEMY, 0, 0, POINT, {100, 0, 0}, 5000, 5000, 0, 0},
      {"enemy kind, fort", SPECIAL_TARGET_ENEMY, 0, 0, FORT, {}, 5000, 5000, 0, 0},
      {"ally kind, unit", SPECIAL_TARGET_FRIEND, 0, 0, ENEMY, {}, 5000, 5000, 0, 1},
      {"structure kind, fort", SPECIAL_TARGET_STRUCTURE, 0, 0, FORT, {}, 5000, 5000, 0, 1},
      {"structure kind, object", SPECIAL_TARGET_STRUCTURE, 0, 0, OBJECT, {}, 5000, 5000, 0, 1},
      {"structure kind, unit", SPECIAL_TARGET_STRUCTURE, 0, 0, ENEMY, {}, 5000, 5000, 0, 0},
      {"area kind, point", SPECIAL_TARGET_AREA, 0, 0, POINT, {100, 0, 0}, 5000, 5000, 0, 1},
      {"area kind, unit", SPECIAL_TARGET_AREA, 0, 0, ENEMY, {}, 5000, 5000, 0, 1},
      {"area kind, object", SPECIAL_TARGET_AREA, 0, 0, OBJECT, {}, 5000, 5000, 0, 1},
      {"a kind outside the table", 7, 0, 0, ENEMY, {}, 5000, 5000, 0, 0},
      {"range 1000 at 1000", SPECIAL_TARGET_AREA, 0, 0, POINT, {0, 0, 1000}, 1000, 5000, 0, 1},
      {"range 1000 at 1000.5", SPECIAL_TARGET_AREA, 0, 0, POINT, {0, 0, 1000.5f}, 1000, 5000, 0, 0},
      {"height 300 at 300 above", SPECIAL_TARGET_AREA, 0, 0, POINT, {0, 300, 0}, 5000, 300, 0, 1},
      {"height 300 at 300.5 below",
       SPECIAL_TARGET_AREA,
       0,
       0,
       POINT,
       {0, -300.5f, 0},
       5000,
       300,
       0,
       0},
      {"sight across the wall", SPECIAL_TARGET_AREA, 0, 0, POINT, {1000, 0, 0}, 5000, 5000, 1, 0},
      {"no sight needed across the wall",
       SPECIAL_TARGET_AREA,
       0,
       0,
       POINT,
       {1000, 0, 0},
       5000,
       5000,
       0,
       1},
      {"sight along an open line",
       SPECIAL_TARGET_AREA,
       0,
       0,
       POINT,
       {0, 0, 1000},
       5000,
       5000,
       1,
       1},
  };
  // Each case rewrites the row and the unit's morale and target, so no case depends on the one
  // before.
  for (const Case& c : cases) {
    SpecialStatusRecord r = Weapon(c.target, 0, c.cost);
    r.range = c.range;
    r.heightRange = c.height;
    r.needsSight = c.sight;
    h_->SetSpecial(kRow, r);
    // Most cases cost 0 at morale 0. The first two show cost 40 fails at morale 30 and passes at
    // 40.
    u->morale = c.morale;
    TargetClear(&u->specialTarget);
    switch (c.aim) {
      case NONE: break;
      case ENEMY: TargetSetUnit(&u->specialTarget, enemy->index); break;
      case GONE: TargetSetUnit(&u->specialTarget, goneRow); break;
      case POINT:
        // A point is an offset from the unit's position. So {1000, 0, 0} runs along x through the
        // wall, while {0, 0, 1000} runs along z on open floor.
        TargetSetPos(&u->specialTarget, at.x + c.point.x, at.y + c.point.y, at.z + c.point.z);
        break;
      case FORT: TargetSetFort(&u->specialTarget, 1); break;
      case OBJECT: TargetSetObject(&u->specialTarget, 2); break;
    }
    EXPECT_EQ(SpecialUsable(u, kRow), c.want) << c.what;
  }
  // Row numbers outside the table are refused whatever the unit's state.
  for (int bad : {-1, 256, 100000}) EXPECT_EQ(SpecialUsable(u, bad), 0) << bad;
}

// For every attack type from -1 to 9, only types 0 to 8 choose a scene. The pull-back follows in
// every case, because effect 11 is in the table.
TEST_F(SpecialWeaponTest, TheSceneOfTheAttackTypeThenTheEffectThenThePullBack) {
  UnitDataRecord* u = Spawn(1, 1000, 1000);
  for (int type = -1; type <= 9; type++) {
    gCalls.clear();
    SpecialStatusRecord r = Weapon(SPECIAL_TARGET_SELF, 11);
    r.attackType = type;
    Fire(u, r);
    std::vector<std::string> want;
    if (type >= 0 && type <= 8)
      want.push_back("scene " + std::to_string(type) + " unit " + std::to_string(u->index));
    want.push_back("after unit " + std::to_string(u->index));
    EXPECT_EQ(gCalls, want) << type;
  }
  // An effect kind outside the table does nothing and has no pull-back.
  gCalls.clear();
  // The attack type stays the default that selects slot 8, so scene 8 still runs. Only the unknown
  // effect 23 drops the pull-back.
  Fire(u, Weapon(SPECIAL_TARGET_SELF, 23));
  EXPECT_EQ(gCalls, std::vector<std::string>{"scene 8 unit " + std::to_string(u->index)});
}

// 100 minus 40 leaves 60, and special goes back to -1.
TEST_F(SpecialWeaponTest, MoraleIsSpentAfterTheEffectAndABadNumberChangesNothing) {
  UnitDataRecord* u = Spawn(1, 1000, 1000, 100);
  Fire(u, Weapon(SPECIAL_TARGET_SELF, 11, 40));
  EXPECT_EQ(u->morale, 60);
  EXPECT_EQ(u->special, -1);
  // UnitSpecial fires without checking the cost: 70 against 60 left is spent anyway and clamps to
  // 0.
  Fire(u, Weapon(SPECIAL_TARGET_SELF, 11, 70));
  EXPECT_EQ(u->morale, 0);  // never below 0
  // A bad row returns 0 before any scene, effect or spending, and logs one line naming the number.
  for (int bad : {-1, 256}) {
    u->morale = 50;
    gCalls.clear();
    ErrorLogClear();
    u->special = bad;
    EXPECT_EQ(UnitSpecial(u), 0);
    EXPECT_EQ(u->morale, 50) << bad;
    EXPECT_TRUE(gCalls.empty()) << bad;
    EXPECT_EQ(LogLines(),
              std::vector<std::string>{"UnitSpecial 不正な特殊番号 " + std::to_string(bad)});
  }
}

// Each of these kinds overwrites an aimed unit target with the firer itself.
TEST_F(SpecialWeaponTest, WeaponsWithoutATargetAimAtTheUnitItself) {
  UnitDataRecord* u = Spawn(1, 1000, 1000);
  UnitDataRecord* other = Spawn(2, 1500, 1000);
  for (int kind : {SPECIAL_TARGET_AROUND, SPECIAL_TARGET_SELF, SPECIAL_TARGET_ALL}) {
    AimAt(u, other);
    Fire(u, Weapon(kind, 11, 0));
    EXPECT_EQ(u->specialTarget.type, TARGET_UNIT) << kind;
    EXPECT_EQ(u->specialTarget.unit, u->index) << kind;
  }
}

// t is 600 along z from the firer.
TEST_F(SpecialWeaponTest, ASingleTargetTakesTheDamageAndTheHitsOnItsSquads) {
  UnitDataRecord* u = Spawn(1, 1000, 1000);
  UnitDataRecord* t = Spawn(2, 1000, 1600);
  // Facing pi points it back along z toward the firer.
  t->facing = 3.141592f;  // toward the firer: no flank bonus
  // Gives t a squad of type 0, whose HP SetUp set to 100, so the burst hits have a squad to reach.
  ASSERT_GE(InfantrySet(t, 0), 0);
  const float squadHp = t->infantry[0].hp;
  SpecialStatusRecord r = Weapon(SPECIAL_TARGET_ENEMY, 0, 0, 300);
  r.burstCount = 3;
  AimAt(u, t);
  Fire(u, r);
  // Power 300 against defence 0 and 1000 HP gives 700. Effect 0 leaves the unit standing.
  EXPECT_NEAR(t->hp, 700.0f, 0.01f);
  EXPECT_LT(t->infantry[0].hp, squadHp);
  EXPECT_EQ(t->state, UNIT_STAND);

  // Kind 1 knocks the target down, thrown up and away from the firer.
  t->hp = 1000;
  r.effect = 1;
  u->facing = 0;
  AimAt(u, t);
  Fire(u, r);
  EXPECT_EQ(t->state, UNIT_KNOCKED);
  EXPECT_GT(t->body.vel.y, 0.0f);
  // t lies at greater z than the firer, so away means positive z velocity.
  EXPECT_GT(t->body.vel.z, 0.0f);
}

// The enemy kind needs a unit target. With a point target the scene still plays and morale is
// still spent, but no damage or pull-back follows, and the target check logs its fields.
TEST_F(SpecialWeaponTest, ASingleTargetThatIsNoUnitTakesNothingNotEvenThePullBack) {
  UnitDataRecord* u = Spawn(1, 1000, 1000, 100);
  TargetClear(&u->specialTarget);
  TargetSetPos(&u->specialTarget, 1500, 150, 1000);
  Fire(u, Weapon(SPECIAL_TARGET_ENEMY, 0, 40));
  EXPECT_EQ(gCalls, std::vector<std::string>{"scene 8 unit " + std::to_string(u->index)});
  EXPECT_EQ(u->morale, 60);  // spent all the same
  EXPECT_EQ(LogLines(),
            std::vector<std::string>{"SpecialCheckTargetUnit 不正なターゲット t:1 un:0 ft:0 ob:0"});
}

// A column is built under the area's centre, so the unit spawned there stands on top of it.
TEST_F(SpecialWeaponTest, AnAreaHitsTheEnemiesWithinItsRadiusOnTheGround) {
  MapBuilder(30, 6, 30).Floor().Column(10, 5, 5);
  UnitDataRecord* u = Spawn(1, 2100, 500);
  const Vec3 centre{2100, 150, 1100};
  UnitDataRecord* near = Spawn(2, 2100 + 399, 1100);
  UnitDataRecord* above = Spawn(2, 2100, 1100);  // on the column, 400 higher
  UnitDataRecord* far = Spawn(2, 2100 + 401, 1100);
  UnitDataRecord* ally = Spawn(1, 2100 - 100, 1100);
  ASSERT_GT(above->body.pos.y, 500.0f);
  for (int kind : {2, 3, 4}) {
    for (UnitDataRecord* v : {near, above, far, ally}) v->hp = 1000;
    SpecialStatusRecord r = Weapon(SPECIAL_TARGET_AREA, kind, 0, 100);
    // With radius 400, units 399 away are hit and 401 away are not, measured across the ground.
    // The unit 400 higher on the column is still hit, and the ally is never hit, for kinds 2, 3
    // and 4.
    r.areaRadius = 400;
    TargetClear(&u->specialTarget);
    TargetSetPos(&u->specialTarget, centre.x, centre.y, centre.z);
    Fire(u, r);
    EXPECT_LT(near->hp, 1000.0f) << kind;
    EXPECT_LT(above->hp, 1000.0f) << kind;
    EXPECT_EQ(far->hp, 1000.0f) << kind;
    EXPECT_EQ(ally->hp, 1000.0f) << kind;
  }
}

// Power 2.5 gives 2.5 times 60, so 150 frames on each timer set. Each case lists the units and
// timer slots its kind reaches.
TEST_F(SpecialWeaponTest, StatusEffectsReachTheirUnitsForPowerTimesSixtyFrames) {
  UnitDataRecord* f = Spawn(1, 3000, 3000);
  UnitDataRecord* a = Spawn(1, 3300, 3000);     // ally 300 away
  UnitDataRecord* b = Spawn(1, 3000, 3500);     // ally 500 away
  UnitDataRecord* c = Spawn(1, 2499.5f, 3000);  // ally 500.5 away
  UnitDataRecord* e = Spawn(2, 2700, 3000);     // enemy 300 away
  UnitDataRecord* g = Spawn(2, 3000, 4000);     // enemy 1000 away
  const std::vector<UnitDataRecord*> all = {f, a, b, c, e, g};
  using Reach = std::set<std::pair<UnitDataRecord*, int>>;
  struct Case {
    int kind;
    // Kind 7 reaches allies out to c at 500.5 but not the firer. Kind 10 reaches the firer, a and
    // b but stops short of c. Kind 18 sets two timers on the firer.
    Reach want;
  } cases[] = {
      {7, {{a, 2}, {b, 2}, {c, 2}}},
      {8, {{f, 0}}},
      {9, {{f, 1}}},
      {10, {{f, 3}, {a, 3}, {b, 3}}},
      {11, {{f, 4}}},
      {12, {{e, 5}}},
      {13, {{e, 6}}},
      {14, {{e, 7}}},
      {15, {{e, 8}}},
      {16, {{e, 9}}},
      {17, {{e, 10}}},
      {18, {{f, 11}, {f, 10}}},
      {19, {{f, 12}}},
      {20, {{f, 13}}},
      {21, {{f, 14}}},
  };
  for (const Case& k : cases) {
    // Timers and effects are cleared each case, so every case counts only its own marks and auras.
    for (UnitDataRecord* u : all)
      for (int32_t& t : u->effectTimers) t = 0;
    EffectInit();
    Fire(f, Weapon(SPECIAL_TARGET_SELF, k.kind, 0, 2.5f));
    Reach got;
    std::set<UnitDataRecord*> marked;
    for (UnitDataRecord* u : all) {
      for (int t = 0; t < UNIT_EFFECT_TIMERS; t++) {
        if (u->effectTimers[t] == 0) continue;
        EXPECT_EQ(u->effectTimers[t], 150) << k.kind;
        got.insert({u, t});
        marked.insert(u);
      }
    }
    EXPECT_EQ(got, k.want) << "kind " << k.kind;
    // Each unit that got any timer carries exactly 3 auras, and every other unit carries none.
    for (UnitDataRecord* u : all) EXPECT_EQ(Auras(u->index), marked.count(u) ? 3 : 0) << k.kind;
  }
}

// Kind 6 raises each ally other than the firer by 50, stopping at 100: 20 goes to 70 and 80 goes
// to 100. Enemies are left alone, and the firer only spends its 40.
TEST_F(SpecialWeaponTest, MoraleForTheWholeSideStopsAtAHundredAndLeavesTheFirer) {
  UnitDataRecord* f = Spawn(1, 1000, 1000, 100);
  UnitDataRecord* high = Spawn(1, 4000, 4000, 80);
  UnitDataRecord* low = Spawn(1, 1500, 1000, 20);
  UnitDataRecord* enemy = Spawn(2, 2000, 1000, 10);
  Fire(f, Weapon(SPECIAL_TARGET_ALL, 6, 40));
  EXPECT_EQ(high->morale, 100);
  EXPECT_EQ(low->morale, 70);
  EXPECT_EQ(enemy->morale, 10);
  EXPECT_EQ(f->morale, 60);
  EXPECT_EQ(Auras(high->index), 3);
  EXPECT_EQ(Auras(f->index), 0);
}

// With infantryMax 2, slots 0 to 2 end up filled. The squad already in slot 1 keeps its status row
// 3, and the new squads take row 0.
TEST_F(SpecialWeaponTest, NewInfantryFillsEveryFreeSlotOfTheType) {
  UnitStatus[kType].infantryMax = 2;
  UnitDataRecord* u = Spawn(1, 1000, 1000);
  u->infantry[1].state = SQUAD_STAND;  // a squad already in slot 1
  u->infantry[1].statusRow = 3;
  Fire(u, Weapon(SPECIAL_TARGET_SELF, 22, 0));
  for (int i = 0; i < UNIT_SQUADS; i++) EXPECT_EQ(u->infantry[i].state != SQUAD_FREE, i <= 2) << i;
  EXPECT_EQ(u->infantry[0].statusRow, 0);
  EXPECT_EQ(u->infantry[1].statusRow, 3);
  EXPECT_EQ(u->infantry[2].statusRow, 0);
  // Filling the slots must log no InfantrySet report.
  for (const std::string& line : LogLines())
    EXPECT_EQ(line.find("InfantrySet"), std::string::npos) << line;
}

// 300 HP against power 500 reaches 0. The pull-back still sees side 2 and HP 0; after it the
// firer's side takes the fort, and its HP is set to a quarter of hpMax.
TEST_F(SpecialWeaponTest, AFortBroughtToNothingIsTakenAfterThePullBack) {
  UnitDataRecord* u = Spawn(1, 1000, 1000);
  FortRecord* fort = h_->PutFort(0, 2, Vec3{1600, 150, 1000});
  fort->hp = 300;
  TargetClear(&u->specialTarget);
  TargetSetFort(&u->specialTarget, 0);
  Fire(u, Weapon(SPECIAL_TARGET_STRUCTURE, 5, 0, 500));
  EXPECT_EQ(gFortSideAtAfter, 2);  // still the enemy's while the camera pulls back
  EXPECT_EQ(gFortHpAtAfter, 0.0f);
  EXPECT_EQ(fort->side, 1);
  EXPECT_EQ(fort->hp, fort->hpMax * 0.25f);

  // An object loses durability, never below 0; a fort left standing stays.
  ObjectRecord* o = h_->PutObject(3, 2, Vec3{1000, 150, 1600});
  fort->side = 2;
  fort->hp = 1000;
  TargetClear(&u->specialTarget);
  TargetSetFort(&u->specialTarget, 0);
  Fire(u, Weapon(SPECIAL_TARGET_STRUCTURE, 5, 0, 200));
  EXPECT_EQ(fort->hp, 800.0f);
  EXPECT_EQ(fort->side, 2);
  TargetClear(&u->specialTarget);
  TargetSetObject(&u->specialTarget, 3);
  Fire(u, Weapon(SPECIAL_TARGET_STRUCTURE, 5, 0, 200));
  EXPECT_EQ(o->hp, 300.0f);
  Fire(u, Weapon(SPECIAL_TARGET_STRUCTURE, 5, 0, 1000));
  EXPECT_EQ(o->hp, 0.0f);
}

// A voice file that fails to load is logged, and firing goes on: effect 11 at power 100 sets the
// move-up timer to 100 times 60, which is 6000, and the cost is spent.
TEST_F(SpecialWeaponTest, AVoiceThatCannotBeLoadedIsReportedAndTheWeaponFires) {
  UnitDataRecord* u = Spawn(1, 1000, 1000, 100);
  SpecialStatusRecord r = Weapon(SPECIAL_TARGET_SELF, 11, 40);
  r.hasVoice = 1;
  std::snprintf(r.voiceFile, sizeof r.voiceFile, "battle\\voice\\special\\none.wav");
  Fire(u, r);
  EXPECT_TRUE(HasLine("UnitSpecial ボイスのロードに失敗 battle\\voice\\special\\none.wav"));
  EXPECT_EQ(u->effectTimers[EFFECT_MOVE_UP], 6000);
  EXPECT_EQ(u->morale, 60);
}

}  // namespace

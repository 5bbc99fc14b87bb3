// Infantry squads: slots and their limits, the refused rows and model
// numbers, the station around the unit, the stand / walk / run / teleport
// thresholds, firing, climbing, the fall to a free slot, the weighted pick
// of the squad an attack hits and the damage it takes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "battle/attacks/attack.h"
#include "battle/core/target_ref.h"
#include "battle/effects/effect.h"
#include "battle/infantry/infantry.h"
#include "battle/units/unit.h"
#include "model/model.h"
#include "platform/random.h"
#include "shell/battle_tables.h"
#include "tests/battle/support/infantry_world.h"
#include "tests/battle/support/map_builder.h"
#include "tests/battle/support/small_unit_model.h"

namespace {

constexpr float kPi = 3.14159265358979f;

using InfantryTest = InfantryWorldTest;

// --- slots ------------------------------------------------------------------------

TEST_F(InfantryTest, SetFillsTheFirstFreeSlotFromTheRow) {
  UnitDataRecord* u = MakeUnit(1000, 1000, 0);
  ASSERT_EQ(InfantrySet(u, kSquadType), 0);
  ASSERT_EQ(InfantrySet(u, kSquadType), 1);
  const InfantryData& q = u->infantry[1];
  EXPECT_EQ(q.owner, u->index);
  EXPECT_EQ(q.slot, 1);
  EXPECT_EQ(q.state, SQUAD_STAND);
  EXPECT_EQ(q.statusRow, kSquadType);
  ASSERT_NE(q.model, -1);
  EXPECT_NE(q.model, u->infantry[0].model);  // an instance of its own
  EXPECT_EQ(ModelGetBase(q.model), ModelGetBase(UnitBaseInfantry[kSquadModel]));
  EXPECT_EQ(q.scale.x, 2.0f);
  EXPECT_EQ(q.drawOffset.y, -5.0f);
  EXPECT_EQ(q.body.half.y, 20.0f);
  EXPECT_EQ(q.body.pos.x, u->body.pos.x);
  EXPECT_EQ(q.body.pos.y, u->body.pos.y);
  EXPECT_EQ(q.muzzle.z, u->body.pos.z);  // never the world origin
  EXPECT_EQ(q.hp, 80.0f);
  EXPECT_EQ(q.hpMax, 80.0f);
  EXPECT_EQ(InfantryCount(u), 2);

  // A freed slot below the others is taken first.
  InfantryDelete(&u->infantry[0]);
  EXPECT_EQ(InfantryCount(u), 1);
  EXPECT_EQ(InfantrySet(u, kSquadType), 0);
  EXPECT_TRUE(LogLines().empty());
}

TEST_F(InfantryTest, TheTypesHighestSlotLimitsTheSquads) {
  struct Case {
    int highest;
    int squads;
  };
  // A negative column carries none (it must not fill slot 0 blindly); above
  // 7 counts as 7.
  for (const Case c : {Case{1, 2}, Case{0, 1}, Case{-1, 0}, Case{-5, 0}, Case{7, 8}, Case{12, 8}}) {
    SCOPED_TRACE(c.highest);
    UnitStatus[kUnitType].infantryMax = c.highest;
    UnitDataRecord* u = MakeUnit(1000, 1000, 0);
    for (int i = 0; i < c.squads; i++) EXPECT_EQ(InfantrySet(u, kSquadType), i);
    ErrorLogClear();
    const int instances = ModelInstanceHandleCount();
    EXPECT_EQ(InfantrySet(u, kSquadType), -1);
    EXPECT_EQ(InfantryCount(u), c.squads);
    EXPECT_EQ(ModelInstanceHandleCount(), instances);
    char want[100];
    std::snprintf(want, sizeof want, "InfantrySet 歩兵をこれ以上追加できない unit;%d id;un%04d",
                  u->index, u->index);
    EXPECT_EQ(LogLines(), std::vector<std::string>{want});
    UnitDelete(u);
  }
}

TEST_F(InfantryTest, BadRowsAndModelNumbersIndexNothing) {
  UnitDataRecord* u = MakeUnit(1000, 1000, 0);
  for (int row : {-1, INFANTRY_STATUS_COUNT, 100000}) {
    ErrorLogClear();
    EXPECT_EQ(InfantrySet(u, row), -1);
    EXPECT_EQ(LogLines(), std::vector<std::string>{"InfantrySet 不正な歩兵ステータスナンバー " +
                                                   std::to_string(row)});
  }
  EXPECT_EQ(InfantryCount(u), 0);

  // A damaged model number: the squad comes without a model, like one whose
  // file is missing.
  for (int model : {UNIT_INFANTRY_MODELS, -1}) {
    ErrorLogClear();
    InfantryStatus[kSquadType].model = model;
    const int slot = InfantrySet(u, kSquadType);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(u->infantry[slot].model, -1);
    EXPECT_EQ(LogLines(),
              std::vector<std::string>{"UnitBaseInfantryModelLoad 不正な歩兵モデルナンバー " +
                                       std::to_string(model)});
    // It still steps and draws without touching a model.
    InfantryUpdateAll(u);
    InfantryDrawAll(u);
    InfantryDispAll(u);
    EXPECT_EQ(LogLines().size(), 1u);
  }
}

TEST_F(InfantryTest, DeleteReleasesOnlyWhatTheSlotHolds) {
  UnitDataRecord* u = MakeUnit(1000, 1000, 0);
  ASSERT_EQ(UnitBaseInfantryModelLoad(kSquadModel), 1);
  const int before = ModelInstanceHandleCount();
  InfantryDelete(&u->infantry[3]);  // a cleared slot: no model to delete
  EXPECT_EQ(ModelInstanceHandleCount(), before);
  for (int i = 0; i < 3; i++) InfantrySet(u, kSquadType);
  EXPECT_EQ(ModelInstanceHandleCount(), before + 3);
  const int model = u->infantry[1].model;
  u->infantry[1].hitFlash = 2;
  InfantryDelete(&u->infantry[1]);
  EXPECT_EQ(ModelGetBase(model), -1);
  const InfantryData& q = u->infantry[1];
  EXPECT_EQ(q.owner, u->index);
  EXPECT_EQ(q.slot, 1);
  EXPECT_EQ(q.model, -1);
  EXPECT_EQ(q.statusRow, -1);
  EXPECT_EQ(q.state, SQUAD_FREE);
  EXPECT_EQ(q.hitFlash, 0);
  EXPECT_EQ(q.hp, 100.0f);
  EXPECT_EQ(q.scale.y, 1.0f);
  EXPECT_EQ(q.body.mode, HITBOX_WALK);
  // A slot marked free by hand that still holds an instance gives it up
  // when a squad is set there, instead of leaking it.
  u->infantry[0].state = SQUAD_FREE;
  EXPECT_EQ(InfantrySet(u, kSquadType), 0);
  EXPECT_EQ(ModelInstanceHandleCount(), before + 2);
  InfantryDeleteAll(u);
  EXPECT_EQ(ModelInstanceHandleCount(), before);
  EXPECT_EQ(InfantryCount(u), 0);
}

// --- stepping ---------------------------------------------------------------------

TEST_F(InfantryTest, SlotsStationAroundTheUnitsFacing) {
  UnitDataRecord* u = MakeUnit(1600, 1600, 0.5f);
  for (int i = 0; i < UNIT_SQUADS; i++) {
    ASSERT_EQ(InfantrySet(u, kSquadType), i);
    // Far enough to be put there at once; firing, so it does not step on.
    u->infantry[i].body.pos = Vec3{100, 120, 100};
    u->infantry[i].state = SQUAD_FIRE;
    u->infantry[i].stateTimer = 100;
  }
  InfantryUpdateAll(u);
  const float degrees[UNIT_SQUADS] = {36, -36, 72, -72, 108, -108, 144, -144};
  for (int i = 0; i < UNIT_SQUADS; i++) {
    SCOPED_TRACE(i);
    const Vec3 p = u->infantry[i].body.pos;
    const float dx = p.x - u->body.pos.x, dz = p.z - u->body.pos.z;
    EXPECT_NEAR(std::sqrt(dx * dx + dz * dz), 300.0f, 0.01f);
    EXPECT_NEAR(std::remainder(std::atan2(dx, dz) - 0.5f, 2 * kPi) * 180 / kPi, degrees[i], 0.01f);
    EXPECT_EQ(p.y, 120.0f);  // on the ground by its half height
  }
}

TEST_F(InfantryTest, DistanceToTheStationSetsTheGait) {
  struct Case {
    int from;
    float d;
    int want;
    float speed;  // horizontal speed after the step
  };
  const Case cases[] = {
      {SQUAD_STAND, 120, SQUAD_WALK, 2}, {SQUAD_STAND, 90, SQUAD_STAND, 0},
      {SQUAD_WALK, 40, SQUAD_STAND, 0},  {SQUAD_WALK, 60, SQUAD_WALK, 2},
      {SQUAD_WALK, 350, SQUAD_RUN, 6},   {SQUAD_RUN, 250, SQUAD_RUN, 6},
      {SQUAD_RUN, 150, SQUAD_WALK, 2},   {SQUAD_STAND, 350, SQUAD_WALK, 2},  // one change a step
  };
  UnitDataRecord* u = MakeUnit(1600, 1600, 0);
  InfantrySet(u, kSquadType);
  InfantryData& q = u->infantry[0];
  const Vec3 st = StationOf(u, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " at " << c.d);
    q.state = c.from;
    q.body.pos = Vec3{st.x - c.d, 120, st.z};
    InfantryUpdate(&q);
    EXPECT_EQ(q.state, c.want);
    EXPECT_NEAR(std::hypot(q.body.vel.x, q.body.vel.z), c.speed, 1e-4f);
    if (c.speed > 0) {
      EXPECT_NEAR(q.facing, 1.570796f, 1e-3f);  // toward the station (+x)
    }
    EXPECT_EQ(q.body.wallTest, c.want == SQUAD_RUN ? 0 : 1);
  }
  // 1000 or more away: put at the station at once, whatever the state
  // (and then this step's walk or run goes on from there).
  for (int from : {SQUAD_STAND, SQUAD_RUN, SQUAD_FIRE}) {
    SCOPED_TRACE(from);
    q.state = from;
    q.stateTimer = 50;
    q.body.pos = Vec3{st.x - 999, 120, st.z};
    InfantryUpdate(&q);
    EXPECT_LT(q.body.pos.x, st.x - 900);
    q.body.pos = Vec3{st.x - 1000, 120, st.z};
    InfantryUpdate(&q);
    EXPECT_NEAR(q.body.pos.x, st.x, 6.01f);
    EXPECT_NEAR(q.body.pos.z, st.z, 0.01f);
  }
}

TEST_F(InfantryTest, StandingSquadsFaceWithTheUnitAndPlayTheirAnimations) {
  UnitDataRecord* u = MakeUnit(1600, 1600, 1.0f);
  InfantrySet(u, kSquadType);
  InfantryData& q = u->infantry[0];
  q.body.pos = StationOf(u, 0);
  InfantryUpdate(&q);
  EXPECT_EQ(q.state, SQUAD_STAND);
  EXPECT_EQ(q.facing, 1.0f);
  EXPECT_NEAR(q.yaw, 0.1570796f, 1e-6f);  // a share of the turn a step
  EXPECT_EQ(AnimName(q), "stand");
  EXPECT_EQ(q.anim.speed, 1.0f);
  EXPECT_EQ(q.anim.blendSpeed, 0.1f);
  for (int i = 0; i < 100; i++) InfantryUpdate(&q);
  EXPECT_NEAR(q.yaw, 1.0f, 1e-5f);
}

TEST_F(InfantryTest, SquadsFireForABurstWhileTheUnitActs) {
  UnitDataRecord* u = MakeUnit(1600, 1600, 0);
  InfantrySet(u, kSquadType);
  InfantryData& q = u->infantry[0];
  q.body.pos = StationOf(u, 0);
  u->action = ACTION_FIRE;
  InfantryUpdate(&q);
  EXPECT_EQ(q.state, SQUAD_FIRE);
  EXPECT_EQ(q.stateTimer, 180);
  EXPECT_EQ(AnimName(q), "fire");
  EXPECT_EQ(q.anim.ease, 1);  // eased to the aim and held there
  EXPECT_EQ(q.anim.speed, 0.1f);
  EXPECT_EQ(q.anim.loopTime, 59.0f);
  EXPECT_NEAR(q.anim.time, 5.9f, 1e-4f);
  u->action = ACTION_IDLE;  // the burst runs out on its own
  q.muzzle = Vec3{1, 2, 3};
  for (int i = 0; i < 179; i++) InfantryUpdate(&q);
  EXPECT_EQ(q.state, SQUAD_FIRE);
  EXPECT_EQ(q.stateTimer, 1);
  InfantryUpdate(&q);
  EXPECT_EQ(q.state, SQUAD_STAND);
  // A flash at the muzzle every 10 steps: at 180 (the first step), 170 ... 0.
  int flashes = 0, atMuzzle = 0;
  for (const EffectDataRecord& e : EffectData) {
    if (e.life <= 0 || e.type != 402) continue;
    flashes++;
    atMuzzle += e.pos.x == 1.0f && e.pos.y == 2.0f && e.pos.z == 3.0f ? 1 : 0;
  }
  EXPECT_EQ(flashes, 19);
  EXPECT_EQ(atMuzzle, 18);  // the first one still at the body
  InfantryUpdate(&q);
  EXPECT_EQ(q.state, SQUAD_STAND);
  // A squad on the move does not open fire.
  u->action = ACTION_AIM;
  q.state = SQUAD_WALK;
  q.body.pos = Vec3{q.body.pos.x - 200, 120, q.body.pos.z};
  InfantryUpdate(&q);
  EXPECT_EQ(q.state, SQUAD_WALK);
}

TEST_F(InfantryTest, ASquadWithoutHpFallsLiesAndFreesItsSlot) {
  UnitDataRecord* u = MakeUnit(1600, 1600, 0);
  InfantrySet(u, kSquadType);
  InfantrySet(u, kSquadType);
  InfantryData& q = u->infantry[1];
  q.body.pos = StationOf(u, 1);
  InfantryUpdate(&q);
  ASSERT_EQ(q.body.contactY, -1);
  const int model = q.model;
  q.hp = 0;
  InfantryUpdate(&q);
  EXPECT_EQ(q.state, SQUAD_FALL);
  EXPECT_GT(q.body.pos.y, 120.0f);  // thrown up
  EXPECT_EQ(AnimName(q), "down");
  EXPECT_EQ(q.anim.speed, 0.0f);
  int steps = 1;
  while (q.state == SQUAD_FALL && steps < 200) {
    InfantryUpdate(&q);
    steps++;
  }
  ASSERT_EQ(q.state, SQUAD_DEAD);
  EXPECT_EQ(q.body.pos.y, 120.0f);  // on the ground again
  EXPECT_EQ(q.stateTimer, 120);
  EXPECT_EQ(InfantryCount(u), 2);  // a fallen squad holds its slot while it lies
  for (int i = 0; i < 119; i++) InfantryUpdate(&q);
  EXPECT_EQ(q.state, SQUAD_DEAD);
  EXPECT_EQ(ModelGetBase(model), ModelGetBase(UnitBaseInfantry[kSquadModel]));
  InfantryUpdate(&q);
  EXPECT_EQ(q.state, SQUAD_FREE);
  EXPECT_EQ(q.model, -1);
  EXPECT_EQ(ModelGetBase(model), -1);
  EXPECT_EQ(q.slot, 1);
  EXPECT_EQ(InfantryCount(u), 1);
  EXPECT_EQ(InfantrySet(u, kSquadType), 1);  // the slot is free for a new squad
}

// A wall column at x 1000..1200, z 1000..1200 between the squad at x 990
// and its station on top of the wall at x 1050.
class InfantryClimbTest : public InfantryTest {
 protected:
  InfantryData& WalkToWall(int rows) {
    MapBuilder(16, 8, 16).Floor().Column(5, 5, rows);
    // Slot 0 stands at +36 degrees: a facing of 0.3 pi puts it along +x.
    UnitDataRecord* u = MakeUnit(750, 1100, 0.3f * 3.141592f);
    u->body.pos.y = 130;
    InfantrySet(u, kSquadType);
    InfantryData& q = u->infantry[0];
    q.body.pos = Vec3{990, 120, 1100};
    q.body.contactY = -1;
    q.state = SQUAD_WALK;
    InfantryUpdate(&q);  // walks into the wall
    EXPECT_EQ(q.body.contactX, 1);
    EXPECT_EQ(q.state, SQUAD_WALK);
    return q;
  }
};

TEST_F(InfantryClimbTest, AWalkingSquadClimbsOverAWall) {
  InfantryData& q = WalkToWall(3);  // top at 300
  InfantryUpdate(&q);
  EXPECT_EQ(q.state, SQUAD_CLIMB);
  EXPECT_EQ(q.facing, 1.570796f);
  EXPECT_EQ(q.stateTimer, 300);
  EXPECT_EQ(q.body.mode, HITBOX_FREE);
  EXPECT_EQ(AnimName(q), "climb");
  EXPECT_EQ(q.body.pos.y, 122.0f);
  // 2 a step until the point 30 ahead is free at y 300.
  for (int i = 1; i < 90; i++) InfantryUpdate(&q);
  EXPECT_EQ(q.state, SQUAD_CLIMB);
  EXPECT_EQ(q.body.pos.y, 300.0f);
  EXPECT_EQ(q.body.pos.x, 990.0f);
  InfantryUpdate(&q);
  EXPECT_EQ(q.state, SQUAD_STAND);
  EXPECT_NEAR(q.body.pos.x, 1020.0f, 1e-3f);
  EXPECT_EQ(q.body.pos.y, 320.0f);  // standing on top
  EXPECT_EQ(q.body.mode, HITBOX_WALK);
  InfantryUpdate(&q);
  EXPECT_EQ(q.body.pos.y, 320.0f);
}

TEST_F(InfantryClimbTest, AClimbThatFindsNoTopEndsAfter300Steps) {
  InfantryData& q = WalkToWall(9);  // up to the map's top
  InfantryUpdate(&q);
  ASSERT_EQ(q.state, SQUAD_CLIMB);
  for (int i = 1; i < 300; i++) InfantryUpdate(&q);
  EXPECT_EQ(q.state, SQUAD_CLIMB);
  EXPECT_EQ(q.stateTimer, 1);
  InfantryUpdate(&q);
  EXPECT_EQ(q.state, SQUAD_STAND);  // where it is, 60 from its station
  EXPECT_EQ(q.body.pos.x, 990.0f);
  EXPECT_EQ(q.body.mode, HITBOX_WALK);
  EXPECT_EQ(q.body.vel.x, 0.0f);
}

// --- hits -------------------------------------------------------------------------

TEST_F(InfantryTest, LowSlotsAreHitMoreOften) {
  struct Case {
    std::vector<int> live;
    std::vector<int> hits;  // of each slot over every draw 0..weight
  };
  const Case cases[] = {
      {{0, 1, 2, 3, 4, 5, 6, 7}, {8, 7, 6, 5, 4, 3, 2, 2}},
      {{0}, {2, 0, 0, 0, 0, 0, 0, 0}},
      {{3, 7}, {0, 0, 0, 11, 0, 0, 0, 2}},
  };
  UnitDataRecord* u = MakeUnit(1600, 1600, 0);
  for (const Case& c : cases) {
    for (InfantryData& q : u->infantry) q.state = SQUAD_FREE;
    for (int i : c.live) u->infantry[i].state = SQUAD_STAND;
    int weight = 0;
    for (int i : c.live) weight += i + 1;
    ASSERT_EQ(InfantryHitWeight(u), weight);
    std::vector<int> hits(UNIT_SQUADS, 0);
    for (int r = 0; r <= weight; r++) hits[InfantryPickHitAt(u, r)]++;
    EXPECT_EQ(hits, c.hits) << c.live.size() << " live";
  }
  // The pick draws its r from the one generator.
  RandomSeed(11);
  std::vector<int> want;
  for (int i = 0; i < 40; i++) want.push_back(InfantryPickHitAt(u, RandomUpTo(12)));
  RandomSeed(11);
  for (int i = 0; i < 40; i++) EXPECT_EQ(InfantryPickHit(u), want[i]);

  for (InfantryData& q : u->infantry) q.state = SQUAD_FREE;
  EXPECT_EQ(InfantryHitWeight(u), 0);
  EXPECT_EQ(InfantryPickHitAt(u, 0), -1);
  RandomSeed(11);
  const uint32_t first = RandomNext();
  RandomSeed(11);
  EXPECT_EQ(InfantryPickHit(u), -1);
  EXPECT_EQ(RandomNext(), first);  // nothing drawn
}

TEST_F(InfantryTest, DamageTakesTheFactorsOfAHitOnTheUnit) {
  enum Shooter { NONE, POINT, UNIT };
  struct Case {
    const char* name;
    Shooter shooter;
    Vec3 at;  // from the target unit, which faces +z
    bool boosted;
    float defence;      // the target's type
    float kindRate;     // the shooter type's rate against infantry
    float defenceRate;  // the target type's rate against the shooter's legs (2)
    bool noDamage;
    float squadHp;
    float loss;
    int result;
  };
  const float rear = 100 * (1 + kPi * 0.17f);
  const Case cases[] = {
      {"no shooter", NONE, {0, 0, -500}, false, 0, 2, 1, false, 1000, 100, HIT_DAMAGED},
      {"front", UNIT, {0, 0, 500}, false, 0, 1, 1, false, 1000, 100, HIT_DAMAGED},
      {"rear", UNIT, {0, 0, -500}, false, 0, 1, 1, false, 1000, rear, HIT_DAMAGED},
      {"rear, boosted",
       UNIT,
       {0, 0, -500},
       true,
       0,
       1,
       1,
       false,
       1000,
       100 * (1 + kPi * 0.34f),
       HIT_DAMAGED},
      {"flank",
       UNIT,
       {500, 0, 0},
       false,
       0,
       1,
       1,
       false,
       1000,
       100 * (1 + kPi / 2 * 0.17f),
       HIT_DAMAGED},
      {"300 above", UNIT, {0, 300, 500}, false, 0, 1, 1, false, 1000, 130, HIT_DAMAGED},
      {"300 above, boosted", UNIT, {0, 300, 500}, true, 0, 1, 1, false, 1000, 160, HIT_DAMAGED},
      {"3000 below", UNIT, {0, -3000, 500}, false, 0, 1, 1, false, 1000, 0, HIT_NO_DAMAGE},
      {"rate against infantry", UNIT, {0, 0, 500}, false, 0, 2, 1, false, 1000, 200, HIT_DAMAGED},
      {"defence", UNIT, {0, 0, 500}, false, 100, 1, 1, false, 1000, 70, HIT_DAMAGED},
      {"defence by the shooter's legs",
       UNIT,
       {0, 0, 500},
       false,
       100,
       1,
       2,
       false,
       1000,
       40,
       HIT_DAMAGED},
      {"defence above the damage",
       UNIT,
       {0, 0, 500},
       false,
       400,
       1,
       1,
       false,
       1000,
       0,
       HIT_NO_DAMAGE},
      {"point shooter behind", POINT, {0, 0, -500}, false, 0, 2, 1, false, 1000, rear, HIT_DAMAGED},
      {"no-damage flag", UNIT, {0, 0, -500}, false, 0, 1, 1, true, 1000, 0, HIT_DAMAGED},
      {"the last of its HP", UNIT, {0, 0, 500}, false, 0, 1, 1, false, 60, 60, HIT_DESTROYED},
      {"no HP already", UNIT, {0, 0, 500}, false, 0, 1, 1, true, 0, 0, HIT_DESTROYED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UnitStatus[kUnitType].defence = c.defence;
    UnitStatus[kUnitType].kindRate[LEG_MULTI] = c.defenceRate;
    UnitStatus[kShooterType].legKind = LEG_MULTI;
    UnitStatus[kShooterType].kindRate[LEG_INFANTRY] = c.kindRate;
    UnitDataRecord* u = MakeUnit(1600, 1600, 0);
    u->body.pos.y = 500;
    UnitDataRecord* s = MakeUnit(1600 + c.at.x, 1600 + c.at.z, 0, kShooterType);
    s->body.pos.y = 500 + c.at.y;
    s->effectTimers[EFFECT_STEALTH] = c.boosted ? 10 : 0;
    InfantrySet(u, kSquadType);
    InfantryData& q = u->infantry[0];
    q.hp = c.squadHp;
    AtkDataRecord a;
    AtkClear(&a);
    a.damage = 100;
    a.noDamage = c.noDamage ? 1 : 0;
    if (c.shooter == UNIT) TargetSetUnit(&a.shooter, s->index);
    if (c.shooter == POINT) TargetSetPos(&a.shooter, s->body.pos.x, s->body.pos.y, s->body.pos.z);
    EXPECT_EQ(InfantryDamage(u, &a), c.result);
    EXPECT_NEAR(c.squadHp - q.hp, c.loss, 0.01f);
    EXPECT_EQ(q.hitFlash, c.noDamage ? 0 : 3);
    UnitDelete(u);
    UnitDelete(s);
  }
}

TEST_F(InfantryTest, DamageWithoutALiveSquadChangesNothing) {
  UnitDataRecord* u = MakeUnit(1600, 1600, 0);
  InfantrySet(u, kSquadType);
  u->infantry[0].state = SQUAD_FREE;
  u->infantry[0].hp = 50;
  AtkDataRecord a;
  AtkClear(&a);
  a.damage = 100;
  EXPECT_EQ(InfantryDamage(u, &a), HIT_NONE);
  EXPECT_EQ(u->infantry[0].hp, 50.0f);
  EXPECT_EQ(u->infantry[0].hitFlash, 0);
}

}  // namespace

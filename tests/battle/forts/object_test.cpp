// Objects stepped as the battle steps them: creation, construction sites,
// damage, a turret's choice of target and its firing cycle, burning down
// and the repair of units around a station.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "battle/effects/effect.h"
#include "battle/mission/battle_sound.h"
#include "shell/config.h"
#include "shell/math_util.h"
#include "tests/battle/support/fort_object_fixture.h"

namespace {

class ObjectTest : public FortObjectTest {
 protected:
  static void Steps(ObjectRecord* o, int n) {
    for (int i = 0; i < n; i++) ObjectUpdateOne(o);
  }
  // Shots in the attack table fired by object row `row`.
  static int ShotsBy(int row) {
    int n = 0;
    for (const AtkDataRecord& a : AtkData) {
      n += a.life > 0 && a.shooter.type == TARGET_OBJECT && a.shooter.object == row ? 1 : 0;
    }
    return n;
  }
  // The fire counters at which the turret fired during n steps.
  static std::vector<int> FiringCounters(ObjectRecord* o, int n) {
    std::vector<int> at;
    for (int i = 0; i < n; i++) {
      const int before = ShotsBy(o->index);
      ObjectUpdateOne(o);
      if (ShotsBy(o->index) > before) at.push_back(o->fireCounter);
    }
    return at;
  }
};

TEST_F(ObjectTest, SetTakesTheRowAfterTheCursorAndTheTypesValues) {
  ObjectRecord* o = ObjectSet(kBuildingType);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->index, 1);  // the cursor moves on before use
  EXPECT_STREQ(o->id, "ob0001");
  EXPECT_EQ(o->type, kBuildingType);
  EXPECT_EQ(o->state, OBJECT_STANDING);
  EXPECT_EQ(o->active, 1);
  EXPECT_EQ(o->side, 0);
  EXPECT_FLOAT_EQ(o->hp, 500);
  EXPECT_FLOAT_EQ(o->hpMax, 500);
  EXPECT_FLOAT_EQ(o->buildTime, 100);
  EXPECT_FLOAT_EQ(o->half.y, 120);
  EXPECT_EQ(o->fireCounter, 0);
  EXPECT_EQ(ObjectSet(kBuildingType)->index, 2);
  // The next row taken: the first free one from row 0.
  ObjectTable[3].state = OBJECT_STANDING;
  EXPECT_EQ(ObjectSet(kBuildingType)->index, 0);
  EXPECT_EQ(ObjectSet(kBuildingType)->index, 4);
}

TEST_F(ObjectTest, SetRefusesABadTypeAndAFullTable) {
  EXPECT_EQ(ObjectSet(256), nullptr);
  EXPECT_EQ(ObjectSet(-1), nullptr);
  EXPECT_EQ(CountLog("ObjectSet 不正なオブジェクトステータスナンバー　256"), 1);
  EXPECT_EQ(CountLog("ObjectSet 不正なオブジェクトステータスナンバー　-1"), 1);
  for (int i = 0; i < OBJECT_COUNT; i++) ASSERT_NE(ObjectSet(kBuildingType), nullptr);
  EXPECT_EQ(ObjectFreeCheck(), 0);
  EXPECT_EQ(ObjectSet(kBuildingType), nullptr);
  EXPECT_EQ(CountLog("ObjectSet オブジェクト数オーバー"), 1);
  ObjectDelete(&ObjectTable[57]);
  EXPECT_EQ(ObjectFreeCheck(), 1);
  EXPECT_STREQ(ObjectTable[57].id, "ob0057");
  EXPECT_FLOAT_EQ(ObjectTable[57].hpMax, 100);
  EXPECT_EQ(ObjectSet(kBuildingType)->index, 57);
}

TEST_F(ObjectTest, DamageLessDefenceAndItsFlash) {
  struct Case {
    const char* what;
    float hpMax, hp, damage, rate;
    uint8_t noDamage;
    int result;
    float hpAfter;
    int flash;
  } cases[] = {
      {"a hit less the defence", 500, 500, 50, 1, 0, 3, 470, 3},
      {"defence above the power still counts the hit", 500, 500, 15, 1, 0, 3, 500, 3},
      {"the shooter's rate comes before the defence", 500, 500, 50, 2, 0, 3, 420, 3},
      {"no-damage", 500, 500, 900, 1, 1, 3, 500, 0},
      {"destroyed", 500, 60, 100, 1, 0, 2, 0, 3},
      {"indestructible", 0, 0, 100, 1, 0, 0, 0, 0},
      {"at 0 already", 500, 0, 100, 1, 0, 2, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BattleInitOnce();
    ObjectRecord* o = PutObject(kBuildingType, 2, Cell(5, 5));
    o->hpMax = c.hpMax;
    o->hp = c.hp;
    PutUnit(9, 1, Cell(7, 7));
    UnitStatus[kUnitType].kindRate[4] = c.rate;
    AtkDataRecord a = Attack(c.damage, 1, c.noDamage);
    TargetSetUnit(&a.shooter, 9);
    EXPECT_EQ(ObjectDamage(o, &a), c.result);
    EXPECT_FLOAT_EQ(o->hp, c.hpAfter);
    EXPECT_EQ(o->hitFlash, c.flash);
  }
}

TEST_F(ObjectTest, ASiteIsBuiltTowardItsBuildTimeThenWorks) {
  ObjectRecord* o = PutObject(kTurretType, 1, Cell(5, 5));
  PutUnit(2, 2, Cell(7, 5));
  ObjectBuildStart(o);
  EXPECT_EQ(o->active, 0);
  EXPECT_FLOAT_EQ(o->hp, 100);  // a unit's site has its durability from the start
  Steps(o, 50);
  EXPECT_EQ(o->fireState, 0);  // a site stands still
  EXPECT_EQ(ShotsBy(o->index), 0);
  for (int i = 0; i < 3; i++) {
    ObjectRepair(o, 30);
    EXPECT_EQ(o->active, 0);
  }
  EXPECT_FLOAT_EQ(o->buildProgress, 90);
  EXPECT_EQ(o->repairGlow, 100);
  ObjectRepair(o, 30);
  EXPECT_FLOAT_EQ(o->buildProgress, 100);
  EXPECT_EQ(o->active, 1);
  EXPECT_FLOAT_EQ(o->hp, 100);
  Steps(o, 1);
  EXPECT_EQ(o->fireState, 5701);
  // A built object's repair raises its durability, and glows even when whole.
  o->hp = 40;
  ObjectRepair(o, 25);
  EXPECT_FLOAT_EQ(o->hp, 65);
  o->hp = 100;
  o->repairGlow = 0;
  ObjectRepair(o, 25);
  EXPECT_FLOAT_EQ(o->hp, 100);
  EXPECT_EQ(o->repairGlow, 100);
}

TEST_F(ObjectTest, ASiteAtZeroStaysUntilItIsCompletedThenBurnsDown) {
  ObjectRecord* o = PutObject(kBuildingType, 2, Cell(5, 5));
  ObjectBuildStart(o);
  o->hp = 0;
  Steps(o, 300);
  EXPECT_EQ(o->state, OBJECT_STANDING);
  ObjectRepair(o, 1000);
  EXPECT_EQ(o->active, 1);
  EXPECT_FLOAT_EQ(o->hp, 0);
  Steps(o, 1);
  EXPECT_EQ(o->state, OBJECT_BURNING);
  EXPECT_EQ(o->timer, 180);
}

// Mend: a site a map reads as not working ("objectactive 0") stands at
// durability 0; completing it gives the full durability, so it does not
// burn down the moment it is finished.
TEST_F(ObjectTest, AMapSiteGetsItsFullDurabilityWhenCompleted) {
  ObjectRecord* o = PutObject(kBuildingType, 2, Cell(5, 5));
  o->active = 0;
  o->hp = 0;
  AtkDataRecord a = Attack(100, 1);
  EXPECT_EQ(ObjectDamage(o, &a), 2);
  ObjectRepair(o, 1000);
  EXPECT_EQ(o->active, 1);
  EXPECT_FLOAT_EQ(o->hp, 500);
  Steps(o, 200);
  EXPECT_EQ(o->state, OBJECT_STANDING);
}

TEST_F(ObjectTest, AMachineGunFiresFiveTimesACycleACannonOnce) {
  ObjectRecord* gun = PutObject(kTurretType, 2, Cell(5, 5));
  ObjectRecord* cannon = PutObject(kCannonType, 2, Cell(5, 6));
  PutUnit(0, 1, Cell(9, 9));
  // A fresh turret counts from 0, so its first shot comes at 8.
  std::vector<int> fresh = FiringCounters(gun, 40);
  EXPECT_EQ(fresh, (std::vector<int>{8, 16, 24, 32}));
  // After a step without a target the first shot comes at once.
  UnitData[0].state = 0;
  Steps(gun, 1);
  Steps(cannon, 1);
  EXPECT_EQ(gun->fireState, 0);
  EXPECT_EQ(gun->fireCounter, -1);
  UnitData[0].state = UNIT_STAND;
  EXPECT_EQ(FiringCounters(gun, 181), (std::vector<int>{0, 8, 16, 24, 32}));
  EXPECT_EQ(gun->fireCounter, 180);
  EXPECT_EQ(FiringCounters(gun, 1), (std::vector<int>{0}));
  EXPECT_EQ(FiringCounters(cannon, 362), (std::vector<int>{0, 0}));

  // The shot: from the turret, at its target, with its side and power.
  const AtkDataRecord* shot = nullptr;
  for (const AtkDataRecord& a : AtkData) {
    if (a.life > 0 && a.shooter.type == TARGET_OBJECT && a.shooter.object == cannon->index)
      shot = &a;
  }
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->kind, ATK_CANNON);
  EXPECT_EQ(shot->side, 2);
  EXPECT_FLOAT_EQ(shot->damage, 80);
  EXPECT_EQ(shot->aim.type, TARGET_UNIT);
  EXPECT_EQ(shot->aim.unit, 0);
  // Turned at once toward the target.
  EXPECT_NEAR(gun->dir, std::atan2(Cell(9, 9).x - Cell(5, 5).x, Cell(9, 9).z - Cell(5, 5).z), 1e-5);
}

TEST_F(ObjectTest, TheNearestHostileThingInRangeIsTheTarget) {
  const Vec3 at = Cell(20, 20);
  auto Off = [&](float dx, float dz) { return Vec3{at.x + dx, at.y, at.z + dz}; };
  struct Thing {
    int kind;  // 2 unit, 3 fort, 4 object
    int side;
    Vec3 pos;
    float hpMax = 500;
    uint8_t active = 1;
  };
  struct Case {
    const char* what;
    int turretSide;
    std::vector<Thing> things;
    int wantType;
    int wantIndex;  // in put order among the things of that kind
  } cases[] = {
      {"the nearest wins",
       2,
       {{2, 1, Off(900, 0)}, {2, 1, Off(0, 500)}, {3, 1, Off(700, 0)}},
       TARGET_UNIT,
       1},
      {"exactly at the range is out", 2, {{2, 1, Off(2000, 0)}}, TARGET_NONE, 0},
      {"just inside it is in", 2, {{2, 1, Off(1999, 0)}}, TARGET_UNIT, 0},
      {"units before forts on equal distance",
       2,
       {{3, 1, Off(600, 0)}, {2, 1, Off(-600, 0)}},
       TARGET_UNIT,
       0},
      {"forts before objects on equal distance",
       2,
       {{4, 1, Off(0, 600)}, {3, 1, Off(0, -600)}},
       TARGET_FORT,
       0},
      {"own side is never a target",
       2,
       {{2, 2, Off(100, 0)}, {4, 2, Off(200, 0)}, {2, 3, Off(900, 0)}},
       TARGET_UNIT,
       1},
      {"neutral turrets shoot both", 3, {{2, 2, Off(800, 0)}, {2, 1, Off(700, 0)}}, TARGET_UNIT, 1},
      {"a turret of side 0 shoots anything but itself", 0, {{2, 0, Off(1500, 0)}}, TARGET_UNIT, 0},
      // Mends: what cannot be hurt is not aimed at, nor are unfinished sites.
      {"an indestructible fort", 2, {{3, 1, Off(100, 0), 0}, {2, 1, Off(800, 0)}}, TARGET_UNIT, 0},
      {"an indestructible object",
       2,
       {{4, 1, Off(100, 0), 0}, {4, 1, Off(900, 0)}},
       TARGET_OBJECT,
       1},
      {"a site", 2, {{4, 1, Off(100, 0), 500, 0}}, TARGET_NONE, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BattleInitOnce();
    MapBuilder(40, 2, 40).Floor();
    ObjectRecord* turret = PutObject(kTurretType, c.turretSide, at);
    std::vector<int> rows[5];
    int unitRow = 10, fortRow = 0;
    for (const Thing& t : c.things) {
      if (t.kind == 2) {
        PutUnit(unitRow, t.side, t.pos)->hpMax = t.hpMax;
        rows[2].push_back(unitRow++);
      } else if (t.kind == 3) {
        PutFort(fortRow, t.side, t.pos)->hpMax = t.hpMax;
        rows[3].push_back(fortRow++);
      } else {
        ObjectRecord* o = PutObject(kBuildingType, t.side, t.pos);
        o->hpMax = t.hpMax;
        o->active = t.active;
        rows[4].push_back(o->index);
      }
    }
    EXPECT_EQ(ObjectTargetSearch(turret), c.wantType != TARGET_NONE ? 1 : 0);
    EXPECT_EQ(turret->target.type, c.wantType);
    if (c.wantType == TARGET_UNIT) {
      EXPECT_EQ(turret->target.unit, rows[2][c.wantIndex]);
    } else if (c.wantType == TARGET_FORT) {
      EXPECT_EQ(turret->target.fort, rows[3][c.wantIndex]);
    } else if (c.wantType == TARGET_OBJECT) {
      EXPECT_EQ(turret->target.object, rows[4][c.wantIndex]);
    }
  }
}

// The search skips the exact distance of what is plainly too far; it must
// choose what measuring everything would choose, ties and edges included.
TEST_F(ObjectTest, TheSearchChoosesAsAPlainScanWould) {
  std::mt19937 random(5);
  // Whole cells and steps of 100 make equal distances and things exactly at the range.
  std::uniform_int_distribution<int> cell(-25, 25);
  auto Near = [&](Vec3 c) {
    return Vec3{c.x + 100.0f * cell(random), c.y, c.z + 100.0f * cell(random)};
  };
  for (int world = 0; world < 40; world++) {
    BattleInitOnce();
    MapBuilder(40, 2, 40).Floor();
    const Vec3 centre = Cell(20, 20);
    for (int i = 0; i < 30; i++) PutUnit(i, 1 + i % 3, Near(centre));
    for (int i = 0; i < 6; i++) PutFort(i, 1 + i % 3, Near(centre));
    for (int i = 0; i < 20; i++) PutObject(kBuildingType, 1 + i % 3, Near(centre));
    for (int t = 1; t <= 20; t++) {
      ObjectRecord* o = &ObjectTable[t];
      o->type = kTurretType;
      // The plain scan.
      TargetRef want;
      TargetClear(&want);
      float best = 2000.0f;
      auto Measure = [&](Vec3 p) {
        float yaw, pitch, d;
        VectorToAngle(o->pos.x, o->pos.y, o->pos.z, p.x, p.y, p.z, &yaw, &pitch, &d);
        if (!(d < best)) return false;
        best = d;
        return true;
      };
      for (const UnitDataRecord& u : UnitData) {
        if (u.state > 0 && u.side != o->side && Measure(u.body.pos)) TargetSetUnit(&want, u.index);
      }
      for (const FortRecord& f : FortTable) {
        if (f.inUse > 0 && f.side != o->side && Measure(f.pos)) TargetSetFort(&want, f.index);
      }
      for (const ObjectRecord& b : ObjectTable) {
        if (&b != o && b.state > 0 && b.side != o->side && Measure(b.pos))
          TargetSetObject(&want, b.index);
      }
      ObjectTargetSearch(o);
      ASSERT_EQ(o->target.type, want.type) << "world " << world << " turret " << t;
      ASSERT_EQ(o->target.unit, want.unit);
      ASSERT_EQ(o->target.fort, want.fort);
      ASSERT_EQ(o->target.object, want.object);
    }
  }
}

TEST_F(ObjectTest, AnUnarmedObjectNeverAims) {
  ObjectRecord* o = PutObject(kBuildingType, 2, Cell(5, 5));
  TargetClear(&o->target);  // a row keeps its last target through clears
  PutUnit(0, 1, Cell(5, 6));
  Steps(o, 20);
  EXPECT_EQ(o->target.type, TARGET_NONE);
  EXPECT_EQ(o->fireState, 0);
  EXPECT_EQ(o->fireCounter, 0);
  EXPECT_EQ(ShotsBy(o->index), 0);
}

// Sounds 2 and 3 stand on handles no mixer knows, so each blast leaves its
// number in the error log.
TEST_F(ObjectTest, ADestroyedObjectExplodesNineTimesAndVanishes180StepsLater) {
  SeTable[2] = 900001;
  SeTable[3] = 900002;
  ObjectRecord* o = PutObject(kBuildingType, 2, Vec3{300, 100, 300});
  o->hp = 0;
  Steps(o, 1);
  EXPECT_EQ(o->state, OBJECT_BURNING);
  EXPECT_EQ(o->timer, 180);
  Steps(o, 179);
  EXPECT_EQ(o->state, OBJECT_BURNING);
  EXPECT_EQ(CountLog("SEPlay 再生失敗 senum:2"), 8);
  EXPECT_EQ(CountLog("SEPlay 再生失敗 senum:3"), 0);
  Steps(o, 1);
  EXPECT_EQ(o->state, OBJECT_FREE);
  EXPECT_EQ(o->model, -1);
  EXPECT_EQ(CountLog("SEPlay 再生失敗 senum:2"), 9);
  EXPECT_EQ(CountLog("SEPlay 再生失敗 senum:3"), 1);
  SeTable[2] = SeTable[3] = -1;
  // An indestructible object never burns.
  ObjectRecord* rock = PutObject(kBuildingType, 2, Cell(5, 5));
  rock->hp = rock->hpMax = 0;
  Steps(rock, 10);
  EXPECT_EQ(rock->state, OBJECT_STANDING);
}

TEST_F(ObjectTest, AtGameSpeedThreeABurningObjectVanishesAfter60Frames) {
  ObjectRecord* o = PutObject(kBuildingType, 2, Cell(5, 5));
  o->hp = 0;
  o->state = OBJECT_BURNING;
  o->timer = 180;
  BattleState.speed = 3;
  for (int frame = 1; frame <= 60; frame++) {
    ObjectUpdate();
    if (frame == 59) {
      EXPECT_EQ(o->state, OBJECT_BURNING);
    }
  }
  EXPECT_EQ(o->state, OBJECT_FREE);
  // Speed 0 and the still modes step nothing.
  ObjectRecord* p = PutObject(kBuildingType, 2, Cell(5, 5));
  p->hp = 0;
  BattleState.speed = 0;
  ObjectUpdate();
  BattleState.speed = 1;
  BattleState.mode = MODE_SCENE;
  ObjectUpdate();
  EXPECT_EQ(p->state, OBJECT_STANDING);
}

TEST_F(ObjectTest, AStationRepairsTheHurtUnitsOfItsSideWithinItsReach) {
  struct Case {
    int di, dk, side;
    float hp;
    int repaired;
  } cases[] = {
      {2, 2, 1, 500, 1},  {-2, 0, 1, 500, 1}, {3, 0, 1, 500, 0},
      {0, -3, 1, 500, 0}, {1, 1, 2, 500, 0},  {1, 1, 1, 800, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.di << ", " << c.dk << " side " << c.side << " hp " << c.hp);
    BattleInitOnce();
    MapBuilder(40, 2, 40).Floor();
    ObjectRecord* s = PutObject(kStationType, 1, Cell(20, 20));
    PutUnit(4, c.side, Cell(20 + c.di, 20 + c.dk))->hp = c.hp;
    EXPECT_EQ(ObjectRepairUnits(s), c.repaired);
  }
  ObjectRecord* s = &ObjectTable[1];
  Steps(s, 179);
  EXPECT_EQ(s->supplyTicks, 179);
  Steps(s, 1);
  EXPECT_EQ(s->supplyTicks, 0);
  // Without a reach nothing is counted.
  ObjectRecord* b = PutObject(kBuildingType, 1, Cell(3, 3));
  Steps(b, 200);
  EXPECT_EQ(b->supplyTicks, 0);
}

}  // namespace

// Explosions and rays: the rows each explosion stores and their order, the
// puffs' rings and motion, the flash, the ray's growth to its end, and an
// explosion into a table without room for it.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "battle/effects/effect.h"
#include "battle/effects/effect_presets.h"
#include "battle/units/unit.h"
#include "platform/random.h"
#include "shell/math_util.h"
#include "tests/battle/support/battle_world_fixture.h"

namespace {

// Runs the explosion presets and the ray against the shared EffectData table, then reads back
// every row whose life is not zero, in table order. Each check calls EffectInit first, so the rows
// it sees are the ones that call stored. Checks that involve random draws are repeated over
// several seeds, and their bounds hold for any draw. Some rows are stepped with EffectUpdate to
// check where their size and life end. The last test fills the table almost completely to see
// where rows go once the free ones run out.
constexpr float kX = 2000, kY = 250, kZ = 1800;

class EffectExplosionTest : public BattleWorldTest {
 protected:
  // Scans from row 0 upward, so rows come back in table order. This matches the order they were
  // stored in only when the table started empty.
  static std::vector<int> StoredRows() {
    std::vector<int> rows;
    for (int i = 0; i < EFFECT_COUNT; i++) {
      if (EffectData[i].life != 0) rows.push_back(i);
    }
    return rows;
  }
  static std::vector<int> Types() {
    std::vector<int> t;
    for (int row : StoredRows()) t.push_back(EffectData[row].type);
    return t;
  }
  // Each random check runs once per seed, so a bound has to hold for more than one draw.
  static constexpr uint32_t kSeeds[] = {4, 5, 6, 2024};
};

TEST_F(EffectExplosionTest, EachExplosionStoresItsRowsInOrder) {
  const std::vector<int> smoke3(3, 1), fire3(3, 2);
  struct Case {
    const char* name;
    std::function<void()> call;
    std::vector<int> types, lives;
  } cases[] = {
      {"Explosion", [] { EffectExplosion(kX, kY, kZ); }, {1, 2, 501}, {60, 60, 20}},
      {"ExplosionLarge",
       [] { EffectExplosionLarge(kX, kY, kZ); },
       {1, 1, 1, 1, 2, 2, 2, 2, 501, 1001, 1001, 1001},
       {80, 80, 80, 60, 60, 60, 60, 40, 20, 50, 50, 50}},
      {"ExplosionHuge",
       [] { EffectExplosionHuge(kX, kY, kZ); },
       {1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 501, 1001, 1001, 1001, 1001, 1001},
       // The last fire ring's fades (10 + 60) exceed its 60: stored with 75.
       {100, 100, 100, 100, 100, 80, 80, 80, 80, 80, 80, 75, 75, 75, 20, 50, 50, 50, 50, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the rows left by the previous case, so this case sees only its own rows.
    EffectInit();
    c.call();
    EXPECT_EQ(Types(), c.types);
    std::vector<int> lives;
    for (int row : StoredRows()) lives.push_back(EffectData[row].life);
    EXPECT_EQ(lives, c.lives);
  }
  // After the loop the table holds the huge explosion. Row 11 is in its last fire ring, which was
  // stored with life 75 while its lifeTotal keeps 60.
  EXPECT_EQ(EffectData[11].lifeTotal, 60);
  // The table had room for every row, so nothing was logged.
  EXPECT_TRUE(LogLines().empty());
}

TEST_F(EffectExplosionTest, PuffsAreBlackSmokeOrOrangeFireThatSlowAndSpinDown) {
  for (uint32_t seed : kSeeds) {
    RandomSeed(seed);
    EffectInit();
    EffectExplosionHuge(kX, kY, kZ);
    // Rows 0 to 13 are the huge explosion's 8 smoke puffs and then its 6 fire puffs.
    for (int row = 0; row < 14; row++) {
      SCOPED_TRACE(row);
      const EffectDataRecord& e = EffectData[row];
      const float l = static_cast<float>(e.lifeTotal);
      // One velocity u and one spin w shared with their changes.
      EXPECT_NEAR(e.acc.x, -1.5f * e.vel.x / l, 1e-5f);
      // The vertical acceleration adds 0.01 each step on top of the braking. For example, with
      // vel.y 2 and lifeTotal 100, acc.y is -0.03 + 0.01 = -0.02.
      EXPECT_NEAR(e.acc.y, -1.5f * e.vel.y / l + 0.01f, 1e-5f);
      EXPECT_NEAR(e.acc.z, -1.5f * e.vel.z / l, 1e-5f);
      EXPECT_NEAR(e.rotAcc.z, -1.5f * e.rotVel.z / l, 1e-6f);
      EXPECT_FLOAT_EQ(e.alphaMax, 255);
      // Opacity starts at 0 and has to fade in toward the peak of 255.
      EXPECT_FLOAT_EQ(e.alpha, 0);
      if (e.type == 1) {
        EXPECT_FLOAT_EQ(e.color.r, 0);
        EXPECT_LE(AbsValue(e.rotVel.z), 0.3141593f);
      } else {
        EXPECT_FLOAT_EQ(e.color.r, 1);
        EXPECT_FLOAT_EQ(e.color.g, 0.3f);
        EXPECT_LE(AbsValue(e.rotVel.z), 0.1570797f);
      }
      EXPECT_FLOAT_EQ(e.color.b, 0);
    }
    // The first ring: five puffs of growth 0.06, fades 50 / 50.
    EXPECT_FLOAT_EQ(EffectData[0].scale.x, 2);
    EXPECT_FLOAT_EQ(EffectData[4].scaleVel.z, 0.06f);
    EXPECT_FLOAT_EQ(EffectData[4].fadeOut, 50);
  }
}

TEST_F(EffectExplosionTest, TheLargeExplosionsFirstRingStandsUnevenlyAndMovesOut) {
  // Each offset lies 30 from the centre: 26.29² + 14.45² ≈ 900.
  const float offsets[3][2] = {{0, 30}, {26.29f, -14.45f}, {-25.33f, -16.07f}};
  for (uint32_t seed : kSeeds) {
    RandomSeed(seed);
    EffectInit();
    EffectExplosionLarge(kX, kY, kZ);
    for (int i = 0; i < 3; i++) {
      SCOPED_TRACE(i);
      const EffectDataRecord& e = EffectData[i];
      // The 0.02 above 50 covers the rounding of the two-decimal offsets.
      EXPECT_LE(AbsValue(e.pos.x - (kX + offsets[i][0])), 50.02f);
      EXPECT_LE(AbsValue(e.pos.y - kY), 50.0f);
      EXPECT_LE(AbsValue(e.pos.z - (kZ + offsets[i][1])), 50.02f);
      // Out from the centre at 15 a step, give or take 3 on each axis.
      const float outX = offsets[i][0] / 2, outZ = offsets[i][1] / 2;
      EXPECT_LE(AbsValue(e.vel.x - outX), 3.01f);
      EXPECT_LE(AbsValue(e.vel.z - outZ), 3.01f);
      EXPECT_LE(AbsValue(e.vel.y), 3.0f);  // no rise in this ring
    }
    // The centre smoke after it rises at 5, give or take 3.
    EXPECT_GE(EffectData[3].vel.y, 2 - 1e-4f);
    EXPECT_LE(EffectData[3].vel.y, 8 + 1e-4f);
  }
}

TEST_F(EffectExplosionTest, FlashesShrinkOverTheirTwentySteps) {
  struct Case {
    std::function<void()> call;
    int row;
    float start, end;
  } cases[] = {
      {[] { EffectExplosion(kX, kY, kZ); }, 2, 1.5f, 0.5f},
      {[] { EffectExplosionLarge(kX, kY, kZ); }, 8, 2, 0},
      {[] { EffectExplosionHuge(kX, kY, kZ); }, 14, 3, 0},
  };
  for (const Case& c : cases) {
    EffectInit();
    c.call();
    EffectDataRecord& e = EffectData[c.row];
    // The steps below update this row, so the case stops here if it is not the flash.
    ASSERT_EQ(e.type, 501);
    EXPECT_FLOAT_EQ(e.pos.x, kX);
    EXPECT_FLOAT_EQ(e.scale.x, c.start);
    // Only x and y shrink; depth stays at 1.
    EXPECT_FLOAT_EQ(e.scale.z, 1);
    EXPECT_LE(AbsValue(e.rotVel.z), 0.0314160f);
    EXPECT_FLOAT_EQ(e.color.g, 0.8f);
    // Twenty updates use up the flash's life of 20. The large flash, for example, goes from 2 to
    // 0, which is 0.1 a step.
    for (int step = 0; step < 20; step++) EffectUpdate(c.row);
    EXPECT_NEAR(e.scale.x, c.end, 1e-5f);
    EXPECT_NEAR(e.scale.y, c.end, 1e-5f);
    EXPECT_EQ(e.life, 0);
  }
}

TEST_F(EffectExplosionTest,
       ARayGrowsToThreeHundredFiftyTimesItsSizeAsItsWedgesCloseAndItsLifeEnds) {
  for (uint32_t seed : kSeeds) {
    RandomSeed(seed);
    EffectInit();
    // Unit -1 means the ray follows no unit; 4 is the size.
    EffectRay(kX, kY, kZ, -1, 4, ColorF{0.5f, 0.4f, 0.3f, 1});
    EffectDataRecord& e = EffectData[0];
    EXPECT_EQ(e.type, 1001);
    EXPECT_EQ(e.life, 50);
    EXPECT_LE(AbsValue(e.rot.x), 3.141593f);
    EXPECT_GE(e.rot.y, -1e-6f);
    EXPECT_LE(e.rot.y, 1.570797f);
    EXPECT_LE(AbsValue(e.rotVel.x), 0.0314160f);
    EXPECT_FLOAT_EQ(e.scale.x, 0.3141592f);
    // Length starts at 100 times the size: 4 gives 400.
    EXPECT_FLOAT_EQ(e.scale.z, 400);
    EXPECT_FLOAT_EQ(e.fadeIn, 5);
    EXPECT_FLOAT_EQ(e.fadeOut, 40);
    EXPECT_FLOAT_EQ(e.color.g, 0.4f);
    // After 49 steps one step of life remains and the width is still open, so the width reaches 0
    // only on the final step.
    for (int step = 0; step < 49; step++) EffectUpdate(0);
    EXPECT_EQ(e.life, 1);
    EXPECT_GT(e.scale.x, 0.005f);
    EffectUpdate(0);
    EXPECT_EQ(e.life, 0);
    // The final length is 350 times the size, 1400 for size 4, which is 3.5 times the 400 it
    // started with.
    EXPECT_NEAR(e.scale.z, 350 * 4, 1e-2f);
    EXPECT_NEAR(e.scale.x, 0, 1e-5f);
    EXPECT_NEAR(e.scale.y, 0, 1e-5f);
    EXPECT_FLOAT_EQ(e.alpha, 0);
  }
  // The explosions' rays: sizes 5 and 8, their colours.
  EffectInit();
  EffectExplosionLarge(kX, kY, kZ);
  // A length of 500 means size 5, at 100 per unit of size.
  EXPECT_FLOAT_EQ(EffectData[9].scale.z, 500);
  EXPECT_FLOAT_EQ(EffectData[9].color.r, 0.5f);
  EXPECT_EQ(EffectData[9].unit, -1);
  EffectInit();
  EffectExplosionHuge(kX, kY, kZ);
  // A length of 800 means size 8.
  EXPECT_FLOAT_EQ(EffectData[19].scale.z, 800);
  EXPECT_FLOAT_EQ(EffectData[19].color.g, 0.8f);
}

TEST_F(EffectExplosionTest, ARayGivenAUnitFollowsIt) {
  UnitData[9].state = UNIT_STAND;
  UnitData[9].body.pos = Vec3{10, 20, 30};
  // Unit 9 is standing, so the ray takes the unit's row.
  EffectRay(kX, kY, kZ, 9, 1, ColorF{1, 1, 1, 1});
  EXPECT_EQ(EffectData[0].unit, 9);
  EffectUpdate(0);
  // The update moves the ray onto the unit's body position.
  EXPECT_FLOAT_EQ(EffectData[0].pos.x, 10);
  UnitData[9].state = 0;
  // Once the unit is no longer standing, the next update ends the ray.
  EffectUpdate(0);
  EXPECT_EQ(EffectData[0].life, 0);
}

TEST_F(EffectExplosionTest, AHugeExplosionIntoANearlyFullTableOverwritesWhatDoesNotFit) {
  EffectDataRecord t;
  EffectClear(&t);
  t.life = 900;
  // Each EffectSet takes the next row, so this leaves the last 11 rows free.
  for (int i = 0; i < EFFECT_COUNT - 11; i++) EffectSet(&t);
  // The 20 rows are 8 smoke, 6 fire, 1 flash and 5 rays. The free rows take the 8 smoke and 3
  // fire, so row 500 is fire. The other 9 wrap to rows 0 to 8: rows 0 to 2 get fire, row 3 the
  // flash and rows 4 to 8 the rays.
  EffectExplosionHuge(kX, kY, kZ);
  // Eleven rows into the free ones (490 .. 500), then from row 0 on over live ones.
  EXPECT_EQ(EffectData[500].type, 2);
  EXPECT_EQ(EffectData[0].type, 2);
  EXPECT_EQ(EffectData[8].type, 1001);
  // Row 9 was past the wrap, so its filler row survives.
  EXPECT_EQ(EffectData[9].life, 900);
  // One log line is written for each of the 9 rows overwritten.
  EXPECT_EQ(LogLines(), std::vector<std::string>(9, "EffectSet エフェクト数オーバー"));
}

}  // namespace

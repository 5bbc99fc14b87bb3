// The one-row presets: one table over all of them (rows stored, type, life,
// fades, peak opacity, colours), then the motion of each family with its
// random values checked as ranges and as draws shared between fields.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "battle/effects/effect.h"
#include "battle/effects/effect_presets.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "platform/random.h"
#include "shell/math_util.h"
#include "tests/battle/support/battle_world_fixture.h"

namespace {

// Checks the effect presets by calling each one on an emptied table and copying out the rows it
// stored, in order. A single table compares every preset's row count, type, life, fades, peak
// opacity, colours and unit row. Then each family of presets gets its own motion checks. Random
// values are checked as ranges over several seeds, and fields drawn from the same value are
// checked against each other. The fixture makes unit 5 a standing unit for the orbit presets. A
// few checks step a row with EffectUpdate to see where it ends. The last test shows how a full
// table is overwritten.
constexpr float kX = 1000, kY = 300, kZ = 1400, kYaw = 0.5f, kPitch = 0.2f, kSize = 2,
                kAngle = 0.7f;
constexpr ColorF kGiven{0.3f, 0.6f, 0.9f, 1};
constexpr int kUnit = 5;

class EffectPresetsTest : public BattleWorldTest {
 protected:
  // Gives unit 5 a standing state, a body position and a half-size. The orbit checks read this
  // position back as (600, 150).
  void SetUp() override {
    BattleWorldTest::SetUp();
    UnitData[kUnit].state = UNIT_STAND;
    UnitData[kUnit].body.pos = Vec3{600, 150, 700};
    UnitData[kUnit].body.half = Vec3{50, 40, 50};
  }
  // The rows the call stored, in the order stored (from an empty table).
  static std::vector<EffectDataRecord> Stored(const std::function<void()>& call) {
    // Clears the table first so rows from an earlier call are not counted. The rows are copied
    // out, so later calls cannot change them.
    EffectInit();
    call();
    std::vector<EffectDataRecord> rows;
    for (const EffectDataRecord& e : EffectData) {
      if (e.life != 0) rows.push_back(e);
    }
    return rows;
  }
  // Records a failure when the count is not 1. It returns an empty record when nothing was stored,
  // so the caller never reads past the end.
  static EffectDataRecord One(const std::function<void()>& call) {
    const std::vector<EffectDataRecord> rows = Stored(call);
    EXPECT_EQ(rows.size(), 1u);
    return rows.empty() ? EffectDataRecord{} : rows[0];
  }
  static float Length(Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
  // Turns AngleToVector's output parameter into a return value. The tests use it to build expected
  // velocities from a yaw, pitch and length.
  static Vec3 AV(float yaw, float pitch, float length) {
    Vec3 v;
    AngleToVector(&v, yaw, pitch, length);
    return v;
  }
  // Seeds tried for each random check.
  static constexpr uint32_t kSeeds[] = {1, 2, 3, 99, 12345, 777777};
};

// Compares all four channels. The do-while(0) makes the macro act as a single statement.
#define EXPECT_COLOUR(c, r_, g_, b_, a_) \
  do {                                   \
    EXPECT_FLOAT_EQ((c).r, r_);          \
    EXPECT_FLOAT_EQ((c).g, g_);          \
    EXPECT_FLOAT_EQ((c).b, b_);          \
    EXPECT_FLOAT_EQ((c).a, a_);          \
  } while (0)

TEST_F(EffectPresetsTest, EveryPresetStoresItsRowsWithItsTypeLifeFadesPeakAndColours) {
  const ColorF white{1, 1, 1, 1}, black{0, 0, 0, 1};
  struct Case {
    const char* name;
    std::function<void()> call;
    int rows, type, life;
    float fadeIn, fadeOut, peak;
    ColorF colour, colour2;
  } cases[] = {
      {"Dust", [] { EffectDust(kX, kY, kZ); }, 1, 201, 40, 2, 20, 180, white, black},
      {"Smoke", [] { EffectSmoke(kX, kY, kZ); }, 1, 101, 20, 2, 10, 160, white, black},
      {"MuzzleSmoke", [] { EffectMuzzleSmoke(kX, kY, kZ, kYaw, kPitch); }, 1, 101, 20, 2, 10, 160,
       white, black},
      {"HitSmoke", [] { EffectHitSmoke(kX, kY, kZ, kYaw, kPitch); }, 1, 101, 40, 2, 30, 160, white,
       black},
      {"BlastSmoke", [] { EffectBlastSmoke(kX, kY, kZ, kYaw, kPitch); }, 1, 101, 80, 10, 60, 160,
       white, black},
      {"HitFlash", [] { EffectHitFlash(kX, kY, kZ, kYaw, kPitch); }, 1, 1, 30, 5, 20, 255, white,
       black},
      {"Spark",
       [] { EffectSpark(kX, kY, kZ, kYaw, kPitch); },
       1,
       2,
       60,
       5,
       20,
       255,
       {1, 0.6f, 0.2f, 1},
       black},
      {"SmokeBlack", [] { EffectSmokeBlack(kX, kY, kZ); }, 1, 1, 80, 5, 40, 255, black, black},
      {"InfantryFlash",
       [] { EffectInfantryFlash(kX, kY, kZ, kYaw, kPitch); },
       1,
       402,
       3,
       0,
       0,
       255,
       {1, 0.8f, 0.4f, 1},
       black},
      {"MuzzleFlash",
       [] { EffectMuzzleFlash(kX, kY, kZ, kYaw, kPitch); },
       1,
       402,
       5,
       1,
       2,
       255,
       {1, 0.8f, 0.4f, 1},
       black},
      {"MuzzleFlashLarge",
       [] { EffectMuzzleFlashLarge(kX, kY, kZ, kYaw, kPitch); },
       2,
       402,
       8,
       1,
       2,
       255,
       {1, 0.8f, 0.4f, 1},
       black},
      {"CannonBlast",
       [] { EffectCannonBlast(kX, kY, kZ, kYaw, kPitch); },
       5,
       402,
       30,
       3,
       10,
       255,
       {1, 0.8f, 0.4f, 1},
       black},
      {"Streak",
       [] { EffectStreak(kX, kY, kZ, kAngle); },
       1,
       1301,
       20,
       3,
       10,
       255,
       {0.2f, 0.8f, 1, 1},
       black},
      {"StreakLong",
       [] { EffectStreakLong(kX, kY, kZ, kAngle); },
       1,
       1301,
       40,
       3,
       20,
       255,
       {0.2f, 0.8f, 1, 1},
       black},
      {"StreakHuge",
       [] { EffectStreakHuge(kX, kY, kZ, kAngle); },
       1,
       1301,
       60,
       3,
       40,
       255,
       {0.2f, 0.8f, 1, 1},
       black},
      {"BeamRise", [] { EffectBeamRise(kX, kY, kZ); }, 1, 1501, 20, 10, 10, 255, white, black},
      {"Beam", [] { EffectBeam(kX, kY, kZ); }, 1, 1501, 120, 10, 10, 255, white, black},
      {"Cartridge",
       [] { EffectCartridge(kX, kY, kZ, kSize, kYaw, kPitch); },
       1,
       1101,
       80,
       5,
       30,
       255,
       {0.8f, 0.8f, 0.8f, 1},
       white},
      {"Grenade",
       [] { EffectGrenade(kX, kY, kZ, kSize, kYaw, kPitch); },
       1,
       1201,
       80,
       10,
       10,
       255,
       {0.8f, 0.8f, 0.8f, 1},
       white},
      {"Debris", [] { EffectDebris(kX, kY, kZ, kGiven); }, 1, 301, 60, 5, 20, 255, kGiven, black},
      {"DebrisLarge", [] { EffectDebrisLarge(kX, kY, kZ, kGiven); }, 1, 301, 80, 5, 40, 255, kGiven,
       black},
      {"Fragment", [] { EffectFragment(kX, kY, kZ, kGiven); }, 1, 901, 60, 5, 20, 255, kGiven,
       white},
      {"FragmentLarge", [] { EffectFragmentLarge(kX, kY, kZ, kGiven); }, 1, 901, 60, 5, 30, 255,
       kGiven, white},
      {"WarpRing", [] { EffectWarpRing(kX, kY, kZ, kGiven); }, 1, 801, 25, 2, 20, 255, kGiven,
       black},
      {"WarpRingLarge", [] { EffectWarpRingLarge(kX, kY, kZ, kGiven); }, 1, 801, 80, 2, 60, 255,
       kGiven, black},
      {"OrbitSmall", [] { EffectOrbitSmall(kUnit, kGiven); }, 1, 1401, 120, 5, 10, 255, kGiven,
       black},
      {"Orbit", [] { EffectOrbit(kUnit, kGiven); }, 1, 1401, 120, 5, 10, 255, kGiven, black},
      {"OrbitLarge", [] { EffectOrbitLarge(kUnit, kGiven); }, 1, 1401, 120, 5, 10, 255, kGiven,
       black},
      {"Repair", [] { EffectRepair(kX, kY, kZ, kGiven); }, 1, 601, 60, 3, 30, 255, kGiven, black},
      {"WarpSpark", [] { EffectWarpSpark(kX, kY, kZ, kGiven); }, 1, 701, -1, 5, 20, 255, kGiven,
       black},
      // The other names of the battle for some of them.
      {"SmokeTrail", [] { EffectSmokeTrail(kX, kY, kZ, kYaw, kPitch); }, 1, 101, 20, 2, 10, 160,
       white, black},
      {"Flame",
       [] { EffectFlame(kX, kY, kZ, kYaw, kPitch); },
       1,
       2,
       60,
       5,
       20,
       255,
       {1, 0.6f, 0.2f, 1},
       black},
      {"RingLarge", [] { EffectRingLarge(kX, kY, kZ, kGiven); }, 1, 801, 80, 2, 60, 255, kGiven,
       black},
      {"UnitAura", [] { EffectUnitAura(kUnit, kGiven); }, 1, 1401, 120, 5, 10, 255, kGiven, black},
      {"SparkSmall",
       [] { EffectSparkSmall(kX, kY, kZ, kAngle); },
       1,
       1301,
       20,
       3,
       10,
       255,
       {0.2f, 0.8f, 1, 1},
       black},
      {"SparkMedium",
       [] { EffectSparkMedium(kX, kY, kZ, kAngle); },
       1,
       1301,
       40,
       3,
       20,
       255,
       {0.2f, 0.8f, 1, 1},
       black},
      {"SparkLarge",
       [] { EffectSparkLarge(kX, kY, kZ, kAngle); },
       1,
       1301,
       60,
       3,
       40,
       255,
       {0.2f, 0.8f, 1, 1},
       black},
      {"BeamGround", [] { EffectBeamGround(kX, kY, kZ); }, 1, 1501, 120, 10, 10, 255, white, black},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<EffectDataRecord> rows = Stored(c.call);
    ASSERT_EQ(static_cast<int>(rows.size()), c.rows);
    const EffectDataRecord& e = rows[0];
    EXPECT_EQ(e.type, c.type);
    // A life of -1 in the table marks a random life. For WarpSpark it falls between 60 and 80.
    if (c.life > 0) {
      EXPECT_EQ(e.life, c.life);
    } else {
      EXPECT_GE(e.life, 60);
      EXPECT_LE(e.life, 80);
    }
    // When a row is stored, its lifeTotal equals its life.
    EXPECT_EQ(e.lifeTotal, e.life);
    EXPECT_FLOAT_EQ(e.fadeIn, c.fadeIn);
    EXPECT_FLOAT_EQ(e.fadeOut, c.fadeOut);
    EXPECT_FLOAT_EQ(e.alphaMax, c.peak);
    // A row with a fade-in starts invisible. InfantryFlash has a fade-in of 0, so it starts at its
    // peak of 255.
    EXPECT_FLOAT_EQ(e.alpha, c.fadeIn > 0 ? 0.0f : c.peak);
    EXPECT_COLOUR(e.color, c.colour.r, c.colour.g, c.colour.b, c.colour.a);
    EXPECT_COLOUR(e.color2, c.colour2.r, c.colour2.g, c.colour2.b, c.colour2.a);
    // Only the type 1401 orbit family carries a unit row; every other preset stores -1.
    EXPECT_EQ(e.unit, c.type == 1401 ? kUnit : -1);
  }
  EXPECT_TRUE(LogLines().empty());
}

TEST_F(EffectPresetsTest, PresetsThatCallOthersStoreTheirRowsInOrder) {
  auto types = [](const std::vector<EffectDataRecord>& rows) {
    std::vector<int> t;
    for (const EffectDataRecord& e : rows) t.push_back(e.type);
    return t;
  };
  EXPECT_EQ(types(Stored([] { EffectMuzzleFlashLarge(kX, kY, kZ, kYaw, kPitch); })),
            (std::vector<int>{402, 101}));
  const std::vector<EffectDataRecord> blast =
      Stored([] { EffectCannonBlast(kX, kY, kZ, kYaw, kPitch); });
  // CannonBlast stores its flash, then the blast smoke, then the plain explosion's three rows.
  EXPECT_EQ(types(blast), (std::vector<int>{402, 101, 1, 2, 501}));
  // The smoke is the blast smoke's; the explosion centres on the point.
  EXPECT_EQ(blast[1].life, 80);
  // Row 4 is the explosion's flash, and it sits on the given point.
  EXPECT_NEAR(blast[4].pos.x, kX, 1e-3f);
}

TEST_F(EffectPresetsTest, DustRisesFromTheGroundWithinThirtyOfThePoint) {
  for (uint32_t seed : kSeeds) {
    RandomSeed(seed);
    const EffectDataRecord e = One([] { EffectDust(kX, kY, kZ); });
    EXPECT_LE(AbsValue(e.pos.x - kX), 30.0f);
    EXPECT_LE(AbsValue(e.pos.z - kZ), 30.0f);
    // Dust sits 10 above the ground height at the point.
    EXPECT_FLOAT_EQ(e.pos.y, BlockGroundHeight(kX, kY, kZ) + 10);
    EXPECT_FLOAT_EQ(e.scale.x, 0.05f);
    EXPECT_FLOAT_EQ(e.scaleVel.y, 0.03f);
    EXPECT_FLOAT_EQ(e.vel.y, 0);
  }
}

TEST_F(EffectPresetsTest, SmokesAlongALinePassThePointHalfwayAndStopGrowingAtTheEnd) {
  struct Case {
    const char* name;
    std::function<void()> call;
    float speed;    // along AV(yaw, pitch, 1)
    float halfway;  // steps until it passes the point
    float growth;
  } cases[] = {
      {"MuzzleSmoke", [] { EffectMuzzleSmoke(kX, kY, kZ, kYaw, kPitch); }, -3, 0, 0.1f},
      {"HitSmoke", [] { EffectHitSmoke(kX, kY, kZ, kYaw, kPitch); }, -5, 20, 0.3f},
      {"BlastSmoke", [] { EffectBlastSmoke(kX, kY, kZ, kYaw, kPitch); }, -2, 40, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EffectDataRecord e = One(c.call);
    const Vec3 v = AV(kYaw, kPitch, c.speed);
    EXPECT_NEAR(e.vel.x, v.x, 1e-4f);
    EXPECT_NEAR(e.vel.y, v.y, 1e-4f);
    // The start is set back against the velocity, so the smoke passes the point after the given
    // number of steps. HitSmoke, with speed -5 and 20 steps, starts 100 along the shot direction
    // and drifts back through the point. MuzzleSmoke, with 0 steps, starts on the point.
    EXPECT_NEAR(e.pos.x + c.halfway * e.vel.x, kX, 1e-2f);
    EXPECT_NEAR(e.pos.y + c.halfway * e.vel.y, kY, 1e-2f);
    EXPECT_NEAR(e.pos.z + c.halfway * e.vel.z, kZ, 1e-2f);
    EXPECT_FLOAT_EQ(e.scaleVel.x, c.growth);
    // Growth slows by its own size divided by the life, so it reaches 0 when the life ends. For
    // HitSmoke that is -0.3 / 40 = -0.0075 a step.
    EXPECT_FLOAT_EQ(e.scaleAcc.z, -c.growth / static_cast<float>(e.life));
    EXPECT_FLOAT_EQ(e.rot.x, kPitch);
    EXPECT_FLOAT_EQ(e.rot.y, kYaw);
    EXPECT_LE(AbsValue(e.rot.z), 3.141593f);
    EXPECT_LE(AbsValue(e.rotVel.z), 0.1570797f);
  }
  const EffectDataRecord smoke = One([] { EffectSmoke(kX, kY, kZ); });
  // Plain smoke ignores the given height and sits 100 above the ground.
  EXPECT_FLOAT_EQ(smoke.pos.y, BlockGroundHeight(kX, kY, kZ) + 100);
  EXPECT_FLOAT_EQ(smoke.rot.x, -1.570796f);
  EXPECT_FLOAT_EQ(smoke.scaleAcc.x, -0.01f);
}

TEST_F(EffectPresetsTest, FlashesSparksAndBlackSmokeSpinDownOverTheirLife) {
  struct Case {
    const char* name;
    std::function<void()> call;
    float speed;  // 0: a fixed (1, 3, 1)
    float spread;
  } cases[] = {
      {"HitFlash", [] { EffectHitFlash(kX, kY, kZ, kYaw, kPitch); }, 10, 0},
      {"Spark", [] { EffectSpark(kX, kY, kZ, kYaw, kPitch); }, 15, 0.1570797f},
      {"SmokeBlack", [] { EffectSmokeBlack(kX, kY, kZ); }, 0, 0},
  };
  for (uint32_t seed : kSeeds) {
    RandomSeed(seed);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const EffectDataRecord e = One(c.call);
      // One spin w drawn once: it dies away over the life.
      EXPECT_LE(AbsValue(e.rotVel.z), 0.3141593f);
      // The spin slows by its own size divided by the life, so it reaches 0 at the end of the
      // life.
      EXPECT_FLOAT_EQ(e.rotAcc.z, -e.rotVel.z / static_cast<float>(e.life));
      EXPECT_FLOAT_EQ(e.acc.y, 0.1f);
      // SmokeBlack takes no direction; it only rises at 3.
      if (c.speed == 0) {
        EXPECT_FLOAT_EQ(e.vel.y, 3);
        continue;
      }
      EXPECT_NEAR(Length(e.vel), c.speed, 1e-3f);
      float yaw = 0, pitch = 0, d = 0;
      // Recovers the velocity's yaw and pitch from the origin. HitFlash has a spread of 0, so it
      // must point exactly along the shot.
      VectorToAngle(0, 0, 0, e.vel.x, e.vel.y, e.vel.z, &yaw, &pitch, &d);
      EXPECT_NEAR(yaw, kYaw, c.spread + 1e-4f);
      EXPECT_NEAR(pitch, kPitch, c.spread + 1e-4f);
    }
  }
}

TEST_F(EffectPresetsTest, MuzzleFlashesPointAlongTheShotAndGrowAcrossIt) {
  struct Case {
    const char* name;
    std::function<void()> call;
    float scale, growth;
  } cases[] = {
      {"InfantryFlash", [] { EffectInfantryFlash(kX, kY, kZ, kYaw, kPitch); }, 0.1f, 0.01f},
      {"MuzzleFlash", [] { EffectMuzzleFlash(kX, kY, kZ, kYaw, kPitch); }, 0.5f, 0.05f},
      {"MuzzleFlashLarge", [] { EffectMuzzleFlashLarge(kX, kY, kZ, kYaw, kPitch); }, 1, 0.1f},
      {"CannonBlast", [] { EffectCannonBlast(kX, kY, kZ, kYaw, kPitch); }, 2, 0.05f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Presets that store several rows put the flash first, so only row 0 is checked.
    const EffectDataRecord e = Stored(c.call)[0];
    EXPECT_FLOAT_EQ(e.pos.x, kX);
    EXPECT_FLOAT_EQ(e.vel.x, 0);
    EXPECT_FLOAT_EQ(e.rot.x, kPitch);
    EXPECT_FLOAT_EQ(e.rot.y, kYaw);
    EXPECT_LE(AbsValue(e.rotVel.z), 0.0628319f);
    // The length along the shot is fixed, while x and y widen by the growth each step.
    EXPECT_FLOAT_EQ(e.scale.z, c.scale);
    EXPECT_FLOAT_EQ(e.scaleVel.x, c.growth);
    EXPECT_FLOAT_EQ(e.scaleVel.y, c.growth);
    EXPECT_FLOAT_EQ(e.scaleVel.z, 0);
  }
  // No fades: the infantry flash shows at full opacity for its 3 steps.
  EffectInit();
  EffectInfantryFlash(kX, kY, kZ, kYaw, kPitch);
  // With fadeIn and fadeOut both 0, the flash stays at 255 for each of its 3 steps and then ends.
  for (int step = 0; step < 3; step++) {
    EXPECT_FLOAT_EQ(EffectData[0].alpha, 255);
    EffectUpdate(0);
  }
  EXPECT_EQ(EffectData[0].life, 0);
}

TEST_F(EffectPresetsTest, StreaksTurnByTheScreenAngleAndBeamsStandOnTheGroundOrRise) {
  const EffectDataRecord streak = One([] { EffectStreakHuge(kX, kY, kZ, kAngle); });
  // The streak is turned in the screen plane by the given angle.
  EXPECT_FLOAT_EQ(streak.rot.z, kAngle);
  EXPECT_FLOAT_EQ(streak.scale.y, 5);
  EXPECT_FLOAT_EQ(streak.scaleVel.z, 0);
  const EffectDataRecord rise = One([] { EffectBeamRise(kX, kY, kZ); });
  EXPECT_FLOAT_EQ(rise.pos.y, kY);
  // BeamRise starts at the given height and rises at 20 a step.
  EXPECT_FLOAT_EQ(rise.vel.y, 20);
  EXPECT_FLOAT_EQ(rise.scale.x, 0.05f);
  const EffectDataRecord beam = One([] { EffectBeam(kX, kY, kZ); });
  // Beam, like plain smoke, stands 100 above the ground and does not move.
  EXPECT_FLOAT_EQ(beam.pos.y, BlockGroundHeight(kX, kY, kZ) + 100);
  EXPECT_FLOAT_EQ(beam.vel.y, 0);
  EXPECT_FLOAT_EQ(beam.scale.y, 0.5f);
}

TEST_F(EffectPresetsTest, CartridgesAndGrenadesLeaveAsTheGunSays) {
  for (uint32_t seed : kSeeds) {
    RandomSeed(seed);
    const EffectDataRecord c = One([] { EffectCartridge(kX, kY, kZ, kSize, kYaw, kPitch); });
    // Out of the side, 0.35 pi up, speed 6 and a wobble of up to 1 an axis.
    const Vec3 out = AV(kYaw - 1.570796f, 1.0995572f, 6);
    EXPECT_LE(AbsValue(c.vel.x - out.x), 1.0001f);
    EXPECT_LE(AbsValue(c.vel.y - out.y), 1.0001f);
    EXPECT_LE(AbsValue(c.vel.z - out.z), 1.0001f);
    EXPECT_FLOAT_EQ(c.acc.y, -0.4f);
    // Width is 0.2 times the size and height is the size: 0.4 and 2 here.
    EXPECT_FLOAT_EQ(c.scale.x, 0.2f * kSize);
    EXPECT_FLOAT_EQ(c.scale.y, kSize);
    EXPECT_FLOAT_EQ(c.rot.x, kPitch);
    EXPECT_FLOAT_EQ(c.rot.y, kYaw);
    const float spins[3] = {c.rotVel.x, c.rotVel.y, c.rotVel.z};
    int zero = 0;
    for (float s : spins) {
      EXPECT_LE(AbsValue(s), 0.0628319f);
      zero += s == 0 ? 1 : 0;
    }
    // At least two of the three spins are 0, so the cartridge spins on one axis at most.
    EXPECT_GE(zero, 2);
  }
  // The grenade check uses no per-seed loop: its throw is the shot direction at speed 25, with no
  // random part tested.
  const EffectDataRecord g = One([] { EffectGrenade(kX, kY, kZ, kSize, kYaw, kPitch); });
  const Vec3 throwVel = AV(kYaw, kPitch, 25);
  EXPECT_NEAR(g.vel.x, throwVel.x, 1e-4f);
  EXPECT_NEAR(g.vel.y, throwVel.y, 1e-4f);
  EXPECT_FLOAT_EQ(g.scale.z, kSize);
  EXPECT_FLOAT_EQ(g.rotVel.x, 0.3141592f);
  EXPECT_FLOAT_EQ(g.rot.x, 0);
}

TEST_F(EffectPresetsTest, DebrisAndFragmentsFlyUpInARandomDirection) {
  struct Case {
    const char* name;
    std::function<void()> call;
    float speed;
    bool facesFlight;  // debris: its rotation is its direction
    float scale;
  } cases[] = {
      {"Debris", [] { EffectDebris(kX, kY, kZ, kGiven); }, 15, true, 0.05f},
      {"DebrisLarge", [] { EffectDebrisLarge(kX, kY, kZ, kGiven); }, 20, true, 0.1f},
      {"Fragment", [] { EffectFragment(kX, kY, kZ, kGiven); }, 15, false, 0.1f},
      {"FragmentLarge", [] { EffectFragmentLarge(kX, kY, kZ, kGiven); }, 20, false, 0.2f},
  };
  for (uint32_t seed : kSeeds) {
    RandomSeed(seed);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const EffectDataRecord e = One(c.call);
      EXPECT_FLOAT_EQ(e.pos.x, kX);
      EXPECT_FLOAT_EQ(e.acc.y, -0.7f);
      EXPECT_FLOAT_EQ(e.scale.x, c.scale);
      // pitch 0.157 .. 1.414 above the horizontal, plus 7 .. 13 straight up.
      const float horizontal = std::sqrt(e.vel.x * e.vel.x + e.vel.z * e.vel.z);
      // For Debris at speed 15, the horizontal part lies between about 2.35 (15·cos 1.414) and
      // 14.82 (15·cos 0.157).
      EXPECT_GE(horizontal, c.speed * std::cos(1.4137168f) - 1e-3f);
      EXPECT_LE(horizontal, c.speed * std::cos(0.1570796f) + 1e-3f);
      // This rebuilds the drawn direction's upward part, assuming its pitch was positive. What
      // remains of vel.y must be the extra upward push.
      const float rise = std::sqrt(c.speed * c.speed - horizontal * horizontal);
      EXPECT_GE(e.vel.y - rise, 7 - 1e-2f);
      EXPECT_LE(e.vel.y - rise, 13 + 1e-2f);
      if (c.facesFlight) {
        // The start rotation is the direction drawn.
        EXPECT_NEAR(horizontal, c.speed * std::cos(e.rot.x), 1e-3f);
        EXPECT_NEAR(e.vel.x, horizontal * std::sin(e.rot.y), 1e-3f);
        EXPECT_FLOAT_EQ(e.rotVel.x, 0);
        EXPECT_FLOAT_EQ(e.rot.z, 0);
      } else {
        const float spins[3] = {e.rotVel.x, e.rotVel.y, e.rotVel.z};
        int zero = 0;
        for (float s : spins) {
          EXPECT_LE(AbsValue(s), 0.6283185f);
          zero += s == 0 ? 1 : 0;
        }
        EXPECT_GE(zero, 2);
        EXPECT_LE(AbsValue(e.rot.x), 3.141593f);
      }
    }
  }
}

TEST_F(EffectPresetsTest, RingsGrowThenShrinkAndSparklesShrinkToNothing) {
  for (uint32_t seed : kSeeds) {
    RandomSeed(seed);
    const EffectDataRecord ring = One([] { EffectWarpRing(kX, kY, kZ, kGiven); });
    EXPECT_FLOAT_EQ(ring.rot.x, -1.570796f);
    EXPECT_GE(ring.rotVel.z, 0.3141592f - 1e-5f);
    EXPECT_LE(ring.rotVel.z, 0.9424776f + 1e-5f);
    // The ring's spin slows by spin / 25, so it stops when its 25-step life ends.
    EXPECT_FLOAT_EQ(ring.rotAcc.z, -ring.rotVel.z / 25);
    EXPECT_FLOAT_EQ(ring.scaleAcc.x, -0.006f);
    const EffectDataRecord large = One([] { EffectWarpRingLarge(kX, kY, kZ, kGiven); });
    EXPECT_FLOAT_EQ(large.scaleAcc.y, -0.003375f);
    EXPECT_FLOAT_EQ(large.rotAcc.z, -large.rotVel.z / 80);

    const EffectDataRecord repair = One([] { EffectRepair(kX, kY, kZ, kGiven); });
    // One s for the size and its shrinking: to 0.1 at the end of its life.
    const float s = repair.scale.x - 0.1f;
    EXPECT_GE(s, 0.2f - 1e-5f);
    EXPECT_LE(s, 0.6f + 1e-5f);
    // One draw s sets both the start size 0.1 + s and the shrink -s / 60, so the size is back at
    // 0.1 after 60 steps. For example, s = 0.4 starts at 0.5 and shrinks about 0.0067 a step.
    EXPECT_NEAR(repair.scaleVel.x, -s / 60, 1e-6f);
    EXPECT_FLOAT_EQ(repair.scale.z, 1);
    EXPECT_FLOAT_EQ(repair.rotVel.z, 0.09424776f);

    const EffectDataRecord spark = One([] { EffectWarpSpark(kX, kY, kZ, kGiven); });
    const float l = static_cast<float>(spark.life);
    EXPECT_NEAR(Length(spark.vel), 6, 1e-3f);
    // Each axis slows by velocity / life, so the speed of 6 reaches 0 as the life ends.
    EXPECT_NEAR(spark.acc.x, -spark.vel.x / l, 1e-6f);
    EXPECT_NEAR(spark.acc.y, -spark.vel.y / l, 1e-6f);
    EXPECT_FLOAT_EQ(spark.scaleVel.x, -0.2f / l);
  }
}

TEST_F(EffectPresetsTest, TheLongestWarpSparkComesToRestExactlyAtItsEnd) {
  int row = -1;
  // Tries seeds until the random life comes out at 80, the top of its 60 to 80 range.
  for (uint32_t seed = 1; seed < 2000 && row < 0; seed++) {
    RandomSeed(seed);
    EffectInit();
    EffectWarpSpark(kX, kY, kZ, kGiven);
    if (EffectData[0].life == 80) row = 0;
  }
  // Stops here if no seed below 2000 gives a life of 80.
  ASSERT_EQ(row, 0) << "no seed gave the longest spark";
  EXPECT_FLOAT_EQ(EffectData[0].acc.x, -EffectData[0].vel.x / 80);
  for (int step = 0; step < 80; step++) EffectUpdate(0);
  // After 80 steps of braking by velocity / 80, nothing is left of the speed.
  EXPECT_NEAR(Length(EffectData[0].vel), 0, 1e-4f);
  EXPECT_NEAR(EffectData[0].scale.x, 0, 1e-4f);
  EXPECT_EQ(EffectData[0].life, 0);
}

TEST_F(EffectPresetsTest, OrbitsTestTheUnitRowAndCircleTheUnitFromTheBodyCentre) {
  // A unit row of -1 or 101 is refused: nothing is stored and the cursor stays at -1.
  for (int unit : {-1, 101}) {
    EffectInit();
    EffectOrbit(unit, kGiven);
    EffectOrbitSmall(unit, kGiven);
    EffectOrbitLarge(unit, kGiven);
    EXPECT_EQ(EffectCursor, -1) << unit;
  }
  struct Case {
    std::function<void()> call;
    float scale, k;
  } cases[] = {
      {[] { EffectOrbitSmall(kUnit, kGiven); }, 0.15f, 0.12566368f},
      {[] { EffectOrbit(kUnit, kGiven); }, 0.3f, 0.1570796f},
      {[] { EffectOrbitLarge(kUnit, kGiven); }, 0.5f, 0.18849552f},
  };
  for (uint32_t seed : kSeeds) {
    RandomSeed(seed);
    for (const Case& c : cases) {
      const EffectDataRecord e = One(c.call);
      // The orbit starts on the unit's body position, (600, 150).
      EXPECT_FLOAT_EQ(e.pos.x, 600);
      EXPECT_FLOAT_EQ(e.pos.y, 150);
      EXPECT_FLOAT_EQ(e.scale.x, c.scale);
      EXPECT_LE(AbsValue(e.rot.x), 3.141593f);
      EXPECT_LE(AbsValue(e.rot.y), 1.570797f);
      // The fixed turn k on one of the two angles, a small random one on the other.
      const bool onYaw = e.rotVel.x == c.k;
      EXPECT_TRUE(onYaw || e.rotVel.y == c.k);
      EXPECT_LE(AbsValue(onYaw ? e.rotVel.y : e.rotVel.x), 0.1570797f);
    }
  }
  // Unit row 0 is free: the orbit is stored all the same and ends in its
  // first update.
  EffectInit();
  // The row is stored even though unit 0 is not standing. The first update ends it because the
  // unit is not standing.
  EffectOrbit(0, kGiven);
  EXPECT_EQ(EffectData[0].life, 120);
  EXPECT_EQ(EffectData[0].unit, 0);
  EffectUpdate(0);
  EXPECT_EQ(EffectData[0].life, 0);
}

TEST_F(EffectPresetsTest, AFullTableOverwritesOneRowForEachRowAPresetStores) {
  EffectDataRecord t;
  EffectClear(&t);
  t.life = 500;
  // Every row is taken, so each row the next preset stores overwrites a live one.
  for (int i = 0; i < EFFECT_COUNT; i++) EffectSet(&t);
  EffectCursor = 100;
  // The five rows go to rows 101 to 105, right after the cursor, which finishes on the last of
  // them.
  EffectCannonBlast(kX, kY, kZ, kYaw, kPitch);
  EXPECT_EQ(EffectCursor, 105);
  EXPECT_EQ(EffectData[101].type, 402);
  EXPECT_EQ(EffectData[102].type, 101);
  EXPECT_EQ(EffectData[105].type, 501);
  // Row 106 still holds the cleared filler row, whose type is 0.
  EXPECT_EQ(EffectData[106].type, 0);
  // One log line is written for each of the five rows overwritten.
  EXPECT_EQ(LogLines(), std::vector<std::string>(5, "EffectSet エフェクト数オーバー"));
}

}  // namespace

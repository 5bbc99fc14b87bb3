// The effect table: where rows are stored (in turn, wrapping, first free,
// overwriting when full), what storing does to a template, the step of a
// row (integration, fades, life), game speed, bounces, following and
// circling units, and the effect base's load and delete with their reports.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/core/battle_state.h"
#include "battle/effects/effect.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "model/model.h"
#include "model/model_handle.h"
#include "platform/random.h"
#include "shell/math_util.h"
#include "tests/battle/support/battle_world_fixture.h"
#include "tests/battle/support/effect_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

// Fixture helpers over the shared effect table: a template builder, a count of busy rows and a
// count of log lines equal to a given text.
class EffectTableTest : public BattleWorldTest {
 protected:
  static EffectDataRecord Template(int type = 1, int life = 30) {
    EffectDataRecord t;
    EffectClear(&t);
    t.type = type;
    t.life = life;
    t.alpha = 255;
    return t;
  }
  // A row counts as live while its life is nonzero; every test here treats life 0 as a free row.
  static int LiveRows() {
    int n = 0;
    for (const EffectDataRecord& e : EffectData) n += e.life != 0 ? 1 : 0;
    return n;
  }
  static int Reports(const std::string& line) {
    int n = 0;
    for (const std::string& l : LogLines()) n += l == line ? 1 : 0;
    return n;
  }
};

TEST_F(EffectTableTest, InitClearsEveryRowAndHandle) {
  // Each seeded value differs from what EffectInit leaves behind, so every expectation below shows
  // a reset and not a leftover.
  EffectData[7].life = 12;
  EffectBase.images[3] = 5;
  EffectBase.models[9] = 4;
  EffectBase.loaded = 1;
  EffectCursor = 77;
  // A cursor of -1 means the next EffectSet tries row 0 first.
  EffectInit();
  EXPECT_EQ(EffectCursor, -1);
  EXPECT_EQ(EffectBase.loaded, 0);
  for (int32_t h : EffectBase.images) EXPECT_EQ(h, -1);
  for (int32_t h : EffectBase.models) EXPECT_EQ(h, -1);
  // Rows hold the clear template: free, with its defaults.
  const EffectDataRecord& e = EffectData[7];
  EXPECT_EQ(e.life, 0);
  // The clear template keeps a total life of 30 while its life is 0, so the cleared row is free.
  EXPECT_EQ(e.lifeTotal, 30);
  EXPECT_FLOAT_EQ(e.scale.y, 1);
  EXPECT_FLOAT_EQ(e.alphaMax, 255);
  EXPECT_FLOAT_EQ(e.fadeIn, 10);
  EXPECT_FLOAT_EQ(e.fadeOut, 10);
  EXPECT_FLOAT_EQ(e.color.g, 1);
  EXPECT_FLOAT_EQ(e.color2.r, 0);
  EXPECT_FLOAT_EQ(e.color2.a, 1);
  EXPECT_EQ(e.unit, -1);
}

TEST_F(EffectTableTest, RowsAreStoredInTurnAndWrapAfterTheLast) {
  const EffectDataRecord t = Template();
  // The cursor holds the last row stored, so each call takes the row after it: -1 gives 0, then 1,
  // then 2.
  EXPECT_EQ(EffectSet(&t), 0);
  EXPECT_EQ(EffectSet(&t), 1);
  EXPECT_EQ(EffectSet(&t), 2);
  EXPECT_EQ(EffectCursor, 2);
  // After row 500 (and from a cursor outside the table) the cursor starts
  // again at row 0, which is free after its life ran out.
  for (int cursor : {500, 640, -7}) {
    // Re-initialising frees every row, so the wrapped cursor always finds row 0 free.
    EffectInit();
    EffectCursor = cursor;
    EXPECT_EQ(EffectSet(&t), 0) << cursor;
  }
  // Finding a free row is never reported; only overwriting is.
  EXPECT_TRUE(LogLines().empty());
}

TEST_F(EffectTableTest, ABusyNextRowGivesTheFirstFreeRowCountedFromZero) {
  const EffectDataRecord t = Template();
  for (int i = 0; i < 10; i++) EffectSet(&t);
  // Rows 0 to 9 are busy; freeing row 3 opens a gap behind the cursor.
  EffectData[3].life = 0;
  EffectCursor = 5;  // row 6 is busy
  // Because the row after the cursor is busy, the search restarts at 0 and the cursor moves to the
  // row it found.
  EXPECT_EQ(EffectSet(&t), 3);
  EXPECT_EQ(EffectCursor, 3);
  // From there on in turn again: row 4 is busy, the first free is row 10.
  EXPECT_EQ(EffectSet(&t), 10);
  EXPECT_TRUE(LogLines().empty());
}

// With no free row anywhere, EffectSet still returns a row: the one after the cursor, whose old
// contents are lost.
TEST_F(EffectTableTest, AFullTableOverwritesTheRowsInTurnWithOneReportPerCall) {
  EffectDataRecord t = Template(1, 30);
  for (int i = 0; i < EFFECT_COUNT; i++) EffectSet(&t);
  ASSERT_EQ(LiveRows(), EFFECT_COUNT);
  ASSERT_TRUE(LogLines().empty());
  EffectCursor = 200;
  t.type = 2;
  t.life = 44;
  // Cursor 200 gives 201, and the cursor then advances to 201, so the next call gives 202; rows
  // 200 and 203 keep type 1.
  EXPECT_EQ(EffectSet(&t), 201);
  EXPECT_EQ(EffectSet(&t), 202);
  EXPECT_EQ(EffectData[201].type, 2);
  EXPECT_EQ(EffectData[202].life, 44);
  EXPECT_EQ(EffectData[200].type, 1);
  EXPECT_EQ(EffectData[203].type, 1);
  EXPECT_EQ(LiveRows(), EFFECT_COUNT);
  // One identical report per overwriting call, so two calls give two lines.
  EXPECT_EQ(LogLines(), std::vector<std::string>(2, "EffectSet エフェクト数オーバー"));
  // At the end of the table the overwriting goes on from row 0.
  EffectCursor = 500;
  EXPECT_EQ(EffectSet(&t), 0);
}

TEST_F(EffectTableTest, StoringSetsTotalLifePeakAndStartOpacity) {
  struct Case {
    int life;
    float alpha, fadeIn, fadeOut;
    int storedLife, lifeTotal;
    float startAlpha;
  } cases[] = {
      {20, 200, 10, 10, 20, 20, 0},   // 20 is not above 20
      {60, 255, 10, 60, 75, 60, 0},   // 70 above 60: fades + 5
      {40, 180, 0, 0, 40, 40, 180},   // no fade-in: starts at its peak
      {12, 90, 0, 20, 25, 12, 90},    // the fade-out alone may lengthen it
      {3, 255, 0.5f, 0.4f, 3, 3, 0},  // fractions count as floats
      {3, 255, 1.5f, 1.6f, 8, 3, 0},  // 8.1 cut to 8
  };
  // Stored life becomes fadeIn + fadeOut + 5, cut to an int, only when the fades sum above the
  // template's life. Example: life 60 with fades 10 and 60 sums to 70, so 75 is stored. lifeTotal
  // keeps the template's life in every case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.life);
    EffectDataRecord t = Template(1, c.life);
    t.alpha = c.alpha;
    // EffectSet overwrites both fields: alphaMax takes the template's alpha and lifeTotal its
    // life.
    t.alphaMax = 17;    // ignored
    t.lifeTotal = 999;  // ignored
    t.fadeIn = c.fadeIn;
    t.fadeOut = c.fadeOut;
    const EffectDataRecord& e = EffectData[EffectSet(&t)];
    EXPECT_EQ(e.life, c.storedLife);
    EXPECT_EQ(e.lifeTotal, c.lifeTotal);
    EXPECT_FLOAT_EQ(e.alphaMax, c.alpha);
    // Opacity starts at 0 when there is a fade-in, otherwise at the peak.
    EXPECT_FLOAT_EQ(e.alpha, c.startAlpha);
  }
}

TEST_F(EffectTableTest, ATemplateStraightFromClearLivesTwentyFiveInvisibleSteps) {
  EffectDataRecord t;
  EffectClear(&t);
  const int row = EffectSet(&t);
  // Clear's life of 0 is below its fades of 10 + 10, so life becomes 25 while lifeTotal stays at
  // the template's 0.
  EXPECT_EQ(EffectData[row].life, 25);
  EXPECT_EQ(EffectData[row].lifeTotal, 0);
  for (int step = 0; step < 25; step++) {
    EffectUpdate(row);
    EXPECT_FLOAT_EQ(EffectData[row].alpha, 0) << step;
  }
  EXPECT_EQ(EffectData[row].life, 0);
}

TEST_F(EffectTableTest, OpacityRisesThroughTheFadeInAndFallsThroughTheFadeOut) {
  EffectDataRecord t = Template(1, 20);
  t.alpha = 200;
  t.fadeIn = 5;
  t.fadeOut = 5;
  const int row = EffectSet(&t);
  // After each of the 20 steps.
  const float want[20] = {40,  80,  120, 160, 200, 200, 200, 200, 200, 200,
                          200, 200, 200, 200, 200, 160, 120, 80,  40,  0};
  // Fade-in opacity is peak × elapsed / fadeIn. After the first step, 1 of 5 steps has passed,
  // giving 200 × 1 / 5 = 40. Fade-out is peak × remaining life / fadeOut. After step 15, life 4
  // gives 200 × 4 / 5 = 160.
  for (int step = 0; step < 20; step++) {
    EffectUpdate(row);
    EXPECT_FLOAT_EQ(EffectData[row].alpha, want[step]) << "step " << step;
    EXPECT_EQ(EffectData[row].life, 19 - step);
  }
  // Free now: a further step changes nothing.
  EffectData[row].alpha = 33;
  // A row with life 0 is skipped entirely, so the planted opacity of 33 survives.
  EffectUpdate(row);
  EXPECT_FLOAT_EQ(EffectData[row].alpha, 33);
  EXPECT_EQ(EffectData[row].life, 0);
}

TEST_F(EffectTableTest, WithoutFadesTheRowShowsAtItsPeakForItsWholeLife) {
  EffectDataRecord t = Template(1, 6);
  t.alpha = 150;
  t.fadeIn = 0;
  t.fadeOut = 0;
  const int row = EffectSet(&t);
  for (int step = 0; step < 6; step++) {
    // Checked before each step: with both fades 0, opacity equals the peak from the moment the row
    // is stored.
    EXPECT_FLOAT_EQ(EffectData[row].alpha, 150);
    EffectUpdate(row);
  }
  EXPECT_EQ(EffectData[row].life, 0);
}

TEST_F(EffectTableTest, AStepIntegratesVelocityScaleAndRotationWithTheirChanges) {
  EffectDataRecord t = Template(1, 30);
  t.pos = Vec3{1, 2, 3};
  t.vel = Vec3{1, 0, -1};
  t.acc = Vec3{0, -0.5f, 0};
  t.scaleVel = Vec3{0.1f, 0, 0};
  t.scaleAcc = Vec3{0, 0.2f, 0};
  t.rotVel = Vec3{0, 0, 0.5f};
  t.rotAcc = Vec3{0.25f, 0, 0};
  const int row = EffectSet(&t);
  // Each step adds the acceleration to the velocity first and then moves by the new velocity. For
  // y: velocity -0.5 then -1.0, so position 2 becomes 0.5. Scale and rotation follow the same
  // order, and both start at 1 and 0 here.
  EffectUpdate(row);
  EffectUpdate(row);
  const EffectDataRecord& e = EffectData[row];
  // The change is added before the value moves.
  EXPECT_FLOAT_EQ(e.pos.x, 3);
  EXPECT_FLOAT_EQ(e.pos.y, 2 - 0.5f - 1.0f);
  EXPECT_FLOAT_EQ(e.pos.z, 1);
  EXPECT_FLOAT_EQ(e.scale.x, 1.2f);
  // The y change of scale grows 0.2, then 0.4, so 1 + 0.6 gives 1.6. Rotation x likewise goes 0.25
  // + 0.5 = 0.75.
  EXPECT_FLOAT_EQ(e.scale.y, 1.6f);
  EXPECT_FLOAT_EQ(e.rot.x, 0.75f);
  EXPECT_FLOAT_EQ(e.rot.z, 1.0f);
  EXPECT_EQ(e.life, 28);
}

TEST_F(EffectTableTest, TheUpdateRunsGameSpeedTimesAFrameInEveryMode) {
  const int modes[] = {MODE_FREE,  MODE_COMMAND, MODE_OPERATION, MODE_CUT_IN,
                       MODE_MODAL, MODE_EDITOR,  MODE_SCENE};
  for (int mode : modes) {
    for (int speed = 0; speed <= 3; speed++) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << " speed " << speed);
      EffectInit();
      BattleState.mode = mode;
      BattleState.speed = speed;
      EffectDataRecord t = Template(1, 30);
      t.vel = Vec3{2, 0, 0};
      const int row = EffectSet(&t);
      // One call steps every row once per unit of game speed, whatever the mode. Speed 0 leaves
      // life at 30 and the row in place.
      EffectUpdateAll();
      EXPECT_EQ(EffectData[row].life, 30 - speed);
      EXPECT_FLOAT_EQ(EffectData[row].pos.x, 2.0f * static_cast<float>(speed));
    }
  }
}

// Types 301, 1201, 901 and 1101 bounce. A floor hit sends a fall faster than 5 back up at 0.8 of
// its speed, and otherwise sets a hop of 5. Every hit also keeps 0.8 of the sideways speed. A wall
// hit reverses that axis at 0.8.
TEST_F(EffectTableTest, BouncesReboundFastPiecesAndKeepSlowOnesHopping) {
  struct Case {
    int type;
    int hitX, hitY, hitZ;
    Vec3 vel, want;
    bool newSpin;
  } cases[] = {
      {301, 0, 1, 0, {10, -12, 5}, {8, 9.6f, 4}, false},  // fast: 0.8 of it back up
      {301, 0, 1, 0, {10, -5, 5}, {8, 5, 4}, false},      // 5 or less: a hop of +5
      {1201, 0, 1, 0, {0, 3, 0}, {0, 5, 0}, false},       // also when rising slowly
      {301, 1, 0, 0, {10, -3, 5}, {-8, -3, 5}, false},    // a wall on x
      {1201, 0, 0, 1, {10, -3, 5}, {10, -3, -4}, false},  // a wall on z
      {301, 1, 1, 1, {10, -20, -5}, {-6.4f, 16, 3.2f}, false},
      {901, 0, 1, 0, {10, -12, 5}, {8, 9.6f, 4}, true},  // x and z then get up to 1 more
      {1101, 1, 0, 0, {10, -3, 5}, {-8, -3, 5}, true},
      {901, 0, 0, 0, {10, -3, 5}, {10, -3, 5}, false},  // no hit: nothing changes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.hitX << c.hitY << c.hitZ);
    EffectDataRecord e = Template(c.type, 30);
    e.vel = c.vel;
    e.rotVel = Vec3{0.1f, 0.2f, 0.3f};
    EffectBounce(&e, c.hitX, c.hitY, c.hitZ);
    // Types 901 and 1101 add up to 1 at random to x and z, so the tolerance widens only for them.
    const float spread = c.newSpin ? 1.0f : 0.0f;
    EXPECT_NEAR(e.vel.x, c.want.x, spread + 1e-5f);
    EXPECT_FLOAT_EQ(e.vel.y, c.want.y);
    EXPECT_NEAR(e.vel.z, c.want.z, spread + 1e-5f);
    if (c.newSpin) {
      // A spin of at most 0.63 about one axis alone.
      const float spins[3] = {e.rotVel.x, e.rotVel.y, e.rotVel.z};
      // The new spin replaces the old one entirely, lying on a single axis with at most 0.2π in
      // magnitude.
      int zero = 0;
      for (float s : spins) {
        // 0.6283185 is 0.2π.
        EXPECT_LE(AbsValue(s), 0.6283185f);
        zero += s == 0.0f ? 1 : 0;
      }
      // At least two zero components show that no more than one axis spins.
      EXPECT_GE(zero, 2);
    } else {
      EXPECT_FLOAT_EQ(e.rotVel.x, 0.1f);
      EXPECT_FLOAT_EQ(e.rotVel.z, 0.3f);
    }
  }
}

TEST_F(EffectTableTest, APieceOnAFloorHopsWithTheStepsGravityAddedAfterTheBounce) {
  // A floor of cubes in row 0: the ground is at height 100.
  BlockMapInit();
  // Only layer 0 of the block map is filled, across the whole map.
  for (int i = 0; i < MAP_SIZE_X; i++) {
    for (int k = 0; k < MAP_SIZE_Z; k++) BlockMap.shape[i][0][k] = SHAPE_CUBE;
  }
  // The next step would take it to 99, into the cube below.
  EffectDataRecord t = Template(1201, 80);
  t.pos = Vec3{300, 102, 300};
  t.vel = Vec3{2, -3, 0};
  t.acc = Vec3{0, -0.4f, 0};
  const int row = EffectSet(&t);
  // The bounce comes before gravity within a step. A fall of -3 is slow, so it becomes a hop of 5,
  // and then -0.4 is added: 4.6. The x speed of 2 keeps 0.8 of itself, giving 1.6.
  EffectUpdate(row);
  EXPECT_FLOAT_EQ(EffectData[row].vel.y, 5 - 0.4f);
  EXPECT_FLOAT_EQ(EffectData[row].vel.x, 1.6f);
  EXPECT_FLOAT_EQ(EffectData[row].pos.y, 102 + 4.6f);
  // Falling fast onto it, it comes back with 0.8 of its speed.
  EffectData[row].pos = Vec3{300, 110, 300};
  EffectData[row].vel = Vec3{0, -20, 0};
  EffectUpdate(row);
  // A fall of -20 is fast, so it rebounds to 16, and gravity then takes 0.4.
  EXPECT_FLOAT_EQ(EffectData[row].vel.y, 16 - 0.4f);
  // A piece not of a bouncing type falls through.
  t.type = 1;
  t.pos = Vec3{300, 102, 300};
  const int other = EffectSet(&t);
  EffectUpdate(other);
  // Type 1 never bounces: -3 plus -0.4 is -3.4, and it sinks into the floor.
  EXPECT_FLOAT_EQ(EffectData[other].vel.y, -3.4f);
  // The block map is shared, so the floor is cleared before the next test runs.
  BlockMapInit();
}

TEST_F(EffectTableTest, DebrisTurnsToFaceItsVelocity) {
  EffectDataRecord t = Template(301, 30);
  t.vel = Vec3{0, 10, 10};
  const int row = EffectSet(&t);
  EffectUpdate(row);
  // Yaw 0 looks along +z; 45 degrees up.
  EXPECT_NEAR(EffectData[row].rot.x, 0.785398f, 1e-4f);
  EXPECT_NEAR(EffectData[row].rot.y, 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(EffectData[row].rot.z, 0);
}

TEST_F(EffectTableTest, FollowingRowsSitOnTheirUnitAndEndWithIt) {
  for (int type : {401, 501, 601, 1001}) {
    SCOPED_TRACE(type);
    EffectInit();
    UnitData[4].state = UNIT_STAND;
    UnitData[4].body.pos = Vec3{100, 50, 200};
    EffectDataRecord t = Template(type, 30);
    t.unit = 4;
    t.vel = Vec3{0, 1, 0};
    const int row = EffectSet(&t);
    // The row's position is taken from its unit each step, with its own velocity still added on
    // top: y gives 50 + 1.
    EffectUpdate(row);
    EXPECT_FLOAT_EQ(EffectData[row].pos.x, 100);
    EXPECT_FLOAT_EQ(EffectData[row].pos.y, 51);
    UnitData[4].body.pos = Vec3{-40, 0, 0};
    EffectUpdate(row);
    EXPECT_FLOAT_EQ(EffectData[row].pos.x, -40);
    EXPECT_EQ(EffectData[row].life, 28);
    // The unit's row freed: the effect ends in the next update, unmoved.
    UnitData[4].state = 0;
    // A unit state of 0 counts as the unit being gone. The row then loses all its life at once,
    // without the per-step move.
    EffectUpdate(row);
    EXPECT_EQ(EffectData[row].life, 0);
    EXPECT_FLOAT_EQ(EffectData[row].pos.y, 1);
  }
}

TEST_F(EffectTableTest, RowsTiedToNoUnitStayWhereTheyWereStored) {
  for (int type : {501, 1401}) {
    for (int unit : {-1, 101}) {
      EffectInit();
      EffectDataRecord t = Template(type, 30);
      // Neither -1 nor 101 ties the row to a unit here. The row therefore moves only by its own
      // zero velocity and loses one life a step.
      t.unit = unit;
      t.pos = Vec3{7, 8, 9};
      t.rotVel = Vec3{0.3f, 0.2f, 0};
      const int row = EffectSet(&t);
      EffectUpdate(row);
      EXPECT_FLOAT_EQ(EffectData[row].pos.x, 7) << type << " " << unit;
      EXPECT_EQ(EffectData[row].life, 29);
    }
  }
}

TEST_F(EffectTableTest, CirclingRowsGoRoundTheirUnitOnASphereOfThreeHalfHeights) {
  UnitData[0].state = UNIT_STAND;
  UnitData[0].body.pos = Vec3{500, 200, 500};
  UnitData[0].body.half = Vec3{40, 30, 40};
  EffectDataRecord t = Template(1401, 120);
  t.unit = 0;
  t.rot = Vec3{0.5f, 0.25f, 0};
  t.rotVel = Vec3{0.1f, 0.05f, 0};
  const int row = EffectSet(&t);
  for (int step = 0; step < 5; step++) {
    const Vec3 rot = EffectData[row].rot;
    EffectUpdate(row);
    Vec3 want;
    // The offset uses the rotation read before the step, so each step places the row first and
    // turns it afterwards. The radius is 3 × the half height of 30, which is 90.
    AngleToVector(&want, rot.x, rot.y, 90);
    EXPECT_NEAR(EffectData[row].pos.x, 500 + want.x, 1e-3f);
    EXPECT_NEAR(EffectData[row].pos.y, 200 + want.y, 1e-3f);
    EXPECT_NEAR(EffectData[row].pos.z, 500 + want.z, 1e-3f);
  }
  // Freeing the circled unit ends the row just as it does for following rows.
  UnitData[0].state = 0;
  EffectUpdate(row);
  EXPECT_EQ(EffectData[row].life, 0);
}

// --- the effect base -----------------------------------------------------------------

class EffectBaseTest : public EffectTableTest {
 protected:
  void SetUp() override {
    EffectTableTest::SetUp();
    // The model system must be up before any effect model loads.
    ModelSystemInit();
  }
  void TearDown() override {
    // The base is deleted before the handle count is checked and before the model system ends, so
    // a test that leaves it loaded still frees its models.
    if (EffectBase.loaded) EffectBaseDelete();
    EXPECT_EQ(ModelBaseHandleCount(), 0);
    ModelSystemTerm();
    EffectTableTest::TearDown();
  }
  TempGameDir dir_;
};

// A load returns 1 and gives every image and model slot a handle. A second load returns 0 and is
// reported. A delete frees every row, resets the cursor and releases each model handle. A delete
// without a load returns 0.
TEST_F(EffectBaseTest, LoadTakesThirteenImagesAndTenModelsAndDeleteEndsEveryEffect) {
  ASSERT_TRUE(EffectAssetsWrite(dir_.path()));
  EXPECT_EQ(EffectBaseLoad(), 1);
  EXPECT_EQ(EffectBase.loaded, 1);
  for (int32_t h : EffectBase.images) EXPECT_NE(h, -1);
  for (int32_t h : EffectBase.models) EXPECT_NE(h, -1);
  EXPECT_TRUE(LogLines().empty());
  // Twice: reported, nothing reloaded.
  const int32_t firstModel = EffectBase.models[0];
  // The handle is unchanged, which shows that nothing was loaded a second time.
  EXPECT_EQ(EffectBaseLoad(), 0);
  EXPECT_EQ(EffectBase.models[0], firstModel);
  EXPECT_EQ(LogLines(), std::vector<std::string>{"EffectBaseLoad すでにロードされている"});
  const EffectDataRecord t = Template(1, 30);
  EffectSet(&t);
  EXPECT_EQ(EffectBaseDelete(), 1);
  EXPECT_EQ(EffectBase.loaded, 0);
  EXPECT_EQ(EffectData[0].life, 0);
  EXPECT_EQ(EffectCursor, -1);
  EXPECT_EQ(ModelBaseHandleCount(), 0);
  EXPECT_EQ(EffectBase.models[0], -1);
  // Without a load: reported, nothing happens.
  ErrorLogClear();
  EXPECT_EQ(EffectBaseDelete(), 0);
  EXPECT_EQ(LogLines(), std::vector<std::string>{"EffectBaseDelete ロードされていない"});
}

TEST_F(EffectBaseTest, EachMissingFileIsReportedAndTheBaseStillCountsAsLoaded) {
  ASSERT_TRUE(EffectAssetsWrite(dir_.path(),
                                {"battle/effect/graph/0004.bmp", "battle/effect/model/0007.mv1"}));
  // A file that exists but holds no valid model fails just like a missing one.
  dir_.Write("battle/effect/model/0002.mv1", "MV11 not a model");
  // Failed files leave their slots at -1 while the rest load, and the load still returns 1.
  EXPECT_EQ(EffectBaseLoad(), 1);
  EXPECT_EQ(EffectBase.loaded, 1);
  EXPECT_EQ(EffectBase.images[4], -1);
  EXPECT_EQ(EffectBase.models[7], -1);
  EXPECT_EQ(EffectBase.models[2], -1);
  EXPECT_NE(EffectBase.images[5], -1);
  EXPECT_NE(EffectBase.models[3], -1);
  // One report per failed file, images before models and each group in number order, with paths
  // written using backslashes.
  EXPECT_EQ(LogLines(), (std::vector<std::string>{
                            "EffectBaseLoad ロード失敗 battle\\effect\\graph\\0004.bmp",
                            "EffectBaseLoad ロード失敗 battle\\effect\\model\\0002.mv1",
                            "EffectBaseLoad ロード失敗 battle\\effect\\model\\0007.mv1"}));
  EXPECT_EQ(EffectBaseDelete(), 1);
}

}  // namespace

// Box bodies on the block map: walking, falling, landing, wall stops,
// cliffs and ramps, floating, bouncing, free flight, overlap and the debug
// draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "battle/core/hit_box.h"
#include "battle/terrain/block_map.h"
#include "platform/draw_record.h"
#include "tests/battle/support/map_builder.h"

namespace {

// Each test starts and ends with BlockMapInit, so a map built by one test never reaches the next.
class HitBoxTest : public ::testing::Test {
 protected:
  void SetUp() override { BlockMapInit(); }
  void TearDown() override { BlockMapInit(); }

  // HitBoxInit runs first so every other field keeps its default (gravity -0.5, friction 0.1, vmax
  // 30, wall test on). The default half sizes give a box 100 high whose center is 50 above its
  // feet, so on ground at 100 it rests at y 150.
  static HitBox Box(int mode, Vec3 pos, Vec3 vel = {0, 0, 0}, Vec3 half = {40, 50, 40}) {
    HitBox b;
    HitBoxInit(&b);
    b.mode = mode;
    b.pos = pos;
    b.vel = vel;
    b.half = half;
    return b;
  }
  // contactY -1 marks the box as already landed, which is what HitBoxOnGround checks.
  static HitBox Standing(Vec3 pos, Vec3 vel = {0, 0, 0}) {
    HitBox b = Box(HITBOX_WALK, pos, vel);
    b.contactY = -1;
    return b;
  }
  // The bottom face of the box.
  static float Feet(const HitBox& b) { return b.pos.y - b.half.y; }
  // The block map's ground height under the box center, for comparing with the feet.
  static float GroundUnder(const HitBox& b) { return BlockGroundHeight(b.pos.x, b.pos.y, b.pos.z); }
};

TEST_F(HitBoxTest, InitAndVelocitySetters) {
  HitBox b;
  b.pos = {1, 2, 3};
  b.contactX = 5;
  b.bounced = 1;
  HitBoxInit(&b);
  EXPECT_EQ(b.pos.x, 0);
  EXPECT_EQ(b.vel.y, 0);
  EXPECT_EQ(b.half.z, 0);
  EXPECT_EQ(b.mode, HITBOX_WALK);
  EXPECT_EQ(b.gravity, -0.5f);
  EXPECT_EQ(b.friction, 0.1f);
  EXPECT_EQ(b.vmax, 30.0f);
  EXPECT_EQ(b.wallTest, 1);
  EXPECT_EQ(b.contactX, 0);
  EXPECT_EQ(b.contactY, 0);
  EXPECT_EQ(b.contactZ, 0);
  EXPECT_EQ(b.bounced, 0);

  b.vel.y = 7;
  // Heading pi/2 puts all the speed into x and heading pi gives -z, so x follows the sine of the
  // heading and z its cosine.
  HitBoxSetWalk(&b, 10, 3.141592f / 2);
  EXPECT_NEAR(b.vel.x, 10, 1e-5);
  EXPECT_NEAR(b.vel.z, 0, 1e-5);
  EXPECT_EQ(b.vel.y, 7) << "a walk leaves the vertical speed";
  HitBoxSetWalk(&b, 4, 3.141592f);
  EXPECT_NEAR(b.vel.z, -4, 1e-5);
  HitBoxStopXZ(&b);
  EXPECT_EQ(b.vel.x, 0);
  EXPECT_EQ(b.vel.z, 0);
  EXPECT_EQ(b.vel.y, 7);
  HitBoxStopY(&b);
  EXPECT_EQ(b.vel.y, 0);
  b.contactY = -1;
  EXPECT_EQ(HitBoxOnGround(&b), 1);
  // A jump also clears the ground contact, so the box counts as airborne from this call on.
  HitBoxJump(&b, 12);
  EXPECT_EQ(b.vel.y, 12);
  EXPECT_EQ(b.contactY, 0);
  EXPECT_EQ(HitBoxOnGround(&b), 0);
  b.contactY = 1;
  EXPECT_EQ(HitBoxOnGround(&b), 0) << "at the ceiling is not on the ground";
}

TEST_F(HitBoxTest, ABoxAtRestOnTheGroundStaysThere) {
  MapBuilder(8, 2, 8).Floor();
  HitBox b = Standing({500, 150, 500});
  for (int s = 0; s < 200; s++) HitBoxMove(&b);
  EXPECT_EQ(b.pos.y, 150);
  EXPECT_EQ(b.vel.y, 0) << "no gravity piles up while standing";
  EXPECT_EQ(b.contactY, -1);
  // Touching the ground while airborne lands at once.
  HitBox a = Box(HITBOX_WALK, {500, 150, 500});
  HitBoxMove(&a);
  EXPECT_EQ(a.contactY, -1);
  EXPECT_EQ(a.pos.y, 150);
}

TEST_F(HitBoxTest, ADropFallsUnderGravityLandsAndRests) {
  MapBuilder(8, 8, 8).Floor();
  HitBox b = Box(HITBOX_WALK, {500, 1200, 500});
  // Gravity is added to the speed before the move: the speed becomes -0.5 and y goes from 1200 to
  // 1199.5.
  HitBoxMove(&b);
  EXPECT_EQ(b.vel.y, -0.5f);
  EXPECT_EQ(b.pos.y, 1199.5f);
  int landedAt = -1;
  float lowest = b.pos.y, fastest = 0;
  for (int s = 1; s < 400 && landedAt < 0; s++) {
    HitBoxMove(&b);
    lowest = std::min(lowest, Feet(b));
    fastest = std::min(fastest, b.vel.y);
    if (b.contactY == -1) landedAt = s;
  }
  ASSERT_GT(landedAt, 0);
  EXPECT_EQ(fastest, -30.0f) << "held at the speed limit";
  // A fast fall may sink up to one vmax step into the ground before the box is put back on top.
  EXPECT_GE(lowest, 100.0f - 30.0f) << "at most one step of vmax below the ground";
  EXPECT_EQ(b.pos.y, 150);
  EXPECT_EQ(b.vel.y, 0);
  for (int s = 0; s < 50; s++) HitBoxMove(&b);
  EXPECT_EQ(b.pos.y, 150);
  EXPECT_EQ(b.contactY, -1);
}

TEST_F(HitBoxTest, WallsStopWalkersAndFloatersAtTheirFace) {
  // Full cube columns at i = 5 (faces x 1000, 1200) and, across, k = 2 (faces z 400, 600).
  auto build = [] { MapBuilder(8, 2, 8).Floor().Column(5, 4, 3).Column(4, 2, 3).KeepOut(2, 6); };
  // Expected x, z and contact flags after one step. For example 955 + 8 = 963 puts the leading
  // face at 1003, past 1000, so the box is stopped at 1000 - 40 = 960, while 950 + 8 leaves the
  // face at 998 and free.
  struct Row {
    const char* what;
    Vec3 pos, vel;
    float x, z;
    int cx, cz;
  } rows[] = {
      {"+x onto the face", {955, 150, 900}, {8, 0, 0}, 960, 900, 1, 0},
      {"+x short of the face", {950, 150, 900}, {8, 0, 0}, 958, 900, 0, 0},
      {"-x onto the far face", {1245, 150, 900}, {-8, 0, 0}, 1240, 900, -1, 0},
      {"+z onto the face", {900, 150, 355}, {0, 0, 8}, 900, 360, 0, 1},
      {"-z onto the far face", {900, 150, 645}, {0, 0, -8}, 900, 640, 0, -1},
      {"into a keep-out column", {355, 150, 1300}, {8, 0, 0}, 360, 1300, 1, 0},
      {"+x free, +z onto the face", {955, 150, 355}, {8, 0, 8}, 963, 360, 0, 1},
      {"+x onto the face, -z free", {955, 150, 855}, {8, 0, -8}, 960, 847, 1, 0},
  };
  // Walkers and floaters are stopped alike; the map is rebuilt before every row.
  for (int mode : {HITBOX_WALK, HITBOX_FLOAT}) {
    for (const Row& r : rows) {
      build();
      // contactY -1 keeps a walker on the ground, so only the horizontal move is judged.
      HitBox b = Box(mode, r.pos, r.vel);
      b.contactY = -1;
      HitBoxMove(&b);
      EXPECT_FLOAT_EQ(b.pos.x, r.x) << r.what << " mode " << mode;
      EXPECT_FLOAT_EQ(b.pos.z, r.z) << r.what << " mode " << mode;
      EXPECT_EQ(b.contactX, r.cx) << r.what << " mode " << mode;
      EXPECT_EQ(b.contactZ, r.cz) << r.what << " mode " << mode;
      if (r.cx) {
        EXPECT_EQ(b.vel.x, 0) << r.what;
      }
      if (r.cz) {
        EXPECT_EQ(b.vel.z, 0) << r.what;
      }
    }
  }
  // The flags are this step's only.
  build();
  HitBox b = Box(HITBOX_WALK, {955, 150, 900}, {8, 0, 0});
  HitBoxMove(&b);
  ASSERT_EQ(b.contactX, 1);
  // The stop zeroed vel.x, so the second step moves nothing and reports no contact.
  HitBoxMove(&b);
  EXPECT_EQ(b.contactX, 0);
  // Without the wall test a walker goes through.
  HitBox through = Box(HITBOX_WALK, {955, 150, 900}, {100, 0, 0});
  through.wallTest = 0;
  HitBoxMove(&through);
  // 955 + 100 = 1055 puts the box inside the column with no contact reported.
  EXPECT_EQ(through.pos.x, 1055);
  EXPECT_EQ(through.contactX, 0);
}

TEST_F(HitBoxTest, WalkingOffACliffLiftsOffAndDownARampFollowsIt) {
  // Ground 100 from x = 1000 on; a ramp rising to +x in column 4 of row 0 at depth 2 only.
  MapBuilder(8, 3, 8).CliffX(5, 1).Ramp(4, 0, 2, SLOPE_RISE_PLUS_X);
  // Ground at 100 from x 1000 on and at 0 below it; the box walks -x at 5 from 1010.
  HitBox b = Standing({1010, 150, 900}, {-5, 0, 0});
  HitBoxMove(&b);
  HitBoxMove(&b);
  EXPECT_EQ(b.pos.x, 1000);
  EXPECT_EQ(b.pos.y, 150) << "still on the cliff top";
  HitBoxMove(&b);
  EXPECT_EQ(b.pos.x, 995);
  EXPECT_EQ(b.vel.y, 3) << "the ground fell away by 100 > 5 + 10";
  EXPECT_EQ(b.contactY, 0);
  EXPECT_EQ(b.pos.y, 153) << "it rises 3 before gravity takes over";
  HitBoxMove(&b);
  EXPECT_EQ(b.vel.y, 2.5f);
  for (int s = 0; s < 100 && b.contactY != -1; s++) HitBoxMove(&b);
  EXPECT_EQ(b.contactY, -1);
  // It falls onto the lower ground at 0 and rests with its center at 50.
  EXPECT_EQ(b.pos.y, 50);

  // Down the ramp the box stays on the surface, step after step.
  HitBox r = Standing({1010, 150, 500}, {-5, 0, 0});
  for (int s = 0; s < 60; s++) {
    HitBoxMove(&r);
    ASSERT_EQ(r.contactY, -1) << "step " << s << " at x " << r.pos.x;
    ASSERT_FLOAT_EQ(Feet(r), GroundUnder(r)) << "step " << s;
  }
  // 60 steps of 5 from 1010 bring it to 710, past the ramp's 800 to 1000 and onto the flat lower
  // ground.
  EXPECT_LT(r.pos.x, 800);
  EXPECT_EQ(Feet(r), 0);

  // Both horizontal speeds count: across a cliff along -z at 5 the box lifts
  // off, at 95 the drop of 100 is within the step's reach and it follows it.
  for (float speed : {5.0f, 95.0f}) {
    MapBuilder(8, 3, 8).CliffZ(5, 1);
    // Starting at 1000 + speed - 1, one step puts the center at 999, just past the edge. The reach
    // is the speed plus 10: 5 gives 15, short of the drop of 100, and 95 gives 105, which covers
    // it.
    HitBox z = Standing({900, 150, 1000 + speed - 1}, {0, 0, -speed});
    HitBoxMove(&z);
    ASSERT_LT(z.pos.z, 1000) << speed;
    if (speed < 10) {
      EXPECT_EQ(z.contactY, 0);
      EXPECT_EQ(z.pos.y, 153);
    } else {
      EXPECT_EQ(z.contactY, -1);
      EXPECT_EQ(z.pos.y, 50);
    }
  }
}

TEST_F(HitBoxTest, ARampIsNoWallTheWalkerClimbsIt) {
  // Ground 100 from x 1200; the ramp in column 5 covers x 1000 to 1200 at depth 4, z 800 to 1000,
  // where the box walks at z 900.
  MapBuilder(8, 3, 8).CliffX(6, 1).Ramp(5, 0, 4, SLOPE_RISE_PLUS_X);
  HitBox b = Standing({900, 50, 900}, {5, 0, 0});
  float lastFeet = 0;
  for (int s = 0; s < 80; s++) {
    HitBoxMove(&b);
    ASSERT_EQ(b.contactX, 0) << "step " << s;
    ASSERT_EQ(b.contactY, -1) << "step " << s;
    ASSERT_FLOAT_EQ(Feet(b), GroundUnder(b)) << "step " << s;
    ASSERT_GE(Feet(b), lastFeet);
    lastFeet = Feet(b);
  }
  // 80 steps of 5 from 900 end at 1300, past the ramp's top.
  EXPECT_EQ(b.pos.x, 1300);
  EXPECT_EQ(Feet(b), 100) << "on top of the cliff the ramp leads to";
}

TEST_F(HitBoxTest, AJumpStopsUnderACeilingAndComesBackDown) {
  // The cube spans y 300 to 400 over x and z 400 to 600, right above the box.
  MapBuilder(8, 4, 8).Floor().Cell(2, 3, 2, SHAPE_CUBE);  // underside at 300
  HitBox b = Standing({500, 150, 500});
  HitBoxJump(&b, 20);
  float highest = 0;
  bool touched = false;
  for (int s = 0; s < 200; s++) {
    HitBoxMove(&b);
    // The head meets the underside at 300 when the center is at 250, so that is the highest point
    // reached.
    highest = std::max(highest, b.pos.y);
    if (b.contactY == 1) {
      touched = true;
      EXPECT_EQ(b.pos.y, 250);
      EXPECT_EQ(b.vel.y, 0);
    }
  }
  EXPECT_TRUE(touched);
  EXPECT_EQ(highest, 250);
  EXPECT_EQ(b.contactY, -1);
  EXPECT_EQ(b.pos.y, 150);

  // Ground and ceiling are judged from the height the step began at: a
  // jump that meets the ceiling from the ground lands again in the same step.
  // (A box 180 high under the ceiling 200 above its ground.)
  HitBox bump = Box(HITBOX_WALK, {500, 190, 500}, {0, 0, 0}, {40, 90, 40});
  HitBoxJump(&bump, 25);
  HitBoxMove(&bump);
  EXPECT_EQ(bump.contactY, -1);
  EXPECT_EQ(bump.pos.y, 190);
  EXPECT_EQ(bump.vel.y, 0);
}

TEST_F(HitBoxTest, FloatersNeitherFallNorPassGroundOrCeiling) {
  MapBuilder(8, 8, 8).Floor().Cell(2, 8, 2, SHAPE_CUBE);  // ceiling at 800
  // A floater has no gravity, so with no speed it stays put and reports no contact.
  HitBox hover = Box(HITBOX_FLOAT, {500, 500, 500});
  for (int s = 0; s < 50; s++) HitBoxMove(&hover);
  EXPECT_EQ(hover.pos.y, 500);
  EXPECT_EQ(hover.vel.y, 0);
  EXPECT_EQ(hover.contactY, 0);

  // Feet at 110 moving -20: the ground test at the start sees no contact, so the move puts the
  // feet at 90, and the next step puts the box back at 150.
  HitBox sink = Box(HITBOX_FLOAT, {500, 160, 500}, {0, -20, 0});
  HitBoxMove(&sink);
  EXPECT_EQ(sink.pos.y, 140) << "the landing test is made before the move";
  HitBoxMove(&sink);
  EXPECT_EQ(sink.pos.y, 150);
  EXPECT_EQ(sink.contactY, -1);
  HitBoxMove(&sink);
  EXPECT_EQ(sink.contactY, -1) << "a floater at rest on the ground stays landed";

  // The head at 785 moving +20 would reach 805, past the ceiling at 800, so it stops at 750 with
  // vel.y zeroed.
  HitBox rise = Box(HITBOX_FLOAT, {500, 735, 500}, {0, 20, 0});
  HitBoxMove(&rise);
  EXPECT_EQ(rise.pos.y, 750);
  EXPECT_EQ(rise.vel.y, 0);
  EXPECT_EQ(rise.contactY, 1);
  HitBoxMove(&rise);
  // The speed was zeroed at the ceiling, so the next step reports no contact.
  EXPECT_EQ(rise.contactY, 0);
}

TEST_F(HitBoxTest, BouncesOffGroundCeilingAndCubesButNotRamps) {
  MapBuilder(8, 8, 8).Floor();
  // Vertical speed at the ground after this step's gravity: above 6 in size bounces.
  struct Row {
    float vyBefore;  // gravity -0.5 is added first
    float vy, vx;
    int bounced, contactY;
    float y;
  } rows[] = {
      {-9.5f, 6, 6, 1, 0, 156},   {-6.5f, 4.2f, 6, 1, 0, 154.2f},
      {-5.5f, 0, 10, 0, -1, 150},                           // exactly 6: lands
      {-4.5f, 0, 10, 0, -1, 150}, {-40, 18, 6, 1, 0, 168},  // held at -30 first
  };
  // A bounce keeps 0.6 of both speeds and moves up from the ground by the new speed. For example
  // -9.5 - 0.5 = -10 turns into +6, vx 10 into 6, and y 150 + 6 = 156; -40.5 is first held at -30
  // and turns into 18.
  for (const Row& r : rows) {
    HitBox b = Box(HITBOX_BOUNCE, {500, 150, 500}, {10, r.vyBefore, 0});
    // With the wall test off only the ground is judged.
    b.wallTest = 0;
    HitBoxMove(&b);
    EXPECT_FLOAT_EQ(b.vel.y, r.vy) << r.vyBefore;
    EXPECT_FLOAT_EQ(b.vel.x, r.vx) << r.vyBefore;
    EXPECT_EQ(b.bounced, r.bounced) << r.vyBefore;
    EXPECT_EQ(b.contactY, r.contactY) << r.vyBefore;
    EXPECT_FLOAT_EQ(b.pos.y, r.y) << r.vyBefore;
  }
  // A dropped bouncer comes to rest on the ground.
  HitBox drop = Box(HITBOX_BOUNCE, {500, 700, 500}, {0, 0, 0});
  int bounces = 0;
  for (int s = 0; s < 600; s++) {
    HitBoxMove(&drop);
    bounces += drop.bounced;
  }
  EXPECT_GE(bounces, 2);
  EXPECT_EQ(drop.contactY, -1);
  EXPECT_EQ(drop.pos.y, 150);
  // The bounced flag reports only the step just taken.
  EXPECT_EQ(drop.bounced, 0);

  // Off a ceiling: turned back, the position not corrected.
  MapBuilder(8, 8, 8).Floor().Cell(2, 4, 2, SHAPE_CUBE);  // underside at 400
  // Gravity first makes the speed 20 and the head would pass 400, so the speed turns to -20 and
  // the step moves y from 340 to 320.
  HitBox up = Box(HITBOX_BOUNCE, {500, 340, 500}, {0, 20.5f, 0});
  HitBoxMove(&up);
  EXPECT_EQ(up.vel.y, -20);
  EXPECT_EQ(up.contactY, 1);
  EXPECT_EQ(up.bounced, 1);
  EXPECT_EQ(up.pos.y, 320);

  // Off a cube at 0.8 of the speed; a ramp is not a wall to bounce off.
  MapBuilder(8, 2, 8).Column(5, 4, 3).Ramp(5, 0, 2, SLOPE_RISE_MINUS_X);
  // The leading face would reach 1003 inside the cube, so vel.x becomes -0.8 × 8 = -6.4 and x
  // moves back from 955 to 948.6.
  HitBox wall = Box(HITBOX_BOUNCE, {955, 50, 900}, {8, 0, 0});
  wall.contactY = -1;
  HitBoxMove(&wall);
  EXPECT_FLOAT_EQ(wall.vel.x, -6.4f);
  EXPECT_EQ(wall.contactX, 1);
  EXPECT_FLOAT_EQ(wall.pos.x, 948.6f);
  HitBox back = Box(HITBOX_BOUNCE, {1245, 50, 900}, {-8, 0, 0});
  back.contactY = -1;
  HitBoxMove(&back);
  EXPECT_FLOAT_EQ(back.vel.x, 6.4f);
  EXPECT_EQ(back.contactX, -1);
  HitBox ramp = Box(HITBOX_BOUNCE, {955, 50, 500}, {8, 0, 0});
  ramp.contactY = -1;
  // The point just ahead of the leading face reads the ramp's shape, not a cube.
  ASSERT_EQ(BlockIsSolid(955 + 40 + 8, 50, 500), SLOPE_RISE_MINUS_X);
  HitBoxMove(&ramp);
  EXPECT_EQ(ramp.vel.x, 8);
  EXPECT_EQ(ramp.contactX, 0);
}

TEST_F(HitBoxTest, FreeFlightPassesThroughCubesAndStillDoesNothing) {
  MapBuilder(8, 2, 8).Floor().Fill(3, 0, 0, 6, 2, 8, SHAPE_CUBE);
  // 20 steps of 50 take x from 500 to 1500 through the cubes spanning x 600 to 1200.
  HitBox shot = Box(HITBOX_FREE, {500, 150, 900}, {50, -1, 0}, {30, 30, 30});
  for (int s = 0; s < 20; s++) HitBoxMove(&shot);
  EXPECT_EQ(shot.pos.x, 1500);
  EXPECT_EQ(shot.pos.y, 130) << "no gravity, no ground";
  EXPECT_EQ(shot.vel.y, -1);
  EXPECT_EQ(shot.contactX, 0);
  EXPECT_EQ(shot.contactY, 0);

  // A still box keeps its position, speed and contact flags.
  HitBox still = Box(HITBOX_STILL, {500, 1000, 900}, {50, -7, 3});
  still.contactX = 1;
  still.contactZ = -1;
  HitBoxMove(&still);
  EXPECT_EQ(still.pos.x, 500);
  EXPECT_EQ(still.pos.y, 1000);
  EXPECT_EQ(still.vel.y, -7);
  EXPECT_EQ(still.contactX, 1) << "a still box is not touched at all";
  EXPECT_EQ(still.contactZ, -1);

  // Bodies far off the map or with broken numbers still step without fault.
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), 1e30f, -1e30f}) {
    // Each of modes 0 to 4 is stepped once with broken position and speed, and once landed with
    // broken horizontal speed.
    for (int mode = 0; mode <= 4; mode++) {
      HitBox b = Box(mode, {bad, bad, bad}, {bad, bad, bad});
      HitBoxMove(&b);
      HitBox c = Box(mode, {500, 150, 500}, {bad, 0, bad});
      c.contactY = -1;
      HitBoxMove(&c);
    }
  }
  HitBoxMove(nullptr);
}

TEST_F(HitBoxTest, OverlapIncludesBoxesTouchingFaceToFace) {
  // The faces of a are at x ±10, y ±20 and z ±30.
  HitBox a = Box(HITBOX_FREE, {0, 0, 0}, {}, {10, 20, 30});
  struct Row {
    Vec3 pos, half;
    int overlap;
  } rows[] = {
      {{0, 0, 0}, {1, 1, 1}, 1},      {{15, 0, 0}, {5, 5, 5}, 1},
      {{15.01f, 0, 0}, {5, 5, 5}, 0}, {{-15, 25, 0}, {5, 5, 5}, 1},
      {{0, 25.01f, 0}, {5, 5, 5}, 0}, {{0, 0, -35}, {5, 5, 5}, 1},
      {{0, 0, 35.01f}, {5, 5, 5}, 0}, {{15, 25, 35}, {5, 5, 5}, 1},
      {{100, 0, 0}, {95, 0, 0}, 1},
  };
  for (const Row& r : rows) {
    HitBox b = Box(HITBOX_FREE, r.pos, {}, r.half);
    EXPECT_EQ(HitBoxOverlap(&a, &b), r.overlap) << r.pos.x << "," << r.pos.y << "," << r.pos.z;
    // The order of the two boxes does not change the answer.
    EXPECT_EQ(HitBoxOverlap(&b, &a), r.overlap);
  }
}

TEST_F(HitBoxTest, DebugDrawIsTheTwelveRedEdges) {
  // The corners lie at x 90 or 110, y 180 or 220 and z 270 or 330.
  HitBox b = Box(HITBOX_WALK, {100, 200, 300}, {}, {10, 20, 30});
  LightingSet(1);
  DrawRecordStart();
  HitBoxDraw(&b);
  DrawRecordStop();
  // Drawing turns lighting off and leaves it off.
  EXPECT_EQ(LightingGet(), 0);
  std::set<std::pair<std::vector<double>, std::vector<double>>> edges;
  int lines = 0;
  for (const DrawCall& c : DrawRecordCalls()) {
    if (c.name != "LineDraw3D") continue;
    lines++;
    ASSERT_EQ(c.args.size(), 6u);
    EXPECT_EQ(c.color, ColorToScreen(255, 0, 0));
    std::vector<double> p(c.args.begin(), c.args.begin() + 3), q(c.args.begin() + 3, c.args.end());
    int along = 0;
    for (int a = 0; a < 3; a++) along += p[a] != q[a];
    EXPECT_EQ(along, 1) << "every edge runs along one axis";
    for (const auto& v : {p, q}) {
      EXPECT_TRUE(v[0] == 90 || v[0] == 110);
      EXPECT_TRUE(v[1] == 180 || v[1] == 220);
      EXPECT_TRUE(v[2] == 270 || v[2] == 330);
    }
    // minmax orders the ends, so an edge drawn twice in either direction counts once.
    edges.insert(std::minmax(p, q));
  }
  EXPECT_EQ(lines, 12);
  EXPECT_EQ(edges.size(), 12u) << "no edge twice";
  DrawRecordClear();
  // Lighting is turned back on, since the draw leaves it off.
  LightingSet(1);
}

}  // namespace

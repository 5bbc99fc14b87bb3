/*
 * Tests how units are steered by the AI, by their order queues and by the hand of the player. The
 * cases cover the distance bands of an attack, routes and detours round keep-out walls, aiming
 * with the mouse, steering with the buttons, bursts of fire, melee, special and build orders,
 * repair positioning and the per-frame pass over all units. Each case runs in a fresh harness
 * built by Start, so loops call Start again rather than carry state across cases. TakeControl and
 * MouseAt write the globals that UnitManualUpdate reads: mode, pending command, camera and mouse.
 * They must run before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "battle/attacks/attack.h"
#include "battle/core/battle_state.h"
#include "battle/driver/battle_camera.h"
#include "battle/forts/battle_object.h"
#include "battle/forts/fort.h"
#include "battle/mission/pointed_thing.h"
#include "battle/specials/operation_btn.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "battle/units/unit_control.h"
#include "battle/units/unit_order.h"
#include "battle/units/unit_state.h"
#include "platform/draw3d.h"
#include "shell/game_state.h"
#include "shell/input_action.h"
#include "shell/math_util.h"
#include "tests/battle/support/battle_harness.h"
#include "tests/battle/support/battle_world_fixture.h"
#include "tests/battle/support/map_builder.h"

namespace {

// The unit type row every Spawn uses; each Start registers it again on the new harness.
constexpr int kType = 20;
// With this facing the unit looks along +x: the melee check puts the strike at sin(facing)*100 on
// x, and sin(pi/2) = 1.
constexpr float kHalfPi = 1.570796f;

class UnitControlTest : public BattleWorldTest {
 protected:
  void SetUp() override {
    BattleWorldTest::SetUp();
    Start();
  }
  void TearDown() override {
    h_.reset();
    BattleWorldTest::TearDown();
  }
  // Resetting first destroys the old harness before the new one is built, so two never exist at
  // once. Speed is how many steps each control pass runs: at 3 the mode-pass test sees a cooldown
  // drop by 3.
  void Start(const HarnessTypeDesc& type = {}, int speed = 1) {
    h_.reset();
    BattleHarness::Options o;
    o.speed = speed;
    h_ = std::make_unique<BattleHarness>(o);
    // A flat 16 x 4 x 16 floor; detour tests then mark keep-out cells on it.
    MapBuilder(16, 4, 16).Floor();
    h_->SetUnitType(kType, HarnessUnitType(type));
  }
  UnitDataRecord* Spawn(int side, float x, float z, float facing = 0.0f) {
    return h_->Spawn(kType, side, x, z, facing);
  }

  // Direct control of u in battle mode 6, the camera behind it looking +z
  // and a little down.
  static void TakeControl(UnitDataRecord* u) {
    BattleState.mode = MODE_OPERATION;
    PendingCommand.operation = PendingRequest{1, u->index};
    CameraActive()->yaw = 0.0f;
    const Vec3 p = u->body.pos;
    // The eye sits 400 above and 600 behind the unit with a pitch of 0.35, so units ahead along +z
    // project onto the screen.
    CameraSetView(p.x, p.y + 400, p.z - 600, 0.35f, 0.0f, 0.0f);
  }
  // Projects the world point and offsets it by dx, dy pixels, truncating to whole pixels.
  static void MouseAt(Vec3 world, float dx = 0, float dy = 0) {
    const Vec3 s = WorldToScreen(world.x, world.y, world.z);
    MouseState.x = static_cast<int>(s.x + dx);
    MouseState.y = static_cast<int>(s.y + dy);
  }
  static void Press(int button, bool on = true) { OperationBtn[button].pressed = on ? 1 : 0; }

  std::unique_ptr<BattleHarness> h_;
};

// Distance on the ground plane only, so a unit's height plays no part in arrival checks.
float DistXZ(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The bands give hysteresis: standing at 980 stays put since it is not beyond 990, but already
// walking at 940 keeps walking since it is not yet inside 935. Likewise standing at 340 stays,
// while backing at 380 keeps backing until beyond 385.
TEST_F(UnitControlTest, AnAttackKeepsItsDistanceInBandsOfTheSearchRadius) {
  // Range 10: search radius 1100; walk in beyond 990, stop inside 935, back
  // off inside 330, stop backing off beyond 385.
  struct Case {
    int state;
    float d;
    int want;
  } cases[] = {
      {UNIT_STAND, 1000, UNIT_WALK},
      {UNIT_STAND, 980, UNIT_STAND},
      {UNIT_STAND, 320, UNIT_BACK},
      {UNIT_STAND, 340, UNIT_STAND},
      {UNIT_WALK, 940, UNIT_WALK},
      {UNIT_WALK, 930, UNIT_STAND},
      {UNIT_BACK, 380, UNIT_BACK},
      {UNIT_BACK, 390, UNIT_STAND},
      {UNIT_JUMP_THRUST, 500, UNIT_JUMP_AIR},
      {UNIT_JUMP_THRUST, 940, UNIT_JUMP_THRUST},
      {UNIT_JUMP_THRUST, 330, UNIT_JUMP_THRUST},
  };
  for (const Case& c : cases) {
    Start();
    // The enemy lies d along +x from the unit, which already faces +x, so turning toward it must
    // leave the facing unchanged.
    UnitDataRecord* u = Spawn(1, 600, 1000, kHalfPi);
    UnitDataRecord* e = Spawn(2, 600 + c.d, 1000);
    TargetRef t{};
    TargetSetUnit(&t, e->index);
    UnitOrderAddAttack(u, t);
    // The state is forced before the update, so each case tests only the band rule for that state;
    // a change to walk or back restarts the timer at 10.
    u->state = c.state;
    u->stateTimer = 5;
    UnitAiUpdate(u);
    EXPECT_EQ(u->state, c.want) << c.state << " at " << c.d;
    if (c.want == UNIT_WALK || c.want == UNIT_BACK) {
      EXPECT_EQ(u->stateTimer, 10) << c.state << " at " << c.d;
    }
    EXPECT_FLOAT_EQ(u->facing, kHalfPi);  // toward the target
  }
}

TEST_F(UnitControlTest, AUnitWalksAThreePointRoute) {
  Start({}, 3);
  UnitDataRecord* u = Spawn(1, 1000, 1000);
  const Vec3 points[] = {{2000, 150, 1000}, {2000, 150, 2200}, {800, 150, 2200}};
  for (const Vec3& p : points) UnitOrderAddMove(u, p.x, p.y, p.z);
  std::vector<Vec3> reached;
  // The last order index changes each time an order finishes. The callback records the position at
  // each change and stops the run once no order is left (index below zero).
  int last = UnitOrderGetLast(u);
  h_->Run(3000, nullptr, [&] {
    const int now = UnitOrderGetLast(u);
    if (now != last) reached.push_back(u->body.pos);
    last = now;
    return now < 0;
  });
  // Exactly three changes means one recorded position per route point, each within 30 of its
  // point.
  ASSERT_EQ(reached.size(), 3u);
  for (int i = 0; i < 3; i++) EXPECT_LT(DistXZ(reached[i], points[i]), 30.0f) << i;
  EXPECT_EQ(u->state, UNIT_STAND);
  // A jump that arrives loses its thrust and ends the order.
  UnitOrderAddMove(u, u->body.pos.x + 10, 150, u->body.pos.z);
  // The target is only 10 away, so the jump arrives in a single update.
  u->state = UNIT_JUMP_THRUST;
  UnitAiUpdate(u);
  EXPECT_EQ(u->state, UNIT_JUMP_AIR);
  EXPECT_EQ(u->orders[0].kind, ORDER_NONE);
}

TEST_F(UnitControlTest, ADetourGoesRoundAWallThroughItsGap) {
  struct Case {
    float x;      // of the unit and its destination
    int gapFrom;  // the two columns left open in the wall at row 8
    int detour;   // the side it goes round first
  } cases[] = {{1000, 12, UNIT_DETOUR_B}, {2400, 3, UNIT_DETOUR_A}};
  for (const Case& c : cases) {
    Start({}, 3);
    // Row 8 is closed across columns 0 to 16, apart from the two gap columns.
    for (int i = 0; i <= 16; i++)
      if (i != c.gapFrom && i != c.gapFrom + 1) BlockMap.keepout[i][8] = 1;
    UnitDataRecord* u = Spawn(1, c.x, 1000);
    const Vec3 goal{c.x, 150, 3000};
    UnitOrderAddMove(u, goal.x, goal.y, goal.z);
    int first = 0;
    bool inWall = false;
    h_->Run(4000, nullptr, [&] {
      if (!first && (u->state == UNIT_DETOUR_A || u->state == UNIT_DETOUR_B)) first = u->state;
      int i, j, k;
      BlockWorldToCell(u->body.pos.x, u->body.pos.y, u->body.pos.z, &i, &j, &k);
      // Latches: once any step lands in a keep-out cell the case fails, even if the unit leaves
      // the cell later.
      inWall = inWall || BlockMap.keepout[i][k] == 1;
      return u->orders[0].kind == ORDER_NONE;
    });
    EXPECT_EQ(first, c.detour) << c.x;
    EXPECT_FALSE(inWall) << c.x;
    EXPECT_EQ(u->orders[0].kind, ORDER_NONE) << c.x << " never arrived: " << h_->Digest().Text();
    EXPECT_LT(DistXZ(u->body.pos, goal), 30.0f) << c.x;
  }
}

TEST_F(UnitControlTest, ADetourWithNoFreeWayTakesItsSide) {
  // The goal is ringed by keep-out columns: no point around it has a way in.
  for (int side : {1, -1}) {
    Start();
    // A 3 x 3 ring of keep-out cells round cell (10,10), whose centre alone stays open.
    for (int i = 9; i <= 11; i++)
      for (int k = 9; k <= 11; k++)
        if (i != 10 || k != 10) BlockMap.keepout[i][k] = 1;
    UnitDataRecord* u = Spawn(1, 1000, 1000);
    // The side picks the detour state when no free way exists: 1 gives A, -1 gives B.
    u->detourSide = side;
    UnitParam p;
    UnitOrderAddMove(u, 2100, 150, 2100);
    UnitParamGet(&p, u);
    u->state = UNIT_WALK;
    UnitDetourCheck(u, &p, 2100, 150, 2100);
    EXPECT_EQ(u->state, side == 1 ? UNIT_DETOUR_A : UNIT_DETOUR_B);
    EXPECT_EQ(u->stateTimer, 180);
    // Still blocked the next step: the detour is kept up.
    u->stateTimer = 3;
    UnitDetourCheck(u, &p, 2100, 150, 2100);
    EXPECT_EQ(u->stateTimer, 180);
  }
}

TEST_F(UnitControlTest, TheAiNeverTargetsAStealthyEnemyButTheHandAimCan) {
  UnitDataRecord* ai = Spawn(1, 1000, 1000);
  UnitDataRecord* hand = Spawn(1, 2000, 1000);
  UnitDataRecord* e = Spawn(2, 1500, 1500);
  // While the stealth timer is above zero the AI update picks no target.
  e->effectTimers[EFFECT_STEALTH] = 100;
  UnitAiUpdate(ai);
  EXPECT_EQ(ai->attackTarget.type, TARGET_NONE);
  e->effectTimers[EFFECT_STEALTH] = 0;
  UnitAiUpdate(ai);
  EXPECT_EQ(ai->attackTarget.type, TARGET_UNIT);
  EXPECT_EQ(ai->attackTarget.unit, e->index);
  EXPECT_EQ(ai->action, ACTION_AIM);  // and the weapon starts at once

  e->effectTimers[EFFECT_STEALTH] = 100;
  // From the hand at (2000,1000) the enemy at (1500,1500) lies at atan2(-500,500) = -0.785. A
  // facing of -0.5 puts it 0.285 off the facing, inside the cone, so only stealth could refuse it.
  hand->facing = -0.5f;
  TakeControl(hand);
  MouseAt(e->body.pos, 10, -10);
  UnitManualUpdate(hand);
  EXPECT_EQ(hand->attackTarget.type, TARGET_UNIT);
  EXPECT_EQ(hand->attackTarget.unit, e->index);
  EXPECT_EQ(hand->specialTarget.unit, e->index);
  EXPECT_EQ(PointedThing.kind, POINTED_UNIT);
  EXPECT_EQ(PointedThing.unit, e->index);
  EXPECT_EQ(PointedThing.side, 2);
}

// The reach and cone are tested from (1600,1000). The far unit is 1400 away. The aside unit lies
// at atan2(500,300), about 59 degrees off a facing of 0.
TEST_F(UnitControlTest, TheHandAimTakesWhatIsNearestTheMouseWithinItsConeAndReach) {
  UnitDataRecord* u = Spawn(1, 1600, 1000);
  UnitDataRecord* a = Spawn(2, 1500, 1600);
  UnitDataRecord* b = Spawn(2, 1750, 1600);
  UnitDataRecord* friendly = Spawn(1, 1600, 1800);
  UnitDataRecord* far = Spawn(2, 1600, 2400);    // 1400 away: beyond 1100
  UnitDataRecord* aside = Spawn(2, 2100, 1300);  // 59 degrees off the facing
  FortRecord* fort = h_->PutFort(2, 2, Vec3{1300, 150, 1900});
  TakeControl(u);
  struct Case {
    Vec3 mouse;
    float dx, dy;
    int type, row, pointed;
  } cases[] = {
      {a->body.pos, 5, 5, TARGET_UNIT, a->index, POINTED_UNIT},
      {b->body.pos, -8, 0, TARGET_UNIT, b->index, POINTED_UNIT},
      {a->body.pos, 40, 20, TARGET_POINT, -1, POINTED_NOTHING},  // 60 px off
      {friendly->body.pos, 0, 0, TARGET_POINT, -1, POINTED_NOTHING},
      {far->body.pos, 0, 0, TARGET_POINT, -1, POINTED_NOTHING},
      {aside->body.pos, 0, 0, TARGET_POINT, -1, POINTED_NOTHING},
      {fort->pos, 3, 0, TARGET_FORT, fort->index, POINTED_FORT},
  };
  for (const Case& c : cases) {
    MouseAt(c.mouse, c.dx, c.dy);
    // Keeps each case on the 800-wide screen, so it tests choosing a target and not input from off
    // the screen.
    ASSERT_GT(MouseState.x, 0);
    ASSERT_LT(MouseState.x, 800);
    UnitManualUpdate(u);
    EXPECT_EQ(u->attackTarget.type, c.type) << c.mouse.x << "," << c.mouse.z;
    EXPECT_EQ(PointedThing.kind, c.pointed) << c.mouse.x << "," << c.mouse.z;
    if (c.type == TARGET_UNIT) {
      EXPECT_EQ(u->attackTarget.unit, c.row);
    }
    if (c.type == TARGET_FORT) {
      EXPECT_EQ(u->attackTarget.fort, c.row);
    }
    if (c.type == TARGET_POINT) {
      // The point under the mouse, far along the view.
      const Vec3 s =
          WorldToScreen(u->attackTarget.point.x, u->attackTarget.point.y, u->attackTarget.point.z);
      // A point target must project back onto the mouse within a pixel.
      EXPECT_NEAR(s.x, MouseState.x, 1.0f);
      EXPECT_NEAR(s.y, MouseState.y, 1.0f);
    }
  }
}

// The expected yaw is the camera yaw plus the offset of the buttons. Forward with left gives 0.5 -
// pi/4, and back alone gives 0.5 - pi. Back with right, at 135 degrees, still counts as backing.
TEST_F(UnitControlTest, TheHandSteersRelativeToTheCamera) {
  struct Case {
    int buttons[2];
    int state;
    float moveYaw;  // with the camera turned to 0.5
  } cases[] = {
      {{OP_FORWARD, -1}, UNIT_WALK, 0.5f},
      {{OP_RIGHT, -1}, UNIT_WALK, 0.5f + kHalfPi},
      {{OP_FORWARD, OP_LEFT}, UNIT_WALK, 0.5f - 0.785398f},
      {{OP_BACK, -1}, UNIT_BACK, 0.5f - 3.141592f},
      {{OP_BACK, OP_RIGHT}, UNIT_BACK, 0.5f + 2.356194f},  // 135 degrees: backward
      {{-1, -1}, UNIT_STAND, 0.0f},
  };
  for (const Case& c : cases) {
    Start();
    UnitDataRecord* u = Spawn(1, 1600, 1600);
    TakeControl(u);
    CameraActive()->yaw = 0.5f;
    // Parks the mouse far off the screen so no unit or fort gets picked while steering.
    MouseState.x = MouseState.y = -1000;  // over nothing
    for (int b : c.buttons)
      if (b >= 0) Press(b);
    UnitManualUpdate(u);  // standing: starts the walk
    UnitManualUpdate(u);  // walking: heads where the buttons point
    EXPECT_EQ(u->state, c.state) << c.buttons[0] << " " << c.buttons[1];
    if (c.state != UNIT_STAND) {
      EXPECT_NEAR(AngleDiff(u->moveYaw, c.moveYaw), 0.0f, 1e-4f)
          << c.buttons[0] << " " << c.buttons[1];
      EXPECT_EQ(u->stateTimer, 10);
    }
  }
  // Turning: right wins over left; a step of 0.00942478.
  Start();
  UnitDataRecord* u = Spawn(1, 1600, 1600, 0.0f);
  TakeControl(u);
  Press(OP_TURN_LEFT);
  UnitManualUpdate(u);
  EXPECT_FLOAT_EQ(u->facing, -0.00942478f);
  Press(OP_TURN_RIGHT);
  UnitManualUpdate(u);
  UnitManualUpdate(u);
  EXPECT_FLOAT_EQ(u->facing, 0.00942478f);
}

TEST_F(UnitControlTest, HeldFireKeepsBurstingAndAReleaseEndsInAReload) {
  UnitDataRecord* u = Spawn(1, 1600, 1600);
  TakeControl(u);
  // The mouse sits at the centre of the 800 x 600 screen while fire is held.
  MouseState.x = 400;
  MouseState.y = 300;
  Press(OP_FIRE);
  std::vector<int> actions;
  // Logs an action only when it differs from the last one, so the list is the sequence of distinct
  // actions. Returning false lets the run go its full length.
  auto record = [&] {
    if (actions.empty() || actions.back() != u->action) actions.push_back(u->action);
    return false;
  };
  h_->Run(400, nullptr, record, true);
  // Aim 30, then bursts of 60 steps chained for as long as fire is held.
  // (30 + 7 x 61 steps; no reload between).
  std::vector<int> want = {ACTION_AIM};
  for (int i = 0; i < 7; i++) {
    want.push_back(ACTION_FIRE);
    want.push_back(ACTION_FIRE_AGAIN);
  }
  EXPECT_EQ(actions, want);
  // Releasing fire ends the chain: the burst already asked for runs, then the next one ends in a
  // reload and idle.
  Press(OP_FIRE, false);
  actions.clear();
  h_->Run(200, nullptr, record, true);
  // The burst asked for runs, the one after it reloads.
  EXPECT_EQ(actions,
            (std::vector<int>{ACTION_FIRE_AGAIN, ACTION_FIRE, ACTION_RELOAD, ACTION_IDLE}));
}

// Only row 5 has attack type 0, so a type strikes only if one of its three specials is 5. Row 6,
// negative numbers and numbers past the table offer no melee.
TEST_F(UnitControlTest, MeleeNeedsAMeleeSpecialOfTheTableAndStrikesAhead) {
  SpecialStatusRecord melee{}, shot{};
  melee.attackType = 0;
  shot.attackType = 1;
  h_->SetSpecial(5, melee);
  h_->SetSpecial(6, shot);
  struct Case {
    int specials[3];
    bool strikes;
  } cases[] = {
      {{6, -1, 5}, true},
      {{6, -1, -1}, false},
      // Mend: a number beyond the table offers no melee (it was read from
      // past the table's end).
      {{300, -1, -1}, false},
      {{-7, 6, -1}, false},
  };
  for (const Case& c : cases) {
    HarnessTypeDesc type;
    for (int i = 0; i < 3; i++) type.specials[i] = c.specials[i];
    Start(type);
    // Start built a new harness, so the two special rows are set again on it.
    h_->SetSpecial(5, melee);
    h_->SetSpecial(6, shot);
    UnitDataRecord* u = Spawn(1, 1600, 1600);
    TakeControl(u);
    MouseState.x = 500;
    MouseState.y = 350;
    Press(OP_MELEE);
    UnitManualUpdate(u);
    EXPECT_EQ(u->state, c.strikes ? UNIT_MELEE_READY : UNIT_STAND) << c.specials[0];
    if (!c.strikes) continue;
    EXPECT_EQ(u->meleeCooldown, 800);
    // Nineteen steps of readiness; the twentieth step is the strike.
    for (int i = 0; i < 19; i++) UnitStateUpdateAll();
    const Vec3 at = u->body.pos;
    UnitStateUpdateAll();  // the strike: its hit box, then the lunge of 6
    ASSERT_EQ(u->state, UNIT_MELEE_STRIKE);
    EXPECT_NEAR(DistXZ(u->body.pos, at), 6.0f, 1e-3f);
    const AtkDataRecord* hit = nullptr;
    for (const AtkDataRecord& a : AtkData)
      if (a.life > 0 && a.kind == ATK_MELEE) hit = &a;
    ASSERT_NE(hit, nullptr);
    // 100 ahead along the facing (turned toward the aim, the ground under
    // the mouse).
    EXPECT_NEAR(hit->body.pos.x, at.x + std::sin(u->facing) * 100, 1e-2f);
    EXPECT_NEAR(hit->body.pos.z, at.z + std::cos(u->facing) * 100, 1e-2f);
    EXPECT_FLOAT_EQ(hit->pushPower, 18.0f);
    EXPECT_FLOAT_EQ(hit->damage, 500.0f);
    // The cooldown holds off the next strike.
    for (int i = 0; i < 200; i++) UnitStateUpdateAll();
    ASSERT_EQ(u->state, UNIT_STAND);
    UnitManualUpdate(u);
    EXPECT_EQ(u->state, UNIT_STAND);
  }
}

TEST_F(UnitControlTest, ASpecialOrderWithABadNumberIsDropped) {
  // Mend: the number was read as a row of the special table unchecked.
  for (int special : {256, 1000, -1}) {
    Start();
    UnitDataRecord* u = Spawn(2, 1600, 1600);
    TargetSetPos(&u->specialTarget, 2000, 150, 1600);
    u->special = special;
    // The order is accepted here. The bad number shows only when the AI update drops it and the
    // move behind it becomes the first order.
    ASSERT_EQ(UnitOrderSetSpecial(u), 1);
    UnitOrderAddMove(u, 600, 150, 600);
    UnitAiUpdate(u);
    EXPECT_EQ(u->orders[0].kind, ORDER_MOVE) << special;
  }
}

TEST_F(UnitControlTest, OnlyThePlayersUnitsPayForWhatTheyBuild) {
  // Mend: an enemy's build order used to take the player's funds.
  ObjectStatusRecord tower{};
  tower.cost = 300;
  tower.hp = 500;
  tower.buildTime = 100;
  h_->SetObjectType(9, tower);
  // Both sides spawn in the same harness, so funds are reset before each. Only side 1 with a built
  // object ends at 1000 - 300 = 700.
  for (int side : {1, 2}) {
    GameState.funds = 1000;
    UnitDataRecord* u = Spawn(side, 1600, 1600);
    u->buildType = 9;
    u->buildPoint = Vec3{1650, 150, 1600};
    UnitOrderAddBuild(u);
    UnitAiUpdate(u);
    int made = 0;
    // Counts only objects of this unit's side, so the first loop's tower is not counted for side
    // 2.
    for (const ObjectRecord& o : ObjectTable) made += o.state > 0 && o.side == side;
    EXPECT_EQ(GameState.funds, side == 1 && made ? 700 : 1000) << side;
    // The build order is done either way; the work on what was made follows.
    EXPECT_EQ(u->orders[0].kind, made ? ORDER_OBJECT : ORDER_NONE) << side;
  }
}

TEST_F(UnitControlTest, ARepairerKeepsBetween700And1000OfItsFortFacingOut) {
  // The unit starts 1600 and then 300 from the fort, beyond and inside the band. Both must settle
  // between 700 and 1000.
  for (float start : {2600.0f, 1300.0f}) {
    Start({}, 3);
    const Vec3 fortAt{1000, 150, 1000};
    h_->PutFort(0, 1, fortAt);
    UnitDataRecord* u = Spawn(1, start, 1000);
    UnitOrderAddFort(u, 0);
    // 600 steps of the harness give the unit time to walk in or back off.
    h_->Run(600);
    const float d = DistXZ(u->body.pos, fortAt);
    EXPECT_EQ(u->state, UNIT_STAND) << start;
    EXPECT_GE(d, 700.0f) << start;
    EXPECT_LE(d, 1000.0f) << start;
    EXPECT_NEAR(u->facing, kHalfPi, 1e-4f) << start;  // away from the fort (it lies toward -x)
    EXPECT_EQ(u->orders[0].kind, ORDER_FORT);
  }
}

TEST_F(UnitControlTest, ThePassRunsByModeAndSpeedAndSteersTheDirectUnitByHand) {
  struct Case {
    int mode, inputWait, steps;
  } cases[] = {{MODE_FREE, 0, 3},   {MODE_OPERATION, 0, 3}, {MODE_TARGET, 0, 3},
               {MODE_TARGET, 1, 0}, {MODE_CUT_IN, 0, 0},    {MODE_MODAL, 0, 0},
               {MODE_SCENE, 0, 0}};
  for (const Case& c : cases) {
    Start({}, 3);
    UnitDataRecord* hand = Spawn(1, 1600, 1600);
    UnitDataRecord* ai = Spawn(1, 600, 600);
    // The melee cooldown serves as a step counter for both the hand unit and the AI unit.
    hand->meleeCooldown = ai->meleeCooldown = 100;
    TakeControl(hand);
    BattleState.mode = c.mode;
    GameConfig.inputWait = static_cast<unsigned char>(c.inputWait);
    Press(OP_FORWARD);
    UnitControlAll();
    EXPECT_EQ(hand->meleeCooldown, 100 - c.steps) << c.mode;
    EXPECT_EQ(ai->meleeCooldown, 100 - c.steps) << c.mode;
    // Only the hand walks the direct unit.
    EXPECT_EQ(hand->state, c.mode == MODE_OPERATION ? UNIT_WALK : UNIT_STAND) << c.mode;
    Press(OP_FORWARD, false);
  }
  // GameConfig outlives the harness, so the input wait is reset for later tests.
  GameConfig.inputWait = 0;
}

}  // namespace

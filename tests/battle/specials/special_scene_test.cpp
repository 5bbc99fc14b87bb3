// The cut-in scenes as the game runs them: nested battle frame loops on a
// headless kit under the scripted driver (its keys are the player's skip
// presses, its frame limit the window closing), watched once a frame from
// inside the world update through a panel hook of the battle.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/core/battle_hooks.h"
#include "battle/core/battle_state.h"
#include "battle/core/target_ref.h"
#include "battle/driver/battle_camera.h"
#include "battle/forts/battle_object.h"
#include "battle/forts/fort.h"
#include "battle/specials/special_scene.h"
#include "battle/specials/special_weapon.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "platform/kit.h"
#include "shell/battle_tables.h"
#include "shell/input_action.h"
#include "shell/math_util.h"
#include "tests/battle/support/battle_harness.h"
#include "tests/battle/support/battle_world_fixture.h"
#include "tests/battle/support/map_builder.h"

namespace {

constexpr int kType = 31;
constexpr int kRow = 201;
constexpr float kPi = 3.141592f;

// One look at the world a frame, from inside its update.
struct Look {
  int64_t frame;
  int mode;
  int stateA, stateB, state0;
  Vec3 a, b;
  float yaw, dist;
};
std::vector<Look> gLooks;
UnitDataRecord* gA = nullptr;
UnitDataRecord* gB = nullptr;
std::function<void(int)> gAtTurn;  // the turn's number, from 0

void LookOnce() {
  Look l{};
  l.frame = KitFrameCount();
  l.mode = BattleState.mode;
  l.stateA = gA ? gA->state : 0;
  l.stateB = gB ? gB->state : 0;
  l.state0 = UnitData[0].state;
  l.a = gA ? gA->body.pos : Vec3{};
  l.b = gB ? gB->body.pos : Vec3{};
  l.yaw = CameraActive()->yaw;
  l.dist = CameraActive()->dist;
  gLooks.push_back(l);
  if (gAtTurn) gAtTurn(static_cast<int>(gLooks.size()) - 1);
}

float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The fields a scene saves and writes back.
struct Pose {
  int state, stateTimer, action, actionTimer;
  HitBox body;
  float facing, moveYaw, upperYaw, lowerYaw;
};
Pose PoseOf(const UnitDataRecord* u) {
  return Pose{u->state,  u->stateTimer, u->action,   u->actionTimer, u->body,
              u->facing, u->moveYaw,    u->upperYaw, u->lowerYaw};
}
bool SamePose(const Pose& p, const Pose& q) {
  return p.state == q.state && p.stateTimer == q.stateTimer && p.action == q.action &&
         p.actionTimer == q.actionTimer && std::memcmp(&p.body, &q.body, sizeof p.body) == 0 &&
         p.facing == q.facing && p.moveYaw == q.moveYaw && p.upperYaw == q.upperYaw &&
         p.lowerYaw == q.lowerYaw;
}

SpecialStatusRecord Weapon(int attackType, int effect = 0, int variant = 0) {
  SpecialStatusRecord r{};
  std::snprintf(r.name, sizeof r.name, "test weapon");
  // 30 letters: revealed one every 5 frames at the default message speed.
  std::snprintf(r.line, sizeof r.line, "abcdefghijklmnopqrstuvwxyz0123");
  r.target = SPECIAL_TARGET_ENEMY;
  r.effect = effect;
  r.power = 300;
  r.range = r.heightRange = 10000;
  r.attackType = attackType;
  r.variant = variant;
  return r;
}

class SpecialSceneTest : public BattleWorldTest {
 protected:
  void SetUp() override {
    BattleWorldTest::SetUp();
    h_ = std::make_unique<BattleHarness>();
    MapBuilder(40, 8, 40).Floor();
    HarnessTypeDesc type;
    type.defence = 0;
    h_->SetUnitType(kType, HarnessUnitType(type));
    gLooks.clear();
    gA = gB = nullptr;
    gAtTurn = nullptr;
    BattleHooks.miniMapUpdate = LookOnce;
    InputDefaults();
  }
  void TearDown() override {
    BattleHooksReset();
    gAtTurn = nullptr;
    gA = gB = nullptr;
    h_.reset();
    BattleWorldTest::TearDown();
  }
  // The fixture afresh for each case of a table after the first.
  void Fresh(bool first) {
    if (first) return;
    TearDown();
    SetUp();
  }
  void Start(const std::string& script = "") {
    std::string error;
    ASSERT_TRUE(h_->StartScript(script, &error)) << error;
  }
  UnitDataRecord* Spawn(int side, float x, float z) { return h_->Spawn(kType, side, x, z); }
  // A firing unit at (2000, 2000) facing away, and an enemy 1000 along +z.
  void TwoUnits(const SpecialStatusRecord& r) {
    gA = Spawn(1, 2000, 2000);
    gB = Spawn(2, 2000, 3000);
    gA->facing = gA->moveYaw = 2.0f;
    gA->upperYaw = 1.5f;
    gA->lowerYaw = -0.5f;
    gA->action = ACTION_AIM;
    gA->actionTimer = 7;
    gA->stateTimer = 3;
    h_->SetSpecial(kRow, r);
    gA->special = kRow;
    TargetClear(&gA->specialTarget);
    TargetSetUnit(&gA->specialTarget, gB->index);
  }
  std::unique_ptr<BattleHarness> h_;
};

TEST_F(SpecialSceneTest, ThePullBackEndsAtDistance2690AfterExactly120Frames) {
  Start();
  UnitDataRecord* u = Spawn(1, 2000, 2000);
  TargetClear(&u->specialTarget);
  TargetSetPos(&u->specialTarget, 2500, 150, 2600);
  CameraControl.turn = 0.7f;
  SpecialSceneAfter(u);
  EXPECT_EQ(KitFrameCount(), 120);
  const CameraSlot* s = CameraActive();
  EXPECT_EQ(s->dist, 2690.0f);
  EXPECT_EQ(s->lookAt.x, 2500.0f);
  EXPECT_EQ(s->lookAt.z, 2600.0f);
  EXPECT_FLOAT_EQ(s->pitch, -0.9424778f);
  EXPECT_FLOAT_EQ(s->yaw, 0.7f);
  EXPECT_EQ(BattleState.mode, MODE_CUT_IN);
  ASSERT_EQ(gLooks.size(), 120u);
  EXPECT_EQ(gLooks[1].dist, 1500.0f);  // seen in the frame after the first snap
}

TEST_F(SpecialSceneTest, TheFightWalksInToExactly200OnTheGroundAndPutsThePosesBack) {
  // The mend: a target far above is reached on the flat distance.
  struct Case {
    const char* what;
    int rows;  // of a column under the target
  } cases[] = {{"level", 0}, {"far above", 6}};
  for (const Case& c : cases) {
    Fresh(&c == cases);
    Start();
    if (c.rows > 0) MapBuilder(40, 8, 40).Floor().Column(10, 15, c.rows);
    TwoUnits(Weapon(0));
    if (c.rows > 0) UnitSetPos(gB, 2100, 100000, 3100);
    const Pose a = PoseOf(gA), b = PoseOf(gB);
    const float start = Flat(gA->body.pos, gB->body.pos);
    SpecialSceneFight(gA);

    // 5 a frame until within 200, then the strike's 260 frames.
    const int walk = static_cast<int>(std::ceil((start - 200.0f) / 5.0f + 1e-4f));
    EXPECT_EQ(KitFrameCount(), walk + 260) << c.what;
    ASSERT_GT(gLooks.size(), static_cast<size_t>(walk + 2));
    for (size_t i = 0; i < gLooks.size(); i++) {
      EXPECT_EQ(gLooks[i].mode, MODE_CUT_IN) << c.what << i;
      EXPECT_EQ(gLooks[i].stateA, UNIT_HELD) << c.what << i;
      EXPECT_EQ(gLooks[i].stateB, UNIT_HELD) << c.what << i;
    }
    for (size_t i = walk + 1; i < gLooks.size(); i++)
      EXPECT_NEAR(Flat(gLooks[i].a, gLooks[i].b), 200.0f, 0.01f) << c.what << i;
    EXPECT_TRUE(SamePose(PoseOf(gA), a)) << c.what;
    EXPECT_TRUE(SamePose(PoseOf(gB), b)) << c.what;
  }
}

TEST_F(SpecialSceneTest, TheFirstPressShowsTheLineTheSecondEndsTheSceneAndTheEffectStillApplies) {
  struct Case {
    const char* what;
    std::string script;
    int sceneFrames;
  } cases[] = {
      {"no press", "", 421},
      {"one press while the line is shown", "10 key down 28\n12 key up 28\n", 421},
      {"two presses", "10 key down 28\n12 key up 28\n30 key down 28\n", 31},
      {"cancel, then action 15", "10 key down 14\n12 key up 14\n30 key down 54\n", 31},
      {"one press once the line is whole", "200 key down 28\n", 201},
  };
  for (const Case& c : cases) {
    Fresh(&c == cases);
    Start(c.script);
    TwoUnits(Weapon(0));
    gB->facing = gB->moveYaw = gB->upperYaw = gB->lowerYaw =
        kPi;  // toward the firer: the plain damage
    const Vec3 a = gA->body.pos;
    UnitSpecial(gA);
    EXPECT_EQ(KitFrameCount(), c.sceneFrames + 120) << c.what;
    EXPECT_NEAR(gB->hp, 700.0f, 0.01f) << c.what;
    // Back where it stood before it walked in (the pull-back moves no one).
    EXPECT_EQ(gA->body.pos.x, a.x) << c.what;
    EXPECT_EQ(gA->body.pos.z, a.z) << c.what;
  }
}

TEST_F(SpecialSceneTest, TheRifleFollowsOnlyALiveUnitAndNeverHoldsRowZeroForAPoint) {
  Start();
  UnitDataRecord* bystander = Spawn(1, 600, 600);  // row 0
  ASSERT_EQ(bystander->index, 0);
  TwoUnits(Weapon(4));
  const Vec3 zero = bystander->body.pos;
  for (int aim : {TARGET_POINT, TARGET_FORT, TARGET_OBJECT}) {
    gLooks.clear();
    TargetClear(&gA->specialTarget);
    if (aim == TARGET_POINT) TargetSetPos(&gA->specialTarget, 3000, 150, 2000);
    if (aim == TARGET_FORT)
      TargetSetFort(&gA->specialTarget, h_->PutFort(2, 2, Vec3{3000, 150, 2000})->index);
    if (aim == TARGET_OBJECT)
      TargetSetObject(&gA->specialTarget, h_->PutObject(4, 2, Vec3{3000, 150, 2000})->index);
    const int64_t before = KitFrameCount();
    SpecialSceneRifle(gA);
    EXPECT_EQ(KitFrameCount() - before, 240) << aim;
    for (const Look& l : gLooks) EXPECT_NE(l.state0, UNIT_HELD) << aim;
    EXPECT_EQ(bystander->state, UNIT_STAND) << aim;
    EXPECT_EQ(bystander->body.pos.x, zero.x) << aim;
    EXPECT_EQ(bystander->body.pos.z, zero.z) << aim;
  }
  // At a unit: the camera follows the shot to it, and it is held.
  gLooks.clear();
  TargetClear(&gA->specialTarget);
  TargetSetUnit(&gA->specialTarget, gB->index);
  const int64_t before = KitFrameCount();
  SpecialSceneRifle(gA);
  EXPECT_EQ(KitFrameCount() - before, 450);
  for (const Look& l : gLooks) EXPECT_EQ(l.stateB, UNIT_HELD);
}

TEST_F(SpecialSceneTest, EveryScenePlaysItsPhases) {
  Start();
  struct Case {
    const char* what;
    void (*scene)(UnitDataRecord*);
    int frames;
  } cases[] = {
      {"valcan", SpecialSceneValcan, 80 + 180},
      {"canon", SpecialSceneCanon, 120 + 120},
      {"grenade", SpecialSceneGrenade, 60 + 80 + 120},
      {"cluster", SpecialSceneCluster, 240 + 180 + 120},
      {"thunder", SpecialSceneThunder, 240 + 180 + 120},
      {"combo", SpecialSceneCombo, 1 + 120 + 120 + 1 + 60 + 80 + 40 + 40 + 120},
      {"shield", SpecialSceneShield, 30 + 120 + 30},
  };
  TwoUnits(Weapon(0));
  for (const Case& c : cases) {
    for (int variant = 0; variant <= 3; variant++) {
      SpecialStatus[kRow].variant = variant;
      const int64_t before = KitFrameCount();
      c.scene(gA);
      EXPECT_EQ(KitFrameCount() - before, c.frames) << c.what << " " << variant;
    }
  }
  // The scenes that close in need a live unit: otherwise they play nothing.
  TargetClear(&gA->specialTarget);
  TargetSetPos(&gA->specialTarget, 3000, 150, 2000);
  ErrorLogClear();
  const int64_t before = KitFrameCount();
  SpecialSceneFight(gA);
  SpecialSceneCombo(gA);
  EXPECT_EQ(KitFrameCount(), before);
  EXPECT_EQ(LogLines(), std::vector<std::string>(
                            2, "SpecialCheckTargetUnit 不正なターゲット t:1 un:0 ft:0 ob:0"));
}

TEST_F(SpecialSceneTest, TheComboShellsFrom600AndStrikesFrom200) {
  Start();
  TwoUnits(Weapon(7));
  SpecialSceneCombo(gA);
  ASSERT_EQ(gLooks.size(), 582u);
  EXPECT_NEAR(Flat(gLooks[1].a, gLooks[1].b), 600.0f, 0.01f);
  EXPECT_NEAR(Flat(gLooks[241].a, gLooks[241].b), 600.0f, 0.01f);
  EXPECT_NEAR(Flat(gLooks[243].a, gLooks[243].b), 200.0f, 0.01f);
  EXPECT_NEAR(Flat(gLooks[581].a, gLooks[581].b), 200.0f, 0.01f);
}

TEST_F(SpecialSceneTest, CamerasCircleTheRotaryGunAndPullBackOverTheClusterStrike) {
  Start();
  TwoUnits(Weapon(1));
  SpecialSceneValcan(gA);
  ASSERT_EQ(gLooks.size(), 260u);
  // Firing phase: turns 80..259 snap the camera; each look sees the last one.
  for (size_t i = 82; i < 260; i++)
    EXPECT_NEAR(AngleDiff(gLooks[i - 1].yaw, gLooks[i].yaw), 0.0015f * kPi, 1e-5f) << i;

  gLooks.clear();
  SpecialSceneCluster(gA);
  ASSERT_EQ(gLooks.size(), 540u);
  EXPECT_EQ(gLooks[421].dist, 800.0f);
  EXPECT_EQ(CameraActive()->dist, 1990.0f);
}

// The shield scene's camera looks up from 0.157 below a walker's middle,
// 400 away: for a low walker the eye would sink into the ground, so it
// stays 40 over it; a higher eye is where the angles put it.
TEST_F(SpecialSceneTest, TheSceneCameraKeepsItsEyeOverTheGround) {
  Start();
  UnitDataRecord* u = Spawn(1, 2000, 2000);
  const float ground = BlockGroundHeight(2000, 1000, 2000);
  struct Case {
    float middle, pitch, eye;  // the look-at's height over the ground; the eye's
  } cases[] = {{30, 0.1570796f, 40},
               {65, 0.1570796f, 40},
               {150, 0.1570796f, 150 - 400 * std::sin(0.1570796f)},
               {30, -0.6f, 30 + 400 * std::sin(0.6f)}};
  for (const Case& c : cases) {
    u->body.pos.y = ground + c.middle;
    SceneCameraSnap(u, -2.5132737f, c.pitch, 0.1570796f, 400);
    EXPECT_NEAR(CameraActive()->eye.y - ground, c.eye, 0.01f) << c.middle << " " << c.pitch;
  }
}

TEST_F(SpecialSceneTest, AClosedWindowEndsTheSceneAtOnceAndTheWeaponStillStrikes) {
  Start("5 close\n");
  TwoUnits(Weapon(0));
  gB->facing = kPi;
  const Pose a = PoseOf(gA);
  UnitSpecial(gA);
  EXPECT_LE(KitFrameCount(), 5);
  EXPECT_TRUE(SamePose(PoseOf(gA), a));
  EXPECT_NEAR(gB->hp, 700.0f, 0.01f);
  EXPECT_EQ(gA->special, -1);
}

TEST_F(SpecialSceneTest, AUnitGoneDuringTheSceneEndsItAndItsRowStaysFree) {
  Start();
  TwoUnits(Weapon(0));
  const Pose a = PoseOf(gA);
  UnitDataRecord* target = gB;
  gAtTurn = [target](int turn) {
    if (turn == 50) UnitDelete(target);
  };
  SpecialSceneFight(gA);
  EXPECT_EQ(KitFrameCount(), 51);
  EXPECT_EQ(target->state, UNIT_FREE);
  EXPECT_TRUE(SamePose(PoseOf(gA), a));
}

}  // namespace

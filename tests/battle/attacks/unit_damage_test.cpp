// How an attack damages a unit, and how units and squads are repaired.

#include <gtest/gtest.h>

#include <cmath>

#include "battle/attacks/attack.h"
#include "battle/core/battle_state.h"
#include "battle/units/unit_timer.h"
#include "tests/battle/support/attack_world_fixture.h"
#include "tests/battle/support/map_builder.h"

namespace {

constexpr float kPi = 3.14159265f;

// The victim, unit 0 of the enemy, faces +z at (1000, 150, 1000); the
// shooter is unit 1 of the player (another unit type).
class UnitDamageTest : public AttackWorldTest {
 protected:
  void SetUp() override {
    AttackWorldTest::SetUp();
    victim_ = PutUnit(0, 2, Vec3{1000, 150, 1000}, 0.0f);
    victim_->pilot = kPilot;
    shooter_ = PutUnit(1, 1, Vec3{1000, 150, 2000});
    shooter_->statusRow = kOtherType;
    shooter_->pilot = kOtherPilot;
    attack_ = Attack(1, victim_->body.pos, 100);
    TargetSetUnit(&attack_.shooter, 1);
  }
  int Hit() { return UnitDamage(victim_, &attack_); }

  UnitDataRecord* victim_ = nullptr;
  UnitDataRecord* shooter_ = nullptr;
  AtkDataRecord attack_{};
};

struct DamageCase {
  const char* name;
  Vec3 shooter;
  int stealth;
  float loss;
};

TEST_F(UnitDamageTest, DamageByTheShootersAngleAndHeight) {
  const DamageCase cases[] = {
      {"ahead", {1000, 150, 2000}, 0, 100},
      {"behind", {1000, 150, 0}, 0, 100 * (1 + kPi * 0.17f)},  // x 1.534
      {"behind, stealthy", {1000, 150, 0}, 1, 100 * (1 + kPi * 0.34f)},
      {"beside", {2000, 150, 1000}, 0, 100 * (1 + kPi / 2 * 0.17f)},
      {"300 above", {1000, 450, 2000}, 0, 130},
      {"300 above, stealthy", {1000, 450, 2000}, 1, 160},
      {"far above", {1000, 30150, 2000}, 0, 300},  // at most x 3
      {"3000 below", {1000, -2850, 2000}, 0, 0},   // x 0: harmless
  };
  for (const DamageCase& c : cases) {
    victim_->hp = 1000;
    shooter_->body.pos = c.shooter;
    shooter_->effectTimers[EFFECT_STEALTH] = c.stealth ? 100 : 0;
    const int r = Hit();
    EXPECT_NEAR(1000 - victim_->hp, c.loss, 0.05) << c.name;
    EXPECT_EQ(r, c.loss > 0 ? HIT_DAMAGED : HIT_NO_DAMAGE) << c.name;
  }
}

TEST_F(UnitDamageTest, DefenceOnItsGroundAndTheRatesBetweenLegKinds) {
  const BlockStatusRecord saved = BlockStatus[3];
  MapBuilder(16, 4, 16).Floor(3);
  BlockStatusRowSet(3, GROUND_DESERT);
  UnitStatus[kType].defence = 100;
  UnitStatus[kType].groundRate[GROUND_DESERT] = 0.5f;  // defence 100 x 0.3 x 0.5 = 15
  victim_->body.pos.y = 150;
  EXPECT_EQ(Hit(), HIT_DAMAGED);
  EXPECT_NEAR(1000 - victim_->hp, 85, 1e-3);

  // The shooter (precision legs) against the victim's biped legs, and the
  // victim's rate against precision legs on its defence.
  victim_->hp = 1000;
  UnitStatus[kOtherType].kindRate[LEG_BIPED] = 1.5f;
  UnitStatus[kType].kindRate[LEG_PRECISION] = 2.0f;
  Hit();
  EXPECT_NEAR(1000 - victim_->hp, 150 - 30, 1e-3);

  // A shooter that is no unit brings no rates, but still its angle.
  victim_->hp = 1000;
  TargetClear(&attack_.shooter);
  TargetSetPos(&attack_.shooter, 1000, 150, 0);
  Hit();
  EXPECT_NEAR(1000 - victim_->hp, 100 * (1 + kPi * 0.17f) - 15, 0.05);
  BlockStatus[3] = saved;
}

TEST_F(UnitDamageTest, ReactionAndPushEvenWithoutDamage) {
  UnitStatus[kType].defence = 10000;
  attack_.pushType = 0;
  attack_.pushYaw = 0;
  attack_.pushPitch = 0;
  attack_.pushPower = 12;
  victim_->body.contactY = -1;
  struct Case {
    int reaction, state;
  };
  for (const Case c : {Case{0, UNIT_STAND}, Case{1, UNIT_STAGGER}, Case{2, UNIT_KNOCKED}}) {
    victim_->state = UNIT_STAND;
    victim_->body.vel = Vec3{0, 0, 0};
    victim_->body.contactY = -1;
    attack_.reaction = c.reaction;
    EXPECT_EQ(Hit(), HIT_NO_DAMAGE) << c.reaction;
    EXPECT_EQ(victim_->state, c.state) << c.reaction;
    EXPECT_NEAR(victim_->body.vel.z, c.reaction ? 12.0f : 0.0f, 1e-4) << c.reaction;
    EXPECT_EQ(victim_->body.contactY, c.reaction ? 0 : -1) << c.reaction;
    EXPECT_EQ(victim_->hp, 1000);
    EXPECT_EQ(victim_->hitFlash, 60);
  }
  EXPECT_EQ(victim_->morale, 3);  // every hit counts, harmful or not
}

TEST_F(UnitDamageTest, NoDamageAttackLeavesHpFlashAndMorale) {
  attack_.noDamage = 1;
  attack_.reaction = 1;
  EXPECT_EQ(Hit(), HIT_DAMAGED);
  EXPECT_EQ(victim_->hp, 1000);
  EXPECT_EQ(victim_->hitFlash, 0);
  EXPECT_EQ(victim_->morale, 0);
  EXPECT_EQ(victim_->state, UNIT_STAGGER);
}

TEST_F(UnitDamageTest, KillRaisesTheShootersMoraleOnceAndBothSpeak) {
  victim_->hp = 50;
  shooter_->morale = 90;
  EXPECT_EQ(Hit(), HIT_DESTROYED);
  EXPECT_EQ(victim_->hp, 0);
  EXPECT_EQ(shooter_->morale, 100);
  EXPECT_EQ(VoiceHeard(kPilot), 9);
  EXPECT_EQ(VoiceHeard(kOtherPilot), 5);

  // Burning out, it is still hit and knocked down, but nobody earns it again.
  Hush();
  victim_->state = UNIT_DESTROYED;
  shooter_->morale = 10;
  attack_.reaction = 2;
  EXPECT_EQ(Hit(), HIT_DESTROYED);
  EXPECT_EQ(victim_->state, UNIT_KNOCKED);
  EXPECT_EQ(shooter_->morale, 10);
  EXPECT_EQ(VoiceHeard(kPilot), -1);
  EXPECT_EQ(VoiceHeard(kOtherPilot), -1);
}

TEST_F(UnitDamageTest, VoicesOfLowHpAndUnderDirectControl) {
  attack_.damage = 750;
  Hit();  // 1000 -> 250: below 30 % for the first time
  EXPECT_EQ(VoiceHeard(kPilot), 8);
  Hush();
  attack_.damage = 10;
  Hit();
  EXPECT_EQ(VoiceHeard(kPilot), -1);

  BattleState.mode = MODE_OPERATION;
  PendingCommand.operation.index = 0;
  Hit();
  const int v = VoiceHeard(kPilot);
  EXPECT_GE(v, 13);
  EXPECT_LE(v, 15);

  Hush();
  victim_->pilot = 0;  // no pilot: silent
  victim_->hp = 1000;
  attack_.damage = 2000;
  Hit();
  EXPECT_EQ(VoiceHeard(kPilot), -1);
}

TEST_F(UnitDamageTest, RepairRaisesUnitAndSquadsWithGlowAndSound) {
  PutSquad(victim_, 0, kSquadType, 50);
  PutSquad(victim_, 2, kSquadType, 100);
  victim_->infantry[5].hp = 10;  // a free slot
  victim_->hp = 500;
  UnitRepair(victim_, 0.1f);
  EXPECT_EQ(victim_->hp, 600);
  EXPECT_EQ(victim_->repairGlow, 100);
  EXPECT_TRUE(Heard(41));
  EXPECT_EQ(victim_->infantry[0].hp, 60);
  EXPECT_EQ(victim_->infantry[0].repairGlow, 100);
  EXPECT_EQ(victim_->infantry[2].repairGlow, 0);  // already whole
  EXPECT_EQ(victim_->infantry[5].hp, 10);

  // At full HP the squads are still repaired, without sparkles or sound.
  Hush();
  victim_->hp = 1000;
  victim_->repairGlow = 0;
  UnitRepair(victim_, 0.5f);
  EXPECT_EQ(victim_->hp, 1000);
  EXPECT_EQ(victim_->repairGlow, 0);
  EXPECT_FALSE(Heard(41));
  EXPECT_EQ(victim_->infantry[0].hp, 100);

  victim_->hp = 990;
  UnitRepair(victim_, 0.5f);
  EXPECT_EQ(victim_->hp, 1000);  // never above the maximum
}

}  // namespace

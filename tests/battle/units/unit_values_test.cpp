/*
 * Checks how the unit value getters combine the type row's columns, additive bonuses from live
 * squads, and the multipliers of running effect timers, each rounded to a float in turn. The
 * fixture writes distinct numbers into type row 7, clears squad rows 2 and 3, stands unit 0 on row
 * 7, and restores every row it touched afterwards. Values() reads all seven getters at once, so
 * each case compares one vector.
 */
#include "battle/units/unit_values.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "shell/battle_tables.h"
#include "tests/battle/support/battle_world_fixture.h"

namespace {

constexpr int kType = 7;
constexpr int kSquadA = 2;
constexpr int kSquadB = 3;
constexpr int kBlock = 9;

// Unit 0 of unit type 7, squad types 2 and 3; the rows are put back after each test.
class UnitValuesTest : public BattleWorldTest {
 protected:
  void SetUp() override {
    BattleWorldTest::SetUp();
    savedType_ = UnitStatus[kType];
    // Row 0 is saved because the bad-row test writes into it.
    savedType0_ = UnitStatus[0];
    savedA_ = InfantryStatus[kSquadA];
    savedB_ = InfantryStatus[kSquadB];
    savedBlock_ = BlockStatus[kBlock];
    UnitStatusRecord& t = UnitStatus[kType];
    t.hp = 1200;
    t.attack = 333.3f;
    t.defence = 100;
    t.move = 40;
    t.range = 20;
    t.sight = 200;
    t.build = 7;
    // Gives every kind rate a distinct value, 0.5 + 0.1k, so kind 1 is 0.6; ground rates fall as 1
    // − 0.1k.
    for (int k = 0; k < TARGET_KIND_COUNT; k++) t.kindRate[k] = 0.5f + 0.1f * k;
    for (int k = 0; k < GROUND_KIND_COUNT; k++) t.groundRate[k] = 1.0f - 0.1f * k;
    InfantryStatus[kSquadA] = InfantryStatusRecord{};
    InfantryStatus[kSquadB] = InfantryStatusRecord{};
    unit_ = &UnitData[0];
    unit_->state = UNIT_STAND;
    unit_->statusRow = kType;
    unit_->body.pos = Vec3{300, 50, 300};
  }
  void TearDown() override {
    UnitStatus[kType] = savedType_;
    UnitStatus[0] = savedType0_;
    InfantryStatus[kSquadA] = savedA_;
    InfantryStatus[kSquadB] = savedB_;
    BlockStatus[kBlock] = savedBlock_;
    BattleWorldTest::TearDown();
  }
  // Only a non-free state makes the squad count; the state defaults to standing.
  void Squad(int slot, int row, int state = SQUAD_STAND) {
    unit_->infantry[slot].statusRow = row;
    unit_->infantry[slot].state = state;
  }
  // All seven values of the unit, in getter order.
  std::vector<float> Values() const {
    return {UnitGetHpMax(unit_), UnitGetAttack(unit_), UnitGetDefence(unit_), UnitGetMove(unit_),
            UnitGetRange(unit_), UnitGetSight(unit_),  UnitGetBuild(unit_)};
  }

  UnitDataRecord* unit_ = nullptr;
  UnitStatusRecord savedType_, savedType0_;
  InfantryStatusRecord savedA_, savedB_;
  BlockStatusRecord savedBlock_;
};

TEST_F(UnitValuesTest, WithoutSquadsOrTimersTheTypesColumns) {
  // Free slots still naming a squad type add nothing.
  InfantryStatus[kSquadA].bonus[0] = 5;
  InfantryStatus[kSquadA].kindBonus[2] = 5;
  Squad(0, kSquadA, SQUAD_FREE);
  Squad(7, kSquadA, SQUAD_FREE);
  const std::vector<float> want = {1200, 333.3f, 100, 40, 20, 200, 7};
  EXPECT_EQ(Values(), want);
  for (int k = 0; k < TARGET_KIND_COUNT; k++)
    EXPECT_EQ(UnitGetKindRate(unit_, k), UnitStatus[kType].kindRate[k]);
  // Kind indices outside the rate table read as a neutral 1.0.
  for (int k : {-1, 5, 99}) EXPECT_EQ(UnitGetKindRate(unit_, k), 1.0f);
}

TEST_F(UnitValuesTest, LiveSquadsAddTheirBonuses) {
  InfantryStatusRecord& a = InfantryStatus[kSquadA];
  InfantryStatusRecord& b = InfantryStatus[kSquadB];
  // Bonuses 0 to 5 are added to a factor of 1 for attack through build, so two squads at 0.25 each
  // give ×1.5: defence 100 becomes 150 and build 7 becomes 10.5. A firing squad counts as live.
  for (int i = 0; i < 6; i++) {
    a.bonus[i] = 0.25f;
    b.bonus[i] = 0.25f;
  }
  a.hp = b.hp = 5000;
  a.kindBonus[1] = b.kindBonus[1] = 0.25f;
  Squad(1, kSquadA);
  Squad(4, kSquadB, SQUAD_FIRE);
  const std::vector<float> want = {1200, 333.3f * 1.5f, 150, 60, 30, 300, 10.5f};
  EXPECT_EQ(Values(), want);  // maximum HP takes nothing from squads
  EXPECT_FLOAT_EQ(UnitGetKindRate(unit_, 1), 0.6f + 0.5f);

  // A squad that dies stops adding at once; so does one whose type row is
  // outside the infantry table.
  unit_->infantry[4].state = SQUAD_FREE;
  // With one squad left the factor is 1.25, so defence is 100 × 1.25 = 125.
  EXPECT_FLOAT_EQ(UnitGetDefence(unit_), 125);
  EXPECT_FLOAT_EQ(UnitGetKindRate(unit_, 1), 0.6f + 0.25f);
  // Type rows equal to the table size, or −1, are skipped, so defence stays 125.
  Squad(5, INFANTRY_STATUS_COUNT);
  Squad(6, -1);
  EXPECT_FLOAT_EQ(UnitGetDefence(unit_), 125);
}

TEST_F(UnitValuesTest, TimersMultiplyInTheirOrder) {
  struct Case {
    std::vector<int> timers;
    std::vector<float> want;  // hp, attack, defence, move, range, sight, build
  } cases[] = {
      {{EFFECT_HP_UP}, {1800, 333.3f, 100, 40, 20, 200, 7}},
      {{EFFECT_DEFENCE_UP, EFFECT_DEFENCE_UP2}, {1200, 333.3f, 300, 40, 20, 200, 7}},
      {{EFFECT_DEFENCE_DOWN, EFFECT_DEFENCE_DOWN2}, {1200, 333.3f, 47.5f, 40, 20, 200, 7}},
      {{EFFECT_MOVE_UP, EFFECT_MOVE_DOWN, EFFECT_STEALTH}, {1200, 333.3f, 100, 76.5f, 20, 200, 7}},
      {{EFFECT_SNIPE}, {1200, 333.3f * 1.2f, 100, 40, 30, 300, 7}},
      {{EFFECT_SIGHT_ALL, EFFECT_SNIPE}, {1200, 333.3f * 1.2f, 100, 40, 30, 128, 7}},
      {{EFFECT_STUN, EFFECT_HP_LOSS, EFFECT_SHIELD, 15}, {1200, 333.3f, 100, 40, 20, 200, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "first timer " << c.timers[0]);
    for (int& t : unit_->effectTimers) t = 0;
    // Any positive count turns a timer on; 60 is used for each.
    for (int t : c.timers) unit_->effectTimers[t] = 60;
    const std::vector<float> got = Values();
    for (size_t i = 0; i < got.size(); i++) EXPECT_FLOAT_EQ(got[i], c.want[i]) << "value " << i;
  }
  // A timer that ran out, or below zero, is off.
  for (int& t : unit_->effectTimers) t = 0;
  unit_->effectTimers[EFFECT_ATTACK_UP] = -5;
  EXPECT_EQ(UnitGetAttack(unit_), 333.3f);
}

TEST_F(UnitValuesTest, SinglePrecisionStepByStep) {
  InfantryStatus[kSquadA].bonus[0] = 0.1f;
  InfantryStatus[kSquadB].bonus[0] = 0.2f;
  Squad(0, kSquadA);
  Squad(1, kSquadB);
  for (int t : {int{EFFECT_ATTACK_UP}, int{EFFECT_ATTACK_DOWN}, int{EFFECT_SNIPE}})
    unit_->effectTimers[t] = 1;
  // Each step is rounded to a float before the next, so a replay gives the
  // same number on every machine; one rounding at the end would differ.
  float factor = 1.0f;
  // The squad bonuses are added to the factor one at a time, in slot order, as the getter does.
  factor += 0.1f;
  factor += 0.2f;
  float want = 333.3f * factor;
  // Attack-up ×1.5, attack-down ×0.9 and snipe ×1.2 are applied in that order, each result being a
  // float.
  want = want * 1.5f;
  want = want * 0.9f;
  want = want * 1.2f;
  // The same product computed in double and rounded once; the assertion that it differs proves the
  // test can tell the two orders apart.
  const float once = static_cast<float>(double{333.3f} * (1.0 + 0.1f + 0.2f) * 1.5 * 0.9 * 1.2);
  ASSERT_NE(want, once);
  EXPECT_EQ(UnitGetAttack(unit_), want);
  // The attack timers together: x 1.35.
  unit_->effectTimers[EFFECT_SNIPE] = 0;
  Squad(0, kSquadA, SQUAD_FREE);
  Squad(1, kSquadB, SQUAD_FREE);
  // Attack-up and attack-down alone give 1.5 × 0.9 = 1.35.
  EXPECT_FLOAT_EQ(UnitGetAttack(unit_), 333.3f * 1.35f);
}

TEST_F(UnitValuesTest, GroundRateOfTheBlockUnderTheUnit) {
  InfantryStatus[kSquadA].groundBonus[3] = 0.25f;
  InfantryStatus[kSquadB].groundBonus[3] = 0.25f;
  InfantryStatus[kSquadA].groundBonus[0] = 0.5f;
  Squad(0, kSquadA);
  Squad(3, kSquadB);
  // A floor of one block kind; the unit stands on the cell at (1, 0, 1).
  BlockMap.maxX = BlockMap.maxZ = 8;
  // Road, desert and an out-of-table kind 7; for a kind outside the table the expected rate stays
  // 1.0.
  for (int gk : {int{GROUND_DESERT}, int{GROUND_ROAD}, 7}) {
    SCOPED_TRACE(gk);
    BlockStatus[kBlock].groundKind = gk;
    BlockMap.shape[1][0][1] = SHAPE_CUBE;
    BlockMap.stnum[1][0][1] = kBlock;
    unit_->body.pos = Vec3{300, 140, 300};
    // The expected rate is the type's rate for the kind under the unit plus each live squad's
    // ground bonus for that kind.
    const int k = BlockGroundKind(300, 140, 300);
    float want = 1.0f;
    if (k >= 0 && k < GROUND_KIND_COUNT) {
      want = UnitStatus[kType].groundRate[k];
      want += InfantryStatus[kSquadA].groundBonus[k];
      want += InfantryStatus[kSquadB].groundBonus[k];
    }
    EXPECT_EQ(UnitGetGroundRate(unit_), want);
  }
  // The cell is emptied again so that other tests see the floor unchanged.
  BlockMap.shape[1][0][1] = SHAPE_EMPTY;
  BlockMap.stnum[1][0][1] = 0;
}

TEST_F(UnitValuesTest, ABadTypeRowReadsAsRowZero) {
  UnitStatus[0].attack = 12;
  // A type row of −1 or one equal to the table size reads row 0's attack, and nothing is logged.
  for (int row : {-1, int{UNIT_STATUS_COUNT}}) {
    unit_->statusRow = row;
    EXPECT_EQ(UnitGetAttack(unit_), 12.0f) << row;
  }
  EXPECT_TRUE(LogLines().empty());
}

}  // namespace

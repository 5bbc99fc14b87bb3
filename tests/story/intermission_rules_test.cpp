// The intermission's rules without a screen: which references a mission
// opens and a sortie marks read, which conversations are listed, the state
// of every promotion, development and training row and what each
// confirmation changes, and the replenishment's amount clamp. Tables and
// game state are set up in code, damaged values included.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "shell/campaign_tables.h"
#include "shell/game_state.h"
#include "story/intermission/intermission_screens.h"

namespace {

// SetUp resets every table to its default. The speek mission and after fields and the reference
// open and close fields are then set to -1, so a zeroed row does not name mission 0 or
// conversation 0.
class IntermissionRules : public ::testing::Test {
 protected:
  void SetUp() override {
    for (MissionStatusRecord& m : MissionStatus) m = MissionStatusRecord{};
    for (SpeekStatusRecord& s : SpeekStatus) {
      s = SpeekStatusRecord{};
      s.mission = s.after = -1;
    }
    for (ReferenceStatusRecord& r : ReferenceStatus) {
      r = ReferenceStatusRecord{};
      r.open[0] = r.open[1] = r.close[0] = r.close[1] = -1;
    }
    for (PromotionStatusRecord& p : PromotionStatus) p = PromotionStatusRecord{};
    for (DevelopStatusRecord& d : DevelopStatus) d = DevelopStatusRecord{};
    for (TrainingStatusRecord& t : TrainingStatus) t = TrainingStatusRecord{};
    std::memset(&GameState, 0, sizeof GameState);
  }
};

// --- references ------------------------------------------------------------------------

TEST_F(IntermissionRules, AMissionOpensAndClosesReferencesAndHidingWins) {
  struct Case {
    const char* what;
    int open0, open1, close0, close1;
    unsigned char before, after;
  };
  // Each case is one reference row, and a single update for mission 4 runs over all of them. When
  // a row is both opened and closed by mission 4, closing wins.
  const std::vector<Case> cases = {
      {"opened by the first appear mission", 4, -1, -1, -1, 0, 1},
      {"opened by the second", -1, 4, -1, -1, 0, 1},
      {"closed by a hide mission", 1, -1, 4, -1, 1, 0},
      {"opened and closed in the same mission ends closed", 4, -1, -1, 4, 0, 0},
      {"another mission's row keeps its flag", 2, -1, 3, -1, 1, 1},
  };
  for (size_t i = 0; i < cases.size(); i++) {
    const Case& c = cases[i];
    ReferenceStatus[i] = ReferenceStatusRecord{};
    ReferenceStatus[i].open[0] = c.open0;
    ReferenceStatus[i].open[1] = c.open1;
    ReferenceStatus[i].close[0] = c.close0;
    ReferenceStatus[i].close[1] = c.close1;
    GameState.referenceAvail[i] = c.before;
    GameState.referenceNew[i] = 1;
  }
  IntermissionReferenceUpdate(4);
  for (size_t i = 0; i < cases.size(); i++) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(GameState.referenceAvail[i], cases[i].after);
    EXPECT_EQ(GameState.referenceNew[i], 1) << "opening does not touch the new flags";
  }
}

// Row 0 (available and new) loses its new flag. Row 2 (new but not available) keeps it.
TEST_F(IntermissionRules, ASortieClearsOnlyAvailableReferencesNewFlags) {
  const unsigned char avail[4] = {1, 1, 0, 0}, fresh[4] = {1, 0, 1, 0};
  for (int i = 0; i < 4; i++) {
    GameState.referenceAvail[i] = avail[i];
    GameState.referenceNew[i] = fresh[i];
  }
  IntermissionSortieClear();
  const unsigned char expected[4] = {0, 0, 1, 0};
  for (int i = 0; i < 4; i++) EXPECT_EQ(GameState.referenceNew[i], expected[i]) << i;
}

TEST_F(IntermissionRules, ACategoryOutsideTheEightIsShownAsTheLast) {
  // Categories outside 0 to 7 are shown as 7, and so are indices outside the table.
  const int categories[] = {0, 7, 8, -1, 1000};
  const int shown[] = {0, 7, 7, 7, 7};
  for (int i = 0; i < 5; i++) {
    ReferenceStatus[i].category = categories[i];
    EXPECT_EQ(ReferenceCategory(i), shown[i]) << categories[i];
  }
  EXPECT_EQ(ReferenceCategory(-1), 7);
  EXPECT_EQ(ReferenceCategory(REFERENCE_STATUS_COUNT), 7);
}

// --- conversations -------------------------------------------------------------------

TEST_F(IntermissionRules, ConversationsAreListedByMissionAndPrerequisite) {
  GameState.mission = 3;
  struct Row {
    int mission, after;
    unsigned char seen;
    bool listed, open;
  };
  // Rows 0 and 2 are both listed and open for mission 3. Row 1 is listed but already seen, so it
  // is not open.
  const Row rows[] = {
      {3, -1, 0, true, true},     // 0: no prerequisite
      {3, -1, 1, true, false},    // 1: seen, listed dimmed
      {3, 1, 0, true, true},      // 2: prerequisite seen
      {3, 0, 0, false, false},    // 3: prerequisite not seen yet
      {2, -1, 0, false, false},   // 4: another mission's
      {3, 301, 0, false, false},  // 5: a prerequisite outside the table is never met
      {3, 5, 0, false, false},    // 6: its prerequisite is itself never listed
  };
  for (int i = 0; i < 7; i++) {
    SpeekStatus[i].mission = rows[i].mission;
    SpeekStatus[i].after = rows[i].after;
    GameState.speekSeen[i] = rows[i].seen;
  }
  for (int i = 0; i < 7; i++) {
    EXPECT_EQ(SpeekIsListed(i), rows[i].listed) << i;
    EXPECT_EQ(SpeekIsOpen(i), rows[i].open) << i;
  }
  EXPECT_FALSE(SpeekIsListed(-1));
  EXPECT_FALSE(SpeekIsListed(SPEEK_STATUS_COUNT));
  // Mission 3 has an open conversation. Mission 9 has none of these rows, so nothing is offered.
  EXPECT_TRUE(SpeekOffered());
  GameState.mission = 9;
  EXPECT_FALSE(SpeekOffered());
}

// --- promotion -----------------------------------------------------------------------

TEST_F(IntermissionRules, PromotionStatesAtTheTopAndByMedals) {
  struct Case {
    const char* what;
    int maxLevel, level, cost, medals, state;
  };
  const std::vector<Case> cases = {
      {"maximum level 0 cannot rise", 0, 0, 1, 9, PROMOTION_TOP},
      {"at the maximum, medals short too, is at the top", 1, 1, 99, 0, PROMOTION_TOP},
      {"exactly the medals", 2, 1, 3, 3, PROMOTION_OPEN},
      {"one medal short", 2, 1, 3, 2, PROMOTION_SHORT},
      {"a maximum beyond the table's four levels stops at level 3", 9, 3, 1, 9, PROMOTION_TOP},
      {"a damaged level is at the top", 2, -4, 1, 9, PROMOTION_TOP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PromotionStatus[0] = PromotionStatusRecord{};
    PromotionStatus[0].maxLevel = c.maxLevel;
    // All four levels get the same cost, so the state depends only on maxLevel, level, cost and
    // medals.
    for (int l = 0; l < LEVEL_COUNT; l++) {
      PromotionStatus[0].unitType[l] = 10 + l;
      PromotionStatus[0].medalCost[l] = c.cost;
    }
    GameState.promotionLevel[0] = c.level;
    GameState.medals = c.medals;
    EXPECT_EQ(PromotionState(0), c.state);
  }
  EXPECT_EQ(PromotionState(-1), PROMOTION_TOP) << "a roster member outside 0..15";
  EXPECT_EQ(PromotionState(ROSTER_MEMBER_COUNT), PROMOTION_TOP);
}

TEST_F(IntermissionRules, APromotionPaysTheMedalsAndGivesTheNextVehicle) {
  PromotionStatus[2].maxLevel = 2;
  // The cost is indexed by the current level: at level 1, costs[1] = 3 medals are paid and
  // types[2] = 9 becomes the vehicle.
  const int types[LEVEL_COUNT] = {4, 7, 9, 0};
  const int costs[LEVEL_COUNT] = {1, 3, 5, 1};
  std::memcpy(PromotionStatus[2].unitType, types, sizeof types);
  std::memcpy(PromotionStatus[2].medalCost, costs, sizeof costs);
  GameState.promotionLevel[2] = 1;
  GameState.unitType[2] = 7;
  GameState.promotionValue[2] = 42;
  GameState.medals = 3;
  PromotionApply(2);
  EXPECT_EQ(GameState.medals, 0);
  EXPECT_EQ(GameState.promotionLevel[2], 2);
  EXPECT_EQ(GameState.unitType[2], 9);
  EXPECT_EQ(GameState.promotionValue[2], 42) << "the promotion value is not touched";
  PromotionApply(2);  // now at the top: nothing
  EXPECT_EQ(GameState.promotionLevel[2], 2);
}

// --- development ---------------------------------------------------------------------

void DevelopLine(int g, int maxLevel, std::vector<int> types, std::vector<int> costs) {
  // Only as many type and cost entries are filled as are given; the rest keep their defaults.
  DevelopStatusRecord& d = DevelopStatus[g];
  d = DevelopStatusRecord{};
  d.maxLevel = maxLevel;
  for (size_t l = 0; l < types.size(); l++) d.type[l] = types[l];
  for (size_t l = 0; l < costs.size(); l++) d.cost[l] = costs[l];
}

TEST_F(IntermissionRules, DevelopmentStatesAndTheGatedNewLine) {
  for (int g = 0; g < 3; g++) DevelopLine(g, 2, {1, 2, 3}, {100, 200});
  DevelopLine(DEVELOP_NEW_LINE, 1, {-1, 50}, {500});
  GameState.funds = 1000;
  struct Case {
    const char* what;
    int levels[4];
    int funds;
    int state[4];
  };
  const std::vector<Case> cases = {
      {"line 3 waits while a line is below 2, whatever the funds",
       {2, 2, 1, 0},
       100000,
       {DEVELOP_TOP, DEVELOP_TOP, DEVELOP_OPEN, DEVELOP_LOCKED}},
      {"lines 0 to 2 at 2 open it",
       {2, 2, 2, 0},
       1000,
       {DEVELOP_TOP, DEVELOP_TOP, DEVELOP_TOP, DEVELOP_OPEN}},
      {"funds short",
       {0, 1, 0, 0},
       150,
       {DEVELOP_OPEN, DEVELOP_SHORT, DEVELOP_OPEN, DEVELOP_LOCKED}},
      {"exactly the funds",
       {1, 1, 1, 0},
       200,
       {DEVELOP_OPEN, DEVELOP_OPEN, DEVELOP_OPEN, DEVELOP_LOCKED}},
      {"the new type developed",
       {2, 3, 2, 1},
       0,
       {DEVELOP_TOP, DEVELOP_TOP, DEVELOP_TOP, DEVELOP_TOP}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::memcpy(GameState.developLevel, c.levels, sizeof c.levels);
    GameState.funds = c.funds;
    for (int g = 0; g < 4; g++) EXPECT_EQ(DevelopState(g), c.state[g]) << g;
  }
  DevelopLine(1, 0, {5}, {0});
  GameState.developLevel[1] = 0;
  EXPECT_EQ(DevelopState(1), DEVELOP_TOP) << "maximum level 0 from the start";
  DevelopLine(1, 7, {5, 6, 7, 8}, {0, 0, 0, 0});
  GameState.developLevel[1] = 3;
  EXPECT_EQ(DevelopState(1), DEVELOP_TOP) << "the maximum level is held at 3";
}

TEST_F(IntermissionRules, DevelopmentMovesTheFlagFromTheOldTypeToTheNew) {
  DevelopLine(0, 2, {4, 7, 7}, {300, 500});
  GameState.funds = 300;
  GameState.developFlag[4] = 1;
  // Paying cost[0] = 300 takes the funds to 0. The flag moves from type[0] = 4 to type[1] = 7.
  DevelopApply(0);
  EXPECT_EQ(GameState.funds, 0);
  EXPECT_EQ(GameState.developLevel[0], 1);
  EXPECT_EQ(GameState.developFlag[4], 0);
  EXPECT_EQ(GameState.developFlag[7], 1);
  GameState.funds = 500;
  DevelopApply(0);  // 7 to 7: the line keeps its type
  EXPECT_EQ(GameState.developLevel[0], 2);
  EXPECT_EQ(GameState.developFlag[7], 1);

  DevelopLine(1, 1, {-1, 300}, {10});  // a type outside the table changes no flag
  GameState.funds = 10;
  // The level still rises even though the types -1 and 300 change no flag.
  DevelopApply(1);
  EXPECT_EQ(GameState.developLevel[1], 1);
}

TEST_F(IntermissionRules, TheNewTypeIsDevelopedOnceWithoutClearingAFlag) {
  for (int g = 0; g < 3; g++) {
    DevelopLine(g, 2, {1, 2, 3}, {0, 0});
    GameState.developLevel[g] = 2;
  }
  DevelopLine(DEVELOP_NEW_LINE, 1, {2, 9}, {400});
  GameState.developFlag[2] = 1;
  GameState.funds = 400;
  // The new line sets the flag for its type 9 but leaves the flag for type 2, its type[0], at 1.
  DevelopNewApply(DEVELOP_NEW_LINE);
  EXPECT_EQ(GameState.funds, 0);
  EXPECT_EQ(GameState.developLevel[DEVELOP_NEW_LINE], 1);
  EXPECT_EQ(GameState.developFlag[9], 1);
  EXPECT_EQ(GameState.developFlag[2], 1);
  EXPECT_EQ(DevelopState(DEVELOP_NEW_LINE), DEVELOP_TOP);
}

// --- training ------------------------------------------------------------------------

TEST_F(IntermissionRules, TrainingAtTheTopWithFundsShortReportsTheFunds) {
  struct Case {
    const char* what;
    int maxLevel, level, cost, funds, state;
  };
  // Funds are checked before the level, so a row at its maximum whose cost is above the funds
  // reports SHORT. With a cost of 0 it reports TOP.
  const std::vector<Case> cases = {
      {"at the maximum, cost above the funds", 1, 1, 900, 100, TRAINING_SHORT},
      {"at the maximum, cost 0", 1, 1, 0, 100, TRAINING_TOP},
      {"maximum 0 with a price", 0, 0, 50, 100, TRAINING_TOP},
      {"exactly the funds", 2, 0, 100, 100, TRAINING_OPEN},
      {"short", 2, 0, 101, 100, TRAINING_SHORT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TrainingStatus[5] = TrainingStatusRecord{};
    TrainingStatus[5].maxLevel = c.maxLevel;
    for (int l = 0; l < LEVEL_COUNT; l++) TrainingStatus[5].cost[l] = c.cost;
    GameState.trainingLevel[5] = c.level;
    GameState.funds = c.funds;
    EXPECT_EQ(TrainingState(5), c.state);
  }
}

TEST_F(IntermissionRules, TrainingMovesTheFlagAndAnEqualTypeKeepsIt) {
  TrainingStatusRecord& t = TrainingStatus[2];
  t.maxLevel = 2;
  t.type[0] = 3;
  t.type[1] = 3;
  t.type[2] = 40;
  t.cost[0] = 100;
  t.cost[1] = 200;
  GameState.trainingFlag[3] = 1;
  GameState.funds = 300;
  // The first step costs cost[0] = 100 and goes from type 3 to type 3. The second costs 200 and
  // moves the flag from 3 to 40.
  TrainingApply(2);
  EXPECT_EQ(GameState.trainingFlag[3], 1) << "3 to 3 keeps the type available";
  EXPECT_EQ(GameState.funds, 200);
  TrainingApply(2);
  EXPECT_EQ(GameState.trainingFlag[3], 0);
  EXPECT_EQ(GameState.trainingFlag[40], 1);
  EXPECT_EQ(GameState.trainingLevel[2], 2);
  EXPECT_EQ(GameState.funds, 0);
}

// --- replenishment -------------------------------------------------------------------

TEST_F(IntermissionRules, TheAmountStaysWithinWhatTheSoldiersLeaveRoomFor) {
  struct Case {
    int soldiers, amount, step, result;
  };
  // The amount plus the step is kept between 0 and 999 minus the soldiers. With 990 soldiers, 0 +
  // 100 becomes 9. With 1005 soldiers there is no room, so the result is 0.
  const std::vector<Case> cases = {
      {990, 0, 100, 9}, {990, 9, 1, 9},     {0, 0, -1, 0},  {999, 0, 100, 0},  {999, 0, 1, 0},
      {0, 0, 100, 100}, {0, 950, 100, 999}, {0, 5, -10, 0}, {1005, 0, 100, 0}, {1005, 0, 1, 0},
  };
  for (const Case& c : cases) {
    GameState.soldiers = c.soldiers;
    EXPECT_EQ(ConscriptStep(c.amount, c.step), c.result)
        << c.soldiers << " " << c.amount << " " << c.step;
  }
  GameState.soldiers = 1005;
  GameState.funds = 100;
  // With more than 999 soldiers the step gives 0, so neither funds nor soldiers change.
  ConscriptApply(ConscriptStep(0, 100));
  EXPECT_EQ(GameState.funds, 100) << "more than 999 soldiers never turns a purchase into a refund";
  EXPECT_EQ(GameState.soldiers, 1005);
  GameState.soldiers = 10;
  GameState.funds = 300;
  // Adding 10 soldiers here costs the full 300 in funds.
  ConscriptApply(10);
  EXPECT_EQ(GameState.funds, 0);
  EXPECT_EQ(GameState.soldiers, 20);
}

}  // namespace

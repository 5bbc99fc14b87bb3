/*
 * Checks GameStateReset: it zeroes the counters, morale, promotion and training levels and the
 * seen flags, sets every choice to -1, and takes unit types, promotion values, develop and
 * training flags and reference availability from the campaign tables, which the test fills first.
 */
#include <gtest/gtest.h>

#include "shell/campaign_tables.h"
#include "shell/game_state.h"

namespace {

TEST(GameState, ResetGivesTheNewGameValuesFromTheTables) {
  for (int i = 0; i < ROSTER_MEMBER_COUNT; i++) {
    // Row i of PromotionStatus supplies roster member i's unitType and promotionValue.
    PromotionStatus[i].unitType[0] = 10 + i;
    PromotionStatus[i].value[0] = 100 + i;
  }
  // -1 in type[0] gives no flag, so only the rows set just below can raise flags.
  for (DevelopStatusRecord& d : DevelopStatus) d.type[0] = -1;
  for (TrainingStatusRecord& t : TrainingStatus) t.type[0] = -1;
  DevelopStatus[0].type[0] = 7;
  DevelopStatus[1].type[0] = 255;
  // 255 is still accepted above, so 255 is the highest flag index a row can set.
  DevelopStatus[2].type[0] = 256;  // outside the flags: ignored
  TrainingStatus[3].type[0] = 63;
  for (ReferenceStatusRecord& r : ReferenceStatus) r.open[0] = r.open[1] = -1;
  // Row 4 with open[1] at 0 is expected to come out available, while row 5 with open[0] at 2 stays
  // unavailable.
  ReferenceStatus[4].open[1] = 0;
  ReferenceStatus[5].open[0] = 2;

  GameState.funds = 99;
  GameState.morale[3] = 50;
  GameState.promotionLevel[2] = 3;
  GameState.trainingLevel[1] = 2;
  GameState.developFlag[9] = 1;
  GameState.speekSeen[300] = 1;
  GameState.choice[10] = 1;
  GameState.referenceNew[0] = 0;
  GameStateReset();

  const GameStateRecord& g = GameState;
  EXPECT_EQ(g.step + g.mission + g.funds + g.soldiers + g.medals, 0);
  for (int i = 0; i < ROSTER_MEMBER_COUNT; i++) {
    EXPECT_EQ(g.unitType[i], 10 + i);
    EXPECT_EQ(g.promotionValue[i], 100 + i);
    EXPECT_EQ(g.morale[i], 0);
    EXPECT_EQ(g.promotionLevel[i], 0);
  }
  EXPECT_EQ(g.trainingLevel[1], 0);
  int developed = 0, trained = 0;
  for (unsigned char f : g.developFlag) developed += f;
  for (unsigned char f : g.trainingFlag) trained += f;
  EXPECT_EQ(developed, 2);
  EXPECT_EQ(g.developFlag[7], 1);
  EXPECT_EQ(g.developFlag[255], 1);
  EXPECT_EQ(trained, 1);
  EXPECT_EQ(g.trainingFlag[63], 1);
  EXPECT_EQ(g.speekSeen[300], 0);
  // Choices reset to -1, not 0.
  for (int c : g.choice) EXPECT_EQ(c, -1);
  EXPECT_EQ(g.referenceAvail[4], 1);
  EXPECT_EQ(g.referenceAvail[5], 0);
  EXPECT_EQ(g.referenceNew[0], 1);
}

}  // namespace

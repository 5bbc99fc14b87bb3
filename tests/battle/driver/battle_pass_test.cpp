/*
 * Checks how many times BattlePassRepeat runs each battle pass in a frame. The cases cover every
 * battle mode with GameConfig.inputWait off and on, speed zero, and a deferred event action. Each
 * test writes BattleState (and the config or EventDeferred) first and then reads the counts, so
 * the result depends only on that shared state.
 */
#include <gtest/gtest.h>

#include "battle/core/battle_state.h"
#include "battle/driver/battle_frame.h"
#include "shell/config.h"
#include "tests/battle/support/battle_world_fixture.h"

namespace {

class BattlePassTest : public BattleWorldTest {};

// Every pass at speed 3, with and without the input wait, in every mode.
TEST_F(BattlePassTest, FreezeMatrix) {
  // Passes in order: control, state, timer, fort, object, effect, attack,
  // ticks, events. s = the game speed (3); w = 3 without the input wait and
  // 0 with it.
  struct Case {
    int mode;
    int expect[PASS_COUNT];  // s -> -1, w -> -2
  };
  const int s = -1, w = -2;
  const Case cases[] = {
      {MODE_FREE, {s, s, s, s, s, s, s, s, 1}},
      {MODE_CAMERA_DRAG, {s, s, s, s, s, s, s, s, 1}},
      {MODE_MAP, {s, s, s, s, s, s, s, s, 1}},
      {MODE_COMMAND, {w, w, w, w, w, s, w, w, 1}},
      {MODE_TARGET, {w, w, w, w, w, s, w, w, 1}},
      {MODE_SPECIAL_TARGET, {w, w, w, w, w, s, w, w, 1}},
      {MODE_BUILD_SITE, {w, w, w, w, w, s, w, w, 1}},
      {MODE_STATUS, {w, w, w, w, w, s, w, w, 1}},
      {MODE_ORGANIZE, {w, w, w, w, w, s, w, w, 1}},
      {MODE_FORT_COMMAND, {w, w, w, w, w, s, w, w, 1}},
      {MODE_OPERATION, {s, s, s, s, s, s, s, s, 1}},
      {MODE_CUT_IN, {0, 1, 0, 0, 0, s, 0, 0, 0}},
      {MODE_MODAL, {0, s, 0, 0, 0, s, s, 0, 0}},
      {MODE_EDITOR, {0, 0, 0, 0, 0, s, 0, 0, 0}},
      {MODE_SCENE, {0, 0, 0, 0, 0, s, 0, 0, 0}},
  };
  // The whole table runs twice. Rows that hold only s and fixed counts must therefore give the
  // same answer with the wait off and on.
  for (int wait = 0; wait <= 1; wait++) {
    GameConfig.inputWait = static_cast<unsigned char>(wait);
    for (const Case& c : cases) {
      BattleState.mode = c.mode;
      BattleState.speed = 3;
      for (int p = 0; p < PASS_COUNT; p++) {
        // Decodes one entry. For example, MODE_COMMAND's control pass (w) expects 3 when wait is 0
        // and 0 when wait is 1. A fixed entry such as the events pass's 1 is expected as written.
        int want = c.expect[p] == s ? 3 : c.expect[p] == w ? (wait ? 0 : 3) : c.expect[p];
        EXPECT_EQ(BattlePassRepeat(static_cast<BattlePass>(p)), want)
            << "mode " << c.mode << " pass " << p << " input wait " << wait;
      }
    }
  }
}

TEST_F(BattlePassTest, SpeedZeroStopsEveryStepButTheOnceAFramePasses) {
  BattleState.speed = 0;
  BattleState.mode = MODE_FREE;
  // At speed 0 the passes that follow the speed run 0 times, while the events pass still runs
  // once.
  EXPECT_EQ(BattlePassRepeat(PASS_EFFECT), 0);
  EXPECT_EQ(BattlePassRepeat(PASS_UNIT_CONTROL), 0);
  EXPECT_EQ(BattlePassRepeat(PASS_EVENTS), 1);
  BattleState.mode = MODE_CUT_IN;
  // In MODE_CUT_IN the state pass keeps its fixed count of 1 even at speed 0, as in the table's
  // cut-in row.
  EXPECT_EQ(BattlePassRepeat(PASS_UNIT_STATE), 1);
}

TEST_F(BattlePassTest, ADeferredActionStopsTheEventTestsOnly) {
  BattleState.speed = 2;
  EventDeferred.on = 1;
  // Only the events pass drops to 0. The state pass below still follows the speed of 2.
  EXPECT_EQ(BattlePassRepeat(PASS_EVENTS), 0);
  EXPECT_EQ(BattlePassRepeat(PASS_UNIT_STATE), 2);
}

}  // namespace

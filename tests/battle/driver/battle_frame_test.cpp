#include <gtest/gtest.h>

#include <vector>

#include "battle/core/battle_state.h"
#include "battle/driver/battle_frame.h"
#include "platform/kit.h"
#include "tests/battle/support/battle_world_fixture.h"

namespace {

class BattleFrameTest : public BattleWorldTest {};

// Under the replay driver the clock is virtual: it moves by a frame at each
// present and by exactly what is waited, so frame times can be made exact.
// One drawn frame that takes `slowUs`, then the skip answers of the next
// frames until one is drawn again.
std::vector<int> SkipsAfter(int slowUs) {
  std::vector<int> skips;
  bool measured = false;
  RunScriptFrames("", 20, [&](int frame) {
    if (frame == 0) {
      FramePacingInit();
      return;
    }
    FrameBegin();
    if (!measured) {
      TimeWait(slowUs / 1000);
      FrameMeasure();
      measured = true;
      return;
    }
    if (!skips.empty() && skips.back() == 0) return;
    skips.push_back(FrameSkipCheck());
    if (skips.back() == 0) FrameMeasure();
  });
  return skips;
}

TEST_F(BattleFrameTest, LateFramesAreFollowedBySkippedDraws) {
  struct Case {
    int slowUs;
    int skipped;
  } cases[] = {{40000, 2}, {1000000, 10}, {16000, 0}, {33000, 1}};
  for (const Case& c : cases) {
    std::vector<int> skips = SkipsAfter(c.slowUs);
    ASSERT_FALSE(skips.empty());
    EXPECT_EQ(skips.back(), 0) << c.slowUs;
    EXPECT_EQ(static_cast<int>(skips.size()) - 1, c.skipped) << c.slowUs;
  }
}

TEST_F(BattleFrameTest, HitStopWaitsOnTheGameClockOnceAndIsCapped) {
  int64_t waited[3] = {};
  RunScriptFrames("", 4, [&](int frame) {
    if (frame == 0) {
      HitStopSet(3);
      HitStopSet(1);  // the last request wins
    } else if (frame == 1) {
      HitStopSet(100000);
    } else if (frame == 2) {
      HitStopSet(-5);
    }
    if (frame > 2) return;
    const int64_t before = TimeMicroseconds();
    HitStopWait();
    waited[frame] = TimeMicroseconds() - before;
    EXPECT_EQ(FramePacing.hitStop, frame == 2 ? -5 : 0);
  });
  EXPECT_EQ(waited[0], 40000);
  EXPECT_EQ(waited[1], 1000000);  // 25 steps at most
  EXPECT_EQ(waited[2], 0);
}

TEST_F(BattleFrameTest, TheUpdateCountsFramesAndTicksByTheFreezeRule) {
  BattleState.speed = 3;
  BattleUpdate();
  EXPECT_EQ(BattleState.frame, 1);
  EXPECT_EQ(BattleState.ticks, 3);
  BattleState.mode = MODE_CUT_IN;
  BattleUpdate();
  EXPECT_EQ(BattleState.frame, 2);
  EXPECT_EQ(BattleState.ticks, 3);
}

}  // namespace

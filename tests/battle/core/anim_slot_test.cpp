// Animation pairs over a written model: starting by number and name with
// the cross-fade, time and blend sequences, the fade to nothing, the reset,
// and the joints found by name with their reports given once per model.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/core/anim_slot.h"
#include "model/model.h"
#include "tests/battle/support/small_unit_model.h"

namespace {

enum { STAND = 0, WALK = 1, JUMP = 2 };

class AnimSlotTest : public BattleModelTest {
 protected:
  void SetUp() override {
    BattleModelTest::SetUp();
    ASSERT_TRUE(WriteVehicleModel(dir_, 1));
    model_ = ModelFileLoad("battle\\vehicle\\0001\\0001.mv1");
    ASSERT_NE(model_, -1);
    AnimStateInit(&cur_);
    AnimStateInit(&prev_);
  }
  void TearDown() override {
    ModelDelete(model_);
    BattleModelTest::TearDown();
  }
  // The upper body's x, which the animations move.
  float UpperX() { return ModelFrameLocalMatrix(model_, 1).m[3][0]; }
  int Set(int anim, int ease = 0, float speed = 1, float loop = 0, float blendSpeed = 1) {
    return MASetNum(model_, &cur_, &prev_, anim, ease, speed, loop, blendSpeed);
  }
  void Update() { MAUpdate(model_, &cur_, &prev_); }

  int model_ = -1;
  AnimState cur_{}, prev_{};
};

TEST_F(AnimSlotTest, TheSameNumberChangesOnlyThePlayParameters) {
  ASSERT_EQ(Set(STAND, 0, 1, 0, 0.5f), STAND);
  Update();
  Update();
  const int attach = cur_.attach;
  EXPECT_EQ(cur_.time, 2.0f);
  EXPECT_EQ(cur_.blend, 1.0f);
  EXPECT_EQ(Set(STAND, 1, 0.25f, 7, 0.125f), STAND);
  EXPECT_EQ(cur_.attach, attach);
  EXPECT_EQ(cur_.time, 2.0f);
  EXPECT_EQ(cur_.blend, 1.0f);
  EXPECT_EQ(cur_.ease, 1);
  EXPECT_EQ(cur_.speed, 0.25f);
  EXPECT_EQ(cur_.loopTime, 7.0f);
  EXPECT_EQ(cur_.blendSpeed, 0.125f);
  EXPECT_EQ(prev_.anim, -1);
}

TEST_F(AnimSlotTest, ANewAnimationFadesInOverThePreviousOne) {
  Set(STAND);
  Update();
  const int standAttach = cur_.attach;
  Set(WALK, 0, 1, 0, 0.25f);
  EXPECT_EQ(prev_.anim, STAND);
  EXPECT_EQ(prev_.blend, 1.0f);
  EXPECT_EQ(cur_.blend, 0.0f);
  EXPECT_EQ(cur_.time, 0.0f);
  for (float want : {0.25f, 0.5f, 0.75f, 1.0f, 1.0f}) {
    Update();
    EXPECT_EQ(cur_.blend, want);
    EXPECT_EQ(prev_.blend, 1.0f - want);
  }
  // Walk (100) alone now that stand weighs nothing.
  EXPECT_FLOAT_EQ(UpperX(), 100.0f);

  // A to B to C: A goes, B is the previous one at full weight, C starts at 0.
  const int walkAttach = cur_.attach;
  Set(JUMP, 0, 1, 0, 0.25f);
  EXPECT_EQ(prev_.anim, WALK);
  EXPECT_EQ(prev_.attach, walkAttach);
  EXPECT_EQ(prev_.blend, 1.0f);
  EXPECT_EQ(cur_.anim, JUMP);
  EXPECT_EQ(cur_.blend, 0.0f);
  EXPECT_EQ(cur_.attach, standAttach);  // stand's slot was freed and is the lowest free one
  Update();
  // Walk (100) at 0.75 and jump (200) at 0.25.
  EXPECT_FLOAT_EQ(UpperX(), 125.0f);
}

TEST_F(AnimSlotTest, TimeRunsOrEasesAndLoops) {
  struct Case {
    const char* what;
    int ease;
    float speed, loop;
    std::vector<float> times;  // after each update
  } cases[] = {
      {"runs to the end and jumps back", 0, 10, 5, {10, 20, 5, 15, 25, 5}},
      {"backward below 0 jumps to the loop time", 0, -4, 12, {12, 8, 4, 0, 12}},
      {"eases toward the loop time", 1, 0.5f, 20, {10, 15, 17.5f, 18.75f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AnimStateInit(&cur_);
    AnimStateInit(&prev_);
    Set(STAND, c.ease, c.speed, c.loop);
    for (float want : c.times) {
      Update();
      EXPECT_EQ(cur_.time, want);
      EXPECT_FLOAT_EQ(UpperX(), want);  // stand moves x with its time
    }
    ModelAnimDetach(model_, cur_.attach);
  }
}

TEST_F(AnimSlotTest, TheStepThatReachesTheEndJumpsToTheLoopTime) {
  Set(STAND, 0, 1, 10);
  for (int i = 1; i <= 29; i++) {
    Update();
    ASSERT_EQ(cur_.time, static_cast<float>(i));
  }
  Update();
  EXPECT_EQ(cur_.time, 10.0f);
}

TEST_F(AnimSlotTest, BadNumbersAreReportedAndChangeNothing) {
  Set(WALK);
  const AnimState cur = cur_, prev = prev_;
  EXPECT_EQ(Set(3), -1);  // the model has three animations
  EXPECT_EQ(Set(-2), -1);
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"MASetNum 不正なアニメーションNo.「3」",
                                                  "MASetNum 不正なアニメーションNo.「-2」"}));
  EXPECT_EQ(cur_.anim, cur.anim);
  EXPECT_EQ(cur_.speed, cur.speed);
  EXPECT_EQ(prev_.anim, prev.anim);
}

TEST_F(AnimSlotTest, NoneFadesTheCurrentAnimationOut) {
  Set(WALK);
  Update();
  EXPECT_FLOAT_EQ(UpperX(), 100.0f);
  EXPECT_EQ(Set(-1, 0, 1, 0, 0.25f), -1);
  EXPECT_TRUE(LogLines().empty());
  EXPECT_EQ(cur_.anim, -1);
  EXPECT_EQ(prev_.anim, WALK);
  for (float want : {0.75f, 0.5f, 0.25f, 0.0f}) {
    Update();
    EXPECT_EQ(prev_.blend, want);
  }
  // Nothing weighs on the upper body any more: back at rest.
  EXPECT_FLOAT_EQ(UpperX(), 0.0f);
  // A new animation after the fade starts from nothing over nothing.
  Set(JUMP, 0, 1, 0, 0.5f);
  EXPECT_EQ(prev_.anim, -1);
  Update();
  EXPECT_FLOAT_EQ(UpperX(), 200.0f);
}

TEST_F(AnimSlotTest, ResetWeighsTheCurrentAnimationFully) {
  Set(STAND);
  Update();
  Set(WALK, 0, 1, 0, 0.25f);
  Update();
  Update();
  EXPECT_EQ(MAReset(model_, &cur_, &prev_), 1);
  EXPECT_EQ(cur_.time, 0.0f);
  EXPECT_EQ(cur_.blend, 1.0f);
  EXPECT_EQ(prev_.time, 0.0f);
  EXPECT_EQ(prev_.blend, 0.0f);
  Update();
  EXPECT_EQ(cur_.blend, 1.0f);
  EXPECT_EQ(prev_.blend, 0.0f);
  EXPECT_FLOAT_EQ(UpperX(), 100.0f);
}

TEST_F(AnimSlotTest, NamesFindAnimationsAndJoints) {
  EXPECT_EQ(MASetName(model_, &cur_, &prev_, "walk", 0, 1, 0, 1), WALK);
  EXPECT_EQ(cur_.anim, WALK);
  for (int pass = 0; pass < 2; pass++) {  // the kept answers are the same
    EXPECT_EQ(MASetName(model_, &cur_, &prev_, "jump", 0, 1, 0, 1), JUMP);
    EXPECT_EQ(MFGetNum(model_, "root"), 0);
    EXPECT_EQ(MFGetNum(model_, "upperbody_Joint"), 1);
    EXPECT_EQ(MFGetNum(model_, "mainweapon_Joint"), 2);
  }
  AnimStateInit(&cur_);
  AnimStateInit(&prev_);
  const int still = ModelFileLoad("battle\\vehicle\\0001\\0001.mv1");  // no animation attached
  Vec3 p = MFGetPos(still, "mainweapon_Joint");
  EXPECT_FLOAT_EQ(p.x, 0.0f);
  EXPECT_FLOAT_EQ(p.y, 10.0f);
  EXPECT_FLOAT_EQ(p.z, 25.0f);
  ModelDelete(still);
  EXPECT_TRUE(LogLines().empty());
}

TEST_F(AnimSlotTest, AMissingNameIsReportedOncePerModelAndName) {
  for (int frame = 0; frame < 3; frame++) {
    EXPECT_EQ(MASetName(model_, &cur_, &prev_, "fly", 0, 1, 0, 1), -1);
    EXPECT_EQ(MFGetNum(model_, "nose"), -1);
    Vec3 p = MFGetPos(model_, "nose");
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_EQ(p.z, 0.0f);
  }
  // Another unit of the same type shares the model: nothing new to say.
  const int twin = ModelDuplicate(model_);
  EXPECT_EQ(MFGetNum(twin, "nose"), -1);
  EXPECT_EQ(cur_.anim, -1);
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"MASetName アニメーション名「fly」が見つからない",
                                                  "MFGetNum フレーム名「nose」が見つからない",
                                                  "MFGetPos フレーム名「nose」が見つからない"}));
  // A model of its own is asked afresh, and so is everything once forgotten.
  ErrorLogClear();
  const int other = ModelFileLoad("battle\\vehicle\\0001\\0001.mv1");
  EXPECT_EQ(MFGetNum(other, "nose"), -1);
  EXPECT_EQ(MFGetNum(other, "tail"), -1);
  AnimNameCacheClear();
  EXPECT_EQ(MFGetNum(model_, "nose"), -1);
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"MFGetNum フレーム名「nose」が見つからない",
                                                  "MFGetNum フレーム名「tail」が見つからない",
                                                  "MFGetNum フレーム名「nose」が見つからない"}));
  ModelDelete(twin);
  ModelDelete(other);
}

TEST_F(AnimSlotTest, AMissingModelHasNoNamesAndNoAnimations) {
  AnimState cur, prev;
  AnimStateInit(&cur);
  AnimStateInit(&prev);
  EXPECT_EQ(MASetNum(-1, &cur, &prev, -1, 0, 1, 0, 1), -1);  // none is always allowed
  EXPECT_EQ(MASetNum(-1, &cur, &prev, 0, 0, 1, 0, 1), -1);
  EXPECT_EQ(MASetName(-1, &cur, &prev, "walk", 0, 1, 0, 1), -1);
  EXPECT_EQ(MASetName(-1, &cur, &prev, "walk", 0, 1, 0, 1), -1);
  EXPECT_EQ(MFGetPos(-1, "upperbody_Joint").y, 0.0f);
  MAUpdate(-1, &cur, &prev);
  EXPECT_EQ(cur.anim, -1);
  EXPECT_EQ(LogLines(),
            (std::vector<std::string>{"MASetNum 不正なアニメーションNo.「0」",
                                      "MASetName アニメーション名「walk」が見つからない",
                                      "MFGetPos フレーム名「upperbody_Joint」が見つからない"}));
}

}  // namespace

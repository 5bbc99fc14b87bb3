// Poses shared between instances: a copy at a pose another instance already
// took is placed bit for bit as its own evaluation would place it, the pose
// is told apart by what it depends on, and slots at rate 0 neither count
// nor cost an evaluation.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "model/model_anim.h"
#include "tests/model/model_fixtures.h"
#include "tests/model/model_matrix_expect.h"
#include "tests/model/model_runtime_env.h"

namespace {

using ModelPoseCache = ModelRuntimeTest;

bool SameBits(const Matrix4x3& a, const Matrix4x3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void ExpectNear(Vec3 got, Vec3 want, float tol, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, tol) << what;
  EXPECT_NEAR(got.y, want.y, tol) << what;
  EXPECT_NEAR(got.z, want.z, tol) << what;
}

const Matrix kPlace = MatrixMultiply(MatrixRotateY(0.7f), MatrixTranslate(12.5f, -3, 40));

// A copy of `h` with the swing attached at `time`, placed at kPlace.
int SwingingCopy(int h, float time) {
  const int copy = ModelDuplicate(h);
  const int slot = ModelAnimAttach(copy, 0, -1, 0);
  ModelAnimSetTime(copy, slot, time);
  ModelSetMatrix(copy, kPlace);
  return copy;
}

TEST_F(ModelPoseCache, ACopyTakingAKeptPoseLandsBitForBitWhereItsOwnWouldHave) {
  const int h = Load(FixtureArmSwing());
  ASSERT_NE(h, -1);
  // The first two at 3.5 keep the pose (it is kept when it comes back); the
  // third, elsewhere, takes it.
  for (int i = 0; i < 2; i++) {
    const int keeper = SwingingCopy(h, 3.5f);
    ModelSetMatrix(keeper, MatrixTranslate(-50, 10.0f * i, 0));
    ModelFramePosition(keeper, 0);
  }
  const int taker = SwingingCopy(h, 3.5f);
  ModelFramePosition(taker, 0);
  EXPECT_EQ(In(taker)->attachments[0].work->evaluated, 0) << "the taker did not evaluate its keys";
  // The same pose worked out from the keys with nothing kept.
  PoseCacheClear();
  const int own = SwingingCopy(h, 3.5f);
  ModelFramePosition(own, 0);
  EXPECT_EQ(In(own)->attachments[0].work->evaluated, 1);
  const ModelInstance& a = *In(taker);
  const ModelInstance& b = *In(own);
  for (int f = 0; f < a.base->frameCount; f++) {
    EXPECT_TRUE(SameBits(a.frames[f].worldMatrix, b.frames[f].worldMatrix)) << "frame " << f;
  }
  for (int k = 0; k < a.base->skinBoneCount; k++) {
    EXPECT_TRUE(SameBits(a.skinMatrices[k], b.skinMatrices[k])) << "skin bone " << k;
  }
  // And it is the swing at 3.5 at that place: the forearm 4.7 along the upper
  // arm, turned 0.35 of a quarter turn.
  const float turn = 0.35f * 1.5707964f;
  const Vec3 forearm =
      MatrixTransformPoint(kPlace, Vec3{4.7f * std::cos(turn), 4.7f * std::sin(turn), 0});
  ExpectNear(ModelFramePosition(taker, 2), forearm, 1e-3f, "forearm");
}

TEST_F(ModelPoseCache, APoseIsToldApartByTimeRateAndSlotButNotBySlotsAtRateZero) {
  const int h = Load(FixtureArmSwing());
  ASSERT_NE(h, -1);
  auto keyOf = [](int copy, PoseCacheKey* key) { return PoseCacheKeyOf(*In(copy), key); };
  const int a = SwingingCopy(h, 2), b = SwingingCopy(h, 2);
  PoseCacheKey ka, kb;
  ASSERT_TRUE(keyOf(a, &ka));
  ASSERT_TRUE(keyOf(b, &kb));
  auto same = [](const PoseCacheKey& x, const PoseCacheKey& y) {
    if (x.base != y.base || x.count != y.count) return false;
    for (int i = 0; i < x.count; i++) {
      if (x.slots[i].slot != y.slots[i].slot || x.slots[i].set != y.slots[i].set ||
          x.slots[i].time != y.slots[i].time || x.slots[i].rate != y.slots[i].rate) {
        return false;
      }
    }
    return true;
  };
  EXPECT_TRUE(same(ka, kb));
  ModelAnimSetTime(b, 0, 2.25f);
  ASSERT_TRUE(keyOf(b, &kb));
  EXPECT_FALSE(same(ka, kb)) << "another time";
  ModelAnimSetTime(b, 0, 2);
  ModelAnimSetBlend(b, 0, 0.5f);
  ASSERT_TRUE(keyOf(b, &kb));
  EXPECT_FALSE(same(ka, kb)) << "another rate";
  ModelAnimSetBlend(b, 0, 1);
  // A second slot faded out to rate 0 moves nothing, whatever its time.
  const int faded = ModelAnimAttach(b, 0, -1, 0);
  ModelAnimSetTime(b, faded, 9);
  ModelAnimSetBlend(b, faded, 0);
  ASSERT_TRUE(keyOf(b, &kb));
  EXPECT_TRUE(same(ka, kb)) << "a slot at rate 0";
  ExpectNear(ModelFramePosition(b, 2), ModelFramePosition(a, 2), 0, "with the faded slot");
  // Placed by hand, or moving shapes: the instance's own pose.
  ModelFrameSetUserMatrix(a, 1, MatrixRotateZ(0.3f));
  EXPECT_FALSE(keyOf(a, &ka));
  ModelFrameClearUserMatrix(a, 1);
  EXPECT_TRUE(keyOf(a, &ka));
  const int shaped = Load(FixtureArmAnimated());
  ASSERT_NE(shaped, -1);
  for (int set = 0; set < ModelAnimCount(shaped); set++) ModelAnimAttach(shaped, set, -1, 0);
  EXPECT_FALSE(keyOf(shaped, &ka));
}

TEST_F(ModelPoseCache, SlotsAtRateZeroAreEvaluatedWhenTheirRateComesBack) {
  const int h = Load(FixtureArmSwing());
  ASSERT_NE(h, -1);
  const int copy = SwingingCopy(h, 10);
  const int second = ModelAnimAttach(copy, 0, -1, 0);
  ModelAnimSetBlend(copy, second, 0);
  ModelAnimSetTime(copy, second, 5);
  ModelFramePosition(copy, 0);
  AnimAttachWork* work = In(copy)->attachments[second].work;
  EXPECT_EQ(work->evaluated, 0) << "a slot at rate 0 costs no evaluation";
  // Back at full rate beside the first: the two blend, from fresh values.
  ModelAnimSetBlend(copy, second, 1);
  const Vec3 blended = ModelFramePosition(copy, 2);
  EXPECT_EQ(work->evaluated, 1);
  const int alone = SwingingCopy(h, 10);
  EXPECT_GT(std::fabs(blended.y - ModelFramePosition(alone, 2).y), 0.5f)
      << "the second slot's half swing takes part";
}

TEST_F(ModelPoseCache, ADetachedSlotLetsGoOfItsFramesAndAFreedOneIsTakenAgainInFull) {
  const int h = Load(FixtureArmSwing());
  ASSERT_NE(h, -1);
  // A root placed by hand: the instance's own pose, worked out frame by
  // frame where something changed.
  ModelFrameSetUserMatrix(h, 0, MatrixIdentity());
  const Vec3 rest = ModelFramePosition(h, 2);
  int slot = ModelAnimAttach(h, 0, -1, 0);
  ModelAnimSetTime(h, slot, 10);
  const Vec3 swung = ModelFramePosition(h, 2);
  EXPECT_GT(swung.y, 4.0f) << "the upper arm turned a quarter";
  ModelAnimDetach(h, slot);
  ExpectNear(ModelFramePosition(h, 2), rest, 1e-6f, "detached");
  // A slot freed at rate 0 is taken again at full rate.
  slot = ModelAnimAttach(h, 0, -1, 0);
  ModelAnimSetBlend(h, slot, 0);
  ModelAnimDetach(h, slot);
  slot = ModelAnimAttach(h, 0, -1, 0);
  ModelAnimSetTime(h, slot, 10);
  ExpectNear(ModelFramePosition(h, 2), swung, 1e-6f, "attached again");
}

TEST_F(ModelPoseCache, ComposeIsTheRowByColumnProductToTheBit) {
  // Zeros of both signs, ones and awkward fractions.
  const float values[] = {-0.0f,  0.0f,       1.0f,      -1.0f, 0.1f, -3.75f,
                          1e-20f, 12345.678f, 0.333333f, -7e5f, 2.5f, -0.0f};
  for (int shift = 0; shift < 12; shift++) {
    Matrix4x3 p, l;
    for (int i = 0; i < 3; i++) {
      for (int j = 0; j < 4; j++) {
        p.m[i][j] = values[(i * 4 + j + shift) % 12];
        l.m[i][j] = values[(i * 4 + j + 5 * shift + 7) % 12];
      }
    }
    Matrix4x3 want;
    for (int i = 0; i < 3; i++) {
      for (int j = 0; j < 4; j++) {
        volatile float sum = p.m[i][0] * l.m[0][j];
        sum = sum + p.m[i][1] * l.m[1][j];
        sum = sum + p.m[i][2] * l.m[2][j];
        want.m[i][j] = j == 3 ? sum + p.m[i][3] : sum;
      }
    }
    EXPECT_TRUE(SameBits(Matrix4x3Compose(p, l), want)) << "shift " << shift;
  }
}

}  // namespace

// Frame matrices: world positions down the tree under world and user local
// matrices, lazy recomputation, skin matrices, and the local matrix built
// from animated values.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "tests/model/model_fixtures.h"
#include "tests/model/model_matrix_expect.h"
#include "tests/model/model_runtime_env.h"

namespace {

class ModelFrameMatrices : public ModelRuntimeTest {};

constexpr float kQuarter = std::numbers::pi_v<float> / 2;

void ExpectNear(Vec3 got, Vec3 want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

// Positions of the tree's eight frames (see FixtureFrameTree), worked out by
// hand after each step. The turret's user matrix turns its children a
// quarter about z (x to y); "fixed" ignores its parent and stays put
// relative to the instance; "second" is turned a quarter about y in the file.
TEST_F(ModelFrameMatrices, WorldPositionsFollowWorldAndUserMatrices) {
  int h = Load(FixtureFrameTree());
  ASSERT_NE(h, -1);
  struct Step {
    const char* what;
    std::function<void()> apply;
    Vec3 positions[8];
  };
  const Step steps[] = {
      {"as in the file",
       [] {},
       {{10, 0, 0},
        {10, 5, 0},
        {13, 5, 0},
        {10, -1, 0},
        {11, -1, 0},
        {0, 0, 7},
        {0, 0, -4},
        {0, 0, -6}}},
      {"instance moved 100 along x",
       [&] { ModelSetMatrix(h, MatrixTranslate(100, 0, 0)); },
       {{110, 0, 0},
        {110, 5, 0},
        {113, 5, 0},
        {110, -1, 0},
        {111, -1, 0},
        {100, 0, 7},
        {100, 0, -4},
        {100, 0, -6}}},
      {"turret turned",
       [&] {
         ModelFrameSetUserMatrix(h, 1,
                                 MatrixMultiply(MatrixRotateZ(kQuarter), MatrixTranslate(0, 5, 0)));
       },
       {{110, 0, 0},
        {110, 5, 0},
        {110, 8, 0},
        {110, -1, 0},
        {111, -1, 0},
        {100, 0, 7},
        {100, 0, -4},
        {100, 0, -6}}},
      {"root replaced",
       [&] { ModelFrameSetUserMatrix(h, 0, MatrixTranslate(0, 0, 1)); },
       {{100, 0, 1},
        {100, 5, 1},
        {100, 8, 1},
        {100, -1, 1},
        {101, -1, 1},
        {100, 0, 7},
        {100, 0, -4},
        {100, 0, -6}}},
      {"turret released",
       [&] { ModelFrameClearUserMatrix(h, 1); },
       {{100, 0, 1},
        {100, 5, 1},
        {103, 5, 1},
        {100, -1, 1},
        {101, -1, 1},
        {100, 0, 7},
        {100, 0, -4},
        {100, 0, -6}}},
      {"instance back at its own placement",
       [&] { ModelSetMatrix(h, MatrixIdentity()); },
       {{0, 0, 1},
        {0, 5, 1},
        {3, 5, 1},
        {0, -1, 1},
        {1, -1, 1},
        {0, 0, 7},
        {0, 0, -4},
        {0, 0, -6}}},
      {"instance turned a quarter about y",
       [&] {
         ModelFrameClearUserMatrix(h, 0);
         ModelSetMatrix(h, MatrixRotateY(kQuarter));
       },
       {{0, 0, -10},
        {0, 5, -10},
        {0, 5, -13},
        {0, -1, -10},
        {0, -1, -11},
        {7, 0, 0},
        {-4, 0, 0},
        {-6, 0, 0}}},
  };
  for (const Step& step : steps) {
    step.apply();
    for (int i = 0; i < 8; i++) {
      ExpectNear(ModelFramePosition(h, i), step.positions[i],
                 std::string(step.what) + " " + ModelFrameName(h, i));
    }
  }
}

TEST_F(ModelFrameMatrices, TheLocalMatrixIsTheUserMatrixWhileOneIsSet) {
  int h = Load(FixtureFrameTree());
  ASSERT_NE(h, -1);
  Matrix turret = ModelFrameLocalMatrix(h, 1);
  EXPECT_EQ(turret.m[3][1], 5.0f);
  EXPECT_EQ(turret.m[0][0], 1.0f);
  Matrix user = MatrixMultiply(MatrixRotateX(0.3f), MatrixTranslate(1, 2, 3));
  ModelFrameSetUserMatrix(h, 1, user);
  Matrix got = ModelFrameLocalMatrix(h, 1);
  for (int i = 0; i < 16; i++) EXPECT_EQ(got.m[i / 4][i % 4], user.m[i / 4][i % 4]) << i;
  ModelFrameClearUserMatrix(h, 1);
  got = ModelFrameLocalMatrix(h, 1);
  for (int i = 0; i < 16; i++) EXPECT_EQ(got.m[i / 4][i % 4], turret.m[i / 4][i % 4]) << i;
}

TEST_F(ModelFrameMatrices, OnlyFramesWithTheirBitSetAreRecomputed) {
  int h = Load(FixtureFrameTree());
  ASSERT_NE(h, -1);
  ModelInstance* in = In(h);
  ASSERT_EQ(in->matricesValid, 1);
  // Marks left in frames outside the changed subtree survive the update.
  Matrix4x3 mark = Rows({9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
  for (int i : {0, 3, 6}) in->frames[i].worldMatrix = mark;
  in->frames[2].deviceMatrixValid = 1;
  ModelFrameSetUserMatrix(h, 1, MatrixTranslate(0, 6, 0));
  EXPECT_EQ(in->matricesValid, 0);
  ModelFramePosition(h, 1);
  EXPECT_EQ(in->matricesValid, 1);
  for (int i : {0, 3, 6})
    EXPECT_EQ(in->frames[i].worldMatrix.m[0][0], 9.0f) << "frame " << i << " was not recomputed";
  // The turret's subtree was, from its parent's (marked) matrix.
  // Turret: 9 x 6 + 9; gun, 3 further along the turret's x: 9 x 3 + 63.
  EXPECT_EQ(in->frames[1].worldMatrix.m[1][3], 63.0f) << "turret from the marked root";
  EXPECT_EQ(in->frames[2].worldMatrix.m[1][3], 90.0f) << "gun from the turret";
  EXPECT_EQ(in->frames[2].deviceMatrixValid, 0) << "a recomputed frame drops its device matrix";
  ExpectNear(ModelFramePosition(h, 5), Vec3{0, 0, 7}, "fixed ignores the parent");
  for (int w = 0; w < in->matrixBitsSize / 4; w++) EXPECT_EQ(in->matrixBits[w], 0u);
}

TEST_F(ModelFrameMatrices, LocalKindsGiveTheFullProduct) {
  // Frames that no attachment moves take shortcuts by their local kind once
  // an instance has attachments; the results are those of the full product.
  int h = Load(FixtureFrameTree());
  ASSERT_NE(h, -1);
  int other = ModelDuplicate(h);
  ModelSetMatrix(h, MatrixMultiply(MatrixRotateX(0.4f), MatrixTranslate(3, 4, 5)));
  ModelSetMatrix(other, MatrixMultiply(MatrixRotateX(0.4f), MatrixTranslate(3, 4, 5)));
  In(other)->attachCount = 1;  // no slots: nothing drives a frame
  for (int i = 0; i < 8; i++) {
    ExpectNear(ModelFramePosition(other, i), ModelFramePosition(h, i),
               std::string("frame ") + ModelFrameName(h, i));
    ExpectNear(In(other)->frames[i].worldMatrix, In(h)->frames[i].worldMatrix, 1e-5f,
               "world matrix");
  }
  In(other)->attachCount = 0;
}

TEST_F(ModelFrameMatrices, SkinMatricesFollowTheirFrames) {
  // The forearm's bone, with an offset turned a quarter about z and moved
  // -4 along x, under a forearm turned a quarter about z and moved 4 along x.
  struct Case {
    int translateOnly;
    Matrix4x3 want;
  } cases[] = {
      // Only the offset's translation counts: the frame's turn, offset (0, -4, 0) + (4, 0, 0).
      {1, Rows({0, -1, 0, 4, 1, 0, 0, -4, 0, 0, 1, 0})},
      // The whole offset: half a turn in all, the same translation.
      {0, Rows({-1, 0, 0, 4, 0, -1, 0, -4, 0, 0, 1, 0})},
  };
  for (const Case& c : cases) {
    Mv1ModelDesc arm = FixtureTwoBoneArm();
    arm.skinBones[1].matrix = Rows({0, -1, 0, -4, 1, 0, 0, 0, 0, 0, 1, 0});
    arm.skinBones[1].translateOnly = c.translateOnly;
    int h = Load(arm);
    ASSERT_NE(h, -1);
    ModelFrameSetUserMatrix(h, 2,
                            MatrixMultiply(MatrixRotateZ(kQuarter), MatrixTranslate(4, 0, 0)));
    ModelFramePosition(h, 2);
    std::string what = c.translateOnly ? "translate only" : "whole offset";
    ExpectNear(In(h)->skinMatrices[1], c.want, 1e-6f, what);
    ExpectNear(In(h)->skinMatrices[0], Matrix4x3Identity(), 0,
               what + ": the upper arm's bone at rest");
    ModelDelete(h);
  }
}

TEST(ModelSineIndex, AnglesQuantiseToTheTable) {
  struct Case {
    float angle;
    int index;
  } cases[] = {
      {0.0f, 0},
      {2 * std::numbers::pi_v<float>, 0},
      {-0.0001f, 65535},
      {kQuarter, 16384},
      {2 * kQuarter, 32768},
      {-kQuarter, 49152},
      {0.0001f, 1},
      {-2 * std::numbers::pi_v<float>, 0},
      {100.0f, static_cast<int>(std::lround(100.0 * 10430.378)) & 0xFFFF},
  };
  for (const Case& c : cases) EXPECT_EQ(ModelSineIndex(c.angle), c.index) << c.angle;
}

class ModelAnimCompose : public ModelTest {};

TEST_F(ModelAnimCompose, EulerAnglesTurnInTheirOrderLikeTheFrameMatrices) {
  Vec3 angles{0.3f, -1.1f, 2.5f}, scale{1.5f, 2, 0.5f}, translate{7, -8, 9};
  const float noQuaternion[4] = {0, 0, 0, 1};
  for (int order = 0; order < 6; order++) {
    Matrix want;
    ASSERT_EQ(FrameMatrixFromTRS(angles, scale, translate, &want, order), 0);
    Matrix4x3 got;
    AnimMatrixCompose(&got, ANIM_COMPOSE_EULER | ANIM_COMPOSE_SCALE | ANIM_COMPOSE_TRANSLATE,
                      translate, scale, order, angles, noQuaternion);
    // The table's quantisation (1e-4 radians) is all that differs.
    ExpectNear(got, Matrix4x3FromMatrix(want), 5e-4f, "order " + std::to_string(order));
  }
}

TEST_F(ModelAnimCompose, FlagsChooseTheParts) {
  const float s45 = std::sin(std::numbers::pi_v<float> / 4),
              c45 = std::cos(std::numbers::pi_v<float> / 4);
  const float quarterZ[4] = {0, 0, s45, c45}, doubled[4] = {0, 0, 0, 2};
  const Vec3 t{1, 2, 3}, s{2, 3, 4}, a{0, 0, kQuarter};
  struct Case {
    const char* what;
    int flags;
    const float* q;
    Matrix4x3 want;
  } cases[] = {
      {"nothing: the identity", 0, quarterZ, Matrix4x3Identity()},
      {"translation alone", ANIM_COMPOSE_TRANSLATE, quarterZ,
       Rows({1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3})},
      {"scale alone", ANIM_COMPOSE_SCALE, quarterZ, Rows({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0})},
      {"unit quaternion: x turns to +y", ANIM_COMPOSE_UNIT_QUATERNION, quarterZ,
       Rows({0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0})},
      {"product quaternion: x turns to -y", ANIM_COMPOSE_QUATERNION, quarterZ,
       Rows({0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0})},
      {"Euler before quaternions", ANIM_COMPOSE_EULER | ANIM_COMPOSE_QUATERNION, quarterZ,
       Rows({0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0})},
      {"the product form scales with the quaternion's length", ANIM_COMPOSE_QUATERNION, doubled,
       Rows({4, 0, 0, 0, 0, 4, 0, 0, 0, 0, 4, 0})},
      {"scale before the turn, translation unscaled",
       ANIM_COMPOSE_UNIT_QUATERNION | ANIM_COMPOSE_SCALE | ANIM_COMPOSE_TRANSLATE, quarterZ,
       Rows({0, -3, 0, 1, 2, 0, 0, 2, 0, 0, 4, 3})},
  };
  for (const Case& c : cases) {
    Matrix4x3 got;
    AnimMatrixCompose(&got, c.flags, t, s, 0, a, c.q);
    ExpectNear(got, c.want, 1e-6f, c.what);
  }
}

}  // namespace

// The camera and the matrix helpers it is made of, headless: where the eye
// looks, how points land on the 800 x 600 screen and come back, the depth
// range, the roll's sense, and the view-volume test of boxes.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/draw3d.h"
#include "platform/src/device3d_internal.h"

namespace {

constexpr float kPi = 3.14159265f;

class Camera3D : public ::testing::Test {
 protected:
  void SetUp() override {
    CameraStateReset();
    CameraSetNearFar(20, 6000);
  }
};

#define EXPECT_VEC_NEAR(got, x_, y_, z_, tol) \
  do {                                        \
    Vec3 g_ = (got);                          \
    EXPECT_NEAR(g_.x, (x_), (tol)) << "x";    \
    EXPECT_NEAR(g_.y, (y_), (tol)) << "y";    \
    EXPECT_NEAR(g_.z, (z_), (tol)) << "z";    \
  } while (0)

TEST(Matrix3D, PerspectiveMapsNearAndFarToDepthZeroAndOne) {
  Matrix p = MatrixPerspective(kPi / 3, 4.0f / 3.0f, 20, 6000);
  EXPECT_NEAR(MatrixTransformPoint(p, Vec3{0, 0, 20}).z, 0.0f, 1e-6f);
  EXPECT_NEAR(MatrixTransformPoint(p, Vec3{0, 0, 6000}).z, 1.0f, 1e-5f);
  // The top of the field of view at distance d is d tan(30 degrees).
  const float d = 100;
  EXPECT_NEAR(MatrixTransformPoint(p, Vec3{0, d * std::tan(kPi / 6), d}).y, 1.0f, 1e-5f);
  EXPECT_NEAR(MatrixTransformPoint(p, Vec3{d * std::tan(kPi / 6) * 4 / 3, 0, d}).x, 1.0f, 1e-5f);
}

TEST(Matrix3D, CameraViewPutsTheLookDirectionOnPlusZ) {
  struct Case {
    float v, h;
  };
  const Case cases[] = {{0, 0}, {0.5f, 0}, {-0.4f, 1.0f}, {1.2f, -2.5f}, {0.1f, 3.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "v " << c.v << " h " << c.h);
    const Vec3 eye{10, 20, 30};
    Matrix view = MatrixCameraView(eye, c.v, c.h, 0.3f);
    const Vec3 look{std::sin(c.h) * std::cos(c.v), -std::sin(c.v), std::cos(c.h) * std::cos(c.v)};
    EXPECT_VEC_NEAR(MatrixTransformPoint(view, eye), 0, 0, 0, 1e-4f);
    EXPECT_VEC_NEAR(MatrixTransformVector(view, look), 0, 0, 1, 1e-5f);
  }
}

TEST_F(Camera3D, PointsAheadLandWhereTheLookDirectionSays) {
  // Looking down the +x axis (h = pi/2), a little downward.
  CameraSetView(0, 500, 0, 0.3f, kPi / 2, 0);
  const Vec3 ahead{std::cos(0.3f) * 1000, 500 - std::sin(0.3f) * 1000, 0};
  EXPECT_VEC_NEAR(WorldToScreen(ahead.x, ahead.y, ahead.z), 400, 300,
                  WorldToScreen(ahead.x, ahead.y, ahead.z).z, 0.01f);
  // +z lies to the left when looking along +x in a left-handed world; up is up.
  EXPECT_LT(WorldToScreen(ahead.x, ahead.y, ahead.z + 100).x, 400);
  EXPECT_LT(WorldToScreen(ahead.x, ahead.y + 100, ahead.z).y, 300);
}

TEST_F(Camera3D, DepthRunsFromNearToFarAndBeyondOneBehindTheEye) {
  CameraSetView(0, 0, 0, 0, 0, 0);
  EXPECT_NEAR(WorldToScreen(0, 0, 20).z, 0.0f, 1e-5f);
  EXPECT_NEAR(WorldToScreen(0, 0, 6000).z, 1.0f, 1e-5f);
  const float mid = WorldToScreen(0, 0, 200).z;
  EXPECT_GT(mid, 0.0f);
  EXPECT_LT(mid, 1.0f);
  EXPECT_GT(WorldToScreen(0, 0, -100).z, 1.0f);  // behind the eye
  EXPECT_LT(WorldToScreen(0, 0, 10).z, 0.0f);    // before the near plane
  // Beside the eye, just off its plane: far off the screen, yet in int reach.
  for (const float side : {1e-3f, -1e-3f}) {
    const Vec3 s = WorldToScreen(5000, -5000, side);
    EXPECT_LE(std::fabs(s.x), 1e7f);
    EXPECT_LE(std::fabs(s.y), 1e7f);
    EXPECT_GT(std::fabs(s.x), 1e5f);
  }
}

TEST_F(Camera3D, ScreenToWorldUndoesWorldToScreen) {
  CameraSetView(1200, 800, -300, 0.6f, 0.7f, 0.2f);
  const Vec3 points[] = {{1500, 400, 200}, {1000, 700, 100}, {2000, 0, 1500}, {1300, 600, -100}};
  for (const Vec3& p : points) {
    Vec3 s = WorldToScreen(p.x, p.y, p.z);
    SCOPED_TRACE(testing::Message() << "screen " << s.x << " " << s.y << " " << s.z);
    ASSERT_GT(s.z, 0.0f);
    ASSERT_LT(s.z, 1.0f);
    EXPECT_VEC_NEAR(ScreenToWorld(s.x, s.y, s.z), p.x, p.y, p.z, 0.5f);
  }
  // Depth 0 and 1 are on the near and far planes along the ray.
  const Vec3 n = ScreenToWorld(400, 300, 0), f = ScreenToWorld(400, 300, 1);
  const Vec3 look{std::sin(0.7f) * std::cos(0.6f), -std::sin(0.6f),
                  std::cos(0.7f) * std::cos(0.6f)};
  EXPECT_NEAR((n.x - 1200) * look.x + (n.y - 800) * look.y + (n.z + 300) * look.z, 20.0f, 0.05f);
  EXPECT_NEAR((f.x - 1200) * look.x + (f.y - 800) * look.y + (f.z + 300) * look.z, 6000.0f, 2.0f);
}

TEST_F(Camera3D, APositiveRollTurnsThePictureClockwise) {
  CameraSetView(0, 0, 0, 0, 0, 0.2f);
  // A point right of the centre moves down the screen.
  Vec3 s = WorldToScreen(100, 0, 500);
  EXPECT_GT(s.x, 400);
  EXPECT_GT(s.y, 300);
}

TEST_F(Camera3D, RefusesPlanesAndFieldsOfViewThatMakeNoPicture) {
  CameraSetView(0, 0, 0, 0, 0, 0);
  const Vec3 before = WorldToScreen(30, 40, 500);
  EXPECT_EQ(CameraSetNearFar(0, 100), -1);
  EXPECT_EQ(CameraSetNearFar(50, 50), -1);
  EXPECT_EQ(CameraSetFov(0), -1);
  EXPECT_EQ(CameraSetFov(kPi), -1);
  EXPECT_VEC_NEAR(WorldToScreen(30, 40, 500), before.x, before.y, before.z, 1e-5f);
  // A narrower field of view magnifies.
  EXPECT_EQ(CameraSetFov(kPi / 6), 0);
  EXPECT_GT(WorldToScreen(30, 40, 500).x - 400, (before.x - 400) * 1.5f);
}

TEST_F(Camera3D, TheViewMatrixGoesToTheDevice) {
  CameraSetView(5, 6, 7, 0.1f, 0.2f, 0.3f);
  const Matrix v = CameraGetViewMatrix();
  const Matrix p = CameraGetProjectionMatrix();
  for (int i = 0; i < 4; i++) {
    for (int j = 0; j < 4; j++) {
      EXPECT_EQ(DeviceState().view.m[i][j], v.m[i][j]);
      EXPECT_EQ(DeviceState().projection.m[i][j], p.m[i][j]);
    }
  }
}

TEST_F(Camera3D, BoxesOutsideOneSideOfTheViewAreOutside) {
  CameraSetView(0, 0, 0, 0, 0, 0);
  auto box = [](Vec3 lo, Vec3 hi, Vec3 out[8]) {
    for (int i = 0; i < 8; i++)
      out[i] = Vec3{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
  };
  struct Case {
    const char* what;
    Vec3 lo, hi;
    int outside;
  };
  const Case cases[] = {
      {"ahead", {-10, -10, 100}, {10, 10, 120}, 0},
      {"behind the eye", {-10, -10, -120}, {10, 10, -100}, 1},
      {"far left", {-5000, -10, 100}, {-4000, 10, 120}, 1},
      {"above", {-10, 4000, 100}, {10, 5000, 120}, 1},
      {"beyond the far plane", {-10, -10, 7000}, {10, 10, 8000}, 1},
      {"around the eye", {-50, -50, -50}, {50, 50, 50}, 0},
      // Left of the view at one end, right at the other: no one side holds it.
      {"across the view", {-5000, -10, 100}, {5000, 10, 120}, 0},
  };
  for (const Case& c : cases) {
    Vec3 corners[8];
    box(c.lo, c.hi, corners);
    EXPECT_EQ(BoxOutsideView(corners), c.outside) << c.what;
  }
}

}  // namespace

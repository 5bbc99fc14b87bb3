// The camera slots: their reset, the shake offsets as the counters run
// down, and the on-screen test under a worked camera.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "battle/driver/battle_camera.h"
#include "platform/draw3d.h"
#include "tests/battle/support/battle_world_fixture.h"

namespace {

class BattleCameraTest : public BattleWorldTest {
 protected:
  void TearDown() override {
    CameraSetNearFar(20, 6000);
    CameraSetView(0, 0, 0, 0, 0, 0);
    BattleWorldTest::TearDown();
  }
};

TEST_F(BattleCameraTest, InitResetsEverySlot) {
  std::memset(CameraSlots, 0x5A, sizeof CameraSlots);
  CameraInit();
  for (const CameraSlot& s : CameraSlots) {
    EXPECT_EQ(s.eye.x, 0.0f);
    EXPECT_EQ(s.lookAt.z, 100.0f);
    EXPECT_EQ(s.lookAt.x, 0.0f);
    EXPECT_EQ(s.wantLookAt.z, 100.0f);
    EXPECT_EQ(s.yaw, 0.0f);
    EXPECT_EQ(s.pitch, 0.0f);
    EXPECT_EQ(s.roll, 0.0f);
    EXPECT_EQ(s.wantRoll, 0.0f);
    EXPECT_EQ(s.dist, 600.0f);
    EXPECT_EQ(s.wantDist, 600.0f);
    EXPECT_EQ(s.shakeSide, 0);
    EXPECT_EQ(s.shakeVert, 0);
  }
}

TEST_F(BattleCameraTest, TheActiveSlotIsTheControlsOne) {
  CameraControl.slot = 2;
  EXPECT_EQ(CameraActive(), &CameraSlots[2]);
  CameraControl.slot = 3;  // damaged: the battle camera
  EXPECT_EQ(CameraActive(), &CameraSlots[0]);
  CameraControl.slot = -1;
  EXPECT_EQ(CameraActive(), &CameraSlots[0]);
}

TEST_F(BattleCameraTest, ShakesCircleAndBobAsTheyRunDown) {
  struct Step {
    float x, y, z;
  };
  CameraSlot& s = CameraSlots[1];
  // Sideways 8: round the ring with radius 1.5 x the count left.
  s.shakeSide = 8;
  const Step side[] = {{12, 0, 12},   {0, 0, 10.5f}, {-9, 0, 9},   {-7.5f, 0, 0}, {-6, 0, -6},
                       {0, 0, -4.5f}, {3, 0, -3},    {1.5f, 0, 0}, {0, 0, 0},     {0, 0, 0}};
  for (int i = 0; i < 10; i++) {
    SCOPED_TRACE(i);
    Vec3 o = CameraShakeOffset(&s);
    EXPECT_EQ(o.x, side[i].x);
    EXPECT_EQ(o.y, side[i].y);
    EXPECT_EQ(o.z, side[i].z);
  }
  EXPECT_EQ(s.shakeSide, 0);
  // Vertical 4, with sideways 3 at the same time.
  s.shakeVert = 4;
  s.shakeSide = 3;
  const Step both[] = {{0, -8, -4.5f}, {3, -3, -3}, {1.5f, 0, 0}, {0, 1, 0}, {0, 0, 0}};
  for (int i = 0; i < 5; i++) {
    SCOPED_TRACE(i);
    Vec3 o = CameraShakeOffset(&s);
    EXPECT_EQ(o.x, both[i].x);
    EXPECT_EQ(o.y, both[i].y);
    EXPECT_EQ(o.z, both[i].z);
  }
  // A negative count gives no offset and still runs toward 0.
  s.shakeVert = -3;
  s.shakeSide = -9;
  Vec3 o = CameraShakeOffset(&s);
  EXPECT_EQ(o.x, 0.0f);
  EXPECT_EQ(o.y, 0.0f);
  EXPECT_EQ(o.z, 0.0f);
  EXPECT_EQ(s.shakeVert, -2);
  EXPECT_EQ(s.shakeSide, -8);
}

// The eye at (0, 500, 0) looking along +z, near 20, far 6000, 60 degrees.
class OnScreenTest : public BattleCameraTest {
 protected:
  void SetUp() override {
    BattleCameraTest::SetUp();
    CameraSetFov(3.14159265f / 3);
    CameraSetNearFar(20, 6000);
    CameraSetView(0, 500, 0, 0, 0, 0);
  }
  // The world point at screen (x, y) and the given depth.
  static Vec3 At(float x, float y, float depth) { return ScreenToWorld(x, y, depth); }
  static int On(Vec3 p, float mx = 120, float my = 120) {
    return WorldPosOnScreen(p.x, p.y, p.z, mx, my);
  }
};

TEST_F(OnScreenTest, NearPointsCountWhereverTheyAre) {
  EXPECT_EQ(On(At(-5000, 300, 0.5f)), 1);
  EXPECT_EQ(On(At(400, 9000, 0.97f)), 1);
}

TEST_F(OnScreenTest, FartherPointsMustBeWithinTheMargins) {
  struct Case {
    float x, y;
    int on;
  } cases[] = {
      {-130, 300, 0}, {-119, 300, 1}, {919, 300, 1}, {921, 300, 0},
      {400, -121, 0}, {400, -119, 1}, {400, 719, 1}, {400, 721, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    const Vec3 p = At(c.x, c.y, 0.99f);
    ASSERT_NEAR(WorldToScreen(p.x, p.y, p.z).z, 0.99f, 1e-4f);
    EXPECT_EQ(On(p), c.on);
  }
  // The margins are the caller's.
  EXPECT_EQ(On(At(-130, 300, 0.99f), 140, 0), 1);
  EXPECT_EQ(On(At(400, -10, 0.99f), 0, 0), 0);
}

TEST_F(OnScreenTest, BeyondTheFarPlaneAndBehindTheEye) {
  // Straight ahead: just beyond the far plane still counts, well beyond does not.
  EXPECT_GT(WorldToScreen(0, 500, 6002).z, 1.0f);
  EXPECT_EQ(WorldPosOnScreen(0, 500, 6002, 0, 0), 1);
  EXPECT_GT(WorldToScreen(0, 500, 10000).z, 1.001f);
  EXPECT_EQ(WorldPosOnScreen(0, 500, 10000, 120, 120), 0);
  // Behind the eye the projection also gives depths above 1: such points
  // count as near ones.
  EXPECT_GT(WorldToScreen(0, 500, -300).z, 1.001f);
  EXPECT_EQ(WorldPosOnScreen(0, 500, -300, 120, 120), 1);
  EXPECT_EQ(WorldPosOnScreen(0, 500, 0, 120, 120), 1);  // on the eye's own plane
}

}  // namespace

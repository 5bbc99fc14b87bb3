// The camera scenes of forts, run as the game runs them: nested battle
// frame loops on a headless kit under the scripted driver, whose frame
// limit stands for the window closing.

#include <gtest/gtest.h>

#include <string>

#include "battle/core/battle_hooks.h"
#include "battle/driver/battle_camera.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "tests/battle/support/fort_object_fixture.h"

namespace {

class FortSceneTest : public FortObjectTest {
 protected:
  void TearDown() override {
    KitEnd();
    BattleHooksReset();
    FortObjectTest::TearDown();
  }
  // A headless kit whose window closes at frame `limit`.
  static void StartKit(int limit) {
    KitOptions options;
    options.headless = true;
    KitSetOptions(options);
    std::string error;
    ASSERT_TRUE(ScriptDriverStartText("", limit, &error)) << error;
    ASSERT_EQ(KitStart(), 0);
  }
  // How many camera steps the active camera takes to reach the point from
  // where it is now; the camera is put back.
  static int StepsTo(Vec3 p) {
    const CameraSlot saved = *CameraActive();
    int n = 1;
    while (!FortCameraStep(p.x, p.y, p.z) && n < 10000) n++;
    *CameraActive() = saved;
    return n;
  }
};

TEST_F(FortSceneTest, ADockExitShowsTheCameraGlidingThereThenTwentyFrames) {
  StartKit(2000);
  FortRecord* f = PutFort(0, 1, Cell(12, 8));
  f->dockExit = Cell(12, 9);
  f->lastDock = 1;
  f->dockUnitType[1] = kUnitType;
  f->dockProgress[1] = 9.0f;
  const Vec3 exit{f->dockExit.x - 200.0f, f->dockExit.y, f->dockExit.z};
  const int glide = StepsTo(exit);
  ASSERT_GT(glide, 5);
  const int64_t before = KitFrameCount();
  const int updates = BattleState.frame;
  FortUpdateOne(f);
  EXPECT_EQ(KitFrameCount() - before, glide + 20);
  EXPECT_EQ(BattleState.frame - updates, glide + 20);  // the world's frame ran every turn
  EXPECT_EQ(BattleState.mode, MODE_SCENE);
  EXPECT_EQ(CameraActive()->lookAt.x, exit.x);
  EXPECT_EQ(CameraActive()->lookAt.z, exit.z);
  ASSERT_EQ(LiveUnits(), 1);
  EXPECT_FLOAT_EQ(Units()[0]->body.pos.x, exit.x);
  EXPECT_EQ(f->dockUnitType[1], -1);
}

TEST_F(FortSceneTest, AClosedWindowEndsTheSceneAtOnceAndTheUnitStillComesOut) {
  StartKit(4);
  FortRecord* f = PutFort(0, 1, Cell(30, 30));
  f->dockUnitType[0] = kUnitType;
  f->dockProgress[0] = 10.0f;
  EXPECT_EQ(FortDockExit(f, 0), 1);
  EXPECT_LE(KitFrameCount(), 4);
  EXPECT_NE(CameraActive()->lookAt.x, f->dockExit.x + 200.0f);
  EXPECT_EQ(LiveUnits(), 1);
}

// The mode is read once a frame: after a scene in the first of three steps
// the other two still run, and the next frame stands still in the scene's mode.
TEST_F(FortSceneTest, TheStepsOfAFrameGoOnAfterAScene) {
  StartKit(2000);
  FortRecord* f = PutFort(0, 1, Cell(5, 5));
  FortRecord* g = PutFort(1, 1, Cell(30, 30));
  f->dockUnitType[0] = kUnitType;
  f->dockProgress[0] = 9.0f;
  g->dockUnitType[0] = kUnitType;
  BattleState.speed = 3;
  FortUpdate();
  EXPECT_EQ(LiveUnits(), 1);
  EXPECT_FLOAT_EQ(g->dockProgress[0], 3.0f);
  FortUpdate();
  EXPECT_FLOAT_EQ(g->dockProgress[0], 3.0f);
}

int gCards = 0;
int CountCard() { return ++gCards; }

TEST_F(FortSceneTest, OnlyThePlayersFirstCaptureShowsTheFortAndTheCard) {
  StartKit(2000);
  gCards = 0;
  BattleHooks.cardControl = CountCard;
  FortRecord* f = PutFort(2, 2, Cell(25, 10));
  const int glide = StepsTo(f->pos);
  int64_t before = KitFrameCount();
  FortCapture(f, 1);
  EXPECT_EQ(KitFrameCount() - before, glide);  // ends on the first frame after arrival
  EXPECT_EQ(gCards, 1);
  EXPECT_EQ(CameraActive()->lookAt.x, f->pos.x);
  FortCapture(f, 2);
  before = KitFrameCount();
  FortCapture(f, 1);
  EXPECT_EQ(KitFrameCount(), before);
  EXPECT_EQ(gCards, 1);
  // An attack that takes a fort for side 2 plays nothing either.
  FortRecord* g = PutFort(3, 1, Cell(5, 30));
  g->hp = 10;
  AtkDataRecord a = Attack(50, 2);
  before = KitFrameCount();
  EXPECT_EQ(FortDamage(g, &a), 2);
  EXPECT_EQ(KitFrameCount(), before);
}

}  // namespace

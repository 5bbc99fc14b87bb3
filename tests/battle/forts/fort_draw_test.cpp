// The labels of forts and objects as drawn: recorded 2D calls under a
// camera that looks down on them, without a drawing context.

#include <gtest/gtest.h>

#include <vector>

#include "battle/driver/battle_camera.h"
#include "platform/draw3d.h"
#include "platform/draw_record.h"
#include "platform/graphics.h"
#include "tests/battle/support/fort_object_fixture.h"

namespace {

class StructureLabelTest : public FortObjectTest {
 protected:
  void SetUp() override {
    FortObjectTest::SetUp();
    CameraSetNearFar(20.0f, 6000.0f);
    const Vec3 p = Cell(20, 20);
    while (!FortCameraStep(p.x, p.y, p.z)) {
    }
  }
  void TearDown() override {
    DrawRecordStop();
    DrawRecordClear();
    FortObjectTest::TearDown();
  }
  // The filled boxes drawn by f().
  template <typename F>
  static std::vector<DrawCall> Boxes(F f) {
    DrawRecordStart();
    f();
    DrawRecordStop();
    std::vector<DrawCall> boxes;
    for (const DrawCall& c : DrawRecordCalls()) {
      if (c.name == "BoxDraw") boxes.push_back(c);
    }
    return boxes;
  }
  static bool Drew(const std::vector<DrawCall>& boxes, int x1, int x2, unsigned colour) {
    for (const DrawCall& b : boxes) {
      if (static_cast<int>(b.args[0]) == x1 && static_cast<int>(b.args[2]) == x2 &&
          b.color == colour)
        return true;
    }
    return false;
  }
  static Vec3 Screen(Vec3 p, float lift) { return WorldToScreen(p.x, p.y + lift, p.z); }
};

TEST_F(StructureLabelTest, AFortsBarShowsItsShareInItsSideColourAndBlinksAfterAHit) {
  FortRecord* f = PutFort(0, 2, Cell(20, 20));
  f->hp = 250;  // a quarter: 10 of 40 pixels
  const int x = static_cast<int>(Screen(f->pos, 200).x) - 20;
  auto boxes = Boxes(FortLabelDraw);
  EXPECT_TRUE(Drew(boxes, x, x + 10, ColorToScreen(255, 0, 160)));
  EXPECT_TRUE(Drew(boxes, x + 10, x + 40, ColorToScreen(0, 0, 0)));
  EXPECT_FALSE(Drew(boxes, x, x + 40, ColorToScreen(255, 255, 255)));
  // The white cover shows for 4 frames of every 8 while the flash counts down.
  f->hitFlash = 60;
  std::vector<int> white;
  for (int frame = 0; frame < 10; frame++) {
    white.push_back(Drew(Boxes(FortLabelDraw), x, x + 40, ColorToScreen(255, 255, 255)) ? 1 : 0);
  }
  EXPECT_EQ(white, (std::vector<int>{0, 1, 1, 1, 1, 0, 0, 0, 0, 1}));  // 60, 59, ... 51
  EXPECT_EQ(f->hitFlash, 50);
  // Under a cut-in or a modal screen no label is drawn, yet the flash goes on.
  BattleState.mode = MODE_MODAL;
  EXPECT_TRUE(Boxes(FortLabelDraw).empty());
  EXPECT_EQ(f->hitFlash, 49);
}

TEST_F(StructureLabelTest, ObjectBarsShowDurabilityOrForASiteTheBuildInYellow) {
  ObjectRecord* o = PutObject(kBuildingType, 1, Cell(20, 20));
  o->hp = 250;
  const int x = static_cast<int>(Screen(o->pos, o->half.y + 100).x) - 20;
  EXPECT_TRUE(Drew(Boxes(ObjectLabelDraw), x, x + 20, ColorToScreen(0, 255, 255)));
  ObjectBuildStart(o);
  o->buildProgress = 75;
  o->hitFlash = 2;
  auto boxes = Boxes(ObjectLabelDraw);
  EXPECT_TRUE(Drew(boxes, x, x + 30, ColorToScreen(255, 255, 0)));
  EXPECT_TRUE(Drew(boxes, x, x + 40, ColorToScreen(255, 255, 255)));  // no blinking
  EXPECT_EQ(o->hitFlash, 1);
  // An enemy object under the fog shows nothing; the player's always does.
  o->side = 2;
  BlockMap.visible[20][20] = 0;
  EXPECT_TRUE(Boxes(ObjectLabelDraw).empty());
  BlockMap.visible[20][20] = 1;
  EXPECT_FALSE(Boxes(ObjectLabelDraw).empty());
  // An indestructible object has no bar.
  o->hpMax = 0;
  EXPECT_TRUE(Boxes(ObjectLabelDraw).empty());
}

TEST_F(StructureLabelTest, TheRepairGlowFadesOneStepADrawnFrame) {
  FortRecord* f = PutFort(0, 1, Cell(20, 20));
  ObjectRecord* o = PutObject(kBuildingType, 1, Cell(21, 20));
  f->repairGlow = o->repairGlow = 100;
  FortDraw();
  ObjectDraw();
  EXPECT_EQ(f->repairGlow, 99);
  EXPECT_EQ(o->repairGlow, 99);
  // Off screen nothing is drawn and the glow waits.
  f->pos = o->pos = Vec3{-90000.0f, 100.0f, 20000.0f};
  FortDraw();
  ObjectDraw();
  EXPECT_EQ(f->repairGlow, 99);
  EXPECT_EQ(o->repairGlow, 99);
}

}  // namespace

// Sprite effects: how many frames appearing and vanishing take, and the
// draws of each kind at a few timer values.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics.h"
#include "shell/ui/sprite_graph.h"
#include "tests/shell/ui/ui_test_support.h"

namespace {

class Sprite : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    sprite_ = {SPGRAPH_CONVERGE, MakeImage(100, 50), 0, 400.5f, 300};
  }
  SpGraph sprite_;
};

TEST_F(Sprite, AppearsOnTheFortyFirstCallAndVanishesAsLong) {
  for (int kind : std::vector<int>{SPGRAPH_CONVERGE, SPGRAPH_WIPE, SPGRAPH_FLASH, 7}) {
    SCOPED_TRACE(kind);
    sprite_.kind = kind;
    sprite_.timer = 0;
    int calls = 0;
    while (calls < 100 && !SpGraphDispIn(sprite_)) calls++;
    EXPECT_EQ(calls + 1, 41);
    EXPECT_EQ(sprite_.timer, 40);
    calls = 0;
    while (calls < 100 && !SpGraphDispOut(sprite_)) calls++;
    EXPECT_EQ(calls + 1, 41);
    EXPECT_EQ(sprite_.timer, 0);
  }
  sprite_.timer = -1000;  // counts as 0
  int calls = 0;
  while (calls < 100 && !SpGraphDispIn(sprite_)) calls++;
  EXPECT_EQ(calls + 1, 41);
}

TEST_F(Sprite, StandingAndGonePictures) {
  sprite_.timer = 40;
  EXPECT_EQ(SpGraphDispIn(sprite_), 1);
  std::vector<DrawCall> whole = Calls("ImageDrawRotated");
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_EQ(whole[0].args, (std::vector<double>{400, 300, 1, 0, 1, 0}));
  EXPECT_EQ(whole[0].blendMode, BLEND_NONE);

  DrawRecordClear();
  sprite_.timer = 0;
  EXPECT_EQ(SpGraphDispOut(sprite_), 1);
  EXPECT_TRUE(DrawRecordCalls().empty());

  sprite_.kind = 9;  // an unknown kind draws nothing at all
  sprite_.timer = 40;
  EXPECT_EQ(SpGraphDispIn(sprite_), 1);
  sprite_.timer = 20;
  EXPECT_EQ(SpGraphDispIn(sprite_), 0);
  EXPECT_TRUE(DrawRecordCalls().empty());
}

TEST_F(Sprite, ConvergingCopies) {
  sprite_.timer = 35;  // the last ten frames: a tenth of a third of the size per frame left
  SpGraphDispIn(sprite_);
  std::vector<DrawCall> copies = Calls("ImageDrawRotated");
  ASSERT_EQ(copies.size(), 4u);
  // ox = 33 x 0.1 x 5 = 16.5, oy = 16 x 0.1 x 5 = 8; above, right, below, left.
  EXPECT_EQ(copies[0].args, (std::vector<double>{400, 292, 1.25, 0, 1, 0}));
  EXPECT_EQ(copies[1].args, (std::vector<double>{417, 300, 1.25, 0, 1, 0}));
  EXPECT_EQ(copies[2].args, (std::vector<double>{400, 308, 1.25, 0, 1, 0}));
  EXPECT_EQ(copies[3].args, (std::vector<double>{384, 300, 1.25, 0, 1, 0}));
  EXPECT_EQ(copies[0].blendParam, 105);

  DrawRecordClear();
  sprite_.timer = 0;  // far out on the opposite sides: 33 - 900 and 16 - 900
  SpGraphDispIn(sprite_);
  copies = Calls("ImageDrawRotated");
  EXPECT_EQ(copies[0].args[1], 300 + 884);
  EXPECT_EQ(copies[1].args[0], -466);  // 400.5 - 867, cut toward zero

  DrawRecordClear();
  sprite_.timer = 30;  // vanishing: (40 - 30)^2 on both axes
  SpGraphDispOut(sprite_);
  copies = Calls("ImageDrawRotated");
  EXPECT_EQ(copies[0].args, (std::vector<double>{400, 200, 1.5, 0, 1, 0}));
  EXPECT_EQ(copies[3].args[0], 300);
  EXPECT_EQ(copies[0].blendParam, 90);
}

TEST_F(Sprite, WipeAndFlash) {
  sprite_.kind = SPGRAPH_WIPE;
  sprite_.timer = 20;
  SpGraphDispIn(sprite_);  // the left half, from the picture's corner
  std::vector<DrawCall> part = Calls("ImageDrawPart");
  ASSERT_EQ(part.size(), 1u);
  EXPECT_EQ(part[0].args, (std::vector<double>{350, 275, 0, 0, 50, 50, 1}));
  EXPECT_EQ(part[0].blendParam, 120);

  DrawRecordClear();
  sprite_.timer = 10;  // the right quarter, ending at the right edge
  SpGraphDispOut(sprite_);
  part = Calls("ImageDrawPart");
  ASSERT_EQ(part.size(), 1u);
  EXPECT_EQ(part[0].args, (std::vector<double>{425, 275, 75, 0, 25, 50, 1}));

  DrawRecordClear();
  sprite_.kind = SPGRAPH_FLASH;
  sprite_.timer = 10;
  SpGraphDispIn(sprite_);
  std::vector<DrawCall> pictures = Calls("ImageDrawRotated");
  ASSERT_EQ(pictures.size(), 2u);
  EXPECT_EQ(pictures[0].blendMode, BLEND_NONE);
  EXPECT_DOUBLE_EQ(pictures[1].args[2], 1.9);
  EXPECT_EQ(pictures[1].blendParam, 60);
  std::vector<DrawCall> band = Calls("BoxDraw");
  ASSERT_EQ(band.size(), 1u);
  EXPECT_EQ(band[0].args, (std::vector<double>{0, 200, 800, 400, 1}));
  EXPECT_EQ(band[0].blendParam, 120);
}

TEST_F(Sprite, AMissingPictureIsReported) {
  SpGraph s;
  SpGraphSet(s, "nothing\\here.bmp", SPGRAPH_FLASH, 10, 20);
  EXPECT_EQ(s.image, -1);
  EXPECT_EQ(s.timer, 0);
  EXPECT_EQ(LogLines(),
            (std::vector<std::string>{"SpGraphSet 画像ファイルロード失敗　nothing\\here.bmp"}));
  SpGraphDelete(s);
}

}  // namespace

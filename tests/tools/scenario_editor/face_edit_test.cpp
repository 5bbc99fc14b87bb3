// The face editor: what each button does to a face slot (placements, the
// mirror, the effects), the refusal of a slot without a picture file and of
// a picture path that a script line cannot carry, and the mouse placement
// with its right click, headless under the driver.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "story/page_reader.h"
#include "tests/shell/ui/ui_test_support.h"
#include "tests/tools/tool_fakes.h"
#include "tools/kit/edit_io.h"
#include "tools/scenario_editor/face_edit.h"

namespace {

constexpr SubEditorRect kRect{0, 60, 80, 20};

class FaceEditTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ToolFakesInstall();
    PageClear(ScenarioCurrentPage);
  }
  void TearDown() override {
    EditIoReset();
    UiTest::TearDown();
  }
  // Slot 3: a 100 x 200 picture named, at (400, 300); the picture itself
  // need not have loaded.
  static PageFace& Face() {
    PageFace& f = ScenarioCurrentPage.face[3];
    std::strcpy(f.path, "scenario\\face\\f.bmp");
    f.halfW = 50;
    f.halfH = 100;
    f.x = f.targetX = 400;
    f.y = f.targetY = 300;
    return f;
  }
};

TEST_F(FaceEditTest, ButtonsPlaceAndTurnTheFace) {
  struct Case {
    const char* what;
    int button;
    float x, y;  // the place and the target afterwards
  };
  const Case cases[] = {
      {"a 200 px face on the foot of the screen", FACE_BTN_FOOT, 400, 520},
      {"off the left side", FACE_BTN_OFF_LEFT, -150, 300},
      {"off the right side", FACE_BTN_OFF_RIGHT, 950, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PageFace& f = Face();
    EXPECT_FALSE(FaceEditPress(3, c.button, kRect));
    EXPECT_FLOAT_EQ(f.x, c.x);
    EXPECT_FLOAT_EQ(f.targetX, c.x);
    EXPECT_FLOAT_EQ(f.y, c.y);
    EXPECT_FLOAT_EQ(f.targetY, c.y);
  }
  PageFace& f = Face();
  FaceEditPress(3, FACE_BTN_MIRROR, kRect);
  EXPECT_TRUE(f.mirrored && f.shownMirrored);  // at once, no turning
  EXPECT_FALSE(f.turning);
  f.moveType = FACE_MOVE_SYSTEM;
  FaceEditPress(3, FACE_BTN_MOVE_TYPE, kRect);
  EXPECT_EQ(f.moveType, FACE_MOVE_FAST);
  EXPECT_TRUE(FaceEditPress(3, FACE_BTN_QUIT, kRect));
}

TEST_F(FaceEditTest, NumberBoxesKeepTheFaceWhenCancelled) {
  PageFace& f = Face();
  ToolFake.number = {250, 801, -1, 601};  // x 250; x cancelled; x closed; y cancelled
  FaceEditPress(3, FACE_BTN_X, kRect);
  EXPECT_FLOAT_EQ(f.x, 250);
  FaceEditPress(3, FACE_BTN_X, kRect);
  FaceEditPress(3, FACE_BTN_X, kRect);
  EXPECT_FLOAT_EQ(f.x, 250);
  EXPECT_FLOAT_EQ(f.targetX, 250);
  FaceEditPress(3, FACE_BTN_Y, kRect);
  EXPECT_FLOAT_EQ(f.y, 300);
  EXPECT_EQ(ToolFakeTrace.size(), 4u);
}

TEST_F(FaceEditTest, EffectsWithoutAPictureFileAreRefused) {
  PageFace& f = Face();
  f.path[0] = '\0';
  const PageFace before = f;
  for (int b = FACE_BTN_MOVE_TYPE; b <= FACE_BTN_EFFECT_END; b++) {
    SCOPED_TRACE(b);
    ToolFakeTrace.clear();
    FaceEditPress(3, b, kRect);
    ASSERT_EQ(ToolFakeTrace.size(), 1u);
    EXPECT_EQ(ToolFakeTrace[0], "message フェイス画像がロードされていません");
    EXPECT_EQ(std::memcmp(&before, &f, sizeof f), 0);
  }
}

// The whole typed path counts, folders included: one that the script line
// would not carry back is shown and keeps the picture.
TEST_F(FaceEditTest, APicturePathIsCheckedWhole) {
  PageFace& f = Face();
  ToolFake.text = {{1, "a b\\..\\kai"}, {1, "sub\\kai"}};
  FaceEditPress(3, FACE_BTN_PICTURE, kRect);
  EXPECT_STREQ(f.path, "scenario\\face\\f.bmp");
  EXPECT_EQ(
      ToolFakeTrace.back().rfind("message scenario\\face\\a b\\..\\kai.bmpは使えない名前です", 0),
      0u);
  FaceEditPress(3, FACE_BTN_PICTURE, kRect);
  EXPECT_STREQ(f.path, "scenario\\face\\sub\\kai.bmp");
}

TEST_F(FaceEditTest, TrembleStartsAtOnceAndTheEndClearsIt) {
  PageFace& f = Face();
  f.effectAngle = 1.0f;                                // as a cleared face has it
  FaceEditPress(3, FACE_BTN_EFFECT_FIRST + 5, kRect);  // tremble: no placement
  EXPECT_EQ(f.effectKind, FACE_EFFECT_TREMBLE);
  EXPECT_TRUE(f.effectStarting);
  EXPECT_FLOAT_EQ(f.effectAngle, 0);
  FaceEditPress(3, FACE_BTN_EFFECT_MIRROR, kRect);
  EXPECT_TRUE(f.effectMirrored);
  FaceEditPress(3, FACE_BTN_EFFECT_END, kRect);
  EXPECT_EQ(f.effectKind, FACE_EFFECT_NONE);
  EXPECT_FALSE(f.effectStarting);
}

TEST_F(FaceEditTest, MousePlacementKeepsOrRestores) {
  struct Case {
    const char* what;
    int xOnly;
    int buttons;  // the click that ends the placement
    float x, y;
  };
  const Case cases[] = {
      {"a left click keeps the place", 0, 1, 600, 450},
      {"x only keeps the height", 1, 1, 600, 300},
      {"a right click puts the face back", 0, 2, 400, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RestartWithScript("1 mouse 600 450 0\n3 mouse 600 450 " + std::to_string(c.buttons) + "\n", 50);
    PageFace& f = Face();
    FacePlaceMouse(f, c.xOnly);
    EXPECT_LT(KitFrameCount(), 10);
    EXPECT_FLOAT_EQ(f.x, c.x);
    EXPECT_FLOAT_EQ(f.targetX, c.x);
    EXPECT_FLOAT_EQ(f.y, c.y);
    EXPECT_FLOAT_EQ(f.targetY, c.y);
  }
  // The mark goes where the mouse is, relative to the face.
  RestartWithScript("1 mouse 430 250 0\n3 mouse 430 250 1\n", 50);
  PageFace& f = Face();
  FaceEffectPlaceMouse(f);
  EXPECT_FLOAT_EQ(f.effectOffsetX, 30);
  EXPECT_FLOAT_EQ(f.effectOffsetY, -50);
}

}  // namespace

// The action editor: the camera type cycle, angles in degrees, the kind
// that clears its fields, what the picks take from the pointed thing and
// what a cancel keeps, and the blocks of all ten kinds that the script
// writer stores and the page reader reads back.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "battle/driver/battle_main.h"
#include "battle/mission/pointed_thing.h"
#include "battle/units/unit.h"
#include "story/page_reader.h"
#include "tests/story/story_test_support.h"
#include "tests/tools/tool_fakes.h"
#include "tools/kit/edit_io.h"
#include "tools/scenario_editor/action_edit.h"
#include "tools/scenario_editor/page_write.h"

namespace {

// The sub-editor's rect; the number box opens at its corner, as the trace in AnglesAndDistance
// shows with "0 60".
constexpr SubEditorRect kRect{0, 60, 80, 20};

// Runs the action editor against the story fixture, with the tool fakes answering its entry boxes.
class ActionEditTest : public StoryTest {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    ToolFakesInstall();
    BattleInitOnce();
    ErrorLogClear();
  }
  void TearDown() override {
    // Resets the edit I/O so that this test's fake answers do not reach the next test.
    EditIoReset();
    BattleInitOnce();
    StoryTest::TearDown();
  }
  // The camera block of the one current page that the editor edits and PageWrite stores.
  static PageCameraAction& Block() { return ScenarioCurrentPage.camera; }
};

// Each press records the type it saw and then advances it: PLAYER, FIXED, FOLLOW, then FIXED
// again, so neither NONE nor PLAYER comes back.
TEST_F(ActionEditTest, CameraTypeNeverReturnsToNone) {
  int seen[4];
  for (int& t : seen) {
    t = Block().cameraType;
    ActionEditPress(ACTION_BTN_CAMERA_TYPE, kRect);
  }
  EXPECT_EQ(seen[0], CAMERA_PLAYER);
  EXPECT_EQ(seen[1], CAMERA_FIXED);
  EXPECT_EQ(seen[2], CAMERA_FOLLOW);
  EXPECT_EQ(seen[3], CAMERA_FIXED);
}

TEST_F(ActionEditTest, AnglesAndDistance) {
  // Answers are taken in order: 90° becomes yaw π/2 ≈ 1.570796; 181 is outside -180..180 and
  // counts as cancelled; -45° becomes pitch ≈ -0.785398; 2500 sets the distance; 3001 is refused.
  ToolFake.number = {90, 181, -45, 2500, 3001};
  ActionEditPress(ACTION_BTN_YAW, kRect);
  EXPECT_NEAR(Block().yaw, 1.570796f, 1e-6);
  ActionEditPress(ACTION_BTN_YAW, kRect);  // cancelled
  EXPECT_NEAR(Block().yaw, 1.570796f, 1e-6);
  ActionEditPress(ACTION_BTN_PITCH, kRect);
  EXPECT_NEAR(Block().pitch, -0.785398f, 1e-6);
  ActionEditPress(ACTION_BTN_DISTANCE, kRect);
  ActionEditPress(ACTION_BTN_DISTANCE, kRect);  // cancelled
  EXPECT_FLOAT_EQ(Block().distance, 2500);
  // The first box's trace gives its place (0, 60), then its upper bound 180 and its lower bound
  // -180.
  EXPECT_EQ(ToolFakeTrace[0], "number 0 60 180 -180");
}

// A kind entered through the box clears the ids and values, even when it is the same kind. A
// cancelled entry leaves every field as it was.
TEST_F(ActionEditTest, AKindChangeClearsItsFieldsAndACancelKeepsThem) {
  PageCameraAction& a = Block();
  auto fill = [&] {
    a.actionKind = 10;
    std::strcpy(a.id[0], "un0001");
    std::strcpy(a.id[1], "fo");
    a.value[3] = 7;
  };
  fill();
  ToolFake.number = {11};  // cancelled
  ActionEditPress(ACTION_BTN_KIND, kRect);
  EXPECT_EQ(a.actionKind, 10);
  EXPECT_STREQ(a.id[0], "un0001");
  EXPECT_EQ(a.value[3], 7);
  ToolFake.number = {10};  // the same kind entered again
  ActionEditPress(ACTION_BTN_KIND, kRect);
  EXPECT_EQ(a.actionKind, 10);
  EXPECT_STREQ(a.id[0], "");
  EXPECT_STREQ(a.id[1], "");
  EXPECT_EQ(a.value[3], 0);
  // Fields by kind: kind 2 takes a direction and a distance, an id with a
  // blank is refused.
  ToolFake.number = {2, 90, 1500};
  ActionEditPress(ACTION_BTN_KIND, kRect);
  // For kind 2, FIELD+2 and FIELD+3 fill value[0] and value[1].
  ActionEditPress(ACTION_BTN_FIELD + 2, kRect);
  ActionEditPress(ACTION_BTN_FIELD + 3, kRect);
  EXPECT_EQ(a.value[0], 90);
  EXPECT_EQ(a.value[1], 1500);
  // The first id holds a blank and is refused, which leaves id[0] empty; the second is taken.
  ToolFake.text = {{1, "un 1"}, {1, "un0002"}};
  ActionEditPress(ACTION_BTN_FIELD, kRect);
  EXPECT_STREQ(a.id[0], "");
  ActionEditPress(ACTION_BTN_FIELD, kRect);
  EXPECT_STREQ(a.id[0], "un0002");
}

// A pointed unit gives an id but no cell, and the ground gives a cell but no id. A 0 return leaves
// the outputs as they were.
TEST_F(ActionEditTest, PicksTakeOnlyWhatTheyAskFor) {
  std::strcpy(UnitData[4].id, "un0004");
  PointedThing.kind = POINTED_UNIT;
  PointedThing.unit = 4;
  PointedThing.cellX = 3;
  int x = -1, y = -1, z = -1;
  EXPECT_EQ(ActionPointedCell(&x, &y, &z), 0);  // a unit is no cell
  EXPECT_EQ(x, -1);
  char id[PAGE_ID_SIZE] = "old";
  EXPECT_EQ(ActionPointedId(id), 1);
  EXPECT_STREQ(id, "un0004");
  PointedThing.kind = POINTED_GROUND;
  PointedThing.cellY = 1;
  PointedThing.cellZ = 9;
  EXPECT_EQ(ActionPointedCell(&x, &y, &z), 1);
  // Packs x 3, y 1 and z 9 into 319 so that one comparison covers all three.
  EXPECT_EQ(x * 100 + y * 10 + z, 319);
  std::strcpy(id, "old");
  EXPECT_EQ(ActionPointedId(id), 0);  // the ground has no id
  EXPECT_STREQ(id, "old");
}

TEST_F(ActionEditTest, ACancelledIdPickKeepsTheId) {
  PageCameraAction& a = Block();
  a.actionKind = 6;
  std::strcpy(a.id[0], "fo01");
  // The pick opens; the right button (cancel) ends it.
  Restart("1 mouse 400 300 0\n3 mouse 400 300 2\n4 mouse 400 300 0\n", 40);
  ActionEditPress(ACTION_BTN_FIELD + 1, kRect);
  EXPECT_LT(KitFrameCount(), 20);
  EXPECT_STREQ(a.id[0], "fo01");
}

TEST_F(ActionEditTest, EveryKindIsWrittenAndReadBackEqual) {
  const std::string path = dir_->path() + "/scenario/written.sce";
  dir_->Write("scenario/written.sce", "");
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  ScriptHeaderWrite(f);
  // A blank page 0 lets kind k sit on page k.
  PageWrite(f);  // page 0
  PageCameraAction want[ACTION_KIND_MAX + 1];
  for (int kind = 1; kind <= ACTION_KIND_MAX; kind++) {
    ScenarioPlayState.pageIndex = kind;
    PageCameraAction& a = Block();
    a.cameraType = kind % 2 ? CAMERA_FIXED : CAMERA_FOLLOW;
    a.cellX = kind;
    a.cellY = 1;
    a.cellZ = 20 - kind;
    a.yaw = kind * 0.5f;
    a.pitch = -0.6f;
    a.roll = 0.1f;
    a.distance = 800 + kind;
    std::snprintf(a.followId, sizeof a.followId, "un%04d", kind);
    a.actionKind = kind;
    a.actionParam = kind * 3;
    std::snprintf(a.id[0], PAGE_ID_SIZE, "un%02d", kind);
    // Only kind 3 fills a second id, so the round trip also covers an id slot that is written.
    if (kind == 3) std::strcpy(a.id[1], "fo01");
    for (int v = 0; v < PAGE_ACTION_VALUE_COUNT; v++) a.value[v] = kind * 10 + v;
    want[kind] = a;
    PageWrite(f);
  }
  // A closing page after the last kind, so that kind 10 is read as an ordinary page.
  PageWrite(f);  // a closing page
  ScriptTrailerWrite(f);
  std::fclose(f);

  Open(dir_->Read("scenario/written.sce"));
  // This first Load reads page 0; each Load in the loop then reads the next page, which is page
  // kind.
  Load();
  for (int kind = 1; kind <= ACTION_KIND_MAX; kind++) {
    SCOPED_TRACE(kind);
    Load();
    const PageCameraAction& a = Block();
    const PageCameraAction& w = want[kind];
    EXPECT_EQ(a.cameraType, w.cameraType);
    if (w.cameraType == CAMERA_FIXED) {
      EXPECT_EQ(a.cellX, w.cellX);
      EXPECT_EQ(a.cellY, w.cellY);
      EXPECT_EQ(a.cellZ, w.cellZ);
    } else {
      EXPECT_STREQ(a.followId, w.followId);
    }
    EXPECT_NEAR(a.yaw, w.yaw, 1e-6);
    EXPECT_NEAR(a.pitch, w.pitch, 1e-6);
    EXPECT_NEAR(a.roll, w.roll, 1e-6);
    EXPECT_NEAR(a.distance, w.distance, 1e-6);
    EXPECT_EQ(a.actionKind, w.actionKind);
    EXPECT_EQ(a.actionParam, w.actionParam);
    for (int i = 0; i < PAGE_ACTION_ID_COUNT; i++) EXPECT_STREQ(a.id[i], w.id[i]);
    for (int v = 0; v < PAGE_ACTION_VALUE_COUNT; v++) EXPECT_EQ(a.value[v], w.value[v]);
  }
}

}  // namespace

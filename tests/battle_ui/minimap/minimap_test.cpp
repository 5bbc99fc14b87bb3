// The minimap: its picture of the map read back, the turning map's points
// there and back, the signs, the dots and the blinking squares, the drags
// and the buttons.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/core/battle_panels.h"
#include "battle/core/battle_state.h"
#include "battle/driver/battle_camera.h"
#include "battle/forts/fort.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "battle_ui/minimap/minimap.h"
#include "platform/draw_record.h"
#include "platform/graphics.h"
#include "shell/battle_tables.h"
#include "shell/input_action.h"
#include "tests/battle/support/battle_harness.h"
#include "tests/battle/support/battle_world_fixture.h"
#include "tests/battle/support/map_builder.h"
#include "tests/battle_ui/support/panel_test_support.h"

namespace {

// The unit type number each test spawns with, given the harness's default values in SetUp.
constexpr int kType = 40;
constexpr int kDispBase = 8000;  // BattleDispImages n is 8000 + n

// Each test gets a fresh harness and a minimap reset to the same start: anchor at 780, free
// command mode, and a camera with yaw 0 tilted down by pitch -1. TearDown puts back the block
// statuses and the input setup and frees the minimap's picture.
class MiniMapTest : public BattleWorldTest {
 protected:
  void SetUp() override {
    BattleWorldTest::SetUp();
    h_ = std::make_unique<BattleHarness>();
    h_->SetUnitType(kType, HarnessUnitType());
    // Only block rows 0 to 2 are saved because the picture test overwrites the map colours of rows
    // 1 and 2; TearDown writes all three back so later tests see the originals.
    savedBlocks_.assign(BlockStatus, BlockStatus + 3);
    InputDefaults();
    MiniMapReset();
    // The screen points the tests use, such as the map centre at 630, 470 and the buttons at x
    // 740, are taken with the minimap at this anchor.
    MiniMapState.anchorX = 780;
    BattleState.mode = MODE_FREE;
    // A downward tilt is needed: the round-trip test shows that a level camera (pitch 0) flattens
    // the map to a line.
    Look(0, -1.0f);
  }
  void TearDown() override {
    for (int i = 0; i < 3; i++) BlockStatus[i] = savedBlocks_[i];
    MiniMapFree();
    InputDefaults();
    h_.reset();
    BattleWorldTest::TearDown();
  }
  // Writes yaw and pitch into the slot that CameraControl.slot selects, so the minimap's turn and
  // tilt follow it.
  static void Look(float yaw, float pitch) {
    CameraSlots[CameraControl.slot].yaw = yaw;
    CameraSlots[CameraControl.slot].pitch = pitch;
  }
  // Rounds to the nearest pixel, so 630.4 gives 630 and 630.5 gives 631, rather than truncating.
  static void Mouse(float x, float y) {
    MouseState.x = static_cast<int>(std::lround(x));
    MouseState.y = static_cast<int>(std::lround(y));
  }
  std::unique_ptr<BattleHarness> h_;
  std::vector<BlockStatusRecord> savedBlocks_;
};

TEST_F(MiniMapTest, ANineByNineMapGivesAnEightByEightPictureInAWhiteFrame) {
  BlockStatus[1].mapColour = ColorToScreen(10, 200, 30);
  BlockStatus[2].mapColour = ColorToScreen(90, 90, 90);
  // Floor block 1 takes the green map colour and the column's block 2 takes the grey, which the
  // pixel loop below checks.
  MapBuilder(8, 2, 8).Floor(1).Column(3, 5, 2, 2);  // a rock column on grass
  BlockMap.stnum[6][0][2] = 999;                    // a damaged block number: black
  MiniMapMake();
  ASSERT_NE(MiniMapState.image, -1);
  int w = 0, h = 0;
  // 64 pixels is room for the 8 by 8 picture, and the count passed bounds the read.
  uint32_t px[64];
  ASSERT_TRUE(ImageReadPixels(MiniMapState.image, &w, &h, px, 64));
  ASSERT_EQ(w, 8);
  ASSERT_EQ(h, 8);
  const uint32_t white = ColorToScreen(255, 255, 255);
  // The one-pixel border is the white frame. Inside, a map z is drawn at row 8 - z: the column at
  // x 3, z 5 lands on row 3, and the damaged block at x 6, z 2 lands on row 6.
  for (int y = 0; y < 8; y++) {
    for (int x = 0; x < 8; x++) {
      const uint32_t p = px[y * 8 + x];
      if (x == 0 || y == 0 || x == 7 || y == 7) {
        EXPECT_EQ(p, white) << x << "," << y;
      } else if (x == 3 && 8 - y == 5) {
        EXPECT_EQ(p, ColorToScreen(90, 90, 90));  // +z upward
      } else if (x == 6 && 8 - y == 2) {
        EXPECT_EQ(p, ColorToScreen(0, 0, 0));
      } else {
        EXPECT_EQ(p, ColorToScreen(10, 200, 30)) << x << "," << y;
      }
    }
  }
  // Freed, no picture is left and the minimap waits off screen.
  MiniMapFree();
  // Freeing also sends the anchor back to 960, where the slide test shows a hidden minimap rests.
  EXPECT_EQ(MiniMapState.image, -1);
  EXPECT_EQ(MiniMapState.anchorX, 960);
}

// Points go in at height 500 but come back at y 0, so only x and z are compared, within 2 world
// units, across five yaws and three pitches.
TEST_F(MiniMapTest, WorldPointsGoThereAndBackAtEveryTurnAndTilt) {
  MapBuilder(40, 2, 30).Floor();
  const Vec3 points[] = {
      {0, 0, 0}, {8200, 0, 6200}, {1234, 0, 5000}, {7000, 0, 300}, {4100, 0, 3100}};
  for (float yaw : {0.0f, 0.7f, 1.570796f, -2.5f, 3.1f}) {
    for (float pitch : {-0.3f, -0.9f, -1.570796f}) {
      Look(yaw, pitch);
      for (const Vec3& p : points) {
        float sx, sy;
        MiniMapFromWorld(p.x, 500, p.z, &sx, &sy);
        const Vec3 back = MiniMapToWorld(sx, sy);
        EXPECT_NEAR(back.x, p.x, 2.0f) << yaw << " " << pitch;
        EXPECT_NEAR(back.z, p.z, 2.0f) << yaw << " " << pitch;
        EXPECT_EQ(back.y, 0);
      }
    }
  }
  // Looking along +x, what lies beyond the +x edge stands above the centre.
  Look(1.570796f, -1.0f);
  float sx, sy;
  // x 8700 lies past the 40-block map's far edge at 8000, and z 3100 is near its middle. Looking
  // along +x, the point stays on the centre column (630) and rises above the centre row (470).
  MiniMapFromWorld(41 * 200 + 500, 0, 31 * 100, &sx, &sy);
  EXPECT_NEAR(sx, 630, 0.01f);
  EXPECT_LT(sy, 470);
  // A level camera flattens the map to a line: every mouse point is the origin.
  Look(0.5f, 0);
  const Vec3 o = MiniMapToWorld(600, 400);
  EXPECT_EQ(o.x, 0);
  EXPECT_EQ(o.z, 0);
}

TEST_F(MiniMapTest, FogHidesEnemyDotsButNeverFortsAndMarkersBlinkDown) {
  MapBuilder(20, 2, 20).Floor();
  for (int32_t& image : BattleDispImages) image = -1;
  BattleDispImages[5] = kDispBase + 5;
  UnitDataRecord* own = h_->Spawn(kType, 1, 1100, 1100);
  UnitDataRecord* seen = h_->Spawn(kType, 2, 3100, 3100);
  UnitDataRecord* hidden = h_->Spawn(kType, 2, 2100, 2100);
  // 2100 / 200 = 10, the block column under the hidden enemy and the fort.
  BlockMap.visible[10][10] = 0;              // hidden's column
  h_->PutFort(0, 2, Vec3{2100, 100, 2100});  // on the hidden column too
  seen->mapMarker = 300;
  const std::vector<DrawCall> calls = DrawnBy([] { MiniMapDraw(); });
  // Dots: 3 x 3 filled boxes.
  int dots = 0;
  for (const DrawCall& d : calls)
    if (d.name == "BoxDraw" && d.args[4] == 1 && d.args[2] - d.args[0] == 3) dots++;
  EXPECT_EQ(dots, 2);
  int forts = 0;
  // The fort's image handle, 8005, is drawn once even though its column is fogged.
  for (const DrawCall& d : calls) forts += d.handle == kDispBase + 5;
  EXPECT_EQ(forts, 1);
  // The blinking square: half size (300 mod 40) / 4 = 5, and one frame less.
  float x, y;
  MiniMapFromWorld(seen->body.pos.x, 0, seen->body.pos.z, &x, &y);
  bool square = false;
  for (const DrawCall& d : calls)
    if (d.name == "BoxDraw" && d.args[4] == 0 && d.args[0] == static_cast<int>(x) - 5 &&
        d.args[2] == static_cast<int>(x) + 5)
      square = true;
  EXPECT_TRUE(square);
  // Each draw takes one frame off a running marker (300 to 299). Markers already at 0 stay at 0,
  // so only the seen unit blinks.
  EXPECT_EQ(seen->mapMarker, 299);
  EXPECT_EQ(own->mapMarker, 0);
  EXPECT_EQ(hidden->mapMarker, 0);
}

TEST_F(MiniMapTest, CancelDragsTurnAndZoomAndDecideDragsMoveTheCameraToTheEdge) {
  MapBuilder(20, 2, 20).Floor();
  Look(0, -1.570796f);
  CameraControl.turn = 0;
  CameraControl.zoom = 5;
  Mouse(630, 470);  // the map's centre
  ActionPress(ACTION_CANCEL);
  MiniMapUpdate();  // the drag starts and takes its start at once
  EXPECT_EQ(MiniMapState.drag, MINIMAP_DRAG_TURN);
  EXPECT_EQ(InputState(ACTION_CANCEL), 2);
  // 250 pixels right and 50 up from where the drag started: the turn reaches half a circle, and
  // the zoom checked below is held at 10.
  Mouse(630 + 250, 470 - 50);
  MiniMapUpdate();
  EXPECT_NEAR(std::fabs(CameraControl.turn), 3.141592f, 1e-4f);
  EXPECT_EQ(CameraControl.zoom, 10);  // 5 + 10, held at 10
  ActionRelease(ACTION_CANCEL);
  MiniMapUpdate();
  EXPECT_EQ(MiniMapState.drag, MINIMAP_DRAG_NONE);
  // A decide drag that leaves the map keeps moving the look-at, held at the edge.
  Mouse(630, 470);
  ActionPress(ACTION_DECIDE);
  MiniMapUpdate();
  EXPECT_EQ(MiniMapState.drag, MINIMAP_DRAG_MOVE);
  // The press at the centre moves the look-at to the map's middle at once, without waiting for
  // motion.
  EXPECT_NEAR(CameraControl.lookAt.x, 2100, 2);
  Mouse(630 + 100, 470);
  MiniMapUpdate();
  EXPECT_EQ(MiniMapState.hover, MINIMAP_HOVER_MAP);
  // 100 pixels right runs past the map's edge. The hover still reports the map, and the look-at is
  // held at 21 * 200 = 4200.
  EXPECT_EQ(CameraControl.lookAt.x, 21 * 200);
  EXPECT_EQ(CameraControl.lookAt.y, 200);  // the floor's top + 100
  ActionRelease(ACTION_DECIDE);
  MiniMapUpdate();
  EXPECT_EQ(MiniMapState.drag, MINIMAP_DRAG_NONE);
}

TEST_F(MiniMapTest, TheButtonsAnswerOnlyInFreeCommand) {
  MapBuilder(20, 2, 20).Floor();
  struct Case {
    int mode, x, y;
    bool map, menu;
  } cases[] = {
      {MODE_FREE, 740, 555, true, false},
      {MODE_FREE, 740, 580, false, true},
      {MODE_TARGET, 740, 555, false, false},
      {MODE_SPECIAL_TARGET, 740, 580, false, false},
  };
  // In free mode, y 555 answers as the map button and y 580 as the menu button. In the two target
  // modes, neither sets its pending command.
  for (const Case& c : cases) {
    PendingCommand = PendingCommandRecord{};
    BattleState.mode = c.mode;
    Mouse(static_cast<float>(c.x), static_cast<float>(c.y));
    ActionPress(ACTION_DECIDE);
    MiniMapUpdate();
    EXPECT_EQ(PendingCommand.map == 1, c.map) << c.mode;
    EXPECT_EQ(PendingCommand.overallCommand == 1, c.menu) << c.mode;
    ActionRelease(ACTION_DECIDE);
    // The drag is cleared by hand so the next case's press starts a new one.
    MiniMapState.drag = MINIMAP_DRAG_NONE;
  }
  // Hidden buttons do not answer.
  MiniMapState.buttonsShown = 0;
  BattleState.mode = MODE_FREE;
  PendingCommand = PendingCommandRecord{};
  Mouse(740, 555);
  ActionPress(ACTION_DECIDE);
  MiniMapUpdate();
  EXPECT_EQ(PendingCommand.map, 0);
}

TEST_F(MiniMapTest, TheMinimapSlidesByModeAndStaysStillWhenHidden) {
  struct Case {
    int mode, from, to;
    bool drawn;
  } cases[] = {
      {MODE_FREE, 960, 950, true},   {MODE_MODAL, 780, 960, false},  {MODE_MAP, 960, 950, false},
      {MODE_STATUS, 950, 960, true}, {MODE_STATUS, 970, 970, false},
  };
  // A single draw moves the anchor by mode: free slides it in from 960 to 950, modal sends it from
  // 780 to 960 and draws nothing, and in status mode 950 moves out to 960 while 970 stays put and
  // is not drawn.
  for (const Case& c : cases) {
    BattleState.mode = c.mode;
    MiniMapState.anchorX = c.from;
    const std::vector<DrawCall> calls = DrawnBy([] { MiniMapDraw(); });
    EXPECT_EQ(MiniMapState.anchorX, c.to) << c.mode << " from " << c.from;
    EXPECT_EQ(!calls.empty(), c.drawn) << c.mode << " from " << c.from;
  }
  // The debug overlay's switch: hidden, it neither draws nor answers.
  MiniMapState.shown = 0;
  BattleState.mode = MODE_FREE;
  MiniMapState.hover = MINIMAP_HOVER_NONE;
  Mouse(630, 470);
  MiniMapUpdate();
  EXPECT_EQ(MiniMapState.hover, MINIMAP_HOVER_NONE);
  EXPECT_TRUE(DrawnBy([] { MiniMapDraw(); }).empty());
}

}  // namespace

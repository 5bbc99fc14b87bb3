// Whole sessions of the map editor headless under the scripted driver, in a
// fresh game folder, the name boxes and dialogs answered by the tool fakes:
// a new map shaped, painted, fenced and saved, then read back; a cancelled
// name; loads from the buttons that find no file; names that would leave the
// map folder; the units cleared with their models; the tooltip's timing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battle/core/battle_state.h"
#include "battle/driver/battle_camera.h"
#include "battle/mission/pointed_thing.h"
#include "battle/terrain/block_map.h"
#include "battle/terrain/map_file.h"
#include "battle/units/unit.h"
#include "model/model_handle.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "shell/battle_tables.h"
#include "shell/input_action.h"
#include "tests/battle/support/small_unit_model.h"
#include "tests/shell/ui/ui_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/tool_fakes.h"
#include "tools/kit/edit_io.h"
#include "tools/map_editor.h"
#include "tools/map_editor/map_edit.h"
#include "tools/map_editor/map_edit_state.h"

namespace {

class MapEditSession : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ToolFakesInstall();
    s_ = std::make_unique<MapEditState>();
  }
  void TearDown() override {
    if (started_) MapEditEnd(*s_);
    if (models_) ModelSystemTerm();
    s_.reset();
    dir_.reset();
    EditIoReset();
    UiTest::TearDown();
  }

  // The editor started on the name under a script; every button 20 x 20
  // (the folder has no button pictures); the camera over the map's middle
  // and settled there.
  void Start(const char* name, const std::string& script) {
    RestartWithScript(script);
    // The kit's end goes back to the folder it started in: the game folder
    // is entered once it runs again.
    dir_ = std::make_unique<TempGameDir>();
    dir_->Write("battle/map/keep.txt", "");
    ASSERT_EQ(MapEditStart(*s_, name), 1);
    started_ = true;
    for (EditBtn& b : s_->buttons) b.width = b.height = 20;
    CameraControl.lookAt = Vec3{64 * 200, 0, 64 * 200};
    Until(60);
  }
  // Editor frames until the driver's frame `frame` begins (modal boxes
  // present frames of their own, so the count of calls says little).
  void Until(int64_t frame) {
    while (KitFrameCount() < frame) MapEditFrame(*s_);
  }
  // What was asked and shown, in order.
  static std::vector<std::string> Said(const char* kind) {
    std::vector<std::string> out;
    for (const std::string& t : ToolFakeTrace)
      if (t.rfind(kind, 0) == 0) out.push_back(t.substr(std::strlen(kind) + 1));
    return out;
  }
  struct Cell {
    int x, y, z;
  };
  static Cell Pointed() { return {PointedThing.cellX, PointedThing.cellY, PointedThing.cellZ}; }

  std::unique_ptr<TempGameDir> dir_;
  std::unique_ptr<MapEditState> s_;
  bool started_ = false;
  bool models_ = false;
};

// A click at (x, y) on frame f (held one frame).
std::string Click(int f, int x, int y) {
  const std::string at = std::to_string(x) + " " + std::to_string(y);
  return std::to_string(f) + " mouse " + at + " 1\n" + std::to_string(f + 1) + " mouse " + at +
         " 0\n";
}
// A left drag from (x1, y1) on frame f to (x2, y2), let go on frame f + 4.
std::string Drag(int f, int x1, int y1, int x2, int y2) {
  const std::string end = std::to_string(x2) + " " + std::to_string(y2);
  return std::to_string(f) + " mouse " + std::to_string(x1) + " " + std::to_string(y1) + " 1\n" +
         std::to_string(f + 2) + " mouse " + end + " 1\n" + std::to_string(f + 4) + " mouse " +
         end + " 0\n";
}

TEST_F(MapEditSession, ANewMapShapedPaintedFencedAndSavedReadsBackCellForCell) {
  // From frame 60 (after the camera settled): mode 2, free placement, a
  // click on the ground; mode 3, block number 2, a box; mode 4, a box;
  // then the save.
  const std::string script = Click(61, 445, 25) + Click(64, 505, 85) + Click(67, 400, 330) +
                             Click(70, 485, 25) + Click(73, 505, 105) +
                             Drag(76, 380, 320, 430, 360) + Click(82, 525, 25) +
                             Drag(85, 370, 300, 420, 340) + Click(91, 265, 25);
  ToolFake.number = {2};
  ToolFake.confirm = {1};
  Start("zz", script);
  EXPECT_EQ(Said("message").at(0),
            "battle\\map\\zz.blo@nが見つからないので@n新しいマップを作成します");
  EXPECT_EQ(BlockMap.maxX, 128);
  EXPECT_EQ(BlockMap.maxY, 8);
  EXPECT_EQ(BlockMap.maxZ, 128);
  int floor = 0, above = 0;
  for (int x = 0; x < MAP_SIZE_X; x++)
    for (int z = 0; z < MAP_SIZE_Z; z++) {
      floor += BlockMap.shape[x][0][z] == SHAPE_CUBE;
      for (int y = 1; y < MAP_SIZE_Y; y++) above += BlockMap.shape[x][y][z] != SHAPE_EMPTY;
    }
  EXPECT_EQ(floor, MAP_SIZE_X * MAP_SIZE_Z);
  EXPECT_EQ(above, 0);

  Until(62);
  EXPECT_EQ(s_->mode, MAP_EDIT_BLOCK);
  Until(65);
  EXPECT_EQ(s_->placementType, 1);
  Until(68);  // the click on the ground
  const Cell p = Pointed();
  ASSERT_LE(p.y, 1) << "the mouse points at the floor";
  ASSERT_GT(p.x, 0);
  ASSERT_GT(p.z, 0);
  EXPECT_EQ(BlockMap.shape[p.x][1][p.z], SHAPE_CUBE);
  EXPECT_EQ(BlockMap.shape[p.x][1][p.z + 1], 2);
  EXPECT_EQ(BlockMap.shape[p.x + 1][1][p.z + 1], 6);
  EXPECT_EQ(BlockMap.highlight[p.x][1][p.z] + BlockMap.highlight[p.x][0][p.z], 4)
      << "the cell under the mouse is lit";

  Until(76);  // mode 3 with block number 2
  EXPECT_EQ(s_->mode, MAP_EDIT_STNUM);
  EXPECT_EQ(s_->blockNumber, 2);
  Until(79);  // the drag is on
  EXPECT_EQ(s_->dragState, MAP_DRAG_LEFT);
  const auto during = std::make_unique<MapEditState>(*s_);
  Until(81);
  EXPECT_EQ(s_->dragState, MAP_DRAG_NONE);
  int x1 = std::min(during->dragStart[0], during->dragEnd[0]);
  int x2 = std::max(during->dragStart[0], during->dragEnd[0]);
  int z1 = std::min(during->dragStart[2], during->dragEnd[2]);
  int z2 = std::max(during->dragStart[2], during->dragEnd[2]);
  EXPECT_EQ(BlockMap.stnum[x1][during->dragStart[1]][z1], 2);
  EXPECT_EQ(BlockMap.stnum[x2][during->dragEnd[1]][z2], 2);
  EXPECT_EQ(BlockMap.stnum[x2 + 1][0][z2], 0);

  Until(88);  // the keep-out drag
  EXPECT_EQ(s_->mode, MAP_EDIT_KEEPOUT);
  const auto fencing = std::make_unique<MapEditState>(*s_);
  Until(90);
  x1 = std::min(fencing->dragStart[0], fencing->dragEnd[0]);
  z1 = std::min(fencing->dragStart[2], fencing->dragEnd[2]);
  EXPECT_EQ(BlockMap.keepout[x1][z1], 1);
  int fenced = 0;
  for (auto& row : BlockMap.keepout)
    for (uint8_t k : row) fenced += k;
  EXPECT_GT(fenced, 0);

  Until(93);  // saved
  EXPECT_EQ(Said("confirm").back(),
            "battle\\map\\zz.blo に@n現在の地形データをセーブします@nよろしいですか？ 0");
  EXPECT_EQ(Said("message").back(), "battle\\map\\zz.blo に@n地形データをセーブしました");
  ASSERT_TRUE(dir_->Exists("battle/map/zz.blo"));
  EXPECT_FALSE(dir_->Exists("battle/map/zz.blo.tmp"));

  auto edited = std::make_unique<BlockMapRecord>(BlockMap);
  ASSERT_EQ(BlockLoad("battle\\map\\zz.blo"), 1);
  EXPECT_EQ(BlockMap.maxX, 128);
  EXPECT_EQ(BlockMap.maxY, 8);
  EXPECT_EQ(BlockMap.maxZ, 128);
  EXPECT_EQ(std::memcmp(edited->shape, BlockMap.shape, sizeof BlockMap.shape), 0);
  EXPECT_EQ(std::memcmp(edited->stnum, BlockMap.stnum, sizeof BlockMap.stnum), 0);
  EXPECT_EQ(std::memcmp(edited->turn, BlockMap.turn, sizeof BlockMap.turn), 0);
  EXPECT_EQ(std::memcmp(edited->keepout, BlockMap.keepout, sizeof BlockMap.keepout), 0);
}

TEST_F(MapEditSession, ACancelledNameLeavesTheWorldUntouched) {
  RestartWithScript("");
  BlockMap.maxX = 33;
  BlockMap.shape[1][1][1] = 5;
  BattleState.mode = MODE_FREE;
  ToolFake.text = {{2, "zz"}};
  EXPECT_EQ(MapEdit(), 0);
  EXPECT_EQ(BlockMap.maxX, 33);
  EXPECT_EQ(BlockMap.shape[1][1][1], 5);
  EXPECT_EQ(BattleState.mode, MODE_FREE);
  EXPECT_TRUE(Said("message").empty());
  BlockMapInit();
}

TEST_F(MapEditSession, LoadsFromTheButtonsThatFindNoFileKeepWhatIsEdited) {
  // Button 0 renamed to a file that is not there, then the map load; the
  // same for the unit file; answers yes to both questions.
  ToolFake.text = {{1, "absent"}, {1, "absent"}};
  ToolFake.confirm = {1, 1};
  Start("zz", Click(61, 25, 25) + Click(64, 305, 25) + Click(67, 25, 45) + Click(70, 305, 45));
  BlockMap.shape[10][3][10] = SHAPE_CUBE;
  s_->playerSlots[1].member = 4;
  Until(72);
  EXPECT_STREQ(s_->bloPath, "battle\\map\\absent.blo");
  EXPECT_STREQ(s_->uniPath, "battle\\map\\absent.uni");
  const std::vector<std::string> said = Said("message");
  ASSERT_GE(said.size(), 3u);
  EXPECT_EQ(said[said.size() - 2], "ロードに失敗しました");
  EXPECT_EQ(said.back(), "ロードに失敗しました");
  EXPECT_EQ(BlockMap.maxX, 128) << "the map being edited stays";
  EXPECT_EQ(BlockMap.shape[10][3][10], SHAPE_CUBE);
  EXPECT_EQ(s_->playerSlots[1].member, 4) << "the player starts stay";
}

TEST_F(MapEditSession, NamesThatWouldLeaveTheMapFolderAreRefused) {
  ToolFake.text = {{1, "..\\..\\save\\x"}, {1, "a/b"}, {1, "ok_1"}};
  Start("zz", Click(61, 25, 25) + Click(64, 25, 25) + Click(67, 25, 25));
  Until(63);
  EXPECT_STREQ(s_->bloPath, "battle\\map\\zz.blo");
  Until(66);
  EXPECT_STREQ(s_->bloPath, "battle\\map\\zz.blo");
  Until(69);
  EXPECT_STREQ(s_->bloPath, "battle\\map\\ok_1.blo");
  const std::vector<std::string> said = Said("message");
  EXPECT_EQ(std::count(said.begin(), said.end(), "ファイル名に使えない文字があります"), 2);
}

TEST_F(MapEditSession, ClearingTheUnitsReleasesTheirModelsAndThePlayerStarts) {
  ModelSystemInit();
  models_ = true;
  Start("zz", Click(61, 345, 45));  // button 44
  ASSERT_TRUE(WriteVehicleModel(*dir_, 0));
  const UnitStatusRecord row = UnitStatus[0];
  UnitStatus[0].model = 0;
  UnitStatus[0].hp = 500;
  UnitStatus[0].infantryMax = -1;
  UnitStatus[0].scale = Vec3{1, 1, 1};
  UnitStatus[0].size = Vec3{50, 50, 50};
  const int bases = ModelBaseHandleCount(), instances = ModelInstanceHandleCount();
  ASSERT_NE(UnitSet(0), nullptr);
  ASSERT_NE(UnitSet(0), nullptr);
  EXPECT_GT(ModelBaseHandleCount(), bases);
  EXPECT_GE(ModelInstanceHandleCount(), instances + 2);
  s_->playerSlots[3].member = 2;
  Until(63);
  EXPECT_EQ(ModelBaseHandleCount(), bases) << "the base model is deleted";
  EXPECT_EQ(ModelInstanceHandleCount(), instances) << "and the units' own ones";
  int left = 0;
  for (const UnitDataRecord& u : UnitData) left += u.state > 0;
  EXPECT_EQ(left, 0);
  EXPECT_EQ(s_->playerSlots[3].member, -1);
  EXPECT_TRUE(Said("confirm").empty()) << "without a question";
  // The table is ready for new units.
  EXPECT_NE(UnitSet(0), nullptr);
  EXPECT_GT(ModelBaseHandleCount(), bases);
  UnitStatus[0] = row;
}

TEST_F(MapEditSession, ASaveThatCannotBeWrittenSaysSo) {
  ToolFake.confirm = {1, 1};
  Start("zz", Click(61, 265, 25) + Click(64, 265, 45));
  std::filesystem::remove_all(dir_->path() + "/battle/map");
  Until(66);
  const std::vector<std::string> said = Said("message");
  ASSERT_GE(said.size(), 3u);
  EXPECT_EQ(said[said.size() - 2], "セーブに失敗しました");
  EXPECT_EQ(said.back(), "セーブに失敗しました");
}

TEST(MapEditNames, OnlyNamesInsideTheMapFolderAreAllowed) {
  struct Case {
    const char* name;
    bool allowed;
  };
  const Case cases[] = {
      {"t0100", true},
      {"my map", false},
      {"地図", true},
      {"表", true},  // its second byte is '\\'
                     // in Shift-JIS
      {"", false},
      {"..", false},
      {"a..b", false},
      {"sub\\x", false},
      {"sub/x", false},
      {"c:x", false},
      {"tab\tx", false},
  };
  for (const Case& c : cases) EXPECT_EQ(MapEditNameAllowed(c.name), c.allowed) << c.name;
}

TEST(MapEditTooltip, TheFirstBalloonWaitsFortyFramesLaterOnesTwenty) {
  auto s = std::make_unique<MapEditState>();
  MapEditStateInit(*s, "zz");
  auto hoverFrames = [&](int button) {
    for (EditBtn& b : s->buttons) b.hover = 0;
    s->buttons[button].hover = 1;
    for (int frame = 1; frame <= 100; frame++)
      if (MapEditTooltipStep(*s) == button) return frame;
    return -1;
  };
  EXPECT_EQ(hoverFrames(7), 40);
  EXPECT_EQ(MapEditTooltipStep(*s), 7) << "it stays while the pointer stays";
  s->buttons[7].hover = 0;
  EXPECT_EQ(MapEditTooltipStep(*s), -1) << "and goes as soon as no button is hovered";
  EXPECT_EQ(hoverFrames(30), 20);
  // Two hovered at once (a test's doing): the first in button order counts.
  s->buttons[2].hover = 1;
  EXPECT_EQ(MapEditTooltipStep(*s), 2);
}

}  // namespace

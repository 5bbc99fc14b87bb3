// A whole placement session of the map editor headless under the scripted
// driver, the entry boxes and questions answered by the tool fakes: a unit
// with squads and move orders (its property editor opened by a click on
// it), a fort with a route (its property editor), an object and two player
// starts, both files saved; then the saved map and units are loaded the way
// a battle loads them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/driver/battle_camera.h"
#include "battle/forts/battle_object.h"
#include "battle/forts/fort.h"
#include "battle/mission/pointed_thing.h"
#include "battle/terrain/map_file.h"
#include "battle/units/unit.h"
#include "battle/units/unit_file.h"
#include "battle/units/unit_order.h"
#include "platform/kit.h"
#include "shell/battle_tables.h"
#include "shell/game_state.h"
#include "tests/shell/ui/ui_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/tool_fakes.h"
#include "tools/kit/edit_io.h"
#include "tools/map_editor/map_edit.h"
#include "tools/map_editor/map_edit_state.h"

namespace {

constexpr int kType = 0, kSquadA = 3, kSquadB = 5, kObject = 0;

std::string At(int f, int x, int y, int buttons) {
  return std::to_string(f) + " mouse " + std::to_string(x) + " " + std::to_string(y) + " " +
         std::to_string(buttons) + "\n";
}
// The pointer rests at (x, y) from frame f, the left (or right) button goes
// down at f + 24 and up at f + 25.
std::string Click(int f, int x, int y, int button = 1) {
  return At(f, x, y, 0) + At(f + 24, x, y, button) + At(f + 25, x, y, 0);
}
std::string Key(int f, int code, bool down) {
  return std::to_string(f) + " key " + (down ? "down " : "up ") + std::to_string(code) + "\n";
}

class MapPlaceSession : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ToolFakesInstall();
    unitRow_ = UnitStatus[kType];
    squadA_ = InfantryStatus[kSquadA];
    squadB_ = InfantryStatus[kSquadB];
    objectRow_ = ObjectStatus[kObject];
    game_ = std::make_unique<GameStateRecord>(GameState);
    UnitStatusRecord& t = UnitStatus[kType];
    t.hp = 500;
    t.infantryMax = 3;
    t.scale = Vec3{1, 1, 1};
    t.size = Vec3{60, 60, 60};
    InfantryStatus[kSquadA].hp = InfantryStatus[kSquadB].hp = 50;
    ObjectStatus[kObject].hp = 400;
    ObjectStatus[kObject].size = Vec3{80, 80, 80};
    for (int m = 0; m < ROSTER_MEMBER_COUNT; m++) GameState.unitType[m] = kType;
    s_ = std::make_unique<MapEditState>();
  }
  void TearDown() override {
    if (started_) MapEditEnd(*s_);
    s_.reset();
    UnitStatus[kType] = unitRow_;
    InfantryStatus[kSquadA] = squadA_;
    InfantryStatus[kSquadB] = squadB_;
    ObjectStatus[kObject] = objectRow_;
    GameState = *game_;
    dir_.reset();
    EditIoReset();
    UiTest::TearDown();
  }
  void Start(const std::string& script) {
    RestartWithScript(script);
    dir_ = std::make_unique<TempGameDir>();
    dir_->Write("battle/map/keep.txt", "");
    // The property editors' pictures: the bars 120 wide, the small ones 40.
    for (const char* bar : {"normalbar", "longlongbar"})
      WriteBmp(*dir_, std::string("edit/editbtn_") + bar + ".bmp", 120, 20);
    for (const char* small : {"del", "reset"})
      WriteBmp(*dir_, std::string("edit/editbtn_") + small + ".bmp", 40, 20);
    ASSERT_EQ(MapEditStart(*s_, "zz"), 1);
    started_ = true;
    for (EditBtn& b : s_->buttons) b.width = b.height = 20;
    CameraControl.lookAt = Vec3{64 * 200, 0, 64 * 200};
    Until(60);
  }
  void Until(int64_t frame) {
    while (KitFrameCount() < frame) MapEditFrame(*s_);
  }
  static std::vector<std::string> Said(const char* kind) {
    std::vector<std::string> out;
    for (const std::string& t : ToolFakeTrace)
      if (t.rfind(kind, 0) == 0) out.push_back(t.substr(std::string(kind).size() + 1));
    return out;
  }

  std::unique_ptr<TempGameDir> dir_;
  std::unique_ptr<MapEditState> s_;
  bool started_ = false;
  UnitStatusRecord unitRow_;
  InfantryStatusRecord squadA_, squadB_;
  ObjectStatusRecord objectRow_;
  std::unique_ptr<GameStateRecord> game_;
};

TEST_F(MapPlaceSession, PlacedThingsSavedAndPlayedAsABattle) {
  constexpr int kShift = 42;
  // Each step rests the pointer for 24 frames first, so that the marker,
  // which eases toward the pointer, stands under it when the button goes.
  int f = 61;
  std::string script;
  auto click = [&](int x, int y, int button = 1) {
    script += Click(f, x, y, button);
    f += 30;
  };
  auto shift = [&](bool down) { script += Key(f, kShift, down); };
  // Unit mode; a unit on the ground; a click on it opens its editor: squads
  // in slots 0 and 2, three Shift clicks on the ground, back.
  click(565, 25);
  click(400, 330);
  click(400, 330);
  click(510, 185);
  click(510, 225);
  shift(true);
  click(300, 300);
  click(340, 260);
  click(380, 240);
  shift(false);
  click(510, 505);
  // Fort mode; a fort; its editor: two Shift clicks lay route 0, a right
  // click goes back.
  click(605, 25);
  click(250, 380);
  click(250, 380);
  shift(true);
  click(200, 300);
  click(150, 260);
  shift(false);
  click(300, 450, 2);
  // Object mode; an object.
  click(645, 25);
  click(550, 350);
  // Player mode; member 0 here, member 5 (from button 42) there.
  click(685, 25);
  click(450, 450);
  click(505, 85);
  click(600, 450);
  // Both files saved.
  click(265, 45);
  click(265, 25);
  const int end = f;
  ToolFake.number = {kSquadA, kSquadB, 5};
  ToolFake.confirm = {1, 1};
  Start(script);

  Until(61 + 30 + 27);
  ASSERT_EQ(s_->mode, MAP_EDIT_UNIT);
  int units = 0;
  for (const UnitDataRecord& u : UnitData) units += u.state != UNIT_FREE;
  ASSERT_EQ(units, 1) << "the click on the ground placed a unit";
  Until(end + 5);
  const std::vector<std::string> said = Said("message");
  ASSERT_GE(said.size(), 2u);
  EXPECT_EQ(said[said.size() - 2], "battle\\map\\zz.uni に@nユニットデータをセーブしました");
  EXPECT_EQ(said.back(), "battle\\map\\zz.blo に@n地形データをセーブしました");

  // What the editor holds.
  const UnitDataRecord* edited = nullptr;
  for (const UnitDataRecord& u : UnitData)
    if (u.state != UNIT_FREE) edited = &u;
  ASSERT_NE(edited, nullptr);
  EXPECT_EQ(edited->infantry[0].statusRow, kSquadA);
  EXPECT_EQ(edited->infantry[2].statusRow, kSquadB);
  EXPECT_EQ(UnitOrderGetLast(edited), 2);
  int forts = 0;
  for (const FortRecord& f : FortTable) forts += f.inUse;
  ASSERT_EQ(forts, 1);
  EXPECT_EQ(FortTable[0].routeLast[0], 1);
  int objects = 0;
  for (const ObjectRecord& o : ObjectTable) objects += o.state != OBJECT_FREE;
  EXPECT_EQ(objects, 1);
  EXPECT_EQ(s_->playerSlots[1].member, 0);
  EXPECT_EQ(s_->playerSlots[2].member, 5);
  const Vec3 start2 = s_->playerSlots[2].pos;

  // The battle's way in: the map (forts, objects), then the units with
  // their entrance scenes.
  ASSERT_EQ(BlockLoad("battle\\map\\zz.blo"), 1);
  EXPECT_EQ(FortTable[0].inUse, 1);
  EXPECT_EQ(FortTable[0].routeLast[0], 1);
  objects = 0;
  for (const ObjectRecord& o : ObjectTable) objects += o.state != OBJECT_FREE;
  EXPECT_EQ(objects, 1);
  ASSERT_EQ(UnitLoadAct("battle\\map\\zz.uni"), 1);
  std::vector<const UnitDataRecord*> live;
  for (const UnitDataRecord& u : UnitData)
    if (u.state != UNIT_FREE) live.push_back(&u);
  ASSERT_EQ(live.size(), 3u);
  const UnitDataRecord* placed = nullptr;
  const UnitDataRecord* fifth = nullptr;
  for (const UnitDataRecord* u : live) {
    if (u->playerSlot == 0) placed = u;
    if (std::string(u->id) == "fp05") fifth = u;
  }
  ASSERT_NE(placed, nullptr);
  int squads = 0;
  for (const InfantryData& squad : placed->infantry) squads += squad.state != SQUAD_FREE;
  EXPECT_EQ(squads, 2) << "the rows the editor stored became squads";
  EXPECT_EQ(placed->infantry[0].statusRow, kSquadA);
  EXPECT_EQ(placed->infantry[1].statusRow, kSquadB);
  EXPECT_EQ(UnitOrderGetLast(placed), 2);
  EXPECT_EQ(placed->orders[0].kind, ORDER_MOVE);
  ASSERT_NE(fifth, nullptr);
  EXPECT_EQ(fifth->side, 1);
  EXPECT_EQ(fifth->playerSlot, 2);
  EXPECT_NEAR(fifth->body.pos.x, start2.x, 0.01);
  EXPECT_NEAR(fifth->body.pos.z, start2.z, 0.01);
}

}  // namespace

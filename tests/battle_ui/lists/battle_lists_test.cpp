// The unit list, the number keys, the fort list, the notice list and the
// panels' hover as the world's picking asks for it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/core/battle_panels.h"
#include "battle/core/battle_state.h"
#include "battle/driver/battle_camera.h"
#include "battle/forts/fort.h"
#include "battle/mission/pointed_thing.h"
#include "battle/units/unit.h"
#include "battle_ui/lists/fort_list.h"
#include "battle_ui/lists/notice_list.h"
#include "battle_ui/lists/panel_hover.h"
#include "battle_ui/lists/unit_list.h"
#include "platform/draw_record.h"
#include "platform/graphics.h"
#include "shell/battle_tables.h"
#include "shell/input_action.h"
#include "shell/ui/system_graph.h"
#include "tests/battle/support/battle_harness.h"
#include "tests/battle/support/battle_world_fixture.h"
#include "tests/battle_ui/support/panel_test_support.h"

namespace {

constexpr int kType = 40;
constexpr int kPieceBase = 9000;  // SystemGraph number piece n is 9000 + n

// Each test starts from a fresh harness, number pieces with known handles, default input, emptied
// unit, fort and notice lists, and free mode.
class BattleListsTest : public BattleWorldTest {
 protected:
  void SetUp() override {
    BattleWorldTest::SetUp();
    h_ = std::make_unique<BattleHarness>();
    h_->SetUnitType(kType, HarnessUnitType());
    // The global graphics table is saved so TearDown can give it back unchanged to the tests that
    // run after this one.
    saved_ = SystemGraph;
    // Every number piece gets a distinct handle, so a draw call's handle tells which piece was
    // drawn: handle 9010 is piece 10.
    for (int n = 0; n < SYSTEM_NUMBER_COUNT; n++) SystemGraph.number[n] = kPieceBase + n;
    InputDefaults();
    // The lists are reset so that rows, slide positions and hovered rows left by an earlier test
    // do not carry over.
    UnitListReset();
    FortListReset();
    NoticeListReset();
    BattleState.mode = MODE_FREE;
  }
  void TearDown() override {
    SystemGraph = saved_;
    InputDefaults();
    h_.reset();
    BattleWorldTest::TearDown();
  }
  // Spawns a side-1 unit of kType at (1000, 1000) and puts it on the given number slot; the tests
  // use slot 0 for units that should get a chip instead of a card.
  UnitDataRecord* Own(int slot) {
    UnitDataRecord* u = h_->Spawn(kType, 1, 1000, 1000);
    u->playerSlot = slot;
    return u;
  }
  // Clears pressed and consumed on every action, so the next press starts from a fully released
  // state.
  static void Release() {
    for (InputActionRecord& a : InputAction) a.pressed = a.consumed = 0;
  }
  // Resets both request flags, both unit indices to -1 and the pending command, so a check sees
  // only what the call under test raised.
  static void ClearRequests() {
    BattleState.targetRequest = BattleState.commandRequest = 0;
    BattleState.targetUnit = BattleState.commandUnit = -1;
    PendingCommand = PendingCommandRecord{};
  }
  std::unique_ptr<BattleHarness> h_;
  SystemGraphRecord saved_;
};

// Cards are laid out by slot at x = 40 * (slot - 1): slot 3 gives 80 and slot 10 gives 360.
// Unnumbered units get chips 25 pixels apart, ten to a line.
TEST_F(BattleListsTest, NumberedUnitsGetCardsAndTheOthersChipsTenToALine) {
  UnitDataRecord* card = Own(3);
  UnitDataRecord* chips[12];
  for (UnitDataRecord*& u : chips) u = Own(0);
  UnitDataRecord* aided = Own(0);
  aided->autoMode = 1;  // the AI leads it: no chip
  UnitDataRecord* enemy = h_->Spawn(kType, 2, 3000, 3000);
  UnitListDraw();
  const UnitListPanelRecord& p = UnitListPanel;
  EXPECT_EQ(p.x, -590);  // sliding in from -600
  const PanelRowBox& c = p.row[card->index];
  EXPECT_EQ(c.x, 80);
  EXPECT_EQ(c.y, -72);
  EXPECT_EQ(c.w, 32);
  EXPECT_EQ(c.h, 56);
  for (int n = 0; n < 12; n++) {
    const PanelRowBox& b = p.row[chips[n]->index];
    // The eleventh chip, n = 10, wraps back to x 0 on the second line at y -160.
    EXPECT_EQ(b.x, 25 * (n % 10)) << n;
    EXPECT_EQ(b.y, n < 10 ? -120 : -160) << n;
    EXPECT_EQ(b.w, 20);
    EXPECT_EQ(b.h, 24);
  }
  // A unit with autoMode set and a unit of the other side get no row at all.
  EXPECT_FALSE(p.rowUsed[aided->index]);
  EXPECT_FALSE(p.rowUsed[enemy->index]);
}

// A slot past 10 or below 1 must not pick a number piece past the table or place a card: the unit
// is laid out as an ordinary chip.
TEST_F(BattleListsTest, APlayerSlotOutsideOneToTenCountsAsNone) {
  for (int slot : {11, 20, 250, -3}) {
    UnitDataRecord* u = Own(slot);
    const std::vector<DrawCall> calls = DrawnBy([] { UnitListDraw(); });
    EXPECT_EQ(UnitListPanel.row[u->index].y, -120) << slot;  // a chip
    for (const DrawCall& d : calls) {
      EXPECT_FALSE(d.handle >= kPieceBase + SYSTEM_NUMBER_COUNT) << slot;
      if (!d.args.empty()) {
        EXPECT_LT(d.args[0], 800) << slot;  // no card far to the right
      }
    }
    // The unit is deleted so that the next slot value is tried on a unit list that holds only one
    // unit.
    UnitDelete(u);
  }
  // Slot 10 has a card at the right end, with number piece 10.
  UnitDataRecord* u = Own(10);
  bool piece = false;
  for (const DrawCall& d : DrawnBy([] { UnitListDraw(); }))
    piece = piece || d.handle == kPieceBase + 10;
  // Slot 10 lands at 40 * (10 - 1) = 360, the rightmost card position.
  EXPECT_EQ(UnitListPanel.row[u->index].x, 360);
  EXPECT_TRUE(piece);
}

TEST_F(BattleListsTest, ClicksOnACardAskForTheTargetsOrTheCommandMenu) {
  UnitDataRecord* u = Own(1);
  // Eighty draws let the panel finish sliding in and come to rest at x 5.
  for (int f = 0; f < 80; f++) UnitListDraw();  // slid in: x 5
  ASSERT_EQ(UnitListPanel.x, 5);
  // The point is 10 pixels into the card. Row y values are counted from screen y 590, so 590 - 72
  // + 20 = 538 lies 20 pixels into the 56-pixel-high card.
  MouseState.x = 5 + 10;
  MouseState.y = 590 - 72 + 20;
  ClearRequests();
  ActionPress(ACTION_DECIDE);
  UnitListUpdate();
  EXPECT_EQ(UnitListPanel.hovered, u->index);
  EXPECT_EQ(PointedThing.kind, POINTED_UNIT);
  EXPECT_EQ(PointedThing.unit, u->index);
  EXPECT_EQ(BattleState.targetRequest, 1);
  EXPECT_EQ(BattleState.targetUnit, u->index);
  // The decide press is used up so that the same click does not also reach the world's picking.
  EXPECT_EQ(InputState(ACTION_DECIDE), 2);  // consumed
  Release();
  ClearRequests();
  ActionPress(ACTION_CANCEL);
  UnitListUpdate();
  EXPECT_EQ(BattleState.commandRequest, 1);
  EXPECT_EQ(BattleState.commandUnit, u->index);
  // Cancel on a card asks only for the command menu; it raises no target request.
  EXPECT_EQ(BattleState.targetRequest, 0);
  // Off the card: nothing hovered.
  MouseState.y = 300;
  UnitListUpdate();
  EXPECT_EQ(UnitListPanel.hovered, -1);
}

// The case table lists, for each screen mode and each of the two press results, which request the
// key of slot 3 should raise.
TEST_F(BattleListsTest, TheNumberKeysRaiseTheRequestOfTheOpenScreen) {
  UnitDataRecord* u = Own(3);
  enum Want { TARGET, COMMAND, CAMERA, OPERATION, STATUS, NOTHING };
  struct Case {
    int mode, press;
    Want want;
  } cases[] = {
      {MODE_FREE, 1, TARGET},           {MODE_FREE, 2, COMMAND},
      {MODE_COMMAND, 1, COMMAND},       {MODE_COMMAND, 2, COMMAND},
      {MODE_TARGET, 1, TARGET},         {MODE_TARGET, 2, TARGET},
      {MODE_SPECIAL_TARGET, 1, CAMERA}, {MODE_BUILD_SITE, 2, CAMERA},
      {MODE_OPERATION, 1, OPERATION},   {MODE_OPERATION, 2, OPERATION},
      {MODE_STATUS, 1, STATUS},         {MODE_STATUS, 2, STATUS},
      {MODE_CAMERA_DRAG, 1, NOTHING},   {MODE_ORGANIZE, 2, NOTHING},
      {MODE_MAP, 1, NOTHING},           {MODE_CUT_IN, 1, NOTHING},
  };
  for (const Case& c : cases) {
    ClearRequests();
    // The camera is put back at the origin, so the camera case shows as lookAt.x equal to the
    // unit's x of 1000.
    CameraControl.lookAt = Vec3{0, 0, 0};
    BattleState.mode = c.mode;
    TapHoldState[3].result = c.press;
    UnitHotKey();
    const std::string what = "mode " + std::to_string(c.mode) + " press " + std::to_string(c.press);
    // The press result is cleared in every mode, including the modes where it asks for nothing.
    EXPECT_EQ(TapHoldState[3].result, 0) << what;
    EXPECT_EQ(BattleState.targetRequest == 1 && BattleState.targetUnit == u->index,
              c.want == TARGET)
        << what;
    EXPECT_EQ(BattleState.commandRequest == 1 && BattleState.commandUnit == u->index,
              c.want == COMMAND)
        << what;
    EXPECT_EQ(CameraControl.lookAt.x == u->body.pos.x, c.want == CAMERA) << what;
    EXPECT_EQ(PendingCommand.operation.on == 1 && PendingCommand.operation.index == u->index,
              c.want == OPERATION)
        << what;
    EXPECT_EQ(PendingCommand.status.on == 1 && PendingCommand.status.index == u->index,
              c.want == STATUS)
        << what;
  }
  // A number no unit has: the press is used up and nothing is asked for.
  ClearRequests();
  BattleState.mode = MODE_FREE;
  // No unit is on slot 5, so this press is used up without raising any request.
  TapHoldState[5].result = 1;
  TapHoldState[7].result = 2;  // a later key waits for the next frame
  UnitHotKey();
  EXPECT_EQ(TapHoldState[5].result, 0);
  // Only one number key is served per call, so the slot-7 press is still pending.
  EXPECT_EQ(TapHoldState[7].result, 2);
  EXPECT_EQ(BattleState.targetRequest, 0);
  EXPECT_EQ(BattleState.commandRequest, 0);
}

TEST_F(BattleListsTest, FortBarsAreAsWideAsTheirDocksAndClampTheirDurability) {
  FortRecord* one = h_->PutFort(0, 1, Vec3{1000, 0, 1000});
  one->lastDock = 0;
  FortRecord* four = h_->PutFort(1, 2, Vec3{3000, 0, 1000});
  four->lastDock = 3;
  FortListDraw();
  EXPECT_EQ(FortListPanel.row[0].w, 100);
  EXPECT_EQ(FortListPanel.row[1].w, 160);
  EXPECT_EQ(FortListPanel.row[1].h, 20);
  // The durability bar's coloured part: within 0..80 pixels whatever the values.
  struct Case {
    float hp, max;
    double fill;
  } cases[] = {{2500, 5000, 40}, {9000, 5000, 80}, {-300, 5000, 0}, {5000, 5000, 80}};
  for (const Case& c : cases) {
    one->hp = c.hp;
    one->hpMax = c.max;
    const std::vector<DrawCall> calls = DrawnBy([] { FortListDraw(); });
    const int fx = FortListPanel.x + static_cast<int>(FortListPanel.row[0].x);
    bool found = false;
    for (const DrawCall& d : calls) {
      if (d.name != "BoxDraw" || d.color != ColorToScreen(0, 255, 255) || d.args[0] != fx) continue;
      EXPECT_EQ(d.args[2] - d.args[0], c.fill) << c.hp;
      found = true;
    }
    EXPECT_TRUE(found) << c.hp;
  }
}

TEST_F(BattleListsTest, RowsGlideUpWhenAFortLeavesUse) {
  for (int r = 0; r < 3; r++) h_->PutFort(r, 1, Vec3{1000.0f + 1000 * r, 0, 1000});
  for (int f = 0; f < 200; f++) FortListDraw();
  EXPECT_FLOAT_EQ(FortListPanel.row[2].y, 50);
  FortTable[1].inUse = 0;
  FortListDraw();
  EXPECT_FALSE(FortListPanel.rowUsed[1]);
  EXPECT_GT(FortListPanel.row[2].y, 25);  // gliding, not jumping
  EXPECT_LT(FortListPanel.row[2].y, 50);
  for (int f = 0; f < 200; f++) FortListDraw();
  EXPECT_FLOAT_EQ(FortListPanel.row[2].y, 25);
  // Under a modal screen the panel slides out and stops answering.
  BattleState.mode = MODE_STATUS;
  for (int f = 0; f < 40; f++) FortListDraw();
  EXPECT_LT(FortListPanel.x, -200);
  FortListPanel.hovered = 2;
  FortListUpdate();
  EXPECT_EQ(FortListPanel.hovered, -1);
}

TEST_F(BattleListsTest, AHoveredFortBarAsksForTheFortCommandAndLeavesThePress) {
  h_->PutFort(4, 2, Vec3{1000, 0, 1000});
  for (int f = 0; f < 200; f++) FortListDraw();
  MouseState.x = 5 + 50;
  MouseState.y = 5 + 10;
  ClearRequests();
  ActionPress(ACTION_DECIDE);
  FortListUpdate();
  EXPECT_EQ(FortListPanel.hovered, 4);
  EXPECT_EQ(PointedThing.kind, POINTED_FORT);
  EXPECT_EQ(PointedThing.fort, 4);
  EXPECT_EQ(PendingCommand.fortCommand.on, 1);
  EXPECT_EQ(PendingCommand.fortCommand.index, 4);
  EXPECT_EQ(InputState(ACTION_DECIDE), 1);  // not consumed
}

TEST_F(BattleListsTest, ListRowsBlockPickingOnlyInThePickingModes) {
  EXPECT_EQ(PanelHover(), 0);
  UnitListPanel.hovered = 3;
  struct Case {
    int mode, hover;
  } cases[] = {{MODE_FREE, 1},       {MODE_TARGET, 1}, {MODE_SPECIAL_TARGET, 1},
               {MODE_BUILD_SITE, 1}, {MODE_EDITOR, 1}, {MODE_CAMERA_DRAG, 0},
               {MODE_COMMAND, 0},    {MODE_MAP, 0}};
  for (const Case& c : cases) {
    BattleState.mode = c.mode;
    EXPECT_EQ(PanelHover(), c.hover) << c.mode;
  }
  UnitListPanel.hovered = -1;
  FortListPanel.hovered = 0;
  BattleState.mode = MODE_CAMERA_DRAG;
  EXPECT_EQ(PanelHover(), 0);
  // In mode 1 the lists' update also lets go of their rows.
  UnitListPanel.hovered = 3;
  UnitListUpdate();
  FortListUpdate();
  EXPECT_EQ(UnitListPanel.hovered, -1);
  EXPECT_EQ(FortListPanel.hovered, -1);
  // The minimap counts in every mode.
  MiniMapState.hover = MINIMAP_HOVER_MAP;
  EXPECT_EQ(PanelHover(), 1);
  MiniMapState.hover = MINIMAP_HOVER_NONE;
}

TEST_F(BattleListsTest, TheNoticeListIsEmptyAfterTheResetAndAHoveredNoticeBlocksPicking) {
  EXPECT_TRUE(DrawnBy([] {
                NoticeListUpdate();
                NoticeListDraw();
              }).empty());
  EXPECT_EQ(NoticeList.hovered, -1);
  EXPECT_EQ(PanelHover(), 0);
  // A notice added by hand: drawn, hovered, and a click moves the camera.
  TargetRef at;
  TargetClear(&at);
  TargetSetPos(&at, 2400, 0, 3600);
  ASSERT_EQ(NoticeListAdd("notice", at, 100), 0);
  NoticeListDraw();
  MouseState.x = NoticeList.text[0].x + 2;
  MouseState.y = NoticeList.text[0].y + 2;
  ActionPress(ACTION_DECIDE);
  NoticeListUpdate();
  EXPECT_EQ(NoticeList.hovered, 0);
  EXPECT_EQ(PanelHover(), 1);
  EXPECT_EQ(CameraControl.lookAt.x, 2400);
  EXPECT_EQ(CameraControl.lookAt.z, 3600);
  EXPECT_EQ(NoticeList.timer[0], 99);
  // Outside free command the list only lets go.
  BattleState.mode = MODE_MAP;
  NoticeListUpdate();
  EXPECT_EQ(NoticeList.hovered, -1);
}

}  // namespace

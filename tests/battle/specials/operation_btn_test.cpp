// The direct-control buttons: which input presses which button, the slide
// in and out, and the labels of the unit under direct control.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/core/battle_state.h"
#include "battle/specials/operation_btn.h"
#include "battle/units/unit.h"
#include "platform/draw_record.h"
#include "platform/graphics.h"
#include "shell/battle_tables.h"
#include "shell/input_action.h"
#include "tests/battle/support/battle_harness.h"
#include "tests/battle/support/battle_world_fixture.h"
#include "tests/battle/support/map_builder.h"

namespace {

// Drives the direct-control buttons through the shared input, mouse and mode globals, then checks
// each button's record. A table of held actions and mouse spots runs through two
// OperationBtnUpdate calls. The tests also cover the mode guard that freezes the records, the
// 60-frame slide traced by OperationBtnDraw under the draw recorder, and the labels drawn from a
// harness unit's special rows. The fixture enters direct control after OperationBtnInit, and
// tear-down restores input defaults.
constexpr int kType = 32;
constexpr int kBareType = 33;
// Special rows for the label test; their morale costs of 10 and 200 fall on either side of the
// unit's morale of 50.
constexpr int kCheap = 202, kDear = 203;

class OperationBtnTest : public BattleWorldTest {
 protected:
  void SetUp() override {
    BattleWorldTest::SetUp();
    InputDefaults();
    OperationBtnInit();
    BattleState.mode = MODE_OPERATION;
  }
  // The recorder is stopped and the harness dropped before the base tear-down, so no held action
  // or recording leaks into the next test.
  void TearDown() override {
    DrawRecordStop();
    h_.reset();
    InputDefaults();
    BattleWorldTest::TearDown();
  }
  // Ends the slide at once: each button's current centre becomes its place, so hit tests meet the
  // buttons where they rest.
  static void AllInPlace() {
    for (OperationBtnRecord& b : OperationBtn) {
      b.cx = b.placeX;
      b.cy = b.placeY;
    }
  }
  // Clears every input action, so each table case starts with no input.
  static void Release() {
    for (InputActionRecord& a : InputAction) a.pressed = a.consumed = 0;
  }
  // A used action is pressed but already consumed; a used decide fires nothing, while a used
  // direction still presses its button.
  static void Hold(int action, bool used = false) {
    InputAction[action].pressed = 1;
    InputAction[action].consumed = used ? 1 : 0;
  }
  static std::set<int> Pressed() {
    std::set<int> s;
    for (int i = 0; i < OPERATION_BUTTONS; i++)
      if (OperationBtn[i].pressed) s.insert(i);
    return s;
  }
  // A drawn button yields two BoxDraw calls, so a full frame counts 2 * OPERATION_BUTTONS.
  static int Boxes() {
    int n = 0;
    for (const DrawCall& c : DrawRecordCalls()) n += c.name == "BoxDraw";
    return n;
  }
  // Joins the text of cells 0 through lastIndex, inclusive.
  static std::string Text(const RichString& rs) {
    std::string s;
    for (int k = 0; k <= rs.lastIndex; k++) s += rs.cell[k].text;
    return s;
  }
  // A label counts as greyed when its last cell has the colour (100, 100, 100).
  static bool Grey(const RichString& rs) {
    return rs.cell[rs.lastIndex].colour == ColorToScreen(100, 100, 100);
  }
  std::unique_ptr<BattleHarness> h_;
};

// Actions 0 to 5 press buttons 0 to 5, the menu action presses 8, and actions 8 to 10 press 9 to
// 11. The mouse alone presses turn button 4 at x 150 and 5 at x 650, but nothing at x 200. Decide
// off the buttons fires 6 and leaves decide at 1; decide over a button presses that button and
// leaves decide at 2, as a used decide does. Cancel off the buttons strikes with 7; over a button
// it does nothing.
TEST_F(OperationBtnTest, WhatPressesEachButton) {
  AllInPlace();
  struct Case {
    const char* what;
    int mx, my;
    std::function<void()> input;
    std::set<int> want;
    int decideAfter;  // InputState of decide afterwards
  } cases[] = {
      {"nothing", 400, 200, [] {}, {}, 0},
      {"up", 400, 200, [] { Hold(0); }, {0}, 0},
      {"down", 400, 200, [] { Hold(1); }, {1}, 0},
      {"left", 400, 200, [] { Hold(2); }, {2}, 0},
      {"right, held after use", 400, 200, [] { Hold(3, true); }, {3}, 0},
      {"turn left key", 400, 200, [] { Hold(4); }, {4}, 0},
      {"turn right key", 400, 200, [] { Hold(5); }, {5}, 0},
      {"end of control", 400, 200, [] { Hold(ACTION_MENU); }, {8}, 0},
      {"first special", 400, 200, [] { Hold(8); }, {9}, 0},
      {"second special", 400, 200, [] { Hold(9); }, {10}, 0},
      {"third special", 400, 200, [] { Hold(10); }, {11}, 0},
      {"mouse at x 150", 150, 200, [] {}, {4}, 0},
      {"mouse at x 200", 200, 200, [] {}, {}, 0},
      {"mouse at x 650", 650, 200, [] {}, {5}, 0},
      {"decide on the ground fires", 400, 200, [] { Hold(ACTION_DECIDE); }, {6}, 1},
      {"a used decide does not", 400, 200, [] { Hold(ACTION_DECIDE, true); }, {}, 2},
      {"cancel on the ground strikes", 400, 200, [] { Hold(ACTION_CANCEL); }, {7}, 0},
      {"a used cancel does not", 400, 200, [] { Hold(ACTION_CANCEL, true); }, {}, 0},
      {"a click on the up button", 400, 440, [] { Hold(ACTION_DECIDE); }, {0}, 2},
      {"a held click on the up button", 400, 440, [] { Hold(ACTION_DECIDE, true); }, {0}, 2},
      {"a click on the fire button", 520, 390, [] { Hold(ACTION_DECIDE); }, {6}, 2},
      {"a click on the end button", 600, 450, [] { Hold(ACTION_DECIDE); }, {8}, 2},
      {"cancel over a button", 400, 440, [] { Hold(ACTION_CANCEL); }, {}, 0},
      {"the up button's edge is outside", 430, 440, [] { Hold(ACTION_DECIDE); }, {6}, 1},
  };
  for (const Case& c : cases) {
    Release();
    // Hover is cleared so a case never starts with the previous case's hovered button.
    for (OperationBtnRecord& b : OperationBtn) b.hovered = 0;
    MouseState.x = c.mx;
    MouseState.y = c.my;
    OperationBtnUpdate();  // the mouse rests there a frame first: a later button's hover is last
                           // frame's
    c.input();
    OperationBtnUpdate();
    EXPECT_EQ(Pressed(), c.want) << c.what;
    // The value is 0 when decide was not held, 1 when a decide off the buttons fired 6, and 2 when
    // decide was already used or a button click took it.
    EXPECT_EQ(InputState(ACTION_DECIDE), c.decideAfter) << c.what;
  }
}

// Held up and the mouse at x 150 would press buttons 0 and 4 in direct control, yet in these modes
// the update leaves the pressed and hovered flags exactly as set.
TEST_F(OperationBtnTest, OutsideDirectControlNothingChanges) {
  AllInPlace();
  OperationBtn[3].pressed = 1;
  OperationBtn[5].hovered = 1;
  MouseState.x = 150;
  Hold(0);
  for (int mode : {MODE_FREE, MODE_CUT_IN, MODE_MODAL}) {
    BattleState.mode = mode;
    OperationBtnUpdate();
    EXPECT_EQ(Pressed(), std::set<int>{3}) << mode;
    EXPECT_EQ(OperationBtn[5].hovered, 1) << mode;
  }
}

TEST_F(OperationBtnTest, TheButtonsSlideInOverSixtyFramesAndOutAgain) {
  DrawRecordStart();
  // From its start at -200, button 4 moves 5 a frame, so 59 draws leave it at 95, 5 short of its
  // place at 100. The 60th draw lands every button on its place.
  for (int f = 1; f <= 59; f++) OperationBtnDraw();
  EXPECT_EQ(OperationBtn[4].cx, 95);
  EXPECT_EQ(OperationBtn[0].cy, 445);
  DrawRecordClear();
  OperationBtnDraw();
  for (const OperationBtnRecord& b : OperationBtn) {
    EXPECT_EQ(b.cx, b.placeX);
    EXPECT_EQ(b.cy, b.placeY);
  }
  EXPECT_EQ(Boxes(), 2 * OPERATION_BUTTONS);
  // A further draw keeps button 4 at its place.
  OperationBtnDraw();
  EXPECT_EQ(OperationBtn[4].cx, 100);

  // A pressed button is lit, the others are dark, all at alpha 160.
  OperationBtn[6].pressed = 1;
  DrawRecordClear();
  OperationBtnDraw();
  int lit = 0;
  for (const DrawCall& c : DrawRecordCalls()) {
    if (c.name != "BoxDraw") continue;
    EXPECT_EQ(c.blendParam, 160);
    lit += c.color == ColorToScreen(0, 128, 255);
  }
  // Of all the boxes drawn, only one carries the lit colour (0, 128, 255).
  EXPECT_EQ(lit, 1);

  BattleState.mode = MODE_FREE;
  // Leaving direct control slides the buttons back at 5 a frame: from 100, 59 draws reach -195 and
  // the buttons are still drawn, and the 60th draw reaches -200.
  for (int f = 1; f <= 59; f++) {
    DrawRecordClear();
    OperationBtnDraw();
    EXPECT_EQ(Boxes(), 2 * OPERATION_BUTTONS) << f;
  }
  EXPECT_EQ(OperationBtn[4].cx, -195);
  DrawRecordClear();
  OperationBtnDraw();
  EXPECT_EQ(OperationBtn[4].cx, -200);
  EXPECT_EQ(Boxes(), 0);  // back at their starts, they are not drawn
}

// The unit has morale 50, so Cheap (cost 10) is drawn normally and Dear (cost 200) greyed. Its
// type has no third special.
TEST_F(OperationBtnTest, TheLabelsAreThoseOfTheUnitUnderDirectControl) {
  h_ = std::make_unique<BattleHarness>();
  MapBuilder(20, 4, 20).Floor();
  HarnessTypeDesc type;
  type.specials[0] = kCheap;
  type.specials[1] = kDear;
  h_->SetUnitType(kType, HarnessUnitType(type));
  h_->SetUnitType(kBareType, HarnessUnitType({}));
  SpecialStatusRecord cheap{}, dear{};
  std::snprintf(cheap.name, sizeof cheap.name, "Cheap");
  std::snprintf(dear.name, sizeof dear.name, "Dear");
  cheap.target = dear.target = SPECIAL_TARGET_SELF;
  cheap.moraleCost = 10;
  dear.moraleCost = 200;
  cheap.attackType = dear.attackType = 1;
  h_->SetSpecial(kCheap, cheap);
  h_->SetSpecial(kDear, dear);
  UnitDataRecord* u = h_->Spawn(kType, 1, 1000, 1000);
  UnitDataRecord* bare = h_->Spawn(kBareType, 1, 2000, 1000);
  u->morale = 50;
  OperationBtnInit();
  BattleState.mode = MODE_OPERATION;
  // The command unit is another one: the labels follow the controlled unit.
  BattleState.commandUnit = bare->index;
  // The labels are taken from the unit index held here.
  PendingCommand.operation.index = u->index;

  OperationBtnDraw();
  EXPECT_EQ(Text(OperationBtn[9].label), "(Z)Cheap");
  EXPECT_FALSE(Grey(OperationBtn[9].label));
  EXPECT_EQ(Text(OperationBtn[10].label), "(X)Dear");
  EXPECT_TRUE(Grey(OperationBtn[10].label));
  // With no third special, the slot shows the fixed no-special text, greyed.
  EXPECT_EQ(Text(OperationBtn[11].label), "特殊武装なし");
  EXPECT_TRUE(Grey(OperationBtn[11].label));
  EXPECT_TRUE(Grey(OperationBtn[7].label));  // no melee weapon among its specials

  // Attack type 0 on Dear lights the strike label, even though Dear's cost of 200 exceeds the
  // unit's morale of 50.
  SpecialStatus[kDear].attackType = 0;
  OperationBtnDraw();
  EXPECT_FALSE(Grey(OperationBtn[7].label));
  EXPECT_EQ(Text(OperationBtn[7].label), "@006格闘");  // the icon cell, then the letters
  // A melee cooldown of 5 greys the strike label again.
  u->meleeCooldown = 5;
  OperationBtnDraw();
  EXPECT_TRUE(Grey(OperationBtn[7].label));

  // Moving control to the bare unit replaces all three special labels.
  PendingCommand.operation.index = bare->index;
  OperationBtnDraw();
  for (int i = 9; i <= 11; i++) {
    EXPECT_EQ(Text(OperationBtn[i].label), "特殊武装なし") << i;
    EXPECT_TRUE(Grey(OperationBtn[i].label)) << i;
  }
}

}  // namespace

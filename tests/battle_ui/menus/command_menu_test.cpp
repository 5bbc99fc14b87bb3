// The command menu: its levels driven entry by entry (the mouse put on a
// laid-out label, the decide press set), and the whole menu as the battle
// driver opens it under the scripted driver.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/battle_wiring.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/battle_state.h"
#include "battle/driver/battle_main.h"
#include "battle/units/unit.h"
#include "battle_ui/menus/battle_command.h"
#include "platform/kit.h"
#include "shell/battle_tables.h"
#include "shell/bgm_sound.h"
#include "shell/game_state.h"
#include "shell/input_action.h"
#include "tests/battle/support/battle_harness.h"
#include "tests/battle/support/battle_world_fixture.h"
#include "tests/battle/support/map_builder.h"

namespace {

// kType has two specials and one build, and kType + 1 has neither. kCheap and kDear are special
// numbers, and kTower is the object type that can be built.
constexpr int kType = 34, kCheap = 200, kDear = 201, kTower = 40;

// The fixture sets up a wired battle on a flat map, with one unit at morale 50. Its specials cost
// 30 and 80 morale, and its tower costs 500. Its command menu is opened at the main level.
class CommandMenuTest : public BattleWorldTest {
 protected:
  void SetUp() override {
    BattleWorldTest::SetUp();
    BattleInitWired();
    h_ = std::make_unique<BattleHarness>();
    MapBuilder(30, 4, 30).Floor();
    HarnessTypeDesc desc;
    desc.specials[0] = kCheap;
    desc.specials[1] = kDear;
    UnitStatusRecord type = HarnessUnitType(desc);
    type.buildable[0] = kTower;
    h_->SetUnitType(kType, type);
    h_->SetUnitType(kType + 1, HarnessUnitType());  // neither specials nor builds
    SpecialStatusRecord s{};
    std::snprintf(s.name, sizeof s.name, "cheap");
    s.moraleCost = 30;
    h_->SetSpecial(kCheap, s);
    std::snprintf(s.name, sizeof s.name, "dear");
    s.moraleCost = 80;
    h_->SetSpecial(kDear, s);
    ObjectStatusRecord tower{};
    std::snprintf(tower.name, sizeof tower.name, "tower");
    tower.cost = 500;
    h_->SetObjectType(kTower, tower);
    // Each system sound is set to -1, so a play is written to the log instead of being heard, and
    // Sounds counts those log lines.
    for (int i = 0; i < SYSTEM_SOUND_COUNT; i++) {
      savedSounds_[i] = SystemSound[i];
      SystemSound[i] = -1;
    }
    InputDefaults();
    std::string error;
    // The script holds the mouse still and closes at frame 3000, so a menu run through the driver
    // cannot loop forever.
    ASSERT_TRUE(h_->StartScript("0 mouse 10 10 0\n3000 close\n", &error)) << error;
    unit_ = h_->Spawn(kType, 1, 1500, 1500);
    // Morale 50 lies between the two costs of 30 and 80, so only the cheap special is enabled.
    unit_->morale = 50;
    menu_ = std::make_unique<CommandMenu>();
    CommandMenuClear(*menu_, unit_->index);
    CommandMenuOpen(*menu_, COMMAND_LEVEL_MAIN);
    // The log is cleared so that Sounds counts only the plays made during the test.
    ErrorLogClear();
  }
  void TearDown() override {
    for (int i = 0; i < SYSTEM_SOUND_COUNT; i++) SystemSound[i] = savedSounds_[i];
    BattleHooksReset();
    menu_.reset();
    h_.reset();
    BattleWorldTest::TearDown();
  }
  CommandMenuLevel& Current() { return menu_->level[menu_->slot]; }
  // Lays the lists out where they are drawn, puts the mouse in the middle
  // of the entry's label and presses decide for one update.
  void Press(int entry, int action = ACTION_DECIDE) {
    // Label rectangles are placed when the menu is drawn, so drawing first keeps the mouse on the
    // label's current position.
    CommandMenuDraw(*menu_);
    const RichString& l = Current().label[entry];
    MouseState.x = l.x + l.width / 2;
    MouseState.y = l.y + l.height / 2;
    InputAction[action].pressed = 1;
    InputAction[action].consumed = 0;
    CommandMenuUpdate(*menu_);
    // Both fields are reset after the update, so the press lasts for exactly one update.
    InputAction[action].pressed = 0;
    InputAction[action].consumed = 0;
  }
  static int Sounds(int n) {
    int count = 0;
    const std::string line = "SSEPlay ロードされていないシステム効果音 ssenum:" + std::to_string(n);
    for (const std::string& l : LogLines()) count += l == line;
    return count;
  }
  std::unique_ptr<BattleHarness> h_;
  std::unique_ptr<CommandMenu> menu_;
  UnitDataRecord* unit_ = nullptr;
  int savedSounds_[SYSTEM_SOUND_COUNT];
};

TEST_F(CommandMenuTest, SpecialsGreyByMoraleEveryTurnAndAPickRaisesTheRequest) {
  Press(0);
  ASSERT_EQ(menu_->kind, COMMAND_LEVEL_SPECIALS);
  ASSERT_EQ(Current().lastEntry, 1);
  EXPECT_EQ(Current().enabled[0], 1);
  EXPECT_EQ(Current().enabled[1], 0) << "morale 50 is below 80";
  Press(1);
  // Picking a greyed entry plays sound 3 and leaves the menu on the same level.
  EXPECT_EQ(Sounds(3), 1);
  EXPECT_EQ(menu_->kind, COMMAND_LEVEL_SPECIALS);
  EXPECT_EQ(PendingCommand.special.on, 0);
  unit_->morale = 90;
  // A single update checks morale again, and that is enough to enable the dear special.
  CommandMenuUpdate(*menu_);
  EXPECT_EQ(Current().enabled[1], 1) << "ungreyed without reopening";
  Press(1);
  EXPECT_EQ(unit_->special, kDear);
  EXPECT_EQ(PendingCommand.special.on, 1);
  EXPECT_EQ(PendingCommand.special.index, unit_->index);
  ASSERT_EQ(menu_->kind, COMMAND_LEVEL_CLOSING);
  int turns = 0;
  while (CommandMenuUpdate(*menu_) == 0 && turns < 100) turns++;
  EXPECT_EQ(turns + 1, 31) << "the glide closes on the 31st turn";
}

TEST_F(CommandMenuTest, BuildsGreyedWhenTheListOpensStayGreyedAsFundsRise) {
  GameState.funds = 100;
  Press(1);
  ASSERT_EQ(menu_->kind, COMMAND_LEVEL_BUILDS);
  EXPECT_EQ(Current().enabled[0], 0);
  GameState.funds = 1000;
  // Unlike the specials, build entries are not checked again on each update; only reopening the
  // list updates them.
  CommandMenuUpdate(*menu_);
  Press(0);
  EXPECT_EQ(PendingCommand.buildSite.on, 0);
  EXPECT_EQ(Sounds(3), 1);
  // Cancel goes back to the main list, which slides in from the right again.
  Press(0, ACTION_CANCEL);
  EXPECT_EQ(menu_->kind, COMMAND_LEVEL_MAIN);
  EXPECT_EQ(menu_->level[1].kind, COMMAND_LEVEL_EMPTY);
  // The main list restarts its slide from x 820.
  EXPECT_FLOAT_EQ(menu_->level[0].frame.x, 820.0f);
  // Opened again, the tower is affordable.
  Press(1);
  EXPECT_EQ(Current().enabled[0], 1);
  Press(0);
  EXPECT_EQ(unit_->buildType, kTower);
  EXPECT_EQ(PendingCommand.buildSite.on, 1);
  EXPECT_EQ(menu_->kind, COMMAND_LEVEL_CLOSING);
}

TEST_F(CommandMenuTest, OrganizeAndDirectControlCloseWithTheirRequests) {
  // The organize queue is emptied so that the first slot shows whether the unit was queued.
  for (int& u : OrganizeQueue.unit) u = -1;
  Press(2);
  EXPECT_EQ(OrganizeQueue.unit[0], unit_->index);
  EXPECT_EQ(menu_->kind, COMMAND_LEVEL_CLOSING);
  // The menu has closed, so it is cleared and reopened for the next pick.
  CommandMenuClear(*menu_, unit_->index);
  CommandMenuOpen(*menu_, COMMAND_LEVEL_MAIN);
  Press(3);
  EXPECT_EQ(PendingCommand.operation.on, 1);
  EXPECT_EQ(PendingCommand.operation.index, unit_->index);
}

TEST_F(CommandMenuTest, AUnitWithoutSpecialsOrBuildsGetsGreyedEntriesThatRefuse) {
  UnitDataRecord* plain = h_->Spawn(kType + 1, 1, 1800, 1800);
  CommandMenuClear(*menu_, plain->index);
  CommandMenuOpen(*menu_, COMMAND_LEVEL_MAIN);
  EXPECT_EQ(Current().enabled[0], 0);
  EXPECT_EQ(Current().enabled[1], 0);
  Press(0);
  Press(1);
  EXPECT_EQ(menu_->kind, COMMAND_LEVEL_MAIN);
  EXPECT_EQ(Sounds(3), 2);
  // A click between two entries does nothing.
  CommandMenuDraw(*menu_);
  const RichString& a = Current().label[2];
  MouseState.x = a.x + 2;
  // The y value is 5 pixels below label 2, in the gap before the next label.
  MouseState.y = a.y + a.height + 5;
  InputAction[ACTION_DECIDE].pressed = 1;
  CommandMenuUpdate(*menu_);
  InputAction[ACTION_DECIDE].pressed = 0;
  EXPECT_EQ(menu_->kind, COMMAND_LEVEL_MAIN);
  // No sound 2 is played, and the level stays the same.
  EXPECT_EQ(Sounds(2), 0);
}

TEST_F(CommandMenuTest, AnotherUnitsMenuAskedForEndsThisOneWithoutTheGlide) {
  int turns = 0;
  // The minimap hook does nothing. The unit-list hook counts driver turns and, on the fifth turn,
  // asks for another unit's menu.
  BattleHooks.miniMapUpdate = [] {};
  // The hook lambdas capture nothing, so they reach the local counter through a static pointer.
  static int* gTurns = nullptr;
  gTurns = &turns;
  BattleHooks.unitListUpdate = [] {
    if (++*gTurns == 5) BattleState.commandRequest = 1;
  };
  EXPECT_EQ(BattleCommand(unit_->index), 1);
  EXPECT_EQ(turns, 5);
  // The mode is still the command mode, because this menu ended without playing its closing glide.
  EXPECT_EQ(BattleState.mode, MODE_COMMAND);
  // A bad unit is reported and shows nothing.
  ErrorLogClear();
  const int64_t frames = KitFrameCount();
  // Index 101 returns 0, logs one line and runs no frames.
  EXPECT_EQ(BattleCommand(101), 0);
  EXPECT_EQ(LogLines(), std::vector<std::string>{"BattleCommand 不正なユニット番号 101"});
  EXPECT_EQ(KitFrameCount(), frames);
}

}  // namespace

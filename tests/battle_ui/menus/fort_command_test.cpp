// Fort command: what a decide on a dock and on a type of the production
// list does, with the dialogs and the list answered from the test, the
// list's filter and layout, and the whole screen once under the scripted
// driver.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/battle_wiring.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/battle_state.h"
#include "battle/forts/fort.h"
#include "battle/units/unit.h"
#include "battle_ui/menus/fort_command.h"
#include "platform/kit.h"
#include "shell/battle_tables.h"
#include "shell/bgm_sound.h"
#include "shell/game_state.h"
#include "shell/input_action.h"
#include "shell/ui/game_btn.h"
#include "tests/battle/support/battle_harness.h"
#include "tests/battle/support/battle_world_fixture.h"
#include "tests/battle/support/map_builder.h"
#include "tests/battle_ui/support/panel_test_support.h"

namespace {

constexpr int kCheap = 40, kDear = 41;  // unit types: prices 300 and 900

std::vector<std::string> gMessages;
std::vector<std::string> gQuestions;
int gAnswer = 0;
int gListed = 0;       // production lists opened
int gListAnswer = -1;  // what the list "bought"

void Message(const char* text) { gMessages.emplace_back(text); }
int Confirm(const char* text, int) {
  gQuestions.emplace_back(text);
  return gAnswer;
}
const MenuDialogs kDialogs{Message, Confirm};
int List(FortCommandScreen&) {
  gListed++;
  if (gListAnswer >= 0) GameState.funds -= UnitStatus[gListAnswer].price;
  return gListAnswer;
}

class FortCommandTest : public BattleWorldTest {
 protected:
  void SetUp() override {
    BattleWorldTest::SetUp();
    BattleInitWired();
    h_ = std::make_unique<BattleHarness>();
    MapBuilder(30, 4, 30).Floor();
    UnitStatusRecord type = HarnessUnitType();
    type.price = 300;
    type.buildTime = 600;
    h_->SetUnitType(kCheap, type);
    type.price = 900;
    h_->SetUnitType(kDear, type);
    for (int i = 0; i < SYSTEM_SOUND_COUNT; i++) {
      savedSounds_[i] = SystemSound[i];
      SystemSound[i] = -1;
    }
    fort_ = h_->PutFort(2, 1, Vec3{1000, 200, 1000});
    fort_->lastDock = 1;
    screen_ = std::make_unique<FortCommandScreen>();
    screen_->fort = 2;
    screen_->units = nullptr;
    FortCommandFramesInit(*screen_);
    GameState.funds = 1000;
    gMessages.clear();
    gQuestions.clear();
    gAnswer = 0;
    gListed = 0;
    gListAnswer = -1;
    ErrorLogClear();
  }
  void TearDown() override {
    if (screen_->units) GameBtnDeleteAll(screen_->units);
    for (int i = 0; i < SYSTEM_SOUND_COUNT; i++) SystemSound[i] = savedSounds_[i];
    BattleHooksReset();
    screen_.reset();
    h_.reset();
    BattleWorldTest::TearDown();
  }
  void Decide(int dock) { FortDockDecide(*screen_, dock, kDialogs, List); }
  std::unique_ptr<BattleHarness> h_;
  std::unique_ptr<FortCommandScreen> screen_;
  FortRecord* fort_ = nullptr;
  int savedSounds_[SYSTEM_SOUND_COUNT];
};

// What a decide on a dock does, by the fort's side, the dock and the unit table.
TEST_F(FortCommandTest, TheDockTable) {
  struct Case {
    const char* what;
    int side;
    int producing;   // the dock's type before, -1 idle
    int answer;      // to the discard question
    int listAnswer;  // what the list buys
    bool tableFull;  // every unit row in use
    const char* message;
    int lists;  // production lists opened
    int typeAfter;
    int fundsAfter;
  };
  const Case cases[] = {
      {"an enemy dock", 2, kCheap, 1, kCheap, false, "敵軍の拠点です", 0, kCheap, 1000},
      {"an enemy's idle dock", 2, -1, 1, kCheap, false, "敵軍の拠点です", 0, -1, 1000},
      {"bought", 1, -1, 0, kDear, false, nullptr, 1, kDear, 100},
      {"the list left", 1, -1, 0, -1, false, nullptr, 1, -1, 1000},
      {"discarded: the price stays spent", 1, kDear, 1, kCheap, false, nullptr, 0, -1, 1000},
      {"kept", 1, kDear, 0, kCheap, false, nullptr, 0, kDear, 1000},
      {"no unit row free", 1, -1, 0, kCheap, true, "これ以上ユニットを生産できません", 0, -1, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fort_->side = c.side;
    fort_->dockUnitType[1] = c.producing;
    fort_->dockProgress[1] = c.producing >= 0 ? 250.0f : 0.0f;
    gAnswer = c.answer;
    gListAnswer = c.listAnswer;
    gListed = 0;
    gMessages.clear();
    gQuestions.clear();
    GameState.funds = 1000;
    std::vector<UnitDataRecord*> filled;
    if (c.tableFull) {
      while (UnitDataRecord* u = h_->Spawn(kCheap, 1, 1500, 1500)) filled.push_back(u);
      ASSERT_EQ(UnitFreeCheck(), 0);
    }
    Decide(1);
    EXPECT_EQ(gMessages,
              c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    EXPECT_EQ(gQuestions.size(), c.side == 1 && c.producing >= 0 ? 1u : 0u);
    EXPECT_EQ(gListed, c.lists);
    EXPECT_EQ(fort_->dockUnitType[1], c.typeAfter);
    if (c.typeAfter != c.producing) {
      EXPECT_EQ(fort_->dockProgress[1], 0.0f);
    }
    EXPECT_EQ(GameState.funds, c.fundsAfter);
    EXPECT_EQ(fort_->dockUnitType[0], -1) << "the other dock untouched";
    for (UnitDataRecord* u : filled) u->state = UNIT_FREE;
  }
}

// The world runs while the list closes: a fort lost meanwhile gets no unit
// for the enemy, and the price comes back.
TEST_F(FortCommandTest, AFortLostWhileTheListClosesGivesThePriceBack) {
  FortDockDecide(*screen_, 0, kDialogs, [](FortCommandScreen&) {
    GameState.funds -= UnitStatus[kDear].price;
    FortCapture(&FortTable[2], 2);
    return kDear;
  });
  EXPECT_EQ(fort_->side, 2);
  EXPECT_EQ(fort_->dockUnitType[0], -1);
  EXPECT_EQ(GameState.funds, 1000);
}

TEST_F(FortCommandTest, TheLastDockIsHeldWithinTheFourDocks) {
  struct Case {
    int lastDock, shown;
  };
  for (const Case c : {Case{-3, 0}, Case{0, 0}, Case{2, 2}, Case{3, 3}, Case{9, 3}}) {
    fort_->lastDock = c.lastDock;
    EXPECT_EQ(FortCommandLastDock(*fort_), c.shown) << c.lastDock;
  }
  // A dock past the last is never served.
  fort_->lastDock = 0;
  gListAnswer = kCheap;
  Decide(1);
  Decide(FORT_DOCKS);
  EXPECT_EQ(gListed, 0);
  EXPECT_EQ(fort_->dockUnitType[1], -1);
}

TEST_F(FortCommandTest, ABuyIsPaidOnlyWhenTheFundsReach) {
  GameState.funds = 899;
  EXPECT_EQ(FortProductionBuy(kDear, kDialogs), 0);
  EXPECT_EQ(gMessages, std::vector<std::string>{"資金が不足しています"});
  EXPECT_EQ(GameState.funds, 899);
  GameState.funds = 900;
  EXPECT_EQ(FortProductionBuy(kDear, kDialogs), 1);
  EXPECT_EQ(GameState.funds, 0);
  EXPECT_EQ(gMessages.size(), 1u);
}

TEST_F(FortCommandTest, TheListHoldsTheDevelopedTypesWithAPriceAndATime) {
  UnitStatusRecord type = HarnessUnitType();
  type.price = 100;
  type.buildTime = 100;
  for (int t = 50; t < 56; t++) h_->SetUnitType(t, type);
  type.price = -1;
  h_->SetUnitType(56, type);
  type.price = 100;
  type.buildTime = -1;
  h_->SetUnitType(57, type);
  std::fill(std::begin(GameState.developFlag), std::end(GameState.developFlag), 0);
  for (int t = 50; t < 58; t++) GameState.developFlag[t] = 1;
  GameState.developFlag[51] = 0;
  EXPECT_EQ(FortUnitProducible(50), 1);
  EXPECT_EQ(FortUnitProducible(51), 0) << "not developed";
  EXPECT_EQ(FortUnitProducible(56), 0) << "no price";
  EXPECT_EQ(FortUnitProducible(57), 0) << "no production time";
  EXPECT_EQ(FortUnitProducible(-1), 0);
  EXPECT_EQ(FortUnitProducible(UNIT_STATUS_COUNT), 0);

  screen_->units = GameBtnInit();
  DispFrameSet(screen_->list, 20, 30, 360, 90);
  EXPECT_EQ(FortProductionListMake(*screen_), 5);
  std::vector<int> listed;
  const GameBtn* fifth = nullptr;
  for (const GameBtn* b = screen_->units->next; b; b = b->next) {
    listed.push_back(b->value[0]);
    fifth = b;
  }
  EXPECT_EQ(listed, (std::vector<int>{50, 52, 53, 54, 55}));
  EXPECT_EQ(fifth->x, 0);
  EXPECT_EQ(fifth->y, 90) << "five make two rows";
  EXPECT_EQ(screen_->list.scrollMode, SCROLL_VERTICAL);
  EXPECT_FLOAT_EQ(screen_->list.scrollMax, 160.0f - 90.0f) << "a content length of 160";

  GameBtnDeleteAll(screen_->units);
  screen_->units = GameBtnInit();
  GameState.developFlag[55] = 0;
  EXPECT_EQ(FortProductionListMake(*screen_), 4);
  EXPECT_EQ(screen_->list.scrollMode, SCROLL_NONE) << "one row fits";
}

// Every dock in production shows its progress, whoever holds the fort; an
// idle dock offers a new production only on the player's own fort.
TEST_F(FortCommandTest, TheDockLinesByTheFortsSide) {
  fort_->dockUnitType[0] = kCheap;
  fort_->dockProgress[0] = 300;
  for (DispFrame& d : screen_->dock) DispFrameJump(d);
  for (int side : {1, 2}) {
    SCOPED_TRACE(side);
    fort_->side = side;
    int left = 0, offers = 0;
    for (const DrawCall& c :
         CallsNamed(DrawnBy([&] { FortDockLinesDisp(*screen_); }), "TextDrawFont")) {
      left += c.text.rfind("あと ", 0) == 0 && c.args.size() >= 2 && c.args[1] < 170;
      offers += c.text == "新";  // the offer is laid out letter by letter
    }
    EXPECT_EQ(left, 1) << "the first dock's time left";
    EXPECT_EQ(offers, side == 1 ? 1 : 0);
  }
}

TEST_F(FortCommandTest, AFortNotInUseIsNoFortToCommand) {
  const int64_t frames = KitFrameCount();
  FortCommand(11);
  FortCommand(-1);
  FortCommand(5);  // a row of the table that holds no fort
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"FortCommand 不正な拠点番号 11",
                                                  "FortCommand 不正な拠点番号 -1",
                                                  "FortCommand 不正な拠点番号 5"}));
  EXPECT_EQ(KitFrameCount(), frames);
}

// The screen as the battle driver opens it: the dock windows open, a press
// of cancel leaves, they close; the world was in the fort-command mode.
TEST_F(FortCommandTest, TheWholeScreenOpensAndLeavesOnCancel) {
  InputDefaults();
  std::string error;
  ASSERT_TRUE(
      h_->StartScript("0 mouse 400 300 0\n80 key down 14\n82 key up 14\n3000 close\n", &error))
      << error;
  static int gModes[20];
  static int gTurns;
  gTurns = 0;
  BattleHooks.miniMapUpdate = [] {
    if (gTurns < 20) gModes[gTurns] = BattleState.mode;
    gTurns++;
  };
  PendingCommand.fortCommand = PendingRequest{1, 2};
  BattleServeRequests();
  EXPECT_GT(gTurns, 80);
  EXPECT_LT(gTurns, 200) << "left soon after the key";
  EXPECT_EQ(gModes[10], MODE_FORT_COMMAND);
}

}  // namespace

// The organize screen: its rules driven button by button over a battle world
// built in code (the current button set, the press's handler called, the
// dialogs answered from the test), and the whole screen once under the
// scripted driver.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/battle_wiring.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/battle_state.h"
#include "battle/infantry/infantry.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "battle_ui/menus/organize_screen.h"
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

constexpr int kType = 34;                   // infantry maximum index 3: four rows
constexpr int kWide = 35;                   // a type that claims twelve slots
constexpr int kRifles = 10, kSappers = 11;  // infantry types

std::vector<std::string> gMessages;
int gAnswer = 0;
std::vector<std::string> gQuestions;

void Message(const char* text) { gMessages.emplace_back(text); }
int Confirm(const char* text, int) {
  gQuestions.emplace_back(text);
  return gAnswer;
}
const MenuDialogs kDialogs{Message, Confirm};

class OrganizeTest : public BattleWorldTest {
 protected:
  void SetUp() override {
    BattleWorldTest::SetUp();
    BattleInitWired();
    h_ = std::make_unique<BattleHarness>();
    MapBuilder(30, 4, 30).Floor();
    UnitStatusRecord type = HarnessUnitType();
    type.infantryMax = 3;
    h_->SetUnitType(kType, type);
    type.infantryMax = 11;
    h_->SetUnitType(kWide, type);
    for (int row : {kRifles, kSappers}) {
      savedInfantry_.push_back({row, InfantryStatus[row]});
      InfantryStatus[row] = InfantryStatusRecord{};
      InfantryStatus[row].model = -1;
      InfantryStatus[row].hp = row == kRifles ? 50.0f : 70.0f;
    }
    for (int i = 0; i < SYSTEM_SOUND_COUNT; i++) {
      savedSounds_[i] = SystemSound[i];
      SystemSound[i] = -1;  // every system sound played leaves a line in the log
    }
    GameState.trainingFlag[kRifles] = 1;
    GameState.trainingFlag[kSappers] = 1;
    GameState.soldiers = 10;
    unit_ = h_->Spawn(kType, 1, 1500, 1500);
    other_ = h_->Spawn(kType, 1, 1900, 1500);
    Supply(unit_, 1);
    gMessages.clear();
    gQuestions.clear();
    gAnswer = 0;
    screen_ = std::make_unique<OrganizeScreen>();
    ErrorLogClear();
  }
  void TearDown() override {
    if (screen_ && screen_->list) OrganizeScreenFree(*screen_);
    for (int i = 0; i < SYSTEM_SOUND_COUNT; i++) SystemSound[i] = savedSounds_[i];
    for (auto& [row, record] : savedInfantry_) InfantryStatus[row] = record;
    BattleHooksReset();
    screen_.reset();
    h_.reset();
    BattleWorldTest::TearDown();
  }
  static void Supply(const UnitDataRecord* u, int side) {
    BlockMap.area[static_cast<int>(u->body.pos.x / 200)][static_cast<int>(u->body.pos.z / 200)] =
        static_cast<uint8_t>(side);
  }
  void Open(int target = -1) {
    if (screen_->list) OrganizeScreenFree(*screen_);
    ASSERT_EQ(OrganizeScreenOpen(*screen_, unit_->index, target < 0 ? unit_->index : target), 1);
  }
  // Points the screen at a button: "buy" by type, "sort" by slot (and side
  // in the two-unit form).
  void At(const char* name, int value, int side = -1) {
    GameBtn* b = side < 0 ? GameBtnFindNum(screen_->list, name, 0, value)
                          : GameBtnFindNum(screen_->list, name, 1, value);
    while (b && side >= 0 && b->value[0] != side) b = GameBtnFindNum(b, name, 1, value);
    ASSERT_NE(b, nullptr) << name << " " << value;
    screen_->current = b;
  }
  void Decide(const char* name, int value, int side = -1) {
    At(name, value, side);
    OrganizeDecide(*screen_, kDialogs);
  }
  static int Sounds(int n) {
    int count = 0;
    const std::string line = "SSEPlay ロードされていないシステム効果音 ssenum:" + std::to_string(n);
    for (const std::string& l : LogLines()) count += l == line;
    return count;
  }
  static int Count(const GameBtn* head, const char* name) {
    int n = 0;
    for (const GameBtn* b = head ? head->next : nullptr; b; b = b->next)
      n += std::string(b->name) == name;
    return n;
  }
  std::unique_ptr<BattleHarness> h_;
  std::unique_ptr<OrganizeScreen> screen_;
  UnitDataRecord* unit_ = nullptr;
  UnitDataRecord* other_ = nullptr;
  std::vector<std::pair<int, InfantryStatusRecord>> savedInfantry_;
  int savedSounds_[SYSTEM_SOUND_COUNT];
};

TEST_F(OrganizeTest, TheCatalogueOffersTheUnlockedTypesOnlyInSupply) {
  Open();
  EXPECT_EQ(screen_->inSupply, 1);
  ASSERT_EQ(Count(screen_->list, "buy"), 2);
  const GameBtn* second = GameBtnFindNum(screen_->list, "buy", 0, kSappers);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->x, 90);
  EXPECT_EQ(second->y, 0);
  EXPECT_EQ(Count(screen_->list, "sort"), 4) << "slots 0..3 of a type with maximum index 3";
  EXPECT_EQ(screen_->catalogueFrame.scrollMode, SCROLL_NONE);

  // Nine types make three rows of 80: longer than the frame, which scrolls.
  for (int t = 20; t < 27; t++) GameState.trainingFlag[t] = 1;
  Open();
  EXPECT_EQ(Count(screen_->list, "buy"), 9);
  EXPECT_EQ(screen_->catalogueFrame.scrollMode, SCROLL_VERTICAL);
  EXPECT_FLOAT_EQ(screen_->catalogueFrame.scrollMax, 240.0f - 180.0f);

  // Out of the supply area nothing is offered and nothing can be bought.
  Supply(unit_, 2);
  Open();
  EXPECT_EQ(screen_->inSupply, 0);
  EXPECT_EQ(Count(screen_->list, "buy"), 0);
  screen_->current = screen_->list;  // the pointer over the catalogue is over no button
  OrganizeDecide(*screen_, kDialogs);
  EXPECT_EQ(InfantryCount(unit_), 0);
  EXPECT_EQ(GameState.soldiers, 10);
  EXPECT_TRUE(gMessages.empty());
  // In its place the catalogue advises, three lines about its middle (y 120).
  DispFrameJump(screen_->unitFrame);
  DispFrameJump(screen_->catalogueFrame);
  DispFrameJump(screen_->typeFrame);
  std::vector<std::pair<std::string, double>> lines;
  for (const DrawCall& c :
       CallsNamed(DrawnBy([&] { OrganizeScreenDraw(*screen_); }), "TextDrawFont"))
    if (c.args.size() >= 2 && c.args[0] < 380 && c.args[1] > 50)
      lines.push_back({c.text, c.args[1]});
  EXPECT_EQ(lines, (std::vector<std::pair<std::string, double>>{{"歩兵を補充するには", 100},
                                                                {"味方補給範囲内へ", 120},
                                                                {"移動してください", 140}}));
}

// What a decide on an offer does, by soldiers and squads already riding.
TEST_F(OrganizeTest, TheBuyTable) {
  struct Case {
    const char* what;
    int type;      // the unit's type
    int soldiers;  // before
    int squads;    // squads riding in slots 0.. before
    int beyond;    // a squad left in this slot past the type's maximum, -1 none
    const char* message;
    int squadsAfter, soldiersAfter;
  };
  const Case cases[] = {
      {"no soldiers", kType, 0, 0, -1, "兵士数が不足しています", 0, 0},
      {"owing soldiers", kType, -3, 0, -1, "兵士数が不足しています", 0, -3},
      {"bought", kType, 5, 1, -1, nullptr, 2, 4},
      {"the last slot", kType, 5, 3, -1, nullptr, 4, 4},
      {"all four slots taken", kType, 5, 4, -1, "歩兵の数が最大に達しています", 4, 5},
      // Three in slots 0..2 and one beyond the maximum: a free slot is left,
      // but the count is what refuses.
      {"counted, not asked", kType, 5, 3, 6, "歩兵の数が最大に達しています", 4, 5},
      {"twelve claimed, eight carried", kWide, 5, 8, -1, "歩兵の数が最大に達しています", 8, 5},
      {"seven of eight", kWide, 5, 7, -1, nullptr, 8, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UnitDataRecord* u = h_->Spawn(c.type, 1, 1500, 1500);
    ASSERT_NE(u, nullptr);
    unit_ = u;
    for (int i = 0; i < c.squads; i++) ASSERT_EQ(InfantrySet(u, kRifles), i);
    if (c.beyond >= 0) {
      u->infantry[c.beyond] = u->infantry[0];
      u->infantry[c.beyond].slot = c.beyond;
    }
    GameState.soldiers = c.soldiers;
    gMessages.clear();
    ErrorLogClear();
    Open();
    Decide("buy", kSappers);
    EXPECT_EQ(gMessages,
              c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    EXPECT_EQ(InfantryCount(u), c.squadsAfter);
    EXPECT_EQ(GameState.soldiers, c.soldiersAfter);
    EXPECT_EQ(Sounds(2), c.message ? 0 : 1);
    if (!c.message) {
      EXPECT_EQ(u->infantry[c.squads].statusRow, kSappers);
    }
    EXPECT_EQ(Count(screen_->list, "sort"), c.type == kWide ? 8 : 4);
    InfantryDeleteAll(u);
    u->state = UNIT_FREE;
  }
}

TEST_F(OrganizeTest, ASwapMovesTheRowsAndSetsTheirOwnerAndSlotAnew) {
  ASSERT_EQ(InfantrySet(unit_, kRifles), 0);
  ASSERT_EQ(InfantrySet(unit_, kSappers), 1);
  unit_->infantry[1].hp = 33;
  Open();
  Decide("sort", 2);  // an empty slot picks nothing
  EXPECT_EQ(screen_->pickSide, -1);
  EXPECT_EQ(Sounds(3), 1);
  Decide("sort", 1);
  EXPECT_EQ(screen_->pickSlot, 1);
  EXPECT_EQ(Sounds(2), 1);
  Decide("sort", 0);  // onto a live squad: the two change places
  EXPECT_EQ(screen_->pickSide, -1);
  const InfantryData* q = unit_->infantry;
  EXPECT_EQ(q[0].statusRow, kSappers);
  EXPECT_EQ(q[0].hp, 33);
  EXPECT_EQ(q[1].statusRow, kRifles);
  for (int s = 0; s < 2; s++) {
    EXPECT_EQ(q[s].owner, unit_->index);
    EXPECT_EQ(q[s].slot, s);
  }
  // Onto an empty slot the squad simply moves.
  Decide("sort", 0);
  Decide("sort", 3);
  EXPECT_EQ(q[0].state, SQUAD_FREE);
  EXPECT_EQ(q[3].statusRow, kSappers);
  EXPECT_EQ(q[3].slot, 3);
  EXPECT_EQ(q[0].slot, 0) << "the emptied slot is slot 0 still";
  EXPECT_EQ(InfantryCount(unit_), 2);
}

TEST_F(OrganizeTest, InTheTwoUnitFormSquadsChangeHands) {
  ASSERT_EQ(InfantrySet(unit_, kRifles), 0);
  ASSERT_EQ(InfantrySet(other_, kSappers), 0);
  ASSERT_EQ(InfantrySet(other_, kSappers), 1);
  Open(other_->index);
  EXPECT_EQ(screen_->pair, 1);
  EXPECT_EQ(Count(screen_->list, "buy"), 0) << "no catalogue between two units";
  EXPECT_EQ(Count(screen_->list, "sort"), 8);
  // The target's squad in slot 1 goes to the unit's empty slot 2.
  Decide("sort", 1, ORGANIZE_SIDE_TARGET);
  EXPECT_EQ(screen_->pickSide, ORGANIZE_SIDE_TARGET);
  Decide("sort", 2, ORGANIZE_SIDE_UNIT);
  EXPECT_EQ(unit_->infantry[2].statusRow, kSappers);
  EXPECT_EQ(unit_->infantry[2].owner, unit_->index);
  EXPECT_EQ(unit_->infantry[2].slot, 2);
  EXPECT_EQ(other_->infantry[1].state, SQUAD_FREE);
  EXPECT_EQ(other_->infantry[1].owner, other_->index);
  // And the unit's squad in slot 0 swaps with the target's in slot 0.
  Decide("sort", 0, ORGANIZE_SIDE_UNIT);
  Decide("sort", 0, ORGANIZE_SIDE_TARGET);
  EXPECT_EQ(unit_->infantry[0].statusRow, kSappers);
  EXPECT_EQ(other_->infantry[0].statusRow, kRifles);
  EXPECT_EQ(other_->infantry[0].owner, other_->index);
  EXPECT_EQ(unit_->infantry[0].owner, unit_->index);
  EXPECT_EQ(InfantryCount(unit_), 2);
  EXPECT_EQ(InfantryCount(other_), 1);
}

TEST_F(OrganizeTest, CancelDropsAPickDismissesAfterTheQuestionOrLeaves) {
  ASSERT_EQ(InfantrySet(unit_, kRifles), 0);
  Open();
  Decide("sort", 0);
  OrganizeCancel(*screen_, kDialogs);
  EXPECT_EQ(screen_->pickSide, -1) << "the pick dropped";
  EXPECT_TRUE(gQuestions.empty());
  EXPECT_EQ(screen_->done, 0);

  At("sort", 0);
  gAnswer = 0;
  OrganizeCancel(*screen_, kDialogs);
  EXPECT_EQ(gQuestions, std::vector<std::string>{"この歩兵を除隊します@nよろしいですか？"});
  EXPECT_EQ(InfantryCount(unit_), 1) << "answered no";
  gAnswer = 1;
  OrganizeCancel(*screen_, kDialogs);
  EXPECT_EQ(InfantryCount(unit_), 0);
  EXPECT_EQ(GameState.soldiers, 10) << "no soldier comes back";
  EXPECT_EQ(screen_->done, 0);

  ErrorLogClear();
  OrganizeCancel(*screen_, kDialogs);  // an empty slot
  EXPECT_EQ(Sounds(3), 1);
  EXPECT_EQ(gQuestions.size(), 2u);
  EXPECT_EQ(screen_->done, 0);
  At("buy", kRifles);
  OrganizeCancel(*screen_, kDialogs);
  EXPECT_EQ(screen_->done, 1) << "cancel away from the slots leaves";
}

TEST_F(OrganizeTest, AHeldSquadLostIsDroppedAndTheVisitEndsWithItsUnitsOrAnEvent) {
  ASSERT_EQ(InfantrySet(unit_, kRifles), 0);
  ASSERT_EQ(InfantrySet(other_, kRifles), 0);
  Open(other_->index);
  Decide("sort", 0, ORGANIZE_SIDE_UNIT);
  unit_->infantry[0].state = SQUAD_FREE;  // fallen while held
  OrganizeScreenStep(*screen_, kDialogs);
  EXPECT_EQ(screen_->pickSide, -1);
  EXPECT_EQ(screen_->done, 0);
  Decide("sort", 0, ORGANIZE_SIDE_UNIT);
  Decide("sort", 0, ORGANIZE_SIDE_TARGET);
  EXPECT_EQ(other_->infantry[0].state, SQUAD_STAND) << "nothing was held to swap";

  other_->hp = 0;  // the target destroyed
  OrganizeScreenStep(*screen_, kDialogs);
  EXPECT_EQ(screen_->done, 1);
  Open();
  EventDeferred.on = 1;
  OrganizeScreenStep(*screen_, kDialogs);
  EXPECT_EQ(screen_->done, 1);
  EventDeferred.on = 0;
}

TEST_F(OrganizeTest, BadUnitsAndTargetsShowNothing) {
  const int64_t frames = KitFrameCount();
  EXPECT_EQ(BattleOrganize(101), 0);
  EXPECT_EQ(BattleOrganize(unit_->index, 150), 0);
  EXPECT_EQ(BattleOrganize(-1, unit_->index), 0);
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"BattleOrganize 不正なユニット番号 101",
                                                  "BattleOrganize 不正なターゲット番号 150",
                                                  "BattleOrganize 不正なユニット番号 -1"}));
  EXPECT_EQ(KitFrameCount(), frames);
}

// The screen as the battle driver opens it: the frames open, right Shift
// (action 15) leaves, the frames close; the world was in the organize mode.
TEST_F(OrganizeTest, TheWholeScreenOpensAndLeavesOnActionFifteen) {
  InputDefaults();
  std::string error;
  ASSERT_TRUE(
      h_->StartScript("0 mouse 400 300 0\n80 key down 54\n82 key up 54\n3000 close\n", &error))
      << error;
  ASSERT_EQ(InfantrySet(unit_, kRifles), 0);
  static int gModes[20];
  static int gTurns;
  gTurns = 0;
  BattleHooks.miniMapUpdate = [] {
    if (gTurns < 20) gModes[gTurns] = BattleState.mode;
    gTurns++;
  };
  OrganizeQueue.unit[0] = OrganizeQueue.target[0] = unit_->index;
  BattleServeRequests();
  EXPECT_EQ(OrganizeQueue.unit[0], -1) << "the request served";
  EXPECT_GT(gTurns, 80);
  EXPECT_LT(gTurns, 200) << "left soon after the key";
  EXPECT_EQ(gModes[10], MODE_ORGANIZE);
  EXPECT_EQ(InfantryCount(unit_), 1);
}

}  // namespace

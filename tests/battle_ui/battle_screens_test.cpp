// The screens over a frozen battle: the overall menu and its questions, the
// condition window's rows, the mission cards' phases, and the map screen's
// picking, orders and freeze, the corners it grows from and its dock panel.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/battle_wiring.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/battle_panels.h"
#include "battle/core/battle_state.h"
#include "battle/driver/battle_main.h"
#include "battle/forts/fort.h"
#include "battle/mission/battle_clock.h"
#include "battle/mission/mission_event.h"
#include "battle/units/unit.h"
#include "battle/units/unit_order.h"
#include "battle_ui/cards/card_run.h"
#include "battle_ui/map_screen/map_screen.h"
#include "battle_ui/map_screen/map_screen_panels.h"
#include "battle_ui/menus/overall_command.h"
#include "battle_ui/minimap/minimap.h"
#include "battle_ui/mission_cards.h"
#include "battle_ui/panels/status_panels.h"
#include "platform/kit.h"
#include "shell/bgm_sound.h"
#include "shell/input_action.h"
#include "shell/ui/rich_string.h"
#include "tests/battle/support/battle_harness.h"
#include "tests/battle/support/battle_world_fixture.h"
#include "tests/battle/support/map_builder.h"
#include "tests/battle_ui/support/panel_test_support.h"

namespace {

// --- the overall menu ------------------------------------------------------

std::vector<std::string> gAsked;
// The answer Confirm gives to every question; each case sets it before the menu acts.
int gAnswer = 0;
// Records each question's text in gAsked, so a case can count how many the menu asked, fails the
// test if a question opens on anything but 0, and answers with gAnswer.
int Confirm(const char* text, int initial) {
  gAsked.push_back(text);
  EXPECT_EQ(initial, 0) << "the questions start on no";
  return gAnswer;
}

// Each case gives a button number and the answer, then expects what OverallCommandAct returns, the
// BattleState.result it leaves and how many questions it asked. For example, OVERALL_RETRY
// answered 0 asks once, returns 0 and leaves result at 0, while OVERALL_RETURN returns 1 without
// asking.
TEST(OverallCommand, RetryAndTitleActOnlyOnYes) {
  struct Case {
    int number, answer;
    int leaves, result, questions;
  } cases[] = {
      {OVERALL_RETRY, 1, 1, BATTLE_RETRY, 1},
      {OVERALL_RETRY, 0, 0, 0, 1},
      {OVERALL_TITLE, 1, 1, BATTLE_TITLE, 1},
      {OVERALL_TITLE, 0, 0, 0, 1},
      {OVERALL_RETURN, 1, 1, 0, 0},
      {99, 1, 1, 0, 0},  // a number of no button returns like the list head
  };
  // The result and the recorded questions are reset for each case, so one case's outcome cannot
  // pass for the next one's.
  for (const Case& c : cases) {
    BattleState.result = 0;
    gAsked.clear();
    gAnswer = c.answer;
    EXPECT_EQ(OverallCommandAct(c.number, Confirm), c.leaves) << c.number << " " << c.answer;
    EXPECT_EQ(BattleState.result, c.result) << c.number << " " << c.answer;
    EXPECT_EQ(static_cast<int>(gAsked.size()), c.questions);
  }
  // BattleState is a global that later tests share, so its result is put back to 0.
  BattleState.result = 0;
}

// --- the condition window ----------------------------------------------------

class ConditionRows : public BattleWorldTest {
 protected:
  // Fills request slot n with its on flag, its kind and a text limited to 380 wide.
  static void Row(int n, int on, int kind, const char* text) {
    RequestRecord& r = RequestTable[n];
    r.on = static_cast<uint8_t>(on);
    r.kind = kind;
    StringInit(r.text);
    r.text.maxWidth = 380;
    StringSet(r.text, text);
  }
};

TEST_F(ConditionRows, RowsThatAreOnStackInTheirFrameWithoutGaps) {
  // Every slot is cleared first, so rows left in the global table cannot take places in the stack.
  for (int n = 0; n < REQUEST_COUNT; n++) Row(n, 0, 0, "");
  Row(0, 1, 0, "AAA");
  Row(1, 0, 0, "off");
  Row(2, 1, 1, "BBB");
  Row(3, 1, 0, "CCC@nCCC");
  Row(5, 1, 7, "DDD");  // any kind but 0 is a defeat condition
  // Going by the expectations, rows of kind 0 stack down from (210, 70) and other kinds from y
  // 330, each under the previous one by its height. Row 3, with two lines, sits right under row 0
  // at 70 + line, because the row that is off takes no place.
  RequestPlace(210, 70, 330);
  // The height of the one-line row 0 is the step one line adds.
  const int line = RequestTable[0].text.height;
  ASSERT_GT(line, 0);
  EXPECT_EQ(RequestTable[0].text.y, 70);
  EXPECT_EQ(RequestTable[3].text.y, 70 + line) << "the row that is off leaves no gap";
  EXPECT_EQ(RequestTable[2].text.y, 330);
  EXPECT_EQ(RequestTable[5].text.y, 330 + RequestTable[2].text.height);
  EXPECT_EQ(RequestTable[3].text.x, 210);
  // Switched on (the event action), it is listed the next time.
  RequestTable[1].on = 1;
  // Placing again reads the on flags anew: row 1 now sits under row 0, and row 3 moves down by row
  // 1's height.
  RequestPlace(210, 70, 330);
  EXPECT_EQ(RequestTable[1].text.y, 70 + line);
  EXPECT_EQ(RequestTable[3].text.y, 70 + line + RequestTable[1].text.height);
}

// --- the cards -----------------------------------------------------------------

constexpr CardPhase kTitle[] = {{CARD_DARKNESS, 160},
                                {CARD_SHOW, 240},
                                {CARD_HOLD, 180},
                                {CARD_VANISH, 40},
                                {CARD_DARKNESS, 255}};
// Unlike kTitle, the show phase is 150 turns and the last veil goes to 0 instead of 255.
constexpr CardPhase kStart[] = {{CARD_DARKNESS, 160},
                                {CARD_SHOW, 150},
                                {CARD_HOLD, 180},
                                {CARD_VANISH, 40},
                                {CARD_DARKNESS, 0}};
// A CARD_COUNT phase between show and hold is where the reward counts up.
constexpr CardPhase kCompleted[] = {{CARD_DARKNESS, 160}, {CARD_SHOW, 100},  {CARD_COUNT, 0},
                                    {CARD_HOLD, 180},     {CARD_VANISH, 40}, {CARD_DARKNESS, 0}};
constexpr CardPhase kPlain[] = {{CARD_DARKNESS, 160},
                                {CARD_SHOW, 100},
                                {CARD_HOLD, 180},
                                {CARD_VANISH, 40},
                                {CARD_DARKNESS, 0}};

// Builds a card from a phase table of any length N; the reward stays -1 unless one is given.
template <int N>
CardRecord Card(const CardPhase (&phases)[N], int reward = -1) {
  CardRecord c;
  CardInit(c, phases, N);
  c.reward = reward;
  return c;
}

// Turns until the card ends; press(turn) says whether a press comes then.
int Turns(CardRecord& c, const std::function<bool(int)>& press = nullptr) {
  // used counts the presses CardStep has taken. Turns returns the 1-based turn on which CardStep
  // reports the end, or -1 if the card has not ended within 4999 turns.
  int used = 0;
  for (int turn = 1; turn < 5000; turn++)
    if (CardStep(c, press && press(turn) ? 1 : 0, &used)) return turn;
  return -1;
}

TEST(MissionCards, EachCardsTurnsWithoutInput) {
  // Veil 40 turns to 160 and one to notice; the timed phases; the last veil
  // moves from the turn its phase begins and is noticed a turn after.
  struct Case {
    const char* name;
    CardRecord card;
    int turns, darkness;
  } cases[] = {
      {"title", Card(kTitle), 41 + 240 + 180 + 40 + 24, 255},
      {"start", Card(kStart), 41 + 150 + 180 + 40 + 40, 0},
      {"completed 2000", Card(kCompleted, 2000), 41 + 100 + 200 + 180 + 40 + 40, 0},
      {"completed 0", Card(kCompleted, 0), 41 + 100 + 1 + 180 + 40 + 40, 0},
      {"failed", Card(kPlain), 41 + 100 + 180 + 40 + 40, 0},
  };
  // Worked through for "title": 41 turns of veil, 240 show, 180 hold and 40 vanish, then 24 turns
  // for the last veil to climb from 160 to 255 at 4 a turn. For "completed 2000", the count adds
  // 200 turns at 10 a turn; a reward of 0 counts for 1 turn.
  for (Case& c : cases) {
    EXPECT_EQ(Turns(c.card), c.turns) << c.name;
    EXPECT_EQ(c.card.darkness, c.darkness) << c.name;
  }
}

TEST(MissionCards, APressInTheShowPhaseJumpsToHoldAndASecondEndsIt) {
  CardRecord c = Card(kTitle);
  int used = 0;
  while (c.phase == 0) CardStep(c, 1, &used);  // presses while the veil darkens count for nothing
  EXPECT_EQ(used, 0);
  // One step without a press, then one with a press: used rises to 1, and the card is in HOLD with
  // its timer restarted.
  CardStep(c, 0, &used);
  CardStep(c, 1, &used);
  EXPECT_EQ(used, 1);
  EXPECT_EQ(c.phases[c.phase].kind, CARD_HOLD);
  EXPECT_EQ(c.timer, 0);
  // In HOLD a further press ends the hold at once.
  CardStep(c, 1, &used);
  EXPECT_EQ(c.phases[c.phase].kind, CARD_VANISH);
}

TEST(MissionCards, APressWhileCountingShowsTheWholeRewardAndHoldWaitsForAnother) {
  CardRecord c = Card(kCompleted, 2000);
  int used = 0;
  while (c.phases[c.phase].kind != CARD_COUNT) CardStep(c, 0, &used);
  // Five counting steps without a press show 50, which is 10 a turn; so 2000 takes the 200 turns
  // the table above adds.
  for (int i = 0; i < 5; i++) CardStep(c, 0, &used);
  EXPECT_EQ(c.shown, 50);
  // The press shows the whole reward and goes on to HOLD, which still runs its full 180 turns:
  // HOLD after 179 steps, VANISH on the 180th.
  CardStep(c, 1, &used);
  EXPECT_EQ(c.shown, 2000);
  EXPECT_EQ(used, 1);
  EXPECT_EQ(c.phases[c.phase].kind, CARD_HOLD);
  for (int i = 0; i < 179; i++) CardStep(c, 0, &used);
  EXPECT_EQ(c.phases[c.phase].kind, CARD_HOLD);
  CardStep(c, 0, &used);
  EXPECT_EQ(c.phases[c.phase].kind, CARD_VANISH);
}

TEST(MissionCards, TheStartClockWrapsAndEpisodesKeepTwoDigits) {
  // The clock and the battle state are globals, saved here and put back once the clock checks are
  // done.
  BattleClockRecord saved = BattleClock;
  BattleStateRecord state = BattleState;
  // A start of 1500 minutes with no ticks wraps past the 1440 minutes of a day to 60, which is
  // 1:00, and BattleClock.now takes that value.
  BattleClock.start = 1500;
  BattleState.ticks = 0;
  const int m = CardClockMinutes();
  EXPECT_EQ(m / 60, 1);
  EXPECT_EQ(m % 60, 0);
  EXPECT_EQ(BattleClock.now, 60);
  // A start of 6:00 plus 300 × 61 ticks gives 7:01, so 300 ticks count as one minute here.
  BattleClock.start = 6 * 60;
  BattleState.ticks = 300 * 61;
  EXPECT_EQ(CardClockMinutes(), 7 * 60 + 1);
  BattleClock = saved;
  BattleState = state;
  struct Case {
    int episode, tens, units;
  } cases[] = {{7, 0, 7}, {0, 0, 0}, {99, 9, 9}, {107, 0, 7}, {12345, 4, 5}, {-3, 9, 7}};
  // CardEpisode keeps the last two digits: 107 gives 07, 12345 gives 45, and -3 gives 97.
  for (const Case& c : cases) {
    EXPECT_EQ(CardEpisode(c.episode) / 10, c.tens) << c.episode;
    EXPECT_EQ(CardEpisode(c.episode) % 10, c.units) << c.episode;
  }
}

// --- the screens run headless ------------------------------------------------

constexpr int kType = 34;

// Builds the same kind of world as the direct-control tests: a 30 × 4 × 30 floor and one unit
// type. Every system sound is set to -1, so each sound played leaves a log line for Sounds to
// count.
class FrozenScreens : public BattleWorldTest {
 protected:
  void SetUp() override {
    BattleWorldTest::SetUp();
    // Fills the hooks these tests call, such as overallCommand, cardFailed and map.
    BattleInitWired();
    h_ = std::make_unique<BattleHarness>();
    MapBuilder(30, 4, 30).Floor();
    h_->SetUnitType(kType, HarnessUnitType());
    for (int i = 0; i < SYSTEM_SOUND_COUNT; i++) {
      savedSounds_[i] = SystemSound[i];
      SystemSound[i] = -1;  // every system sound leaves a line
    }
    InputDefaults();
    BattleState.result = 0;
  }
  void TearDown() override {
    for (int i = 0; i < SYSTEM_SOUND_COUNT; i++) SystemSound[i] = savedSounds_[i];
    BattleHooksReset();
    h_.reset();
    BattleWorldTest::TearDown();
  }
  // Runs the script as given, then clears the log so that only the screen's own lines count.
  void Start(const std::string& script) {
    std::string error;
    ASSERT_TRUE(h_->StartScript(script, &error)) << error;
    ErrorLogClear();
  }
  static int Sounds(int n) {
    const std::string line = "SSEPlay ロードされていないシステム効果音 ssenum:" + std::to_string(n);
    int count = 0;
    for (const std::string& l : LogLines()) count += l == line;
    return count;
  }
  std::unique_ptr<BattleHarness> h_;
  int savedSounds_[SYSTEM_SOUND_COUNT];
};

TEST_F(FrozenScreens, ADecideBesideTheMenusButtonsReturnsToTheBattle) {
  // The mouse rests at (30, 30), is pressed on frame 60 and released on frame 62. The hook returns
  // 1, no result is set, the mode stays MODE_MODAL, the battle ticks do not move, and one decide
  // sound plays.
  Start("0 mouse 30 30 0\n60 mouse 30 30 1\n62 mouse 30 30 0\n");
  const int ticks = BattleState.ticks;
  EXPECT_EQ(BattleHooks.overallCommand(), 1);
  EXPECT_EQ(BattleState.result, 0);
  EXPECT_EQ(BattleState.mode, MODE_MODAL);
  EXPECT_EQ(BattleState.ticks, ticks);
  EXPECT_LT(KitFrameCount(), 200) << "it left on the click";
  EXPECT_EQ(Sounds(SSE_DECIDE), 1);
}

TEST_F(FrozenScreens, ACardRunsItsTurnsWithoutInputAndLeavesTheStillBattle) {
  Start("");
  const int64_t before = KitFrameCount();
  // With no input, the failed card takes 401 frames: 41 + 100 + 180 + 40 + 40, the same sum as the
  // "failed" case above.
  BattleHooks.cardFailed();
  EXPECT_EQ(KitFrameCount() - before, 401);
  EXPECT_EQ(BattleState.mode, MODE_MODAL);
}

// --- the map screen ------------------------------------------------------------

class MapScreen : public FrozenScreens {
 protected:
  // The screen point of a world point.
  void At(MapScreenRecord& map, float x, float z) {
    // Converts the world point to screen coordinates, points the map screen there and sets the
    // order kind with shift_ as the Shift state.
    float sx, sy;
    MapScreenFromWorld(map, x, z, &sx, &sy);
    MapScreenPoint(map, static_cast<int>(sx), static_cast<int>(sy));
    MapScreenOrderKind(map, shift_);
  }
  // One click: point, then decide.
  void Click(MapScreenRecord& map, float x, float z) {
    At(map, x, z);
    MapScreenDecide(map);
  }
  int shift_ = 0;
};

TEST_F(MapScreen, ThreeGroundPointsAndAnEnemyQueueFourOrdersAndEndTheSelection) {
  MapScreenRecord map;
  MapScreenInit(map);
  UnitDataRecord* u = h_->Spawn(kType, 1, 1000, 1000);
  UnitDataRecord* e = h_->Spawn(kType, 2, 4000, 4000);
  UnitOrderAddMove(u, 5000, 0, 5000);  // an earlier order, cleared by the first new one
  Click(map, 1000, 1000);
  EXPECT_EQ(map.selected, u->index);
  Click(map, 2000, 1000);  // ground points more than a pick apart from the units
  Click(map, 2000, 2000);
  Click(map, 3000, 2500);
  EXPECT_EQ(map.selected, u->index) << "moves keep the selection";
  // Pointing at the enemy makes an attack, and without Shift the attack ends the selection.
  Click(map, 4000, 4000);
  EXPECT_EQ(map.orderKind, MAP_ORDER_ATTACK);
  EXPECT_EQ(map.selected, -1);
  // Four orders: the three moves and then the attack. The earlier move to 5000 is gone, since the
  // first move goes to 2000.
  ASSERT_EQ(UnitOrderGetLast(u), 3);
  for (int k = 0; k < 3; k++) EXPECT_EQ(u->orders[k].kind, ORDER_MOVE) << k;
  EXPECT_FLOAT_EQ(u->orders[0].target.point.x, 2000.0f);
  EXPECT_EQ(u->orders[3].kind, ORDER_ATTACK);
  EXPECT_EQ(u->orders[3].target.unit, e->index);
}

TEST_F(MapScreen, ShiftKeepsTheSelectionOnlyUpToTheCap) {
  MapScreenRecord map;
  MapScreenInit(map);
  UnitDataRecord* u = h_->Spawn(kType, 1, 1000, 1000);
  h_->Spawn(kType, 2, 3000, 3000);
  Click(map, 1000, 1000);
  Click(map, 3000, 3000);
  EXPECT_EQ(map.selected, -1) << "an attack without shift ends it";
  // With Shift held, the selection stays after each attack until the cap is reached.
  // UnitOrderGetLast then returns MAP_ORDER_CAP - 1.
  shift_ = 1;
  Click(map, 1000, 1000);
  EXPECT_EQ(map.selected, u->index);
  EXPECT_EQ(map.replaced, 0) << "a new selection replaces the queue again";
  for (int k = 0; k < 3; k++) {
    Click(map, 3000, 3000);
    EXPECT_EQ(map.selected, u->index) << k;
  }
  Click(map, 3000, 3000);
  EXPECT_EQ(map.selected, -1) << "the fourth order ends it in any case";
  EXPECT_EQ(UnitOrderGetLast(u), MAP_ORDER_CAP - 1);
}

TEST_F(MapScreen, RefusalsAnAutoUnitAndTheUnitItself) {
  MapScreenRecord map;
  MapScreenInit(map);
  UnitDataRecord* a = h_->Spawn(kType, 1, 2000, 2000);
  a->autoMode = 1;
  // The auto unit can be pointed at but not selected, and clicking it plays the cancel sound.
  Click(map, 2000, 2000);
  EXPECT_EQ(map.pointed.type, TARGET_UNIT) << "it can be pointed at";
  EXPECT_EQ(map.selected, -1);
  EXPECT_EQ(Sounds(SSE_CANCEL), 1);
  UnitDataRecord* u = h_->Spawn(kType, 1, 1000, 1000);
  Click(map, 1000, 1000);
  ASSERT_EQ(map.selected, u->index);
  // Pointing the selected unit at itself gives MAP_ORDER_REFUSED; deciding then plays the cancel
  // sound and queues nothing.
  At(map, 1000, 1000);
  EXPECT_EQ(map.orderKind, MAP_ORDER_REFUSED);
  MapScreenDecide(map);
  EXPECT_EQ(Sounds(SSE_CANCEL), 2);
  EXPECT_EQ(UnitOrderGetLast(u), -1);
  At(map, 2000, 2000);
  EXPECT_EQ(map.orderKind, MAP_ORDER_ORGANIZE) << "another own unit, auto or not";
}

TEST_F(MapScreen, PickOrderAndCancel) {
  MapScreenRecord map;
  MapScreenInit(map);
  // Three units and a fort on one spot: own without orders first, then own
  // with orders, then the rest, then the fort.
  UnitDataRecord* enemy = h_->Spawn(kType, 2, 2000, 2000);
  UnitDataRecord* busy = h_->Spawn(kType, 1, 2000, 2000);
  UnitOrderAddMove(busy, 3000, 0, 3000);
  UnitDataRecord* idle = h_->Spawn(kType, 1, 2000, 2000);
  FortRecord* fort = h_->PutFort(2, 2, Vec3{2000, 100, 2000});
  At(map, 2000, 2000);
  EXPECT_EQ(map.pointed.unit, idle->index);
  // Setting the state to UNIT_FREE takes a unit out of picking, so the next point falls to the
  // next unit in the pick order.
  idle->state = UNIT_FREE;
  At(map, 2000, 2000);
  EXPECT_EQ(map.pointed.unit, busy->index);
  busy->state = UNIT_FREE;
  At(map, 2000, 2000);
  EXPECT_EQ(map.pointed.unit, enemy->index);
  enemy->state = UNIT_FREE;
  At(map, 2000, 2000);
  EXPECT_EQ(map.pointed.type, TARGET_FORT);
  // Cancel on a fort of any side leaves into its command screen.
  MapScreenCancel(map);
  EXPECT_EQ(map.leave, 1);
  EXPECT_EQ(PendingCommand.fortCommand.on, 1);
  EXPECT_EQ(PendingCommand.fortCommand.index, fort->index);
  // The fort request is cleared so that it does not stay pending in the global.
  PendingCommand.fortCommand = PendingRequest{0, -1};
  // On the ground it leaves with the cancel sound.
  map.leave = 0;
  At(map, 500, 500);
  EXPECT_EQ(map.pointed.type, TARGET_POINT);
  MapScreenCancel(map);
  EXPECT_EQ(map.leave, 1);
  EXPECT_EQ(Sounds(SSE_CANCEL), 1);
}

TEST_F(MapScreen, TheMapGrowsOutOfTheQuadTheMinimapDraws) {
  // Not square, so that a corner taken from the wrong axis shows.
  MapBuilder(40, 4, 16).Floor();
  // These minimap settings make MiniMapDraw issue exactly one quad. Its first eight args are read
  // as four x, y corner pairs and compared with MapScreenMiniCorners.
  MiniMapState.image = 4242;  // a handle the record sees; nothing is drawn
  MiniMapState.shown = 1;
  MiniMapState.anchorX = 780;
  MiniMapState.anchorY = 590;
  BattleState.mode = MODE_FREE;
  const std::vector<DrawCall> quads = CallsNamed(DrawnBy([] { MiniMapDraw(); }), "ImageDrawQuadF");
  ASSERT_EQ(quads.size(), 1u);
  ASSERT_EQ(quads[0].handle, 4242);
  float corner[4][2];
  MapScreenMiniCorners(corner);
  for (int k = 0; k < 4; k++) {
    EXPECT_NEAR(corner[k][0], quads[0].args[2 * k], 1e-3) << k;
    EXPECT_NEAR(corner[k][1], quads[0].args[2 * k + 1], 1e-3) << k;
  }
  // The image handle is put back to -1 so that later draws do not use 4242.
  MiniMapState.image = -1;
}

TEST_F(MapScreen, EachDocksProductionLineIsLoweredIntoItsFrameAsInFortCommand) {
  UnitStatusRecord t = UnitStatus[kType];
  t.buildTime = 36000;
  h_->SetUnitType(kType, t);
  FortRecord* fort = h_->PutFort(2, 1, Vec3{2000, 100, 2000});
  fort->lastDock = 1;
  // The docks are at 9000 and 18000 of a 36000 build time.
  for (int i = 0; i < 2; i++) {
    fort->dockUnitType[i] = kType;
    fort->dockProgress[i] = 9000.0f * (i + 1);
  }
  TargetRef pointed{};
  TargetSetFort(&pointed, fort->index);
  const std::vector<DrawCall> panel = DrawnBy([&] { DockPanelDisp(pointed); });
  auto same = [](const DrawCall& a, const DrawCall& b) {
    return a.name == b.name && a.handle == b.handle && a.args == b.args && a.text == b.text;
  };
  for (int i = 0; i < 2; i++) {
    // The frame's corner is (20, 80 + 130 i); its line is drawn 5 below it.
    const std::vector<DrawCall> line = DrawnBy([&] {
      ProductionTimeDisp(20, 80 + 130 * i + 5, kType, 1, static_cast<int>(fort->dockProgress[i]));
    });
    ASSERT_FALSE(line.empty());
    // Each dock's line is drawn on its own, and std::search looks for that exact run of calls
    // (name, handle, args, text) inside the panel's calls. Dock 1's frame is at (20, 210), so its
    // line is at y 215.
    const auto at = std::search(panel.begin(), panel.end(), line.begin(), line.end(), same);
    EXPECT_TRUE(at != panel.end()) << "dock " << i << "'s line is not where its frame puts it";
  }
}

TEST_F(MapScreen, TheWorldStandsStillWhileItIsOpen) {
  UnitDataRecord* u = h_->Spawn(kType, 1, 1000, 1000);
  UnitOrderAddMove(u, 5000, 0, 1000);
  // The unit has a move order pending. The right Shift press at frame 100 leaves the map, and one
  // cancel sound is expected. Meanwhile the ticks and the unit's position stay put, while
  // BattleState.frame runs on past 50 frames.
  Start("100 key down 54\n102 key up 54\n");  // right Shift: action 15
  const int ticks = BattleState.ticks;
  const int frame = BattleState.frame;
  const Vec3 pos = u->body.pos;
  BattleHooks.map();
  EXPECT_EQ(BattleState.mode, MODE_MAP);
  EXPECT_EQ(BattleState.ticks, ticks);
  EXPECT_FLOAT_EQ(u->body.pos.x, pos.x);
  EXPECT_GT(BattleState.frame, frame + 50) << "the screen's own frame counter runs";
  EXPECT_GT(KitFrameCount(), 100);
  EXPECT_EQ(Sounds(SSE_CANCEL), 1);
}

}  // namespace

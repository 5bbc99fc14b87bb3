// Direct control as the battle driver opens it: the player drives a unit
// with the buttons' keys, fires, fires a special weapon with its cut-in and
// ends the control, also when the press falls in a turn whose frame is
// skipped; and the other ways it ends.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/battle_wiring.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/battle_state.h"
#include "battle/driver/battle_main.h"
#include "battle/units/unit.h"
#include "battle_ui/commands/battle_operation.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "shell/battle_tables.h"
#include "shell/bgm_sound.h"
#include "shell/input_action.h"
#include "tests/battle/support/battle_harness.h"
#include "tests/battle/support/battle_world_fixture.h"
#include "tests/battle/support/map_builder.h"

namespace {

constexpr int kType = 34;
constexpr int kShield = 204;  // a special aimed at the unit itself: move up, cost 40

struct Look {
  int64_t frame;
  int mode, action, morale;
  Vec3 pos;
};
std::vector<Look> gLooks;
UnitDataRecord* gUnit = nullptr;
std::function<void(int)> gAtTurn;

void LookOnce() {
  if (!gUnit) return;
  gLooks.push_back(
      Look{KitFrameCount(), BattleState.mode, gUnit->action, gUnit->morale, gUnit->body.pos});
  if (gAtTurn) gAtTurn(static_cast<int>(gLooks.size()) - 1);
}

class BattleOperationTest : public BattleWorldTest {
 protected:
  void SetUp() override {
    BattleWorldTest::SetUp();
    // The program's top fills the hooks; the harness's reset keeps them.
    BattleInitWired();
    h_ = std::make_unique<BattleHarness>();
    MapBuilder(30, 4, 30).Floor();
    HarnessTypeDesc type;
    type.specials[0] = kShield;
    h_->SetUnitType(kType, HarnessUnitType(type));
    SpecialStatusRecord shield{};
    std::snprintf(shield.name, sizeof shield.name, "shield");
    shield.target = SPECIAL_TARGET_SELF;
    shield.moraleCost = 40;
    shield.power = 10;
    shield.effect = 11;
    shield.attackType = SPECIAL_ATTACK_CUT_IN;
    h_->SetSpecial(kShield, shield);
    for (int i = 0; i < SYSTEM_SOUND_COUNT; i++) {
      savedSounds_[i] = SystemSound[i];
      SystemSound[i] = -1;  // every system sound leaves a line
    }
    InputDefaults();
    gLooks.clear();
    gUnit = nullptr;
    gAtTurn = nullptr;
    BattleHooks.miniMapUpdate = LookOnce;
  }
  void TearDown() override {
    gAtTurn = nullptr;
    gUnit = nullptr;
    for (int i = 0; i < SYSTEM_SOUND_COUNT; i++) SystemSound[i] = savedSounds_[i];
    BattleHooksReset();
    h_.reset();
    BattleWorldTest::TearDown();
  }
  void Start(const std::string& script) {
    std::string error;
    ASSERT_TRUE(h_->StartScript("0 mouse 400 200 0\n" + script, &error)) << error;
    gUnit = h_->Spawn(kType, 1, 3000, 3000);
    gUnit->morale = 100;
    ErrorLogClear();
  }
  static int Lines(const std::string& line) {
    int n = 0;
    for (const std::string& l : LogLines()) n += l == line;
    return n;
  }
  std::unique_ptr<BattleHarness> h_;
  int savedSounds_[SYSTEM_SOUND_COUNT];
};

TEST_F(BattleOperationTest, ThePlayerDrivesFiresFiresASpecialAndEndsTheControl) {
  Start(
      "1 key down 17\n40 key up 17\n"     // W: forward
      "50 key down 28\n52 key up 28\n"    // decide on the ground: fire
      "100 key down 44\n102 key up 44\n"  // Z: the first special
      "450 key down 54\n");               // action 15: the end button
  // The driver serves the request with the hook the program's top filled.
  PendingCommand.operation = PendingRequest{1, gUnit->index};
  BattleState.speed = 3;
  BattleServeRequests();
  EXPECT_EQ(KitFrameCount(), 451);
  EXPECT_EQ(BattleState.speed, 1);
  EXPECT_EQ(PendingCommand.operation.index, gUnit->index);
  ASSERT_GT(gLooks.size(), 400u);
  // Driven forward meanwhile.
  EXPECT_GT(std::hypot(gLooks[41].pos.x - gLooks[1].pos.x, gLooks[41].pos.z - gLooks[1].pos.z),
            50.0f);
  EXPECT_EQ(gLooks[1].mode, MODE_OPERATION);
  // The shot: the weapon cycle starts after the press.
  bool aimed = false;
  for (size_t i = 50; i < 100; i++) aimed = aimed || gLooks[i].action != ACTION_IDLE;
  EXPECT_TRUE(aimed);
  // The special: its cut-in and pull-back in their own mode, then direct control again.
  int cutIn = 0;
  for (const Look& l : gLooks) cutIn += l.mode == MODE_CUT_IN;
  EXPECT_EQ(cutIn, 180 + 120);
  EXPECT_EQ(gLooks.back().mode, MODE_OPERATION);
  EXPECT_EQ(gUnit->morale, 60);
  EXPECT_EQ(gUnit->effectTimers[EFFECT_MOVE_UP],
            600 - 50);  // counted down over the last 50 frames of control
  EXPECT_EQ(Lines("SSEPlay ロードされていないシステム効果音 ssenum:3"), 1);
}

TEST_F(BattleOperationTest, AnEndTapInATurnWhoseFrameIsSkippedStillEndsTheControl) {
  Start("");
  // A slow frame, then a tap of action 15 (the end button) that is down for
  // one turn only, as real keys come between frames: the turn that sees it
  // skips its frame, and so does the next, which sees the key up.
  int pressTurn = -1;
  auto key = [](ScriptEvent::Kind kind) {
    ScriptEvent e;
    e.frame = KitFrameCount();
    e.kind = kind;
    e.a = 54;
    ScriptDriverAdd(e);
  };
  gAtTurn = [&](int turn) {
    if (turn == 20) {
      TimeWait(50);
      key(ScriptEvent::KeyDown);
      pressTurn = turn + 1;
    } else if (turn == pressTurn) {
      key(ScriptEvent::KeyUp);
    }
    if (turn > 300) EventDeferred.on = 1;  // where a lost tap would end it
  };
  EXPECT_EQ(BattleOperation(gUnit->index), 0);
  ASSERT_GT(gLooks.size(), 22u);
  EXPECT_EQ(gLooks[21].frame, gLooks[22].frame) << "the turn of the tap drew no frame";
  EXPECT_LT(gLooks.size(), 30u) << "ended with the first frame drawn after the tap";
  EXPECT_EQ(Lines("SSEPlay ロードされていないシステム効果音 ssenum:3"), 1);
}

TEST_F(BattleOperationTest, ASpecialTheUnitCannotAffordDoesNothing) {
  Start("10 key down 44\n30 key up 44\n60 key down 54\n");
  gUnit->morale = 30;
  EXPECT_EQ(BattleOperation(gUnit->index), 0);
  EXPECT_EQ(KitFrameCount(), 61);
  for (const Look& l : gLooks) EXPECT_EQ(l.mode, MODE_OPERATION);
  EXPECT_EQ(gUnit->morale, 30);
}

TEST_F(BattleOperationTest, ControlEndsWhenTheUnitFallsOrSomethingElseIsAskedFor) {
  struct Case {
    const char* what;
    std::function<void()> at20;
    int sounds;  // of the end button
  } cases[] = {
      {"the unit's HP at 0", [] { gUnit->hp = 0; }, 0},
      {"the unit gone", [] { UnitDelete(gUnit); }, 0},
      {"another direct control asked for", [] { PendingCommand.operation.on = 1; }, 0},
      {"an event action waits", [] { EventDeferred.on = 1; }, 0},
  };
  for (const Case& c : cases) {
    if (&c != cases) {
      TearDown();
      SetUp();
    }
    Start("");
    gAtTurn = [&c](int turn) {
      if (turn == 20) c.at20();
    };
    EXPECT_EQ(BattleOperation(gUnit->index), 0) << c.what;
    EXPECT_EQ(KitFrameCount(), 21) << c.what;
    EXPECT_EQ(Lines("SSEPlay ロードされていないシステム効果音 ssenum:3"), c.sounds) << c.what;
  }
}

TEST_F(BattleOperationTest, ABadRowIsReportedAndNothingIsShown) {
  Start("");
  for (int bad : {-1, 101}) {
    ErrorLogClear();
    EXPECT_EQ(BattleOperation(bad), 0);
    EXPECT_EQ(LogLines(), std::vector<std::string>{"BattleOperation 不正なユニット番号 " +
                                                   std::to_string(bad)});
  }
  EXPECT_EQ(KitFrameCount(), 0);
}

}  // namespace

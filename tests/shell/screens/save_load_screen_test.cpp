// The save and load screen under the scripted driver: the overwrite
// question and its initial answer, empty and damaged slots on loading, what
// the screen answers its caller, and the list opening at the last used slot.
//
// The screen fades in (32 frames) and opens its frames (37) before its own
// loop, so every script starts at frame 90; dialogs get 40 frames to open.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/draw_record.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "shell/config.h"
#include "shell/game_state.h"
#include "shell/screens/save_load_screen.h"
#include "tests/shell/screens/screens_test_support.h"

namespace {

constexpr int kLimit = 900;
constexpr int kLoop = 90;  // the screen's own loop is running

// Enter every 10 frames from the frame on: the message after a save or load
// closes and the screen ends.
std::string Confirming(int frame) { return Presses(frame, 30, 10, KEY_RETURN); }

class SaveLoadScreenTest : public ScreenTest {
 protected:
  // Slot 1 holds an older game, slot 2 is empty.
  void SetUp() override {
    ScreenTest::SetUp();
    StateFillDistinct(&older_, 1);
    WriteSlot(1, SaveFieldsOf(older_));
  }
  GameStateRecord older_;
};

struct SaveCase {
  const char* what;
  std::string script;
  int result;
  bool asked;   // the overwrite question was shown
  int written;  // the slot that now holds the game, -1 none
};

TEST_F(SaveLoadScreenTest, SavingAsksBeforeOverwritingAndStartsOnNo) {
  const int down = kLoop, decide = kLoop + 10, answer = decide + 40, leave = answer + 40;
  const std::vector<SaveCase> cases = {
      {"decide on the initial answer keeps the slot",
       Press(down, KEY_DOWN) + Press(decide, KEY_RETURN) + Press(answer, KEY_RETURN) +
           Press(leave, KEY_BACK),
       0, true, -1},
      {"cancelling the question answers no",
       Press(down, KEY_DOWN) + Press(decide, KEY_RETURN) + Press(answer, KEY_BACK) +
           Press(leave, KEY_BACK),
       0, true, -1},
      {"yes writes the slot",
       Press(down, KEY_DOWN) + Press(decide, KEY_RETURN) + Press(answer, KEY_LEFT) +
           Press(answer + 6, KEY_RETURN) + Confirming(leave),
       1, true, 1},
      {"an empty slot is written without a question",
       Presses(down, 2, 4, KEY_DOWN) + Press(decide, KEY_RETURN) + Confirming(answer), 1, false, 2},
      {"decide with nothing chosen does nothing",
       Press(decide, KEY_RETURN) + Press(leave, KEY_BACK), 0, false, -1},
      {"the menu action leaves", Press(decide, KEY_RSHIFT), 0, false, -1},
  };
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.what);
    WriteSlot(1, SaveFieldsOf(older_));
    std::remove((dir_.path() + "/" + SlotPath(2)).c_str());
    Start(c.script, kLimit);
    StateFillDistinct(&GameState, 6);
    GameConfig.lastSaveSlot = 0;
    EXPECT_EQ(SaveScreen(), c.result);
    EXPECT_LT(KitFrameCount(), kLimit) << "the screen ended by itself";
    EXPECT_EQ(Shown("データを上書きしようとしています"), c.asked);
    EXPECT_FALSE(TextCalls("セーブ").empty()) << "the title";
    const std::string now = SaveBytes(SaveFieldsOf(GameState));
    EXPECT_EQ(dir_.Read(SlotPath(1)), c.written == 1 ? now : SaveBytes(SaveFieldsOf(older_)));
    EXPECT_EQ(dir_.Exists(SlotPath(2)), c.written == 2);
    EXPECT_EQ(GameConfig.lastSaveSlot, c.written == -1 ? 0 : c.written);
    EXPECT_EQ(Shown("セーブが完了しました"), c.written != -1);
  }
}

struct LoadCase {
  const char* what;
  std::string slot2;  // bytes of slot 2, empty for no file
  std::string message;
  int result;
};

// Slot 2 is chosen first; after its message the screen must still be open,
// and loading slot 1 then ends it.
TEST_F(SaveLoadScreenTest, LoadingAnEmptyOrDamagedSlotKeepsTheScreenOpen) {
  std::vector<int> damaged = SaveFieldsOf(older_);
  damaged[7] = 101;  // a morale past 100
  const int decide = kLoop + 10, close = decide + 40, up = close + 30, again = up + 10;
  const std::string choose =
      Presses(kLoop, 2, 4, KEY_DOWN) + Press(decide, KEY_RETURN) + Press(close, KEY_RETURN);
  const std::vector<LoadCase> cases = {
      {"no file", "", "データがありません", 1},
      {"a damaged file", SaveBytes(damaged), "セーブデータのロードに失敗しました", 1},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.slot2.empty()) {
      std::remove((dir_.path() + "/" + SlotPath(2)).c_str());
    } else {
      dir_.Write(SlotPath(2), c.slot2);
    }
    Start(choose + Press(up, KEY_UP) + Press(again, KEY_RETURN) + Confirming(again + 40), kLimit);
    StateFillDistinct(&GameState, 8);
    GameConfig.lastSaveSlot = 0;
    EXPECT_EQ(LoadScreen(), c.result);
    EXPECT_TRUE(Shown(c.message));
    EXPECT_TRUE(Shown("ロードが完了しました")) << "slot 1 was loaded after the message";
    EXPECT_FALSE(TextCalls("ロード").empty()) << "the title";
    EXPECT_EQ(SaveFieldsOf(GameState), SaveFieldsOf(older_));
    EXPECT_EQ(GameConfig.lastSaveSlot, 1);
  }
}

// A load that fails is no loaded slot: leaving afterwards answers 0 and the
// game in memory is untouched.
TEST_F(SaveLoadScreenTest, AFailedLoadIsNotReportedAsLoaded) {
  std::vector<int> damaged = SaveFieldsOf(older_);
  damaged[0] = 999;
  WriteSlot(1, damaged);
  Start(Press(kLoop, KEY_DOWN) + Press(kLoop + 10, KEY_RETURN) + Press(kLoop + 50, KEY_RETURN) +
            Press(kLoop + 90, KEY_BACK),
        kLimit);
  StateFillDistinct(&GameState, 8);
  const GameStateRecord before = GameState;
  EXPECT_EQ(LoadScreen(), 0);
  EXPECT_LT(KitFrameCount(), kLimit);
  EXPECT_TRUE(Shown("セーブデータのロードに失敗しました"));
  EXPECT_TRUE(SameState(GameState, before));
}

// The list glides to the last used slot, near the middle of the list frame
// (60..580), held at both ends of its range.
TEST_F(SaveLoadScreenTest, TheListOpensAtTheLastUsedSlot) {
  struct Case {
    int slot;
    int y;  // where its row stands once the list has stopped
  };
  for (const Case& c : {Case{0, 60}, Case{20, 320}, Case{39, 480}, Case{1, 160}}) {
    SCOPED_TRACE(c.slot);
    Start(Press(kLoop + 200, KEY_BACK), kLimit);
    GameConfig.lastSaveSlot = c.slot;
    EXPECT_EQ(LoadScreen(), 0);
    char label[16];
    std::snprintf(label, sizeof label, "No.%02d", c.slot + 1);
    std::vector<DrawCall> rows = TextCalls(label);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back().args, (std::vector<double>{20, static_cast<double>(c.y)}));
    EXPECT_EQ(rows.back().clip[1], 55) << "drawn inside the list frame";
  }
}

}  // namespace

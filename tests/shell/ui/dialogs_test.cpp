// The modal dialogs under the scripted driver: the answers of ConfirmDialog
// by initial answer and input, the keys that close MessageWindow, the veil
// and frame of each phase, where the question and its buttons stand, and a
// closed window ending a dialog at once with everything it made freed.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/kit.h"
#include "shell/input_action.h"
#include "shell/ui/cursor_graph.h"
#include "shell/ui/dialogs.h"
#include "tests/shell/ui/ui_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kLimit = 400;

// One presented frame of a dialog, as the recorder saw it.
struct Shown {
  int veil = -1;
  std::vector<DrawCall> calls;
  bool HasText(const std::string& letter) const {
    for (const DrawCall& c : calls) {
      if (c.name == "TextDrawFont" && c.text == letter) return true;
    }
    return false;
  }
  // The frame's panel outline: its top edge, (x - 5, y - 5) to (x + w + 5).
  std::vector<double> TopEdge() const {
    for (const DrawCall& c : calls) {
      if (c.name == "LineDraw" && c.color == ColorToScreen(250, 250, 250)) return c.args;
    }
    return {};
  }
  std::vector<double> CursorFill() const {
    for (const DrawCall& c : calls) {
      if (c.name == "BoxDraw" && c.color == ColorToScreen(80, 160, 250)) return c.args;
    }
    return {};
  }
};

class Dialogs : public UiTest {
 protected:
  void Start(const std::string& script) {
    InputDefaults();
    RestartWithScript(script, kLimit);
    MakeSystemGraph();
    CursorGraphRecord& mark = CursorGraph[CURSOR_SET_SELECT];
    mark.cellCount = 1;
    mark.cell[0] = MakeImage(16, 16);
    mark.lastPattern = 0;
    UnloadSystemSounds();
    ErrorLogClear();
    DrawRecordClear();
  }
  // Every frame drawn, split where the frozen screen is drawn again.
  static std::vector<Shown> Frames(int* snapshot = nullptr) {
    std::vector<Shown> out;
    int frozen = -1;
    for (const DrawCall& c : DrawRecordCalls()) {
      const bool start = c.name == "ImageDraw" && c.args == std::vector<double>{0, 0, 0} &&
                         (frozen == -1 || c.handle == frozen);
      if (start) {
        frozen = c.handle;
        out.emplace_back();
      }
      if (out.empty()) continue;
      if (c.name == "BoxDraw" && c.args == std::vector<double>{0, 0, 800, 600, 1})
        out.back().veil = c.blendParam;
      out.back().calls.push_back(c);
    }
    if (snapshot) *snapshot = frozen;
    return out;
  }
  static std::vector<int> Veils(const std::vector<Shown>& frames) {
    std::vector<int> out;
    for (const Shown& f : frames) out.push_back(f.veil);
    return out;
  }
};

std::string Press(int frame, int key) {
  return std::to_string(frame) + " key down " + std::to_string(key) + "\n" +
         std::to_string(frame + 1) + " key up " + std::to_string(key) + "\n";
}

std::string Click(int frame, int x, int y) {
  const std::string at = " mouse " + std::to_string(x) + " " + std::to_string(y);
  return std::to_string(frame) + at + " 0\n" + std::to_string(frame + 2) + at + " 1\n" +
         std::to_string(frame + 4) + at + " 0\n";
}

constexpr int kEnter = 28, kBack = 14, kRightShift = 54, kLeft = 203, kRight = 205;
// Where the answers of the question "はい？" stand on the screen.
constexpr int kYesX = 400, kNoX = 500, kAnswerY = 300;

struct Answer {
  const char* what;
  int initial;
  std::string script;
  int answer;
  bool answered;  // ended by the player, not by the frame limit
  int decideSounds, cancelSounds;
};

TEST_F(Dialogs, ConfirmDialogAnswersByInitialAnswerAndInput) {
  const std::vector<Answer> cases = {
      {"cancel keeps yes", 1, Press(30, kBack), 1, true, 0, 2},
      {"cancel keeps no", 0, Press(30, kBack), 0, true, 0, 2},
      {"cancel keeps an answer that is neither", 2, Press(30, kBack), 2, true, 0, 2},
      {"menu is a cancel", 1, Press(30, kRightShift), 1, true, 0, 2},
      {"decide on yes", 1, Press(30, kEnter), 1, true, 1, 1},
      {"decide on no", 0, Press(30, kEnter), 0, true, 1, 1},
      {"right to no, decide", 1, Press(30, kRight) + Press(34, kEnter), 0, true, 1, 1},
      {"left to yes, decide", 0, Press(30, kLeft) + Press(34, kEnter), 1, true, 1, 1},
      {"decide with nothing selected does nothing", 2, Press(30, kEnter), 2, false, 0, 1},
      {"nothing selected: decide, then a direction, then decide", 2,
       Press(30, kEnter) + Press(34, kRight) + Press(38, kEnter), 0, true, 1, 1},
      {"a click on no", 1, Click(30, kNoX, kAnswerY), 0, true, 1, 1},
      {"a click on yes", 0, Click(30, kYesX, kAnswerY), 1, true, 1, 1},
      {"a click beside the buttons does nothing", 1, Click(30, 300, kAnswerY), 1, false, 0, 1},
      {"the window closing while it waits on another button", 0, Press(30, kLeft) + "40 close\n", 0,
       true, 0, 1},
      {"the window closing while it opens", 1, "3 close\n", 1, true, 0, 1},
  };
  for (const Answer& c : cases) {
    SCOPED_TRACE(c.what);
    Start(c.script);
    EXPECT_EQ(ConfirmDialog("はい？", c.initial), c.answer);
    EXPECT_EQ(KitFrameCount() < kLimit, c.answered) << KitFrameCount();
    EXPECT_EQ(SoundsPlayed(2), c.decideSounds);
    EXPECT_EQ(SoundsPlayed(3), c.cancelSounds) << "the opening's sound and the cancel's";
    int snapshot = -1;
    Frames(&snapshot);
    int w = 0, h = 0;
    EXPECT_EQ(ImageGetSize(snapshot, &w, &h), -1) << "the frozen screen is deleted";
  }
}

TEST_F(Dialogs, ConfirmDialogLaysOutTheQuestionAndItsButtons) {
  Start(Press(40, kEnter));
  EXPECT_EQ(ConfirmDialog("はい？", 0), 0);
  std::vector<Shown> frames = Frames();
  size_t waiting = 0;
  while (waiting < frames.size() && !frames[waiting].HasText("決")) waiting++;
  ASSERT_LT(waiting, frames.size());
  const Shown& first = frames[waiting];
  // "はい？" is 56 wide and 18 high: x = 372, y = 261 (its line centred in
  // that width). The frame is held at its least width, 240, from the text's
  // left edge - 10, and 18 + 60 high.
  EXPECT_EQ(first.TopEdge(), (std::vector<double>{357, 246, 607, 246, 1}));
  EXPECT_TRUE(first.HasText("は"));
  // The buttons: 100 wide, side by side about the frame's middle, 40 above
  // its foot: yes at (382, 289), no at (482, 289), each label centred.
  std::vector<std::string> labels;
  for (const DrawCall& c : first.calls) {
    if (c.name == "TextDrawFont")
      labels.push_back(c.text + "@" + std::to_string(int(c.args[0])) + "," +
                       std::to_string(int(c.args[1])));
  }
  EXPECT_EQ(labels,
            (std::vector<std::string>{"は@374,261", "い@392,261", "？@410,261", "決@413,294",
                                      "定@431,294", "取@513,294", "消@531,294"}));
  // The cursor starts on yes and glides to no, the initial answer.
  EXPECT_EQ(first.CursorFill(), (std::vector<double>{402, 289, 502, 317, 1}));
  EXPECT_EQ(frames[waiting + 20].CursorFill(), (std::vector<double>{482, 289, 582, 317, 1}));
  // Nothing of the window's content while it opens or closes.
  for (size_t i = 0; i < frames.size(); i++) {
    if (frames[i].veil != 120) {
      EXPECT_FALSE(frames[i].HasText("決")) << i;
    }
  }
}

TEST_F(Dialogs, VeilsOfEachPhase) {
  struct Case {
    bool confirm;
    int closingStep;
    int closingFrames;  // the veil's, or the frame's 11 steps back from 240 wide
  };
  for (const Case& c : {Case{false, 8, 15}, Case{true, 12, 11}}) {
    SCOPED_TRACE(c.confirm ? "ConfirmDialog" : "MessageWindow");
    Start(Press(40, kBack));
    if (c.confirm) ConfirmDialog("A", 1);
    else MessageWindow("A");
    std::vector<int> veils = Veils(Frames());
    ASSERT_GE(veils.size(), 30u);
    // Opening: up by 8 to 120 over 15 frames, while the small frame grows.
    for (int i = 0; i < 15; i++) EXPECT_EQ(veils[i], 8 * (i + 1)) << i;
    // Closing: down by its step to 0, until the frame is back in its box.
    std::vector<int> closing;
    for (int k = 1; k <= c.closingFrames; k++)
      closing.push_back(std::max(0, 120 - k * c.closingStep));
    ASSERT_GT(veils.size(), closing.size());
    EXPECT_EQ(std::vector<int>(veils.end() - static_cast<long>(closing.size()), veils.end()),
              closing);
    EXPECT_EQ(veils[veils.size() - closing.size() - 1], 120);
  }
}

TEST_F(Dialogs, MessageWindowClosesOnlyOnDecideCancelOrMenu) {
  struct Case {
    const char* what;
    std::string script;
    bool closes;
  };
  const std::vector<Case> cases = {
      {"decide", Press(30, kEnter), true},
      {"cancel", Press(30, kBack), true},
      {"menu", Press(30, kRightShift), true},
      {"a left click", Click(30, 100, 100), true},
      {"a right click", "30 mouse 100 100 0\n32 mouse 100 100 2\n", true},
      {"a middle click", "30 mouse 100 100 0\n32 mouse 100 100 4\n", true},
      {"the other keys",
       Press(30, 200) + Press(32, 208) + Press(34, kLeft) + Press(36, kRight) + Press(38, 57) +
           Press(40, 42) + Press(42, 1) + Press(44, 2) + Press(46, 16) + Press(48, 44) +
           "50 wheel 1\n52 pad 1\n53 pad 0\n",
       false},
      {"decide held from before the window", "0 key down 28\n", false},
      {"the window closing", "30 close\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start(c.script);
    // A press the caller already used stays used in the dialog.
    if (MessageStep() == 0) {
      InputUpdate();
      InputConsume(ACTION_DECIDE);
    }
    MessageWindow("AB@nCD");
    EXPECT_EQ(KitFrameCount() < kLimit, c.closes) << KitFrameCount();
    EXPECT_EQ(SoundsPlayed(3), 1);
  }
}

TEST_F(Dialogs, MessageWindowShowsItsTextOnlyOnceOpen) {
  Start(Press(40, kEnter));
  MessageWindow("AB");
  std::vector<Shown> frames = Frames();
  ASSERT_FALSE(frames.empty());
  // "AB" is 22 x 18 from (389, 291), its line centred in that width; the
  // frame around it by 10.
  size_t shown = 0;
  for (size_t i = 0; i < frames.size(); i++) {
    const bool text = frames[i].HasText("A");
    if (!text) continue;
    shown++;
    EXPECT_EQ(frames[i].veil, 120);
    EXPECT_EQ(frames[i].TopEdge(), (std::vector<double>{374, 276, 426, 276, 1}))
        << "fully open in frame " << i;
    for (const DrawCall& d : frames[i].calls) {
      if (d.name == "TextDrawFont" && d.text == "A") {
        EXPECT_EQ(d.args, (std::vector<double>{391, 291}));
      }
    }
  }
  EXPECT_GE(shown, 20u);
  EXPECT_FALSE(frames.front().HasText("A"));
  EXPECT_FALSE(frames.back().HasText("A"));
  EXPECT_EQ(InputState(ACTION_DECIDE), 2) << "the press that closed it is used up for the caller";
}

TEST(DialogBatch, ABatchRunPrintsTheTextAndNeverOpensAWindow) {
  KitOptions o;
  o.headless = true;
  o.virtualClock = true;
  o.noAudio = true;
  o.batchText = true;
  KitSetOptions(o);
  ASSERT_EQ(KitStart(), 0);
  testing::internal::CaptureStdout();
  MessageWindow("変換しました@n3件");
  EXPECT_EQ(ConfirmDialog("続けますか？", 1), 1);
  EXPECT_EQ(ConfirmDialog("続けますか？", 0), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(KitFrameCount(), 0);
  KitEnd();
  EXPECT_EQ(out, U8(u8"変換しました\n3件\n続けますか？\n続けますか？\n"));
}

}  // namespace

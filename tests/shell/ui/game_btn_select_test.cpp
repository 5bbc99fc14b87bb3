// The selection rules of a button list, through the scripted driver: the
// mouse picks the last enabled button under the pointer (or nothing), the
// direction keys start from the first enabled button and move to the nearest
// one that way, inside the current frame before the whole list, and a
// button chosen outside a scrolling frame's window scrolls into view.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "shell/input_action.h"
#include "shell/ui/disp_frame.h"
#include "shell/ui/game_btn.h"
#include "tests/shell/ui/ui_test_support.h"

namespace {

enum Where { SCREEN, FIXED, SCROLLED };

struct ButtonDef {
  int x, y, w, h;
  Where where = SCREEN;
  bool disabled = false;
  bool hidden = false;
};

constexpr int kHead = -1;
constexpr float kAny = std::numeric_limits<float>::quiet_NaN();

struct SelectCase {
  const char* what;
  std::vector<ButtonDef> buttons;
  int current;         // index, or kHead
  std::string script;  // the input
  int frames;
  int expected;               // index, or kHead
  int sounds;                 // cursor sounds played
  float scrollFrom = 0;       // the scrolling frame's position before
  float scrollTarget = kAny;  // and its target after
};

// A column of four 100 x 30 buttons on the screen, 40 apart from (100, 100).
std::vector<ButtonDef> Column(bool firstDisabled = false) {
  return {{100, 100, 100, 30, SCREEN, firstDisabled},
          {100, 140, 100, 30},
          {100, 180, 100, 30},
          {100, 220, 100, 30}};
}

// Four rows of the scrolling frame (window 100 high over 400 of content).
std::vector<ButtonDef> Rows() {
  return {{0, 0, 200, 30, SCROLLED},
          {0, 40, 200, 30, SCROLLED},
          {0, 80, 200, 30, SCROLLED},
          {0, 120, 200, 30, SCROLLED}};
}

const std::vector<SelectCase> kCases = {
    // The mouse.
    {"the later of two overlapping buttons wins",
     {{100, 100, 50, 50}, {120, 120, 50, 50}},
     kHead,
     "0 mouse 130 130 0",
     1,
     1,
     2},
    {"the pointer on the current button keeps it quietly",
     {{100, 100, 50, 50}},
     0,
     "0 mouse 110 110 0",
     1,
     0,
     0},
    {"nothing under the mouse gives the head",
     {{100, 100, 50, 50}, {200, 100, 50, 50}},
     0,
     "0 mouse 400 400 0",
     1,
     kHead,
     0},
    {"the far edges lie outside", {{100, 100, 50, 50}}, 0, "0 mouse 150 120 0", 1, kHead, 0},
    {"an idle mouse leaves the selection alone",
     {{100, 100, 50, 50}, {200, 100, 50, 50}},
     1,
     "",
     1,
     1,
     0},
    {"a disabled button under the mouse does not count",
     {{100, 100, 50, 50, SCREEN, true}},
     kHead,
     "0 mouse 110 110 0",
     1,
     kHead,
     0},
    {"a hidden button under the mouse becomes current",
     {{100, 100, 50, 50, SCREEN, false, true}},
     kHead,
     "0 mouse 110 110 0",
     1,
     0,
     1},
    {"a button scrolled out of its window does not count",
     {{0, 150, 200, 30, SCROLLED}},
     kHead,
     "0 mouse 450 260 0",
     1,
     kHead,
     0},
    {"a button inside its frame's window counts",
     {{0, 150, 200, 30, SCROLLED}},
     kHead,
     "0 mouse 450 160 0",
     1,
     0,
     1,
     100},
    {"keys take over from the mouse until it moves again", Column(), kHead,
     "0 mouse 150 110 0\n1 key down 208\n2 key up 208", 4, 1, 2},

    // The keys, starting with nothing selected.
    {"down from the head: the first enabled button, then one down", Column(true), kHead,
     "0 key down 208", 1, 2, 1},
    {"a direction with nowhere to go: the first enabled button", Column(true), kHead,
     "0 key down 200", 1, 1, 0},
    {"a held key moves once", Column(), 0, "0 key down 208", 10, 1, 1},
    {"a disabled button is skipped",
     {{100, 100, 100, 30}, {100, 140, 100, 30, SCREEN, true}, {100, 180, 100, 30}},
     0,
     "0 key down 208",
     1,
     2,
     1},
    {"up is tried before down", Column(), 1, "0 key down 200\n0 key down 208", 1, 0, 1},
    {"left",
     {{100, 100, 50, 30}, {200, 100, 50, 30}, {300, 100, 50, 30}},
     1,
     "0 key down 203",
     1,
     0,
     1},
    {"right",
     {{100, 100, 50, 30}, {200, 100, 50, 30}, {300, 100, 50, 30}},
     1,
     "0 key down 205",
     1,
     2,
     1},
    {"equal distances go to the earlier button",
     {{300, 300, 50, 30}, {250, 200, 50, 30}, {350, 200, 50, 30}},
     0,
     "0 key down 200",
     1,
     1,
     1},
    {"5600 away is out of reach",
     {{0, 0, 10, 10}, {0, 5600, 10, 10}},
     0,
     "0 key down 208",
     1,
     0,
     0},
    {"5599 away is in reach", {{0, 0, 10, 10}, {0, 5599, 10, 10}}, 0, "0 key down 208", 1, 1, 1},

    // The frame first, then the whole list.
    {"inside the frame before a nearer button outside",
     {{0, 0, 100, 30, FIXED}, {0, 200, 100, 30, FIXED}, {100, 150, 100, 30}},
     0,
     "0 key down 208",
     1,
     1,
     1},
    {"inside the frame only what overlaps across the direction",
     {{0, 0, 50, 30, FIXED}, {100, 40, 50, 30, FIXED}, {20, 200, 50, 30, FIXED}},
     0,
     "0 key down 208",
     1,
     2,
     1},
    {"nothing that way in the frame: the whole list, sideways counted double",
     {{0, 0, 100, 30, FIXED}, {130, 70, 50, 20}, {100, 20, 50, 20}},
     0,
     "0 key down 200",
     1,
     2,
     1},
    {"2800 away in the frame is out of its reach: the whole list decides",
     {{0, 0, 100, 30, FIXED}, {0, 2800, 100, 30, FIXED}, {300, 2000, 100, 30}},
     0,
     "0 key down 208",
     1,
     2,
     1},

    // Scrolling into view.
    {"a button below the window scrolls its bottom edge into view", Rows(), 2, "0 key down 208", 1,
     3, 1, 0, 50},
    {"a button cut by the window's foot scrolls wholly into view", Rows(), 1, "0 key down 208", 1,
     2, 1, 0, 10},
    {"a button above the window scrolls its top edge into view", Rows(), 2, "0 key down 200", 1, 1,
     1, 100, 40},
    {"a button in the window leaves the scroll alone", Rows(), 3, "0 key down 200", 1, 2, 1, 50,
     50},
};

class Selection : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    UnloadSystemSounds();
  }
  void TearDown() override {
    if (head_) GameBtnDeleteAll(head_);
    head_ = nullptr;
    UiTest::TearDown();
  }
  // The list of the specs: frame FIXED at (100, 100, 200, 300), frame
  // SCROLLED at (400, 100, 200, 100) scrolling down over 400 of content.
  void Build(const std::vector<ButtonDef>& specs, float scrollFrom) {
    if (head_) GameBtnDeleteAll(head_);
    DispFrameInit(fixed_);
    DispFrameSet(fixed_, 100, 100, 200, 300);
    DispFrameJump(fixed_);
    DispFrameInit(scrolled_);
    DispFrameSet(scrolled_, 400, 100, 200, 100);
    DispFrameJump(scrolled_);
    DispFrameSetScroll(scrolled_, SCROLL_VERTICAL);
    DispFrameSetContent(scrolled_, 400);
    scrolled_.scrollPos = scrolled_.scrollTarget = scrollFrom;
    head_ = GameBtnInit();
    buttons_.clear();
    for (const ButtonDef& s : specs) {
      GameBtn* b = GameBtnAdd(head_);
      b->x = s.x;
      b->y = s.y;
      b->w = s.w;
      b->h = s.h;
      b->frame = s.where == FIXED ? &fixed_ : (s.where == SCROLLED ? &scrolled_ : nullptr);
      b->disabled = s.disabled;
      b->hidden = s.hidden;
      buttons_.push_back(b);
    }
  }
  int IndexOf(const GameBtn* b) const {
    for (size_t i = 0; i < buttons_.size(); i++) {
      if (buttons_[i] == b) return static_cast<int>(i);
    }
    return b == head_ ? kHead : -2;
  }
  GameBtn* At(int index) const { return index == kHead ? head_ : buttons_[index]; }

  GameBtn* head_ = nullptr;
  std::vector<GameBtn*> buttons_;
  DispFrame fixed_, scrolled_;
};

TEST_F(Selection, RulesOfGameBtnSelect) {
  for (const SelectCase& c : kCases) {
    SCOPED_TRACE(c.what);
    InputDefaults();
    RestartWithScript(c.script);
    ErrorLogClear();
    Build(c.buttons, c.scrollFrom);
    GameBtn* current = At(c.current);
    for (int f = 0; f < c.frames && MessageStep() == 0; f++) {
      InputUpdate();
      current = GameBtnSelect(head_, current);
      ScreenPresent();
    }
    EXPECT_EQ(IndexOf(current), c.expected);
    EXPECT_EQ(SoundsPlayed(1), c.sounds);
    if (!std::isnan(c.scrollTarget)) {
      EXPECT_EQ(scrolled_.scrollTarget, c.scrollTarget);
    }
    EXPECT_EQ(LogLines().size(), static_cast<size_t>(c.sounds))
        << "nothing but the sounds reported";
  }
}

// A fresh press is used up by the move, so the screen does not see it as
// its own; a direction that found nothing is used up as well.
TEST_F(Selection, APressThatMovesIsConsumed) {
  RestartWithScript("0 key down 208\n0 key down 205");
  Build(Column(), 0);
  ASSERT_EQ(MessageStep(), 0);
  InputUpdate();
  EXPECT_EQ(GameBtnSelect(head_, buttons_[0]), buttons_[1]);
  EXPECT_EQ(InputState(ACTION_DOWN), 2);
  EXPECT_EQ(InputState(ACTION_RIGHT), 1)
      << "down found a target first; right is left to the screen";
  EXPECT_EQ(MouseIsActive(), 0);

  // Nothing to the right of a one-column list: consumed, nothing moves.
  EXPECT_EQ(GameBtnSelect(head_, buttons_[1]), buttons_[1]);
  EXPECT_EQ(InputState(ACTION_RIGHT), 2);
}

// Walking a whole column down and back up with presses one frame apart.
TEST_F(Selection, WalksAColumnAndStopsAtItsEnds) {
  std::string script;
  for (int i = 0; i < 5; i++) {
    script +=
        std::to_string(2 * i) + " key down 208\n" + std::to_string(2 * i + 1) + " key up 208\n";
  }
  for (int i = 5; i < 10; i++) {
    script +=
        std::to_string(2 * i) + " key down 200\n" + std::to_string(2 * i + 1) + " key up 200\n";
  }
  RestartWithScript(script);
  Build(Column(true), 0);
  GameBtn* current = head_;
  std::vector<int> seen;
  for (int f = 0; f < 20 && MessageStep() == 0; f++) {
    InputUpdate();
    current = GameBtnSelect(head_, current);
    if (f % 2 == 0) seen.push_back(IndexOf(current));
    ScreenPresent();
  }
  // The disabled first button is never reached.
  EXPECT_EQ(seen, (std::vector<int>{2, 3, 3, 3, 3, 2, 1, 1, 1, 1}));
}

}  // namespace

/*
 * Tests how device events become numbered actions. RunScriptFrames replays scripts whose lines
 * give a frame and a key, pad, mouse or wheel event, and each frame's callback calls InputUpdate
 * before reading InputState. The cases cover the default and fixed bindings, bindings loaded from
 * the settings file, key repeat, consumed presses, mouse activity and the screen edge, pointer
 * rectangles, and taps and holds on the digit keys.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/input.h"
#include "shell/config.h"
#include "shell/input_action.h"
#include "tests/shell/shell_test_support.h"

namespace {

class InputActionTest : public ::testing::Test {
 protected:
  // Config and bindings are global, so they are reset both before and after each test.
  void SetUp() override {
    ConfigDefault();
    InputDefaults();
  }
  void TearDown() override {
    ConfigDefault();
    InputDefaults();
  }
};

// Collects every action whose InputState is not 0, counting held presses and consumed ones alike.
std::set<int> PressedActions() {
  std::set<int> held;
  for (int a = 0; a < INPUT_ACTION_COUNT; a++) {
    if (InputState(a) != 0) held.insert(a);
  }
  return held;
}

// One device event held for a frame and let go on the next.
struct Press {
  std::string down, up;
  std::set<int> actions;
};

Press Key(int code, std::set<int> actions) {
  return {"key down " + std::to_string(code), "key up " + std::to_string(code), std::move(actions)};
}
Press Pad(int bits, std::set<int> actions) {
  return {"pad " + std::to_string(bits), "pad 0", std::move(actions)};
}
// Clicks happen at 400,300, well inside the screen, so the mouse counts as active.
Press Click(int buttons, std::set<int> actions) {
  return {"mouse 400 300 " + std::to_string(buttons), "mouse 400 300 0", std::move(actions)};
}

// Runs the presses two frames apart and checks which actions each one holds.
void ExpectPresses(const std::vector<Press>& presses) {
  std::string script;
  for (size_t i = 0; i < presses.size(); i++) {
    // Press i goes down on frame 2i+1 and up on frame 2i+2; for example press 0 is down on frame 1
    // and up on frame 2, and frame 0 has no event.
    script += std::to_string(2 * i + 1) + " " + presses[i].down + "\n";
    script += std::to_string(2 * i + 2) + " " + presses[i].up + "\n";
  }
  std::vector<std::set<int>> seen(presses.size());
  RunScriptFrames(script, static_cast<int>(2 * presses.size() + 1), [&](int f) {
    InputUpdate();
    // Odd frame f holds press f/2, so frame 1 reads press 0 and frame 3 reads press 1.
    if (f % 2 == 1) seen[f / 2] = PressedActions();
    if (f % 2 == 0 && f > 0) {
      // Even frame f releases press f/2-1, so on frame 2 press 0 must hold nothing.
      EXPECT_EQ(PressedActions(), std::set<int>{}) << "released after " << presses[f / 2 - 1].down;
    }
  });
  for (size_t i = 0; i < presses.size(); i++)
    EXPECT_EQ(seen[i], presses[i].actions) << presses[i].down;
}

TEST_F(InputActionTest, DefaultBindingsAndFixedKeys) {
  // Right Shift raises both 14 and 15, while F1 and pad bit 30 raise nothing.
  ExpectPresses({
      Key(KEY_UP, {0}),         Key(KEY_W, {0}),           Key(KEY_DOWN, {1}),
      Key(KEY_S, {1}),          Key(KEY_LEFT, {2}),        Key(KEY_A, {2}),
      Key(KEY_RIGHT, {3}),      Key(KEY_D, {3}),           Key(KEY_Q, {4}),
      Key(KEY_E, {5}),          Key(KEY_R, {6}),           Key(KEY_F, {7}),
      Key(KEY_Z, {8}),          Key(KEY_X, {9}),           Key(KEY_C, {10}),
      Key(KEY_V, {11}),         Key(KEY_B, {12}),          Key(KEY_SPACE, {13}),
      Key(KEY_LSHIFT, {14}),    Key(KEY_RSHIFT, {14, 15}), Key(KEY_RETURN, {16}),
      Key(KEY_BACK, {17}),      Key(KEY_1, {18}),          Key(KEY_NUMPAD1, {18}),
      Key(KEY_5, {22}),         Key(KEY_NUMPAD5, {22}),    Key(KEY_9, {26}),
      Key(KEY_NUMPAD9, {26}),   Key(KEY_0, {27}),          Key(KEY_NUMPAD0, {27}),
      Key(KEY_F1, {}),          Pad(PAD_UP, {0}),          Pad(PAD_DOWN, {1}),
      Pad(PAD_LEFT, {2}),       Pad(PAD_RIGHT, {3}),       Pad(1 << 4, {16}),
      Pad(1 << 5, {17}),        Pad(1 << 6, {15}),         Pad(1 << 7, {4}),
      Pad(1 << 17, {14}),       Pad(1 << 30, {}),          Click(MOUSE_LEFT, {16}),
      Click(MOUSE_RIGHT, {17}), Click(MOUSE_MIDDLE, {15}), Click(8, {4}),
      Click(16, {5}),
  });
}

// The settings file stores the bindings unchecked: a value no device can
// produce stands for the default, -1 unbinds, anything valid rebinds.
TEST_F(InputActionTest, BindingsFromTheSettingsFile) {
  // Action 16 gets values no device can produce and keeps Return, pad bit 4 and the left button;
  // action 17 does the same; action 0 loses Up and pad Up but still answers W; action 4 moves to A
  // and pad bit 31, and loses mouse button 8.
  InputAction[16].keyCode = 999;
  InputAction[16].padBit = 40;
  InputAction[16].mouseBit = -7;
  InputAction[17].keyCode = -2;
  InputAction[17].padBit = 32;
  InputAction[17].mouseBit = 1000;
  InputAction[0].keyCode = -1;
  InputAction[0].padBit = -1;
  InputAction[4].keyCode = KEY_A;
  InputAction[4].padBit = 31;
  InputAction[4].mouseBit = -1;
  ExpectPresses({
      Key(KEY_RETURN, {16}),
      Pad(1 << 4, {16}),
      Click(MOUSE_LEFT, {16}),
      Key(KEY_BACK, {17}),
      Pad(1 << 5, {17}),
      Click(MOUSE_RIGHT, {17}),
      Key(KEY_UP, {}),
      Pad(PAD_UP, {}),
      Key(KEY_W, {0}),
      Key(KEY_A, {2, 4}),
      Key(KEY_Q, {}),
      Pad(1 << 31, {4}),
      Click(8, {}),
  });
}

TEST_F(InputActionTest, KeyRepeatPressesOnFramesOne25And30) {
  std::vector<int> presses;
  // Held from frame 1 to 61, the key presses on frame 1, then 24 frames later on frame 25, then
  // every 5 frames; pressing it again on frame 64 gives a fresh press at once.
  RunScriptFrames("1 key down 28\n62 key up 28\n64 key down 28\n66 key up 28\n", 70, [&](int f) {
    InputUpdate();
    // InputRepeat runs every frame before the read, and consuming each press is what lets the next
    // repeat read as 1 again.
    InputRepeat(ACTION_DECIDE);
    if (InputState(ACTION_DECIDE) == 1) {
      presses.push_back(f);
      InputConsume(ACTION_DECIDE);
    }
  });
  EXPECT_EQ(presses, (std::vector<int>{1, 25, 30, 35, 40, 45, 50, 55, 60, 64}));
}

TEST_F(InputActionTest, AConsumedPressReadsTwoUntilReleased) {
  std::vector<int> states;
  // Trace: 0 on frame 0, 1 on frames 1 and 2, then 2 after the consume until the release on frame
  // 5, and a new press on frame 6 reads 1 again.
  RunScriptFrames("1 key down 57\n5 key up 57\n6 key down 57\n7 key up 57\n", 8, [&](int f) {
    InputUpdate();
    states.push_back(InputState(ACTION_MODIFIER));
    if (f == 2) {
      InputConsume(ACTION_MODIFIER);
      states.push_back(InputState(ACTION_MODIFIER));
    }
  });
  EXPECT_EQ(states, (std::vector<int>{0, 1, 1, 2, 2, 2, 0, 1, 0}));
}

TEST_F(InputActionTest, MouseActivity) {
  std::vector<int> active;
  std::vector<std::set<int>> held;
  const char* script =
      "1 mouse 400 300 0\n"    // moved: active for 600 frames
      "610 mouse 400 300 1\n"  // a click without moving wakes it
      "611 mouse 400 300 0\n"
      "620 mouse 0 300 0\n"  // the edge of the screen
      "621 mouse 799 599 0\n"
      "622 mouse 800 300 0\n"
      "623 mouse -5 -5 0\n"
      "624 mouse 400 300 0\n"
      "630 wheel -1\n"
      "631 wheel 2\n"
      "640 mouse 0 0 0\n"
      "641 wheel -1\n"
      "642 mouse 0 0 1\n"
      "643 mouse 0 0 0\n"
      "644 wheel 3\n"
      "650 mouse 300 200 0\n";
  RunScriptFrames(script, 660, [&](int f) {
    // MouseReset before the update makes the mouse inactive from frame 655 on.
    if (f == 655) MouseReset();
    InputUpdate();
    active.push_back(MouseIsActive());
    held.push_back(PressedActions());
  });
  ASSERT_EQ(active.size(), 660u);
  struct Expect {
    int frame;
    int active;
    std::set<int> held;
  } expects[] = {
      {0, 0, {}},   {1, 1, {}},    {600, 1, {}},  {601, 0, {}}, {609, 0, {}}, {610, 1, {16}},
      {611, 1, {}}, {619, 1, {}},  {620, 0, {}},  {621, 1, {}}, {622, 0, {}}, {623, 0, {}},
      {624, 1, {}}, {630, 1, {6}}, {631, 1, {7}}, {632, 1, {}}, {640, 0, {}}, {641, 0, {}},
      {642, 0, {}}, {644, 0, {}},  {650, 1, {}},  {654, 1, {}}, {655, 0, {}}, {659, 0, {}},
  };
  for (const Expect& e : expects) {
    EXPECT_EQ(active[e.frame], e.active) << "frame " << e.frame;
    EXPECT_EQ(held[e.frame], e.held) << "frame " << e.frame;
  }
}

TEST_F(InputActionTest, WithTheMouseSettingOffThePointerIsFollowedButNeverActive) {
  // With mouseOn at 0 the position is still tracked, but the mouse never becomes active and raises
  // no actions.
  GameConfig.mouseOn = 0;
  std::vector<std::set<int>> held;
  int activeFrames = 0;
  RunScriptFrames("1 mouse 400 300 1\n2 mouse 420 310 0\n3 wheel -1\n", 5, [&](int) {
    InputUpdate();
    activeFrames += MouseIsActive();
    held.push_back(PressedActions());
  });
  EXPECT_EQ(activeFrames, 0);
  EXPECT_EQ(MouseState.x, 420);
  EXPECT_EQ(MouseState.y, 310);
  for (const std::set<int>& h : held) EXPECT_EQ(h, std::set<int>{});
}

TEST_F(InputActionTest, PointerRectangles) {
  MouseState.x = 10;
  MouseState.y = 20;
  MouseState.active = 0;  // the tests ignore it
  // The far edges are outside: x of 10 falls out of 0..10 and y of 20 falls out of 0..20.
  EXPECT_EQ(MouseInXYXY(10, 20, 11, 21), 1);
  EXPECT_EQ(MouseInXYXY(0, 0, 10, 30), 0);
  EXPECT_EQ(MouseInXYXY(0, 0, 30, 20), 0);
  EXPECT_EQ(MouseInXYWH(10, 20, 1, 1), 1);
  EXPECT_EQ(MouseInXYWH(5, 5, 5, 20), 0);
  EXPECT_EQ(MouseInXYWH(11, 20, 5, 5), 0);
  // The largest width and height still contain the point.
  EXPECT_EQ(MouseInXYWH(0, 0, 0x7FFFFFFF, 0x7FFFFFFF), 1);
}

TEST_F(InputActionTest, DigitsTellTapsFromHolds) {
  std::vector<std::pair<int, int>> one, zero;
  const char* script =
      "1 key down 2\n6 key up 2\n"       // a tap
      "20 key down 2\n60 key up 2\n"     // a hold: one long press 20 updates in
      "70 key down 79\n72 key up 79\n"   // keypad 1 is digit 1 too
      "80 key down 11\n85 key up 11\n"   // digit 0 has the tenth record
      "100 key down 2\n119 key up 2\n"   // released on the 19th update: still a tap
      "130 key down 2\n150 key up 2\n";  // released on the 20th: neither
  RunScriptFrames(script, 160, [&](int f) {
    InputUpdate();
    // TapHoldUpdate runs after InputUpdate; result is non-zero only on the frame a tap (1) or a
    // hold (2) is decided, in records 1 to 9 for digits 1 to 9 and record 10 for 0.
    TapHoldUpdate();
    if (TapHoldState[1].result) one.push_back({f, TapHoldState[1].result});
    if (TapHoldState[10].result) zero.push_back({f, TapHoldState[10].result});
    // Digits 2 to 9 are never pressed, so their results stay 0 on every frame.
    for (int n = 2; n < 10; n++) EXPECT_EQ(TapHoldState[n].result, 0) << f;
  });
  EXPECT_EQ(one, (std::vector<std::pair<int, int>>{{6, 1}, {40, 2}, {72, 1}, {119, 1}}));
  EXPECT_EQ(zero, (std::vector<std::pair<int, int>>{{85, 1}}));
}

}  // namespace

/*
 * Turns keyboard, pad and mouse state into 28 numbered actions, and tracks the mouse and the short
 * or long taps of the digit actions. InputDefaults must run before ConfigLoad, which falls back on
 * the defaults it sets and then overwrites the bindings. Each frame, InputUpdate samples the
 * devices, calls MouseUpdate, sets pressed and clears consumed on release. InputState,
 * InputConsume, InputRepeat and TapHoldUpdate then read and mark that state, so they belong after
 * it.
 */
#include "shell/input_action.h"

#include "platform/input.h"
#include "shell/config.h"
#include "shell/math_util.h"

InputActionRecord InputAction[INPUT_ACTION_COUNT];
MouseStateRecord MouseState;
TapHoldRecord TapHoldState[TAP_HOLD_COUNT];

namespace {

struct ActionDefault {
  int keyCode, padBit, mouseBit;
  int fixedKeys[2];  // keys that always count besides the binding; 0 none
};

const ActionDefault kDefaults[INPUT_ACTION_COUNT] = {
    {KEY_UP, 3, -1, {KEY_W, 0}},
    {KEY_DOWN, 0, -1, {KEY_S, 0}},
    {KEY_LEFT, 1, -1, {KEY_A, 0}},
    {KEY_RIGHT, 2, -1, {KEY_D, 0}},
    {KEY_Q, 7, 3, {0, 0}},
    {KEY_E, 8, 4, {0, 0}},
    {KEY_R, 9, -1, {0, 0}},   // and the wheel turned down
    {KEY_F, 10, -1, {0, 0}},  // and the wheel turned up
    {KEY_Z, 11, -1, {0, 0}},
    {KEY_X, 12, -1, {0, 0}},
    {KEY_C, 13, -1, {0, 0}},
    {KEY_V, 14, -1, {0, 0}},
    {KEY_B, 15, -1, {0, 0}},
    {KEY_SPACE, 16, -1, {0, 0}},
    {KEY_LSHIFT, 17, -1, {KEY_LSHIFT, KEY_RSHIFT}},
    {KEY_RSHIFT, 6, 2, {0, 0}},  // right Shift is thus also action 14
    {KEY_RETURN, 4, 0, {0, 0}},
    {KEY_BACK, 5, 1, {0, 0}},
    {-1, -1, -1, {KEY_1, KEY_NUMPAD1}},
    {-1, -1, -1, {KEY_2, KEY_NUMPAD2}},
    {-1, -1, -1, {KEY_3, KEY_NUMPAD3}},
    {-1, -1, -1, {KEY_4, KEY_NUMPAD4}},
    {-1, -1, -1, {KEY_5, KEY_NUMPAD5}},
    {-1, -1, -1, {KEY_6, KEY_NUMPAD6}},
    {-1, -1, -1, {KEY_7, KEY_NUMPAD7}},
    {-1, -1, -1, {KEY_8, KEY_NUMPAD8}},
    {-1, -1, -1, {KEY_9, KEY_NUMPAD9}},
    {-1, -1, -1, {KEY_0, KEY_NUMPAD0}},
};

// Bindings come from the settings file unchecked; a value no device can
// produce (or one that would index past the key state or shift past the
// bits) stands for the action's default.
int KeyBinding(const InputActionRecord& a) {
  return (a.keyCode >= -1 && a.keyCode <= 255) ? a.keyCode : a.defaultKeyCode;
}

int BitBinding(int bit, int defaultBit) { return (bit >= -1 && bit <= 31) ? bit : defaultBit; }

// Shifted unsigned so bit 31 reads without touching the sign; bit -1 is never set.
bool BitSet(int bits, int bit) { return bit >= 0 && ((static_cast<unsigned>(bits) >> bit) & 1u); }

bool ValidAction(int action) { return action >= 0 && action < INPUT_ACTION_COUNT; }

}  // namespace

void InputDefaults() {
  for (int i = 0; i < INPUT_ACTION_COUNT; i++) {
    InputActionRecord& a = InputAction[i];
    a.defaultKeyCode = kDefaults[i].keyCode;
    a.defaultPadBit = kDefaults[i].padBit;
    a.defaultMouseBit = kDefaults[i].mouseBit;
    a.keyCode = a.defaultKeyCode;
    a.padBit = a.defaultPadBit;
    a.mouseBit = a.defaultMouseBit;
    a.pressed = 0;
    a.consumed = 0;
    a.holdFrames = 0;
  }
  for (TapHoldRecord& r : TapHoldState) r = TapHoldRecord{};
  MouseState = MouseStateRecord{};
}

void InputUpdate() {
  char keys[256];
  KeyboardGetState(keys);
  int pad = JoypadGetState(1);
  int buttons = MouseGetButtons();
  int wheel = MouseGetWheel(1);
  MouseUpdate();
  bool mouse = MouseState.active != 0;

  for (int i = 0; i < INPUT_ACTION_COUNT; i++) {
    InputActionRecord& a = InputAction[i];
    bool held = false;
    // Fixed keys count whatever the binding says, so rebinding action 0 still leaves W working.
    for (int key : kDefaults[i].fixedKeys) {
      if (key > 0 && keys[key] == 1) held = true;
    }
    // The wheel counts only while the mouse is active: a negative turn holds action 6, a positive
    // turn holds action 7.
    if (i == 6 && mouse && wheel < 0) held = true;
    if (i == 7 && mouse && wheel > 0) held = true;
    int key = KeyBinding(a);
    if (key >= 0 && keys[key] == 1) held = true;
    if (BitSet(pad, BitBinding(a.padBit, a.defaultPadBit))) held = true;
    if (mouse && BitSet(buttons, BitBinding(a.mouseBit, a.defaultMouseBit))) held = true;
    if (held) {
      a.pressed = 1;
    } else {
      a.pressed = 0;
      a.consumed = 0;
    }
  }
}

int InputState(int action) {
  if (!ValidAction(action)) return 0;
  if (InputAction[action].consumed == 1) return 2;
  return InputAction[action].pressed == 1 ? 1 : 0;
}

void InputConsume(int action) {
  if (ValidAction(action)) InputAction[action].consumed = 1;
}

void InputRepeat(int action) {
  if (!ValidAction(action)) return;
  InputActionRecord& a = InputAction[action];
  if (InputState(action) == 0) {
    a.holdFrames = 0;
    return;
  }
  a.holdFrames++;
  // Past 20 held frames, a hold count divisible by 5 clears consumed and any other count sets it:
  // counts 21 to 24 read 2, count 25 reads 1, counts 26 to 29 read 2 again.
  if (a.holdFrames > 20) a.consumed = a.holdFrames % 5 == 0 ? 0 : 1;
}

void MouseUpdate() {
  int nx = 0, ny = 0;
  MouseGetPosition(&nx, &ny);
  MouseShowCursor(nx >= 0 && nx < 800 && ny >= 0 && ny < 600 ? 0 : 1);
  // With the mouse off, the position is still tracked, so switching it on does not treat the first
  // frame as a move.
  if (!GameConfig.mouseOn) {
    MouseState.active = 0;
    MouseState.idleTimer = 0;
    MouseState.x = nx;
    MouseState.y = ny;
    return;
  }
  if (nx != MouseState.x || ny != MouseState.y || MouseGetButtons() != 0) {
    // A move or a held button gives 600 frames of activity; while the mouse stands still, Approach
    // takes the timer toward 0, and active ends once it gets there.
    MouseState.idleTimer = 600;
  } else {
    MouseState.idleTimer =
        static_cast<int>(Approach(static_cast<float>(MouseState.idleTimer), 0, 1));
  }
  MouseState.x = nx;
  MouseState.y = ny;
  MouseState.active = MouseState.x > 0 && MouseState.x < 800 && MouseState.y > 0 &&
                      MouseState.y < 600 && MouseState.idleTimer > 0;
}

int MouseIsActive() { return MouseState.active; }

int MouseInXYXY(int x1, int y1, int x2, int y2) {
  return x1 <= MouseState.x && MouseState.x < x2 && y1 <= MouseState.y && MouseState.y < y2 ? 1 : 0;
}

int MouseInXYWH(int x, int y, int w, int h) {
  // In 64 bits: a far corner past the int range still counts.
  long long px = MouseState.x, py = MouseState.y;
  // Half-open: x is inside and x + w is not, so x 10 with w 5 covers 10 to 14.
  return x <= px && px < static_cast<long long>(x) + w && y <= py &&
                 py < static_cast<long long>(y) + h
             ? 1
             : 0;
}

void MouseReset() {
  MouseState.active = 0;
  MouseState.idleTimer = 0;
}

void TapHoldUpdate() {
  // Record 0 is never updated; record n follows action INPUT_DIGIT_FIRST - 1 + n.
  for (int n = 1; n < TAP_HOLD_COUNT; n++) {
    TapHoldRecord& r = TapHoldState[n];
    int s = InputState(INPUT_DIGIT_FIRST - 1 + n);
    if (r.timer > 0) r.timer--;
    switch (r.state) {
      case TAP_WAIT_RELEASE:
        if (s == 0) r.state = TAP_WAIT_PRESS;
        break;
      case TAP_WAIT_PRESS:
        if (s > 0) {
          r.state = TAP_PRESSED;
          // A release while the timer is still above 0 is a short tap, and still being held when
          // it reaches 0 is a long one. A release on exactly that frame gives neither.
          r.timer = 20;
        }
        break;
      case TAP_PRESSED:
        if (s == 0 && r.timer > 0) {
          r.state = TAP_SHORT;
          // The timer of 1 reaches 0 on the next update, so a result of 1 or 2 lasts exactly one
          // frame before the record waits for a release.
          r.timer = 1;
        } else if (s > 0 && r.timer == 0) {
          r.state = TAP_LONG;
          r.timer = 1;
        } else if (r.timer == 0) {
          r.state = TAP_WAIT_RELEASE;
        }
        break;
      case TAP_SHORT:
      case TAP_LONG:
        if (r.timer == 0) r.state = TAP_WAIT_RELEASE;
        break;
      default:
        r.state = TAP_WAIT_RELEASE;  // a record that was never set up
        break;
    }
    r.result = r.state == TAP_SHORT ? 1 : (r.state == TAP_LONG ? 2 : 0);
  }
}

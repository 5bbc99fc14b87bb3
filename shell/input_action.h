// The 28 input actions. The game never asks for a key, pad button or mouse
// button itself: InputUpdate polls the devices once a frame and sets for
// every action whether it is held; screens read InputState (1 newly pressed,
// 2 held after being used), mark a press used with InputConsume, and turn a
// held action into repeated presses with InputRepeat.
//
// Actions: 0 up, 1 down, 2 left, 3 right, 4 and 5 game functions, 6 and 7
// scroll or zoom (also the mouse wheel), 8 to 12 game functions, 13 modifier,
// 14 repeat-designation modifier (both Shift keys), 15 menu or back, 16
// decide, 17 cancel, 18 to 27 the digits 1 to 9 and 0.
#pragma once

constexpr int INPUT_ACTION_COUNT = 28;
// Actions 0..17 have one rebindable key, pad button and mouse button each;
// the digit actions answer only their fixed keys.
constexpr int INPUT_BINDABLE_COUNT = 18;
constexpr int INPUT_DIGIT_FIRST = 18;

enum : int {
  ACTION_UP = 0,
  ACTION_DOWN = 1,
  ACTION_LEFT = 2,
  ACTION_RIGHT = 3,
  ACTION_MODIFIER = 13,
  ACTION_REPEAT = 14,
  ACTION_MENU = 15,
  ACTION_DECIDE = 16,
  ACTION_CANCEL = 17,
};

// One action's bindings and its state in the current frame.
//
// The current bindings (keyCode, padBit, mouseBit) come from the settings
// file and are written back to it as they are. Valid values: keyCode -1
// (none) or a DirectInput scan code 0..255; padBit and mouseBit -1 (none) or
// a bit number 0..31, tested as 1 << n in JoypadGetState and
// MouseGetButtons. A value outside its range counts as the action's default.
struct InputActionRecord {
  int padBit;
  int keyCode;
  int mouseBit;
  int defaultPadBit;
  int defaultKeyCode;
  int defaultMouseBit;
  int pressed;     // 0/1: held in the current frame
  int consumed;    // 0/1: the current press was used; cleared on release
  int holdFrames;  // frames held, counted by InputRepeat
};

extern InputActionRecord InputAction[INPUT_ACTION_COUNT];

struct MouseStateRecord {
  unsigned char active;  // 0/1: on the screen and moved or clicked in the last 600 frames
  int x;                 // pointer in the 800 x 600 screen
  int y;
  int idleTimer;  // frames left before an unmoved mouse becomes inactive
};

extern MouseStateRecord MouseState;

// Short and long presses of the digit actions: record n (1..10) belongs to
// action 17 + n (10 is the digit 0); record 0 stays empty.
enum : int {
  TAP_WAIT_RELEASE = 0,
  TAP_WAIT_PRESS = 1,
  TAP_PRESSED = 2,
  TAP_SHORT = 3,
  TAP_LONG = 4,
};
constexpr int TAP_HOLD_COUNT = 11;

struct TapHoldRecord {
  int state;   // TAP_*
  int timer;   // counted down by 1 every update, never below 0
  int result;  // 0 none, 1 short press, 2 long press; valid for the update that set it
};

extern TapHoldRecord TapHoldState[TAP_HOLD_COUNT];

// Default bindings into the defaults and the current bindings; every press,
// hold, tap-hold record and the mouse state cleared.
void InputDefaults();
// Once at the top of every screen frame: polls keyboard, pad 1, mouse
// buttons and wheel, steps the mouse, and sets pressed for every action.
void InputUpdate();
// 2 when the press was used, 1 when pressed, else 0 (also for a bad action).
int InputState(int action);
void InputConsume(int action);
// Key repeat of a held action: with the screen consuming every 1, a held
// action reads 1 on its first frame, then on frames 25, 30, 35, ... of
// holding. Called after InputUpdate, before the screen reads the action.
void InputRepeat(int action);

// The mouse step of InputUpdate. The mouse counts only while active: the
// setting is on, the pointer is inside the screen (not on its edge) and it
// moved or a button was down within the last 600 frames.
void MouseUpdate();
int MouseIsActive();
// The pointer in [x1, x2) x [y1, y2), active or not.
int MouseInXYXY(int x1, int y1, int x2, int y2);
// The pointer in [x, x + w) x [y, y + h), active or not.
int MouseInXYWH(int x, int y, int w, int h);
// The keyboard takes over: the mouse is inactive until it moves or clicks.
void MouseReset();

// Per frame, right after InputUpdate (the battle's number keys): a digit
// released within 19 updates of its press gives one short press, one held
// for 20 updates one long press; then the record waits for the release.
void TapHoldUpdate();

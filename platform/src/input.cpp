// Keyboard, mouse and pad state, kept by the layer from the events it gets.

#include <SDL2/SDL.h>

#include <cstring>

#include "platform/input.h"
#include "platform/sjis.h"
#include "platform/src/kit_internal.h"

namespace {

// The one device state: InputHandleEvent writes it, the getters below read it, and start and end
// reset it.
InputDeviceState gInput;
// At most one pad is open: a game controller if SDL recognises one, else a raw joystick, never
// both.
SDL_GameController* gController = nullptr;
SDL_Joystick* gJoystick = nullptr;

// Pairs an SDL scan code with a KEY_ code; both lookups below scan kScanMap in order.
struct ScanPair {
  SDL_Scancode sdl;
  int dik;
};

// Keys by their place on the keyboard: a Japanese key sends the scan code of
// the US key in the same place, plus the keys only the Japanese board has.
const ScanPair kScanMap[] = {
    {SDL_SCANCODE_ESCAPE, KEY_ESCAPE},
    {SDL_SCANCODE_1, KEY_1},
    {SDL_SCANCODE_2, KEY_2},
    {SDL_SCANCODE_3, KEY_3},
    {SDL_SCANCODE_4, KEY_4},
    {SDL_SCANCODE_5, KEY_5},
    {SDL_SCANCODE_6, KEY_6},
    {SDL_SCANCODE_7, KEY_7},
    {SDL_SCANCODE_8, KEY_8},
    {SDL_SCANCODE_9, KEY_9},
    {SDL_SCANCODE_0, KEY_0},
    {SDL_SCANCODE_MINUS, KEY_MINUS},
    {SDL_SCANCODE_EQUALS, KEY_EQUALS},
    {SDL_SCANCODE_BACKSPACE, KEY_BACK},
    {SDL_SCANCODE_TAB, KEY_TAB},
    {SDL_SCANCODE_Q, KEY_Q},
    {SDL_SCANCODE_W, KEY_W},
    {SDL_SCANCODE_E, KEY_E},
    {SDL_SCANCODE_R, KEY_R},
    {SDL_SCANCODE_T, KEY_T},
    {SDL_SCANCODE_Y, KEY_Y},
    {SDL_SCANCODE_U, KEY_U},
    {SDL_SCANCODE_I, KEY_I},
    {SDL_SCANCODE_O, KEY_O},
    {SDL_SCANCODE_P, KEY_P},
    {SDL_SCANCODE_LEFTBRACKET, KEY_LBRACKET},
    {SDL_SCANCODE_RIGHTBRACKET, KEY_RBRACKET},
    {SDL_SCANCODE_RETURN, KEY_RETURN},
    {SDL_SCANCODE_LCTRL, KEY_LCONTROL},
    {SDL_SCANCODE_A, KEY_A},
    {SDL_SCANCODE_S, KEY_S},
    {SDL_SCANCODE_D, KEY_D},
    {SDL_SCANCODE_F, KEY_F},
    {SDL_SCANCODE_G, KEY_G},
    {SDL_SCANCODE_H, KEY_H},
    {SDL_SCANCODE_J, KEY_J},
    {SDL_SCANCODE_K, KEY_K},
    {SDL_SCANCODE_L, KEY_L},
    {SDL_SCANCODE_SEMICOLON, KEY_SEMICOLON},
    {SDL_SCANCODE_APOSTROPHE, KEY_APOSTROPHE},
    {SDL_SCANCODE_GRAVE, KEY_GRAVE},
    {SDL_SCANCODE_LSHIFT, KEY_LSHIFT},
    {SDL_SCANCODE_BACKSLASH, KEY_BACKSLASH},
    {SDL_SCANCODE_NONUSHASH, KEY_BACKSLASH},
    {SDL_SCANCODE_Z, KEY_Z},
    {SDL_SCANCODE_X, KEY_X},
    {SDL_SCANCODE_C, KEY_C},
    {SDL_SCANCODE_V, KEY_V},
    {SDL_SCANCODE_B, KEY_B},
    {SDL_SCANCODE_N, KEY_N},
    {SDL_SCANCODE_M, KEY_M},
    {SDL_SCANCODE_COMMA, KEY_COMMA},
    {SDL_SCANCODE_PERIOD, KEY_PERIOD},
    {SDL_SCANCODE_SLASH, KEY_SLASH},
    {SDL_SCANCODE_RSHIFT, KEY_RSHIFT},
    {SDL_SCANCODE_KP_MULTIPLY, KEY_MULTIPLY},
    {SDL_SCANCODE_LALT, KEY_LALT},
    {SDL_SCANCODE_SPACE, KEY_SPACE},
    {SDL_SCANCODE_CAPSLOCK, KEY_CAPITAL},
    {SDL_SCANCODE_F1, KEY_F1},
    {SDL_SCANCODE_F2, KEY_F2},
    {SDL_SCANCODE_F3, KEY_F3},
    {SDL_SCANCODE_F4, KEY_F4},
    {SDL_SCANCODE_F5, KEY_F5},
    {SDL_SCANCODE_F6, KEY_F6},
    {SDL_SCANCODE_F7, KEY_F7},
    {SDL_SCANCODE_F8, KEY_F8},
    {SDL_SCANCODE_F9, KEY_F9},
    {SDL_SCANCODE_F10, KEY_F10},
    {SDL_SCANCODE_NUMLOCKCLEAR, KEY_NUMLOCK},
    {SDL_SCANCODE_SCROLLLOCK, KEY_SCROLL},
    {SDL_SCANCODE_KP_7, KEY_NUMPAD7},
    {SDL_SCANCODE_KP_8, KEY_NUMPAD8},
    {SDL_SCANCODE_KP_9, KEY_NUMPAD9},
    {SDL_SCANCODE_KP_MINUS, KEY_SUBTRACT},
    {SDL_SCANCODE_KP_4, KEY_NUMPAD4},
    {SDL_SCANCODE_KP_5, KEY_NUMPAD5},
    {SDL_SCANCODE_KP_6, KEY_NUMPAD6},
    {SDL_SCANCODE_KP_PLUS, KEY_ADD},
    {SDL_SCANCODE_KP_1, KEY_NUMPAD1},
    {SDL_SCANCODE_KP_2, KEY_NUMPAD2},
    {SDL_SCANCODE_KP_3, KEY_NUMPAD3},
    {SDL_SCANCODE_KP_0, KEY_NUMPAD0},
    {SDL_SCANCODE_KP_PERIOD, KEY_DECIMAL},
    {SDL_SCANCODE_NONUSBACKSLASH, KEY_OEM_102},
    {SDL_SCANCODE_F11, KEY_F11},
    {SDL_SCANCODE_F12, KEY_F12},
    {SDL_SCANCODE_F13, KEY_F13},
    {SDL_SCANCODE_F14, KEY_F14},
    {SDL_SCANCODE_F15, KEY_F15},
    {SDL_SCANCODE_INTERNATIONAL2, KEY_KANA},
    {SDL_SCANCODE_INTERNATIONAL1, KEY_RO},
    {SDL_SCANCODE_INTERNATIONAL4, KEY_CONVERT},
    {SDL_SCANCODE_INTERNATIONAL5, KEY_NOCONVERT},
    {SDL_SCANCODE_INTERNATIONAL3, KEY_YEN},
    {SDL_SCANCODE_KP_EQUALS, KEY_NUMPADEQUALS},
    {SDL_SCANCODE_LANG5, KEY_KANJI},
    {SDL_SCANCODE_KP_ENTER, KEY_NUMPADENTER},
    {SDL_SCANCODE_RCTRL, KEY_RCONTROL},
    {SDL_SCANCODE_MUTE, KEY_MUTE},
    {SDL_SCANCODE_VOLUMEDOWN, KEY_VOLUMEDOWN},
    {SDL_SCANCODE_VOLUMEUP, KEY_VOLUMEUP},
    {SDL_SCANCODE_KP_COMMA, KEY_NUMPADCOMMA},
    {SDL_SCANCODE_KP_DIVIDE, KEY_DIVIDE},
    {SDL_SCANCODE_PRINTSCREEN, KEY_SYSRQ},
    {SDL_SCANCODE_RALT, KEY_RALT},
    {SDL_SCANCODE_PAUSE, KEY_PAUSE},
    {SDL_SCANCODE_HOME, KEY_HOME},
    {SDL_SCANCODE_UP, KEY_UP},
    {SDL_SCANCODE_PAGEUP, KEY_PRIOR},
    {SDL_SCANCODE_LEFT, KEY_LEFT},
    {SDL_SCANCODE_RIGHT, KEY_RIGHT},
    {SDL_SCANCODE_END, KEY_END},
    {SDL_SCANCODE_DOWN, KEY_DOWN},
    {SDL_SCANCODE_PAGEDOWN, KEY_NEXT},
    {SDL_SCANCODE_INSERT, KEY_INSERT},
    {SDL_SCANCODE_DELETE, KEY_DELETE},
    {SDL_SCANCODE_LGUI, KEY_LWIN},
    {SDL_SCANCODE_RGUI, KEY_RWIN},
    {SDL_SCANCODE_APPLICATION, KEY_APPS},
};

// Window pixel to screen coordinate.
void WindowToScreen(int wx, int wy, int* sx, int* sy) {
  // Maps through the letterboxed screen rectangle: with an 800-wide screen shown 1600 wide from x
  // 100, window x 900 gives 800 × 800 / 1600 = 400, and window x 99 gives dx -800, which floors to
  // -1 where truncation would give 0. An empty rectangle passes coordinates through unchanged.
  ScreenRect r = KitScreenRectInWindow();
  KitCore& k = Kit();
  if (r.w <= 0 || r.h <= 0) {
    *sx = wx;
    *sy = wy;
    return;
  }
  // floor division keeps points left of or above the screen negative
  int64_t dx = static_cast<int64_t>(wx - r.x) * k.width,
          dy = static_cast<int64_t>(wy - r.y) * k.height;
  *sx = static_cast<int>(dx >= 0 ? dx / r.w : -((-dx + r.w - 1) / r.w));
  *sy = static_cast<int>(dy >= 0 ? dy / r.h : -((-dy + r.h - 1) / r.h));
}

// Buttons other than left, right and middle give 0, so they neither set nor clear any bit.
int MouseBit(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return MOUSE_LEFT;
    case SDL_BUTTON_RIGHT: return MOUSE_RIGHT;
    case SDL_BUTTON_MIDDLE: return MOUSE_MIDDLE;
    default: return 0;
  }
}

// Does nothing while a pad is open. Opens the first device SDL reports as a game controller; if
// none opens, falls back to joystick 0 through the raw joystick calls.
void OpenPad() {
  if (gController || gJoystick) return;
  for (int i = 0; i < SDL_NumJoysticks(); i++) {
    if (SDL_IsGameController(i)) {
      gController = SDL_GameControllerOpen(i);
      if (gController) return;
    }
  }
  if (SDL_NumJoysticks() > 0) gJoystick = SDL_JoystickOpen(0);
}

// Clearing both handles lets the next OpenPad call look for a device again.
void ClosePad() {
  if (gController) SDL_GameControllerClose(gController);
  if (gJoystick) SDL_JoystickClose(gJoystick);
  gController = nullptr;
  gJoystick = nullptr;
}

}  // namespace

// The reference is the shared state itself, so writes through it reach every reader.
InputDeviceState& InputDevice() { return gInput; }

// Linear search; 0 for an unmapped code, which InputHandleEvent then drops. Both SDL backslash
// codes give KEY_BACKSLASH.
int ScanCodeFromSdl(int sdlScancode) {
  for (const ScanPair& p : kScanMap) {
    if (p.sdl == sdlScancode) return p.dik;
  }
  return 0;
}

// First match wins, so KEY_BACKSLASH gives SDL_SCANCODE_BACKSLASH, never the non-US hash key; an
// unknown code gives 0.
int SdlFromScanCode(int scanCode) {
  for (const ScanPair& p : kScanMap) {
    if (p.dik == scanCode) return p.sdl;
  }
  return 0;
}

// Pad subsystems start only when no script drives the input and SDL initialises them, so scripted
// runs never open a device.
void InputStartInternal() {
  gInput = InputDeviceState{};
  if (!ScriptDriverIsActive() &&
      SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK) == 0)
    OpenPad();
}

void InputEndInternal() {
  ClosePad();
  gInput = InputDeviceState{};
}

// Returns true only for a quit or a window close request. With deviceInput false, as the kit
// passes while a script drives input, every device event is ignored and only close requests count.
bool InputHandleEvent(const void* event, bool deviceInput) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(event);
  switch (e.type) {
    case SDL_QUIT: return true;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) return true;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && deviceInput) {
        std::memset(gInput.keys, 0, sizeof gInput.keys);  // keys released while away would stick
      }
      return false;
    default: break;
  }
  if (!deviceInput) return false;
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      int code = ScanCodeFromSdl(e.key.keysym.scancode);
      // Codes outside 1 to 255, including the unmapped 0, leave the key array untouched.
      if (code > 0 && code < 256) gInput.keys[code] = e.type == SDL_KEYDOWN ? 1 : 0;
      break;
    }
    case SDL_MOUSEMOTION:
      WindowToScreen(e.motion.x, e.motion.y, &gInput.mouseX, &gInput.mouseY);
      break;
    case SDL_MOUSEBUTTONDOWN:
      gInput.mouseButtons |= MouseBit(e.button.button);
      // A press also takes the position, so a click with no motion before it still lands at the
      // right place.
      WindowToScreen(e.button.x, e.button.y, &gInput.mouseX, &gInput.mouseY);
      break;
    case SDL_MOUSEBUTTONUP: gInput.mouseButtons &= ~MouseBit(e.button.button); break;
    case SDL_MOUSEWHEEL:
      // Flipped wheels are negated so one direction always counts the same way; the total grows
      // until MouseGetWheel clears it.
      gInput.wheel += e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      break;
    // Typed text piles up as Shift-JIS until InputTakeText takes it.
    case SDL_TEXTINPUT: gInput.text += Utf8ToSjis(e.text.text); break;
    case SDL_CONTROLLERDEVICEADDED:
    // Opens a device only when no pad is open yet.
    case SDL_JOYDEVICEADDED: OpenPad(); break;
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_JOYDEVICEREMOVED:
      // Any removal closes the open pad and searches again, even if another device was removed;
      // the first usable one is reopened.
      ClosePad();
      OpenPad();
      break;
    default: break;
  }
  return false;
}

int KeyboardGetState(char state[256]) {
  for (int i = 0; i < 256; i++) state[i] = static_cast<char>(gInput.keys[i]);
  return 0;
}

int KeyIsDown(int scanCode) {
  if (scanCode < 0 || scanCode > 255) return 0;
  return gInput.keys[scanCode] ? 1 : 0;
}

int MouseGetPosition(int* x, int* y) {
  if (x) *x = gInput.mouseX;
  if (y) *y = gInput.mouseY;
  return 0;
}

// The stored position changes at once; outside scripted runs the pointer also moves, scaled back
// through the letterbox rectangle. With an 800-wide screen shown 1600 wide from x 100, x 400 warps
// to 100 + 400 × 1600 / 800 = 900.
int MouseSetPosition(int x, int y) {
  gInput.mouseX = x;
  gInput.mouseY = y;
  if (!ScriptDriverIsActive()) {
    SDL_Window* w = SDL_GL_GetCurrentWindow();
    if (w) {
      ScreenRect r = KitScreenRectInWindow();
      KitCore& k = Kit();
      SDL_WarpMouseInWindow(w, r.x + x * r.w / k.width, r.y + y * r.h / k.height);
    }
  }
  return 0;
}

int MouseGetButtons() { return gInput.mouseButtons; }

// A nonzero clear resets the total, so each clearing read gives the movement since the one before.
int MouseGetWheel(int clear) {
  int n = gInput.wheel;
  if (clear) gInput.wheel = 0;
  return n;
}

int MouseShowCursor(int show) {
  // Only touches the system cursor once started with a window.
  if (Kit().started && !Kit().headless) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
  return 0;
}

// Only pad 1 exists; any other number reads 0. A script's pad bits replace the device entirely.
int JoypadGetState(int pad) {
  if (pad != 1) return 0;
  if (ScriptDriverIsActive()) return gInput.scriptedPad;
  int bits = 0;
  // Axes run about ±32767, so a stick counts only past roughly half its travel.
  const int kDead = 16000;
  if (gController) {
    if (SDL_GameControllerGetButton(gController, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) bits |= PAD_DOWN;
    if (SDL_GameControllerGetButton(gController, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) bits |= PAD_LEFT;
    if (SDL_GameControllerGetButton(gController, SDL_CONTROLLER_BUTTON_DPAD_RIGHT))
      bits |= PAD_RIGHT;
    if (SDL_GameControllerGetButton(gController, SDL_CONTROLLER_BUTTON_DPAD_UP)) bits |= PAD_UP;
    int ax = SDL_GameControllerGetAxis(gController, SDL_CONTROLLER_AXIS_LEFTX);
    int ay = SDL_GameControllerGetAxis(gController, SDL_CONTROLLER_AXIS_LEFTY);
    // Stick and d-pad bits are OR'd, so either one can set a direction.
    if (ay > kDead) bits |= PAD_DOWN;
    if (ay < -kDead) bits |= PAD_UP;
    if (ax < -kDead) bits |= PAD_LEFT;
    if (ax > kDead) bits |= PAD_RIGHT;
    // Buttons in the order of a common pad: A, B, X, Y, shoulders, back, start, sticks.
    const SDL_GameControllerButton order[] = {
        SDL_CONTROLLER_BUTTON_A,
        SDL_CONTROLLER_BUTTON_B,
        SDL_CONTROLLER_BUTTON_X,
        SDL_CONTROLLER_BUTTON_Y,
        SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
        SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
        SDL_CONTROLLER_BUTTON_BACK,
        SDL_CONTROLLER_BUTTON_START,
        SDL_CONTROLLER_BUTTON_LEFTSTICK,
        SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    };
    // Button i sets PAD_BUTTON0 << i: A is the first button bit and the right stick the tenth; the
    // two triggers follow at shifts 10 and 11.
    for (int i = 0; i < 10; i++) {
      if (SDL_GameControllerGetButton(gController, order[i])) bits |= PAD_BUTTON0 << i;
    }
    // Triggers rest at 0 and count as pressed past the same dead zone as the sticks.
    if (SDL_GameControllerGetAxis(gController, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > kDead)
      bits |= PAD_BUTTON0 << 10;
    if (SDL_GameControllerGetAxis(gController, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > kDead)
      bits |= PAD_BUTTON0 << 11;
  } else if (gJoystick) {
    if (SDL_JoystickNumAxes(gJoystick) >= 2) {
      int ax = SDL_JoystickGetAxis(gJoystick, 0), ay = SDL_JoystickGetAxis(gJoystick, 1);
      if (ay > kDead) bits |= PAD_DOWN;
      if (ay < -kDead) bits |= PAD_UP;
      if (ax < -kDead) bits |= PAD_LEFT;
      if (ax > kDead) bits |= PAD_RIGHT;
    }
    if (SDL_JoystickNumHats(gJoystick) > 0) {
      Uint8 hat = SDL_JoystickGetHat(gJoystick, 0);
      if (hat & SDL_HAT_DOWN) bits |= PAD_DOWN;
      if (hat & SDL_HAT_LEFT) bits |= PAD_LEFT;
      if (hat & SDL_HAT_RIGHT) bits |= PAD_RIGHT;
      if (hat & SDL_HAT_UP) bits |= PAD_UP;
    }
    int n = SDL_JoystickNumButtons(gJoystick);
    // Button i maps to PAD_BUTTON0 << i, and at most 28 buttons are read.
    for (int i = 0; i < n && i < 28; i++) {
      if (SDL_JoystickGetButton(gJoystick, i)) bits |= PAD_BUTTON0 << i;
    }
  }
  return bits;
}

// Reports, within mask, which inputs are active now: any key held, any pad bit (scripted ones
// included, through JoypadGetState) or any mouse button; wheel and text are not considered.
int InputCheckAny(int mask) {
  int result = 0;
  if (mask & INPUT_KEYBOARD) {
    for (int i = 0; i < 256; i++) {
      if (gInput.keys[i]) {
        result |= INPUT_KEYBOARD;
        break;
      }
    }
  }
  if ((mask & INPUT_PAD) && JoypadGetState(1) != 0) result |= INPUT_PAD;
  if ((mask & INPUT_MOUSE) && gInput.mouseButtons != 0) result |= INPUT_MOUSE;
  return result;
}

// Copies pending text into buffer, NUL-terminated, removes what was copied from the queue, and
// returns the count of bytes copied.
int InputTakeText(char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // The limit passed is size - 1, leaving room for the terminator.
  size_t n = SjisCutLength(gInput.text, static_cast<size_t>(size - 1));
  std::memcpy(buffer, gInput.text.data(), n);
  buffer[n] = '\0';
  gInput.text.erase(0, n);
  if (n == 0) gInput.text.clear();  // a character that cannot fit is dropped
  return static_cast<int>(n);
}

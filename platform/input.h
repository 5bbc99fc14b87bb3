// Keyboard (by DirectInput scan code), mouse and pads.
//
// The layer keeps its own key, button and wheel state from the events it
// receives, so input from the devices, from a test script or from a replay
// drives the game the same way.
#pragma once

// DirectInput scan codes of a US 104 and a Japanese 106/109 keyboard.
enum KeyCode : int {
  KEY_ESCAPE = 0x01,
  KEY_1 = 0x02,
  KEY_2 = 0x03,
  KEY_3 = 0x04,
  KEY_4 = 0x05,
  KEY_5 = 0x06,
  KEY_6 = 0x07,
  KEY_7 = 0x08,
  KEY_8 = 0x09,
  KEY_9 = 0x0A,
  KEY_0 = 0x0B,
  KEY_MINUS = 0x0C,
  KEY_EQUALS = 0x0D,
  KEY_BACK = 0x0E,
  KEY_TAB = 0x0F,
  KEY_Q = 0x10,
  KEY_W = 0x11,
  KEY_E = 0x12,
  KEY_R = 0x13,
  KEY_T = 0x14,
  KEY_Y = 0x15,
  KEY_U = 0x16,
  KEY_I = 0x17,
  KEY_O = 0x18,
  KEY_P = 0x19,
  KEY_LBRACKET = 0x1A,
  KEY_RBRACKET = 0x1B,
  KEY_RETURN = 0x1C,
  KEY_LCONTROL = 0x1D,
  KEY_A = 0x1E,
  KEY_S = 0x1F,
  KEY_D = 0x20,
  KEY_F = 0x21,
  KEY_G = 0x22,
  KEY_H = 0x23,
  KEY_J = 0x24,
  KEY_K = 0x25,
  KEY_L = 0x26,
  KEY_SEMICOLON = 0x27,
  KEY_APOSTROPHE = 0x28,
  KEY_GRAVE = 0x29,
  KEY_LSHIFT = 0x2A,
  KEY_BACKSLASH = 0x2B,
  KEY_Z = 0x2C,
  KEY_X = 0x2D,
  KEY_C = 0x2E,
  KEY_V = 0x2F,
  KEY_B = 0x30,
  KEY_N = 0x31,
  KEY_M = 0x32,
  KEY_COMMA = 0x33,
  KEY_PERIOD = 0x34,
  KEY_SLASH = 0x35,
  KEY_RSHIFT = 0x36,
  KEY_MULTIPLY = 0x37,
  KEY_LALT = 0x38,
  KEY_SPACE = 0x39,
  KEY_CAPITAL = 0x3A,
  KEY_F1 = 0x3B,
  KEY_F2 = 0x3C,
  KEY_F3 = 0x3D,
  KEY_F4 = 0x3E,
  KEY_F5 = 0x3F,
  KEY_F6 = 0x40,
  KEY_F7 = 0x41,
  KEY_F8 = 0x42,
  KEY_F9 = 0x43,
  KEY_F10 = 0x44,
  KEY_NUMLOCK = 0x45,
  KEY_SCROLL = 0x46,
  KEY_NUMPAD7 = 0x47,
  KEY_NUMPAD8 = 0x48,
  KEY_NUMPAD9 = 0x49,
  KEY_SUBTRACT = 0x4A,
  KEY_NUMPAD4 = 0x4B,
  KEY_NUMPAD5 = 0x4C,
  KEY_NUMPAD6 = 0x4D,
  KEY_ADD = 0x4E,
  KEY_NUMPAD1 = 0x4F,
  KEY_NUMPAD2 = 0x50,
  KEY_NUMPAD3 = 0x51,
  KEY_NUMPAD0 = 0x52,
  KEY_DECIMAL = 0x53,
  KEY_OEM_102 = 0x56,
  KEY_F11 = 0x57,
  KEY_F12 = 0x58,
  KEY_F13 = 0x64,
  KEY_F14 = 0x65,
  KEY_F15 = 0x66,
  KEY_KANA = 0x70,
  KEY_RO = 0x73,
  KEY_CONVERT = 0x79,
  KEY_NOCONVERT = 0x7B,
  KEY_YEN = 0x7D,
  KEY_NUMPADEQUALS = 0x8D,
  KEY_KANJI = 0x94,
  KEY_NUMPADENTER = 0x9C,
  KEY_RCONTROL = 0x9D,
  KEY_MUTE = 0xA0,
  KEY_VOLUMEDOWN = 0xAE,
  KEY_VOLUMEUP = 0xB0,
  KEY_NUMPADCOMMA = 0xB3,
  KEY_DIVIDE = 0xB5,
  KEY_SYSRQ = 0xB7,
  KEY_RALT = 0xB8,
  KEY_PAUSE = 0xC5,
  KEY_HOME = 0xC7,
  KEY_UP = 0xC8,
  KEY_PRIOR = 0xC9,
  KEY_LEFT = 0xCB,
  KEY_RIGHT = 0xCD,
  KEY_END = 0xCF,
  KEY_DOWN = 0xD0,
  KEY_NEXT = 0xD1,
  KEY_INSERT = 0xD2,
  KEY_DELETE = 0xD3,
  KEY_LWIN = 0xDB,
  KEY_RWIN = 0xDC,
  KEY_APPS = 0xDD,
};

// Mouse buttons of MouseGetButtons.
enum : int { MOUSE_LEFT = 1, MOUSE_RIGHT = 2, MOUSE_MIDDLE = 4 };
// Pad bits of JoypadGetState: directions, then buttons from bit 4 up.
enum : int { PAD_DOWN = 1, PAD_LEFT = 2, PAD_RIGHT = 4, PAD_UP = 8, PAD_BUTTON0 = 16 };
// Device masks of InputCheckAny.
enum : int { INPUT_KEYBOARD = 1, INPUT_PAD = 2, INPUT_MOUSE = 4 };

// Fills 256 bytes, 1 for each scan code held down. 0.
int KeyboardGetState(char state[256]);
// 1 while the key is held, else 0 (0 for codes outside 0..255).
int KeyIsDown(int scanCode);

// Pointer position in 800 x 600 screen coordinates (may lie outside when the
// pointer left the screen area of the window).
int MouseGetPosition(int* x, int* y);
// Moves the pointer to a screen point.
int MouseSetPosition(int x, int y);
int MouseGetButtons();
// Wheel notches (up positive) since the last call that cleared them.
int MouseGetWheel(int clear = 1);
// 1 shows the system pointer over the window, 0 hides it.
int MouseShowCursor(int show);

// The state of pad 1 (the only pad the game reads). 0 with no pad attached.
int JoypadGetState(int pad = 1);

// Non-zero when any key (INPUT_KEYBOARD), pad button or direction (INPUT_PAD)
// or mouse button (INPUT_MOUSE) of the mask is held.
int InputCheckAny(int mask = INPUT_KEYBOARD | INPUT_PAD | INPUT_MOUSE);

// Text typed since the last call (UTF-8 from the input method, converted to
// Shift-JIS), for the line editors. Empty when nothing was typed.
int InputTakeText(char* buffer, int size);

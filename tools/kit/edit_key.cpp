/*
 * Rebuilds the editors' actions 0 to 16 from fixed keys and the mouse once a frame, writing only
 * the pressed and consumed flags of InputAction.
 */
#include "tools/kit/edit_key.h"

#include "platform/input.h"
#include "shell/input_action.h"

namespace {

// Up to two keys per action; 0 = none.
constexpr int kKeys[EDIT_KEY_ACTION_COUNT][2] = {
    {KEY_UP, KEY_W},
    {KEY_DOWN, KEY_S},
    {KEY_LEFT, KEY_A},
    {KEY_RIGHT, KEY_D},
    {KEY_Q, 0},
    {KEY_E, 0},
    {KEY_R, 0},
    {KEY_F, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {KEY_SPACE, 0},
    {KEY_LSHIFT, KEY_RSHIFT},
    {KEY_C, 0},
    {KEY_V, 0},
};

}  // namespace

void EditKeyUpdate() {
  char keys[256];
  KeyboardGetState(keys);
  const int buttons = MouseGetButtons();
  const int wheel = MouseGetWheel(1);
  MouseUpdate();
  // The mouse buttons and wheel count only while the mouse is active.
  const bool mouse = MouseState.active != 0;

  for (int i = 0; i < EDIT_KEY_ACTION_COUNT; i++) {
    bool down = false;
    for (int key : kKeys[i]) {
      // A key counts only when its state byte is exactly 1; 0 marks an unused key slot and is
      // skipped.
      if (key > 0 && keys[key] == 1) down = true;
    }
    if (mouse) {
      // Actions 8 to 12 have no keys, so the mouse alone decides them; a wheel turned back
      // (negative) is action 11.
      if (i == 8) down = (buttons & MOUSE_MIDDLE) != 0;
      if (i == 9) down = (buttons & MOUSE_LEFT) != 0;
      if (i == 10) down = (buttons & MOUSE_RIGHT) != 0;
      if (i == 11) down = wheel < 0;
      if (i == 12) down = wheel > 0;
    }
    InputActionRecord& a = InputAction[i];
    // Consumed is kept while held, so a consumed press stays consumed until it is let go.
    if (down) {
      a.pressed = 1;
    } else {
      a.pressed = 0;
      a.consumed = 0;
    }
  }
}

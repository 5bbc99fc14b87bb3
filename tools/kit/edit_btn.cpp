/*
 * Builds, polls and draws the editors' buttons. EditBtnUpdate runs once a frame: a button of
 * another mode, or one with neither its shortcut down nor a new click on it, is released, and a
 * press goes to EditBtnPress, which sets `fired` and counts held frames for key repeat.
 * EditBtnDisp reads `hover` and `fired` to draw the highlights, so it shows what the update of the
 * same frame decided only when called after it.
 */
#include "tools/kit/edit_btn.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/sjis.h"
#include "shell/bgm_sound.h"
#include "shell/config.h"
#include "shell/error_log.h"
#include "shell/input_action.h"
#include "shell/math_util.h"

namespace {

// The press repeats after this many frames held, then every kRepeatStep.
constexpr int kRepeatAfter = 30;
constexpr int kRepeatStep = 5;

// Cuts to size - 1 bytes at a character boundary so the terminator always fits; a null text
// becomes empty. The size must be at least 1.
void CopyCut(char* out, size_t size, const char* text) {
  std::string_view s = text ? text : "";
  size_t n = SjisCutLength(s, size - 1);
  std::memcpy(out, s.data(), n);
  out[n] = '\0';
}

// Every field back to its default: no mode restriction, no shortcut, repeat on, nothing hovered or
// fired, no label or help.
void Reset(EditBtn& b, int image, int x, int y) {
  b.image = image;
  b.mode = -1;
  b.x = x;
  b.y = y;
  b.width = b.height = 0;
  b.key = b.modifier = -1;
  b.hover = b.fired = b.held = 0;
  b.repeat = 1;
  b.counter = 0;
  b.label[0] = '\0';
  b.help[0] = '\0';
}

// Ends the press, so the next EditBtnPress counts as a first frame and fires.
void Release(EditBtn& b) {
  b.fired = 0;
  b.held = 0;
  b.counter = 0;
}

// A negative key means no shortcut; with a modifier set, both keys must be down.
bool ShortcutDown(const EditBtn& b) {
  if (b.key < 0 || !KeyIsDown(b.key)) return false;
  return b.modifier < 0 || KeyIsDown(b.modifier);
}

}  // namespace

void EditBtnSet(EditBtn& button, const char* path, int x, int y) {
  Reset(button, ImageLoad(path ? path : "", 0), x, y);
  // Reset has already zeroed width and height, so a failed load leaves no clickable area.
  if (button.image == -1) {
    ErrorReportFormat("EditBtnSet ロード失敗 %s", path ? path : "");
    return;
  }
  ImageGetSize(button.image, &button.width, &button.height);
}

void EditTextBtnSet(EditBtn& button, const char* text, int x, int y) {
  Reset(button, -1, x, y);
  EditBtnLabelSet(button, text);
  button.width =
      TextWidthFont(button.label, static_cast<int>(std::strlen(button.label)), GameConfig.fontMain);
  button.height = 20;
}

void EditBtnLabelSet(EditBtn& button, const char* text) {
  CopyCut(button.label, sizeof button.label, text);
}

void EditBtnLabelFormat(EditBtn& button, const char* format, ...) {
  char buf[512];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  EditBtnLabelSet(button, buf);
}

void EditBtnHelpSet(EditBtn& button, const char* text) {
  CopyCut(button.help, sizeof button.help, text);
}

void EditBtnUpdate(EditBtn& button, int mode) {
  // A button bound to another mode loses hover and press and ignores all input; mode -1 takes
  // every mode.
  if (button.mode >= 0 && button.mode != mode) {
    button.hover = 0;
    Release(button);
    return;
  }
  // The shortcut is tested before the pointer, so on such a frame `hover` keeps its previous
  // value.
  if (ShortcutDown(button)) {
    EditBtnPress(button);
    return;
  }
  if (MouseInXYWH(button.x, button.y, button.width, button.height)) {
    button.hover = 1;
    if (InputState(9) == 1) {
      InputConsume(9);
      EditBtnPress(button);
    } else {
      // A hovered button without a new left press is released, so a click followed by a frame
      // without one starts the next click afresh and only a held shortcut reaches the repeat
      // branch.
      Release(button);
    }
    return;
  }
  button.hover = 0;
  Release(button);
}

void EditBtnPress(EditBtn& button) {
  // First frame of a press: fire, mark it held, restart the count and play the cursor sound.
  if (!button.held) {
    button.fired = 1;
    button.held = 1;
    button.counter = 0;
    SSEPlay(SSE_CURSOR);
  } else if (button.repeat) {
    button.counter++;
    // With kRepeatAfter 30 and kRepeatStep 5 the count fires at 35, 40, 45 and so on; each frame
    // between sets `fired` back to 0.
    button.fired = button.counter > kRepeatAfter && button.counter % kRepeatStep == 0 ? 1 : 0;
    if (button.fired) SSEPlay(SSE_CURSOR);
  } else {
    // With repeat off a held press stays silent until it is released.
    button.fired = 0;
    button.counter = 0;
  }
}

void EditBtnDisp(const EditBtn& button, int mode) {
  if (button.mode >= 0 && button.mode != mode) return;
  const int x2 = button.x + button.width, y2 = button.y + button.height;
  if (button.image != -1) {
    DrawSetBlend(BLEND_NONE, 255);
    DrawSetTint(255, 255, 255);
    ImageDraw(button.x, button.y, button.image, 0);
  }
  // Hover draws a green box and a fire a blue one, both additive, so a hovered button that fires
  // shows both added together.
  if (button.hover) {
    DrawSetBlend(BLEND_ADD, 255);
    BoxDraw(button.x, button.y, x2, y2, ColorToScreen(50, 250, 50), 1);
  }
  if (button.fired) {
    DrawSetBlend(BLEND_ADD, 255);
    BoxDraw(button.x, button.y, x2, y2, ColorToScreen(50, 50, 250), 1);
  }
  if (button.label[0]) {
    DrawSetBlend(BLEND_NONE, 255);
    TextDraw(button.x, button.y, button.label, ColorToScreen(255, 255, 255));
  }
  // Leaves normal blending for whatever draws next.
  DrawSetBlend(BLEND_NONE, 255);
}

void EditBtnFrame(const EditBtn& button, unsigned int color) {
  DrawSetBlend(BLEND_ADD, 255);
  DrawSetTint(255, 255, 255);
  BoxDraw(button.x, button.y, button.x + button.width, button.y + button.height, color, 1);
  DrawSetBlend(BLEND_NONE, 255);
}

void EditBtnFree(EditBtn& button) {
  // Setting -1 afterwards makes a second call do nothing.
  if (button.image != -1) ImageDelete(button.image);
  button.image = -1;
}

// Only the first hovered button in the array is looked at; the caller keeps the timer between
// calls.
int EditBtnTooltipStep(const EditBtn* buttons, int count, int& timer, int shown) {
  for (int i = 0; i < count; i++) {
    if (!buttons[i].hover) continue;
    // With shown 30 and the timer at 0, the 30th hovered call in a row returns the index; every
    // call before returns -1.
    timer = static_cast<int>(Approach(static_cast<float>(timer), static_cast<float>(shown), 1.0f));
    return timer == shown ? i : -1;
  }
  // No button hovered: the wait starts over from 0.
  timer = 0;
  return -1;
}

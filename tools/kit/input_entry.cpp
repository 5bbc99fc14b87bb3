/*
 * Opens a black box over the frozen screen and hands the typing to EditIo's line editors. InputNum
 * turns the editor's cancel and close answers back into the caller's value, clamps any other
 * answer and waits until all input is up. InputStr checks the byte budget before opening, then
 * joins prefix, typed name and suffix into result.
 */
#include "tools/kit/input_entry.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "platform/sjis.h"
#include "shell/error_log.h"
#include "shell/input_action.h"
#include "tools/kit/edit_io.h"

namespace {

constexpr int kNameRoomLimit = 200;

// Pixel width, used to start the line editor after the prompt and to right-align the note.
int Width(const char* text) { return TextWidth(text, static_cast<int>(std::strlen(text))); }

// The black box with its texts, presented so it stands over the last frame.
void EntryBox(int x, int y, int w, int h, const char* left, const char* right, const char* below) {
  const unsigned white = ColorToScreen(255, 255, 255);
  DrawSetBlend(BLEND_NONE, 255);
  DrawSetTint(255, 255, 255);
  BoxDraw(x, y, x + w, y + h, ColorToScreen(0, 0, 0), 1);
  TextDraw(x, y, left, white);
  TextDraw(x + w - Width(right), y, right, white);
  TextDraw(x, y + 20, below, white);
  ScreenPresent();
}

}  // namespace

int InputNum(int x, int y, int width, int height, int minimum, int maximum, const char* prompt,
             const char* note, int current) {
  prompt = prompt ? prompt : "";
  note = note ? note : "";
  char range[64];
  // For minimum 1 and maximum 99 the line reads （1～99）.
  std::snprintf(range, sizeof range, "（%d～%d）", minimum, maximum);
  EntryBox(x, y, width, height, prompt, note, range);
  // The line editor starts just right of the prompt, with cancel allowed.
  const int entered = EditIo.textEntryNumber(x + Width(prompt), y, maximum, minimum, 1);
  // The kit answers max + 1 for a cancel and min - 1 for a closing window;
  // anything else was confirmed.
  int value = current;
  // For the range 1 to 99, 100 means cancel and 0 a closing window; the value stays `current`.
  if (entered != maximum + 1 && entered != minimum - 1) {
    // Any other answer is clamped: 120 in the range 1 to 99 becomes 99.
    value = entered < minimum ? minimum : entered > maximum ? maximum : entered;
  }
  InputConsume(9);
  // MessageStep returning nonzero ends the wait too, so a key still held cannot keep the loop
  // running.
  while (MessageStep() == 0 && InputCheckAny(INPUT_KEYBOARD | INPUT_PAD | INPUT_MOUSE) != 0)
    ScreenPresent();
  return value;
}

int InputStr(int x, int y, int width, int height, int size, char* result, const char* prefix,
             const char* suffix) {
  prefix = prefix ? prefix : "";
  suffix = suffix ? suffix : "";
  const int fixed = static_cast<int>(std::strlen(prefix) + std::strlen(suffix));
  // With a 2-byte prefix and a 1-byte suffix, fixed is 3; sizes 4 to 202 pass both checks and
  // leave room for 0 to 198 bytes.
  if (fixed >= size) {
    ErrorReport("InputStr 入力範囲が短すぎる");
    return 0;
  }
  if (size >= fixed + kNameRoomLimit) {
    ErrorReport("InputStr 入力範囲が長すぎる");
    return 0;
  }
  if (!result) return 0;
  EntryBox(x, y, width, height, prefix, suffix, "（ＥＳＣキーでキャンセル）");
  const int room = size - fixed - 1;
  // 201 bytes are more than the largest room the checks allow plus its terminator.
  char name[kNameRoomLimit + 1] = {};  // the line starts empty
  if (EditIo.textEntryString(x + Width(prefix), y, room, name, 1) != 1) return 0;
  // Whatever answered, the joined text must fit.
  name[kNameRoomLimit] = '\0';
  std::string_view typed(name);
  // The name is cut to room at a character boundary, so joined has at most fixed + room = size - 1
  // bytes and its terminator fits in result.
  const std::string joined =
      std::string(prefix) + std::string(typed.substr(0, SjisCutLength(typed, room))) + suffix;
  std::memcpy(result, joined.c_str(), joined.size() + 1);
  // Unlike InputNum it returns without waiting for the keys to go up.
  InputConsume(9);
  return 1;
}

// The modal line editors: typed text (SDL text input, so an input method can
// enter Japanese) into a field limited in Shift-JIS bytes, drawn over a
// frozen copy of the screen. Enter confirms, Escape cancels when allowed,
// Backspace, Delete, the arrows, Home and End edit, Ctrl+C and Ctrl+V copy
// and paste. Text typed before the editor opened is dropped; a caller that
// opens it on a typed letter hands that letter over as the line's start.

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "platform/sjis.h"
#include "platform/src/draw2d_internal.h"
#include "platform/src/kit_internal.h"
#include "platform/text_entry.h"

namespace {

enum class Result { Editing, Confirmed, Cancelled, Closing };

struct Field {
  std::string text;  // Shift-JIS
  size_t caret = 0;  // a byte offset on a character boundary
  size_t maxBytes = 0;
  bool numeric = false;
  bool negativeAllowed = false;
};

// Byte length of the character starting at i.
size_t CharLength(const std::string& s, size_t i) {
  return i + 1 < s.size() && SjisIsLead(static_cast<unsigned char>(s[i])) ? 2 : 1;
}

size_t PreviousBoundary(const std::string& s, size_t caret) {
  size_t i = 0, last = 0;
  while (i < caret) {
    last = i;
    i += CharLength(s, i);
  }
  return last;
}

bool Accepts(const Field& f, const std::string& piece, size_t at) {
  if (!f.numeric) return true;
  for (size_t i = 0; i < piece.size(); i++) {
    char c = piece[i];
    bool sign =
        c == '-' && f.negativeAllowed && at + i == 0 && f.text.find('-') == std::string::npos;
    if (!(c >= '0' && c <= '9') && !sign) return false;
  }
  return !(at == 0 && !f.text.empty() && f.text[0] == '-');  // nothing goes before the sign
}

// Inserts whole characters while they fit.
void Type(Field& f, const std::string& typed) {
  for (size_t i = 0; i < typed.size();) {
    size_t n = CharLength(typed, i);
    std::string ch = typed.substr(i, n);
    i += n;
    if (static_cast<unsigned char>(ch[0]) < 0x20) continue;
    if (n == 1 && SjisIsLead(static_cast<unsigned char>(ch[0]))) continue;  // half a character
    if (f.text.size() + ch.size() > f.maxBytes || !Accepts(f, ch, f.caret)) continue;
    f.text.insert(f.caret, ch);
    f.caret += ch.size();
  }
}

// A paste goes in whole or not at all; only its first line counts.
void Paste(Field& f) {
  int len = ClipboardGetText(nullptr, 0);
  if (len <= 0) return;
  std::string clip(static_cast<size_t>(len) + 1, '\0');
  if (ClipboardGetText(clip.data(), len + 1) != len) return;
  clip.resize(static_cast<size_t>(len));
  size_t eol = clip.find_first_of("\r\n");
  if (eol != std::string::npos) clip.resize(eol);
  if (clip.empty() || f.text.size() + clip.size() > f.maxBytes || !Accepts(f, clip, f.caret))
    return;
  for (size_t i = 0; i < clip.size(); i += CharLength(clip, i)) {
    if (static_cast<unsigned char>(clip[i]) < 0x20) return;
  }
  f.text.insert(f.caret, clip);
  f.caret += clip.size();
}

// Keys pressed this frame: a new press, or held long enough to repeat
// (again on the 25th frame and every 5th after, as the game's menus do).
class Keys {
 public:
  Keys() {
    for (int k = 0; k < 256; k++)
      held_[k] = KeyIsDown(k) ? -1 : 0;  // held at the start: wait for a release
  }
  void Update() {
    for (int k = 0; k < 256; k++) {
      if (!KeyIsDown(k)) held_[k] = 0;
      else if (held_[k] >= 0) held_[k]++;
    }
  }
  bool Pressed(int k) const { return held_[k] == 1; }
  bool Repeated(int k) const {
    return held_[k] == 1 || (held_[k] >= 25 && (held_[k] - 25) % 5 == 0);
  }

 private:
  int held_[256];
};

Result Step(Field& f, const Keys& keys, bool cancelAllowed) {
  char typed[256];
  std::string all;
  while (InputTakeText(typed, sizeof typed) > 0) all += typed;
  const bool ctrl = KeyIsDown(KEY_LCONTROL) || KeyIsDown(KEY_RCONTROL);
  if (!ctrl) Type(f, all);
  if (keys.Pressed(KEY_RETURN) || keys.Pressed(KEY_NUMPADENTER)) {
    if (!f.numeric || (!f.text.empty() && f.text != "-")) return Result::Confirmed;
  }
  if (keys.Pressed(KEY_ESCAPE) && cancelAllowed) return Result::Cancelled;
  if (keys.Repeated(KEY_BACK) && f.caret > 0) {
    size_t p = PreviousBoundary(f.text, f.caret);
    f.text.erase(p, f.caret - p);
    f.caret = p;
  }
  if (keys.Repeated(KEY_DELETE) && f.caret < f.text.size())
    f.text.erase(f.caret, CharLength(f.text, f.caret));
  if (keys.Repeated(KEY_LEFT) && f.caret > 0) f.caret = PreviousBoundary(f.text, f.caret);
  if (keys.Repeated(KEY_RIGHT) && f.caret < f.text.size()) f.caret += CharLength(f.text, f.caret);
  if (keys.Pressed(KEY_HOME)) f.caret = 0;
  if (keys.Pressed(KEY_END)) f.caret = f.text.size();
  if (ctrl && keys.Pressed(KEY_V)) Paste(f);
  if (ctrl && keys.Pressed(KEY_C)) ClipboardSetText(f.text.c_str());
  return Result::Editing;
}

void DrawField(const Field& f, int x, int y, int frozen, int frame) {
  ImageDraw(0, 0, frozen, 0);
  TextDraw(x, y, f.text.c_str(), ColorToScreen(255, 255, 255));
  if ((frame / 30) % 2 == 0) {  // a blinking caret
    int cx = x + TextWidth(f.text.c_str(), static_cast<int>(f.caret));
    BoxDraw(cx, y, cx + 2, y + FontGetSize(-1), ColorToScreen(255, 255, 255), 1);
  }
}

Result Run(Field& f, int x, int y, bool cancelAllowed) {
  // The screen as the game left it stays behind the field.
  int frozen = ImageMake(Kit().width, Kit().height);
  ScreenCopyToImage(0, 0, Kit().width, Kit().height, frozen);
  Draw2DState saved = Draw2D();
  Draw2DResetState();
  const bool video = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  const bool wasActive = video && SDL_IsTextInputActive();
  if (video) {
    SDL_Rect r{x, y, 200, 20};
    SDL_SetTextInputRect(&r);
    SDL_StartTextInput();
  }
  char drop[256];
  while (InputTakeText(drop, sizeof drop) > 0) {
  }
  Keys keys;
  Result result = Result::Editing;
  for (int frame = 0; result == Result::Editing; frame++) {
    if (MessageStep() != 0) {
      result = Result::Closing;
      break;
    }
    keys.Update();
    result = Step(f, keys, cancelAllowed);
    DrawField(f, x, y, frozen, frame);
    ScreenPresent();
  }
  if (video && !wasActive) SDL_StopTextInput();
  // Leave the screen as it was found.
  ImageDraw(0, 0, frozen, 0);
  ImageDelete(frozen);
  Draw2D() = saved;
  return result;
}

int EntryString(int x, int y, int maxBytes, char* buffer, int cancelAllowed, bool fromBuffer) {
  if (!buffer || !KitIsStarted()) return -1;
  Field f;
  f.maxBytes = maxBytes > 0 ? static_cast<size_t>(maxBytes) : 0;
  // Through the typing rules, so that the start holds what typing could.
  if (fromBuffer) Type(f, std::string(buffer, strnlen(buffer, f.maxBytes + 1)));
  switch (Run(f, x, y, cancelAllowed != 0)) {
    case Result::Confirmed: std::memcpy(buffer, f.text.c_str(), f.text.size() + 1); return 1;
    case Result::Cancelled: return 2;
    default: return -1;
  }
}

}  // namespace

int TextEntryString(int x, int y, int maxBytes, char* buffer, int cancelAllowed) {
  return EntryString(x, y, maxBytes, buffer, cancelAllowed, false);
}

int TextEntryStringFrom(int x, int y, int maxBytes, char* buffer, int cancelAllowed) {
  return EntryString(x, y, maxBytes, buffer, cancelAllowed, true);
}

int TextEntryNumber(int x, int y, int max, int min, int cancelAllowed) {
  if (!KitIsStarted()) return min - 1;
  Field f;
  f.numeric = true;
  f.negativeAllowed = min < 0;
  // Room for the longest bound, sign included.
  f.maxBytes = std::max(std::to_string(max).size(), std::to_string(min).size());
  switch (Run(f, x, y, cancelAllowed != 0)) {
    case Result::Confirmed: {
      long v = std::strtol(f.text.c_str(), nullptr, 10);
      return static_cast<int>(v < min ? min : v > max ? max : v);
    }
    case Result::Cancelled: return max + 1;
    default: return min - 1;
  }
}

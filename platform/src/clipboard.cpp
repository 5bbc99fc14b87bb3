// Plain text on the clipboard: Shift-JIS for the game, UTF-8 for SDL. With
// no video subsystem (headless runs) the text stays inside the process.

#include <SDL2/SDL.h>

#include <cstring>
#include <string>

#include "platform/sjis.h"
#include "platform/text_entry.h"

namespace {

std::string gLocal;  // UTF-8

bool HaveVideo() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

int ClipboardSetUtf8(const char* utf8) {
  if (!utf8) return -1;
  if (!HaveVideo()) {
    gLocal = utf8;
    return 0;
  }
  return SDL_SetClipboardText(utf8) == 0 ? 0 : -1;
}

int ClipboardGetUtf8(std::string* utf8) {
  if (!utf8) return -1;
  utf8->clear();
  if (HaveVideo()) {
    if (!SDL_HasClipboardText()) return -1;
    char* t = SDL_GetClipboardText();
    if (t) *utf8 = t;
    SDL_free(t);
  } else {
    *utf8 = gLocal;
  }
  return utf8->empty() ? -1 : 0;
}

int ClipboardSetText(const char* text) {
  if (!text) return -1;
  return ClipboardSetUtf8(SjisToUtf8(text).c_str());
}

int ClipboardGetText(char* buffer, int size) {
  std::string utf8;
  if (ClipboardGetUtf8(&utf8) != 0) return -1;
  std::string sjis = Utf8ToSjis(utf8);
  int len = static_cast<int>(sjis.size());
  if (buffer && len < size) std::memcpy(buffer, sjis.c_str(), sjis.size() + 1);
  return len;
}

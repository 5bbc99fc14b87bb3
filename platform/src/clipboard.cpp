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

int ClipboardSetText(const char* text) {
  if (!text) return -1;
  std::string utf8 = SjisToUtf8(text);
  if (!HaveVideo()) {
    gLocal = utf8;
    return 0;
  }
  return SDL_SetClipboardText(utf8.c_str()) == 0 ? 0 : -1;
}

int ClipboardGetText(char* buffer, int size) {
  std::string utf8;
  if (HaveVideo()) {
    if (!SDL_HasClipboardText()) return -1;
    char* t = SDL_GetClipboardText();
    if (t) utf8 = t;
    SDL_free(t);
  } else {
    utf8 = gLocal;
  }
  if (utf8.empty()) return -1;
  std::string sjis = Utf8ToSjis(utf8);
  int len = static_cast<int>(sjis.size());
  if (buffer && len < size) std::memcpy(buffer, sjis.c_str(), sjis.size() + 1);
  return len;
}

// Placeholder font layer: no faces, text draws nothing and measures 8 pixels
// a byte. Replaced by the FreeType renderer.

#include <cstring>

#include "platform/font.h"
#include "platform/src/kit_internal.h"

// No face names are listed.
int FontEnumNames(char (*)[64], int, int) { return 0; }
// Every create fails with -1.
int FontCreate(const char*, int, int, int, int, int, int, int) { return -1; }
int FontDelete(int) { return -1; }
int FontDeleteAll() { return 0; }
int FontSetDefaultSize(int) { return 0; }
int FontSetDefaultType(int) { return 0; }
// Reports 16 for any handle.
int FontGetSize(int) { return 16; }
int TextDraw(int, int, const char*, unsigned int, unsigned int) { return 0; }
int TextDrawFont(int, int, const char*, unsigned int, int, unsigned int) { return 0; }
int TextDrawFormat(int, int, unsigned int, const char*, ...) { return 0; }
int TextDrawFontFormat(int, int, unsigned int, int, const char*, ...) { return 0; }
// 8 pixels for each of the first n bytes. For example, "abc" with n 5 measures 3 bytes, so 24.
int TextWidth(const char* text, int n) {
  if (!text || n <= 0) return 0;
  int len = static_cast<int>(std::strlen(text));
  return 8 * (n < len ? n : len);
}
// The font argument is ignored.
int TextWidthFont(const char* text, int n, int) { return TextWidth(text, n); }

// The start and end hooks and the log overlay do nothing.
void FontStartInternal() {}
void FontEndInternal() {}
void ScreenLogDrawInternal(const std::vector<std::string>&) {}

#include "shell/path_check.h"

#include <cstring>

#include "platform/sjis.h"

// '.', ':' and '/' are never the second byte of a two-byte Shift-JIS
// character, so a byte search cannot be fooled by one; '\' can be a second
// byte, but the first byte of a cell never is.
bool PathCellIsSafe(const char* cell) {
  if (!cell) return false;
  if (cell[0] == '\\' || cell[0] == '/') return false;
  if (std::strstr(cell, "..")) return false;
  if (std::strchr(cell, ':')) return false;
  return true;
}

bool PathNameIsSafe(const char* name) {
  if (!name || name[0] == '\0' || !PathCellIsSafe(name)) return false;
  for (const char* p = name; *p != '\0'; p++) {
    if (*p == '\\' || *p == '/') return false;
    if (SjisIsLead(static_cast<unsigned char>(*p)) && p[1] != '\0') p++;
  }
  return true;
}

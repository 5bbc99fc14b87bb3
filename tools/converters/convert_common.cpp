/*
 * Holds the helpers the converters share. Formatted texts go through Show, which cuts them on a
 * character boundary and hands them to one of two swappable show pointers, one for results and one
 * for failures. ConvertFolder collects the matching names, closes the folder, then converts them
 * in sorted order. ConvertOutputPath and ConvertFirstValue shape paths and values, and
 * ConvertWrite refuses an empty path before handing the whole text to BattleTextWrite.
 */
#include "tools/converters/convert_common.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "battle/core/battle_text_file.h"
#include "platform/file.h"
#include "platform/kit.h"
#include "platform/sjis.h"
#include "shell/ui/dialogs.h"

void (*ConvertMessageShow)(const char* text) = MessageWindow;
void (*ConvertReportShow)(const char* text) = MessageWindow;

namespace {

__attribute__((format(printf, 2, 0))) void Show(void (*show)(const char*), const char* format,
                                                va_list args) {
  char text[1024];
  std::vsnprintf(text, sizeof text, format, args);
  // vsnprintf may stop a long text halfway through a two-byte character; cutting to at most 1023
  // bytes on a character boundary keeps only whole characters.
  text[SjisCutLength(text, sizeof text - 1)] = '\0';
  show(text);
}

}  // namespace

void ConvertMessage(const char* format, ...) {
  va_list args;
  va_start(args, format);
  Show(ConvertMessageShow, format, args);
  va_end(args);
}

void ConvertReport(const char* format, ...) {
  va_list args;
  va_start(args, format);
  Show(ConvertReportShow, format, args);
  va_end(args);
}

void ConvertProgressFrame() {
  constexpr int64_t kFrameUs = 1000000 / 60;
  // Starting far below ordinary clock readings lets the first call present a frame, and halving
  // INT64_MIN keeps the subtraction from overflowing.
  static int64_t last = INT64_MIN / 2;
  if (TimeMicroseconds() - last < kFrameUs) return;
  ScreenClear();
  ScreenPresent();
  last = TimeMicroseconds();
}

std::string ConvertOutputPath(const char* path, const char* extension) {
  const size_t n = std::strlen(path);
  // For example, "a.txt" with ".sce" gives "a.sce". A name under four characters gives the empty
  // path, which ConvertWrite refuses.
  if (n < 4) return "";
  return std::string(path, n - 4) + extension;
}

bool ConvertFirstValue(const char* values, char* field, size_t size) {
  auto blank = [](char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n';
  };
  const char* p = values;
  while (*p != '\0' && blank(*p)) p++;
  if (*p == '\0') return false;
  const char* end = p;
  while (*end != '\0' && !blank(*end)) end++;
  // The value is cut to size - 1 bytes on a character boundary, which leaves room for the
  // terminator, so size must be at least 1.
  const size_t n = SjisCutLength(std::string_view(p, static_cast<size_t>(end - p)), size - 1);
  std::memcpy(field, p, n);
  field[n] = '\0';
  return true;
}

bool ConvertWrite(const std::string& path, const std::string& text) {
  return !path.empty() && BattleTextWrite(path.c_str(), text);
}

void ConvertFolder(const char* folder, const char* extension, const char* owner,
                   void (*convert)(const char* path)) {
  GameDir* dir = GameOpenDir(folder);
  if (!dir) {
    ConvertReport("%s ディレクトリのオープンに失敗", owner);
    return;
  }
  // All paths are gathered and the directory closed before any conversion runs.
  std::vector<std::string> paths;
  const size_t n = std::strlen(extension);
  while (GameDirEntry* e = GameReadDir(dir)) {
    const std::string full = std::string(folder) + "\\" + e->d_name;
    if (full.size() >= n && full.compare(full.size() - n, n, extension) == 0) paths.push_back(full);
  }
  GameCloseDir(dir);
  // In name order, so that a run reports the same way every time.
  std::sort(paths.begin(), paths.end());
  for (const std::string& p : paths) convert(p.c_str());
}

// The line reader and writer of the battle's map and unit files.

#include "battle/core/battle_text_file.h"

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/file.h"
#include "platform/sjis.h"

namespace {

constexpr size_t kChunk = 65536;

// A zero byte (damage in a text file) counts as a blank, so a token never
// holds one and a name read from a token is never cut short or empty.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '\0';
}

}  // namespace

BattleTextReader::BattleTextReader(const char* path) : buffer_(kChunk) {
  handle_ = path ? FileOpen(path) : 0;
  if (handle_ == -1) handle_ = 0;
}

BattleTextReader::~BattleTextReader() {
  if (handle_ != 0) FileClose(handle_);
}

int BattleTextReader::Fill() {
  if (end_) return 0;
  const int64_t n = FileRead(buffer_.data(), static_cast<int64_t>(buffer_.size()), handle_);
  if (n <= 0) {
    end_ = true;
    return 0;
  }
  pos_ = 0;
  len_ = static_cast<size_t>(n);
  return 1;
}

bool BattleTextReader::Next(std::string_view* line) {
  if (unread_) {
    unread_ = false;
    *line = line_;
    return true;
  }
  if (handle_ == 0) return false;
  line_.clear();
  bool any = false, lf = false;
  // The byte before the LF, whether or not the line is kept whole.
  char last = 0;
  size_t total = 0;
  while (!lf) {
    if (pos_ >= len_ && !Fill()) break;
    const char* start = buffer_.data() + pos_;
    const size_t left = len_ - pos_;
    const void* hit = std::memchr(start, '\n', left);
    const size_t take = hit ? static_cast<size_t>(static_cast<const char*>(hit) - start) : left;
    if (take > 0) {
      last = start[take - 1];
      total += take;
      const size_t room = kKeep - line_.size();
      line_.append(start, take < room ? take : room);
    }
    any = true;
    pos_ += take;
    if (hit) {
      pos_++;
      lf = true;
    }
  }
  if (!any) return false;
  number_++;
  missingCr_ = lf && last != '\r';
  // The CR of the line end is not part of the line (a long line kept in
  // part never holds it).
  if (last == '\r' && total <= kKeep) line_.pop_back();
  *line = line_;
  return true;
}

int BattleTokens(std::string_view line, std::string_view* tokens, int max) {
  int n = 0;
  size_t i = 0;
  while (n < max) {
    while (i < line.size() && IsBlank(line[i])) i++;
    if (i >= line.size()) break;
    const size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) i++;
    tokens[n++] = line.substr(start, i - start);
  }
  return n;
}

BattleKeywordLine BattleKeywords(std::string_view line) {
  BattleKeywordLine l;
  l.n = BattleTokens(line.substr(0, BATTLE_KEYWORD_LINE), l.t, 6);
  return l;
}

bool BattleTokenInt(std::string_view token, int* value) {
  if (token.empty() || token.size() > 15) return false;
  char text[16];
  std::memcpy(text, token.data(), token.size());
  text[token.size()] = '\0';
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text, &end, 10);
  if (errno != 0 || end != text + token.size() || v < -2147483647L - 1 || v > 2147483647L)
    return false;
  *value = static_cast<int>(v);
  return true;
}

bool BattleTokenFloat(std::string_view token, float* value) {
  // Longer than any number a writer makes of a float ("%f" of 3.4e38 is 46 bytes).
  if (token.empty() || token.size() > 63) return false;
  char text[64];
  std::memcpy(text, token.data(), token.size());
  text[token.size()] = '\0';
  char* end = nullptr;
  const float v = std::strtof(text, &end);
  if (end != text + token.size() || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

void BattleTokenCopy(std::string_view token, char* name, size_t size) {
  if (size == 0) return;
  const size_t n = SjisCutLength(token, size - 1);
  std::memcpy(name, token.data(), n);
  name[n] = '\0';
}

std::string BattleNameToken(const char* name, size_t size) {
  std::string out(name, strnlen(name, size));
  for (size_t i = 0; i < out.size(); i++) {
    const unsigned char c = static_cast<unsigned char>(out[i]);
    if (SjisIsLead(c) && i + 1 < out.size()) {
      i++;  // a trail byte is never a blank
      continue;
    }
    if (c <= 0x20 || c == 0x7F) out[i] = '_';
  }
  return out;
}

double BattleFiniteOr0(float value) { return std::isfinite(value) ? value : 0.0; }

void BattleLine(std::string* out, const char* format, ...) {
  char line[512];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (n > 0 && static_cast<size_t>(n) < sizeof line) {
    out->append(line, static_cast<size_t>(n));
  } else if (n > 0) {
    // A float of 3.4e38 written with "%f" runs to some 50 bytes a value:
    // such a line is written whole through a buffer of its size.
    std::string big(static_cast<size_t>(n) + 1, '\0');
    va_start(args, format);
    std::vsnprintf(big.data(), big.size(), format, args);
    va_end(args);
    big.pop_back();
    out->append(big);
  }
  out->append("\r\n");
}

bool BattleTextWrite(const char* path, const std::string& text) {
  if (!path || !path[0]) return false;
  const std::string temp = std::string(path) + ".tmp";
  FILE* file = GameFileOpen(temp.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  ok = std::fflush(file) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  if (!ok || GameFileRename(temp.c_str(), path) != 0) {
    GameFileRemove(temp.c_str());
    return false;
  }
  return true;
}

// Shift-JIS (CP932) text at the platform's edges.
#pragma once

#include <string>
#include <string_view>

// True for the first byte of a two-byte CP932 character (0x81-0x9F, 0xE0-0xFC).
inline bool SjisIsLead(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// CP932 to UTF-8. A byte that does not convert becomes U+FFFD and the
// conversion goes on.
std::string SjisToUtf8(std::string_view sjis);
// UTF-8 to CP932. A character with no CP932 form becomes '?'.
std::string Utf8ToSjis(std::string_view utf8);
// UTF-8 to CP932, leaving out every character with no CP932 form; dropped
// (when given) receives how many were left out.
std::string Utf8ToSjisDropping(std::string_view utf8, int* dropped);
// CP932 to code points (for drawing text), same replacement rule.
std::u32string SjisToUtf32(std::string_view sjis);

// Cuts text to at most maxBytes bytes without splitting a two-byte character.
size_t SjisCutLength(std::string_view sjis, size_t maxBytes);

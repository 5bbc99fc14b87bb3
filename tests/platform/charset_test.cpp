#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/sjis.h"
#include "tests/support/temp_dir.h"

namespace {

std::string Hex(const std::string& s) {
  std::string out;
  char buf[4];
  for (unsigned char c : s) {
    std::snprintf(buf, sizeof buf, "%02X ", c);
    out += buf;
  }
  if (!out.empty()) out.pop_back();
  return out;
}

TEST(Charset, GameLiteralsAreShiftJisBytes) {
  EXPECT_EQ(Hex("表示"), "95 5C 8E A6");
  EXPECT_EQ(Hex("～"), "81 60");
  EXPECT_EQ(Hex("①"), "87 40");
  EXPECT_EQ(Hex("ＭＳ 明朝"), "82 6C 82 72 20 96 BE 92 A9");
  EXPECT_EQ(Hex("\\"), "5C");
}

TEST(Charset, ConvertsBothWaysAndReplacesBadBytes) {
  EXPECT_EQ(SjisToUtf8("表示"), U8(u8"表示"));
  EXPECT_EQ(Utf8ToSjis(U8(u8"表示")), "表示");
  EXPECT_EQ(SjisToUtf8("a\\b"), "a\\b");  // 0x5C stays a backslash under CP932
  // A lone lead byte at the end and an undefined byte are replaced; the rest converts.
  EXPECT_EQ(SjisToUtf8("A\xA0"
                       "B\x81"),
            "A\xEF\xBF\xBD"
            "B\xEF\xBF\xBD");
  EXPECT_EQ(SjisToUtf32("A表"), std::u32string(U"A表"));
  EXPECT_EQ(Utf8ToSjis("\xF0\x9F\x98\x80x"), "?x");  // no CP932 form
  // Or such characters are left out and counted; a broken sequence counts too.
  int dropped = -1;
  const std::string mixed = U8(u8"表😀示한") + std::string(1, '\xE3') + "x";
  EXPECT_EQ(Utf8ToSjisDropping(mixed, &dropped), "表示x");
  EXPECT_EQ(dropped, 3);
  EXPECT_EQ(Utf8ToSjisDropping("", &dropped), "");
  EXPECT_EQ(dropped, 0);
}

TEST(Charset, CutsOnCharacterBoundaries) {
  std::string s = "A表示";  // 41 95 5C 8E A6
  EXPECT_EQ(SjisCutLength(s, 10), 5u);
  EXPECT_EQ(SjisCutLength(s, 4), 3u);
  EXPECT_EQ(SjisCutLength(s, 2), 1u);
  EXPECT_EQ(SjisCutLength(std::string("\x95"), 5), 0u);  // a cut character is not kept
}

// The kit's end converts the start folder's name and may run in an exit
// handler registered before anything was converted: the converters outlive
// every exit handler. The child is a fresh process (no converter made yet)
// whose freed memory is overwritten, so a converter already closed fails.
TEST(CharsetDeathTest, ConvertsInAnExitHandlerRegisteredBeforeTheFirstConversion) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const char* was = std::getenv("ASAN_OPTIONS");
  const std::string saved = was ? was : "";
  setenv("ASAN_OPTIONS", (saved + ":max_free_fill_size=65536:free_fill_byte=255").c_str(), 1);
  EXPECT_EXIT(
      {
        std::atexit([] { std::_Exit(SjisToUtf8("\x95\x5C\x8E\xA6") == U8(u8"表示") ? 7 : 8); });
        SjisToUtf8("x");
        std::exit(0);
      },
      testing::ExitedWithCode(7), "");
  if (was) {
    setenv("ASAN_OPTIONS", saved.c_str(), 1);
  } else {
    unsetenv("ASAN_OPTIONS");
  }
}

}  // namespace

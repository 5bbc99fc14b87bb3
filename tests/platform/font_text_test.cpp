// Fonts without a drawing context: the face list, the fallback face, and
// widths that layout code can rely on.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/sjis.h"
#include "tests/support/temp_dir.h"

namespace {

int Width(const char* s, int font) {
  return TextWidthFont(s, static_cast<int>(std::strlen(s)), font);
}

TEST(FontFaces, JapaneseFacesAreListedInShiftJis) {
  int n = FontEnumNames(nullptr, 0, 1);
  ASSERT_GT(n, 0) << "no Japanese face installed (fonts-ipafont-gothic)";
  std::vector<char[64]> names(static_cast<size_t>(n) + 1);
  ASSERT_EQ(FontEnumNames(names.data(), n, 1), n);
  bool ipa = false;
  for (int i = 0; i < n; i++) {
    size_t len = strnlen(names[i], 64);
    ASSERT_LT(len, 64u);
    std::string utf8 = SjisToUtf8(names[i]);
    if (utf8 == U8(u8"IPAゴシック") || utf8 == "IPAGothic") ipa = true;
    for (int k = 0; k < i; k++) EXPECT_STRNE(names[k], names[i]);  // each face once
  }
  EXPECT_TRUE(ipa);
  EXPECT_EQ(FontEnumNames(names.data(), 1, 1), 1);  // never more than asked
  EXPECT_GE(FontEnumNames(nullptr, 0, 0), n);       // all faces include the Japanese ones
}

TEST(FontFaces, EveryListedNameMakesAFont) {
  int n = FontEnumNames(nullptr, 0, 1);
  std::vector<char[64]> names(static_cast<size_t>(n));
  FontEnumNames(names.data(), n, 1);
  for (int i = 0; i < n; i++) {
    int f = FontCreate(names[i], 16, 6, FONT_TYPE_EDGE);
    EXPECT_NE(f, -1) << SjisToUtf8(names[i]);
    EXPECT_GT(Width("テスト", f), 30);
    FontDelete(f);
  }
}

TEST(FontFaces, MissingFacesFallBackToTheJapaneseFace) {
  int ipa = FontCreate("IPAGothic", 16, 6, FONT_TYPE_EDGE);
  ASSERT_NE(ipa, -1);
  const char* text = "セーブしますか？ ABC 123";
  for (const char* face : {"ＭＳ 明朝", "No Such Face", "", static_cast<const char*>(nullptr)}) {
    int f = FontCreate(face, 16, 6, FONT_TYPE_EDGE, -1, -1, 0, -1);
    ASSERT_NE(f, -1) << (face ? face : "null");
    EXPECT_EQ(Width(text, f), Width(text, ipa));
    FontDelete(f);
  }
  FontDelete(ipa);
}

TEST(FontWidths, AreSumsOfWholeCharacters) {
  int f = FontCreate("IPAGothic", 16, 6, FONT_TYPE_EDGE);
  // No kerning: a line measures as its parts.
  EXPECT_EQ(Width("AVA", f), Width("A", f) + Width("V", f) + Width("A", f));
  EXPECT_EQ(Width("蒼鉄", f), Width("蒼", f) + Width("鉄", f));
  // The first n bytes, never half a character.
  const char* kana = "あいう";
  EXPECT_EQ(TextWidthFont(kana, 2, f), Width("あ", f));
  EXPECT_EQ(TextWidthFont(kana, 3, f), Width("あ", f));
  EXPECT_EQ(TextWidthFont(kana, 100, f), Width(kana, f));
  EXPECT_EQ(TextWidthFont(kana, 0, f), 0);
  EXPECT_EQ(TextWidthFont(kana, -5, f), 0);
  EXPECT_EQ(TextWidthFont(nullptr, 5, f), 0);
  // Full-width letters are about as wide as the size; half-width kana half that.
  int full = Width("漢", f), half = Width("ｶ", f);
  EXPECT_GE(full, 15);
  EXPECT_LE(full, 19);
  EXPECT_LT(half, full);
  FontDelete(f);
}

TEST(FontWidths, FollowSizeAndThickness) {
  const char* text = "蒼鉄演舞テスト";
  int small = FontCreate("IPAGothic", 12, 1, FONT_TYPE_EDGE);
  int main = FontCreate("IPAGothic", 16, 6, FONT_TYPE_EDGE);
  int large = FontCreate("IPAGothic", 32, 6, FONT_TYPE_EDGE);
  int thin = FontCreate("IPAGothic", 16, 1, FONT_TYPE_EDGE);
  EXPECT_LT(Width(text, small), Width(text, main));
  EXPECT_NEAR(Width(text, large), 2 * Width(text, main), Width(text, main) / 8);
  EXPECT_GT(Width(text, main), Width(text, thin));  // thick strokes widen the letters a little
  EXPECT_EQ(FontGetSize(small), 12);
  EXPECT_EQ(FontGetSize(large), 32);
  FontDeleteAll();
  EXPECT_EQ(FontGetSize(main), -1);
}

TEST(FontHandles, BadHandlesFailAndReuseKeepsTheHandle) {
  int f = FontCreate("IPAGothic", 16, 6, FONT_TYPE_EDGE);
  int again = FontCreate("IPAGothic", 32, 6, FONT_TYPE_EDGE, -1, -1, 0, f);
  EXPECT_EQ(again, f);
  EXPECT_EQ(FontGetSize(f), 32);
  EXPECT_EQ(FontDelete(f), 0);
  EXPECT_EQ(FontDelete(f), -1);
  EXPECT_EQ(TextWidthFont("A", 1, f), -1);
  EXPECT_EQ(TextDrawFont(0, 0, "A", 0xFFFFFFFF, f), -1);
  int fresh = FontCreate("IPAGothic", 16, 6, FONT_TYPE_EDGE);
  EXPECT_NE(fresh, f);  // a reused slot gets a new handle
  EXPECT_EQ(FontGetSize(f), -1);
  for (int bogus : {-1, 0, 12345, 0x7FFFFFFF}) EXPECT_EQ(FontDelete(bogus), -1);
  EXPECT_EQ(FontCreate("IPAGothic", 0, 6, 1) != -1, true);  // size 0 is the default size
  FontDeleteAll();
}

TEST(FontHandles, TheDefaultFontFollowsItsSize) {
  FontSetDefaultSize(16);
  int w16 = TextWidth("漢字", 4);
  FontSetDefaultSize(32);
  int w32 = TextWidth("漢字", 4);
  FontSetDefaultSize(16);
  EXPECT_NEAR(w32, 2 * w16, 4);
  EXPECT_EQ(TextWidth("漢字", 4), w16);
  EXPECT_EQ(TextDraw(0, 0, "漢字", 0xFFFFFFFF), 0);  // nothing to draw on, but no failure
}

}  // namespace

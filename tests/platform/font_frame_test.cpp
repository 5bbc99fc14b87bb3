// Text on a real context: an outlined Japanese line against its golden, the
// drawn ink within the measured width, every ASCII letter inked inside its
// line, the screen-log overlay and the line editor over its frozen screen.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "platform/text_entry.h"
#include "tests/platform/draw2d_frame.h"
#include "tests/platform/draw2d_golden.h"
#include "tests/support/temp_dir.h"

namespace {

using TextFrame = FrameTest;

// Columns and rows where a pixel differs from the background colour.
struct Ink {
  int left = 10000, right = -1, top = 10000, bottom = -1;
};
Ink InkIn(const std::vector<uint32_t>& px, int x0, int y0, int x1, int y1, uint32_t background) {
  Ink ink;
  for (int y = y0; y < y1; y++) {
    for (int x = x0; x < x1; x++) {
      if ((px[static_cast<size_t>(y) * 800 + x] & 0xFFFFFF) != (background & 0xFFFFFF)) {
        ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
      }
    }
  }
  return ink;
}

TEST_F(TextFrame, OutlinedJapaneseLineMatchesItsGolden) {
  const uint32_t blue = ColorToScreen(0, 60, 160);
  BoxDraw(0, 0, 200, 24, blue, 1);
  int font = FontCreate("IPAGothic", 16, 6, FONT_TYPE_EDGE, -1, -1, 0, -1);
  ASSERT_NE(font, -1);
  const char* line = "蒼鉄演舞 テスト Aa1";
  TextDrawFont(2, 2, line, ColorToScreen(255, 255, 255), font, 0);
  const int width = TextWidthFont(line, static_cast<int>(std::strlen(line)), font);
  std::vector<uint32_t> px = ScreenPixels();
  // Black edge around white letters: both colours are on screen.
  int white = 0, black = 0;
  for (int y = 0; y < 24; y++) {
    for (int x = 0; x < 200; x++) {
      uint32_t c = px[static_cast<size_t>(y) * 800 + x] & 0xFFFFFF;
      white += c == 0xFFFFFF;
      black += c == 0;
    }
  }
  EXPECT_GT(white, 100);
  EXPECT_GT(black, 50);
  Ink ink = InkIn(px, 0, 0, 200, 24, blue);
  EXPECT_GE(ink.left, 2);               // the edge starts at the given corner
  EXPECT_LE(ink.right, 2 + width + 2);  // and ends within the measured width plus the edge
  EXPECT_GT(ink.right, 2 + width - 8);
  EXPECT_GE(ink.top, 2);
  EXPECT_LE(ink.bottom, 2 + 16 + 2);
  EXPECT_TRUE(MatchesGolden("japanese_outlined", {0, 0, 160, 22}, 8, 12));
  FontDelete(font);
}

TEST_F(TextFrame, InkStaysWithinTheMeasuredWidthForEverySize) {
  const char* samples[] = {"WWWW", "iiii", "ＭＳ明朝テスト", "ｶﾀｶﾅ123", "A B  C"};
  for (int size : {12, 16, 32}) {
    int font = FontCreate("IPAGothic", size, size == 12 ? 1 : 6, FONT_TYPE_EDGE);
    for (const char* s : samples) {
      SCOPED_TRACE(std::string(s) + " at " + std::to_string(size));
      ScreenClear();
      TextDrawFont(10, 10, s, ColorToScreen(255, 255, 255), font);
      int width = TextWidthFont(s, static_cast<int>(std::strlen(s)), font);
      Ink ink = InkIn(ScreenPixels(), 0, 0, 400, 80, 0);
      ASSERT_GE(ink.right, 0) << "nothing drawn";
      EXPECT_GE(ink.left, 10);
      EXPECT_LE(ink.right, 10 + width + 2);
      EXPECT_GT(ink.right, 10 + width - size);
    }
    FontDelete(font);
  }
}

TEST_F(TextFrame, EveryAsciiLetterIsInkedInsideItsLine) {
  // The game's small, main and large fonts and the screen log's, each
  // printable ASCII letter alone, white on its black edge over blue: the
  // letter's own ink (red comes from nothing else) must be there, inside the
  // box from the corner to its advance plus the edge and the line's height
  // plus the edge, and nowhere around it.
  const uint32_t blue = ColorToScreen(0, 60, 160);
  struct Kind {
    int size, thickness;
  } kinds[] = {{12, 1}, {14, 1}, {16, 6}, {32, 6}};
  for (const Kind& k : kinds) {
    SCOPED_TRACE("size " + std::to_string(k.size));
    const int font = FontCreate("IPAGothic", k.size, k.thickness, FONT_TYPE_EDGE);
    ASSERT_NE(font, -1);
    BoxDraw(0, 0, 800, 600, blue, 1);
    const int pitch = k.size * 3 / 2 + 8, perRow = 780 / pitch;
    auto corner = [&](int c, int* x, int* y) {
      *x = 10 + (c - 0x21) % perRow * pitch;
      *y = 10 + (c - 0x21) / perRow * pitch;
    };
    for (int c = 0x21; c < 0x7F; c++) {
      const char letter[2] = {static_cast<char>(c), 0};
      int x, y;
      corner(c, &x, &y);
      TextDrawFont(x, y, letter, ColorToScreen(255, 255, 255), font, 0);
    }
    const std::vector<uint32_t> px = ScreenPixels();
    std::string missing, strayed;
    for (int c = 0x21; c < 0x7F; c++) {
      const char letter[2] = {static_cast<char>(c), 0};
      int x, y;
      corner(c, &x, &y);
      const int right = x + TextWidthFont(letter, 1, font) + 2, bottom = y + k.size + 2;
      int in = 0, out = 0;
      for (int py = y - 4; py < y + pitch - 4; py++) {
        for (int px0 = x - 4; px0 < x + pitch - 4; px0++) {
          const bool ink = ((px[static_cast<size_t>(py) * 800 + px0] >> 16) & 0xFF) >= 0x60;
          if (!ink) continue;
          (px0 >= x && px0 < right && py >= y && py < bottom ? in : out)++;
        }
      }
      if (in == 0) missing += letter;
      if (out > 0) strayed += letter;
    }
    EXPECT_EQ(missing, "") << "letters without ink";
    EXPECT_EQ(strayed, "") << "letters inked outside their line";
    FontDelete(font);
  }
}

TEST_F(TextFrame, ScreenLogIsDrawnPlainlyOverTheFrame) {
  // A faint blend and a dark tint left behind by the game do not reach the overlay.
  DrawSetBlend(BLEND_ALPHA, 10);
  DrawSetTint(10, 10, 10);
  DrawSetClip(300, 300, 310, 310);
  ScreenLogPrint("LOG %d", 42);
  ScreenPresent();
  std::vector<uint32_t> px = ScreenPixels();
  int white = 0;
  for (int y = 0; y < 20; y++)
    for (int x = 0; x < 80; x++)
      white += (px[static_cast<size_t>(y) * 800 + x] & 0xFFFFFF) == 0xFFFFFF;
  EXPECT_GT(white, 20);
  ScreenLogClear();
  // The game's own state is kept.
  ScreenClear();
  BoxDraw(300, 300, 320, 320, ColorToScreen(255, 255, 255), 1);
  EXPECT_COLOUR_NEAR(ScreenPixel(305, 305), ColorToScreen(0, 0, 0),
                     2);                            // 10% of dark grey over black
  EXPECT_EQ(ScreenPixel(312, 305) & 0xFFFFFF, 0u);  // outside the clip
}

}  // namespace

namespace {

TEST(TextEntryFrame, TheFieldIsDrawnOverAFrozenScreen) {
  TempGameDir dir;
  std::string shot = dir.path() + "/entry.png";
  ASSERT_TRUE(ScriptDriverStartText(U8(u8"2 text 入力AB\n4 capture ") + shot +
                                    "\n5 key down 28\n6 key up 28\n"));
  ASSERT_EQ(KitStart(), 0);
  ScreenClear();
  BoxDraw(0, 0, 400, 200, ColorToScreen(200, 0, 0), 1);
  ScreenPresent();
  ASSERT_EQ(ClipboardSetText("クリップ"), 0);
  char buf[64] = "";
  EXPECT_EQ(TextEntryString(20, 20, 20, buf, 1), 1);
  EXPECT_STREQ(buf, "入力AB");
  char clip[32];
  EXPECT_EQ(ClipboardGetText(clip, sizeof clip), 8);  // through SDL's clipboard here
  EXPECT_STREQ(clip, "クリップ");
  KitEnd();
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  ASSERT_TRUE(PngReadFile(shot.c_str(), &w, &h, &px));
  auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * w + x] & 0xFFFFFF; };
  EXPECT_EQ(at(300, 150), 0xC80000u);  // the screen behind the field
  int white = 0;
  for (int y = 20; y < 38; y++)
    for (int x = 20; x < 120; x++) white += at(x, y) == 0xFFFFFF;
  EXPECT_GT(white, 40);               // the typed text
  EXPECT_EQ(at(200, 28), 0xC80000u);  // nothing past it
}

}  // namespace

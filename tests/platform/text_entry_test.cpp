// The line editors under the scripted driver, headless: typed text, the
// byte limit, editing keys, confirm, cancel, closing, the number form and
// pasting. Scan codes: 1 Escape, 14 Backspace, 28 Enter, 29 left Ctrl,
// 47 V, 199 Home, 203 Left, 211 Delete.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/kit.h"
#include "platform/script_driver.h"
#include "platform/text_entry.h"
#include "tests/support/temp_dir.h"

namespace {

class TextEntry : public ::testing::Test {
 protected:
  // Starts a headless kit under the script (UTF-8 text, as game-replay reads it).
  void Start(const std::string& script) {
    std::string error;
    ASSERT_TRUE(ScriptDriverStartText(script, 600, &error)) << error;
    KitOptions o;
    o.headless = true;
    KitSetOptions(o);
    ASSERT_EQ(KitStart(), 0);
  }
  void TearDown() override { KitEnd(); }

  // Runs the string editor and hands back its result and text.
  int Enter(int maxBytes, int cancelAllowed, std::string* text) {
    char buf[256];
    std::strcpy(buf, "old");
    int r = TextEntryString(100, 100, maxBytes, buf, cancelAllowed);
    *text = buf;
    return r;
  }
};

// A key pressed at one frame and released at the next, as script lines.
std::string Press(int code, int frame) {
  return std::to_string(frame) + " key down " + std::to_string(code) + "\n" +
         std::to_string(frame + 1) + " key up " + std::to_string(code) + "\n";
}

TEST_F(TextEntry, TypedJapaneseIsEditedAndConfirmed) {
  Start(U8(u8"1 text なまえ\n") + Press(14, 3) + "5 text AB\n" + Press(203, 6) + Press(203, 8) +
        "10 text x\n" + Press(211, 11) + Press(28, 13));
  std::string text;
  EXPECT_EQ(Enter(20, 1, &text), 1);
  // なまえ, Backspace: なま; AB: なまAB; two Lefts and x: なまxAB; Delete drops the A.
  EXPECT_EQ(text, "なまxB");
}

TEST_F(TextEntry, TheLimitCountsShiftJisBytesAndNeverSplitsACharacter) {
  Start(U8(u8"1 text あいう\n2 text zx\n") + Press(28, 4));
  std::string text;
  EXPECT_EQ(Enter(5, 1, &text), 1);
  EXPECT_EQ(text, "あいz");  // う would need bytes 5 and 6; x a sixth
}

TEST_F(TextEntry, EscapeCancelsOnlyWhenAllowed) {
  Start(std::string("1 text abc\n") + Press(1, 2));
  std::string text;
  EXPECT_EQ(Enter(20, 1, &text), 2);
  EXPECT_EQ(text, "old");  // the buffer keeps its text
  KitEnd();
  Start(std::string("1 text abc\n") + Press(1, 2) + Press(28, 5));
  EXPECT_EQ(Enter(20, 0, &text), 1);
  EXPECT_EQ(text, "abc");
}

TEST_F(TextEntry, ClosingTheWindowEndsTheEditor) {
  Start("1 text abc\n3 close\n");
  std::string text;
  EXPECT_EQ(Enter(20, 1, &text), -1);
  EXPECT_EQ(text, "old");
  EXPECT_EQ(TextEntryNumber(0, 0, 100, 5, 1), 4);  // min - 1 once closed
}

TEST_F(TextEntry, AKeyHeldWhenTheEditorOpensDoesNotCountAndEarlierTypingIsDropped) {
  // Enter is already down, and text was typed, before the editor opens at frame 2.
  Start("0 key down 28\n0 text zz\n3 key up 28\n4 text ok\n" + Press(28, 6));
  ScreenPresent();
  ScreenPresent();
  std::string text;
  EXPECT_EQ(Enter(20, 1, &text), 1);
  EXPECT_EQ(text, "ok");
}

// A caller that opened the editor on a typed letter hands the letter over:
// the line starts with it (through the typing rules), earlier typing is
// still dropped, and a cancel keeps the buffer as it was.
TEST_F(TextEntry, TheLineCanStartWithWhatTheCallerHandsOver) {
  Start("0 text zz\n3 text bc\n" + Press(28, 5));
  ScreenPresent();
  ScreenPresent();
  char buf[16] = "a\tあい";
  EXPECT_EQ(TextEntryStringFrom(100, 100, 4, buf, 1), 1);
  EXPECT_EQ(std::string(buf), "aあb");  // the tab is no letter; c would be the fifth byte
  KitEnd();
  Start(Press(1, 2));
  std::strcpy(buf, "a");
  EXPECT_EQ(TextEntryStringFrom(100, 100, 4, buf, 1), 2);
  EXPECT_EQ(std::string(buf), "a");
}

struct NumberCase {
  const char* typed;
  int max, min;
  int want;
};

TEST_F(TextEntry, NumbersAreFilteredAndClamped) {
  const NumberCase cases[] = {
      {"-12", 100, -50, -12},   // a sign is taken where negatives exist
      {"-12", 100, 0, 12},      // and dropped where they do not
      {"1a2", 100, 0, 12},      // only digits
      {"999", 100, 0, 100},     // above the maximum
      {"1", 100, 5, 5},         // below the minimum
      {"12-3", 9999, -9, 123},  // a sign only in front
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.typed);
    Start(std::string("1 text ") + c.typed + "\n" + Press(28, 3));
    EXPECT_EQ(TextEntryNumber(0, 0, c.max, c.min, 1), c.want);
    KitEnd();
  }
  // Enter on an empty field waits for a number; Escape then cancels with max + 1.
  Start(Press(28, 1) + Press(1, 3));
  EXPECT_EQ(TextEntryNumber(0, 0, 100, 0, 1), 101);
}

TEST_F(TextEntry, PastesGoInWholeOrNotAtAll) {
  Start("1 key down 29\n2 key down 47\n3 key up 47\n3 key up 29\n" + Press(28, 5));
  ASSERT_EQ(ClipboardSetText("貼付\r\n二行目"), 0);
  std::string text;
  EXPECT_EQ(Enter(10, 1, &text), 1);
  EXPECT_EQ(text, "貼付");  // the first line only
  KitEnd();
  Start("1 key down 29\n2 key down 47\n3 key up 47\n3 key up 29\n4 text ab\n" + Press(28, 6));
  ASSERT_EQ(ClipboardSetText("長すぎる文字列"), 0);
  EXPECT_EQ(Enter(6, 1, &text), 1);
  EXPECT_EQ(text, "ab");  // the paste did not fit and was refused
}

TEST_F(TextEntry, ClipboardHoldsShiftJisAndRefusesSmallBuffers) {
  Start("");
  ASSERT_EQ(ClipboardSetText("クリップ"), 0);
  char small[4] = "xyz";
  EXPECT_EQ(ClipboardGetText(small, sizeof small), 8);
  EXPECT_STREQ(small, "xyz");  // left unchanged
  char buf[9];
  EXPECT_EQ(ClipboardGetText(buf, sizeof buf), 8);
  EXPECT_STREQ(buf, "クリップ");
  ASSERT_EQ(ClipboardSetText(""), 0);
  EXPECT_EQ(ClipboardGetText(buf, sizeof buf), -1);  // no text
}

}  // namespace

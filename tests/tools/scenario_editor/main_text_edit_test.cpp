// The main-text editor: the cell operations and the markup they rebuild,
// and the editor itself headless under the scripted driver, its text entry
// and number box answered by the fakes. Letters of normal size stand 10
// pixels apart from the text's corner at (30, 300), 8 wide and 18 high.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/font.h"
#include "platform/graphics.h"
#include "shell/config.h"
#include "shell/ui/rich_string.h"
#include "story/page_reader.h"
#include "tests/shell/ui/ui_test_support.h"
#include "tests/tools/tool_fakes.h"
#include "tools/kit/edit_io.h"
#include "tools/kit/edit_key.h"
#include "tools/scenario_editor/main_text_edit.h"

namespace {

std::string Line(int frame, const std::string& event) {
  return std::to_string(frame) + " " + event + "\n";
}

// The mouse over normal-size letter k of the first line.
std::string OverLetter(int k, int buttons) {
  return "mouse " + std::to_string(30 + 10 * k + 4) + " 309 " + std::to_string(buttons);
}

class MainText : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ToolFakesInstall();
    PageClear(ScenarioCurrentPage);
  }
  void TearDown() override {
    EditIoReset();
    UiTest::TearDown();
  }
  // The page's main text and its layout.
  static void Text(const char* text) {
    std::strcpy(ScenarioCurrentPage.mainText, text);
    StringInit(ScenarioCurrentPage.mainLayout);
    StringSet(ScenarioCurrentPage.mainLayout, text);
  }
  static std::string Main() { return ScenarioCurrentPage.mainText; }
  static RichStringCell& Cell(int k) { return ScenarioCurrentPage.mainLayout.cell[k]; }
  // Runs the editor under the input script; it must finish by itself.
  void Edit(const std::string& script) {
    RestartWithScript(script, 400);
    // A real font, so that the text buttons have their widths.
    GameConfig.fontMain = FontCreate("IPAGothic", 16, 6, FONT_TYPE_EDGE);
    MainTextEdit();
    EXPECT_LT(KitFrameCount(), 399) << "the editor did not finish";
  }
  bool Reported(const std::string& text) const {
    for (const std::string& l : LogLines()) {
      if (l.find(text) != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(MainText, CellsRebuildTheMarkup) {
  struct Case {
    const char* what;
    const char* text;
    void (*change)();
    const char* want;
  };
  const Case cases[] = {
      {"red in the middle of white", "abc", [] { Cell(1).colour = MainColourOf(1); }, "a@crb@cwc"},
      {"big then small needs no way back to normal between them", "xy",
       [] {
         Cell(0).size = RICH_SIZE_BIG;
         Cell(1).size = RICH_SIZE_SMALL;
       },
       "@bx@ly"},
      {"icon 5 before x", "x", [] { MainIconInsert(0, 5, RICH_SIZE_NORMAL, 0); }, "@s005x"},
      {"a line break before a letter", "ab", [] { Cell(1).lineBreak = 1; }, "a@nb"},
      {"two letters typed into another two", "うえ",
       [] { EXPECT_EQ(MainCellInsert(0, "あい", RICH_SIZE_NORMAL, 0), 2); }, "あいうえ"},
      {"cells 1..2 deleted, either order", "abcd", [] { EXPECT_EQ(MainCellDelete(2, 1), 2); },
       "ad"},
      {"a blank and an at sign typed stay one token and no code", "",
       [] { MainCellInsert(0, "a b@n", RICH_SIZE_NORMAL, 0); }, "a　b＠n"},
      {"a pasted line end breaks before the next letter", "",
       [] { MainCellInsert(0, "ab\r\ncd", RICH_SIZE_NORMAL, 0); }, "ab@ncd"},
      {"a pasted icon code is the icon again, a short one a letter", "",
       [] { MainCellInsert(0, "@005x@12\n@011", RICH_SIZE_NORMAL, 1, true); },
       "@s005@crx＠12@n@s011"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Text(c.text);
    c.change();
    EXPECT_EQ(MainReload(), 1);
    EXPECT_EQ(Main(), c.want);
  }
}

TEST_F(MainText, MarkupRoundTrip) {
  // Every code the rebuild writes, in the form it writes them.
  const char* markup = "@bAB@b/@crCD@l@cwEF@l/@nG@s003H@cy漢字@b@ckI";
  Text(markup);
  EXPECT_EQ(MainReload(), 1);
  EXPECT_EQ(Main(), markup);
  // And the letters come back with the same styles.
  EXPECT_EQ(MainLetterCount(), 12);
  EXPECT_EQ(Cell(11).size, RICH_SIZE_BIG);
  EXPECT_EQ(Cell(11).colour, MainColourOf(7));
}

TEST_F(MainText, OverflowKeepsTheOldText) {
  // 390 bytes: five more letters would pass what the reader reads back.
  std::string old;
  for (int k = 0; k < 195; k++) old += "あ";
  Text(old.c_str());
  EXPECT_EQ(MainCellInsert(0, "bbbbb", RICH_SIZE_NORMAL, 0), 5);
  EXPECT_EQ(MainReload(), 0);
  EXPECT_TRUE(Reported("MainReload 本文が長すぎる"));
  EXPECT_EQ(Main(), old);
  EXPECT_EQ(MainLetterCount(), 195);  // the cells show the kept text again
  EXPECT_EQ(std::string(Cell(0).text), "あ");

  // Codes count too: 120 letters fit the cells, not with a colour code each.
  ErrorLogClear();
  Text(std::string(120, 'a').c_str());
  for (int k = 0; k < 120; k += 2) Cell(k).colour = MainColourOf(1);
  EXPECT_EQ(MainReload(), 0);
  EXPECT_EQ(Main(), std::string(120, 'a'));
}

TEST_F(MainText, LettersPastTheLastCellAreRefusedAndReported) {
  Text(std::string(298, 'a').c_str());
  EXPECT_EQ(MainCellInsert(0, "xyz", RICH_SIZE_NORMAL, 0), 2);
  EXPECT_TRUE(Reported("MainCellInsert 文字数が多すぎる"));
  EXPECT_EQ(MainLetterCount(), 300);
  EXPECT_EQ(std::string(Cell(299).text), "a");  // nothing old pushed out
  EXPECT_EQ(Cell(300).text[0], '\0');
  EXPECT_EQ(MainIconInsert(0, 1, RICH_SIZE_NORMAL, 0), 0);
}

TEST_F(MainText, CellUnderThePointer) {
  Text("abc");
  RestartWithScript(Line(0, OverLetter(1, 0)), 10);
  EditKeyUpdate();
  EXPECT_EQ(MainCellAt(-1, 3, 30, 300), 1);
  EXPECT_EQ(MainCellAt(-1, 0, 30, 300), -1);  // letter 1 is past the last one looked at
  EXPECT_EQ(MainCellAt(7, 3, 0, 0), 7);       // nothing there without the offset
}

TEST_F(MainText, TypingGoesInAtTheCursor) {
  Text("うえ");
  // A letter key opens the entry; the cursor then stands after what came in.
  ToolFake.text = {{1, "あい"}, {1, "x"}};
  Edit(Line(1, "key down 30") + Line(2, "key up 30") + Line(5, "key down 30") +
       Line(6, "key up 30") + Line(9, "key down 28"));
  EXPECT_EQ(Main(), "あいxうえ");
  EXPECT_EQ(ToolFakeTrace.front(), "text 30 280 100");
}

// With the kit's own entry: the letter whose key starts the typing is the
// first one typed, and what was typed before the editor opened is not.
TEST_F(MainText, TheKeyThatStartsTypingIsTheFirstLetter) {
  EditIoReset();
  Text("x");
  Edit(Line(0, "text zz") + Line(1, "key down 30") + Line(1, "text a") + Line(2, "key up 30") +
       Line(4, "key down 48") + Line(4, "text b") + Line(5, "key up 48") + Line(7, "key down 46") +
       Line(7, "text c") + Line(8, "key up 46") + Line(10, "key down 28") + Line(11, "key up 28") +
       Line(14, "key down 28"));
  EXPECT_EQ(Main(), "abcx");
}

TEST_F(MainText, DragThenTypeReplacesTheSelection) {
  Text("abcdefg");
  ToolFake.text = {{1, "z"}};
  Edit(Line(1, OverLetter(5, 0)) + Line(2, OverLetter(5, 1)) + Line(3, OverLetter(3, 1)) +
       Line(4, OverLetter(2, 1)) + Line(5, OverLetter(2, 0)) + Line(7, "key down 30") +
       Line(8, "key up 30") + Line(10, "key down 28"));
  EXPECT_EQ(Main(), "abzg");
}

TEST_F(MainText, IconButtonAndACancelledNumber) {
  Text("x");
  ToolFake.number = {5, 12};  // 12: cancelled (the range is 0..11)
  Edit(Line(1, "mouse 305 205 0") + Line(2, "mouse 305 205 1") + Line(3, "mouse 305 205 0") +
       Line(6, "mouse 305 205 1") + Line(7, "mouse 305 205 0") + Line(10, "key down 28"));
  EXPECT_EQ(Main(), "@s005x");
}

TEST_F(MainText, StyleKeysAsTheHelpSays) {
  struct Case {
    const char* what;
    int key;
    const char* want;
  };
  const Case cases[] = {
      {"Shift+B is big", 48, "@bab"},
      {"Shift+U is blue", 22, "@cbab"},
      {"Shift+K is grey", 37, "@ckab"},
      {"Shift+L is small", 38, "@lab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Text("ab");
    const std::string k = std::to_string(c.key);
    Edit(Line(1, OverLetter(0, 0)) + Line(2, OverLetter(0, 1)) + Line(3, OverLetter(1, 1)) +
         Line(4, OverLetter(1, 0)) + Line(6, "key down 42") + Line(7, "key down " + k) +
         Line(8, "key up " + k) + Line(9, "key up 42") + Line(11, "key down 28"));
    EXPECT_EQ(Main(), c.want);
  }
}

TEST_F(MainText, BackDeleteAndLineKeys) {
  struct Case {
    const char* what;
    std::string keys;  // after the cursor was put on letter 2 with a click
    const char* want;
  };
  const std::string ctrlA =
      Line(5, "key down 29") + Line(6, "key down 30") + Line(7, "key up 30") + Line(8, "key up 29");
  const Case cases[] = {
      {"back removes the letter before", Line(5, "key down 14") + Line(6, "key up 14"), "acde"},
      {"del removes the letter at", Line(5, "key down 211") + Line(6, "key up 211"), "abde"},
      {"ctrl+A breaks before the cursor letter", ctrlA, "ab@ncde"},
      {"up on the first line goes to 0, where back does nothing",
       Line(5, "key down 200") + Line(6, "key up 200") + Line(7, "key down 14") +
           Line(8, "key up 14"),
       "abcde"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Text("abcde");
    Edit(Line(1, OverLetter(2, 0)) + Line(2, OverLetter(2, 1)) + Line(3, OverLetter(2, 0)) +
         c.keys + Line(11, "key down 28"));
    EXPECT_EQ(Main(), c.want);
  }
}

TEST_F(MainText, CopyAndPasteThroughTheClipboard) {
  Text("abcd");
  // Select b..c, copy, click after d, paste.
  Edit(Line(1, OverLetter(1, 0)) + Line(2, OverLetter(1, 1)) + Line(3, OverLetter(2, 1)) +
       Line(4, OverLetter(2, 0)) + Line(6, "key down 29") + Line(7, "key down 46") +
       Line(8, "key up 46") + Line(9, "key up 29") + Line(10, OverLetter(3, 0)) +
       Line(11, OverLetter(3, 1)) + Line(12, OverLetter(3, 0)) + Line(13, "key down 29") +
       Line(14, "key down 47") + Line(15, "key up 47") + Line(16, "key up 29") +
       Line(18, "key down 28"));
  EXPECT_EQ(ToolFake.clipboard, "bc");
  EXPECT_EQ(Main(), "abcbcd");
}

TEST_F(MainText, CopyAndPasteKeepIcons) {
  Text("a@s005bc");
  // The icon is 16 wide at x 10, b at x 28: select them, copy, paste before c.
  Edit(Line(1, "mouse 48 309 0") + Line(2, "mouse 48 309 1") + Line(3, "mouse 62 309 1") +
       Line(4, "mouse 62 309 0") + Line(6, "key down 29") + Line(7, "key down 46") +
       Line(8, "key up 46") + Line(9, "key up 29") + Line(10, OverLetter(4, 0)) +
       Line(11, "mouse 74 309 1") + Line(12, "mouse 74 309 0") + Line(13, "key down 29") +
       Line(14, "key down 47") + Line(15, "key up 47") + Line(16, "key up 29") +
       Line(18, "key down 28"));
  EXPECT_EQ(ToolFake.clipboard, "@005b");
  EXPECT_EQ(Main(), "a@s005b@s005bc");
}

TEST_F(MainText, RightClickFinishes) {
  Text("ab");
  Cell(0).colour = MainColourOf(2);  // rebuilt on the way out
  Edit(Line(1, "mouse 600 500 0") + Line(2, "mouse 600 500 2"));
  EXPECT_EQ(Main(), "@cga@cwb");
}

}  // namespace

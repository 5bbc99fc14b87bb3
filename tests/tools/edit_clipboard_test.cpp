// Copy and paste over the in-memory host clipboard: the size rule, the
// Shift-JIS round trip, characters with no Shift-JIS form, failures; and
// once over the platform's own clipboard.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/shell/ui/ui_test_support.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/tool_fakes.h"
#include "tools/kit/edit_clipboard.h"
#include "tools/kit/edit_io.h"

namespace {

class Clip : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ToolFakesInstall();
  }
  void TearDown() override {
    EditIoReset();
    UiTest::TearDown();
  }
  static void Host(const std::string& utf8) {
    ToolFake.clipboard = utf8;
    ToolFake.clipboardHasText = true;
  }
};

TEST_F(Clip, TextOfSizeMinusOneFitsAndOfSizeIsRefused) {
  Host("abcd");
  char buffer[8] = "old";
  EXPECT_EQ(ClipBoardPaste(buffer, 4), 0);
  EXPECT_STREQ(buffer, "old");
  EXPECT_EQ(LogLines(),
            (std::vector<std::string>{"ClipBoardPaste クリップボードのデータが大きすぎる"}));
  EXPECT_EQ(ClipBoardPaste(buffer, 5), 1);
  EXPECT_STREQ(buffer, "abcd");
  // The size counts Shift-JIS bytes, not the host's UTF-8 bytes.
  Host(U8(u8"あい"));  // 6 bytes of UTF-8, 4 of Shift-JIS
  EXPECT_EQ(ClipBoardPaste(buffer, 5), 1);
  EXPECT_STREQ(buffer, "あい");
}

TEST_F(Clip, JapaneseRoundTripIsByteExact) {
  const std::string text = "第１話　①～②「ｶﾀｶﾅ」表示＼\\";
  ASSERT_EQ(ClipBoardCopy(text.c_str()), 1);
  EXPECT_EQ(ToolFake.clipboard, U8(u8"第１話　①～②「ｶﾀｶﾅ」表示＼\\"));  // the host holds UTF-8
  char buffer[64];
  ASSERT_EQ(ClipBoardPaste(buffer, sizeof buffer), 1);
  EXPECT_EQ(std::string(buffer), text);
  EXPECT_TRUE(LogLines().empty());
}

TEST_F(Clip, CharactersWithoutShiftJisAreDroppedWithOneReport) {
  Host(U8(u8"漢😀字한글!"));
  char buffer[32];
  ASSERT_EQ(ClipBoardPaste(buffer, sizeof buffer), 1);
  EXPECT_EQ(std::string(buffer), "漢字!");
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"ClipBoardPaste シフトJISにない3文字を除いた"}));
  // Nothing left: that is no text.
  ErrorLogClear();
  Host(U8(u8"😀"));
  std::strcpy(buffer, "old");
  EXPECT_EQ(ClipBoardPaste(buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "old");
  EXPECT_EQ(LogLines().size(), 2u);
}

TEST_F(Clip, FailuresAreReportedAsFailures) {
  char buffer[8] = "old";
  EXPECT_EQ(ClipBoardPaste(buffer, sizeof buffer), 0);  // empty clipboard
  EXPECT_STREQ(buffer, "old");
  ToolFake.clipboardRefuses = true;
  EXPECT_EQ(ClipBoardCopy("abc"), 0);
  EXPECT_FALSE(ToolFake.clipboardHasText);
  EXPECT_EQ(LogLines(),
            (std::vector<std::string>{"ClipBoardPaste クリップボードにテキストデータがない",
                                      "ClipBoardCopy クリップボードに書き込めない"}));
}

TEST_F(Clip, ThePlatformClipboardCarriesTheSameText) {
  EditIoReset();
  ASSERT_EQ(ClipBoardCopy("貼り付け"), 1);
  char buffer[16];
  ASSERT_EQ(ClipBoardPaste(buffer, sizeof buffer), 1);
  EXPECT_STREQ(buffer, "貼り付け");
}

}  // namespace

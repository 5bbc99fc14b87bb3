/*
 * Tests the error log: reports are kept only while GameConfig.debugDisplay is on, a full log of 30
 * lines drops its oldest, long reports are cut to 100 bytes without splitting a Shift-JIS
 * character, and left Ctrl empties the log only while it is shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sjis.h"
#include "shell/config.h"
#include "shell/error_log.h"
#include "tests/shell/shell_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

using ErrorLogTest = ReportingTest;

TEST_F(ErrorLogTest, KeptOnlyWhileTheDebugDisplayIsOn) {
  GameConfig.debugDisplay = 0;
  ErrorReport("Quiet report");
  ErrorReportFormat("Quiet %d", 1);
  EXPECT_TRUE(LogLines().empty());
  GameConfig.debugDisplay = 1;
  ErrorReport("Loud report");
  ErrorReportFormat("Loud %s %d", "value", 7);
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"Loud report", "Loud value 7"}));
}

TEST_F(ErrorLogTest, AFullLogDropsItsOldestLine) {
  // 31 reports into a 30-line log push out the first, so "Report 2" becomes the oldest line kept.
  for (int i = 1; i <= 31; i++) ErrorReportFormat("Report %d", i);
  std::vector<std::string> lines = LogLines();
  ASSERT_EQ(lines.size(), 30u);
  EXPECT_EQ(lines.front(), "Report 2");
  EXPECT_EQ(lines.back(), "Report 31");
}

// With 99 bytes before 表, its two bytes would end at byte 101, so the whole character goes; with
// 98 bytes it ends exactly at 100 and stays.
TEST_F(ErrorLogTest, LongReportsAreCutToOneHundredBytesOnACharacterBoundary) {
  const std::string hyou = Utf8ToSjis(U8(u8"表"));  // 95 5C
  struct Case {
    std::string text, kept;
  } cases[] = {
      {std::string(150, 'x'), std::string(100, 'x')},
      {std::string(100, 'y'), std::string(100, 'y')},
      {std::string(99, 'z') + hyou + "tail", std::string(99, 'z')},
      {std::string(98, 'w') + hyou + "tail", std::string(98, 'w') + hyou},
  };
  for (const Case& c : cases) {
    ErrorLogClear();
    ErrorReport(c.text.c_str());
    EXPECT_EQ(std::string(ErrorLog[0]), c.kept) << c.text.size();
  }
}

TEST_F(ErrorLogTest, LeftCtrlEmptiesTheShownLog) {
  ErrorReport("Shown report");
  std::vector<int> kept;
  // Key 29 goes down on frame 3, and the log already reads empty on that same frame.
  RunScriptFrames("3 key down 29\n", 5, [&](int) {
    ErrorLogDisp();
    kept.push_back(ErrorLog[0][0] != '\0');
  });
  EXPECT_EQ(kept, (std::vector<int>{1, 1, 1, 0, 0}));

  // A log that is not shown is not emptied either.
  ErrorReport("Hidden report");
  // The report is kept first and the display turned off afterwards, so the log holds a line that
  // is not shown.
  GameConfig.debugDisplay = 0;
  RunScriptFrames("0 key down 29\n", 2, [&](int) { ErrorLogDisp(); });
  EXPECT_STREQ(ErrorLog[0], "Hidden report");
}

}  // namespace

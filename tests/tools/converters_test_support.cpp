/*
 * Points both converter message hooks at a vector for the length of a test and sets them back to
 * MessageWindow afterwards; TakeMessages hands over the vector and empties it. ReadBack opens a
 * script through the game's file layer and calls PageLoad until the reader ends, collecting each
 * page's text and the error log lines produced.
 */
#include "tests/tools/converters_test_support.h"

#include "platform/file.h"
#include "shell/ui/dialogs.h"
#include "story/page_reader.h"
#include "tools/converters/convert_common.h"

namespace {

std::vector<std::string> gMessages;

void RecordMessage(const char* text) { gMessages.push_back(text); }

}  // namespace

void ConverterTest::SetUp() {
  StoryTest::SetUp();
  gMessages.clear();
  ConvertMessageShow = RecordMessage;
  ConvertReportShow = RecordMessage;
  WriteImage("scenario/face/kai.bmp", 240, 360);
  WriteImage("scenario/face/yui.bmp", 200, 300);
  WriteImage("back/hangar.bmp", 800, 600);
}

void ConverterTest::TearDown() {
  ConvertMessageShow = MessageWindow;
  ConvertReportShow = MessageWindow;
  gMessages.clear();
  StoryTest::TearDown();
}

std::vector<std::string> ConverterTest::TakeMessages() {
  std::vector<std::string> taken;
  taken.swap(gMessages);
  return taken;
}

std::vector<std::string> ConverterTest::ReadBack(const char* gamePath,
                                                 std::vector<std::string>* texts) {
  Fresh();
  ErrorLogClear();
  ScenarioReader.script = FileOpen(gamePath);
  if (ScenarioReader.script == 0) return {"not opened"};
  // The guard stops after 1000 pages, so a script that never sets ended cannot hang the test.
  for (int guard = 0; !ScenarioReader.ended && guard < 1000; guard++) {
    PageLoad(ScenarioCurrentPage);
    if (texts && !ScenarioReader.ended) texts->push_back(ScenarioCurrentPage.mainText);
  }
  FileClose(ScenarioReader.script);
  ScenarioReader.script = 0;
  PageFree(ScenarioCurrentPage);
  std::vector<std::string> lines = LogLines();
  // The log is cleared after it is read, so the next step starts with an empty log.
  ErrorLogClear();
  return lines;
}

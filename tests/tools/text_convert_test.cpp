// The text converter: sources converted to exact script bytes (faces and
// their places, the set-up and closing pages, speakers, narration, the
// totals), damaged sources (reported, never cut silently), every output
// page read back by the page reader without a report, the folder run and
// an output that cannot be written.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/tools/converters_test_support.h"
#include "tools/text_convert.h"

namespace {

// One conversion to check: a source, the exact script it must become, the reports logged and the
// messages shown, and whether the page reader must read the script back with no report.
struct TextCase {
  const char* what;
  std::string source;  // "\n" line ends; written with CR LF
  std::string script;  // "\n" line ends
  std::vector<std::string> reports;
  std::vector<std::string> messages;  // before the completion message
  // False only for the damaged case, whose output is not read back.
  bool readsBack;
};

const std::vector<TextCase>& Cases() {
  // The first two cases differ only in convert mode: mode 0 spreads two faces to x 266 and 532 at
  // their own heights, while mode 1 puts both at x 200 and 600 at height 400 and adds window type
  // and name switches. In both, the faces enter from x -220 and 1000 and return there on the
  // closing page. Pages are counted by "next page", so one set-up page, the text pages and one
  // closing page give the totals of 5, 7, 6 and 3.
  static const std::vector<TextCase> cases = {
      {"mode 0: two faces spread along the bottom, three pages spoken and told",
       "convertmode 0\n"
       "nameconvert カイ kai\n"
       "nameconvert ユイ yui\n"
       "back hangar\n"
       "// 格納庫の場面\n"
       "【カイ】出るぞ。\n"
       "続けて行く。\n"
       "\n"
       "【ユイ】了解。\n"
       "【】エンジンが唸る。\n",
       "K.T.R.V ver 2.0 \n"
       "scenariostart \n"
       "faceload 0 scenario\\face\\kai.bmp -220 456\n"
       "faceload 1 scenario\\face\\yui.bmp 1000 480\n"
       "backload back\\hangar.bmp\n"
       "backtype -1\n"
       "effect 1\n"
       "next page:1\n"
       "facemove 0 0 266 456\n"
       "facemove 1 0 532 480\n"
       "name カイ\n"
       "speekface 0\n"
       "main 出るぞ。@n続けて行く。\n"
       "next page:2\n"
       "name ユイ\n"
       "speekface 1\n"
       "main 了解。\n"
       "next page:3\n"
       "namedelete \n"
       "windowname 0\n"
       "speekdelete \n"
       "main エンジンが唸る。\n"
       "next page:4\n"
       "effect 2\n"
       "facemove 0 0 -220 456\n"
       "facemove 1 0 1000 480\n"
       "next page:5\n"
       "scenarioend \n"
       "total page;5  total size;44byte\n",
       {},
       {},
       true},
      {"mode 1: balloons at two places, narration after a named line, a speaker twice",
       "convertmode 1\n"
       "nameconvert カイ kai\n"
       "nameconvert ユイ yui\n"
       "【カイ】前へ。\n"
       "【】静かだ。\n"
       "【ユイ】来た。\n"
       "【ユイ】二度目。\n"
       "【伝令】急報です。\n",
       "K.T.R.V ver 2.0 \n"
       "scenariostart \n"
       "faceload 0 scenario\\face\\kai.bmp -220 400\n"
       "faceload 1 scenario\\face\\yui.bmp 1000 400\n"
       "backtype 1\n"
       "next page:1\n"
       "facemove 0 0 200 400\n"
       "facemove 1 0 600 400\n"
       "name カイ\n"
       "windowtype 1\n"
       "speekface 0\n"
       "main 前へ。\n"
       "next page:2\n"
       "namedelete \n"
       "windowtype 0\n"
       "windowname 0\n"
       "speekdelete \n"
       "main 静かだ。\n"
       "next page:3\n"
       "name ユイ\n"
       "windowtype 1\n"
       "windowname 1\n"
       "speekface 1\n"
       "main 来た。\n"
       "next page:4\n"
       "main 二度目。\n"
       "next page:5\n"
       "name 伝令\n"
       "speekdelete \n"
       "main 急報です。\n"
       "next page:6\n"
       "facemove 0 0 -220 400\n"
       "facemove 1 0 1000 400\n"
       "next page:7\n"
       "scenarioend \n"
       "total page;7  total size;38byte\n",
       {},
       {},
       true},
      {"damaged: a wrong mode, a face that is missing, a bracket left open, texts too long",
       "convertmode 2\n"
       "nameconvert ゲン gen\n"
       "【ゲン】一行目\n"
       "【ゲン閉じ忘れ\n" +
           std::string(390, 'x') + "\n" +
           "【ａz】名前\n"  // ａ is 0x82 0x81: its second byte and the z are no "】"
           "【】" +
           std::string(448, 'y') + "\n",
       "K.T.R.V ver 2.0 \n"
       "scenariostart \n"
       "faceload 0 scenario\\face\\gen.bmp -100 600\n"
       "effect 1\n"
       "next page:1\n"
       "facemove 0 0 400 600\n"
       "name ゲン\n"
       "speekface 0\n"
       "main 一行目\n"
       "next page:2\n"
       "main 一行目\n"
       "next page:3\n"
       "name ａz\n"
       "speekdelete \n"
       "main 名前\n"
       "next page:4\n"
       "namedelete \n"
       "windowname 0\n"
       "main " +
           std::string(394, 'y') +
           "\n"
           "next page:5\n"
           "effect 2\n"
           "facemove 0 0 -100 600\n"
           "next page:6\n"
           "scenarioend \n"
           "total page;6  total size;410byte\n",
       {"TextConvert 「【」に対応する「】」が見つからない 4行目",
        "TextConvert 本文が長すぎる 5行目", "TextConvert 一行が長すぎる 7行目",
        "TextConvert 本文が長すぎる 7行目"},
       {"convertmode指定が間違っている", "nameconvertで指定されたフェイス画像が見つからない"},
       false},
      {"blanks in a text become full-width; lines before the first page reach none",
       "nameconvert カイ kai\n"
       "前置きの行\n"
       "【カイ】one two\n"
       "three\tfour\n",
       "K.T.R.V ver 2.0 \n"
       "scenariostart \n"
       "faceload 0 scenario\\face\\kai.bmp -220 456\n"
       "effect 1\n"
       "next page:1\n"
       "facemove 0 0 400 456\n"
       "name カイ\n"
       "speekface 0\n"
       "main one　two@nthree　four\n"
       "next page:2\n"
       "effect 2\n"
       "facemove 0 0 -220 456\n"
       "next page:3\n"
       "scenarioend \n"
       "total page;3  total size;21byte\n",
       {},
       {},
       true},
  };
  // The table is built once on the first call and shared by every later call.
  return cases;
}

class TextConvertTest : public ConverterTest {};

TEST_F(TextConvertTest, SourcesBecomeTheirScriptsByteForByte) {
  // Every case reuses the same source and output names, so each conversion overwrites the last
  // one's files.
  for (const TextCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    dir_->Write("scenario/text/a.txt", Crlf(c.source));
    // The log and the messages are cleared first, so reports from the previous case cannot leak
    // into this one's expectations.
    ErrorLogClear();
    TakeMessages();
    TextConvertFile("scenario\\text\\a.txt");
    EXPECT_EQ(dir_->Read("scenario/text/a.sce"), Crlf(c.script));
    EXPECT_EQ(LogLines(), c.reports);
    std::vector<std::string> messages = c.messages;
    // The completion message names the source and its .sce output and always comes after the
    // case's own messages.
    messages.push_back("scenario\\text\\a.txt → scenario\\text\\a.sce@nテキスト変換が完了しました");
    EXPECT_EQ(TakeMessages(), messages);
    if (c.readsBack) {
      // An empty list from ReadBack means the reader reported nothing for any page of the output.
      EXPECT_EQ(ReadBack("scenario\\text\\a.sce"), std::vector<std::string>{});
    }
  }
}

TEST_F(TextConvertTest, ALeadByteWithoutItsSecondByteIsReportedAndLeftOut) {
  // Cut off by the line's end, by a blank and by the file's end (no CR LF).
  const std::string lead = "\x81";
  dir_->Write("scenario/text/a.txt",
              "【A】x" + lead + "\r\n【B】y" + lead + " z\r\n続き" + lead + "\r\n【C】end" + lead);
  TextConvertFile("scenario\\text\\a.txt");
  // Each lone lead byte is dropped while the rest stays. The blank after y still becomes a
  // full-width blank, and the continuation line joins B's page after an @n.
  EXPECT_EQ(dir_->Read("scenario/text/a.sce"), Crlf("K.T.R.V ver 2.0 \n"
                                                    "scenariostart \n"
                                                    "effect 1\n"
                                                    "next page:1\n"
                                                    "name A\n"
                                                    "main x\n"
                                                    "next page:2\n"
                                                    "name B\n"
                                                    "main y　z@n続き\n"
                                                    "next page:3\n"
                                                    "name C\n"
                                                    "main end\n"
                                                    "next page:4\n"
                                                    "effect 2\n"
                                                    "next page:5\n"
                                                    "scenarioend \n"
                                                    "total page;5  total size;14byte\n"));
  // One report per source line, 1 to 4, matching the four places where a lead byte was cut off.
  const std::vector<std::string> reports = {
      "TextConvert 2バイト文字が欠けている 1行目", "TextConvert 2バイト文字が欠けている 2行目",
      "TextConvert 2バイト文字が欠けている 3行目", "TextConvert 2バイト文字が欠けている 4行目"};
  EXPECT_EQ(LogLines(), reports);
  std::vector<std::string> texts;
  // With a texts vector, ReadBack also collects the main texts it read. The list expected here
  // starts with an empty text before x, then holds each page's text with the lead bytes gone.
  EXPECT_EQ(ReadBack("scenario\\text\\a.sce", &texts), std::vector<std::string>{});
  EXPECT_EQ(texts, (std::vector<std::string>{"", "x", "y　z@n続き", "end"}));
}

TEST_F(TextConvertTest, WrongHeaderLinesAreShownAndLeftOut) {
  // The header lines tested are a mode that is no number, a back with only a blank, a back with a
  // parent path, a nameconvert with no file, and a nameconvert with a parent path. Each is
  // rejected with its own message.
  std::string source =
      "convertmode x\nback \nback ..\\secret\nnameconvert カイ\nnameconvert カイ ..\\kai\n";
  // Eleven valid nameconverts are added, for the soldiers numbered 0 to 10. Only 0 to 9 get face
  // slots, and the eleventh gives the single "too many" message.
  for (int i = 0; i < 11; i++) source += "nameconvert 兵" + std::to_string(i) + " kai\n";
  source += "【兵9】最後の一人。\n";
  dir_->Write("scenario/text/h.txt", Crlf(source));
  TextConvertFile("scenario\\text\\h.txt");
  const std::vector<std::string> messages = TakeMessages();
  const std::vector<std::string> expected = {
      "convertmode指定が間違っている",
      "back指定が間違っている",
      "back指定が間違っている",
      "nameconvert指定が間違っている",
      "nameconvert指定が間違っている",
      "nameconvert指定が多すぎる",
      "scenario\\text\\h.txt → scenario\\text\\h.sce@nテキスト変換が完了しました"};
  EXPECT_EQ(messages, expected);
  const std::string script = dir_->Read("scenario/text/h.sce");
  // The last accepted name gets slot 9, and no slot 10 is written, so the face limit holds at ten.
  EXPECT_NE(script.find("faceload 9 scenario\\face\\kai.bmp"), std::string::npos);
  EXPECT_EQ(script.find("faceload 10"), std::string::npos);
  // Both back lines were rejected, so the script loads no background.
  EXPECT_EQ(script.find("backload"), std::string::npos);
  // The speaker of the only text line is matched to its face slot by its name, so the page speaks
  // with face 9.
  EXPECT_NE(script.find("name 兵9\r\nspeekface 9\r\n"), std::string::npos);
  EXPECT_EQ(ReadBack("scenario\\text\\h.sce"), std::vector<std::string>{});
}

TEST_F(TextConvertTest, TheFolderRunConvertsEveryTxtSource) {
  // The sources are written out of order, and the expected messages come out as a then b. The
  // upper-case .TXT source is not converted, and the existing d.sce is left as it was.
  dir_->Write("scenario/text/b.txt", Crlf("【】二つ目\n"));
  dir_->Write("scenario/text/a.txt", Crlf("【】一つ目\n"));
  dir_->Write("scenario/text/c.TXT", Crlf("【】大文字\n"));
  dir_->Write("scenario/text/d.sce", "old");
  TextConvert();
  EXPECT_TRUE(dir_->Exists("scenario/text/a.sce"));
  EXPECT_TRUE(dir_->Exists("scenario/text/b.sce"));
  EXPECT_FALSE(dir_->Exists("scenario/text/c.sce"));
  EXPECT_EQ(dir_->Read("scenario/text/d.sce"), "old");
  const std::vector<std::string> expected = {
      "scenario\\text\\a.txt → scenario\\text\\a.sce@nテキスト変換が完了しました",
      "scenario\\text\\b.txt → scenario\\text\\b.sce@nテキスト変換が完了しました"};
  EXPECT_EQ(TakeMessages(), expected);

  // Once the text folder is removed, the folder run can only report that it failed to open the
  // folder. A single-file run on a missing source reports that the text file was not found.
  std::filesystem::remove_all(std::filesystem::path(dir_->path()) / "scenario/text");
  TextConvert();
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"TextConvert ディレクトリのオープンに失敗"});
  TextConvertFile("scenario\\text\\none.txt");
  EXPECT_EQ(TakeMessages(),
            std::vector<std::string>{"TextConvert 指定されたテキストファイルが見つからない"});
}

TEST_F(TextConvertTest, AnOutputThatCannotBeWrittenIsShownAndTheOldOneKept) {
  dir_->Write("scenario/text/a.txt", Crlf("【】本文\n"));
  dir_->Write("scenario/text/a.sce", "old script");
  // The temporary file cannot be made beside the output.
  std::filesystem::create_directories(std::filesystem::path(dir_->path()) /
                                      "scenario/text/a.sce.tmp");
  TextConvertFile("scenario\\text\\a.txt");
  // The failure message names the output path. The old script and the source are both left byte
  // for byte as they were.
  EXPECT_EQ(TakeMessages(),
            std::vector<std::string>{"TextConvert 出力ファイルの作成に失敗 scenario\\text\\a.sce"});
  EXPECT_EQ(dir_->Read("scenario/text/a.sce"), "old script");
  EXPECT_EQ(dir_->Read("scenario/text/a.txt"), Crlf("【】本文\n"));
}

}  // namespace

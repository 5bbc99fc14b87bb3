// The script-book converter: each page one line of its shown name and its
// letters, the text codes gone but its icons kept; pages that keep their
// text, named pages without text, pages without a name plate, the set-up
// and closing pages; a converted text source back to its lines; the folder
// run and failures.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/tools/converters_test_support.h"
#include "tools/book_convert.h"
#include "tools/text_convert.h"

namespace {

// Adds nothing to ConverterTest, which supplies the game folder, the pictures the scripts name,
// and the recorded messages.
class BookConvertTest : public ConverterTest {};

TEST_F(BookConvertTest, EachPageBecomesOneLineOfItsLetters) {
  // The page loading the face, before page 1, writes no line, and neither does the last page,
  // which names C. The page with no commands between page 4 and page 6 writes page 4's text again.
  // The codes @cr, @cw, @b, @b/ and @n disappear, while @s005 comes out as @005. With windowname 0
  // the text has no name in brackets, and the voice line adds nothing.
  dir_->Write("scenario/book/s.sce", ScriptText("faceload 0 scenario\\face\\kai.bmp -220 456\n"
                                                "next page:1\n"
                                                "name A\n"
                                                "main @crこん@cwにちは\n"
                                                "voiceplay scenario\\voice\\w000001.ogg\n"
                                                "next page:2\n"
                                                "maindelete \n"
                                                "name B\n"
                                                "next page:3\n"
                                                "windowname 0\n"
                                                "main 独り言@s005\n"
                                                "next page:4\n"
                                                "windowname 1\n"
                                                "namedelete \n"
                                                "main @b地の文@b/@n二行目\n"
                                                "next page:5\n"
                                                "next page:6\n"
                                                "name C\n"
                                                "main 閉じる\n"
                                                "next page:7\n"));
  // Returns 1 on success and 0 on failure; the book is written beside the script, with .txt in
  // place of .sce.
  EXPECT_EQ(BookConvertFile("scenario\\book\\s.sce"), 1);
  // Page 2 is named without text: its line ends all the same.
  EXPECT_EQ(dir_->Read("scenario/book/s.txt"),
            Crlf("【A】こんにちは\n【B】\n独り言@005\n地の文二行目\n地の文二行目\n"));
  // The success notice arrives through the converter's message hook, with the script path and the
  // notice joined by @n.
  EXPECT_EQ(TakeMessages(),
            std::vector<std::string>{"scenario\\book\\s.sce@n台本コンバートが完了しました"});
  // A successful run adds nothing to the error log.
  EXPECT_EQ(LogLines(), std::vector<std::string>{});
}

// The bracketed names come back as written in the text source, not as the romanised names
// nameconvert lists; the unnamed line joins カイ's line, and the empty 【】 gives a line without a
// name.
TEST_F(BookConvertTest, AConvertedSourceGivesBackItsNamedLines) {
  dir_->Write("scenario/text/a.txt", Crlf("convertmode 1\n"
                                          "nameconvert カイ kai\n"
                                          "nameconvert ユイ yui\n"
                                          "【カイ】出るぞ。\n"
                                          "続けて@cr行く@cw。\n"
                                          "【ユイ】了解。\n"
                                          "【】エンジンが唸る。\n"
                                          "【カイ】よし。\n"));
  TextConvertFile("scenario\\text\\a.txt");
  std::filesystem::create_directories(std::filesystem::path(dir_->path()) / "scenario/book");
  // The text converter's output is copied into scenario/book, the folder the book converter reads.
  dir_->Write("scenario/book/a.sce", dir_->Read("scenario/text/a.sce"));
  EXPECT_EQ(BookConvertFile("scenario\\book\\a.sce"), 1);
  EXPECT_EQ(
      dir_->Read("scenario/book/a.txt"),
      Crlf("【カイ】出るぞ。続けて行く。\n【ユイ】了解。\nエンジンが唸る。\n【カイ】よし。\n"));
}

// b is written before a, yet the folder run's messages come out in name order.
TEST_F(BookConvertTest, TheFolderRunAndWhatGoesWrong) {
  dir_->Write("scenario/book/b.sce",
              ScriptText("next page:1\nname B\nmain 二\nnext page:2\nnext page:3\n"));
  dir_->Write("scenario/book/a.sce",
              ScriptText("next page:1\nname A\nmain 一\nnext page:2\nnext page:3\n"));
  // A file that is not .sce is left untouched by the folder run.
  dir_->Write("scenario/book/c.txt", "not a script");
  BookConvert();
  EXPECT_EQ(dir_->Read("scenario/book/a.txt"), Crlf("【A】一\n"));
  EXPECT_EQ(dir_->Read("scenario/book/b.txt"), Crlf("【B】二\n"));
  EXPECT_EQ(dir_->Read("scenario/book/c.txt"), "not a script");
  const std::vector<std::string> done = {"scenario\\book\\a.sce@n台本コンバートが完了しました",
                                         "scenario\\book\\b.sce@n台本コンバートが完了しました"};
  EXPECT_EQ(TakeMessages(), done);

  // The book cannot replace the old one: shown, the old book kept.
  std::filesystem::create_directories(std::filesystem::path(dir_->path()) /
                                      "scenario/book/a.txt.tmp");
  // A folder occupying the name a.txt.tmp makes this conversion fail and return 0, and the a.txt
  // from the folder run survives it unchanged.
  EXPECT_EQ(BookConvertFile("scenario\\book\\a.sce"), 0);
  EXPECT_EQ(TakeMessages(),
            std::vector<std::string>{"BookConvert 台本ファイルの作成に失敗 scenario\\book\\a.txt"});
  EXPECT_EQ(dir_->Read("scenario/book/a.txt"), Crlf("【A】一\n"));

  // A missing script goes to the error log rather than to the message hook.
  EXPECT_EQ(BookConvertFile("scenario\\book\\none.sce"), 0);
  EXPECT_EQ(LogLines(), std::vector<std::string>{
                            "BookConvert シナリオファイルのロードに失敗 scenario\\book\\none.sce"});
  std::filesystem::remove_all(std::filesystem::path(dir_->path()) / "scenario/book");
  // With the book folder gone, the folder run shows a single failure message and converts nothing.
  BookConvert();
  EXPECT_EQ(TakeMessages(), std::vector<std::string>{"BookConvert ディレクトリのオープンに失敗"});
}

}  // namespace

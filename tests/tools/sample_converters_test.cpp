// The three converters over a copy of the sample game folder's sources: the
// scripts they write read back without a report, and the book and the
// voiced script hold what the sources say.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/tools/converters_test_support.h"
#include "tools/book_convert.h"
#include "tools/text_convert.h"
#include "tools/voice_add.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own copy of the sample game's source folders, so the converters write their
// outputs beside the copies and never touch GAMEDATA_DIR.
class SampleConverters : public ConverterTest {
 protected:
  void SetUp() override {
    ConverterTest::SetUp();
    for (const char* folder : {"scenario/text", "scenario/book", "scenario/add", "scenario/face",
                               "scenario/bmp", "back"}) {
      // overwrite_existing lets a file already in the test folder be replaced instead of making
      // fs::copy throw; recursive takes each folder's whole tree.
      fs::copy(fs::path(GAMEDATA_DIR) / folder, fs::path(dir_->path()) / folder,
               fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
  }
};

TEST_F(SampleConverters, EveryToolWritesItsOutputs) {
  TextConvert();
  BookConvert();
  EXPECT_EQ(VoiceAdd(), 1);
  const std::vector<std::string> done = {
      "scenario\\text\\sample_balloon.txt → scenario\\text\\sample_balloon.sce@nテキスト変換が完了しました",
      "scenario\\text\\sample_band.txt → scenario\\text\\sample_band.sce@nテキスト変換が完了しました",
      "scenario\\book\\sample_book.sce@n台本コンバートが完了しました"};
  // The messages come in call order: the two text scripts first, then the book script.
  EXPECT_EQ(TakeMessages(), done);
  // An empty log shows that no converter logged anything.
  EXPECT_EQ(LogLines(), std::vector<std::string>{});

  for (const char* script :
       {"scenario\\text\\sample_balloon.sce", "scenario\\text\\sample_band.sce",
        "scenario\\book\\sample_book.sce"}) {
    // An empty list means the written script reads back without a single report.
    EXPECT_EQ(ReadBack(script), std::vector<std::string>{}) << script;
  }
  const std::string book = dir_->Read("scenario/book/sample_book.txt");
  // rfind with position 0 can only match at the start, so this checks that the book begins with
  // these two lines, each ending in CR LF.
  EXPECT_EQ(
      book.rfind(
          "【ソウマ・カイ】霧が濃いな。足元に気をつけろ。\r\n【ミナセ・ユイ】渡河点まで、あと二百。\r\n",
          0),
      0u)
      << book;
  const std::string voiced = dir_->Read("scenario/add/sample_book.sce");
  for (const char* voice : {"w000001_kai.ogg", "w000001_yui.ogg", "w000002_kai.ogg"}) {
    EXPECT_NE(voiced.find(std::string("voiceplay scenario\\voice\\") + voice), std::string::npos)
        << voice;
  }
  // Only three voice lines are expected, so no voiceplay for a second Yui line may appear.
  EXPECT_EQ(voiced.find("w000002_yui"), std::string::npos);
}

}  // namespace

// The voice assignment: each listed speaker's pages numbered from the job's
// first number, pages without a shown name and the closing page left
// silent, old voice lines replaced; job rows passed over or starting
// afresh, a last cell without a line end; refused jobs and outputs that
// cannot be written leave every file as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/tools/converters_test_support.h"
#include "tools/voice_add.h"

namespace {

// Pages A, B, narration and A, a closing page still named A, and an old
// voice on page 1.
std::string Scene(const std::string& voiceA1, const std::string& voiceB,
                  const std::string& voiceA2) {
  return ScriptText(
      "backtype 1\n"
      "next page:1\n"
      "name A\n"
      "main 一\n" +
      voiceA1 +
      "next page:2\n"
      "name B\n"
      "main 二\n" +
      voiceB +
      "next page:3\n"
      "namedelete \n"
      "main 三\n"
      "next page:4\n"
      "name A\n"
      "main 四\n" +
      voiceA2 +
      "next page:5\n"
      "maindelete \n"
      "next page:6\n");
}

std::string Voice(const char* file) {
  return std::string("voiceplay scenario\\voice\\") + file + "\n";
}

class VoiceAddTest : public ConverterTest {
 protected:
  void SetUp() override {
    ConverterTest::SetUp();
    dir_->Write("scenario/add/voicename.csv", "A,_a\r\nB,_b,ignored\r\n");
    dir_->Write("scenario/book/s.sce", Scene(Voice("old.ogg"), "", ""));
    dir_->Write("scenario/book/t.sce", Scene("", "", ""));
  }
};

TEST_F(VoiceAddTest, EachSpeakerIsNumberedInPageOrder) {
  dir_->Write("scenario/add/voicefile.csv",
              "0,scenario\\book\\,s,12,0,go\r\n"
              "1,scenario\\book\\,s,7,7,go\r\n"  // not marked: its go runs nothing
              "0,scenario\\book\\,t,,3,go");     // numbers of its own, no line end after the go
  EXPECT_EQ(VoiceAdd(), 1);
  EXPECT_EQ(dir_->Read("scenario/add/s.sce"),
            Scene(Voice("w000012_a.ogg"), Voice("w000000_b.ogg"), Voice("w000013_a.ogg")));
  EXPECT_EQ(dir_->Read("scenario/add/t.sce"), Scene("", Voice("w000003_b.ogg"), ""));
  EXPECT_EQ(dir_->Read("scenario/book/s.sce"), Scene(Voice("old.ogg"), "", ""));
  EXPECT_EQ(LogLines(), std::vector<std::string>{});
}

TEST_F(VoiceAddTest, TwoSpeakersOfOneNameBothSpeak) {
  dir_->Write("scenario/add/voicename.csv", "A,_a\r\nA,_x\r\n");
  dir_->Write("scenario/add/voicefile.csv", "0,scenario\\book\\,t,1,5,go\r\n");
  EXPECT_EQ(VoiceAdd(), 1);
  EXPECT_EQ(dir_->Read("scenario/add/t.sce"),
            Scene(Voice("w000001_a.ogg") + Voice("w000005_x.ogg"), "",
                  Voice("w000002_a.ogg") + Voice("w000006_x.ogg")));
}

TEST_F(VoiceAddTest, JobsThatWouldOverwriteTheirSourceOrLeaveTheFolderAreRefused) {
  const std::string own = Scene("", "", "");
  dir_->Write("scenario/add/u.sce", own);
  dir_->Write("scenario/x.sce", own);
  dir_->Write("scenario/add/voicefile.csv",
              "0,scenario\\add\\,u,1,go\r\n"
              "0,scenario\\ADD\\,u,1,go\r\n"
              "0,scenario\\,..\\x,1,go\r\n"
              "0,scenario\\..\\..\\,s,1,go\r\n");
  EXPECT_EQ(VoiceAdd(), 1);
  EXPECT_EQ(dir_->Read("scenario/add/u.sce"), own);
  EXPECT_EQ(dir_->Read("scenario/x.sce"), own);
  const std::vector<std::string> reports = {
      "VoiceAdd 出力先がシナリオファイルと同じ scenario\\add\\u.sce",
      "VoiceAdd 出力先がシナリオファイルと同じ scenario\\add\\u.sce",
      "VoiceAdd 不正なファイル名 ..\\x",
      "VoiceAdd 不正なファイル名 scenario\\..\\..\\",
  };
  EXPECT_EQ(LogLines(), reports);
}

TEST_F(VoiceAddTest, BadCellsAndFilesAreReported) {
  std::string names;
  for (int i = 1; i < 32; i++) names += "n" + std::to_string(i) + ",_n\r\n";
  names += "late\r\n";  // row 32
  dir_->Write("scenario/add/voicename.csv", "A,..\\a\r\n" + names);
  dir_->Write("scenario/add/voicefile.csv", "0,scenario\\book\\,t,1,1,go\r\n");
  EXPECT_EQ(VoiceAdd(), 1);
  // A's suffix would name another folder: A gets no voices.
  EXPECT_EQ(dir_->Read("scenario/add/t.sce"), Scene("", "", ""));
  const std::vector<std::string> lines = LogLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("VoiceNameScan", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1], "VoiceNameScan 不正な行数 32");
  ErrorLogClear();

  // The output cannot replace the old one: reported, the old one kept.
  dir_->Write("scenario/add/voicename.csv", "A,_a\r\n");
  std::filesystem::create_directories(std::filesystem::path(dir_->path()) /
                                      "scenario/add/t.sce.tmp");
  dir_->Write("scenario/add/voicefile.csv",
              "0,scenario\\book\\,t,1,1,go\r\n0,scenario\\book\\,none,go\r\n");
  EXPECT_EQ(VoiceAdd(), 1);
  EXPECT_EQ(dir_->Read("scenario/add/t.sce"), Scene("", "", ""));
  const std::vector<std::string> failed = {
      "VoiceAdd セーブファイルの作成に失敗 scenario\\add\\t.sce",
      "VoiceAdd シナリオファイルのロードに失敗 scenario\\book\\none.sce"};
  EXPECT_EQ(LogLines(), failed);
  ErrorLogClear();

  std::filesystem::remove(std::filesystem::path(dir_->path()) / "scenario/add/voicefile.csv");
  EXPECT_EQ(VoiceAdd(), 0);
  EXPECT_EQ(LogLines(),
            std::vector<std::string>{"VoiceAdd ファイルオープン失敗 scenario\\add\\voicefile.csv"});
}

}  // namespace

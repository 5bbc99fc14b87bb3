// game-tools: its command line (help, unknown names, misuse), each tool
// reached through the title's dispatch after the game's start-up, and
// batch converter runs: every report on standard error and exit 1, a clean
// run 0.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_hooks.h"
#include "app/tool_command.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "shell/config.h"
#include "tests/app/app_fakes.h"
#include "tests/support/temp_dir.h"

namespace {

// Puts the program name first, points a char* argv into the strings of the by-value copy, runs
// ToolsMain with standard output and standard error both captured, and hands back its exit code;
// out and err may be null when the caller wants neither.
int ToolsRun(std::vector<std::string> args, std::string* out = nullptr,
             std::string* err = nullptr) {
  args.insert(args.begin(), "game-tools");
  std::vector<char*> argv;
  // The pointers point into the strings held by args, so args must not grow after this loop or
  // they would dangle.
  for (std::string& a : args) argv.push_back(a.data());
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int r = ToolsMain(static_cast<int>(argv.size()), argv.data());
  // Both captures are read whether or not the caller asked for them, so that each capture is ended
  // before the next call starts one.
  std::string o = testing::internal::GetCapturedStdout(),
              e = testing::internal::GetCapturedStderr();
  if (out) *out = o;
  if (err) *err = e;
  return r;
}

class GameTools : public ::testing::Test {
 protected:
  // Runs after the whole test, even after a failed assertion, so that hooks, fake answers, the kit
  // and the settings of one test never reach the next.
  void TearDown() override {
    GameHooksReset();
    Fake = FakeAnswers{};
    KitEnd();
    ConfigDefault();
  }
};

TEST_F(GameTools, HelpListsTheSixTools) {
  std::string out;
  EXPECT_EQ(ToolsRun({"--help"}, &out), 0);
  for (const char* name : {"map-editor", "text-convert", "scenario-edit", "scenario-test",
                           "book-convert", "voice-assign"}) {
    // Looks for two spaces, the name and then one more space, so a name only matches whole, and
    // "map-edit" alone would not be found inside "map-editor ".
    EXPECT_NE(out.find(std::string("  ") + name + " "), std::string::npos) << name;
  }
}

struct MisuseCase {
  std::vector<std::string> args;
  const char* says;
};

// Every misuse exits with 2 and only has to contain its message; other text on standard error is
// allowed.
TEST_F(GameTools, MisuseExitsWithTwoAndSaysWhy) {
  const MisuseCase cases[] = {
      {{"map-edit"}, "no tool named map-edit"},
      {{}, "name a tool"},
      {{"--batch", "map-editor"}, "--batch is for the converters, not map-editor"},
      {{"--fast", "text-convert"}, "unknown option --fast"},
      {{"text-convert", "book-convert"}, "one tool at a time: book-convert"},
      {{"--data", "/no/such/folder", "text-convert"}, "cannot enter /no/such/folder"},
  };
  for (const MisuseCase& c : cases) {
    SCOPED_TRACE(c.says);
    std::string err;
    EXPECT_EQ(ToolsRun(c.args, nullptr, &err), 2);
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
  }
}

TEST_F(GameTools, EachToolRunsOnceAfterTheStartUpAndTheProgramEnds) {
  // The trace names each tool's fake by its module, not by its command, so voice-assign leaves
  // "voice add".
  const std::pair<const char*, const char*> expected[] = {
      {"map-editor", "map edit"},         {"text-convert", "text convert"},
      {"scenario-edit", "scenario edit"}, {"scenario-test", "scenario test"},
      {"book-convert", "book convert"},   {"voice-assign", "voice add"},
  };
  // Each tool gets a fresh folder, fresh fakes and headless kit options, because ToolRun is called
  // directly here and not through ToolsMain.
  for (const auto& [name, trace] : expected) {
    SCOPED_TRACE(name);
    TempGameDir dir;
    FakeHooksInstall();
    KitOptions o;
    o.headless = true;
    o.virtualClock = true;
    o.noAudio = true;
    KitSetOptions(o);
    const ToolEntry* tool = ToolFind(name);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(ToolRun(*tool), 0);
    EXPECT_FALSE(KitIsStarted());
    // The start-up as the game runs it, then the tool alone: no title, no step.
    ASSERT_GE(FakeTrace.size(), 4u);
    EXPECT_EQ(FakeTrace[0], "battle init");
    EXPECT_EQ(FakeTrace.back(), trace);
    // Exactly one entry: the tool ran once and was not entered again.
    EXPECT_EQ(std::count(FakeTrace.begin(), FakeTrace.end(), std::string(trace)), 1);
    // The settings file is written by the start-up, so it shows that the start-up ran inside this
    // folder.
    EXPECT_TRUE(dir.Exists("save/saveconfig.dat"));
  }
}

TEST_F(GameTools, ABatchConverterInAFolderWithoutSourcesEndsInOrder) {
  TempGameDir dir;
  TempGameDir elsewhere;  // entered last: --data must take the run back to dir
  std::string out, err;
  // Even with no sources, the converter writes a report, and a report alone makes the batch exit
  // 1.
  EXPECT_EQ(ToolsRun({"--batch", "--data", dir.path(), "text-convert"}, &out, &err), 1);
  EXPECT_EQ(err, U8(u8"TextConvert ディレクトリのオープンに失敗\n"));
  EXPECT_TRUE(dir.Exists("save/saveconfig.dat"));
  EXPECT_FALSE(KitIsStarted());
}

// Splits on '\n' only, so "a\nb\n" gives {"a", "b"} with no empty line at the end, while a '\r'
// would stay on its line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct BatchCase {
  const char* tool;
  std::vector<std::pair<const char*, std::string>> files;  // Shift-JIS bytes
  std::vector<const char*> folders;
  std::vector<std::string> reports;  // UTF-8, in order
};

TEST_F(GameTools, ABatchRunPrintsEveryReportAndFailsWithOne) {
  const std::string crlf = "\r\n";
  const BatchCase cases[] = {
      {"voice-assign",
       {{"scenario/add/voicefile.csv", "0,scenario\\script\\,s,1,go\r\n"}},
       {},
       {U8(u8"VoiceAdd ファイルオープン失敗 scenario\\add\\voicename.csv")}},
      // A speaker name too long for the table (a report of the CSV scanner),
      // and an output that cannot be written.
      {"voice-assign",
       {{"scenario/add/voicename.csv", "A,_a\r\n" + std::string(40, 'N') + ",_n\r\n"},
        {"scenario/add/voicefile.csv", "0,scenario\\script\\,s,1,go\r\n"},
        {"scenario/script/s.sce", "scenariostart \r\nname A\r\nnext page:1\r\nscenarioend \r\n"}},
       {"scenario/add/s.sce.tmp"},
       {U8(u8"VoiceNameScan データエラー 2行 1列 ") + std::string(40, 'N'),
        U8(u8"VoiceAdd セーブファイルの作成に失敗 scenario\\add\\s.sce")}},
      {"book-convert",
       {{"scenario/book/a.sce", "scenariostart \r\nmain A\r\nnext page:1\r\nscenarioend \r\n"}},
       {"scenario/book/b.sce"},
       {U8(u8"BookConvert シナリオファイルのロードに失敗 scenario\\book\\b.sce")}},
      {"text-convert",
       {{"scenario/text/a.txt", "【A】一" + crlf + "【B閉じ忘れ" + crlf + std::string(398, 'x') +
                                    crlf + "【】" + std::string(448, 'y') + crlf}},
       {},
       {U8(u8"TextConvert 「【」に対応する「】」が見つからない 2行目"),
        U8(u8"TextConvert 本文が長すぎる 3行目"), U8(u8"TextConvert 一行が長すぎる 4行目"),
        U8(u8"TextConvert 本文が長すぎる 4行目")}},
  };
  for (const BatchCase& c : cases) {
    SCOPED_TRACE(c.reports.front());
    TempGameDir dir;
    for (const auto& [path, bytes] : c.files) dir.Write(path, bytes);
    // A folder made at a path the tool must read or write makes that step fail, as s.sce.tmp and
    // b.sce do here.
    for (const char* folder : c.folders)
      std::filesystem::create_directories(std::filesystem::path(dir.path()) / folder);
    std::string out, err;
    EXPECT_EQ(ToolsRun({"--batch", "--data", dir.path(), c.tool}, &out, &err), 1);
    // Comparing the whole list checks the count and the order, so every report is printed, not
    // just the first one.
    EXPECT_EQ(Lines(err), c.reports);
  }

  // A clean run: what was done on standard output, nothing on standard error.
  TempGameDir dir;
  // Both lines are closed, so this text has none of the faults reported above.
  dir.Write("scenario/text/a.txt", "【A】一" + crlf + "続き" + crlf);
  std::string out, err;
  EXPECT_EQ(ToolsRun({"--batch", "--data", dir.path(), "text-convert"}, &out, &err), 0);
  EXPECT_EQ(err, "");
  // On a clean run, standard output names each source with the file made from it and then a
  // closing line.
  EXPECT_EQ(Lines(out),
            (std::vector<std::string>{U8(u8"scenario\\text\\a.txt → scenario\\text\\a.sce"),
                                      U8(u8"テキスト変換が完了しました")}));
  EXPECT_TRUE(dir.Exists("scenario/text/a.sce"));
}

}  // namespace

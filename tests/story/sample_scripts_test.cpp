// The sample game's scenario scripts, read page by page as the player reads
// them: none may leave a report (every file they name exists, every line
// reads), every keyword of the format is used at least once across them,
// and every choice and page skip leads to a page further on.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/file.h"
#include "shell/bgm_sound.h"
#include "story/page_reader.h"
#include "tests/shell/ui/ui_test_support.h"

namespace fs = std::filesystem;

namespace {

class SampleScripts : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    previous_ = cwd;
    // Every relative path below, "scenario/script" included, resolves against GAMEDATA_DIR. The
    // old folder is saved first so TearDown can go back to it.
    ASSERT_EQ(chdir(GAMEDATA_DIR), 0) << GAMEDATA_DIR;
  }
  void TearDown() override {
    // Music started by the scripts is stopped before the base fixture tears down.
    StopBgmNow();
    EXPECT_EQ(chdir(previous_.c_str()), 0);
    UiTest::TearDown();
  }
  // Names are relative and use forward slashes. They are sorted because the directory iterator
  // gives no fixed order.
  static std::vector<std::string> Scripts() {
    std::vector<std::string> names;
    // The tutorials' scripts sit in a folder of their own (t/).
    for (const fs::directory_entry& e : fs::recursive_directory_iterator("scenario/script"))
      if (e.is_regular_file())
        names.push_back(fs::relative(e.path(), "scenario/script").generic_string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string previous_;
};

TEST_F(SampleScripts, EveryScriptReadsWithoutAReport) {
  const std::vector<std::string> names = Scripts();
  // The story steps of the sample progress table, and the first battle's scene.
  for (const char* step : {"op01.sce", "route_a.sce", "route_b.sce", "m01_start.sce"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), step), names.end()) << step;
  }
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::ifstream in("scenario/script/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    int pages = 0;
    // Pages are counted as lines that begin with "next ". Targets must stay below this count, and
    // the closing page's index must equal it minus one.
    for (size_t at = text.str().find("\nnext "); at != std::string::npos;
         at = text.str().find("\nnext ", at + 1))
      pages++;

    ErrorLogClear();
    ScenarioReset();
    // The game opens files by backslash paths, so "t/x.sce" becomes "scenario\script\t\x.sce".
    std::string gamePath = "scenario\\script\\" + name;
    for (char& c : gamePath)
      if (c == '/') c = '\\';
    ScenarioReader.script = FileOpen(gamePath.c_str());
    ASSERT_NE(ScenarioReader.script, 0);
    // The guard stops after 200 pages, so a script that never ends fails the test instead of
    // hanging it.
    for (int guard = 0; !ScenarioReader.ended && guard < 200; guard++) {
      PageLoad(ScenarioCurrentPage);
      const ScenarioPage& p = ScenarioCurrentPage;
      const int index = ScenarioPlayState.pageIndex;
      // With lastIndex 0 no answer is checked. Otherwise answers 0 through lastIndex are checked,
      // for example three answers for lastIndex 2.
      for (int i = 0; i < p.choice.lastIndex + (p.choice.lastIndex > 0 ? 1 : 0); i++) {
        EXPECT_GT(p.choice.target[i], index) << "page " << index << " answer " << i;
        EXPECT_LT(p.choice.target[i], pages) << "page " << index << " answer " << i;
      }
      // A skipTarget of -1 means no skip. Any other value must land at least two pages ahead, past
      // the page that would come next anyway.
      if (p.skipTarget != -1) {
        EXPECT_GT(p.skipTarget, index + 1) << "page " << index;
        EXPECT_LT(p.skipTarget, pages) << "page " << index;
      }
    }
    EXPECT_TRUE(ScenarioReader.ended);
    EXPECT_EQ(ScenarioPlayState.pageIndex, pages - 1) << "the closing page is the last one";
    EXPECT_EQ(LogLines(), std::vector<std::string>{});
    // The page and the script are released before the next file, which gets a fresh reset.
    PageFree(ScenarioCurrentPage);
    FileClose(ScenarioReader.script);
    ScenarioReader.script = 0;
  }
}

TEST_F(SampleScripts, EveryKeywordIsUsed) {
  std::set<std::string> used;
  for (const std::string& name : Scripts()) {
    std::ifstream in("scenario/script/" + name, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
      // The keyword is the text before the first blank. A line with no blank adds nothing, so a
      // bare keyword with nothing after it is not counted as used.
      const size_t blank = line.find(' ');
      if (blank != std::string::npos) used.insert(line.substr(0, blank));
    }
  }
  for (const char* keyword :
       {"name",     "namedelete", "main",       "maindelete",    "windowtype",  "windowname",
        "backload", "backdelete", "backtype",   "bgmplay",       "bgmstop",     "loopplay",
        "loopstop", "soundplay",  "voiceplay",  "effect",        "faceload",    "facedelete",
        "facemove", "faceturn",   "faceeffect", "faceeffectend", "speekface",   "speekdelete",
        "choice",   "choicedata", "pageskip",   "morale",        "fixedcamera", "idcamera",
        "action",   "actval",     "actid",      "autoclick"}) {
    EXPECT_TRUE(used.count(keyword)) << keyword;
  }
}

}  // namespace

// The scenario editor headless under the scripted driver, its name boxes,
// number boxes and dialogs answered by the fakes: a script opened and saved
// unchanged comes back page for page (and byte for byte when it was in the
// writer's own form), missing pictures and sounds keep their lines, save up
// to here cuts the script, a closed window keeps the original, and the
// page-stepping and field buttons write what they say. Scan codes: 205
// right arrow, 35 H, 42 left Shift, 76 keypad 5.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/kit.h"
#include "story/page_reader.h"
#include "tests/tools/scenario_editor/scenario_edit_test_support.h"
#include "tests/tools/tool_fakes.h"
#include "tools/kit/edit_key.h"
#include "tools/scenario_editor.h"
#include "tools/scenario_editor/scenario_edit_buttons.h"
#include "tools/scenario_editor/scenario_edit_state.h"
#include "tools/scenario_editor/sub_editor_frame.h"

namespace {

std::string L(int frame, const std::string& event) {
  return std::to_string(frame) + " " + event + "\n";
}
std::string Key(int frame, int key) {
  const std::string k = std::to_string(key);
  return L(frame, "key down " + k) + L(frame + 2, "key up " + k);
}
std::string Click(int frame, int x, int y) {
  const std::string at = std::to_string(x) + " " + std::to_string(y);
  return L(frame, "mouse " + at + " 0") + L(frame + 1, "mouse " + at + " 1") +
         L(frame + 3, "mouse " + at + " 0");
}
const std::string kSave = Click(200, 330, 5);  // the save-all button, late enough for any session

// A script in exactly the form the writer gives it, every kind of line once.
const char kEveryLine[] =
    "backload back\\hangar.bmp\n"
    "backtype -1\n"
    "bgmplay bgm\\march.ogg\n"
    "loopplay scenario\\sound\\step.wav\n"
    "effect 1\n"
    "faceload 0 scenario\\face\\kai.bmp -200 450\n"
    "facemove 0 0 -200 450\n"
    "faceload 1 scenario\\face\\yui.bmp 1000 460\n"
    "facemove 1 0 1000 460\n"
    "next page:1\n"
    "name カイ\n"
    "main 出るぞ。@n続け。\n"
    "voiceplay scenario\\voice\\kai01.ogg\n"
    "facemove 0 0 250 450\n"
    "speekface 0\n"
    "next page:2\n"
    "name ユイ\n"
    "main 了解。\n"
    "windowtype 1\n"
    "facemove 1 1 550 460\n"
    "faceturn 1\n"
    "faceeffect 1 1 20 -90 0\n"
    "speekface 1\n"
    "choice 1 3\n"
    "choicedata 0 3 右へ\n"
    "choicedata 1 4 左へ\n"
    "next page:3\n"
    "namedelete \n"
    "main 静かだ。\n"
    "windowname 0\n"
    "soundplay scenario\\sound\\step.wav\n"
    "faceeffectend 1\n"
    "speekdelete \n"
    "pageskip 5\n"
    "next page:4\n"
    "backtype 1\n"
    "loopstop \n"
    "effect 7\n"
    "fixedcamera 10 0 12 0.500000 -0.600000 0.000000 900.000000\n"
    "action 1 0\n"
    "actval 12 0 14 0 0 0 0 0 0 0\n"
    "actid 0 fp\n"
    "autoclick 120\n"
    "next page:5\n"
    "maindelete \n"
    "bgmstop \n"
    "effect 2\n"
    "facedelete 0\n"
    "morale 2 10\n"
    "idcamera fp01 1.000000 -0.500000 0.000000 800.000000\n"
    "next page:6\n"
    "scenarioend \n"
    "total page;5  total size;38byte\n";

// Pictures, music and sounds that are not in the folder.
const char kAbsentMedia[] =
    "backload back\\none.bmp\n"
    "backtype -1\n"
    "bgmplay bgm\\none.ogg\n"
    "loopplay scenario\\sound\\none.wav\n"
    "faceload 2 scenario\\face\\none.bmp 300 400\n"
    "facemove 2 0 300 400\n"
    "next page:1\n"
    "main あ\n"
    "soundplay scenario\\sound\\none.wav\n"
    "voiceplay scenario\\voice\\none.ogg\n"
    "facemove 2 1 350 400\n"
    "faceturn 2\n"
    "faceeffect 2 4 0 -50 1\n"
    "next page:2\n"
    "scenarioend \n"
    "total page;1  total size;2byte\n";

std::string Pages(int count) {
  std::string body;
  for (int i = 0; i < count; i++)
    body += "main p" + std::to_string(i) + "\nnext page:" + std::to_string(i + 1) + "\n";
  return body;
}

class EditorRun : public ScenarioEditTest {
 protected:
  void SetUp() override {
    ScenarioEditTest::SetUp();
    WriteBaseAssets();
    // The button pictures in the sizes of the sample folder's: a button is
    // as large as its picture.
    const struct {
      const char* name;
      int w;
    } pictures[] = {{"longlongbar", 320}, {"longbar", 240}, {"normalbar", 160}, {"shortbar", 80},
                    {"save", 40},         {"end", 40},      {"insert", 40},     {"del", 40},
                    {"btnvoid", 40},      {"right", 20}};
    for (const auto& p : pictures)
      WriteImage(std::string("edit/editbtn_") + p.name + ".bmp", p.w, 20);
    for (int n = 0; n < 10; n++) WriteImage("edit/editbtn_" + std::to_string(n) + ".bmp", 20, 20);
  }
  // The script as scenario\script\s.sce (CR LF), the editor run on it under
  // the input until it leaves or the window closes at the frame limit.
  void Edit(const std::string& script, const std::string& input, int frameLimit = 400) {
    if (!script.empty()) dir_->Write("scenario/script/s.sce", script);
    Restart(input, frameLimit);
    ToolFake.text.push_front({1, "s"});
    ScenarioEdit();
  }
  std::string Script() const { return dir_->Read("scenario/script/s.sce"); }
};

TEST_F(EditorRun, AScriptInTheWritersFormIsSavedByteForByte) {
  const struct {
    const char* what;
    std::string script;
  } cases[] = {
      {"every kind of line", CrLf(std::string("K.T.R.V ver 2.0 \nscenariostart \n") + kEveryLine)},
      {"pictures, music and sounds that are missing keep their lines",
       CrLf(std::string("K.T.R.V ver 2.0 \nscenariostart \n") + kAbsentMedia)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ToolFake.confirm = {1};
    Edit(c.script, kSave);
    EXPECT_TRUE(ToolFake.confirm.empty()) << "not saved";
    EXPECT_EQ(Script(), c.script);
    EXPECT_FALSE(dir_->Exists("scenario/script/s.sce.tmp"));
    EXPECT_EQ(ScenarioEditor.page, nullptr);
    ErrorLogClear();
  }
}

TEST_F(EditorRun, TheSampleScriptsAreSavedUnchangedPageForPage) {
  for (const char* name : {"op01", "m01_start", "route_a"}) {
    SCOPED_TRACE(name);
    const std::string original = [&] {
      std::string s;
      FILE* f = std::fopen(
          (std::string(GAMEDATA_DIR) + "/scenario/script/" + name + ".sce").c_str(), "rb");
      if (!f) return s;
      char buf[4096];
      for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
      std::fclose(f);
      return s;
    }();
    ASSERT_FALSE(original.empty());
    dir_->Write("scenario/original.sce", original);
    ToolFake.confirm = {1};
    Edit(original, kSave);
    EXPECT_TRUE(ToolFake.confirm.empty()) << "not saved";
    const std::vector<std::string> before = ReadPages("scenario\\original.sce", true);
    EXPECT_GT(before.size(), 1u);
    EXPECT_EQ(ReadPages("scenario\\script\\s.sce", true), before);
    ErrorLogClear();
  }
}

TEST_F(EditorRun, SaveUpToHereKeepsThePagesUpToTheOneShown) {
  const std::string script = ScriptText(Pages(10));
  dir_->Write("scenario/original.sce", script);
  ToolFake.confirm = {1};
  Edit(script, Key(20, 205) + Key(30, 205) + Key(40, 205) + Click(50, 370, 5));
  const std::string saved = Script();
  const std::string end = CrLf("next page:4\nscenarioend \ntotal page;3  total size;8byte\n");
  ASSERT_GT(saved.size(), end.size());
  EXPECT_EQ(saved.substr(saved.size() - end.size()), end);
  std::vector<std::string> first4 = ReadPages("scenario\\original.sce", true);
  first4.resize(4);
  EXPECT_EQ(ReadPages("scenario\\script\\s.sce", true), first4);
  // Page 3 brought a text of its own and closes the script now; page 0's
  // text was replaced on page 1.
  EXPECT_EQ(ToolFakeTrace.back(),
            "message 0ページ（準備のページ）の本文はプレイ中に表示されません@n"
            "3ページ（最後のページ）の本文はプレイ中に表示されません@n"
            "本文を表示するにはその後ろにページを追加してください");
}

TEST_F(EditorRun, AClosedWindowKeepsTheOriginal) {
  const std::string script = ScriptText(Pages(4));
  Edit(script, Key(20, 205) + Key(30, 205) + Click(40, 5, 425), 60);
  EXPECT_EQ(Script(), script);
  EXPECT_FALSE(dir_->Exists("scenario/script/s.sce.tmp"));

  // A new script that was never saved is never made.
  dir_->Write("scenario/script/keep.txt", "");
  Restart(Key(20, 205), 40);
  ToolFake.text.push_front({1, "new"});
  ScenarioEdit();
  EXPECT_FALSE(dir_->Exists("scenario/script/new.sce"));
  EXPECT_FALSE(dir_->Exists("scenario/script/new.sce.tmp"));
  EXPECT_EQ(ToolFakeTrace.back(),
            "message シナリオファイルが見つからないため@n新しいシナリオデータを作成します");
}

// The copy or the file the pages go to cannot be made (a folder stands in
// its place): the editor says so, leaves at once and the script stays.
TEST_F(EditorRun, AFileThatCannotBeMadeEndsTheEditorAndKeepsTheScript) {
  const struct {
    const char* what;
    const char* blocked;
    const char* message;
  } cases[] = {
      {"the copy", "scenario/temp.sce/x", "message ScenarioEdit tempファイルオープンエラー"},
      {"the pages' file", "scenario/script/s.sce.tmp/x",
       "message ScenarioEdit 保存ファイルオープンエラー"},
  };
  const std::string script = ScriptText(Pages(2));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ToolFakesInstall();
    dir_->Write(c.blocked, "");
    Edit(script, kSave);
    EXPECT_EQ(ToolFakeTrace.back(), c.message);
    EXPECT_EQ(Script(), script);
    EXPECT_EQ(ScenarioReader.script, 0);
    std::filesystem::remove_all((std::filesystem::path(dir_->path()) / c.blocked).parent_path());
  }
}

// The messages shown after the one that the script was loaded or is new,
// in order.
std::vector<std::string> MessagesAfterLoad() {
  std::vector<std::string> out;
  for (const std::string& t : ToolFakeTrace) {
    if (t.rfind("message ", 0) == 0 && t.find("をロードしました") == std::string::npos &&
        t.find("新しいシナリオデータを作成します") == std::string::npos)
      out.push_back(t.substr(8));
  }
  return out;
}

// An answer without a text cannot be written: the choice keeps the answers
// that have one, numbered again, or is left out when fewer than two do, and
// the author is told which page's choice was cut: as the page is left, or
// on save for the pages the save writes.
TEST_F(EditorRun, AChoiceWithAnswersLackingTextsIsCutAndTheAuthorTold) {
  ToolFake.confirm = {1};
  Edit(ScriptText("next page:1\nmain a\nchoice 2 3\nchoicedata 0 2 右\nchoicedata 2 3 左\n"
                  "next page:2\nmain b\nchoice 1 -1\nchoicedata 1 3 上\nnext page:3\n"
                  "maindelete \nnext page:4\n"),
       Key(20, 205) + Key(30, 205) + kSave);
  EXPECT_EQ(Script(), CrLf("K.T.R.V ver 2.0 \nscenariostart \nnext page:1\nmain a\nchoice 1 3\n"
                           "choicedata 0 2 右\nchoicedata 1 3 左\nnext page:2\nmain b\n"
                           "next page:3\nmaindelete \nnext page:4\nscenarioend \n"
                           "total page;3  total size;2byte\n"));
  EXPECT_EQ(MessagesAfterLoad(),
            (std::vector<std::string>{
                "1ページの選択肢は文章のない答えを除いて2択で保存します",
                "2ページの選択肢は文章のある答えが２つに満たないため保存しません"}));
  EXPECT_EQ(ToolFakeTrace.back().substr(0, 8), "message ") << "told after the save was asked";
}

// Page 0 is never shown and the closing page shows no message window: a
// text that only they hold is named on save.
TEST_F(EditorRun, OnSaveTheAuthorIsToldOfMainTextsThatNoPagePlays) {
  const std::string add = "本文を表示するにはその後ろにページを追加してください";
  const std::string page0 = "0ページ（準備のページ）の本文はプレイ中に表示されません";
  const struct {
    const char* what;
    const char* body;
    std::vector<std::string> told;
  } cases[] = {
      {"page 0's text replaced on page 1",
       "main zero\nnext page:1\nmain one\nnext page:2\nmaindelete \nnext page:3\n",
       {page0 + "@n" + add}},
      {"page 0's text that page 1 shows",
       "main zero\nnext page:1\nnext page:2\nmaindelete \n"
       "next page:3\n",
       {}},
      {"the closing page's own text",
       "next page:1\nmain a\nnext page:2\nmain b\nnext page:3\n",
       {"2ページ（最後のページ）の本文はプレイ中に表示されません@n" + add}},
      {"the closing page keeping the text the page before showed",
       "next page:1\nmain a\nnext page:2\nnext page:3\n",
       {}},
      {"page 0 alone, and page 0 with the closing page",
       "main zero\nnext page:1\n",
       {page0 + "@n" + add}},
      {"both",
       "main zero\nnext page:1\nmain a\nnext page:2\nmain b\nnext page:3\n",
       {page0 + "@n2ページ（最後のページ）の本文はプレイ中に表示されません@n" + add}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ToolFakesInstall();
    ToolFake.confirm = {1};
    Edit(ScriptText(c.body), kSave);
    EXPECT_TRUE(ToolFake.confirm.empty()) << "not saved";
    EXPECT_EQ(MessagesAfterLoad(), c.told);
  }
}

// A save that fails keeps the pages: the author is told what failed and
// where the pages are, the editor stays open (its page buttons no longer
// act, the pages being written to the end), and a later save writes them.
TEST_F(EditorRun, ASaveThatFailsKeepsThePagesToSaveAgain) {
  const std::string written = CrLf(
      "K.T.R.V ver 2.0 \nscenariostart \nnext page:1\nnext page:2\nscenarioend \n"
      "total page;1  total size;0byte\n");
  const std::string place = dir_->path() + "/scenario/script/s.sce";
  const struct {
    const char* what;
    bool cleared;  // the folder in the script's place goes once the failure is told
  } cases[] = {{"saved again once the script's place is free", true},
               {"the window closed after the failure", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ToolFakesInstall();
    dir_->Write("scenario/script/s.sce/x", "");  // a folder where the script goes
    std::string held;                            // the temporary file when the failure is told
    ToolFake.onCall = [&](const std::string& call) {
      if (call.find("を置き換えられませんでした") == std::string::npos) return;
      held = dir_->Read("scenario/script/s.sce.tmp");
      if (c.cleared) std::filesystem::remove_all(place);
    };
    ToolFake.confirm = {1, 1};
    // Past the new page, save; after the failure the right arrow and save.
    Edit("", Key(20, 205) + Click(40, 330, 5) + Key(60, 205) + Click(80, 330, 5), 150);
    EXPECT_EQ(held, written);
    const std::vector<std::string> told = MessagesAfterLoad();
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told[0].rfind("scenario\\script\\s.sceを置き換えられませんでした", 0), 0u) << told[0];
    EXPECT_NE(told[0].find("全ページをscenario\\script\\s.sce.tmpに残しました"), std::string::npos);
    EXPECT_TRUE(ToolFake.confirm.empty()) << "the second save was not offered";
    if (c.cleared) {
      EXPECT_EQ(told.size(), 1u);
      EXPECT_EQ(Script(), written);
      EXPECT_FALSE(dir_->Exists("scenario/script/s.sce.tmp"));
      EXPECT_LT(KitFrameCount(), 149) << "the editor did not leave";
      GameFileRemove("scenario\\script\\s.sce");
    } else {
      EXPECT_EQ(told.size(), 2u);
      EXPECT_EQ(dir_->Read("scenario/script/s.sce.tmp"), written);
      std::filesystem::remove_all(place);
      GameFileRemove("scenario\\script\\s.sce.tmp");
    }
    ErrorLogClear();
  }

  // The temporary file cannot be written at the save: the script stays as
  // it was until the save again.
  ToolFakesInstall();
  const std::string script =
      ScriptText("next page:1\nmain a\nnext page:2\nmaindelete \nnext page:3\n");
  dir_->Write("scenario/original.sce", script);
  ToolFake.onCall = [&](const std::string& call) {
    if (call.rfind("confirm ", 0) == 0 && ToolFake.confirm.size() == 2)
      dir_->Write("scenario/script/s.sce.tmp/x", "");
    if (call.find("に書き込めませんでした") != std::string::npos) {
      EXPECT_EQ(Script(), script);
      std::filesystem::remove_all(place + ".tmp");
    }
  };
  ToolFake.confirm = {1, 1};
  Edit(script, Click(40, 330, 5) + Click(80, 330, 5), 150);
  const std::vector<std::string> told = MessagesAfterLoad();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].rfind("scenario\\script\\s.sce.tmpに書き込めませんでした", 0), 0u) << told[0];
  EXPECT_EQ(told[0].find("書きかけ"), std::string::npos) << "nothing was begun: " << told[0];
  EXPECT_EQ(ReadPages("scenario\\script\\s.sce", true), ReadPages("scenario\\original.sce", true));
}

// The temporary file opens but cannot be written whole (the disk is full):
// what was begun of it is removed, and the author is told so.
TEST_F(EditorRun, ASaveCutShortRemovesWhatItBeganAndSaysSo) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const std::string script =
      ScriptText("next page:1\nmain a\nnext page:2\nmaindelete \nnext page:3\n");
  const std::filesystem::path tmp = dir_->path() + "/scenario/script/s.sce.tmp";
  ToolFake.onCall = [&](const std::string& call) {
    if (call.rfind("confirm ", 0) == 0) std::filesystem::create_symlink("/dev/full", tmp);
  };
  ToolFake.confirm = {1};
  Edit(script, Click(40, 330, 5), 100);
  const std::vector<std::string> told = MessagesAfterLoad();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].rfind("scenario\\script\\s.sce.tmpに書き込めませんでした", 0), 0u) << told[0];
  EXPECT_NE(told[0].find("@n書きかけのscenario\\script\\s.sce.tmpは削除しました@n"),
            std::string::npos)
      << told[0];
  EXPECT_FALSE(std::filesystem::is_symlink(std::filesystem::symlink_status(tmp)));
  EXPECT_EQ(Script(), script);
}

// The pages a failed save kept are told of, with where they are, at every
// start on that script, and stay byte for byte until a save replaces them.
TEST_F(EditorRun, ThePagesAFailedSaveKeptSurviveReopening) {
  const std::string place = dir_->path() + "/scenario/script/s.sce";
  dir_->Write("scenario/script/s.sce/x", "");  // a folder where the script goes
  ToolFake.confirm = {1};
  Edit("", Key(20, 205) + Click(40, 330, 5), 100);
  ASSERT_TRUE(ToolFake.confirm.empty()) << "not saved";
  const std::string kept = dir_->Read("scenario/script/s.sce.tmp");
  ASSERT_NE(kept.find("scenarioend"), std::string::npos) << kept;
  const std::vector<std::string> told{
      "保存が終わらなかったときの全ページが@nscenario\\script\\s.sce.tmpに残っています@n"
      "次に保存するとこのファイルは置き換えられます@n"
      "（残しておくには別の場所へ移してください）"};
  for (int opening = 1; opening <= 2; opening++) {
    SCOPED_TRACE(opening);
    ToolFakesInstall();
    Edit("", Key(20, 205), 40);
    EXPECT_EQ(MessagesAfterLoad(), told);
    EXPECT_EQ(dir_->Read("scenario/script/s.sce.tmp"), kept);
  }
  std::filesystem::remove_all(place);
  ToolFakesInstall();
  ToolFake.confirm = {1};
  Edit("", Key(20, 205) + Click(40, 330, 5), 100);
  EXPECT_EQ(MessagesAfterLoad(), told);
  EXPECT_EQ(Script(), kept);
  EXPECT_FALSE(dir_->Exists("scenario/script/s.sce.tmp"));
}

// A camera set to follow an id with no id given is left out of the script,
// and the save names its page.
TEST_F(EditorRun, OnSaveTheAuthorIsToldOfIdCamerasWithoutAnId) {
  ToolFake.onCall = [&](const std::string& call) {
    if (call.rfind("confirm ", 0) == 0) ScenarioCurrentPage.camera.cameraType = CAMERA_FOLLOW;
  };
  ToolFake.confirm = {1};
  Edit(ScriptText("next page:1\nmain a\nnext page:2\nmain b\nnext page:3\n"
                  "next page:4\n"),
       Key(20, 205) + Key(30, 205) + kSave);
  EXPECT_EQ(MessagesAfterLoad(),
            (std::vector<std::string>{
                "2ページのID追跡カメラは追跡IDがないため保存しません@n"
                "カメラを残すには「アクション編集」でカメラの追跡IDを指定してください"}));
  EXPECT_EQ(Script().find("idcamera"), std::string::npos);
}

// Every name the editor and its test run are given is checked whole and a
// refused one is shown; the editor asks again for the script, and a page
// field or test load keeps what it had.
TEST_F(EditorRun, RefusedNamesAreShownAndChangeNothing) {
  const std::string script =
      ScriptText("next page:1\nmain a\nnext page:2\nmaindelete \nnext page:3\n");
  const struct {
    const char* what;
    int y;  // the button's row (at x 5)
    const char* shown;
  } fields[] = {
      {"background", 45, "back\\a b\\..\\x.bmp"},
      {"BGM", 65, "bgm\\a b\\..\\x.ogg"},
      {"loop sound", 85, "scenario\\sound\\a b\\..\\x.wav"},
      {"sound effect", 105, "scenario\\sound\\a b\\..\\x.wav"},
      {"voice", 125, "scenario\\voice\\a b\\..\\x.ogg"},
      {"test map", 305, "battle\\map\\a b\\..\\x.blo"},
      {"test units", 325, "battle\\map\\a b\\..\\x.uni"},
  };
  const std::string why =
      "は使えない名前です@n（空白・制御文字・「:」・「..」・空のフォルダ名は使えません）";
  dir_->Write("scenario/original.sce", script);
  const std::vector<std::string> pages = ReadPages("scenario\\original.sce", true);
  for (const auto& f : fields) {
    SCOPED_TRACE(f.what);
    ToolFakesInstall();
    ToolFake.text = {{1, "a b\\..\\x"}};
    ToolFake.confirm = {1};
    Edit(script, Click(30, 5, f.y) + kSave);
    EXPECT_EQ(MessagesAfterLoad(), std::vector<std::string>{f.shown + why});
    EXPECT_TRUE(ToolFake.confirm.empty()) << "not saved";
    EXPECT_EQ(ReadPages("scenario\\script\\s.sce", true), pages);
    ErrorLogClear();
  }

  // The script's name: asked again.
  ToolFakesInstall();
  ToolFake.text = {{1, "a b"}, {1, "s"}};
  ToolFake.confirm = {1};
  Restart(kSave);
  ScenarioEdit();
  EXPECT_EQ(ToolFakeTrace[1], "message scenario\\script\\a b.sce" + why);
  EXPECT_TRUE(ToolFake.confirm.empty()) << "the editor did not open on the second name";

  // The test run: the script asked again, then left.
  ToolFakesInstall();
  ToolFake.text = {{1, "..\\text\\ridge_talk"}};
  Restart("", 50);
  ScenarioTest();
  ASSERT_EQ(ToolFakeTrace.size(), 3u);
  EXPECT_EQ(ToolFakeTrace[1], "message scenario\\script\\..\\text\\ridge_talk.sce" + why);
  EXPECT_EQ(ToolFakeTrace[2], ToolFakeTrace[0]);
}

TEST_F(EditorRun, TypedPathsAreCheckedWhole) {
  const struct {
    const char* typed;
    bool safe;
  } cases[] = {
      {"kai", true},           {"sub\\kai", true}, {"sub/kai", true},
      {"カイ\\表", true},  // the second byte of 表 is a backslash's
      {"a b\\..\\kai", false}, {"..\\kai", false}, {"sub\\..", false},
      {"a..b", false},         {"c:kai", false},   {"\\kai", false},
      {"sub\\\\kai", false},   {"sub\\", false},   {"", false},
      {"a\tb", false},         {"a\x7f", false},   {"\x95", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    ToolFakesInstall();
    const std::string path = std::string("scenario\\face\\") + c.typed + ".bmp";
    EXPECT_EQ(SubEditorPathIsSafe(path.c_str(), "scenario\\face\\", ".bmp"), c.safe);
    EXPECT_EQ(ToolFakeTrace.size(), c.safe ? 0u : 1u);
  }
}

struct SessionCase {
  const char* what;
  std::string input;  // before the save-all click at frame 200
  std::vector<int> numbers;
  std::string body;  // the saved pages after page 0, "\n" line ends
  std::string totals;
};

// On a script of a set-up page with a background and pages "a", "b", "c".
TEST_F(EditorRun, PageButtonsWriteWhatTheySay) {
  const std::string source = ScriptText(
      "backload back\\hangar.bmp\nbacktype -1\nnext page:1\nmain a\nnext page:2\nmain b\n"
      "next page:3\nmain c\nnext page:4\n");
  const SessionCase cases[] = {
      {"unchanged",
       "",
       {},
       "main a\nnext page:2\nmain b\nnext page:3\nmain c\nnext page:4\n",
       "total page;3  total size;3byte"},
      {"insert on page 1: the old page 2 follows the new one",
       Key(20, 205) + Click(30, 110, 25),
       {},
       "main a\nnext page:2\nmaindelete \nnext page:3\nmain b\nnext page:4\nmain c\nnext page:5\n",
       "total page;4  total size;3byte"},
      {"delete page 1: page 2 is read over it",
       Key(20, 205) + Click(30, 150, 25),
       {},
       "main b\nnext page:2\nmain c\nnext page:3\n",
       "total page;2  total size;2byte"},
      {"next on the last page appends a page without texts",
       Key(20, 205) + Key(30, 205) + Key(40, 205) + Key(50, 205),
       {},
       "main a\nnext page:2\nmain b\nnext page:3\nmain c\nnext page:4\nmaindelete \nnext page:5\n",
       "total page;4  total size;3byte"},
      {"window type, name plate and speaker by Shift and keypad, the buttons hidden with H",
       Key(20, 205) + Click(30, 5, 425) + Click(40, 5, 405) + L(50, "key down 42") + Key(52, 76) +
           L(56, "key up 42") + Key(60, 35) + Click(70, 5, 425),
       {},
       "main a\nwindowtype 2\nwindowname 0\nspeekface 5\nnext page:2\nmain b\nnext page:3\n"
       "main c\nnext page:4\n",
       "total page;3  total size;3byte"},
      {"a page skip at the page shown is refused, one further on is taken",
       Key(20, 205) + Click(30, 5, 205) + Click(40, 5, 205),
       {1, 3},
       "main a\npageskip 3\nnext page:2\nmain b\nnext page:3\nmain c\nnext page:4\n",
       "total page;3  total size;3byte"},
  };
  const std::string head = CrLf(
      "K.T.R.V ver 2.0 \nscenariostart \nbackload back\\hangar.bmp\n"
      "backtype -1\nnext page:1\n");
  for (const SessionCase& c : cases) {
    SCOPED_TRACE(c.what);
    ToolFakesInstall();
    ToolFake.number.assign(c.numbers.begin(), c.numbers.end());
    ToolFake.confirm = {1};
    Edit(source, c.input + kSave);
    EXPECT_EQ(Script(), head + CrLf(c.body + "scenarioend \n" + c.totals + "\n"));
    int refusals = 0;
    for (const std::string& t : ToolFakeTrace)
      refusals += t.rfind("message 現在のページより先を指定してください", 0) == 0 ? 1 : 0;
    EXPECT_EQ(refusals, c.numbers.empty() ? 0 : 1);
    ErrorLogClear();
  }
}

// The next page is read over the deleted one, so what the deleted page
// changed for good reaches the page written in its place.
TEST_F(EditorRun, DeletingAPageKeepsTheBackgroundItLoaded) {
  ToolFake.confirm = {1};
  Edit(ScriptText("main a\nnext page:1\nbackload back\\hangar.bmp\nmain b\nnext page:2\n"
                  "main c\nnext page:3\n"),
       Key(20, 205) + Click(30, 150, 25) + kSave);
  EXPECT_EQ(Script(), CrLf("K.T.R.V ver 2.0 \nscenariostart \nmain a\nnext page:1\nmain c\n"
                           "backload back\\hangar.bmp\nnext page:2\nscenarioend \n"
                           "total page;1  total size;2byte\n"));
}

TEST_F(EditorRun, LabelsSayWhatThePageHolds) {
  ScenarioEditState state{};
  state.page = &ScenarioCurrentPage;
  std::snprintf(state.scriptPath, sizeof state.scriptPath, "scenario\\script\\s.sce");
  ScenarioEditButtonsSet(state);
  const int shown[] = {
      SCENARIO_BTN_PATH,         SCENARIO_BTN_PAGE,          SCENARIO_BTN_NAME,
      SCENARIO_BTN_WINDOW,       SCENARIO_BTN_PLATE,         SCENARIO_BTN_BACK_TYPE,
      SCENARIO_BTN_BGM_COMMAND,  SCENARIO_BTN_LOOP_STOP,     SCENARIO_BTN_SE_DELETE,
      SCENARIO_BTN_VOICE_DELETE, SCENARIO_BTN_EFFECT,        SCENARIO_BTN_CHOICE,
      SCENARIO_BTN_SKIP,         SCENARIO_BTN_MORALE_MEMBER, SCENARIO_BTN_MORALE_AMOUNT,
      SCENARIO_BTN_AUTOCLICK};
  auto labels = [&] {
    ScenarioEditLabelsSet(state);
    std::vector<std::string> out;
    for (int n : shown) out.push_back(state.button[n].label);
    return out;
  };
  EXPECT_EQ(labels(),
            (std::vector<std::string>{
                "scenario\\script\\s.sce", "page:-1", "name:", "枠:0:画面下黒", "名前欄:ON",
                "背景なし", "BGM継続", "LOOP停止", "SEなし", "VOなし", "0:エフェクト無し",
                "選択肢なし", "スキップ：なし", "士気増減：なし", "士気増減値：", "自動進行なし"}));
  ScenarioPage& p = ScenarioCurrentPage;
  ScenarioPlayState.pageIndex = 4;
  std::snprintf(p.name, sizeof p.name, "カイ");
  p.windowType = WINDOW_THOUGHT;
  p.namePlate = false;
  p.backType = BACK_BATTLE;
  p.bgmCommand = BGM_COMMAND_PLAY;
  std::snprintf(p.loopPath, sizeof p.loopPath, "x");
  std::snprintf(p.sePath, sizeof p.sePath, "x");
  std::snprintf(p.voicePath, sizeof p.voicePath, "x");
  p.effect = EFFECT_SHAKE_ON;
  p.choice.lastIndex = 2;
  p.skipTarget = 7;
  p.moraleMember = 3;
  p.moraleAmount = -20;
  p.autoclickFrames = 90;
  EXPECT_EQ(labels(),
            (std::vector<std::string>{"scenario\\script\\s.sce", "page:4", "name:カイ", "枠:3:思考",
                                      "名前欄:OFF", "戦闘背景", "BGM再生", "LOOP再生", "SE再生",
                                      "VO再生", "8:画面揺れ（連続）", "選択肢あり", "スキップ:7",
                                      "士気増減:3", "士気増減値：-20", "自動進行:90"}));
  // An effect the table does not know leaves its label as it was.
  p.effect = 12;
  EXPECT_EQ(labels()[10], "8:画面揺れ（連続）");
  ScenarioEditButtonsFree(state);
}

// Held left Shift keeps the face editor's keypad shortcut quiet, also when
// Shift is let go before the digit.
TEST_F(EditorRun, ShiftWithAKeypadDigitPicksTheSpeakerOnly) {
  Restart(L(0, "key down 42") + Key(5, 76) + L(10, "key up 42") + Key(15, 76) +
          L(20, "key down 42") + L(22, "key down 76") + L(24, "key up 42") + L(26, "key up 76"));
  ScenarioEditState state{};
  ScenarioEditButtonsSet(state);
  std::vector<int> face, speaker;
  for (int frame = 0; frame < 30 && MessageStep() == 0; frame++) {
    EditKeyUpdate();
    ScenarioEditButtonsUpdate(state);
    if (state.button[SCENARIO_BTN_FACE + 5].fired) face.push_back(frame);
    if (state.button[SCENARIO_BTN_SPEAKER + 5].fired) speaker.push_back(frame);
    ScreenPresent();
  }
  ScenarioEditButtonsFree(state);
  EXPECT_EQ(face, std::vector<int>{15});
  EXPECT_EQ(speaker, (std::vector<int>{5, 22}));
}

}  // namespace

// The page reader on scripts written in the test: what each keyword puts
// into the page record, what carries over from page to page and what every
// page starts without, damaged and out-of-range lines (reported, nothing
// changed, nothing read or written out of bounds), long lines, the closing
// page and the backlog, and PageSkip.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/sjis.h"
#include "shell/bgm_sound.h"
#include "story/backlog.h"
#include "story/page_reader.h"
#include "tests/story/story_test_support.h"

namespace {

using Check = std::function<void(const ScenarioPage&)>;

struct KeywordCase {
  const char* what;
  std::string lines;  // page 1, before its next-page line
  Check check;
};

class PageReader : public StoryTest {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    WriteImage("scenario/bmp/back.bmp", 800, 600);
    WriteImage("scenario/bmp/face_a.bmp", 120, 200);
    WriteImage("scenario/bmp/face_b.bmp", 80, 100);
    WriteSound("scenario/wav/loop.wav");
    WriteSound("scenario/wav/se.wav");
    WriteSound("scenario/wav/voice.wav");
    WriteTrack("bgm/track.ogg");
  }
  void TearDown() override {
    StopBgmNow();
    StoryTest::TearDown();
  }
  // Page 0 empty, page 1 the lines, a closing page 2; reads pages 0 and 1.
  void ReadPageOne(const std::string& lines) {
    Open(ScriptText("next page:1\n" + lines + "next page:2\nmain end\nnext page:3\n"));
    Load();
    Load();
  }
};

TEST_F(PageReader, EachKeywordSetsItsFields) {
  const ScenarioPage& p = ScenarioCurrentPage;
  const std::vector<KeywordCase> cases = {
      {"name", "name カイ\n",
       [](const ScenarioPage& p) {
         EXPECT_STREQ(p.name, "カイ");
         EXPECT_TRUE(StringIsSet(p.nameLayout));
         EXPECT_EQ(p.nameLayout.allShown, 1);
       }},
      {"main", "main 本文です@nにぎょうめ\n",
       [](const ScenarioPage& p) {
         EXPECT_STREQ(p.mainText, "本文です@nにぎょうめ");
         EXPECT_EQ(p.mainLayout.lastLine, 1);
         EXPECT_EQ(p.mainLayout.allShown, 0);  // revealed again letter by letter
         EXPECT_EQ(p.mainLayout.cell[0].shown, 0);
       }},
      {"main keeps the part before a blank", "main 前半 後半\n",
       [](const ScenarioPage& p) { EXPECT_STREQ(p.mainText, "前半"); }},
      {"namedelete and maindelete", "name 誰か\nmain 文\nnamedelete \nmaindelete \n",
       [](const ScenarioPage& p) {
         EXPECT_STREQ(p.name, "");
         EXPECT_STREQ(p.mainText, "");
         EXPECT_FALSE(StringIsSet(p.nameLayout));
         EXPECT_FALSE(StringIsSet(p.mainLayout));
       }},
      {"windowtype", "windowtype 3\n", [](const ScenarioPage& p) { EXPECT_EQ(p.windowType, 3); }},
      {"windowname off", "windowname 0\n",
       [](const ScenarioPage& p) { EXPECT_FALSE(p.namePlate); }},
      {"windowname any non-zero", "windowname 0\nwindowname 7\n",
       [](const ScenarioPage& p) { EXPECT_TRUE(p.namePlate); }},
      {"backload", "backload scenario\\bmp\\back.bmp\n",
       [](const ScenarioPage& p) {
         EXPECT_STREQ(p.backPath, "scenario\\bmp\\back.bmp");
         EXPECT_NE(p.backImage, -1);
       }},
      {"backdelete", "backload scenario\\bmp\\back.bmp\nbackdelete \n",
       [](const ScenarioPage& p) {
         EXPECT_STREQ(p.backPath, "");
         EXPECT_EQ(p.backImage, -1);
       }},
      {"backtype", "backtype -1\n", [](const ScenarioPage& p) { EXPECT_EQ(p.backType, -1); }},
      {"bgmplay", "bgmplay bgm\\track.ogg\n",
       [](const ScenarioPage& p) {
         EXPECT_STREQ(p.bgmPath, "bgm\\track.ogg");
         EXPECT_EQ(p.bgmCommand, BGM_COMMAND_PLAY);
         EXPECT_STREQ(BgmName, "bgm\\track.ogg");
       }},
      {"bgmstop", "bgmplay bgm\\track.ogg\nbgmstop \n",
       [](const ScenarioPage& p) {
         EXPECT_STREQ(p.bgmPath, "");
         EXPECT_EQ(p.bgmCommand, BGM_COMMAND_STOP);
         EXPECT_STREQ(BgmName, "");
       }},
      {"loopplay", "loopplay scenario\\wav\\loop.wav\n",
       [](const ScenarioPage& p) {
         EXPECT_STREQ(p.loopPath, "scenario\\wav\\loop.wav");
         EXPECT_NE(p.loopSound, -1);
       }},
      {"loopstop", "loopplay scenario\\wav\\loop.wav\nloopstop \n",
       [](const ScenarioPage& p) {
         EXPECT_STREQ(p.loopPath, "");
         EXPECT_EQ(p.loopSound, -1);
       }},
      {"soundplay", "soundplay scenario\\wav\\se.wav\n",
       [](const ScenarioPage& p) {
         EXPECT_STREQ(p.sePath, "scenario\\wav\\se.wav");
         EXPECT_NE(p.seSound, -1);
       }},
      {"voiceplay", "voiceplay scenario\\wav\\voice.wav\n",
       [](const ScenarioPage& p) {
         EXPECT_STREQ(p.voicePath, "scenario\\wav\\voice.wav");
         EXPECT_NE(p.voiceSound, -1);
       }},
      {"effect", "effect 9\n", [](const ScenarioPage& p) { EXPECT_EQ(p.effect, 9); }},
      {"faceload", "faceload 3 scenario\\bmp\\face_a.bmp 200 330\n",
       [](const ScenarioPage& p) {
         const PageFace& f = p.face[3];
         EXPECT_STREQ(f.path, "scenario\\bmp\\face_a.bmp");
         EXPECT_NE(f.image, -1);
         EXPECT_EQ(f.halfW, 60);
         EXPECT_EQ(f.halfH, 100);
         EXPECT_EQ(f.x, 200);
         EXPECT_EQ(f.y, 330);
         EXPECT_EQ(f.targetX, 200);
         EXPECT_EQ(f.targetY, 330);
       }},
      {"facedelete", "faceload 3 scenario\\bmp\\face_a.bmp 200 330\nfacedelete 3\n",
       [](const ScenarioPage& p) {
         EXPECT_STREQ(p.face[3].path, "");
         EXPECT_EQ(p.face[3].image, -1);
       }},
      {"facemove", "facemove 4 1 -300 250.5\n",
       [](const ScenarioPage& p) {
         const PageFace& f = p.face[4];
         EXPECT_EQ(f.targetX, -300);
         EXPECT_EQ(f.targetY, 250.5f);
         EXPECT_EQ(f.moveType, FACE_MOVE_SLOW);
         EXPECT_TRUE(f.moving);
       }},
      {"faceturn toward mirrored", "faceturn 2\n",
       [](const ScenarioPage& p) {
         EXPECT_TRUE(p.face[2].mirrored);
         EXPECT_EQ(p.face[2].turnScale, 1.0f);
         EXPECT_TRUE(p.face[2].turning);
       }},
      {"faceturn twice", "faceturn 2\nfaceturn 2\n",
       [](const ScenarioPage& p) {
         EXPECT_FALSE(p.face[2].mirrored);
         EXPECT_EQ(p.face[2].turnScale, -1.0f);
       }},
      {"faceeffect", "faceeffect 5 2 10 -20 3\n",
       [](const ScenarioPage& p) {
         const PageFace& f = p.face[5];
         EXPECT_EQ(f.effectKind, FACE_EFFECT_QUESTION);
         EXPECT_EQ(f.effectOffsetX, 10);
         EXPECT_EQ(f.effectOffsetY, -20);
         EXPECT_TRUE(f.effectMirrored);
         EXPECT_TRUE(f.effectStarting);
         EXPECT_EQ(f.effectAngle, 0);
         EXPECT_EQ(f.effectScale, 1.0f);
       }},
      {"faceeffectend", "faceeffect 5 2 10 -20 1\nfaceeffectend 5\n",
       [](const ScenarioPage& p) {
         const PageFace& f = p.face[5];
         EXPECT_EQ(f.effectKind, FACE_EFFECT_NONE);
         EXPECT_EQ(f.effectOffsetX, 0);
         EXPECT_FALSE(f.effectMirrored);
         EXPECT_FALSE(f.effectStarting);
       }},
      {"speekface", "speekface 6\n",
       [](const ScenarioPage& p) {
         EXPECT_EQ(p.speaker, 6);
         EXPECT_EQ(p.face[6].targetDepth, 0);
         EXPECT_TRUE(p.face[6].depthChanging);
       }},
      {"speekdelete", "speekface 6\nspeekdelete \n",
       [](const ScenarioPage& p) {
         EXPECT_EQ(p.speaker, -1);
         for (int i = 0; i < PAGE_FACE_COUNT; i++)
           EXPECT_FLOAT_EQ(p.face[i].targetDepth, 2 + i * 0.01f) << i;
         EXPECT_TRUE(p.face[6].depthChanging);
       }},
      {"choice", "choice 1 4\nchoicedata 0 5 はい\nchoicedata 1 7 いいえ\n",
       [](const ScenarioPage& p) {
         const PageChoice& c = p.choice;
         EXPECT_EQ(c.lastIndex, 1);
         EXPECT_EQ(c.resultSlot, 4);
         EXPECT_EQ(c.target[0], 5);
         EXPECT_EQ(c.target[1], 7);
         EXPECT_STREQ(c.text[1], "いいえ");
         EXPECT_EQ(c.layout[0].width, PAGE_CHOICE_WIDTH);
         EXPECT_EQ(c.layout[0].maxWidth, PAGE_CHOICE_WIDTH);
         EXPECT_GT(c.layout[0].cell[0].x, 150);  // centred in 380
       }},
      {"pageskip", "pageskip 9\n", [](const ScenarioPage& p) { EXPECT_EQ(p.skipTarget, 9); }},
      {"morale", "morale 2 -30\n",
       [](const ScenarioPage& p) {
         EXPECT_EQ(p.moraleMember, 2);
         EXPECT_EQ(p.moraleAmount, -30);
       }},
      {"fixedcamera", "fixedcamera 1 2 3 0.5 -0.6 0.25 900\n",
       [](const ScenarioPage& p) {
         const PageCameraAction& c = p.camera;
         EXPECT_EQ(c.cameraType, CAMERA_FIXED);
         EXPECT_EQ(c.cellX, 1);
         EXPECT_EQ(c.cellY, 2);
         EXPECT_EQ(c.cellZ, 3);
         EXPECT_FLOAT_EQ(c.yaw, 0.5f);
         EXPECT_FLOAT_EQ(c.pitch, -0.6f);
         EXPECT_FLOAT_EQ(c.roll, 0.25f);
         EXPECT_FLOAT_EQ(c.distance, 900);
       }},
      {"idcamera", "idcamera p01 0.3 -0.5 0 800\n",
       [](const ScenarioPage& p) {
         EXPECT_EQ(p.camera.cameraType, CAMERA_FOLLOW);
         EXPECT_STREQ(p.camera.followId, "p01");
         EXPECT_FLOAT_EQ(p.camera.distance, 800);
       }},
      {"action, actval, actid",
       "action 3 7\nactval 1 2 3 4 5 6 7 8 9 10\nactid 0 p01\nactid 2 e01\n",
       [](const ScenarioPage& p) {
         const PageCameraAction& c = p.camera;
         EXPECT_EQ(c.actionKind, 3);
         EXPECT_EQ(c.actionParam, 7);
         for (int i = 0; i < PAGE_ACTION_VALUE_COUNT; i++) EXPECT_EQ(c.value[i], i + 1);
         EXPECT_STREQ(c.id[0], "p01");
         EXPECT_STREQ(c.id[1], "");
         EXPECT_STREQ(c.id[2], "e01");
       }},
      {"autoclick", "autoclick 120\n",
       [](const ScenarioPage& p) { EXPECT_EQ(p.autoclickFrames, 120); }},
      {"unknown lines, the banner and the start line are ignored",
       "K.T.R.V ver 2.0 \nscenariostart \nnames X\nmainx Y\n\n  main Z\ntotal page;3  total size;0byte\n",
       [](const ScenarioPage& p) {
         EXPECT_STREQ(p.name, "");
         EXPECT_STREQ(p.mainText, "");
       }},
  };
  for (const KeywordCase& c : cases) {
    SCOPED_TRACE(c.what);
    ErrorLogClear();
    ReadPageOne(c.lines);
    EXPECT_EQ(ScenarioPlayState.pageIndex, 1);
    c.check(p);
    EXPECT_EQ(LogLines(), std::vector<std::string>{}) << "a good line was reported";
    PageFree(ScenarioCurrentPage);
  }
}

// Page 1 sets much; page 2 only changes the background.
TEST_F(PageReader, PersistentItemsCarryOverAndOneShotItemsDoNot) {
  Open(ScriptText(
      "next page:1\n"
      "name カイ\nmain 一枚目\nwindowtype 1\nloopplay scenario\\wav\\loop.wav\nsoundplay scenario\\wav\\se.wav\n"
      "voiceplay scenario\\wav\\voice.wav\nfaceload 0 scenario\\bmp\\face_a.bmp 200 300\nspeekface 0\neffect 7\n"
      "fixedcamera 1 0 1 0 0 0 500\nchoice 1 0\nchoicedata 0 2 a\nchoicedata 1 2 b\npageskip 2\nmorale 1 5\n"
      "action 2 0\nactval 1 1 1 1 1 1 1 1 1 1\nactid 0 x\nautoclick 60\n"
      "next page:2\n"
      "backload scenario\\bmp\\back.bmp\n"
      "next page:3\nmain closing\nnext page:4\n"));
  Load();
  Load();
  const ScenarioPage& p = ScenarioCurrentPage;
  ASSERT_EQ(p.effect, EFFECT_SHAKE_ONCE);
  const int loop = p.loopSound;
  StringShowAll(ScenarioCurrentPage.mainLayout);  // the player completed page 1
  Load();

  EXPECT_EQ(ScenarioPlayState.pageIndex, 2);
  EXPECT_STREQ(p.mainText, "一枚目");
  EXPECT_EQ(p.mainLayout.allShown, 1) << "a page without a main line shows the old text whole";
  EXPECT_STREQ(p.name, "カイ");
  EXPECT_EQ(p.windowType, 1);
  EXPECT_EQ(p.speaker, 0);
  EXPECT_NE(p.face[0].image, -1);
  EXPECT_EQ(p.loopSound, loop);
  EXPECT_EQ(p.camera.cameraType, CAMERA_FIXED);
  EXPECT_NE(p.backImage, -1);

  EXPECT_EQ(p.effect, EFFECT_NONE) << "effect 7 must not carry over";
  EXPECT_EQ(p.seSound, -1);
  EXPECT_STREQ(p.sePath, "");
  EXPECT_EQ(p.voiceSound, -1);
  EXPECT_STREQ(p.voicePath, "");
  EXPECT_EQ(p.choice.lastIndex, 0);
  EXPECT_EQ(p.choice.resultSlot, -1);
  EXPECT_EQ(p.skipTarget, -1);
  EXPECT_EQ(p.moraleMember, -1);
  EXPECT_EQ(p.moraleAmount, 0);
  EXPECT_EQ(p.camera.actionKind, 0);
  EXPECT_EQ(p.camera.value[0], 0);
  EXPECT_STREQ(p.camera.id[0], "");
  EXPECT_EQ(p.autoclickFrames, 0);
  EXPECT_EQ(LogLines(), std::vector<std::string>{});
}

// Every page finishes the action of the page before it and clears the
// units' scene actions before its lines, and starts its own after them.
TEST_F(PageReader, PageStartFinishesThePreviousActionAndStartsItsOwn) {
  Open(ScriptText("next page:1\naction 1 0\nnext page:2\n"));
  Load();
  ClearBattleCalls();
  Load();
  EXPECT_EQ(BattleCalls(), (std::vector<std::string>{"CameraActionRun 2", "PageBattleUnitsClear 0",
                                                     "CameraActionRun 0"}));
}

TEST_F(PageReader, FaceLoadWithTooFewValuesIsReportedAndKeepsTheSlot) {
  Open(
      ScriptText("next page:1\nfaceload 0 scenario\\bmp\\face_a.bmp 10 20\nnext page:2\n"
                 "faceload 0 scenario\\bmp\\face_b.bmp 30\nnext page:3\n"));
  Load();
  Load();
  const int image = ScenarioCurrentPage.face[0].image;
  Load();
  const PageFace& f = ScenarioCurrentPage.face[0];
  EXPECT_EQ(f.image, image);
  EXPECT_STREQ(f.path, "scenario\\bmp\\face_a.bmp");
  EXPECT_EQ(f.x, 10);
  EXPECT_EQ(f.halfW, 60);
  // The banner, the start line, two lines of page 0 and 1, then line 6.
  EXPECT_EQ(LogLines(), std::vector<std::string>{"PageLoad データエラー 6行目"});
}

// A file that does not load: reported, the old one released, the path kept.
TEST_F(PageReader, MissingFilesAreReported) {
  ReadPageOne(
      "backload scenario\\bmp\\back.bmp\nbackload scenario\\bmp\\none.bmp\n"
      "faceload 1 scenario\\bmp\\face_a.bmp 0 0\nfaceload 1 scenario\\bmp\\none.bmp 5 5\n"
      "loopplay scenario\\wav\\none.wav\nvoiceplay scenario\\wav\\none.wav\n");
  const ScenarioPage& p = ScenarioCurrentPage;
  EXPECT_EQ(p.backImage, -1);
  EXPECT_STREQ(p.backPath, "scenario\\bmp\\back.bmp");
  EXPECT_EQ(p.face[1].image, -1);
  EXPECT_STREQ(p.face[1].path, "scenario\\bmp\\face_a.bmp");
  EXPECT_EQ(p.face[1].x, 0);
  EXPECT_EQ(p.loopSound, -1);
  EXPECT_STREQ(p.voicePath, "");
  EXPECT_EQ(LogLines(), (std::vector<std::string>{
                            "PageLoad データエラー 5行目", "PageLoad データエラー 7行目",
                            "PageLoad データエラー 8行目", "PageLoad データエラー 9行目"}));
}

// Lines whose values index something outside its range, or that lack
// values, are reported and leave the page exactly as a page without them.
TEST_F(PageReader, OutOfRangeAndShortLinesChangeNothing) {
  const char* const lines[] = {
      "faceload 10 scenario\\bmp\\face_a.bmp 0 0",
      "faceload -1 scenario\\bmp\\face_a.bmp 0 0",
      "facedelete 10",
      "facemove 10 0 0 0",
      "facemove 0 5 0 0",
      "faceturn 99",
      "faceeffect 10 1 0 0 0",
      "faceeffect 0 8 0 0 0",
      "faceeffect 0 0 0 0 0",
      "faceeffectend -3",
      "speekface 10",
      "speekface 2147483648",
      "choice 5 0",
      "choice -1 0",
      "choice 1 11",
      "choice 1 -2",
      "choicedata 5 3 x",
      "choicedata -1 3 x",
      "actid 3 x",
      "actid -1 x",
      "morale 16 10",
      "morale -1 10",
      "name ",
      "main ",
      "windowtype x",
      "backload ",
      "faceload 0 scenario\\bmp\\face_a.bmp 1",
      "facemove 0 1 2",
      "fixedcamera 1 2 3 0.5 0.5 0.5",
      "idcamera p01 1 1 1",
      "actval 1 2 3 4 5 6 7 8 9",
      "faceload 0 scenario\\bmp\\face_a.bmp nan 0",
      "facemove 0 0 inf 0",
      "choicedata 0 3",
      "morale 1",
  };
  ReadPageOne("");
  ScenarioPage plain;
  std::memcpy(static_cast<void*>(&plain), &ScenarioCurrentPage, sizeof plain);
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    ErrorLogClear();
    ReadPageOne(std::string(line) + "\n");
    EXPECT_EQ(LogLines(), std::vector<std::string>{"PageLoad データエラー 4行目"});
    EXPECT_EQ(std::memcmp(&plain, &ScenarioCurrentPage, sizeof plain), 0)
        << "the line changed the page";
  }
}

TEST_F(PageReader, SpeakerChangeSendsTheOldSpeakerBackAndSideStepsOverlappingFaces) {
  struct Case {
    const char* what;
    int xOld, xNew;  // slot 0 speaks first, then slot 1
    int stepOld, stepNew;
  };
  const Case cases[] = {
      {"new speaker on the right", 200, 260, -1, 1},
      {"new speaker on the left", 260, 200, 1, -1},
      {"equal x: the new speaker steps right", 230, 230, -1, 1},
      {"apart: no side-step", 100, 600, 1, 1},  // the directions stay as the clear left them
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReadPageOne("faceload 0 scenario\\bmp\\face_a.bmp " + std::to_string(c.xOld) + " 300\n" +
                "faceload 1 scenario\\bmp\\face_a.bmp " + std::to_string(c.xNew) + " 300\n" +
                "speekface 0\nspeekface 1\n");
    const PageFace& o = ScenarioCurrentPage.face[0];
    const PageFace& n = ScenarioCurrentPage.face[1];
    EXPECT_EQ(ScenarioCurrentPage.speaker, 1);
    EXPECT_FLOAT_EQ(o.targetDepth, 2.0f);
    EXPECT_EQ(n.targetDepth, 0);
    EXPECT_EQ(o.stepDir, c.stepOld);
    EXPECT_EQ(n.stepDir, c.stepNew);
    const bool overlap = c.stepOld != c.stepNew;
    EXPECT_EQ(o.stepCounter, overlap ? 10 : 0);
    PageFree(ScenarioCurrentPage);
  }
  // The face that already speaks is sent nowhere.
  ReadPageOne("speekface 4\nspeekface 4\n");
  EXPECT_EQ(ScenarioCurrentPage.face[4].targetDepth, 0);
}

TEST_F(PageReader, LongLinesAreCutOnCharacterBoundariesAndTheirTailIsAFurtherLine) {
  std::string wide;
  for (int i = 0; i < 225; i++) wide += "あ";  // 450 bytes
  std::string longName;
  for (int i = 0; i < 40; i++) longName += "い";  // 80 bytes
  ReadPageOne("main " + wide + "\nname " + longName + "\n");
  const ScenarioPage& p = ScenarioCurrentPage;
  EXPECT_EQ(std::strlen(p.mainText), 394u);  // 399 bytes of line less the keyword
  EXPECT_EQ(SjisCutLength(p.mainText, 394), 394u);
  EXPECT_EQ(std::strlen(p.name), 62u) << "63 bytes would split a character";
  // Banner, start, next, the main line and its tail, the name line, next.
  EXPECT_EQ(ScenarioPlayState.lineNumber, 7);

  // The 399th byte would be the first of a two-byte character: 398 are read.
  ReadPageOne("main a" + wide + "\n");
  EXPECT_EQ(std::strlen(ScenarioCurrentPage.mainText), 393u);
  EXPECT_EQ(LogLines(), std::vector<std::string>{});
}

// A line of exactly 399 bytes ends there; no empty line follows it.
TEST_F(PageReader, AFullLineTakesItsLineEndWithIt) {
  std::string text(394, 'x');
  ReadPageOne("main " + text + "\nname n\n");
  EXPECT_EQ(std::strlen(ScenarioCurrentPage.mainText), 394u);
  EXPECT_STREQ(ScenarioCurrentPage.name, "n");
  EXPECT_EQ(ScenarioPlayState.lineNumber, 6);
}

TEST_F(PageReader, TheClosingPageIsDetectedAndNotBacklogged) {
  BacklogClear();
  Open(ScriptText(
      "next page:1\nname カイ\nmain 一\nvoiceplay scenario\\wav\\voice.wav\nnext page:2\n"
      "main 二\nnext page:3\n"));
  Load();
  EXPECT_FALSE(ScenarioReader.ended);
  EXPECT_EQ(ScenarioPlayState.backlogNewest, -1) << "the set-up page has no text";
  Load();
  EXPECT_FALSE(ScenarioReader.ended);
  Load();
  EXPECT_TRUE(ScenarioReader.ended);
  EXPECT_EQ(ScenarioPlayState.pageIndex, 2);
  ASSERT_EQ(ScenarioPlayState.backlogNewest, 0);
  EXPECT_STREQ(Backlog.text[0], "一");
  EXPECT_STREQ(Backlog.name[0], "カイ");
  EXPECT_STREQ(Backlog.voice[0], "scenario\\wav\\voice.wav");
  // Once ended, a read only counts the page index on.
  Load();
  EXPECT_EQ(ScenarioPlayState.pageIndex, 3);
  EXPECT_STREQ(ScenarioCurrentPage.mainText, "二");
  EXPECT_EQ(ScenarioPlayState.backlogNewest, 0);
}

TEST_F(PageReader, ASetUpPageFollowedByTheEndMakesPageOneTheClosingPage) {
  BacklogClear();
  Open(ScriptText("next page:1\nmain 最後\nnext page:2\n"));
  Load();
  Load();
  EXPECT_TRUE(ScenarioReader.ended);
  EXPECT_STREQ(ScenarioCurrentPage.mainText, "最後");
  EXPECT_EQ(ScenarioPlayState.backlogNewest, -1);
}

TEST_F(PageReader, AScriptWithoutItsEndLineEndsAtItsLastPage) {
  Open(ScriptText("next page:1\nmain 一\nnext page:2\nmain 二", false));
  Load();
  Load();
  EXPECT_FALSE(ScenarioReader.ended);
  Load();
  EXPECT_TRUE(ScenarioReader.ended);
  EXPECT_STREQ(ScenarioCurrentPage.mainText, "二");
  EXPECT_EQ(LogLines(), std::vector<std::string>{});
}

// The usual shape of a script that lost its end line: the last page still
// ends in its next-page line, and it is the closing page as it is read.
TEST_F(PageReader, AScriptEndingInANextPageLineEndsAtThatPage) {
  BacklogClear();
  Open(ScriptText("next page:1\nmain 一\nnext page:2\nmain 二\nnext page:3\n", false));
  Load();
  Load();
  EXPECT_FALSE(ScenarioReader.ended);
  Load();
  EXPECT_TRUE(ScenarioReader.ended);
  EXPECT_STREQ(ScenarioCurrentPage.mainText, "二");
  ASSERT_EQ(ScenarioPlayState.backlogNewest, 0);
  EXPECT_STREQ(Backlog.text[0], "一");
  EXPECT_EQ(LogLines(), std::vector<std::string>{});
}

TEST_F(PageReader, NoScriptIsReported) {
  ScenarioReset();
  PageLoad(ScenarioCurrentPage);
  EXPECT_EQ(PageSkip(1), 0);
  EXPECT_EQ(ScenarioPlayState.pageIndex, -1);
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"PageLoad ファイルオープンに失敗している",
                                                  "PageSkip ファイルオープンに失敗している"}));
}

class PageSkipTest : public PageReader {
 protected:
  void SetUp() override {
    PageReader::SetUp();
    std::string body = "next page:1\n";
    for (int i = 1; i <= 5; i++) {
      body += "main p" + std::to_string(i) + "\nname n" + std::to_string(i) + "\n";
      if (i == 3) body += "windowtype 3\n";
      body += "next page:" + std::to_string(i + 1) + "\n";
    }
    Open(ScriptText(body));
    Load();
    Load();  // page 1 shown
  }
};

TEST_F(PageSkipTest, ByOneReadsTheNextPage) {
  EXPECT_EQ(PageSkip(2), 1);
  EXPECT_EQ(ScenarioPlayState.pageIndex, 2);
  EXPECT_STREQ(ScenarioCurrentPage.mainText, "p2");
  EXPECT_EQ(LogLines(), std::vector<std::string>{});
}

TEST_F(PageSkipTest, ForwardSkipsThePagesBetweenWithoutApplyingThem) {
  StringShowAll(ScenarioCurrentPage.mainLayout);
  EXPECT_EQ(PageSkip(4), 1);
  EXPECT_EQ(ScenarioPlayState.pageIndex, 4);
  EXPECT_STREQ(ScenarioCurrentPage.mainText, "p4");
  EXPECT_STREQ(ScenarioCurrentPage.name, "n4");
  EXPECT_EQ(ScenarioCurrentPage.windowType, WINDOW_BAND) << "page 3 was applied";
  EXPECT_EQ(PageSkip(5), 1);
  EXPECT_TRUE(ScenarioReader.ended);
  EXPECT_EQ(LogLines(), std::vector<std::string>{});
}

TEST_F(PageSkipTest, PastTheEndIsReportedAndEndsTheScript) {
  EXPECT_EQ(PageSkip(9), 0);
  EXPECT_TRUE(ScenarioReader.ended);
  EXPECT_EQ(LogLines(), std::vector<std::string>{"PageSkip 指定されたページ数が見つからない"});
  ErrorLogClear();
  EXPECT_EQ(PageSkip(9), 0);
  EXPECT_EQ(LogLines(), std::vector<std::string>{"PageSkip ファイルロードが終了している"});
}

// One page behind the closing page, with and without the end line: the
// search stops at the closing page's next-page line and finds no page.
TEST_F(PageReader, SkippingToThePageBehindTheLastIsReportedAndEndsTheScript) {
  for (bool withEnd : {true, false}) {
    ErrorLogClear();
    Open(ScriptText(
        "next page:1\nmain p1\nnext page:2\nmain p2\nnext page:3\nmain p3\nnext page:4\n",
        withEnd));
    Load();
    Load();
    EXPECT_EQ(PageSkip(4), 0) << withEnd;
    EXPECT_TRUE(ScenarioReader.ended) << withEnd;
    EXPECT_STREQ(ScenarioCurrentPage.mainText, "p1") << withEnd;
    EXPECT_EQ(LogLines(), std::vector<std::string>{"PageSkip 指定されたページ数が見つからない"})
        << withEnd;
  }
}

TEST_F(PageSkipTest, ThePageNowOrOneBeforeIsRefused) {
  EXPECT_EQ(PageSkip(1), 0);
  EXPECT_EQ(PageSkip(0), 0);
  EXPECT_FALSE(ScenarioReader.ended);
  EXPECT_STREQ(ScenarioCurrentPage.mainText, "p1");
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"PageSkip 現在のページより前が指定された",
                                                  "PageSkip 現在のページより前が指定された"}));
}

TEST(Backlog, TheHundredAndFirstPushDropsTheOldest) {
  BacklogClear();
  for (int i = 0; i < 101; i++)
    BacklogPush(("t" + std::to_string(i)).c_str(), "n", i == 100 ? "v" : "");
  EXPECT_EQ(ScenarioPlayState.backlogNewest, 99);
  EXPECT_STREQ(Backlog.text[0], "t1");
  EXPECT_STREQ(Backlog.text[98], "t99");
  EXPECT_STREQ(Backlog.text[99], "t100");
  EXPECT_STREQ(Backlog.voice[99], "v");
  EXPECT_STREQ(Backlog.voice[98], "");
  BacklogClear();
  EXPECT_EQ(ScenarioPlayState.backlogNewest, -1);
}

TEST(Backlog, ResetKeepsTheBacklog) {
  BacklogClear();
  BacklogPush("a", "", "");
  ScenarioReset();
  EXPECT_EQ(ScenarioPlayState.backlogNewest, 0);
  BacklogClear();
}

}  // namespace

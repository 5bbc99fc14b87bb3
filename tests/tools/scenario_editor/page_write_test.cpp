// The script writer on page records: pages written and read back by the
// page reader give the same fields, one-shot items stay on their page, each
// page holds only its differences in the reader's order, and no line the
// reader would refuse is written (blanks, long texts, answers without
// texts, cameras without an id, values out of range, numbers that are not
// finite).

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/file.h"
#include "story/page_reader.h"
#include "tests/tools/scenario_editor/scenario_edit_test_support.h"
#include "tools/scenario_editor/page_write.h"

namespace {

using Edit = std::function<void(ScenarioPage&)>;

// Copies the text into the fixed field through "%s", so a '%' in the text is kept as it is; the
// copy is cut to size - 1 bytes and always ends with a nul.
void Set(char* field, size_t size, const std::string& text) {
  std::snprintf(field, size, "%s", text.c_str());
}
// N is taken from the array, so the whole field is offered; for a char[16] field at most 15 bytes
// of text are kept.
template <size_t N>
void Set(char (&field)[N], const std::string& text) {
  Set(field, N, text);
}

// Only the path and target of slot n change; the move type, turn and effect keep what the page
// before left, and n is not checked against the slot count.
void Face(ScenarioPage& p, int n, const char* path, float x, float y) {
  Set(p.face[n].path, path);
  p.face[n].targetX = x;
  p.face[n].targetY = y;
}

// Every page is edited on the same ScenarioCurrentPage, so an Edit states only what changes from
// the page before, and the writer is expected to write only those changes.
class PageWriter : public ScenarioEditTest {
 protected:
  // The pages, each edited on the record the page before it left, written
  // to scenario\out.sce; the fields of each page as it was written.
  std::vector<std::string> Write(const std::vector<Edit>& pages) {
    Fresh();
    std::FILE* f = GameFileOpen("scenario\\out.sce", "wb");
    // EXPECT rather than ASSERT because ASSERT cannot be used in a function that returns a value;
    // the empty result then fails the caller's comparison.
    EXPECT_NE(f, nullptr);
    if (!f) return {};
    ScriptHeaderWrite(f);
    std::vector<std::string> fields;
    // Cleared here so that reports_[i] always belongs to page i of this Write.
    reports_.clear();
    for (size_t i = 0; i < pages.size(); i++) {
      // The index is set before the edit and the write; page i ends with the line "next page:i+1",
      // as the expected bodies show.
      ScenarioPlayState.pageIndex = static_cast<int>(i);
      pages[i](ScenarioCurrentPage);
      // The fields are taken after the edit and before PageWrite runs, so they are what the edit
      // set.
      fields.push_back(PageFields(ScenarioCurrentPage));
      reports_.push_back(PageWrite(f));
    }
    ScriptTrailerWrite(f);
    // Buffered writes can first fail at close, so its result is checked as well.
    EXPECT_EQ(std::fclose(f), 0);
    return fields;
  }
  // The lines of the pages, between the start line and the end line.
  std::string Body() const {
    const std::string text = dir_->Read("scenario/out.sce");
    // Both marker lines carry a blank before CR LF. When a marker is missing, the whole text is
    // returned with a note, so the failing EXPECT_EQ shows what was written.
    const std::string start = "scenariostart \r\n", end = "scenarioend \r\n";
    const size_t a = text.find(start), z = text.find(end);
    if (a == std::string::npos || z == std::string::npos) return "no start or end: " + text;
    // For "H\r\nscenariostart \r\nX\r\nscenarioend \r\n" this returns "X\r\n".
    return text.substr(a + start.size(), z - a - start.size());
  }
  std::vector<PageWriteReport> reports_;  // of the pages the last Write wrote
};

struct RoundTripCase {
  const char* what;
  std::vector<Edit> pages;
};

TEST_F(PageWriter, PagesReadBackWithTheFieldsTheyWereWrittenWith) {
  const Edit nothing = [](ScenarioPage&) {};
  const RoundTripCase cases[] = {
      {"texts, window type and name plate, then emptied",
       {nothing,
        [](ScenarioPage& p) {
          Set(p.name, "カイ");
          Set(p.mainText, "出るぞ。@n@cr急げ@cw！");
          p.windowType = WINDOW_THOUGHT;
          p.namePlate = false;
        },
        [](ScenarioPage& p) {
          // This one chained assignment empties both the name and the main text.
          p.name[0] = p.mainText[0] = '\0';
          p.windowType = WINDOW_BAND;
        }}},
      {"background and loop sound, then released",
       {[](ScenarioPage& p) {
          Set(p.backPath, "back\\hangar.bmp");
          p.backType = BACK_IMAGE;
          Set(p.loopPath, "scenario\\sound\\step.wav");
        },
        [](ScenarioPage& p) {
          p.backPath[0] = p.loopPath[0] = '\0';
          p.backType = BACK_BATTLE;
        }}},
      {"faces loaded, moved, turned, marked and speaking, then one removed",
       {[](ScenarioPage& p) {
          Face(p, 0, "scenario\\face\\kai.bmp", 200, 400);
          Face(p, 3, "scenario\\face\\yui.bmp", 600, 420);
          p.face[3].mirrored = true;
          p.face[3].effectKind = FACE_EFFECT_ANGER;
          p.face[3].effectOffsetX = 10;
          p.face[3].effectOffsetY = -20;
          p.face[3].effectMirrored = true;
          // The speaker is slot 3, the face loaded on this same page; slot 0 speaks on the next
          // page, and -1 on the page after that leaves no speaker.
          p.speaker = 3;
        },
        [](ScenarioPage& p) {
          p.face[0].targetX = 300;
          p.face[0].moveType = FACE_MOVE_WARP;
          // An empty path takes the face off its slot.
          p.face[3].path[0] = '\0';
          p.face[3].effectKind = FACE_EFFECT_NONE;
          p.speaker = 0;
        },
        [](ScenarioPage& p) {
          p.face[0].mirrored = true;
          p.speaker = -1;
        }}},
      {"every one-shot item on one page, none on the next",
       {[](ScenarioPage& p) {
          Set(p.sePath, "scenario\\sound\\step.wav");
          Set(p.voicePath, "scenario\\voice\\kai01.ogg");
          p.effect = EFFECT_SHAKE_ONCE;
          p.choice.lastIndex = 1;
          p.choice.resultSlot = 4;
          Set(p.choice.text[0], "右へ");
          Set(p.choice.text[1], "左へ");
          p.choice.target[0] = 3;
          p.choice.target[1] = 5;
          p.skipTarget = 6;
          p.moraleMember = 2;
          p.moraleAmount = -10;
          p.camera.actionKind = 3;
          p.camera.actionParam = 7;
          // This writes -20, -9, 2, 13 and upwards in steps of 11, so negative and positive values
          // both go through the text and back.
          for (int i = 0; i < PAGE_ACTION_VALUE_COUNT; i++) p.camera.value[i] = i * 11 - 20;
          Set(p.camera.id[0], "fp01");
          Set(p.camera.id[2], "e");
          p.autoclickFrames = 120;
        },
        nothing}},
      {"a fixed camera, a followed id, then the same camera again",
       {[](ScenarioPage& p) {
          p.camera.cameraType = CAMERA_FIXED;
          p.camera.cellX = 3;
          p.camera.cellZ = 14;
          // 0.5, -0.25 and 0.125 are exact in binary, so they read back as the same float from
          // their six-decimal text.
          p.camera.yaw = 0.5f;
          p.camera.pitch = -0.25f;
          p.camera.distance = 900;
        },
        [](ScenarioPage& p) {
          p.camera.cameraType = CAMERA_FOLLOW;
          Set(p.camera.followId, "fp00");
          p.camera.roll = 0.125f;
        },
        nothing}},
  };
  for (const RoundTripCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> written = Write(c.pages);
    // The reader's fields for each page must equal the fields recorded as that page was written,
    // and the empty log shows that the reader refused no line.
    EXPECT_EQ(ReadPages("scenario\\out.sce", false), written);
    EXPECT_EQ(LogLines(), std::vector<std::string>{});
    ErrorLogClear();
  }
}

TEST_F(PageWriter, OneShotItemsAreWrittenOnTheirPageOnly) {
  // Page 0 sets every one-shot item. Page 1 edits nothing, and page 2 only stops the music; the
  // body shows page 0's items only before "next page:1".
  Write({[](ScenarioPage& p) {
           Set(p.sePath, "scenario\\sound\\step.wav");
           Set(p.voicePath, "scenario\\voice\\kai01.ogg");
           Set(p.bgmPath, "bgm\\march.ogg");
           p.bgmCommand = BGM_COMMAND_PLAY;
           p.effect = EFFECT_BLACK_IN;
           p.choice.lastIndex = 1;
           Set(p.choice.text[0], "はい");
           Set(p.choice.text[1], "いいえ");
           p.choice.target[0] = p.choice.target[1] = 2;
           p.skipTarget = 4;
           p.moraleMember = 0;
           p.moraleAmount = 5;
           // Only the kind is set here; the parameter is written as 0, and the value line is
           // written in full, with ten zeros.
           p.camera.actionKind = 9;
           Set(p.camera.id[0], "e");
           p.autoclickFrames = 60;
         },
         [](ScenarioPage&) {}, [](ScenarioPage& p) { p.bgmCommand = BGM_COMMAND_STOP; }});
  EXPECT_EQ(Body(), CrLf("bgmplay bgm\\march.ogg\n"
                         "soundplay scenario\\sound\\step.wav\n"
                         "voiceplay scenario\\voice\\kai01.ogg\n"
                         "effect 1\n"
                         "choice 1 -1\n"
                         "choicedata 0 2 はい\n"
                         "choicedata 1 2 いいえ\n"
                         "pageskip 4\n"
                         "morale 0 5\n"
                         "action 9 0\n"
                         "actval 0 0 0 0 0 0 0 0 0 0\n"
                         "actid 0 e\n"
                         "autoclick 60\n"
                         "next page:1\n"
                         "next page:2\n"
                         "bgmstop \n"
                         "next page:3\n"));
}

struct LinesCase {
  const char* what;
  Edit before;        // page 0
  Edit page;          // page 1
  std::string lines;  // of page 1, "\n" line ends
};

TEST_F(PageWriter, APageHoldsOnlyReadableDifferencesInTheReadersOrder) {
  const Edit nothing = [](ScenarioPage&) {};
  // A single-byte 'a' followed by 199 two-byte あ makes 399 bytes. The 'a' puts each あ at an odd
  // offset, so the cut at 393 keeps 'a' and 196 whole あ and splits none.
  const std::string long399 = std::string(1, 'a') + [] {
    std::string s;
    for (int i = 0; i < 199; i++) s += "あ";
    return s;
  }();
  const LinesCase cases[] = {
      {"a new background alone", [](ScenarioPage& p) { p.backType = BACK_IMAGE; },
       [](ScenarioPage& p) { Set(p.backPath, "back\\hangar.bmp"); }, "backload back\\hangar.bmp\n"},
      {"every lasting item in order", nothing,
       [](ScenarioPage& p) {
         // The fields are set in the reverse of the expected line order, so the order of the lines
         // comes from the writer and not from the edits.
         p.camera.cameraType = CAMERA_FOLLOW;
         Set(p.camera.followId, "fp");
         p.speaker = 1;
         // The target 500.4 is written as 500; a face new on a page gets both a faceload line and
         // a facemove line.
         Face(p, 1, "scenario\\face\\yui.bmp", 500.4f, 460);
         Set(p.loopPath, "scenario\\sound\\step.wav");
         p.backType = BACK_BATTLE;
         p.namePlate = false;
         p.windowType = WINDOW_BALLOON;
         Set(p.mainText, "本文");
         Set(p.name, "ユイ");
       },
       "name ユイ\nmain 本文\nwindowtype 1\nwindowname 0\nbacktype 1\n"
       "loopplay scenario\\sound\\step.wav\nfaceload 1 scenario\\face\\yui.bmp 500 460\n"
       "facemove 1 0 500 460\nspeekface 1\nidcamera fp 0.000000 0.000000 0.000000 0.000000\n"},
      {"a face loaded into a slot that stood elsewhere also moves there",
       [](ScenarioPage& p) { Face(p, 0, "scenario\\face\\kai.bmp", 100, 100); },
       [](ScenarioPage& p) {
         // The slot held kai at 100,100 on page 0; the new picture and place bring both a faceload
         // line and a facemove line, the latter with move type 1.
         Face(p, 0, "scenario\\face\\yui.bmp", 200, 300);
         p.face[0].moveType = FACE_MOVE_SLOW;
       },
       "faceload 0 scenario\\face\\yui.bmp 200 300\nfacemove 0 1 200 300\n"},
      {"a face and its effect removed",
       [](ScenarioPage& p) {
         Face(p, 2, "scenario\\face\\kai.bmp", 100, 100);
         p.face[2].effectKind = FACE_EFFECT_SWEAT;
       },
       [](ScenarioPage& p) {
         // Removing the face writes only facedelete, with no faceeffectend line for its effect;
         // the face in slot 4 gets the same two lines as any new face.
         p.face[2].effectKind = FACE_EFFECT_NONE;
         p.face[2].path[0] = '\0';
         Face(p, 4, "scenario\\face\\kai.bmp", 100, 100);
       },
       "facedelete 2\nfaceload 4 scenario\\face\\kai.bmp 100 100\nfacemove 4 0 100 100\n"},
      {"blanks in the name and the text become full-width blanks", nothing,
       [](ScenarioPage& p) {
         Set(p.name, "a b");
         // The blank, the tab and the trailing blank each become one full-width blank.
         Set(p.mainText, "x y\tz ");
       },
       "name a　b\nmain x　y　z　\n"},
      {"a long text is cut to what one line carries, on a character boundary", nothing,
       [long399](ScenarioPage& p) { Set(p.mainText, long399); },
       "main " + long399.substr(0, 393) + "\n"},
      {"a choice keeps the answers that have a text, numbered again", nothing,
       [](ScenarioPage& p) {
         // Answers 0 and 2 have texts and 1 and 3 do not. They are written as answers 0 and 1,
         // with their targets 4 and 6 kept, and the choice line becomes "choice 1 2".
         p.choice.lastIndex = 3;
         p.choice.resultSlot = 2;
         Set(p.choice.text[0], "はい");
         Set(p.choice.text[2], "いいえ");
         p.choice.target[0] = 4;
         p.choice.target[2] = 6;
       },
       "choice 1 2\nchoicedata 0 4 はい\nchoicedata 1 6 いいえ\n"},
      {"a choice left with one answer that has a text is left out", nothing,
       [](ScenarioPage& p) {
         // Only answer 1 has a text, so the whole choice is dropped and the page writes nothing.
         p.choice.lastIndex = 1;
         Set(p.choice.text[1], "いいえ");
       },
       ""},
      {"a choice's result slot outside the game's slots is not stored", nothing,
       [](ScenarioPage& p) {
         p.choice.lastIndex = 1;
         // Slot 11 is written as -1. The unset targets are written as 0, and the blank in "a b"
         // becomes a full-width blank.
         p.choice.resultSlot = 11;
         Set(p.choice.text[0], "a b");
         Set(p.choice.text[1], "c");
       },
       "choice 1 -1\nchoicedata 0 0 a　b\nchoicedata 1 0 c\n"},
      {"a camera that follows no id is not written", nothing,
       [](ScenarioPage& p) { p.camera.cameraType = CAMERA_FOLLOW; }, ""},
      {"a speaker, a morale member and a face effect out of range are not written",
       [](ScenarioPage& p) { Face(p, 0, "scenario\\face\\kai.bmp", 100, 100); },
       [](ScenarioPage& p) {
         // The speaker is one past the last face slot. Because slot 0 keeps page 0's face, no face
         // line is expected either.
         p.speaker = PAGE_FACE_COUNT;
         p.moraleMember = 16;
         p.face[0].effectKind = 8;
       },
       ""},
      {"numbers that are not finite are written as 0", nothing,
       [](ScenarioPage& p) {
         p.camera.cameraType = CAMERA_FIXED;
         p.camera.yaw = NAN;
         // The cells are left at 0 and yaw and distance are not finite, so every number in the
         // line is 0.
         p.camera.distance = INFINITY;
       },
       "fixedcamera 0 0 0 0.000000 0.000000 0.000000 0.000000\n"},
  };
  for (const LinesCase& c : cases) {
    SCOPED_TRACE(c.what);
    Write({c.before, c.page});
    const std::string body = Body();
    // 13 is the length of "next page:1" with its CR LF, so first ends with page 0's closing line
    // and the rest holds page 1.
    const std::string first = body.substr(0, body.find("next page:1\r\n") + 13);
    EXPECT_EQ(body.substr(first.size()), CrLf(c.lines + "next page:2\n"));
    // The pages are read only so the reader can log any refusal; they are not compared here.
    ReadPages("scenario\\out.sce", false);
    EXPECT_EQ(LogLines(), std::vector<std::string>{}) << "a line the reader refused";
    ErrorLogClear();
  }
}

// A camera following an id that has no id (or none left once made one
// token) is left out and reported on the page that sets it; a page that
// keeps it as it was neither writes nor reports it again.
TEST_F(PageWriter, ACameraWithoutAnIdIsReportedOnThePagesThatSetIt) {
  const Edit follow = [](ScenarioPage& p) { p.camera.cameraType = CAMERA_FOLLOW; };
  // Page 1 sets the id-less camera, so it is dropped and reported. Page 2 keeps it, so there is no
  // report. Page 3 changes yaw, so it is reported again. On page 4 the id leaves no token, so the
  // camera is unchanged and is not reported. Page 5 writes it.
  Write({[](ScenarioPage&) {}, follow, [](ScenarioPage&) {},
         [](ScenarioPage& p) { p.camera.yaw = 1; },
         [](ScenarioPage& p) { Set(p.camera.followId, "\x81"); },
         [](ScenarioPage& p) { Set(p.camera.followId, "fp"); }});
  std::vector<bool> dropped;
  for (const PageWriteReport& r : reports_) dropped.push_back(r.cameraDropped);
  EXPECT_EQ(dropped, (std::vector<bool>{false, true, false, true, false, false}));
  // The 1.000000 is the yaw set on page 3; it reaches the file only with page 5's idcamera line.
  EXPECT_EQ(Body(), CrLf("next page:1\nnext page:2\nnext page:3\nnext page:4\nnext page:5\n"
                         "idcamera fp 1.000000 0.000000 0.000000 0.000000\nnext page:6\n"));
}

TEST_F(PageWriter, HeaderAndTrailerCountThePagesAndTheTextBytes) {
  Write({[](ScenarioPage& p) { Set(p.mainText, "abc"); },
         [](ScenarioPage& p) { Set(p.mainText, "あい"); }});
  // Two pages are written, and "total page" counts 1, so page 0 is not counted. The size of 7 is
  // the sum of both pages' main texts.
  EXPECT_EQ(dir_->Read("scenario/out.sce"),
            CrLf("K.T.R.V ver 2.0 \nscenariostart \nmain abc\nnext page:1\nmain あい\n"
                 "next page:2\nscenarioend \ntotal page;1  total size;7byte\n"));
}

}  // namespace

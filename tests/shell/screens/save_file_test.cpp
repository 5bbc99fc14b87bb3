// The save slots: the byte image of a save, a round trip through every
// field, damaged files that must leave the game state exactly as it was, a
// save that fails before it replaces its slot, the slot list's header and
// picture, and the authors' sample saves.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/draw_record.h"
#include "platform/file.h"
#include "platform/input.h"
#include "shell/battle_tables.h"
#include "shell/campaign_tables.h"
#include "shell/config.h"
#include "shell/config_file.h"
#include "shell/game_state.h"
#include "shell/progress_table.h"
#include "shell/screens/save_load_screen.h"
#include "shell/ui/system_graph.h"
#include "tests/shell/screens/screens_test_support.h"

namespace {

constexpr int kLimit = 60;  // frames enough for a message window to open and show its text
// The exact texts that Shown searches for in message windows after a load or a save fails.
const char kLoadFailed[] = "セーブデータのロードに失敗しました";
const char kCreateFailed[] = "セーブデータの作成に失敗しました";

// Enter every 10 frames: each message window closes soon after it opened.
std::string Confirming() { return Presses(20, 120, 10, KEY_RETURN); }

// Each test works inside the fixture's temporary folder, dir_; Start resets the scripted driver
// for the next call.
class SaveFile : public ScreenTest {};

TEST_F(SaveFile, AFreshGameWritesTheFieldsByteForByte) {
  // Distinct unit types 3*i let the byte comparison tell one roster member's fields from
  // another's; develop entry 1 and training entry 2 name types 12 and 5, which the reset marks as
  // flags in the file.
  for (int i = 0; i < ROSTER_MEMBER_COUNT; i++) {
    PromotionStatus[i].unitType[0] = 3 * i;
    PromotionStatus[i].value[0] = 0;
  }
  DevelopStatus[1].type[0] = 12;
  TrainingStatus[2].type[0] = 5;
  Start("", kLimit);
  GameStateReset();
  // The 5 is overwritten by the save, which records slot 0.
  GameConfig.lastSaveSlot = 5;
  ASSERT_EQ(SaveWrite(0, 0), 1);
  const std::string bytes = dir_.Read("save/savedata00.sav");

  // Each character of a field is followed by a zero byte and the field ends with '@', so "0" takes
  // 3 bytes and "-1" takes 5. The literal is split so that "\0" followed by "1" is not read as the
  // single escape \01.
  const std::string zero("0\0@", 3), none(
                                         "-\0"
                                         "1\0@",
                                         5);
  for (int f = 0; f < 5; f++) EXPECT_EQ(bytes.substr(3 * f, 3), zero) << "field " << f + 1;
  // The last 11 fields are the choices, each -1 in a fresh game; choice c starts (11-c)*5 bytes
  // from the end.
  ASSERT_GE(bytes.size(), 11 * none.size());
  for (int c = 0; c < GAME_CHOICE_COUNT; c++) {
    EXPECT_EQ(bytes.substr(bytes.size() - (11 - c) * none.size(), none.size()), none)
        << "choice " << c;
  }
  // Layout: 5 header fields, 4 per roster member starting with the unit type, 12 zeros, 256
  // develop flags, 64 training flags, 301 zeros and 11 choices. Later tests index it by these
  // offsets: develop at 81, training at 337, choices at 702.
  std::vector<int> fields = {0, 0, 0, 0, 0};
  for (int i = 0; i < ROSTER_MEMBER_COUNT; i++) fields.insert(fields.end(), {3 * i, 0, 0, 0});
  fields.insert(fields.end(), 4 + 8, 0);
  for (int u = 0; u < 256; u++) fields.push_back(u == 12);
  for (int t = 0; t < 64; t++) fields.push_back(t == 5);
  fields.insert(fields.end(), 301, 0);
  fields.insert(fields.end(), 11, -1);
  ASSERT_EQ(fields.size(), static_cast<size_t>(SAVE_FIELD_COUNT));
  EXPECT_EQ(bytes, SaveBytes(fields));
  EXPECT_EQ(bytes.find('\n'), std::string::npos) << "no line breaks";
  EXPECT_EQ(GameConfig.lastSaveSlot, 0);
  EXPECT_FALSE(dir_.Exists("save/savedata00.tmp"));
  // The second argument 0 keeps the save silent; the tests that pass 1 expect a message.
  EXPECT_EQ(Letters(), "") << "no message asked for";
}

TEST_F(SaveFile, EveryFieldComesBackAndTheReferenceFlagsStay) {
  Start(Confirming(), -1);
  // INT_MIN exercises the longest negative text, whose magnitude has no positive int.
  StateFillDistinct(&GameState, 3);
  GameState.promotionValue[15] = INT_MIN;
  const GameStateRecord saved = GameState;
  ASSERT_EQ(SaveWrite(7, 1), 1);
  EXPECT_TRUE(Shown("セーブが完了しました"));
  EXPECT_EQ(dir_.Read("save/savedata07.sav"), SaveBytes(SaveFieldsOf(saved)));

  StateFillDistinct(&GameState, 11);
  const GameStateRecord before = GameState;
  GameConfig.lastSaveSlot = 0;
  ASSERT_EQ(SaveRead(7, 1), 1);
  EXPECT_TRUE(Shown("ロードが完了しました"));
  EXPECT_EQ(SaveFieldsOf(GameState), SaveFieldsOf(saved));
  GameStateRecord expected = saved;
  // The reference flags are not in the file, so after the load they keep the values they had
  // before it, while every saved field returns.
  std::copy(std::begin(before.referenceAvail), std::end(before.referenceAvail),
            expected.referenceAvail);
  std::copy(std::begin(before.referenceNew), std::end(before.referenceNew), expected.referenceNew);
  EXPECT_TRUE(SameState(GameState, expected)) << "the reference flags are not in the file";
  EXPECT_EQ(GameConfig.lastSaveSlot, 7);
}

// One damaged-slot case: the file is either removed or written as bytes, and report names a log
// line that must appear.
struct Damage {
  const char* what;
  bool missing;
  std::string bytes;
  const char* report;  // a line the log must hold, or null
};

// Rebuilds a whole save with one field's text replaced verbatim, so non-numeric or oversized texts
// can be placed exactly.
std::string WithField(std::vector<int> fields, size_t index, const std::string& text) {
  std::string out;
  for (size_t i = 0; i < fields.size(); i++) {
    out += SaveFieldBytes(i == index ? text : std::to_string(fields[i]));
  }
  return out;
}

// Each case must leave the distinct-filled state and lastSaveSlot unchanged and show the
// load-failed message. noMark drops every '@' and withFF puts 0xFF at byte 40. The range cases sit
// one past a bound the loader checks: step 256, mission 101, unit type 256 or -1, and choice 5 or
// -2.
TEST_F(SaveFile, ADamagedFileIsRefusedAndTheStateStaysAsItWas) {
  GameStateRecord good;
  StateFillDistinct(&good, 5);
  const std::vector<int> v = SaveFieldsOf(good);
  const std::string whole = SaveBytes(v);
  std::string noMark = whole, withFF = whole;
  std::erase(noMark, '@');
  withFF[40] = '\xFF';
  auto value = [&](size_t index, int x) { return WithField(v, index, std::to_string(x)); };
  const std::vector<Damage> cases = {
      {"a missing file", true, "", nullptr},
      {"an empty file", false, "", nullptr},
      {"cut in the middle", false, whole.substr(0, whole.size() / 2), nullptr},
      {"the last field without its '@'", false, whole.substr(0, whole.size() - 1), nullptr},
      {"one field short", false, SaveBytes(std::vector<int>(v.begin(), v.end() - 1)), nullptr},
      {"one field more", false, whole + SaveFieldBytes("0"), nullptr},
      {"a stray byte after the last field", false, whole + std::string(1, '\0'), nullptr},
      {"a 0xFF byte", false, withFF, "ProtectLoad セーブファイルロードエラー"},
      {"no '@' at all", false, noMark, nullptr},
      {"a field longer than the buffer", false, WithField(v, 2, std::string(250, '1')), nullptr},
      {"a field of 450 digits without zero bytes", false,
       SaveBytes({v[0], v[1]}) + std::string(450, '1') + "@",
       "ProtectLoad セーブファイルの１行が長すぎる"},
      {"an empty field", false, WithField(v, 3, ""), nullptr},
      {"letters in a number", false, WithField(v, 3, "1x"), nullptr},
      {"a plus sign", false, WithField(v, 3, "+5"), nullptr},
      {"a lone minus", false, WithField(v, 3, "-"), nullptr},
      {"a number past int", false, WithField(v, 2, "2147483648"), nullptr},
      {"step 256", false, value(0, 256), nullptr},
      {"step -1", false, value(0, -1), nullptr},
      {"mission 101", false, value(1, 101), nullptr},
      {"unit type 256", false, value(5, 256), nullptr},
      {"unit type -1", false, value(5 + 4 * 15, -1), nullptr},
      {"morale 101", false, value(7, 101), nullptr},
      {"promotion level 4", false, value(8, 4), nullptr},
      {"develop level 4", false, value(69, 4), nullptr},
      {"training level -1", false, value(80, -1), nullptr},
      {"a flag past int", false, WithField(v, 81, "99999999999"), nullptr},
      {"a flag without a number", false, WithField(v, 401, "x"), nullptr},
      {"choice 5", false, value(702, 5), nullptr},
      {"choice -2", false, value(712, -2), nullptr},
  };
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.missing) {
      std::filesystem::remove(dir_.path() + "/" + SlotPath(1));
    } else {
      dir_.Write(SlotPath(1), c.bytes);
    }
    Start("", kLimit);
    // Filling the state with distinct values makes any partial write visible in SameState.
    StateFillDistinct(&GameState, 9);
    const GameStateRecord before = GameState;
    GameConfig.lastSaveSlot = 3;
    EXPECT_EQ(SaveRead(1, 1), 0);
    EXPECT_TRUE(SameState(GameState, before));
    EXPECT_EQ(GameConfig.lastSaveSlot, 3);
    EXPECT_TRUE(Shown(kLoadFailed));
    if (c.report) {
      std::vector<std::string> log = LogLines();
      EXPECT_NE(std::find(log.begin(), log.end(), c.report), log.end());
    }
  }
  // Loading the undamaged bytes into the same slot shows that each case above failed because of
  // its damage alone.
  dir_.Write(SlotPath(1), whole);
  Start("", kLimit);
  EXPECT_EQ(SaveRead(1, 0), 1) << "the undamaged file is taken";
  EXPECT_EQ(SaveFieldsOf(GameState), v);
}

// A flag is set by any whole number but 0, whatever its sign or size, and
// the file is taken as a whole.
TEST_F(SaveFile, FlagsReadAsSetFromAnyNonZeroNumber) {
  // Indices 81 to 86 are develop flags, 337 to 339 training flags, and 401, 402 and 701 are the
  // first, second and last of the 301 fields read as speekSeen[0] to speekSeen[300]. Each is
  // expected back as 1 when written non-zero and as 0 otherwise.
  GameStateRecord good;
  StateFillDistinct(&good, 5);
  std::vector<int> v = SaveFieldsOf(good);
  const std::vector<std::pair<size_t, int>> written = {
      {81, 2},  {82, -1},  {83, 255}, {84, INT_MAX}, {85, INT_MIN}, {86, 0},
      {337, 2}, {338, -7}, {339, 0},  {401, 255},    {402, -1},     {702 - 1, 0},
  };
  for (auto [index, x] : written) v[index] = x;
  dir_.Write(SlotPath(1), SaveBytes(v));
  Start("", kLimit);
  StateFillDistinct(&GameState, 9);
  ASSERT_EQ(SaveRead(1, 0), 1);
  std::vector<int> expected = v;
  for (auto [index, x] : written) expected[index] = x != 0;
  EXPECT_EQ(SaveFieldsOf(GameState), expected);
  EXPECT_EQ(GameState.developFlag[0], 1);
  EXPECT_EQ(GameState.developFlag[5], 0);
  EXPECT_EQ(GameState.trainingFlag[0], 1);
  EXPECT_EQ(GameState.speekSeen[0], 1);
  EXPECT_EQ(GameState.speekSeen[300], 0);
}

// ProtectLoad skips zero bytes, stops at '@' and returns 1; it returns 0 at end of file, on 0xFF,
// or when count runs out first. Zero bytes count toward the limit: "5\05\05\0" with count 4 gives
// only "55", not "555". "123456@" with count 4 keeps "123", at most count-1 characters.
TEST_F(SaveFile, ProtectLoadReadsOneFieldIntoItsBuffer) {
  struct Case {
    const char* what;
    std::string bytes;
    int count;
    int result;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"a field",
       std::string("1\0"
                   "2\0@9",
                   6),
       400, 1, "12"},
      {"zero bytes are skipped anywhere",
       std::string("\0\0-\0\0"
                   "7@",
                   7),
       400, 1, "-7"},
      {"an empty field", "@", 400, 1, ""},
      {"the end of the file before '@'", std::string("3\0", 2), 400, 0, "3"},
      {"0xFF", "4\xFF@", 400, 0, "4"},
      {"no room left", "123456@", 4, 0, "123"},
      {"count bytes without '@'",
       std::string("5\0"
                   "5\0"
                   "5\0",
                   6),
       4, 0, "55"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir_.Write("field.bin", c.bytes);
    int handle = FileOpen("field.bin");
    ASSERT_NE(handle, 0);
    char buffer[400];
    // The 'x' fill makes an unterminated buffer fail the string comparison.
    std::fill(std::begin(buffer), std::end(buffer), 'x');
    EXPECT_EQ(ProtectLoad(handle, buffer, c.count), c.result);
    EXPECT_EQ(std::string(buffer), c.text) << "always terminated inside the count";
    FileClose(handle);
  }
}

// A save that fails before its rename leaves the slot as it was and no
// temporary file behind.
TEST_F(SaveFile, AFailedSaveLeavesTheOldSlotIntact) {
  GameStateRecord old;
  StateFillDistinct(&old, 1);
  const std::string oldBytes = SaveBytes(SaveFieldsOf(old));
  enum How { TEMP_BLOCKED, WRITES_FAIL };
  for (How how : {TEMP_BLOCKED, WRITES_FAIL}) {
    SCOPED_TRACE(how == TEMP_BLOCKED ? "the temporary file cannot be made"
                                     : "the disk refuses the writes");
    dir_.Write(SlotPath(2), oldBytes);
    // Clears the blocking folder left by the TEMP_BLOCKED pass, which is the first of the two.
    std::filesystem::remove_all(dir_.path() + "/save/savedata02.tmp");
    // A non-empty folder at the temporary file's path makes the temporary file impossible to
    // create.
    if (how == TEMP_BLOCKED) dir_.Write("save/savedata02.tmp/keep", "x");
    Start("", kLimit);
    StateFillDistinct(&GameState, 2);
    GameConfig.lastSaveSlot = 4;
    int result = -1;
    if (how == WRITES_FAIL) {
      // Files may grow to 512 bytes only, a fifth of a save.
      rlimit saved{};
      ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
      // Writing past the size limit raises SIGXFSZ, which would end the process; ignored, the
      // write fails with an error instead. The limit and the handler are restored right after the
      // call.
      void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
      rlimit small = saved;
      small.rlim_cur = 512;
      ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
      result = SaveWrite(2, 1);
      setrlimit(RLIMIT_FSIZE, &saved);
      std::signal(SIGXFSZ, previous);
    } else {
      result = SaveWrite(2, 1);
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(dir_.Read(SlotPath(2)), oldBytes);
    EXPECT_EQ(GameConfig.lastSaveSlot, 4);
    EXPECT_TRUE(Shown(kCreateFailed));
    EXPECT_FALSE(Shown("セーブが完了しました"));
    // Only this pass checks for leftovers, because in the other pass the folder at that path is
    // the test's own.
    if (how == WRITES_FAIL) {
      EXPECT_FALSE(dir_.Exists("save/savedata02.tmp"));
    }
  }
}

// Slot 39 is accepted while -1 and 40 are refused for both saving and loading, and no file is
// written for either refused slot.
TEST_F(SaveFile, SaveMakesTheSaveFolderAndRefusesSlotsOutsideTheList) {
  ASSERT_FALSE(dir_.Exists("save"));
  Start("", kLimit);
  StateFillDistinct(&GameState, 4);
  EXPECT_EQ(SaveWrite(39, 0), 1);
  EXPECT_EQ(dir_.Read("save/savedata39.sav"), SaveBytes(SaveFieldsOf(GameState)));
  for (int slot : {-1, 40}) {
    SCOPED_TRACE(slot);
    Start("", kLimit);
    EXPECT_EQ(SaveWrite(slot, 1), 0);
    EXPECT_TRUE(Shown(kCreateFailed));
    Start("", kLimit);
    EXPECT_EQ(SaveRead(slot, 1), 0);
    EXPECT_TRUE(Shown(kLoadFailed));
  }
  EXPECT_FALSE(dir_.Exists("save/savedata40.sav"));
  EXPECT_FALSE(dir_.Exists("save/savedata-1.sav"));
}

// The list reads a slot's first 69 fields and finds each member's pilot
// icon through the saved mission and unit types, every index checked first.
TEST_F(SaveFile, SlotInfoChecksWhatItIndexesWith) {
  int* m = MissionStatus[3].members;
  // Trace of the valid header: member 2 has unit type 7 and icon 4. Member 5 has unit type 300,
  // past the table, and gets -1. Roster indices 20 and 16 are refused. Member 15 has type 9 with
  // icon 99, which does not exist. Member 0 has type 8 and icon 28. These give
  // {4,-1,-1,-1,-1,28,4,-1,-1,-1}.
  const int members[MISSION_MEMBER_COUNT] = {2, 5, -1, 20, 15, 0, 2, -1, -1, 16};
  std::copy(std::begin(members), std::end(members), m);
  UnitStatus[7].pilotIcon = 4;
  UnitStatus[9].pilotIcon = 99;  // no such icon
  UnitStatus[8].pilotIcon = 28;
  GameStateRecord g;
  StateFillDistinct(&g, 0);
  g.step = 12;
  g.mission = 3;
  g.funds = 500;
  g.unitType[2] = 7;
  g.unitType[15] = 9;
  g.unitType[0] = 8;
  std::vector<int> fields = SaveFieldsOf(g);
  fields[5 + 4 * 5] = 300;  // member 5: a unit type past the table

  struct Case {
    const char* what;
    std::vector<int> fields;
    bool missing;
    int loaded, mission;
    std::vector<int> icons;
  };
  // An unknown mission still counts as loaded but yields no icons; cutting after ten fields keeps
  // the header and member 0's unit type, so only position 5 (member 0) gets its icon.
  std::vector<int> unknownMission = fields;
  unknownMission[1] = 150;
  const std::vector<int> cut(fields.begin(),
                             fields.begin() + 10);  // member 2's unit type never read
  const std::vector<Case> cases = {
      {"a missing file", {}, true, 0, -1, std::vector<int>(10, -1)},
      {"a valid header", fields, false, 1, 3, {4, -1, -1, -1, -1, 28, 4, -1, -1, -1}},
      {"a mission past the table", unknownMission, false, 1, 150, std::vector<int>(10, -1)},
      {"cut after ten fields", cut, false, 1, 3, {-1, -1, -1, -1, -1, 28, -1, -1, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.missing) {
      std::filesystem::remove(dir_.path() + "/" + SlotPath(1));
    } else {
      WriteSlot(1, c.fields);
    }
    SaveSlotHeader h;
    EXPECT_EQ(SaveSlotInfo(1, &h), c.loaded);
    EXPECT_EQ(h.loaded, c.loaded);
    EXPECT_EQ(h.mission, c.mission);
    EXPECT_EQ(std::vector<int>(std::begin(h.icons), std::end(h.icons)), c.icons);
    if (c.loaded) {
      EXPECT_EQ(h.step, 12);
      EXPECT_EQ(h.funds, 500);
    }
  }
}

// Slot index 6 is shown as "No.07". The title sits at x+100, y, with the episode in two digits.
// Each icon position is 70 pixels further right, so icons[3] is at 20+3*70=230, with a 64-pixel
// box around each drawn icon.
TEST_F(SaveFile, SlotPictureShowsTheSavedMissionAndItsPilots) {
  std::snprintf(MissionStatus[3].name, sizeof MissionStatus[3].name, "霧の渡河");
  MissionStatus[3].episode = 4;
  Start("", kLimit);
  SaveSlotHeader h{};
  h.loaded = 1;
  h.step = 9;
  h.mission = 3;
  h.funds = 1200;
  h.soldiers = 30;
  h.medals = 2;
  for (int& icon : h.icons) icon = -1;
  h.icons[0] = 4;
  h.icons[3] = 28;
  GameConfig.debugDisplay = 0;
  SaveSlotDisp(&h, 6, 20, 100);
  EXPECT_EQ(TextCalls("No.07").size(), 1u);
  std::vector<DrawCall> title = TextCalls("第04話「霧の渡河」まで完了");
  ASSERT_EQ(title.size(), 1u);
  EXPECT_EQ(title[0].args, (std::vector<double>{120, 100}));
  std::vector<std::string> icons;
  for (const DrawCall& c : DrawRecordCalls()) {
    if (c.name == "ImageDraw" && c.handle == StatusGraph.pilot[4])
      icons.push_back("4@" + CallText(c));
    if (c.name == "ImageDraw" && c.handle == StatusGraph.pilot[28])
      icons.push_back("28@" + CallText(c));
    if (c.name == "BoxDraw") icons.push_back(CallText(c));
  }
  EXPECT_EQ(icons, (std::vector<std::string>{
                       "4@ImageDraw(20, 120, 1)", "BoxDraw(20, 120, 84, 184, 0)",
                       "28@ImageDraw(230, 120, 1)", "BoxDraw(230, 120, 294, 184, 0)"}));

  // A damaged header: no title, no icons, and nothing read out of bounds.
  DrawRecordClear();
  // Mission 150 and icon 29 are both past their tables, so neither the title nor any box may be
  // drawn.
  h.mission = 150;
  h.icons[0] = 29;
  h.icons[3] = -1;
  SaveSlotDisp(&h, 6, 20, 100);
  EXPECT_EQ(TextCalls("No.07").size(), 1u);
  for (const DrawCall& c : DrawRecordCalls()) {
    EXPECT_NE(c.name, "BoxDraw");
    EXPECT_EQ(c.text.find("話"), std::string::npos) << c.text;
  }

  DrawRecordClear();
  h.loaded = 0;
  // An empty slot shows only the no-data text, at x+200, y+30.
  SaveSlotDisp(&h, 0, 20, 100);
  std::vector<DrawCall> empty = TextCalls("データがありません");
  ASSERT_EQ(empty.size(), 1u);
  EXPECT_EQ(empty[0].args, (std::vector<double>{220, 130}));
}

TEST_F(SaveFile, SampleSaveWritesASlotForEveryIntermissionAndSaveStep) {
  // Steps 1 and 6 set the mission to 2 and 4; steps 3 and 8 are intermissions and step 4 a save.
  // The expected slots show the save step recording step 5, the one after it. Speek 10 belongs to
  // mission 2 and counts as seen in the later slots, while speek 11, for mission 4, is never
  // marked.
  ProgressTable[1] = ProgressStep{PROGRESS_NEXT_MISSION, {}, {2}};
  ProgressTable[3].type = PROGRESS_INTERMISSION;
  ProgressTable[4].type = PROGRESS_SAVE;
  ProgressTable[6] = ProgressStep{PROGRESS_NEXT_MISSION, {}, {4}};
  ProgressTable[8].type = PROGRESS_INTERMISSION;
  SpeekStatus[10].mission = 2;
  SpeekStatus[11].mission = 4;
  Start(Confirming(), -1);
  SampleSave();
  EXPECT_TRUE(Shown("サンプルデータをセーブしました"));
  EXPECT_FALSE(Shown("サンプルデータが多すぎてセーブできません"));
  EXPECT_FALSE(dir_.Exists(SlotPath(3)));
  struct Slot {
    int step, mission, seen10;
  };
  const Slot slots[] = {{3, 2, 0}, {5, 2, 1}, {8, 4, 1}};
  for (int k = 0; k < 3; k++) {
    SCOPED_TRACE(k);
    ASSERT_EQ(SaveRead(k, 0), 1);
    EXPECT_EQ(GameState.step, slots[k].step);
    EXPECT_EQ(GameState.mission, slots[k].mission);
    EXPECT_EQ(GameState.funds, 100000);
    EXPECT_EQ(GameState.soldiers, 300);
    EXPECT_EQ(GameState.medals, 30);
    EXPECT_EQ(GameState.speekSeen[10], slots[k].seen10);
    EXPECT_EQ(GameState.speekSeen[11], 0);
  }
}

TEST_F(SaveFile, SampleSaveStopsAtTheLastSlot) {
  // 45 intermission steps outrun the SAVE_SLOT_COUNT slots, so the too-many message appears and
  // the completion message still follows it; the last slot, 39, holds step 39.
  for (int j = 0; j < 45; j++) ProgressTable[j].type = PROGRESS_INTERMISSION;
  Start(Confirming(), -1);
  SampleSave();
  for (int k = 0; k < SAVE_SLOT_COUNT; k++) EXPECT_TRUE(dir_.Exists(SlotPath(k))) << k;
  const std::string letters = Letters();
  const size_t tooMany = letters.find("サンプルデータが多すぎてセーブできません");
  ASSERT_NE(tooMany, std::string::npos);
  EXPECT_NE(letters.find("サンプルデータをセーブしました", tooMany), std::string::npos);
  ASSERT_EQ(SaveRead(39, 0), 1);
  EXPECT_EQ(GameState.step, 39);
}

}  // namespace

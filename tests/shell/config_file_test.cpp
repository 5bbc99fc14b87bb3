// The settings file: the first-start file byte for byte, a round trip of
// every value, damaged files held to the ranges, failed writes that keep
// the old file. And the three game fonts over the installed faces.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/kit.h"
#include "platform/script_driver.h"
#include "shell/config.h"
#include "shell/config_file.h"
#include "shell/input_action.h"
#include "tests/shell/shell_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

std::string CrLf(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

class ConfigFile : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    InputDefaults();
    ConfigKeptNumber = 0;
  }
  void TearDown() override {
    InputDefaults();
    ConfigKeptNumber = 0;
    ReportingTest::TearDown();
  }
  std::string SavedFile() const { return dir_.Read("save/saveconfig.dat"); }

  TempGameDir dir_;
};

// What the game writes on its first start: the defaults and the default
// bindings, with CR LF after every line.
const std::vector<std::string> kFirstStart = {
    "1",        "0",        "30",       "20",       "40",       "5",        "5",        "ＭＳ 明朝",
    "1",        "1",        "1",        "0",        "200 3 -1", "208 0 -1", "203 1 -1", "205 2 -1",
    "16 7 3",   "18 8 4",   "19 9 -1",  "33 10 -1", "44 11 -1", "45 12 -1", "46 13 -1", "47 14 -1",
    "48 15 -1", "57 16 -1", "42 17 -1", "54 6 2",   "28 4 0",   "14 5 1",   "-1 -1 -1", "-1 -1 -1",
    "-1 -1 -1", "-1 -1 -1", "-1 -1 -1", "-1 -1 -1", "-1 -1 -1", "-1 -1 -1", "-1 -1 -1", "-1 -1 -1",
    "0",        "0",        "0",        "0"};

TEST_F(ConfigFile, FirstStartWritesTheDefaultsByteForByte) {
  ASSERT_EQ(kFirstStart.size(), 44u);
  ASSERT_FALSE(dir_.Exists("save"));
  ConfigLoad();  // no file: nothing changes
  ConfigSave();
  EXPECT_EQ(SavedFile(), CrLf(kFirstStart));
  EXPECT_FALSE(dir_.Exists("save/saveconfig.tmp"));
  EXPECT_EQ(LogLines(), std::vector<std::string>{});
}

TEST_F(ConfigFile, EveryValueComesBackAndTheMaximaStay) {
  GameConfigRecord& c = GameConfig;
  c.windowMode = 0;
  c.bgmOff = 1;
  c.bgmVolume = 7;
  c.seVolume = 50;
  c.voiceVolume = 0;
  c.messageSpeed = 10;
  c.autoWait = 0;
  std::strcpy(c.fontName, "IPAゴシック");
  c.mouseOn = 0;
  c.hintOn = 0;
  c.inputWait = 0;
  c.lastSaveSlot = 39;
  c.keptFlag[0] = 1;
  c.keptFlag[2] = 1;
  ConfigKeptNumber = -123456;
  for (int i = 0; i < INPUT_ACTION_COUNT; i++) {
    InputAction[i].keyCode = (i * 37) % 256;
    InputAction[i].padBit = i % 32;
    InputAction[i].mouseBit = i % 3 - 1;
  }
  GameConfigRecord saved = c;
  std::vector<InputActionRecord> bindings(InputAction, InputAction + INPUT_ACTION_COUNT);
  ConfigSave();

  ConfigDefault();
  InputDefaults();
  ConfigKeptNumber = 0;
  ConfigLoad();
  EXPECT_EQ(c.windowMode, 0);
  EXPECT_EQ(c.bgmOff, 1);
  EXPECT_EQ(c.bgmVolume, 7);
  EXPECT_EQ(c.seVolume, 50);
  EXPECT_EQ(c.voiceVolume, 0);
  EXPECT_EQ(c.messageSpeed, 10);
  EXPECT_EQ(c.autoWait, 0);
  EXPECT_STREQ(c.fontName, saved.fontName);
  EXPECT_EQ(c.mouseOn, 0);
  EXPECT_EQ(c.hintOn, 0);
  EXPECT_EQ(c.inputWait, 0);
  EXPECT_EQ(c.lastSaveSlot, 39);
  EXPECT_EQ(std::vector<int>(c.keptFlag, c.keptFlag + 3), (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(ConfigKeptNumber, -123456);
  EXPECT_EQ(c.bgmVolumeMax, 50);
  EXPECT_EQ(c.messageSpeedMax, 10);
  for (int i = 0; i < INPUT_ACTION_COUNT; i++) {
    EXPECT_EQ(InputAction[i].keyCode, bindings[i].keyCode) << i;
    EXPECT_EQ(InputAction[i].padBit, bindings[i].padBit) << i;
    EXPECT_EQ(InputAction[i].mouseBit, bindings[i].mouseBit) << i;
  }
  // And written again, the same bytes.
  std::string first = SavedFile();
  ConfigSave();
  EXPECT_EQ(SavedFile(), first);
}

// A damaged file cannot put a value outside its range: volumes, speeds and
// the slot are clamped, flags become 0/1, impossible bindings fall back to
// the action's default, and lines without a number keep their field.
TEST_F(ConfigFile, DamagedValuesAreHeldToTheirRanges) {
  std::vector<std::string> lines = kFirstStart;
  lines[0] = "7";                    // window mode
  lines[1] = "-3";                   // BGM off
  lines[2] = "99";                   // BGM volume
  lines[3] = "-1";                   // SE volume
  lines[4] = "2147483648";           // voice volume, past int
  lines[5] = "11";                   // message speed
  lines[6] = "-5";                   // automatic wait
  lines[7] = std::string(200, 'F');  // font name, longer than the field and the line
  lines[8] = "5";                    // mouse
  lines[9] = "-2";                   // hint line
  lines[10] = "abc";                 // input wait: no number, the field stays
  lines[11] = "40";                  // save slot
  lines[12] = "300 40 -2";           // action 0: nothing a device can give
  lines[13] = "57";                  // action 1: the key alone
  lines[14] = "12abc 1 1";           // action 2: "%d" stops at the letters
  lines[15] = "-1 31 31";            // action 3: the edges of the ranges
  lines[16] = "";                    // action 4: nothing
  lines[40] = "-99999999999";        // kept number
  lines[41] = "3";
  lines[42] = "0";
  lines[43] = "-1";
  dir_.Write("save/saveconfig.dat", CrLf(lines));
  GameConfig.inputWait = 0;
  ConfigLoad();
  const GameConfigRecord& c = GameConfig;
  EXPECT_EQ(c.windowMode, 1);
  EXPECT_EQ(c.bgmOff, 0);
  EXPECT_EQ(c.bgmVolume, 50);
  EXPECT_EQ(c.seVolume, 0);
  EXPECT_EQ(c.voiceVolume, 50);
  EXPECT_EQ(c.messageSpeed, 10);
  EXPECT_EQ(c.autoWait, 0);
  EXPECT_EQ(std::string(c.fontName), std::string(99, 'F')) << "at most 99 bytes a line are read";
  EXPECT_EQ(c.mouseOn, 1);
  EXPECT_EQ(c.hintOn, 1);
  EXPECT_EQ(c.inputWait, 0);
  EXPECT_EQ(c.lastSaveSlot, 39);
  EXPECT_EQ(InputAction[0].keyCode, 200);
  EXPECT_EQ(InputAction[0].padBit, 3);
  EXPECT_EQ(InputAction[0].mouseBit, -1);
  EXPECT_EQ(InputAction[1].keyCode, 57);
  EXPECT_EQ(InputAction[1].padBit, 0);
  EXPECT_EQ(InputAction[2].keyCode, 12);
  EXPECT_EQ(InputAction[2].padBit, 1) << "the scan stops at the letters";
  EXPECT_EQ(InputAction[3].keyCode, -1);
  EXPECT_EQ(InputAction[3].padBit, 31);
  EXPECT_EQ(InputAction[3].mouseBit, 31);
  EXPECT_EQ(InputAction[4].keyCode, 16);
  EXPECT_EQ(ConfigKeptNumber, -2147483647 - 1);
  EXPECT_EQ(std::vector<int>(c.keptFlag, c.keptFlag + 3), (std::vector<int>{1, 0, 1}));
}

// Fewer lines than 44: what is there is read, the rest stays.
TEST_F(ConfigFile, ShortFileKeepsTheRest) {
  dir_.Write("save/saveconfig.dat", "0\r\n1\r\n12");
  GameConfig.seVolume = 33;
  ConfigLoad();
  EXPECT_EQ(GameConfig.windowMode, 0);
  EXPECT_EQ(GameConfig.bgmOff, 1);
  EXPECT_EQ(GameConfig.bgmVolume, 12) << "the last line needs no line end";
  EXPECT_EQ(GameConfig.seVolume, 33);
  EXPECT_EQ(InputAction[16].keyCode, 28);
}

// A write that cannot finish reports itself and leaves the old settings.
TEST_F(ConfigFile, FailedWriteKeepsTheOldFile) {
  const std::string report = "ConfigSave 書き込み失敗 save\\saveconfig.dat";
  dir_.Write("save/saveconfig.dat", "old");
  dir_.Write("save/saveconfig.tmp/blocker", "");  // the temporary file cannot be made
  ConfigSave();
  EXPECT_EQ(SavedFile(), "old");
  EXPECT_EQ(LogLines(), std::vector<std::string>{report});

  TempGameDir other;  // save is a file here: no folder can be made
  other.Write("save", "not a folder");
  ErrorLogClear();
  ConfigSave();
  EXPECT_EQ(other.Read("save"), "not a folder");
  EXPECT_EQ(LogLines(), std::vector<std::string>{report});
}

// --- fonts ---------------------------------------------------------------------

class GameFonts : public ReportingTest {
 protected:
  void SetUp() override {
    ReportingTest::SetUp();
    KitOptions options;
    options.headless = true;
    options.noAudio = true;
    KitSetOptions(options);
    ASSERT_EQ(KitStart(), 0);
    count_ = FontEnumNames(names_, FONT_LIST_MAX, 1);
    if (count_ <= 0) GTEST_SKIP() << "no Japanese face is installed";
  }
  void TearDown() override {
    if (KitIsStarted()) KitEnd();
    ReportingTest::TearDown();
  }
  static void ExpectFonts() {
    EXPECT_GE(GameConfig.fontMain, 0);
    EXPECT_GE(GameConfig.fontLarge, 0);
    EXPECT_GE(GameConfig.fontSmall, 0);
    EXPECT_EQ(FontGetSize(GameConfig.fontMain), 16);
    EXPECT_EQ(FontGetSize(GameConfig.fontLarge), 32);
    EXPECT_EQ(FontGetSize(GameConfig.fontSmall), 12);
  }

  char names_[FONT_LIST_MAX][64];
  int count_ = 0;
};

TEST_F(GameFonts, TheDefaultFaceIsServedByTheFallback) {
  GameFontChange();
  EXPECT_STREQ(GameConfig.fontName, "ＭＳ 明朝");
  ExpectFonts();
  GameFontDelete();
  EXPECT_EQ(GameConfig.fontMain, -1);

  std::strcpy(GameConfig.fontName, names_[count_ - 1]);
  GameFontChange();
  EXPECT_STREQ(GameConfig.fontName, names_[count_ - 1]) << "an installed face is kept";
  ExpectFonts();
  std::strcpy(GameConfig.fontName, "No Such Face");
  GameFontChange();
  EXPECT_STREQ(GameConfig.fontName, "ＭＳ 明朝");
  EXPECT_EQ(LogLines(), std::vector<std::string>{});
}

TEST_F(GameFonts, NextWrapsAtBothEnds) {
  std::strcpy(GameConfig.fontName, names_[0]);
  GameFontNext(-1);
  EXPECT_STREQ(GameConfig.fontName, names_[count_ - 1]);
  ExpectFonts();
  GameFontNext(+1);
  EXPECT_STREQ(GameConfig.fontName, names_[0]);
  ExpectFonts();
  std::strcpy(GameConfig.fontName, "ＭＳ 明朝");  // not installed: counts as the first face
  GameFontNext(+1);
  EXPECT_STREQ(GameConfig.fontName, names_[count_ > 1 ? 1 : 0]);
  ExpectFonts();
}

}  // namespace

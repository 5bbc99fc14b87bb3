// The settings screens under the scripted driver: the limits of the
// volumes and speeds, a held decide on an arrow, the BGM volume heard while
// the track plays, the reset of the message settings, the switches of the
// two menus, the screen mode switched and everything reloaded, and the
// settings file written as each screen closes.
//
// Every screen opens its frame before its own loop; scripts start at frame
// 40. With nothing chosen, the first press of down selects the first button
// and moves on to the second, so row k takes k presses.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "platform/sound.h"
#include "platform/sound_mixer.h"
#include "platform/sound_write.h"
#include "shell/config.h"
#include "shell/config_file.h"
#include "shell/screens/config_screen.h"
#include "shell/ui/system_graph.h"
#include "tests/shell/screens/screens_test_support.h"

namespace {

constexpr int kLimit = 600;
constexpr int kLoop = 40;

class ConfigScreens : public ScreenTest {
 protected:
  // The lines of the settings file, without their CR LF.
  std::vector<std::string> ConfigLines() const {
    std::vector<std::string> lines;
    if (!dir_.Exists("save/saveconfig.dat")) return lines;
    const std::string text = dir_.Read("save/saveconfig.dat");
    size_t from = 0;
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", from)) {
      lines.push_back(text.substr(from, at - from));
      from = at + 2;
    }
    return lines;
  }
  // Row k chosen by keys, from frame kLoop on; the frame after the last press.
  static std::string ToRow(int k, int* next) {
    *next = kLoop + 4 * k;
    return Presses(kLoop, k, 4, KEY_DOWN);
  }
};

int& RowValue(int row) {
  GameConfigRecord& c = GameConfig;
  int* values[] = {&c.bgmVolume, &c.seVolume, &c.voiceVolume, &c.messageSpeed, &c.autoWait};
  return *values[row];
}

TEST_F(ConfigScreens, VolumesStopAtZeroAndFiftySpeedsAtZeroAndTen) {
  auto keys = [](int key, int count) { return std::make_pair(key, count); };
  struct Row {
    const char* what;
    int row, start;
    std::pair<int, int> press;
    int expected;
  };
  const std::vector<Row> cases = {
      {"BGM up to its top", 0, 47, keys(KEY_RIGHT, 6), 50},
      {"BGM down to 0", 0, 3, keys(KEY_LEFT, 6), 0},
      {"SE up", 1, 48, keys(KEY_RIGHT, 4), 50},
      {"SE down", 1, 1, keys(KEY_LEFT, 3), 0},
      {"voice up", 2, 49, keys(KEY_RIGHT, 3), 50},
      {"voice down", 2, 2, keys(KEY_LEFT, 4), 0},
      {"message speed up", 3, 8, keys(KEY_RIGHT, 4), 10},
      {"message speed down", 3, 1, keys(KEY_LEFT, 3), 0},
      {"auto wait up", 4, 9, keys(KEY_RIGHT, 3), 10},
      {"auto wait down", 4, 0, keys(KEY_LEFT, 2), 0},
      {"decide steps up", 3, 7, keys(KEY_RETURN, 5), 10},
      {"a step inside the range", 1, 20, keys(KEY_LEFT, 3), 17},
  };
  for (const Row& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove((dir_.path() + "/save/saveconfig.dat").c_str());
    int next = 0;
    std::string script = ToRow(c.row, &next);
    script += Presses(next + 4, c.press.second, 4, c.press.first);
    script += Press(next + 8 + 4 * c.press.second, KEY_BACK);
    Start(script, kLimit);
    RowValue(c.row) = c.start;
    MessageConfigScreen();
    EXPECT_LT(KitFrameCount(), kLimit) << "closed by the cancel";
    EXPECT_EQ(RowValue(c.row), c.expected);
    std::vector<std::string> lines = ConfigLines();
    ASSERT_EQ(lines.size(), 44u);
    EXPECT_EQ(lines[2 + c.row], std::to_string(c.expected));
    EXPECT_EQ(SoundsPlayed(3), 1) << "the cancel";
  }
}

// Held on an arrow, the mouse button steps on its first frame and then on
// frames 25, 30, 35 and 40 of holding.
TEST_F(ConfigScreens, AHeldDecideOnAnArrowRepeats) {
  const int down = kLoop + 10, held = 42;
  const std::string at = " mouse 580 270 ";  // row 3's right arrow
  const std::string script = std::to_string(down - 5) + at + "0\n" + std::to_string(down) + at +
                             "1\n" + std::to_string(down + held) + at + "0\n" +
                             Press(down + held + 10, KEY_BACK);
  Start(script, kLimit);
  GameConfig.messageSpeed = 0;
  MessageConfigScreen();
  EXPECT_EQ(GameConfig.messageSpeed, 5);
}

// The track that plays follows the BGM row at once; the reset brings it back
// to 30. Heard through the mixer run by hand after the screen closed.
TEST_F(ConfigScreens, TheBgmVolumeIsAppliedToThePlayingTrack) {
  constexpr int kRate = 22050;
  std::vector<int16_t> tone;
  for (int i = 0; i < kRate / 2; i++)
    tone.push_back(static_cast<int16_t>((i / 25) % 2 ? 8000 : -8000));
  std::string ogg;
  ASSERT_TRUE(OggVorbisEncode(tone.data(), static_cast<int>(tone.size()), 1, kRate, 0.4f, &ogg));
  dir_.Write("bgm/a.ogg", ogg);
  struct Case {
    const char* what;
    std::string script;
    int heard;
  };
  const std::string lower = Presses(kLoop, 10, 4, KEY_LEFT);
  const std::vector<Case> cases = {
      {"ten steps down", lower + Press(kLoop + 50, KEY_BACK), 20},
      {"ten steps down, then the defaults",
       lower + Presses(kLoop + 50, 6, 4, KEY_DOWN) + Press(kLoop + 80, KEY_RETURN) +
           Press(kLoop + 90, KEY_BACK),
       30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start(c.script, kLimit);
    ASSERT_TRUE(SoundMixerManualStart(kRate));
    int reference = SoundLoad("bgm\\a.ogg", 1, -1);
    ASSERT_NE(reference, -1);
    SoundSetVolume(reference, c.heard);
    SoundPlay(reference, SOUND_PLAY_BACK, 1);
    std::vector<int16_t> want(4000 * 2), heard(4000 * 2);
    SoundMixerRender(want.data(), 4000);
    SoundDelete(reference);
    GameConfig.bgmVolume = 30;
    TrackSetVolume(30);
    ASSERT_EQ(TrackPlay("bgm\\a.ogg", SOUND_PLAY_LOOP), 0);
    MessageConfigScreen();
    EXPECT_EQ(GameConfig.bgmVolume, c.heard);
    SoundMixerRender(heard.data(), 4000);
    EXPECT_EQ(heard, want);
    SoundMixerManualEnd();
  }
}

TEST_F(ConfigScreens, DefaultsResetTheMessageSettingsAndKeepTheFont) {
  Start(
      Presses(kLoop, 6, 4, KEY_DOWN) + Press(kLoop + 30, KEY_RETURN) + Press(kLoop + 40, KEY_BACK),
      kLimit);
  char names[FONT_LIST_MAX][64];
  const int faces = FontEnumNames(names, FONT_LIST_MAX, 1);
  const std::string face = faces > 0 ? names[faces - 1] : "ＭＳ 明朝";
  std::strcpy(GameConfig.fontName, face.c_str());
  GameConfigRecord& c = GameConfig;
  c.bgmVolume = 5;
  c.seVolume = 7;
  c.voiceVolume = 45;
  c.messageSpeed = 2;
  c.autoWait = 9;
  c.hintOn = 0;
  MessageConfigScreen();
  EXPECT_EQ(c.bgmVolume, 30);
  EXPECT_EQ(c.seVolume, 20);
  EXPECT_EQ(c.voiceVolume, 30) << "not the first start's 40";
  EXPECT_EQ(c.messageSpeed, 5);
  EXPECT_EQ(c.autoWait, 5);
  EXPECT_EQ(c.hintOn, 0);
  EXPECT_EQ(std::string(c.fontName), face);
  EXPECT_EQ(SoundsPlayed(2), 1);
  if (faces > 0) {
    EXPECT_NE(c.fontMain, kFontMain) << "the fonts were made again";
    EXPECT_EQ(FontGetSize(c.fontMain), 16);
  }
}

TEST_F(ConfigScreens, TheFontRowStepsThroughTheInstalledFaces) {
  char names[FONT_LIST_MAX][64];
  Start("", kLimit);
  const int faces = FontEnumNames(names, FONT_LIST_MAX, 1);
  if (faces < 1) GTEST_SKIP() << "no Japanese face is installed";
  int next = 0;
  const std::string row = ToRow(5, &next);
  Start(row + Press(next + 4, KEY_LEFT) + Press(next + 12, KEY_BACK), kLimit);
  std::strcpy(GameConfig.fontName, names[0]);
  MessageConfigScreen();
  EXPECT_STREQ(GameConfig.fontName, names[faces - 1])
      << "left from the first face wraps to the last";
  EXPECT_EQ(ConfigLines().at(7), std::string(names[faces - 1]));
}

struct Close {
  const char* what;
  void (*screen)();
  int row;
  int key;
  int line;  // of the settings file, 1-based
  std::string written;
};

TEST_F(ConfigScreens, EachScreenWritesTheSettingsFileWhenItCloses) {
  const std::vector<Close> cases = {
      {"the title's settings: input wait", ConfigScreen, 3, KEY_RETURN, 11, "0"},
      {"the title's settings: BGM", ConfigScreen, 1, KEY_RETURN, 2, "1"},
      {"the title's settings: hint line", ConfigScreen, 4, KEY_RETURN, 10, "0"},
      {"the in-game settings: input wait", ConfigScreenInGame, 1, KEY_RETURN, 11, "0"},
      {"the in-game settings: hint line", ConfigScreenInGame, 2, KEY_RETURN, 10, "0"},
      {"the message settings: BGM volume", MessageConfigScreen, 0, KEY_RIGHT, 3, "31"},
  };
  for (const Close& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove((dir_.path() + "/save/saveconfig.dat").c_str());
    int next = 0;
    const std::string row = ToRow(c.row, &next);
    Start(row + Press(next + 4, c.key) + Press(next + 14, KEY_BACK), kLimit);
    c.screen();
    std::vector<std::string> lines = ConfigLines();
    ASSERT_EQ(lines.size(), 44u);
    EXPECT_EQ(lines[c.line - 1], c.written);
  }
  // The end button closes too, and still writes.
  std::remove((dir_.path() + "/save/saveconfig.dat").c_str());
  int next = 0;
  const std::string row = ToRow(5, &next);
  Start(row + Press(next + 4, KEY_RETURN), kLimit);
  ConfigScreen();
  EXPECT_LT(KitFrameCount(), kLimit);
  EXPECT_EQ(ConfigLines().size(), 44u);
  EXPECT_EQ(SoundsPlayed(2), 1);
}

// "ON" and "OFF" stand at the right end of the switches' buttons, 5 below
// their tops: BGM (off after the press), input wait and hint line.
TEST_F(ConfigScreens, TheSwitchesShowTheirState) {
  int next = 0;
  const std::string row = ToRow(1, &next);
  Start(row + Press(next + 4, KEY_RETURN) + Press(next + 30, KEY_BACK), kLimit);
  ConfigScreen();
  std::vector<DrawCall> last;
  for (const DrawCall& c : DrawRecordCalls()) {
    if (c.name == "TextDrawFont" && (c.text == "ON" || c.text == "OFF")) last.push_back(c);
  }
  ASSERT_GE(last.size(), 3u);
  last.erase(last.begin(), last.end() - 3);
  EXPECT_EQ(last[0].text, "OFF");
  EXPECT_EQ(last[1].text, "ON");
  EXPECT_EQ(last[2].text, "ON");
  EXPECT_EQ(last[1].args[1] - last[0].args[1], 56) << "two buttons further down";
  EXPECT_EQ(last[2].args[1] - last[1].args[1], 28);
  EXPECT_EQ(GameConfig.bgmOff, 1);
}

// Each switch of the screen mode makes the fonts again and reloads the
// system images, status icons and the title picture; the images held
// before are released.
TEST_F(ConfigScreens, SwitchingTheScreenModeReloadsWhatAModeChangeLoses) {
  WriteBmp(dir_, "system/bmp/frame/frame03.bmp", 20, 20);
  WriteBmp(dir_, "status/pilot/0000.bmp", 64, 64);
  WriteBmp(dir_, "back/title.bmp", 800, 600);
  for (int toggles : {1, 2}) {
    SCOPED_TRACE(toggles);
    // Row 0: down to the second button and up again.
    Start(Press(kLoop, KEY_DOWN) + Press(kLoop + 4, KEY_UP) +
              Presses(kLoop + 10, toggles, 10, KEY_RETURN) + Press(kLoop + 40, KEY_BACK),
          kLimit);
    const int oldLetter = SystemGraph.letter[0], oldPilot = StatusGraph.pilot[1];
    GameConfig.windowMode = 1;
    ConfigScreen();
    EXPECT_EQ(GameConfig.windowMode, toggles == 1 ? 0 : 1);
    int w = 0, h = 0;
    EXPECT_EQ(ImageGetSize(oldLetter, &w, &h), -1) << "released";
    EXPECT_EQ(ImageGetSize(oldPilot, &w, &h), -1) << "released";
    EXPECT_EQ(SystemGraph.letter[0], -1) << "no such file";
    EXPECT_EQ(ImageGetSize(SystemGraph.frame[3], &w, &h), 0);
    EXPECT_EQ(ImageGetSize(StatusGraph.pilot[0], &w, &h), 0);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(ImageGetSize(SystemGraph.background, &w, &h), 0) << "the title picture";
    EXPECT_EQ(w, 800);
    EXPECT_NE(GameConfig.fontMain, kFontMain);
    const std::vector<std::string> lines = ConfigLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], std::to_string(GameConfig.windowMode));
  }
}

}  // namespace

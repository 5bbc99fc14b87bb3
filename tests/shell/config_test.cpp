/*
 * Checks that ConfigDefault fills the global GameConfig with its first-start values, and that
 * ConfigMessageDefault resets only the volumes, message speed and auto wait together with their
 * maxima, leaving every other field as it was. Both tests write the shared global, so the second
 * one ends by putting the defaults back for whatever test runs next.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/sjis.h"
#include "shell/config.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(ConfigDefault, FirstStartValues) {
  // Filling with 0x5A first means a field ConfigDefault forgets to set cannot pass by happening to
  // be zero.
  std::memset(&GameConfig, 0x5A, sizeof GameConfig);
  ConfigDefault();
  const GameConfigRecord& c = GameConfig;
  EXPECT_EQ(c.windowMode, 1);
  EXPECT_EQ(c.bgmOff, 0);
  EXPECT_EQ(c.bgmVolume, 30);
  EXPECT_EQ(c.seVolume, 20);
  EXPECT_EQ(c.voiceVolume, 40);
  EXPECT_EQ(c.bgmVolumeMax, 50);
  EXPECT_EQ(c.seVolumeMax, 50);
  EXPECT_EQ(c.voiceVolumeMax, 50);
  EXPECT_EQ(c.messageSpeed, 5);
  EXPECT_EQ(c.messageSpeedMax, 10);
  EXPECT_EQ(c.autoWait, 5);
  EXPECT_EQ(c.autoWaitMax, 10);
  EXPECT_EQ(c.fontMain, 0);
  EXPECT_EQ(c.fontLarge, 0);
  EXPECT_EQ(c.fontSmall, 0);
  // The font name is stored as Shift-JIS bytes, so the expected text goes through Utf8ToSjis
  // before the byte comparison.
  EXPECT_EQ(std::string(c.fontName), Utf8ToSjis(U8(u8"ＭＳ 明朝")));
  EXPECT_EQ(c.mouseOn, 1);
  EXPECT_EQ(c.hintOn, 1);
  EXPECT_EQ(c.inputWait, 1);
  EXPECT_EQ(c.lastSaveSlot, 0);
  for (unsigned char f : c.keptFlag) EXPECT_EQ(f, 0);
  EXPECT_EQ(c.debugDisplay, 0);
}

TEST(ConfigMessageDefault, ResetsOnlyTheMessageSettings) {
  ConfigDefault();
  GameConfigRecord& c = GameConfig;
  // Each field gets a value that matches neither default, so the test can tell a field that was
  // reset from one that was left alone.
  c.windowMode = 0;
  c.bgmOff = 1;
  c.bgmVolume = 1;
  c.seVolume = 2;
  c.voiceVolume = 3;
  c.messageSpeed = 9;
  c.autoWait = 0;
  c.bgmVolumeMax = c.seVolumeMax = c.voiceVolumeMax = c.messageSpeedMax = c.autoWaitMax = 99;
  c.fontMain = 11;
  c.fontLarge = 12;
  c.fontSmall = 13;
  std::strcpy(c.fontName, "IPAGothic");
  c.mouseOn = c.hintOn = c.inputWait = 0;
  c.lastSaveSlot = 7;
  c.keptFlag[1] = 1;
  c.debugDisplay = 1;
  // A copy taken before the reset, used below to prove the untouched fields kept these values.
  GameConfigRecord before = c;

  ConfigMessageDefault();
  EXPECT_EQ(c.bgmVolume, 30);
  EXPECT_EQ(c.seVolume, 20);
  EXPECT_EQ(c.voiceVolume, 30);  // not the first-start 40
  EXPECT_EQ(c.messageSpeed, 5);
  EXPECT_EQ(c.autoWait, 5);
  EXPECT_EQ(c.bgmVolumeMax, 50);
  EXPECT_EQ(c.seVolumeMax, 50);
  EXPECT_EQ(c.voiceVolumeMax, 50);
  EXPECT_EQ(c.messageSpeedMax, 10);
  EXPECT_EQ(c.autoWaitMax, 10);

  // Everything else as it was.
  EXPECT_EQ(c.windowMode, before.windowMode);
  EXPECT_EQ(c.bgmOff, before.bgmOff);
  EXPECT_EQ(c.fontMain, before.fontMain);
  EXPECT_EQ(c.fontLarge, before.fontLarge);
  EXPECT_EQ(c.fontSmall, before.fontSmall);
  EXPECT_STREQ(c.fontName, before.fontName);
  EXPECT_EQ(c.mouseOn, before.mouseOn);
  EXPECT_EQ(c.hintOn, before.hintOn);
  EXPECT_EQ(c.inputWait, before.inputWait);
  EXPECT_EQ(c.lastSaveSlot, before.lastSaveSlot);
  EXPECT_EQ(std::memcmp(c.keptFlag, before.keptFlag, sizeof c.keptFlag), 0);
  EXPECT_EQ(c.debugDisplay, before.debugDisplay);
  // GameConfig is global, so the defaults are restored here for the tests that follow.
  ConfigDefault();
}

}  // namespace

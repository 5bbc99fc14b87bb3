// The player's settings: one record for the whole run, read directly by
// every module. The settings file carries it from run to run; the settings
// screens change it.
#pragma once

constexpr int CONFIG_FONT_NAME_SIZE = 128;

struct GameConfigRecord {
  int windowMode;  // 1 window, 0 full screen
  int bgmOff;      // 0 BGM plays, 1 BGM off
  int bgmVolume;   // 0..bgmVolumeMax
  int bgmVolumeMax;
  int seVolume;  // 0..seVolumeMax
  int seVolumeMax;
  int voiceVolume;  // 0..voiceVolumeMax
  int voiceVolumeMax;
  int messageSpeed;  // 0..messageSpeedMax; the text reveal waits 10 - messageSpeed frames a letter
  int messageSpeedMax;
  int autoWait;  // automatic page advance after autoWait x 60 frames, 0..autoWaitMax
  int autoWaitMax;
  int fontMain;                          // font handles made from fontName: size 16, thickness 6
  int fontLarge;                         // size 32, thickness 6
  int fontSmall;                         // size 12, thickness 1
  char fontName[CONFIG_FONT_NAME_SIZE];  // face name, Shift-JIS, zero-terminated
  unsigned char mouseOn;                 // 0/1: the mouse is used at all
  unsigned char hintOn;                  // 0/1: the hint line is shown
  unsigned char inputWait;               // 0/1: the battle stands still while commands are entered
  int lastSaveSlot;                      // slot of the last save or load
  unsigned char keptFlag[3];             // 0/1 each; only the settings file reads and writes them
  unsigned char debugDisplay;  // 0/1: error log and debug overlays; the game itself never sets it
};

extern GameConfigRecord GameConfig;

// A number that only the settings file reads and writes back unchanged.
extern int ConfigKeptNumber;

// First-start settings: the whole record, font handles 0, kept flags and the
// debug display 0. ConfigKeptNumber is left alone.
void ConfigDefault();
// Resets the volumes, message speed, automatic wait and their maxima; the
// voice volume goes to 30, lower than on a first start.
void ConfigMessageDefault();

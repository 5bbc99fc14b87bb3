#include "shell/config.h"

#include <cstring>

GameConfigRecord GameConfig;
int ConfigKeptNumber = 0;

namespace {

// The face the game asks for; the font layer falls back to the installed
// Japanese face where it is missing.
const char kDefaultFontName[] = "ＭＳ 明朝";

}  // namespace

void ConfigDefault() {
  GameConfig = GameConfigRecord{};
  ConfigMessageDefault();
  GameConfig.voiceVolume = 40;  // a first start is louder than the reset
  GameConfig.windowMode = 1;
  GameConfig.bgmOff = 0;
  std::memcpy(GameConfig.fontName, kDefaultFontName, sizeof kDefaultFontName);
  GameConfig.mouseOn = 1;
  GameConfig.hintOn = 1;
  GameConfig.inputWait = 1;
}

void ConfigMessageDefault() {
  GameConfig.bgmVolume = 30;
  GameConfig.bgmVolumeMax = 50;
  GameConfig.seVolume = 20;
  GameConfig.seVolumeMax = 50;
  GameConfig.voiceVolume = 30;
  GameConfig.voiceVolumeMax = 50;
  GameConfig.messageSpeed = 5;
  GameConfig.messageSpeedMax = 10;
  GameConfig.autoWait = 5;
  GameConfig.autoWaitMax = 10;
}

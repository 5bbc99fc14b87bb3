// Until the clock, light, weather, sounds and voices are built: a still
// clock at noon, silence, and payments that only change the game state.

#include "battle/battle_clock.h"
#include "battle/battle_sound.h"
#include "shell/game_state.h"

BattleClockRecord BattleClock;
int32_t SeTable[SE_SLOTS];
int32_t VoiceTable[VOICE_CHARACTERS][VOICE_CLIPS];

int TimeDispLoad() { return 0; }
// Hours 0 through 24 pass, since WEATHER_HOURS is 25. The name goes unused.
int HourCheck(int hour, const char*) { return hour >= 0 && hour < WEATHER_HOURS; }
void WeatherStringScan(FileScanRecord&, int&) {}
void TimeDispInit() {
  // 720 minutes is noon, and start and now stay equal because nothing advances the clock.
  BattleClock.now = BattleClock.start = 720;
  BattleClock.weather = WEATHER_CLEAR;
}
// Minutes of the day: 6 and 30 give 390. Nothing wraps, so 25 and 0 give 1500, past 1439.
void TimeDispSet(int hours, int minutes) { BattleClock.now = BattleClock.start = hours * 60 + minutes; }
void TimeDispUpdate() {}
void TimeDispDraw() {}
void LightUpdate() {}
void SkyDraw() {}
// Payments go straight into the game state, with no HUD counter or popup.
void CreditAdd(int amount) { GameState.funds += amount; }
void SoldierAdd(int amount) { GameState.soldiers += amount; }
void MedalAdd(int amount) { GameState.medals += amount; }
void WeatherUpdate() {}
void WeatherDraw() {}

void SEInit() {
  // -1 marks each slot as empty, and SEDelete reuses this to mark the table empty again.
  for (int32_t& h : SeTable) h = -1;
}
void VoiceInit() {
  for (auto& row : VoiceTable)
    for (int32_t& h : row) h = -1;
}
void SELoad() {}
void SEDelete() { SEInit(); }
void SEPlay(int) {}
void SEPlayPos(int, float, float, float) {}
int VoiceLoad(int) { return 0; }
int VoiceDeleteAll() {
  VoiceInit();
  return 1;
}
// The voice calls play nothing and report 0.
int VoicePlay(int, int) { return 0; }
int VoicePlayUnit(int, int) { return 0; }
int VoiceIsPlaying(int) { return 0; }

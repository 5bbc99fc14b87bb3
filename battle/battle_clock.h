// The battle clock with its HUD (time, speed buttons, limit bar, funds,
// soldiers and medals with popups), the light and sky by the hour and the
// weather, and the rain and snow drops.
#pragma once

#include <cstdint>

#include "platform/draw3d.h"
#include "platform/graphics.h"
#include "shell/file_scan.h"

constexpr int WEATHER_HOURS = 25;     // 0..24
constexpr int WEATHER_COLUMNS = 15;   // per weather: diffuse, ambient, specular, sky top, sky bottom
constexpr int WEATHER_DROPS = 101;

enum : int { WEATHER_CLEAR = 0, WEATHER_RAIN = 1, WEATHER_SNOW = 2 };

struct ResourceCounter {
  int32_t popupAmount;
  int32_t popupTimer;
  int32_t shown;        // the value shown, counting toward the real one
};

struct WeatherDrop {
  int32_t kind;         // 0 none, 1 rain, 2 snow
  Vec3 pos;
  ColorF colour;
};

struct BattleClockRecord {
  uint8_t shown;
  int32_t x;            // right-hand anchor; 960 is off screen
  int32_t y;
  int32_t now;          // minutes of the day 0..1439, computed in the update
  int32_t start;        // minutes of the day at tick 0
  float sunYaw[WEATHER_HOURS];
  float sunPitch[WEATHER_HOURS];
  float weatherTable[WEATHER_COLUMNS][WEATHER_HOURS][3];
  ResourceCounter funds, soldiers, medals;
  int32_t weather;      // WEATHER_*
  int32_t dropCursor;
  WeatherDrop drops[WEATHER_DROPS];
  int32_t hoveredSpeed; // 0..3, -1 none
};

extern BattleClockRecord BattleClock;

int TimeDispLoad();
int HourCheck(int hour, const char* name);
void WeatherStringScan(FileScanRecord& record, int& hour);
void TimeDispInit();
void TimeDispSet(int hours, int minutes);
void TimeDispUpdate();
void TimeDispDraw();
void LightUpdate();
void SkyDraw();
void CreditAdd(int amount);
void SoldierAdd(int amount);
void MedalAdd(int amount);
void WeatherUpdate();
void WeatherDraw();

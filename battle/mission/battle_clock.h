// The battle clock with its HUD (time, speed buttons, limit bar, funds,
// soldiers and medals with popups), the light and sky by the hour and the
// weather, and the rain and snow drops.
#pragma once

#include <cstdint>

#include "platform/draw3d.h"
#include "platform/graphics.h"
#include "shell/file_scan.h"

constexpr int WEATHER_HOURS = 25;    // 0..24
constexpr int WEATHER_COLUMNS = 15;  // per weather: diffuse, ambient, specular, sky top, sky bottom
constexpr int WEATHER_DROPS = 101;

enum : int { WEATHER_CLEAR = 0, WEATHER_RAIN = 1, WEATHER_SNOW = 2 };

struct ResourceCounter {
  int32_t popupAmount;
  int32_t popupTimer;
  int32_t shown;  // the value shown, counting toward the real one
};

struct WeatherDrop {
  int32_t kind;  // 0 none, 1 rain, 2 snow
  Vec3 pos;
  ColorF colour;
};

struct BattleClockRecord {
  uint8_t shown;
  int32_t x;  // right-hand anchor; 960 is off screen
  int32_t y;
  int32_t now;    // minutes of the day 0..1439, computed in the update
  int32_t start;  // minutes of the day at tick 0
  float sunYaw[WEATHER_HOURS];
  float sunPitch[WEATHER_HOURS];
  float weatherTable[WEATHER_COLUMNS][WEATHER_HOURS][3];
  ResourceCounter funds, soldiers, medals;
  int32_t weather;  // WEATHER_*
  int32_t dropCursor;
  WeatherDrop drops[WEATHER_DROPS];
  int32_t hoveredSpeed;  // 0..3, -1 none
};

extern BattleClockRecord BattleClock;

// Sun tables, then status\weather.csv into the weather table: 1 read, 0
// not found (the table keeps what it holds).
int TimeDispLoad();
int HourCheck(int hour, const char* name);
void WeatherStringScan(FileScanRecord& record, int& hour);
void TimeDispInit();
// Shows the clock at the time of day; any hours and minutes, negative too,
// wrap into 00:00..23:59.
void TimeDispSet(int hours, int minutes);
// Once a frame from the battle update: the minutes of the day from the
// ticks (so the events and the fog read them even when no frame is drawn),
// then the speed buttons and keys.
void TimeDispUpdate();
// The counters step toward the resources, then the HUD; reads the minutes,
// never computes them.
void TimeDispDraw();
void LightUpdate();
void SkyDraw();
void CreditAdd(int amount);
void SoldierAdd(int amount);
void MedalAdd(int amount);
void WeatherUpdate();
void WeatherDraw();

// Minutes of the day of any minute count: 0..1439.
int ClockWrapMinutes(int64_t minutes);
// start + one minute per 300 ticks, wrapped.
int ClockMinutesAt(int start, int ticks);
// The weather as a row of the weather table: clamped to 0..2, so an
// unknown weather never reads outside it.
int WeatherTableRow();
// Column 1..15 of the weather table at the time of day, between the rows
// of this hour and the next (column 0 or beyond 15 gives black).
void WeatherColourNow(int column, double rgb[3]);
// The sun's yaw and pitch at the time of day.
void SunAngleNow(float* yaw, float* pitch);

// The battle clock: the weather file, the time of day from the ticks, the
// speed buttons and keys, the payments with their popups, and the HUD in
// the top right corner.

#include "battle/mission/battle_clock.h"

#include <climits>
#include <cstdlib>

#include "battle/core/battle_state.h"
#include "battle/driver/battle_markers.h"
#include "battle/mission/battle_sound.h"
#include "shell/bgm_sound.h"
#include "shell/config.h"
#include "shell/error_log.h"
#include "shell/game_state.h"
#include "shell/input_action.h"
#include "shell/math_util.h"
#include "shell/table_loader.h"
#include "shell/ui/system_graph.h"
#include "shell/ui/widgets.h"

// Shared by the update, draw, weather and light functions; TimeDispInit gives it its starting
// values.
BattleClockRecord BattleClock;

namespace {

constexpr int kMinutesPerDay = 1440;
// One game minute is 300 ticks, so one hour is 18000 ticks.
constexpr int kTicksPerMinute = 300;
// The HUD is drawn right-anchored at x: 960 puts it off screen and 795 shows it, 165 px apart,
// crossed 10 px per frame.
constexpr int kHudHidden = 960;
constexpr int kHudShownX = 795;
constexpr int kHudSlide = 10;
// Counted down once per drawn HUD frame in DrawResourceRow, so a popup pauses while the HUD is
// hidden.
constexpr int kPopupFrames = 300;
constexpr int kSpeedButtons = 4;
constexpr int kSpeedButtonW = 32;
constexpr int kSpeedButtonH = 16;
constexpr int kLimitBarW = 140;
// Action 8 sets speed 0, 9 speed 1 ...
constexpr int kSpeedActionFirst = 8;
// A row number that is not a number: the row is skipped without a word.
constexpr int kNoHour = INT_MIN;

constexpr int kPieceColon = 14;
constexpr int kPiecePlus = 11;
constexpr int kPieceSoldier = 17;
constexpr int kLetterFunds = 9;
constexpr int kLetterMedal = 10;

enum : int {
  DISP_SPEED_FIRST = 38,  // 38..41 the speed buttons 0..3
  DISP_NOON = 28,
  DISP_NIGHT = 29,
  DISP_DAWN = 30,
  DISP_DUSK = 31,
};

// Rounds toward negative infinity, unlike C++ division; b must not be 0. Example: -1 / 300 gives 0
// remainder -1, the signs differ, so the result is -1.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Result lies in 0..b-1 for positive b. Example: -1 mod 1440 = -1 - (-1 * 1440) = 1439.
int PositiveMod(int64_t a, int64_t b) { return static_cast<int>(a - FloorDiv(a, b) * b); }

// The shown value starts at the real one with no popup, so the counter does not count up from
// zero.
void CounterReset(ResourceCounter& c, int value) { c = ResourceCounter{0, 0, value}; }

// Sums in 64 bits and saturates: INT_MAX + 5 stays INT_MAX.
int AddClamped(int value, int amount) {
  int64_t sum = static_cast<int64_t>(value) + amount;
  if (sum > INT_MAX) return INT_MAX;
  if (sum < INT_MIN) return INT_MIN;
  return static_cast<int>(sum);
}

// The popup shows the amount asked for, not the clamped change; a new payment replaces any running
// popup and restarts its 300 frames.
void Pay(int& resource, ResourceCounter& c, int amount) {
  resource = AddClamped(resource, amount);
  c.popupAmount = amount;
  c.popupTimer = kPopupFrames;
}

// value moved toward target by step, never past it, in whole numbers (funds
// run beyond what a float holds exactly).
int ApproachInt(int value, int target, int step) {
  // In 64 bits, since target - value can exceed int, as with INT_MAX - INT_MIN.
  int64_t d = static_cast<int64_t>(target) - value;
  // Example: shown 0, target 25, step 10 gives 10, 20, then 25.
  if (d > step) return value + step;
  if (d < -step) return value - step;
  return target;
}

// Moves one step only on every every-th frame while the shown value differs, with a sound per
// step. Funds step 10 every 2 frames, so a 100 gain takes 10 steps, 20 frames.
void CounterStep(ResourceCounter& c, int value, int every, int sound, int step) {
  if (PositiveMod(BattleState.frame, every) != 0 || c.shown == value) return;
  SEPlay(sound);
  c.shown = ApproachInt(c.shown, value, step);
}

// -1 means no image, and nothing is drawn.
void Piece(int x, int y, int image) {
  if (image != -1) ImageDraw(x, y, image, 1);
}

// Dawn 5 to 6, day 7 to 16, dusk 17 to 18, night the rest (0 to 4 and 19 to 23).
int TimeIcon(int hour) {
  if (hour == 5 || hour == 6) return DISP_DAWN;
  if (hour >= 7 && hour <= 16) return DISP_NOON;
  if (hour == 17 || hour == 18) return DISP_DUSK;
  return DISP_NIGHT;
}

// How far the time limit is used: 0 none set or used up, 1 running, 2 past
// half, 3 past three quarters.
int LimitStage() {
  // 64 bits so ticks * 4 cannot overflow. Example limit 1000: ticks 600 gives 1200 > 1000, stage
  // 2; ticks 800 gives 3200 > 3000, stage 3.
  const int64_t limit = BattleState.timeLimit, ticks = BattleState.ticks;
  if (limit < 1 || ticks >= limit) return 0;
  if (ticks * 4 > limit * 3) return 3;
  if (ticks * 2 > limit) return 2;
  return 1;
}

// When true, the speed buttons mark button 0 in orange, whatever speed is set.
bool InputWaitStill() {
  const int m = BattleState.mode;
  return GameConfig.inputWait &&
         ((m >= MODE_COMMAND && m <= MODE_BUILD_SITE) || (m >= 7 && m <= 12));
}

// The tint set here stays on the digits and the icon; DrawSpeedButtons sets white again.
void DrawDigits(int x, int y) {
  const int stage = LimitStage();
  if (stage == 2) DrawSetTint(255, 255, 120);
  if (stage == 3) DrawSetTint(255, 120, 120);
  // now is 0..1439, so hour is 0..23.
  const int hour = BattleClock.now / 60, minute = BattleClock.now % 60;
  int px = x - 150;
  Piece(px, y, SystemGraph.number[hour / 10 % 10]);
  px += 28;
  Piece(px, y, SystemGraph.number[hour % 10]);
  px += 28;
  // The colon blinks: it is drawn in the first 30 of every 60 frames.
  if (PositiveMod(BattleState.frame, 60) < 30) Piece(px, y, SystemGraph.number[kPieceColon]);
  px += 20;
  Piece(px, y, SystemGraph.number[minute / 10]);
  px += 28;
  Piece(px, y, SystemGraph.number[minute % 10]);
  px += 32;
  Piece(px, y, BattleDispImages[TimeIcon(hour)]);
}

void DrawSpeedButtons(int x, int y) {
  DrawSetTint(255, 255, 255);
  DrawSetBlend(BLEND_NONE, 255);
  const int by = y + 35;
  for (int k = 0; k < kSpeedButtons; k++) {
    const int image = BattleDispImages[DISP_SPEED_FIRST + k];
    if (image != -1) ImageDraw(x - 134 + kSpeedButtonW * k, by, image, 0);
  }
  int marked = BattleState.speed;
  // Orange marks the paused speed 0 and green any other.
  unsigned colour = marked == 0 ? ColorToScreen(255, 128, 0) : ColorToScreen(0, 255, 0);
  if (InputWaitStill()) {
    marked = 0;
    colour = ColorToScreen(255, 128, 0);
  }
  if (marked >= 0 && marked < kSpeedButtons) {
    // Alpha is |frame mod 40 - 20| * 10: 200 at the start of each 40-frame cycle, 0 at its middle.
    DrawSetBlend(BLEND_ALPHA, std::abs(PositiveMod(BattleState.frame, 40) - 20) * 10);
    const int bx = x - 134 + kSpeedButtonW * marked;
    BoxDraw(bx, by, bx + kSpeedButtonW, by + kSpeedButtonH, colour, 1);
    DrawSetBlend(BLEND_NONE, 255);
  }
  const int hover = BattleClock.hoveredSpeed;
  if (hover >= 0 && hover < kSpeedButtons) {
    const int bx = x - 134 + kSpeedButtonW * hover;
    BoxDraw(bx, by, bx + kSpeedButtonW, by + kSpeedButtonH, ColorToScreen(255, 0, 0), 0);
  }
}

void DrawLimitBar(int x, int y) {
  const int stage = LimitStage();
  if (stage == 0) return;
  const int64_t limit = BattleState.timeLimit;
  // stage is nonzero here, so limit is at least 1 and the division is defined. Example: limit
  // 1000, ticks 250 gives 750 * 140 / 1000 = 105 px.
  int64_t left = (limit - BattleState.ticks) * kLimitBarW / limit;
  if (left > kLimitBarW) left = kLimitBarW;  // ticks below 0
  const int colour = PulseColor(stage == 3 ? 0 : stage == 2 ? 5 : 3);
  const int bx = x - kLimitBarW, by = y + 55;
  BoxDraw(bx, by, x, by + 5, ColorToScreen(0, 0, 0), 1);
  BoxDraw(bx, by, bx + static_cast<int>(left), by + 5, static_cast<unsigned>(colour), 1);
  // A white frame one pixel outside the bar.
  BoxDraw(bx - 1, by - 1, x + 1, by + 6, ColorToScreen(255, 255, 255), 0);
}

// One row, right-aligned at x: the popup (while it lasts), the icon, the value.
void DrawResourceRow(int x, int y, int iconKind, int icon, ResourceCounter& c) {
  // Value and icon are drawn at the same anchor; the popup goes 20 px further left with a plus
  // sign, tinted yellow.
  float px = static_cast<float>(x), py = static_cast<float>(y);
  NumberDisp(NUMBER_KIND_DIGITS, c.shown, px, py, 0.5f, 0, 0.8f, 1, -1, 1);
  NumberDisp(iconKind, icon, px, py, 0.5f, 0, 0.8f, 1, -1, 1);
  if (c.popupTimer <= 0) return;
  px -= 20;
  DrawSetTint(255, 255, 120);
  NumberDisp(NUMBER_KIND_DIGITS, c.popupAmount, px, py, 0.5f, 0, 0.8f, 1, -1, 1);
  NumberDisp(NUMBER_KIND_SPECIAL, kPiecePlus, px, py, 0.5f, 0, 0.8f, 1, -1, 1);
  DrawSetTint(255, 255, 255);
  c.popupTimer--;
}

// The tests are strict, so only a button's inside counts: x1 to x1 + 32, y + 35 to y + 51
// exclusive. The first match wins.
void HoverUpdate() {
  const int x = BattleClock.x, y = BattleClock.y;
  const int mx = MouseState.x, my = MouseState.y;
  int hover = -1;
  for (int k = 0; k < kSpeedButtons && hover == -1; k++) {
    const int x1 = x - 134 + kSpeedButtonW * k, x2 = x - 102 + kSpeedButtonW * k;
    if (x1 < mx && mx < x2 && y + 35 < my && my < y + 51) hover = k;
  }
  // As with the menus' buttons, the sound comes when the pointer reaches one.
  if (hover != BattleClock.hoveredSpeed && hover != -1) SSEPlay(SSE_CURSOR);
  BattleClock.hoveredSpeed = hover;
}

}  // namespace

// Example: -30 wraps to 1410, 23:30.
int ClockWrapMinutes(int64_t minutes) { return PositiveMod(minutes, kMinutesPerDay); }

int ClockMinutesAt(int start, int ticks) {
  // Ticks are floor-divided, so tick -1 is already one minute before start. Example: start 720,
  // ticks 9000 gives 720 + 30 = 750, 12:30.
  return ClockWrapMinutes(static_cast<int64_t>(start) + FloorDiv(ticks, kTicksPerMinute));
}

int WeatherTableRow() {
  const int w = BattleClock.weather;
  return w < WEATHER_CLEAR ? WEATHER_CLEAR : (w > WEATHER_SNOW ? WEATHER_SNOW : w);
}

namespace {

struct HourBlend {
  int hour, next;
  double fraction;
};

// The hour from the wrapped time is 0..23, so the next row is at most 24, the table's last.
// Example: 13:45 blends rows 13 and 14 at 0.75.
HourBlend HourBlendNow() {
  const int now = ClockWrapMinutes(BattleClock.now);
  HourBlend b{now / 60, 0, 0.0};
  if (b.hour > WEATHER_HOURS - 1) b.hour = WEATHER_HOURS - 1;
  if (b.hour + 1 <= WEATHER_HOURS - 1) {
    b.next = b.hour + 1;
    b.fraction = (now % 60) / 60.0;
  }
  return b;
}

// In double: values from the file may lie anywhere within float.
double Blend(double a, double b, double fraction) { return a + (b - a) * fraction; }

}  // namespace

void WeatherColourNow(int column, double rgb[3]) {
  // Zeroed first, so a column outside 1..15 yields black; column 1 is table index 0.
  rgb[0] = rgb[1] = rgb[2] = 0;
  if (column < 1 || column > WEATHER_COLUMNS) return;
  const HourBlend b = HourBlendNow();
  const float(&rows)[WEATHER_HOURS][3] = BattleClock.weatherTable[column - 1];
  for (int c = 0; c < 3; c++) rgb[c] = Blend(rows[b.hour][c], rows[b.next][c], b.fraction);
}

void SunAngleNow(float* yaw, float* pitch) {
  const HourBlend b = HourBlendNow();
  *yaw =
      static_cast<float>(Blend(BattleClock.sunYaw[b.hour], BattleClock.sunYaw[b.next], b.fraction));
  *pitch = static_cast<float>(
      Blend(BattleClock.sunPitch[b.hour], BattleClock.sunPitch[b.next], b.fraction));
}

// Reports a bad hour naming the caller and returns 0.
int HourCheck(int hour, const char* name) {
  if (hour >= 0 && hour < WEATHER_HOURS) return 1;
  ErrorReportFormat("%s 不正な時間 %d", name, hour);
  return 0;
}

// Called once per cell, with hour carried by reference across a row's cells: the column-0 cell
// sets it and the later cells use it. The lower clamp is INT_MIN + 1 so a number never equals
// kNoHour.
void WeatherStringScan(FileScanRecord& record, int& hour) {
  if (record.cellColumn == 0) {
    if (StringIsNumber(record.cell)) {
      long v = std::strtol(record.cell, nullptr, 10);
      hour = v < INT_MIN + 1 ? INT_MIN + 1 : (v > INT_MAX ? INT_MAX : static_cast<int>(v));
    } else {
      hour = kNoHour;
    }
  }
  // HourCheck runs for each cell, so a bad hour is reported once per cell of its row.
  if (hour == kNoHour || !HourCheck(hour, "WeatherStringScan")) return;
  const int column = record.cellColumn;
  // Column 0 holds the hour itself and writes no colour.
  if (column < 1 || column > WEATHER_COLUMNS) return;
  float rgb[3];
  // A cell that does not split keeps the colour it had (the split says why).
  if (!TableSlash(record, 3, rgb)) return;
  for (int c = 0; c < 3; c++) BattleClock.weatherTable[column - 1][hour][c] = rgb[c];
}

int TimeDispLoad() {
  for (int h = 0; h < WEATHER_HOURS; h++) {
    // The yaw makes a full turn over 24 hours: hour 6 gives about pi / 2. The pitch is the same
    // for every hour.
    BattleClock.sunYaw[h] = 2.0f * h * 3.141592f / 24.0f;
    BattleClock.sunPitch[h] = -0.785398f;
  }
  return TableLoad("status\\weather.csv", "TimeDispLoad", WeatherStringScan);
}

// The HUD starts off screen, the clock at 12:00, and the counters show the current values without
// popups.
void TimeDispInit() {
  BattleClock.x = kHudHidden;
  BattleClock.y = 5;
  BattleClock.now = BattleClock.start = 720;
  CounterReset(BattleClock.funds, GameState.funds);
  CounterReset(BattleClock.soldiers, GameState.soldiers);
  CounterReset(BattleClock.medals, GameState.medals);
  BattleClock.weather = WEATHER_CLEAR;
  BattleClock.dropCursor = 0;
  for (WeatherDrop& d : BattleClock.drops) d = WeatherDrop{0, Vec3{0, 0, 0}, ColorF{1, 1, 1, 1}};
  BattleClock.hoveredSpeed = -1;
}

void TimeDispSet(int hours, int minutes) {
  BattleClock.shown = 1;
  // start is the time at tick 0, so when ticks have already run, the next update moves the clock
  // ahead by them. Example: (25, -30) gives 1470, which wraps to 30, 00:30.
  BattleClock.now = BattleClock.start =
      ClockWrapMinutes(static_cast<int64_t>(hours) * 60 + minutes);
}

void TimeDispUpdate() {
  // Computed before the shown check, so the time runs with the HUD hidden too.
  BattleClock.now = ClockMinutesAt(BattleClock.start, BattleState.ticks);
  if (!BattleClock.shown) return;
  const int m = BattleState.mode;
  // In these modes the hover is cleared, so no outline is drawn and clicks do not set the speed.
  if (m == MODE_CAMERA_DRAG || m == MODE_COMMAND ||
      (m >= MODE_OPERATION && m <= MODE_FORT_COMMAND) || (m >= MODE_MAP && m <= MODE_SCENE)) {
    BattleClock.hoveredSpeed = -1;
    return;
  }
  HoverUpdate();
  if (BattleClock.hoveredSpeed != -1 && InputState(ACTION_DECIDE) == 1) {
    InputConsume(ACTION_DECIDE);
    SSEPlay(SSE_DECIDE);
    BattleState.speed = BattleClock.hoveredSpeed;
  }
  // Speed keys are checked in order, so when several are pressed at once the highest speed is the
  // one left.
  for (int k = 0; k < kSpeedButtons; k++) {
    const int action = kSpeedActionFirst + k;
    if (InputState(action) != 1) continue;
    InputConsume(action);
    // A key sounds only when it changes the speed; a click always sounds.
    if (BattleState.speed != k) SSEPlay(SSE_DECIDE);
    BattleState.speed = k;
  }
}

void TimeDispDraw() {
  // The counters run whether the HUD shows or not.
  CounterStep(BattleClock.funds, GameState.funds, 2, 11, 10);
  CounterStep(BattleClock.soldiers, GameState.soldiers, 7, 41, 1);
  CounterStep(BattleClock.medals, GameState.medals, 30, 12, 1);

  if (!BattleClock.shown) {
    // Snapped off screen, so when shown again it slides in from the right.
    BattleClock.x = kHudHidden;
    return;
  }
  const int m = BattleState.mode;
  if (m == MODE_MODAL || m == MODE_EDITOR) {
    BattleClock.x = kHudHidden;
    return;
  }
  if (m == MODE_OPERATION || m == MODE_STATUS || m == MODE_ORGANIZE || m == MODE_FORT_COMMAND ||
      m == MODE_CUT_IN) {
    // Slides 10 px right each frame and stops drawing once past 960. Example: from 955 it is drawn
    // once at 965, then no more.
    if (BattleClock.x > kHudHidden) return;
    BattleClock.x += kHudSlide;
  } else {
    // Other modes slide it toward 795 by up to 10 px a frame.
    BattleClock.x =
        static_cast<int>(Approach(static_cast<float>(BattleClock.x), kHudShownX, kHudSlide));
  }
  const int x = BattleClock.x, y = BattleClock.y;
  DrawSetBlend(BLEND_NONE, 255);
  DrawSetTint(255, 255, 255);
  DrawDigits(x, y);
  DrawSpeedButtons(x, y);
  DrawLimitBar(x, y);
  DrawResourceRow(x, y + 70, NUMBER_KIND_LETTER, kLetterFunds, BattleClock.funds);
  DrawResourceRow(x, y + 95, NUMBER_KIND_SPECIAL, kPieceSoldier, BattleClock.soldiers);
  DrawResourceRow(x, y + 120, NUMBER_KIND_LETTER, kLetterMedal, BattleClock.medals);
  DrawSetBlend(BLEND_NONE, 255);
  DrawSetTint(255, 255, 255);
}

void CreditAdd(int amount) { Pay(GameState.funds, BattleClock.funds, amount); }
void SoldierAdd(int amount) { Pay(GameState.soldiers, BattleClock.soldiers, amount); }
void MedalAdd(int amount) { Pay(GameState.medals, BattleClock.medals, amount); }

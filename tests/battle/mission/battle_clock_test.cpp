// The battle clock: the time of day from the ticks, the HUD as the draw
// record sees it, the speed buttons and keys, the payments with their
// popups and the weather file.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "battle/core/battle_state.h"
#include "battle/mission/battle_clock.h"
#include "platform/draw_record.h"
#include "shell/config.h"
#include "shell/game_state.h"
#include "shell/input_action.h"
#include "shell/ui/system_graph.h"
#include "tests/battle/support/battle_world_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// Handles the HUD draws are told apart by: the draw record keeps them
// whether or not an image stands behind them.
constexpr int kDigitBase = 9000;  // SystemGraph number piece n is 9000 + n
constexpr int kDispBase = 8000;   // BattleDispImages n is 8000 + n

class BattleClockTest : public BattleWorldTest {
 protected:
  void SetUp() override {
    BattleWorldTest::SetUp();
    saved_ = SystemGraph;
    for (int n = 0; n < SYSTEM_NUMBER_COUNT; n++) SystemGraph.number[n] = kDigitBase + n;
    for (int n = 0; n < BATTLE_DISP_IMAGES; n++) BattleDispImages[n] = kDispBase + n;
    InputDefaults();
    GameState.funds = GameState.soldiers = GameState.medals = 0;
  }
  void TearDown() override {
    SystemGraph = saved_;
    InputDefaults();
    BattleWorldTest::TearDown();
  }
  static std::vector<DrawCall> DrawHud() {
    DrawRecordStart();
    TimeDispDraw();
    DrawRecordStop();
    return DrawRecordCalls();
  }
  static std::vector<DrawCall> Named(const std::vector<DrawCall>& calls, const std::string& name) {
    std::vector<DrawCall> out;
    for (const DrawCall& c : calls)
      if (c.name == name) out.push_back(c);
    return out;
  }
  static void Press(int action) {
    InputAction[action].pressed = 1;
    InputAction[action].consumed = 0;
  }
  // The clock shown at h:m with the HUD in place.
  static void ShowAt(int h, int m) {
    TimeDispSet(h, m);
    BattleClock.x = 795;
  }

  SystemGraphRecord saved_;
};

TEST_F(BattleClockTest, MinutesComeFromTheTicksInTheUpdateAndWrapAtMidnight) {
  struct Case {
    int h, m, ticks, now;
  } cases[] = {
      {12, 0, 0, 720},
      {12, 0, 299, 720},
      {12, 0, 300, 721},
      {12, 0, 432000, 720},
      {12, 0, 216000, 0},
      {23, 59, 300, 0},
      {12, 0, -1, 719},
      {0, 0, INT_MAX, 7158278 % 1440},
      {0, 0, INT_MIN, 1440 - 7158278 % 1440 - 1},
  };
  for (const Case& c : cases) {
    TimeDispSet(c.h, c.m);
    BattleState.ticks = c.ticks;
    TimeDispUpdate();
    EXPECT_EQ(BattleClock.now, c.now) << c.h << ":" << c.m << " + " << c.ticks;
  }
  // Hidden, the clock still runs: the events read it.
  BattleClock.shown = 0;
  BattleClock.start = 720;
  BattleState.ticks = 600;
  TimeDispUpdate();
  EXPECT_EQ(BattleClock.now, 722);
  // Drawing only shows the minutes.
  BattleClock.shown = 1;
  BattleState.ticks = 900;
  DrawHud();
  EXPECT_EQ(BattleClock.now, 722);
}

TEST_F(BattleClockTest, SetTimeWrapsBothWays) {
  struct Case {
    int h, m, now;
  } cases[] = {{-1, 0, 1380}, {0, -1, 1439}, {25, 0, 60},
               {-48, 30, 30}, {24, 0, 0},    {INT_MAX, INT_MAX, -1}};
  for (const Case& c : cases) {
    TimeDispSet(c.h, c.m);
    EXPECT_GE(BattleClock.now, 0) << c.h << ":" << c.m;
    EXPECT_LT(BattleClock.now, 1440) << c.h << ":" << c.m;
    if (c.now >= 0) {
      EXPECT_EQ(BattleClock.now, c.now) << c.h << ":" << c.m;
    }
    EXPECT_EQ(BattleClock.start, BattleClock.now);
    EXPECT_EQ(BattleClock.shown, 1);
  }
}

// Digits from (x - 150, y) with steps 28, 28, 20, 28, 32, the colon in the
// first half of every second, then the icon of the hour.
TEST_F(BattleClockTest, DigitsAndTheIconOfTheHour) {
  struct Case {
    int h, m, icon;
  } cases[] = {{4, 59, 29}, {5, 0, 30},   {6, 59, 30}, {7, 0, 28}, {16, 59, 28},
               {17, 0, 31}, {18, 59, 31}, {19, 0, 29}, {0, 0, 29}, {23, 59, 29}};
  for (const Case& c : cases) {
    ShowAt(c.h, c.m);
    BattleState.ticks = 0;
    BattleState.frame = 10;
    TimeDispUpdate();
    std::vector<DrawCall> draws = Named(DrawHud(), "ImageDraw");
    ASSERT_GE(draws.size(), 6u);
    const int want[6] = {c.h / 10, c.h % 10, 14, c.m / 10, c.m % 10, -1};
    const int xs[6] = {645, 673, 701, 721, 749, 781};
    for (int k = 0; k < 6; k++) {
      EXPECT_EQ(draws[k].handle, k == 5 ? kDispBase + c.icon : kDigitBase + want[k])
          << c.h << ":" << c.m << " #" << k;
      EXPECT_EQ(draws[k].args[0], xs[k]);
      EXPECT_EQ(draws[k].args[1], 5);
    }
  }
  BattleState.frame = 30;  // the colon blinks off
  std::vector<DrawCall> draws = Named(DrawHud(), "ImageDraw");
  EXPECT_NE(draws[2].handle, kDigitBase + 14);
  EXPECT_EQ(draws[2].args[0], 721) << "the minutes keep their place";
}

// With a limit of 1000 ticks: yellowish digits after 500, reddish after
// 750, and the bar of what is left gone at 1000.
TEST_F(BattleClockTest, TheLimitTintsTheDigitsAndShortensTheBar) {
  struct Case {
    int ticks;
    int tintB;  // blue of the digits' tint
    int tintG;
    int barLeft;  // pixels of the bar still filled, -1 no bar
  } cases[] = {{0, 255, 255, 140},   {500, 255, 255, 70}, {501, 120, 255, 69},
               {750, 120, 255, 35},  {751, 120, 120, 34}, {999, 120, 120, 0},
               {1000, 255, 255, -1}, {5000, 255, 255, -1}};
  BattleState.timeLimit = 1000;
  for (const Case& c : cases) {
    ShowAt(12, 0);
    BattleState.ticks = c.ticks;
    std::vector<DrawCall> calls = DrawHud();
    std::vector<DrawCall> draws = Named(calls, "ImageDraw");
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws[0].tint[1], c.tintG) << c.ticks;
    EXPECT_EQ(draws[0].tint[2], c.tintB) << c.ticks;
    int bars = 0;
    for (const DrawCall& b : Named(calls, "BoxDraw")) {
      // The filled part starts at x - 140 on the bar's line.
      if (b.args[1] == 60 && b.args[0] == 655 && b.args[4] == 1 &&
          b.color != ColorToScreen(0, 0, 0)) {
        EXPECT_EQ(b.args[2] - b.args[0], c.barLeft) << c.ticks;
        bars++;
      }
    }
    EXPECT_EQ(bars, c.barLeft < 0 ? 0 : 1) << c.ticks;
  }
}

TEST_F(BattleClockTest, SpeedKeysAndButtonsSetTheGameSpeed) {
  ShowAt(12, 0);
  BattleState.mode = MODE_FREE;
  for (int k : {0, 3, 3, 2, 1}) {
    ErrorLogClear();
    const int before = BattleState.speed;
    Press(8 + k);
    TimeDispUpdate();
    EXPECT_EQ(BattleState.speed, k);
    EXPECT_EQ(InputState(8 + k), 2) << "consumed";
    // System sound 2 is not loaded here: its report tells that it was asked for.
    EXPECT_EQ(LogLines().size(), before != k ? 1u : 0u) << k;
    InputAction[8 + k].pressed = 0;
    InputAction[8 + k].consumed = 0;
  }
  // The pointer over button 2 (open rectangle x 725..757, y 40..56), then decide.
  MouseState.x = 726;
  MouseState.y = 41;
  TimeDispUpdate();
  EXPECT_EQ(BattleClock.hoveredSpeed, 2);
  Press(ACTION_DECIDE);
  TimeDispUpdate();
  EXPECT_EQ(BattleState.speed, 2);
  EXPECT_EQ(InputState(ACTION_DECIDE), 2);
  struct Point {
    int x, y, hover;
  } points[] = {{725, 41, -1}, {757, 41, -1}, {726, 40, -1},
                {726, 56, -1}, {758, 55, 3},  {662, 41, 0}};
  for (const Point& p : points) {
    MouseState.x = p.x;
    MouseState.y = p.y;
    TimeDispUpdate();
    EXPECT_EQ(BattleClock.hoveredSpeed, p.hover) << p.x << "," << p.y;
  }
  // Modes with their own use of the keys leave the speed alone.
  MouseState.x = 726;
  MouseState.y = 41;
  for (int mode :
       {MODE_CAMERA_DRAG, MODE_COMMAND, MODE_OPERATION, MODE_FORT_COMMAND, MODE_MAP, MODE_SCENE}) {
    BattleState.mode = mode;
    BattleState.speed = 1;
    Press(8);
    TimeDispUpdate();
    EXPECT_EQ(BattleState.speed, 1) << mode;
    EXPECT_EQ(BattleClock.hoveredSpeed, -1) << mode;
  }
  // Mode 3 (order targets) keeps them.
  BattleState.mode = MODE_TARGET;
  TimeDispUpdate();
  EXPECT_EQ(BattleState.speed, 0);
}

// The mark over the current speed pulses over 40 frames: orange at speed 0
// (and on button 0 while input wait holds the world), green otherwise.
TEST_F(BattleClockTest, TheSpeedMarkPulsesOverItsButton) {
  struct Case {
    int speed, mode, inputWait, frame;
    int button;
    unsigned colour;
    int alpha;
  } cases[] = {
      {1, MODE_FREE, 0, 0, 1, ColorToScreen(0, 255, 0), 200},
      {3, MODE_FREE, 0, 20, 3, ColorToScreen(0, 255, 0), 0},
      {0, MODE_FREE, 0, 35, 0, ColorToScreen(255, 128, 0), 150},
      {2, MODE_TARGET, 1, 45, 0, ColorToScreen(255, 128, 0), 150},
      {2, MODE_TARGET, 0, 45, 2, ColorToScreen(0, 255, 0), 150},
  };
  for (const Case& c : cases) {
    ShowAt(12, 0);
    BattleState.speed = c.speed;
    BattleState.mode = c.mode;
    BattleState.frame = c.frame;
    GameConfig.inputWait = static_cast<unsigned char>(c.inputWait);
    int marks = 0;
    for (const DrawCall& b : Named(DrawHud(), "BoxDraw")) {
      if (b.args[1] != 40 || b.args[4] != 1) continue;
      EXPECT_EQ(b.args[0], 661 + 32 * c.button) << c.speed;
      EXPECT_EQ(b.args[2] - b.args[0], 32);
      EXPECT_EQ(b.args[3], 56);
      EXPECT_EQ(b.color, c.colour);
      EXPECT_EQ(b.blendMode, BLEND_ALPHA);
      EXPECT_EQ(b.blendParam, c.alpha);
      marks++;
    }
    EXPECT_EQ(marks, 1) << c.speed << " " << c.mode;
  }
}

TEST_F(BattleClockTest, TheHudSlidesInAndOutByMode) {
  TimeDispSet(12, 0);
  EXPECT_EQ(BattleClock.x, 960);
  DrawHud();
  EXPECT_EQ(BattleClock.x, 950);
  for (int i = 0; i < 30; i++) DrawHud();
  EXPECT_EQ(BattleClock.x, 795);
  BattleState.mode = MODE_STATUS;
  for (int i = 0; i < 16; i++) EXPECT_FALSE(Named(DrawHud(), "ImageDraw").empty()) << i;
  EXPECT_EQ(BattleClock.x, 955);
  DrawHud();
  DrawHud();
  EXPECT_EQ(BattleClock.x, 965);
  EXPECT_TRUE(DrawHud().empty()) << "gone past the edge";
  for (int mode : {MODE_MODAL, MODE_EDITOR}) {
    BattleClock.x = 795;
    BattleState.mode = mode;
    EXPECT_TRUE(DrawHud().empty());
    EXPECT_EQ(BattleClock.x, 960);
  }
  BattleState.mode = MODE_FREE;
  BattleClock.x = 795;
  BattleClock.shown = 0;
  EXPECT_TRUE(DrawHud().empty());
  EXPECT_EQ(BattleClock.x, 960);
}

// Three quick payments: the popup shows the last amount, the shown funds
// climb to the full sum by 10 every second frame.
TEST_F(BattleClockTest, PaymentsPopUpAndTheCountersClimb) {
  GameState.funds = 1000;
  TimeDispInit();
  ShowAt(12, 0);
  EXPECT_EQ(BattleClock.funds.shown, 1000);
  CreditAdd(100);
  CreditAdd(250);
  CreditAdd(50);
  EXPECT_EQ(GameState.funds, 1400);
  EXPECT_EQ(BattleClock.funds.popupAmount, 50);
  EXPECT_EQ(BattleClock.funds.popupTimer, 300);
  std::vector<int> shown;
  for (int f = 0; f < 82; f++) {
    BattleState.frame = f;
    DrawHud();
    shown.push_back(BattleClock.funds.shown);
  }
  EXPECT_EQ(shown[0], 1010);
  EXPECT_EQ(shown[1], 1010);
  EXPECT_EQ(shown[2], 1020);
  EXPECT_EQ(shown[78], 1400);
  EXPECT_EQ(shown[77], 1390);
  EXPECT_EQ(BattleClock.funds.popupTimer, 300 - 82);
  // A popup counts down only while the HUD is drawn.
  BattleClock.shown = 0;
  DrawHud();
  EXPECT_EQ(BattleClock.funds.popupTimer, 300 - 82);
  // Soldiers step by one every 7th frame, medals every 30th, also hidden.
  SoldierAdd(3);
  MedalAdd(-2);
  EXPECT_EQ(BattleClock.medals.popupAmount, -2);
  for (int f = 1; f <= 30; f++) {
    BattleState.frame = f;
    DrawHud();
  }
  EXPECT_EQ(BattleClock.soldiers.shown, 3) << "frames 7, 14, 21, 28";
  EXPECT_EQ(BattleClock.medals.shown, -1);
  EXPECT_EQ(GameState.medals, -2);
  // A payment past the range of int stops at its end.
  CreditAdd(INT_MAX);
  EXPECT_EQ(GameState.funds, INT_MAX);
}

TEST_F(BattleClockTest, PopupsAreDrawnTintedLeftOfTheirRow) {
  // Real images: the number rows measure their pieces.
  for (int n = 0; n < SYSTEM_NUMBER_COUNT; n++) {
    std::vector<uint32_t> px(32 * 32, 0xFFFFFFFFu);
    SystemGraph.number[n] = ImageFromPixels(32, 32, px.data());
    ASSERT_NE(SystemGraph.number[n], -1);
  }
  for (int n = 0; n < SYSTEM_LETTER_COUNT; n++) {
    std::vector<uint32_t> px(32 * 32, 0xFFFFFFFFu);
    SystemGraph.letter[n] = ImageFromPixels(32, 32, px.data());
  }
  GameState.funds = 120;
  TimeDispInit();
  ShowAt(12, 0);
  MedalAdd(7);
  BattleState.frame = 1;  // no counter moves
  std::vector<DrawCall> quads = Named(DrawHud(), "ImageDrawQuad");
  std::vector<int> white, yellow;
  for (const DrawCall& q : quads) {
    bool tinted = q.tint[2] == 120;
    (tinted ? yellow : white).push_back(q.handle);
  }
  // Funds "120" and its letter, soldiers "0" and its piece, medals "0" and its letter.
  EXPECT_EQ(white,
            (std::vector<int>{SystemGraph.number[1], SystemGraph.number[2], SystemGraph.number[0],
                              SystemGraph.letter[9], SystemGraph.number[0], SystemGraph.number[17],
                              SystemGraph.number[0], SystemGraph.letter[10]}));
  EXPECT_EQ(yellow, (std::vector<int>{SystemGraph.number[7], SystemGraph.number[11]}));
  for (int n = 0; n < SYSTEM_NUMBER_COUNT; n++) ImageDelete(SystemGraph.number[n]);
  for (int n = 0; n < SYSTEM_LETTER_COUNT; n++) ImageDelete(SystemGraph.letter[n]);
}

class WeatherFileTest : public BattleClockTest {
 protected:
  void SetUp() override {
    BattleClockTest::SetUp();
    for (auto& column : BattleClock.weatherTable)
      for (auto& hour : column)
        for (float& c : hour) c = 0;
  }
  static const float* Cell(int column, int hour) {
    return BattleClock.weatherTable[column - 1][hour];
  }
  TempGameDir dir_;
};

TEST_F(WeatherFileTest, RowsByHourWithTheirFaults) {
  BattleClock.weatherTable[1][3][0] = 0.25f;  // column 2 of hour 3 from before
  dir_.Write(
      "status/weather.csv",
      "hour,diffuse,ambient\r\n"
      "3,0.1_0.2_0.3,1_2,\"0.4_0.5_0.6\"\r\n"
      "25,1_1_1,2_2_2\r\n"
      "12,10_20_30,x_1_1\r\n"
      "12,11_21_31\r\n"
      "-1,5_5_5\r\n"
      "0,1_1_1,1_1_1,1_1_1,1_1_1,1_1_1,1_1_1,1_1_1,1_1_1,1_1_1,1_1_1,1_1_1,1_1_1,1_1_1,1_1_1,1_1_1,9_9_9\r\n");
  EXPECT_EQ(TimeDispLoad(), 1);
  EXPECT_FLOAT_EQ(Cell(1, 3)[2], 0.3f);
  EXPECT_FLOAT_EQ(Cell(2, 3)[0], 0.25f) << "a bad triple keeps the old value";
  EXPECT_FLOAT_EQ(Cell(3, 3)[1], 0.5f) << "quotes are dropped";
  EXPECT_FLOAT_EQ(Cell(1, 12)[0], 11) << "a later row overwrites";
  EXPECT_FLOAT_EQ(Cell(2, 12)[0], 0) << "a part that is not a number is 0";
  EXPECT_FLOAT_EQ(Cell(2, 12)[1], 1);
  EXPECT_FLOAT_EQ(Cell(15, 0)[0], 1);
  EXPECT_FLOAT_EQ(Cell(15, 24)[0], 0);
  EXPECT_EQ(LogLines(), (std::vector<std::string>{
                            "StringSlash 「_」の数が少ない", "WeatherStringScan 不正な時間 25",
                            "WeatherStringScan 不正な時間 25", "WeatherStringScan 不正な時間 25",
                            "StringNumber 数字以外の文字が入った",
                            "WeatherStringScan 不正な時間 -1", "WeatherStringScan 不正な時間 -1"}));
  // The sun: h x pi / 12 around, always 45 degrees down.
  EXPECT_FLOAT_EQ(BattleClock.sunYaw[0], 0);
  EXPECT_FLOAT_EQ(BattleClock.sunYaw[12], 3.141592f);
  EXPECT_FLOAT_EQ(BattleClock.sunYaw[24], 6.283184f);
  EXPECT_FLOAT_EQ(BattleClock.sunPitch[7], -0.785398f);
}

TEST_F(WeatherFileTest, AMissingFileKeepsTheTable) {
  BattleClock.weatherTable[4][5][1] = 77;
  EXPECT_EQ(TimeDispLoad(), 0);
  EXPECT_EQ(BattleClock.weatherTable[4][5][1], 77);
  EXPECT_EQ(LogLines(),
            std::vector<std::string>{"TimeDispLoad ファイルオープン失敗 status\\weather.csv"});
  EXPECT_FLOAT_EQ(BattleClock.sunYaw[6], 3.141592f / 2);
}

}  // namespace

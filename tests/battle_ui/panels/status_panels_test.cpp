// The status panels as the draw record sees them: the chart's scale and
// colours, the diamond's reach, the morale line only with a special, the
// infantry grid and the modifier columns, the production times, numbers
// from the tables that point nowhere, and the panels drawn with no battle.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battle/core/battle_state.h"
#include "battle/infantry/infantry.h"
#include "battle/mission/battle_clock.h"
#include "battle/units/unit.h"
#include "battle_ui/panels/status_panels.h"
#include "platform/draw_record.h"
#include "platform/graphics.h"
#include "shell/battle_tables.h"
#include "shell/error_log.h"
#include "shell/ui/system_graph.h"
#include "tests/battle/support/battle_harness.h"
#include "tests/battle/support/battle_world_fixture.h"
#include "tests/battle_ui/support/panel_test_support.h"

namespace {

constexpr int kType = 40;
constexpr int kSpecial = 30;
constexpr int kInfantry = 5;
constexpr int kKindIconBase = 8000;  // BattleDispImages n is 8000 + n

unsigned int Rgb(int r, int g, int b) { return ColorToScreen(r, g, b); }

class StatusPanelsTest : public BattleWorldTest {
 protected:
  void SetUp() override {
    BattleWorldTest::SetUp();
    h_ = std::make_unique<BattleHarness>();
    savedInfantry_ = InfantryStatus[kInfantry];
    savedSpecial_ = SpecialStatus[kSpecial];
    std::snprintf(SpecialStatus[kSpecial].name, STATUS_NAME_SIZE, "shield");
    for (int n = 34; n <= 37; n++) BattleDispImages[n] = kKindIconBase + n;
    ErrorLogClear();  // the harness's start-up reports are not the test's
  }
  void TearDown() override {
    InfantryStatus[kInfantry] = savedInfantry_;
    SpecialStatus[kSpecial] = savedSpecial_;
    StatusPanelImagesFree();
    h_.reset();
    BattleWorldTest::TearDown();
  }
  // A type with the five values given.
  void Type(float attack, float defence, float move, float range, float build, int special = -1) {
    HarnessTypeDesc d;
    d.attack = attack;
    d.defence = defence;
    d.move = move;
    d.range = range;
    d.specials[0] = special;
    UnitStatusRecord t = HarnessUnitType(d);
    t.build = build;
    h_->SetUnitType(kType, t);
  }
  static std::vector<std::string> Texts(const std::vector<DrawCall>& calls) {
    std::vector<std::string> out;
    for (const DrawCall& c : CallsNamed(calls, "TextDrawFont")) out.push_back(c.text);
    return out;
  }
  static bool HasText(const std::vector<DrawCall>& calls, const std::string& text) {
    for (const std::string& t : Texts(calls))
      if (t == text) return true;
    return false;
  }
  // The filled boxes of the chart's bars: those between y + 15 and y + 75
  // in the five bar columns.
  static std::vector<DrawCall> Bars(const std::vector<DrawCall>& calls, float x) {
    std::vector<DrawCall> out;
    for (const DrawCall& c : CallsNamed(calls, "BoxDraw")) {
      if (c.args[4] != 1) continue;
      for (int i = 0; i < 5; i++)
        if (c.args[0] == x + 72 * i + 15 && c.args[2] == x + 72 * i + 55) out.push_back(c);
    }
    return out;
  }
  std::unique_ptr<BattleHarness> h_;
  InfantryStatusRecord savedInfantry_;
  SpecialStatusRecord savedSpecial_;
};

TEST_F(StatusPanelsTest, TheChartScalesToTheLargestValueAndColoursByTheTypesBase) {
  Type(100, 50, 0, 200, 25);
  // The type form: every bar in the colour of equal values, 60 pixels for 200.
  std::vector<DrawCall> bars = Bars(DrawnBy([] { TypeValueDisp(10, 100, kType); }), 10);
  ASSERT_EQ(bars.size(), 5u);
  const double tops[5] = {175 - 30, 175 - 15, 175, 175 - 60, 175 - 7.5};
  for (int i = 0; i < 5; i++) {
    EXPECT_EQ(bars[i].args[1], static_cast<int>(tops[i])) << i;
    EXPECT_EQ(bars[i].args[3], 175) << i;
    EXPECT_EQ(bars[i].color, Rgb(255, 255, 160)) << i;
  }
  // The unit form against the type: attack raised, defence lowered by effects.
  UnitDataRecord* u = h_->Spawn(kType, 1, 1000, 1000);
  u->effectTimers[EFFECT_ATTACK_UP] = 100;     // x 1.5: 150
  u->effectTimers[EFFECT_DEFENCE_DOWN] = 100;  // x 0.95
  bars = Bars(DrawnBy([u] { UnitValueDisp(10, 100, u->index); }), 10);
  ASSERT_EQ(bars.size(), 5u);
  EXPECT_EQ(bars[0].color, Rgb(0, 160, 255));
  EXPECT_EQ(bars[1].color, Rgb(255, 160, 0));
  EXPECT_EQ(bars[3].color, Rgb(255, 255, 160));
  EXPECT_EQ(bars[3].args[1], 175 - 60);  // range is still the largest
  EXPECT_EQ(bars[0].args[1], 175 - 45);  // 150 of 200
  // Every value 0: the scale stays 1 and every bar lies flat.
  Type(0, 0, 0, 0, 0);
  const std::vector<DrawCall> calls = DrawnBy([] { TypeValueDisp(10, 100, kType); });
  for (const DrawCall& c : Bars(calls, 10)) EXPECT_EQ(c.args[1], 175);
  EXPECT_EQ(Texts(calls).size(), 10u);  // five labels and five "0"
}

TEST_F(StatusPanelsTest, TheDiamondReachesTheInnerSquareAtOneAndTheOuterAtTwo) {
  Type(1, 1, 1, 1, 1);
  UnitStatusRecord t = UnitStatus[kType];
  t.kindRate[LEG_PRECISION] = 0;
  t.kindRate[LEG_BIPED] = 1;
  t.kindRate[LEG_MULTI] = 2;
  t.kindRate[4] = 0.5f;
  h_->SetUnitType(kType, t);
  const std::vector<DrawCall> calls = DrawnBy([] { TypeEffectDisp(100, 200, kType); });
  const std::vector<DrawCall> tris = CallsNamed(calls, "TriangleDraw");
  ASSERT_EQ(tris.size(), 4u);
  const double cx = 280, cy = 230;
  // Triangle k: the centre, corner k, corner k + 1.
  const double corners[4][2] = {{cx, cy}, {cx + 15, cy - 15}, {cx + 30, cy + 30}, {cx - 8, cy + 7}};
  for (int k = 0; k < 4; k++) {
    EXPECT_EQ(tris[k].args[0], cx);
    EXPECT_EQ(tris[k].args[1], cy);
    EXPECT_EQ(tris[k].args[2], corners[k][0]) << k;
    EXPECT_EQ(tris[k].args[3], corners[k][1]) << k;
    EXPECT_EQ(tris[k].color, Rgb(120, 120, 255));
  }
  EXPECT_TRUE(HasText(calls, "対精密：0%"));
  EXPECT_TRUE(HasText(calls, "対二足：100%"));
  EXPECT_TRUE(HasText(calls, "対多脚：200%"));
  EXPECT_TRUE(HasText(calls, "対建造物：50%"));
  // The four target-kind icons, the battle's own images.
  const std::vector<DrawCall> icons = CallsNamed(calls, "ImageDrawF");
  ASSERT_EQ(icons.size(), 4u);
  EXPECT_EQ(icons[0].handle, kKindIconBase + 34);
  EXPECT_EQ(icons[0].args[0], cx - 55);
  EXPECT_EQ(icons[2].args[1], cy + 10);
}

TEST_F(StatusPanelsTest, TheMoraleLineNeedsASpecialInTheFirstSlot) {
  struct Case {
    int special;
    bool morale;
  } cases[] = {{-1, false}, {kSpecial, true}, {SPECIAL_STATUS_COUNT, false}, {-7, false}};
  for (const Case& c : cases) {
    Type(10, 10, 10, 10, 10, c.special);
    UnitDataRecord* u = h_->Spawn(kType, 2, 1000, 1000);
    u->morale = 40;
    const std::vector<DrawCall> unit = DrawnBy([u] { UnitGaugeDisp(0, 0, u->index); });
    const std::vector<DrawCall> type = DrawnBy([] { TypeGaugeDisp(0, 0, kType); });
    EXPECT_EQ(HasText(unit, "士気 40/100"), c.morale) << c.special;
    EXPECT_EQ(HasText(type, "士気 0/100"), c.morale) << c.special;
    EXPECT_TRUE(HasText(unit, "耐久 1000/1000")) << c.special;
    // The tags show the one special only.
    EXPECT_EQ(HasText(DrawnBy([] { SpecialTagDisp(0, 0, kType); }), "shield"), c.morale)
        << c.special;
    UnitDelete(u);
  }
}

TEST_F(StatusPanelsTest, TheInfantryGridHasAtMostEightRowsAndShowsLiveSquads) {
  InfantryStatusRecord& it = InfantryStatus[kInfantry];
  it = InfantryStatusRecord{};
  std::snprintf(it.name, sizeof it.name, "rifles");
  it.icon = INFANTRY_ICON_COUNT + 3;  // no such icon
  it.hp = 50;
  Type(1, 1, 1, 1, 1);
  struct Case {
    int infantryMax;
    double height;  // of the grid's outline, 0: none
  } cases[] = {{2, 60}, {7, 160}, {30, 160}, {-1, 0}};
  for (const Case& c : cases) {
    UnitStatusRecord t = UnitStatus[kType];
    t.infantryMax = c.infantryMax;
    h_->SetUnitType(kType, t);
    UnitDataRecord* u = h_->Spawn(kType, 1, 1000, 1000);
    u->infantry[1].state = SQUAD_STAND;
    u->infantry[1].statusRow = kInfantry;
    u->infantry[1].hp = 20;
    u->infantry[1].hpMax = 50;
    const std::vector<DrawCall> calls = DrawnBy([u] { InfantryListDisp(0, 300, u->index); });
    const std::vector<DrawCall> boxes = CallsNamed(calls, "BoxDraw");
    if (c.height == 0) {
      EXPECT_TRUE(calls.empty()) << c.infantryMax;
    } else {
      ASSERT_FALSE(boxes.empty()) << c.infantryMax;
      EXPECT_EQ(boxes[0].args[3] - boxes[0].args[1], c.height) << c.infantryMax;
      EXPECT_TRUE(HasText(calls, "rifles"));
      EXPECT_TRUE(HasText(calls, "耐久 20/50"));
      // The icon number points nowhere: no image is drawn for it.
      EXPECT_TRUE(CallsNamed(calls, "ImageDrawRotatedF").empty());
    }
    UnitDelete(u);
  }
}

TEST_F(StatusPanelsTest, TheModifiersThatAreSetFillTwoColumns) {
  InfantryStatusRecord& it = InfantryStatus[kInfantry];
  it = InfantryStatusRecord{};
  std::snprintf(it.name, sizeof it.name, "engineers");
  it.hp = 30;
  std::vector<DrawCall> calls = DrawnBy([] { InfantryPanelDisp(100, 50, kInfantry); });
  EXPECT_EQ(Texts(calls), (std::vector<std::string>{"engineers", "耐久 30/30"}));
  it.bonus[0] = 0.1f;        // attack
  it.bonus[4] = -0.25f;      // sight
  it.kindBonus[3] = 0.5f;    // against infantry
  it.groundBonus[4] = 0.2f;  // snow
  it.heal = 3;
  calls = CallsNamed(DrawnBy([] { InfantryPanelDisp(100, 50, kInfantry); }), "TextDrawFont");
  ASSERT_EQ(calls.size(), 7u);
  const struct {
    const char* text;
    double x, y;
  } lines[] = {{"攻撃 +10%", 100, 120},
               {"索敵 -25%", 280, 120},
               {"対歩兵 +50%", 100, 140},
               {"雪原 +20%", 280, 140},
               {"歩兵回復 3", 100, 160}};
  for (int n = 0; n < 5; n++) {
    EXPECT_EQ(calls[2 + n].text, lines[n].text) << n;
    EXPECT_EQ(calls[2 + n].args[0], lines[n].x) << n;
    EXPECT_EQ(calls[2 + n].args[1], lines[n].y) << n;
  }
}

TEST_F(StatusPanelsTest, ProductionTimesNeverGoNegativeAndTheFinishWrapsAtMidnight) {
  Type(1, 1, 1, 1, 1);
  UnitStatusRecord t = UnitStatus[kType];
  t.buildTime = 36000 + 9000;  // 2:30
  t.price = 1200;
  h_->SetUnitType(kType, t);
  EXPECT_TRUE(
      HasText(DrawnBy([] { ProductionPanelDisp(0, 0, kType); }), "生産価格 1200  生産時間 02:30"));
  struct Case {
    int now, progress;
    const char* line;
  } cases[] = {
      {720, 0, "あと 02:30  完成予定 14:30時"},
      {1430, 36000, "あと 00:30  完成予定 00:20時"},
      {600, 45000, "あと 00:00  完成予定 10:00時"},
      {600, 99999, "あと 00:00  完成予定 10:00時"},
  };
  for (const Case& c : cases) {
    BattleClock.now = c.now;
    EXPECT_TRUE(HasText(DrawnBy([&c] { ProductionTimeDisp(0, 0, kType, 1, c.progress); }), c.line))
        << c.line;
  }
}

TEST_F(StatusPanelsTest, NumbersThatPointNowhereDrawNothing) {
  for (int bad : {-1, UNIT_STATUS_COUNT}) {
    EXPECT_TRUE(DrawnBy([bad] {
                  UnitTypePanelDisp(0, 0, bad);
                  ProductionPanelDisp(0, 0, bad);
                  ProductionTimeDisp(0, 0, bad, 1, 0);
                  UnitPanelDisp(0, 0, bad);
                  InfantryPanelDisp(0, 0, bad < 0 ? bad : INFANTRY_STATUS_COUNT);
                }).empty());
  }
  // A free unit row is no unit.
  EXPECT_TRUE(DrawnBy([] { UnitPanelDisp(0, 0, 5); }).empty());
  // Icons out of their tables: the outlines only.
  Type(1, 1, 1, 1, 1);
  UnitStatusRecord t = UnitStatus[kType];
  t.pilotIcon = PILOT_ICON_COUNT;
  t.unitIcon = -4;
  h_->SetUnitType(kType, t);
  const std::vector<DrawCall> calls = DrawnBy([] { TypeHeaderDisp(0, 0, kType); });
  EXPECT_TRUE(CallsNamed(calls, "ImageDrawF").empty());
  EXPECT_EQ(CallsNamed(calls, "BoxDraw").size(), 2u);
  EXPECT_EQ(LogLines(), std::vector<std::string>{});
}

// The intermission draws the type panels with no battle: the target-kind
// icons come from the game folder, loaded once.
TEST_F(StatusPanelsTest, TheTypePanelsDrawWithNoBattleLoadingTheirIconsOnce) {
  namespace fs = std::filesystem;
  const fs::path before = fs::current_path();
  fs::current_path(GAMEDATA_DIR);
  for (int32_t& image : BattleDispImages) image = -1;
  Type(10, 10, 10, 10, 10, kSpecial);
  std::vector<int> first, second;
  for (const DrawCall& c :
       CallsNamed(DrawnBy([] { UnitTypePanelDisp(400, 50, kType); }), "ImageDrawF"))
    first.push_back(c.handle);
  for (const DrawCall& c :
       CallsNamed(DrawnBy([] { UnitTypePanelDisp(400, 50, kType); }), "ImageDrawF"))
    second.push_back(c.handle);
  fs::current_path(before);
  // Two header icons (if the status icons are loaded) and the four kind icons.
  ASSERT_GE(first.size(), 4u);
  EXPECT_EQ(first, second);
  for (size_t i = first.size() - 4; i < first.size(); i++) EXPECT_NE(first[i], -1);
  StatusPanelImagesFree();
}

}  // namespace

// The status panels. Every number read from a unit row or a table is
// checked before it picks a row or an image: an icon, special or infantry
// number that is not there draws nothing, and a unit type's highest squad
// slot never reaches past the eight a unit carries.

#include "battle_ui/panels/status_panels.h"

#include <cstdio>
#include <cstring>

#include "battle/core/battle_state.h"
#include "battle/driver/battle_markers.h"
#include "battle/mission/battle_clock.h"
#include "battle/units/unit.h"
#include "battle/units/unit_values.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "shell/battle_tables.h"
#include "shell/config.h"
#include "shell/ui/draw_helpers.h"
#include "shell/ui/system_graph.h"
#include "shell/ui/widgets.h"

namespace {

// Every panel piece is laid out to this width: charts, grid lines and the type header span x to x
// + 360, and the vehicle icon sits flush with the right edge.
constexpr int kPanelW = 360;
// Icons are drawn in a frame of this side, and the header starts its text 70 pixels in, past the
// icon.
constexpr int kIconSize = 64;
constexpr int kChartH = 90;
// The five chart values are attack, defence, move, range and build, in the order TypeValues and
// UnitValues fill them.
constexpr int kValues = 5;
// Production times are counted in ticks, 300 to a minute and so 18000 to an hour, which is the
// divisor the production line uses for its hours.
constexpr int kTicksPerMinute = 300;
constexpr int kMinutesPerDay = 1440;
// The target kinds of the diamond, and the battle display images of their icons.
constexpr int kDiamondKinds[4] = {LEG_PRECISION, LEG_BIPED, LEG_MULTI, 4};
// Kind k's icon is battle display image 34 + k, both in the battle's table and in the file name
// the panels load for themselves.
constexpr int kKindIconFirst = 34;

unsigned int White() { return ColorToScreen(255, 255, 255); }
unsigned int Cyan() { return ColorToScreen(0, 255, 255); }
unsigned int Yellow() { return ColorToScreen(255, 255, 0); }

// This is the text and gauge colour of a side. Sides 1 to 3 each have their own, and any other
// number falls back to white.
unsigned int SideColour(int side) {
  switch (side) {
    case 1: return ColorToScreen(0, 255, 255);
    case 2: return ColorToScreen(255, 0, 160);
    case 3: return ColorToScreen(160, 255, 0);
    default: return White();
  }
}

// Each piece calls this first, so a blend or tint left by earlier drawing never carries into the
// panels.
void Opaque() {
  DrawSetBlend(BLEND_NONE, 255);
  DrawSetTint(255, 255, 255);
}

// The row lookups return null for a number outside their table. Every panel starts from them, so a
// bad number ends the panel before anything is drawn.
const UnitStatusRecord* TypeRow(int type) {
  return type >= 0 && type < UNIT_STATUS_COUNT ? &UnitStatus[type] : nullptr;
}

// A row whose state is UNIT_FREE also counts as missing, so a freed unit's stale values are never
// shown.
const UnitDataRecord* UnitRow(int unit) {
  if (unit < 0 || unit >= UNIT_COUNT || UnitData[unit].state == UNIT_FREE) return nullptr;
  return &UnitData[unit];
}

const SpecialStatusRecord* SpecialRow(int special) {
  return special >= 0 && special < SPECIAL_STATUS_COUNT ? &SpecialStatus[special] : nullptr;
}

const InfantryStatusRecord* InfantryRow(int row) {
  return row >= 0 && row < INFANTRY_STATUS_COUNT ? &InfantryStatus[row] : nullptr;
}

// The icon readers give -1 for an index outside the image table, and Icon then draws the empty
// frame alone.
int PilotIcon(const UnitStatusRecord& t) {
  return t.pilotIcon >= 0 && t.pilotIcon < PILOT_ICON_COUNT ? StatusGraph.pilot[t.pilotIcon] : -1;
}
int VehicleIcon(const UnitStatusRecord& t) {
  return t.unitIcon >= 0 && t.unitIcon < VEHICLE_ICON_COUNT ? StatusGraph.vehicle[t.unitIcon] : -1;
}
int InfantryIcon(const InfantryStatusRecord& t) {
  return t.icon >= 0 && t.icon < INFANTRY_ICON_COUNT ? StatusGraph.infantry[t.icon] : -1;
}

// A name field of a table, which a damaged file may have filled to its end.
struct Name {
  // This is one byte longer than the field, to hold the terminator.
  char text[STATUS_NAME_SIZE + 1];
  // The constructor copies exactly STATUS_NAME_SIZE bytes and terminates after them. A field with
  // no terminator of its own still yields a string, and a shorter name ends at its own terminator.
  explicit Name(const char* field) {
    std::memcpy(text, field, STATUS_NAME_SIZE);
    text[STATUS_NAME_SIZE] = '\0';
  }
};

int Width(const char* text, int font) {
  return TextWidthFont(text, static_cast<int>(std::strlen(text)), font);
}

void Text(float x, float y, const char* text, unsigned int colour, int font) {
  TextDrawFont(UiTrunc(x), UiTrunc(y), text, colour, font);
}

// This right-aligns the text: it starts its own width left of x, so it ends at x.
void TextEndingAt(float x, float y, const char* text, unsigned int colour, int font) {
  Text(x - Width(text, font), y, text, colour, font);
}

void Box(float x1, float y1, float x2, float y2, unsigned int colour, int fill) {
  BoxDraw(UiTrunc(x1), UiTrunc(y1), UiTrunc(x2), UiTrunc(y2), colour, fill);
}

void Line(float x1, float y1, float x2, float y2, unsigned int colour) {
  LineDraw(UiTrunc(x1), UiTrunc(y1), UiTrunc(x2), UiTrunc(y2), colour);
}

// The white frame is drawn even when image is -1, so the layout keeps its box.
void Icon(float x, float y, int image) {
  if (image != -1) ImageDrawF(x, y, image, 1);
  Box(x, y, x + kIconSize, y + kIconSize, White(), 0);
}

// A gauge of value over max, held inside 0..max: a unit's HP can stand above
// a maximum that an effect has just lowered, and the gauge would refuse it.
void Gauge(float value, float max, float x, float y, float w, float h, unsigned int colour) {
  // The negated tests also catch NaN. A NaN or non-positive max draws nothing, and a NaN or
  // negative value draws an empty bar. For example, hp 130 against a lowered max of 100 draws a
  // full bar.
  if (!(max > 0)) return;
  if (!(value > 0)) value = 0;
  if (value > max) value = max;
  DispGaugeBar(value, max, x, y, w, h, colour);
}

// The target-kind icons: the battle's own while it has them loaded, else
// the panels' copies, loaded once on first use.
struct KindIcons {
  // These are the panels' own handles, -1 while none is loaded. tried marks a kind whose load has
  // already been attempted.
  int handle[4] = {-1, -1, -1, -1};
  bool tried[4] = {};
};
KindIcons gKindIcons;

int KindIcon(int k) {
  // In a battle the battle's image wins and gKindIcons is never touched, so StatusPanelImagesFree
  // has nothing to delete.
  const int battle = BattleDispImages[kKindIconFirst + k];
  if (battle != -1) return battle;
  int& h = gKindIcons.handle[k];
  // A change of screen mode loses every image; a lost one is loaded again.
  if (h != -1 && ImageGetSize(h, nullptr, nullptr) != 0) {
    h = -1;
    gKindIcons.tried[k] = false;
  }
  // tried stops a load that gave no image from being repeated every frame. It is cleared only when
  // a lost handle is found, or by StatusPanelImagesFree.
  if (h == -1 && !gKindIcons.tried[k]) {
    gKindIcons.tried[k] = true;
    char path[64];
    std::snprintf(path, sizeof path, "battle\\battledisp\\%04d.bmp", kKindIconFirst + k);
    h = ImageLoad(path, 0);
  }
  return h;
}

// Only the first special slot is checked, so a type whose first entry is out of range counts as
// having none even if later entries are valid. This decides whether the morale line is drawn.
bool HasSpecial(const UnitStatusRecord& t) { return SpecialRow(t.specials[0]) != nullptr; }

// --- the value chart --------------------------------------------------------------

struct Values {
  float v[kValues];
};

// These are the type's base values. UnitValues reads the same five through the unit getters, so a
// unit's chart compares its current values with its type's.
Values TypeValues(const UnitStatusRecord& t) {
  return Values{{t.attack, t.defence, t.move, t.range, t.build}};
}

Values UnitValues(const UnitDataRecord* u) {
  return Values{
      {UnitGetAttack(u), UnitGetDefence(u), UnitGetMove(u), UnitGetRange(u), UnitGetBuild(u)}};
}

// A bar is orange below its base, blue above it and pale yellow when equal. Every bar of a type
// chart is pale yellow, since the type is its own base.
unsigned int BarColour(float value, float base) {
  if (value < base) return ColorToScreen(255, 160, 0);
  if (value > base) return ColorToScreen(0, 160, 255);
  return ColorToScreen(255, 255, 160);
}

void ValueChart(float x, float y, const Values& shown, const Values& base) {
  static const char* const kLabels[kValues] = {"攻撃", "防御", "移動", "射程", "建設"};
  Opaque();
  const int small = GameConfig.fontSmall;
  Box(x, y, x + kPanelW, y + kChartH, ColorToScreen(0, 0, 0), 1);
  Box(x, y, x + kPanelW, y + kChartH, White(), 0);
  // The five guide lines sit at 15-pixel steps. The last, at y + 75, is the baseline every bar
  // stands on.
  for (int n = 1; n <= 5; n++) Line(x + 5, y + 15 * n, x + 355, y + 15 * n, White());
  for (int i = 0; i < kValues; i++) Text(x + 20 + 72 * i, y + 76, kLabels[i], White(), small);
  // Bars scale to the largest shown value, but never to less than 1. Values 30, 60 and 15 give
  // heights of 30, 60 and 15 pixels; values all under 1 are drawn against 1, so 0.5 gives 30
  // pixels.
  float scale = 1;
  for (float v : shown.v)
    if (v > scale) scale = v;
  for (int i = 0; i < kValues; i++) {
    const float v = shown.v[i];
    float h = v * 60 / scale;
    if (!(h > 0)) h = 0;  // a negative or broken value lies flat
    const unsigned int colour = BarColour(v, base.v[i]);
    // Each column is 72 pixels wide, with a 40-pixel bar starting 15 in. Its figure is centred on
    // x + 72i + 36 and sits 14 pixels above the bar's top.
    const float left = x + 72 * i + 15, right = x + 72 * i + 55;
    Box(left, y + 75 - h, right, y + 75, colour, 1);
    Box(left, y + 75 - h, right, y + 75, White(), 0);
    char figure[32];
    std::snprintf(figure, sizeof figure, "%.0f", v);
    Text(x + 72 * i + 36 - Width(figure, small) / 2, y + 75 - h - 14, figure, colour, small);
  }
}

// --- the effectiveness diamond ------------------------------------------------------

void EffectDiamond(float x, float y, const float rate[4]) {
  Opaque();
  // This is the diamond's centre; the outer box reaches 30 pixels either way and the inner box 15.
  const float cx = x + 180, cy = y + 30;
  Box(cx - 30, cy - 30, cx + 30, cy + 30, ColorToScreen(0, 0, 0), 1);
  Box(cx - 30, cy - 30, cx + 30, cy + 30, White(), 0);
  Box(cx - 15, cy - 15, cx + 15, cy + 15, White(), 0);
  // Corners toward upper left, upper right, lower right and lower left.
  static const float kDir[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  float px[4], py[4];
  for (int k = 0; k < 4; k++) {
    // A corner sits rate * 15 along its diagonal from the centre, so a rate of 1 touches the inner
    // box and a rate of 2 the outer one. A rate of 1.5 puts the upper-left corner at (cx - 22.5,
    // cy - 22.5).
    const float d = rate[k] * 15;
    px[k] = cx + kDir[k][0] * d;
    py[k] = cy + kDir[k][1] * d;
  }
  const unsigned int area = ColorToScreen(120, 120, 255);
  // The filled area is a fan of four triangles from the centre. Each joins two neighbouring
  // corners, with j wrapping from the last back to the first, and each outer edge is then lined in
  // white.
  for (int k = 0; k < 4; k++) {
    const int j = (k + 1) % 4;
    TriangleDraw(UiTrunc(cx), UiTrunc(cy), UiTrunc(px[k]), UiTrunc(py[k]), UiTrunc(px[j]),
                 UiTrunc(py[j]), area, 1);
    Line(px[k], py[k], px[j], py[j], White());
  }
  // The inner box and the diagonals are drawn again at alpha 120 over the filled area, so they
  // show through it. The blend goes back to opaque before the icons.
  DrawSetBlend(BLEND_ALPHA, 120);
  Box(cx - 15, cy - 15, cx + 15, cy + 15, White(), 0);
  Line(cx - 30, cy - 30, cx + 30, cy + 30, White());
  Line(cx + 30, cy - 30, cx - 30, cy + 30, White());
  DrawSetBlend(BLEND_NONE, 255);
  // These are the icon offsets from the centre, in kDir's corner order. An icon that could not be
  // had is skipped.
  static const float kIconAt[4][2] = {{-55, -30}, {35, -30}, {35, 10}, {-55, 10}};
  for (int k = 0; k < 4; k++) {
    const int image = KindIcon(k);
    if (image != -1) ImageDrawF(cx + kIconAt[k][0], cy + kIconAt[k][1], image, 1);
  }
  const int small = GameConfig.fontSmall;
  char text[64];
  // The labels show the rates as percentages. The left ones end at cx - 60 and the right ones
  // start at cx + 60, beside their corners.
  std::snprintf(text, sizeof text, "対精密：%.0f%%", rate[0] * 100);
  TextEndingAt(cx - 60, cy - 28, text, White(), small);
  std::snprintf(text, sizeof text, "対二足：%.0f%%", rate[1] * 100);
  Text(cx + 60, cy - 28, text, White(), small);
  std::snprintf(text, sizeof text, "対多脚：%.0f%%", rate[2] * 100);
  Text(cx + 60, cy + 14, text, White(), small);
  std::snprintf(text, sizeof text, "対建造物：%.0f%%", rate[3] * 100);
  TextEndingAt(cx - 60, cy + 14, text, White(), small);
}

// --- the infantry grid -----------------------------------------------------------

// The highest slot of the grid: the type's, within the eight a unit carries.
int SlotMax(const UnitStatusRecord& t) {
  const int n = t.infantryMax;
  // The result lies in -1..UNIT_SQUADS - 1, where -1 means no grid. With eight squads, an
  // infantryMax of 10 gives 7 and one of -5 gives -1.
  return n < -1 ? -1 : (n > UNIT_SQUADS - 1 ? UNIT_SQUADS - 1 : n);
}

void InfantryGrid(float x, float y, int n) {
  // n is the highest slot, so the grid has n + 1 rows of 20 pixels. For n = 2 the box is 60 high
  // with lines at 20 and 40; the column line at x + 140 splits the names from the durability.
  if (n < 0) return;
  Opaque();
  const float h = 20.0f * n + 20;
  Box(x, y, x + kPanelW, y + h, White(), 0);
  Line(x + 140, y, x + 140, y + h, White());
  for (int k = 1; k <= n; k++) Line(x, y + 20 * k, x + kPanelW, y + 20 * k, White());
}

// Both figures are rounded to whole numbers by %.0f.
void FormatDurability(char* out, size_t size, float hp, float max) {
  std::snprintf(out, size, "耐久 %.0f/%.0f", hp, max);
}

}  // namespace

// The pilot icon and name go at the left, the vehicle icon flush right, and the unit name ends at
// x + 290 one line lower.
void TypeHeaderDisp(float x, float y, int type) {
  const UnitStatusRecord* t = TypeRow(type);
  if (!t) return;
  Opaque();
  const int font = GameConfig.fontMain;
  Icon(x, y, PilotIcon(*t));
  Text(x + 70, y, Name(t->pilotName).text, White(), font);
  Icon(x + kPanelW - kIconSize, y, VehicleIcon(*t));
  TextEndingAt(x + 290, y + 20, Name(t->unitName).text, White(), font);
}

void UnitGaugeDisp(float x, float y, int unit) {
  const UnitDataRecord* u = UnitRow(unit);
  // A free or out-of-range unit, or one whose type row is out of range, draws nothing.
  const UnitStatusRecord* t = u ? TypeRow(u->statusRow) : nullptr;
  if (!t) return;
  Opaque();
  const int small = GameConfig.fontSmall;
  const unsigned int side = SideColour(u->side);
  char text[64];
  FormatDurability(text, sizeof text, u->hp, u->hpMax);
  Text(x, y, text, White(), small);
  Gauge(u->hp, u->hpMax, x + 120, y + 2, 100, 8, side);
  // The morale line and gauge appear only for types with a valid first special. The durability
  // gauge takes the side's colour.
  if (!HasSpecial(*t)) return;
  std::snprintf(text, sizeof text, "士気 %d/100", u->morale);
  Text(x, y + 15, text, side, small);
  Gauge(static_cast<float>(u->morale), 100, x + 120, y + 17, 100, 8, Yellow());
}

void TypeGaugeDisp(float x, float y, int type) {
  const UnitStatusRecord* t = TypeRow(type);
  if (!t) return;
  Opaque();
  const int small = GameConfig.fontSmall;
  char text[64];
  // A type has no current durability, so its hp serves as both value and maximum and the gauge is
  // full. For types with a special, morale is shown at 0.
  FormatDurability(text, sizeof text, t->hp, t->hp);
  Text(x, y, text, White(), small);
  Gauge(t->hp, t->hp, x + 120, y + 2, 100, 8, Cyan());
  if (!HasSpecial(*t)) return;
  Text(x, y + 15, "士気 0/100", Cyan(), small);
  Gauge(0, 100, x + 120, y + 17, 100, 8, Yellow());
}

void SpecialTagDisp(float x, float y, int type) {
  const UnitStatusRecord* t = TypeRow(type);
  if (!t) return;
  Opaque();
  const int font = GameConfig.fontMain;
  // Tags run left to right from x. Each box is the text width plus 4, and the next starts 10 past
  // the text width, leaving a 6-pixel gap; an invalid entry is skipped without leaving a gap.
  float cx = x;
  for (int special : t->specials) {
    const SpecialStatusRecord* s = SpecialRow(special);
    if (!s) continue;
    const Name name(s->name);
    const int w = Width(name.text, font);
    Text(cx + 2, y + 5, name.text, White(), font);
    Box(cx, y + 3, cx + w + 4, y + 23, White(), 0);
    cx += w + 10;
  }
}

void UnitValueDisp(float x, float y, int unit) {
  const UnitDataRecord* u = UnitRow(unit);
  const UnitStatusRecord* t = u ? TypeRow(u->statusRow) : nullptr;
  // The unit's current values are charted against its type's base values, so raised or lowered
  // values get their own colours.
  if (t) ValueChart(x, y, UnitValues(u), TypeValues(*t));
}

void TypeValueDisp(float x, float y, int type) {
  const UnitStatusRecord* t = TypeRow(type);
  if (!t) return;
  const Values v = TypeValues(*t);
  // The type is compared with itself, so every bar takes the equal colour.
  ValueChart(x, y, v, v);
}

void UnitEffectDisp(float x, float y, int unit) {
  const UnitDataRecord* u = UnitRow(unit);
  if (!u || !TypeRow(u->statusRow)) return;
  float rate[4];
  // A unit's rates come through UnitGetKindRate and a type's straight from its kindRate table.
  // Both cover the same four kinds, in diamond order.
  for (int k = 0; k < 4; k++) rate[k] = UnitGetKindRate(u, kDiamondKinds[k]);
  EffectDiamond(x, y, rate);
}

void TypeEffectDisp(float x, float y, int type) {
  const UnitStatusRecord* t = TypeRow(type);
  if (!t) return;
  float rate[4];
  for (int k = 0; k < 4; k++) rate[k] = t->kindRate[kDiamondKinds[k]];
  EffectDiamond(x, y, rate);
}

void InfantryRowDisp(float x, float y, int unit, int slot) {
  const UnitDataRecord* u = UnitRow(unit);
  // slot is checked against the eight carried squads before indexing; the squad's own state and
  // row are checked after that.
  if (!u || slot < 0 || slot >= UNIT_SQUADS) return;
  const InfantryData& sq = u->infantry[slot];
  const InfantryStatusRecord* it = InfantryRow(sq.statusRow);
  if (sq.state <= 0 || !it) return;
  Opaque();
  const int font = GameConfig.fontMain, small = GameConfig.fontSmall;
  const int icon = InfantryIcon(*it);
  if (icon != -1) ImageDrawRotatedF(x + 10, y + 10, 0.25, 0.0, icon, 1);
  Box(x + 2, y + 2, x + 18, y + 18, White(), 0);
  Text(x + 20, y + 2, Name(it->name).text, White(), font);
  char text[64];
  FormatDurability(text, sizeof text, sq.hp, sq.hpMax);
  Text(x + 150, y + 3, text, White(), small);
  // The squad gauge takes the unit's side colour, like the unit's own durability gauge.
  Gauge(sq.hp, sq.hpMax, x + 250, y + 6, 100, 8, SideColour(u->side));
}

void InfantryListDisp(float x, float y, int unit) {
  const UnitDataRecord* u = UnitRow(unit);
  const UnitStatusRecord* t = u ? TypeRow(u->statusRow) : nullptr;
  if (!t) return;
  // The grid and the rows share SlotMax, so slots past it are never drawn even if they hold
  // squads. An empty slot leaves its grid row blank.
  const int n = SlotMax(*t);
  InfantryGrid(x, y, n);
  for (int slot = 0; slot <= n; slot++) InfantryRowDisp(x, y + 20.0f * slot, unit, slot);
}

void UnitPanelDisp(int x, int y, int unit) {
  const UnitDataRecord* u = UnitRow(unit);
  if (!u || !TypeRow(u->statusRow)) return;
  // The layout runs from the top: header, then gauges at +40 (shifted 70 right, past the icon),
  // tags at +70, the 90-high chart at +100, the diamond at +200 and the slot grid at +270.
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  TypeHeaderDisp(fx, fy, u->statusRow);
  UnitGaugeDisp(fx + 70, fy + 40, unit);
  SpecialTagDisp(fx, fy + 70, u->statusRow);
  UnitValueDisp(fx, fy + 100, unit);
  UnitEffectDisp(fx, fy + 200, unit);
  InfantryListDisp(fx, fy + 270, unit);
}

namespace {

// The type panel; the middle line is the special tags or the production line.
void TypePanel(int x, int y, int type, bool production) {
  const UnitStatusRecord* t = TypeRow(type);
  if (!t) return;
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  TypeHeaderDisp(fx, fy, type);
  TypeGaugeDisp(fx + 70, fy + 40, type);
  if (production) {
    // A negative build time shows as 00:00. A time of 27000 ticks reads 01:30: 27000 / 18000 gives
    // 1 hour, and 27000 / 300 gives 90 minutes, of which 90 % 60 is 30.
    const int time = t->buildTime < 0 ? 0 : t->buildTime;
    char text[96];
    std::snprintf(text, sizeof text, "生産価格 %d  生産時間 %02d:%02d", t->price, time / 18000,
                  time / kTicksPerMinute % 60);
    Opaque();
    Text(fx, fy + 75, text, White(), GameConfig.fontMain);
  } else {
    SpecialTagDisp(fx, fy + 70, type);
  }
  TypeValueDisp(fx, fy + 100, type);
  TypeEffectDisp(fx, fy + 200, type);
  // A type has no squads, so only the empty grid is drawn.
  InfantryGrid(fx, fy + 270, SlotMax(*t));
}

}  // namespace

void UnitTypePanelDisp(int x, int y, int type) { TypePanel(x, y, type, false); }

void ProductionPanelDisp(int x, int y, int type) { TypePanel(x, y, type, true); }

void ProductionTimeDisp(int x, int y, int type, int side, int progress) {
  const UnitStatusRecord* t = TypeRow(type);
  if (!t) return;
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  TypeHeaderDisp(fx, fy, type);
  const int time = t->buildTime;
  // The pulse colour number follows the side: side 1 gives 3, side 2 gives 4, side 3 gives 1 and
  // any other side -1.
  const int pulse = side == 1 ? 3 : (side == 2 ? 4 : (side == 3 ? 1 : -1));
  Opaque();
  // A build time of zero or less makes Gauge draw nothing, though the text below still shows.
  Gauge(static_cast<float>(progress), static_cast<float>(time), fx + 75, fy + 45, 210, 10,
        static_cast<unsigned int>(PulseColor(pulse)));
  // A production that has run past its time has nothing left, and the
  // finishing hour is read on a day's clock.
  const long long left = static_cast<long long>(time) - progress;
  // For example, time 9000 and progress 3000 leave 6000 ticks, so m is 20 and shows as 00:20. With
  // the clock at 1430, the finish is (1430 + 20) % 1440 = 10, shown as 00:10. The long long keeps
  // time - progress from overflowing an int.
  const int m = left > 0 ? static_cast<int>(left / kTicksPerMinute) : 0;
  int f = (BattleClock.now + m) % kMinutesPerDay;
  // The modulo keeps a negative clock's sign, so a day is added back to bring f into 0..1439.
  if (f < 0) f += kMinutesPerDay;
  char text[96];
  std::snprintf(text, sizeof text, "あと %02d:%02d  完成予定 %02d:%02d時", m / 60, m % 60, f / 60,
                f % 60);
  Opaque();
  Text(fx + 5, fy + 67, text, White(), GameConfig.fontMain);
}

void InfantryPanelDisp(float x, float y, int infantryType) {
  const InfantryStatusRecord* it = InfantryRow(infantryType);
  if (!it) return;
  Opaque();
  const int font = GameConfig.fontMain, small = GameConfig.fontSmall;
  Icon(x, y, InfantryIcon(*it));
  Text(x + 70, y, Name(it->name).text, White(), font);
  char text[64];
  FormatDurability(text, sizeof text, it->hp, it->hp);
  Text(x + 80, y + 45, text, White(), small);
  Gauge(it->hp, it->hp, x + 200, y + 48, 100, 8, Cyan());
  static const char* const kFormats[16] = {
      "攻撃 %+.0f%%",   "防御 %+.0f%%",   "移動 %+.0f%%",     "射程 %+.0f%%",
      "索敵 %+.0f%%",   "建設 %+.0f%%",   "対精密 %+.0f%%",   "対二足 %+.0f%%",
      "対多脚 %+.0f%%", "対歩兵 %+.0f%%", "対建造物 %+.0f%%", "道路 %+.0f%%",
      "不整地 %+.0f%%", "水上 %+.0f%%",   "砂漠 %+.0f%%",     "雪原 %+.0f%%",
  };
  float value[16];
  // The values follow kFormats' order: six general bonuses, then the target-kind bonuses from
  // index 6 and the ground bonuses from index 11.
  for (int i = 0; i < 6; i++) value[i] = it->bonus[i];
  for (int i = 0; i < TARGET_KIND_COUNT; i++) value[6 + i] = it->kindBonus[i];
  for (int i = 0; i < GROUND_KIND_COUNT; i++) value[11 + i] = it->groundBonus[i];
  int shown = 0;
  // Lines fill two columns 180 apart, then move down 20. The third line shown goes at (x, y + 110)
  // and the fourth at (x + 180, y + 110).
  auto line = [&](const char* t) {
    Text(x + 180.0f * (shown % 2), y + 70 + 20.0f * (shown / 2), t, White(), font);
    shown++;
  };
  for (int i = 0; i < 16; i++) {
    // Zero bonuses are left out and the rest close up. A bonus of 0.15 reads +15% and -0.2 reads
    // -20%.
    if (value[i] == 0) continue;
    std::snprintf(text, sizeof text, kFormats[i], value[i] * 100);
    line(text);
  }
  // Repair and heal continue the same two-column flow after the bonuses, as whole numbers.
  if (it->repair != 0) {
    std::snprintf(text, sizeof text, "自動修理 %d", it->repair);
    line(text);
  }
  if (it->heal != 0) {
    std::snprintf(text, sizeof text, "歩兵回復 %d", it->heal);
    line(text);
  }
}

void StatusPanelImagesFree() {
  // This deletes only handles the panels loaded themselves and clears tried, so the next use
  // outside a battle loads the icons again.
  for (int k = 0; k < 4; k++) {
    if (gKindIcons.handle[k] != -1) ImageDelete(gKindIcons.handle[k]);
    gKindIcons.handle[k] = -1;
    gKindIcons.tried[k] = false;
  }
}

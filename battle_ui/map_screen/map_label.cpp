// The compact label beside the thing under the mouse on the map screen.

#include <cmath>

#include "battle/core/battle_state.h"
#include "battle/driver/battle_markers.h"
#include "battle/forts/battle_object.h"
#include "battle/forts/fort.h"
#include "battle/infantry/infantry.h"
#include "battle/units/unit.h"
#include "battle_ui/map_screen/map_screen.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "shell/battle_tables.h"
#include "shell/config.h"
#include "shell/math_util.h"
#include "shell/ui/system_graph.h"
#include "shell/ui/widgets.h"

namespace {

// Index into SystemGraph.number, drawn by Piece after the soldier count digit; Rewards also passes
// it as a NUMBER_KIND_SPECIAL sign.
constexpr int kSoldierSign = 17;
constexpr int kFundsLetter = 9;
constexpr int kMedalLetter = 10;

// Sides 1, 2 and 3 each get their own bar colour; any other side value, 0 included, draws white.
unsigned int SideColour(int side) {
  switch (side) {
    case 1: return ColorToScreen(0, 255, 255);
    case 2: return ColorToScreen(255, 0, 160);
    case 3: return ColorToScreen(160, 255, 0);
    default: return ColorToScreen(255, 255, 255);
  }
}

void Centred(int image, float x, float y, double scale) {
  if (image != -1) ImageDrawRotated(static_cast<int>(x), static_cast<int>(y), scale, 0, image, 1);
}

// Gives BattleDispImages entry n, or -1 when n is outside the table, so callers test one value for
// both a bad index and a missing image.
int Disp(int n) { return n >= 0 && n < BATTLE_DISP_IMAGES ? BattleDispImages[n] : -1; }

// Draws a digit sprite at half scale, centred on (x, y); indexes outside SYSTEM_NUMBER_COUNT draw
// nothing.
void Piece(int n, float x, float y) {
  if (n >= 0 && n < SYSTEM_NUMBER_COUNT) Centred(SystemGraph.number[n], x, y, 0.5);
}

// A bar of w x h from (x, y): the part filled in colour, the rest black.
void Bar(int x, int y, int w, int h, float part, unsigned int colour) {
  // The filled width comes in pixels, not as a fraction: hp 30 of 120 on a 40-wide bar arrives as
  // 10. ClampValue keeps it within 0..w.
  const int fill = static_cast<int>(ClampValue(0.0f, part, static_cast<float>(w)));
  BoxDraw(x, y, x + w, y + h, ColorToScreen(0, 0, 0), 1);
  if (fill > 0) BoxDraw(x, y, x + fill, y + h, colour, 1);
}

// The credit line of a thing that is not own: funds, soldiers and medals,
// each only when positive, from (x, y) to the right.
void Rewards(float x, float y, int funds, int soldiers, int medals) {
  if (funds > 0) {
    NumberDisp(NUMBER_KIND_DIGITS, funds, x, y, 0.5f, 0, 0.8f, 1.0f, 1, 1);
    NumberDisp(NUMBER_KIND_LETTER, kFundsLetter, x, y, 0.5f, 0, 0.8f, 1.0f, 1, 1);
    // Each amount shown moves the next one 10 pixels to the right.
    x += 10;
  }
  if (soldiers > 0) {
    NumberDisp(NUMBER_KIND_DIGITS, soldiers, x, y, 0.5f, 0, 0.8f, 1.0f, 1, 1);
    NumberDisp(NUMBER_KIND_SPECIAL, kSoldierSign, x, y, 0.5f, 0, 0.8f, 1.0f, 1, 1);
    x += 10;
  }
  // Medals draw as separate icons 16 pixels apart, at most 20 of them.
  for (int k = 0; k < medals && k < 20; k++)
    if (SystemGraph.letter[kMedalLetter] != -1)
      ImageDrawRotated(static_cast<int>(x + 8 + 16 * k), static_cast<int>(y + 8), 0.5, 0,
                       SystemGraph.letter[kMedalLetter], 1);
}

void UnitLabel(int x, int y, const UnitDataRecord& u) {
  const UnitStatusRecord* row =
      u.statusRow >= 0 && u.statusRow < UNIT_STATUS_COUNT ? &UnitStatus[u.statusRow] : nullptr;
  // -1 when the unit has no valid status row or the row's icon is out of range; Centred skips -1.
  const int pilot = row && row->pilotIcon >= 0 && row->pilotIcon < PILOT_ICON_COUNT
                        ? StatusGraph.pilot[row->pilotIcon]
                        : -1;
  if (u.playerSlot > 0) {
    Centred(pilot, x, y - 20.0f, 0.5);
    // The slot digit sits above and to the left of the pilot picture.
    Piece(u.playerSlot, x - 16.0f, y - 36.0f);
  }
  if (u.face == 1) Centred(pilot, x, y - 20.0f, 0.5);
  if (u.side != 1) {
    // Units carry funds and medals; soldiers are no prize of theirs.
    Rewards(x - 20.0f, y + 5.0f, u.credit, 0, u.medal);
  }
  const int legs = row ? row->legKind : -1;
  if (u.hpMax >= 1) {
    // Leg kinds 0 to 2 pick images 34 to 36; any other kind, or no status row, falls back to 37,
    // the image forts and objects also use.
    const int icon = legs >= 0 && legs <= 2 ? 34 + legs : 37;
    if (Disp(icon) != -1) ImageDraw(x - 45, y - 14, Disp(icon), 1);
  }
  if (u.side == 1 && u.autoMode && Disp(44) != -1) ImageDraw(x - 20, y - 57, Disp(44), 1);
  const int soldiers = InfantryCount(&u);
  if (soldiers > 0) {
    // Only one digit fits, so counts of 10 or more show as 9.
    Piece(soldiers < 10 ? soldiers : 9, x + 32.0f, y - 4.0f);
    Piece(kSoldierSign, x + 48.0f, y - 4.0f);
  }
  // Units with leg kind 3 get neither bar. For example, hp 30 with hpMax 120 gives 30*40/120 = 10
  // filled pixels; the division is integer before the value becomes the float width.
  if (u.hpMax >= 1 && legs != 3) Bar(x - 20, y, 40, 3, u.hp * 40 / u.hpMax, SideColour(u.side));
  // Morale is read as a percentage: 50 fills 20 of the 40 pixels. At exactly 100 the bar pulses
  // instead of showing yellow.
  if (row && row->specials[0] >= 0 && legs != 3)
    Bar(x - 20, y + 3, 40, 3, u.morale * 40 * 0.01f,
        u.morale == 100 ? static_cast<unsigned int>(PulseColor(0)) : ColorToScreen(255, 255, 0));
}

void FortLabel(int x, int y, const FortRecord& f) {
  if (f.side != 1) Rewards(x - 20.0f, y + 5.0f, f.captureFunds, f.captureSoldiers, f.captureMedals);
  TextDrawFont(x - 20, y - 15, f.name, ColorToScreen(255, 255, 255), GameConfig.fontSmall);
  if (Disp(37) != -1) ImageDraw(x - 45, y - 14, Disp(37), 1);
  if (f.hpMax >= 1) {
    // While hitFlash counts, the bar turns full and white for 4 frames out of every 8, blinking
    // against the side-coloured hp.
    const bool flash = f.hitFlash > 0 && f.hitFlash % 8 < 4;
    Bar(x - 20, y, 40, 4, flash ? 40.0f : f.hp * 40 / f.hpMax,
        flash ? ColorToScreen(255, 255, 255) : SideColour(f.side));
  }
}

void ObjectLabel(int x, int y, const ObjectRecord& o) {
  // An object with hpMax under 1 gets no label at all. One with buildTime under 1 gets the icon
  // but no bar.
  if (o.hpMax < 1) return;
  if (Disp(37) != -1) ImageDraw(x - 45, y - 14, Disp(37), 1);
  if (o.buildTime < 1) return;
  // While the object is hit the bar is full and white. Once it is active it shows hp in its side
  // colour. Before that it shows build progress in yellow: 30 of 120 fills 10 pixels.
  if (o.hitFlash > 0) Bar(x - 20, y, 40, 4, 40.0f, ColorToScreen(255, 255, 255));
  else if (o.active == 1) Bar(x - 20, y, 40, 4, o.hp * 40 / o.hpMax, SideColour(o.side));
  else Bar(x - 20, y, 40, 4, o.buildProgress * 40 / o.buildTime, ColorToScreen(255, 255, 0));
}

}  // namespace

// The blend and tint are reset first. Each kind's index is bounds-checked and its record must be
// live before a label draws; a ground point or nothing pointed draws nothing.
void MapLabelDisp(int x, int y, const TargetRef& pointed) {
  DrawSetBlend(BLEND_NONE, 255);
  DrawSetTint(255, 255, 255);
  switch (pointed.type) {
    case TARGET_UNIT:
      if (pointed.unit >= 0 && pointed.unit < UNIT_COUNT && UnitData[pointed.unit].state > 0)
        UnitLabel(x, y, UnitData[pointed.unit]);
      break;
    case TARGET_FORT:
      if (pointed.fort >= 0 && pointed.fort < FORT_COUNT && FortTable[pointed.fort].inUse == 1)
        FortLabel(x, y, FortTable[pointed.fort]);
      break;
    case TARGET_OBJECT:
      if (pointed.object >= 0 && pointed.object < OBJECT_COUNT &&
          ObjectTable[pointed.object].state > 0)
        ObjectLabel(x, y, ObjectTable[pointed.object]);
      break;
    default: break;
  }
}

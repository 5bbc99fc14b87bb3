// The 2D overlay over every unit the player can see: pilot icon, unit
// number, speaking mark, low-HP and repair squares, rewards, legs and
// automatic-mode icons, squad count, HP and morale bars.
//
// Every number read from a table or a unit row is checked before it picks
// an image: a pilot icon, a unit number or an icon that is not there draws
// nothing. The bars never run past their 40 pixels (HP can exceed a maximum
// that a timer has just lowered), and the medal marks stop at what fits
// beside the bars.

#include <cmath>

#include "battle/core/battle_state.h"
#include "battle/driver/battle_camera.h"
#include "battle/driver/battle_markers.h"
#include "battle/infantry/infantry.h"
#include "battle/mission/battle_sound.h"
#include "battle/units/unit.h"
#include "battle/units/unit_draw.h"
#include "platform/draw3d.h"
#include "platform/graphics.h"
#include "shell/battle_tables.h"
#include "shell/ui/system_graph.h"
#include "shell/ui/widgets.h"

namespace {

constexpr int kBarLength = 40;
constexpr int kBarHeight = 3;
// Ten medal marks already reach past the bars and the legs icon.
constexpr int kMedalMarksMax = 10;

int PosMod(int v, int m) {
  const int r = v % m;
  return r < 0 ? r + m : r;
}

const UnitStatusRecord* TypeOf(const UnitDataRecord* unit) {
  const int row = unit->statusRow;
  return row >= 0 && row < UNIT_STATUS_COUNT ? &UnitStatus[row] : nullptr;
}

void Icon(int x, int y, int image) {
  if (image >= 0) ImageDrawRotated(x, y, 0.5, 0.0, image, 1);
}

int PilotIcon(const UnitStatusRecord* type) {
  if (!type || type->pilotIcon < 0 || type->pilotIcon >= PILOT_ICON_COUNT) return -1;
  return StatusGraph.pilot[type->pilotIcon];
}

int NumberPiece(int n) { return n >= 0 && n < SYSTEM_NUMBER_COUNT ? SystemGraph.number[n] : -1; }

int DispImage(int n) { return n >= 0 && n < BATTLE_DISP_IMAGES ? BattleDispImages[n] : -1; }

// The filled part of a bar: value / max of its length, within 0..40.
int BarFill(float value, float max) {
  const float w = value * static_cast<float>(kBarLength) / max;
  if (!(w > 0.0f)) return 0;
  return w >= static_cast<float>(kBarLength) ? kBarLength : static_cast<int>(w);
}

void Bar(int x, int y, int filled, unsigned int colour) {
  BoxDraw(x + filled, y, x + kBarLength, y + kBarHeight, ColorToScreen(0, 0, 0), 1);
  BoxDraw(x, y, x + filled, y + kBarHeight, colour, 1);
}

unsigned int SideColour(int side) {
  switch (side) {
    case 1: return ColorToScreen(0, 255, 255);
    case 2: return ColorToScreen(255, 0, 160);
    case 3: return ColorToScreen(160, 255, 0);
    default: return ColorToScreen(255, 255, 255);
  }
}

void Square(int x, int y, unsigned int colour, int alpha) {
  DrawSetBlend(BLEND_ALPHA, alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha));
  BoxDraw(x - 16, y - 36, x + 16, y - 4, colour, 1);
  DrawSetBlend(BLEND_NONE, 255);
}

void PilotMarks(const UnitDataRecord* u, const UnitStatusRecord* type, int x, int y) {
  const int frame = BattleState.frame;
  if (u->playerSlot > 0 || u->face == 1) Icon(x, y - 20, PilotIcon(type));
  if (u->playerSlot > 0) {
    Icon(x - 16, y - 36, NumberPiece(u->playerSlot));
    if (u->pilot >= 1 && PosMod(frame, 40) > 10 && VoiceIsPlaying(u->pilot)) {
      Icon(x + 16, y - 36, SystemGraph.letter[11]);
    }
  }
  if (u->face != 1 && u->playerSlot <= 0) return;
  if (u->hp < 0.3f * u->hpMax) Square(x, y, ColorToScreen(255, 0, 0), (40 - PosMod(frame, 40)) * 6);
  if (u->repairGlow > 0) Square(x, y, ColorToScreen(0, 255, 0), u->repairGlow * 2);
}

void Rewards(const UnitDataRecord* u, int x0, int y0) {
  float x = static_cast<float>(x0 - 20), y = static_cast<float>(y0 + 5);
  if (u->credit > 0) {
    NumberDisp(NUMBER_KIND_DIGITS, u->credit, x, y, 0.5f, 0, 0.8f, 1, 1, 1);
    NumberDisp(NUMBER_KIND_LETTER, 9, x, y, 0.5f, 0, 0.8f, 1, 1, 1);
  }
  x += 10;
  const int medals = u->medal < kMedalMarksMax ? u->medal : kMedalMarksMax;
  for (int i = 0; i < medals; i++) {
    Icon(static_cast<int>(x + 8), static_cast<int>(y + 8), SystemGraph.letter[10]);
    x += 16;
  }
}

}  // namespace

void UnitDisp(UnitDataRecord* u) {
  if (u->state == UNIT_FREE) return;
  const Vec3& p = u->body.pos;
  if (!WorldPosOnScreen(p.x, p.y, p.z, 120, 120)) return;
  const Vec3 s = WorldToScreen(p.x, p.y + u->body.half.y + 60, p.z);
  // A point behind the eye has no place on the screen.
  if (!(s.z >= 0.0f && s.z <= 1.001f) || !(std::fabs(s.x) < 1e6f) || !(std::fabs(s.y) < 1e6f))
    return;
  const int x = static_cast<int>(s.x), y = static_cast<int>(s.y - 20);
  const UnitStatusRecord* type = TypeOf(u);
  const int legKind = type ? type->legKind : -1;
  DrawSetBlend(BLEND_NONE, 255);
  DrawSetTint(255, 255, 255);

  PilotMarks(u, type, x, y);
  if (u->side != 1) Rewards(u, x, y);
  if (u->hpMax >= 1) {
    const int legs = legKind >= 0 && legKind <= 2 ? 34 + legKind : 37;
    const int image = DispImage(legs);
    if (image >= 0) ImageDraw(x - 45, y - 14, image, 0);
  }
  if (u->side == 1 && u->autoMode == 1) {
    const int image = DispImage(44);
    if (image >= 0) ImageDraw(x - 20, y - 57, image, 0);
  }
  const int squads = InfantryCount(u);
  if (squads > 0) {
    Icon(x + 32, y - 4, NumberPiece(squads));
    Icon(x + 48, y - 4, NumberPiece(17));
  }
  if (legKind == LEG_INFANTRY) return;
  if (u->hpMax >= 1) {
    const int bx = x - 20;
    Bar(bx, y, BarFill(u->hp, u->hpMax), SideColour(u->side));
    if (u->hitFlash > 0 && u->hitFlash % 8 < 4)
      BoxDraw(bx, y, bx + kBarLength, y + kBarHeight, ColorToScreen(255, 255, 255), 1);
  }
  if (type && type->specials[0] >= 0) {
    const unsigned int colour =
        u->morale >= 100 ? static_cast<unsigned int>(PulseColor(0)) : ColorToScreen(255, 255, 0);
    Bar(x - 20, y + kBarHeight, BarFill(static_cast<float>(u->morale), 100.0f), colour);
  }
}

void UnitDispAll() {
  if (BattleState.mode == MODE_CUT_IN || BattleState.mode == MODE_MODAL) return;
  for (UnitDataRecord& u : UnitData) {
    if (u.state == UNIT_FREE || !UnitIsVisible(&u)) continue;
    InfantryDispAll(&u);
    UnitDisp(&u);
  }
}

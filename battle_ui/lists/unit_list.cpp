/*
 * Draws and handles the unit list. Each side-1 unit in use and not on automatic gets a row: a card
 * when its player slot is 1 to 10, else a small chip. Layout rebuilds the rows from UnitData every
 * draw, and the draw adds images to the pass records, so the order the passes are flushed decides
 * what covers what. UnitListUpdate hit-tests the rows of the last draw, points PointedThing at the
 * hovered unit and turns clicks into requests; UnitHotKey turns slot keys into requests by battle
 * mode.
 */
#include "battle_ui/lists/unit_list.h"

#include "battle/core/battle_panels.h"
#include "battle/core/battle_state.h"
#include "battle/driver/battle_camera.h"
#include "battle/driver/battle_markers.h"
#include "battle/infantry/infantry.h"
#include "battle/mission/battle_sound.h"
#include "battle/mission/pointed_thing.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "battle_ui/lists/list_panel.h"
#include "platform/graphics.h"
#include "shell/battle_tables.h"
#include "shell/bgm_sound.h"
#include "shell/input_action.h"
#include "shell/math_util.h"
#include "shell/ui/draw_helpers.h"
#include "shell/ui/system_graph.h"

namespace {

constexpr int kHiddenX = -400;
constexpr int kRestX = 5;
constexpr int kSlots = 10;
constexpr int kCardW = 32, kCardH = 56;
constexpr int kChipW = 20, kChipH = 24;
constexpr int kPieceSoldier = 17;
constexpr int kLetterSpeaking = 11;

// Null for a status row outside the table, which gives no pilot or vehicle icon.
const UnitStatusRecord* TypeOf(const UnitDataRecord& u) {
  return u.statusRow >= 0 && u.statusRow < UNIT_STATUS_COUNT ? &UnitStatus[u.statusRow] : nullptr;
}

// Out-of-range numbers give -1, which the passes drop.
int DispImage(int n) { return n >= 0 && n < BATTLE_DISP_IMAGES ? BattleDispImages[n] : -1; }
int NumberPiece(int n) { return n >= 0 && n < SYSTEM_NUMBER_COUNT ? SystemGraph.number[n] : -1; }

int PilotIcon(const UnitDataRecord& u) {
  const UnitStatusRecord* t = TypeOf(u);
  return t && t->pilotIcon >= 0 && t->pilotIcon < PILOT_ICON_COUNT ? StatusGraph.pilot[t->pilotIcon]
                                                                   : -1;
}

int VehicleIcon(const UnitDataRecord& u) {
  const UnitStatusRecord* t = TypeOf(u);
  return t && t->unitIcon >= 0 && t->unitIcon < VEHICLE_ICON_COUNT
             ? StatusGraph.vehicle[t->unitIcon]
             : -1;
}

// The order state icon: by the kind of the order being carried out.
int OrderIcon(const UnitDataRecord& u) {
  // With no order, the attack icon shows while an attack target is set; kinds not listed fall back
  // to 20. The numbers index BattleDispImages.
  switch (u.orders[0].kind) {
    case ORDER_NONE: return TargetIsOn(&u.attackTarget) ? 22 : 20;
    case ORDER_MOVE: return 21;
    case ORDER_ATTACK: return 22;
    case ORDER_FORT: return 23;
    case ORDER_ORGANIZE: return 24;
    case ORDER_SPECIAL: return 27;
    case ORDER_BUILD: return 25;
    case ORDER_OBJECT: return 26;
    default: return 20;
  }
}

// A remainder that is never negative: -3 modulo 40 gives 37, so the blinks keep their rhythm for a
// negative frame count.
int PosMod(int v, int m) {
  const int r = v % m;
  return r < 0 ? r + m : r;
}

bool RowUsed(const UnitDataRecord& u) {
  return u.state != UNIT_FREE && u.side == 1 && u.autoMode == 0;
}

// The pieces of every card and chip of a frame, drawn pass by pass.
struct Passes {
  // One sprite per row for the order, icon and speaking passes; three per row for the pieces: the
  // squad count, the soldier piece and the slot number.
  PanelSpritePass<PANEL_UNIT_ROWS> orders, icons, speaking;
  PanelSpritePass<3 * PANEL_UNIT_ROWS> pieces;
};
Passes gPasses;

// The low-HP blink and the repair flash over a square of the card.
void Flashes(const UnitDataRecord& u, int x1, int y1, int x2, int y2) {
  // Below 30% HP the square blinks red with alpha (40 - frame mod 40) * 6, from 240 down to 6 over
  // each 40 frames.
  if (u.hp < 0.3f * u.hpMax) {
    DrawSetBlend(BLEND_ALPHA, (40 - PosMod(BattleState.frame, 40)) * 6);
    BoxDraw(x1, y1, x2, y2, ColorToScreen(255, 0, 0), 1);
  }
  if (u.repairGlow >= 1) {
    // The repair flash's alpha is twice repairGlow, held to 255: 100 gives 200, 200 gives 255.
    const int a = 2 * u.repairGlow;
    DrawSetBlend(BLEND_ALPHA, a > 255 ? 255 : a);
    BoxDraw(x1, y1, x2, y2, ColorToScreen(0, 255, 0), 1);
  }
  // Blending is reset so the shapes drawn next are opaque.
  DrawSetBlend(BLEND_NONE, 255);
}

// A bar of value / max of w pixels, the rest black; white while the unit
// flashes from a hit. The fill stays inside the bar whatever the values.
void Bar(int x, int y1, int y2, int w, float value, float max, unsigned int colour, bool flash) {
  if (flash) {
    BoxDraw(x, y1, x + w, y2, ColorToScreen(255, 255, 255), 1);
    return;
  }
  // A max of zero or below, or a negative or NaN fraction, gives no fill; 50 HP of 200 on the
  // 32-pixel card bar fills 8.
  float f = max > 0 ? value * w / max : 0;
  if (!(f > 0)) f = 0;
  if (f > w) f = static_cast<float>(w);
  const int fill = static_cast<int>(f);
  BoxDraw(x + fill, y1, x + w, y2, ColorToScreen(0, 0, 0), 1);
  BoxDraw(x, y1, x + fill, y2, colour, 1);
}

bool HitFlash(const UnitDataRecord& u) { return u.hitFlash >= 1 && u.hitFlash % 8 < 4; }

void Squads(const UnitDataRecord& u, float x, float y, float dx, float scale) {
  const int n = InfantryCount(&u);
  if (n < 1) return;
  gPasses.pieces.Add(NumberPiece(n), x, y, scale);
  gPasses.pieces.Add(NumberPiece(kPieceSoldier), x + dx, y, scale);
}

// The pictures under a card's or chip's shapes: the order icon and the pilot
// icon of a card, the vehicle icon of a chip.
void Pictures(const UnitDataRecord& u, int gx, int gy, bool card) {
  if (card) {
    gPasses.orders.Add(DispImage(OrderIcon(u)), static_cast<float>(gx), static_cast<float>(gy), 0);
    gPasses.icons.Add(PilotIcon(u), gx + 16.0f, gy + 32.0f, 0.5f);
  } else {
    gPasses.icons.Add(VehicleIcon(u), gx + 10.0f, gy + 10.0f, 0.3f);
  }
}

void Card(const UnitDataRecord& u, int gx, int gy, int slot, bool hovered) {
  Flashes(u, gx, gy + 16, gx + kCardW, gy + 48);
  if (u.hpMax >= 1)
    Bar(gx, gy + 48, gy + 52, kCardW, u.hp, u.hpMax, ColorToScreen(0, 255, 255), HitFlash(u));
  const unsigned int morale =
      u.morale == 100 ? static_cast<unsigned int>(PulseColor(0)) : ColorToScreen(255, 255, 0);
  // Morale is scaled to the card width and measured against that width, so morale 50 fills 16 of
  // 32 pixels; full morale pulses instead of showing yellow.
  Bar(gx, gy + 51, gy + 55, kCardW, static_cast<float>(u.morale) * 0.01f * kCardW, kCardW, morale,
      false);
  BoxDraw(gx, gy, gx + kCardW, gy + kCardH,
          hovered ? ColorToScreen(255, 0, 0) : ColorToScreen(255, 255, 255), 0);
  // The speaking mark shows only while the pilot's voice plays, and is hidden for frames 0 to 10
  // of every 40, which makes it blink.
  if (u.pilot >= 1 && PosMod(BattleState.frame, 40) > 10 && VoiceIsPlaying(u.pilot) == 1) {
    gPasses.speaking.Add(SystemGraph.letter[kLetterSpeaking], gx + 32.0f, gy + 16.0f, 0.5f);
  }
  // The squad count with the soldier piece dx to its right; a unit with no infantry adds neither.
  Squads(u, gx + 8.0f, gy + 64.0f, 16, 0.5f);
  gPasses.pieces.Add(NumberPiece(slot), gx + 8.0f, gy + 24.0f, 0.5f);
}

void Chip(const UnitDataRecord& u, int gx, int gy, bool hovered) {
  Flashes(u, gx, gy, gx + kChipW, gy + kChipH - 4);
  if (u.hpMax >= 1)
    Bar(gx, gy + 20, gy + 23, kChipW, u.hp, u.hpMax, ColorToScreen(0, 255, 255), HitFlash(u));
  BoxDraw(gx, gy, gx + kChipW, gy + kChipH,
          hovered ? ColorToScreen(255, 0, 0) : ColorToScreen(255, 255, 255), 0);
  Squads(u, gx + 4.0f, gy + 31.0f, 12, 0.3f);
}

// Cards sit 40 apart by slot at y -72; chips go ten to a row 25 apart, each further row 40 higher,
// so the twelfth chip (chips 11) lands at x 25, y -160.
void Layout() {
  UnitListPanelRecord& p = UnitListPanel;
  int chips = 0;
  for (int r = 0; r < PANEL_UNIT_ROWS; r++) {
    const UnitDataRecord& u = UnitData[r];
    p.rowUsed[r] = RowUsed(u) ? 1 : 0;
    if (!p.rowUsed[r]) continue;
    const int s = UnitListSlot(u.playerSlot);
    if (s >= 1) {
      p.row[r] = PanelRowBox{40.0f * (s - 1), -72, kCardW, kCardH};
    } else {
      p.row[r] = PanelRowBox{25.0f * (chips % 10), -120.0f - 40.0f * (chips / 10), kChipW, kChipH};
      chips++;
    }
  }
}

// A target request clears keepCamera, so CommandCameraEnter moves the camera to the unit when the
// target screen opens.
void Request(bool target, int unit) {
  if (target) {
    BattleState.targetRequest = 1;
    BattleState.targetUnit = unit;
    BattleState.keepCamera = 0;
  } else {
    BattleState.commandRequest = 1;
    BattleState.commandUnit = unit;
  }
}

// The press is consumed so the same press does not also act elsewhere this frame.
bool Press(int action) {
  if (InputState(action) != 1) return false;
  InputConsume(action);
  return true;
}

}  // namespace

// Slots outside 1 to 10 count as 0, no slot, and give a chip instead of a card.
int UnitListSlot(int playerSlot) {
  return playerSlot >= 1 && playerSlot <= kSlots ? playerSlot : 0;
}

void UnitListReset() {
  UnitListPanelRecord& p = UnitListPanel;
  p.shown = 1;
  p.x = -600;
  p.y = 590;
  for (int r = 0; r < PANEL_UNIT_ROWS; r++) {
    p.rowUsed[r] = 0;
    p.row[r] = PanelRowBox{0, 0, 32, 32};
  }
  p.hovered = -1;
}

void UnitListDraw() {
  bool slidingIn = false;
  // Nothing is laid out or drawn while the panel is off; the rows keep what the last draw left.
  if (!ListPanelSlide(UnitListPanel.shown, &UnitListPanel.x, kHiddenX, kRestX, &slidingIn)) return;
  Layout();
  UnitListPanelRecord& p = UnitListPanel;
  DrawSetBlend(BLEND_NONE, 255);
  DrawSetTint(255, 255, 255);
  // In the order each card draws its pieces, kind by kind over all cards:
  // the pictures, the shapes over them, the marks over those.
  for (int pass = 0; pass < 2; pass++) {
    for (int r = 0; r < PANEL_UNIT_ROWS; r++) {
      if (!p.rowUsed[r]) continue;
      const UnitDataRecord& u = UnitData[r];
      const int gx = p.x + UiTrunc(p.row[r].x), gy = p.y + UiTrunc(p.row[r].y);
      const int s = UnitListSlot(u.playerSlot);
      if (pass == 0) {
        Pictures(u, gx, gy, s >= 1);
      } else if (s >= 1) {
        Card(u, gx, gy, s, p.hovered == r);
      } else {
        Chip(u, gx, gy, p.hovered == r);
      }
    }
    if (pass == 0) {
      PanelSpritesDraw(gPasses.orders);
      PanelSpritesDraw(gPasses.icons);
    }
  }
  PanelSpritesDraw(gPasses.speaking);
  PanelSpritesDraw(gPasses.pieces);
}

void UnitListUpdate() {
  UnitListPanelRecord& p = UnitListPanel;
  if (!ListPanelAnswers(p.shown, &p.hovered)) return;
  int found = -1;
  // The first used row in table order under the mouse wins.
  for (int r = 0; r < PANEL_UNIT_ROWS && found < 0; r++) {
    if (!p.rowUsed[r]) continue;
    const int x1 = p.x + UiTrunc(p.row[r].x), y1 = p.y + UiTrunc(p.row[r].y);
    if (MouseInXYXY(x1, y1, x1 + UiTrunc(p.row[r].w), y1 + UiTrunc(p.row[r].h))) found = r;
  }
  if (found >= 0 && found != p.hovered) SSEPlay(1);
  p.hovered = found;
  if (found < 0) return;
  const UnitDataRecord& u = UnitData[found];
  PointedThingRecord& pt = PointedThing;
  // The hovered unit becomes the pointed thing, marked at its body position with the ground cell
  // under it.
  pt.kind = POINTED_UNIT;
  pt.unit = found;
  pt.side = 1;
  pt.marker = u.body.pos;
  BlockGroundCell(u.body.pos.x, u.body.pos.y, u.body.pos.z, &pt.cellX, &pt.cellY, &pt.cellZ);
  // Decide asks for the target screen and cancel for the command screen; a unit on automatic gets
  // a status request for either.
  if (Press(ACTION_DECIDE)) {
    if (u.autoMode) {
      PendingCommand.status = PendingRequest{1, found};
    } else {
      Request(true, found);
    }
  }
  if (Press(ACTION_CANCEL)) {
    if (u.autoMode) {
      PendingCommand.status = PendingRequest{1, found};
    } else {
      Request(false, found);
    }
  }
}

void UnitHotKey() {
  int slot = 0, press = 0;
  // Only the first slot key with a result of 1 or 2 is taken and reset this call; a later key
  // keeps its result for the next call.
  for (int k = 1; k <= kSlots && slot == 0; k++) {
    const int result = TapHoldState[k].result;
    if (result != 1 && result != 2) continue;
    TapHoldState[k].result = 0;
    slot = k;
    press = result;
  }
  if (slot == 0) return;
  int unit = -1;
  for (int r = 0; r < PANEL_UNIT_ROWS && unit < 0; r++)
    if (UnitData[r].state > 0 && UnitListSlot(UnitData[r].playerSlot) == slot) unit = r;
  if (unit < 0) return;
  switch (BattleState.mode) {
    // In free command, a result of 1 asks for the target screen and 2 for the command screen; in
    // the special target and build site screens the key only moves the camera to the unit.
    case MODE_FREE: Request(press == 1, unit); break;
    case MODE_COMMAND: Request(false, unit); break;
    case MODE_TARGET: Request(true, unit); break;
    case MODE_SPECIAL_TARGET:
    case MODE_BUILD_SITE: CameraControl.lookAt = UnitData[unit].body.pos; break;
    case MODE_OPERATION: PendingCommand.operation = PendingRequest{1, unit}; break;
    case MODE_STATUS: PendingCommand.status = PendingRequest{1, unit}; break;
    default: break;
  }
}

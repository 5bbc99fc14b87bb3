/*
 * Draws the fort list and handles the mouse on it. FortListDraw recomputes which table rows are in
 * use, eases their boxes into a stack, draws each bar and batches the dock icons into one pass
 * drawn after all bars. FortListUpdate hit-tests the boxes left by the last draw, points
 * PointedThing at the hovered fort and leaves a click as a pending fort command.
 */
#include "battle_ui/lists/fort_list.h"

#include <cstring>

#include "battle/core/battle_panels.h"
#include "battle/core/battle_state.h"
#include "battle/forts/fort.h"
#include "battle/mission/pointed_thing.h"
#include "battle/terrain/block_map.h"
#include "battle_ui/lists/list_panel.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "shell/battle_tables.h"
#include "shell/bgm_sound.h"
#include "shell/config.h"
#include "shell/input_action.h"
#include "shell/math_util.h"
#include "shell/ui/draw_helpers.h"
#include "shell/ui/system_graph.h"

namespace {

constexpr int kHiddenX = -200;
constexpr int kRestX = 5;
constexpr int kRowStep = 25;
constexpr int kBarW = 80;

// Side 1 is cyan, side 2 magenta, side 3 green; any other side draws white.
unsigned int SideColour(int side) {
  switch (side) {
    case 1: return ColorToScreen(0, 255, 255);
    case 2: return ColorToScreen(255, 0, 255);
    case 3: return ColorToScreen(0, 255, 0);
    default: return ColorToScreen(255, 255, 255);
  }
}

// Clamped to 0 through FORT_DOCKS - 1, so a fort always shows at least one dock and the dock
// arrays are never read past their end: a lastDock of -3 shows one dock.
int LastDock(const FortRecord& f) {
  return f.lastDock < 0 ? 0 : (f.lastDock > FORT_DOCKS - 1 ? FORT_DOCKS - 1 : f.lastDock);
}

const UnitStatusRecord* TypeOf(int type) {
  return type >= 0 && type < UNIT_STATUS_COUNT ? &UnitStatus[type] : nullptr;
}

int VehicleIcon(const UnitStatusRecord& t) {
  return t.unitIcon >= 0 && t.unitIcon < VEHICLE_ICON_COUNT ? StatusGraph.vehicle[t.unitIcon] : -1;
}

// The filled pixels of a w-pixel bar, held inside it whatever the values.
int Fill(float value, float max, int w) {
  if (!(max > 0)) return 0;
  const float f = value * w / max;
  if (!(f > 0)) return 0;
  return f >= w ? w : static_cast<int>(f);
}

// Black to the right of the fill, the side colour to its left.
void Strip(int x, int y1, int y2, int w, int fill, unsigned int colour) {
  BoxDraw(x + fill, y1, x + w, y2, ColorToScreen(0, 0, 0), 1);
  BoxDraw(x, y1, x + fill, y2, colour, 1);
}

// Room for one icon per dock of every row; the pass is flushed once after every bar is drawn, so
// the icons lie over the bars.
PanelSpritePass<PANEL_FORT_ROWS * FORT_DOCKS> gIcons;

void Bar(const FortRecord& f, int fx, int fy, const PanelRowBox& box) {
  const unsigned int white = ColorToScreen(255, 255, 255), side = SideColour(f.side);
  const int w = UiTrunc(box.w), h = UiTrunc(box.h);
  DrawSetBlend(BLEND_ALPHA, 80);
  BoxDraw(fx, fy, fx + w, fy + h, ColorToScreen(0, 0, 0), 1);
  DrawSetBlend(BLEND_NONE, 255);
  BoxDraw(fx, fy, fx + w, fy + h, white, 0);
  // The name field is copied into a buffer one byte longer and terminated, so a name filling the
  // whole field still ends.
  char name[FORT_NAME_SIZE + 1];
  std::memcpy(name, f.name, FORT_NAME_SIZE);
  name[FORT_NAME_SIZE] = '\0';
  TextDrawFont(fx, fy, name, white, GameConfig.fontSmall);
  if (f.hpMax >= 1) {
    // While hitFlash is 1 or more the bar turns white for 4 frames of every 8.
    if (f.hitFlash >= 1 && f.hitFlash % 8 < 4) {
      BoxDraw(fx, fy + 15, fx + kBarW, fy + 19, white, 1);
    } else {
      Strip(fx, fy + 15, fy + 19, kBarW, Fill(f.hp, f.hpMax, kBarW), side);
    }
  }
  for (int d = 0; d <= LastDock(f); d++) {
    // Docks are 20 pixels wide and start 80 pixels in, right of the durability bar.
    const int cx = fx + 80 + 20 * d;
    const UnitStatusRecord* t = TypeOf(f.dockUnitType[d]);
    if (!t) {
      // An empty dock, or a type outside the status table, shows a black strip and no icon.
      BoxDraw(cx, fy + 16, cx + 20, fy + 20, ColorToScreen(0, 0, 0), 1);
    } else {
      gIcons.Add(VehicleIcon(*t), cx + 10.0f, fy + 8.0f, 0.25f);
      if (t->buildTime >= 1) {
        Strip(cx, fy + 16, fy + 20, 20,
              Fill(f.dockProgress[d], static_cast<float>(t->buildTime), 20), side);
      }
    }
    BoxDraw(cx, fy, cx + 20, fy + 20, white, 0);
  }
}

}  // namespace

// The panel starts off to the left with every row unused and nothing hovered.
void FortListReset() {
  FortListPanelRecord& p = FortListPanel;
  p.shown = 1;
  p.x = kHiddenX;
  p.y = 5;
  for (int r = 0; r < PANEL_FORT_ROWS; r++) {
    p.rowUsed[r] = 0;
    p.row[r] = PanelRowBox{0, 0, 0, 0};
  }
  p.hovered = -1;
}

void FortListDraw() {
  FortListPanelRecord& p = FortListPanel;
  bool in = false;
  if (!ListPanelSlide(p.shown, &p.x, kHiddenX, kRestX, &in)) return;
  int n = 0;
  for (int r = 0; r < PANEL_FORT_ROWS; r++) {
    const FortRecord& f = FortTable[r];
    // Rows in use are recomputed every draw from the fort table; FortListUpdate works from what
    // the last draw left.
    p.rowUsed[r] = f.inUse > 0 ? 1 : 0;
    if (!p.rowUsed[r]) continue;
    PanelRowBox& box = p.row[r];
    // Boxes ease toward their place only while the panel slides in, and n counts only used rows,
    // so unused table rows leave no gaps: the third used row heads for y 50.
    if (in) {
      box.x = ApproachRateMin(box.x, 0, 0.1f, 0.1f);
      box.y = ApproachRateMin(box.y, static_cast<float>(kRowStep * n), 0.1f, 0.1f);
    }
    // 100 pixels plus 20 for each dock after the first, so three docks (LastDock 2) make a
    // 140-pixel box, ending where the last dock frame does.
    box.w = 20.0f * LastDock(f) + 100;
    box.h = 20;
    n++;
  }
  DrawSetBlend(BLEND_NONE, 255);
  DrawSetTint(255, 255, 255);
  for (int r = 0; r < PANEL_FORT_ROWS; r++) {
    if (!p.rowUsed[r]) continue;
    Bar(FortTable[r], p.x + UiTrunc(p.row[r].x), p.y + UiTrunc(p.row[r].y), p.row[r]);
  }
  PanelSpritesDraw(gIcons);
  const int h = p.hovered;
  // The red hover outline is drawn last, one pixel outside the box on the left and top and two on
  // the right and bottom.
  if (h >= 0 && h < PANEL_FORT_ROWS && p.rowUsed[h]) {
    const int fx = p.x + UiTrunc(p.row[h].x), fy = p.y + UiTrunc(p.row[h].y);
    BoxDraw(fx - 1, fy - 1, fx + UiTrunc(p.row[h].w) + 2, fy + UiTrunc(p.row[h].h) + 2,
            ColorToScreen(255, 0, 0), 0);
  }
}

void FortListUpdate() {
  FortListPanelRecord& p = FortListPanel;
  if (!ListPanelAnswers(p.shown, &p.hovered)) return;
  int found = -1;
  const int mx = MouseState.x, my = MouseState.y;
  // The first used row in table order under the mouse wins; edges do not count.
  for (int r = 0; r < PANEL_FORT_ROWS && found < 0; r++) {
    if (!p.rowUsed[r]) continue;
    const float x1 = p.x + p.row[r].x, y1 = p.y + p.row[r].y;
    if (mx > x1 && mx < x1 + p.row[r].w && my > y1 && my < y1 + p.row[r].h) found = r;
  }
  // The hover sound plays only when the hover moves to a new row.
  if (found >= 0 && found != p.hovered) SSEPlay(1);
  p.hovered = found;
  if (found < 0) return;
  const FortRecord& f = FortTable[found];
  PointedThingRecord& pt = PointedThing;
  pt.kind = POINTED_FORT;
  pt.fort = found;
  pt.side = f.side;
  // The marker stands 100 above the fort's position, and the ground cell under the fort is filled
  // in for the click handling.
  pt.marker = Vec3{f.pos.x, f.pos.y + 100, f.pos.z};
  BlockGroundCell(f.pos.x, f.pos.y, f.pos.z, &pt.cellX, &pt.cellY, &pt.cellZ);
  // Left for the click handling, which finds nothing pointed at.
  if (InputState(ACTION_DECIDE) == 1) PendingCommand.fortCommand = PendingRequest{1, found};
}

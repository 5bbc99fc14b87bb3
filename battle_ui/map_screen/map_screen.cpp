// The map screen's frames: it grows out of the minimap, runs until it is
// left and shrinks back, over the still picture of the battle, with the
// panels beside it still working and the world frozen.

#include "battle_ui/map_screen/map_screen.h"

#include <cmath>

#include "battle/core/battle_hooks.h"
#include "battle/core/battle_state.h"
#include "battle/driver/battle_markers.h"
#include "battle/forts/battle_object.h"
#include "battle/forts/fort.h"
#include "battle/mission/battle_clock.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "battle/units/unit_order.h"
#include "battle_ui/frozen_screen.h"
#include "battle_ui/map_screen/map_screen_panels.h"
#include "platform/graphics.h"
#include "platform/kit.h"
#include "shell/bgm_sound.h"
#include "shell/input_action.h"
#include "shell/math_util.h"
#include "shell/ui/cursor_graph.h"
#include "shell/ui/system_graph.h"

namespace {

// Maps a side to a PulseColor channel: side 1 uses 2, side 2 uses 0, and every other side uses 1.
int SideIndex(int side) { return side == 1 ? 2 : (side == 2 ? 0 : 1); }

// Draws BattleDispImages entry n centred at (x, y); bad indexes and missing images are skipped
// silently.
void DispImage(int n, float x, float y, double scale = 1.0) {
  if (n < 0 || n >= BATTLE_DISP_IMAGES || BattleDispImages[n] == -1) return;
  ImageDrawRotated(static_cast<int>(x), static_cast<int>(y), scale, 0, BattleDispImages[n], 1);
}

// Gives the corners of the open map in the order corner[] uses. The map is 4 px wide per column of
// xmax and rises 4 px per row of zmax above bottom; with xmax 50 and left 500, the right edge is
// 700.
void Target(const MapScreenRecord& map, float out[4][2]) {
  const float right = map.left + 4.0f * map.xmax, top = map.bottom - 4.0f * map.zmax;
  const float t[4][2] = {
      {map.left, top}, {right, top}, {right, map.bottom}, {map.left, map.bottom}};
  for (int k = 0; k < 4; k++) {
    out[k][0] = t[k][0];
    out[k][1] = t[k][1];
  }
}

// Stretches the terrain picture onto any four corners, so the same call serves both the gliding
// quad and the settled map.
void Quad(const float c[4][2]) {
  DrawSetBlend(BLEND_NONE, 255);
  DrawSetTint(255, 255, 255);
  const int picture = MapScreenPicture();
  if (picture != -1) {
    ImageDrawQuadF(c[0][0], c[0][1], c[1][0], c[1][1], c[2][0], c[2][1], c[3][0], c[3][1], picture,
                   0);
    return;
  }
  // No terrain picture: a plain dark ground with the map's outline.
  auto I = [](float v) { return static_cast<int>(v); };
  const unsigned int ground = ColorToScreen(24, 40, 32), rim = ColorToScreen(255, 255, 255);
  TriangleDraw(I(c[0][0]), I(c[0][1]), I(c[1][0]), I(c[1][1]), I(c[2][0]), I(c[2][1]), ground, 1);
  TriangleDraw(I(c[0][0]), I(c[0][1]), I(c[2][0]), I(c[2][1]), I(c[3][0]), I(c[3][1]), ground, 1);
  for (int k = 0; k < 4; k++)
    LineDraw(I(c[k][0]), I(c[k][1]), I(c[(k + 1) % 4][0]), I(c[(k + 1) % 4][1]), rim, 1);
}

// The updates and the panel draws the map screen keeps running.
void PanelsUpdate() {
  MapScreenNoticeUpdate();
  BattleHooks.miniMapUpdate();
  BattleHooks.unitListUpdate();
  BattleHooks.fortListUpdate();
  TimeDispUpdate();
}

// Redraws the captured battle picture, then a black veil whose alpha moves toward darkness through
// Approach with a step of 4. So the veil reaches 160 on opening, and 0 on closing, over several
// frames. The side panels draw on top of the veil.
void Backdrop(MapScreenRecord& map, int darkness) {
  FrozenScreenBackdrop();
  map.darkness = static_cast<int>(Approach(map.darkness, darkness, 4));
  DrawSetBlend(BLEND_ALPHA, map.darkness);
  BoxDraw(0, 0, 800, 600, ColorToScreen(0, 0, 0), 1);
  DrawSetBlend(BLEND_NONE, 255);
  MapScreenNoticeDraw();
  BattleHooks.miniMapDraw();
  BattleHooks.unitListDraw();
  BattleHooks.fortListDraw();
  TimeDispDraw();
}

// The map grows to (or shrinks back to) its corners; false when the window closed.
bool Glide(MapScreenRecord& map, const float to[4][2], int darkness) {
  // Each pass is one whole frame: pump messages, read input, keep the side panels running, then
  // move the corners one step.
  for (;;) {
    if (MessageStep()) return false;
    InputUpdate();
    PanelsUpdate();
    Backdrop(map, darkness);
    bool arrived = true;
    for (int k = 0; k < 4; k++)
      for (int a = 0; a < 2; a++) {
        // Each of the eight coordinates steps on its own. The loop returns true only when every
        // one of them equals its target exactly.
        map.corner[k][a] = ApproachRateMin(map.corner[k][a], to[k][a], 0.1f, 1.0f);
        arrived = arrived && map.corner[k][a] == to[k][a];
      }
    Quad(map.corner);
    ScreenPresent();
    ScreenLogClear();
    if (arrived) return true;
  }
}

// Gives the PulseColor channel for each order kind; kinds not listed give -1, and that segment is
// not drawn.
int RouteColour(int kind) {
  switch (kind) {
    case ORDER_MOVE: return PulseColor(1);
    case ORDER_ATTACK: return PulseColor(0);
    case ORDER_FORT:
    case ORDER_BUILD:
    case ORDER_OBJECT: return PulseColor(2);
    case ORDER_SPECIAL: return PulseColor(5);
    default: return -1;
  }
}

void DrawRoutes(const MapScreenRecord& map) {
  for (const UnitDataRecord& u : UnitData) {
    // Routes are drawn only for own units the player steers; units in autoMode are skipped.
    if (u.state <= 0 || u.side != 1 || u.autoMode) continue;
    const int last = UnitOrderGetLast(&u);
    // Segment k joins point k to point k+1. It starts at -1, so the first segment leads into order
    // 0. Each segment takes the colour of the order it ends at.
    for (int k = -1; k < last; k++) {
      const int colour = RouteColour(u.orders[k + 1].kind);
      if (colour == -1) continue;
      const Vec3 a = UnitOrderGetPos(&u, k), b = UnitOrderGetPos(&u, k + 1);
      float ax, ay, bx, by;
      MapScreenFromWorld(map, a.x, a.z, &ax, &ay);
      MapScreenFromWorld(map, b.x, b.z, &bx, &by);
      LineDraw(static_cast<int>(ax), static_cast<int>(ay), static_cast<int>(bx),
               static_cast<int>(by), static_cast<unsigned int>(colour), 1);
    }
  }
}

// Own units are never hidden. Any other unit maps to a block at 0.005 columns per world unit (200
// world units per column, 4 pixels on screen), with its position first clamped to the map's edge.
// It is hidden when that block's visible flag is 0.
bool Hidden(const MapScreenRecord& map, const UnitDataRecord& u) {
  if (u.side == 1) return false;
  const int cx =
      static_cast<int>(ClampValue(0.0f, u.body.pos.x * 0.005f, static_cast<float>(map.xmax)));
  const int cz =
      static_cast<int>(ClampValue(0.0f, u.body.pos.z * 0.005f, static_cast<float>(map.zmax)));
  return cx >= 0 && cx < MAP_SIZE_X && cz >= 0 && cz < MAP_SIZE_Z && BlockMap.visible[cx][cz] == 0;
}

// Draw order: numbered units as their slot digit, unnumbered units as boxes unless hidden, forts
// as image 5 in their side's pulse tint, and last the objects with hit points as boxes.
void DrawThings(const MapScreenRecord& map) {
  int r, g, b;
  DrawSetBlend(BLEND_NONE, 255);
  PulseColorRGB(2, &r, &g, &b);
  DrawSetTint(r, g, b);
  for (const UnitDataRecord& u : UnitData) {
    // The slot is used as a digit index, so a slot outside SYSTEM_NUMBER_COUNT is skipped.
    if (u.state <= 0 || u.playerSlot <= 0 || u.playerSlot >= SYSTEM_NUMBER_COUNT) continue;
    if (SystemGraph.number[u.playerSlot] == -1) continue;
    float x, y;
    MapScreenFromWorld(map, u.body.pos.x, u.body.pos.z, &x, &y);
    ImageDrawRotated(static_cast<int>(x), static_cast<int>(y), 0.5, 0,
                     SystemGraph.number[u.playerSlot], 1);
  }
  DrawSetTint(255, 255, 255);
  for (const UnitDataRecord& u : UnitData) {
    if (u.state <= 0 || u.playerSlot != 0 || Hidden(map, u)) continue;
    float x, y;
    MapScreenFromWorld(map, u.body.pos.x, u.body.pos.z, &x, &y);
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    // The box spans ix-2 to ix+3, five pixels around the unit's place.
    BoxDraw(ix - 2, iy - 2, ix + 3, iy + 3,
            static_cast<unsigned int>(PulseColor(SideIndex(u.side))), 1);
  }
  for (const FortRecord& f : FortTable) {
    if (f.inUse != 1) continue;
    // The tint is set for each fort, so the one image shows each fort's side. It is reset to white
    // before the objects.
    PulseColorRGB(SideIndex(f.side), &r, &g, &b);
    DrawSetTint(r, g, b);
    float x, y;
    MapScreenFromWorld(map, f.pos.x, f.pos.z, &x, &y);
    DispImage(5, x, y, 0.5);
  }
  DrawSetTint(255, 255, 255);
  for (const ObjectRecord& o : ObjectTable) {
    if (o.state <= 0 || o.hpMax < 1) continue;
    float x, y;
    MapScreenFromWorld(map, o.pos.x, o.pos.z, &x, &y);
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    BoxDraw(ix - 2, iy - 2, ix + 3, iy + 3,
            static_cast<unsigned int>(PulseColor(SideIndex(o.side))), 1);
  }
}

void DrawCursor(const MapScreenRecord& map, int mx, int my) {
  DrawSetBlend(BLEND_NONE, 255);
  DrawSetTint(255, 255, 255);
  // A refused order replaces the mouse cursor with image 19 entirely.
  if (map.selected >= 0 && map.orderKind == MAP_ORDER_REFUSED) {
    DispImage(19, static_cast<float>(mx), static_cast<float>(my));
    return;
  }
  MouseCursorDisp();
  // Icons for MAP_ORDER_MOVE through MAP_ORDER_OBJECT in enum order, hence the index orderKind -
  // 1.
  static constexpr int kIcons[] = {11, 12, 13, 14, 16};
  if (map.selected >= 0 && map.orderKind >= MAP_ORDER_MOVE && map.orderKind <= MAP_ORDER_OBJECT) {
    const int n = kIcons[map.orderKind - 1];
    if (BattleDispImages[n] != -1) ImageDraw(mx + 16, my + 16, BattleDispImages[n], 1);
  }
}

// One frame of the open screen: panels and frame counter, the veil held at 160, the map and its
// edge markers, routes and things, then picking, the pending order line, the label, the dock panel
// and the cursor last, so they sit on top.
void Frame(MapScreenRecord& map) {
  PanelsUpdate();
  // The frame counter still advances while the world is frozen; the blinking pick box below reads
  // it.
  BattleState.frame++;
  Backdrop(map, 160);
  float target[4][2];
  Target(map, target);
  Quad(target);
  const float right = map.left + 4.0f * map.xmax, top = map.bottom - 4.0f * map.zmax;
  const float midX = (map.left + right) / 2, midY = (top + map.bottom) / 2;
  // Edge markers sit at the middle of each side: 1 at the top, 2 on the right, 4 at the bottom and
  // 3 on the left.
  DispImage(1, midX, top);
  DispImage(2, right, midY);
  DispImage(4, midX, map.bottom);
  DispImage(3, map.left, midY);
  DrawRoutes(map);
  DrawThings(map);

  const int mx = MouseState.x, my = MouseState.y;
  // A cue sounds only when the pointed unit, fort or object changes, never while the pointer
  // crosses ground.
  if (MapScreenPoint(map, mx, my)) SSEPlay(SSE_CURSOR);
  const int kind = map.pointed.type;
  // The pick box shows for 15 frames out of every 20.
  if ((kind == TARGET_UNIT || kind == TARGET_FORT || kind == TARGET_OBJECT) &&
      BattleState.frame % 20 < 15)
    BoxDraw(map.pointedX - 10, map.pointedY - 10, map.pointedX + 10, map.pointedY + 10,
            ColorToScreen(255, 255, 255), 0);
  // The repeat action serves as the shift that keeps the selection after an order.
  MapScreenOrderKind(map, InputState(ACTION_REPEAT) != 0);
  if (map.selected >= 0) {
    // Uses pulse channel 0 for attack, 2 for repair, organize and object, and 1 otherwise,
    // including move and refused.
    const int colour =
        map.orderKind == MAP_ORDER_ATTACK ? 0 : (map.orderKind >= MAP_ORDER_REPAIR ? 2 : 1);
    float sx, sy;
    // The line starts where the next order would start: the unit's body, or the end of the queue
    // built on this screen.
    MapScreenFromWorld(map, map.routeStart.x, map.routeStart.z, &sx, &sy);
    LineDraw(static_cast<int>(sx), static_cast<int>(sy), mx, my,
             static_cast<unsigned int>(PulseColor(colour)), 1);
  }
  MapLabelDisp(map.pointedX, map.pointedY - 20, map.pointed);
  DockPanelDisp(map.pointed);
  DrawCursor(map, mx, my);
}

}  // namespace

void BattleMap() {
  // The battle picture is captured once, before any glide, and every later frame redraws that
  // still picture instead of the world.
  FrozenScreenCapture(MODE_MAP);
  MapScreenRecord map;
  MapScreenInit(map);
  MapScreenMiniCorners(map.miniCorner);
  // The corners start on the minimap, so the glide grows the map out of it.
  for (int k = 0; k < 4; k++)
    for (int a = 0; a < 2; a++) map.corner[k][a] = map.miniCorner[k][a];
  float target[4][2];
  Target(map, target);
  // If the window closes during the opening glide, the screen ends at once.
  if (!Glide(map, target, 160)) return;
  // The loop body returns true to leave. The loop's own result says whether the window closed, and
  // if it did the closing glide is skipped.
  const int closed = FrozenScreenLoop([&] {
    Frame(map);
    if (InputState(ACTION_DECIDE) == 1) {
      // Each press is consumed so that it acts only once.
      InputConsume(ACTION_DECIDE);
      MapScreenDecide(map);
    }
    if (InputState(ACTION_CANCEL) == 1) {
      InputConsume(ACTION_CANCEL);
      MapScreenCancel(map);
    }
    if (InputState(ACTION_MENU) == 1) {
      InputConsume(ACTION_MENU);
      map.leave = 1;
      SSEPlay(SSE_CANCEL);
    }
    return map.leave != 0;
  });
  if (closed) return;
  // The corners are set back to the full map before shrinking, because the frames in between drew
  // the target corners, not map.corner.
  for (int k = 0; k < 4; k++)
    for (int a = 0; a < 2; a++) map.corner[k][a] = target[k][a];
  // The veil fades to 0 as the map shrinks back onto the minimap. The result is ignored because
  // the screen ends either way.
  Glide(map, map.miniCorner, 0);
}

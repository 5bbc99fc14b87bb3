/*
 * Draws the battle's minimap and handles its input. MiniMapMake builds a picture from each map
 * column's top colour once per map. The picture is drawn as a quad turned by the active camera's
 * yaw and flattened by its pitch; compass signs, the camera box, forts and unit dots go on top.
 * MiniMapFromWorld and MiniMapToWorld are inverse projections about the map centre. MiniMapUpdate
 * uses MiniMapToWorld to find what the mouse is over, to drag the camera's look-at point or its
 * turn and zoom, and to raise requests from the minimap's two buttons. All of this shares
 * MiniMapState.
 */
#include "battle_ui/minimap/minimap.h"

#include <cmath>
#include <cstdint>

#include "battle/core/battle_panels.h"
#include "battle/core/battle_state.h"
#include "battle/driver/battle_camera.h"
#include "battle/driver/battle_markers.h"
#include "battle/forts/fort.h"
#include "battle/terrain/block_map.h"
#include "battle/units/unit.h"
#include "battle_ui/lists/unit_list.h"
#include "platform/graphics.h"
#include "shell/battle_tables.h"
#include "shell/input_action.h"
#include "shell/math_util.h"
#include "shell/ui/draw_helpers.h"
#include "shell/ui/system_graph.h"

namespace {

// Anchor x when the minimap is parked off the right edge; kAnchorRest is where it rests on screen.
// The minimap's centre is 150 pixels left of and 120 pixels above the anchor.
constexpr int kAnchorOff = 960;
constexpr int kAnchorRest = 780;
// A point 10000 world units from the map centre lands 80 pixels from the minimap's centre.
constexpr float kScale = 0.008f;  // screen pixels per world unit
constexpr float kPi = 3.141592f;

// The map's extent in world units and its centre.
struct Extent {
  float X, Z;
  Vec3 C;
};

// The extent counts cells 0 through max inclusive, hence one extra cell on each axis.
Extent MapExtent() {
  const float X = BlockMap.maxX * MAP_CELL_X + MAP_CELL_X,
              Z = BlockMap.maxZ * MAP_CELL_Z + MAP_CELL_Z;
  return Extent{X, Z, Vec3{X / 2, 0, Z / 2}};
}

float CentreX() { return MiniMapState.anchorX - 150.0f; }
float CentreY() { return MiniMapState.anchorY - 120.0f; }

// The vertical squash: 1 when looking straight down, and 0 for a level camera, where
// MiniMapToWorld gives up.
float Tilt() { return std::fabs(std::sin(CameraActive()->pitch)); }

int DispImage(int n) { return n >= 0 && n < BATTLE_DISP_IMAGES ? BattleDispImages[n] : -1; }

bool StrictlyIn(int mx, int my, int x1, int y1, int x2, int y2) {
  return mx > x1 && mx < x2 && my > y1 && my < y2;
}

// The colour of a column seen from above: its top block's, black for none.
uint32_t ColumnColour(int x, int z) {
  // Scans each column from the top down and uses the first non-empty block's colour. A status row
  // outside the table gives black.
  for (int y = BlockMap.maxY; y >= 0; y--) {
    if (BlockCellShape(x, y, z) == SHAPE_EMPTY) continue;
    const int row = BlockMap.stnum[x][y][z];
    return row < BLOCK_STATUS_COUNT ? BlockStatus[row].mapColour : ColorToScreen(0, 0, 0);
  }
  return ColorToScreen(0, 0, 0);
}

Vec3 Point(const Vec3& a, float dx, float dz) { return Vec3{a.x + dx, 0, a.z + dz}; }

void At(const Vec3& p, float* sx, float* sy) { MiniMapFromWorld(p.x, p.y, p.z, sx, sy); }

// Turns a side number into a pulse-colour index: side 1 gives 2, side 3 gives 1, and any other
// side gives 0.
int SideIndex(int side) { return side == 1 ? 2 : (side == 3 ? 1 : 0); }

// True while the timer is positive and its remainder mod 8 is 0 to 3: timers 1 to 3 and 8 to 11
// flash, 4 to 7 do not.
bool Flashing(int timer) { return timer > 0 && timer % 8 < 4; }

// Projects the corners (0,Z), (X,Z), (X,0) and (0,0) and draws the map picture as a quad at alpha
// 160. A red outline joins the corners while the mouse is over the map.
void Terrain(const Extent& e) {
  const MiniMapStateRecord& m = MiniMapState;
  float x[4], y[4];
  At(Vec3{0, 0, e.Z}, &x[0], &y[0]);
  At(Vec3{e.X, 0, e.Z}, &x[1], &y[1]);
  At(Vec3{e.X, 0, 0}, &x[2], &y[2]);
  At(Vec3{0, 0, 0}, &x[3], &y[3]);
  DrawSetBlend(BLEND_ALPHA, 160);
  DrawSetTint(255, 255, 255);
  if (m.image != -1) ImageDrawQuadF(x[0], y[0], x[1], y[1], x[2], y[2], x[3], y[3], m.image, 1);
  if (m.hover == MINIMAP_HOVER_MAP) {
    for (int k = 0; k < 4; k++) {
      const int j = (k + 1) % 4;
      LineDraw(UiTrunc(x[k]), UiTrunc(y[k]), UiTrunc(x[j]), UiTrunc(y[j]), ColorToScreen(255, 0, 0),
               1);
    }
  }
  DrawSetBlend(BLEND_NONE, 255);
}

// Places one sign 500 world units beyond the middle of each edge. Each sign's position follows the
// rotation, but its image is drawn unrotated.
void Signs(const Extent& e) {
  const Vec3 at[4] = {Point(e.C, 0, e.Z / 2 + 500), Point(e.C, e.X / 2 + 500, 0),
                      Point(e.C, -(e.X / 2 + 500), 0), Point(e.C, 0, -(e.Z / 2 + 500))};
  for (int k = 0; k < 4; k++) {
    const int image = DispImage(1 + k);
    if (image == -1) continue;
    float sx, sy;
    At(at[k], &sx, &sy);
    ImageDrawRotatedF(sx, sy, 1.0, 0.0, image, 1);
  }
}

// The box is centred on the camera eye's point, raised 20 pixels, and grows with camera distance:
// a distance of 1000 gives a half width of 24 and a half height of 18.
void CameraBox() {
  const CameraSlot* slot = CameraActive();
  float sx, sy;
  At(slot->eye, &sx, &sy);
  sy -= 20;
  const float hw = slot->dist * kScale + 16, hh = slot->dist * 0.006f + 12;
  BoxDraw(UiTrunc(sx - hw), UiTrunc(sy - hh), UiTrunc(sx + hw), UiTrunc(sy + hh),
          ColorToScreen(255, 255, 255), 0);
}

void Forts() {
  const int image = DispImage(5);
  for (const FortRecord& f : FortTable) {
    if (f.inUse <= 0) continue;
    int r = 255, g = 255, b = 255;
    if (!Flashing(f.hitFlash)) PulseColorRGB(SideIndex(f.side), &r, &g, &b);
    DrawSetTint(r, g, b);
    float sx, sy;
    At(f.pos, &sx, &sy);
    if (image != -1) ImageDrawRotatedF(sx, sy, 0.5, 0.0, image, 1);
  }
  DrawSetTint(255, 255, 255);
}

// Skips dead units and units that have a list slot, since NumberedUnits draws those. A unit of any
// side other than 1 shows only on visible cells. mapMarker counts down once per drawn frame and
// draws a hollow square of half size (mapMarker % 40) / 4, so 39 gives 9; the square shrinks and
// repeats every 40 frames.
void UnitDots() {
  const unsigned int white = ColorToScreen(255, 255, 255);
  for (UnitDataRecord& u : UnitData) {
    if (u.state <= 0 || UnitListSlot(u.playerSlot) != 0) continue;
    int cx, cy, cz;
    BlockWorldToCell(u.body.pos.x, 0, u.body.pos.z, &cx, &cy, &cz);
    if (u.side != 1 && !BlockMap.visible[cx][cz]) continue;
    const unsigned int colour =
        Flashing(u.hitFlash) ? white : static_cast<unsigned int>(PulseColor(SideIndex(u.side)));
    float fx, fy;
    At(u.body.pos, &fx, &fy);
    const int x = UiTrunc(fx), y = UiTrunc(fy);
    BoxDraw(x - 1, y - 1, x + 2, y + 2, colour, 1);
    if (u.mapMarker > 0) {
      const int half = (u.mapMarker % 40) / 4;
      BoxDraw(x - half, y - half, x + half, y + half, white, 0);
      u.mapMarker--;
    }
  }
}

// Numbered units get their number image at quarter scale, tinted with pulse colour 2 whatever
// their side.
void NumberedUnits() {
  for (const UnitDataRecord& u : UnitData) {
    const int s = UnitListSlot(u.playerSlot);
    if (u.state <= 0 || s == 0) continue;
    int r = 255, g = 255, b = 255;
    if (!Flashing(u.hitFlash)) PulseColorRGB(2, &r, &g, &b);
    DrawSetTint(r, g, b);
    float sx, sy;
    At(u.body.pos, &sx, &sy);
    if (SystemGraph.number[s] != -1) ImageDrawRotatedF(sx, sy, 0.25, 0.0, SystemGraph.number[s], 1);
  }
  DrawSetTint(255, 255, 255);
}

// These rectangles match the hit tests in MiniMapUpdate; moving one without the other breaks the
// hover.
void Buttons() {
  const MiniMapStateRecord& m = MiniMapState;
  const int ax = m.anchorX, ay = m.anchorY;
  const unsigned int red = ColorToScreen(255, 0, 0);
  if (DispImage(42) != -1) ImageDraw(ax - 80, ay - 45, DispImage(42), 1);
  if (m.hover == MINIMAP_HOVER_MAP_BUTTON) BoxDraw(ax - 80, ay - 45, ax, ay - 25, red, 0);
  if (DispImage(43) != -1) ImageDraw(ax - 80, ay - 20, DispImage(43), 1);
  if (m.hover == MINIMAP_HOVER_COMMAND_BUTTON) BoxDraw(ax - 80, ay - 20, ax, ay, red, 0);
}

// The modes in which the minimap takes input.
bool Works(int mode) {
  return mode == MODE_FREE || mode == MODE_TARGET || mode == MODE_SPECIAL_TARGET ||
         mode == MODE_BUILD_SITE || mode == MODE_EDITOR;
}

bool Pressed(int action) { return InputState(action) == 1; }

}  // namespace

// Starts parked off screen at kAnchorOff with no picture.
void MiniMapReset() {
  MiniMapStateRecord& m = MiniMapState;
  m.image = -1;
  m.shown = m.buttonsShown = 1;
  m.anchorX = kAnchorOff;
  m.anchorY = 590;
  m.hover = MINIMAP_HOVER_NONE;
  m.drag = MINIMAP_DRAG_NONE;
  m.dragStartX = m.dragStartY = 0;
}

// Rebuilds the picture, leaving none for a map narrower than 1 cell or one that reaches the
// array's size. Row py shows z = h - py, so the top row is the far edge. The outermost pixels are
// a white border. The pixel buffer is static and sized for the largest map.
void MiniMapMake() {
  MiniMapStateRecord& m = MiniMapState;
  if (m.image != -1) ImageDelete(m.image);
  m.image = -1;
  const int w = BlockMap.maxX, h = BlockMap.maxZ;
  if (w < 1 || h < 1 || w >= MAP_SIZE_X || h >= MAP_SIZE_Z) return;
  // Made in memory rather than drawn to the screen and copied back: the
  // same picture, and the frame being drawn is left alone.
  static uint32_t pixels[MAP_SIZE_X * MAP_SIZE_Z];
  const uint32_t white = ColorToScreen(255, 255, 255);
  for (int py = 0; py < h; py++) {
    for (int px = 0; px < w; px++) {
      const bool frame = px == 0 || py == 0 || px == w - 1 || py == h - 1;
      pixels[py * w + px] = frame ? white : ColumnColour(px, h - py);
    }
  }
  m.image = ImageFromPixels(w, h, pixels);
  ImageJoinAtlas(&m.image, 1);
}

void MiniMapFree() {
  if (MiniMapState.image != -1) ImageDelete(MiniMapState.image);
  MiniMapReset();
}

// Works in polar terms about the map centre. The world angle is made relative to the camera's yaw;
// its sine gives the screen x offset, and its cosine, squashed by the tilt, gives the upward y
// offset. The world y is ignored.
void MiniMapFromWorld(float x, float, float z, float* sx, float* sy) {
  const Extent e = MapExtent();
  float yaw, pitch, d;
  VectorToAngle(e.C.x, 0, e.C.z, x, 0, z, &yaw, &pitch, &d);
  const CameraSlot* slot = CameraActive();
  const float a = AngleDiff(slot->yaw, yaw);
  *sx = CentreX() + std::sin(a) * d * kScale;
  *sy = CentreY() - std::cos(a) * d * kScale * Tilt();
}

// Undoes MiniMapFromWorld. The vertical offset is unsquashed by the tilt, then atan2 gives the
// angle, and the radius comes from dividing the larger offset by its cosine or sine, which keeps
// the divisor away from zero. The camera yaw is then added back. A zero tilt returns the origin;
// the exact centre returns the map centre.
Vec3 MiniMapToWorld(float sx, float sy) {
  const float tilt = Tilt();
  if (tilt == 0) return Vec3{0, 0, 0};
  const Extent e = MapExtent();
  const float u = sx - CentreX(), v = (sy - CentreY()) / tilt;
  if (u == 0 && v == 0) return e.C;
  const float a = std::atan2(u, v);
  const float r = std::fabs(v) > std::fabs(u) ? v / std::cos(a) : u / std::sin(a);
  const float b = AngleNormalize(a - CameraActive()->yaw);
  return Vec3{e.C.x + std::sin(b) * r / kScale, 0, e.C.z - std::cos(b) * r / kScale};
}

// The pointer hovers the map when its world point lies inside the extent; in free mode the two
// buttons override that. A decide on the map starts a move drag, which, while held, sets the
// camera's look-at to the clamped point 100 above the ground. A cancel on the map records start
// values, then while held each horizontal pixel turns the camera by 0.004 pi (250 pixels is a half
// turn). Every 5 pixels of upward movement raise the zoom by one step, clamped to 0 through 10.
void MiniMapUpdate() {
  MiniMapStateRecord& m = MiniMapState;
  const int mode = BattleState.mode;
  if (!m.shown || !Works(mode)) return;
  const Extent e = MapExtent();
  const int mx = MouseState.x, my = MouseState.y;
  m.hover = MINIMAP_HOVER_NONE;
  Vec3 w = MiniMapToWorld(static_cast<float>(mx), static_cast<float>(my));
  if (w.x >= 0 && w.x <= e.X && w.z >= 0 && w.z <= e.Z) m.hover = MINIMAP_HOVER_MAP;
  if (mode == MODE_FREE && m.buttonsShown) {
    const int ax = m.anchorX, ay = m.anchorY;
    if (StrictlyIn(mx, my, ax - 80, ay - 45, ax, ay - 25)) m.hover = MINIMAP_HOVER_MAP_BUTTON;
    if (StrictlyIn(mx, my, ax - 80, ay - 20, ax, ay)) m.hover = MINIMAP_HOVER_COMMAND_BUTTON;
  }
  if (m.hover == MINIMAP_HOVER_MAP) {
    if (Pressed(ACTION_DECIDE)) m.drag = MINIMAP_DRAG_MOVE;
    if (Pressed(ACTION_CANCEL)) m.drag = MINIMAP_DRAG_TURN_START;
  }
  switch (m.drag) {
    case MINIMAP_DRAG_MOVE:
      if (InputState(ACTION_DECIDE) != 0) {
        InputConsume(ACTION_DECIDE);
        m.hover = MINIMAP_HOVER_MAP;
        // The drag goes on off the map, held at its edge.
        w.x = ClampValue(0, w.x, (BlockMap.maxX + 1) * MAP_CELL_X);
        w.z = ClampValue(0, w.z, (BlockMap.maxZ + 1) * MAP_CELL_Z);
        CameraControl.lookAt = Vec3{w.x, BlockGroundHeight(w.x, 0, w.z) + 100, w.z};
      } else {
        m.drag = MINIMAP_DRAG_NONE;
      }
      break;
    case MINIMAP_DRAG_TURN_START:
      InputConsume(ACTION_CANCEL);
      m.hover = MINIMAP_HOVER_MAP;
      m.dragStartX = mx;
      m.dragStartY = my;
      m.dragStartTurn = CameraControl.turn;
      m.dragStartZoom = CameraControl.zoom;
      m.drag = MINIMAP_DRAG_TURN;
      break;
    case MINIMAP_DRAG_TURN:
      if (InputState(ACTION_CANCEL) != 0) {
        InputConsume(ACTION_CANCEL);
        m.hover = MINIMAP_HOVER_MAP;
        CameraControl.turn = AngleNormalize(m.dragStartTurn + (mx - m.dragStartX) * 0.004f * kPi);
        const int zoom = m.dragStartZoom - (my - m.dragStartY) / 5;
        CameraControl.zoom = zoom < 0 ? 0 : (zoom > 10 ? 10 : zoom);
      } else {
        m.drag = MINIMAP_DRAG_NONE;
      }
      break;
    default: break;
  }
  // The buttons only raise pending-command flags for the battle loop, and consume the decide so it
  // is not used twice.
  if (m.hover == MINIMAP_HOVER_MAP_BUTTON && Pressed(ACTION_DECIDE)) {
    InputConsume(ACTION_DECIDE);
    PendingCommand.map = 1;
  }
  if (m.hover == MINIMAP_HOVER_COMMAND_BUTTON && Pressed(ACTION_DECIDE)) {
    InputConsume(ACTION_DECIDE);
    PendingCommand.overallCommand = 1;
  }
}

// When the minimap is hidden, or in map mode, the anchor eases toward rest and nothing is drawn.
// Modal mode snaps it off screen. The menu-like modes push it right 10 pixels per frame and keep
// drawing until it passes kAnchorOff. Every other mode eases it toward rest and draws.
void MiniMapDraw() {
  MiniMapStateRecord& m = MiniMapState;
  const auto rest = [&] {
    m.anchorX = static_cast<int>(Approach(static_cast<float>(m.anchorX), kAnchorRest, 10));
  };
  if (!m.shown) {
    rest();
    return;
  }
  switch (BattleState.mode) {
    case MODE_MODAL: m.anchorX = kAnchorOff; return;
    case MODE_MAP: rest(); return;
    case MODE_OPERATION:
    case MODE_STATUS:
    case MODE_ORGANIZE:
    case MODE_FORT_COMMAND:
    case MODE_CUT_IN:
      if (m.anchorX > kAnchorOff) return;
      m.anchorX += 10;
      break;
    default: rest(); break;
  }
  const Extent e = MapExtent();
  Terrain(e);
  DrawSetBlend(BLEND_NONE, 255);
  DrawSetTint(255, 255, 255);
  Signs(e);
  CameraBox();
  Forts();
  UnitDots();
  NumberedUnits();
  if (m.buttonsShown) Buttons();
}

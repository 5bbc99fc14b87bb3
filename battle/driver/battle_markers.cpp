// Small drawing services the battle shares: the two pulsing colour tables,
// the ring marker, pulse lines and range circles; and the debug overlay,
// an authoring aid that acts only while the debug display is on.

#include "battle/driver/battle_markers.h"

#include <cstdlib>

#include "battle/core/battle_panels.h"
#include "battle/core/battle_state.h"
#include "battle/driver/battle_camera.h"
#include "battle/driver/battle_frame.h"
#include "battle/effects/effect.h"
#include "battle/forts/battle_object.h"
#include "battle/forts/fort.h"
#include "battle/mission/battle_clock.h"
#include "battle/mission/mission_event.h"
#include "battle/units/unit.h"
#include "model/model.h"
#include "platform/draw3d.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "shell/battle_tables.h"
#include "shell/config.h"
#include "shell/math_util.h"
#include "shell/ui/widgets.h"

namespace {

// Which channels of an index are full (F), pulsing (P), off (0), or fixed
// (the last two rows).
struct PulseRow {
  char channel[3];
};
constexpr PulseRow kPulse[12] = {
    {{'F', 'P', 'P'}}, {{'P', 'F', 'P'}}, {{'P', 'P', 'F'}}, {{'P', 'F', 'F'}},
    {{'F', 'P', 'F'}}, {{'F', 'F', 'P'}}, {{'P', '0', '0'}}, {{'0', 'P', '0'}},
    {{'0', '0', 'P'}}, {{'0', 'P', 'P'}}, {{'P', '0', 'P'}}, {{'P', 'P', '0'}},
};

// Gives BattleState.frame modulo n in the range 0..n-1 even when the frame count is negative. With
// n = 40, a frame of -3 gives -3 % 40 = -3, which becomes 37. n must not be 0.
int FrameMod(int n) {
  int r = BattleState.frame % n;
  return r < 0 ? r + n : r;
}

// Dims the whole 800 by 600 screen behind the debug text with a black box at blend level 100.
// Blending is then set back to 0 at 255, so later draws are not dimmed.
void DarkenScreen() {
  DrawSetBlend(1, 100);
  BoxDraw(0, 0, 800, 600, ColorToScreen(0, 0, 0), 1);
  DrawSetBlend(0, 255);
}

// The row number and id of a thing, where its position is on screen.
void LabelAt(const Vec3& p, const char* format, int row, const char* id) {
  // Draws only when the projected point lies strictly inside the 800 by 600 screen with depth
  // strictly between 0 and 1. A thing behind the camera or off screen gets no label.
  const Vec3 s = WorldToScreen(p.x, p.y, p.z);
  if (!(s.z > 0.0f && s.z < 1.0f && s.x > 0.0f && s.x < 800.0f && s.y > 0.0f && s.y < 600.0f))
    return;
  TextDrawFontFormat(static_cast<int>(s.x), static_cast<int>(s.y), ColorToScreen(255, 255, 255),
                     GameConfig.fontSmall, format, row, id);
}

// Unset slots stay out of the event listing: empty strings and values of -1 are not printed.
void PrintEventValues(const char (*strings)[EVENT_STRING_SIZE], const int32_t* values) {
  for (int i = 0; i < EVENT_STRINGS; i++)
    if (strings[i][0]) ScreenLogPrint("s%d:%s ", i, strings[i]);
  for (int i = 0; i < EVENT_VALUES; i++)
    if (values[i] != -1) ScreenLogPrint("v%d:%d ", i, values[i]);
}

// Flips each debug flag 1..12 only on the frame its key goes down. The latch keeps a held key from
// toggling the flag every frame, and it clears once the key is up.
void DebugKeys() {
  // One scan code per flag index. Entry 0 is never read, because the loop starts at flag 1.
  static const int kScan[BATTLE_DEBUG_FLAGS] = {0, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 87, 88};
  char keys[256];
  KeyboardGetState(keys);
  for (int f = 1; f < BATTLE_DEBUG_FLAGS; f++) {
    const bool down = keys[kScan[f]] != 0;
    if (down && !BattleDebug.latch[f]) {
      BattleDebug.flags[f] = BattleDebug.flags[f] ? 0 : 1;
      BattleDebug.latch[f] = 1;
    } else if (!down) {
      BattleDebug.latch[f] = 0;
    }
  }
}

}  // namespace

void PulseColorRGB(int index, int* r, int* g, int* b) {
  // The pulse level runs from 240 down to 0 and back over 40 frames. FrameMod(40) = 0 gives
  // |20-0|*12 = 240, 20 gives 0, and 39 gives 12.
  const int d = std::abs(20 - FrameMod(40)) * 12;
  int c[3] = {255, 255, 255};
  // Rows 0..11 come from kPulse and indices 12 and 13 are fixed colours. Any other index stays
  // white.
  if (index >= 0 && index < 12) {
    for (int i = 0; i < 3; i++) {
      const char k = kPulse[index].channel[i];
      c[i] = k == 'F' ? 255 : k == 'P' ? d : 0;
    }
  } else if (index == 12) {
    c[0] = 100, c[1] = 150, c[2] = 255;
  } else if (index == 13) {
    c[0] = 255, c[1] = 100, c[2] = 150;
  }
  *r = c[0];
  *g = c[1];
  *b = c[2];
}

int PulseColor(int index) {
  int r, g, b;
  PulseColorRGB(index, &r, &g, &b);
  return static_cast<int>(ColorToScreen(r, g, b));
}

void PulseColorF(ColorF* colour, int index) {
  // The float pulse uses a 60-frame cycle, so it is not in step with the 40-frame integer pulse.
  // Frame 0 gives 30*0.033 = 0.99 and frame 30 gives 0.
  const float e = static_cast<float>(std::abs(30 - FrameMod(60))) * 0.033f;
  float c[3] = {1.0f, 1.0f, 1.0f};
  if (index >= 0 && index < 12) {
    for (int i = 0; i < 3; i++) {
      const char k = kPulse[index].channel[i];
      c[i] = k == 'F' ? 1.0f : k == 'P' ? e : 0.0f;
    }
  } else if (index == 12) {
    c[0] = 0.5f, c[1] = 0.8f, c[2] = 1.0f;
  } else if (index == 13) {
    c[0] = 1.0f, c[1] = 0.5f, c[2] = 0.8f;
  }
  *colour = ColorMakeFloat(c[0], c[1], c[2], 1.0f);
}

void RingMarkerDraw(float x, float y, float z, int index) {
  const int model = EffectBase.models[0];
  // Returns without drawing while effect model slot 0 is -1.
  if (model == -1) return;
  const CameraSlot* slot = CameraActive();
  ColorF emissive;
  PulseColorF(&emissive, index);
  const ColorF black{0, 0, 0, 1};
  // Specular, diffuse and ambient are black, so the ring shows only the pulsing emissive colour.
  // Depth is tested but not written, so the ring does not hide what is drawn after it.
  LightingSet(1);
  ModelTextureSetGraph(model, 0, EffectBase.images[0], 1);
  ModelSetDepthTest(model, 1);
  ModelSetDepthWrite(model, 0);
  ModelMaterialSetBlendMode(model, 0, 1);
  ModelMaterialSetBlendParam(model, 0, 255);
  ModelMaterialSetEmissive(model, 0, emissive);
  ModelMaterialSetSpecular(model, 0, black);
  ModelMaterialSetDiffuse(model, 0, black);
  ModelMaterialSetAmbient(model, 0, black);
  // Scaled to 0.3, tilted by the negated pitch, turned by the yaw of the active camera, then moved
  // to the point.
  Matrix m = MatrixScale(0.3f, 0.3f, 0.3f);
  m = MatrixMultiply(m, MatrixRotateX(-slot->pitch));
  m = MatrixMultiply(m, MatrixRotateY(slot->yaw));
  m = MatrixMultiply(m, MatrixTranslate(x, y, z));
  ModelSetMatrix(model, m);
  ModelDraw(model);
}

void PulseLine3D(float x1, float y1, float z1, float x2, float y2, float z2, int index) {
  LightingSet(0);
  ZBufferSetUse(1);
  ZBufferSetWrite(1);
  DrawSetCulling(1);
  LineDraw3D(Vec3{x1, y1, z1}, Vec3{x2, y2, z2}, static_cast<unsigned int>(PulseColor(index)));
  PixelDraw(0, 0, ColorToScreen(255, 255, 255));
}

void RangeCircleDisp(float x, float y, float z, float radius, int index) {
  const unsigned int colour = static_cast<unsigned int>(PulseColor(index));
  DrawSetBlend(1, 255);
  DrawSetTint(255, 255, 255);
  const Vec3 s = WorldToScreen(x, y, z);
  // Stops when the centre's projected depth is outside 0..1.
  if (!(s.z >= 0.0f && s.z <= 1.0f)) return;
  const float yaw = CameraActive()->yaw;
  Vec3 side, ahead;
  // The screen radii come from two projected points, one radius to the side (yaw plus a quarter
  // turn) and one radius ahead. The horizontal gap of the side point gives rx and the vertical gap
  // of the ahead point gives ry, so the ellipse flattens as the camera tilts.
  AngleToVector(&side, yaw + 1.570796f, 0.0f, radius);
  AngleToVector(&ahead, yaw, 0.0f, radius);
  const Vec3 sx = WorldToScreen(x + side.x, y + side.y, z + side.z);
  const Vec3 sy = WorldToScreen(x + ahead.x, y + ahead.y, z + ahead.z);
  const int rx = static_cast<int>(AbsValue(sx.x - s.x));
  const int ry = static_cast<int>(AbsValue(sy.y - s.y));
  // The inner ellipse grows from 0 to 99% of the outer one over 100 frames, then restarts; at
  // FrameMod(100) = 50 it is half size.
  const float k = FrameMod(100) * 0.01f;
  const unsigned int white = ColorToScreen(255, 255, 255);
  PixelDraw(0, 0, white);
  EllipseDraw(static_cast<int>(s.x), static_cast<int>(s.y), rx, ry, colour, 0);
  PixelDraw(0, 0, white);
  EllipseDraw(static_cast<int>(s.x), static_cast<int>(s.y), static_cast<int>(rx * k),
              static_cast<int>(ry * k), colour, 0);
  PixelDraw(0, 0, white);
}

void BattleDebugDisp() {
  // The key toggles and every key action below are read only while this setting is on.
  if (!GameConfig.debugDisplay) return;
  DebugKeys();
  const uint8_t* flag = BattleDebug.flags;
  if (flag[1]) {
    DrawSetBlend(0, 255);
    DrawSetTint(255, 255, 255);
    for (UnitDataRecord& u : UnitData) {
      if (u.state <= 0) continue;
      HitBoxDraw(&u.body);
      for (const InfantryData& squad : u.infantry)
        if (squad.state > 0) HitBoxDraw(&squad.body);
    }
    for (const ObjectRecord& o : ObjectTable) {
      if (o.state <= 0) continue;
      // A box is built from the object's position and half size so that it is drawn like the unit
      // hit boxes.
      HitBox box;
      HitBoxInit(&box);
      box.pos = o.pos;
      box.half = o.half;
      HitBoxDraw(&box);
    }
  }
  if (flag[2]) {
    DarkenScreen();
    for (const UnitDataRecord& u : UnitData)
      if (u.state > 0) LabelAt(u.body.pos, "%d:%s", u.index, u.id);
    for (const FortRecord& f : FortTable)
      if (f.inUse > 0) LabelAt(f.pos, "%d;%s", f.index, f.id);
    for (const ObjectRecord& o : ObjectTable)
      if (o.state > 0) LabelAt(o.pos, "%d;%s", o.index, o.id);
  }
  if (flag[3]) {
    DrawSetBlend(0, 255);
    // The bar is green while the owed time is under 16666 microseconds and red at or above it. The
    // bar length shows the last frame time against that same 16666.
    const unsigned int colour =
        FramePacing.debt < 16666 ? ColorToScreen(0, 255, 0) : ColorToScreen(255, 0, 0);
    GaugeDispBarMulti(static_cast<float>(FramePacing.lastFrameTime), 16666.0f, 20.0f, 20.0f, 200.0f,
                      20.0f, colour);
  }
  char keys[256];
  KeyboardGetState(keys);
  // Holding the key steps the start one per frame. At 0 it wraps to 1440, and the key on the next
  // line wraps 1440 to 0.
  if (keys[62]) BattleClock.start = BattleClock.start <= 0 ? 1440 : BattleClock.start - 1;  // F4
  if (keys[63]) BattleClock.start = BattleClock.start >= 1440 ? 0 : BattleClock.start + 1;  // F5
  if (flag[6]) {
    DarkenScreen();
    // A held digit d pages the listing to events 10d..10d+9, and the highest held digit wins. With
    // none held, events 0..9 show.
    int k = 0;
    for (int d = 1; d <= 9; d++)
      if (keys[1 + d]) k = d;  // scan codes 2..10 are the digit row 1..9
    for (int n = 10 * k; n < 10 * k + 10 && n < EVENT_COUNT; n++) {
      const EventRecord& e = EventTable[n];
      ScreenLogPrint("イベント%d on;%d 発生済;%d ディレイ;%d\n", e.number, e.on, e.fired, e.delay);
      ScreenLogPrint("発生;%d ", e.condition);
      PrintEventValues(e.condStrings, e.condValues);
      ScreenLogPrint("\n実行;%d ", e.action);
      PrintEventValues(e.actStrings, e.actValues);
      ScreenLogPrint("\n");
    }
  }
  // Runs every frame, so while panelLock is zero, flag 7 overrides any other setting of these
  // panels' shown values. Set hides them and clear shows them.
  if (!BattleDebug.panelLock) {
    const uint8_t shown = flag[7] ? 0 : 1;
    BattleClock.shown = shown;
    MiniMapState.shown = MiniMapState.buttonsShown = shown;
    UnitListPanel.shown = FortListPanel.shown = shown;
  }
  if (flag[8]) {
    DarkenScreen();
    ScreenLogPrint("%d %d %d", SpecialStatus[9].hasVoice, SpecialStatus[10].hasVoice,
                   SpecialStatus[11].hasVoice);
  }
  // While held, every live unit's morale is reset to 100 on each frame.
  if (keys[87])
    for (UnitDataRecord& u : UnitData)
      if (u.state > 0) u.morale = 100;
  if (keys[88]) BattleState.result = 1;
}

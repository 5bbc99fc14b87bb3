// The large panel on the left of the map screen: the pointed unit's status,
// or one frame per dock of the pointed fort.

#include "battle/forts/fort.h"
#include "battle/units/unit.h"
#include "battle_ui/map_screen/map_screen.h"
#include "battle_ui/map_screen/map_screen_panels.h"
#include "platform/graphics.h"
#include "shell/ui/disp_frame.h"
#include "shell/ui/rich_string.h"

namespace {

constexpr const char* kDockTitles[FORT_DOCKS] = {"第一ドック", "第二ドック", "第三ドック",
                                                 "第四ドック"};

void Jumped(DispFrame& frame, float x, float y, float w, float h) {
  DispFrameInit(frame);
  DispFrameSet(frame, x, y, w, h);
  DispFrameJump(frame);
}

}  // namespace

void DockPanelDisp(const TargetRef& pointed) {
  DrawSetBlend(BLEND_NONE, 255);
  DrawSetTint(255, 255, 255);
  if (pointed.type == TARGET_UNIT && pointed.unit >= 0 && pointed.unit < UNIT_COUNT &&
      UnitData[pointed.unit].state > 0) {
    DispFrame frame;
    Jumped(frame, 20, 80, 360, 440);
    DispFrameDraw(frame);
    MapScreenUnitPanel(pointed.unit, 20, 80);
    return;
  }
  if (pointed.type != TARGET_FORT || pointed.fort < 0 || pointed.fort >= FORT_COUNT) return;
  const FortRecord& f = FortTable[pointed.fort];
  if (f.inUse != 1) return;
  for (int i = 0; i <= f.lastDock && i < FORT_DOCKS; i++) {
    DispFrame frame;
    Jumped(frame, 20, 80 + 130.0f * i, 360, 90);
    DispFrameSetTitleColor(frame, kDockTitles[i], ColorToScreen(0, 200, 255));
    DispFrameDraw(frame);
    if (f.dockUnitType[i] >= 0) {
      // Lowered into the frame, below its title, as fort command draws it.
      MapScreenProductionTime(static_cast<int>(frame.x), static_cast<int>(frame.y) + 5,
                              f.dockUnitType[i], f.side, static_cast<int>(f.dockProgress[i]));
    } else if (f.side == 1) {
      static RichString text;  // a laid-out text is large; one is enough
      StringInit(text);
      StringSet(text, "新規生産");
      text.x = 20 + (360 - text.width) / 2;
      text.y = 80 + 130 * i + (90 - text.height) / 2;
      StringDisp(text);
    }
  }
}

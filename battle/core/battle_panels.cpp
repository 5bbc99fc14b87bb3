#include "battle/core/battle_panels.h"

namespace {

// As the panels' resets leave them, so that nothing counts as hovered
// before the first battle sets them up.
template <typename Panel>
Panel Unhovered(int x, int y) {
  Panel p{};
  p.shown = 1;
  p.x = x;
  p.y = y;
  p.hovered = -1;
  return p;
}

}  // namespace

MiniMapStateRecord MiniMapState{-1, 1, 1, 960, 590, 0, 0, 0, 0, 0.0f, 0};
UnitListPanelRecord UnitListPanel = Unhovered<UnitListPanelRecord>(-600, 590);
FortListPanelRecord FortListPanel = Unhovered<FortListPanelRecord>(-200, 5);

/*
 * Tells whether the mouse is on a battle panel: notice and minimap hover count in any mode, list
 * rows only in the picking modes.
 */
#include "battle_ui/lists/panel_hover.h"

#include "battle/core/battle_panels.h"
#include "battle/core/battle_state.h"
#include "battle_ui/lists/notice_list.h"

int PanelHover() {
  if (NoticeList.hovered >= 0 || MiniMapState.hover > MINIMAP_HOVER_NONE) return 1;
  switch (BattleState.mode) {
    case MODE_FREE:
    case MODE_TARGET:
    case MODE_SPECIAL_TARGET:
    case MODE_BUILD_SITE:
    case MODE_EDITOR: return UnitListPanel.hovered >= 0 || FortListPanel.hovered >= 0 ? 1 : 0;
    default: return 0;
  }
}

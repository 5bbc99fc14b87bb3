/*
 * Shared steps of the list panels: the mode-driven slide that also says whether to draw, the gate
 * that lets only free command answer the mouse, and the drawing of a sprite batch ordered by
 * image.
 */
#include "battle_ui/lists/list_panel.h"

#include <algorithm>

#include "battle/core/battle_state.h"
#include "platform/graphics.h"
#include "shell/math_util.h"

bool ListPanelSlide(uint8_t shown, int32_t* x, int hiddenX, int restX, bool* slidingIn) {
  *slidingIn = false;
  if (!shown) {
    *x = hiddenX;
    return false;
  }
  switch (BattleState.mode) {
    case MODE_OPERATION:
    case MODE_STATUS:
    case MODE_ORGANIZE:
    case MODE_FORT_COMMAND:
    case MODE_MAP:
    case MODE_CUT_IN:
      // Once x has passed left of hiddenX the panel stops drawing and x stays where it got to, at
      // most 10 past hiddenX.
      if (*x < hiddenX) return false;
      *x -= 10;
      return true;
    case MODE_MODAL:
    case MODE_EDITOR: *x = hiddenX; return false;
    default:
      *x = static_cast<int32_t>(Approach(static_cast<float>(*x), static_cast<float>(restX), 10));
      *slidingIn = true;
      return true;
  }
}

bool ListPanelAnswers(uint8_t shown, int32_t* hovered) {
  if (!shown) return false;
  if (BattleState.mode == MODE_FREE) return true;
  *hovered = -1;
  return false;
}

void PanelSpritesDraw(PanelSprite* sprites, int count) {
  // The caller's array is reordered in place; the stable sort keeps sprites with the same image in
  // the order they were added.
  std::stable_sort(sprites, sprites + count,
                   [](const PanelSprite& a, const PanelSprite& b) { return a.image < b.image; });
  for (int i = 0; i < count; i++) {
    const PanelSprite& s = sprites[i];
    if (s.scale == 0) {
      ImageDrawF(s.x, s.y, s.image, 1);
    } else {
      ImageDrawRotatedF(s.x, s.y, s.scale, 0.0, s.image, 1);
    }
  }
}

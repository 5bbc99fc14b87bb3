/*
 * Keeps a fixed table of timed notices: NoticeListAdd fills a free entry, NoticeListUpdate handles
 * hover and click and counts each live timer down, and NoticeListDraw slides the panel by mode,
 * stacks the live texts and outlines the hovered one. Draw sets each text's x and y, which the
 * next Update uses for its hit box, so hovering follows the layout of the previous frame.
 */
#include "battle_ui/lists/notice_list.h"

#include "battle/core/battle_state.h"
#include "battle/driver/battle_camera.h"
#include "battle/terrain/block_map.h"
#include "platform/graphics.h"
#include "shell/bgm_sound.h"
#include "shell/input_action.h"
#include "shell/math_util.h"
#include "shell/ui/draw_helpers.h"

// Built by a lambda so hovered is -1 even before NoticeListReset has run.
NoticeListRecord NoticeList = [] {
  NoticeListRecord n{};
  n.hovered = -1;  // nothing hovered before the first battle resets the list
  return n;
}();

namespace {

constexpr float kHiddenY = -200;

// The entry's laid-out text, grown by 2 to the left and top and 1 to the
// right and bottom.
void EntryBox(const RichString& rs, int* x1, int* y1, int* x2, int* y2) {
  *x1 = rs.x - 2;
  *y1 = rs.y - 2;
  *x2 = rs.x + rs.width + 1;
  *y2 = rs.y + rs.height + 1;
}

// Strict comparisons: a mouse on the box's edge is outside it.
bool MouseStrictlyIn(int x1, int y1, int x2, int y2) {
  return MouseState.x > x1 && MouseState.x < x2 && MouseState.y > y1 && MouseState.y < y2;
}

}  // namespace

void NoticeListReset() {
  NoticeListRecord& n = NoticeList;
  n.x = 200;
  n.y = kHiddenY;
  for (int i = 0; i < NOTICE_COUNT; i++) {
    n.timer[i] = 0;
    StringInit(n.text[i]);
    // Each text is left initialised and empty and each target cleared, so no entry is live or
    // clickable after a reset.
    StringSet(n.text[i], "");
    TargetClear(&n.target[i]);
  }
  n.hovered = -1;
}

void NoticeListUpdate() {
  NoticeListRecord& n = NoticeList;
  // Outside free command nothing is hovered and no timer counts down.
  if (BattleState.mode != MODE_FREE) {
    n.hovered = -1;
    return;
  }
  int hovered = -1;
  for (int i = 0; i < NOTICE_COUNT; i++) {
    if (n.timer[i] < 1) continue;
    int x1, y1, x2, y2;
    EntryBox(n.text[i], &x1, &y1, &x2, &y2);
    // Only the first live entry under the mouse hovers, and an entry whose target is off never
    // hovers or takes a click.
    if (hovered == -1 && TargetIsOn(&n.target[i]) && MouseStrictlyIn(x1, y1, x2, y2)) {
      hovered = i;
      if (n.hovered != i) SSEPlay(1);
      n.hovered = i;
      if (InputState(ACTION_DECIDE) == 1) {
        InputConsume(ACTION_DECIDE);
        SSEPlay(2);
        const Vec3 p = TargetGetPos(&n.target[i]);
        // The camera looks at a point 100 above the ground under the target.
        CameraControl.lookAt = Vec3{p.x, BlockGroundHeight(p.x, p.y, p.z) + 100, p.z};
      }
    }
    // Each live timer drops by 1 a frame toward 0, so an entry added for 120 frames stays live for
    // 120 free-command updates.
    n.timer[i] = static_cast<int32_t>(Approach(static_cast<float>(n.timer[i]), 0, 1));
  }
  if (hovered == -1) n.hovered = -1;
}

void NoticeListDraw() {
  NoticeListRecord& n = NoticeList;
  switch (BattleState.mode) {
    case MODE_COMMAND:
    case MODE_OPERATION:
    case MODE_STATUS:
    case MODE_ORGANIZE:
    case MODE_FORT_COMMAND:
    case MODE_CUT_IN:
      // Under these screens the panel rises 10 a frame and stops drawing once above kHiddenY.
      if (n.y < kHiddenY) return;
      n.y -= 10;
      break;
    case MODE_MODAL:
    case MODE_EDITOR: n.y = kHiddenY; return;
    // Otherwise it eases down toward y 30 by 10 a frame.
    default: n.y = Approach(n.y, 30, 10); break;
  }
  // Texts stack from 10 below the panel top, each followed by 5 pixels: two texts 16 high sit at
  // 10 and 31, o ends at 52 and the backing box reaches 62.
  int o = 10;
  bool any = false;
  for (int i = 0; i < NOTICE_COUNT; i++) {
    if (n.timer[i] < 1) continue;
    RichString& rs = n.text[i];
    rs.x = UiTrunc(n.x + 10);
    rs.y = UiTrunc(n.y + o);
    o += rs.height + 5;
    any = true;
  }
  if (!any) return;
  DrawSetTint(255, 255, 255);
  DrawSetBlend(BLEND_ALPHA, 80);
  // A 400-pixel-wide translucent black box behind all live texts.
  BoxDraw(UiTrunc(n.x), UiTrunc(n.y), UiTrunc(n.x + 400), UiTrunc(n.y + o + 10),
          ColorToScreen(0, 0, 0), 1);
  DrawSetBlend(BLEND_NONE, 255);
  for (int i = 0; i < NOTICE_COUNT; i++)
    if (n.timer[i] >= 1) {
      StringShowAll(n.text[i]);
      StringDisp(n.text[i]);
    }
  DrawSetBlend(BLEND_NONE, 255);
  if (n.hovered >= 0 && n.hovered < NOTICE_COUNT && n.timer[n.hovered] >= 1) {
    int x1, y1, x2, y2;
    EntryBox(n.text[n.hovered], &x1, &y1, &x2, &y2);
    BoxDraw(x1, y1, x2, y2, ColorToScreen(255, 0, 0), 0);
  }
}

int NoticeListAdd(const char* text, const TargetRef& target, int frames) {
  NoticeListRecord& n = NoticeList;
  for (int i = 0; i < NOTICE_COUNT; i++) {
    // The first entry whose timer is below 1 is reused, its text re-initialised before the new
    // text is set.
    if (n.timer[i] >= 1) continue;
    StringInit(n.text[i]);
    StringSet(n.text[i], text);
    StringShowAll(n.text[i]);
    n.target[i] = target;
    n.timer[i] = frames;
    return i;
  }
  return -1;
}

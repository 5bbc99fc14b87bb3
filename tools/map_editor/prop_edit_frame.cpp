/*
 * Sets up a property screen's buttons from its table, then drives its frames until the screen sets
 * leave. Each frame updates the editor view and the buttons, hands fired buttons, world input and
 * labels to the screen's callbacks, and then draws the world, the screen's overlay, the buttons,
 * the help line and the balloon. The helpers below convert angles and find a ground point for the
 * editors built on this frame.
 */
#include "tools/map_editor/prop_edit_frame.h"

#include <cstdio>

#include "battle/core/battle_state.h"
#include "battle/driver/battle_frame.h"
#include "battle/mission/pointed_thing.h"
#include "battle/terrain/block_map.h"
#include "platform/kit.h"
#include "shell/math_util.h"
#include "tools/kit/edit_key.h"
#include "tools/kit/input_entry.h"
#include "tools/map_editor/edit_camera.h"

namespace {

constexpr int kHelpWidth = 20000;
constexpr int kTipShown = 20;
constexpr float kPi = 3.141592f;

}  // namespace

void PropEditOpen(PropEditScreen& screen, EditBtn* buttons, const PropEditBtnDesc* table, int count,
                  const char* helpText) {
  screen.buttons = buttons;
  screen.count = count;
  screen.helpText = helpText ? helpText : "";
  StringInit(screen.help);
  screen.help.maxWidth = kHelpWidth;
  screen.helpScroll = 0;
  StringInit(screen.tip);
  screen.tipTimer = 60;
  screen.leave = false;
  for (int i = 0; i < count; i++) {
    char path[96];
    // A bitmap name too long for the 96-byte path is cut short by snprintf, which always ends the
    // string.
    std::snprintf(path, sizeof path, "edit\\editbtn_%s.bmp", table[i].bitmap);
    EditBtnSet(buttons[i], path, table[i].x, table[i].y);
    EditBtnHelpSet(buttons[i], table[i].help);
  }
}

int PropEditTooltip(PropEditScreen& screen) {
  const int i = EditBtnTooltipStep(screen.buttons, screen.count, screen.tipTimer, kTipShown);
  if (i < 0) return -1;
  const EditBtn& b = screen.buttons[i];
  StringSet(screen.tip, b.help);
  StringShowAll(screen.tip);
  HintBalloonDisp(screen.tip, b.x, b.y);
  return i;
}

void PropEditRun(PropEditScreen& screen, const PropEditSteps& steps) {
  while (MessageStep() == 0) {
    BattleState.mode = MODE_EDITOR;
    EditKeyUpdate();
    EditCameraUpdate();
    BattleUpdate();
    for (int i = 0; i < screen.count; i++) EditBtnUpdate(screen.buttons[i], -1);
    // Every fired button's action runs in the same frame, in index order, before the world input,
    // so the labels step that follows sees all of that frame's changes.
    for (int i = 0; i < screen.count; i++) {
      if (screen.buttons[i].fired && steps.act) steps.act(i);
    }
    if (steps.mouse) steps.mouse();
    if (steps.labels) steps.labels();

    ScreenClear();
    BattleDraw();
    if (steps.overlay) steps.overlay();
    for (int i = 0; i < screen.count; i++) EditBtnDisp(screen.buttons[i], -1);
    StringSet(screen.help, screen.helpText);
    StringShowAll(screen.help);
    HintDispScroll(screen.help, screen.helpScroll);
    PropEditTooltip(screen);
    BattleCursorDisp();
    ScreenPresent();
    ScreenLogClear();
    // leave is read only after the frame is presented, so the screen's last state is drawn once
    // before the buttons are freed.
    if (screen.leave) break;
  }
  for (int i = 0; i < screen.count; i++) EditBtnFree(screen.buttons[i]);
}

const char* PropEditSideLabel(int side) {
  switch (side) {
    case 1: return "自軍";
    case 2: return "敵軍";
    case 3: return "中立";
    default: return "";
  }
}

int PropEditNumber(const EditBtn& over, int minimum, int maximum, int current) {
  return InputNum(over.x, over.y, over.width, over.height, minimum, maximum, "", "", current);
}

int PropEditDegrees(float radians) {
  const float degrees = radians * 0.3183099524f * 180.0f;
  // Not a number (a damaged file) shows as 0 rather than as an undefined cast.
  if (!(degrees > -100000.0f && degrees < 100000.0f)) return 0;
  // 1.5708 rad times 1/π and 180 is 90.0002, rounded half away from zero to 90; -28.65 becomes
  // -29.15, which the cast truncates to -29.
  return static_cast<int>(degrees < 0 ? degrees - 0.5f : degrees + 0.5f);
}

// 90 degrees gives 90 / 180 × 3.141592 = 1.570796.
float PropEditRadians(int degrees) { return static_cast<float>(degrees) * (1.0f / 180.0f) * kPi; }

Vec3 PropEditGroundPoint(float halfHeight) {
  const Vec3 m = PointedThing.marker;
  // Ground height 100 and half height 20 give y 120, so the thing's centre sits its half height
  // above the ground at the marker's x and z.
  return Vec3{m.x, BlockGroundHeight(m.x, m.y, m.z) + halfHeight, m.z};
}

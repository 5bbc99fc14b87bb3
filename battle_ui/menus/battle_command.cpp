// The command menu. Its lists glide in from the right; a second list pushes
// the main one left; closing flies them off to the left ever faster. The
// world keeps running under it (unless the input-wait setting stops it).
#include "battle_ui/menus/battle_command.h"

#include <cstdio>
#include <memory>

#include "battle/core/battle_state.h"
#include "battle/driver/battle_frame.h"
#include "battle/mission/pointed_thing.h"
#include "battle/units/unit.h"
#include "battle_ui/commands/command_screen.h"
#include "platform/graphics.h"
#include "shell/battle_tables.h"
#include "shell/bgm_sound.h"
#include "shell/error_log.h"
#include "shell/game_state.h"
#include "shell/input_action.h"
#include "shell/math_util.h"

namespace {

// CommandMenuUpdate counts one per turn while closing and reports the close at 31, and
// CommandMenuDraw pulls every list left by the square of the counter. At turn 30 that is 900
// pixels, and at 31 it is 961.
constexpr int kCloseTurns = 31;

// Null when the unit's status row lies outside the status table, so callers treat such a unit as
// having neither specials nor builds.
const UnitStatusRecord* TypeOf(const UnitDataRecord& u) {
  if (u.statusRow < 0 || u.statusRow >= UNIT_STATUS_COUNT) return nullptr;
  return &UnitStatus[u.statusRow];
}

// Equal morale is enough: a unit with morale 20 can use a special whose cost is 20.
bool SpecialAffordable(const UnitDataRecord& u, int special) {
  return u.morale >= SpecialStatus[special].moraleCost;
}

void SetLabel(CommandMenuLevel& level, int entry, const char* label, const char* detail) {
  StringSet(level.label[entry], label);
  StringSet(level.detail[entry], detail);
}

// The frame starts at x 820, centred on y 300 (integer halving: h 125 gives y 238), and jumps
// there at once. homeX is where CommandMenuDraw then glides it, centred on 600: width 160 gives
// homeX 520.
void PlaceFrame(CommandMenuLevel& level, float w, float h) {
  DispFrameSet(level.frame, 820.0f, static_cast<float>(300 - static_cast<int>(h) / 2), w, h);
  DispFrameJump(level.frame);
  SelectCursorSetRect(level.cursor, level.frame.x, level.frame.y, 20.0f, 20.0f);
  SelectCursorJump(level.cursor);
  level.homeX = 600.0f - w * 0.5f;
}

// The main list always has the same four rows. Only the first special slot and the first buildable
// slot decide whether the first two rows are enabled, and disabled rows get the "@ck" prefix on
// their label.
void OpenMain(CommandMenu& menu) {
  CommandMenuLevel& level = menu.level[0];
  const UnitDataRecord& u = UnitData[menu.unit];
  const UnitStatusRecord* type = TypeOf(u);
  const bool specials = type && type->specials[0] >= 0;
  const bool builds = type && type->buildable[0] >= 0;
  level.kind = COMMAND_LEVEL_MAIN;
  level.lastEntry = 3;
  SetLabel(
      level, 0, specials ? "@b特殊" : "@ck@b特殊",
      specials ? "ユニットの持つ特殊武装を使用します" : "このユニットは特殊武装を持っていません");
  SetLabel(level, 1, builds ? "@b建設" : "@ck@b建設",
           builds ? "指定地点に建設物を設置します" : "このユニットはオブジェクトを建設できません");
  SetLabel(
      level, 2, "@b編成",
      "ユニットの能力確認と歩兵の補充・入れ替えを行います@n（歩兵の補充は補給範囲外では実行できません）");
  SetLabel(level, 3, "@b操縦", "このユニットをプレイヤーが直接操縦します");
  level.enabled[0] = specials;
  level.enabled[1] = builds;
  // The rows are special, build, organize, operation, so row 2 holds COMMAND_ORGANIZE (3) and row
  // 3 holds COMMAND_OPERATION (2); row order is not enum order.
  const int commands[4] = {COMMAND_SPECIAL, COMMAND_BUILD, COMMAND_ORGANIZE, COMMAND_OPERATION};
  int w = 0, h = 0;
  // The width is that of the widest label, and the height is the labels' heights plus 10 between
  // rows: four labels 24 high give 4*24+30 = 126.
  for (int i = 0; i <= level.lastEntry; i++) {
    level.value[i][0] = commands[i];
    if (level.label[i].width > w) w = level.label[i].width;
    h += level.label[i].height + (i > 0 ? 10 : 0);
  }
  PlaceFrame(level, static_cast<float>(w), static_cast<float>(h));
}

// The special list's labels by the unit's morale now.
void SpecialLabels(CommandMenuLevel& level, const UnitDataRecord& u) {
  char text[128];
  // Called every turn, because morale can change while the list is open.
  for (int i = 0; i <= level.lastEntry; i++) {
    const int special = level.value[i][1];
    const bool can = SpecialAffordable(u, special);
    std::snprintf(text, sizeof text, can ? "%s" : "@ck%s", SpecialStatus[special].name);
    // A label is rebuilt only when its affordability flips or it has never been set, so the layout
    // is not redone each turn.
    if (level.enabled[i] != can || !StringIsSet(level.label[i])) StringSet(level.label[i], text);
    level.enabled[i] = can;
  }
}

// The main list's target moves left to 400 - 0.4w, so it slides aside while the second list glides
// into slot 1. Slot 2 is only cleared.
void OpenSecond(CommandMenu& menu, int kind) {
  CommandMenuLevel& main = menu.level[0];
  main.homeX = 400.0f - main.frame.w * 0.4f;
  CommandMenuLevel& level = menu.level[1];
  CommandMenuLevelClear(level);
  CommandMenuLevelClear(menu.level[2]);
  const UnitDataRecord& u = UnitData[menu.unit];
  const UnitStatusRecord* type = TypeOf(u);
  level.kind = kind;
  int n = 0;
  char text[128];
  if (type && kind == COMMAND_LEVEL_SPECIALS) {
    // Special rows keep {slot, special number}. Their labels are left to SpecialLabels, and
    // out-of-range slots are skipped, so n counts only valid entries.
    for (int slot = 0; slot < 3; slot++) {
      const int special = type->specials[slot];
      if (special < 0 || special >= SPECIAL_STATUS_COUNT) continue;
      level.value[n][0] = slot;
      level.value[n][1] = special;
      StringSet(level.detail[n], SpecialStatus[special].description);
      n++;
    }
  }
  if (type && kind == COMMAND_LEVEL_BUILDS) {
    // Build rows keep the object type, and each is enabled only when the funds cover its cost at
    // the moment of opening.
    for (int slot = 0; slot < 4; slot++) {
      const int object = type->buildable[slot];
      if (object < 0 || object >= OBJECT_STATUS_COUNT) continue;
      const bool can = GameState.funds >= ObjectStatus[object].cost;
      std::snprintf(text, sizeof text, can ? "%s" : "@ck%s", ObjectStatus[object].name);
      level.value[n][0] = object;
      level.enabled[n] = can;
      SetLabel(level, n, text, ObjectStatus[object].description);
      n++;
    }
  }
  // An empty list keeps one blank, disabled row rather than sizing by none.
  if (n == 0) {
    level.enabled[0] = 0;
    // The -1 marks an empty special list, so SpecialLabels is skipped here and in
    // CommandMenuUpdate. An empty build list keeps object 0, but its label is unset, so
    // CommandMenuDraw shows no price for it.
    level.value[0][1] = -1;
    n = 1;
  }
  level.lastEntry = n - 1;
  if (kind == COMMAND_LEVEL_SPECIALS && level.value[0][1] >= 0) SpecialLabels(level, u);
  const float w = kind == COMMAND_LEVEL_SPECIALS ? 160.0f : 180.0f;
  // Second lists have a fixed width, and their height is 30 per row after the first plus 20: three
  // rows give 80.
  PlaceFrame(level, w, static_cast<float>(level.lastEntry * 30 + 20));
}

// Only starts the fly-off; CommandMenuUpdate counts the turns from here.
void Close(CommandMenu& menu) {
  menu.kind = COMMAND_LEVEL_CLOSING;
  menu.closeCounter = 0;
}

// The entry under the mouse (strictly inside its label), or -1.
int EntryAt(const CommandMenuLevel& level) {
  // The label rectangles are those laid out by the last CommandMenuDraw, so hit tests lag one draw
  // behind any movement.
  for (int i = 0; i <= level.lastEntry; i++) {
    const RichString& l = level.label[i];
    if (MouseState.x > l.x && MouseState.x < l.x + l.width && MouseState.y > l.y &&
        MouseState.y < l.y + l.height)
      return i;
  }
  return -1;
}

// Special and Build open the second list and return without closing. Every other pick stores its
// choice (the special number or the object type on the unit), raises its PendingRequest for this
// unit, and starts the close.
void Pick(CommandMenu& menu, CommandMenuLevel& level, int entry) {
  UnitDataRecord& u = UnitData[menu.unit];
  switch (level.kind) {
    case COMMAND_LEVEL_MAIN:
      switch (level.value[entry][0]) {
        case COMMAND_SPECIAL: CommandMenuOpen(menu, COMMAND_LEVEL_SPECIALS); return;
        case COMMAND_BUILD: CommandMenuOpen(menu, COMMAND_LEVEL_BUILDS); return;
        case COMMAND_OPERATION: PendingCommand.operation = PendingRequest{1, menu.unit}; break;
        case COMMAND_ORGANIZE: BattleOrganizeSet(menu.unit, menu.unit); break;
      }
      break;
    case COMMAND_LEVEL_SPECIALS:
      u.special = level.value[entry][1];
      PendingCommand.special = PendingRequest{1, menu.unit};
      break;
    case COMMAND_LEVEL_BUILDS:
      u.buildType = level.value[entry][0];
      PendingCommand.buildSite = PendingRequest{1, menu.unit};
      break;
  }
  Close(menu);
}

}  // namespace

void CommandMenuLevelClear(CommandMenuLevel& level) {
  level.kind = COMMAND_LEVEL_EMPTY;
  DispFrameInit(level.frame);
  SelectCursorInit(level.cursor);
  level.homeX = 0;
  level.lastEntry = 0;
  level.hovered = 0;
  // Every row starts enabled, with zero values and empty texts.
  for (int i = 0; i < COMMAND_MENU_ENTRIES; i++) {
    level.enabled[i] = 1;
    level.value[i][0] = level.value[i][1] = 0;
    StringInit(level.label[i]);
    StringInit(level.detail[i]);
  }
}

void CommandMenuClear(CommandMenu& menu, int unit) {
  for (CommandMenuLevel& level : menu.level) CommandMenuLevelClear(level);
  menu.kind = COMMAND_LEVEL_MAIN;
  menu.slot = 0;
  menu.unit = unit;
  menu.closeCounter = 0;
}

// Going back to the main list clears all three levels, so the main list is rebuilt and glides in
// again from x 820. Kinds other than main, specials or builds are ignored.
void CommandMenuOpen(CommandMenu& menu, int kind) {
  if (kind == COMMAND_LEVEL_MAIN) {
    for (CommandMenuLevel& level : menu.level) CommandMenuLevelClear(level);
    OpenMain(menu);
    menu.kind = COMMAND_LEVEL_MAIN;
    menu.slot = 0;
    return;
  }
  if (kind != COMMAND_LEVEL_SPECIALS && kind != COMMAND_LEVEL_BUILDS) return;
  OpenSecond(menu, kind);
  menu.kind = kind;
  menu.slot = 1;
}

int CommandMenuUpdate(CommandMenu& menu) {
  CommandMenuLevel& level = menu.level[menu.slot];
  const UnitDataRecord& u = UnitData[menu.unit];
  // Refreshes the special labels before the hit test, so a row that has become too costly is
  // already disabled when it is clicked.
  if (level.kind == COMMAND_LEVEL_SPECIALS && level.value[0][1] >= 0) SpecialLabels(level, u);
  const int over = EntryAt(level);
  // The hover sound plays only on moving onto a different row. Leaving every row keeps the last
  // hovered one, so the cursor and the hint stay on it.
  if (over >= 0 && over != level.hovered) {
    level.hovered = over;
    SSEPlay(1);
  }
  // Closing returns before any input is read, so nothing can be picked during the fly-off.
  if (menu.kind == COMMAND_LEVEL_CLOSING) {
    // The lists still answer the mouse's hover while they fly off.
    return ++menu.closeCounter >= kCloseTurns ? 1 : 0;
  }
  if (over >= 0 && InputState(ACTION_DECIDE) == 1) {
    InputConsume(ACTION_DECIDE);
    // A decide on a disabled row is consumed and plays the refusal sound, and the menu stays open.
    if (!level.enabled[over]) {
      SSEPlay(3);
    } else {
      SSEPlay(2);
      Pick(menu, level, over);
    }
  } else if (InputState(ACTION_CANCEL) == 1) {
    InputConsume(ACTION_CANCEL);
    SSEPlay(3);
    // Cancel in a second list returns to the main list, while the menu action closes the whole
    // menu from either level.
    if (menu.slot == 0) {
      Close(menu);
    } else {
      CommandMenuOpen(menu, COMMAND_LEVEL_MAIN);
    }
  } else if (InputState(ACTION_MENU) == 1) {
    InputConsume(ACTION_MENU);
    SSEPlay(3);
    Close(menu);
  }
  return 0;
}

void CommandMenuDraw(CommandMenu& menu) {
  // The counter is 0 while the menu is open, so the lists rest at their homeX.
  const float away = static_cast<float>(menu.closeCounter * menu.closeCounter);
  for (CommandMenuLevel& level : menu.level) {
    if (level.kind == COMMAND_LEVEL_EMPTY) continue;
    level.frame.x = ApproachRateMin(level.frame.x, level.homeX - away, 0.2f, 1.0f);
    // targetX is set to x so that DispFrameMove keeps the x computed here rather than pulling the
    // frame elsewhere.
    level.frame.targetX = level.frame.x;
    DispFrameMove(level.frame);
    DispFrameDraw(level.frame);
    const RichString& hovered = level.label[level.hovered];
    SelectCursorSetRect(level.cursor, static_cast<float>(hovered.x), static_cast<float>(hovered.y),
                        static_cast<float>(hovered.width), static_cast<float>(hovered.height));
    SelectCursorDisp(level.cursor);
    int y = static_cast<int>(level.frame.y);
    const int x = static_cast<int>(level.frame.x);
    char price[32];
    for (int i = 0; i <= level.lastEntry; i++) {
      RichString& label = level.label[i];
      // Label positions are set here each draw, and EntryAt relies on them on the next turn.
      label.x = x;
      label.y = y;
      StringDisp(label);
      if (level.kind == COMMAND_LEVEL_BUILDS && level.value[i][0] >= 0 &&
          level.value[i][0] < OBJECT_STATUS_COUNT && StringIsSet(label)) {
        // A build row's cost is drawn 120 pixels right of its label, only for an in-range object
        // whose label is set.
        std::snprintf(price, sizeof price, "%d@s009", ObjectStatus[level.value[i][0]].cost);
        StringDispXY(x + 120, y, price);
      }
      // The second-level rows are 30 apart; the main rows follow their labels.
      const int rowHeight = level.kind == COMMAND_LEVEL_MAIN ? label.height : 20;
      // A separator line runs 5 pixels below every row but the last.
      if (i < level.lastEntry)
        LineDraw(x, y + rowHeight + 5, x + static_cast<int>(level.frame.w), y + rowHeight + 5,
                 ColorToScreen(255, 255, 255));
      y += rowHeight + 10;
    }
  }
  CommandMenuLevel& current = menu.level[menu.slot];
  // The hint shows the hovered row's detail in the current level only.
  HintDisp(current.detail[current.hovered]);
}

int BattleCommand(int index) {
  // CommandUnitGet yields null for a bad unit number, and the function then returns 0 without
  // showing anything.
  UnitDataRecord* u = CommandUnitGet(index, "BattleCommand");
  if (!u) return 0;
  // Eleven entries of two texts in three levels: too large for the stack.
  auto menu = std::make_unique<CommandMenu>();
  CommandMenuClear(*menu, index);
  CommandMenuOpen(*menu, COMMAND_LEVEL_MAIN);
  bool done = false;
  BattleViewLoop(
      MODE_COMMAND,
      [&] {
        // The loop stops on the turn after done is set: when the unit is no longer live, when the
        // menu finishes closing, or when a command request or deferred event appears.
        if (done) return true;
        // The world marks the unit the menu is for.
        PointedThing.kind = POINTED_UNIT;
        PointedThing.unit = index;
        PointedThing.side = 1;
        PointedThing.marker = u->body.pos;
        // The assignment's value is returned, so a dead unit ends the loop at once.
        if (!CommandUnitLive(u)) return done = true;
        if (CommandMenuUpdate(*menu) == 1) done = true;
        if (BattleState.commandRequest || EventDeferred.on) done = true;
        return done;
      },
      [&] { CommandMenuDraw(*menu); });
  return 1;
}

// The command menu a right click on one of the player's units opens: special
// weapon, build, organize and direct control, the first two with a second
// list. A pick raises a request the battle driver serves once the menu has
// closed.
#pragma once

#include "shell/ui/disp_frame.h"
#include "shell/ui/rich_string.h"
#include "shell/ui/select_cursor.h"

constexpr int COMMAND_MENU_LEVELS = 3;
constexpr int COMMAND_MENU_ENTRIES = 11;

enum : int {
  COMMAND_LEVEL_EMPTY = -1,
  COMMAND_LEVEL_MAIN = 0,
  COMMAND_LEVEL_SPECIALS = 1,
  COMMAND_LEVEL_BUILDS = 2,
  COMMAND_LEVEL_CLOSING = 3,
};

// The commands of the main list.
enum : int { COMMAND_SPECIAL = 0, COMMAND_BUILD = 1, COMMAND_OPERATION = 2, COMMAND_ORGANIZE = 3 };

struct CommandMenuLevel {
  int kind;  // COMMAND_LEVEL_* (never CLOSING)
  DispFrame frame;
  SelectCursor cursor;
  float homeX;  // the x the frame glides toward
  int lastEntry;
  int hovered;
  unsigned char enabled[COMMAND_MENU_ENTRIES];
  int value[COMMAND_MENU_ENTRIES][2];  // command, special slot or object type; special number
  RichString label[COMMAND_MENU_ENTRIES];
  RichString detail[COMMAND_MENU_ENTRIES];
};

struct CommandMenu {
  CommandMenuLevel level[COMMAND_MENU_LEVELS];
  int kind;  // the current level's kind, or COMMAND_LEVEL_CLOSING
  int slot;  // the current level's slot, 0 or 1
  int unit;
  int closeCounter;
};

// 1 when the menu was shown (whatever was picked); 0 for a bad or dead unit,
// which is reported ("BattleCommand 不正なユニット番号 %d").
int BattleCommand(int unit);

void CommandMenuLevelClear(CommandMenuLevel& level);
void CommandMenuClear(CommandMenu& menu, int unit);
// Builds a level: the main list (kind 0, slot 0), or the unit's special
// weapons (1) or builds (2) in slot 1.
void CommandMenuOpen(CommandMenu& menu, int kind);
// Reads the input once a turn: 1 when the menu has finished closing.
int CommandMenuUpdate(CommandMenu& menu);
void CommandMenuDraw(CommandMenu& menu);

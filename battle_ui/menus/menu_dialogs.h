// The two modal answers a battle menu may ask the player for, as a table:
// the screens ask through it, so their rules can be tried with scripted
// answers while the screens themselves use the real dialogs.
#pragma once

#include "shell/ui/dialogs.h"

struct MenuDialogs {
  void (*message)(const char* text);
  int (*confirm)(const char* text, int initialAnswer);  // 1 yes, 0 no
};

inline MenuDialogs MenuDialogsReal() { return MenuDialogs{MessageWindow, ConfirmDialog}; }

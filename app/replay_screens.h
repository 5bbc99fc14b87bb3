// The screens game-replay runs under the script driver: the game itself and
// the modules' test screens, by name.
#pragma once

#include <span>
#include <string_view>

// One screen: its whole run between a KitStart and a KitEnd of its own, in
// the folder it is started in; 0 after an orderly end.
struct ReplayScreen {
  const char* name;
  int (*run)();
};

// Every screen, the game first (the one run when none is named).
std::span<const ReplayScreen> ReplayScreens();

// The screen of this name in the list, or null.
const ReplayScreen* ReplayScreenFind(std::span<const ReplayScreen> screens, std::string_view name);

// The battle demo with the real screens behind the battle's hooks (direct
// control); also the battle-demo program.
int BattleDemoWired();

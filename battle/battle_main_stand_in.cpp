// Until the battle world is built: every battle is won at once, and the
// roster leaves it with no morale, as after a real battle.

#include "battle/battle_main.h"

#include "shell/game_state.h"

void BattleInitOnce() {}

int BattleMain() {
  for (int& m : GameState.morale) m = 0;
  return BATTLE_VICTORY;
}

#include "app/battle_wiring.h"

#include "battle/battle_hooks.h"
#include "battle/battle_main.h"
#include "story/scenario_player.h"

void BattleInitWired() {
  BattleHooksReset();
  BattleHooks.scenario = Scenario;
  BattleInitOnce();
}

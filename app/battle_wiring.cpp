#include "app/battle_wiring.h"

#include "battle/core/battle_hooks.h"
#include "battle/driver/battle_main.h"
#include "battle_ui/battle_operation.h"
#include "story/scenario_player.h"

void BattleHooksWire() {
  BattleHooksReset();
  BattleHooks.scenario = Scenario;
  BattleHooks.operation = BattleOperation;
}

void BattleInitWired() {
  BattleHooksWire();
  BattleInitOnce();
}

#include "app/battle_wiring.h"

#include "battle/core/battle_hooks.h"
#include "battle/driver/battle_main.h"
#include "battle_ui/commands/battle_operation.h"
#include "battle_ui/commands/battle_range.h"
#include "battle_ui/commands/battle_special.h"
#include "battle_ui/commands/battle_status.h"
#include "battle_ui/commands/battle_target.h"
#include "battle_ui/commands/battle_target_build.h"
#include "battle_ui/menus/battle_command.h"
#include "story/scenario_player.h"

void BattleHooksWire() {
  BattleHooksReset();
  BattleHooks.scenario = Scenario;
  BattleHooks.operation = BattleOperation;
  BattleHooks.target = BattleTarget;
  BattleHooks.special = BattleSpecial;
  BattleHooks.targetBuild = BattleTargetBuild;
  BattleHooks.range = BattleRange;
  BattleHooks.command = BattleCommand;
  BattleHooks.status = BattleStatus;
}

void BattleInitWired() {
  BattleHooksWire();
  BattleInitOnce();
}

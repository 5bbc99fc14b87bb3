/*
 * Fills the battle's hook table so that the battle core reaches the interface screens, menus,
 * minimap, lists and story player through it. Most entries take the module's function as it
 * stands. Three kinds are adapted to the table's shapes: organize picks the one- or two-argument
 * call, map answers 0 after BattleMap, and the cards and fades go through NoResult. The table is
 * reset before it is filled.
 */
#include "app/battle_wiring.h"

#include "battle/core/battle_hooks.h"
#include "battle/driver/battle_main.h"
#include "battle_ui/commands/battle_operation.h"
#include "battle_ui/commands/battle_range.h"
#include "battle_ui/commands/battle_special.h"
#include "battle_ui/commands/battle_status.h"
#include "battle_ui/commands/battle_target.h"
#include "battle_ui/commands/battle_target_build.h"
#include "battle_ui/lists/fort_list.h"
#include "battle_ui/lists/notice_list.h"
#include "battle_ui/lists/panel_hover.h"
#include "battle_ui/lists/unit_list.h"
#include "battle_ui/map_screen/map_screen.h"
#include "battle_ui/menus/battle_command.h"
#include "battle_ui/menus/fort_command.h"
#include "battle_ui/menus/organize_screen.h"
#include "battle_ui/menus/overall_command.h"
#include "battle_ui/minimap/minimap.h"
#include "battle_ui/mission_cards.h"
#include "story/scenario_player.h"

namespace {

// The cards and fades have no result; the table's entries answer 0.
template <void (*Card)()>
int NoResult() {
  // Each instantiation is a separate plain function, so NoResult<F> converts to the table's int()
  // pointer without a capture; it always answers 0.
  Card();
  return 0;
}

}  // namespace

void BattleHooksWire() {
  // Resetting first means entries not assigned below hold what the reset gives them, not values
  // left from an earlier fill.
  BattleHooksReset();
  BattleHooks.scenario = Scenario;
  BattleHooks.operation = BattleOperation;
  BattleHooks.target = BattleTarget;
  BattleHooks.special = BattleSpecial;
  BattleHooks.targetBuild = BattleTargetBuild;
  BattleHooks.range = BattleRange;
  BattleHooks.command = BattleCommand;
  // The queue asks for the one-unit form with the unit as its own target.
  BattleHooks.organize = [](int unit, int target) {
    // For example organize(5, 5) calls BattleOrganize(5), while organize(5, 7) calls
    // BattleOrganize(5, 7).
    return unit == target ? BattleOrganize(unit) : BattleOrganize(unit, target);
  };
  BattleHooks.fortCommand = FortCommand;
  BattleHooks.status = BattleStatus;
  BattleHooks.miniMapReset = MiniMapReset;
  BattleHooks.miniMapMake = MiniMapMake;
  BattleHooks.miniMapFree = MiniMapFree;
  BattleHooks.miniMapUpdate = MiniMapUpdate;
  BattleHooks.miniMapDraw = MiniMapDraw;
  BattleHooks.unitListReset = UnitListReset;
  BattleHooks.unitListUpdate = UnitListUpdate;
  BattleHooks.unitListDraw = UnitListDraw;
  BattleHooks.unitHotKey = UnitHotKey;
  BattleHooks.fortListReset = FortListReset;
  BattleHooks.fortListUpdate = FortListUpdate;
  BattleHooks.fortListDraw = FortListDraw;
  BattleHooks.noticeListReset = NoticeListReset;
  BattleHooks.panelHover = PanelHover;
  BattleHooks.overallCommand = BattleOverallCommand;
  BattleHooks.requestDisp = RequestDisp;
  // A capture-free lambda converts to the table's pointer; it answers 0 whatever BattleMap did.
  BattleHooks.map = [] {
    BattleMap();
    return 0;
  };
  BattleHooks.cardTitle = NoResult<SpDispTitleBattle>;
  BattleHooks.cardStart = NoResult<SpDispStart>;
  BattleHooks.cardCompleted = NoResult<SpDispCompleted>;
  BattleHooks.cardFailed = NoResult<SpDispFailed>;
  BattleHooks.cardControl = NoResult<SpDispControl>;
  BattleHooks.blackIn = NoResult<BattleBlackIn>;
  BattleHooks.blackOut = NoResult<BattleBlackOut>;
}

// This is the battleInitOnce entry of the real GameHooks table, so GameStartUp wires the hooks as
// part of its battle step.
void BattleInitWired() {
  BattleHooksWire();
  BattleInitOnce();
}

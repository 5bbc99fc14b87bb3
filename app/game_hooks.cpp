/*
 * Holds the real functions behind GameHooks in a constant and copies them into the table at start.
 * Tests may overwrite entries, and GameHooksReset copies the whole constant back.
 */
#include "app/game_hooks.h"

#include "app/battle_wiring.h"
#include "app/title_screen.h"
#include "battle/driver/battle_main.h"
#include "battle_ui/mission_cards.h"
#include "battle_ui/training_menu.h"
#include "battle_ui/tutorial_battle.h"
#include "shell/screens/config_screen.h"
#include "shell/screens/save_load_screen.h"
#include "shell/ui/dialogs.h"
#include "story/intermission_menu.h"
#include "story/scenario_player.h"
#include "tools/book_convert.h"
#include "tools/map_editor.h"
#include "tools/scenario_editor.h"
#include "tools/text_convert.h"
#include "tools/voice_add.h"

namespace {

// Positional: the entries must follow GameHookTable's declaration order exactly, and the final
// nullptr is stepBegin.
constexpr GameHookTable kRealCalls = {
    BattleInitWired, ScenarioReset, BacklogClear,  LoadScreen,   TutorialMenu, ConfigScreen,
    SampleSave,      MapEdit,       TextConvert,   ScenarioEdit, ScenarioTest, BookConvert,
    VoiceAdd,        EndScreen,     BattleMain,    Intermission, Scenario,     TutorialBasic,
    SpDispTitle,     SaveScreen,    ConfirmDialog, nullptr,
};

}  // namespace

// A copy, so changes to GameHooks never reach kRealCalls.
GameHookTable GameHooks = kRealCalls;

void GameHooksReset() { GameHooks = kRealCalls; }

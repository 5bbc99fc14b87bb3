#include "battle/core/battle_hooks.h"

namespace {

int ScreenNone(int) { return 0; }
int PairNone(int, int) { return 0; }
int NoArg() { return 0; }
void Nothing() {}
int ScenarioNone(const char*) { return 0; }

// The entries are positional and follow BattleHooksTable's member order, so each slot must match
// its member's signature.
constexpr BattleHooksTable kStandIns = {
    ScreenNone, ScreenNone, PairNone,   ScreenNone, ScreenNone, ScreenNone,   ScreenNone,
    ScreenNone, ScreenNone, NoArg,      NoArg,      Nothing,    Nothing,      Nothing,
    Nothing,    Nothing,    Nothing,    Nothing,    Nothing,    Nothing,      Nothing,
    Nothing,    Nothing,    Nothing,    NoArg,      NoArg,      NoArg,        NoArg,
    NoArg,      NoArg,      ScreenNone, NoArg,      NoArg,      ScenarioNone,
};

}  // namespace

BattleHooksTable BattleHooks = kStandIns;

void BattleHooksReset() { BattleHooks = kStandIns; }

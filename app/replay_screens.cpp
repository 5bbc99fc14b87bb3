// The table of screens game-replay knows. A new test screen (the battle
// demo, say) is one line here, with its header above and its library in
// the DEPS of app_replay (app/CMakeLists.txt).

#include "app/replay_screens.h"

#include "app/battle_wiring.h"
#include "app/game_main.h"
#include "battle/demo/battle_demo.h"
#include "battle/demo/effect_demo.h"
#include "battle/demo/world_demo.h"
#include "model/demo/model_demo.h"
#include "platform/smoke_screen.h"
#include "shell/ui/demo/ui_demo.h"
#include "story/demo/intermission_demo.h"

namespace {

constexpr ReplayScreen kScreens[] = {
    {"game", GameMain},
    {"platform-demo", PlatformSmokeScreen},
    {"ui-demo", UiDemoScreen},
    {"model-demo", ModelDemoScreen},
    {"effect-demo", EffectDemoScreen},
    {"world-demo", WorldDemoScreen},
    {"battle-demo", BattleDemoWired},
    {"intermission-demo", IntermissionDemoScreen},
};

}  // namespace

int BattleDemoWired() {
  BattleHooksWire();
  return BattleDemoScreen();
}

std::span<const ReplayScreen> ReplayScreens() { return kScreens; }

const ReplayScreen* ReplayScreenFind(std::span<const ReplayScreen> screens, std::string_view name) {
  for (const ReplayScreen& s : screens)
    if (name == s.name) return &s;
  return nullptr;
}

// The battle view faded in from black or out to black over a still
// picture; the light is brought up to date first so the picture shows the
// hour the world stands at.

#include "battle/core/battle_state.h"
#include "battle/mission/battle_clock.h"
#include "battle_ui/frozen_screen.h"
#include "battle_ui/mission_cards.h"
#include "shell/ui/back_buffer.h"

namespace {

void Still() {
  BattleState.mode = MODE_MODAL;
  LightUpdate();
  FrozenScreenCapture(MODE_MODAL);
}

}  // namespace

void BattleBlackIn() {
  Still();
  FadeIn();
}

void BattleBlackOut() {
  Still();
  FadeOut();
}

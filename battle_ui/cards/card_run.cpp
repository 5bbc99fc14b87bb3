/*
 * Runs a mission card turn by turn over a frozen backdrop. CardInit copies the phases and empties
 * the sprite slots, CardAddSprite fills the slots in order, and CardRun loops CardStep then Draw
 * until the last phase is left, then deletes the sprites. CardStep moves the phase and the veil's
 * darkness, and Draw reads the same phase to choose how each sprite shows and whether the reward
 * number is drawn. A decide, cancel or menu press is consumed only on a turn when the step reports
 * it used.
 */
#include "battle_ui/cards/card_run.h"

#include <initializer_list>

#include "battle_ui/frozen_screen.h"
#include "platform/graphics.h"
#include "shell/input_action.h"
#include "shell/math_util.h"
#include "shell/ui/widgets.h"

namespace {

// The veil moves only in the first and the last phase, each time toward that phase's value.
bool VeilMoves(const CardRecord& c) { return c.phase == 0 || c.phase == c.phaseCount - 1; }

void Draw(CardRecord& c) {
  FrozenScreenBackdrop();
  DrawSetBlend(BLEND_ALPHA, c.darkness);
  DrawSetTint(255, 255, 255);
  BoxDraw(0, 0, 800, 600, ColorToScreen(0, 0, 0), 1);
  DrawSetTint(255, 255, 255);
  const int kind = c.phases[c.phase].kind;
  for (int k = 0; k < c.spriteCount; k++) {
    SpGraph& s = c.sprites[k];
    // In a show phase a sprite appears once the turn count passes its showAfter, so one with
    // showAfter 20 first shows on the 21st turn, since CardStep counts the turn before Draw runs.
    if (kind == CARD_SHOW && c.timer > c.showAfter[k]) SpGraphDispIn(s);
    if (kind == CARD_COUNT || kind == CARD_HOLD) SpGraphDispIn(s);
    if (kind == CARD_VANISH) SpGraphDispOut(s);
  }
  // reward stays -1 from CardInit unless a card sets it, so only such cards draw the number.
  if (c.reward >= 0 && (kind == CARD_COUNT || kind == CARD_HOLD)) {
    DrawSetBlend(BLEND_NONE, 255);
    float x = 384, y = 450;
    NumberDisp(NUMBER_KIND_DIGITS, c.shown, x, y, 1.0f, 0, 1.0f, 1.0f, 1, 1);
    NumberDisp(NUMBER_KIND_LETTER, 9, x, y, 1.0f, 0, 1.0f, 1.0f, 1, 1);
  }
}

}  // namespace

void CardInit(CardRecord& card, const CardPhase* phases, int count) {
  card = CardRecord{};
  // Phases past CARD_PHASES are dropped.
  if (count > CARD_PHASES) count = CARD_PHASES;
  for (int i = 0; i < count; i++) card.phases[i] = phases[i];
  card.phaseCount = count;
  card.reward = -1;
  for (SpGraph& s : card.sprites) s.image = -1;
}

void CardAddSprite(CardRecord& card, const char* path, int kind, float x, float y, int showAfter) {
  if (card.spriteCount >= CARD_SPRITES) return;
  SpGraphSet(card.sprites[card.spriteCount], path, kind, x, y);
  card.showAfter[card.spriteCount] = showAfter;
  card.spriteCount++;
}

bool CardStep(CardRecord& c, int pressed, int* used) {
  *used = 0;
  if (c.phase >= c.phaseCount) return true;
  const CardPhase& p = c.phases[c.phase];
  bool next = false;
  switch (p.kind) {
    // The veil is moved after the phase test, so with value 160 and steps of 4 from 0 it arrives
    // after 40 turns and the phase is left on the 41st.
    case CARD_DARKNESS: next = c.darkness == p.value; break;
    case CARD_SHOW:
    case CARD_HOLD:
      c.timer++;
      next = pressed || c.timer >= p.value;
      *used = pressed;
      break;
    case CARD_COUNT:
      // A press jumps straight to the reward; otherwise Approach moves the shown value toward it
      // with a step of 10.
      c.shown = pressed ? c.reward : static_cast<int>(Approach(c.shown, c.reward, 10));
      next = c.shown == c.reward;
      *used = pressed;
      break;
    default:
      c.timer++;
      next = c.timer >= p.value;
      break;
  }
  if (next) {
    c.phase++;
    c.timer = 0;
    if (c.phase >= c.phaseCount) {
      c.phase = c.phaseCount - 1;  // the last frame is drawn as the last phase left it
      return true;
    }
  }
  if (VeilMoves(c)) c.darkness = static_cast<int>(Approach(c.darkness, c.phases[c.phase].value, 4));
  return false;
}

void CardRun(CardRecord& card) {
  FrozenScreenLoop([&] {
    bool pressed = false;
    // Each of the three actions counts as a press only on a turn when its state is 1.
    for (int a : {ACTION_DECIDE, ACTION_CANCEL, ACTION_MENU})
      if (InputState(a) == 1) pressed = true;
    int used = 0;
    const bool done = CardStep(card, pressed ? 1 : 0, &used);
    if (used)
      for (int a : {ACTION_DECIDE, ACTION_CANCEL, ACTION_MENU}) InputConsume(a);
    Draw(card);
    return done;
  });
  for (int k = 0; k < card.spriteCount; k++) SpGraphDelete(card.sprites[k]);
  card.spriteCount = 0;
}

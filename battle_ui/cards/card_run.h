// The phase machine every mission card runs: a veil that darkens, sprites
// that appear one after another, hold, and vanish, a veil that lifts (or
// darkens fully), with the optional counting of a reward. Kept apart from
// drawing so the turn counts can be checked without a window.
#pragma once

#include "shell/ui/sprite_graph.h"

constexpr int CARD_SPRITES = 6;
constexpr int CARD_PHASES = 6;

enum CardPhaseKind : int {
  CARD_DARKNESS = 0,  // the veil moves to value; left the turn after it arrived
  CARD_SHOW,          // sprites appear; value turns, or a press
  CARD_COUNT,         // the reward counts up; a press shows it whole
  CARD_HOLD,          // value turns, or a press
  CARD_VANISH,        // value turns
};

struct CardPhase {
  int kind;   // CardPhaseKind
  int value;  // the veil's target alpha, or the phase's length in turns
};

struct CardRecord {
  CardPhase phases[CARD_PHASES];
  int phaseCount;
  SpGraph sprites[CARD_SPRITES];
  int showAfter[CARD_SPRITES];  // the show phase's turn after which the sprite appears
  int spriteCount;
  int phase;
  int timer;     // turns in this phase
  int darkness;  // alpha of the black veil, 0..255
  int reward;    // the value the count phase runs to
  int shown;     // the value it shows now
};

// An empty card with the phases given.
void CardInit(CardRecord& card, const CardPhase* phases, int count);
// Loads a sprite (a missing picture is reported and drawn as nothing).
void CardAddSprite(CardRecord& card, const char* path, int kind, float x, float y, int showAfter);
// One turn's phase step and veil move. *used is 1 when the press ended a
// phase (the caller then consumes it). true once the last phase is left.
bool CardStep(CardRecord& card, int pressed, int* used);
// Runs the card over the background buffer until it ends or the window
// closes, then deletes its sprites.
void CardRun(CardRecord& card);

// The start card's clock: the battle clock's minutes of the day brought up
// to date from the ticks (and stored into it), wrapped into 0..1439.
int CardClockMinutes();
// The episode shown on the title card: its last two digits, 0..99.
int CardEpisode(int episode);

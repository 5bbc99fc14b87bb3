// The title card between story steps and the four cards over a still
// battle: each is its sprites and phases handed to the one card machine.

#include "battle_ui/mission_cards.h"

#include <cstdio>

#include "battle/core/battle_state.h"
#include "battle/mission/battle_clock.h"
#include "battle_ui/cards/card_run.h"
#include "battle_ui/frozen_screen.h"
#include "shell/campaign_tables.h"
#include "shell/game_state.h"
#include "shell/ui/back_buffer.h"

namespace {

// The title card's last phase darkens the veil fully to 255, while the other cards lift it back to
// 0.
constexpr CardPhase kTitlePhases[] = {{CARD_DARKNESS, 160},
                                      {CARD_SHOW, 240},
                                      {CARD_HOLD, 180},
                                      {CARD_VANISH, 40},
                                      {CARD_DARKNESS, 255}};
constexpr CardPhase kStartPhases[] = {{CARD_DARKNESS, 160},
                                      {CARD_SHOW, 150},
                                      {CARD_HOLD, 180},
                                      {CARD_VANISH, 40},
                                      {CARD_DARKNESS, 0}};
// The count phase's value of 0 is not read as a length: that phase lasts until the shown value
// reaches the reward.
constexpr CardPhase kCompletedPhases[] = {{CARD_DARKNESS, 160}, {CARD_SHOW, 100},
                                          {CARD_COUNT, 0},      {CARD_HOLD, 180},
                                          {CARD_VANISH, 40},    {CARD_DARKNESS, 0}};
// Shared by the failed and control cards.
constexpr CardPhase kPlainPhases[] = {{CARD_DARKNESS, 160},
                                      {CARD_SHOW, 100},
                                      {CARD_HOLD, 180},
                                      {CARD_VANISH, 40},
                                      {CARD_DARKNESS, 0}};

// N comes from the array itself, so each table's phase count cannot drift from its length.
template <int N>
void Init(CardRecord& card, const CardPhase (&phases)[N]) {
  CardInit(card, phases, N);
}

// The picture path is built from the digit alone, so callers pass a single digit taken with / and
// %.
void Digit(CardRecord& card, int digit, float x, float y, int showAfter) {
  char path[40];
  std::snprintf(path, sizeof path, "battle\\spdisp\\%d.bmp", digit);
  CardAddSprite(card, path, SPGRAPH_CONVERGE, x, y, showAfter);
}

// Null when the game's mission index lies outside the status table; callers then fall back to
// episode 0 or a reward of 0.
const MissionStatusRecord* CurrentMission() {
  const int m = GameState.mission;
  return m >= 0 && m < MISSION_STATUS_COUNT ? &MissionStatus[m] : nullptr;
}

void TitleCard() {
  CardRecord card;
  Init(card, kTitlePhases);
  const MissionStatusRecord* mission = CurrentMission();
  const int episode = CardEpisode(mission ? mission->episode : 0);
  CardAddSprite(card, "battle\\spdisp\\number1.bmp", SPGRAPH_CONVERGE, 304, 150, 0);
  // The digits appear 20 turns apart from left to right: episode 7 shows 0 and then 7.
  Digit(card, episode / 10, 368, 150, 20);
  Digit(card, episode % 10, 432, 150, 40);
  CardAddSprite(card, "battle\\spdisp\\number2.bmp", SPGRAPH_CONVERGE, 496, 150, 60);
  char path[48];
  // The title picture is named by the mission index in two digits.
  std::snprintf(path, sizeof path, "battle\\spdisp\\title\\title%02d.bmp", GameState.mission);
  CardAddSprite(card, path, SPGRAPH_FLASH, 400, 300, 80);
  CardRun(card);
}

}  // namespace

// Only the last two digits of an episode fit the card (and name a picture).
int CardEpisode(int episode) {
  // A negative episode leaves a negative remainder, e.g. -3 % 100 is -3, which the next line turns
  // into 97.
  const int e = episode % 100;
  return e < 0 ? e + 100 : e;
}

int CardClockMinutes() {
  // 300 ticks make a minute: 4500 ticks with a start of 1430 give 1445, wrapped to 5, shown as
  // 00:05.
  int minutes = BattleState.ticks / 300 + BattleClock.start;
  minutes %= 1440;
  if (minutes < 0) minutes += 1440;
  // The wrapped value is written back into the clock's now, so calling this also brings the clock
  // up to date.
  BattleClock.now = minutes;
  return minutes;
}

void SpDispTitle(const char* path) {
  // SpDispTitle loads its backdrop from path, while SpDispTitleBattle captures the running battle
  // instead.
  BufferLoad(path);
  TitleCard();
}

void SpDispTitleBattle() {
  FrozenScreenCapture(MODE_MODAL);
  TitleCard();
}

void SpDispStart() {
  FrozenScreenCapture(MODE_MODAL);
  const int minutes = CardClockMinutes();
  CardRecord card;
  Init(card, kStartPhases);
  // The minutes are split into four digits: 605 gives 1, 0, 0 and 5 for 10:05.
  Digit(card, minutes / 60 / 10, 272, 150, 0);
  Digit(card, minutes / 60 % 10, 336, 150, 10);
  CardAddSprite(card, "battle\\spdisp\\colon.bmp", SPGRAPH_CONVERGE, 400, 150, 20);
  Digit(card, minutes % 60 / 10, 464, 150, 30);
  Digit(card, minutes % 60 % 10, 528, 150, 40);
  CardAddSprite(card, "battle\\spdisp\\start.bmp", SPGRAPH_FLASH, 400, 300, 50);
  CardRun(card);
}

void SpDispCompleted() {
  FrozenScreenCapture(MODE_MODAL);
  CardRecord card;
  Init(card, kCompletedPhases);
  const MissionStatusRecord* mission = CurrentMission();
  // With no mission, or a reward of 0 or less, the count runs to 0, the value shown starts at.
  card.reward = mission && mission->reward > 0 ? mission->reward : 0;
  CardAddSprite(card, "battle\\spdisp\\completed.bmp", SPGRAPH_FLASH, 400, 200, 0);
  CardRun(card);
}

void SpDispFailed() {
  FrozenScreenCapture(MODE_MODAL);
  CardRecord card;
  Init(card, kPlainPhases);
  CardAddSprite(card, "battle\\spdisp\\failed.bmp", SPGRAPH_FLASH, 400, 300, 0);
  CardRun(card);
}

void SpDispControl() {
  FrozenScreenCapture(MODE_MODAL);
  CardRecord card;
  Init(card, kPlainPhases);
  CardAddSprite(card, "battle\\spdisp\\control.bmp", SPGRAPH_FLASH, 400, 260, 0);
  // The morale picture wipes in 40 show turns after the control picture.
  CardAddSprite(card, "battle\\spdisp\\morale.bmp", SPGRAPH_WIPE, 400, 460, 40);
  CardRun(card);
}

// The game in progress: where the story stands in the progress table, the
// current mission, the player's resources, the sixteen roster members and
// the progress flags of the intermission screens. One record for the whole
// run; the save slots hold it (all but the reference flags), the battle and
// the intermission screens read and change its fields directly.
#pragma once

#include "shell/battle_tables.h"
#include "shell/campaign_tables.h"

constexpr int GAME_DEVELOP_LINES = DEVELOP_STATUS_COUNT;    // 4
constexpr int GAME_TRAINING_LINES = TRAINING_STATUS_COUNT;  // 8
constexpr int GAME_DEVELOP_FLAGS = UNIT_STATUS_COUNT;       // 256, one per unit type
constexpr int GAME_TRAINING_FLAGS = INFANTRY_STATUS_COUNT;  // 64, one per infantry type
constexpr int GAME_SPEEK_FLAGS = SPEEK_STATUS_COUNT;        // 301, one per conversation
constexpr int GAME_CHOICE_COUNT = 11;
constexpr int GAME_REFERENCE_FLAGS = REFERENCE_STATUS_COUNT;  // 256

struct GameStateRecord {
  int step;     // current row of ProgressTable, 0..255
  int mission;  // current mission, a MissionStatus row 0..100
  int funds;
  int soldiers;
  int medals;
  int unitType[ROSTER_MEMBER_COUNT];        // UnitStatus row of each member
  int promotionValue[ROSTER_MEMBER_COUNT];  // kept in the save file; nothing else reads it
  int morale[ROSTER_MEMBER_COUNT];          // 0..100, set to 0 after every battle
  int promotionLevel[ROSTER_MEMBER_COUNT];  // 0..3
  int developLevel[GAME_DEVELOP_LINES];
  int trainingLevel[GAME_TRAINING_LINES];
  unsigned char developFlag[GAME_DEVELOP_FLAGS];    // 0/1: the unit type is available
  unsigned char trainingFlag[GAME_TRAINING_FLAGS];  // 0/1: the infantry type is available
  unsigned char speekSeen[GAME_SPEEK_FLAGS];        // 0/1: the conversation was seen
  int choice[GAME_CHOICE_COUNT];                    // scenario choice results, -1 none
  // Not saved: set from the current mission each time the intermission opens.
  unsigned char referenceAvail[GAME_REFERENCE_FLAGS];
  unsigned char referenceNew[GAME_REFERENCE_FLAGS];
};

extern GameStateRecord GameState;

// New-game values. Reads PromotionStatus, DevelopStatus, TrainingStatus and
// ReferenceStatus, so the tables must be loaded first.
void GameStateReset();

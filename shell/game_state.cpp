#include "shell/game_state.h"

#include <cstring>

GameStateRecord GameState;

void GameStateReset() {
  GameStateRecord& g = GameState;
  g.step = 0;
  g.mission = 0;
  g.funds = 0;
  g.soldiers = 0;
  g.medals = 0;
  for (int i = 0; i < ROSTER_MEMBER_COUNT; i++) {
    g.unitType[i] = PromotionStatus[i].unitType[0];
    g.promotionValue[i] = PromotionStatus[i].value[0];
    g.morale[i] = 0;
    g.promotionLevel[i] = 0;
  }
  std::memset(g.developLevel, 0, sizeof g.developLevel);
  std::memset(g.trainingLevel, 0, sizeof g.trainingLevel);
  // A line's level-0 type is available from the start. The loaders keep the
  // types inside their tables, but a flag index is checked here all the same.
  std::memset(g.developFlag, 0, sizeof g.developFlag);
  for (const DevelopStatusRecord& d : DevelopStatus) {
    if (d.type[0] >= 0 && d.type[0] < GAME_DEVELOP_FLAGS) g.developFlag[d.type[0]] = 1;
  }
  std::memset(g.trainingFlag, 0, sizeof g.trainingFlag);
  for (const TrainingStatusRecord& t : TrainingStatus) {
    if (t.type[0] >= 0 && t.type[0] < GAME_TRAINING_FLAGS) g.trainingFlag[t.type[0]] = 1;
  }
  std::memset(g.speekSeen, 0, sizeof g.speekSeen);
  for (int& c : g.choice) c = -1;
  for (int r = 0; r < GAME_REFERENCE_FLAGS; r++) {
    g.referenceAvail[r] =
        (ReferenceStatus[r].open[0] == 0 || ReferenceStatus[r].open[1] == 0) ? 1 : 0;
    g.referenceNew[r] = 1;
  }
}

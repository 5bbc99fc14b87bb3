// The authors' sample saves: one slot for every intermission and save step
// of the progress table, each with the mission of its place in the story and
// the conversations of the missions before it seen.

#include "shell/campaign_tables.h"
#include "shell/config_file.h"
#include "shell/game_state.h"
#include "shell/progress_table.h"
#include "shell/screens/save_load_screen.h"
#include "shell/ui/dialogs.h"

void SampleSave() {
  GameStateReset();
  GameStateRecord& g = GameState;
  g.funds = 100000;
  g.soldiers = 300;
  g.medals = 30;
  int mission = 0, slot = 0;
  for (int j = 0; j < PROGRESS_STEP_COUNT; j++) {
    const ProgressStep& row = ProgressTable[j];
    if (row.type == PROGRESS_INTERMISSION || row.type == PROGRESS_SAVE) {
      g.step = row.type == PROGRESS_SAVE ? j + 1 : j;
      g.mission = mission;
      for (int r = 0; r < REFERENCE_STATUS_COUNT; r++) {
        const ReferenceStatusRecord& ref = ReferenceStatus[r];
        if (ref.open[0] == mission || ref.open[1] == mission) g.referenceAvail[r] = 1;
        if (ref.close[0] == mission || ref.close[1] == mission) g.referenceAvail[r] = 0;
      }
      SaveWrite(slot, 0);
      for (int c = 0; c < SPEEK_STATUS_COUNT; c++) {
        if (SpeekStatus[c].mission == mission) g.speekSeen[c] = 1;
      }
      slot++;
    } else if (row.type == PROGRESS_NEXT_MISSION) {
      mission = row.value[0];
    }
    if (slot >= SAVE_SLOT_COUNT) {
      MessageWindow("サンプルデータが多すぎてセーブできません");
      break;
    }
  }
  MessageWindow("サンプルデータをセーブしました");
}

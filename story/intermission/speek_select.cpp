// The conversations of the current mission: a list of the partners to talk
// to, each conversation played once with the scenario player.

#include <cstdio>
#include <cstring>

#include "platform/graphics.h"
#include "platform/kit.h"
#include "shell/bgm_sound.h"
#include "shell/campaign_tables.h"
#include "shell/game_state.h"
#include "shell/ui/back_buffer.h"
#include "shell/ui/dialogs.h"
#include "shell/ui/game_btn.h"
#include "shell/ui/system_graph.h"
#include "story/intermission/intermission_kit.h"
#include "story/intermission/intermission_screens.h"
#include "story/scenario_player.h"

namespace {

constexpr int kRowWidth = 360;

// value[1] of 1 draws the row at full brightness and anything else dim; an invalid partner icon
// index passes -1.
void DrawRow(const GameBtn& b, int x, int y) {
  const int row = IntermissionIndex(b.value[0], SPEEK_STATUS_COUNT);
  if (row < 0) return;
  const SpeekStatusRecord& s = SpeekStatus[row];
  IntermissionShade(b.value[1] == 1 ? INTERMISSION_FULL : INTERMISSION_DIM);
  const int icon = IntermissionIndex(s.partnerIcon, PILOT_ICON_COUNT);
  IntermissionIcon(icon < 0 ? -1 : StatusGraph.pilot[icon], x + 35, y + 35);
  IntermissionText(x + 70, y + 10, s.title);
}

}  // namespace

// Listed when the row belongs to the current mission and its prerequisite is none (negative) or
// seen; a prerequisite past the table hides the row.
bool SpeekIsListed(int row) {
  if (row < 0 || row >= SPEEK_STATUS_COUNT) return false;
  const SpeekStatusRecord& s = SpeekStatus[row];
  if (s.mission != GameState.mission) return false;
  if (s.after < 0) return true;
  return s.after < SPEEK_STATUS_COUNT && GameState.speekSeen[s.after] == 1;
}

// Open means listed and not yet seen; seen rows stay listed but dimmed.
bool SpeekIsOpen(int row) { return SpeekIsListed(row) && GameState.speekSeen[row] == 0; }

// Unlike SpeekIsListed it ignores prerequisites, so a mission whose conversations are all locked
// passes and opens an empty list.
bool SpeekOffered() {
  for (const SpeekStatusRecord& s : SpeekStatus) {
    if (s.mission == GameState.mission) return true;
  }
  return false;
}

int SpeekSelectScreen(char* path) {
  BufferLoad("intermission\\back1\\speek.bmp");
  FadeIn();
  // The background is loaded and faded in before the check, so the message shows over it; this
  // return skips FadeOut.
  if (!SpeekOffered()) {
    MessageWindow("会話可能な相手がいません");
    return 0;
  }
  IntermissionList l;
  IntermissionListBegin(l, 220, 80, 360, 480);
  for (int i = 0; i < SPEEK_STATUS_COUNT; i++) {
    if (!SpeekIsListed(i)) continue;
    if (GameBtn* b = IntermissionListRow(l, "speek", kRowWidth)) {
      b->value[0] = i;
      b->value[1] = SpeekIsOpen(i) ? 1 : 0;
    }
  }
  IntermissionListOpen(l);
  int result = 0;
  for (bool open = true; open && MessageStep() == 0;) {
    switch (IntermissionListInput(l)) {
      case LIST_ROW:
        // A conversation already seen is refused with the cancel sound and the list stays open.
        if (l.current->value[1] == 1) {
          const SpeekStatusRecord& s = SpeekStatus[l.current->value[0]];
          // The copy is bounded by SPEEK_PATH_SIZE, the size of SpeekSelect's buffer.
          std::snprintf(path, SPEEK_PATH_SIZE, "%s", s.script);
          GameState.speekSeen[l.current->value[0]] = 1;  // seen even when left in the middle
          SSEPlay(SSE_DECIDE);
          result = 1;
          open = false;
        } else {
          SSEPlay(SSE_CANCEL);
        }
        break;
      case LIST_BACK:
      case LIST_CANCEL: open = false; break;
      default: break;
    }
    IntermissionListDraw(l, "会話", 368, DrawRow);
    IntermissionPresent(false);
  }
  IntermissionListClose(l);
  FadeOut();
  return result;
}

// Each pass rebuilds the list, so the conversation just seen shows dim and those waiting on it
// open. The music is stopped around each scenario and started again afterwards.
int SpeekSelect() {
  char path[SPEEK_PATH_SIZE];
  while (MessageStep() == 0) {
    if (SpeekSelectScreen(path) == 0) break;
    StopBgm();
    Scenario(path);
    PlayBgmLoop(INTERMISSION_BGM);
  }
  return 0;
}

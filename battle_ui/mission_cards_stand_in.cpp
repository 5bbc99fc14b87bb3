// Until the mission cards are built: the title card shows its picture
// alone for a second, so that the step can be seen passing.

#include "battle_ui/mission_cards.h"

#include <initializer_list>

#include "platform/kit.h"
#include "shell/error_log.h"
#include "shell/input_action.h"
#include "shell/ui/back_buffer.h"
#include "shell/ui/cursor_graph.h"

namespace {

constexpr int kShownFrames = 60;

}  // namespace

void SpDispTitle(const char* path) {
  BufferLoad(path);
  FadeIn();
  for (int n = 0; n < kShownFrames && MessageStep() == 0; n++) {
    InputUpdate();
    bool done = false;
    for (int a : {ACTION_DECIDE, ACTION_CANCEL, ACTION_MENU}) {
      if (InputState(a) == 1) {
        InputConsume(a);
        done = true;
      }
    }
    ScreenClear();
    BufferDisp();
    MouseCursorDisp();
    ErrorLogDisp();
    ScreenPresent();
    if (done) break;
  }
  FadeOut();
}

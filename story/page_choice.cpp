/*
 * Shows the answers of a page that ends in a choice as buttons over the page, which keeps being
 * drawn beneath them, and waits for the player to take one. ChoiceButtonRect works out where each
 * answer stands. ChoiceSelect builds one button per answer from that layout and then runs its own
 * frame loop: input, the page, the cursor, and the answer boxes with their text. It then deletes
 * the buttons, writes the chosen index to GameState and skips the script to that answer's page.
 * LastAnswer clamps the page's last index so the layout and target arrays are only read inside
 * PAGE_CHOICE_COUNT.
 */
#include "story/page_choice.h"

#include "platform/graphics.h"
#include "platform/kit.h"
#include "shell/bgm_sound.h"
#include "shell/error_log.h"
#include "shell/game_state.h"
#include "shell/input_action.h"
#include "shell/ui/cursor_graph.h"
#include "shell/ui/game_btn.h"
#include "shell/ui/rich_string.h"
#include "shell/ui/select_cursor.h"
#include "story/page_draw.h"
#include "story/page_reader.h"

namespace {

// Clamps the page's last answer index into 0..PAGE_CHOICE_COUNT-1, so -1 gives 0 and any index
// past the end gives the final slot.
int LastAnswer(const PageChoice& choice) {
  return choice.lastIndex < 0
             ? 0
             : (choice.lastIndex >= PAGE_CHOICE_COUNT ? PAGE_CHOICE_COUNT - 1 : choice.lastIndex);
}

}  // namespace

void ChoiceButtonRect(const PageChoice& choice, int i, int* x, int* y, int* w, int* h) {
  int sum = 0;
  // Each answer counts its height plus 20 of padding. For two answers of height 30 the sum is 100,
  // so the stack starts at y 150.
  for (int k = 0; k <= LastAnswer(choice); k++) sum += choice.layout[k].height + 20;
  int top = static_cast<int>(200 - sum / 2.0);
  // Each earlier answer moves this one down by its height, 20 of padding and a 20 gap. In the
  // example the second answer starts at 150 + 70 = 220.
  for (int k = 0; k < i; k++) top += choice.layout[k].height + 20 + 20;
  *w = choice.layout[i].width + 20;
  *h = choice.layout[i].height + 20;
  *x = 400 - *w / 2;
  *y = top;
}

int ChoiceSelect(PageChoice& choice) {
  const int last = LastAnswer(choice);
  GameBtn* list = GameBtnInit();
  GameBtn* answer[PAGE_CHOICE_COUNT] = {};
  for (int i = 0; list && i <= last; i++) {
    GameBtn* b = GameBtnAdd(list);
    if (!b) break;
    GameBtnSetName(b, "choice");
    b->value[0] = i;
    ChoiceButtonRect(choice, i, &b->x, &b->y, &b->w, &b->h);
    answer[i] = b;
  }
  // The cursor waits on the first answer, unseen until one is current.
  SelectCursor cursor;
  SelectCursorInit(cursor);
  if (answer[0]) SelectCursorSetBtn(cursor, answer[0]);
  SelectCursorJump(cursor);
  GameBtn* current = list;
  // Starts at -1, which keeps the loop running, only when at least one answer button exists.
  // Otherwise answer 0 is taken at once.
  int chosen = list && answer[0] ? -1 : 0;  // without buttons nothing could be taken
  while (chosen < 0) {
    if (MessageStep() != 0) {
      chosen = 0;
      break;
    }
    InputUpdate();
    for (int a = ACTION_UP; a <= ACTION_RIGHT; a++) InputRepeat(a);
    // current starts on the list head, which is not an answer, so Decide matches nothing and the
    // cursor stays hidden until navigation reaches a button.
    if (list) current = GameBtnSelect(list, current);
    if (InputState(ACTION_DECIDE) == 1) {
      InputConsume(ACTION_DECIDE);
      for (int i = 0; i <= last; i++) {
        if (current && current == answer[i]) {
          chosen = i;
          SSEPlay(SSE_DECIDE);
        }
      }
    }
    ScreenClear();
    PageDraw(ScenarioCurrentPage);
    if (current && current != list) {
      SelectCursorSetBtn(cursor, current);
      SelectCursorDisp(cursor);
    }
    if (list) GameBtnDraw(list, current);
    for (int i = 0; i <= last; i++) {
      if (!answer[i]) continue;
      int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      GameBtnGetXYXY(answer[i], &x1, &y1, &x2, &y2);
      DrawSetTint(255, 255, 255);
      DrawSetBlend(BLEND_ALPHA, 80);
      BoxDraw(x1, y1, x2, y2, ColorToScreen(0, 0, 0), 1);
      DrawSetBlend(BLEND_NONE, 255);
      BoxDraw(x1, y1, x2, y2, ColorToScreen(255, 255, 255), 0);
      // The text is placed 10 pixels inside its box on every frame, just before it is drawn, so it
      // follows the button rectangle.
      choice.layout[i].x = x1 + 10;
      choice.layout[i].y = y1 + 10;
      StringDisp(choice.layout[i]);
    }
    MouseCursorDisp();
    ErrorLogDisp();
    ScreenPresent();
  }
  if (list) GameBtnDeleteAll(list);

  const int slot = choice.resultSlot;
  if (slot >= 0 && slot < GAME_CHOICE_COUNT) GameState.choice[slot] = chosen;
  // Reads the chosen answer's target page. chosen is 0 when the window was closed, so that path
  // also goes to answer 0's page.
  const int target = choice.target[chosen];
  if (PageSkip(target) == 0) {
    // The script cannot go on from here: the scene ends on this page.
    ErrorReportFormat("ChoiceSelect 選択肢の行き先のページに進めない %d", target);
    // The answer index is reset to 0, so a later pass over this page lays out a single answer.
    choice.lastIndex = 0;
    ScenarioReader.ended = true;
  }
  return chosen;
}

/*
 * Runs the battle's pause menu over a frozen picture of the battle. It makes one button per entry,
 * with value[0] set to the entry's index, centres them in a frame and plays the frame's opening.
 * It then loops until a decide that OverallCommandAct accepts, or a cancel or menu press, and
 * finally plays the closing and frees the buttons. OverallCommandAct holds each entry's effect
 * apart from the loop and takes the confirm function as a parameter, so the effects can be driven
 * with scripted answers.
 */
#include "battle_ui/menus/overall_command.h"

#include "battle/core/battle_state.h"
#include "battle/driver/battle_main.h"
#include "battle_ui/frozen_screen.h"
#include "platform/kit.h"
#include "shell/bgm_sound.h"
#include "shell/input_action.h"
#include "shell/screens/config_screen.h"
#include "shell/ui/cursor_graph.h"
#include "shell/ui/dialogs.h"
#include "shell/ui/disp_frame.h"
#include "shell/ui/game_btn.h"
#include "shell/ui/select_cursor.h"

namespace {

struct OverallEntry {
  const char* name;
  const char* label;
};

// Order matters: each entry's position becomes its button's value[0], which OverallCommandAct
// reads as an OVERALL_* number (return 0 through title 4).
constexpr OverallEntry kEntries[] = {
    {"return", "戦闘に戻る"},       {"check", "勝利/敗北条件確認"}, {"config", "設定変更"},
    {"continue", "戦闘をやり直す"}, {"title", "タイトルに戻る"},
};

constexpr const char* kRetryQuestion = "戦闘を中断して戦闘開始直前に戻ります@nよろしいですか？";
constexpr const char* kTitleQuestion =
    "戦闘を中断してタイトル画面に戻ります@n進行中のデータは破棄され、セーブした場所からの再開になります@n"
    "よろしいですか？";

// Unlike the organize screen's Fresh, this one does not consume the press; the menu loop consumes
// the actions itself once it acts on them.
bool Fresh(int action) { return InputState(action) == 1; }

}  // namespace

// Check and config open their own windows and keep the menu open (0). Retry and title close the
// menu only on a yes, and set the battle result. Every other number, return included, plays the
// decide sound and closes (1).
int OverallCommandAct(int number, int (*confirm)(const char* text, int initialAnswer)) {
  switch (number) {
    case OVERALL_CHECK:
      SSEPlay(SSE_DECIDE);
      RequestDisp(0);
      return 0;
    case OVERALL_CONFIG:
      SSEPlay(SSE_DECIDE);
      ConfigScreenInGame();
      return 0;
    case OVERALL_RETRY:
      if (confirm(kRetryQuestion, 0) != 1) return 0;
      BattleState.result = BATTLE_RETRY;
      return 1;
    case OVERALL_TITLE:
      if (confirm(kTitleQuestion, 0) != 1) return 0;
      BattleState.result = BATTLE_TITLE;
      return 1;
    default: SSEPlay(SSE_DECIDE); return 1;
  }
}

int BattleOverallCommand() {
  FrozenScreenCapture(MODE_MODAL);
  DispFrame frame;
  DispFrameInit(frame);
  GameBtn* list = GameBtnInit();
  if (!list) return 1;
  int number = 0;
  for (const OverallEntry& e : kEntries) {
    GameBtn* b = GameBtnAdd(list);
    if (!b) break;
    GameBtnSetName(b, e.name);
    GameBtnSetStr(b, e.label);
    b->value[0] = number++;
    b->frame = &frame;
  }
  GameBtnFrameSetCenter(list, &frame);
  DispFrameMoveLoop(frame);
  GameBtn* current = list->next ? list->next : list;
  SelectCursor cursor;
  SelectCursorInit(cursor);
  SelectCursorSetBtn(cursor, current);
  SelectCursorJump(cursor);

  FrozenScreenLoop([&] {
    current = GameBtnSelect(list, current);
    if (!current) current = list;
    FrozenScreenBackdrop();
    DispFrameDraw(frame);
    GameBtnDraw(list, current);
    SelectCursorSetBtn(cursor, current);
    SelectCursorDisp(cursor);
    MouseCursorDisp();
    if (Fresh(ACTION_DECIDE)) {
      InputConsume(ACTION_DECIDE);
      // Off the buttons the current one is the list head: back to the battle.
      return OverallCommandAct(current == list ? OVERALL_RETURN : current->value[0],
                               ConfirmDialog) == 1;
    }
    // Both actions are consumed so that neither press reaches the battle after the menu closes.
    if (Fresh(ACTION_CANCEL) || Fresh(ACTION_MENU)) {
      InputConsume(ACTION_CANCEL);
      InputConsume(ACTION_MENU);
      SSEPlay(SSE_CANCEL);
      return true;
    }
    return false;
  });
  DispFrameClose(frame);
  DispFrameMoveLoop(frame);
  GameBtnDeleteAll(list);
  return 1;
}

// The training menu of the title: eight buttons over the title picture,
// six tutorial battles, the script that explains the intermission, and
// the way back. After each lesson the menu comes back.

#include <iterator>

#include "battle/core/battle_hooks.h"
#include "battle_ui/training_menu.h"
#include "battle_ui/tutorial_battle.h"
#include "platform/kit.h"
#include "shell/bgm_sound.h"
#include "shell/error_log.h"
#include "shell/input_action.h"
#include "shell/ui/back_buffer.h"
#include "shell/ui/cursor_graph.h"
#include "shell/ui/disp_frame.h"
#include "shell/ui/game_btn.h"
#include "shell/ui/select_cursor.h"

namespace {

// One menu line holds the button's text and the detail text shown while the button is selected.
struct TutorialMenuRow {
  const char* label;
  const char* detail;
};

// A row's index is its button id: row n before kBack starts kLessons[n], and the last row is the
// way back.
const TutorialMenuRow kRows[] = {
    {"戦闘画面解説１：基本操作", "戦闘画面の見方と基本的な操作方法を解説します"},
    {"戦闘画面解説２：拠点", "戦闘画面に登場する「拠点」と、歩兵の使い方を解説します"},
    {"戦闘画面解説３：建設", "右クリックコマンド「建設」について解説します"},
    {"戦闘画面解説４：操縦", "右クリックコマンド「操縦」について解説します"},
    {"戦闘画面解説５：戦術", "ユニット同士の相性・地形効果など、効果的に戦う方法を解説します"},
    {"キーボード操作解説", "キーボードでの操作方法を解説します"},
    {"インターミッション画面解説",
     "戦闘終了後に表示される「インターミッション画面」について解説します"},
    {"タイトルへ戻る", "タイトル画面へ戻ります"},
};
constexpr int kBack = 7;
constexpr int kClosed = -1;

// The intermission lesson is a script played through the battle hooks rather than a battle.
int IntermissionScript() { return BattleHooks.scenario("scenario\\script\\t\\t0700.sce"); }

int (*const kLessons[])() = {TutorialBasic,     TutorialFort,    TutorialBuild,
                             TutorialOperation, TutorialTactics, TutorialKeyboard,
                             IntermissionScript};
// This keeps one lesson per row before the way back, so every id below kBack indexes kLessons.
static_assert(std::size(kLessons) == kBack);

// Every added button is named "tutorial", so this test tells them apart from a null and from the
// list head, which current starts on.
bool IsMenuButton(const GameBtn* b) { return b && b->name[0] == 't'; }

// One showing of the menu: the id chosen, or kClosed when the window closed.
int TutorialMenuScreen() {
  BufferLoad("back\\title.bmp");
  FadeIn();
  DispFrame frame;
  DispFrameInit(frame);
  GameBtn* list = GameBtnInit();
  // Without a button list the menu answers kBack, and TutorialMenu leaves.
  if (!list) return kBack;
  for (int id = 0; id < static_cast<int>(std::size(kRows)); id++) {
    GameBtn* b = GameBtnAdd(list);
    if (!b) break;
    GameBtnSetName(b, "tutorial");
    b->value[0] = id;
    GameBtnSetStr(b, kRows[id].label);
    GameBtnSetDet(b, kRows[id].detail);
    b->frame = &frame;
  }
  GameBtnFrameSetLeft(list, &frame);
  DispFrameMoveLoop(frame);
  SelectCursor cursor;
  SelectCursorInit(cursor);
  SelectCursorSetBtn(cursor, list->next);
  SelectCursorJump(cursor);
  GameBtn* current = list;
  int result = kClosed;
  for (;;) {
    // When the window closes, the screen leaves at once, deleting the buttons without closing the
    // frame or fading.
    if (MessageStep()) {
      GameBtnDeleteAll(list);
      return kClosed;
    }
    InputUpdate();
    for (int a = ACTION_UP; a <= ACTION_RIGHT; a++) InputRepeat(a);
    current = GameBtnSelect(list, current);
    // Decide picks only while a menu button is current. Cancel always means back, and it wins if
    // both come in the same frame.
    if (InputState(ACTION_DECIDE) == 1) {
      InputConsume(ACTION_DECIDE);
      if (IsMenuButton(current)) {
        result = current->value[0];
        SSEPlay(SSE_DECIDE);
      }
    }
    if (InputState(ACTION_CANCEL) == 1) {
      InputConsume(ACTION_CANCEL);
      result = kBack;
      SSEPlay(SSE_CANCEL);
    }
    DispFrameMove(frame);
    ScreenClear();
    BufferDisp();
    DispFrameDraw(frame);
    if (IsMenuButton(current)) SelectCursorSetBtn(cursor, current);
    SelectCursorDisp(cursor);
    GameBtnDraw(list, current);
    GameBtnDetSet(current);
    MouseCursorDisp();
    ErrorLogDisp();
    ScreenPresent();
    // The frame in which the choice is made is still drawn before the loop ends.
    if (result != kClosed) break;
  }
  GameBtnDeleteAll(list);
  // The frame is closed and its move loop run to the end before the fade out.
  DispFrameClose(frame);
  DispFrameMoveLoop(frame);
  FadeOut();
  return result;
}

}  // namespace

// Lessons run one after another, with the menu shown again after each, until the window closes or
// back is chosen. The function always answers 1.
int TutorialMenu() {
  while (MessageStep() == 0) {
    const int id = TutorialMenuScreen();
    // kClosed is below 0: a closed window, the way back and any id past the
    // lessons all leave.
    if (id < 0 || id >= kBack) break;
    kLessons[id]();
  }
  StopBgm();
  return 1;
}

/*
 * Runs the screens before the game proper: a timed picture for the logo and the end, the pulsing
 * press-key picture, and a button menu whose chosen id TitleScreen turns into a dispatch code.
 * Each screen has its own frame loop of input, drawing over the loaded buffer and presenting, and
 * leaves early when MessageStep answers non-zero. AnyInputTaken consumes the actions it accepted,
 * so one press does not pass through several screens. The settings and the sample saves run
 * through GameHooks and then reopen the menu.
 */
#include "app/title_screen.h"

#include <cstdlib>
#include <iterator>

#include "app/game_hooks.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "shell/bgm_sound.h"
#include "shell/error_log.h"
#include "shell/input_action.h"
#include "shell/ui/back_buffer.h"
#include "shell/ui/cursor_graph.h"
#include "shell/ui/game_btn.h"
#include "shell/ui/system_graph.h"

namespace {

constexpr int kAnyInput = INPUT_KEYBOARD | INPUT_PAD | INPUT_MOUSE;

// The prompt of the press-key screen pulses between 255 and 55 over this many frames.
constexpr int kPromptPeriod = 200;
constexpr int kPromptX = 300, kPromptY = 450;

struct TitleButtonLook {
  const char* off;
  const char* on;
  const char* detail;
};

// Indexed by button id: entry i becomes the button whose value[0] is i, so the order must match
// TITLE_BTN_START..TITLE_BTN_END.
const TitleButtonLook kTitleButtons[] = {
    {"title\\top_sta.bmp", "title\\top_sta_o.bmp", "最初からゲームを開始します"},
    {"title\\top_lo.bmp", "title\\top_lo_o.bmp", "セーブした時の状態からゲームを再開します"},
    {"title\\top_tut.bmp", "title\\top_tut_o.bmp", "ゲームの操作方法などを解説します"},
    {"title\\top_conf.bmp", "title\\top_conf_o.bmp",
     "ゲームの動作設定、キーボード・ゲームパッドのボタン配置を変更します"},
    {"title\\top_end.bmp", "title\\top_end_o.bmp", "ゲームを終了します"},
};
// One row: x = 100 + 80 * id, so button 4 stands at 420, all at y 400.
constexpr int kTitleButtonX = 100, kTitleButtonPitch = 80, kTitleButtonY = 400;

// The screens that wait for "any input" take decide, cancel and action 15
// through the actions (so a bound pad button or mouse button counts), and
// any other key, pad or mouse button directly.
bool AnyInputTaken() {
  // Only a state of exactly 1 counts for the three actions.
  if (InputState(ACTION_DECIDE) != 1 && InputState(ACTION_CANCEL) != 1 &&
      InputState(ACTION_MENU) != 1 && InputCheckAny(kAnyInput) == 0) {
    return false;
  }
  // Consumed so that the same press is not seen again by the next screen.
  InputConsume(ACTION_DECIDE);
  InputConsume(ACTION_CANCEL);
  InputConsume(ACTION_MENU);
  SSEPlay(SSE_DECIDE);
  return true;
}

// A picture between fades for at most `frames` frames; the frame of the
// input that cuts it short is still shown.
void PictureScreen(const char* path, int frames) {
  BufferLoad(path);
  FadeIn();
  int shown = 0;
  while (MessageStep() == 0) {
    InputUpdate();
    bool done = AnyInputTaken();
    shown++;
    // With 120 frames and no input, 120 frames are presented; a count of 1 or less still shows one
    // frame.
    if (shown >= frames) done = true;
    ScreenClear();
    BufferDisp();
    MouseCursorDisp();
    ErrorLogDisp();
    ScreenPresent();
    if (done) break;
  }
  FadeOut();
}

// Every button TitleButtonsMake adds is named "title", so a first letter 't' marks one; null never
// does.
bool IsTitleButton(const GameBtn* b) { return b && b->name[0] == 't'; }

GameBtn* TitleButtonsMake() {
  GameBtn* head = GameBtnInit();
  if (!head) return nullptr;
  for (int id = 0; id < static_cast<int>(std::size(kTitleButtons)); id++) {
    GameBtn* b = GameBtnAdd(head);
    // When an add fails, the menu keeps the buttons made so far.
    if (!b) break;
    GameBtnSetName(b, "title");
    b->value[0] = id;
    b->x = kTitleButtonX + kTitleButtonPitch * id;
    b->y = kTitleButtonY;
    GameBtnSetOffGraph(b, kTitleButtons[id].off);
    GameBtnSetOnGraph(b, kTitleButtons[id].on);
    GameBtnSetDet(b, kTitleButtons[id].detail);
  }
  return head;
}

}  // namespace

void LogoScreen() { PictureScreen("back\\logo.bmp", LOGO_FRAMES); }

void EndScreen() { PictureScreen("back\\trial_end.bmp", END_SCREEN_FRAMES); }

void PressKeyScreen() {
  int n = 0;
  while (MessageStep() == 0) {
    InputUpdate();
    bool done = AnyInputTaken();
    ScreenClear();
    BufferDisp();
    n = (n + 1) % kPromptPeriod;  // only its place in the period counts
    // n runs from 0 to 199: n 0 gives |0-100|*2+55 = 255, n 100 gives 55, n 199 gives 253, so the
    // prompt dims and brightens once per period.
    int alpha = std::abs(n - kPromptPeriod / 2) * 2 + 55;
    DrawSetBlend(BLEND_ALPHA, alpha);
    DrawSetTint(255, 255, 255);
    ImageDrawRotated(kPromptX, kPromptY, 1.0, 0.0, SystemGraph.title[0], 1, 0);
    // Reset so that the cursor and error log are drawn without the prompt's blend.
    DrawSetBlend(BLEND_NONE, 255);
    DrawSetTint(255, 255, 255);
    MouseCursorDisp();
    ErrorLogDisp();
    ScreenPresent();
    if (done) break;
  }
}

int TitleMenu() {
  GameBtn* list = TitleButtonsMake();
  int highlight = ImageLoad("title\\top_o_back.bmp", 0);
  GameBtn* current = list;
  // Kept when the window closes first.
  int result = TITLE_BTN_START;
  while (MessageStep() == 0) {
    InputUpdate();
    // ACTION_UP through ACTION_RIGHT are walked by value, so these actions must stay consecutive.
    for (int a = ACTION_UP; a <= ACTION_RIGHT; a++) InputRepeat(a);
    current = GameBtnSelect(list, current);
    bool chosen = false;
    if (InputState(ACTION_DECIDE) == 1) {
      InputConsume(ACTION_DECIDE);
      // A decide with no title button selected is consumed and ignored.
      if (IsTitleButton(current)) {
        result = current->value[0];
        SSEPlay(SSE_DECIDE);
        chosen = true;
      }
    }
    ScreenClear();
    BufferDisp();
    if (IsTitleButton(current)) {
      int x = 0, y = 0, w = 0, h = 0;
      GameBtnGetXYWH(current, &x, &y, &w, &h);
      // Drawn at the button's centre, e.g. x 100 and w 80 give 140.
      ImageDrawRotated(x + w / 2, y + h / 2, 1.0, 0.0, highlight, 1, 0);
    }
    GameBtnDraw(list, current);
    GameBtnDetSet(current);
    MouseCursorDisp();
    ErrorLogDisp();
    ScreenPresent();
    // The frame of the choice is still presented before leaving.
    if (chosen) break;
  }
  GameBtnDeleteAll(list);
  ImageDelete(highlight);
  return result;
}

unsigned TitleScreen() {
  StopBgm();
  BufferLoad("back\\title.bmp");
  FadeIn();
  PressKeyScreen();
  unsigned result = TITLE_NEW_GAME;
  bool chosen = false;
  while (!chosen && MessageStep() == 0) {
    int id = TitleMenu();
    chosen = true;
    switch (id) {
      // TitleMenu's 0 on a closed window lands here, giving TITLE_NEW_GAME.
      case TITLE_BTN_START: result = TITLE_NEW_GAME; break;
      case TITLE_BTN_LOAD: result = TITLE_LOAD; break;
      case TITLE_BTN_TRAINING: result = TITLE_TRAINING; break;
      case TITLE_BTN_END: result = TITLE_END; break;
      case TITLE_BTN_CONFIG:
        GameHooks.configScreen();
        chosen = false;
        break;
      case TITLE_BTN_SAMPLE_SAVE:
        GameHooks.sampleSave();
        chosen = false;
        break;
      default:
        if (id >= TITLE_BTN_MAP_EDIT && id <= TITLE_BTN_VOICE_ADD) {
          // Id 6 gives TITLE_MAP_EDIT (10), and ids 7 to 11 give 20 to 24: 9 gives 20 + (9 - 6 -
          // 1) = 22, TITLE_SCENARIO_TEST.
          result = id == TITLE_BTN_MAP_EDIT
                       ? TITLE_MAP_EDIT
                       : TITLE_TEXT_CONVERT + static_cast<unsigned>(id - TITLE_BTN_MAP_EDIT - 1);
        } else {
          // An unknown id reopens the menu.
          chosen = false;
        }
        break;
    }
  }
  FadeOut();
  StopBgm();
  return result;
}

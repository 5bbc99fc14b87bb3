// Replenishment: funds buy soldiers for the pool the infantry squads are
// filled from, the amount set digit by digit with six arrows and confirmed
// on a second screen.

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/graphics.h"
#include "platform/kit.h"
#include "shell/bgm_sound.h"
#include "shell/game_state.h"
#include "shell/input_action.h"
#include "shell/math_util.h"
#include "shell/ui/back_buffer.h"
#include "shell/ui/dialogs.h"
#include "shell/ui/game_btn.h"
#include "shell/ui/system_graph.h"
#include "shell/ui/widgets.h"
#include "story/intermission/intermission_kit.h"
#include "story/intermission/intermission_screens.h"

namespace {

// One digit arrow: step is what deciding it adds to the amount, (x, y) is its place and dy its
// vertical direction, -1 up and 1 down.
struct Arrow {
  int step;
  int x, y;  // centre in the number frame
  int dy;
};

// The arrows come in pairs per digit column: x 50 for hundreds, 100 for tens and 150 for ones,
// matching the digits Draw puts at 50 + 50 x k. The upper arrow of each pair adds and the lower
// one subtracts.
const Arrow kArrows[] = {
    {1, 150, 100, -1},  {-1, 150, 160, 1},  {10, 100, 100, -1},
    {-10, 100, 160, 1}, {100, 50, 100, -1}, {-100, 50, 160, 1},
};
// Sizes ConscriptView::arrow and bounds the loop over kArrows, so it must equal the table's six
// entries.
constexpr int kArrowCount = 6;

void DrawResources() {
  const int kinds[2] = {RESOURCE_FUNDS, RESOURCE_SOLDIERS};
  const int values[2] = {GameState.funds, GameState.soldiers};
  const float ys[2] = {20, 60};
  IntermissionResourceLines(kinds, values, ys, 2, 1.0f);
}

// A soldiers count centred on (x, y) with the soldier icon after it.
void DrawCount(int value, float x, float y) {
  // NumberDisp moves cx past the digits so the icon follows them; cy is reset so both parts share
  // one top.
  float cx = x, cy = y;
  NumberDisp(NUMBER_KIND_DIGITS, value, cx, cy, 0.8f, 0, 0.8f, 1, 0, 0);
  cy = y;
  NumberDisp(NUMBER_KIND_SPECIAL, 17, cx, cy, 0.8f, 0, 1, 1, 1, 0);
}

// Held in a static in ConscriptInput, because the buttons keep pointers into its frames and
// arrows.
struct ConscriptView {
  DispFrame number, count, back;
  Direction arrow[kArrowCount];
  Direction toward;
  GameBtn* head = nullptr;
  GameBtn* current = nullptr;
  SelectCursor cursor;
};

// After the head the buttons come in this order: the six arrows, each with its step in value[0],
// then decide, then back. If GameBtnInit fails, the view keeps no buttons.
void Build(ConscriptView& v) {
  DispFrameInit(v.number);
  DispFrameSet(v.number, 300, 120, 200, 240);
  DispFrameInit(v.count);
  DispFrameSet(v.count, 200, 400, 400, 80);
  DispFrameInit(v.back);
  DispFrameSet(v.back, 20, 20, 80, 30);
  DispFrameJump(v.back);
  DirectionSet(v.toward, 400, 430, 1, 0, 20);
  v.head = GameBtnInit();
  if (!v.head) return;
  for (int i = 0; i < kArrowCount; i++) {
    GameBtn* b = GameBtnAdd(v.head);
    if (!b) break;
    GameBtnSetName(b, "number");
    b->value[0] = kArrows[i].step;
    DirectionSet(v.arrow[i], static_cast<float>(kArrows[i].x), static_cast<float>(kArrows[i].y), 0,
                 kArrows[i].dy, 30);
    GameBtnSetDirection(b, &v.arrow[i]);
    b->frame = &v.number;
  }
  if (GameBtn* b = GameBtnAdd(v.head)) {
    GameBtnSetName(b, "decide");
    GameBtnSetStr(b, "決定");
    b->x = 80;
    b->y = 200;
    b->frame = &v.number;
  }
  if (GameBtn* b = GameBtnAdd(v.head)) {
    GameBtnSetName(b, "command");
    GameBtnSetStr(b, "戻る");
    b->w = 80;
    b->alignX = BTN_ALIGN_CENTRE;
    b->frame = &v.back;
  }
}

void Draw(ConscriptView& v, int amount) {
  ScreenClear();
  BufferDisp();
  IntermissionCaption("歩兵補充", 336);
  DispFrameDraw(v.number);
  DispFrameDraw(v.count);
  DispFrameDraw(v.back);
  SelectCursorSetBtn(v.cursor, v.current);
  SelectCursorDisp(v.cursor);
  GameBtnDraw(v.head, v.current);
  IntermissionShade(INTERMISSION_FULL);
  const int px = static_cast<int>(v.number.x), py = static_cast<int>(v.number.y);
  IntermissionTextCentre(px + 100, py + 10, "補充する兵士数を");
  IntermissionTextCentre(px + 100, py + 30, "指定してください");
  // Only three digit pieces are drawn: amount 345 gives {3, 4, 5}.
  const int digits[3] = {amount / 100 % 10, amount / 10 % 10, amount % 10};
  for (int k = 0; k < 3; k++) {
    const int piece = SystemGraph.number[digits[k]];
    if (piece != -1) ImageDrawRotated(px + 50 + 50 * k, py + 130, 1.0, 0, piece, 1);
  }
  IntermissionShade(INTERMISSION_FULL);
  const int qx = static_cast<int>(v.count.x), qy = static_cast<int>(v.count.y);
  IntermissionTextCentre(qx + 100, qy + 5, "現在兵士数");
  DrawCount(GameState.soldiers, static_cast<float>(qx + 100), static_cast<float>(qy + 40));
  IntermissionTextCentre(qx + 300, qy + 5, "補充後兵士数");
  DrawCount(GameState.soldiers + amount, static_cast<float>(qx + 300), static_cast<float>(qy + 40));
  DirectionDisp(v.toward);
  IntermissionShade(INTERMISSION_FULL);
  IntermissionTextRight(qx + 200, qy + 60, "必要資金");
  float x = static_cast<float>(qx + 220), y = static_cast<float>(qy + 60);
  // The cost shown is CONSCRIPT_PRICE times the amount, the same product ConscriptInput checks
  // against funds.
  NumberDisp(NUMBER_KIND_DIGITS, CONSCRIPT_PRICE * amount, x, y, 0.5f, 0, 0.8f, 1, 1, 1);
  y = static_cast<float>(qy + 60);
  NumberDisp(NUMBER_KIND_LETTER, 9, x, y, 0.5f, 0, 1, 1, 1, 1);
  DrawResources();
  IntermissionPresent(true);
}

}  // namespace

// Clamps amount + step to the range from 0 up to the room left under SOLDIERS_MAX, never below 0
// even when soldiers already exceed it. With room 50, amount 0 and step 100 give 50; amount 5 and
// step -10 give 0.
int ConscriptStep(int amount, int step) {
  const int high = std::max(0, SOLDIERS_MAX - GameState.soldiers);
  return static_cast<int>(
      ClampValue(0, static_cast<float>(amount + step), static_cast<float>(high)));
}

// Checks nothing itself: the funds test happens in ConscriptInput before the amount reaches here.
void ConscriptApply(int amount) {
  GameState.funds -= CONSCRIPT_PRICE * amount;
  GameState.soldiers += amount;
}

// Returns 1 with *amount set once an affordable non-zero amount is decided. It returns 0 for back,
// cancel or a closed message loop. The amount restarts at 0 on every call.
int ConscriptInput(int* amount) {
  static ConscriptView v;
  Build(v);
  DispFrameMoveLoop2(v.number, v.count);
  SelectCursorInit(v.cursor);
  SelectCursorSetBtn(v.cursor, v.head ? v.head->next : nullptr);
  SelectCursorJump(v.cursor);
  v.current = v.head;
  int b = 0, result = 0;
  for (bool open = true; open && MessageStep() == 0;) {
    InputUpdate();
    for (int a = ACTION_UP; a <= ACTION_RIGHT; a++) InputRepeat(a);
    if (GameBtn* next = GameBtnSelect(v.head, v.current)) v.current = next;
    // Null while the head is current, so no button acts.
    GameBtn* c = v.current && v.current != v.head ? v.current : nullptr;
    if (InputState(ACTION_DECIDE) == 1) {
      InputConsume(ACTION_DECIDE);
      if (c && std::strncmp(c->name, "command", 7) == 0) {
        SSEPlay(SSE_DECIDE);
        open = false;
      } else if (c && std::strncmp(c->name, "decide", 6) == 0) {
        // A zero amount is refused with the cancel sound alone.
        if (b == 0) {
          SSEPlay(SSE_CANCEL);
        } else if (CONSCRIPT_PRICE * b > GameState.funds) {
          MessageWindow("資金が不足しています");
        } else {
          *amount = b;
          result = 1;
          SSEPlay(SSE_DECIDE);
          open = false;
        }
      } else if (c && std::strncmp(c->name, "number", 6) == 0) {
        b = ConscriptStep(b, c->value[0]);
        SSEPlay(SSE_DECIDE);
      }
    }
    if (open && (InputState(ACTION_CANCEL) == 1 || InputState(ACTION_MENU) == 1)) {
      InputConsume(ACTION_CANCEL);
      InputConsume(ACTION_MENU);
      SSEPlay(SSE_CANCEL);
      open = false;
    }
    Draw(v, b);
  }
  // Clears the static view so the next Build starts with no buttons.
  GameBtnDeleteAll(v.head);
  v.head = v.current = nullptr;
  DispFrameClose(v.number);
  DispFrameClose(v.count);
  DispFrameMoveLoop2(v.number, v.count);
  return result;
}

int ConscriptConfirm(int amount) {
  char question[200];
  std::snprintf(question, sizeof question,
                "資金 %d@s009 を消費して@n歩兵 %d人 を補充します@nよろしいですか？",
                CONSCRIPT_PRICE * amount, amount);
  // Yes applies the amount and reports it; the lambda copies amount because it runs inside
  // IntermissionConfirm.
  return IntermissionConfirm(
      CONFIRM_NO_PANEL, "歩兵補充", 336, question,
      [](const IntermissionPanels&) { DrawResources(); },
      [amount] {
        ConscriptApply(amount);
        MessageWindow("歩兵補充が完了しました！");
      });
}

// Each pass chooses an amount and then asks for confirmation. A refused confirmation leads back to
// the amount screen, and going back from there ends the menu.
void ConscriptMenu() {
  BufferLoad("intermission\\back1\\training.bmp");
  FadeIn();
  int amount = 0;
  while (MessageStep() == 0) {
    if (ConscriptInput(&amount) == 0) break;
    ConscriptConfirm(amount);
  }
  FadeOut();
}

#include "shell/ui/dialogs.h"

#include <string>

#include "platform/graphics.h"
#include "platform/kit.h"
#include "shell/bgm_sound.h"
#include "shell/input_action.h"
#include "shell/math_util.h"
#include "shell/ui/cursor_graph.h"
#include "shell/ui/disp_frame.h"
#include "shell/ui/game_btn.h"
#include "shell/ui/rich_string.h"
#include "shell/ui/select_cursor.h"

namespace {

constexpr int kVeilShown = 120;
constexpr int kVeilStep = 8;
// The question lifts its veil faster than the message.
constexpr int kVeilStepConfirmClose = 12;

// What a dialog holds while it runs.
struct Dialog {
  int snapshot = -1;  // the screen as the caller left it
  RichString text;
  DispFrame frame;
  int veil = 0;
};

// Freezes the screen and lays the text out centred on (400, centreY).
void DialogStart(Dialog& d, const char* text, int centreY) {
  SSEPlay(SSE_CANCEL);
  d.snapshot = ImageMake(800, 600);
  if (d.snapshot != -1) ScreenCopyToImage(0, 0, 800, 600, d.snapshot);
  StringInit(d.text);
  StringSet(d.text, text ? text : "");
  StringCenter(d.text);
  d.text.x = 400 - d.text.width / 2;
  d.text.y = centreY - d.text.height / 2;
  DispFrameInit(d.frame);
}

void DialogEnd(Dialog& d) {
  if (d.snapshot != -1) ImageDelete(d.snapshot);
  d.snapshot = -1;
}

// The start of every dialog frame: the frozen screen, the veil moved toward
// its goal, the window.
void DialogBack(Dialog& d, int veilGoal, int veilStep) {
  ScreenClear();
  DrawSetBlend(BLEND_NONE, 255);
  DrawSetTint(255, 255, 255);
  if (d.snapshot != -1) ImageDraw(0, 0, d.snapshot, 0);
  d.veil = static_cast<int>(Approach(static_cast<float>(d.veil), static_cast<float>(veilGoal),
                                     static_cast<float>(veilStep)));
  DrawSetBlend(BLEND_ALPHA, d.veil);
  BoxDraw(0, 0, 800, 600, ColorToScreen(0, 0, 0), 1);
  DispFrameDraw(d.frame);
}

// Frames with nothing in the window until it has moved to its target with
// the veil at its goal. False when the window closed.
bool DialogMove(Dialog& d, int veilGoal, int veilStep) {
  for (;;) {
    if (MessageStep() != 0) return false;
    DialogBack(d, veilGoal, veilStep);
    ScreenPresent();
    if (DispFrameMove(d.frame) && d.veil == veilGoal) return true;
  }
}

bool DialogOpen(Dialog& d) { return DialogMove(d, kVeilShown, kVeilStep); }

void DialogClose(Dialog& d, int veilStep) {
  DispFrameClose(d.frame);
  DialogMove(d, 0, veilStep);
}

// A batch run has nobody at the window: the text goes to standard output,
// its line-break codes as line breaks.
bool BatchPrint(const char* text) {
  std::string plain = text ? text : "";
  for (size_t at = plain.find("@n"); at != std::string::npos; at = plain.find("@n", at + 1)) {
    plain.replace(at, 2, "\n");
  }
  return KitBatchPrint(plain.c_str()) != 0;
}

// Consumes decide, cancel and menu; true when one of them was fresh.
bool TakeAnyAnswer() {
  const bool pressed = InputState(ACTION_DECIDE) == 1 || InputState(ACTION_CANCEL) == 1 ||
                       InputState(ACTION_MENU) == 1;
  if (pressed) {
    InputConsume(ACTION_DECIDE);
    InputConsume(ACTION_CANCEL);
    InputConsume(ACTION_MENU);
  }
  return pressed;
}

// One of the two answer buttons, side by side near the window's foot.
GameBtn* AddAnswer(GameBtn* list, DispFrame& frame, const char* name, int value, const char* label,
                   float x) {
  GameBtn* b = GameBtnAdd(list);
  if (!b) return nullptr;
  GameBtnSetName(b, name);
  b->value[0] = value;
  GameBtnSetStr(b, label);
  b->w = 100;
  b->alignX = BTN_ALIGN_CENTRE;
  b->x = static_cast<int>(x);
  b->y = static_cast<int>(frame.targetH - 40);
  b->frame = &frame;
  return b;
}

}  // namespace

void MessageWindow(const char* text) {
  if (BatchPrint(text)) return;
  Dialog d;
  DialogStart(d, text, 300);
  DispFrameSet(d.frame, static_cast<float>(d.text.x - 10), static_cast<float>(d.text.y - 10),
               static_cast<float>(d.text.width + 20), static_cast<float>(d.text.height + 20));
  if (DialogOpen(d)) {
    bool open = true;
    for (;;) {
      if (MessageStep() != 0) {
        open = false;
        break;
      }
      InputUpdate();
      DialogBack(d, kVeilShown, kVeilStep);
      StringDisp(d.text);
      MouseCursorDisp();
      ScreenPresent();
      if (TakeAnyAnswer()) break;
    }
    if (open) DialogClose(d, kVeilStep);
  }
  DialogEnd(d);
}

int ConfirmDialog(const char* text, int initialAnswer) {
  if (BatchPrint(text)) return initialAnswer;
  Dialog d;
  DialogStart(d, text, 270);
  const float width = ClampValue(240, static_cast<float>(d.text.width + 20), 760);
  DispFrameSet(d.frame, static_cast<float>(d.text.x - 10), static_cast<float>(d.text.y - 10), width,
               static_cast<float>(d.text.height + 60));
  int answer = initialAnswer;
  if (!DialogOpen(d)) {
    DialogEnd(d);
    return answer;
  }

  GameBtn* list = GameBtnInit();
  GameBtn* yes = nullptr;
  GameBtn* no = nullptr;
  if (list) {
    yes = AddAnswer(list, d.frame, "yes", 1, "決定", d.frame.targetW / 2 - 100);
    no = AddAnswer(list, d.frame, "no", 0, "取消", d.frame.targetW / 2);
  }
  GameBtn* current = list;
  if (initialAnswer == 1 && yes) current = yes;
  if (initialAnswer == 0 && no) current = no;
  SelectCursor cursor;
  SelectCursorInit(cursor);
  SelectCursorSetBtn(cursor, yes);
  SelectCursorJump(cursor);

  bool open = true;
  for (bool done = false; !done;) {
    if (MessageStep() != 0) {
      open = false;
      break;
    }
    InputUpdate();
    if (list) current = GameBtnSelect(list, current);
    DialogBack(d, kVeilShown, kVeilStep);
    DrawSetBlend(BLEND_NONE, 255);
    DrawSetTint(255, 255, 255);
    StringDisp(d.text);
    if (list) GameBtnDraw(list, current);
    SelectCursorSetBtn(cursor, current);
    SelectCursorDisp(cursor);
    MouseCursorDisp();
    ScreenPresent();
    if (InputState(ACTION_DECIDE) == 1 && current && (current == yes || current == no)) {
      InputConsume(ACTION_DECIDE);
      SSEPlay(SSE_DECIDE);
      answer = current->value[0];
      done = true;
    } else if (InputState(ACTION_CANCEL) == 1 || InputState(ACTION_MENU) == 1) {
      InputConsume(ACTION_CANCEL);
      InputConsume(ACTION_MENU);
      SSEPlay(SSE_CANCEL);
      done = true;
    }
  }
  if (open) DialogClose(d, kVeilStepConfirmClose);
  if (list) GameBtnDeleteAll(list);
  DialogEnd(d);
  return answer;
}

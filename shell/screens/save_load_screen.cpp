// The 40-slot save and load screen and the picture of one slot in its list.

#include "shell/screens/save_load_screen.h"

#include <cstdio>
#include <cstring>

#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/kit.h"
#include "shell/bgm_sound.h"
#include "shell/campaign_tables.h"
#include "shell/config.h"
#include "shell/config_file.h"
#include "shell/error_log.h"
#include "shell/input_action.h"
#include "shell/ui/back_buffer.h"
#include "shell/ui/cursor_graph.h"
#include "shell/ui/dialogs.h"
#include "shell/ui/disp_frame.h"
#include "shell/ui/game_btn.h"
#include "shell/ui/select_cursor.h"
#include "shell/ui/system_graph.h"
#include "shell/ui/widgets.h"

namespace {

constexpr int kRowPitch = 100;  // a slot's row and the gap below it
// The drawn part of a row is 90 of the 100-pixel pitch; DispFrameDrawLines gets both so its lines
// fall in the 10-pixel gap.
constexpr int kRowHeight = 90;
// The list's content is 40 x 100 = 4000 pixels tall against a 520-pixel view, so it always scrolls
// vertically.
constexpr float kListX = 20, kListY = 60, kListW = 750, kListH = 520;
constexpr int kReturnWidth = 80;
constexpr int kIconPitch = 70;
constexpr int kIconSize = 64;

// NumberDisp of one value or symbol at half size, a little narrower, from
// the pen on; the pen moves past it.
void SlotNumber(int kind, int value, float& x, float& y) {
  NumberDisp(kind, value, x, y, 0.5f, 0, 0.8f, 1, 1, 1);
}

// The state of one screen session, shared by build, start, decide and draw; slot keeps each slot's
// header as SaveSlotInfo read it when the screen was built.
struct SaveLoadView {
  int mode;  // 0 save, 1 load
  DispFrame list, back;
  GameBtn* head = nullptr;
  GameBtn* current = nullptr;
  SelectCursor cursor;
  SaveSlotHeader slot[SAVE_SLOT_COUNT];
};

// Buttons are told apart by the names SaveLoadBuild gives them, and a slot button carries its slot
// number in value[0].
bool IsSlotButton(const GameBtn* b) {
  return b && b->prev && std::strncmp(b->name, "data", 4) == 0;
}
bool IsReturnButton(const GameBtn* b) {
  return b && b->prev && std::strncmp(b->name, "return", 6) == 0;
}

// Slot buttons sit in list-frame coordinates at y = 100 x id (slot 7 at y 700); if GameBtnAdd
// fails, the list simply ends with fewer slots.
void SaveLoadBuild(SaveLoadView& v) {
  DispFrameInit(v.list);
  DispFrameSet(v.list, kListX, kListY, kListW, kListH);
  DispFrameSetScroll(v.list, SCROLL_VERTICAL);
  DispFrameSetContent(v.list, SAVE_SLOT_COUNT * kRowPitch);
  DispFrameInit(v.back);
  DispFrameSet(v.back, 10, 10, 80, 30);
  v.head = GameBtnInit();
  v.current = v.head;
  for (int id = 0; id < SAVE_SLOT_COUNT; id++) {
    GameBtn* b = GameBtnAdd(v.head);
    if (!b) break;
    GameBtnSetName(b, "data");
    b->value[0] = id;
    b->x = 0;
    b->y = kRowPitch * id;
    b->w = static_cast<int>(kListW);
    b->h = kRowHeight;
    b->frame = &v.list;
  }
  if (GameBtn* b = GameBtnAdd(v.head)) {
    GameBtnSetName(b, "return");
    GameBtnSetStr(b, "戻る");
    b->w = kReturnWidth;
    b->frame = &v.back;
  }
  // The headers are read once here, so the list shows the files as they were when the screen
  // opened.
  for (int id = 0; id < SAVE_SLOT_COUNT; id++) SaveSlotInfo(id, &v.slot[id]);
}

// The last used slot near the middle of the list; the cursor on the first
// slot with nothing chosen yet.
void SaveLoadStart(SaveLoadView& v) {
  for (GameBtn* b = GameBtnNext(v.head); b; b = GameBtnNext(b)) {
    if (IsSlotButton(b) && b->value[0] == GameConfig.lastSaveSlot) {
      // Puts the row about half the frame's height below the top of the view: with a targetH of
      // 520, slot 12 at y 1200 scrolls to 940.
      DispFrameSetScrollPos(v.list, static_cast<float>(b->y) - v.list.targetH / 2);
    }
  }
  SelectCursorInit(v.cursor);
  // The first button after the head is slot 0, the first one added.
  SelectCursorSetBtn(v.cursor, GameBtnNext(v.head));
  SelectCursorJump(v.cursor);
}

// A decide press on the current button: 1 when the screen ends, with the
// result in result.
bool SaveLoadDecide(SaveLoadView& v, int* result) {
  // A press on a row changes nothing and returns false when the player declines, the slot is empty
  // or the file operation fails, so the screen stays open.
  GameBtn* b = v.current;
  if (IsReturnButton(b)) {
    *result = 0;
    return true;
  }
  if (!IsSlotButton(b)) return false;
  const int id = b->value[0];
  if (id < 0 || id >= SAVE_SLOT_COUNT) return false;
  // In save mode an occupied slot needs a confirmation; any answer but 1 keeps the screen open.
  if (v.mode == 0) {
    if (v.slot[id].loaded &&
        ConfirmDialog("データを上書きしようとしています@n続行しますか？", 0) != 1)
      return false;
    // A slot that could not be written is as it was: the player may try
    // another one or leave.
    if (SaveWrite(id, 1) != 1) return false;
  } else {
    if (!v.slot[id].loaded) {
      MessageWindow("データがありません");
      return false;
    }
    // A damaged file still counts as loaded after SaveSlotInfo, so it reaches SaveRead, which
    // rejects it with its own message.
    if (SaveRead(id, 1) != 1) return false;
  }
  *result = 1;
  return true;
}

// The order matters: frames, cursor and buttons first, then the row lines, then the clip, so slot
// pictures half scrolled out of the list are cut at its edge.
void SaveLoadDraw(SaveLoadView& v) {
  ScreenClear();
  BufferDisp();
  DrawSetBlend(BLEND_NONE, 255);
  DrawSetTint(255, 255, 255);
  TextDrawFont(352, 10, v.mode == 0 ? "セーブ" : "ロード", ColorToScreen(255, 255, 255),
               GameConfig.fontLarge);
  DispFrameDraw(v.list);
  DispFrameDraw(v.back);
  // The cursor is moved to the current button every frame, so it follows selection changes made in
  // the loop.
  SelectCursorSetBtn(v.cursor, v.current);
  SelectCursorDisp(v.cursor);
  GameBtnDraw(v.head, v.current);
  DispFrameDrawLines(v.list, kRowHeight, kRowPitch - kRowHeight);
  DispFrameClip(v.list);
  for (GameBtn* b = GameBtnNext(v.head); b; b = GameBtnNext(b)) {
    if (!IsSlotButton(b) || !GameBtnIsFrameIn(b)) continue;
    const int id = b->value[0];
    if (id < 0 || id >= SAVE_SLOT_COUNT) continue;
    int x = 0, y = 0;
    GameBtnGetXY(b, &x, &y);
    SaveSlotDisp(&v.slot[id], id, x, y);
  }
  // The clip is reset to the full 800 x 600 screen before the mouse cursor and error log, which
  // must not be cut by the list.
  DrawSetClip(0, 0, 800, 600);
  MouseCursorDisp();
  ErrorLogDisp();
  ScreenPresent();
}

}  // namespace

// Draws one slot's row from its header: the number, then either the empty message or the mission
// title, the three totals and the members' pilot icons.
void SaveSlotDisp(const SaveSlotHeader* header, int slot, int x, int y) {
  if (!header) return;
  const unsigned int white = ColorToScreen(255, 255, 255);
  const int font = GameConfig.fontMain;
  DrawSetBlend(BLEND_NONE, 255);
  DrawSetTint(255, 255, 255);
  char text[160];
  // Numbers are shown from 1: slot 0 as No.01, slot 39 as No.40.
  std::snprintf(text, sizeof text, "No.%02d", slot + 1);
  TextDrawFont(x, y, text, white, font);
  if (!header->loaded) {
    TextDrawFont(x + 200, y + 30, "データがありません", white, font);
    return;
  }
  // A damaged file may name a mission that does not exist: no title then.
  if (header->mission >= 0 && header->mission < MISSION_STATUS_COUNT) {
    const MissionStatusRecord& m = MissionStatus[header->mission];
    std::snprintf(text, sizeof text, "第%02d話「%s」まで完了", m.episode, m.name);
    TextDrawFont(x + 100, y, text, white, font);
  }
  // The totals share one pen starting at x + 400; each number is followed by its symbol, and 20
  // pixels separate the groups.
  float px = static_cast<float>(x + 400), py = static_cast<float>(y);
  SlotNumber(NUMBER_KIND_DIGITS, header->funds, px, py);
  SlotNumber(NUMBER_KIND_LETTER, 9, px, py);
  px += 20;
  SlotNumber(NUMBER_KIND_DIGITS, header->soldiers, px, py);
  SlotNumber(NUMBER_KIND_SPECIAL, 17, px, py);
  px += 20;
  SlotNumber(NUMBER_KIND_DIGITS, header->medals, px, py);
  SlotNumber(NUMBER_KIND_LETTER, 10, px, py);
  for (int j = 0; j < MISSION_MEMBER_COUNT; j++) {
    const int icon = header->icons[j];
    if (icon < 0 || icon >= PILOT_ICON_COUNT) continue;
    // Icon j starts at x + 70 x j (j = 3 at x + 210), leaving 6 pixels between the 64-pixel boxes.
    const int h = x + kIconPitch * j;
    ImageDraw(h, y + 20, StatusGraph.pilot[icon], 1);
    BoxDraw(h, y + 20, h + kIconSize, y + 20 + kIconSize, white, 0);
  }
  if (GameConfig.debugDisplay) {
    px = static_cast<float>(x + 700);
    py = static_cast<float>(y + 60);
    SlotNumber(NUMBER_KIND_DIGITS, header->step, px, py);
  }
}

// Any mode but 0 loads. Each frame the loop reads input, scrolls, moves the selection, handles
// decide, cancel and menu, then draws; result stays 0 unless a slot was written or read.
int SaveLoadScreen(int mode) {
  BufferLoad("intermission\\back1\\saveload.bmp");
  FadeIn();
  SaveLoadView v;
  v.mode = mode == 0 ? 0 : 1;
  SaveLoadBuild(v);
  DispFrameMoveLoop2(v.list, v.back);
  SaveLoadStart(v);
  int result = 0;
  while (MessageStep() == 0) {
    InputUpdate();
    for (int a = ACTION_UP; a <= ACTION_RIGHT; a++) InputRepeat(a);
    DispFrameScrollUpdate(v.list);
    if (GameBtn* next = GameBtnSelect(v.head, v.current)) v.current = next;
    if (InputState(ACTION_DECIDE) == 1) {
      // The press is consumed before the decision, which may open a confirmation or message
      // window.
      InputConsume(ACTION_DECIDE);
      SSEPlay(SSE_DECIDE);
      if (SaveLoadDecide(v, &result)) break;
    }
    // Cancel and menu both leave with 0 and consume each other's press too.
    if (InputState(ACTION_CANCEL) == 1 || InputState(ACTION_MENU) == 1) {
      InputConsume(ACTION_CANCEL);
      InputConsume(ACTION_MENU);
      SSEPlay(SSE_CANCEL);
      result = 0;
      break;
    }
    SaveLoadDraw(v);
  }
  // Buttons and frames are released on every exit from the loop.
  GameBtnDeleteAll(v.head);
  DispFrameClose(v.list);
  DispFrameClose(v.back);
  DispFrameMoveLoop2(v.list, v.back);
  FadeOut();
  return result;
}

int SaveScreen() { return SaveLoadScreen(0); }
int LoadScreen() { return SaveLoadScreen(1); }

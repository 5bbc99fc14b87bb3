/*
 * Shared pieces for the intermission sub-screens: text, icon and resource drawing, range-checked
 * lookups into the data tables, a scrolling list of rows and a yes/no confirmation. A list is used
 * in this order: Begin, Row for each row, Open, Choose, then Close. Choose runs Input and Draw
 * each frame until a row is taken or the player backs out. The list's button chain holds the rows
 * first and the back button last. The confirmation builds its frames and answer buttons from a
 * layout table, loops until answered, runs onYes only for yes, then closes its frames.
 */
#include "story/intermission/intermission_kit.h"

#include <algorithm>
#include <cstring>

#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/kit.h"
#include "shell/battle_tables.h"
#include "shell/bgm_sound.h"
#include "shell/campaign_tables.h"
#include "shell/config.h"
#include "shell/error_log.h"
#include "shell/input_action.h"
#include "shell/ui/back_buffer.h"
#include "shell/ui/cursor_graph.h"
#include "shell/ui/dialogs.h"
#include "shell/ui/game_btn.h"
#include "shell/ui/system_graph.h"

const char* const INTERMISSION_BGM = "bgm\\bgm13.ogg";

namespace {

constexpr unsigned kWhite = 0xFFFFFFFFu;
// Half the 64-pixel side of the icon outline.
constexpr int kIconHalf = 32;
// The back frame of every list; kBackWidth gives its button the same width.
constexpr float kBackX = 20, kBackY = 20, kBackW = 80, kBackH = 30;
constexpr int kBackWidth = 80;

// Frames of the confirmation by layout: the panels, then the question.
struct ConfirmRects {
  int panels;
  float rect[3][4];
  int buttonY;
  bool arrows;
};

const ConfirmRects kConfirmRects[] = {
    {2, {{20, 80, 360, 400}, {420, 80, 360, 400}, {200, 500, 400, 80}}, 50, true},
    {1, {{220, 80, 360, 400}, {200, 500, 400, 80}, {0, 0, 0, 0}}, 50, false},
    {0, {{200, 250, 400, 120}, {0, 0, 0, 0}, {0, 0, 0, 0}}, 80, false},
};

void RepeatDirections() {
  for (int a = ACTION_UP; a <= ACTION_RIGHT; a++) InputRepeat(a);
}

// Only input state 1 counts as a press.
bool Fresh(int action) { return InputState(action) == 1; }

// Consumes both actions even when only one of them was pressed.
bool CancelPressed() {
  if (!Fresh(ACTION_CANCEL) && !Fresh(ACTION_MENU)) return false;
  InputConsume(ACTION_CANCEL);
  InputConsume(ACTION_MENU);
  return true;
}

// A button without prev is never matched. Names compare as a prefix of the given name's length, so
// a given name also matches any longer name that starts with it.
bool IsButton(const GameBtn* b, const char* name) {
  return b && b->prev && std::strncmp(b->name, name, std::strlen(name)) == 0;
}

// Adds an 80 x 20 centred answer button with its id in value[0]; returns null if the button cannot
// be added.
GameBtn* AnswerButton(GameBtn* head, DispFrame* frame, const char* name, int id, const char* label,
                      int x, int y) {
  GameBtn* b = GameBtnAdd(head);
  if (!b) return nullptr;
  GameBtnSetName(b, name);
  b->value[0] = id;
  GameBtnSetStr(b, label);
  b->x = x;
  b->y = y;
  b->w = 80;
  b->h = 20;
  b->alignX = BTN_ALIGN_CENTRE;
  b->alignY = BTN_ALIGN_CENTRE;
  b->frame = frame;
  return b;
}

}  // namespace

// --- drawing pieces -------------------------------------------------------------------

void IntermissionShade(int brightness) {
  DrawSetBlend(BLEND_NONE, 255);
  DrawSetTint(brightness, brightness, brightness);
}

void IntermissionCaption(const char* text, int x) {
  TextDrawFont(x, 16, text, kWhite, GameConfig.fontLarge);
}

void IntermissionText(int x, int y, const char* text) {
  TextDrawFont(x, y, text, kWhite, GameConfig.fontMain);
}

// Text 48 wide that ends at 200 starts at 152.
void IntermissionTextRight(int xEnd, int y, const char* text) {
  const int w = TextWidthFont(text, static_cast<int>(std::strlen(text)), GameConfig.fontMain);
  IntermissionText(xEnd - w, y, text);
}

// Integer halving: text 49 wide starts 24 to the left of xCentre.
void IntermissionTextCentre(int xCentre, int y, const char* text) {
  const int w = TextWidthFont(text, static_cast<int>(std::strlen(text)), GameConfig.fontMain);
  IntermissionText(xCentre - w / 2, y, text);
}

// The outline is drawn whatever the image; only an image of -1 is skipped.
void IntermissionIcon(int image, int cx, int cy) {
  if (image != -1) ImageDrawRotated(cx, cy, 1.0, 0, image, 0);
  BoxDraw(cx - kIconHalf, cy - kIconHalf, cx + kIconHalf, cy + kIconHalf, kWhite, 0);
}

// IntermissionIndex(3, 4) is 3, while (4, 4) and (-1, 4) are -1.
int IntermissionIndex(int value, int count) { return value >= 0 && value < count ? value : -1; }

// The arrays must hold LEVEL_COUNT entries; any other level gives a cost of 0 or a type of -1.
int IntermissionLevelCost(const int* cost, int level) {
  return level >= 0 && level < LEVEL_COUNT ? cost[level] : 0;
}

int IntermissionLevelType(const int* type, int level) {
  return level >= 0 && level < LEVEL_COUNT ? type[level] : -1;
}

// Keeping the maximum at LEVEL_COUNT - 1 means a level + 1 lookup from any level below it stays
// inside the table.
int IntermissionMaxLevel(int maxLevel) { return std::clamp(maxLevel, 0, LEVEL_COUNT - 1); }

// Both the unit type and the table's icon number are checked, so a bad entry in UnitStatus also
// yields -1.
int IntermissionPilotIcon(int unitType) {
  const int t = IntermissionIndex(unitType, UNIT_STATUS_COUNT);
  if (t < 0) return -1;
  const int icon = IntermissionIndex(UnitStatus[t].pilotIcon, PILOT_ICON_COUNT);
  return icon < 0 ? -1 : StatusGraph.pilot[icon];
}

int IntermissionVehicleIcon(int unitType) {
  const int t = IntermissionIndex(unitType, UNIT_STATUS_COUNT);
  if (t < 0) return -1;
  const int icon = IntermissionIndex(UnitStatus[t].unitIcon, VEHICLE_ICON_COUNT);
  return icon < 0 ? -1 : StatusGraph.vehicle[icon];
}

int IntermissionInfantryIcon(int infantryType) {
  const int t = IntermissionIndex(infantryType, INFANTRY_STATUS_COUNT);
  if (t < 0) return -1;
  const int icon = IntermissionIndex(InfantryStatus[t].icon, INFANTRY_ICON_COUNT);
  return icon < 0 ? -1 : StatusGraph.infantry[icon];
}

// Returns an empty string rather than null for a bad number, so the strlen in the text helpers
// always has a string.
const char* IntermissionPilotName(int unitType) {
  const int t = IntermissionIndex(unitType, UNIT_STATUS_COUNT);
  return t < 0 ? "" : UnitStatus[t].pilotName;
}

const char* IntermissionVehicleName(int unitType) {
  const int t = IntermissionIndex(unitType, UNIT_STATUS_COUNT);
  return t < 0 ? "" : UnitStatus[t].unitName;
}

const char* IntermissionInfantryName(int infantryType) {
  const int t = IntermissionIndex(infantryType, INFANTRY_STATUS_COUNT);
  return t < 0 ? "" : InfantryStatus[t].name;
}

void IntermissionResourceLines(const int* resource, const int* value, const float* y, int count,
                               float scale) {
  // A letter icon is 32 pieces wide, a number piece 28, at scale 1.
  auto iconKind = [](int r) {
    return r == RESOURCE_SOLDIERS ? NUMBER_KIND_SPECIAL : NUMBER_KIND_LETTER;
  };
  auto iconNumber = [](int r) {
    return r == RESOURCE_FUNDS ? 9 : r == RESOURCE_SOLDIERS ? 17 : 10;
  };
  for (int i = 0; i < count; i++) {
    // Each value ends left of its icon, at 780 minus the icon width times scale: at scale 1, funds
    // end at 748 and soldiers at 752.
    const float iconW = (iconKind(resource[i]) == NUMBER_KIND_SPECIAL ? 28.0f : 32.0f) * scale;
    float x = 780 - iconW, top = y[i];
    NumberDisp(NUMBER_KIND_DIGITS, value[i], x, top, scale, 0, 0.8f, 1, -1, 1);
  }
  // Pass 0 draws the special-kind icons and pass 1 the letter icons.
  for (int pass = 0; pass < 2; pass++) {  // the soldier icon is a number piece: with the digits
    for (int i = 0; i < count; i++) {
      if ((iconKind(resource[i]) == NUMBER_KIND_SPECIAL) != (pass == 0)) continue;
      float x = 780, top = y[i];
      NumberDisp(iconKind(resource[i]), iconNumber(resource[i]), x, top, scale, 0, 1, 1, -1, 1);
    }
  }
}

void IntermissionResource(int resource, int value, float y, float scale) {
  IntermissionResourceLines(&resource, &value, &y, 1, scale);
}

void IntermissionPresent(bool logClear) {
  ErrorLogDisp();
  MouseCursorDisp();
  ScreenPresent();
  if (logClear) ScreenLogClear();
}

// --- the list of rows --------------------------------------------------------------

void IntermissionListBegin(IntermissionList& l, float x, float y, float w, float h) {
  DispFrameInit(l.list);
  DispFrameSet(l.list, x, y, w, h);
  DispFrameInit(l.back);
  DispFrameSet(l.back, kBackX, kBackY, kBackW, kBackH);
  DispFrameJump(l.back);
  l.head = GameBtnInit();
  l.current = l.head;
  l.rows = 0;
}

// Row n sits at y 80 x n. The third row, with rows at 2, is at 160, and its 70-pixel height leaves
// a 10-pixel ruled gap.
GameBtn* IntermissionListRow(IntermissionList& l, const char* name, int w) {
  GameBtn* b = l.head ? GameBtnAdd(l.head) : nullptr;
  if (!b) return nullptr;
  GameBtnSetName(b, name);
  b->x = 0;
  b->y = INTERMISSION_ROW_PITCH * l.rows;
  b->w = w;
  b->h = INTERMISSION_ROW_HEIGHT;
  b->frame = &l.list;
  l.rows++;
  return b;
}

// Scrolls only when the rows outrun the frame: seven rows make 560, more than a 480 frame. The
// back button is added after every row. current starts at the head, so nothing is selected until a
// direction moves it, while the cursor already sits on the first row.
void IntermissionListOpen(IntermissionList& l) {
  const float length = static_cast<float>(INTERMISSION_ROW_PITCH * l.rows);
  if (length > l.list.targetH) {
    DispFrameSetScroll(l.list, SCROLL_VERTICAL);
    DispFrameSetContent(l.list, length);
  }
  if (l.head) {
    if (GameBtn* b = GameBtnAdd(l.head)) {
      GameBtnSetName(b, "command");
      b->value[0] = 0;
      GameBtnSetStr(b, "戻る");
      b->x = 0;
      b->y = 0;
      b->w = kBackWidth;
      b->alignX = BTN_ALIGN_CENTRE;
      b->frame = &l.back;
    }
  }
  DispFrameMoveLoop(l.list);
  SelectCursorInit(l.cursor);
  SelectCursorSetBtn(l.cursor, l.head ? l.head->next : nullptr);
  SelectCursorJump(l.cursor);
  l.current = l.head;
}

// Decide on the head, or with nothing selected, takes nothing and falls through to the cancel
// test. LIST_ROW plays no sound, so IntermissionListChoose can refuse or accept the row.
int IntermissionListInput(IntermissionList& l) {
  InputUpdate();
  RepeatDirections();
  if (GameBtn* next = GameBtnSelect(l.head, l.current)) l.current = next;
  DispFrameScrollUpdate(l.list);
  if (Fresh(ACTION_DECIDE)) {
    InputConsume(ACTION_DECIDE);
    if (IsButton(l.current, "command")) {
      SSEPlay(SSE_DECIDE);
      return LIST_BACK;
    }
    if (l.current && l.current != l.head) return LIST_ROW;
  }
  if (CancelPressed()) {
    SSEPlay(SSE_CANCEL);
    return LIST_CANCEL;
  }
  return LIST_GOING;
}

// row() runs only for buttons of the list frame that lie inside its visible part, so the back
// button is skipped. Afterwards the clip is reset to the whole 800 x 600 screen.
void IntermissionListDraw(IntermissionList& l, const char* caption, int captionX,
                          const std::function<void(const GameBtn&, int, int)>& row) {
  ScreenClear();
  BufferDisp();
  IntermissionCaption(caption, captionX);
  DispFrameDraw(l.list);
  DispFrameDraw(l.back);
  DispFrameDrawLines(l.list, INTERMISSION_ROW_HEIGHT,
                     INTERMISSION_ROW_PITCH - INTERMISSION_ROW_HEIGHT);
  SelectCursorSetBtn(l.cursor, l.current);
  SelectCursorDisp(l.cursor);
  GameBtnDraw(l.head, l.current);
  DispFrameClip(l.list);
  for (GameBtn* b = l.head ? l.head->next : nullptr; b; b = b->next) {
    if (b->frame != &l.list || !GameBtnIsFrameIn(b)) continue;
    int x = 0, y = 0;
    GameBtnGetXY(b, &x, &y);
    row(*b, x, y);
  }
  DrawSetClip(0, 0, 800, 600);
  IntermissionShade(INTERMISSION_FULL);
}

// Deletes the buttons and nulls both pointers before the frame closes.
void IntermissionListClose(IntermissionList& l) {
  GameBtnDeleteAll(l.head);
  l.head = l.current = nullptr;
  DispFrameClose(l.list);
  DispFrameMoveLoop(l.list);
}

// value[1] selects the refusal. A state outside 0 to states - 1, or one with a null entry, takes
// the row. The last frame is still drawn and presented before returning.
int IntermissionListChoose(IntermissionList& l, const char* caption, int captionX,
                           const char* const* refusal, int states,
                           const std::function<void(const GameBtn&, int, int)>& row,
                           const std::function<void()>& resources) {
  int chosen = -1;
  for (bool open = true; open && MessageStep() == 0;) {
    switch (IntermissionListInput(l)) {
      case LIST_ROW: {
        const int state = l.current->value[1];
        const char* refused = state >= 0 && state < states ? refusal[state] : nullptr;
        if (refused) {
          MessageWindow(refused);
        } else {
          chosen = l.current->value[0];
          SSEPlay(SSE_DECIDE);
          open = false;
        }
        break;
      }
      case LIST_BACK:
      case LIST_CANCEL: open = false; break;
      default: break;
    }
    IntermissionListDraw(l, caption, captionX, row);
    resources();
    IntermissionPresent(true);
  }
  return chosen;
}

// --- the confirmation ------------------------------------------------------------------

int IntermissionConfirm(int layout, const char* caption, int captionX, const char* question,
                        const std::function<void(const IntermissionPanels&)>& extra,
                        const std::function<void()>& onYes) {
  // A layout out of range falls to the nearest entry.
  const ConfirmRects& r = kConfirmRects[std::clamp(layout, 0, 2)];
  DispFrame frame[3];
  // The panels plus the question frame, which is always the last one.
  const int frames = r.panels + 1;
  for (int i = 0; i < frames; i++) {
    DispFrameInit(frame[i]);
    DispFrameSet(frame[i], r.rect[i][0], r.rect[i][1], r.rect[i][2], r.rect[i][3]);
  }
  DispFrame& ask = frame[r.panels];
  GameBtn* head = GameBtnInit();
  GameBtn* yes = nullptr;
  if (head) {
    yes = AnswerButton(head, &ask, "yes", 1, "決定", 60, r.buttonY);
    AnswerButton(head, &ask, "no", 0, "取消", 260, r.buttonY);
  }
  Direction arrow[3];
  // Arrows at x 400 and y 200, 300 and 400, in the gap between the panel ending at 380 and the one
  // starting at 420.
  for (int i = 0; i < 3; i++) DirectionSet(arrow[i], 400, 200 + 100.0f * i, 1, 0, 20);
  // Picks the move loop that matches the frame count; it runs once to open and again after the
  // frames are closed.
  auto openAll = [&] {
    if (frames == 3) DispFrameMoveLoop3(frame[0], frame[1], frame[2]);
    else if (frames == 2) DispFrameMoveLoop2(frame[0], frame[1]);
    else DispFrameMoveLoop(frame[0]);
  };
  openAll();
  SelectCursor cursor;
  SelectCursorInit(cursor);
  SelectCursorSetBtn(cursor, yes);
  SelectCursorJump(cursor);
  GameBtn* current = head;

  static RichString text;  // 300 cells: kept off the stack
  // Reset and filled on every call, since the static still holds the last question.
  StringInit(text);
  StringSet(text, question);
  StringCenter(text);
  StringShowAll(text);
  IntermissionPanels panels{
      {r.panels > 0 ? &frame[0] : nullptr, r.panels > 1 ? &frame[1] : nullptr}};

  int result = 0;
  for (bool open = true; open && MessageStep() == 0;) {
    InputUpdate();
    RepeatDirections();
    if (GameBtn* next = GameBtnSelect(head, current)) current = next;
    if (Fresh(ACTION_DECIDE)) {
      InputConsume(ACTION_DECIDE);
      if (IsButton(current, "yes")) {
        // No sound of its own: the message window of the change follows at once.
        if (onYes) onYes();
        result = 1;
        open = false;
      } else if (IsButton(current, "no")) {
        SSEPlay(SSE_DECIDE);
        open = false;
      }
    }
    // Skipped once an answer has closed the loop in this frame.
    if (open && CancelPressed()) {
      SSEPlay(SSE_CANCEL);
      open = false;
    }
    ScreenClear();
    BufferDisp();
    IntermissionCaption(caption, captionX);
    for (int i = 0; i < frames; i++) DispFrameDraw(frame[i]);
    if (r.arrows) {
      for (Direction& a : arrow) DirectionDisp(a);
    }
    SelectCursorSetBtn(cursor, current);
    SelectCursorDisp(cursor);
    GameBtnDraw(head, current);
    IntermissionShade(INTERMISSION_FULL);
    if (extra) extra(panels);
    IntermissionShade(INTERMISSION_FULL);
    // Centres the question: a 400-wide frame and 300-wide text put it at ask.x + 50.
    text.x = static_cast<int>(ask.x + (ask.w - static_cast<float>(text.width)) / 2);
    text.y = static_cast<int>(ask.y) + 10;
    StringDisp(text);
    IntermissionShade(INTERMISSION_FULL);
    // Unlike the list, the confirmation keeps the screen log.
    IntermissionPresent(false);
  }
  GameBtnDeleteAll(head);
  for (int i = 0; i < frames; i++) DispFrameClose(frame[i]);
  openAll();
  return result;
}

/*
 * Builds and runs the toolkit test screen. DemoOpen lays out four DispFrames, two rich texts, the
 * buttons and the arrows in one DemoScreen, and DemoRun then loops until a fresh Escape or the
 * window closes. Each loop reads input, draws the screen, adds the mouse cursor and error log,
 * presents, moves the frames toward their targets, and only then opens the decided button, so the
 * press is seen before a dialog freezes the screen. A frame's contents are drawn and handled only
 * after it has arrived.
 */
#include "shell/ui/demo/ui_demo.h"

#include <cstdio>
#include <initializer_list>

#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/kit.h"
#include "shell/bgm_sound.h"
#include "shell/config.h"
#include "shell/config_file.h"
#include "shell/error_log.h"
#include "shell/input_action.h"
#include "shell/math_util.h"
#include "shell/ui/back_buffer.h"
#include "shell/ui/cursor_graph.h"
#include "shell/ui/dialogs.h"
#include "shell/ui/disp_frame.h"
#include "shell/ui/game_btn.h"
#include "shell/ui/rich_string.h"
#include "shell/ui/select_cursor.h"
#include "shell/ui/sprite_graph.h"
#include "shell/ui/system_graph.h"
#include "shell/ui/widgets.h"

namespace {

const char kBody[] =
    "@b蒼鉄演舞@b/　メニュー部品の試験画面です。@n"
    "文字は@cr赤@cw、@cg緑@cw、@cb青@cw、@cy黄@cw、@cc水色@cw、@cm紫@cw、@ck灰色@cwに塗り分けられ、"
    "@l小さな文字@l/と@b大きな文字@b/も混ぜられます。長い行は枠の幅で折り返します。@n"
    "アイコン：@s000 @s001 @s002　@s003@s004@s005@s006　@s007 @s008　@s009 @s010 @s011@n"
    "@ccEnter@cw もう一度表示　@ccF@cw フェード　@ccEsc@cw 終了";

const char kHint[] =
    "@cyヒント@cw：矢印にマウスを重ねると脈打ち、クリックでゲージが動きます。"
    "ボタンはマウスか方向キーで選び、決定で開きます。一覧はホイールかスクロールバーでも動きます。";

const char kMessage[] =
    "@cyメッセージウィンドウ@cw@n"
    "画面を止めて文章を見せます。@n@cc決定@cw・@cc取消@cw・@ccメニュー@cwのどれかで閉じます。";

const char kQuestion[] = "ゲームを終了しますか？@n@l（試験画面なので何も起きません）@l/";

// Rows are 24 high every 30 pixels; the 6-pixel gaps carry the ruled lines, and 20 rows make 600
// pixels of list content.
const int kListRows = 20;
const int kListPitch = 30;
const int kListRowHeight = 24;

// The command buttons: the id in value[0], the initial answer of a
// question in value[1].
enum Command { CMD_MESSAGE, CMD_CONFIRM, CMD_ITEM };

struct CommandLook {
  const char* label;
  const char* detail;
  int id, initialAnswer;
};

// The last command starts the question with 2, so neither answer button is selected at first.
const CommandLook kCommands[] = {
    {"メッセージ", "メッセージウィンドウを開きます", CMD_MESSAGE, 0},
    {"確認（決定）", "「決定」を選んだ状態で確認ダイアログを開きます", CMD_CONFIRM, 1},
    {"確認（取消）", "「取消」を選んだ状態で確認ダイアログを開きます", CMD_CONFIRM, 0},
    {"確認（未選択）",
     "何も選ばない状態で確認ダイアログを開きます@n取消で閉じると答えは2のままです", CMD_CONFIRM, 2},
};
// Four commands from x 10 end at 10 + 3*150 + 140 = 600, and the answer text is drawn at 10 +
// 4*150 = 610.
const int kCommandWidth = 140;
const int kCommandPitch = 150;

enum Arrow {
  ARROW_LEFT,
  ARROW_RIGHT,
  ARROW_DOWN,
  ARROW_UP,
  ARROW_UP_RIGHT,
  ARROW_DOWN_LEFT,
  ARROW_COUNT
};

struct DemoScreen {
  DispFrame text, commands, gauges, list;
  RichString body, hint;
  GameBtn* buttons = nullptr;  // the commands, then the rows of the list
  GameBtn* current = nullptr;
  GameBtn* pending = nullptr;  // decided this frame, opened after it was shown
  SelectCursor cursor;
  int answer = -1;  // of the last question, -1 none yet
  Direction arrow[ARROW_COUNT];
  SpGraph sprite;
  int spriteState = 0;  // 0 none, 1 appearing, 2 standing, 3 vanishing
  int spriteTimer = 0;
  int spriteKind = SPGRAPH_CONVERGE;
  float hp = 0, hpTarget = 70;
  float troops = 0, troopsTarget = 180;
  int hintCounter = 0;
  int frame = 0;
  // escapeHeld starts true, so an Escape already held at launch must be released before it can end
  // the screen.
  bool escapeHeld = true, fadeHeld = false, fadeWhite = false;
};

bool Arrived(const DispFrame& f) {
  // Exact equality is tested; a frame counts as arrived only once its position and size equal the
  // targets.
  return f.x == f.targetX && f.y == f.targetY && f.w == f.targetW && f.h == f.targetH;
}

// The buttons are chosen once the frames holding them have opened.
bool ButtonsReady(const DemoScreen& s) { return Arrived(s.commands) && Arrived(s.list); }

// A row of commands across their frame, and the rows of the scrolling list
// as buttons of its content; the cursor starts on the first command, with
// nothing selected.
void DemoButtonsBuild(DemoScreen& s) {
  s.buttons = GameBtnInit();
  // current on the list head means nothing is selected; DemoInput refuses to decide the head.
  s.current = s.buttons;
  int x = 10;
  for (const CommandLook& c : kCommands) {
    GameBtn* b = GameBtnAdd(s.buttons);
    if (!b) break;
    GameBtnSetName(b, "command");
    GameBtnSetStr(b, c.label);
    GameBtnSetDet(b, c.detail);
    b->value[0] = c.id;
    b->value[1] = c.initialAnswer;
    b->x = x;
    b->y = 0;
    b->w = kCommandWidth;
    b->h = 30;
    b->frame = &s.commands;
    x += kCommandPitch;
  }
  char text[64];
  for (int i = 0; i < kListRows; i++) {
    GameBtn* b = GameBtnAdd(s.buttons);
    if (!b) break;
    GameBtnSetName(b, "item");
    // Rows 01, 06, 11 and 16 (i of 0, 5, 10, 15) get the @cy colour code in front of their label.
    std::snprintf(text, sizeof text, "%s項目 %02d", i % 5 == 0 ? "@cy" : "", i + 1);
    GameBtnSetStr(b, text);
    std::snprintf(text, sizeof text, "一覧の項目 %02d です。決定でメッセージを開きます", i + 1);
    GameBtnSetDet(b, text);
    b->value[0] = CMD_ITEM;
    b->value[1] = i + 1;
    b->y = i * kListPitch;
    // The rows take the list frame's target width, so DemoOpen must set that frame before building
    // them.
    b->w = static_cast<int>(s.list.targetW);
    b->h = kListRowHeight;
    b->frame = &s.list;
  }
  SelectCursorInit(s.cursor);
  s.cursor.margin = 2;
  s.cursor.corner = SELECT_CORNER_BOTTOM_RIGHT;
  // The first real button is buttons->next; the cursor is placed on it and jumped there without
  // gliding, while current stays on the head.
  if (s.buttons && s.buttons->next) {
    const GameBtn& first = *s.buttons->next;
    SelectCursorSetRect(s.cursor, s.commands.targetX + static_cast<float>(first.x),
                        s.commands.targetY + static_cast<float>(first.y),
                        static_cast<float>(first.w), static_cast<float>(first.h));
    SelectCursorJump(s.cursor);
  }
}

// What the decided button opens, after the frame that showed the press.
void DemoButtonsOpen(DemoScreen& s) {
  GameBtn* b = s.pending;
  // pending is cleared before the dialog runs, so one decision opens only one dialog.
  s.pending = nullptr;
  if (!b) return;
  char text[96];
  switch (b->value[0]) {
    case CMD_MESSAGE: MessageWindow(kMessage); break;
    // If the question is cancelled, ConfirmDialog keeps the initial answer, so the third command
    // leaves 2, shown as "なし" by the default case below.
    case CMD_CONFIRM: s.answer = ConfirmDialog(kQuestion, b->value[1]); break;
    default:
      std::snprintf(text, sizeof text, "@cy項目 %02d@cw を選びました。", b->value[1]);
      MessageWindow(text);
      break;
  }
}

void DemoButtonsDraw(DemoScreen& s) {
  SelectCursorSetBtn(s.cursor, s.current);
  SelectCursorDisp(s.cursor);
  GameBtnDraw(s.buttons, s.current);
  const int x = static_cast<int>(s.commands.x) + 10 + 4 * kCommandPitch,
            y = static_cast<int>(s.commands.y) + 6;
  switch (s.answer) {
    case -1: StringDispXY(x, y, "答え　－"); break;
    case 0: StringDispXY(x, y, "答え　@cy取消"); break;
    case 1: StringDispXY(x, y, "答え　@cy決定"); break;
    default: StringDispXY(x, y, "答え　@cyなし"); break;
  }
}

void DemoOpen(DemoScreen& s) {
  StringInit(s.body);
  // 680 leaves 20 pixels on each side of the 720-wide frame, since the body is drawn at frame x +
  // 20.
  s.body.maxWidth = 680;
  StringSet(s.body, kBody);
  // The body starts hidden so its letters are revealed; a stray click hides it again to replay the
  // reveal.
  StringHideAll(s.body);
  StringInit(s.hint);
  s.hint.maxWidth = 4000;  // one line, running across the screen
  StringSet(s.hint, kHint);

  DispFrameInit(s.text);
  DispFrameSetTitleColor(s.text, "書式付き文字", ColorToScreen(255, 255, 160));
  // The frame's height follows the laid-out body: its height plus 15 above and 15 below.
  DispFrameSet(s.text, 40, 66, 720, static_cast<float>(s.body.height + 30));
  DispFrameInit(s.commands);
  // The commands frame is placed 12 below the text frame's target bottom, not its current one,
  // because the text frame is still opening.
  DispFrameSet(s.commands, 40, s.text.targetY + s.text.targetH + 12, 720, 30);
  DispFrameInit(s.gauges);
  DispFrameSetTitle(s.gauges, "ゲージと数字");
  DispFrameSet(s.gauges, 40, 320, 440, 190);
  DispFrameInit(s.list);
  DispFrameSetTitle(s.list, "一覧");
  DispFrameSet(s.list, 530, 320, 210, 190);
  DispFrameSetScroll(s.list, SCROLL_VERTICAL);
  DispFrameSetContent(s.list, kListRows * kListPitch);
  DemoButtonsBuild(s);

  const int y = 470;
  DirectionSet(s.arrow[ARROW_LEFT], 80, y, -1, 0, 28);
  DirectionSet(s.arrow[ARROW_RIGHT], 120, y, 1, 0, 28);
  DirectionSet(s.arrow[ARROW_DOWN], 180, y, 0, 1, 28);
  DirectionSet(s.arrow[ARROW_UP], 220, y, 0, -1, 28);
  DirectionSet(s.arrow[ARROW_UP_RIGHT], 280, y, 1, -1, 28);
  DirectionSet(s.arrow[ARROW_DOWN_LEFT], 320, y, -1, 1, 28);
  s.arrow[ARROW_UP_RIGHT].fillColour = ColorToScreen(80, 160, 255);
  s.arrow[ARROW_DOWN_LEFT].fillColour = ColorToScreen(80, 160, 255);
  // A sprite handle of -1 marks no picture loaded yet.
  s.sprite = {SPGRAPH_CONVERGE, -1, 0, 0, 0};
}

// The arrows: left and right move the HP gauge, down and up the troops, the
// diagonal ones both.
void DemoArrowPressed(DemoScreen& s, int which) {
  // Both tables are indexed in Arrow order; for example, ARROW_UP_RIGHT adds 10 HP and 25 troops,
  // and the targets are clamped to 0..100 and 0..400.
  static const float kHp[ARROW_COUNT] = {-10, 10, 0, 0, 10, -10};
  static const float kTroops[ARROW_COUNT] = {0, 0, -25, 25, 25, -25};
  s.hpTarget = ClampValue(0, s.hpTarget + kHp[which], 100);
  s.troopsTarget = ClampValue(0, s.troopsTarget + kTroops[which], 400);
  SSEPlay(SSE_DECIDE);
}

void DemoInput(DemoScreen& s) {
  for (int a = ACTION_UP; a <= ACTION_RIGHT; a++) InputRepeat(a);
  // Buttons can be chosen only once the commands and list frames have arrived.
  if (ButtonsReady(s)) s.current = GameBtnSelect(s.buttons, s.current);
  // A decide on the list head is ignored; consuming the decide keeps the arrow and click checks
  // below from also taking it.
  if (InputState(ACTION_DECIDE) == 1 && s.current && s.current != s.buttons) {
    InputConsume(ACTION_DECIDE);
    SSEPlay(SSE_DECIDE);
    s.pending = s.current;
  }
  bool hovered = false;
  for (int i = 0; i < ARROW_COUNT; i++) {
    // Arrows are updated only while the gauge frame that draws them has arrived.
    if (Arrived(s.gauges)) DirectionUpdate(s.arrow[i]);
    if (InputState(ACTION_DECIDE) == 1 && s.arrow[i].hover) {
      InputConsume(ACTION_DECIDE);
      DemoArrowPressed(s, i);
    }
    hovered = hovered || s.arrow[i].hover;
  }
  // A decide left over, not on an arrow and outside the list area, replays the text reveal.
  if (InputState(ACTION_DECIDE) == 1 && !hovered && !MouseInXYWH(530, 320, 240, 190)) {
    InputConsume(ACTION_DECIDE);
    SSEPlay(SSE_DECIDE);
    StringHideAll(s.body);
  }
  DispFrameScrollUpdate(s.list);
  // The gauges move 1 and 2 per frame; for example, HP needs 70 frames to rise from 0 to its first
  // target of 70.
  s.hp = Approach(s.hp, s.hpTarget, 1);
  s.troops = Approach(s.troops, s.troopsTarget, 2);
}

// The pilot icon appears, stands two seconds, vanishes, and comes back with
// the next animation.
void DemoSprite(DemoScreen& s) {
  switch (s.spriteState) {
    case 0:
      SpGraphSet(s.sprite, "status\\pilot\\0003.bmp", s.spriteKind, 420, 440);
      s.spriteState = 1;
      break;
    case 1:
      if (SpGraphDispIn(s.sprite)) {
        s.spriteState = 2;
        // 120 frames is two seconds at the 60 frames per second that UiDemoScreen sets.
        s.spriteTimer = 120;
      }
      break;
    case 2:
      // While standing, the icon must still be drawn each frame.
      SpGraphDispIn(s.sprite);
      if (--s.spriteTimer <= 0) s.spriteState = 3;
      break;
    default:
      if (SpGraphDispOut(s.sprite)) {
        SpGraphDelete(s.sprite);
        // The kind cycles through the values 0, 1 and 2, so each reappearance uses the next
        // animation.
        s.spriteKind = (s.spriteKind + 1) % 3;
        s.spriteState = 0;
      }
      break;
  }
}

void DemoGauges(DemoScreen& s) {
  const int x = static_cast<int>(s.gauges.x), y = static_cast<int>(s.gauges.y);
  StringDispXY(x + 16, y + 16, "耐久");
  DispGaugeBar(s.hp, 100, static_cast<float>(x + 70), static_cast<float>(y + 20), 200, 10,
               ColorToScreen(0, 255, 255));
  StringDispXY(x + 16, y + 50, "@cy兵数");
  GaugeDispBarMulti(s.troops, 100, static_cast<float>(x + 70), static_cast<float>(y + 54), 200, 10,
                    ColorToScreen(255, 160, 40));
  // Right-aligned numbers, the troops after the soldier mark, chained.
  float nx = static_cast<float>(x + 340), ny = static_cast<float>(y + 25);
  NumberDisp(NUMBER_KIND_DIGITS, static_cast<int>(s.hp), nx, ny, 0.6f, 0, 0.8f, 1, -1, 0);
  nx = static_cast<float>(x + 290);
  ny = static_cast<float>(y + 59);
  NumberDisp(NUMBER_KIND_SPECIAL, 17, nx, ny, 0.6f, 0, 1, 1, 1, 0);
  NumberDisp(NUMBER_KIND_DIGITS, static_cast<int>(s.troops), nx, ny, 0.6f, 0, 0.8f, 1, 1, 0);
  nx = static_cast<float>(x + 16);
  ny = static_cast<float>(y + 100);
  NumberDisp(NUMBER_KIND_LETTER, 9, nx, ny, 0.5f, 0, 1, 1, 1, 0);
  // The value goes negative at low HP; for example, HP 0 gives -4000 and HP 70 gives 4610.
  NumberDisp(NUMBER_KIND_DIGITS, static_cast<int>(s.hp) * 123 - 4000, nx, ny, 0.5f, 0, 0.8f, 1, 1,
             0);
  for (Direction& a : s.arrow) DirectionDisp(a);
  DemoSprite(s);
}

// Everything but the mouse cursor and the error log.
void DemoDraw(DemoScreen& s) {
  // The buffer goes down first, and everything else is drawn over it.
  ScreenClear();
  BufferDisp();
  DrawSetBlend(BLEND_NONE, 255);
  TextDrawFont(24, 6, "メニュー部品", ColorToScreen(255, 255, 255), GameConfig.fontLarge,
               ColorToScreen(0, 0, 0));
  DispFrameDraw(s.text);
  DispFrameDraw(s.commands);
  DispFrameDraw(s.gauges);
  DispFrameDraw(s.list);
  // The body follows the frame's current position, set just before it is drawn.
  if (Arrived(s.text)) {
    s.body.x = static_cast<int>(s.text.x) + 20;
    s.body.y = static_cast<int>(s.text.y) + 15;
    StringDisp(s.body);
  }
  if (Arrived(s.gauges)) DemoGauges(s);
  if (Arrived(s.list)) DispFrameDrawLines(s.list, kListRowHeight, kListPitch - kListRowHeight);
  if (ButtonsReady(s)) DemoButtonsDraw(s);
  // The current button's detail, else the running hint.
  if (!GameBtnDetSet(s.current)) HintDispScroll(s.hint, s.hintCounter);
}

// The screen as it looks now becomes the buffer, fades away and back.
void DemoFade(DemoScreen& s) {
  // The screen is redrawn without the mouse cursor and error log, so the captured buffer holds
  // only the screen itself.
  DemoDraw(s);
  BufferCapture();
  if (s.fadeWhite) {
    FadeOutWhite();
    FadeInWhite();
  } else {
    FadeOut();
    FadeIn();
  }
  // Each F press alternates between black and white.
  s.fadeWhite = !s.fadeWhite;
  // The buffer is then refilled from a file; if that fails, an error is reported and the buffer
  // stays empty.
  BufferLoad("system\\bmp\\dummy.bmp");
}

// The four frames shrink together over the buffer.
void DemoCloseFrames(DemoScreen& s) {
  DispFrame* frames[] = {&s.text, &s.commands, &s.gauges, &s.list};
  for (DispFrame* f : frames) DispFrameClose(*f);
  while (MessageStep() == 0) {
    ScreenClear();
    BufferDisp();
    for (DispFrame* f : frames) DispFrameDraw(*f);
    ScreenPresent();
    bool arrived = true;
    // DispFrameMove comes before && so that every frame moves each pass, even after one has been
    // found not yet arrived.
    for (DispFrame* f : frames) arrived = DispFrameMove(*f) != 0 && arrived;
    if (arrived) break;
  }
}

void DemoRun() {
  DemoScreen s;
  DemoOpen(s);
  FadeIn();
  while (MessageStep() == 0) {
    InputUpdate();
    // Both keys act only on the press edge; the held flags stop a held key from repeating.
    const bool escape = KeyIsDown(KEY_ESCAPE) != 0, fade = KeyIsDown(KEY_F) != 0;
    if (escape && !s.escapeHeld) break;
    s.escapeHeld = escape;
    if (fade && !s.fadeHeld) DemoFade(s);
    s.fadeHeld = fade;
    DemoInput(s);
    DemoDraw(s);
    MouseCursorDisp();
    ErrorLogDisp();
    ScreenPresent();
    // The frames move after presenting, so the next pass draws them at the new step.
    for (DispFrame* f : {&s.text, &s.commands, &s.gauges, &s.list}) DispFrameMove(*f);
    // Runs after the present, so the frame showing the press is on screen before a dialog copies
    // the screen.
    DemoButtonsOpen(s);
    s.frame++;
  }
  SSEPlay(SSE_CANCEL);
  // The buttons are deleted before the closing animation, which draws only the frames.
  GameBtnDeleteAll(s.buttons);
  DemoCloseFrames(s);
  FadeOut();
  SpGraphDelete(s.sprite);
}

}  // namespace

int UiDemoScreen() {
  InputDefaults();
  // The configuration is loaded before the window mode is set, since WindowSetMode reads
  // GameConfig.windowMode.
  ConfigDefault();
  ConfigLoad();
  WindowSetTitle("蒼鉄演舞　メニュー部品の試験画面");
  LogSetFileOutput(0);
  DisplaySetMode(800, 600, 32, 60);
  WindowSetMode(GameConfig.windowMode);
  if (KitStart() == -1) return -1;
  GameFontChange();
  // Drawing goes to the back buffer, and each ScreenPresent shows it.
  DrawSetTarget(DRAW_TARGET_BACK);
  DrawSetFilter(1);
  FontSetDefaultType(FONT_TYPE_EDGE);
  FontSetDefaultSize(16);
  SystemGraphLoad();
  SSELoad();
  StatusGraphLoad();
  DemoRun();
  KitEnd();
  return 0;
}

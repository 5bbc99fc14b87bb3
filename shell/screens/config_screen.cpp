// The three settings screens. Each runs the menu loop over the background
// the caller left, changes GameConfig as the player goes, and writes the
// settings file when it closes.

#include "shell/screens/config_screen.h"

#include <cstdio>
#include <cstring>

#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/kit.h"
#include "platform/sound.h"
#include "shell/bgm_sound.h"
#include "shell/config.h"
#include "shell/config_file.h"
#include "shell/error_log.h"
#include "shell/input_action.h"
#include "shell/math_util.h"
#include "shell/ui/back_buffer.h"
#include "shell/ui/cursor_graph.h"
#include "shell/ui/disp_frame.h"
#include "shell/ui/game_btn.h"
#include "shell/ui/rich_string.h"
#include "shell/ui/select_cursor.h"
#include "shell/ui/system_graph.h"
#include "shell/ui/widgets.h"

namespace {

unsigned int White() { return ColorToScreen(255, 255, 255); }

// --- what the three screens share --------------------------------------------------

struct SettingsScreen {
  DispFrame frame;
  GameBtn* head = nullptr;
  GameBtn* current = nullptr;
  SelectCursor cursor;
};

// Only entries with a prev link count, so decide on the list head that current starts on chooses
// nothing.
bool IsButton(const GameBtn* b) { return b && b->prev; }

GameBtn* SettingsAdd(SettingsScreen& s, const char* name, int id, const char* label,
                     const char* detail) {
  GameBtn* b = GameBtnAdd(s.head);
  if (!b) return nullptr;
  GameBtnSetName(b, name);
  GameBtnSetStr(b, label);
  GameBtnSetDet(b, detail);
  // value[0] is the button's index in the caller's table, the id the screens look up on decide.
  b->value[0] = id;
  b->frame = &s.frame;
  return b;
}

// The frame opens; the cursor stands on the first button at once, with
// nothing chosen yet.
void SettingsOpen(SettingsScreen& s) {
  DispFrameMoveLoop(s.frame);
  s.current = s.head;
  SelectCursorInit(s.cursor);
  SelectCursorSetBtn(s.cursor, GameBtnNext(s.head));
  SelectCursorJump(s.cursor);
}

void SettingsSelect(SettingsScreen& s) {
  // A null result leaves current where it was.
  if (GameBtn* next = GameBtnSelect(s.head, s.current)) s.current = next;
}

// Cancel or menu closes every settings screen.
bool SettingsCancelled() {
  if (InputState(ACTION_CANCEL) != 1 && InputState(ACTION_MENU) != 1) return false;
  // Both are consumed, so the same press reads as used rather than new on whatever screen runs
  // next while it is still held.
  InputConsume(ACTION_CANCEL);
  InputConsume(ACTION_MENU);
  SSEPlay(SSE_CANCEL);
  return true;
}

void SettingsDrawBack(SettingsScreen& s) {
  ScreenClear();
  BufferDisp();
  DispFrameDraw(s.frame);
  // The cursor is aimed at current every frame, so it follows a selection change made this frame.
  SelectCursorSetBtn(s.cursor, s.current);
  SelectCursorDisp(s.cursor);
  GameBtnDraw(s.head, s.current);
  // Blend and tint are reset so the text drawn after this comes out plain.
  DrawSetBlend(BLEND_NONE, 255);
  DrawSetTint(255, 255, 255);
}

void SettingsDrawFront(SettingsScreen& s) {
  MouseCursorDisp();
  GameBtnDetSet(s.current);
  ErrorLogDisp();
  ScreenPresent();
}

void SettingsClose(SettingsScreen& s) {
  GameBtnDeleteAll(s.head);
  s.head = s.current = nullptr;
  // The frame is closed and run through its move loop before ConfigSave, so the file is written
  // once with every change the screen made.
  DispFrameClose(s.frame);
  DispFrameMoveLoop(s.frame);
  ConfigSave();
}

// --- the screen mode -------------------------------------------------------------

template <int N>
void ImagesDelete(int (&handles)[N]) {
  for (int& h : handles) {
    ImageDelete(h);
    // Each handle is set to -1 so no stale handle stays in the table until the reload.
    h = -1;
  }
}

// The original kit lost every image with the screen mode; this one keeps
// them, so the tables are emptied before they are loaded again, or each
// switch would leave a full set of images behind.
void SystemImagesRelease() {
  ImagesDelete(SystemGraph.letter);
  ImagesDelete(SystemGraph.frame);
  ImagesDelete(SystemGraph.balloon);
  ImagesDelete(SystemGraph.number);
  ImagesDelete(SystemGraph.title);
  ImageDelete(SystemGraph.background);
  SystemGraph.background = -1;
  ImagesDelete(StatusGraph.pilot);
  ImagesDelete(StatusGraph.vehicle);
  ImagesDelete(StatusGraph.infantry);
  for (CursorGraphRecord& set : CursorGraph) {
    // The loop is bounded by CURSOR_CELL_MAX as well, so a bad count cannot read past cell.
    for (int i = 0; i < set.cellCount && i < CURSOR_CELL_MAX; i++) ImageDelete(set.cell[i]);
    set.cellCount = 0;
  }
}

void ScreenModeToggle() {
  // WrapNext with n = 1 toggles 0 and 1; any other stored value becomes 0.
  GameConfig.windowMode = WrapNext(GameConfig.windowMode, 1);
  WindowSetMode(GameConfig.windowMode);
  // Draw target, filter and font defaults are set again and the fonts rebuilt after the mode
  // change, before the images are released and reloaded.
  DrawSetTarget(DRAW_TARGET_BACK);
  DrawSetFilter(1);
  FontSetDefaultType(FONT_TYPE_EDGE);
  FontSetDefaultSize(16);
  GameFontDelete();
  GameFontChange();
  SystemImagesRelease();
  SystemGraphLoad();
  StatusGraphLoad();
  BufferLoad("back\\title.bmp");
}

// --- the two menus of settings ------------------------------------------------------

enum ConfigAction {
  CONFIG_WINDOW,
  CONFIG_BGM,
  CONFIG_MESSAGE,
  CONFIG_INPUT_WAIT,
  CONFIG_HINT,
  CONFIG_END
};

struct ConfigButton {
  const char* label;
  const char* detail;
  ConfigAction action;
};

const char kInputWaitDetail[] =
    "戦闘画面で各種コマンドを入力する際に@n戦闘が停止する／しないを切り替えます";
const char kHintDetail[] = "ゲーム画面下部分に表示される操作説明を表示/非表示にします";
const char kEndDetail[] = "コンフィグ画面を終了します";

const ConfigButton kTitleButtons[] = {
    {"画面モード切替", "ウィンドウモード／フルスクリーンモード　を切り替えます", CONFIG_WINDOW},
    {"ＢＧＭ     ", "ＢＧＭを再生する／しない　を切り替えます", CONFIG_BGM},
    {"メッセージ設定", "ゲーム中で表示される文字・音声に関する@n設定を変更します", CONFIG_MESSAGE},
    {"入力ウェイト     ", kInputWaitDetail, CONFIG_INPUT_WAIT},
    {"ヒント機能     ", kHintDetail, CONFIG_HINT},
    {"設定終了", kEndDetail, CONFIG_END},
};

// The in-game menu leaves out the screen-mode and BGM switches.
const ConfigButton kInGameButtons[] = {
    {"メッセージ設定", "ゲーム中で表示される文字・音声に関する設定を変更します", CONFIG_MESSAGE},
    {"入力ウェイト     ", kInputWaitDetail, CONFIG_INPUT_WAIT},
    {"ヒント機能     ", kHintDetail, CONFIG_HINT},
    {"設定終了", kEndDetail, CONFIG_END},
};

// What a decide press on the button does; true when the screen closes.
bool ConfigActionRun(ConfigAction action) {
  GameConfigRecord& c = GameConfig;
  switch (action) {
    case CONFIG_WINDOW: ScreenModeToggle(); break;
    case CONFIG_BGM: c.bgmOff = WrapNext(c.bgmOff, 1); break;
    case CONFIG_MESSAGE: MessageConfigScreen(); break;
    case CONFIG_INPUT_WAIT:
      c.inputWait = static_cast<unsigned char>(WrapNext(c.inputWait, 1));
      break;
    case CONFIG_HINT: c.hintOn = static_cast<unsigned char>(WrapNext(c.hintOn, 1)); break;
    case CONFIG_END: return true;
  }
  return false;
}

// "ON" or "OFF" beside the buttons that switch something; none for the others.
const char* ConfigSwitchText(ConfigAction action) {
  switch (action) {
    // BGM is stored as an off flag, so any non-zero value reads OFF; the other two read ON only at
    // exactly 1.
    case CONFIG_BGM: return GameConfig.bgmOff != 0 ? "OFF" : "ON";
    case CONFIG_INPUT_WAIT: return GameConfig.inputWait == 1 ? "ON" : "OFF";
    case CONFIG_HINT: return GameConfig.hintOn == 1 ? "ON" : "OFF";
    default: return nullptr;
  }
}

template <int N>
void ConfigMenu(const ConfigButton (&table)[N], bool fromTitle) {
  SettingsScreen s;
  DispFrameInit(s.frame);
  DispFrameSetTitle(s.frame, "設定変更");
  // Only the title menu places its frame; the in-game one keeps what DispFrameInit gave it.
  if (fromTitle) DispFrameSet(s.frame, 310, 220, 180, 160);
  s.head = GameBtnInit();
  for (int i = 0; i < N; i++) SettingsAdd(s, "config", i, table[i].label, table[i].detail);
  GameBtnFrameSetCenter(s.head, &s.frame);
  SettingsOpen(s);
  while (MessageStep() == 0) {
    InputUpdate();
    // Held arrows step again after the repeat delay instead of once per press.
    for (int a = ACTION_UP; a <= ACTION_RIGHT; a++) InputRepeat(a);
    SettingsSelect(s);
    bool done = false;
    if (InputState(ACTION_DECIDE) == 1) {
      InputConsume(ACTION_DECIDE);
      const int id = IsButton(s.current) ? s.current->value[0] : -1;
      // The range check also turns away current on the list head (-1); the decide sound plays
      // after the action, so for the message button only after that whole screen has closed.
      if (id >= 0 && id < N) {
        done = ConfigActionRun(table[id].action);
        SSEPlay(SSE_DECIDE);
      }
    }
    // Ending or cancelling breaks before drawing, so the closing frame is not drawn.
    if (done || SettingsCancelled()) break;
    SettingsDrawBack(s);
    for (GameBtn* b = GameBtnNext(s.head); b; b = GameBtnNext(b)) {
      const int id = b->value[0];
      const char* text = id >= 0 && id < N ? ConfigSwitchText(table[id].action) : nullptr;
      if (!text) continue;
      int x = 0, y = 0, w = 0, h = 0;
      GameBtnGetXYWH(b, &x, &y, &w, &h);
      // The ON/OFF text sits 30 pixels inside the button's right edge and 5 below its top.
      TextDrawFont(x + w - 30, y + 5, text, White(), GameConfig.fontMain);
    }
    SettingsDrawFront(s);
  }
  SettingsClose(s);
}

// --- volumes, speeds and font ---------------------------------------------------------

constexpr int kMessageRows = 6;  // the rows with a value: five levels and the font
constexpr int kFontRow = 5;
// Ids 0..5 are the rows with a value, 6 and 7 the two system buttons, matching the order of
// kMessageButtons.
constexpr int kDefaultsId = 6, kEndId = 7;
constexpr float kMessageX = 200, kMessageY = 165;

struct MessageButton {
  const char* name;
  const char* label;
  const char* detail;
};

const MessageButton kMessageButtons[] = {
    {"change", "ＢＧＭ音量", "ＢＧＭの音量を変更します@n←：音量を小さくする　→：音量を大きくする"},
    {"change", "ＳＥ音量", "効果音の音量を変更します@n←：音量を小さくする　→：音量を大きくする"},
    {"change", "ボイス音量", "ボイスの音量を変更します@n←：音量を小さくする　→：音量を大きくする"},
    {"change", "メッセージ速度", "メッセージの表示される速さを変更します@n"},
    {"change", "オート待機時間",
     "オートモード時、次のページが表示されるまでに@nかかる時間の長さを変更します@n"},
    {"change", "表示フォント", "ゲーム中で表示される文字のフォントを変更します"},
    {"system", "デフォルトに戻す", "動作設定を初期状態に戻します"},
    {"system", "終了", "動作設定を保存し、動作設定画面を終了します"},
};

// The five rows that step a number between 0 and its maximum.
struct LevelRow {
  // Members by pointer, so one loop steps whichever value and maximum the row names.
  int GameConfigRecord::*value;
  int GameConfigRecord::*max;
};

const LevelRow kLevelRows[kFontRow] = {
    {&GameConfigRecord::bgmVolume, &GameConfigRecord::bgmVolumeMax},
    {&GameConfigRecord::seVolume, &GameConfigRecord::seVolumeMax},
    {&GameConfigRecord::voiceVolume, &GameConfigRecord::voiceVolumeMax},
    {&GameConfigRecord::messageSpeed, &GameConfigRecord::messageSpeedMax},
    {&GameConfigRecord::autoWait, &GameConfigRecord::autoWaitMax},
};

struct MessageScreen {
  SettingsScreen s;
  Direction right[kMessageRows], left[kMessageRows];
};

bool IsMessageButton(const GameBtn* b) {
  return IsButton(b) &&
         (std::strncmp(b->name, "change", 6) == 0 || std::strncmp(b->name, "system", 6) == 0);
}

// One step of every row asked for this frame, +1 toward its maximum and -1
// toward 0; the BGM follows its volume at once.
void MessageRowsApply(const int (&d)[kMessageRows]) {
  GameConfigRecord& c = GameConfig;
  for (int k = 0; k < kFontRow; k++) {
    if (d[k] == 0) continue;
    int& value = c.*kLevelRows[k].value;
    const float target = d[k] > 0 ? static_cast<float>(c.*kLevelRows[k].max) : 0.0f;
    // Approach by 1 toward the maximum or 0 never passes either end: a volume at 9 of 10 goes to
    // 10 on +1 and stays 10 on the next.
    value = static_cast<int>(Approach(static_cast<float>(value), target, 1));
    if (k == 0) TrackSetVolume(c.bgmVolume);
  }
  // The font row hands its direction to GameFontNext instead of stepping a number.
  if (d[kFontRow] != 0) GameFontNext(d[kFontRow]);
}

void MessageRowsDraw(MessageScreen& m) {
  const GameConfigRecord& c = GameConfig;
  char text[64];
  for (GameBtn* b = GameBtnNext(m.s.head); b; b = GameBtnNext(b)) {
    const int k = b->value[0];
    if (std::strncmp(b->name, "change", 6) != 0 || k < 0 || k >= kMessageRows) continue;
    int x = 0, y = 0;
    GameBtnGetXY(b, &x, &y);
    // Rows 0 to 2 (the volumes) show a gauge, 3 and 4 their number, 5 the font name, all 200
    // pixels right of the button.
    if (k <= 2) {
      DispGaugeBar(static_cast<float>(c.*kLevelRows[k].value),
                   static_cast<float>(c.*kLevelRows[k].max), static_cast<float>(x + 200),
                   static_cast<float>(y), 150, 15, ColorToScreen(0, 255, 0));
    } else if (k == 3) {
      std::snprintf(text, sizeof text, "遅← %d →速", c.messageSpeed);
      StringDispXY(x + 200, y, text);
    } else if (k == 4) {
      std::snprintf(text, sizeof text, "短← %d →長", c.autoWait);
      StringDispXY(x + 200, y, text);
    } else {
      StringDispXY(x + 200, y, c.fontName);
    }
  }
  for (int k = 0; k < kMessageRows; k++) {
    DirectionDisp(m.right[k]);
    DirectionDisp(m.left[k]);
  }
}

// One frame's input; true when the screen closes.
bool MessageInput(MessageScreen& m) {
  GameBtn*& current = m.s.current;
  int d[kMessageRows] = {};
  for (int k = 0; k < kMessageRows; k++) {
    DirectionUpdate(m.right[k]);
    DirectionUpdate(m.left[k]);
    if (m.right[k].hover && InputState(ACTION_DECIDE) == 1) {
      InputConsume(ACTION_DECIDE);
      SSEPlay(SSE_CURSOR);
      d[k] = 1;
    }
    // Consuming decide here lets only the first hovered arrow, right before left and in row order,
    // take the press; later checks, including the button decide below, then see it as used.
    if (m.left[k].hover && InputState(ACTION_DECIDE) == 1) {
      InputConsume(ACTION_DECIDE);
      SSEPlay(SSE_CURSOR);
      d[k] = -1;
    }
  }
  // Left and right step the current row; with nothing chosen the list
  // head's id 0 stands for the first row.
  const int row = current ? current->value[0] : -1;
  if (row >= 0 && row < kMessageRows) {
    if (InputState(ACTION_LEFT) == 1) {
      InputConsume(ACTION_LEFT);
      SSEPlay(SSE_CURSOR);
      d[row] = -1;
    }
    if (InputState(ACTION_RIGHT) == 1) {
      InputConsume(ACTION_RIGHT);
      SSEPlay(SSE_CURSOR);
      d[row] = 1;
    }
  }
  SettingsSelect(m.s);
  bool done = false;
  if (InputState(ACTION_DECIDE) == 1) {
    InputConsume(ACTION_DECIDE);
    const int id = IsMessageButton(current) ? current->value[0] : -1;
    if (id >= 0 && id < kMessageRows) {
      SSEPlay(SSE_CURSOR);
      // Decide on a row with a value steps it up, so on the font row it moves to the next font.
      d[id] = 1;
    } else if (id == kDefaultsId) {
      // Defaults bring back the font and BGM volume too, so the fonts are rebuilt and the volume
      // applied at once.
      ConfigMessageDefault();
      GameFontDelete();
      GameFontChange();
      TrackSetVolume(GameConfig.bgmVolume);
      SSEPlay(SSE_DECIDE);
    } else if (id == kEndId) {
      SSEPlay(SSE_DECIDE);
      done = true;
    }
  }
  // Cancel is looked at only while the screen is still open.
  if (!done) done = SettingsCancelled();
  // Steps are applied even on the closing frame, so they land before SettingsClose saves.
  MessageRowsApply(d);
  return done;
}

}  // namespace

void ConfigScreen() { ConfigMenu(kTitleButtons, true); }

void ConfigScreenInGame() { ConfigMenu(kInGameButtons, false); }

void MessageConfigScreen() {
  MessageScreen m;
  SettingsScreen& s = m.s;
  DispFrameInit(s.frame);
  DispFrameSetTitle(s.frame, "動作設定");
  DispFrameSet(s.frame, kMessageX, kMessageY, 400, 270);
  s.head = GameBtnInit();
  for (int id = 0; id < static_cast<int>(sizeof kMessageButtons / sizeof kMessageButtons[0]);
       id++) {
    const MessageButton& look = kMessageButtons[id];
    // Buttons stand 30 pixels apart from y 5 inside the frame.
    if (GameBtn* b = SettingsAdd(s, look.name, id, look.label, look.detail)) b->y = 5 + 30 * id;
  }
  for (int k = 0; k < kMessageRows; k++) {
    // The arrows use the same 30-pixel pitch, 10 below each row's top, placed from the frame's
    // target position.
    const float y = s.frame.targetY + 5 + 30 * k + 10;
    DirectionSet(m.right[k], s.frame.targetX + 380, y, 1, 0, 20);
    DirectionSet(m.left[k], s.frame.targetX + 180, y, -1, 0, 20);
  }
  SettingsOpen(s);
  while (MessageStep() == 0) {
    InputUpdate();
    // Decide repeats here, so holding it on a row with a value keeps stepping that value.
    InputRepeat(ACTION_DECIDE);
    for (int a = ACTION_UP; a <= ACTION_RIGHT; a++) InputRepeat(a);
    if (MessageInput(m)) break;
    SettingsDrawBack(s);
    MessageRowsDraw(m);
    SettingsDrawFront(s);
  }
  SettingsClose(s);
}
